// Object windows' button bars and their View, Proc and Object menus as a
// user works them: every bar shows its kind's buttons with their captions
// whole, the View and Proc buttons and menus list the object's views and
// procedures and each item reaches its view or its dialog, the right button
// gives the window's menu, and a procedure's view opens the object's window.
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/object_menus.h"
#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/shell/object_popups.h"

namespace desktoptest {
namespace {

// SetUp makes a workfile with two series and an estimated equation, whose output window is open
// before a test's first line. The tests then type a command, find the window by its caption, and
// compare what the Qt menus, buttons and panes show with expected words or with the menu model
// behind them. The lookup helpers accept a missing window or menu and give null or an empty
// string, so the failure appears at the test's own assertion. Menus have to be looked up again
// after the current window changes, because the bar's menus are replaced.
class ObjectMenusTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The sine term keeps y from being an exact line in x, so the regression leaves residuals
        // for the diagnostic views to work on.
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "equation eq1.ls y c x"})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }
    QWidget* BodyOf(TBaseWindow* window) {
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        return sub ? sub->widget() : nullptr;
    }
    // The id is part of the widget's name: 471 finds "bar-button-471" within this window's body,
    // so the same id in another window's bar is not mistaken for it.
    QPushButton* Button(TBaseWindow* window, int id) {
        QWidget* body = BodyOf(window);
        return body ? body->findChild<QPushButton*>(QString("bar-button-%1").arg(id)) : nullptr;
    }
    // The text must match in full, with its ampersand and dots: "&Forecast..." is found,
    // "Forecast" is not. Sub-menus are not searched; pass the sub-menu itself to reach its items.
    static QAction* Item(QMenu* menu, const std::string& text) {
        if (!menu) return nullptr;
        for (QAction* action : menu->actions())
            if (action->text().toStdString() == text) return action;
        return nullptr;
    }
    // Don't keep the result across a change of current window: the menu may be deleted once the
    // bar has taken new ones.
    QMenu* BarMenu(const QString& title) {
        for (QAction* action : frame->menuBar()->actions())
            if (action->text() == title) return action->menu();
        return nullptr;
    }
    // The words of the view the window shows now.
    static std::string ViewText(TBaseWindow* window) {
        std::string text;
        // A view that can't be read as text gives the same empty string as a missing window, so a
        // search for an expected word fails in either case.
        return window && WindowViewText(*window, &text) ? text : "";
    }
};

// The captions come in the order of the bar's child buttons, and the caller compares the whole
// list, so a button moved, added or dropped fails as well as one renamed.
std::vector<std::string> Captions(QWidget* body) {
    std::vector<std::string> captions;
    QWidget* bar = body ? body->findChild<QWidget*>("button-bar") : nullptr;
    if (!bar) return captions;
    for (QPushButton* button : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        captions.push_back(button->text().toStdString());
    return captions;
}

TEST_F(ObjectMenusTest, EachObjectWindowShowsItsKindsButtonBarWithWholeCaptions) {
    struct Case {
        const char* line;
        const char* caption;
        std::vector<std::string> buttons;
    } cases[] = {
        {"show x", "Series: X",
         {"View", "Proc", "Object", "Properties", "Print", "Name", "Freeze", "Sample", "Genr", "Sheet", "Graph", "Stats",
          "Ident"}},
        {"show eq1", "Equation: EQ1",
         {"View", "Proc", "Object", "Print", "Name", "Freeze", "Estimate", "Forecast", "Stats", "Resids"}},
        {"show x y", "Group: UNTITLED", {"View", "Proc", "Object", "Print", "Name", "Freeze", "Sample", "Sheet", "Stats", "Spec"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Type(c.line);
        TBaseWindow* window = WindowCaptioned(c.caption);
        ASSERT_NE(window, nullptr);
        QWidget* body = BodyOf(window);
        EXPECT_EQ(Captions(body), c.buttons);
        // No caption is cut: each button is wider than its text.
        for (QPushButton* button : body->findChild<QWidget*>("button-bar")->findChildren<QPushButton*>())
            EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->text().toStdString();
    }
}

TEST_F(ObjectMenusTest, TheViewButtonAndTheViewMenuListTheViewsAndAnItemShowsItsView) {
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    // The window has to start on the estimation output; otherwise the change to Representations
    // below would prove nothing.
    ASSERT_NE(ViewText(window).find("Dependent Variable: Y"), std::string::npos);
    // The menu bar's View menu and the View button's drop-down are one list.
    QMenu* viewMenu = BarMenu("&View");
    ASSERT_NE(viewMenu, nullptr);
    ASSERT_NE(Item(viewMenu, "&Representations"), nullptr);
    ASSERT_NE(Item(viewMenu, "Coefficient &Covariance Matrix"), nullptr);
    EXPECT_EQ(Item(viewMenu, "Specify/&Estimate..."), nullptr) << "estimation is a procedure";
    QPushButton* view = Button(window, 471);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton);
    QMenu* dropped = frame->ShownMenu();
    ASSERT_NE(dropped, nullptr);
    // The two menus are compared by their number of entries, separators included, and not text by
    // text.
    ASSERT_EQ(dropped->actions().size(), viewMenu->actions().size());
    // Representations shows the estimation command in the same window.
    Item(dropped, "&Representations")->trigger();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    const std::string shown = ViewText(window);
    EXPECT_NE(shown.find("Estimation Command"), std::string::npos) << shown;
    // The view replaced the old one in place: the equation's window is still the current one.
    EXPECT_EQ(frame->CurrentWindow(), window);
}

TEST_F(ObjectMenusTest, AProcedureItemOpensItsDialogAsAUserIsAsked) {
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    std::vector<std::string> asked;
    // The callback notes each dialog's name and cancels it, so the command ends without a forecast
    // being made.
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        shown.reject();
    });
    QPushButton* proc = Button(window, 1236);
    ASSERT_NE(proc, nullptr);
    QTest::mouseClick(proc, Qt::LeftButton);
    // The menu exists as the shown one only after the click on the Proc button, so it is fetched
    // here and not earlier.
    QAction* forecast = Item(frame->ShownMenu(), "&Forecast...");
    ASSERT_NE(forecast, nullptr);
    forecast->trigger();
    // A menu's command is interactive: the dialog asks, and Cancel leaves
    // no "batch mode" error behind.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(ObjectMenusTest, TheObjectButtonAndTheRightButtonGiveTheWindowsMenus) {
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(Button(window, 274), Qt::LeftButton);
    ASSERT_NE(frame->ShownMenu(), nullptr);
    EXPECT_NE(Item(frame->ShownMenu(), "Freeze &Output"), nullptr);
    // The Object button's menu is closed before the right button is tried, so that the menu read
    // next is the one the right button brought.
    frame->ShownMenu()->close();
    // The right button over the table: the View and Proc menus and the
    // Object menu's items.
    QWidget* view = BodyOf(window)->findChild<QWidget*>("pane-view");
    ASSERT_NE(dynamic_cast<TablePaneView*>(view), nullptr);
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(20, 20));
    // The request is emitted by hand at the point of the click; the test does not count on the
    // simulated press and release to raise it.
    emit view->customContextMenuRequested(QPoint(20, 20));
    QMenu* menu = frame->ShownMenu();
    ASSERT_NE(menu, nullptr);
    QAction* views = Item(menu, "&View");
    ASSERT_TRUE(views && views->menu());
    ASSERT_NE(Item(views->menu(), "Coefficient &Covariance Matrix"), nullptr);
    ASSERT_NE(Item(menu, "&Proc"), nullptr);
    EXPECT_NE(Item(menu, "&Name..."), nullptr);
    // An item inside the context menu's View sub-menu must act on the window that was clicked,
    // which is why that window's text is read afterwards.
    Item(views->menu(), "Coefficient &Covariance Matrix")->trigger();
    EXPECT_NE(ViewText(window).find("Coefficient Covariance"), std::string::npos) << ViewText(window);
}

TEST_F(ObjectMenusTest, AForecastsViewsOpenTheEquationsWindowOrShowInIt) {
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr) << "the estimation showed its output";
    // This closes the window that the estimation in SetUp opened. The pointer must not be used
    // after this until it is looked up again below.
    window->DestroyAndUnregister();
    ASSERT_EQ(WindowCaptioned("Equation: EQ1"), nullptr);
    // Without a window the evaluation opens one; with it, the graph shows
    // there.
    Type("eq1.forecast(e) yf");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr) << "the procedure's view shows in the equation's window";
    EXPECT_NE(ViewText(window).find("Root Mean Squared Error"), std::string::npos) << ViewText(window);
    Type("eq1.forecast(g) yf");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // The same pointer as before means that the graph went into the open window and no second one
    // was made for the equation.
    EXPECT_EQ(WindowCaptioned("Equation: EQ1"), window);
    // The pane is looked up again by its name, because a text view and a graph are shown by
    // different widget classes.
    QWidget* view = BodyOf(window)->findChild<QWidget*>("pane-view");
    EXPECT_NE(dynamic_cast<GraphPaneView*>(view), nullptr) << (view ? view->metaObject()->className() : "none");
}

// A menu's items as a user reads them, a sub-menu's as "Sub/Item"; the
// keyword items with the word each runs.
struct ReadItems {
    // A sub-menu adds its own caption as well as its items, so a "Gr&aph" popup holding "&Scatter"
    // gives "Gr&aph" and then "Gr&aph/&Scatter".
    std::vector<std::string> texts;
    // Items of other kinds add a text but no word, so this list can be shorter than texts and the
    // two don't match by position.
    std::vector<std::string> words;
};

// Walks the menu depth first and appends to read, so callers pass a fresh ReadItems for each menu.
// The prefix grows by one caption and a slash at each level.
void Read(TBaseWindow& window, const Menu& menu, const std::string& prefix, ReadItems& read) {
    for (const MenuItem& item : menu) {
        // An item without text is a separator; leaving it out lets the lists be compared by
        // captions alone.
        if (item.text.empty()) continue;
        read.texts.push_back(prefix + item.text);
        if (item.popup) Read(window, item.items, prefix + item.text + "/", read);
        else if (IsKeywordItem(item.id)) read.words.push_back(KeywordItemWord(window, item.id));
    }
}

TEST_F(ObjectMenusTest, TheViewAndProcItemsShowTheCaptionsAUserReadsNeverTheKeywords) {
    // The series z and w go into the VAR. The equation eq2 is declared but not estimated, for the
    // case below that expects an unestimated equation's short menus.
    for (const char* line : {"series z = @sin(x*x/9)", "series w = @cos(x*x/13)", "var v1.ls 1 2 z w",
                             "equation eq2", "matrix(3, 2) m1 = 1"})
        Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    struct Case {
        const char* line;
        const char* caption;
        ClassDescriptorKind kind;
        // These are captions that must be there, not the full menus: further items don't fail the
        // test.
        std::vector<std::string> views, procs;
        // What a menu built from the bare keywords showed, and the items of
        // other estimation methods.
        std::vector<std::string> absent;
    } cases[] = {
        {"show x", "Series: X", kClassSeries,
         {"&Unit Root Test...", "Co&rrelogram...", "Simple H&ypothesis Tests", "&Label"},
         {"&Generate by Equation...", "Hodrick-Prescott &Filter...", "Census X12..."},
         {"&Adf", "&Teststat", "&Hpf", "&Sheet"}},
        {"show eq1", "Equation: EQ1", kClassEquation,
         {"&Estimation Output", "Residual Diagnostics/&Histogram - Normality Test",
          "Stability Diagnostics/&Ramsey RESET Test...", "Coefficient Diagnostics/&Wald Test - Coefficient Restrictions...",
          "&Label"},
         {"Specify/&Estimate...", "&Forecast...", "Make &Model"},
         {"&Results", "&Ident", "&Tsls", "&Makeresid", "&Test", "E&xpectation-Prediction Table...",
          "&Quantile Process", "Make &GARCH Variance Series..."}},
        // Before its estimation an equation has only its specification.
        {"eq2.spec", "Equation: EQ2", kClassEquation, {"&Representations", "&Label"}, {"Specify/&Estimate..."},
         {"&Estimation Output", "&Forecast...", "Residual Diagnostics"}},
        {"show x y", "Group: UNTITLED", kClassGroup,
         {"&Spreadsheet", "Co&rrelation Matrix", "Gr&aph/&Scatter", "D&escriptive Stats/&Common Sample"},
         {"&Sort Series...", "&Resample..."},
         {"&Scat", "&Setjust", "&Cause"}},
        {"show m1", "Matrix: M1", kClassMatrix, {"&Spreadsheet", "&Graph/&Line", "&Descriptive Stats"}, {},
         {"&Table", "&Line", "&Fill"}},
        {"show v1", "Var: V1", kClassVar,
         {"&Estimation Output", "Lag Structure/&AR Roots Table", "&Impulse Responses..."},
         {"&Estimate...", "Make &Model"},
         {"&Arroots", "&Cleartext", "&Ec"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Type(c.line);
        TBaseWindow* window = WindowCaptioned(c.caption);
        ASSERT_NE(window, nullptr);
        ReadItems view, proc;
        // Both menus are read from the model that belongs to this window, sub-menus included,
        // before the menu bar itself is looked at.
        Read(*window, ObjectMenuItems(*window, ObjectMenu::kView), "", view);
        Read(*window, ObjectMenuItems(*window, ObjectMenu::kProc), "", proc);
        // The whole path must be equal. For the matrix, "&Graph/&Line" is expected and "&Line" is
        // ruled out, and both hold, since the bare keyword would stand at the top level.
        auto has = [](const ReadItems& read, const std::string& text) {
            return std::find(read.texts.begin(), read.texts.end(), text) != read.texts.end();
        };
        for (const std::string& text : c.views) EXPECT_TRUE(has(view, text)) << "View: " << text;
        for (const std::string& text : c.procs) EXPECT_TRUE(has(proc, text)) << "Proc: " << text;
        for (const std::string& text : c.absent) EXPECT_FALSE(has(view, text) || has(proc, text)) << text;
        // Every item listed from the keyword table has its caption written.
        for (const ReadItems* read : {&view, &proc})
            for (const std::string& word : read->words)
                EXPECT_NE(KeywordItemCaption(c.kind, word.c_str()), nullptr) << word;
        // The bar shows the model's items: the numbered popup where it has
        // items (the terminal tracks the same one).
        if (!ViewEqPopup(window->GetViewMenuIndex()).items.empty()) {
            // Comparing the two vectors checks the order and the sub-menus too, not just that the
            // same captions occur.
            ReadItems model;
            Read(*window, ViewEqPopup(window->GetViewMenuIndex()).items, "", model);
            EXPECT_EQ(view.texts, model.texts);
        }
        ReadItems bar;
        // The bar's menu is fetched afresh for each case, as the command typed above made another
        // window current.
        QMenu* barView = BarMenu("&View");
        ASSERT_NE(barView, nullptr);
        for (QAction* action : barView->actions())
            if (!action->isSeparator()) bar.texts.push_back(action->text().toStdString());
        // Just the first level is gathered here, without Read, because the loop over the bar's
        // actions doesn't go down into sub-menus either.
        ReadItems top;
        for (const MenuItem& item : ObjectMenuItems(*window, ObjectMenu::kView))
            if (!item.text.empty()) top.texts.push_back(item.text);
        EXPECT_EQ(bar.texts, top.texts);
    }
}

TEST_F(ObjectMenusTest, ASubMenusItemAndANumberedPopupsItemShowTheirViews) {
    Type("show eq1");
    TBaseWindow* equation = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(equation, nullptr);
    QMenu* diagnostics = nullptr;
    for (QAction* action : BarMenu("&View")->actions())
        if (action->text() == "Residual Diagnostics") diagnostics = action->menu();
    ASSERT_NE(diagnostics, nullptr);
    QAction* lm = Item(diagnostics, "Serial Correlation &LM Test...");
    ASSERT_NE(lm, nullptr);
    std::vector<std::string> asked;
    // The dialog is accepted with the values it offers. One without an OK button is rejected, so
    // that it can't stay open and hold up the test.
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (ok) ok->click();
        else shown.reject();
    });
    lm->trigger();
    EXPECT_EQ(asked.size(), 1u) << "the test asks for its lags";
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(ViewText(equation).find("Breusch-Godfrey"), std::string::npos) << ViewText(equation);

    // The series' menu is its numbered popup: 1000 + the view code.
    Type("show x");
    TBaseWindow* series = WindowCaptioned("Series: X");
    ASSERT_NE(series, nullptr);
    // Looked up after the series window became current; the equation's View menu used above no
    // longer serves.
    QAction* stats = Item(BarMenu("&View"), "Stats T&able");
    ASSERT_NE(stats, nullptr);
    stats->trigger();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(ViewText(series).find("Mean"), std::string::npos) << ViewText(series);
}

TEST_F(ObjectMenusTest, TheMenuBarHoldsTheCurrentMenusAfterEverySwitchAndUnderAnOpenMenu) {
    Type("show x");
    Type("show eq1");
    Type("show x y");
    // The test guards two opposite mistakes: old menus piling up under the bar with each switch,
    // and a menu being deleted while the user has it open.
    QMdiArea* mdi = frame->MdiArea();
    // With the estimation's own window.
    ASSERT_EQ(mdi->subWindowList().size(), 4);
    // The menus the bar holds once the old ones have gone.
    auto held = [&] {
        // Objects given to deleteLater stay children until their deferred delete event is
        // delivered. Without this line, menus already discarded would still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Direct children only, so that menus nested deeper don't add to the count as the current
        // window's menus vary.
        return frame->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
    };
    // The bar's nine menus (and the overflow menu Qt keeps for itself).
    const qsizetype first = held();
    EXPECT_EQ(frame->menuBar()->actions().size(), 9);
    // Ten switches among four sub-windows go round twice and two steps further, so each window
    // becomes current at least twice and a leak of even one menu a switch would show.
    for (int turn = 0; turn < 10; ++turn) {
        mdi->activateNextSubWindow();
        EXPECT_EQ(held(), first) << "after switch " << turn + 1;
    }
    // The user holds the File menu open while the current window changes.
    QPointer<QMenu> file = BarMenu("&File");
    // The QPointer turns null if the menu is deleted, which a plain pointer could not show; the
    // later checks depend on that.
    ASSERT_TRUE(file);
    // popup returns at once, where exec would wait for the menu to close and leave no chance to
    // switch windows under it.
    file->popup(frame->mapToGlobal(QPoint(10, 10)));
    QTest::qWait(20);
    ASSERT_TRUE(file->isVisible());
    // Three steps among four sub-windows end on a different window from the one they began at, so
    // the bar is out of date when the File menu closes.
    for (int turn = 0; turn < 3; ++turn) mdi->activateNextSubWindow();
    // Any deletion already due is carried out now, while the menu is open, so that a menu deleted
    // too early is caught by the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(file) << "the open menu stays while it shows";
    EXPECT_TRUE(file->isVisible());
    file->hide();
    // Running the event loop for a moment gives the bar time to catch up after the menu has
    // closed.
    QTest::qWait(20);
    // The count is back at its starting value: the menu kept alive while open has been let go, and
    // the three switches left nothing behind.
    EXPECT_EQ(held(), first);
    // Once it closed, the bar follows the window now current.
    TBaseWindow* current = frame->CurrentWindow();
    ASSERT_NE(current, nullptr);
    // Top-level captions from the bar and from the current window's model, both without
    // separators; they must agree in order as well as in content.
    std::vector<std::string> shown, model;
    for (QAction* action : BarMenu("&View")->actions())
        if (!action->isSeparator()) shown.push_back(action->text().toStdString());
    for (const MenuItem& item : ObjectMenuItems(*current, ObjectMenu::kView))
        if (!item.text.empty()) model.push_back(item.text);
    EXPECT_EQ(shown, model);
}

}  // namespace
}  // namespace desktoptest
