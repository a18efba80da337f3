// Pictures of graphs changed by their procedures for a reviewer (build/pictures/commands/): seasonal, shaded, relabelled and sorted graphs, and a graph of a page named by identifiers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "data/series/alpha_series.h"
#include "data/series/graph_view_access.h"
#include "data/series/series.h"
#include "graph/commands/graph_views.h"
#include "graph/commands/graph_proc_support.h"
#include "graph/kinds/seasonal_graphs.h"
#include "support/test_page.h"
#include "workfile/pages/wf_structure.h"
#include "support/build_paths.h"


namespace {

// Draws the graph on a 96-dpi image of its own size and writes <name>.png;
// the file's size in bytes (0 when none was written).
uintmax_t Picture(Graph& graph, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/commands"));
    std::filesystem::create_directories(dir);
    // The image is 1.3 times the graph's size at 96 dpi: a width of 4 inches gives 499.2, rounded
    // to 499 pixels.
    const int width = static_cast<int>(std::lround(graph.GetWidthInches() * 96 * 1.3));
    const int height = static_cast<int>(std::lround(graph.GetHeightInches() * 96 * 1.3));
    // The image must be attached before Draw, which paints on the device's current context; the
    // PNG is then written from that same context.
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph.Draw();
    const std::filesystem::path file = dir / (name + ".png");
    graph.GetDevice()->GetDC()->WritePng(file.string());
    return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
}

std::vector<double> Wave(int n, double trend) {
    std::vector<double> values(static_cast<size_t>(n));
    // 1.5707963 is half of pi, so the first sine runs 0, 1, 0, -1 and repeats every four
    // observations, like a quarterly season. The last term is a slow swing of about 44
    // observations. At i = 1 the value is about 110.43 plus the trend.
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = 100 + 10 * std::sin(i * 1.5707963) + trend * i + 3 * std::sin(i / 7.0);
    return values;
}

TEST(ProcedurePictures, SeasonalSplitAndStacked) {
    ClearError();
    TestPage page(kFrequencyMonthly, "1995M01", 120);
    auto x = std::make_unique<series>("SALES", 1, 1, kSeriesStored);
    const std::vector<double> values = Wave(120, 0.2);
    // 0.5236 is about pi / 6, which lays a twelve-month cycle over the wave: plus 8 each January
    // and about minus 8 each July.
    for (int i = 0; i < 120; ++i) x->SetValue(i, values[static_cast<size_t>(i)] + 8 * std::cos(i * 0.5236));
    for (uint32_t type : {kSeasonalSplitType, kSeasonalStackedType}) {
        Graph graph(type, 0, nullptr);
        ASSERT_NE(graph.BuildSeasonalGraph(type, 0, x.get(), *page.Page().pageSample, 0), nullptr);
        // The graph is constructed by hand here rather than by a Make function, so its layers are
        // prepared explicitly before Picture draws them.
        graph.PrepareLayers();
        EXPECT_GT(Picture(graph, type == kSeasonalSplitType ? "seasonal_split" : "seasonal_stacked"), 0u);
    }
}

TEST(ProcedurePictures, ShadedTitledAndRelabelled) {
    ClearError();
    Graph graph(nullptr);
    // Both lines start at 100 and drift apart, one up and one down, so the dashed line at 100
    // crosses the plotted range.
    AddLines(graph, {Wave(40, 0.5), Wave(40, -0.3)});
    RunGraphProc(graph, "SHADE", {"S", "B"}, "1992 1994");
    RunGraphProc(graph, "DRAW", {"D", "L", "COLOR(RED)", "WIDTH(2)"}, "100");
    RunGraphProc(graph, "ADDTEXT", {"T"}, "\"Shaded 1992 to 1994\\nwith a dashed line at 100\"");
    RunGraphProc(graph, "LEGEND", {}, "COLUMNS(2) POSITION(BOTLEFT)");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_GT(Picture(graph, "shaded"), 0u);

    Graph relabelled(nullptr);
    AddLines(relabelled, {Wave(8, 1)}, false);
    // Eight values and eight words: each blank-separated word labels one observation, in order.
    RunGraphProc(relabelled, "SETOBSLABEL", {}, "North South East West Upper Lower Inner Outer");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_GT(Picture(relabelled, "relabelled"), 0u);
}

TEST(ProcedurePictures, SortedDescending) {
    ClearError();
    Graph graph(nullptr);
    AddLines(graph, {Wave(16, 0.4)});
    // The -1 asks for descending order.
    RunGraphProc(graph, "SORT", {"-1"}, "");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_GT(Picture(graph, "sorted"), 0u);
}

// Ten countries of an undated page named by an identifier, two of them
// out of the sample: the gap closes into one position, and the sort
// carries the names with the values.
TEST(ProcedurePictures, PageIdentifiersWithAGapThenSorted) {
    ClearError();
    TestPage page(10);
    static const char* const kNames[10] = {"AUT", "BEL", "CAN", "DNK", "ESP", "FIN", "FRA", "GBR", "IRL", "ITA"};
    auto* id = new seriesAlpha(3, "ID", 1, 1);
    auto* x = new series(kSeriesStored);
    const std::vector<double> values = Wave(10, 0.8);
    for (int i = 0; i < 10; ++i) {
        id->SetText(i, kNames[i], 1);
        x->SetValue(i, values[static_cast<size_t>(i)]);
    }
    // The series is constructed without a name and gets one here; Rename returns 1 on success.
    ASSERT_EQ(x->Rename("GDP", 1, 1), 1);
    DateCalendar none;
    none.Init(kUnitYear, 1, 0);
    // The page is identified by ID alone: the calendar is only a filler argument, since the
    // frequency given is none.
    page->structure->SetIdentifiers({id}, nullptr, none, kFrequencyNone);
    // The numbers are read in pairs, 1 to 4 and 7 to 10. ESP and FIN fall out, so FRA comes to
    // stand directly after DNK and eight positions remain. Structure and sample are both set
    // before the graph is made from them.
    page->pageSample->SetFromText("1 4 7 10", 0, false);
    ASSERT_FALSE(ErrorPending());
    std::unique_ptr<Graph> graph(MakeSeriesLineGraph({x}, kGraphViewLine));
    ASSERT_FALSE(ErrorPending());
    // This picture has to be written before the sort, because SORT rearranges the same graph in
    // place.
    EXPECT_GT(Picture(*graph, "identifiers_gap"), 0u);
    RunGraphProc(*graph, "SORT", {"-1"}, "");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_GT(Picture(*graph, "identifiers_sorted"), 0u);
}

}  // namespace
