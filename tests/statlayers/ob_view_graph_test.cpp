// View graphs of series and groups: multiple graphs and scatter matrices at
// their limits, titles, the empty sample, the panel displays over
// cross-sections, and rebuilding from the object, also while a pane renders.
#include "statlayers/ob_view_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/layers/overlay_layers.h"
#include "graph/pane/graph_pane.h"
#include "statlayers/view_graph_builders.h"
#include "support/scoped_home.h"
#include "support/test_page.h"
#include "workfile/pages/wf_structure.h"

namespace {

// Series named S0, S1, ... with values i + k over the page; the group holds them.
struct Members {
    std::vector<std::unique_ptr<series>> held;
    series_list group{8};
    Members(int count, int observations) {
        for (int k = 0; k < count; ++k) {
            held.push_back(std::make_unique<series>(("S" + std::to_string(k)).c_str(), 1, 1, kSeriesStored));
            for (int i = 0; i < observations; ++i) held.back()->SetValue(i, std::sin(0.3 * i + k));
            group.AddMember(held.back().get(), 0, false, -1, true, nullptr);
        }
    }
};

int MemberCount(const Graph& graph) {
    int count = 0;
    for (int n = 0; n < graph.GetChildCount(); ++n)
        if (GraphObject::CastToGraph(const_cast<GraphObject*>(graph.GetChild(n)))) ++count;
    return count;
}

std::vector<std::string> Texts(const Graph& graph) {
    std::vector<std::string> texts;
    for (int n = 0; n < graph.GetChildCount(); ++n)
        if (auto* text = dynamic_cast<const GrTextObject*>(graph.GetChild(n)))
            texts.emplace_back(text->text.begin(), text->text.end());
    return texts;
}

TEST(ObViewGraph, AGroupOfAThousandSeriesShowsNineHundredMembers) {
    TestPage page(10);
    Members members(1000, 10);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0x10, OptionList()));
    ASSERT_TRUE(graph) << ErrorCode();
    EXPECT_TRUE(graph->IsObjectView());
    EXPECT_EQ(MemberCount(*graph), kMaxViewMembers);
}

TEST(ObViewGraph, AScatterMatrixOfFortySeriesUsesThirty) {
    TestPage page(10);
    Members members(40, 10);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x20001, 0x110, OptionList()));
    ASSERT_TRUE(graph) << ErrorCode();
    ASSERT_EQ(MemberCount(*graph), 30 * 30);
    // The last member pairs series 29 with itself: no later series is used.
    auto* last = GraphObject::CastToGraph(graph->GetChild(graph->GetChildCount() - 1));
    ASSERT_NE(last, nullptr);
    double largest = -1;
    for (int i = 0; i < 10; ++i) largest = std::max(largest, std::sin(0.3 * i + 29));
    EXPECT_NEAR(last->GetLayer(0)->series[1]->maximum, largest, 1e-3);
    std::unique_ptr<Graph> lower(CreateObjectViewGraph(&members.group, 0x20001, 0x210, OptionList()));
    ASSERT_TRUE(lower);
    EXPECT_EQ(MemberCount(*lower), 30 * 29 / 2);
}

TEST(ObViewGraph, AOneSeriesLineOrDistributionViewIsTitledWithItsName) {
    TestPage page(12);
    Members members(1, 12);
    for (const uint32_t flags : {0u, 0x20000u}) {
        SCOPED_TRACE(flags);
        std::unique_ptr<Graph> graph(CreateObjectViewGraph(members.held[0].get(), 0x10, flags, OptionList()));
        ASSERT_TRUE(graph) << ErrorCode();
        // The title above the frame (a distribution also has its axis text).
        const GrTextObject* title = nullptr;
        for (int n = 0; n < graph->GetChildCount(); ++n)
            if (auto* text = dynamic_cast<const GrTextObject*>(graph->GetChild(n)); text && text->positionCode == 3)
                title = text;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::string(title->text.begin(), title->text.end()), "S0");
    }
}

TEST(ObViewGraph, EachMemberOfSeveralLineGraphsIsDatedAndTitled) {
    // A group's lines as several graphs: every member's layer knows the
    // page's dates, so that its bottom axis is labelled by them.
    TestPage page(kFrequencyQuarterly, "1990Q1", 12);
    Members members(2, 12);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0x10, OptionList()));
    ASSERT_TRUE(graph) << ErrorCode();
    ASSERT_EQ(MemberCount(*graph), 2);
    for (int k = 0; k < 2; ++k) {
        const Graph* member = GraphObject::CastToGraph(const_cast<GraphObject*>(graph->GetChild(k)));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(Texts(*member), std::vector<std::string>{"S" + std::to_string(k)});
        ASSERT_GT(member->LayerCount(), 0);
        const GraphLayer* layer = member->GetLayer(0);
        EXPECT_EQ(layer->frequency, kFrequencyQuarterly);
        ASSERT_TRUE(layer->dateRange);
        EXPECT_EQ(layer->dateRange->frequency, kFrequencyQuarterly);
    }
}

TEST(ObViewGraph, SeasonalViewsSplitOrStackBySeason) {
    TestPage page(kFrequencyQuarterly, "1990Q1", 12);
    Members members(2, 12);
    std::unique_ptr<Graph> split(CreateObjectViewGraph(members.held[0].get(), 0x3000000, 0, OptionList()));
    ASSERT_TRUE(split) << ErrorCode();
    ASSERT_EQ(split->GetLayer(0)->series.size(), 2u);
    EXPECT_EQ(split->GetElement(1)->name, "Means by Season");
    // Stacked: one line per season over the three years.
    std::unique_ptr<Graph> stacked(CreateObjectViewGraph(members.held[0].get(), 0x4000000, 0, OptionList()));
    ASSERT_TRUE(stacked) << ErrorCode();
    ASSERT_EQ(stacked->GetLayer(0)->series.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(stacked->GetElement(k)->name, "Q" + std::to_string(k + 1));
    EXPECT_EQ(stacked->GetLayer(0)->series[0]->observations, 3);
    EXPECT_EQ(Texts(*stacked), std::vector<std::string>{"S0 by Season"});
    EXPECT_TRUE(stacked->GetAttributes()->legendFlags & 1);
    // A group asked for several graphs: one seasonal member per series.
    std::unique_ptr<Graph> perSeries(CreateObjectViewGraph(&members.group, 0x3000000, 0x10, OptionList()));
    ASSERT_TRUE(perSeries) << ErrorCode();
    ASSERT_EQ(MemberCount(*perSeries), 2);
    for (int k = 0; k < 2; ++k) {
        const Graph* member = GraphObject::CastToGraph(const_cast<GraphObject*>(perSeries->GetChild(k)));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(Texts(*member), std::vector<std::string>{"S" + std::to_string(k) + " by Season"});
    }
}

TEST(ObViewGraph, ADefaultViewOnAnEmptySampleGivesNoGraphAndNoMessage) {
    TestPage page(12);
    Members members(1, 12);
    page->pageSample->SetRange(5, 4);
    page->pageSample->UpdateBounds();
    ASSERT_EQ(page->pageSample->included, 0);
    EXPECT_EQ(CreateObjectViewGraph(members.held[0].get(), 15, 0, OptionList()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    // A chosen type says why.
    EXPECT_EQ(CreateObjectViewGraph(members.held[0].get(), 0x20, 0, OptionList()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSampleNoObservations);
    ClearError();
}

// 20 cross-sections of 10 periods: x = ((7 s + 3 t) mod 11) + s/2 - t/4.
std::vector<std::vector<double>> PanelColumns() {
    std::vector<std::vector<double>> columns(20, std::vector<double>(10));
    for (int s = 0; s < 20; ++s)
        for (int t = 0; t < 10; ++t) columns[static_cast<size_t>(s)][static_cast<size_t>(t)] = ((s * 7 + t * 3) % 11) + 0.5 * s - 0.25 * t;
    return columns;
}

// Expected values: pandas 1.5.3 over the same frame (columns firm, date, x):
//   g = df.groupby("date")["x"]; g.mean(); g.std(ddof=1); g.quantile(0.1);
//   g.quantile(0.5); g.quantile(0.9)   (quantile's default "linear" rule)
const double kMean[] = {9.65, 9.65, 9.1, 9.1, 8.55, 8.55, 8.55, 8.0, 7.45, 7.45};
const double kSd[] = {4.460646637097881, 4.244501086545297, 4.244501086545298, 4.460646637097881, 4.550592789609075,
                      4.66058500958613,  4.220563693955683, 3.92193561234353,  4.220563693955683, 4.66058500958613};
const double kQ10[] = {4.45, 3.7, 2.95, 4.45, 3.6500000000000004, 3.2, 2.95, 2.2, 0.9500000000000001, 2.45};
const double kMedian[] = {9.75, 9.75, 9.0, 9.0, 8.75, 8.5, 8.25, 8.0, 7.75, 7.5};
const double kQ90[] = {14.300000000000004, 15.8, 15.05, 14.3, 13.55, 13.550000000000004, 15.05, 13.8, 13.05, 12.8};

TEST(PanelSummary, MeanAndMedianBandsMatchPandas) {
    std::string label;
    const auto mean = PanelSummary(PanelColumns(), 3, 2, &label);
    ASSERT_EQ(mean.size(), 3u);
    EXPECT_EQ(label, "+/- 2 S.D.");
    const auto median = PanelSummary(PanelColumns(), 4, 2, &label);
    ASSERT_EQ(median.size(), 3u);
    EXPECT_EQ(label, "0.1, 0.9 Quantiles");
    for (size_t t = 0; t < 10; ++t) {
        EXPECT_NEAR(mean[0][t], kMean[t], 1e-12);
        EXPECT_NEAR(mean[1][t], kMean[t] - 2 * kSd[t], 1e-12);
        EXPECT_NEAR(mean[2][t], kMean[t] + 2 * kSd[t], 1e-12);
        EXPECT_NEAR(median[0][t], kMedian[t], 1e-12);
        EXPECT_NEAR(median[1][t], kQ10[t], 1e-12);
        EXPECT_NEAR(median[2][t], kQ90[t], 1e-12);
    }
    PanelSummary(PanelColumns(), 4, 6, &label);
    EXPECT_EQ(label, "Min. Max");
}

// A group's several graphs of the panel summaries: one member per series.
// A is the frame above and B = 2 A, so B's mean, standard deviation and
// linear-rule quantiles are twice the pandas values; without a band a
// member is titled "Mean of "/"Median of " and the name, with one it is
// titled with the name and its legend tells the two band lines.
TEST(ObViewGraph, SeveralGraphsOfPanelSummariesGoOneMemberPerSeries) {
    TestPage page(kFrequencyAnnual, "1990", 200, 20);
    const std::vector<std::vector<double>> frame = PanelColumns();
    std::vector<std::unique_ptr<series>> held;
    series_list group(8);
    for (const char* name : {"A", "B"}) {
        held.push_back(std::make_unique<series>(name, 1, 1, kSeriesStored));
        const double scale = static_cast<double>(held.size());
        for (int i = 0; i < 200; ++i)
            held.back()->SetValue(i, scale * frame[static_cast<size_t>(i / 10)][static_cast<size_t>(i % 10)]);
        group.AddMember(held.back().get(), 0, false, -1, true, nullptr);
    }
    struct Case {
        const char* word;
        const char* titlePrefix;  // with the series name; empty for none
        std::vector<std::string> names;
        const double* centre;
        const double* lower;  // null: no band
        const double* upper;
    };
    std::vector<double> meanLow(10), meanHigh(10);
    for (size_t t = 0; t < 10; ++t) {
        meanLow[t] = kMean[t] - 2 * kSd[t];
        meanHigh[t] = kMean[t] + 2 * kSd[t];
    }
    const Case cases[] = {
        {"MEAN", "Mean of ", {"Mean"}, kMean, nullptr, nullptr},
        {"MEDIAN", "Median of ", {"Median"}, kMedian, nullptr, nullptr},
        {"MEAN2SD", "", {"Mean", "+/- 2 S.D.", "+/- 2 S.D."}, kMean, meanLow.data(), meanHigh.data()},
        {"MED10", "", {"Median", "0.1, 0.9 Quantiles", "0.1, 0.9 Quantiles"}, kMedian, kQ10, kQ90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        OptionList options;
        options.Add((std::string("PANEL=") + c.word).c_str());
        std::unique_ptr<Graph> graph(CreateObjectViewGraph(&group, 0x10, 0x10, options));
        ASSERT_TRUE(graph) << ErrorCode();
        EXPECT_TRUE(graph->IsMultiple());
        ASSERT_EQ(MemberCount(*graph), 2);
        for (int k = 0; k < 2; ++k) {
            Graph* member = GraphObject::CastToGraph(graph->GetChild(k));
            ASSERT_NE(member, nullptr);
            const std::string name = k == 0 ? "A" : "B";
            EXPECT_EQ(Texts(*member), std::vector<std::string>{c.titlePrefix + name});
            ASSERT_EQ(member->SeriesTotal(), static_cast<int>(c.names.size()));
            for (size_t e = 0; e < c.names.size(); ++e) EXPECT_EQ(member->GetElement(static_cast<int>(e))->name, c.names[e]);
            EXPECT_EQ((member->GetAttributes()->legendFlags & 0x01) != 0, c.lower != nullptr);
            const double scale = k + 1.0;
            GraphLayer* layer = member->GetLayer(0);
            ASSERT_NE(layer, nullptr);
            for (int t = 0; t < 10; ++t) {
                EXPECT_NEAR(layer->series[0]->GetExactValue(t), scale * c.centre[t], 1e-9);
                if (!c.lower) continue;
                EXPECT_NEAR(layer->series[1]->GetExactValue(t), scale * c.lower[t], 1e-9);
                EXPECT_NEAR(layer->series[2]->GetExactValue(t), scale * c.upper[t], 1e-9);
            }
        }
    }
    // A refresh keeps a member per series and follows a changed value: B at
    // 1990 of the first cross-section raised by 40 lifts its mean by 2.
    OptionList means;
    means.Add("PANEL=MEAN");
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&group, 0x10, 0x10, means));
    auto* view = dynamic_cast<ObViewGraph*>(graph.get());
    ASSERT_NE(view, nullptr) << ErrorCode();
    held[1]->SetValue(0, held[1]->Value(0) + 40);
    EXPECT_EQ(view->Refresh(), 1);
    ASSERT_EQ(MemberCount(*view), 2);
    Graph* second = GraphObject::CastToGraph(view->GetChild(1));
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->GetLayer(0)->series[0]->GetExactValue(0), 2 * kMean[0] + 2, 1e-9);

    // Asked for one graph, the summaries of both series share it.
    OptionList single;
    single.Add("PANEL=MEAN");
    std::unique_ptr<Graph> one(CreateObjectViewGraph(&group, 0x10, 0, single));
    ASSERT_TRUE(one) << ErrorCode();
    EXPECT_EQ(MemberCount(*one), 0);
    EXPECT_EQ(one->SeriesTotal(), 2);
    EXPECT_EQ(one->GetElement(1)->name, "Mean B");
}

TEST(ObViewGraph, PanelDisplaysOverCrossSections) {
    TestPage page(kFrequencyAnnual, "1990", 200, 20);
    ASSERT_TRUE(page->IsPanel());
    auto x = std::make_unique<series>("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 200; ++i) x->SetValue(i, ((i / 10) * 7 + (i % 10) * 3) % 11);
    OptionList options;
    options.Add("PANEL=MEDMXMN");
    std::unique_ptr<Graph> median(CreateObjectViewGraph(x.get(), 0x10, 0, options));
    ASSERT_TRUE(median) << ErrorCode();
    EXPECT_EQ(median->SeriesTotal(), 3);
    EXPECT_EQ(median->GetElement(0)->name, "Median");
    EXPECT_EQ(median->GetElement(1)->name, "Min. Max");
    OptionList combine;
    combine.Add("PANEL=COMBINE");
    std::unique_ptr<Graph> twenty(CreateObjectViewGraph(x.get(), 0x10, 0, combine));
    ASSERT_TRUE(twenty);
    EXPECT_EQ(twenty->SeriesTotal(), 20);
    EXPECT_TRUE(twenty->GetAttributes()->legendFlags & 0x01);
}

TEST(ObViewGraph, ACombinedPanelOfFortyCrossSectionsLosesItsLegend) {
    TestPage page(kFrequencyAnnual, "1990", 400, 40);
    auto x = std::make_unique<series>("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 400; ++i) x->SetValue(i, i % 7);
    OptionList combine;
    combine.Add("PANEL=C");
    std::unique_ptr<Graph> forty(CreateObjectViewGraph(x.get(), 0x10, 0, combine));
    ASSERT_TRUE(forty);
    EXPECT_EQ(forty->SeriesTotal(), 40);
    EXPECT_FALSE(forty->GetAttributes()->legendFlags & 0x01);
}

const Graph* MemberAt(const Graph& graph, int n) {
    return GraphObject::CastToGraph(const_cast<GraphObject*>(graph.GetChild(n)));
}

// One graph per cross-section asked for a group's several graphs: a line
// member per cross-section and series, titled with both; for a scatter,
// one scatter matrix per cross-section. A cross-section left out by the
// sample gives no member. A lone series titles the whole graph.
TEST(ObViewGraph, IndividualPanelsOfAGroupGoBySeriesAndCrossSection) {
    TestPage page(kFrequencyAnnual, "1990", 30, 3);
    Members members(3, 30);
    page->pageSample->SetRange(0, 19);  // the third cross-section drops out
    page->pageSample->UpdateBounds();
    const std::string first = page->structure->GetCrossSectionLabel(0);
    const std::string second = page->structure->GetCrossSectionLabel(1);
    ASSERT_FALSE(first.empty());
    OptionList individual;
    individual.Add("PANEL=I");

    std::unique_ptr<Graph> lines(CreateObjectViewGraph(&members.group, 0x10, 0x10, individual));
    ASSERT_TRUE(lines) << ErrorCode();
    ASSERT_EQ(MemberCount(*lines), 6);
    const std::vector<std::string> titles = {first + " - S0",  first + " - S1",  first + " - S2",
                                             second + " - S0", second + " - S1", second + " - S2"};
    for (int n = 0; n < 6; ++n) {
        const Graph* member = MemberAt(*lines, n);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetParent(), lines.get());
        EXPECT_EQ(Texts(*member), std::vector<std::string>{titles[static_cast<size_t>(n)]});
        ASSERT_EQ(member->SeriesTotal(), 1);
    }
    // S1 over the second cross-section: sin(0.3 i + 1) at observations 10 to 19.
    double highest = -2;
    for (int i = 10; i < 20; ++i) highest = std::max(highest, std::sin(0.3 * i + 1));
    EXPECT_NEAR(MemberAt(*lines, 4)->GetLayer(0)->series[0]->maximum, highest, 1e-12);

    OptionList matrixOptions = individual;
    matrixOptions.Add("MULT=M");
    int code = 77;
    std::unique_ptr<viewObject> view(CreateGraphViewFromCommand(&members.group, &code, matrixOptions, vstring()));
    auto* scatter = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(scatter, nullptr) << ErrorCode();
    ASSERT_EQ(MemberCount(*scatter), 2);
    for (int s = 0; s < 2; ++s) {
        const Graph* matrix = MemberAt(*scatter, s);
        ASSERT_NE(matrix, nullptr);
        EXPECT_TRUE(matrix->IsMultiple());
        EXPECT_EQ(MemberCount(*matrix), 9);
        EXPECT_EQ(Texts(*matrix), std::vector<std::string>{s == 0 ? first : second});
    }

    // The titles sit above the frames, clear of the left axis's top label
    // and of the matrices' members.
    lines->UpdateLayout();
    scatter->UpdateLayout();
    for (const Graph* titled : {MemberAt(*lines, 0), MemberAt(*scatter, 0)})
        for (int n = 0; n < titled->GetChildCount(); ++n)
            if (auto* text = dynamic_cast<const GrTextObject*>(titled->GetChild(n))) {
                EXPECT_GT(text->height, 0);
                EXPECT_LE(text->y + text->height, 0);
            }

    std::unique_ptr<Graph> single(CreateObjectViewGraph(members.held[0].get(), 0x10, 0, individual));
    ASSERT_TRUE(single) << ErrorCode();
    EXPECT_EQ(MemberCount(*single), 2);
    EXPECT_EQ(Texts(*single), std::vector<std::string>{"S0"});
    EXPECT_EQ(Texts(*MemberAt(*single, 0)), std::vector<std::string>{first});
}

TEST(ObViewGraph, RefreshFollowsTheObjectAndTellsAChangedShape) {
    TestPage page(10);
    Members members(2, 10);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0x10, OptionList()));
    ASSERT_TRUE(graph);
    auto* view = dynamic_cast<ObViewGraph*>(graph.get());
    ASSERT_NE(view, nullptr);
    auto firstValue = [&] {
        auto* member = GraphObject::CastToGraph(view->GetChild(0));
        return member->GetLayer(0)->series[0]->maximum;
    };
    EXPECT_NEAR(firstValue(), 1.0, 0.01);
    members.held[0]->SetValue(3, 50);
    EXPECT_EQ(view->Refresh(), 1);
    EXPECT_NEAR(firstValue(), 50, 1e-9);
    members.held.push_back(std::make_unique<series>("S2", 1, 1, kSeriesStored));
    members.group.AddMember(members.held.back().get(), 0, false, -1, true, nullptr);
    EXPECT_EQ(view->Refresh(), 2);
    EXPECT_EQ(MemberCount(*view), 3);
    view->DetachSource();
    EXPECT_FALSE(view->IsObjectView());
    EXPECT_EQ(view->Refresh(), 0);
}

// Edits made on a view (frame, a series colour, a fixed axis range) outlive
// its rebuilds while the object keeps its graph settings; a group whose
// members change drops them (its old graphs no longer fit), and a new view
// of a chosen type starts from the defaults.
TEST(ObViewGraph, ARebuiltViewKeepsItsEdits) {
    TestPage page(10);
    Members members(2, 10);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0, OptionList()));
    auto* view = dynamic_cast<ObViewGraph*>(graph.get());
    ASSERT_NE(view, nullptr) << ErrorCode();
    GrAttributes* live = view->GetAttributes();
    const int defaultWidth = live->frameWidth;
    const uint32_t defaultColour = live->GetElement(0, 1)->color;
    const auto edit = [&] {
        GrAttributes* set = view->GetAttributes();
        set->frameWidth = static_cast<int16_t>(defaultWidth + 150);
        set->GetElement(0, 1)->color = 0x123456;
        view->SetAxisRange(0, 2, -5, 5);
    };
    edit();

    members.held[1]->SetValue(2, 7);
    ASSERT_EQ(view->Refresh(), 1);
    live = view->GetAttributes();
    EXPECT_NEAR(view->GetLayer(0)->series[1]->maximum, 7, 1e-9);
    EXPECT_EQ(live->frameWidth, defaultWidth + 150);
    EXPECT_EQ(live->GetElement(0, 0)->color, 0x123456u);
    EXPECT_EQ(live->axes[0].rangeMode, 2);
    EXPECT_EQ(live->axes[0].lowerLimit, -5);
    EXPECT_EQ(live->axes[0].upperLimit, 5);

    // The default view opened again shows the edited graph.
    std::unique_ptr<Graph> reopened(CreateObjectViewGraph(&members.group, 15, 0, OptionList()));
    ASSERT_TRUE(reopened) << ErrorCode();
    EXPECT_EQ(reopened->GetAttributes()->frameWidth, defaultWidth + 150);
    EXPECT_EQ(reopened->GetAttributes()->GetElement(0, 0)->color, 0x123456u);
    reopened.reset();

    members.held.push_back(std::make_unique<series>("S2", 1, 1, kSeriesStored));
    members.group.AddMember(members.held.back().get(), 0, false, -1, true, nullptr);
    ASSERT_EQ(view->Refresh(), 2);
    live = view->GetAttributes();
    EXPECT_EQ(view->SeriesTotal(), 3);
    EXPECT_EQ(live->frameWidth, defaultWidth);
    EXPECT_EQ(live->GetElement(0, 0)->color, defaultColour);

    edit();
    ASSERT_EQ(view->Refresh(), 1);
    std::unique_ptr<Graph> fresh(CreateObjectViewGraph(&members.group, 0x10, 0, OptionList()));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetAttributes()->frameWidth, defaultWidth);
    EXPECT_EQ(fresh->GetAttributes()->GetElement(0, 0)->color, defaultColour);
}

// A template applied to a view goes with its object (the page graph G2's
// background here) and so outlives the view's next rebuild.
TEST(ObViewGraph, ATemplateOnAViewOutlivesItsRebuild) {
    ScopedHome home;
    TestPage page(10);
    Members members(2, 10);
    auto* g2 = new Graph(nullptr);
    g2->GetAttributes()->backgroundColor = 0xABCDEF;
    g2->SetName("G2", 0);
    page->AddObject(g2);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0, OptionList()));
    auto* view = dynamic_cast<ObViewGraph*>(graph.get());
    ASSERT_NE(view, nullptr) << ErrorCode();
    ASSERT_EQ(view->ApplyTemplate("G2", 0, 0, 0, 0), 1) << ErrorCode();
    EXPECT_EQ(members.group.GetAttributes(1)->backgroundColor, 0xABCDEFu);
    members.held[0]->SetValue(1, 9);
    ASSERT_EQ(view->Refresh(), 1);
    EXPECT_EQ(view->GetAttributes()->backgroundColor, 0xABCDEFu);
}

// A view cut from its object (through the graph's own operation, as a
// frozen copy or a copied view is) neither reads nor writes the object's set.
TEST(ObViewGraph, ADetachedViewLeavesTheObjectsSetAlone) {
    TestPage page(10);
    Members members(2, 10);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0, OptionList()));
    ASSERT_TRUE(graph) << ErrorCode();
    GrAttributes* stored = members.group.GetAttributes(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(graph->GetSourceAttributes(), stored);
    const int16_t width = stored->frameWidth;
    graph->DetachSource();
    graph->GetAttributes()->frameWidth = static_cast<int16_t>(width + 100);
    EXPECT_EQ(graph->GetSourceAttributes(), nullptr);
    EXPECT_EQ(graph->StoreAttributesToSource(), nullptr);
    EXPECT_FALSE(graph->IsObjectView());
    EXPECT_EQ(stored->frameWidth, width);
}

int FittedLines(const Graph& graph) {
    int count = 0;
    for (int n = 0; n < graph.LayerCount(); ++n)
        if (auto* line = dynamic_cast<const XYLineLayer*>(graph.GetLayer(n)); line && line->coefficients.size() == 2) ++count;
    return count;
}

// The fitted line is an overlay layer of its own class; the view (built
// and then copied in) and a frozen copy of it keep it.
TEST(ObViewGraph, AScatterViewAndItsFrozenCopyKeepTheFittedLine) {
    TestPage page(20);
    Members members(2, 20);
    int code = 77;
    std::unique_ptr<viewObject> view(CreateGraphViewFromCommand(&members.group, &code, OptionList(), vstring("LINEFIT")));
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(code, 52);
    EXPECT_EQ(FittedLines(*graph), 1);
    std::unique_ptr<viewObject> frozen(graph->MakeFrozenCopy());
    auto* copy = dynamic_cast<Graph*>(frozen.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsObjectView());
    EXPECT_EQ(FittedLines(*copy), 1);
}

// A thousand rebuilds while the pane renders in the background: each waits
// for the render before it changes the graph (the sanitizer build checks
// that nothing is read while it is freed).
TEST(ObViewGraph, RebuildsWaitForTheBackgroundRender) {
    TestPage page(200);
    Members members(3, 200);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0x10, OptionList()));
    ASSERT_TRUE(graph);
    auto* view = dynamic_cast<ObViewGraph*>(graph.get());
    GraphPane pane(view, 320, 240, 96);
    int started = 0;
    for (int i = 0; i < 1000; ++i) {
        if (pane.OnPaint(false) == GraphPane::kPaintStarted) ++started;
        members.held[static_cast<size_t>(i % 3)]->SetValue(i % 200, i);
        ASSERT_GE(view->Refresh(), 1);
    }
    pane.WaitForRenderThread(false);
    EXPECT_GT(started, 0);
    EXPECT_GT(pane.RenderCount(), 0);
}

}  // namespace

namespace {

// The box layer of a view graph, null when it has none.
BoxPlotLayer* BoxLayerOf(Graph* graph) { return graph && graph->LayerCount() > 0 ? dynamic_cast<BoxPlotLayer*>(graph->GetLayer(0)) : nullptr; }

TEST(ObViewGraph, BoxPlotViewsTakeTheirQuartilesDefinitionAndRotation) {
    // warpbreaks$breaks at tension H; Rscript: quantile(x, .75, type = 9) is 26.125 (Blom), type = 5 gives 26.
    const double high[] = {36, 21, 24, 18, 10, 43, 28, 15, 26, 20, 21, 24, 17, 13, 15, 15, 16, 28};
    TestPage page(18);
    auto y = std::make_unique<series>("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 18; ++i) y->SetValue(i, high[i]);
    struct Case {
        const char* option;
        double q3;
        bool rotated;
    } cases[] = {{nullptr, 26, false}, {"Q=B", 26.125, false}, {"ROTATE", 26, true}};
    for (const Case& c : cases) {
        OptionList options;
        if (c.option) options.Add(c.option);
        int code = 86;
        std::unique_ptr<viewObject> view(CreateGraphViewFromCommand(y.get(), &code, options, vstring()));
        ASSERT_FALSE(ErrorPending()) << c.option;
        auto* graph = dynamic_cast<Graph*>(view.get());
        BoxPlotLayer* layer = BoxLayerOf(graph);
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->Dequantise(layer->boxes[0].values[kBoxUpperQuartile]), c.q3, layer->step) << c.option;
        EXPECT_EQ((layer->GetTypePair().flags & 0x800000) != 0, c.rotated) << c.option;
    }
}

}  // namespace
