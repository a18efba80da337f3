// The edit client in command-line mode and as a plain editor: the command
// step on Enter, Esc, Down, Paste, Find Next and the font's zoom.
#include "ui/text/edit_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "../ui_fixture.h"

namespace {

// Records the lines the client hands on.
class LineRecorder : public EditClientOwner {
public:
    void RunCommandLine(TEditClient&, const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Loads a text in which '|' marks the caret.
void Load(TEditClient& client, const std::string& marked) {
    // The first bar is taken out and its index becomes the caret: "LS Y| C X" loads "LS Y C X"
    // with the caret at 4. Without a bar the caret goes to the end. A text that needs a bar of its
    // own cannot be loaded this way.
    const size_t caret = marked.find('|');
    std::string text = marked;
    if (caret != std::string::npos) text.erase(caret, 1);
    client.SetText(text);
    client.SetCaret(caret == std::string::npos ? client.Length() : static_cast<int>(caret));
}

// The reverse of Load: it puts the bar back at the caret, so one string comparison checks text and
// caret together.
std::string Marked(const TEditClient& client) {
    std::string text = client.Text();
    text.insert(static_cast<size_t>(client.Caret()), "|");
    return text;
}

class CommandLineClient : public uitest::KitTest {
protected:
    FixedMetrics96 metrics;
    LineRecorder owner;
    // Declared after the metrics and the owner it is given, so it is built after them and
    // destroyed before them. The first flag turns on command-line mode.
    TEditClient client{&owner, true, false, metrics};
};

// Enter acts on the whole line of the caret, wherever in the line it stands. A last line just gets
// a line break. A line further up is copied to the end, and the original stays, unless nothing but
// an empty last line follows it: "A\rB|\r" runs B without a copy. An empty line runs nothing,
// though above a typed line it still adds an empty line at the end.
TEST_F(CommandLineClient, EnterRunsTheCaretsLineAndLeavesTheCaretOnAnEmptyLastLine) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        const char* command;  // "" when nothing runs
    } cases[] = {
        {"empty last line", "LS Y C X\r|", "LS Y C X\r|", ""},
        {"caret mid-line", "LS Y| C X", "LS Y C X\r|", "LS Y C X"},
        {"end of a typed command", "LS Y C X|", "LS Y C X\r|", "LS Y C X"},
        {"line far above is copied", "GENR X=1|\rLS Y C X\rSHOW X\r", "GENR X=1\rLS Y C X\rSHOW X\rGENR X=1\r|",
         "GENR X=1"},
        {"line just above an empty last line", "A\rB|\r", "A\rB\r|", "B"},
        {"empty line above a typed one", "A\r|\rB", "A\r\rB\r\r|", ""},
    };
    for (const Case& c : cases) {
        owner.lines.clear();
        Load(client, c.before);
        client.Char('\r', 0);
        EXPECT_EQ(Marked(client), c.after) << c.name;
        // An empty list, not a list with one empty string: running an empty line would count as a
        // failure.
        const std::vector<std::string> expected =
            *c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{};
        EXPECT_EQ(owner.lines, expected) << c.name;
    }
}

TEST_F(CommandLineClient, AWrappedLineRunsWholeFromAnyOfItsDisplayLines) {
    // Ten characters of 6 pixels fit in 60 pixels: the line wraps after
    // "BBBB ".
    client.SetWrapWidth(60);
    // The display lines are "AAAA BBBB " (0 to 9) and "CCCC DDDD" (from 10), so the carets stand
    // in the first, in the second and at the very end.
    for (int caret : {2, 12, 19}) {
        owner.lines.clear();
        client.SetText("AAAA BBBB CCCC DDDD");
        ASSERT_EQ(client.DisplayLineCount(), 2);
        client.SetCaret(caret);
        client.Char('\r', 0);
        EXPECT_EQ(owner.lines, std::vector<std::string>{"AAAA BBBB CCCC DDDD"}) << caret;
    }
}

TEST_F(CommandLineClient, TheTextAboveTheLastLineKeepsItsLast24576Characters) {
    // 300 lines of 99 characters and a line break: 30,000 characters above
    // the typed command.
    std::string above;
    for (int line = 0; line < 300; ++line) above += std::string(99, static_cast<char>('A' + line % 26)) + "\r";
    ASSERT_EQ(above.size(), 30000u);
    client.SetText(above + "LS Y C X");
    client.SetCaret(client.Length());
    client.Char('\r', 0);
    // The limit counts characters, not lines: 30000 - 24576 = 5424 are dropped from the front,
    // which cuts into the 55th line after its 24th character. The typed command and its line break
    // do not count towards it.
    EXPECT_EQ(client.Text(), above.substr(5424) + "LS Y C X\r");
    EXPECT_EQ(owner.lines, std::vector<std::string>{"LS Y C X"});
}

TEST_F(CommandLineClient, ALineLongerThanTheCommandRoadTakesIsRefusedNamingTheLimit) {
    const std::string longLine = "GENR X = 1" + std::string(3995, ' ');
    ASSERT_GT(longLine.size(), 4000u);
    const std::string exact = std::string("SCALAR S = 1") + std::string(4000 - 12, ' ');
    // Both sides of the limit: 10 + 3995 = 4005 characters are refused, 12 + 3988 = 4000 still
    // run. The trailing spaces count, and they are handed on with the line.
    for (const std::string& line : {longLine, exact}) {
        owner.lines.clear();
        // The notices are kept outside the client, so those of earlier work must go before they
        // are counted.
        uitest::State().notices.clear();
        client.SetText(line);
        client.SetCaret(3);
        client.Char('\r', 0);
        if (line.size() > 4000) {
            EXPECT_TRUE(owner.lines.empty());
            ASSERT_EQ(uitest::State().notices.size(), 1u);
            EXPECT_NE(uitest::State().notices[0].find("a command line holds at most 4000 characters"), std::string::npos)
                << uitest::State().notices[0];
            // The refused line stays where it is, whole.
            EXPECT_EQ(client.Text(), line + "\r");
        } else {
            EXPECT_EQ(owner.lines, std::vector<std::string>{line});
            EXPECT_TRUE(uitest::State().notices.empty());
        }
    }
}

TEST_F(CommandLineClient, EscClearsOnlyTheDisplayLineOfTheCaret) {
    client.SetWrapWidth(60);
    client.SetText("AAAA BBBB CCCC DDDD\rNEXT");
    client.SetCaret(12);
    client.Char(27, 0);
    // The caret at 12 is in the second display line, characters 10 to 18. Those go; the first
    // display line and the real line break stay, and the caret drops back to 10, where the cleared
    // part began.
    EXPECT_EQ(client.Text(), "AAAA BBBB \rNEXT");
    EXPECT_EQ(client.Caret(), 10);
    EXPECT_TRUE(owner.lines.empty());
}

// On a last line with text, Down adds a line break at the end, even from mid-line, and moves
// there. On an empty last line it does nothing, so repeated presses do not pile up empty lines.
// Above the last line it is the ordinary move down.
TEST_F(CommandLineClient, DownOnTheLastLineOpensAFreshLineOnlyWhenTheLineHasText) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"LS Y| C X", "LS Y C X\r|"},
        {"A\r|", "A\r|"},
        {"A|\rB", "A\rB|"},
    };
    for (const Case& c : cases) {
        Load(client, c.before);
        client.KeyDown(kKeyDown, 0, 1);
        EXPECT_EQ(Marked(client), c.after) << c.before;
    }
}

TEST_F(CommandLineClient, PasteTakesOnlyThePlainTextOfTheClipboard) {
    platform::EmptyClipboard();
    platform::SetClipboardText("smpl 1990 1995\r\nshow x");
    // Added beside the plain text, so the clipboard offers both forms at once and the paste has to
    // choose.
    platform::AddClipboardNamedFormat("Rich Text Format", "{\\rtf1 {\\b smpl} 1990 1995}");
    Load(client, "> |");
    client.Paste();
    // The clipboard's \r\n becomes the single \r the client keeps between lines. A pasted line
    // break is not an Enter, so no command runs.
    EXPECT_EQ(Marked(client), "> smpl 1990 1995\rshow x|");
    EXPECT_TRUE(owner.lines.empty());
}

// The matches start at 0, 11 and 13; the capital X finds them because case is ignored unless asked
// for. The first search takes a match right at the caret, later ones go on past the selected
// match. After the last one the search fails rather than starting again from the top.
TEST_F(CommandLineClient, FindNextAfterAFindGoesOnToTheFollowingMatch) {
    client.SetText("x = 1\rshow x\rx = 2");
    client.SetCaret(0);
    FindRequest request;
    request.text = "X";
    request.wholeWord = true;
    ASSERT_TRUE(client.FindNext(request));
    EXPECT_EQ(client.SelectionStart(), 0);
    ASSERT_TRUE(client.RunCommand(kEditFindNext));
    EXPECT_EQ(client.SelectionStart(), 11);
    ASSERT_TRUE(client.RepeatFind());
    EXPECT_EQ(client.SelectionStart(), 13);
    EXPECT_FALSE(client.RepeatFind());
    // The Find dialog opens with the selection, cut at its line break.
    client.SetSelection(6, 13);
    EXPECT_EQ(client.PresetFind().text, "show x");
}

TEST_F(CommandLineClient, ReplaceChangesOnlyAMatchThatIsSelected) {
    FindRequest request;
    request.text = "x";
    request.matchCase = true;
    client.SetText("x = 1\rshow x X");
    client.SetCaret(0);
    // The first Replace only selects the match; the second replaces it and
    // selects the next one.
    ASSERT_TRUE(client.Replace(request, "yy"));
    EXPECT_EQ(client.Text(), "x = 1\rshow x X");
    EXPECT_EQ(client.SelectedText(), "x");
    ASSERT_TRUE(client.Replace(request, "yy"));
    EXPECT_EQ(client.Text(), "yy = 1\rshow x X");
    // The replacement is one character longer, so the x that stood at 11 is now at 12.
    EXPECT_EQ(client.SelectionStart(), 12);
    client.SetText("x = x + X");
    // The inserted "xx" is not searched again, or the count would not end at 2, and the capital X
    // stays because case counts here.
    EXPECT_EQ(client.ReplaceAll(request, "xx"), 2);
    EXPECT_EQ(client.Text(), "xx = xx + X");
    // Undo takes the replacements back one by one.
    client.Undo();
    client.Undo();
    EXPECT_EQ(client.Text(), "x = x + X");
}

TEST_F(CommandLineClient, ZoomTruncatesThePointSizeOfTheEditorFont) {
    FontDescription font;
    font.faceName = "Courier New";
    font.height = 10;
    client.SetEditorFont(font);
    struct Case {
        double zoom;
        int twips;
    } cases[] = {{1.0, 200}, {1.5, 300}, {1.25, 240}, {0.95, 180}};
    for (const Case& c : cases) {
        client.SetText("x");
        // Clears whatever mark SetText left, so that the check below sees the effect of ApplyFont
        // alone: a change of zoom is no change to the text.
        client.SetModified(false);
        client.ApplyFont(c.zoom);
        EXPECT_EQ(client.FontTwips(), c.twips) << c.zoom;
        EXPECT_FALSE(client.IsModified()) << c.zoom;
    }
}

}  // namespace
