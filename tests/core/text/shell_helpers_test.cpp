// The shell's small text helpers.
#include <gtest/gtest.h>

#include "core/text/command.h"
#include "core/text/vstring.h"

namespace {

// Checks number recognition, lower-casing, the rest of a command line and the search for the n-th
// occurrence.
TEST(ShellHelpers, NumericText) {
    struct Case {
        const char* text;
        bool numeric;
    };
    // Stricter than strtod, which would also take NAN, inf and 0x1A; NA counts as a number.
    const Case cases[] = {{" 12 ", true}, {"-1.5e3", true}, {".5", true}, {"na", true}, {" NA  ", true},
                          {"NAN", false}, {"inf", false},   {"0x1A", false}, {"1 2", false}, {"", false},
                          {"abc", false}, {"-", false}};
    for (const Case& c : cases) EXPECT_EQ(vstring(c.text).IsNumber(), c.numeric) << c.text;
}

TEST(ShellHelpers, LowerAndRest) {
    vstring text("AbC\xc9");
    EXPECT_STREQ(text.MakeLower().c_str(), "abc\xe9");
    command line("LS Y C X");
    line.NextWord();
    EXPECT_STREQ(line.GetRest().c_str(), "Y C X");
    // Positions count from 1, so the second "ab" starts at 3.
    EXPECT_EQ(vstring("abab").FindNthInText("ab", 2), 3);
}

}  // namespace
