// Every button of every kind of window's button bar does something a user
// sees, as its command does typed: its menu drops down, its dialog asks, a
// new window opens, or the window shows another view or layout. Each
// button is clicked with the mouse on the window as it first opened.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "desktop/desktop_frame.h"
#include "desktop/edit_view.h"
#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/dialog.h"
#include "ui/kit/sub_window.h"
#include "ui/text/edit_client.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

constexpr int kFreezeOutput = 418;
constexpr int kGraphRemove = 475;

class ButtonBarsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->resize(1280, 800);
        // Every dialog is recorded and cancelled.
        frame->Dialogs().SetShownCallback([this](QDialog& shown, const std::string& name) {
            dialogs.push_back(name);
            shown.reject();
        });
        for (const char* line : {"wfcreate(wf=bars) a 1970 2009", "rndseed 5", "series x = nrnd",
                                 "series y = 1 + 2*x + nrnd", "equation eq01.ls y c x", "group g x y",
                                 "graph gr.line x", "freeze(tab1) eq01.output", "text notes",
                                 "tab1.comment(b2) \"a note\"", "spool sp", "sp.append tab1",
                                 "sp.comment tab1 \"a note\"", "sp.displayname tab1 \"Output\""})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        Settle();
    }

    static void Settle() {
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // What a user could see of the frame and the window: the windows open,
    // the window's caption, view and layout.
    struct Seen {
        int windows = 0;
        std::string caption;
        const void* view = nullptr;
        const void* body = nullptr;
        bool details = false;
        // The window's picture, the status line and the clipboard's text.
        QImage picture;
        QString status;
        QString clipboard;
        // Modeless windows over the frame (Find and Replace).
        int shownWindows = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen Look(TBaseWindow* window) {
        Seen seen;
        seen.windows = OpenWindowCount();
        if (!IsOpenWindow(window)) return seen;
        seen.caption = window->Caption();
        seen.view = window->Pane() ? static_cast<const void*>(window->Pane()->View()) : nullptr;
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        seen.body = sub ? sub->widget() : nullptr;
        if (auto* list = sub ? sub->widget()->findChild<HolderListView*>() : nullptr) seen.details = list->ShowsDetails();
        if (sub) seen.picture = sub->grab().toImage();
        seen.status = frame->StatusText();
        seen.clipboard = QGuiApplication::clipboard()->text();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != frame.get() && !qobject_cast<QMenu*>(top)) ++seen.shownWindows;
        return seen;
    }

    // The windows a click opened go again, without a question.
    void CloseWindowsBeyond(const std::set<TBaseWindow*>& before) {
        for (int index = OpenWindowCount() - 1; index >= 0; --index)
            if (index < OpenWindowCount() && !before.count(OpenWindowAt(index))) OpenWindowAt(index)->DestroyAndUnregister();
        Settle();
    }

    std::set<TBaseWindow*> OpenWindows() const {
        std::set<TBaseWindow*> open;
        for (int index = 0; index < OpenWindowCount(); ++index) open.insert(OpenWindowAt(index));
        return open;
    }

    std::vector<std::string> dialogs;
};

struct BarCase {
    const char* shows;    // the line that opens the window on its first view
    const char* caption;  // the start of its caption
};

TEST_F(ButtonBarsTest, EveryButtonOfEveryKindDoesWhatItSays) {
    const BarCase cases[] = {
        {"show x", "Series: X"},    {"show g", "Group: G"},         {"show eq01", "Equation: EQ01"},
        {"show gr", "Graph: GR"},   {"show tab1", "Table: TAB1"},   {"show notes", "Text: NOTES"},
        {"show sp", "Spool: SP"},   {"show bars", "Workfile: BARS"},
    };
    for (const BarCase& c : cases) {
        Type(c.shows);
        Settle();
        TBaseWindow* window = WindowCaptioned(c.caption);
        ASSERT_NE(window, nullptr) << c.caption;
        std::vector<int> ids;
        for (const auto& control : window->BarControls())
            if (control->kind == BarControl::kButton) ids.push_back(control->id);
        ASSERT_FALSE(ids.empty()) << c.caption << " has no bar";
        const std::set<TBaseWindow*> before = OpenWindows();
        for (int id : ids) {
            // Remove acts on what is selected in the graph, and nothing is.
            if (id == kGraphRemove) continue;
            // Each button on the window as it first showed.
            Type(c.shows);
            Settle();
            window = WindowCaptioned(c.caption);
            ASSERT_NE(window, nullptr) << c.caption;
            QMdiSubWindow* sub = frame->SubWindowOf(window);
            ASSERT_NE(sub, nullptr) << c.caption;
            auto* button = sub->findChild<QPushButton*>(QString("bar-button-%1").arg(id));
            ASSERT_NE(button, nullptr) << c.caption << " button " << id;
            const std::string caption = button->text().toStdString();
            // A text's edit buttons work on its selection.
            if (auto* text = sub->findChild<EditClientView*>(); text && text->Client()) {
                if (text->Client()->Length() == 0) {
                    text->setFocus();
                    QTest::keyClicks(text, "Some words");
                }
                text->Client()->SelectAll();
            }
            if (auto* graph = sub->findChild<GraphPaneView*>()) graph->SetRenderOnPaint(true);
            // What another program copied, for Paste.
            QGuiApplication::clipboard()->setText("pasted");
            const Seen was = Look(window);
            dialogs.clear();
            Shown().clear();
            QTest::mouseClick(button, Qt::LeftButton);
            Settle();
            QMenu* menu = frame->ShownMenu();
            const bool menuShown = menu && menu->isVisible() && !menu->actions().isEmpty();
            if (menu) menu->close();
            const bool changed = !(Look(window) == was);
            // A modeless dialog the button opened goes.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && qobject_cast<QDialog*>(top)) top->close();
            for (const std::string& message : Shown())
                EXPECT_EQ(message.find("not available"), std::string::npos)
                    << c.caption << " " << caption << ": " << message;
            EXPECT_TRUE(menuShown || changed || !dialogs.empty() || !Shown().empty())
                << c.caption << ": the button " << caption << " (" << id << ") did nothing";
            CloseWindowsBeyond(before);
        }
    }
}

// Freeze, from the bar and from Object > Freeze Output, opens what the
// window shows in an untitled window of its own, as a typed FREEZE does.
TEST_F(ButtonBarsTest, FreezeOpensTheViewFrozenInAnUntitledWindow) {
    const BarCase cases[] = {{"show eq01", "Equation: EQ01"}, {"show x", "Series: X"}, {"show g", "Group: G"}};
    for (const BarCase& c : cases) {
        for (bool fromMenu : {false, true}) {
            Type(c.shows);
            Settle();
            TBaseWindow* window = WindowCaptioned(c.caption);
            ASSERT_NE(window, nullptr);
            const std::set<TBaseWindow*> before = OpenWindows();
            if (fromMenu) {
                ASSERT_TRUE(frame->RunMenu(kFreezeOutput));
            } else {
                auto* button = frame->SubWindowOf(window)->findChild<QPushButton*>("bar-button-418");
                ASSERT_NE(button, nullptr) << c.caption;
                QTest::mouseClick(button, Qt::LeftButton);
            }
            Settle();
            TBaseWindow* frozen = WindowCaptioned("Table: UNTITLED");
            ASSERT_NE(frozen, nullptr) << c.caption << (fromMenu ? " by the menu" : " by the button");
            EXPECT_FALSE(before.count(frozen));
            ASSERT_NE(frame->SubWindowOf(frozen), nullptr);
            EXPECT_TRUE(frame->SubWindowOf(frozen)->isVisible());
            // The frozen table holds the view's text.
            std::string shown, copy;
            ASSERT_TRUE(WindowViewText(*window, &shown));
            ASSERT_TRUE(WindowViewText(*frozen, &copy));
            const std::string first = shown.substr(0, shown.find('\n'));
            EXPECT_NE(copy.find(first), std::string::npos) << first << "\n---\n" << copy;
            EXPECT_TRUE(Shown().empty()) << Shown().front();
            CloseWindowsBeyond(before);
        }
    }
}

// The workfile window's View and Proc buttons drop its menus down, and
// Proc's Structure/Resize asks for the page's structure.
TEST_F(ButtonBarsTest, TheWorkfileWindowsViewAndProcButtonsDropTheirMenus) {
    Type("show bars");
    Settle();
    TBaseWindow* window = WindowCaptioned("Workfile: BARS");
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    auto items = [this](int id, QMdiSubWindow* in) {
        std::vector<std::string> texts;
        QTest::mouseClick(in->findChild<QPushButton*>(QString("bar-button-%1").arg(id)), Qt::LeftButton);
        QMenu* menu = frame->ShownMenu();
        if (menu)
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) texts.push_back(action->text().remove('&').toStdString());
        return texts;
    };
    const std::vector<std::string> view = items(471, sub);
    EXPECT_NE(std::find(view.begin(), view.end(), "Details +/-"), view.end());
    if (frame->ShownMenu()) frame->ShownMenu()->close();
    const std::vector<std::string> proc = items(1236, sub);
    ASSERT_NE(std::find(proc.begin(), proc.end(), "Structure/Resize Current Page..."), proc.end());
    QMenu* menu = frame->ShownMenu();
    QAction* structure = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove('&') == "Structure/Resize Current Page...") structure = action;
    dialogs.clear();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(structure).center());
    Settle();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "WF_STRUCT_COMB");
    // The main menu's Proc has it too while the workfile window is current.
    bool inMainMenu = false;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && top->text().remove('&') == "Proc")
            for (QAction* action : top->menu()->actions())
                inMainMenu = inMainMenu || action->text().remove('&') == "Structure/Resize Current Page...";
    EXPECT_TRUE(inMainMenu);
}

// Edit > Copy of a graph puts its picture on the clipboard.
TEST_F(ButtonBarsTest, CopyingAGraphPutsItsPictureOnTheClipboard) {
    Type("show gr");
    Settle();
    TBaseWindow* window = WindowCaptioned("Graph: GR");
    ASSERT_NE(window, nullptr);
    auto* view = frame->SubWindowOf(window)->findChild<GraphPaneView*>();
    ASSERT_NE(view, nullptr);
    view->SetRenderOnPaint(true);
    view->grab();
    QGuiApplication::clipboard()->clear();
    // The copy's options are asked for: OK takes them.
    frame->Dialogs().SetShownCallback([this](QDialog& shown, const std::string& name) {
        dialogs.push_back(name);
        if (auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)))) return ok->click();
        shown.reject();
    });
    ASSERT_TRUE(frame->RunMenu(24323));
    Settle();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage()) << "formats: " << data->formats().join(", ").toStdString();
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    EXPECT_GT(picture.width(), 50);
    EXPECT_GT(picture.height(), 50);
}

}  // namespace
}  // namespace desktoptest
