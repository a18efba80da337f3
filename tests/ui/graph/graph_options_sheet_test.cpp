// The "Graph Options" sheet: pages and start pages of the request codes, Apply and Cancel restoring the attribute records byte for byte, Undo Edits, apply-to-all, the Apply button's owner, and one sheet at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph_sheet_fixture.h"
#include "ui/graph/element_style_pages.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/type_frame_pages.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

using namespace sheettest;

// Checks how the options sheet is planned and how its edits are kept or taken back. The graph, the
// owner window and a request code go into PlanGraphOptionsSheet, which yields the page templates,
// start page, axis and Apply button, and ShowGraphOptionsDialog runs the sheet against queued
// answers. Tests of restoring compare attribute values or whole record bytes with those from
// before the sheet. Tests of refusal read the pending error and then clear it, since it is shared
// state that would otherwise reach the next step.
std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
    return all;
}

// The order counts as well as the names: a page's place here is its index, so the type page is 0,
// the lines page 4 and the template page 8. Start pages and scripted inputs use these numbers.
const std::string kNormalPages =
    "GR_OptionType2 GR_OptionFrame GR_OptionScale GR_OptionLegend GR_OptionLines GR_OptionBars GR_OptionBoxplot "
    "GR_OptionObject GR_OptionTemplate";
// Without the type, legend, lines and bars pages the indexes shift: the scale page is 1 instead of
// 2 and the box-plot page 2 instead of 6.
const std::string kBoxPlotPages = "GR_OptionFrame GR_OptionScale GR_OptionBoxplot GR_OptionObject GR_OptionTemplate";
// Expected for request code 2, even though the graph passed in is an ordinary line graph.
const std::string kGlobalPages =
    "GR_OptionFrame GR_GlobalScale GR_OptionLegendMult GR_GlobalLines GR_OptionBars GR_OptionBoxplot "
    "GR_GlobalMetafile GR_GlobalSample1 GR_GLOBALOBJECT GR_GlobalTemplate";

// Two kinds can build the same graph and differ only in what is edited: kMultiple hands over the
// root, kLineMember its first member.
enum class Kind { kLine, kBar, kPie, kXyPairs, kBoxPlot, kLineMember, kBoxPlotMember, kMultiple, kSharedLegend, kView };

// The returned pointer owns the whole tree and edited only points into it, so the caller must keep
// the result alive for as long as it uses edited.
std::unique_ptr<Graph> Build(Kind kind, Graph** edited) {
    std::unique_ptr<Graph> graph;
    switch (kind) {
    case Kind::kLine: graph = MakeGraph(0x10, 2); break;
    case Kind::kBar: graph = MakeGraph(0x20, 2); break;
    case Kind::kPie: graph = MakeGraph(0x3, 2); break;
    case Kind::kXyPairs: graph = MakeGraph(0x20000001, 2); break;
    case Kind::kBoxPlot: graph = MakeGraph(0x500000, 0); break;
    case Kind::kLineMember: graph = MakeMultiple(2); break;
    case Kind::kBoxPlotMember: graph = MakeMultiple(2, true); break;
    case Kind::kMultiple: graph = MakeMultiple(2); break;
    // A shared legend brings back the ordinary GR_OptionLegend page in place of
    // GR_OptionLegendMult, which is why the table expects kNormalPages for this kind.
    case Kind::kSharedLegend:
        graph = MakeMultiple(2);
        graph->GetAttributes()->SetSharedLegend(1);
        break;
    case Kind::kView: graph = std::make_unique<ViewGraph>(); break;
    }
    *edited = graph.get();
    if (kind == Kind::kLineMember || kind == Kind::kBoxPlotMember) *edited = MemberGraphs(graph.get()).front();
    return graph;
}

// On the normal sheet, codes 10 to 13 open the scale page with axis 0 to 3, code 16 opens it with
// axis 2, code 9 opens the legend page and code 15 the template page. With -1 the graph's type
// decides: the line graph starts at page 4, the bar graph at 5.
TEST_F(SheetTest, RequestCodesChooseThePagesAndTheStartPage) {
    struct Case {
        Kind kind;
        int code;
        std::string pages;
        // The planned index, which may lie past the last page: a line member has three pages but a
        // planned start of 4, and so is shown at 0.
        int start;
        int shown;  // the page the sheet opens at (a start beyond the pages shows the first)
        int axis;
        // Box plots replace the code that came in with 14; the other cases keep theirs.
        int requestAfter;
    } cases[] = {
        {Kind::kLine, -1, kNormalPages, 4, 4, 0, -1},
        {Kind::kBar, -1, kNormalPages, 5, 5, 0, -1},
        {Kind::kPie, 0, kNormalPages, 5, 5, 0, 0},
        {Kind::kXyPairs, -1, kNormalPages, 4, 4, 0, -1},
        {Kind::kLine, 9, kNormalPages, 3, 3, 0, 9},
        {Kind::kLine, 10, kNormalPages, 2, 2, 0, 10},
        {Kind::kLine, 11, kNormalPages, 2, 2, 1, 11},
        {Kind::kLine, 12, kNormalPages, 2, 2, 2, 12},
        {Kind::kLine, 13, kNormalPages, 2, 2, 3, 13},
        {Kind::kLine, 16, kNormalPages, 2, 2, 2, 16},
        {Kind::kLine, 15, kNormalPages, 8, 8, 0, 15},
        {Kind::kBar, 15, kNormalPages, 8, 8, 0, 15},
        {Kind::kPie, 12, kNormalPages, 2, 2, 2, 12},
        {Kind::kXyPairs, 9, kNormalPages, 3, 3, 0, 9},
        {Kind::kBoxPlot, -1, kBoxPlotPages, 2, 2, 0, 14},
        {Kind::kBoxPlot, 12, kBoxPlotPages, 1, 1, 2, 14},
        {Kind::kBoxPlot, 2, kBoxPlotPages, 2, 2, 0, 14},
        {Kind::kBoxPlot, 9, kBoxPlotPages, 3, 3, 0, 14},
        {Kind::kBoxPlot, 10, kBoxPlotPages, 1, 1, 0, 14},
        {Kind::kBoxPlot, 15, kBoxPlotPages, 4, 4, 0, 14},
        {Kind::kLineMember, -1, "GR_OptionLines GR_OptionBars GR_OptionBoxplot", 4, 0, 0, -1},
        {Kind::kBoxPlotMember, -1, "GR_OptionBoxplot", 2, 0, 0, 14},
        {Kind::kMultiple, -1, "GR_OptionType2 GR_OptionFrame GR_OptionScale GR_OptionLegendMult GR_OptionLines "
                              "GR_OptionBars GR_OptionBoxplot GR_OptionObject GR_OptionTemplate", 4, 4, 0, -1},
        {Kind::kSharedLegend, -1, kNormalPages, 4, 4, 0, -1},
        {Kind::kLine, 2, kGlobalPages, 4, 4, 0, 2},
        {Kind::kView, -1, "GR_INITGRAPH GR_OptionFrame GR_OptionScale GR_OptionLegend GR_OptionLines GR_OptionBars "
                          "GR_OptionBoxplot GR_OptionObject GR_OptionTemplate", 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        Graph* edited = nullptr;
        std::unique_ptr<Graph> graph = Build(c.kind, &edited);
        const std::string label = std::to_string(static_cast<int>(c.kind)) + " code " + std::to_string(c.code);
        // This owner shows the graph and so permits Apply, which leaves the button check below to
        // depend on the code alone.
        GraphWindow window(graph.get());
        const GraphSheetPlan plan = PlanGraphOptionsSheet(edited, &window, c.code);
        EXPECT_EQ(Joined(plan.templates), c.pages) << label;
        EXPECT_EQ(plan.startPage, c.start) << label;
        EXPECT_EQ(plan.axis, c.axis) << label;
        EXPECT_EQ(plan.requestCode, c.requestAfter) << label;
        EXPECT_EQ(plan.applyButton, c.code != 2) << label;

        // The same request is now run for real and cancelled, to see that the sheet opens where
        // the plan leads.
        driver.ClearTranscript();
        driver.Answer("Graph Options", kIdCancel);
        EXPECT_EQ(ShowGraphOptionsDialog(edited, &window, c.code), kIdCancel) << label;
        ASSERT_FALSE(ErrorPending()) << label << " error " << ErrorCode();
        ASSERT_EQ(driver.Transcript().size(), 1u) << label;
        ASSERT_FALSE(driver.Transcript()[0].pages.empty()) << label;
        // The script turns no pages, so the first recorded page is the one the sheet opened at.
        EXPECT_EQ(driver.Transcript()[0].pages[0].index, c.shown) << label;
    }
}

TEST_F(SheetTest, TheCommandWindowAsOwnerGivesNoApplyButton) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    GraphWindow window(graph.get());
    // It shares the "GRAPH" argument with GraphWindow but is given no graph to show, so being such
    // a window is not enough to get the button.
    uitest::PlainWindow other("GRAPH", "OTHER");
    EXPECT_TRUE(PlanGraphOptionsSheet(graph.get(), &window, -1).applyButton);
    EXPECT_FALSE(PlanGraphOptionsSheet(graph.get(), nullptr, -1).applyButton);
    EXPECT_FALSE(PlanGraphOptionsSheet(graph.get(), &other, -1).applyButton);

    // An edit enables Apply only where the sheet has the button.
    driver.Answer("Graph Options", kIdApply, {ControlInput::Value(kFrameAxesCombo, 3, 1)});
    // The script presses a button this sheet lacks, so the run fails and ends as a cancel, and the
    // edit to frame code 3 does not survive.
    EXPECT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdCancel);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    EXPECT_NE(GetErrorMessage().c_str(), nullptr);
    ClearError();
    EXPECT_EQ(graph->GetAttributes()->frameCode, 1) << "the refused sheet was cancelled";
}

// Apply does not move the point that Cancel returns to: the green background it wrote, and the
// edits made after it, must all give way to the state at opening. Comparing record bytes also
// catches changed fields that no single check names.
TEST_F(SheetTest, CancelAfterApplyRestoresTheRecordsByteForByte) {
    struct Case {
        const char* name;
        std::unique_ptr<Graph> graph;
    };
    // The unique_ptr makes Case move-only, so the vector is filled by push_back; an initializer
    // list would have to copy its elements.
    std::vector<Case> cases;
    cases.push_back({"single", MakeGraph(0x10, 3)});
    cases.push_back({"four members", MakeMultiple(4)});
    for (Case& c : cases) {
        Graph* graph = c.graph.get();
        graph->GetAttributes()->backgroundColor = 0x111111;
        // Layout runs before the bytes are taken, so that a layout done while the sheet is up is
        // not what makes them differ.
        graph->UpdateLayout();
        const auto before = GraphRecords(graph);
        GraphWindow window(graph);
        // Frame page: background, frame axes; Lines page: a pattern. Apply,
        // then more edits, then Cancel.
        driver.Answer("Graph Options", kIdApply,
                      {ControlInput::Value(kFrameBackgroundCombo, 0, 1), ControlInput::Value(kFrameAxesCombo, 6, 1),
                       ControlInput::Value(kStylePatternCombo, 4, 4)});
        // Item 0 of the background combo opens the colour chooser, so this answer has to stand
        // between the sheet's two answers.
        AnswerColor(0x00FF00);
        driver.Answer("Graph Options", kIdCancel,
                      {ControlInput::Value(kFrameAxesCombo, 9, 1), ControlInput::Value(kStyleWidthCombo, 7, 4)});
        EXPECT_EQ(ShowGraphOptionsDialog(graph, &window, -1), kIdCancel) << c.name;
        ASSERT_FALSE(ErrorPending()) << c.name << " error " << ErrorCode();
        EXPECT_EQ(driver.PendingAnswers(), 0u) << c.name;
        EXPECT_EQ(graph->GetAttributes()->backgroundColor, 0x111111u) << c.name;
        const auto after = GraphRecords(graph);
        // Asserted because the loop indexes after by the size of before. The single graph gives
        // one record, the graph of four members five, with the root's first.
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t n = 0; n < before.size(); ++n) EXPECT_EQ(after[n], before[n]) << c.name << " record " << n;
    }
}

// Members start with frame codes 1 to 4 and the script picks 12, so a copied value cannot be
// mistaken for a member's own. The first case never touches the box and still expects the copy;
// clearing the box after the edit must bring back 1, 2, 3 and 4.
TEST_F(SheetTest, ApplyToAllCopiesThePageIntoTheMembersAndUncheckingGivesThemBack) {
    struct Case {
        std::vector<ControlInput> inputs;
        bool applied;
    } cases[] = {
        {{ControlInput::Value(kFrameAxesCombo, 12, 1)}, true},
        {{ControlInput::Value(kFrameAxesCombo, 12, 1), ControlInput::Value(kApplyAllBoxBase, 0, 1)}, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeMultiple(4);
        GraphWindow window(graph.get());
        driver.Answer("Graph Options", kIdOk, c.inputs);
        EXPECT_EQ(ShowGraphOptionsDialog(graph.get(), &window, -1), kIdOk);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::vector<Graph*> members = MemberGraphs(graph.get());
        for (size_t m = 0; m < members.size(); ++m)
            EXPECT_EQ(members[m]->GetAttributes()->frameCode, c.applied ? 12 : static_cast<int>(m + 1)) << m;
    }

    // A single graph shows no apply-to-all box: the script cannot reach it.
    std::unique_ptr<Graph> single = MakeGraph(0x10, 2);
    driver.Answer("Graph Options", kIdOk, {ControlInput::Value(kApplyAllBoxBase, 1, 1)});
    // Reaching for the absent control fails the script, so the sheet reports a cancel although the
    // answer was OK.
    EXPECT_EQ(ShowGraphOptionsDialog(single.get(), nullptr, -1), kIdCancel);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

TEST_F(SheetTest, UndoEditsRestoresOnlyItsOwnPage) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    GrAttributes* set = graph->GetAttributes();
    const uint8_t pattern = set->GetElement(0, 1)->linePattern;
    // Lines page: a pattern; Frame page: the frame axes, then its Undo Edits.
    driver.Answer("Graph Options", kUndoEditsBase + 0,
                  {ControlInput::Value(kStylePatternCombo, 5, 4), ControlInput::Value(kFrameAxesCombo, 7, 1)});
    driver.Answer("Graph Options", kIdOk);
    EXPECT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdOk);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(set->frameCode, 1) << "the frame page's edit was undone";
    EXPECT_EQ(set->GetElement(0, 0)->linePattern, 5) << "the lines page kept its edit";
    EXPECT_NE(pattern, 5);
    // The button was enabled by the edit and disabled again by the undo.
    std::vector<bool> states;
    // Only changes to the enabled state of the frame page's button are kept, in order, so the
    // expected pair also rules out a second enabling or a missing reset.
    for (const ShownDialog::Change& change : driver.Transcript().back().changes)
        if (change.page == 1 && change.id == kUndoEditsBase && change.aspect == ControlAspect::kEnabled)
            states.push_back(change.control.enabled);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(SheetTest, TheMultipleGraphsBackgroundComesBackOnCancel) {
    std::unique_ptr<Graph> graph = MakeMultiple(3);
    graph->GetAttributes()->backgroundColor = 0x202020;
    const std::vector<Graph*> members = MemberGraphs(graph.get());
    // The members hold 0x101010, 0x202020 and 0x303030. The apply-to-all box is left alone, so the
    // new colour can reach them too, and cancelling has to give each one its own colour back.
    driver.Answer("Graph Options", kIdCancel, {ControlInput::Value(kFrameBackgroundCombo, 0, 1)});
    AnswerColor(0x0000FF);
    EXPECT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdCancel);
    EXPECT_EQ(graph->GetAttributes()->backgroundColor, 0x202020u);
    for (size_t m = 0; m < members.size(); ++m)
        EXPECT_EQ(members[m]->GetAttributes()->backgroundColor, 0x101010u * static_cast<uint32_t>(m + 1)) << m;
}

// A front end that, when asked to run a sheet, first tries to open a second
// one, as a program run from a page would.
class NestingFrontend : public ScriptedFrontend {
public:
    // The outer sheet already counts as open when its front end is asked to run it, so the inner
    // request comes at a moment when it must be refused. It names another graph, which makes the
    // limit one sheet overall and not one for each graph.
    int RunSheet(TPropertySheet& sheet) override {
        Graph other(nullptr);
        nestedResult = ShowGraphOptionsDialog(&other, nullptr, -1);
        nestedError = ErrorCode();
        // The refusal's error is copied first and then cleared, or it would still be pending while
        // the outer sheet runs.
        ClearError();
        return ScriptedFrontend::RunSheet(sheet);
    }
    int nestedResult = 0;
    int nestedError = 0;
};

TEST_F(SheetTest, ASecondSheetIsRefusedWhileOneIsOpen) {
    NestingFrontend nesting;
    // Each front end holds its own script, so the answer for this sheet is queued on nesting and
    // not on driver.
    SetFrontend(&nesting);
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    nesting.Answer("Graph Options", kIdOk, {ControlInput::Value(kFrameAxesCombo, 4, 1)});
    const int result = ShowGraphOptionsDialog(graph.get(), nullptr, -1);
    // nesting is a local object, so the fixture's driver is put back before nesting goes out of
    // scope and before the next sheet is scripted.
    SetFrontend(&driver);
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(nesting.nestedResult, kIdCancel);
    EXPECT_EQ(nesting.nestedError, kErrorGraphOptionsOpen);
    EXPECT_EQ(graph->GetAttributes()->frameCode, 4);
    // Closed, the state lets the next sheet open.
    driver.Answer("Graph Options", kIdCancel);
    EXPECT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdCancel);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(SheetTest, AnErrorPendingAtTheEndComesBackAfterTheCleanUp) {
    // The script names a control the page lacks: the sheet ends with error
    // 80 pending; the pages and snapshot are gone and the graph is as it was.
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    graph->UpdateLayout();
    const auto before = GraphRecords(graph.get());
    // The first input is valid and sets the frame code to 5 before control 9999 fails, so there is
    // a real edit to take back.
    driver.Answer("Graph Options", kIdOk, {ControlInput::Value(kFrameAxesCombo, 5, 1), ControlInput::Value(9999, 1, 1)});
    EXPECT_EQ(ShowGraphOptionsDialog(graph.get(), nullptr, -1), kIdCancel);
    // The clean-up runs after the failure and must not swallow its error.
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    EXPECT_EQ(GraphRecords(graph.get()), before);
    // A flag left set here would make the next sheet be refused as a second one.
    EXPECT_FALSE(GraphOptionsEditState().sheetOpen);
}

// Rows count from 0 and are shown from 1. An empty name falls back to the element number plus one,
// so element 1 reads "Series 2". A name of 16 characters is kept whole, while one of 17 is cut to
// its first 14 followed by " ..". With no rows the name is ignored and the fixed text comes back.
TEST(SeriesCaptionTest, NumbersNamesAndCuts) {
    struct Case {
        int row, rows;
        std::string name;
        int element;
        std::string want;
    } cases[] = {
        {0, 3, "GDP", 0, "#1  GDP"},
        {1, 3, "", 1, "#2  Series 2"},
        {2, 3, "CONSUMPTION_TOTAL", 2, "#3  CONSUMPTION_TO .."},
        {0, 3, "ABCDEFGHIJKLMNOP", 0, "#1  ABCDEFGHIJKLMNOP"},
        {0, 0, "GDP", 0, "None in this Graph"},
    };
    for (const Case& c : cases) EXPECT_EQ(SeriesCaption(c.row, c.rows, c.name, c.element), c.want) << c.want;
}

}  // namespace
