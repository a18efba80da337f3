// Line graphs of series over a dated page: year labels with quarter or year ticks, and lines broken at NAs.
#include "graph/commands/graph_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>

#include "core/numbers/na.h"
#include "data/series/graph_view_access.h"
#include "data/series/series.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "support/test_page.h"

namespace {

// The runs (sub-paths, each starting with a move) stroked in a colour of an SVG.
int SeriesPaths(const std::string& svg, const std::string& colour) {
    int runs = 0;
    // Matches one whole path tag, attributes included, so the colour and the moves found below
    // belong to the same element.
    const std::regex element(R"(<path[^>]*>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string path = it->str();
        // The colour is compared as text, so callers must spell it just as the SVG writer does,
        // for example rgb(100%,0%,0%).
        if (path.find("stroke:" + colour) == std::string::npos) continue;
        // One element may hold several runs: "M 1 2 L 3 4 M 5 6" counts two. Searching on from at
        // + 1 keeps a move from being found twice.
        for (size_t at = path.find("M "); at != std::string::npos; at = path.find("M ", at + 1)) ++runs;
    }
    return runs;
}

std::string Svg(Graph* graph) {
    // With red in the lowest byte this is pure red, the colour the tests then look for. It sets
    // the series line apart from paths stroked in other colours.
    graph->GetElement(0)->color = 0x0000FF;
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateSvg(461, 346, 96));
    graph->Draw();
    // The drawing is finished before its text is read, so that the SVG is complete.
    graph->GetDevice()->GetDC()->Finish();
    return graph->GetDevice()->GetDC()->Svg();
}

TEST(SeriesGraph, QuarterlyLineHasYearLabelsAndBreaksAtNAs) {
    TestPage page(kFrequencyQuarterly, "1960Q1", 160);
    auto y = std::make_unique<series>("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 160; ++i) y->SetValue(i, 100 + 5 * std::sin(i * 0.3));
    std::unique_ptr<Graph> graph(MakeSeriesLineGraph({y.get()}, kGraphViewLine));
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(SeriesPaths(Svg(graph.get()), "rgb(100%,0%,0%)"), 1);
    // The scale is reached by its place among the children and cast unchecked, so the index must
    // follow any change in child order. Its plan is read only after Svg has drawn the graph.
    const auto* time = static_cast<TimeScaleObject*>(graph->GetChild(4));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->plan.levels[2].unit, kTickYears);
    // The page spans 40 years, so a step of 2 gives about 20 labels and a step of 5 about 8;
    // either is accepted.
    EXPECT_TRUE(time->plan.levels[2].step == 2 || time->plan.levels[2].step == 5) << time->plan.levels[2].step;

    // A gap of NAs breaks the line: one run each side.
    for (int i = 40; i < 44; ++i) y->SetValue(i, NA);
    std::unique_ptr<Graph> gapped(MakeSeriesLineGraph({y.get()}, kGraphViewLine));
    EXPECT_EQ(SeriesPaths(Svg(gapped.get()), "rgb(100%,0%,0%)"), 2);
    // CONNECT bridges it with one segment.
    std::unique_ptr<Graph> bridged(MakeSeriesLineGraph({y.get()}, kGraphViewLine));
    // Setting the mode on a finished graph is enough, because the line is broken or bridged when
    // Svg draws it.
    bridged->GetAttributes()->connectMode = 0x02;
    EXPECT_EQ(SeriesPaths(Svg(bridged.get()), "rgb(100%,0%,0%)"), 1);
}

TEST(SeriesGraph, TenYearsOfQuartersTickEveryQuarter) {
    TestPage page(kFrequencyQuarterly, "1990Q1", 40);
    auto y = std::make_unique<series>("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 40; ++i) y->SetValue(i, i);
    std::unique_ptr<Graph> graph(MakeSeriesLineGraph({y.get()}, kGraphViewLine));
    // The SVG itself is not used; the call is there for the drawing, ahead of the checks on the
    // tick plan.
    Svg(graph.get());
    const auto* time = static_cast<TimeScaleObject*>(graph->GetChild(4));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->plan.levels[2].unit, kTickYears);
    // Ten years leave room for a tick at every quarter, so the first level counts the page's own
    // periods while the third still counts years.
    EXPECT_EQ(time->plan.levels[0].unit, kTickPeriods);
    EXPECT_EQ(time->plan.levels[0].mode, 2);
}

}  // namespace
