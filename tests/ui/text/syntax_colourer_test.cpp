// Colouring of program text: keyword classes, partners, comments and
// strings per logical line, kept out of the undo history, and only the
// lines that changed coloured again.
#include "ui/text/syntax_colourer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// One letter per character: K keyword, C comment, S string, . plain.
std::string StyleMask(const TEditClient& client) {
    std::string mask;
    for (int i = 0; i < client.Length(); ++i) {
        switch (client.StyleAt(i)) {
            case kStyleKeyword:
            case kStyleWordToSeparator: mask += 'K'; break;
            case kStyleComment: mask += 'C'; break;
            case kStyleString: mask += 'S'; break;
            case kStylePlain: mask += '.'; break;
        }
    }
    return mask;
}

// The colours of each line walked from its start by a colourer of its
// own, which has no earlier walk to take up.
std::string FreshMask(const std::string& text) {
    FixedMetrics96 metrics;
    TEditClient fresh(nullptr, false, false, metrics);
    fresh.SetText(text);
    for (int position = 0;;) {
        const int end = fresh.LogicalLineEnd(position);
        SyntaxColourer(true).ColourRange(fresh, position, end);
        if (end >= fresh.Length()) break;
        position = end + 1;
    }
    return StyleMask(fresh);
}

class ProgramClient : public ::testing::Test {
protected:
    FixedMetrics96 metrics;
    TEditClient client{nullptr, false, true, metrics};
};

TEST_F(ProgramClient, ColoursFlowWordsCommentsAndStringsOfALine) {
    const std::string reach199 = "X = \"" + std::string(199, 'a') + "\"";
    const std::string reach200 = "X = \"" + std::string(200, 'a') + "\"";
    struct Case {
        std::string line;
        std::string mask;
    } cases[] = {
        {"FOR !I = 1 TO 10", "KKK........KK..."},
        {"X = FOR", "......."},
        {"IF X > 0 THEN", "KK.......KKKK"},
        {"THEN", "...."},
        {"ELSE IF Y", "KKKK.KK.."},
        {"ENDIF", "KKKKK"},
        {"ENDIFFY", "......."},
        {"GENR Y = X 'remark", "...........CCCCCCC"},
        {"SHOW \"abc\"", ".....SSSSS"},
        {"SHOW \"abc", "........."},
        {reach199, "...." + std::string(201, 'S')},
        {reach200, std::string(reach200.size(), '.')},
        {"if x > 0 then", "KK.......KKKK"},
        {"for !i = 1 to 10 step 2", "KKK........KK....KKKK.."},
        {"  while !i < 3 ' loop", "..KKKKK........CCCCCC"},
    };
    for (const Case& c : cases) {
        client.SetText(c.line);
        EXPECT_EQ(StyleMask(client), c.mask) << c.line;
    }
}

TEST_F(ProgramClient, UndoAfterTypingAKeywordRemovesTheCharactersAndNoColour) {
    client.SetText("X = 1\r");
    client.SetCaret(client.Length());
    for (char c : std::string("ENDIF")) client.Char(c, 0);
    ASSERT_EQ(StyleMask(client), "......KKKKK");
    EXPECT_EQ(client.UndoDepth(), 1);
    client.Undo();
    EXPECT_EQ(client.Text(), "X = 1\r");
    EXPECT_EQ(StyleMask(client), "......");
    EXPECT_FALSE(client.CanUndo());
}

TEST_F(ProgramClient, TypingColoursOnlyTheLinesItChanged) {
    std::string program;
    for (int line = 0; line < 1000; ++line) program += "FOR !I = 1 TO 10\r";
    client.SetText(program);
    const long long whole = client.ColouredLineCount();
    EXPECT_GE(whole, 1000);
    client.SetCaret(client.Length());
    for (char c : std::string("NEXT")) client.Char(c, 0);
    EXPECT_EQ(client.ColouredLineCount() - whole, 4);
    // A break at the end of the line leaves that line as it was: only the
    // new empty line is coloured.
    client.Char('\r', 0);
    EXPECT_EQ(client.ColouredLineCount() - whole, 5);
    EXPECT_EQ(client.StyleAt(client.Length() - 5), kStyleKeyword);
    // A break inside a line colours both halves: TO loses its partner FOR.
    const int to = 11;
    ASSERT_EQ(client.TextRange(to, to + 2), "TO");
    EXPECT_EQ(client.StyleAt(to), kStyleKeyword);
    client.SetCaret(8);
    client.Char('\r', 0);
    EXPECT_EQ(client.ColouredLineCount() - whole, 7);
    EXPECT_EQ(client.TextRange(0, 9), "FOR !I =\r");
    EXPECT_EQ(client.StyleAt(0), kStyleKeyword);
    EXPECT_EQ(client.StyleAt(to + 1), kStylePlain);
}

// Colouring while typing takes up the walk of the line after its last
// decision that read only text the edit left alone; the colours must be
// those of colouring the whole text afresh after every keystroke, also
// where a keystroke changes what came before it (a word that stops being
// a keyword, a partner typed later, a quote or apostrophe that opens or
// closes, a backspace).
TEST_F(ProgramClient, ColoursWhileTypingEqualAFreshColouringOfTheText) {
    struct Case {
        std::string typed;  // \b is a backspace
        const char* what;
    } cases[] = {
        {"for !i = 1 to 10 step 2\rnext\r", "a loop typed"},
        {"iff\b x then\rendif\r", "a word becoming a keyword again after a backspace"},
        {"x = \"abc\" + \"d\rshow \"e\"\r", "closed and unclosed quotes"},
        {"y = 1 'remark \"q\"\b\b\b\r", "a remark holding a quote"},
        {"if a then else if b\relse\rendiffy\b\b\r", "a paired IF after ELSE"},
        {"to x\b\b\b\bthen\b\b\b\bwhile !i<3\rwend", "partners missing and found"},
        {"\"" + std::string(205, 'a') + "\"\b\b\b\b\b\b\"", "a quote closing at and beyond its reach"},
        {"subroutine f(x)\rcall f(1)\rreturn\rendsub", "subroutines"},
    };
    for (const Case& c : cases) {
        client.SetText("");
        int keystroke = 0;
        for (char typed : c.typed) {
            client.Char(typed == '\b' ? 8 : static_cast<unsigned char>(typed), 0);
            ASSERT_EQ(StyleMask(client), FreshMask(client.Text())) << c.what << ", keystroke " << keystroke;
            ++keystroke;
        }
    }
}

// Typing in the middle of a line, and moving between lines, colours each
// line as a fresh colouring would.
TEST_F(ProgramClient, EditsInsideAndAcrossLinesColourAsAFreshColouring) {
    client.SetText("if x then\rfor !i = 1 to 3\rx = \"s\" 'c\r");
    struct Edit {
        int at;
        const char* typed;
    } edits[] = {{2, "f"}, {2, "\b"}, {13, "e"}, {26, " to"}, {31, "'"}, {0, "else "}, {40, "\""}};
    for (const Edit& edit : edits) {
        client.SetCaret(std::min(edit.at, client.Length()));
        for (const char* c = edit.typed; *c; ++c) client.Char(*c == '\b' ? 8 : static_cast<unsigned char>(*c), 0);
        EXPECT_EQ(StyleMask(client), FreshMask(client.Text())) << "at " << edit.at << " typed " << edit.typed;
    }
}

// Keystrokes drawn from the letters of the keywords, blanks, quotes,
// apostrophes, line breaks and backspaces at carets moved now and then:
// after each one the colours are a fresh colouring's.
TEST_F(ProgramClient, RandomTypingColoursAsAFreshColouring) {
    const std::string keys = "IFTHENLSEODXWPCAifthenlsedo  !=\"'\r\b";
    std::mt19937 draw(7);
    client.SetText("");
    for (int keystroke = 0; keystroke < 3000; ++keystroke) {
        if (draw() % 12 == 0) client.SetCaret(static_cast<int>(draw() % static_cast<unsigned>(client.Length() + 1)));
        const char key = keys[draw() % keys.size()];
        client.Char(key == '\b' ? 8 : static_cast<unsigned char>(key), 0);
        ASSERT_EQ(StyleMask(client), FreshMask(client.Text())) << "keystroke " << keystroke;
    }
}

TEST(SyntaxColourer, TheClassTableKeepsTheLastClassOfEachFirstCharacter) {
    const SyntaxColourer& colourer = TheSyntaxColourer();
    struct Case {
        char c;
        int wordClass;
    } cases[] = {{'I', 4}, {'E', 3}, {'S', 4}, {'T', 4}, {'W', 3}, {'F', 2}, {'\'', 1}, {'"', 0}, {' ', 5},
                 {'=', 5}, {',', 5}, {'\t', 5}, {'(', 5}, {'X', 7}};
    for (const Case& c : cases) EXPECT_EQ(colourer.ClassOf(static_cast<unsigned char>(c.c)), c.wordClass) << c.c;
    // The block IF stays in front of the paired IF.
    int blockIf = -1, pairedIf = -1;
    for (size_t k = 0; k < colourer.Keywords().size(); ++k) {
        const WordElem& word = colourer.Keywords()[k];
        if (word.keyword != "IF") continue;
        (word.wordClass == kClassBlockWord ? blockIf : pairedIf) = static_cast<int>(k);
    }
    EXPECT_EQ(pairedIf, blockIf + 1);
}

}  // namespace
