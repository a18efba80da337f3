// The graph element dialogs through the scripted driver: text labels cleared, cancelled and moved; the lines and shading labels; the partner axis; apply to all lines; error 841 opening the dialog again; the alignment's default spacings; the edit operation's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/draw_object.h"
#include "graph/pane/graph_pane.h"
#include "graph_sheet_fixture.h"
#include "ui/graph/graph_element_dialogs.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

using namespace sheettest;

// Edits graph elements through their dialogs with scripted answers: a test queues the button and
// control inputs, calls the editing function, then checks the object and the transcript of what
// was shown. EditGraphObject picks the dialog or the sheet page from the object it gets; in these
// tests it gives 1 after an accepted line or shade edit and 0 after a cancelled one. An answer
// must be queued before the call, since the dialog runs inside it. The label rules are tested on
// their own, without a graph.
class ElementDialogTest : public SheetTest {};

// Null children are skipped, and the legend and the scales are children too, so the total child
// count would not do.
int TextCount(Graph* graph) {
    int count = 0;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (graph->GetChild(n) && graph->GetChild(n)->GetKind() == kTextObjectKind) ++count;
    return count;
}

TEST_F(ElementDialogTest, TextLabelsClearedCancelledAndMoved) {
    struct Case {
        const char* text;  // the label's text when the dialog opens ("" for one being made)
        std::vector<ControlInput> inputs;
        int button;
        bool kept;
        std::string wantText;
        // Positions are held at 7200 to the inch: x starts at 720 and shows as 0.10, and 1.50
        // typed gives 10800. The entries 60 and left are not taken, so x stays at 720 though OK
        // was pressed.
        int32_t wantX;
        int wantJustification;
    } cases[] = {
        {"GDP", {ControlInput::Text(kTextLabelEdit, "")}, kIdOk, false, "", 0, 0},
        {"", {ControlInput::Text(kTextLabelEdit, "typed")}, kIdCancel, false, "", 0, 0},
        {"GDP", {ControlInput::Text(kTextLabelEdit, "other")}, kIdCancel, true, "GDP", 720, 0},
        {"GDP",
         {ControlInput::Text(kTextLabelEdit, "Output"), ControlInput::Value(kTextCenterRadio, 1),
          ControlInput::Text(kTextXEdit, "1.50")},
         kIdOk, true, "Output", 10800, 2},
        {"GDP", {ControlInput::Text(kTextXEdit, "60")}, kIdOk, true, "GDP", 720, 0},
        {"GDP", {ControlInput::Text(kTextXEdit, "left")}, kIdOk, true, "GDP", 720, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        GrTextObject* text = new GrTextObject(graph.get());
        graph->AddChild(text);
        text->text.assign(c.text, c.text + std::char_traits<char>::length(c.text));
        // The buffer carries its own end mark, which length() leaves out; the check below reads
        // data() as a C string. A new label is thus a buffer of one zero.
        text->text.push_back('\0');
        text->x = 720;
        driver.Answer("GR_Text", c.button, c.inputs);
        EditGraphObject(text, nullptr);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(TextCount(graph.get()), c.kept ? 1 : 0) << c.text << " " << c.button;
        if (!c.kept) continue;
        EXPECT_STREQ(text->text.data(), c.wantText.c_str());
        EXPECT_EQ(text->x, c.wantX);
        EXPECT_EQ(text->justification, c.wantJustification);
    }
    // The dialog showed the position in inches.
    EXPECT_EQ(driver.Transcript().back().TextOf(kTextXEdit), "0.10");
}

// The pane's gestures reach the same dialogs: a double click on a text
// opens its dialog, and a text emptied there leaves the graph and the
// pane's selection; F2 edits the selected text in place.
TEST_F(ElementDialogTest, ThePaneOpensTheDialogOfTheObjectUnderThePointer) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    GrTextObject* kept = graph->AddText("GDP", 0, 0);
    kept->x = 7200;
    kept->y = 3600;
    GrTextObject* emptied = graph->AddText("Note", 0, 0);
    emptied->x = 14400;
    emptied->y = 7200;
    GraphPane pane(graph.get(), 600, 400, 96);
    // Painted before the first use of centre, and again after the text is removed, because centre
    // works from the laid-out sizes and the graph's scales.
    pane.OnPaint(true);
    // Turns the middle of an object into the pane's pixels: its corner plus half its size, in
    // graph units, times the scale of that direction.
    const auto centre = [&](GraphObject* object, int* x, int* y) {
        int32_t ax = 0, ay = 0;
        object->GetAbsolutePosition(&ax, &ay);
        *x = static_cast<int>((ax + object->width / 2) * graph->horizontalScale);
        *y = static_cast<int>((ay + object->height / 2) * graph->verticalScale);
    };
    int x = 0, y = 0;
    centre(emptied, &x, &y);
    driver.Answer("GR_Text", kIdOk, {ControlInput::Text(kTextLabelEdit, "")});
    EXPECT_EQ(pane.OnLButtonDblClk(x, y), 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(TextCount(graph.get()), 1);
    EXPECT_EQ(pane.Selection(), nullptr);

    pane.OnPaint(true);
    centre(kept, &x, &y);
    pane.OnLButtonDown(x, y);
    pane.OnLButtonUp();
    ASSERT_EQ(pane.Selection(), kept);
    driver.Answer("GR_Text", kIdOk, {ControlInput::Text(kTextLabelEdit, "Output")});
    // The key carries no point, so the click above has to select the text first. The edit changes
    // the same object, which stays selected.
    pane.OnKeyDown(GraphPane::kKeyF2);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(kept->Lines(), std::vector<std::string>{"Output"});
    EXPECT_EQ(pane.Selection(), kept);
}

// In these rows the positions are observations exactly when orientation equals obsOrientation, as
// in 2 and 2 or 0 and 0; otherwise they are values. A line has one position, so its end label is
// empty. In the applyAll texts && stands for one ampersand, as usual in control captions.
TEST(LineShadeLabelsTest, SideNamesAndWhatThePositionsAre) {
    struct Case {
        int isLine, orientation, obsOrientation, nibble;
        bool boxPlot;
        std::string start, end, applyAll;
        bool obs;
    } cases[] = {
        {0, 0, 2, 0, false, "Top value:", "Bottom value:", "Apply color to all left scale shaded areas", false},
        {0, 1, 2, 0, false, "Top value:", "Bottom value:", "Apply color to all right scale shaded areas", false},
        {0, 2, 2, 0, false, "Left obs:", "Right obs:", "Apply color to all vertical shaded areas", true},
        {0, 0, 0, 0, false, "Top obs:", "Bottom obs:", "Apply color to all left scale shaded areas", true},
        {1, 2, 2, 0, false, "Observation:", "", "Apply color, pattern, && width to all vertical lines", true},
        {1, 2, 2, 0, true, "Box number:", "", "Apply color, pattern, && width to all vertical lines", true},
        {1, 0, 2, 0, false, "Data value:", "", "Apply color, pattern, && width to all left scale lines", false},
        {0, 3, -1, 2, false, "Left value:", "Right value:", "Apply color to all vertical shaded areas", false},
    };
    for (const Case& c : cases) {
        const LineShadeLabels labels = LineShadeLabelsFor(c.isLine, c.orientation, c.obsOrientation, c.nibble, c.boxPlot);
        EXPECT_EQ(labels.start, c.start) << c.start;
        EXPECT_EQ(labels.end, c.end) << c.start;
        EXPECT_EQ(labels.applyAll, c.applyAll) << c.start;
        EXPECT_EQ(labels.positionIsObs, c.obs) << c.start;
    }
}

TEST_F(ElementDialogTest, AShadeOnTheObservationAxisShowsObsLabelsAndARightAxisTurnsLeft) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    graph->UpdateLayout();
    // The graph must use the left axis and not the right one, or the turn from right to left
    // checked below would not come up.
    ASSERT_GT(graph->GetAttributes()->axes[0].useCount, 0);
    ASSERT_EQ(graph->GetAttributes()->axes[1].useCount, 0) << "the graph has no right axis";
    DrawObj* shade = graph->AddShade(2, 1, 3, -1);
    shade->observationBased = 1;
    // Shown on the observation axis; then "Horizontal - Right axis" is chosen.
    driver.Answer("GR_LineAndShade", kIdOk,
                  {ControlInput::Value(kShadeOrientationList, 1), ControlInput::Text(kShadeStartEdit, "2"),
                   ControlInput::Text(kShadeEndEdit, "3")});
    ASSERT_EQ(EditGraphObject(shade, nullptr), 1) << ErrorCode();
    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_EQ(shown.TextOf(kShadeStartLabel), "Left obs:");
    EXPECT_EQ(shown.TextOf(kShadeEndLabel), "Right obs:");
    EXPECT_EQ(shown.TextOf(kShadeStartEdit), "2");
    // Observation positions show one higher than they are stored: 1 and 3 appear as 2 and 4.
    // TextOf gives the text at opening, not the 3 typed later.
    EXPECT_EQ(shown.TextOf(kShadeEndEdit), "4");
    EXPECT_EQ(shade->axis, 0) << "the right axis is not in use: the left one instead";
    EXPECT_EQ(shade->observationBased, 0);
    // After the switch to a data scale the typed 2 and 3 are stored as they are, without taking
    // off one.
    EXPECT_EQ(shade->firstPosition, 2);
    EXPECT_EQ(shade->secondPosition, 3);
    // Changes are listed in the order they were made, so the loop ends with the label's latest
    // text; it stays empty if the label never changed.
    std::string last;
    for (const ShownDialog::Change& change : shown.changes)
        if (change.id == kShadeStartLabel) last = change.control.text;
    EXPECT_EQ(last, "Top value:");
}

TEST_F(ElementDialogTest, ApplyToAllCopiesALinesStyleToLikeLinesOnly) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    graph->UpdateLayout();
    DrawObj* source = graph->AddLine(2, 1, 0x0000FF, 0, 1);
    source->observationBased = 1;
    DrawObj* other = graph->AddLine(2, 3, 0x00FF00, 0, 1);
    other->observationBased = 1;
    DrawObj* shade = graph->AddShade(2, 0, 2, 0x808080);
    shade->observationBased = 1;
    DrawObj* level = graph->AddLine(0, 2.5, 0x00FF00, 0, 1);
    driver.Answer("GR_LineAndShade", kIdOk,
                  {ControlInput::Value(kShadePatternCombo, 3), ControlInput::Value(kShadeWidthCombo, 6),
                   ControlInput::Value(kShadeApplyAllCheck, 1)});
    ASSERT_EQ(EditGraphObject(source, nullptr), 1) << ErrorCode();
    EXPECT_EQ(source->pattern, 3);
    EXPECT_EQ(other->pattern, 3);
    EXPECT_EQ(other->widthCode, 6);
    // The colour was not among the inputs: it comes from the source line and replaces 0x00FF00.
    EXPECT_EQ(other->lineColor, 0x0000FFu);
    EXPECT_EQ(shade->shadeColor, 0x808080u) << "a shaded area is not a line";
    EXPECT_EQ(level->pattern, 0) << "a line on the left scale is not at observations";
    EXPECT_EQ(driver.Transcript().back().TextOf(kShadeApplyAllCheck),
              "Apply color, pattern, && width to all vertical lines");
}

TEST_F(ElementDialogTest, Error841OpensTheDialogAgainOnTheNewStyle) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    graph->UpdateLayout();
    DrawObj* line = graph->AddLine(2, 1, -1, 0, 1);
    line->observationBased = 1;
    driver.Answer("GR_LineAndShade", kIdOk,
                  {ControlInput::Value(kShadePatternCombo, 4), ControlInput::Text(kShadeStartEdit, "99")});
    // The first answer is refused for its position 99, and the dialog comes up a second time,
    // which takes this answer. Cancel then makes the edit return 0.
    driver.Answer("GR_LineAndShade", kIdCancel);
    EXPECT_EQ(EditGraphObject(line, nullptr), 0);
    EXPECT_FALSE(ErrorPending());
    int opened = 0;
    bool errorShown = false;
    for (const ShownDialog& shown : driver.Transcript()) {
        if (shown.templateName == "GR_LineAndShade") ++opened;
        if (shown.templateName.rfind("MSG_ERROR", 0) == 0 &&
            shown.TextOf(101).find("Bad Line/Shade specification") != std::string::npos)
            errorShown = true;
    }
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(errorShown);
    // Pattern 4 was stored before the position was refused, and the Cancel that follows does not
    // take it back.
    EXPECT_EQ(line->pattern, 4) << "the object already holds the new style";
    EXPECT_EQ(driver.Transcript().back().TextOf(kShadeStartEdit), "99");
}

TEST_F(ElementDialogTest, AlignmentSpacingsDefaultToOneAndAQuarterInches) {
    std::unique_ptr<Graph> graph = MakeMultiple(4);
    driver.Answer("GR_MultAlign", kIdOk,
                  {ControlInput::Text(kAlignHorizontalEdit, "0.5"), ControlInput::Text(kAlignVerticalEdit, "0.25"),
                   ControlInput::Text(kAlignColumnsEdit, "2")});
    ASSERT_EQ(AlignInteractive(graph.get(), nullptr), 1);
    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_EQ(shown.TextOf(kAlignHorizontalEdit), "1.25");
    EXPECT_EQ(shown.TextOf(kAlignVerticalEdit), "1.25");
    EXPECT_EQ(shown.TextOf(kAlignColumnsEdit), "4");
    EXPECT_EQ(shown.TextOf(kAlignBlockEdit), "1");
    // Spacings are stored in hundredths of an inch: 0.5 becomes 50 and 0.25 becomes 25, and the
    // next opening shows 50 as 0.50.
    EXPECT_EQ(graph->horizontalSpacing, 50);
    EXPECT_EQ(graph->verticalSpacing, 25);
    EXPECT_EQ(graph->columns, 2);
    // Stored spacings are shown in inches next time.
    driver.Answer("GR_MultAlign", kIdCancel);
    EXPECT_EQ(AlignInteractive(graph.get(), nullptr), 0);
    EXPECT_EQ(driver.Transcript().back().TextOf(kAlignHorizontalEdit), "0.50");
}

TEST_F(ElementDialogTest, TheEditOperationOpensTheSheetAtTheObjectsPage) {
    struct Case {
        const char* what;
        int shownPage;
    } cases[] = {{"graph", 4}, {"legend", 3}, {"left scale", 2}, {"member", 2}};
    for (const Case& c : cases) {
        std::unique_ptr<Graph> single = MakeGraph(0x10, 2);
        std::unique_ptr<Graph> multiple = MakeMultiple(2);
        GraphObject* object = single.get();
        if (std::string(c.what) == "legend") object = single->GetChild(kLegendEntry);
        if (std::string(c.what) == "left scale") {
            single->UpdateLayout();
            object = single->GetChild(0);
        }
        if (std::string(c.what) == "member") object = MemberGraphs(multiple.get()).back();
        ASSERT_NE(object, nullptr) << c.what;
        // The driver keeps its transcript from case to case, so without this the size check would
        // fail from the second case on.
        driver.ClearTranscript();
        driver.Answer("Graph Options", kIdCancel);
        EXPECT_EQ(EditGraphObject(object, nullptr), 0) << c.what;
        ASSERT_EQ(driver.Transcript().size(), 1u) << c.what;
        // The first page recorded is the one the sheet opened at; its index must match the object,
        // and the left scale and a member graph share page 2.
        EXPECT_EQ(driver.Transcript()[0].pages.at(0).index, c.shownPage) << c.what;
    }
}

}  // namespace
