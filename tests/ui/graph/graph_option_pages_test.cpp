// The pages of the graph options sheet write the live attribute set: line, fill, axis, legend, box-plot and object pages through the scripted driver, the legend font through the font chooser, and the object defaults applied to existing lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/draw_object.h"
#include "graph_sheet_fixture.h"
#include "ui/kit/color_chooser.h"
#include "ui/kit/font_dialog.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/element_style_pages.h"
#include "ui/graph/global_option_pages.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/legend_page.h"
#include "ui/graph/scale_page.h"
#include "ui/graph/graph_options_sheet.h"

namespace {

using namespace sheettest;

// Runs the whole options sheet on small graphs under a scripted user and then reads the graph's
// attribute set, so the tests cover the path from a control through OK to the stored value.
// Answers are queued on the shared driver before the sheet is shown, in the order the dialogs will
// ask for them. A dialog opened from the sheet takes its answer between two answers of the sheet
// itself.
class OptionPagesTest : public SheetTest {};

// Control ids are shared between pages, so the page number decides what is written:
// kStylePatternCombo sets linePattern on page 4 but fillGray on page 5, and kStyleSymbolCombo sets
// symbol on page 4 but fillHatch on page 5. A list input has to come before the combo it directs,
// as in the first case, where row 1 is chosen and pattern 6 then lands in element 1 while element
// 0 keeps its own.
TEST_F(OptionPagesTest, EachPageWritesItsGroup) {
    // Pages of a line graph's sheet: 1 frame, 2 axis, 3 legend, 4 lines, 5 fill, 6 box plot, 7 object.
    struct Case {
        const char* what;
        std::vector<ControlInput> inputs;
        // Some predicates look at bits and not whole values: "no line" wants 0x80 set in
        // linePattern, and the symbol is compared under 0x7F so that its top bit does not matter.
        std::function<bool(GrAttributes&)> holds;
    } cases[] = {
        {"the second row's pattern",
         {ControlInput::Value(kStyleList, 1, 4), ControlInput::Value(kStylePatternCombo, 6, 4)},
         [](GrAttributes& a) { return a.GetElement(1, 0)->linePattern == 6 && a.GetElement(0, 0)->linePattern != 6; }},
        {"no line", {ControlInput::Value(kLinesUseCombo, 1, 4)},
         [](GrAttributes& a) { return (a.GetElement(0, 0)->linePattern & 0x80) != 0; }},
        {"width and symbol",
         {ControlInput::Value(kStyleWidthCombo, 9, 4), ControlInput::Value(kStyleSymbolCombo, 7, 4)},
         [](GrAttributes& a) { return a.GetElement(0, 0)->lineWidth == 9 && (a.GetElement(0, 0)->symbol & 0x7F) == 7; }},
        {"solid always", {ControlInput::Value(kSolidAlwaysCheck, 1, 4)}, [](GrAttributes& a) { return a.solidLines == 1; }},
        {"shade and hatch",
         {ControlInput::Value(kStyleList, 1, 5), ControlInput::Value(kStylePatternCombo, 9, 5),
          ControlInput::Value(kStyleSymbolCombo, 4, 5)},
         [](GrAttributes& a) { return a.GetElement(1, 0)->fillGray == 9 && a.GetElement(1, 0)->fillHatch == 4; }},
        {"right axis", {ControlInput::Value(kScaleSeriesList, 1, 2), ControlInput::Value(kScaleRightRadio, 1, 2)},
         [](GrAttributes& a) { return a.GetElement(1, 0)->requestedAxis == 1; }},
        {"legend text", {ControlInput::Text(kLegendTextEdit, "Output", 3)},
         [](GrAttributes& a) { return a.GetElement(0, 0)->name == "Output"; }},
        {"legend hidden", {ControlInput::Value(kLegendShowCheck, 0, 3)},
         [](GrAttributes& a) { return (a.legendFlags & 0x01) == 0; }},
        {"no median", {ControlInput::Value(kBoxPlotMedianCheck, 0, 6)},
         [](GrAttributes& a) { return (a.boxPlotBytes[6] & 0x80) != 0; }},
        {"mean width",
         {ControlInput::Value(kBoxElementList, 2, 6), ControlInput::Value(kStyleWidthCombo, 8, 6)},
         [](GrAttributes& a) { return a.boxPlotBytes[2] == 8; }},
        {"object line pattern", {ControlInput::Value(kObjectPatternCombo, 3, 7)},
         [](GrAttributes& a) { return a.linePattern == 3; }},
    };
    for (const Case& c : cases) {
        // A fresh graph for each case keeps one case's edits from satisfying or spoiling a later
        // predicate.
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 3);
        driver.Answer("Graph Options", kIdOk, c.inputs);
        // The null owner gives a sheet without an Apply button, which is enough here because the
        // cases finish with OK.
        ASSERT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdOk) << c.what << " error " << ErrorCode();
        EXPECT_TRUE(c.holds(*graph->GetAttributes())) << c.what;
    }
}

TEST_F(OptionPagesTest, TheLegendFontGoesThroughTheFontChooser) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    // Kept so that the last check can prove 14 points was a real change and not the height the
    // graph began with.
    const int32_t before = graph->GetAttributes()->legendFont.height;
    // The font button does not close the sheet: FontDlg takes the second answer while the sheet
    // waits, and the third answer goes to the same sheet and accepts it.
    driver.Answer("Graph Options", kFontButton, {ControlInput::Value(kLegendShowCheck, 1, 3)});
    driver.Answer("FontDlg", kIdOk, {ControlInput::Text(kFontSizeCombo, "14")});
    driver.Answer("Graph Options", kIdOk);
    ASSERT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdOk) << ErrorCode();
    // 14 points at the graph's scale of 72: -1400 graph units.
    EXPECT_EQ(graph->GetAttributes()->legendFont.height, -1400);
    EXPECT_NE(before, -1400);
}

TEST_F(OptionPagesTest, TheFontChoosersColourListSetsTheLegendTextColour) {
    // The legend's black text: the chooser's colour list opens on "Black";
    // "Red" (item 9 of the named colours) gives 0x0000FF; "Other..." opens
    // the colour chooser, whose red 10, green 20, blue 30 give 0x1E140A.
    struct Case {
        std::vector<ControlInput> inputs;
        // Empty for a named colour, which opens no further dialog.
        std::vector<ScriptedAnswer> chooser;
        // Red is in the low byte: 10, 20 and 30 are 0x0A, 0x14 and 0x1E, which makes 0x1E140A.
        uint32_t expected;
    } cases[] = {
        {{ControlInput::Value(kFontColourCombo, 9)}, {}, 0x0000FFu},
        {{ControlInput::Value(kFontColourCombo, 16)},
         {{"CHOOSECOLOR",
           {ControlInput::Text(kChooseColorRedEdit, "10"), ControlInput::Text(kChooseColorGreenEdit, "20"),
            ControlInput::Text(kChooseColorBlueEdit, "30")},
           kIdOk}},
         0x1E140Au},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        // The list opens on the item of the present colour, so black has to be set for the "Black"
        // check below.
        graph->GetAttributes()->legendTextColor = 0x000000;
        // Without this the loop over the transcript would also see the FontDlg of the previous
        // case.
        driver.ClearTranscript();
        driver.Answer("Graph Options", kFontButton, {ControlInput::Value(kLegendShowCheck, 1, 3)});
        driver.Answer("FontDlg", kIdOk, c.inputs);
        for (const ScriptedAnswer& answer : c.chooser) driver.Answer(answer);
        driver.Answer("Graph Options", kIdOk);
        ASSERT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdOk) << ErrorCode();
        // With nothing left in the queue, the chooser must have been opened in the "Other..."
        // case.
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        EXPECT_EQ(graph->GetAttributes()->legendTextColor, c.expected);
        // Keeps the loop from passing when no FontDlg was recorded at all.
        bool asked = false;
        for (const ShownDialog& shown : driver.Transcript())
            if (shown.templateName == "FontDlg") {
                asked = true;
                EXPECT_EQ(shown.TextOf(kFontColourCombo), "Black");
            }
        EXPECT_TRUE(asked);
    }
    // A caller without a colour sees no list.
    FontDialogRecord plain;
    driver.ClearTranscript();
    driver.Answer("FontDlg", kIdOk);
    ASSERT_EQ(RunFontDialog(nullptr, plain), 1);
    bool listed = false;
    // The control stays in the recorded page and is only hidden, so the test wants it both present
    // and invisible.
    for (const DialogControl& control : driver.Transcript().back().pages.at(0).controls)
        if (control.id == kFontColourCombo) {
            listed = true;
            EXPECT_FALSE(control.visible);
        }
    EXPECT_TRUE(listed);
}

TEST_F(OptionPagesTest, ObjectDefaultsReachExistingLinesOnApply) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    // The pointer is read again after the sheet has closed, so the test depends on the line being
    // changed in place and not replaced.
    DrawObj* line = graph->AddLine(0, 2, 0x00FF00, 0, 1);
    driver.Answer("Graph Options", kIdOk,
                  {ControlInput::Value(kObjectPatternCombo, 5, 7), ControlInput::Value(kObjectLinesToExistingCheck, 1, 7)});
    ASSERT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdOk) << ErrorCode();
    EXPECT_EQ(line->pattern, 5);
    // The script edits only the pattern; the colour is expected to come over from the attribute
    // set along with it.
    EXPECT_EQ(line->lineColor, graph->GetAttributes()->lineColor);
    EXPECT_FALSE(GraphOptionsEditState().pendingLineShadeToExisting) << "cleared with the sheet";
}

}  // namespace
