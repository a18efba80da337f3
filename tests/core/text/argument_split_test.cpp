// Splitting and stripping of single words: words, argument lists, outer
// parentheses, trailing groups, quotes, comments and braces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/command.h"
#include "core/text/current_error.h"

namespace {

// The pending error is shared by the whole program, so it is cleared on both sides of each test;
// the checks for error 0 depend on that.
class ArgumentSplitTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(ArgumentSplitTest, WordCountsFromZeroOverSignedSeparators) {
    // As a signed char the byte E9 is negative and counts as a separator, like a blank or a tab.
    // The literal is split in two because the D would otherwise be read as a further hex digit of
    // the escape.
    vstring text("  A  B\tC\xE9" "D ");
    const char* expected[] = {"A", "B", "C", "D", ""};
    // Index 4 lies past the last word and gives an empty result, not an error.
    for (int index = 0; index < 5; ++index) EXPECT_STREQ(text.Word(index).c_str(), expected[index]) << index;
    EXPECT_TRUE(vstring("").Word(0).IsEmpty());
}

TEST_F(ArgumentSplitTest, SplitArgumentsIntoTheSharedTable) {
    const struct {
        const char* text;
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"F(1,,3)", "F", {"1", "", "3"}},
        {"NAME(A, B, F(1,2))", "NAME", {"A", "B", "F(1,2)"}},
        {"G(\"a,b\", c )", "G", {"\"a,b\"", "c"}},
        {"  F( a\t)  ", "F", {"a"}},
        {"K (x)", "K ", {"x"}},
        {"E()", "E", {""}},
        {"F(1)x", "F(1)x", {}},  // not closed by the last character
        {"F(1", "F(1", {}},
        {"F(\"1)", "F(\"1)", {}},
        {"H(", "H(", {}},
        {" H ", "H", {}},
    };
    // Commas inside inner parentheses or quotes do not split, so NAME(A, B, F(1,2)) has three
    // arguments. Blanks around an argument are trimmed, but one before the parenthesis stays in
    // the name, as in "K ". When the group is not closed by the last character, the text stays
    // whole and no arguments are stored.
    for (const auto& c : cases) {
        vstring text(c.text);
        // Leftovers of an earlier call must not survive.
        vstring("Z(p,q,r,s,t)").SplitArguments(nullptr, 0);
        // A null table selects the shared one. The call also cuts the text itself down to the
        // name, which is why each case works on its own copy.
        vstring* table = text.SplitArguments(nullptr, 0);
        EXPECT_STREQ(text.c_str(), c.name) << c.text;
        // The whole table is compared, not only the expected arguments, because the five entries
        // of the earlier call must be gone as well.
        for (int index = 0; index < kSplitTableSize; ++index) {
            const char* expected = index < static_cast<int>(c.arguments.size()) ? c.arguments[index].c_str() : "";
            EXPECT_STREQ(table[index].c_str(), expected) << c.text << " entry " << index;
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ArgumentSplitTest, SplitArgumentsRaisesTooManyArgumentsWithTheText) {
    vstring table[2];
    vstring text("F(1,2,3)");
    // The caller's table is returned even on failure, so the result can't be used to detect the
    // error.
    EXPECT_EQ(text.SplitArguments(table, 2), table);
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in F(1,2,3)");
    EXPECT_TRUE(CurrentError().subject.IsEmpty());
    // On failure the text keeps its arguments; it is cut to the name only when the split succeeds.
    EXPECT_STREQ(text.c_str(), "F(1,2,3)");

    // A negative capacity limits the shared table.
    ClearError();
    vstring shared("F(1,2,3)");
    // -2 means the shared table with room for two entries, so three arguments fail while the two
    // in the next case just fit.
    shared.SplitArguments(nullptr, -2);
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
    ClearError();
    vstring fits("F(1,2)");
    vstring* entries = fits.SplitArguments(nullptr, -2);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(entries[1].c_str(), "2");
}

TEST_F(ArgumentSplitTest, SplitArgumentsOfATableEntryItself) {
    // The text is read before its own entry is overwritten.
    vstring table[3];
    table[0] = "F(a,b)";
    // The text and entry 0 are the same string here, so the name F is lost: the first argument
    // takes its place.
    table[0].SplitArguments(table, 3);
    EXPECT_STREQ(table[0].c_str(), "a");
    EXPECT_STREQ(table[1].c_str(), "b");
    EXPECT_TRUE(table[2].IsEmpty());
}

struct StripCase {
    const char* text;
    const char* result;
};

TEST_F(ArgumentSplitTest, StripOuterParentheses) {
    const StripCase cases[] = {
        {"(A)+(B)", "(A)+(B)"}, {"((A))", "(A)"}, {"(A B)", "A B"}, {"()", ""}, {"(A", "(A"}, {"A", "A"}, {"", ""},
    };
    // Just one pair is removed, so "((A))" gives "(A)". In "(A)+(B)" the first and last characters
    // are parentheses but do not belong together, so the text stays.
    for (const StripCase& c : cases) {
        vstring text(c.text);
        EXPECT_STREQ(text.StripOuterParentheses().c_str(), c.result) << c.text;
    }
}

TEST_F(ArgumentSplitTest, StripTrailingArguments) {
    const StripCase cases[] = {
        {"F(1,2)", "F"},     {" F (x) ", "F "},  {"F(1)(2)", "F(1)"}, {"F(G(1))", "F"},
        {"F(\"a)\")", "F"},  {"F(1", "F(1"},     {"F(a))", "F(a))"},  {"F", "F"},
        {"(x)", ""},
    };
    // Only the last group goes: F(1)(2) gives F(1). It must match up to the end, so "F(1" and
    // "F(a))" stay whole, and a parenthesis inside quotes does not count. Outer blanks are
    // trimmed, but the one before the group is kept.
    for (const StripCase& c : cases) {
        vstring text(c.text);
        EXPECT_STREQ(text.StripTrailingArguments().c_str(), c.result) << c.text;
    }
}

TEST_F(ArgumentSplitTest, IsParenthesised) {
    const struct {
        const char* text;
        bool parenthesised;
    } cases[] = {
        {" (A) ", true},      {"((A))", true}, {"(\")\")", true}, {"()", true},
        {"(A)+(B)", false},   {"A", false},    {"(A", false},     {"(A)B", false},
    };
    // The first parenthesis must be closed by the last character once outer blanks are ignored; a
    // closing one inside quotes is not taken for it.
    for (const auto& c : cases) EXPECT_EQ(vstring(c.text).IsParenthesised(), c.parenthesised) << c.text;
}

TEST_F(ArgumentSplitTest, Dequote) {
    const StripCase cases[] = {
        {"\"\"", ""},
        {"\"abc\"", "abc"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"a\"+\"b\"", "\"a\"+\"b\""},  // two quoted parts stay
        {"\"a\"b\"", "a\"b"},
        {"abc", "abc"},
        {"\"", "\""},
        {"\"abc", "\"abc"},
    };
    // Doubled quotes inside become single ones, while a lone inner quote is kept: "a"b" gives a"b.
    // A single quote character is not both opening and closing, so it stays.
    for (const StripCase& c : cases) {
        vstring text(c.text);
        EXPECT_STREQ(text.Dequote().c_str(), c.result) << c.text;
    }
}

TEST_F(ArgumentSplitTest, StripCommentAndBraces) {
    const StripCase comments[] = {
        {"@", ""}, {"@\t", ""}, {"@ x", "@ x"}, {"A 'note", "A "}, {"\"it's\" x 'c", "\"it's\" x "}, {"'all", ""},
    };
    // An apostrophe starts a comment only outside quotes, so the one in "it's" is passed over. The
    // blank before the comment is kept. A lone @ is removed with the blanks after it, but with
    // more text behind it the line stays.
    for (const StripCase& c : comments) {
        vstring text(c.text);
        EXPECT_STREQ(text.StripComment().c_str(), c.result) << c.text;
    }
    const StripCase braces[] = {{"{%x}", "%x"}, {"{}", ""}, {"{a", "{a"}, {"a}", "a}"}, {"{", "{"}};
    // Both braces are required and must be two separate characters, so "{" is left alone.
    for (const StripCase& c : braces) {
        vstring text(c.text);
        EXPECT_STREQ(text.StripBraces().c_str(), c.result) << c.text;
    }
}

}  // namespace
