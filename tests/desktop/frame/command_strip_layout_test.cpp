// The command strip on Qt's screen measures, as a user meets it: several
// lines of history tall from the start and as tall after the frame is
// resized; the caret drawn where the next character goes; the keyboard
// back in the strip after a command opened a window (the memory report's
// too); and keys typed while the start-up works kept for the strip.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <optional>

#include "core/text/current_error.h"
#include "desktop/event_pump.h"
#include "desktop/qt_canvas.h"
#include "desktop_fixture.h"
#include "frame_fixture.h"
#include "ui/text/edit_client.h"

namespace desktoptest {
namespace {

class CommandStripLayoutTest : public FrameTest {
protected:
    void SetUp() override {
        QtApp();
        screen.emplace();
        FrameTest::SetUp();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override {
        FrameTest::TearDown();
        screen.reset();
    }
    TEditClient& Client() { return frame->StripModel().Client(); }

    std::optional<ScopedQtScreenMetrics> screen;
};

TEST_F(CommandStripLayoutTest, ShowsSeveralLinesAtStartAndKeepsItsHeight) {
    QWidget* strip = frame->CommandStrip();
    const int start = strip->height();
    EXPECT_GE(start, 4 * Client().LineHeight()) << "four lines of history at least";
    for (const QSize size : {QSize(1200, 900), QSize(800, 600)}) {
        frame->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(strip->height(), start) << size.width() << "x" << size.height();
    }
}

// Whether a pixel is ink (dark), not the white page.
bool Ink(QRgb pixel) { return qGray(pixel) < 128; }

TEST_F(CommandStripLayoutTest, TheCaretStandsAtTheInsertionPoint) {
    for (const char* typed : {"abcdef", "WWW", "il1"}) {
        SCOPED_TRACE(typed);
        Client().SetText("");
        QTest::keyClicks(frame->CommandStrip(), typed);
        const int caret = Client().Caret();
        const int x = Client().PixelX(caret), y = Client().PixelY(caret), line = Client().LineHeight();
        const QImage shown = frame->CommandStrip()->PaintModel();
        // The caret's column is drawn over the line; the text's ink ends
        // before it, close by.
        int caretInk = 0, lastInk = -1;
        for (int row = y; row < y + line && row < shown.height(); ++row) {
            if (Ink(shown.pixel(x, row))) ++caretInk;
            for (int column = 0; column < x; ++column)
                if (Ink(shown.pixel(column, row))) lastInk = std::max(lastInk, column);
            for (int column = x + 1; column < shown.width(); ++column)
                EXPECT_FALSE(Ink(shown.pixel(column, row))) << "ink right of the caret at " << column << "," << row;
        }
        EXPECT_GE(caretInk, line - 1);
        EXPECT_GE(lastInk, 0);
        EXPECT_LE(x - lastInk, 4) << "the caret stands off the text";
    }
}

TEST_F(CommandStripLayoutTest, FocusComesBackAfterACommandOpensAWindow) {
    for (const char* line : {"wfcreate u 5", "series s = 1", "show s"}) Type(line);
    ASSERT_NE(WindowCaptioned("Series: S"), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), frame->CommandStrip());
    // So the next line typed goes to the command window.
    QTest::keyClicks(QApplication::focusWidget(), "scalar q = 2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Shown().empty());
    EXPECT_NE(Client().Text().find("scalar q = 2"), std::string::npos);
}

// FREMEM's report opens in an untitled text window of no page; the
// keyboard comes back to the strip as after any command that opens one.
TEST_F(CommandStripLayoutTest, FocusComesBackAfterTheMemoryReportOpens) {
    Type("wfcreate u 5");
    Type("fremem");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(WindowCaptioned("Text: UNTITLED"), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), frame->CommandStrip());
    QTest::keyClicks(QApplication::focusWidget(), "scalar q = 2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Shown().empty());
    EXPECT_NE(Client().Text().find("scalar q = 2"), std::string::npos);
}

TEST_F(CommandStripLayoutTest, KeysTypedWhileTheStartUpWorksReachTheStrip) {
    Client().SetText("");
    QWidget* strip = frame->CommandStrip();
    HoldTypedKeys();
    // The keys arrive while the start-up's work runs Qt's events through
    // the pump, which drops every other input.
    for (const char* key : {"l", "s"})
        QCoreApplication::postEvent(strip, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key));
    PumpMessages();
    EXPECT_EQ(Client().Text(), "") << "held while the work runs";
    ReplayHeldKeys(strip);
    EXPECT_EQ(Client().Text(), "ls");
}

}  // namespace
}  // namespace desktoptest
