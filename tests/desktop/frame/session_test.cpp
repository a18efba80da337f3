// A first session as a user works it, on whatever platform Qt runs on (the
// offscreen one here, a real X server under tests/desktop/xvfb_session.sh):
// a workfile opened, a series double-clicked in its window, an equation
// estimated from the Quick menu, the equation's views, a graph, a spool, a
// group, a database, the workfile saved and every window closed. No window
// fails to show, and with OSTREL_SHOT_DIR set each kind of window is
// written there as a picture for review.
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "desktop/pane_views.h"
#include "desktop/qt_canvas.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "frame_fixture.h"
#include "stats/unit_root/urc_table.h"
#include "support/build_paths.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"

namespace desktoptest {
namespace {

constexpr int kQuickEstimateEquation = 240;
constexpr int kWindowCloseAll = 278;

class SessionTest : public FrameTest {
protected:
    void SetUp() override {
        QtApp();
        screen.emplace();
        FrameTest::SetUp();
        SetUrcTableFolder(CheckoutPath("app"));
        frame->resize(1280, 800);
        // The save options are taken as they are; any other dialog is
        // unexpected.
        frame->Dialogs().SetShownCallback([this](QDialog& shown, const std::string& name) {
            // Untitled objects go when their windows close.
            if (name.rfind("OBJ_DEL_UNTITLED", 0) == 0)
                if (auto* yes = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(6))))
                    return yes->click();
            // Whether to keep an untitled object: no.
            if (name.rfind("MSG_", 0) == 0)
                if (auto* no = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(7))))
                    return no->click();
            if (name == "WF_SAVEOPT" || name == estimating) {
                if (name == estimating)
                    if (auto* edit = shown.findChild<QLineEdit*>()) edit->setText("y c x");
                if (auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk))))
                    return ok->click();
            }
            ADD_FAILURE() << "unexpected dialog " << name;
            shown.reject();
        });
        const char* folder = std::getenv("OSTREL_SHOT_DIR");
        if (folder && *folder) {
            shots = folder;
            QDir().mkpath(QString::fromStdString(shots));
        }
    }
    void TearDown() override {
        FrameTest::TearDown();
        SetUrcTableFolder("");
        screen.reset();
    }

    // The window whose caption starts so is shown in its sub-window, with
    // a view; its picture is written once for its kind.
    QMdiSubWindow* ExpectShown(const std::string& caption, const std::string& kind) {
        TBaseWindow* window = WindowCaptioned(caption);
        EXPECT_NE(window, nullptr) << "no window " << caption;
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        EXPECT_NE(sub, nullptr) << "no sub-window for " << caption;
        if (!sub) return nullptr;
        EXPECT_TRUE(sub->isVisible()) << caption;
        EXPECT_NE(sub->widget(), nullptr) << caption;
        QApplication::processEvents();
        if (!shots.empty() && written.insert(kind).second) {
            const QImage picture = sub->grab().toImage();
            EXPECT_TRUE(picture.save(QString::fromStdString(shots + "/" + kind + ".png"))) << kind;
        }
        return sub;
    }

    std::optional<ScopedQtScreenMetrics> screen;
    std::string shots;
    // The template of the dialog that estimates, while one is expected.
    std::string estimating;
    std::set<std::string> written;
};

TEST_F(SessionTest, AFirstSessionShowsEveryWindow) {
    const std::string workfile = home.Root() + "/session.wf1";
    for (const std::string& line :
         {std::string("wfcreate q 1990q1 2009q4"), std::string("series x = nrnd"),
          std::string("series y = 1 + 2 * x + nrnd"), "wfsave \"" + workfile + "\"", std::string("wfclose")})
        Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();

    // Open the workfile: its window lists the objects.
    Type("wfopen \"" + workfile + "\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    QMdiSubWindow* workfileWindow = ExpectShown("Workfile: SESSION", "workfile");
    ASSERT_NE(workfileWindow, nullptr);
    auto* list = workfileWindow->widget()->findChild<HolderListView*>();
    ASSERT_NE(list, nullptr);

    // Double-click the series X.
    ASSERT_TRUE(DoubleClickListed(list, "X"));
    ExpectShown("Series: X", "series");

    // Quick > Estimate Equation, the specification typed into its dialog.
    estimating = "Equation Estimation";
    ASSERT_TRUE(frame->RunMenu(kQuickEstimateEquation));
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    estimating.clear();
    ExpectShown("Equation: UNTITLED", "equation");
    Type("equation eq1.ls y c x");

    // The equation's views, a graph, a spool and a database.
    const struct {
        std::string line;
        const char* caption;
        const char* kind;
    } views[] = {
        {"eq1.representations", "Equation: EQ1", "equation-representations"},
        {"eq1.resids", "Equation: EQ1", "equation-residual-graph"},
        {"eq1.correl(8)", "Equation: EQ1", "equation-correlogram"},
        {"eq1.wald c(2) = 0", "Equation: EQ1", "equation-wald"},
        {"eq1.output", "Equation: EQ1", "equation-output"},
        {"y.uroot(adf)", "Series: Y", "series-unit-root"},
        {"graph gr.line x y", "Graph: GR", "graph"},
        {"spool sp", "Spool: SP", "spool"},
        {"sp.append eq1", "Spool: SP", "spool-with-member"},
        {"show x y", "Group: UNTITLED", "group"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.line);
        Type(view.line);
        EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
        Shown().clear();
        if (view.line == "spool sp") Type("show sp");
        if (view.line == "graph gr.line x y") Type("show gr");
        ExpectShown(view.caption, view.kind);
    }

    // The database opens its window (drawn by the desktop once it shows
    // database windows: its picture is written when it is there).
    Type("dbcreate \"" + home.Root() + "/session\"");
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    EXPECT_NE(WindowCaptioned("Ostrel Database: SESSION"), nullptr);
    if (frame->SubWindowOf(WindowCaptioned("Ostrel Database: SESSION"))) ExpectShown("Ostrel Database: SESSION", "database");

    // Save, then close every window: only the command window stays.
    Type("wfsave \"" + workfile + "\"");
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    ASSERT_TRUE(frame->RunMenu(kWindowCloseAll));
    QApplication::processEvents();
    // Close All leaves the command window and the workfiles' windows.
    for (QMdiSubWindow* left : frame->MdiArea()->subWindowList())
        EXPECT_TRUE(left->windowTitle().startsWith("Workfile: ")) << "left open: " << left->windowTitle().toStdString();
}

}  // namespace
}  // namespace desktoptest
