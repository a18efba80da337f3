// The first session of a new user, worked with the mouse alone: File > Open
// a workfile, double-click a series in its window, Quick > Estimate
// Equation, an item of View > Residual Diagnostics, Proc > Forecast with
// its graph and evaluation, Quick > Graph, File > Save, then File > Exit and
// its question about the changed workfile. Every step is a menu item, a
// click or a dialog's answer; nothing is typed into the command strip. The
// saved file opens again with the objects the window listed.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "command/quit_request.h"
#include "core/lists/object_list.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "desktop/pane_views.h"
#include "desktop/qt_canvas.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "frame_fixture.h"
#include "support/build_paths.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/shell_frame.h"
#include "ui/lists/holder_window.h"
#include "ui/shell/ostrel_app.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/text/text_window.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

// The menu's item of that text without its mnemonic marks ("&Open" is
// "Open"), or null.
QAction* ItemCalled(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (action->text().remove('&').split('\t').front().trimmed() == text) return action;
    return nullptr;
}

// The names of the objects the window lists.
std::set<std::string> Listed(HolderListView* list) {
    std::set<std::string> names;
    for (int row = 0; list && row < list->count(); ++row)
        names.insert(list->item(row)->data(Qt::UserRole).toString().toStdString());
    return names;
}

// The names of the objects of the workfile file, read back by WFOPEN into
// a workfile of its own that then closes; the current one stays current.
std::set<std::string> ReadBack(const std::string& path, const std::string& scratch) {
    std::filesystem::copy_file(path, scratch, std::filesystem::copy_options::overwrite_existing);
    workfile* current = GetCurrentWorkfile();
    std::set<std::string> names;
    ExecuteCommandWindowLine(vstring(("wfopen \"" + scratch + "\"").c_str()));
    workbook* book = GetCurrentWorkbook();
    EXPECT_FALSE(ErrorPending());
    EXPECT_NE(book, current);
    workfile* page = book ? book->ActivePage() : nullptr;
    for (int k = 0; page && page->objects && k < page->objects->Count(); ++k)
        if (auto* object = dynamic_cast<nobject*>(page->objects->At(k)); object && object->GetNameChars()[0] != '&')
            names.insert(object->GetNameChars());
    if (book && book != current) ExecuteCommandWindowLine(vstring("wfclose"));
    SetCurrentWorkfile(current);
    return names;
}

bool Changed(workbook* book) {
    bool changed = book->changed != 0;
    for (int page = 0; page < book->PageCount(); ++page) changed = changed || book->PageAt(page)->changed != 0;
    return changed;
}

class MouseSessionTest : public FrameTest {
protected:
    void SetUp() override {
        QtApp();
        screen.emplace();
        FrameTest::SetUp();
        frame->resize(1280, 800);
        // Every dialog the session meets has its answer here, by its
        // template name; any other is a failure.
        frame->Dialogs().SetShownCallback([this](QDialog& shown, const std::string& name) {
            asked.push_back(name);
            auto found = answers.find(name);
            if (found == answers.end()) {
                ADD_FAILURE() << "unexpected dialog " << name;
                return shown.reject();
            }
            found->second(shown);
        });
    }
    void TearDown() override {
        // After a quit the frame forgot its command window, which the strip
        // still owns: the fixture's closing must leave it.
        if (TheOstrelApp().QuitPosted()) TheFrame().commandWindow = &frame->StripModel().Window();
        FrameTest::TearDown();
        CancelQuitRequest();
        TheOstrelApp().Reset();
        ResetFrame();
        screen.reset();
    }

    // Opens the menu bar's menus along the path and triggers the last
    // item, as a click on it does.
    void Pick(const std::vector<QString>& path) {
        QList<QAction*> actions = frame->menuBar()->actions();
        for (size_t step = 0; step < path.size(); ++step) {
            QAction* action = ItemCalled(actions, path[step]);
            if (!action) {
                std::string there;
                for (QAction* item : actions) there += " [" + item->text().toStdString() + "]";
                FAIL() << "no menu item " << path[step].toStdString() << " among" << there;
            }
            if (step + 1 == path.size()) {
                action->trigger();
                QApplication::processEvents();
                return;
            }
            ASSERT_NE(action->menu(), nullptr) << path[step].toStdString() << " opens no menu";
            emit action->menu()->aboutToShow();
            actions = action->menu()->actions();
        }
    }
    // The first of the paths whose items are all there (the captions a
    // user reads, else the keyword items the menus showed before them).
    void PickOneOf(const std::vector<std::vector<QString>>& paths) {
        for (const std::vector<QString>& path : paths) {
            QList<QAction*> actions = frame->menuBar()->actions();
            bool there = true;
            for (size_t step = 0; step < path.size() && there; ++step) {
                QAction* action = ItemCalled(actions, path[step]);
                there = action && (step + 1 == path.size() || action->menu());
                if (there && step + 1 < path.size()) {
                    emit action->menu()->aboutToShow();
                    actions = action->menu()->actions();
                }
            }
            if (there) return Pick(path);
        }
        Pick(paths.front());
    }
    static void Press(QDialog& shown, int id) {
        auto* button = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id)));
        if (!button) {
            ADD_FAILURE() << "no button " << id;
            return shown.reject();
        }
        button->click();
    }
    static void Tick(QDialog& shown, const QString& text) {
        for (QCheckBox* box : shown.findChildren<QCheckBox*>())
            if (box->text().remove('&').startsWith(text)) {
                if (!box->isChecked()) box->click();
                return;
            }
        ADD_FAILURE() << "no check box " << text.toStdString();
    }
    // The shown window whose caption starts so, with its sub-window.
    QMdiSubWindow* Shows(const std::string& caption) {
        QApplication::processEvents();
        TBaseWindow* window = WindowCaptioned(caption);
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        EXPECT_TRUE(sub && sub->isVisible() && sub->widget()) << "no window " << caption;
        return sub;
    }
    std::string ViewOf(const std::string& caption) {
        std::string text;
        TBaseWindow* window = WindowCaptioned(caption);
        const bool read = window && WindowViewText(*window, &text);
        // A view that reads as no text (a graph) leaves its error behind.
        ClearError();
        return read ? text : "";
    }

    std::optional<ScopedQtScreenMetrics> screen;
    std::map<std::string, std::function<void(QDialog&)>> answers;
    std::vector<std::string> asked;
};

TEST_F(MouseSessionTest, AFirstSessionWithTheMouseSavesTheWorkAndLeavesAfterTheQuestion) {
    // The data: a workfile file made beforehand, as a user would be given.
    const std::string path = home.Root() + "/first.wf1";
    for (const std::string& line : {std::string("wfcreate q 1990q1 2009q4"), std::string("rndseed 7"),
                                    std::string("series x = nrnd"), std::string("series y = 1 + 2 * x + nrnd"),
                                    "wfsave(2) \"" + path + "\"", std::string("wfclose")})
        ExecuteCommandWindowLine(vstring(line.c_str()));
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(OpenWorkbookCount(), 0);

    // File > Open > Ostrel Workfile: the file dialog takes the path.
    answers["FOpen95"] = [&](QDialog& shown) {
        auto* file = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(kFileNameEdit)));
        ASSERT_NE(file, nullptr);
        file->setText(QString::fromStdString(path));
        Press(shown, kIdOk);
    };
    Pick({"File", "Open", "Ostrel Workfile..."});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    QMdiSubWindow* workfileWindow = Shows("Workfile: FIRST");
    ASSERT_NE(workfileWindow, nullptr);
    auto* list = workfileWindow->widget()->findChild<HolderListView*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Listed(list), (std::set<std::string>{"C", "RESID", "X", "Y"}));

    // Double-click the series X.
    ASSERT_TRUE(DoubleClickListed(list, "X"));
    ASSERT_NE(Shows("Series: X"), nullptr);

    // Quick > Estimate Equation, the regression written into its dialog.
    answers["Equation Estimation"] = [](QDialog& shown) {
        auto* edit = shown.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("y c x");
        Press(shown, kIdOk);
    };
    Pick({"Quick", "Estimate Equation..."});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(Shows("Equation: UNTITLED"), nullptr);
    EXPECT_NE(ViewOf("Equation: UNTITLED").find("Dependent Variable: Y"), std::string::npos);

    // Object > Name: the equation is named EQ1.
    answers["OBJ_NAME"] = [](QDialog& shown) {
        auto* edit = shown.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("eq1");
        Press(shown, kIdOk);
    };
    Pick({"Object", "Name..."});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(Shows("Equation: EQ1"), nullptr);

    // The correlogram typed with its lag count shows in the equation's
    // window, four lags of it.
    Type("eq1.correl(4)");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    const std::string typed = ViewOf("Equation: EQ1");
    EXPECT_NE(typed.find("Correlogram of Residuals"), std::string::npos) << typed;
    EXPECT_NE(typed.find(" 4 "), std::string::npos) << typed;
    EXPECT_EQ(typed.find(" 5 "), std::string::npos) << typed;
    Type("eq1.output");
    ASSERT_NE(ViewOf("Equation: EQ1").find("Dependent Variable: Y"), std::string::npos);

    // View > Residual Diagnostics > Correlogram - Q-statistics, the lags
    // taken as offered: the window shows the correlogram.
    answers["LagSpec"] = [](QDialog& shown) { Press(shown, kIdOk); };
    asked.clear();
    PickOneOf({{"View", "Residual Diagnostics", "Correlogram - Q-statistics..."}, {"View", "Ident"}});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(asked, std::vector<std::string>{"LagSpec"});
    const std::string picked = ViewOf("Equation: EQ1");
    EXPECT_NE(picked.find("Correlogram of Residuals"), std::string::npos) << picked;
    EXPECT_NE(picked.find("Q-Stat"), std::string::npos) << picked;

    // Proc > Forecast with its graph and its evaluation.
    answers["EQ_FORECAST_SIMPLE"] = [](QDialog& shown) {
        Tick(shown, "Forecast graph");
        Tick(shown, "Forecast evaluation");
        Press(shown, kIdOk);
    };
    PickOneOf({{"Proc", "Forecast..."}, {"Proc", "Forecast"}});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    QMdiSubWindow* equationWindow = Shows("Equation: EQ1");
    ASSERT_NE(equationWindow, nullptr);
    QWidget* forecastView = equationWindow->widget()->findChild<QWidget*>("pane-view");
    EXPECT_NE(dynamic_cast<GraphPaneView*>(forecastView), nullptr) << "the forecast's graph shows in the window";

    // Quick > Graph of X and Y, its options taken as offered.
    answers["SeriesList"] = [](QDialog& shown) {
        auto* edit = shown.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("x y");
        Press(shown, kIdOk);
    };
    answers["Graph Options"] = [](QDialog& shown) { Press(shown, kIdOk); };
    Pick({"Quick", "Graph ..."});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(Shows("Graph: UNTITLED"), nullptr);

    // File > Save: the workfile goes back to its file; only the save's
    // options are shown.
    answers["WF_SAVEOPT"] = [](QDialog& shown) { Press(shown, kIdOk); };
    asked.clear();
    const auto before = std::filesystem::last_write_time(path);
    Pick({"File", "Save"});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(asked, std::vector<std::string>{"WF_SAVEOPT"});
    EXPECT_GT(std::filesystem::last_write_time(path), before);
    const std::set<std::string> saved = Listed(list);
    EXPECT_EQ(saved, (std::set<std::string>{"C", "EQ1", "RESID", "X", "Y", "YF"}));
    // The file holds what the window lists.
    EXPECT_EQ(ReadBack(path, home.Root() + "/read_back.wf1"), saved);
    workbook* book = GetCurrentWorkbook();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(Changed(book));

    // A change after the save: Quick > Generate Series.
    answers["Genr"] = [](QDialog& shown) {
        auto* edit = shown.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("z = y - x");
        Press(shown, kIdOk);
    };
    Pick({"Quick", "Generate Series..."});
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    std::set<std::string> changed = saved;
    changed.insert("Z");
    EXPECT_EQ(Listed(list), changed);

    // File > Exit asks about the changed workfile. Cancel: the session goes
    // on, nothing saved.
    std::string question;
    int answer = kIdCancel;
    answers["MSG_EXCLAMATION_YNC"] = [&](QDialog& shown) {
        for (QLabel* label : shown.findChildren<QLabel*>())
            if (label->text().contains("changed")) question = label->text().toStdString();
        Press(shown, answer);
    };
    asked.clear();
    Pick({"File", "Exit"});
    TheOstrelApp().OnIdle(0);
    EXPECT_FALSE(TheOstrelApp().QuitPosted()) << "Cancel keeps the session";
    EXPECT_EQ(asked, std::vector<std::string>{"MSG_EXCLAMATION_YNC"});
    EXPECT_NE(question.find("FIRST"), std::string::npos) << question;
    EXPECT_NE(Shows("Workfile: FIRST"), nullptr);

    // Yes: saved to its file, and the program ends (after which nothing
    // runs: the runtime has let its resources go).
    answer = kIdYes;
    asked.clear();
    const auto exitBefore = std::filesystem::last_write_time(path);
    Pick({"File", "Exit"});
    TheOstrelApp().OnIdle(0);
    EXPECT_TRUE(TheOstrelApp().QuitPosted());
    EXPECT_EQ(asked, (std::vector<std::string>{"MSG_EXCLAMATION_YNC", "WF_SAVEOPT"}));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_GT(std::filesystem::last_write_time(path), exitBefore);
    ASSERT_EQ(OpenWorkbookCount(), 1);
    EXPECT_FALSE(Changed(OpenWorkbookAt(0))) << "the changes went to the file";
}

// File > Exit asks about each changed workfile in turn and does what each
// answer says: No leaves that one unsaved and asks about the next, Yes saves
// it to its own file, Cancel keeps the session (what was saved stays saved).
TEST_F(MouseSessionTest, ExitAsksAboutEachChangedWorkfileAndHonoursEachAnswer) {
    const std::string first = home.Root() + "/one.wf1";
    const std::string second = home.Root() + "/two.wf1";
    for (const std::string& path : {first, second}) {
        for (const std::string& line : {std::string("wfcreate a 1990 1999"), std::string("series x = @trend"),
                                        "wfsave(2) \"" + path + "\"", std::string("wfclose")})
            ExecuteCommandWindowLine(vstring(line.c_str()));
        Type("wfopen \"" + path + "\"");
    }
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_EQ(OpenWorkbookCount(), 2);
    std::vector<int> buttons;
    answers["MSG_EXCLAMATION_YNC"] = [&](QDialog& shown) {
        ASSERT_FALSE(buttons.empty()) << "asked once too often";
        const int button = buttons.front();
        buttons.erase(buttons.begin());
        Press(shown, button);
    };
    answers["WF_SAVEOPT"] = [](QDialog& shown) { Press(shown, kIdOk); };
    const struct {
        std::vector<int> answers;
        bool firstSaved, secondSaved, leaves;
    } cases[] = {
        {{kIdCancel}, false, false, false},
        {{kIdNo, kIdCancel}, false, false, false},
        {{kIdYes, kIdCancel}, true, false, false},
        {{kIdNo, kIdYes}, false, true, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answers " << c.answers.size() << " first " << c.answers.front());
        // Both workfiles change.
        for (int index = 0; index < OpenWorkbookCount(); ++index) {
            SetCurrentWorkfile(OpenWorkbookAt(index));
            Type("series k" + std::to_string(++round) + " = 1");
        }
        const auto firstBefore = std::filesystem::last_write_time(first);
        const auto secondBefore = std::filesystem::last_write_time(second);
        buttons = c.answers;
        ASSERT_TRUE(frame->RunMenu(24310));
        TheOstrelApp().OnIdle(0);
        EXPECT_TRUE(buttons.empty()) << "each answer was asked for";
        EXPECT_EQ(TheOstrelApp().QuitPosted(), c.leaves);
        EXPECT_EQ(std::filesystem::last_write_time(first) > firstBefore, c.firstSaved);
        EXPECT_EQ(std::filesystem::last_write_time(second) > secondBefore, c.secondSaved);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        if (c.leaves) break;
        EXPECT_NE(WindowCaptioned("Workfile: ONE"), nullptr) << "the session goes on";
    }
}

}  // namespace
}  // namespace desktoptest
