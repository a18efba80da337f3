// A graph window's Proc menu over the whole runtime, answered by the
// scripted front end: each item opens the dialog it names over the graph,
// and what its dialog adds (a text, a line or shade, a sort, an alignment)
// is what the typed graph command makes of the same request on a twin
// graph; views of objects refuse what their rebuild would drop; the items
// about "the selected" act on what the window's pane has selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/graph_templates.h"
#include "graph/pane/graph_pane.h"
#include "../typed_session.h"
#include "ui/graph/graph_element_dialogs.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sort_dialog.h"
#include "ui/kit/base_window.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/menu_commands.h"
#include "workfile/pages/workfile.h"

namespace {

class GraphWindowActionsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        // y rises with x (its slope 2 + cos x never falls below 1), so a
        // descending sort on y runs from 2009 back to 1990.
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "graph gr1.line x y", "graph twin.line x y"})
            ASSERT_EQ(Type(line), "") << line;
    }
    nobject* Find(const char* name) { return ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false); }
    Graph* GraphNamed(const char* name) { return dynamic_cast<Graph*>(Find(name)); }
    // Shows the object and answers its window, which becomes current.
    TBaseWindow* Show(const char* name) {
        EXPECT_EQ(Type(std::string("show ") + name), "");
        TBaseWindow* window = ObjectWindowOf(Find(name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    // Runs the menu item in the window with the answers queued; every
    // answer must be asked for and nothing may fail.
    void Run(TBaseWindow* window, int id, std::initializer_list<ScriptedAnswer> answers = {}) {
        frontend.ClearTranscript();
        for (const ScriptedAnswer& answer : answers) frontend.Answer(answer);
        Shown().clear();
        ASSERT_TRUE(RunMenuCommand(window, id)) << id;
        EXPECT_EQ(frontend.PendingAnswers(), 0u) << id << ": not every answer was asked for";
        frontend.ClearAnswers();
        EXPECT_TRUE(Shown().empty()) << id << ": " << (Shown().empty() ? "" : Shown().back());
        EXPECT_FALSE(ErrorPending()) << id << " " << ErrorCode();
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> names;
        for (const ShownDialog& shown : frontend.Transcript()) names.push_back(shown.templateName);
        return names;
    }
    template <class Object>
    static std::vector<Object*> ChildrenOfKind(Graph* graph, int kind) {
        std::vector<Object*> found;
        for (int n = 0; n < graph->GetChildCount(); ++n)
            if (GraphObject* child = graph->GetChild(n); child && child->GetKind() == kind)
                found.push_back(static_cast<Object*>(child));
        return found;
    }
    static std::vector<Graph*> Members(Graph* multiple) {
        std::vector<Graph*> members;
        for (int n = 0; n < multiple->GetChildCount(); ++n)
            if (Graph* member = GraphObject::CastToGraph(multiple->GetChild(n))) members.push_back(member);
        return members;
    }
    // A message box's text without the line breaks and blanks of its wrapping.
    static std::string Unwrapped(const std::string& text) {
        std::string kept;
        for (char c : text)
            if (c != '\n' && c != '\r' && c != ' ') kept += c;
        return kept;
    }
    // A text object's text (held without a terminating zero when typed).
    static std::string TextOf(const GrTextObject& text) {
        return std::string(text.text.begin(), std::find(text.text.begin(), text.text.end(), '\0'));
    }
    static void ExpectSameShade(const DrawObj& made, const DrawObj& typed) {
        EXPECT_EQ(made.axis, typed.axis);
        EXPECT_EQ(made.isLine, typed.isLine);
        EXPECT_EQ(made.observationBased, typed.observationBased);
        EXPECT_DOUBLE_EQ(made.firstPosition, typed.firstPosition);
        EXPECT_DOUBLE_EQ(made.secondPosition, typed.secondPosition);
        EXPECT_EQ(made.shadeColor, typed.shadeColor);
    }
    // The shaded band from 1995 to 1999 on the observation axis, as the
    // lines and shading dialog is filled in.
    static ScriptedAnswer ShadeAnswer() {
        return {"GR_LineAndShade",
                {ControlInput::Value(kShadeAreaRadio, 1), ControlInput::Value(kShadeOrientationList, 2),
                 ControlInput::Text(kShadeStartEdit, "1995"), ControlInput::Text(kShadeEndEdit, "1999")},
                kIdOk};
    }
};

TEST_F(GraphWindowActionsTest, EachItemOpensTheDialogItNamesAndCancelLeavesTheGraphAsItWas) {
    TBaseWindow* window = Show("gr1");
    Graph* graph = GraphNamed("GR1");
    ASSERT_TRUE(window && graph);
    ASSERT_EQ(GraphShownIn(window), graph);
    const int children = graph->GetChildCount();
    // The sheet's pages in order for this graph: the templates page is
    // where "Templates..." opens it.
    const GraphSheetPlan plan = PlanGraphOptionsSheet(graph, window, -1);
    int templatesPage = -1;
    for (size_t n = 0; n < plan.templates.size(); ++n)
        if (plan.templates[n] == "GR_OptionTemplate") templatesPage = static_cast<int>(n);
    ASSERT_GE(templatesPage, 0);
    struct Case {
        int id;
        const char* answered;  // the template (or sheet caption) the scripted user cancels
    } cases[] = {
        {1217, "Graph Options"}, {1214, "Graph Options"}, {1215, "GR_Text"},
        {1216, "GR_LineAndShade"}, {1219, "GR_Sort"}, {1218, "GR_FileSave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Run(window, c.id, {{c.answered, {}, kIdCancel}});
        EXPECT_EQ(Asked(), std::vector<std::string>{c.answered});
        EXPECT_EQ(graph->GetChildCount(), children) << "a cancelled dialog adds nothing";
        if (c.id == 1214 && !frontend.Transcript().empty()) {
            ASSERT_FALSE(frontend.Transcript()[0].pages.empty());
            EXPECT_EQ(frontend.Transcript()[0].pages.front().index, templatesPage);
        }
    }
}

TEST_F(GraphWindowActionsTest, AddTextMakesTheTextThatAddtextMakesAndSelectsIt) {
    TBaseWindow* window = Show("gr1");
    Graph* graph = GraphNamed("GR1");
    ASSERT_TRUE(window && graph);
    // The window's pane, through which the new text is selected.
    GraphPane pane(graph, 480, 360, 96);
    Run(window, 1215,
        {{"GR_Text", {ControlInput::Text(kTextLabelEdit, "Peak"), ControlInput::Value(kTextUserRadio, 1)}, kIdOk}});
    GraphObject* selected = pane.Selection();
    const std::vector<GrTextObject*> texts = ChildrenOfKind<GrTextObject>(graph, kTextObjectKind);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(*texts[0]), "Peak");
    EXPECT_EQ(selected, texts[0]) << "the new text is the window's selection";
    ASSERT_EQ(Type("twin.addtext \"Peak\""), "");
    const std::vector<GrTextObject*> typed = ChildrenOfKind<GrTextObject>(GraphNamed("TWIN"), kTextObjectKind);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(texts[0]->positionCode, typed[0]->positionCode);
    EXPECT_EQ(texts[0]->textColor, typed[0]->textColor);
    EXPECT_EQ(texts[0]->boxFillColor, typed[0]->boxFillColor);
    EXPECT_EQ(texts[0]->boxFrameColor, typed[0]->boxFrameColor);
    EXPECT_EQ(texts[0]->drawPassFlags, typed[0]->drawPassFlags);
    // Cancelled, the text being made goes again and the window lets go of it.
    Run(window, 1215, {{"GR_Text", {ControlInput::Text(kTextLabelEdit, "Gone")}, kIdCancel}});
    EXPECT_EQ(ChildrenOfKind<GrTextObject>(graph, kTextObjectKind).size(), 1u);
    EXPECT_EQ(pane.Selection(), nullptr);
}

TEST_F(GraphWindowActionsTest, LinesAndShadingAddsTheBandThatDrawAddsAndSortOrdersAsSortDoes) {
    TBaseWindow* window = Show("gr1");
    Graph* graph = GraphNamed("GR1");
    ASSERT_TRUE(window && graph);
    Run(window, 1216, {ShadeAnswer()});
    ASSERT_EQ(Type("twin.draw(shade, bottom) 1995 1999"), "");
    const std::vector<DrawObj*> made = ChildrenOfKind<DrawObj>(graph, kDrawObjKind);
    const std::vector<DrawObj*> typed = ChildrenOfKind<DrawObj>(GraphNamed("TWIN"), kDrawObjKind);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_DOUBLE_EQ(made[0]->firstPosition, 5) << "1995 is the sixth observation";
    EXPECT_DOUBLE_EQ(made[0]->secondPosition, 9);
    ExpectSameShade(*made[0], *typed[0]);

    // Series 2 (Y) descending, confirmed.
    Run(window, 1219,
        {{"GR_Sort", {ControlInput::Value(kSortPrimaryKey, 1), ControlInput::Value(kSortPrimaryOrder, 1)}, kIdOk},
         {"MSG_QUESTION_YN", {}, kIdYes}});
    ASSERT_EQ(Type("twin.sort(-y)"), "");
    ASSERT_NE(graph->GetObsLabels(), nullptr);
    ASSERT_NE(GraphNamed("TWIN")->GetObsLabels(), nullptr);
    EXPECT_EQ(*graph->GetObsLabels(), *GraphNamed("TWIN")->GetObsLabels());
    EXPECT_EQ(graph->GetObsLabels()->front(), "2009");
    EXPECT_EQ(graph->GetObsLabels()->back(), "1990");
}

TEST_F(GraphWindowActionsTest, AViewOfAnObjectRefusesTextLinesAndSortingWithTheirMessage) {
    ASSERT_EQ(Type("group g x y"), "");
    TBaseWindow* window = Show("g");
    ASSERT_EQ(Type("g.line"), "");
    Graph* view = GraphShownIn(window);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsObjectView());
    const int children = view->GetChildCount();
    struct Case {
        int id;
        const char* first;  // the message's first line
    } cases[] = {
        {1215, "Text can only be applied to frozen graphs."},
        {1216, "Lines && shading can only be applied to frozen graphs."},
        {1213, "Lines && shading can only be applied to frozen graphs."},
        {1219, "Sorting can only be done on frozen graphs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Run(window, c.id);
        ASSERT_EQ(Asked(), std::vector<std::string>{"MSG_EXCLAMATION"});
        EXPECT_EQ(Unwrapped(frontend.Transcript()[0].TextOf(101)).rfind(Unwrapped(c.first), 0), 0u)
            << frontend.Transcript()[0].TextOf(101);
        EXPECT_EQ(view->GetChildCount(), children);
    }
    // Its options still open.
    Run(window, 1217, {{"Graph Options", {}, kIdCancel}});
    EXPECT_EQ(Asked(), std::vector<std::string>{"Graph Options"});
}

TEST_F(GraphWindowActionsTest, TheSelectedItemsActOnWhatTheWindowsPaneHasSelected) {
    TBaseWindow* window = Show("gr1");
    Graph* graph = GraphNamed("GR1");
    ASSERT_TRUE(window && graph);
    ASSERT_EQ(Type("gr1.addtext(t) \"Title\""), "");
    GrTextObject* text = ChildrenOfKind<GrTextObject>(graph, kTextObjectKind).at(0);
    GraphPane pane(graph, 480, 360, 96);
    // "Options..." with the text selected is the text's own dialog.
    pane.Select(text);
    Run(window, 1217, {{"GR_Text", {ControlInput::Text(kTextLabelEdit, "Retitled")}, kIdOk}});
    EXPECT_EQ(Asked(), std::vector<std::string>{"GR_Text"});
    EXPECT_EQ(TextOf(*text), "Retitled");
    // Remove selected deletes it.
    pane.Select(text);
    Run(window, kGraphRemoveSelectedCommand);
    EXPECT_TRUE(ChildrenOfKind<GrTextObject>(graph, kTextObjectKind).empty());
    EXPECT_EQ(pane.Selection(), nullptr);
}

TEST_F(GraphWindowActionsTest, AMultipleGraphsMembersAreAlignedAndShadedAsTheTypedCommandsDo) {
    for (const char* line : {"graph gm.merge gr1 twin", "graph gm2.merge gr1 twin"}) ASSERT_EQ(Type(line), "") << line;
    TBaseWindow* window = Show("gm");
    Graph* multiple = GraphNamed("GM");
    Graph* typed = GraphNamed("GM2");
    ASSERT_TRUE(window && multiple && typed);
    ASSERT_TRUE(multiple->IsMultiple());
    ASSERT_EQ(Members(multiple).size(), 2u);

    // One column, 1.25 inches across and 0.5 down.
    Run(window, 1212,
        {{"GR_MultAlign",
          {ControlInput::Value(kAlignManualRadio, 1), ControlInput::Text(kAlignColumnsEdit, "1"),
           ControlInput::Text(kAlignHorizontalEdit, "1.25"), ControlInput::Text(kAlignVerticalEdit, "0.5")},
          kIdOk}});
    ASSERT_EQ(Type("gm2.align(1, 1.25, 0.5)"), "");
    const std::vector<Graph*> aligned = Members(multiple), alignedTyped = Members(typed);
    ASSERT_EQ(aligned.size(), alignedTyped.size());
    for (size_t n = 0; n < aligned.size(); ++n) {
        EXPECT_EQ(aligned[n]->x, alignedTyped[n]->x) << n;
        EXPECT_EQ(aligned[n]->y, alignedTyped[n]->y) << n;
    }
    EXPECT_EQ(aligned[0]->x, aligned[1]->x) << "one column";
    EXPECT_LT(aligned[0]->y, aligned[1]->y);

    // "Add shading to all graphs" puts the band on every member.
    Run(window, 1213, {ShadeAnswer()});
    ASSERT_EQ(Type("gm2.draw(shade, bottom) 1995 1999"), "");
    for (size_t n = 0; n < aligned.size(); ++n) {
        const std::vector<DrawObj*> made = ChildrenOfKind<DrawObj>(aligned[n], kDrawObjKind);
        const std::vector<DrawObj*> typedBands = ChildrenOfKind<DrawObj>(alignedTyped[n], kDrawObjKind);
        ASSERT_EQ(made.size(), 1u) << n;
        ASSERT_EQ(typedBands.size(), 1u) << n;
        ExpectSameShade(*made[0], *typedBands[0]);
    }

    // The Proc popup follows the window's selection: nothing, a member, a text.
    GraphPane pane(multiple, 640, 480, 96);
    EXPECT_EQ(multiple->GetProcMenuIndex(), 50);
    pane.Select(aligned[1]);
    EXPECT_EQ(multiple->GetProcMenuIndex(), 51);
    // "Add lines & shading to selected" adds to that member only.
    Run(window, 1216, {ShadeAnswer()});
    EXPECT_EQ(ChildrenOfKind<DrawObj>(aligned[0], kDrawObjKind).size(), 1u);
    EXPECT_EQ(ChildrenOfKind<DrawObj>(aligned[1], kDrawObjKind).size(), 2u);
    ASSERT_EQ(Type("gm.addtext(t) \"Both\""), "");
    GrTextObject* text = ChildrenOfKind<GrTextObject>(multiple, kTextObjectKind).at(0);
    pane.Select(text);
    EXPECT_EQ(multiple->GetProcMenuIndex(), 68);
    // That menu's "Templates..." opens the options at the templates page.
    const GraphSheetPlan plan = PlanGraphOptionsSheet(multiple, window, kOptionsPageTemplates);
    Run(window, kGraphTemplatesViewCommand, {{"Graph Options", {}, kIdCancel}});
    ASSERT_EQ(Asked(), std::vector<std::string>{"Graph Options"});
    ASSERT_FALSE(frontend.Transcript()[0].pages.empty());
    ASSERT_LT(static_cast<size_t>(frontend.Transcript()[0].pages.front().index), plan.templates.size());
    const std::string page = plan.templates[frontend.Transcript()[0].pages.front().index];
    EXPECT_NE(page.find("Template"), std::string::npos) << page;
    // "Add shading to all graphs" starts from no selection.
    Run(window, 1213, {ShadeAnswer()});
    EXPECT_EQ(pane.Selection(), nullptr);
}

}  // namespace
