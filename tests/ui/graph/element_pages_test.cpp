// The Legend, Line/Symbol, Fill Area and BoxPlot pages: stored values out of range, positions in inches, edits against selections, line and symbol use, the observation-label font and the outlier boxes.
#include <gtest/gtest.h>

#include "graph_sheet_fixture.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/element_style_pages.h"
#include "ui/graph/legend_page.h"

namespace {

using namespace sheettest;

// Adds nothing to SheetTest; it gives these tests a suite name of their own.
class ElementPagesTest : public SheetTest {};

// The index is the bit position of the page mask passed to OpenPage: the legend page is opened
// with 0x10 and has index 4, the fill page with 0x4 and has index 2.
bool UndoEnabled(const TDialog& page, int pageIndex) { return page.Control(kUndoEditsBase + pageIndex).enabled; }

TEST_F(ElementPagesTest, LegendColumnsAndPosition) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 3);
    GrAttributes& set = *graph->GetAttributes();
    // A column count the page does not offer. It must be stored before the page opens, because
    // opening is what turns it into 0, shown as "Auto".
    set.legendColumns = 7;
    auto opened = OpenPage(graph.get(), "GR_OptionLegend", 0x10);
    TDialog& page = *opened->page;
    EXPECT_EQ(ChosenText(page, kLegendColumnsCombo), "Auto");
    EXPECT_EQ(set.legendColumns, 0);
    EXPECT_FALSE(page.Control(kLegendXEdit).enabled) << "only for the user placement";
    // The placement is chosen first, since the position edits are disabled until it is the user's
    // own.
    ASSERT_TRUE(page.SelectValue(kLegendPlacementCombo, 5));  // "User"
    ASSERT_TRUE(page.TypeText(kLegendXEdit, "1.234"));
    // Inches are stored as whole hundredths: 1.234 gives 123.4, kept as 123.
    EXPECT_EQ(set.legendX, 123);
    ASSERT_TRUE(page.TypeText(kLegendYEdit, "x"));
    EXPECT_EQ(set.legendY, 0) << "no number, no change";
}

TEST_F(ElementPagesTest, SelectingAnEntryIsNoEditButChangingItsTextIs) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 3);
    // Named before the page opens, so that the text is there to be listed and later restored by
    // undo.
    graph->GetAttributes()->GetElement(1, 1)->name = "GDP";
    auto opened = OpenPage(graph.get(), "GR_OptionLegend", 0x10);
    TDialog& page = *opened->page;
    // Selecting the entry makes the page fill the text edit itself. That write must not count as
    // the user's edit, or undo would be offered with nothing to undo.
    ASSERT_TRUE(page.SelectValue(kLegendList, 1));
    EXPECT_EQ(page.ControlText(kLegendTextEdit), "GDP");
    EXPECT_FALSE(UndoEnabled(page, 4));
    ASSERT_TRUE(page.TypeText(kLegendTextEdit, "Output"));
    EXPECT_TRUE(UndoEnabled(page, 4));
    // The edit reaches the graph's own attributes at once, with no step to apply it.
    EXPECT_EQ(graph->GetAttributes()->GetElement(1, 0)->name, "Output");
    // Undo restores the stored name and then disables its own button, as no edit is left.
    ASSERT_TRUE(page.Click(kUndoEditsBase + 4));
    EXPECT_EQ(graph->GetAttributes()->GetElement(1, 0)->name, "GDP");
    EXPECT_FALSE(UndoEnabled(page, 4));
}

TEST_F(ElementPagesTest, AnXYGraphOfTwoSeriesHasNoPlacementChoice) {
    // Three series serve as the contrast: the graph type is the same, so the count alone decides
    // whether both lists are enabled.
    for (int series : {2, 3}) {
        std::unique_ptr<Graph> graph = MakeGraph(0x20001, series);
        auto opened = OpenPage(graph.get(), "GR_OptionLegend", 0x10);
        EXPECT_EQ(opened->page->Control(kLegendPlacementCombo).enabled, series != 2);
        EXPECT_EQ(opened->page->Control(kLegendColumnsCombo).enabled, series != 2);
    }
}

TEST_F(ElementPagesTest, APatternAfterSymbolOnlyTurnsTheLineBackOn) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    auto opened = OpenPage(graph.get(), "GR_OptionLines", 0x2);
    TDialog& page = *opened->page;
    // Refers to the graph's own record, so the checks below read what the page has just stored.
    const GraphElementStyle& e = *graph->GetAttributes()->GetElement(0, 0);
    ASSERT_TRUE(page.SelectValue(kLinesUseCombo, 1));  // "Symbol only"
    // The 0x80 bit means switched off, in the line pattern as in the symbol. "Symbol only" sets it
    // on the line and leaves it clear on the symbol.
    EXPECT_TRUE(e.linePattern & 0x80);
    EXPECT_FALSE(e.symbol & 0x80);
    ASSERT_TRUE(page.SelectValue(kStylePatternCombo, 4));
    // The whole byte is compared, so this also proves that the 0x80 bit is gone. With the symbol
    // still on, the use list must then show both.
    EXPECT_EQ(e.linePattern, 4);
    EXPECT_FALSE(e.symbol & 0x80);
    EXPECT_EQ(ChosenText(page, kLinesUseCombo), "Line & Symbol");
    // "Line only" then a symbol: both on again.
    ASSERT_TRUE(page.SelectValue(kLinesUseCombo, 0));
    ASSERT_TRUE(page.SelectValue(kStyleSymbolCombo, 5));
    // Again the whole byte: choosing symbol 5 clears the bit that "Line only" had set.
    EXPECT_EQ(e.symbol, 5);
    EXPECT_EQ(ChosenText(page, kLinesUseCombo), "Line & Symbol");
}

TEST_F(ElementPagesTest, TheObservationLabelFontIsForLabelSymbolsOnly) {
    struct Case {
        const char* templateName;
        uint8_t symbol;
        // Symbols 12 and 13 offer the font on the graph's own page, unless the 0x80 bit turns them
        // off. The global page offers it even for symbol 5.
        bool offered;
    } cases[] = {
        {"GR_OptionLines", 5, false},  {"GR_OptionLines", 12, true}, {"GR_OptionLines", 13, true},
        {"GR_OptionLines", 0x80 | 12, false},  // the symbol is off
        {"GR_GlobalLines", 5, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        // Stored before the page opens, because the test reads the visibility without making any
        // further choice.
        graph->GetAttributes()->GetElement(0, 1)->symbol = c.symbol;
        auto opened = OpenPage(graph.get(), c.templateName, 0x2);
        EXPECT_EQ(opened->page->Control(kFontButton).visible, c.offered) << c.templateName << " " << int(c.symbol);
        EXPECT_EQ(opened->page->Control(kLinesObsLabelGroup).visible, c.offered) << int(c.symbol);
    }
}

TEST_F(ElementPagesTest, FillFlagsShowAsStoredAndSelectionIsNoEdit) {
    std::unique_ptr<Graph> graph = MakeGraph(0x20, 2);
    // Three independent settings in one word. 0x0200 is one of the two label bits (0x300) and
    // selects the label inside the bar; the other two show as the outline check and the fade
    // style.
    graph->GetAttributes()->barFlags = 0x8000 | 0x0200 | 0x2;
    auto opened = OpenPage(graph.get(), "GR_OptionBars", 0x4);
    TDialog& page = *opened->page;
    EXPECT_EQ(page.Control(kFillOutlineBandsCheck).value, 1);
    EXPECT_EQ(page.Control(kFillLabelInRadio).value, 1);
    EXPECT_EQ(page.Control(kFillLabelAboveRadio).value, 0);
    EXPECT_EQ(ChosenText(page, kFillStyleCombo), "Fade: dark at zero");
    ASSERT_TRUE(page.SelectValue(kStyleList, 1));
    EXPECT_FALSE(UndoEnabled(page, 2));
    ASSERT_TRUE(page.SelectValue(kStylePatternCombo, 6));
    // On this page the pattern list writes the fill's grey, where the Line/Symbol page writes the
    // line pattern. It goes to element 1, the one just selected.
    EXPECT_EQ(graph->GetAttributes()->GetElement(1, 0)->fillGray, 6);
    EXPECT_TRUE(UndoEnabled(page, 2));
    ASSERT_TRUE(page.Click(kFillNoLabelsRadio));
    // Both label bits must be clear, whichever of them was set before.
    EXPECT_EQ(graph->GetAttributes()->barFlags & 0x300, 0);
}

TEST_F(ElementPagesTest, TheFillAreaPageListsTheElementsThatAreFilled) {
    // Bars of three series fill all three; a graph mixed with lines fills
    // only its first series, the bars, while the Line/Symbol page keeps
    // every element.
    struct Case {
        uint32_t type;
        // The number of entries expected in the style list of the Fill Area page and of the
        // Line/Symbol page.
        size_t fills, lines;
    } cases[] = {{0x20, 3, 3}, {0x1020, 1, 3}, {0x1030, 1, 3}};
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(c.type, 3);
        auto bars = OpenPage(graph.get(), "GR_OptionBars", 0x4);
        EXPECT_EQ(bars->page->Control(kStyleList).items.size(), c.fills) << c.type;
        auto lines = OpenPage(graph.get(), "GR_OptionLines", 0x2);
        EXPECT_EQ(lines->page->Control(kStyleList).items.size(), c.lines) << c.type;
    }
}

TEST_F(ElementPagesTest, OutlierBoxesNeedOutlierData) {
    struct Case {
        // Whether the graph carries creation options at all. Without them the boxes stay
        // available, so the flag counts only when options exist.
        bool options;
        uint8_t outlierFlag;
        bool available;
    } cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}};
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(0x500000, 0);
        GrAttributes& set = *graph->GetAttributes();
        // Both kinds are stored as shown in every case, so an unchecked box in the last case comes
        // from the missing outlier data and not from these bytes.
        set.boxPlotBytes[8] = 1;  // near outliers shown
        set.boxPlotBytes[9] = 3;  // far outliers shown
        if (c.options) {
            set.creationOptions = std::make_unique<BoxPlotOptions>();
            set.creationOptions->boxOption = c.outlierFlag;
        }
        auto opened = OpenPage(graph.get(), "GR_OptionBoxplot", 0x100);
        const TDialog& page = *opened->page;
        for (int id : {kBoxPlotNearCheck, kBoxPlotFarCheck}) {
            EXPECT_EQ(page.Control(id).enabled, c.available) << id;
            // A check box shows 1 for any stored kind that is on, so the 3 stored for far outliers
            // also reads as 1.
            EXPECT_EQ(page.Control(id).value, c.available ? 1 : 0) << id;
        }
    }
}

TEST_F(ElementPagesTest, BoxPlotElementsTakeTheirOwnStyles) {
    std::unique_ptr<Graph> graph = MakeGraph(0x500000, 0);
    auto opened = OpenPage(graph.get(), "GR_OptionBoxplot", 0x100);
    TDialog& page = *opened->page;
    // The element chosen on opening takes a line pattern and no symbol. The mean, chosen below,
    // takes a symbol and no pattern, so the two lists swap.
    EXPECT_TRUE(page.Control(kStylePatternCombo).enabled);
    EXPECT_FALSE(page.Control(kStyleSymbolCombo).enabled);
    ASSERT_TRUE(page.SelectValue(kBoxElementList, 2));  // "Mean"
    EXPECT_FALSE(page.Control(kStylePatternCombo).enabled);
    ASSERT_TRUE(page.SelectValue(kStyleSymbolCombo, 6));
    ASSERT_TRUE(page.SelectValue(kLinesSymbolSizeCombo, 4));
    const GrAttributes& set = *graph->GetAttributes();
    // The low seven bits hold the symbol's number; the mask leaves the top bit out of the
    // comparison.
    EXPECT_EQ(set.boxPlotBytes[7] & 0x7F, 6);
    EXPECT_EQ(set.boxPlotBytes[10], 4);
    ASSERT_TRUE(page.Click(kBoxNotchRadio));
    // The low two bits hold the confidence choice, 2 for the notch. The mask ignores whatever else
    // the byte keeps.
    EXPECT_EQ(set.boxPlotBytes[13] & 0x3, 2);
    // The radio buttons exclude each other, so choosing the notch must clear this one.
    EXPECT_EQ(page.Control(kBoxNoConfidenceRadio).value, 0);
}

}  // namespace
