// One window of each kind in the desktop frame, opened by typed commands
// (each gets its sub-window with the view of its pane), the equations'
// windows that estimations show their output in, and the menu bar that
// follows the current window.
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "desktop/object_menus.h"
#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "graph/graph.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frame_menus.h"
#include "ui/lists/holder_window.h"
#include "ui/table/table_pane.h"
#include "ui/text/edit_client.h"
#include "core/settings/program_settings.h"
#include "desktop/edit_view.h"
#include "core/objects/text_object.h"
#include "output/table/table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

class WindowKindsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)"}) Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }
    // The view of the sub-window of the window whose caption starts so.
    QWidget* ViewOf(const std::string& caption) {
        TBaseWindow* window = WindowCaptioned(caption);
        if (!window) return nullptr;
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        return sub && sub->widget() ? sub->widget()->findChild<QWidget*>("pane-view") : nullptr;
    }
};

TEST_F(WindowKindsTest, EachWindowKindShowsItsPaneView) {
    struct Case {
        std::vector<const char*> lines;
        const char* caption;
        bool table;
    } cases[] = {
        {{"show y"}, "Series: Y", true},
        {{"show x y"}, "Group: UNTITLED", true},
        {{"table(2,2) t", "t(1,1) = \"cell\"", "show t"}, "Table: T", true},
        {{"equation eq1.ls y c x", "show eq1"}, "Equation: EQ1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        for (const char* line : c.lines) Type(line);
        EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().back());
        Shown().clear();
        QWidget* view = ViewOf(c.caption);
        ASSERT_NE(view, nullptr) << "no sub-window";
        if (c.table) {
            auto* table = dynamic_cast<TablePaneView*>(view);
            ASSERT_NE(table, nullptr) << view->metaObject()->className();
            EXPECT_NE(table->Model(), nullptr);
        } else {
            auto* text = qobject_cast<QPlainTextEdit*>(view);
            ASSERT_NE(text, nullptr) << view->metaObject()->className();
            std::string expected;
            ASSERT_TRUE(WindowViewText(*WindowCaptioned(c.caption), &expected));
            EXPECT_EQ(text->toPlainText().toStdString(), expected);
        }
        EXPECT_EQ(frame->CurrentWindow(), WindowCaptioned(c.caption)) << "the window opened is current";
    }
}

TEST_F(WindowKindsTest, AProgramWindowShowsItsEditModelColouredAndTakesTyping) {
    struct ColouringOn {
        int before = GetProgramSettings().Option(kKeyProgramColoring);
        ColouringOn() { GetProgramSettings().SetOption(kKeyProgramColoring, 1); }
        ~ColouringOn() { GetProgramSettings().SetOption(kKeyProgramColoring, before); }
    } colouring;
    const std::string path = home.Root() + "/shown.prg";
    std::ofstream(path) << "' a note\nseries z = 1\n";
    Type("open \"" + path + "\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    QMdiSubWindow* sub = frame->MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* view = sub->widget()->findChild<EditClientView*>();
    ASSERT_TRUE(view && view->Client()) << "the program window edits in its model";
    TEditClient& client = *view->Client();
    EXPECT_EQ(client.TextRange(0, 8), "' a note");
    ASSERT_EQ(client.StyleAt(2), kStyleComment);
    // The comment is painted in its colour (text is smoothed: a green
    // that dominates).
    view->resize(300, 120);
    const QImage image = view->PaintModel();
    int green = 0;
    for (int y = 0; y < client.LineHeight(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.green() > 100 && colour.red() < 80 && colour.blue() < 80) ++green;
        }
    EXPECT_GT(green, 0);
    // Keys typed into the view edit the program's text.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, "series w = 2");
    EXPECT_NE(client.Text().find("series w = 2"), std::string::npos) << client.Text();
    EXPECT_TRUE(client.IsModified());
}

TEST_F(WindowKindsTest, TheWorkfileWindowListsItsObjectsAndCopiesTheChosen) {
    auto* window = dynamic_cast<TWFWindow*>(frame->OpenWorkfileWindow(GetCurrentWorkbook()));
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    auto* list = sub->widget()->findChild<HolderListView*>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> shown;
    for (int row = 0; row < list->count(); ++row) shown.push_back(list->item(row)->data(Qt::UserRole).toString().toStdString());
    std::vector<std::string> listed;
    for (const HolderRow& row : window->ListRows()) listed.push_back(row.name);
    EXPECT_EQ(shown, listed);
    ASSERT_NE(std::find(shown.begin(), shown.end(), "X"), shown.end());
    // The user picks X and Y, and copies them.
    for (int row = 0; row < list->count(); ++row) {
        const std::string name = list->item(row)->data(Qt::UserRole).toString().toStdString();
        list->item(row)->setSelected(name == "X" || name == "Y");
    }
    EXPECT_EQ(window->Selection().size(), 2u);
    frame->MdiArea()->setActiveSubWindow(sub);
    ASSERT_TRUE(frame->RunMenu(24323));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "X Y");
    // Closing the workfile closes its window: none is left listing it.
    Type("wfclose(noerr)");
    EXPECT_EQ(frame->SubWindowOf(window), nullptr);
    EXPECT_FALSE(IsOpenWindow(window));
}

// Quick > Graph, as a user chooses it: the command asks for the series (a
// menu's command is interactive), then for the graph's options, and the
// graph opens in a window of its own, drawn by the graph pane view.
TEST_F(WindowKindsTest, QuickGraphAsksForTheSeriesAndShowsTheGraph) {
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        if (name == "SeriesList")
            if (auto* edit = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(340))))
                edit->setText("x y");
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (ok) return ok->click();
        ADD_FAILURE() << "no OK in " << name;
        shown.reject();
    });
    ASSERT_TRUE(frame->RunMenu(287));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "SeriesList");
    TBaseWindow* window = WindowCaptioned("Graph: UNTITLED");
    ASSERT_NE(window, nullptr);
    QWidget* view = ViewOf("Graph: UNTITLED");
    ASSERT_NE(dynamic_cast<GraphPaneView*>(view), nullptr) << (view ? view->metaObject()->className() : "none");
    auto* graph = dynamic_cast<Graph*>(window->GetShownObject());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->LayerCount(), 1);
    EXPECT_EQ(graph->GetLayer(0)->SeriesCount(), 2);
}

// What the command prints on standard output while it runs.
std::string Printed(const std::function<void()>& run) {
    std::fflush(stdout);
    char path[] = "/tmp/ostrel-desktop-stdout-XXXXXX";
    const int file = ::mkstemp(path);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file, STDOUT_FILENO);
    run();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string text;
    ::lseek(file, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(file);
    ::unlink(path);
    return text;
}

// The text of the table the sub-window of the window shows, "" when it
// shows none.
std::string TableTextOf(DesktopFrame& frame, TBaseWindow* window) {
    QMdiSubWindow* sub = window ? frame.SubWindowOf(window) : nullptr;
    auto* view = sub && sub->widget() ? sub->widget()->findChild<TablePaneView*>() : nullptr;
    if (!view || !view->Model() || !view->Model()->GetTable()) return "";
    std::unique_ptr<TextObject> text(view->Model()->GetTable()->ToText(-1, -1, -1, -1, 0));
    std::string shown = text->Text();
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    return shown;
}

TEST_F(WindowKindsTest, TypedRegressionOpensTheEquationWindowAndPrintsNothing) {
    const std::string printed = Printed([this] { Type("ls y c x"); });
    EXPECT_EQ(printed, "") << "the desktop's output goes to its windows";
    // The untitled equation opens in its own window, on its estimation
    // output.
    TBaseWindow* equation = WindowCaptioned("Equation: UNTITLED");
    ASSERT_NE(equation, nullptr);
    QMdiSubWindow* window = frame->SubWindowOf(equation);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), window);
    const std::string shown = TableTextOf(*frame, equation);
    EXPECT_NE(shown.find("Dependent Variable: Y"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Method: Least Squares"), std::string::npos) << shown;
    // The line ran once and the caret waits on a fresh line.
    EXPECT_EQ(frame->StripModel().Client().Text(), "wfcreate a 1990 2009\rseries x = @trend\r"
                                                   "series y = 2*x + @sin(x)\rls y c x\r");
    EXPECT_EQ(frame->StripModel().Client().Caret(), frame->StripModel().Client().Length());
}

TEST_F(WindowKindsTest, ShowOfAnUnestimatedEquationOpensItsWindowOnItsRepresentations) {
    Type("equation eq2");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    Type("show eq2");
    TBaseWindow* equation = WindowCaptioned("Equation: EQ2");
    ASSERT_NE(equation, nullptr) << (Shown().empty() ? "" : Shown().front());
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), frame->SubWindowOf(equation));
    EXPECT_NE(ViewOf("Equation: EQ2"), nullptr);
    // Its results cannot be shown yet: that is reported, and the window
    // shows the equation's representations in their place.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Equation estimates are not valid"});
    EXPECT_EQ(equation->GetDefaultViewCode(), 0) << "the representations";
}

TEST_F(WindowKindsTest, EstimationsOfEveryRoadShowTheirOutputInTheEquationWindow) {
    // A program's estimations, the untitled one's and a named one's, open
    // their equations' windows as a typed line does.
    const std::string program = home.Path("estimate.prg");
    std::ofstream(program) << "ls y c x(-1)\nequation eq1.ls y c x\n";
    const std::string printed = Printed([&] { Type("run \"" + program + "\""); });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(TableTextOf(*frame, WindowCaptioned("Equation: UNTITLED")).find("X(-1)"), std::string::npos);
    EXPECT_NE(TableTextOf(*frame, WindowCaptioned("Equation: EQ1")).find("Dependent Variable: Y"), std::string::npos);
    // The procedure of an equation with a window shows the new output there.
    EXPECT_EQ(Printed([this] { Type("eq1.ls y c x(-2)"); }), "");
    EXPECT_NE(TableTextOf(*frame, WindowCaptioned("Equation: EQ1")).find("X(-2)"), std::string::npos);
}

// The texts of a menu of the Qt menu bar, by its title.
std::vector<std::string> MenuTexts(QMenuBar* bar, const QString& title) {
    std::vector<std::string> texts;
    for (QAction* action : bar->actions())
        if (action->text() == title && action->menu())
            for (QAction* item : action->menu()->actions())
                if (!item->isSeparator()) texts.push_back(item->text().toStdString());
    return texts;
}

std::vector<std::string> ModelTexts(const Menu& items) {
    std::vector<std::string> texts;
    for (const MenuItem& item : items) {
        if (item.text.empty()) continue;
        std::string text = item.text;
        for (char& c : text)
            if (c == '\b') c = '\t';
        texts.push_back(text);
    }
    return texts;
}

TEST_F(WindowKindsTest, TheMenuBarFollowsTheCurrentWindow) {
    for (const char* line : {"show y", "equation eq1.ls y c x", "show eq1"}) Type(line);
    TBaseWindow* series = WindowCaptioned("Series: Y");
    TBaseWindow* equation = WindowCaptioned("Equation: EQ1");
    ASSERT_TRUE(series && equation);
    ASSERT_NE(series->GetViewMenuIndex(), equation->GetViewMenuIndex());
    for (TBaseWindow* window : {series, equation, series}) {
        SCOPED_TRACE(window->Caption());
        frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(window));
        EXPECT_EQ(frame->CurrentWindow(), window);
        const std::vector<std::string> views = MenuTexts(frame->menuBar(), "&View");
        EXPECT_FALSE(views.empty());
        EXPECT_EQ(views, ModelTexts(ObjectMenuItems(*window, ObjectMenu::kView)));
        EXPECT_EQ(MenuTexts(frame->menuBar(), "&Proc"), ModelTexts(ObjectMenuItems(*window, ObjectMenu::kProc)));
        const int object = window->GetObjectMenuIndex() == kObjectsPopup ? kMainMenuObjectsPopup
                                                                          : window->GetObjectMenuIndex();
        std::vector<std::string> objectTexts = MenuTexts(frame->menuBar(), "&Object");
        ASSERT_FALSE(objectTexts.empty());
        EXPECT_EQ(objectTexts.front(), ModelTexts(ViewEqPopup(object).items).front());
    }
}

}  // namespace
}  // namespace desktoptest
