// Esc and Ctrl+Break pressed together while long work runs leave one plain
// outcome: a break that stops the work keeps the window's old view and says
// "User Break"; one that comes once the work has finished (its keys are
// read by the pump that follows the command) lets the result stand and
// shows no box.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "core/text/current_error.h"
#include "desktop/command_line.h"
#include "frame_fixture.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_services.h"

namespace desktoptest {
namespace {

class LateBreakTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Type("wfcreate u 40000");
        Type("rndseed 5");
        Type("series y = nrnd");
        Type("equation eq.ls y c");
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        // The status bar's clock starts with the program and reports long
        // work from half a second on: past that, the LM test's first report
        // lets the interface breathe however fast the machine.
        while (ShellClock() < 600) QTest::qWait(20);
    }

    // The words of the view the window of that caption shows now.
    std::string ViewText(const std::string& caption) const {
        TBaseWindow* window = WindowCaptioned(caption);
        std::string text;
        return window && !ErrorPending() && WindowViewText(*window, &text) ? text : "";
    }

    // Break with Control held as X gives it to Qt: keysym Break, which Qt
    // names no key (0).
    static void PressBreak(QWidget* to, QEvent::Type type) {
        constexpr quint32 kKeysymBreak = 0xff6b;
        QKeyEvent key(type, 0, Qt::ControlModifier, 0, kKeysymBreak, 0);
        QCoreApplication::sendEvent(to, &key);
    }

    // Types the line; at the first pump of its messages at which `when`
    // holds, presses Esc and Ctrl+Break together.
    // Answers whether the keys went while the command ran.
    bool TypeAndBreak(const std::string& line, const std::function<bool()>& when) {
        bool sent = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (sent || !DesktopCommandRunning() || ErrorPending() || !when()) return;
            sent = true;
            QWidget* strip = frame->CommandStrip();
            QTest::keyPress(strip, Qt::Key_Escape);
            QTest::keyPress(strip, Qt::Key_Control);
            PressBreak(strip, QEvent::KeyPress);
            QTest::keyRelease(strip, Qt::Key_Escape);
            PressBreak(strip, QEvent::KeyRelease);
            QTest::keyRelease(strip, Qt::Key_Control, Qt::ControlModifier);
        });
        watch.start(0);
        Type(line);
        watch.stop();
        return sent;
    }
};

std::string TwentyArTerms() {
    std::string terms;
    for (int lag = 1; lag <= 20; ++lag) terms += " ar(" + std::to_string(lag) + ")";
    return terms;
}

TEST_F(LateBreakTest, BothKeysAtTheWorksEndLeaveTheOldViewWithUserBreakOrTheResultAlone) {
    const std::string oldView = ViewText("Equation: EQ");
    ASSERT_NE(oldView.find("Method: Least Squares"), std::string::npos) << oldView;
    struct Case {
        const char* what;
        std::string line;
        const char* caption;
        // What only the new result shows.
        const char* result;
        // The keys come once the result shows (else at the work's first
        // pump, while it runs).
        bool afterTheWork;
    } cases[] = {
        {"an AR(20) estimation, broken off", "equation ar1.ls y c" + TwentyArTerms(), "Equation: AR1", "AR(20)", false},
        {"an AR(20) estimation, finished", "equation ar2.ls y c" + TwentyArTerms(), "Equation: AR2", "AR(20)", true},
        {"a 100-lag LM test, broken off", "eq.auto(100)", "Equation: EQ", "Breusch-Godfrey", false},
        {"a 100-lag LM test, finished", "eq.auto(100)", "Equation: EQ", "Breusch-Godfrey", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown().clear();
        const std::string before = ViewText(c.caption);
        const bool sent = TypeAndBreak(c.line, [&] {
            return (ViewText(c.caption).find(c.result) != std::string::npos) == c.afterTheWork;
        });
        ASSERT_TRUE(sent) << "the work pumped its messages";
        EXPECT_FALSE(DesktopCommandRunning());
        const std::string after = ViewText(c.caption);
        if (c.afterTheWork) {
            EXPECT_TRUE(Shown().empty()) << "the result stands alone, yet a box said: " << Shown().front();
            EXPECT_NE(after.find(c.result), std::string::npos) << after;
        } else {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_NE(Shown().front().find("User Break"), std::string::npos) << Shown().front();
            EXPECT_EQ(after, before) << "the window keeps its old view";
        }
        EXPECT_FALSE(ErrorPending());
        // The equation's own output again for the next case.
        Type("eq.ls y c");
    }
}

}  // namespace
}  // namespace desktoptest
