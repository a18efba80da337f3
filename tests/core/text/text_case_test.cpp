// Case folding and trimming of byte texts: the ASCII folding leaves the
// code page's accented letters alone, the Windows-1252 folding changes
// them, quoted parts keep their case, and each trim drops only its set.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_case.h"

namespace {

TEST(TextCaseTest, FoldingsDifferOnlyOnTheCodePageLetters) {
    const struct {
        const char* text;
        const char* upperAscii;
        const char* lowerAscii;
        const char* upper1252;
        const char* lower1252;
    } cases[] = {
        {"Ab1_z", "AB1_Z", "ab1_z", "AB1_Z", "ab1_z"},
        // e acute, E acute, s caron, y diaeresis: the ASCII folding keeps them.
        {"\xE9\xC9\x9A\xFF", "\xE9\xC9\x9A\xFF", "\xE9\xC9\x9A\xFF", "\xC9\xC9\x8A\x9F", "\xE9\xE9\x9A\xFF"},
        // The division and multiplication signs are no letters.
        {"\xF7\xD7", "\xF7\xD7", "\xF7\xD7", "\xF7\xD7", "\xF7\xD7"},
        // The bytes next to the letter ranges stay.
        {"@[`{", "@[`{", "@[`{", "@[`{", "@[`{"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperAscii(std::string(c.text)), c.upperAscii) << c.text;
        EXPECT_EQ(LowerAscii(std::string(c.text)), c.lowerAscii) << c.text;
        EXPECT_EQ(Upper1252(c.text), c.upper1252) << c.text;
        EXPECT_EQ(Lower1252(c.text), c.lower1252) << c.text;
    }
    EXPECT_EQ(UpperAscii('q'), 'Q');
    EXPECT_EQ(LowerAscii('Q'), 'q');
    EXPECT_EQ(UpperAscii('\xE9'), '\xE9');
    // A name not given reads as empty; a given one folds as a string would.
    EXPECT_EQ(UpperAscii(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(UpperAscii("ab\xE9"), "AB\xE9");
}

TEST(TextCaseTest, QuotedPartsKeepTheirCase) {
    const struct {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"ls y \"Mixed\" x", "LS Y \"Mixed\" X", "ls y \"Mixed\" x"},
        // An open quote runs to the end.
        {"a\"bC", "A\"bC", "a\"bC"},
        {"\"\"Ab\"cD\"", "\"\"AB\"cD\"", "\"\"ab\"cD\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperAsciiOutsideQuotes(c.text), c.upper) << c.text;
        EXPECT_EQ(LowerAsciiOutsideQuotes(c.text), c.lower) << c.text;
    }
}

TEST(TextCaseTest, ComparisonsFoldTheCodePage) {
    const struct {
        const char* text;
        const char* other;
        bool equal;
        bool startsWith;
    } cases[] = {
        {"[History] old", "[history]", false, true},
        {"\xE9t\xE9", "\xC9T\xC9", true, true},
        {"ab", "abc", false, false},
        {"abc", "", false, true},
        {"", "", true, true},
        {"a\xF7", "A\xD7", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsNoCase(c.text, c.other), c.equal) << c.text << " / " << c.other;
        EXPECT_EQ(StartsWithNoCase(c.text, c.other), c.startsWith) << c.text << " / " << c.other;
    }
}

TEST(TextCaseTest, EachTrimDropsOnlyItsBlanks) {
    const struct {
        const char* text;
        const char* blanks;
        const char* trimmed;
        const char* trimmedRight;
    } cases[] = {
        {"  a b  ", kSpaces, "a b", "  a b"},
        {"\ta b\t", kSpaces, "\ta b\t", "\ta b\t"},
        {"\t a \t", kSpacesAndTabs, "a", "\t a"},
        {"a\r\n", kSpacesAndTabs, "a\r\n", "a\r\n"},
        {"\t a\r", kSpacesTabsAndReturns, "a", "\t a"},
        {" a\r\n", kSpacesTabsAndReturns, "a\r\n", " a\r\n"},
        {"\xA0" "a\xA0", kWhiteSpace, "\xA0" "a\xA0", "\xA0" "a\xA0"},
        {"\t\r\n", kLineBlanks, "", ""},
        {" a\r\n", kLineBlanks, "a", " a"},
        {"\v\fa\f\v", kLineBlanks, "\v\fa\f\v", "\v\fa\f\v"},
        {"\v\f a\r\n\t", kWhiteSpace, "a", "\v\f a"},
        {"   ", kSpaces, "", ""},
        {"", kWhiteSpace, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimmedBlanks(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
        EXPECT_EQ(TrimmedRight(c.text, c.blanks), c.trimmedRight) << '"' << c.text << '"';
    }
    EXPECT_EQ(TrimmedBlanks(" a "), "a");
    // A byte NUL inside the text is no blank.
    EXPECT_EQ(TrimmedBlanks(std::string(" a\0 ", 4)), std::string("a\0", 2));
}

}  // namespace
