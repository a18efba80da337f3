// Views that gather data from more than one place: a group's cross-sections
// combined in one graph of a panel page, the legend rule of combined
// panels, and line graphs of series linked from pages of other frequencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/layers/box_plot_layer.h"
#include "statlayers/ob_view_graph.h"
#include "support/test_page.h"
#include "workfile/links/series_link.h"
#include "workfile/page_fixture.h"
#include "workfile/pages/wf_structure.h"

namespace {

// Series S0, S1, ... with values sin(0.3 i + k); the group holds them.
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

double Highest(int k, int from, int to) {
    double highest = -2;
    for (int i = from; i <= to; ++i) highest = std::max(highest, std::sin(0.3 * i + k));
    return highest;
}

OptionList Words(const char* word) {
    OptionList options;
    options.Add(word);
    return options;
}

}  // namespace

// A group's cross-sections combined: one layer per cross-section that the
// sample keeps, each holding every series of the group over that
// cross-section, named by identifier and series.
TEST(CombinedPanelView, AGroupGetsALayerPerCrossSection) {
    ClearError();
    TestPage page(kFrequencyAnnual, "1990", 30, 3);
    Members members(2, 30);
    page->pageSample->SetRange(0, 19);  // the third cross-section drops out
    page->pageSample->UpdateBounds();
    const std::string first = page->structure->GetCrossSectionLabel(0);
    const std::string second = page->structure->GetCrossSectionLabel(1);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0, Words("PANEL=C")));
    ASSERT_TRUE(graph) << ErrorCode();
    ASSERT_EQ(graph->LayerCount(), 2);
    ASSERT_EQ(graph->SeriesTotal(), 4);
    const std::vector<std::string> names = {first + "-S0", first + "-S1", second + "-S0", second + "-S1"};
    for (int e = 0; e < 4; ++e) EXPECT_EQ(graph->GetElement(e)->name, names[static_cast<size_t>(e)]);
    // S1 over the second cross-section, not the first series drawn twice.
    ASSERT_EQ(graph->GetLayer(1)->series.size(), 2u);
    EXPECT_NEAR(graph->GetLayer(1)->series[1]->maximum, Highest(1, 10, 19), 1e-12);
    EXPECT_NEAR(graph->GetLayer(0)->series[0]->maximum, Highest(0, 0, 9), 1e-12);
    EXPECT_TRUE(graph->GetAttributes()->legendFlags & 0x01);
}

// Several graphs of a group with the cross-sections combined: a member
// per series holding that series' cross-sections, titled with its name.
TEST(CombinedPanelView, SeveralGraphsOfAGroupCombineEachSeries) {
    ClearError();
    TestPage page(kFrequencyAnnual, "1990", 30, 3);
    Members members(2, 30);
    std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, 0x10, 0x10, Words("PANEL=C")));
    ASSERT_TRUE(graph) << ErrorCode();
    ASSERT_TRUE(graph->IsMultiple());
    std::vector<const Graph*> shown;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (const Graph* member = GraphObject::CastToGraph(const_cast<GraphObject*>(graph->GetChild(n)))) shown.push_back(member);
    ASSERT_EQ(shown.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const Graph& member = *shown[static_cast<size_t>(k)];
        ASSERT_EQ(member.SeriesTotal(), 3);
        EXPECT_NEAR(member.GetLayer(0)->series[2]->maximum, Highest(k, 20, 29), 1e-12) << k;
        std::vector<std::string> texts;
        for (int n = 0; n < member.GetChildCount(); ++n)
            if (auto* text = dynamic_cast<const GrTextObject*>(member.GetChild(n))) texts.emplace_back(text->text.begin(), text->text.end());
        EXPECT_EQ(texts, std::vector<std::string>{"S" + std::to_string(k)});
    }
}

// Bar-like and X-Y graphs of several series are told apart by category:
// the categorical builder's cross-section categories, not a layer of every
// series per cross-section.
TEST(CombinedPanelView, BarsAndScattersOfAGroupGoByCategory) {
    ClearError();
    TestPage page(kFrequencyAnnual, "1990", 30, 3);
    Members members(2, 30);
    struct Case {
        uint32_t type;
        int layers;
    };
    for (const Case& c : {Case{0x20, 1}, Case{0x1, 3}}) {
        std::unique_ptr<Graph> graph(CreateObjectViewGraph(&members.group, c.type, 0, Words("PANEL=C")));
        ASSERT_TRUE(graph) << c.type << " " << ErrorCode();
        EXPECT_EQ(graph->LayerCount(), c.layers) << c.type;
        int categories = 0;
        for (int e = 0; e < graph->SeriesTotal(); ++e) {
            const std::string& name = graph->GetElement(e)->name;
            EXPECT_EQ(name.find("-S"), std::string::npos) << name;
            categories += name.find('=') != std::string::npos;
        }
        EXPECT_EQ(categories, 3) << c.type;
        ClearError();
    }
}

// A series' cross-sections combined in other kinds: bars hold a series per
// cross-section in one layer of bars; a box plot, made by category, shows
// a box per period over the cross-sections.
TEST(CombinedPanelView, ASeriesCombinedAsBarsOrBoxes) {
    ClearError();
    TestPage page(kFrequencyAnnual, "1990", 30, 3);
    Members members(1, 30);
    const std::string second = page->structure->GetCrossSectionLabel(1);
    std::unique_ptr<Graph> bars(CreateObjectViewGraph(members.held[0].get(), 0x20, 0, Words("PANEL=C")));
    ASSERT_TRUE(bars) << ErrorCode();
    ASSERT_EQ(bars->LayerCount(), 1);
    EXPECT_EQ(bars->GetLayer(0)->GetTypePair().type & 0xFF, 0x20u);
    ASSERT_EQ(bars->SeriesTotal(), 3);
    EXPECT_EQ(bars->GetElement(1)->name, second);
    EXPECT_NEAR(bars->GetLayer(0)->series[1]->maximum, Highest(0, 10, 19), 1e-12);

    std::unique_ptr<Graph> boxes(CreateObjectViewGraph(members.held[0].get(), 0x500000, 0, Words("PANEL=C")));
    ASSERT_TRUE(boxes) << ErrorCode();
    ASSERT_EQ(boxes->LayerCount(), 1);
    auto* layer = dynamic_cast<BoxPlotLayer*>(boxes->GetLayer(0));
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->boxLabels.size(), 10u);
    EXPECT_EQ(layer->boxLabels[0].rfind("DATEID=", 0), 0u) << layer->boxLabels[0];
}

// The legend of a combined panel line graph goes once the cross-sections
// reach 32 with flag word 0; any flag bit keeps it whatever the count.
TEST(CombinedPanelView, TheLegendFollowsTheCountAndTheFlagWord) {
    struct Case {
        int sections;
        uint32_t flags;
        bool legend;
    };
    for (const Case& c : {Case{40, 0, false}, Case{32, 0, false}, Case{31, 0, true}, Case{20, 0, true},
                          Case{40, 0x100000, true}}) {
        ClearError();
        TestPage page(kFrequencyAnnual, "1990", c.sections * 5, c.sections);
        auto x = std::make_unique<series>("X", 1, 1, kSeriesStored);
        for (int i = 0; i < c.sections * 5; ++i) x->SetValue(i, i % 7);
        std::unique_ptr<Graph> graph(CreateObjectViewGraph(x.get(), 0x10, c.flags, Words("PANEL=C")));
        ASSERT_TRUE(graph) << c.sections << " " << ErrorCode();
        EXPECT_EQ(graph->SeriesTotal(), c.sections);
        EXPECT_EQ((graph->GetAttributes()->legendFlags & 0x01) != 0, c.legend) << c.sections << " " << c.flags;
    }
}

// Series linked from a quarterly page into an annual one, drawn at their
// own frequency: a layer per page, the quarterly one over the quarters of
// the annual page's years. A one-link view is titled with the link.
class LinkedPageView : public WorkfileTest {};

TEST_F(LinkedPageView, EachPageDrawsItsOwnLineOverTheOtherPagesDates) {
    workbook* book = NewWorkfile(kFrequencyQuarterly, "1990Q1", "2019Q4", 1, "W");
    book->RenamePage(book->ActivePage()->GetWorkfileName(), "SRC");
    auto* source = new series("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 120; ++i) source->SetValue(i, i);  // 2000Q1 is 40
    CreatePage(book, kFrequencyAnnual, "2000", "2019", 1, "DST", nullptr);
    workfile* destination = Active();
    ASSERT_TRUE(destination && destination->pageSample);
    auto* link = new seriesLink("L", 1, 1);
    link->SetSpecification(vstring("src::x"), OptionList());
    auto* own = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 20; ++i) own->SetValue(i, 100 + i);
    ClearError();
    series_list group(8);
    group.AddMember(own, 0, false, -1, true, nullptr);
    group.AddMember(link, 0, false, -1, true, nullptr);
    viewObject* current = GetCurrentPage();

    std::unique_ptr<Graph> both(CreateObjectViewGraph(&group, 0x2000010, 0, OptionList()));
    ASSERT_TRUE(both) << ErrorCode();
    EXPECT_EQ(GetCurrentPage(), current);
    ASSERT_EQ(both->LayerCount(), 2);
    const GraphLayer* annual = both->GetLayer(0);
    const GraphLayer* quarterly = both->GetLayer(1);
    EXPECT_EQ(annual->frequency, kFrequencyAnnual);
    EXPECT_EQ(annual->sample.included.size(), 20u);
    EXPECT_DOUBLE_EQ(annual->series[0]->maximum, 119);
    EXPECT_EQ(quarterly->frequency, kFrequencyQuarterly);
    ASSERT_EQ(quarterly->sample.included.size(), 80u);
    EXPECT_DOUBLE_EQ(quarterly->series[0]->minimum, 40);
    EXPECT_DOUBLE_EQ(quarterly->series[0]->maximum, 119);
    EXPECT_EQ(both->GetElement(0)->name, "Y");
    EXPECT_EQ(both->GetElement(1)->name, "L");
    // Both pages draw as dated lines, so that the quarters stand at their
    // dates on the annual axis rather than spread over it.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(both->GetLayer(k)->GetTypePair().type, 0x2000010u) << k;

    // Without the linked-page kind the link is read at the page's frequency.
    std::unique_ptr<Graph> converted(CreateObjectViewGraph(&group, 0x10, 0, OptionList()));
    ASSERT_TRUE(converted) << ErrorCode();
    EXPECT_EQ(converted->LayerCount(), 1);
    ASSERT_EQ(converted->GetLayer(0)->sample.included.size(), 20u);
    EXPECT_EQ(converted->GetLayer(0)->GetTypePair().type, 0x10u);
    EXPECT_EQ(converted->GetElement(1)->name, "L");

    std::unique_ptr<Graph> lone(CreateObjectViewGraph(link, 0x2000010, 0, OptionList()));
    ASSERT_TRUE(lone) << ErrorCode();
    ASSERT_EQ(lone->LayerCount(), 1);
    EXPECT_EQ(lone->GetLayer(0)->frequency, kFrequencyQuarterly);
    bool titled = false;
    for (int n = 0; n < lone->GetChildCount(); ++n)
        if (auto* text = dynamic_cast<const GrTextObject*>(lone->GetChild(n)))
            titled = titled || std::string(text->text.begin(), text->text.end()) == "L";
    EXPECT_TRUE(titled);
}
