// Storage rule, in-place operations and character-string helpers of vstring.
#include "core/text/vstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_length.h"
#include "support/fresh_string_cells.h"

namespace {

class VstringTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    // The cell sizes below are those of cells cut fresh, not of whatever
    // earlier tests left free.
    FreshStringCells freshCells_;
};

TEST_F(VstringTest, EmptyTextOwnsNoBlockAndReadsAsEmpty) {
    vstring text;
    EXPECT_EQ(text.TextPointer(), nullptr);
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(text.Length(), 0);
    text.AssignFromChars("abc");
    ASSERT_NE(text.TextPointer(), nullptr);
    text.AssignFromChars("");
    EXPECT_EQ(text.TextPointer(), nullptr);
    text.AssignFromChars("abc");
    text.AssignFromChars(nullptr);
    EXPECT_EQ(text.TextPointer(), nullptr);
}

TEST_F(VstringTest, NewTextOfTenCharactersGetsCellOf28) {
    vstring text("0123456789");
    EXPECT_EQ(text.CellSize(), 28);
    EXPECT_EQ(text.Capacity(), 15);
}

TEST_F(VstringTest, ReuseRuleKeepsOrMovesTheBlock) {
    struct Case {
        int firstLength;
        int secondLength;
        bool keepsBlock;
    };
    // A first text of 10 characters gets a cell of 28 bytes (capacity 15);
    // one of 1,990 a cell of 2,008 bytes (capacity 1,995). A moved text gets
    // a cell of another size (the old address may well be handed out again).
    const Case cases[] = {
        {10, 12, true}, {10, 15, true}, {10, 16, false},
        {1990, 1000, false},  // spare 995 is neither below 24 nor below 62
        {1990, 1980, true},   // spare 15
    };
    for (const Case& c : cases) {
        vstring text(std::string(c.firstLength, 'x').c_str());
        int cellBefore = text.CellSize();
        text.AssignFromChars(std::string(c.secondLength, 'y').c_str());
        EXPECT_EQ(text.CellSize() == cellBefore, c.keepsBlock) << c.firstLength << " -> " << c.secondLength;
        EXPECT_EQ(text.Length(), c.secondLength);
    }
}

TEST_F(VstringTest, TruncateCutsInPlaceOrMoves) {
    vstring text(std::string(100, 'a').c_str());
    char* before = text.TextPointer();
    int cellBefore = text.CellSize();
    text.Truncate(90);
    EXPECT_EQ(text.TextPointer(), before);
    EXPECT_EQ(text.Length(), 90);
    text.Truncate(40);
    EXPECT_NE(text.CellSize(), cellBefore);
    EXPECT_EQ(text.Length(), 40);
    text.Truncate(0);
    EXPECT_EQ(text.TextPointer(), nullptr);
}

TEST_F(VstringTest, TrimOfBlanksKeepsItsBlock) {
    vstring text("   ");
    char* before = text.TextPointer();
    text.Trim();
    EXPECT_EQ(text.TextPointer(), before);
    EXPECT_EQ(text.Length(), 0);
    EXPECT_TRUE(text.Equals(vstring()));
}

TEST_F(VstringTest, QuotingAndUnquoting) {
    vstring text("a\"b");
    text.Quote();
    EXPECT_STREQ(text.c_str(), "\"a\"\"b\"");
    vstring plain("a\"b");
    plain.QuotePlain();
    EXPECT_STREQ(plain.c_str(), "\"a\"b\"");
    vstring pair("\"\"");
    pair.Unquote();
    EXPECT_TRUE(pair.IsEmpty());
    vstring open("\"abc");
    open.Unquote();
    EXPECT_STREQ(open.c_str(), "\"abc");
}

TEST_F(VstringTest, QuoteOfATextBeyondTheScratchLimitFailsCleanly) {
    std::string huge(kScratchMaximumSize + 10, 'q');
    vstring text(huge.c_str());
    text.Quote();
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(text.Length(), static_cast<int>(huge.size()));
}

TEST_F(VstringTest, ReplaceGrowsTheScratchBufferWhenNeeded) {
    std::string many(40000, '&');
    vstring text(many.c_str());
    text.Replace("&", "&&", false);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(text.Length(), 80000);
    vstring huge(std::string(500000, 'x').c_str());
    huge.Replace("x", "xx", false);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(huge.Length(), 500000);
}

TEST_F(VstringTest, GrowthPastTheLengthLimitIsRefusedAndChangesNothing) {
    // The limit is lowered so that the refusal is reached with short texts;
    // these are the checks that guard the real limit, where a length summed
    // in 32 bits would wrap and write past the block.
    const size_t saved = SetTextLengthLimit(12);
    struct Case {
        const char* name;
        void (*grow)(vstring& text);
    } cases[] = {
        {"append", [](vstring& t) { t.Append(vstring("abc")); }},
        {"append chars", [](vstring& t) { t.AppendChars("abc"); }},
        {"append to itself", [](vstring& t) { t.Append(t); }},
        {"insert", [](vstring& t) { t.Insert(vstring("abc"), 2); }},
        {"replace", [](vstring& t) { t.Replace("1", "1111", false); }},
        {"quote", [](vstring& t) { t.Quote(); t.Quote(); }},
        {"assign", [](vstring& t) { t.AssignFromChars("0123456789abc"); }},
        {"concatenate", [](vstring& t) { t.Assign(t.ConcatChars("abc")); }},
    };
    for (const Case& c : cases) {
        vstring text("0123456789");
        c.grow(text);
        EXPECT_EQ(ErrorCode(), kErrorStringTooLong) << c.name;
        EXPECT_EQ(text.Length(), c.name == std::string("quote") ? 12 : 10) << c.name;
        ClearError();
    }
    // Up to the limit itself the same operations work.
    vstring text("0123456789");
    text.AppendChars("ab");
    EXPECT_STREQ(text.c_str(), "0123456789ab");
    text.AssignFromChars("012345");
    text.Append(text);
    EXPECT_STREQ(text.c_str(), "012345012345");
    text.AssignFromChars("0123456789");
    text.Replace("1", "111", false);
    EXPECT_STREQ(text.c_str(), "011123456789");
    EXPECT_EQ(ErrorCode(), 0);
    text.AppendChars("x");
    // The message is composed of texts itself: it is read once the limit is
    // back.
    SetTextLengthLimit(saved);
    EXPECT_STREQ(GetErrorMessage().c_str(), "String too long: a string holds at most 12 characters");
}

TEST_F(VstringTest, CaseOutsideQuotes) {
    vstring text("x \"y\" z");
    text.ToUpper();
    EXPECT_STREQ(text.c_str(), "X \"y\" Z");
    char accented[] = "\xe9t\xe9";
    MakeUpperInPlace(accented);
    EXPECT_STREQ(accented, "\xc9T\xc9");
}

TEST_F(VstringTest, SearchAndTests) {
    EXPECT_EQ(vstring("aaa").FindNth("aa", 2), 2);
    EXPECT_EQ(vstring("aaa").FindNth("aa", 0), 0);
    EXPECT_EQ(vstring("a\"'\"'b").FindCommentStart(), 5);
    EXPECT_TRUE(vstring("x+1").HasOperatorChars());
    EXPECT_FALSE(vstring("a.b").HasOperatorChars());
    EXPECT_TRUE(vstring("Y C X").MentionsCoefficientC());
    EXPECT_FALSE(vstring("CX").MentionsCoefficientC());
    EXPECT_TRUE(vstring("  -12").IsInteger());
    EXPECT_FALSE(vstring("12 ").IsInteger());
    EXPECT_FALSE(vstring("+").IsInteger());
}

TEST_F(VstringTest, ParseNumberReadsDisplayedNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"$1,234.50", 1234.5}, {"-.5", -0.5}, {"  $ -1,000,000.25", -1000000.25}, {"1.5,3", 1.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(vstring(c.text).ParseNumber(), c.value) << c.text;
    EXPECT_TRUE(IsNA(vstring("abc").ParseNumber()));
}

TEST_F(VstringTest, InsertAndOverwrite) {
    vstring text("abcd");
    text.Insert(vstring("XY"), 0);
    EXPECT_STREQ(text.c_str(), "abcd");
    text.Insert(vstring("XY"), 2);
    EXPECT_STREQ(text.c_str(), "abXYcd");
    text.OverwriteAt(vstring("1234567"), 4);
    EXPECT_STREQ(text.c_str(), "abXY12");
}

TEST_F(VstringTest, AssignFromOwnCharactersIsSafe) {
    vstring text("hello world");
    text.AssignFromChars(text.c_str() + 6);
    EXPECT_STREQ(text.c_str(), "world");
}

TEST_F(VstringTest, ObjectNameComparison) {
    EXPECT_LT(CompareObjectNamesN("A_B", "ABC", 3), 0);
    EXPECT_NE(CompareObjectNamesN("abc", "ABC", 3), 0);
    EXPECT_EQ(CompareObjectNamesN("ABX", "ABY", 2), 0);
    EXPECT_EQ(CompareBytes("ab", 2, "abc", 3), -1);
    EXPECT_EQ(CompareBytes("ab", 2, "ab", 2), 0);
}

}  // namespace
