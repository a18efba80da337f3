// Message-box layout and wrapping on the fixed 96-dpi screen (8-point
// message font: characters 10 pixels high and 5 wide).
#include "ui/kit/message_box.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class MessageBoxTest : public KitTest {
protected:
    // Lays the message box out as showing it would, without running it.
    MsgDialog& Laid(const char* templateName, const std::string& text, int framed = 0) {
        dialog_ = std::make_unique<MsgDialog>(nullptr, templateName, text.c_str(), nullptr, framed);
        EXPECT_TRUE(dialog_->LoadTemplate());
        dialog_->Initialise();
        return *dialog_;
    }
    std::unique_ptr<MsgDialog> dialog_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(MessageBoxTest, OneLineErrorBoxIsSizedByTheLayoutRules) {
    // Worked by hand from the layout rules: H = 10, n = 1, T = 70, R = 26,
    // G = 62, m = 2, T' = 70, D = 140, height = 123, buttons left 30.
    MsgDialog& box = Laid("MSG_ERROR", "File not found");
    EXPECT_EQ(box.LineCount(), 1);
    EXPECT_EQ(box.LineSpacing(), 26);
    EXPECT_EQ(box.WindowRect().Width(), 140);
    EXPECT_EQ(box.WindowRect().Height(), 123);
    EXPECT_EQ(box.Control(kMessageTextId).rect, MakeRect(54, 26, 78, 20));
    EXPECT_EQ(box.Control(kMessageIconId).rect, MakeRect(11, 18, 32, 32));
    EXPECT_EQ(box.Control(kIdOk).rect, MakeRect(30, 64, 75, 23));
    EXPECT_FALSE(box.Control(kMessageFrameId).visible);
}

TEST_F(MessageBoxTest, LineSpacingMinimaAndTheEmptyMessage) {
    EXPECT_EQ(Laid("MSG_ERROR", "one").LineSpacing(), 26);
    EXPECT_EQ(Laid("MSG_ERROR", "one\ntwo").LineSpacing(), 22);
    EXPECT_EQ(Laid("MSG_ERROR", "1\n2\n3").LineSpacing(), 14);
    MsgDialog& empty = Laid("MSG_ERROR", "");
    // Text height max(12, 10) = 12 gives a control 10 + 12 - 2 high; the
    // text width 60 with T = 0 an indent of 60 / 2 - 12 = 18 and a control
    // 60 - 18 + 8 wide at 54 + 18.
    EXPECT_EQ(empty.Control(kMessageTextId).rect, MakeRect(72, 26, 50, 20));
}

TEST_F(MessageBoxTest, ThreeButtonsShareOneRowWithGaps) {
    MsgDialog& box = Laid("MSG_QUESTION_YNC", "Save changes?");
    UiRect yes = box.Control(kIdYes).rect, no = box.Control(kIdNo).rect, cancel = box.Control(kIdCancel).rect;
    EXPECT_EQ(yes.top, no.top);
    EXPECT_EQ(no.top, cancel.top);
    EXPECT_LT(yes.right, no.left);
    EXPECT_EQ(no.left - yes.right, cancel.left - no.right);
}

TEST_F(MessageBoxTest, LongLineSwitchesToWrappingAtThreeHundredPixels) {
    std::string words;
    for (int i = 0; i < 20; ++i) words += "abcd ";
    MsgDialog& box = Laid("MSG_ERROR", words);
    // Greedy word wrap at 300 pixels: 12 words (59 characters, 295 pixels)
    // fit, 13 (64 characters) do not.
    std::vector<std::string> lines = Lines(box.ControlText(kMessageTextId));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 59u);
    EXPECT_EQ(box.TextWidth(), 295);
    EXPECT_EQ(box.LineCount(), 2);
    EXPECT_EQ(box.NoticeText(), words) << "the message as given stays for writing";
}

TEST_F(MessageBoxTest, FormulasBreakBeforeOperatorsAndAfterClosingParentheses) {
    const UiFont font = ScreenMetrics().MakeFont(FontDescription{});
    struct Case {
        const char* what;
        std::string text;
        std::string firstLine;
        char secondLineStart;
    };
    std::string sum = "X12345";
    for (int term = 1; term < 15; ++term) sum += "+X12345";
    std::string groups;
    for (int group = 0; group < 12; ++group) groups += "(abcdefgh)";
    std::string word(100, 'a');
    const Case cases[] = {
        // Before the "+" after the 8th term (55 characters, 275 pixels);
        // the next "+" would pass 300.
        {"sum", sum, sum.substr(0, 55), '+'},
        // After ")" (kept on the line); 60 characters would reach 300.
        {"groups", groups, groups.substr(0, 50), '('},
        // One word wider than the line is cut inside: 59 characters.
        {"word", word, std::string(59, 'a'), 'a'},
    };
    for (const Case& c : cases) {
        int n = 0, widest = 0;
        std::vector<std::string> lines = Lines(WrapMessageText(c.text, 300, font, ScreenMetrics(), &n, &widest));
        ASSERT_GE(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[0], c.firstLine) << c.what;
        EXPECT_EQ(lines[1][0], c.secondLineStart) << c.what;
        EXPECT_EQ(n, static_cast<int>(lines.size())) << c.what;
        std::string joined;
        for (const std::string& line : lines) joined += line;
        EXPECT_EQ(joined, c.text) << c.what << ": nothing lost";
    }
}

TEST_F(MessageBoxTest, AtMostTwentyLinesAreProduced) {
    std::string many;
    for (int line = 0; line < 30; ++line) many += "line\n";
    int n = 0, widest = 0;
    WrapMessageText(many, 300, ScreenMetrics().MakeFont(FontDescription{}), ScreenMetrics(), &n, &widest);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(Laid("MSG_ERROR", many).LineCount(), 20);
}

TEST_F(MessageBoxTest, TemplateWithoutFrameKeepsItsLayoutAndOnlyWrapsTheText) {
    TDialog plain(nullptr, "WF_UNTITLED");
    ASSERT_TRUE(plain.LoadTemplate());
    int width = plain.WindowRect().Width(), height = plain.WindowRect().Height();
    std::string words;
    for (int i = 0; i < 30; ++i) words += "abcd ";
    MsgDialog& box = Laid("WF_UNTITLED", words);
    EXPECT_FALSE(box.AutoSized());
    EXPECT_EQ(box.WindowRect().Width(), width);
    EXPECT_EQ(box.WindowRect().Height(), height);
    // The text control is 310 pixels wide: 12 words (295 pixels) per line.
    EXPECT_EQ(Lines(box.ControlText(kMessageTextId))[0].size(), 59u);
}

TEST_F(MessageBoxTest, QuestionButtonsEndWithTheirIds) {
    struct Case {
        const char* templateName;
        int button;
    };
    const Case cases[] = {{"MSG_QUESTION_YAN", kIdYesToAll}, {"MSG_QUESTION_YNC", kIdNo},
                          {"DB_OVERWRITEMERGE", kIdMerge}, {"DB_OVERWRITEMERGEALL", kIdAll}};
    for (const Case& c : cases) {
        driver.Answer(c.templateName, c.button);
        EXPECT_EQ(ShowMsgDialog(c.templateName, "Object exists", 1, 0), c.button) << c.templateName;
    }
    EXPECT_EQ(ShowMsgDialog("NO_SUCH_BOX", "text", 1, 0), -1);
}

}  // namespace
}  // namespace uitest
