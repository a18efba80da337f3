// The three-level collation of Windows-1252 text.
#include "platform/collation.h"

#include <gtest/gtest.h>

namespace {

TEST(CollationTest, OrdersByLettersThenAccentsThenCase) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"apple", "Apple", -1},          // case decides last, lower first
        {"Apple", "banana", -1},         // letters before case
        {"\xe9t\xe9", "ete", 1},         // accents after letters: "été" follows "ete"
        {"\xe9t\xe9", "etf", -1},        // ... but letters decide first
        {"\xc9T\xc9", "\xe9t\xe9", 1},   // then case
        {"resume", "r\xe9sum\xe9", -1},
        {"abc", "abc", 0},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"9", "a", -1},                  // digits before letters
        {"-", "0", -1},                  // punctuation before digits
        {"\xe6on", "aeon", 1},           // the ligature is a then e, with an accent-level difference
        {"\xe6on", "aeoo", -1},
        {"stra\xdf" "e", "strasse", 1},
        {"zebra", "\xdes", -1},          // thorn after z
        {"\x9a" "a", "sa", 1},           // s caron after plain s at the accent level
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, platform::CompareStringLocale(c.a, -1, c.b, -1)) << c.a << " / " << c.b;
        EXPECT_EQ(-c.expected, platform::CompareStringLocale(c.b, -1, c.a, -1)) << c.b << " / " << c.a;
    }
}

TEST(CollationTest, StopsAtTheCountOrTheFirstNul) {
    EXPECT_EQ(0, platform::CompareStringLocale("abcdef", 3, "abcxyz", 3));
    EXPECT_EQ(0, platform::CompareStringLocale("ab\0zz", 5, "ab", 2));
    EXPECT_EQ(0, platform::CompareStringLocale(nullptr, 0, "", -1));
}

}  // namespace
