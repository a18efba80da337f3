// Long work on the desktop as the user sees it: the dialog that asked for
// it is gone, the pointer is the wait cursor, the status bar counts the work
// off, and Esc breaks it off with one plain "User Break" and nothing half
// made.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <string>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/dialog.h"

namespace desktoptest {
namespace {

class ProgressTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Enough rows that a serial correlation test of 60 lags takes well
        // over the half second between two progress reports.
        Type("wfcreate u 1200000");
        Type("series y = nrnd");
        Type("equation eq.ls y c");
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }

    // Answers the lag dialog with the lags, then runs `during` once, at the
    // pump of the work's messages after its second progress report reached
    // the status bar (however slow the machine, not after a fixed delay).
    void RunTest(const std::function<void(QPointer<QDialog>)>& during) {
        QTimer watch;
        bool done = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The second report: the work is well under way, past its start.
            const QString status = frame->StatusText();
            if (done || !status.startsWith("Test regression: row ") || status.startsWith("Test regression: row 1 of"))
                return;
            done = true;
            watch.stop();
            during(lagDialog);
        });
        frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
            ++dialogs;
            if (name != "LagSpec") {
                ADD_FAILURE() << "unexpected dialog " << name;
                return shown.reject();
            }
            arrowWhileAsked = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::ArrowCursor;
            auto* lags = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(340)));
            auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
            ASSERT_TRUE(lags && ok);
            lags->setText("60");
            lagDialog = &shown;
            watch.start(0);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        Type("eq.auto");
        watch.stop();
    }

    QPointer<QDialog> lagDialog;
    int dialogs = 0;
    bool arrowWhileAsked = false;
};

TEST_F(ProgressTest, TheWorkShowsItsProgressAndTheWaitCursorOnceItsDialogHasGone) {
    bool ran = false, dialogGone = false, waiting = false;
    QString status;
    RunTest([&](QPointer<QDialog> dialog) {
        ran = true;
        dialogGone = !dialog || !dialog->isVisible();
        waiting = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        status = frame->StatusText();
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(arrowWhileAsked) << "the dialog asks under the arrow";
    ASSERT_TRUE(ran) << "the work let the interface breathe";
    EXPECT_TRUE(dialogGone);
    EXPECT_TRUE(waiting) << "the wait cursor while the work runs";
    EXPECT_TRUE(status.startsWith("Test regression: row ") && status.contains("% remaining)")) << status.toStdString();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_NE(WindowCaptioned("Equation: EQ"), nullptr);
}

TEST_F(ProgressTest, EscBreaksTheWorkOffWithOnePlainUserBreak) {
    RunTest([&](QPointer<QDialog>) { QTest::keyClick(frame->CommandStrip(), Qt::Key_Escape); });
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown().front().find("User Break"), std::string::npos) << Shown().front();
    // The equation keeps the view it had: no test table half made.
    TBaseWindow* window = WindowCaptioned("Equation: EQ");
    ASSERT_NE(window, nullptr);
}

// An estimation with twenty AR terms reports its iterations, and Esc in it
// leaves no estimated equation behind.
TEST_F(ProgressTest, AnArEstimationShowsItsIterationsAndEscLeavesNoEquation) {
    std::string terms;
    for (int lag = 1; lag <= 20; ++lag) terms += " ar(" + std::to_string(lag) + ")";
    // What the status bar said each time the work let the interface breathe.
    QStringList said;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { said << frame->StatusText(); });
    watch.start(20);
    Type("equation eq2.ls y c" + terms);
    watch.stop();
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_FALSE(said.filter(QRegularExpression("^Iteration \\d+   SSR =")).isEmpty()) << said.join(" | ").toStdString();
    QTimer::singleShot(150, frame.get(), [&] { QTest::keyClick(frame->CommandStrip(), Qt::Key_Escape); });
    Type("equation eq3.ls y c" + terms);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown().front().find("User Break"), std::string::npos) << Shown().front();
    EXPECT_EQ(WindowCaptioned("Equation: EQ3"), nullptr) << "no estimates half made";
}

}  // namespace
}  // namespace desktoptest
