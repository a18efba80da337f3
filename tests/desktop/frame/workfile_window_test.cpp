// The workfile window as a user meets it: a workfile opened from the command
// strip shows its window with its objects, a double click or Enter on an
// object opens the object's window, the Window menu lists every window and
// brings the chosen one up, and the status bar names the current workfile.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QDialog>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "ui/lists/workfile_window_sub.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

// The helpers look widgets up afresh at each call and keep no pointer, so a test can use them
// before and after a window comes or goes.
class WorkfileWindowTest : public FrameTest {
protected:
    // The workfile window of the workfile of that name, null when none.
    TWFWindow* WorkfileWindowOf(const char* name) {
        workbook* book = LookupWorkbook(name);
        // Null stands for two cases, no workfile of that name and a workfile without a TWFWindow,
        // so a test that expects null passes for either.
        return book ? dynamic_cast<TWFWindow*>(TheOpenWorkfiles().FindWindow(book)) : nullptr;
    }
    // A null window gives a null list, so the result of WorkfileWindowOf can be passed straight in
    // and one check on the list covers both steps.
    HolderListView* ListOf(TBaseWindow* window) {
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        return sub && sub->widget() ? sub->widget()->findChild<HolderListView*>() : nullptr;
    }
    // The list must not be null. The match is exact on the name kept under Qt::UserRole, in
    // capitals here: "series gdp" is found as "GDP", not "gdp". The item belongs to the list.
    static QListWidgetItem* Row(HolderListView* list, const std::string& name) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString().toStdString() == name) return list->item(row);
        return nullptr;
    }
    // The label must exist, since its pointer is used unchecked. The text comes back with its
    // padding, so expected values carry a blank at each end, as in " WF = macro ".
    std::string WorkfileField() const { return frame->findChild<QLabel*>("status-pane-4")->text().toStdString(); }
    // The Window menu's list of windows as it reads now.
    std::vector<QAction*> WindowList() const {
        // Only actions named "window-list-item" are taken, so the menu's other items don't shift
        // the positions. The order is the menu's own, which lets a test pick a window by index.
        // The actions stay the menu's.
        std::vector<QAction*> items;
        for (QAction* top : frame->menuBar()->actions())
            if (top->text() == "&Window" && top->menu())
                for (QAction* action : top->menu()->actions())
                    if (action->objectName() == "window-list-item") items.push_back(action);
        return items;
    }
    static std::vector<std::string> Texts(const std::vector<QAction*>& actions) {
        std::vector<std::string> texts;
        for (QAction* action : actions) texts.push_back(action->text().toStdString());
        return texts;
    }
};

TEST_F(WorkfileWindowTest, WfopenShowsTheObjectsAndADoubleClickOpensOne) {
    const std::string path = home.Path("macro.wf1");
    // The plain literals are wrapped in std::string because every element of a braced list in a
    // range-for must have one type, and "wfsave(2) " + path is already a string.
    for (const std::string& line : {std::string("wfcreate(wf=macro) q 1950q1 1960q4"), std::string("series gdp = @trend"),
                                    std::string("series cons = 0.8*gdp"), "wfsave(2) " + path, std::string("wfclose")})
        Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    // With the window and the status name both gone after wfclose, whatever is found below can
    // only come from wfopen.
    EXPECT_EQ(WorkfileWindowOf("macro"), nullptr);
    EXPECT_EQ(WorkfileField(), " WF = none ") << "no workfile is open";

    Type("wfopen " + path);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TWFWindow* window = WorkfileWindowOf("macro");
    ASSERT_NE(window, nullptr) << "opening a workfile opens its window";
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), sub);
    // rfind with position 0 can match only at the start, so this tests a prefix; the title may go
    // on after the name.
    EXPECT_EQ(sub->windowTitle().toStdString().rfind("Workfile: MACRO", 0), 0u) << sub->windowTitle().toStdString();
    HolderListView* list = ListOf(window);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Row(list, "GDP"), nullptr);
    ASSERT_NE(Row(list, "CONS"), nullptr);
    // The count is held against the window's own rows and not a fixed number, so objects beyond
    // GDP and CONS don't matter here.
    EXPECT_EQ(list->count(), static_cast<int>(window->ListRows().size()));
    EXPECT_EQ(WorkfileField(), " WF = macro ");
    // Above the objects: the range and the sample, 44 quarters each.
    const std::string header = list->HeaderText().toStdString();
    // 1950 to 1960 is 11 years with both ends counted, and 11 times 4 quarters gives the 44.
    EXPECT_NE(header.find(" Range:  1950Q1 1960Q4   --   44 obs"), std::string::npos) << header;
    EXPECT_NE(header.find("\n Sample: "), std::string::npos) << header;
    // The compared ending is 14 characters long: 3 blanks, 2 dashes, 3 blanks and the 6 of "44
    // obs". The size is checked first because the subtraction is unsigned and would wrap on a
    // shorter header. Matching at the very end ties this count to the last line, not to the
    // range's.
    EXPECT_TRUE(header.size() > 14 && header.compare(header.size() - 14, 14, "   --   44 obs") == 0) << header;
    EXPECT_FALSE(Row(list, "GDP")->icon().isNull()) << "each object shows the icon of its type";

    // A double click on GDP opens its series window over the workfile's.
    QListWidgetItem* gdp = Row(list, "GDP");
    // An item view takes its mouse events on the viewport, and visualItemRect is in the viewport's
    // coordinates, so the click has to go there and not to the list itself.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(gdp).center());
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TBaseWindow* series = WindowCaptioned("Series: GDP");
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), frame->SubWindowOf(series));

    // Enter on a row opens it too.
    frame->MdiArea()->setActiveSubWindow(sub);
    list->setFocus();
    // The double click left GDP selected; clearing that and making CONS current leaves Enter just
    // one row to act on.
    list->clearSelection();
    list->setCurrentItem(Row(list, "CONS"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TBaseWindow* cons = WindowCaptioned("Series: CONS");
    ASSERT_NE(cons, nullptr);

    // The Window menu lists the three, the current one checked; choosing
    // the workfile's brings it up.
    const std::vector<QAction*> items = WindowList();
    // The list is read only now, after both series windows are open. Entries stand in the order
    // the windows were opened, and the number in the text is the index plus one.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->text().toStdString().rfind("&1 Workfile: MACRO", 0), 0u) << items[0]->text().toStdString();
    EXPECT_EQ(items[1]->text().toStdString().rfind("&2 Series: GDP", 0), 0u) << items[1]->text().toStdString();
    EXPECT_EQ(items[2]->text().toStdString().rfind("&3 Series: CONS", 0), 0u) << items[2]->text().toStdString();
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    // Triggering the action stands for choosing it, so the menu need not be opened.
    items[0]->trigger();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), sub);
}

TEST_F(WorkfileWindowTest, EveryWorkfileHasItsWindowAndBringingOneUpMakesItCurrent) {
    Type("wfcreate(wf=first) a 1990 1999");
    Type("wfcreate(wf=second) m 1990m1 1990m12");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TWFWindow* first = WorkfileWindowOf("first");
    TWFWindow* second = WorkfileWindowOf("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), frame->SubWindowOf(second)) << "the workfile opened last is on top";
    EXPECT_EQ(WorkfileField(), " WF = second ");
    EXPECT_EQ(Texts(WindowList()).size(), 2u);

    // Brought up from the Window menu, the first becomes the current
    // workfile: a command now works on it.
    WindowList()[0]->trigger();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), frame->SubWindowOf(first));
    // Activation is checked in three places: the window on top, the workbook that commands act on,
    // and the status bar. Any of them could lag behind the others.
    EXPECT_EQ(GetCurrentWorkbook(), first->Workbook());
    EXPECT_EQ(WorkfileField(), " WF = first ");
    // The command names no workfile, so where Z lands shows which one is current; the two checks
    // below look in both lists.
    Type("series z = 1");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    HolderListView* list = ListOf(first);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(Row(list, "Z"), nullptr) << "the list shows what the command made";
    EXPECT_EQ(Row(ListOf(second), "Z"), nullptr);

    // Closed, a workfile takes its window along and the other one is named.
    Type("wfclose first");
    // The lookup goes by name because the pointer held in first must not be used once the workfile
    // is closed.
    EXPECT_EQ(WorkfileWindowOf("first"), nullptr);
    EXPECT_EQ(Texts(WindowList()).size(), 1u);
    EXPECT_EQ(WorkfileField(), " WF = second ");
}

// The record lives outside the test so that the route's lambda can reach it without capturing
// anything. Being static it outlasts a test, hence the clear before use.
std::vector<std::string>& Issued() {
    static std::vector<std::string> issued;
    return issued;
}

TEST_F(WorkfileWindowTest, ADoubleClickOnTheHeaderLinesIssuesPagestructAndSmpl) {
    Type("wfcreate(wf=lines) a 1990 1999");
    HolderListView* list = ListOf(WorkfileWindowOf("lines"));
    ASSERT_NE(list, nullptr);
    auto* header = list->findChild<QLabel*>("list-header");
    ASSERT_NE(header, nullptr);
    Issued().clear();
    SetWorkfileWindowCommandRoute([](const std::string& line, bool) { Issued().push_back(line); });
    // The label holds two lines, so a quarter and three quarters of its height fall in the middle
    // of each: at a height of 40, y is 10 and then 30.
    QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(30, header->height() / 4));
    QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(30, header->height() * 3 / 4));
    // The route is set through a free function, not on the fixture, so it would stay in force for
    // later tests. No assertion that could return early stands between setting and clearing it.
    SetWorkfileWindowCommandRoute(nullptr);
    EXPECT_EQ(Issued(), (std::vector<std::string>{"PAGESTRUCT", "SMPL"}));
}

// The menu items' texts, the sub-menus' too (as "title/item").
std::vector<std::string> ItemTexts(QMenu* menu) {
    std::vector<std::string> texts;
    if (!menu) return texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts.push_back(action->text().toStdString());
        if (action->menu())
            for (const std::string& inner : ItemTexts(action->menu())) texts.push_back(texts.back() + "/" + inner);
    }
    return texts;
}

// The path is split at its first slash: "&Open/as &Group" goes into the sub-menu titled "&Open"
// and looks there for "as &Group". Titles are matched with their ampersands. A null menu gives
// null, so the result of RightClick can be passed in unchecked.
QAction* FindItem(QMenu* menu, const std::string& path) {
    if (!menu) return nullptr;
    const size_t slash = path.find('/');
    for (QAction* action : menu->actions()) {
        const std::string text = action->text().toStdString();
        // An item without a sub-menu is compared with the whole path, even one holding a slash.
        // That is how "Specify by &Frequency/Range ..." is found, where the slash is part of the
        // item's own text.
        if ((slash == std::string::npos || !action->menu()) && text == path) return action;
        if (slash != std::string::npos && action->menu() && text == path.substr(0, slash))
            return FindItem(action->menu(), path.substr(slash + 1));
    }
    return nullptr;
}

class WorkfileMenusTest : public WorkfileWindowTest {
protected:
    void SetUp() override {
        WorkfileWindowTest::SetUp();
        for (const char* line : {"wfcreate(wf=menus) a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "equation e1.ls y c x", "equation e2.ls y c x(-1)"})
            Type(line);
        // A fatal failure in SetUp keeps the test body from running, so the tests below use window
        // and list without checking them again.
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        window = WorkfileWindowOf("menus");
        ASSERT_NE(window, nullptr);
        frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(window));
        // The list is looked up once and kept through later commands and page changes, so these
        // tests rely on the window refilling this same widget.
        list = ListOf(window);
        ASSERT_NE(list, nullptr);
    }
    void Select(const std::vector<std::string>& names) {
        list->clearSelection();
        // Each name must be a row of the page shown now, since the row is used unchecked.
        for (const std::string& name : names) Row(list, name)->setSelected(true);
    }
    QMenu* RightClick() {
        // The signal is emitted directly, so no mouse press reaches the list and the selection
        // stays as Select left it. The menu has to be shown without waiting for a choice, or the
        // next line would not be reached.
        emit list->customContextMenuRequested(QPoint(5, 5));
        return frame->ShownMenu();
    }
    TWFWindow* window = nullptr;
    HolderListView* list = nullptr;
};

TEST_F(WorkfileMenusTest, TheRightButtonMenuFollowsTheSelection) {
    // Each case pairs a text that must be there with one that must not, for no object, one series,
    // two series and two equations. A group is offered for the series and a model for the
    // equations.
    struct Case {
        std::vector<std::string> selected;
        std::string has;
        std::string hasNot;
    } cases[] = {
        {{}, "&New Object...", "&Open"},
        {{"X"}, "&Open", "Open as &Model"},
        {{"X", "Y"}, "&Open/as &Group", "Open as &Model"},
        {{"E1", "E2"}, "Open as &Model", "&Open/as &Group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.has);
        Select(c.selected);
        QMenu* menu = RightClick();
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> texts = ItemTexts(menu);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.has), texts.end());
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.hasNot), texts.end());
        menu->close();
    }
    // Open as Group opens one group window of the two.
    Select({"X", "Y"});
    // The loop ended with the equations selected and its menu closed, so both the selection and
    // the menu are made anew.
    QAction* group = FindItem(RightClick(), "&Open/as &Group");
    ASSERT_NE(group, nullptr);
    group->trigger();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(WindowCaptioned("Group: UNTITLED"), nullptr);
}

TEST_F(WorkfileMenusTest, DoubleClickingSeveralSeriesAsksHowTheyOpen) {
    Select({"X", "Y"});
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(Row(list, "Y")).center());
    // A click with Control held can change the selection, so both series are selected again before
    // OpenSelection is called directly.
    Select({"X", "Y"});
    list->OpenSelection();
    QMenu* asked = frame->ShownMenu();
    ASSERT_NE(asked, nullptr);
    QAction* group = FindItem(asked, "as &Group");
    ASSERT_NE(group, nullptr);
    group->trigger();
    EXPECT_NE(WindowCaptioned("Group: UNTITLED"), nullptr);
}

TEST_F(WorkfileMenusTest, ThePageTabsShowThePagesAndATabMakesItsPageCurrent) {
    Type("pagecreate(page=second) q 2000q1 2001q4");
    Type("series onlyhere = 1");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    auto* tabs = frame->SubWindowOf(window)->widget()->findChild<QTabBar*>("page-tabs");
    ASSERT_NE(tabs, nullptr);
    // Two pages and the New Page tab, which stands last and is not a page.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Untitled");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "SECOND");
    EXPECT_EQ(tabs->tabText(2).toStdString(), "New Page");
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_NE(Row(list, "ONLYHERE"), nullptr);
    // Emitting the signal does not itself move a QTabBar's current tab, so the index turns 0 only
    // if the window's handler changed the page.
    emit tabs->tabBarClicked(0);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Row(list, "ONLYHERE"), nullptr) << "the list shows the first page's objects";
    // E1 was made in SetUp, before the second page existed, so it belongs to the first page alone.
    EXPECT_NE(Row(list, "E1"), nullptr);
    // The New Page tab asks how the page is made.
    emit tabs->tabBarClicked(2);
    ASSERT_NE(frame->ShownMenu(), nullptr);
    EXPECT_NE(FindItem(frame->ShownMenu(), "Specify by &Frequency/Range ..."), nullptr);
}

TEST_F(WorkfileMenusTest, TheFirstWidthShowsTheHeaderLinesWhole) {
    auto* header = list->findChild<QLabel*>("list-header");
    ASSERT_NE(header, nullptr);
    const QString first = header->text().section('\n', 0, 0);
    // Checked before the width, because an empty line would measure 0 and pass the comparison
    // below at any width.
    EXPECT_TRUE(first.contains("Display Filter: *")) << first.toStdString();
    EXPECT_GE(header->width(), header->fontMetrics().horizontalAdvance(first)) << "the line is not cut";
}

}  // namespace
}  // namespace desktoptest
