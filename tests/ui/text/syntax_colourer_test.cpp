// Colouring of program text: keyword classes, partners, comments and
// strings per logical line, kept out of the undo history, and only the
// lines that changed coloured again.
#include "ui/text/syntax_colourer.h"

#include <gtest/gtest.h>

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
    client.Char('\r', 0);
    EXPECT_EQ(client.ColouredLineCount() - whole, 6);
    EXPECT_EQ(client.StyleAt(client.Length() - 5), kStyleKeyword);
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
