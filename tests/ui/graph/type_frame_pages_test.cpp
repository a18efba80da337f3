// The Type and Frame pages: the types a graph's series allow, mixed and XY choices, the special kinds, the frame size rules and the grid boxes after reopening.
#include <gtest/gtest.h>

#include "graph_sheet_fixture.h"
#include "ui/graph/type_frame_pages.h"

namespace {

using namespace sheettest;

class TypeFramePagesTest : public SheetTest {};

TEST_F(TypeFramePagesTest, TheSeriesCountDecidesTheTypesListed) {
    const std::string oneSeries = "Line & Symbol|Bar|Spike|Area|Dot Plot";
    const std::string twoSeries = "Line & Symbol|Bar|Spike|Area|Area Band|Mixed with Lines|Dot Plot|Error Bar|"
                                  "High-Low (Open-Close)|Scatter|XY Line|XY Area|Pie";
    const std::string threeSeries = "Line & Symbol|Bar|Spike|Area|Area Band|Mixed with Lines|Dot Plot|Error Bar|"
                                    "High-Low (Open-Close)|Scatter|XY Line|XY Area|XY Bar (X-X-Y triplets)|Pie";
    struct Case {
        uint32_t type;
        int series;
        std::string listed;
        std::string selected;
        bool xyChoice;  // "XY series handling" offered
    } cases[] = {
        {0x10, 1, oneSeries, "Line & Symbol", false},
        {0x20, 2, twoSeries, "Bar", false},
        {0x20001, 3, threeSeries, "Scatter", false},
        {0x20001, 4, threeSeries, "Scatter", true},
        {0x20000001, 4, threeSeries, "XY Line", true},
        // Two series cannot make triplets: the XY bar shows as "XY Area".
        {0x10000001, 2, twoSeries, "XY Area", false},
        {0x3, 3, threeSeries, "Pie", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(c.type, c.series);
        auto opened = OpenPage(graph.get(), "GR_OptionType2", 0x20);
        const TDialog& page = *opened->page;
        const std::string label = std::to_string(c.type) + "/" + std::to_string(c.series);
        EXPECT_EQ(ItemsOf(page, kTypeList), c.listed) << label;
        EXPECT_EQ(ChosenText(page, kTypeList), c.selected) << label;
        EXPECT_EQ(page.Control(kTypeXYCombo).visible, c.xyChoice) << label;
    }
}

TEST_F(TypeFramePagesTest, MixedWithLinesThenAreaGivesTheMixedAreaWord) {
    std::unique_ptr<Graph> graph = MakeGraph(0x2010, 3);  // stacked lines
    auto opened = OpenPage(graph.get(), "GR_OptionType2", 0x20);
    TDialog& page = *opened->page;
    ASSERT_TRUE(page.SelectValue(kTypeList, 5));  // "Mixed with Lines"
    EXPECT_TRUE(page.Control(kTypeMixedCombo).visible);
    EXPECT_EQ(ItemsOf(page, kTypeMixedCombo), "Bar|Spike|Area|Area Band");
    ASSERT_TRUE(page.SelectValue(kTypeMixedCombo, 2));  // "Area"
    EXPECT_EQ(graph->GetAttributes()->Pair(0).type, 0x1030u);
    EXPECT_TRUE(GraphOptionsEditState().editedGroups & 0x20);
    // XY pairs need four series; a single series cannot stack.
    std::unique_ptr<Graph> single = MakeGraph(0x10, 1);
    auto one = OpenPage(single.get(), "GR_OptionType2", 0x20);
    EXPECT_FALSE(one->As<GrOptTypePage>()->CanStack());
    EXPECT_FALSE(one->page->Control(kTypeStackCheck).enabled);
}

TEST_F(TypeFramePagesTest, ABoxPlotIsSpecialAndCannotChange) {
    std::unique_ptr<Graph> graph = MakeGraph(0x500000, 0);
    auto opened = OpenPage(graph.get(), "GR_OptionType2", 0x20);
    const TDialog& page = *opened->page;
    EXPECT_EQ(ItemsOf(page, kTypeList), "Special");
    EXPECT_EQ(page.Control(kTypeList).value, 0);
    EXPECT_FALSE(page.Control(kTypeList).enabled);
    EXPECT_EQ(TypeListIndex(0x500000, 0), kSpecialTypeIndex);
}

TEST_F(TypeFramePagesTest, FrameSizesAreClampedAndTheRatioKept) {
    struct Case {
        bool autoAspect;
        const char* height;
        int16_t expectedHeight;
        int16_t expectedWidth;
    } cases[] = {
        {false, "40", 3000, 400},   // 30 inches at most
        {false, "0.1", 25, 400},    // 0.25 inch at least: trunc((0.25 + 0.001) x 100)
        {false, "abc", 300, 400},   // not a number: unchanged
        // The ratio edit shows 400 / 300 as 1.333; 6 inches high gives
        // 1.333 x 6 = 7.998 inches wide, stored trunc(799.9).
        {true, "6", 600, 799},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        GrAttributes& set = *graph->GetAttributes();
        set.frameHeight = 300;
        set.frameWidth = 400;
        set.attributeFlags = static_cast<uint16_t>(c.autoAspect ? set.attributeFlags | 0x2 : set.attributeFlags & ~0x2);
        auto opened = OpenPage(graph.get(), "GR_OptionFrame", 0x1);
        TDialog& page = *opened->page;
        EXPECT_EQ(page.Control(kFrameWidthEdit).enabled, !c.autoAspect) << c.height;
        ASSERT_TRUE(page.TypeText(kFrameHeightEdit, c.height)) << c.height;
        EXPECT_EQ(set.frameHeight, c.expectedHeight) << c.height;
        EXPECT_EQ(set.frameWidth, c.expectedWidth) << c.height;
        EXPECT_TRUE(GraphOptionsEditState().applyAllGroups & 0x2000) << c.height;
    }
}

TEST_F(TypeFramePagesTest, ALockedFrameSizeIsLeftAlone) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    graph->GetAttributes()->userSetMask[0] |= 0x02;
    auto opened = OpenPage(graph.get(), "GR_OptionFrame", 0x1);
    EXPECT_FALSE(opened->page->Control(kFrameHeightEdit).enabled);
    EXPECT_FALSE(opened->page->Control(kFrameAutoReduceCheck).enabled);
}

TEST_F(TypeFramePagesTest, TheTopGridShowsCheckedWhenTheSheetOpensAgain) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    driver.Answer("Graph Options", kIdOk, {ControlInput::Value(kFrameGridTopCheck, 1, 1)});
    ASSERT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdOk) << ErrorCode();
    EXPECT_TRUE(graph->GetAttributes()->axes[3].flags & 0x04);
    EXPECT_FALSE(graph->GetAttributes()->axes[0].flags & 0x04) << "the left axis keeps its own";
    driver.ClearTranscript();
    driver.Answer("Graph Options", kIdCancel, {ControlInput::Value(kFrameGridBottomCheck, 0, 1)});
    ASSERT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdCancel);
    const ShownDialog& shown = driver.Transcript().at(0);
    bool seen = false;
    for (const ShownDialog::Page& page : shown.pages)
        for (const DialogControl& control : page.controls)
            if (page.index == 1 && control.id == kFrameGridTopCheck) {
                EXPECT_EQ(control.value, 1);
                seen = true;
            }
    EXPECT_TRUE(seen);
}

TEST_F(TypeFramePagesTest, TheIndentsAreListedInInches) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    graph->GetAttributes()->horizontalIndent = 3;
    auto opened = OpenPage(graph.get(), "GR_OptionFrame", 0x1);
    TDialog& page = *opened->page;
    ASSERT_EQ(page.Control(kFrameIndentHCombo).items.size(), 16u);
    EXPECT_EQ(page.Control(kFrameIndentHCombo).items.front(), ".00\"");
    EXPECT_EQ(page.Control(kFrameIndentHCombo).items.back(), ".75\"");
    EXPECT_EQ(ChosenText(page, kFrameIndentHCombo), ".15\"");
    ASSERT_TRUE(page.SelectValue(kFrameIndentVCombo, 4));
    EXPECT_EQ(graph->GetAttributes()->verticalIndent, 4);
}

}  // namespace
