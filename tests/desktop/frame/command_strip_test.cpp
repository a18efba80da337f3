// The command strip shows the command window's edit model: keys typed into
// the Qt view edit it through the model's own rules, Enter runs the line
// through the command road, and the view paints the model's selection and
// caret.
#include <QImage>
#include <QTest>

#include <vector>

#include "frame_fixture.h"
#include "ui/text/edit_client.h"
#include "core/objects/current_page.h"

namespace desktoptest {
namespace {

class CommandStripTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Type("wfcreate u 5");
    }
    TEditClient& Client() { return frame->StripModel().Client(); }
};

// A step of the user: a text typed, or a key pressed with its modifiers.
struct Step {
    const char* text;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
Step Typed(const char* text) { return {text, Qt::Key_unknown, Qt::NoModifier}; }
Step Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {nullptr, key, modifiers}; }

TEST_F(CommandStripTest, KeysEditTheModelByItsOwnRules) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* text;
        int caret;
    } cases[] = {
        {"Backspace takes the character before the caret", {Typed("seriez"), Key(Qt::Key_Backspace), Typed("s")}, "series", 6},
        {"Home goes to the line's start", {Typed("x = 1"), Key(Qt::Key_Home), Typed("scalar ")}, "scalar x = 1", 7},
        {"typing replaces a selection made with Shift",
         {Typed("scalar q = 12"), Key(Qt::Key_Left, Qt::ShiftModifier), Key(Qt::Key_Left, Qt::ShiftModifier), Typed("7")},
         "scalar q = 7",
         12},
        {"Esc clears the caret's line", {Typed("scalar gone = 1"), Key(Qt::Key_Escape)}, "", 0},
        {"Enter runs the line and leaves the caret on a fresh line", {Typed("scalar ran = 1"), Key(Qt::Key_Return)}, "scalar ran = 1\r", 15},
        {"a line recalled from higher up is copied to the bottom and run",
         {Typed("scalar first = 1"), Key(Qt::Key_Return), Typed("rename first other"), Key(Qt::Key_Return), Key(Qt::Key_Up),
          Key(Qt::Key_Up), Key(Qt::Key_Return)},
         "scalar first = 1\rrename first other\rscalar first = 1\r",
         53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client().SetText("");
        for (const Step& step : c.steps) {
            if (step.text) QTest::keyClicks(frame->CommandStrip(), step.text);
            else QTest::keyClick(frame->CommandStrip(), step.key, step.modifiers);
        }
        EXPECT_EQ(Client().Text(), c.text);
        EXPECT_EQ(Client().Caret(), c.caret);
    }
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    // The lines ran: the recalled one made the scalar again.
    EXPECT_NE(FindPageObject("RAN", 0), nullptr);
    EXPECT_NE(FindPageObject("OTHER", 0), nullptr);
    EXPECT_NE(FindPageObject("FIRST", 0), nullptr);
    EXPECT_EQ(FindPageObject("GONE", 0), nullptr);
}

TEST_F(CommandStripTest, TheViewPaintsTheSelectionAndTheCaretWhereTheModelHasThem) {
    QTest::keyClicks(frame->CommandStrip(), "scalar z = 1");
    frame->CommandStrip()->resize(400, 80);
    // The strip was lower before: the first line comes back into view.
    Client().ScrollTo(0);
    // No selection: the caret is a black column after the last character.
    QImage image = frame->CommandStrip()->PaintModel();
    const int caretX = Client().PixelX(Client().Caret());
    const int caretY = Client().PixelY(Client().Caret()) + Client().LineHeight() / 2;
    EXPECT_EQ(image.pixelColor(caretX, caretY), QColor(Qt::black));
    // Shift+Home selects the line: its characters stand on the highlight.
    QTest::keyClick(frame->CommandStrip(), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(Client().SelectedText(), "scalar z = 1");
    image = frame->CommandStrip()->PaintModel();
    const QColor highlight(0, 120, 215);
    const int lineTop = Client().PixelY(Client().Caret());
    int highlighted = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, lineTop + 1) == highlight) ++highlighted;
    EXPECT_GT(highlighted, Client().PixelX(Client().SelectionEnd()) / 2);
    // The first line, not selected, has none.
    for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, 1), highlight) << x;
}

TEST_F(CommandStripTest, AClickPutsTheCaretAtTheCharacterUnderIt) {
    Client().SetText("");
    QTest::keyClicks(frame->CommandStrip(), "scalar w = 2");
    for (int position : {0, 3, 12}) {
        const int x = Client().PixelX(position);
        QTest::mouseClick(frame->CommandStrip(), Qt::LeftButton, Qt::NoModifier, QPoint(x, Client().LineHeight() / 2));
        EXPECT_EQ(Client().Caret(), position);
    }
}

}  // namespace
}  // namespace desktoptest
