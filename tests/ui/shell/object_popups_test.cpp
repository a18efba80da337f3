// The View and Proc menus of an object window as the scripted driver sees
// them in the frame's menu bar model: the captions a user reads, the items
// of a sub-menu, and an item that runs its view in the window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../typed_session.h"
#include "ui/kit/base_window.h"
#include "ui/shell/menu_commands.h"
#include "ui/shell/object_popups.h"
#include "ui/shell/ostrel_frame.h"

namespace {

class ObjectPopupsTest : public TypedSessionTest {
protected:
    TBaseWindow* WindowCaptioned(const std::string& start) {
        for (int index = 0; index < OpenWindowCount(); ++index)
            if (OpenWindowAt(index)->Caption().rfind(start, 0) == 0) return OpenWindowAt(index);
        return nullptr;
    }
    // The bar's menu at a position once the frame prepared it for the
    // window, as the menu bar is opened.
    Menu BarMenu(TBaseWindow& window, int position) {
        TOstrelFrame& frame = TheOstrelFrame();
        frame.currentWindow = &window;
        frame.OnInitMenu();
        frame.OnInitMenuPopup(position + frame.MenuOffset());
        MenuItem* menu = frame.MenuAtPosition(position + frame.MenuOffset());
        return menu ? menu->items : Menu{};
    }
    // The text the window shows last, as the front end saw it.
    std::string LastText() const {
        for (auto it = frontend.Windows().rbegin(); it != frontend.Windows().rend(); ++it)
            if (!it->text.empty()) return it->text;
        return "";
    }
};

const MenuItem* Find(const Menu& menu, const std::string& text) {
    for (const MenuItem& item : menu)
        if (item.text == text) return &item;
    return nullptr;
}

TEST_F(ObjectPopupsTest, TheBarsViewAndProcMenusOfAnEquationReadAsCaptionsAndRunTheirViews) {
    for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                             "equation eq1.ls y c x", "show eq1"})
        ASSERT_EQ(Type(line), "") << line;
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    const Menu view = BarMenu(*window, 3);
    const Menu proc = BarMenu(*window, 4);
    ASSERT_NE(Find(view, "&Estimation Output"), nullptr);
    const MenuItem* diagnostics = Find(view, "Residual Diagnostics");
    ASSERT_TRUE(diagnostics && diagnostics->popup);
    EXPECT_NE(Find(diagnostics->items, "Serial Correlation &LM Test..."), nullptr);
    EXPECT_NE(Find(proc, "&Forecast..."), nullptr);
    EXPECT_EQ(Find(view, "&Results"), nullptr) << "a keyword is no caption";
    // The table of actual and fitted values through the bar's item.
    const MenuItem* fitted = Find(view, "Actual,Fitted,Residual");
    ASSERT_TRUE(fitted && fitted->popup);
    const MenuItem* table = Find(fitted->items, "Actual,Fitted,Residual &Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(KeywordItemWord(*window, table->id), "TABLE");
    frontend.ClearWindowsAndStatus();
    ASSERT_TRUE(RunMenuCommand(window, table->id));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(LastText().find("Residual"), std::string::npos) << LastText();
    EXPECT_NE(LastText().find("Fitted"), std::string::npos) << LastText();

    // A group's window and then the equation's again: each time the bar
    // shows the current window's items.
    ASSERT_EQ(Type("show x y"), "");
    TBaseWindow* group = WindowCaptioned("Group: UNTITLED");
    ASSERT_NE(group, nullptr);
    EXPECT_NE(Find(BarMenu(*group, 3), "Co&rrelation Matrix"), nullptr);
    EXPECT_NE(Find(BarMenu(*window, 3), "&Estimation Output"), nullptr);
    TheOstrelFrame().currentWindow = nullptr;
}

// A procedure of the Proc menu runs on an object no command can name (an
// untitled group) as its window's own command would: RESAMPLE without its
// arguments, as typed for a named group, shows the group's sheet again in
// its window. (The scripted front end records each view a window shows.)
TEST_F(ObjectPopupsTest, AProcedureItemRunsOnAnUntitledObject) {
    for (const char* line : {"wfcreate u 4", "series x = 5 - @trend", "series y = @trend", "show x y"})
        ASSERT_EQ(Type(line), "") << line;
    TBaseWindow* group = WindowCaptioned("Group: UNTITLED");
    ASSERT_NE(group, nullptr);
    int resample = 0;
    std::vector<const MenuItem*> pending;
    const Menu proc = BarMenu(*group, 4);
    for (const MenuItem& item : proc) pending.push_back(&item);
    while (!pending.empty()) {
        const MenuItem* item = pending.back();
        pending.pop_back();
        for (const MenuItem& inner : item->items) pending.push_back(&inner);
        if (KeywordItemWord(*group, item->id) != "RESAMPLE") continue;
        resample = item->id;
        EXPECT_FALSE(item->grayed) << "a user can pick it";
    }
    ASSERT_NE(resample, 0) << "the group's Proc menu resamples";
    frontend.ClearWindowsAndStatus();
    ASSERT_TRUE(RunMenuCommand(group, resample));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(LastText().find("5.000000    0.000000"), std::string::npos) << "the procedure ran: " << LastText();
    TheOstrelFrame().currentWindow = nullptr;
}

// The nested tests of the View menu ask what the command did not give: the
// variables to add or remove, RESET's number of fitted terms (offered as
// 1); the answer is the test's, and Cancel leaves the window as it was.
TEST_F(ObjectPopupsTest, TheNestedTestItemsAskForTheirVariablesOrTerms) {
    for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                             "equation eq1.ls y c x", "show eq1"})
        ASSERT_EQ(Type(line), "") << line;
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    std::map<std::string, int> items;
    std::vector<const MenuItem*> pending;
    const Menu view = BarMenu(*window, 3);
    for (const MenuItem& item : view) pending.push_back(&item);
    while (!pending.empty()) {
        const MenuItem* item = pending.back();
        pending.pop_back();
        for (const MenuItem& inner : item->items) pending.push_back(&inner);
        if (item->items.empty()) items[KeywordItemWord(*window, item->id)] = item->id;
    }
    struct Case {
        const char* word;
        const char* templateName;
        const char* offered;
        const char* typed;
        const char* holds;  // in the view shown; a 20-observation fit of y on c and x
    };
    const Case cases[] = {
        {"ADD", "EQ_TEST_OMIT_VAR", "", "x^2", "Omitted Variables: X^2"},
        {"REDUNDANT", "EQ_TEST_OMIT_VAR", "", "x", "Redundant Variables: X"},
        // Two fitted terms: F(2, 20 - 4).
        {"RESET", "EQ_TEST_RESET", "1", "2", "Prob. F(2,16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_NE(items[c.word], 0);
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
        frontend.Answer(c.templateName, kIdOk, {ControlInput::Text(340, c.typed)});
        ASSERT_TRUE(RunMenuCommand(window, items[c.word]));
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        ASSERT_EQ(frontend.Transcript().size(), 1u);
        EXPECT_EQ(frontend.Transcript()[0].TextOf(340), c.offered);
        EXPECT_NE(LastText().find(c.holds), std::string::npos) << LastText();
    }
    // Cancel: no test, and the window keeps showing the last one.
    frontend.ClearWindowsAndStatus();
    frontend.Answer("EQ_TEST_OMIT_VAR", kIdCancel);
    ASSERT_TRUE(RunMenuCommand(window, items["ADD"]));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(LastText().find("Omitted Variables"), std::string::npos) << LastText();
    TheOstrelFrame().currentWindow = nullptr;
}

}  // namespace
