// Wildcard matching, pattern pairs, renaming by pattern and selection steps.
#include "core/text/name_patterns.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

// Checks wildcard names from a single match up to renaming and selecting with blank-separated
// lists. A question mark stands for one character and a star for a run that may be empty.
// MatchNamePattern answers a plain mismatch by its return value alone, but raises an error for
// patterns that cannot be paired. The fixture therefore clears the error around a test, and the
// tables that expect errors clear it between rows.
class NamePatternsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A star must be able to retry: in ABAB against *AB the first AB leaves text over, so the star has
// to take it and match the second. AB fails A*B*B because its one B cannot serve twice. Adjacent
// stars are accepted here, unlike in MatchNamePattern.
TEST_F(NamePatternsTest, WildcardMatch) {
    struct Case {
        const char* name;
        const char* pattern;
        bool ignoreCase;
        bool matches;
    };
    const Case cases[] = {
        {"ABC", "A*C", false, true},   {"ABC", "*B*", false, true},   {"ABC", "???", false, true},
        {"ABC", "A?C", false, true},   {"ABC", "*", false, true},     {"ABC", "*C", false, true},
        {"ABC", "AB", false, false},   {"ABC", "A*D", false, false},  {"ABC", "??", false, false},
        {"abc", "A*C", true, true},    {"abc", "A*C", false, false},  {"AXBXC", "A*X*C", false, true},
        {"AB", "A*B*B", false, false}, {"", "*", false, true},        {"", "?", false, false},
        {"ABAB", "*AB", false, true},  {"AAB", "A**B", false, true},  {"X_OLD", "*_OLD", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.name, c.pattern, c.ignoreCase), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(NamePatternsTest, PatternPairsApplyToMatchingNamesOnly) {
    struct Case {
        const char* name;
        const char* source;
        const char* destination;
        bool matches;
        const char* result;
    };
    const Case cases[] = {
        {"GDP", "*", "OLD_*", true, "OLD_GDP"},
        {"X", "*", "*_OLD", true, "X_OLD"},
        {"ALPHA", "A*", "B*", true, "BLPHA"},
        {"alpha", "A*", "B*", true, "Blpha"},
        {"XYZ", "A*", "B*", false, ""},           // the literal A must match
        {"GDP_US", "*_*", "*.*", true, "GDP.US"},
        {"AB12", "AB??", "??CD", true, "12CD"},
        {"Y1", "X?", "Z?", false, ""},
        {"GDP rest", "*", "NEW_*", true, "NEW_GDP"},  // read up to the first blank
    };
    for (const Case& c : cases) {
        vstring result;
        EXPECT_EQ(MatchNamePattern(c.name, result, c.source, c.destination), c.matches) << c.name;
        EXPECT_FALSE(ErrorPending()) << c.name;
        if (c.matches) {
            EXPECT_STREQ(result.c_str(), c.result) << c.name;
        }
    }
}

TEST_F(NamePatternsTest, InconsistentPairsAndOverlongTextsRaise828) {
    struct Case {
        const char* what;
        // Strings rather than pointers, because some rows build their long texts in temporaries
        // that would be gone before the loop.
        std::string name, source, destination;
    };
    // In the last row the result alone is too long: the star takes 99 N and the prefix adds 40,
    // which makes 139 characters.
    const Case cases[] = {
        {"too few destination wildcards", "A_B", "*_*", "*"},
        {"crossed wildcards", "A_B", "?_*", "*_?"},
        {"extra destination wildcard", "AB", "*", "*?"},
        {"adjacent stars", "AB", "**", "**"},
        {"name past the work area", std::string(200, 'N'), "*", "*"},
        {"pattern past the work area", "AB", std::string(129, '?'), std::string(129, '?')},
        {"result past the work area", std::string(100, 'N'), "N*", "A_PREFIX_THAT_MAKES_THE_RESULT_TOO_LONG_*"},
    };
    for (const Case& c : cases) {
        ClearError();
        vstring result;
        EXPECT_FALSE(MatchNamePattern(c.name.c_str(), result, c.source.c_str(), c.destination.c_str())) << c.what;
        EXPECT_EQ(ErrorCode(), kErrorBadPattern) << c.what;
    }
}

// The new names come out in upper case. A destination without a wildcard gives one name for the
// whole list, not one per word, and a bad pattern leaves the result empty.
TEST_F(NamePatternsTest, RenameByPattern) {
    struct Case {
        const char* list;
        const char* destination;
        const char* result;
        int error;
    };
    const Case cases[] = {
        {"gdp cpi", "old_*", "OLD_GDP OLD_CPI", 0},
        {"a b", "newname", "NEWNAME", 0},
        {"", "*_X", "", 0},
        {"a", "?_*", "", kErrorBadPattern},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_STREQ(vstring(c.list).RenameByPattern(vstring(c.destination)).c_str(), c.result) << c.list;
        EXPECT_EQ(ErrorCode(), c.error) << c.list;
    }
}

// The last argument picks the step. Step 0 takes names that match include and not exclude; step 1
// also keeps a name already selected; step 2 narrows, so an unselected name stays out and an
// excluded one is dropped.
TEST_F(NamePatternsTest, SelectionSteps) {
    vstring name("GDP_US");
    vstring include("CPI* GDP*"), exclude("*_EU *_JP");
    EXPECT_TRUE(name.MatchesAnyPattern(include));
    EXPECT_TRUE(name.CombinePatternMatch(false, include, exclude, 0));
    EXPECT_FALSE(name.CombinePatternMatch(false, include, vstring("*_US"), 0));
    EXPECT_TRUE(name.CombinePatternMatch(true, vstring("X*"), exclude, 1));
    EXPECT_TRUE(name.CombinePatternMatch(false, include, exclude, 1));
    EXPECT_FALSE(name.CombinePatternMatch(false, include, exclude, 2));
    EXPECT_FALSE(name.CombinePatternMatch(true, include, vstring("gdp*"), 2));
    // With an error pending the answer is true although the exclude list matches the name.
    SetError(kErrorSyntax);
    EXPECT_TRUE(name.CombinePatternMatch(true, include, include, 0));
}

}  // namespace
