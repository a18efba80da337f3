// The readers of command text: words, delimited items, groups, tokens, list
// items, statement heads, the spacing rebuild and the formula tokeniser.
#include "core/text/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {

// The readers refuse to work while an error is pending, so one left over from another test would
// make the reads here come back empty.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

struct ReadCase {
    const char* text;
    std::vector<std::string> items;  // read in turn
    int error;                       // pending after the last read
};

TEST_F(CommandTest, NextWordSplitsAtTopLevelBlanks) {
    const ReadCase cases[] = {
        {"  LS(X) Y C ", {"LS(X)", "Y", "C", ""}, 0},
        {"A \"B C\" D", {"A", "\"B C\"", "D", ""}, 0},
        {"F(X)+G(Y) Z", {"F(X)+G(Y)", "Z"}, 0},
        {"F(X)Y", {"F(X)", "Y"}, 0},
        {"F(X).Y Z", {"F(X).Y", "Z"}, 0},
        {"F(G(X) H)K", {"F(G(X) H)", "K"}, 0},
        {"X[1 2] {a b}", {"X[1", "2]", "{a", "b}"}, 0},  // only parentheses group
        {"A \"x) (\" B", {"A", "\"x) (\"", "B"}, 0},
        {"A @ B", {"A", "", "", ""}, 0},
        {"A@ B", {"A", ""}, 0},  // the stop mark may end a word
        {"A) B", {"A"}, 23},
        {"(A B", {"(A B"}, 23},
        {"A \"B C", {"A", "\"B C"}, 102},
        {"", {""}, 0},
    };
    // After a closing parenthesis the word goes on with an operator or a dot but ends before a
    // name: F(X)+G(Y) is one word, F(X)Y is two. A lone @ stops the reading for good, so later
    // calls give empty words. Unbalanced text still returns what was read, together with error 23
    // for parentheses or 102 for quotes.
    for (const ReadCase& c : cases) {
        // Some rows end with an error pending, which has to go before the next row is read.
        ClearError();
        command text(c.text);
        for (const std::string& expected : c.items) EXPECT_STREQ(text.NextWord().c_str(), expected.c_str()) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
    }
}

TEST_F(CommandTest, NextWordSetsMarkSoTheCallerCanStepBack) {
    command text("AB  CD");
    EXPECT_STREQ(text.NextWord().c_str(), "AB");
    EXPECT_EQ(text.Mark(), 0);
    // The cursor passes both blanks, 2 + 2 = 4, so it already stands on the next word.
    EXPECT_EQ(text.Cursor(), 4);
    EXPECT_STREQ(text.NextWord().c_str(), "CD");
    EXPECT_EQ(text.Mark(), 4);
    EXPECT_TRUE(text.AtEnd());
    // StepBack returns to the mark, which holds the start of the last word read, so the same word
    // can be read again.
    text.StepBack();
    EXPECT_STREQ(text.NextWord().c_str(), "CD");
}

TEST_F(CommandTest, NextWordCutsLongWordsAtTwoThousandCharacters) {
    command text(std::string(2500, 'w').c_str());
    // The cut loses nothing: the remaining 500 characters come back as the next word, so a caller
    // sees one long word as two and gets no error.
    EXPECT_EQ(text.NextWord().Length(), 2000);
    EXPECT_EQ(text.NextWord().Length(), 500);
    EXPECT_TRUE(text.AtEnd());
}

struct UntilCase {
    const char* text;
    char delimiter;
    bool raw;
    std::vector<std::string> items;
    int error;
};

TEST_F(CommandTest, ReadUntilStopsAtTheDelimiterOutsideGroups) {
    const UntilCase cases[] = {
        {" a , b", ',', false, {"a", "b"}, 0},
        {"f(a,b),c", ',', false, {"f(a,b)", "c"}, 0},
        {"\"x,y\",z", ',', false, {"\"x,y\"", "z"}, 0},
        {"a b ,c", ',', false, {"a b", "c"}, 0},
        {"F(X)Y,Z", ',', false, {"F(X)Y", "Z"}, 0},  // the ")" rule needs a blank delimiter
        {"(a,b", ',', false, {"(a,b"}, 23},
        {"\"x,y\",z", ',', true, {"\"x", "y\"", "z"}, 0},
        {"(a,b", ',', true, {"(a", "b"}, 0},
        {"a)b c", ' ', true, {"a)", "b", "c"}, 0},
        {"A @ \"B", ' ', true, {"A", "@", "\"B"}, 0},  // raw reads ignore the stop mark and quotes
        {"F(X)+Y Z", ' ', false, {"F(X)+Y", "Z"}, 0},
    };
    // A read passes over its delimiter and trims blanks around the item, while inner blanks stay
    // when the delimiter is a comma, as in "a b". In raw mode parentheses and quotes are plain
    // characters: "(a,b" splits into "(a" and "b" without error 23.
    for (const UntilCase& c : cases) {
        ClearError();
        command text(c.text);
        for (const std::string& expected : c.items)
            EXPECT_STREQ(text.ReadUntil(c.delimiter, c.raw).c_str(), expected.c_str()) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
    }
}

TEST_F(CommandTest, ReadParenGroupDropsBlanksButKeepsLogicalWords) {
    command text(" ( A , B OR C ) D");
    EXPECT_STREQ(text.ReadParenGroup().c_str(), "(A,B OR C)");
    // The closing parenthesis is at index 14. The cursor stops right behind it and, unlike after
    // NextWord, does not skip the blanks that follow.
    EXPECT_EQ(text.Cursor(), 15);  // on the blank before D
    EXPECT_EQ(text.Mark(), 0);
    EXPECT_STREQ(text.NextWord().c_str(), "D");

    const struct {
        const char* text;
        const char* group;
    } cases[] = {
        {"(X  AND Y)", "(X AND Y)"},
        // The logical words are kept in any letter case.
        {"(x and y)", "(x and y)"},
        {"(x Or y)", "(x Or y)"},
        {"(\" a b\" (c d))", "(\" a b\"(cd))"},
        {"(\"(\" x)", "(\"(\"x)"},
        {"(a\tb\xE9)", "(ab)"},
    };
    // Blanks are dropped inside nested groups too, but kept within quotes. A quoted parenthesis
    // does not count towards the nesting. Tabs and the negative byte E9 are dropped like blanks.
    for (const auto& c : cases) {
        command other(c.text);
        EXPECT_STREQ(other.ReadParenGroup().c_str(), c.group) << c.text;
        EXPECT_TRUE(other.AtEnd()) << c.text;
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(CommandTest, ReadParenGroupRefusesWithoutGroupAndFailsOnOpenGroup) {
    command noGroup("  X (A)");
    EXPECT_TRUE(noGroup.ReadParenGroup().IsEmpty());
    // When no group follows, not even the leading blanks are consumed, so the caller can try
    // another reader from the same place.
    EXPECT_EQ(noGroup.Cursor(), 0);

    command open("(A");
    EXPECT_STREQ(open.ReadParenGroup().c_str(), "(A");
    // The group read so far is returned along with the error, so a result that isn't empty does
    // not prove success. The next check relies on this error still being pending.
    EXPECT_EQ(ErrorCode(), kErrorSyntax);

    // With an error pending nothing is read.
    command group("(B)");
    EXPECT_TRUE(group.ReadParenGroup().IsEmpty());
    EXPECT_EQ(group.Cursor(), 0);
}

TEST_F(CommandTest, ReadParenGroupGrowsTheScratchBufferForLongGroups) {
    std::string body(100000, 'a');
    command text(("(" + body + ") X").c_str());
    vstring group(text.ReadParenGroup());
    EXPECT_EQ(ErrorCode(), 0);
    // 100000 characters and the two parentheses. Nothing may be cut, unlike NextWord with its
    // limit of 2000.
    EXPECT_EQ(group.Length(), 100002);
    EXPECT_STREQ(text.NextWord().c_str(), "X");
}

TEST_F(CommandTest, GroupsAndItemsBeyondTheScratchLimitFailCleanly) {
    // The body alone is 1000 characters over the limit, so the buffer can't grow far enough.
    std::string body(kScratchMaximumSize + 1000, 'b');
    command group(("(" + body + ")").c_str());
    EXPECT_TRUE(group.ReadParenGroup().IsEmpty());
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    // A failed read leaves the cursor where it was, so no part of the text is lost without notice.
    EXPECT_EQ(group.Cursor(), 0);
    EXPECT_LE(ScratchBufferSize(), kScratchMaximumSize);

    ClearError();
    command item(body.c_str());
    // List items use the same scratch buffer and so meet the same limit.
    EXPECT_TRUE(item.NextListItem().IsEmpty());
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(item.Cursor(), 0);

    // The buffer still serves ordinary reads afterwards.
    ClearError();
    command small("(p q) r");
    EXPECT_STREQ(small.ReadParenGroup().c_str(), "(pq)");
}

TEST_F(CommandTest, NextTokenReadsOperatorsAndNameRuns) {
    const ReadCase cases[] = {
        {"X1+2", {"X1", "+", "2", ""}, 0},
        {" A <= B", {"A", "<", "=", "B", ""}, 0},
        {"f(a, b)", {"f", "(", "a", ",", "b", ")", ""}, 0},
        {"x.y@z", {"x.y@z"}, 0},
    };
    // Operators come one character at a time, so <= is returned as "<" and "=", while
    // NextFormulaToken keeps it together. A dot and an @ belong to the name run, as in x.y@z.
    for (const ReadCase& c : cases) {
        command text(c.text);
        for (const std::string& expected : c.items) EXPECT_STREQ(text.NextToken().c_str(), expected.c_str()) << c.text;
    }
    command tail("Q  ");
    tail.NextToken();
    // The blanks behind a token are consumed with it, so AtEnd can be used as the loop condition
    // even when the text ends in blanks.
    EXPECT_TRUE(tail.AtEnd());
}

TEST_F(CommandTest, NextListItemSeparatesByWhiteSpaceOrComma) {
    const ReadCase cases[] = {
        {"a, b \"c d\",e", {"a", "b", "c d", "e", ""}, 0},
        {"x\ty\n\"p,q\"", {"x", "y", "p,q", ""}, 0},
        {"\"a\tb\" caf\xE9", {"ab", "caf"}, 0},  // unprintable bytes are dropped
        {"a,,b", {"a", "", "b"}, 0},
        {"\"abc", {"abc"}, 102},
    };
    // A comma and the blanks beside it make one separator, but two commas enclose an empty item,
    // so an empty result does not always mean the end. Quotes are removed from the item, and
    // commas between them do not split.
    for (const ReadCase& c : cases) {
        ClearError();
        command text(c.text);
        for (const std::string& expected : c.items)
            EXPECT_STREQ(text.NextListItem().c_str(), expected.c_str()) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
    }
    // Nothing is read while an error is pending.
    command text("a b");
    // The last row above left error 102 pending, and this check depends on it.
    EXPECT_TRUE(text.NextListItem().IsEmpty());
    EXPECT_EQ(text.Cursor(), 0);
}

TEST_F(CommandTest, ReadStatementHeadFindsHeadAndStopCharacter) {
    const struct {
        const char* text;
        const char* head;
        char stop;
        int hasParens;
        int cursor;
    } cases[] = {
        {"X = 1", "X", '=', 0, 2},
        {"X(2) = 5", "X", '=', 1, 5},
        {"X(\")\") = 5", "X", '=', 1, 7},
        {"A.LS", "A", '.', 0, 1},
        {"FOR !I=1", "FOR", ' ', 0, 4},
        {"V(3)", "V", '(', 1, 4},
        {"PRINT", "PRINT", 0, 0, 5},
        {"S'note", "S", '\'', 0, 1},
        {"", "", 0, 0, 0},
    };
    // A parenthesised part is skipped, even with a quoted ")" in it, and reported through
    // hasParens; the stop is "(" only if nothing follows the group, as in V(3). With a blank as
    // stop, the cursor has moved on to the next text: in "FOR !I=1" it is 4, on the "!".
    for (const auto& c : cases) {
        command text(c.text);
        text.SetCursor(text.Length());  // the head is read from the start regardless
        // Both outputs start with values that no row expects, so a call that failed to set one
        // would show.
        char stop = 'x';
        int hasParens = -1;
        EXPECT_STREQ(text.ReadStatementHead(&stop, &hasParens).c_str(), c.head) << c.text;
        EXPECT_EQ(stop, c.stop) << c.text;
        EXPECT_EQ(hasParens, c.hasParens) << c.text;
        if (*c.text) {
            EXPECT_EQ(text.Cursor(), c.cursor) << c.text;
        }
    }
}

TEST_F(CommandTest, CountWordsCountsFromTheStartAndResetsTheCursor) {
    const struct {
        const char* text;
        int words;
        int error;
    } cases[] = {
        {"LS Y C X(-1)", 4, 0}, {"  ", 0, 0}, {"A @ B", 1, 0}, {"A) B", 1, kErrorUnmatchedParenthesis}, {"F(X)Y \"a b\"", 3, 0},
    };
    // Words are split as in NextWord, so F(X)Y counts as two. Counting ends at a stop mark or at
    // an unmatched parenthesis, and the words before it still count.
    for (const auto& c : cases) {
        ClearError();
        command text(c.text);
        // Cursor and mark are moved off zero first, so that the checks below can tell a reset from
        // an untouched value.
        text.SetCursor(1);
        text.SetMark(1);
        EXPECT_EQ(text.CountWords(), c.words) << c.text;
        EXPECT_EQ(text.Cursor(), 0);
        EXPECT_EQ(text.Mark(), 0);
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
    }
}

TEST_F(CommandTest, NormaliseExpressionSpacingRebuildsFromTokens) {
    const struct {
        const char* text;
        const char* rebuilt;
    } cases[] = {
        {" Y = X + 1 ", "Y=X+1"},
        {"A AND B OR NOT C", "A AND B OR NOT C"},
        {"x and  y", "x and y"},
        {"NOT X", "NOT X"},
        {"IF X > 0", "IF X>0"},
        {"IF(X > 0, 1, 2)", "IF(X>0,1,2)"},
        {"\"a  b\" + c", "\"a  b\"+c"},
        {"1.5E+3 * X <= 2", "1.5E+3*X<=2"},
        {"ANDY + ORB", "ANDY+ORB"},
    };
    // Blanks survive only inside quotes and where a word operator needs them, also after IF unless
    // a parenthesis follows. Whole tokens are compared, so ANDY and ORB are names and lose the
    // blanks around the plus. The plus in 1.5E+3 belongs to the number.
    for (const auto& c : cases) {
        command text(c.text);
        text.SetCursor(3);
        text.NormaliseExpressionSpacing();
        EXPECT_STREQ(text.c_str(), c.rebuilt) << c.text;
        // The rebuilt text can be shorter, so old positions would point to the wrong place; both
        // go back to the start.
        EXPECT_EQ(text.Cursor(), 0);
        EXPECT_EQ(text.Mark(), 0);
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(CommandTest, NormaliseExpressionSpacingKeepsTextItCannotRead) {
    command text("A + \"open");
    text.NormaliseExpressionSpacing();
    EXPECT_EQ(ErrorCode(), kErrorUnmatchedQuotes);
    // The text is replaced only when all of it could be read, so the part before the open quote is
    // not left as a shortened formula.
    EXPECT_STREQ(text.c_str(), "A + \"open");

    // A pending error must not wipe the text either.
    command other("B + 1");
    // The unmatched quote error is still pending here, so the token reader returns nothing at
    // once; that must not be taken for an empty formula.
    other.NormaliseExpressionSpacing();
    EXPECT_STREQ(other.c_str(), "B + 1");
}

TEST_F(CommandTest, NextFormulaTokenReadsNamesNumbersTextsAndOperators) {
    const ReadCase cases[] = {
        {"X1+2.5e-3", {"X1", "+", "2.5e-3", ""}, 0},
        {".5E2*Y", {".5E2", "*", "Y"}, 0},
        {"1e+X", {"1", "e", "+", "X"}, 0},  // no digits, no exponent
        {"\"a\"\"b\"c", {"\"a\"\"b\"", "c"}, 0},
        {"@SUM(!I)", {"@SUM", "(", "!I", ")"}, 0},
        {"A<>B>=C<=D", {"A", "<>", "B", ">=", "C", "<=", "D"}, 0},
        {"S$ = %X", {"S$", "=", "%X", ""}, 0},
        {"\"open", {""}, 102},
    };
    // An exponent needs digits: "1e+X" is read as 1, e, + and X. Two-character comparisons such as
    // <> stay whole. A quoted text keeps its outer and doubled quotes, unlike an item from
    // NextListItem, and one without a closing quote gives an empty token with error 102.
    for (const ReadCase& c : cases) {
        ClearError();
        command text(c.text);
        vstring token;
        for (const std::string& expected : c.items)
            EXPECT_STREQ(text.NextFormulaToken(token).c_str(), expected.c_str()) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
    }
}

TEST_F(CommandTest, NextFormulaTokenLimitsLengthAndHonoursPendingErrors) {
    vstring token;
    command fits(("  " + std::string(200, 'n') + " x").c_str());
    EXPECT_EQ(fits.NextFormulaToken(token).Length(), 200);
    // The mark is set before the leading blanks are skipped, so it is 0 and not 2. The cursor
    // stops at 2 + 200 = 202, on the blank before x.
    EXPECT_EQ(fits.Mark(), 0);
    EXPECT_EQ(fits.Cursor(), 202);
    EXPECT_EQ(ErrorCode(), 0);

    // One character over the limit fails the whole token, where NextWord would cut it and go on.
    command tooLong(std::string(201, 'n').c_str());
    EXPECT_TRUE(tooLong.NextFormulaToken(token).IsEmpty());
    EXPECT_EQ(ErrorCode(), kErrorSyntax);

    command pending("a");
    // The syntax error above is still pending, so nothing is read and the cursor stays.
    EXPECT_TRUE(pending.NextFormulaToken(token).IsEmpty());
    EXPECT_EQ(pending.Cursor(), 0);
}

TEST_F(CommandTest, SplitCommaListFillsTheSharedTable) {
    command text(",,A,, B ,C(1)");
    vstring* items = text.SplitCommaList();
    const char* expected[] = {"A", "", " B ", "C(1)", ""};
    // Leading commas are skipped, so A is the first item, but a double comma further on gives an
    // empty one. Blanks around an item are kept, as in " B ".
    for (int index = 0; index < 5; ++index) EXPECT_STREQ(items[index].c_str(), expected[index]) << index;

    std::string many;
    for (int index = 0; index < 25; ++index) many += std::to_string(index) + ",";
    command longList(many.c_str());
    items = longList.SplitCommaList();
    EXPECT_STREQ(items[0].c_str(), "0");
    // Of the 25 items only the first 20 fit in the table; the rest are left out.
    EXPECT_STREQ(items[kSplitTableSize - 1].c_str(), "19");

    command shortList("P,Q");
    // The same shared table is returned by each call, so items from an earlier list must be used
    // or copied before the next split.
    EXPECT_EQ(shortList.SplitCommaList(), items);
    EXPECT_STREQ(items[1].c_str(), "Q");
    // This entry held "2" from the long list, so the split has to clear what the shorter list does
    // not fill.
    EXPECT_TRUE(items[2].IsEmpty());
}

}  // namespace
