// The series property sheet answered by the scripted driver (conversion
// methods, formulas made, refused and frozen, the value map and the display
// record), the group definition screen (redefining the members, the
// question before its edits are lost), and the group spreadsheet's display
// options and sort keys kept through a save and reload of the workfile.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/object_header.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/command_line_access.h"
#include "data/groups/group_def_screen.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/series_view_codes.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "../typed_session.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/spread_sheet.h"
#include "ui/kit/base_window.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/class_descriptors.h"
#include "ui/series/covariance_dialog.h"
#include "ui/shell/menu_commands.h"
#include "ui/kit/dialog.h"
#include "ui/estimation/factor_dialogs.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/frontend.h"
#include "ui/series/group_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/series/series_property_sheet.h"
#include "ui/text/text_pane.h"
#include "ui/kit/window_registry.h"
#include "workfile/links/series_link.h"

namespace {

class SeriesGroupWindows : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        for (const char* line : {"wfcreate q 2000q1 2004q4", "series x = @trend + 1", "series y = 2*@trend",
                                 "group g x y"})
            ASSERT_EQ(Type(line), "") << line;
    }
    series* Series(const char* name) { return dynamic_cast<series*>(FindPageObject(name, kTypeSeries)); }
    series_list* Group(const char* name) { return dynamic_cast<series_list*>(FindPageObject(name, kTypeGroup)); }
};

// The pages of a numeric series on a dated page.
constexpr int kDisplayPage = 0, kValuesPage = 1, kConvertPage = 2, kMapPage = 3;

TEST_F(SeriesGroupWindows, PropertySheetSetsConversionMapAndDisplay) {
    ASSERT_EQ(Type("valmap vm"), "");
    series* x = Series("X");
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropHighToLowCombo, 2, kConvertPage),
                     ControlInput::Value(kSerPropLowToHighCombo, 5, kConvertPage),
                     ControlInput::Value(kSerPropNoPartialCheck, 1, kConvertPage),
                     ControlInput::Text(kSerPropValMapEdit, "vm", kMapPage),
                     ControlInput::Text(kSerPropWidthEdit, "15", kDisplayPage),
                     ControlInput::Value(kSerPropJustifyCombo, 3, kDisplayPage)});
    ShowSeriesProperties(x, 0);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(x->ConversionWord(), 0x582);  // 5 * 256 + 2 + 128
    EXPECT_EQ(std::string(x->ValueMapName().c_str()), "VM");
    EXPECT_EQ(x->cellFormat.width, 150);
    EXPECT_EQ(x->cellFormat.justification, 2);
    // The sheet showed the four pages, the conversion page with its lists.
    const ShownDialog& shown = frontend.Transcript().back();
    EXPECT_EQ(shown.caption, "Properties");
    // Cancel leaves the series as it was.
    frontend.Answer("Properties", 2, {ControlInput::Value(kSerPropHighToLowCombo, 1, kConvertPage)});
    ShowSeriesProperties(x, 0);
    EXPECT_EQ(x->ConversionWord(), 0x582);
}

TEST_F(SeriesGroupWindows, PropertySheetMakesRefusesAndFreezesFormulas) {
    series* y = Series("Y");
    // A stored series turned into a formula with an empty text stays stored.
    frontend.Answer("Properties", 1, {ControlInput::Value(kSerPropFormulaRadio, 1, kValuesPage)});
    ShowSeriesProperties(y, 0);
    EXPECT_FALSE(y->IsFormulaSeries());
    // A formula with a syntax error is shown and the sheet opens again with
    // the text kept; Cancel then leaves the series stored.
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropFormulaRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "x*(", kValuesPage)});
    frontend.Answer("Properties", 2);
    Shown().clear();
    ShowSeriesProperties(y, 0);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_FALSE(y->IsFormulaSeries());
    // A good formula: the values follow it.
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropFormulaRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "x*10", kValuesPage)});
    ShowSeriesProperties(y, 0);
    ASSERT_TRUE(y->IsFormulaSeries());
    EXPECT_EQ(y->Value(3), 40);
    // Back to numeric data: the values are frozen.
    frontend.Answer("Properties", 1, {ControlInput::Value(kSerPropNumericRadio, 1, kValuesPage)});
    ShowSeriesProperties(y, 0);
    EXPECT_FALSE(y->IsFormulaSeries());
    ASSERT_EQ(Type("x = 0"), "");
    EXPECT_EQ(y->Value(3), 40);
}

TEST_F(SeriesGroupWindows, UndatedPageHasNoConversionPage) {
    ASSERT_EQ(Type("wfcreate u 5"), "");
    ASSERT_EQ(Type("series w = 1"), "");
    // The value map is the third page here.
    frontend.Answer("Properties", 1, {ControlInput::Text(kSerPropValMapEdit, "m1", 2)});
    ShowSeriesProperties(Series("W"), 0);
    EXPECT_EQ(std::string(Series("W")->ValueMapName().c_str()), "M1");
}

TEST_F(SeriesGroupWindows, DisplayTypeChangesSetTheDigits) {
    const struct {
        int from, to;
        const char* digits;
    } cases[] = {{2, 1, "8"}, {0, 2, "2"}, {1, 4, "2"}, {2, 4, ""}, {0, 3, "4"}, {0, 1, ""}, {5, 0, "8"}};
    for (const auto& c : cases)
        EXPECT_EQ(DigitTextForTypeChange(c.from, c.to), c.digits) << c.from << " to " << c.to;
}

TEST_F(SeriesGroupWindows, DefinitionScreenRedefinesTheGroup) {
    series_list* g = Group("G");
    GroupDefScreen screen(g);
    EXPECT_EQ(std::string(screen.Text()),
              "Edit series expressions below this line -- ' UpdateGroup' applies edits to Group.\r\nX\r\nY\r\n");
    screen.SetEditedText("header\r\ny\r\nx(-1 to -2)\r\n");
    ASSERT_EQ(screen.Apply(), 1);
    ASSERT_EQ(g->Count(), 3);
    EXPECT_EQ(g->Entry(0).writtenText, "Y");
    EXPECT_EQ(g->Entry(1).writtenText, "X(-1)");
    EXPECT_EQ(g->Entry(2).writtenText, "X(-2)");
    EXPECT_FALSE(screen.IsModified());
    // A bad line is shown and the edits stay.
    screen.SetEditedText("header\r\nnosuch\r\n");
    Shown().clear();
    EXPECT_EQ(screen.Apply(), 0);
    EXPECT_FALSE(Shown().empty());
    EXPECT_TRUE(screen.IsModified());
    EXPECT_EQ(g->Count(), 3);
    // Leaving the modified screen asks first: Cancel keeps it, No leaves
    // without applying.
    frontend.SetCanAsk(true);
    frontend.Answer("MSG_QUESTION_YNC", 2);
    EXPECT_EQ(screen.Refresh(), 0);
    EXPECT_TRUE(screen.IsModified());
    frontend.Answer("MSG_QUESTION_YNC", 7);
    EXPECT_EQ(screen.Refresh(), 1);
    EXPECT_EQ(g->Count(), 3);
}

TEST_F(SeriesGroupWindows, DefinitionScreenEditedInTheGroupWindow) {
    ASSERT_EQ(Type("show g"), "");
    auto* window = dynamic_cast<TGroupWindow*>(static_cast<TBaseWindow*>(Group("G")->Header()->window));
    ASSERT_NE(window, nullptr);
    window->ShowViewCode(kGroupViewDefinition, 0);
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr);
    // Typed lines applied by the UpdateGroup button.
    pane->Client().SetText("header\r\ny\r\nx(-1 to -2)\r\n");
    pane->Client().SetModified(true);
    window->UpdateGroup();
    ASSERT_EQ(Group("G")->Count(), 3);
    EXPECT_EQ(Group("G")->Entry(2).writtenText, "X(-2)");
    // Leaving the screen with edits not applied asks: Cancel stays on it,
    // No leaves the group as it was.
    frontend.SetCanAsk(true);
    pane->Client().SetText("header\r\ny\r\n");
    pane->Client().SetModified(true);
    frontend.Answer("MSG_QUESTION_YNC", 2);
    window->ShowViewCode(kGroupViewSheet, 0);
    EXPECT_EQ(window->Pane(), pane);
    EXPECT_EQ(TheFrame().topWindow, window);
    frontend.Answer("MSG_QUESTION_YNC", 7);
    window->ShowViewCode(kGroupViewSheet, 0);
    EXPECT_NE(window->Pane(), pane);
    EXPECT_EQ(Group("G")->Count(), 3);
}

// The definition screen is shown under the bar whose UpdateGroup its
// first line names, and the button applies the edits; the other views keep
// the group's own bar.
TEST_F(SeriesGroupWindows, TheDefinitionIsShownUnderTheBarOfItsUpdateGroup) {
    MakeClassDescriptors();
    auto* window = new TGroupWindow(Group("G"), GetCurrentWorkbook());
    window->CreateFrame(true);
    auto captions = [&]() {
        std::string text;
        for (const auto& control : window->BarControls()) text += control->caption + " ";
        return text;
    };
    const std::string groupBar = "View Proc Object Print Name Freeze Sample Sheet Stats Spec ";
    EXPECT_EQ(captions(), groupBar);
    window->ShowViewCode(kGroupViewDefinition, 0);
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(captions(), "View Proc Object UpdateGroup Print Name Freeze Cut Copy Paste Find Replace ");
    pane->Client().SetText("header\r\ny\r\nx(-1 to -2)\r\n");
    pane->Client().SetModified(true);
    int update = 0;
    for (const auto& control : window->BarControls())
        if (control->caption == "UpdateGroup") update = control->id;
    ASSERT_NE(update, 0);
    EXPECT_TRUE(RunWindowCommand(*window, update));
    EXPECT_EQ(Group("G")->Count(), 3);
    window->ShowViewCode(kGroupViewSheet, 0);
    EXPECT_EQ(captions(), groupBar);
    window->ShowViewCode(kGroupViewStatistics, 0);
    EXPECT_EQ(captions(), groupBar);
}

TEST_F(SeriesGroupWindows, MemberInParenthesesIsOneLine) {
    ASSERT_EQ(Type("group h x (x+y) y(-1)"), "");
    GroupDefScreen screen(Group("H"));
    EXPECT_EQ(std::string(screen.Text()),
              "Edit series expressions below this line -- ' UpdateGroup' applies edits to Group.\r\n"
              "X\r\nX+Y\r\nY(-1)\r\n");
}

TEST_F(SeriesGroupWindows, DisplayOptionsSurviveSaveAndReload) {
    const std::string path = home.Home() + "/groupdisplay.wf1";
    for (const std::string& line :
         {std::string("g.setjust(x:y) center"), std::string("g.setindent(y) 7"), std::string("g.setformat(x) f.3"),
          std::string("g.setwidth(x) 21"), std::string("g.sort(-y, x)"), "wfsave " + path, std::string("wfclose"),
          "wfopen " + path})
        ASSERT_EQ(Type(line), "") << line;
    series_list* g = Group("G");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetElementFormat(0).justification, 4);
    EXPECT_EQ(g->GetElementFormat(1).justification, 4);
    EXPECT_EQ(g->GetElementFormat(1).viewByte, 7);
    EXPECT_EQ(g->GetElementFormat(0).width, 210);
    EXPECT_EQ(g->GetElementFormat(0).part0.Mode(), DisplayFormat::kModeFixed);
    EXPECT_EQ(g->GetElementFormat(0).part0.Digits(), 3);
    int k1 = 0, k2 = 0, k3 = 0, option = 0;
    g->GetSortKeys(&k1, &k2, &k3, &option);
    EXPECT_EQ(k1, -2);
    EXPECT_EQ(k2, 1);
    EXPECT_EQ(k3, 0);
}

// The graph attribute sets that the graph views give a series and a group
// are saved with the workfile (in the chain of each object's record) and
// read back; the group's graph view then shows its kept graph again.
TEST_F(SeriesGroupWindows, GraphAttributesSurviveSaveAndReload) {
    const std::string path = home.Home() + "/graphattributes.wf1";
    // A group that never showed a graph shows its spreadsheet as its graph.
    viewObject* before = Group("G")->MakeView(kGroupViewGraph, 0);
    EXPECT_EQ(dynamic_cast<Graph*>(before), nullptr);
    delete before;
    ASSERT_EQ(Type("x.line"), "");
    ASSERT_EQ(Type("g.bar"), "");
    GrAttributes* own = Series("X")->GetAttributes(0);
    GrAttributes* groupOwn = Group("G")->GetAttributes(0);
    ASSERT_TRUE(own && groupOwn);
    own->backgroundColor = 0x123456;
    groupOwn->legendX = 321;
    const uint32_t groupType = groupOwn->Pair(0).type;
    for (const std::string& line : {"wfsave " + path, std::string("wfclose"), "wfopen " + path})
        ASSERT_EQ(Type(line), "") << line;
    own = Series("X")->GetAttributes(0);
    groupOwn = Group("G")->GetAttributes(0);
    ASSERT_TRUE(own && groupOwn);
    EXPECT_EQ(own->backgroundColor, 0x123456u);
    EXPECT_EQ(groupOwn->legendX, 321);
    EXPECT_EQ(groupOwn->Pair(0).type, groupType);
    EXPECT_EQ(Series("Y")->GetAttributes(0), nullptr) << "a series that showed no graph has no set";
    viewObject* after = Group("G")->MakeView(kGroupViewGraph, 0);
    EXPECT_NE(dynamic_cast<Graph*>(after), nullptr);
    delete after;
}

// The factors of a categorical view go with the group's attribute set into
// the workfile (record 103 in the set's creation options) and come back
// field by field; the kept view is categorical again.
TEST_F(SeriesGroupWindows, ViewFactorsSurviveSaveAndReload) {
    const std::string path = home.Home() + "/viewfactors.wf1";
    ASSERT_EQ(Type("series f = @trend > 9"), "");
    ASSERT_EQ(Type("g.bar(contract=mean) across(f, bincount=7) within(x, incna, label=value)"), "");
    GrAttributes* own = Group("G")->GetAttributes(0);
    ASSERT_TRUE(own && own->factorOptions);
    const ByCreateOpt before = *own->factorOptions;
    ASSERT_EQ(before.FactorCount(), 3);
    ASSERT_FALSE(before.factors[1].name.empty());
    for (const std::string& line : {"wfsave " + path, std::string("wfclose"), "wfopen " + path})
        ASSERT_EQ(Type(line), "") << line;
    own = Group("G")->GetAttributes(0);
    ASSERT_TRUE(own && own->factorOptions);
    const ByCreateOpt& after = *own->factorOptions;
    EXPECT_TRUE(after.Equals(before));
    EXPECT_EQ(after.acrossCount, 2);
    EXPECT_EQ(after.withinCount, 1);
    EXPECT_EQ(after.factors[1].name, before.factors[1].name);
    EXPECT_EQ(after.factors[1].binCount, 7);
    EXPECT_EQ(after.factors[2].name, before.factors[2].name);
    EXPECT_EQ(after.factors[2].flags, before.factors[2].flags);
    EXPECT_EQ(after.uniqueCount, before.uniqueCount);
    EXPECT_EQ(after.seriesPosition, before.seriesPosition);
    viewObject* view = Group("G")->MakeView(kGroupViewGraph, 0);
    EXPECT_NE(dynamic_cast<Graph*>(view), nullptr) << ErrorCode();
    delete view;
}

TEST_F(SeriesGroupWindows, ColumnRangesByMemberOrCellRange) {
    // A member named B: its name comes before the column letter.
    for (const char* line : {"series b = 1", "series z = 2", "group h x b z"}) ASSERT_EQ(Type(line), "") << line;
    series_list* h = Group("H");
    const struct {
        const char* text;
        int first, last;  // -1: error 1511
    } cases[] = {
        {"@all", 0, 3},  {"z", 2, 2},   {"z:x", 0, 2},    {"b:z", 1, 2},  // B:Z as cells would be 1 to 25
        {"a:b", 0, 1},   {"C:A", 0, 2}, {"2:3", 1, 2},    {"3", 2, 2},    // rows alone count the members
        {"b2:c3", -1, -1}, {"R1C2", -1, -1}, {"", -1, -1}, {"x:9a", -1, -1},
    };
    for (const auto& c : cases) {
        int first = -5, last = -5;
        const bool parsed = ParseGroupColumnRange(*h, c.text, &first, &last);
        if (c.first < 0) {
            EXPECT_FALSE(parsed) << c.text;
            EXPECT_EQ(ErrorCode(), kErrorInvalidCellRange) << c.text;
            ClearError();
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
    // Typed: columns B to C centred, A as it was; a cell range past the
    // members is refused with the range as detail.
    ASSERT_EQ(Type("h.setjust(c:b) center"), "");
    EXPECT_EQ(h->GetElementFormat(1).justification, 4);
    EXPECT_EQ(h->GetElementFormat(2).justification, 4);
    EXPECT_NE(h->GetElementFormat(0).justification, 4);
    const std::string refused = Type("h.setwidth(b:f) 7");
    EXPECT_NE(refused.find("Invalid cell range,  B:F"), std::string::npos) << refused;
    EXPECT_NE(h->GetElementFormat(1).width, 70);
}

// The text the series' window shows now, after the window refreshed.
std::string RefreshedText(nobject* shown) {
    auto* window = static_cast<TBaseWindow*>(shown->Header()->window);
    if (!window) return "";
    window->UpdateNow();
    std::string text;
    WindowViewText(*window, &text);
    return text;
}

TEST_F(SeriesGroupWindows, SeriesWindowShowsItsViewOfTheNewData) {
    series* x = Series("X");
    // The statistics view is made again from the changed values (the mean
    // of 1..20 is 10.5, times 100 after the change).
    ASSERT_EQ(Type("show x"), "");
    ASSERT_EQ(Type("x.stats"), "");
    EXPECT_NE(RefreshedText(x).find("10.50000"), std::string::npos);
    ASSERT_EQ(Type("x = x * 100"), "");
    const std::string stats = RefreshedText(x);
    EXPECT_NE(stats.find("1050.000"), std::string::npos) << stats;
    EXPECT_EQ(x->GetCurrentViewCode(), kSeriesViewStatistics);
    // A view made with its options stays as it was made: the window keeps
    // it and repaints it.
    ASSERT_EQ(Type("x.teststat(mean=1000)"), "");
    const std::string test = RefreshedText(x);
    ASSERT_NE(test.find("Hypothesis Testing"), std::string::npos) << test;
    ASSERT_EQ(Type("x = x / 100"), "");
    EXPECT_EQ(RefreshedText(x), test);
    // The spreadsheet repaints with the new values.
    ASSERT_EQ(Type("x.sheet"), "");
    ASSERT_EQ(Type("x = 7"), "");
    EXPECT_NE(RefreshedText(x).find("7.000000"), std::string::npos);
}

// The largest value of the first line of the graph the window shows (NA
// when it shows no graph).
double ShownMaximum(nobject* shown) {
    auto* window = static_cast<TBaseWindow*>(shown->Header()->window);
    auto* graph = window && window->Pane() ? dynamic_cast<Graph*>(window->Pane()->View()) : nullptr;
    while (graph && graph->LayerCount() == 0 && graph->GetChildCount() > 0) {
        Graph* member = nullptr;
        for (int n = 0; n < graph->GetChildCount() && !member; ++n) member = GraphObject::CastToGraph(graph->GetChild(n));
        graph = member;
    }
    if (!graph || graph->LayerCount() == 0 || graph->GetLayer(0)->series.empty()) return NA;
    return graph->GetLayer(0)->series[0]->maximum;
}

// A graph view follows its object's data when the data change by
// themselves: the series window's line of x, and the group window's
// graphs of its members, show the new values after the window refreshes.
TEST_F(SeriesGroupWindows, GraphViewsFollowTheirSeries) {
    series* x = Series("X");
    series_list* g = Group("G");
    ASSERT_EQ(Type("show x"), "");
    ASSERT_EQ(Type("x.line"), "");
    ASSERT_EQ(Type("show g"), "");
    ASSERT_EQ(Type("g.line(m)"), "");
    EXPECT_DOUBLE_EQ(ShownMaximum(x), 20);
    EXPECT_DOUBLE_EQ(ShownMaximum(g), 20);
    ASSERT_EQ(Type("x = x * 100"), "");
    for (nobject* shown : {static_cast<nobject*>(x), static_cast<nobject*>(g)})
        static_cast<TBaseWindow*>(shown->Header()->window)->UpdateIfStale();
    EXPECT_DOUBLE_EQ(ShownMaximum(x), 2000);
    EXPECT_DOUBLE_EQ(ShownMaximum(g), 2000);
}

TEST_F(SeriesGroupWindows, GroupWindowShowsItsViewOfTheNewData) {
    series_list* g = Group("G");
    ASSERT_EQ(Type("show g"), "");
    ASSERT_EQ(Type("g.stats"), "");
    // x = 1..20, y = 0, 2, ..., 38: means 10.5 and 19; x times 100 after.
    EXPECT_NE(RefreshedText(g).find("10.50000"), std::string::npos);
    ASSERT_EQ(Type("x = x * 100"), "");
    const std::string stats = RefreshedText(g);
    EXPECT_NE(stats.find("1050.000"), std::string::npos) << stats;
    EXPECT_NE(stats.find("19.00000"), std::string::npos) << stats;
    EXPECT_EQ(g->GetCurrentViewCode(), kGroupViewStatistics);
    // The definition screen is not made again: its unapplied edits stay.
    auto* window = dynamic_cast<TGroupWindow*>(static_cast<TBaseWindow*>(g->Header()->window));
    ASSERT_NE(window, nullptr);
    window->ShowViewCode(kGroupViewDefinition, 0);
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr);
    pane->Client().SetText("header\r\ny\r\n");
    pane->Client().SetModified(true);
    const std::string edited = pane->Client().Text();
    ASSERT_EQ(Type("y = 1"), "");
    window->UpdateNow();
    EXPECT_EQ(window->Pane(), pane);
    EXPECT_EQ(pane->Client().Text(), edited);
    EXPECT_EQ(g->Count(), 2);
}

TEST_F(SeriesGroupWindows, UnnamedSeriesWindowFollowsANewPageRange) {
    // An expression's series is no object of the page: its window moves its
    // values to their dates when the range grows at the front.
    ASSERT_EQ(Type("show x*2"), "");
    series* shown = nullptr;
    WindowRegistry& registry = TheWindowRegistry();
    registry.Collect(nullptr, 1);
    for (int index = 0; index < registry.Count() && !shown; ++index)
        if (auto* made = dynamic_cast<series*>(registry.At(index)->GetObject()); made && !made->HasName()) shown = made;
    ASSERT_NE(shown, nullptr);
    // The window alone holds the series, so that closing it frees the
    // series (the sanitizer build checks that nothing is left).
    EXPECT_EQ(shown->ReferenceCount(), 1);
    ASSERT_EQ(shown->Count(), 20);
    ASSERT_EQ(Type("expand 1999q1 2004q4"), "");
    ASSERT_EQ(shown->Count(), 24);
    EXPECT_TRUE(IsNA(shown->Value(0)));
    EXPECT_EQ(shown->Value(4), 2);   // 2000q1: x = 1
    EXPECT_EQ(shown->Value(23), 40); // 2004q4: x = 20
    // Closing the window frees the series, which takes itself off the
    // dependents of X as it goes (a series left alive would stay there).
    const auto dependsOnX = [this](const object* dependent) {
        const dependencySpec* spec = Series("X")->GetDependency();
        for (int i = 0; spec && i < spec->Dependents().Count(); ++i)
            if (spec->Dependents().At(i) == dependent) return true;
        return false;
    };
    EXPECT_TRUE(dependsOnX(shown));
    static_cast<TBaseWindow*>(shown->Header()->window)->DestroyAndUnregister();
    EXPECT_FALSE(dependsOnX(shown));
}

TEST_F(SeriesGroupWindows, PropertySheetChangesShowInTheSeriesViews) {
    series* y = Series("Y");
    ASSERT_EQ(Type("show y"), "");
    ASSERT_EQ(Type("y.sheet"), "");
    // Fixed decimal with 2 places, and a formula: the spreadsheet shows the
    // formula's values in the new format (x = 1..20, so y = 3, 6, ...).
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropTypeCombo, 2, kDisplayPage),
                     ControlInput::Text(kSerPropDigitsEdit, "2", kDisplayPage),
                     ControlInput::Value(kSerPropFormulaRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "x*3", kValuesPage)});
    ASSERT_EQ(y->MakeView(kSeriesViewProperties, 1), nullptr);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    const std::string sheet = RefreshedText(y);
    EXPECT_NE(sheet.find("3.00"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("60.00"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("60.0000"), std::string::npos) << sheet;
    // The formula follows its source.
    ASSERT_EQ(Type("x = 2"), "");
    EXPECT_NE(RefreshedText(y).find("6.00"), std::string::npos);
}

// A value map given on the property sheet shows its labels in the
// series' spreadsheet, and a label typed there stores its value.
TEST_F(SeriesGroupWindows, ValueMapLabelsShowInTheSpreadsheet) {
    for (const char* line : {"valmap vm", "vm.append 1 one 2 two", "show x"}) ASSERT_EQ(Type(line), "") << line;
    series* x = Series("X");
    frontend.Answer("Properties", 1, {ControlInput::Text(kSerPropValMapEdit, "vm", kMapPage)});
    ShowSeriesProperties(x, 0);
    std::string sheet = RefreshedText(x);
    EXPECT_NE(sheet.find("2000Q1            one"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("2000Q2            two"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("2000Q3              3"), std::string::npos) << sheet;
    auto* view = dynamic_cast<SeriesSpreadSheet*>(static_cast<TBaseWindow*>(x->Header()->window)->Pane()->View());
    ASSERT_NE(view, nullptr);
    // 2000Q3 is the third observation row.
    view->SetTextChars(1, kFirstObservationRow + 2, "two");
    EXPECT_EQ(x->Value(2), 2);
    // The group's spreadsheet shows the member's labels too.
    ASSERT_EQ(Type("show g"), "");
    const std::string groupSheet = RefreshedText(Group("G"));
    EXPECT_NE(groupSheet.find("one"), std::string::npos) << groupSheet;
    EXPECT_NE(groupSheet.find("two"), std::string::npos) << groupSheet;
    // Without the map the numbers come back.
    frontend.Answer("Properties", 1, {ControlInput::Text(kSerPropValMapEdit, "", kMapPage)});
    ShowSeriesProperties(x, 0);
    sheet = RefreshedText(x);
    EXPECT_EQ(sheet.find("one"), std::string::npos) << sheet;
}

TEST_F(SeriesGroupWindows, PropertySheetMakesADatabaseLink) {
    series* y = Series("Y");
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropLinkRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "macro::gdp", kValuesPage)});
    ShowSeriesProperties(y, 0);
    ASSERT_TRUE(y->IsDatabaseSeries());
    EXPECT_EQ(std::string(y->GetExpressionText().c_str()), "MACRO::GDP");
    // The text's label became that of a fetch specification.
    std::string label;
    for (const ShownDialog::Change& change : frontend.Transcript().back().changes)
        if (change.id == kSerPropSpecLabel) label = change.control.text;
    EXPECT_EQ(label, "Specification for database fetch");
    // Back to numeric data: the values stay and the link goes.
    frontend.Answer("Properties", 1, {ControlInput::Value(kSerPropNumericRadio, 1, kValuesPage)});
    ShowSeriesProperties(y, 0);
    EXPECT_FALSE(y->IsDatabaseSeries());
    EXPECT_EQ(y->Value(3), 6);
}

// A monthly series stored in a database and linked from a quarterly page
// by the property sheet: a refresh fetches it converted by the average.
// Expected: python3 -c "import pandas as pd; s=pd.Series(range(1,61),
//   index=pd.date_range('2000-01-01',periods=60,freq='MS')); print(s.resample('QS').mean().tolist()[:3])"
TEST_F(SeriesGroupWindows, DatabaseLinkFetchesItsValuesOnRefresh) {
    const std::string database = home.Home() + "/linkdb";
    for (const std::string& line :
         {"dbcreate " + database + " as linkdb", std::string("pagecreate(page=m) m 2000m1 2004m12"),
          std::string("series gdp = @trend + 1"),
          std::string("store(d=linkdb) gdp"), std::string("pagecreate(page=q2) q 2000q1 2004q4"),
          std::string("series w = 0")})
        ASSERT_EQ(Type(line), "") << line;
    series* w = Series("W");
    ASSERT_NE(w, nullptr);
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropLinkRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "linkdb::gdp", kValuesPage)});
    ShowSeriesProperties(w, 0);
    ASSERT_TRUE(w->IsDatabaseSeries());
    ASSERT_EQ(Type("pagerefresh"), "");
    EXPECT_EQ(w->Value(0), 2);
    EXPECT_EQ(w->Value(1), 5);
    EXPECT_EQ(w->Value(19), 59);
    EXPECT_EQ(std::string(w->GetExpressionText().c_str()), "LINKDB::GDP");
    ASSERT_EQ(Type("show w"), "");
    const std::string sheet = RefreshedText(w);
    EXPECT_NE(sheet.find("DB Link: linkdb::gdp"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("2004Q4             59"), std::string::npos) << sheet;
    // Without "::" the default database is read, and named by its alias.
    ASSERT_EQ(Type("dbselect linkdb"), "");
    frontend.Answer("Properties", 1, {ControlInput::Text(kSerPropSpecEdit, "gdp", kValuesPage)});
    ShowSeriesProperties(w, 0);
    ASSERT_EQ(Type("series w = 0"), "");
    ASSERT_EQ(Type("pagerefresh"), "");
    EXPECT_EQ(w->Value(1), 5);
    EXPECT_EQ(std::string(w->GetExpressionText().c_str()), "LINKDB::GDP");
    // A link to an object the database lacks fails to refresh, names the
    // series, and keeps the values fetched before.
    frontend.Answer("Properties", 1, {ControlInput::Text(kSerPropSpecEdit, "linkdb::nosuch", kValuesPage)});
    ShowSeriesProperties(w, 0);
    EXPECT_NE(Type("pagerefresh"), "");
    EXPECT_EQ(w->Value(1), 5);
}

// A workfile with a database link asks once, when it opens, whether its
// links are to be refreshed: Yes fetches the database's present values, No
// keeps the saved ones, and a link that cannot be fetched is named in
// error 1788 while the workfile still opens with its values.
TEST_F(SeriesGroupWindows, DatabaseLinksRefreshWhenTheWorkfileOpens) {
    const std::string database = home.Home() + "/loaddb";
    const std::string path = home.Home() + "/linked.wf1";
    for (const std::string& line :
         {"dbcreate " + database + " as loaddb", std::string("series gdp = 1"), std::string("store(d=loaddb) gdp"),
          std::string("series w = 0"), std::string("series v = 0")})
        ASSERT_EQ(Type(line), "") << line;
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropLinkRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "loaddb::gdp", kValuesPage)});
    ShowSeriesProperties(Series("W"), 0);
    ASSERT_TRUE(Series("W")->IsDatabaseSeries());
    ASSERT_EQ(Type("pagerefresh"), "");
    ASSERT_EQ(Series("W")->Value(0), 1);
    for (const std::string& line : {"wfsave " + path, std::string("wfclose"), std::string("wfcreate q 2000q1 2004q4"),
                                    std::string("series gdp = 2"), std::string("store(d=loaddb, o) gdp"),
                                    std::string("wfclose")})
        ASSERT_EQ(Type(line), "") << line;
    // No: the saved values stay.
    frontend.Answer("MSG_QUESTION_YN", kIdNo);
    ASSERT_EQ(Type("wfopen " + path), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(Series("W")->Value(0), 1);
    ASSERT_EQ(Type("wfclose"), "");
    // Yes: one question for the load, and the link fetches again.
    frontend.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_EQ(Type("wfopen " + path), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(Series("W")->Value(0), 2);
    EXPECT_TRUE(Series("W")->IsDatabaseSeries());
    // A link whose object the database lacks: the load says which.
    frontend.Answer("Properties", 1,
                    {ControlInput::Value(kSerPropLinkRadio, 1, kValuesPage),
                     ControlInput::Text(kSerPropSpecEdit, "loaddb::nosuch", kValuesPage)});
    ShowSeriesProperties(Series("V"), 0);
    ASSERT_TRUE(Series("V")->IsDatabaseSeries());
    const std::string failing = home.Home() + "/failing.wf1";
    for (const std::string& line : {"wfsave " + failing, std::string("wfclose")}) ASSERT_EQ(Type(line), "") << line;
    frontend.Answer("MSG_QUESTION_YN", kIdYes);
    const std::string shown = Type("wfopen " + failing);
    EXPECT_NE(shown.find("Unable to refresh series from database link:  loaddb::nosuch"), std::string::npos) << shown;
    ASSERT_NE(Series("W"), nullptr) << "the workfile opened all the same";
    EXPECT_EQ(Series("W")->Value(0), 2);
    // A program opening the workfile is not asked, and keeps the values.
    for (const char* line : {"wfclose", "wfcreate q 2000q1 2004q4", "series gdp = 3", "store(d=loaddb, o) gdp", "wfclose"})
        ASSERT_EQ(Type(line), "") << line;
    const std::string program = home.Home() + "/openlinked.prg";
    std::ofstream(program) << "wfopen " << failing << "\n";
    ASSERT_EQ(Type("run " + program), "");
    ASSERT_NE(Series("W"), nullptr);
    EXPECT_EQ(Series("W")->Value(0), 2);
}

TEST_F(SeriesGroupWindows, PropertySheetOfAnAlphaSeries) {
    ASSERT_EQ(Type("alpha a = \"text\""), "");
    ASSERT_EQ(Type("valmap m2"), "");
    auto* a = dynamic_cast<seriesAlpha*>(FindPageObject("A", kTypeAlpha));
    ASSERT_NE(a, nullptr);
    // Display, Values and Value Map: no conversion page on a dated page. A
    // maximum length of 0 is refused and the sheet opens again.
    frontend.Answer("Properties", 1, {ControlInput::Text(kSerPropMaxLengthEdit, "0", 1)});
    frontend.Answer("Properties", 1,
                    {ControlInput::Text(kSerPropMaxLengthEdit, "50", 1), ControlInput::Text(kSerPropValMapEdit, "m2", 2)});
    Shown().clear();
    ASSERT_EQ(a->MakeView(kAlphaViewProperties, 1), nullptr);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Invalid value for maximum string length"), std::string::npos) << Shown()[0];
    EXPECT_EQ(a->MaxLength(), 50);
    EXPECT_EQ(std::string(a->ValueMapName().c_str()), "M2");
    const ShownDialog& shown = frontend.Transcript().back();
    EXPECT_EQ(shown.TextOf(kSerPropNumericRadio, 1), "Alphanumeric (text) data");
}

// A link by date from a quarterly page: x = 1..8, w = 10, 20, ..., 80.
// Expected values: python3 -c "w=[10*i for i in range(1,9)]; print(sum(w[:4])/4, sum(w[4:])/4)"
TEST_F(SeriesGroupWindows, LinkSpecPageChangesTheLink) {
    for (const char* line : {"wfcreate(wf=lw, page=q) q 2000q1 2001q4", "series x = @trend + 1",
                             "series w = 10 * (@trend + 1)", "pagecreate(page=a) a 2000 2001",
                             "link l.linkto(c=s) q::x"})
        ASSERT_EQ(Type(line), "") << line;
    auto* l = dynamic_cast<seriesLink*>(FindPageObject("L", kTypeLink));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetSeries()->Value(0), 10);
    // Display, Link Spec, Freq Convert, Value Map.
    frontend.Answer("Properties", 1,
                    {ControlInput::Text(kLinkSourceSeriesEdit, "w", 1),
                     ControlInput::Value(kLinkHighToLowCombo, 1, 1)});
    ShowSeriesProperties(l, 0);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_EQ(std::string(l->sourceSeriesName.c_str()), "W");
    EXPECT_EQ(l->conversionCode & 0xF, 1);
    EXPECT_EQ(l->GetSeries()->Value(0), 25);
    EXPECT_EQ(l->GetSeries()->Value(1), 65);
    // The link's page opened on the date merge with its conversion shown.
    const ShownDialog& shown = frontend.Transcript().back();
    EXPECT_EQ(shown.TextOf(kLinkMergeDateRadio, 1), "Date with frequency conversion");
    // A source that reads the link itself is refused and said so.
    for (const char* line : {"pageselect q", "link m.linkto a::l", "pageselect a"}) ASSERT_EQ(Type(line), "") << line;
    frontend.Answer("Properties", 1,
                    {ControlInput::Text(kLinkSourcePageEdit, "q", 1), ControlInput::Text(kLinkSourceSeriesEdit, "m", 1)});
    Shown().clear();
    ShowSeriesProperties(l, 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Circular reference in Link definition"), std::string::npos) << Shown()[0];
}

TEST_F(SeriesGroupWindows, LinkRecordRules) {
    LinkSpecRecord record;
    record.Init();
    EXPECT_EQ(record.mergeBy, 1);
    EXPECT_EQ(record.quantileText, ".25");
    record.SetConversionCode(0x582);
    EXPECT_EQ(record.highToLow, 2);
    EXPECT_EQ(record.lowToHigh, 5);
    EXPECT_EQ(record.noPartial, 1);
    EXPECT_EQ(record.GetConversionCode(), 0x582);
    record.SetConversionCode(0x80);  // the flag alone is no conversion
    EXPECT_EQ(record.GetConversionCode(), 0);
    const struct {
        int position, code;
    } alpha[] = {{0, 15}, {1, 16}, {2, 13}, {4, 2}, {7, 12}, {8, 15}, {-1, 15}};
    for (const auto& c : alpha) EXPECT_EQ(AlphaContractionAt(c.position), c.code) << c.position;
    EXPECT_EQ(AlphaContractionPosition(3), 5);
    EXPECT_EQ(AlphaContractionPosition(0), 0);  // the mean is no text contraction
    // The quantile is kept only strictly between 0 and 1.
    seriesLink link;
    for (const auto& [text, quantile] : {std::pair<const char*, double>{"1.5", 0.25}, {"", 0.25}, {"x", 0.25},
                                         {".75", 0.75}}) {
        record.quantileText = text;
        record.ApplyOptions(link);
        EXPECT_EQ(link.quantile, quantile) << text;
    }
    // A new source makes the next evaluation take its label; the same one
    // does not.
    record.sourcePage = "src";
    record.sourceSeries = "gdp";
    link.firstEvaluation = 0;
    record.ApplyToLink(link);
    EXPECT_EQ(link.firstEvaluation, 1);
    EXPECT_EQ(std::string(link.sourcePageName.c_str()), "SRC");
    link.firstEvaluation = 0;
    record.ApplyToLink(link);
    EXPECT_EQ(link.firstEvaluation, 0);
}

TEST_F(SeriesGroupWindows, SystemFromAGroupOpensInItsWindow) {
    frontend.ClearWindowsAndStatus();
    // The lists are offered in the "Make System" dialog, accepted as they are.
    frontend.Answer("POOL_TOSYS", kIdOk);
    EXPECT_EQ(Group("G")->MakeView(kGroupViewSystem, 1), nullptr);
    EXPECT_FALSE(ErrorPending());
    // An untitled system of one equation with a constant per member.
    std::string text;
    for (const auto& window : frontend.Windows())
        if (window.event == ScriptedFrontend::ShownWindow::kOpened) text = window.text;
    EXPECT_NE(text.find("X = C(1)"), std::string::npos) << text;
    EXPECT_NE(text.find("Y = C(2)"), std::string::npos) << text;
}

std::string& IssuedLine() {
    static std::string line;
    return line;
}

TEST_F(SeriesGroupWindows, ShortcutsIssueTheirCommandLines) {
    ScopedHook<RegisterCommandLineAccess, GetCommandLineAccess> commands(
        CommandLineAccess{[](const char* line) { IssuedLine() = line; }});
    const struct {
        const char* members;
        int view;
        const char* line;
    } cases[] = {
        {"y x", kGroupViewLeastSquares, "LS(?) Y X C"},
        // A member written C, first or not, is the constant: no second C.
        {"y x c", kGroupViewLeastSquares, "LS(?) Y X C "},
        {"c y x", kGroupViewLeastSquares, "LS(?) C Y X "},
        {"y x", kGroupViewVar, "VAREST(?) 1 2 Y X "},
        {"y x", kGroupViewFactorAnalysis, "FACTEST(?) Y X "},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Type(std::string("group gs ") + c.members), "") << c.members;
        IssuedLine().clear();
        EXPECT_EQ(Group("GS")->MakeView(c.view, 1), nullptr);
        EXPECT_EQ(IssuedLine(), c.line) << c.members;
        ASSERT_EQ(Type("delete gs"), "");
    }
}

// A group's VAR view issues VAREST(?) over its members, which asks for the
// VAR specification sheet prefilled with them: Cancel estimates nothing;
// OK estimates an untitled VAR(2) whose output the front end shows.
TEST_F(SeriesGroupWindows, VarViewOfAGroupEstimatesThroughTheSheet) {
    for (const char* line : {"series s1 = sin(@trend)", "series s2 = cos(@trend*0.7) + s1", "group gv s1 s2"})
        ASSERT_EQ(Type(line), "") << line;
    auto shown = [&](int answer) {
        FILE* stream = std::tmpfile();
        EXPECT_NE(stream, nullptr);
        if (!stream) return std::string();
        frontend.SetViewStream(stream);
        frontend.Answer("VAR Specification", answer);
        EXPECT_EQ(Group("GV")->MakeView(kGroupViewVar, 1), nullptr);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        frontend.SetViewStream(nullptr);
        std::string text;
        std::rewind(stream);
        for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
        std::fclose(stream);
        EXPECT_EQ(frontend.Transcript().back().caption, "VAR Specification");
        return text;
    };
    EXPECT_EQ(shown(kIdCancel), "");
    const std::string text = shown(kIdOk);
    EXPECT_NE(text.find("Vector Autoregression Estimates"), std::string::npos) << text;
    EXPECT_NE(text.find("S1(-2)"), std::string::npos) << text;
    EXPECT_EQ(text.find("S1(-3)"), std::string::npos) << text;
}

// FACTOR without a name asks for the specification sheet on its data
// page: Cancel shows nothing and makes nothing; OK estimates an untitled
// factor object and opens its window on the estimation output.
TEST_F(SeriesGroupWindows, FactorWithoutANameAsksForTheSheet) {
    for (const char* line : {"series s1 = sin(@trend)", "series s2 = cos(@trend*0.7) + s1",
                             "series s3 = s1 + 0.5*s2 + cos(@trend*2)"})
        ASSERT_EQ(Type(line), "") << line;
    frontend.ClearWindowsAndStatus();
    frontend.Answer("Factor Specification", kIdCancel);
    EXPECT_EQ(Type("factor"), "");
    ASSERT_FALSE(frontend.Transcript().empty());
    EXPECT_EQ(frontend.Transcript().back().caption, "Factor Specification");
    EXPECT_TRUE(frontend.Windows().empty());
    frontend.Answer("Factor Specification", kIdOk,
                    {ControlInput::Text(kCovVariablesEdit, "s1 s2 s3", 1), ControlInput::Value(kFactMethodList, 3, 0),
                     ControlInput::Value(kFactRuleList, 8, 0), ControlInput::Text(kFactUserCountEdit, "1", 0)});
    EXPECT_EQ(Type("factor"), "");
    std::string text;
    for (const auto& window : frontend.Windows())
        if (window.event == ScriptedFrontend::ShownWindow::kOpened) text = window.text;
    EXPECT_NE(text.find("Principal Factors"), std::string::npos) << text;
}

// FACTOR typed on a group is the FACTEST command over its members with the
// typed options, which estimates or asks for the sheet as FACTEST does.
TEST_F(SeriesGroupWindows, FactorOfAGroupIssuesFactestWithItsOptions) {
    ScopedHook<RegisterCommandLineAccess, GetCommandLineAccess> commands(
        CommandLineAccess{[](const char* line) { IssuedLine() = line; }});
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"gs.factor(method=ml, n=1)", "FACTEST(METHOD=ML, N=1) Y X "},
        {"gs.factor", "FACTEST Y X "},
    };
    ASSERT_EQ(Type("group gs y x"), "");
    for (const auto& c : cases) {
        IssuedLine().clear();
        EXPECT_EQ(Type(c.typed), "") << c.typed;
        EXPECT_EQ(IssuedLine(), c.line) << c.typed;
    }
}

}  // namespace
