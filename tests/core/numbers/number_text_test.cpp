// The short writers of output code and their per-thread 30-character
// number buffer.
#include "core/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "core/numbers/na.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

TEST(FormatNumberTextTest, DisplayCodes) {
    // Expected texts: Python's '%.12g', '%12.3f' and '% .5E' of the same
    // doubles, and the worked examples of compact form.
    struct Case {
        double x;
        double spec;
        const char* text;
    };
    const Case cases[] = {
        {0.1, 0, "0.1"},
        {1.0 / 3, 0, "0.333333333333"},
        {1e20, 0, "1e+20"},
        {-123456789012345.0, 0, "-1.23456789012e+14"},
        {-1.5e-300, 0, "-1.5e-300"},
        {kPi, 12.3, "       3.142"},
        {kPi, 2.2, " 3.14"},
        {0.000123456, 0.05, " 1.23456E-04"},
        {1234567, -6, " 1e+06"},
        {kPi, -6, " 3.142"},
        {-kPi, -6, "-3.142"},
        {1e40, 12.3, "####"},  // does not fit: precision + 1 "#"
        {NA, 12.3, " NA"},
        {kInf, 0, " NA"},
        {-kInf, -6, " NA"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FormatNumberText(c.x, c.spec, 0), c.text) << c.x << " " << c.spec;
}

TEST(FormatNumberDigitsTest, FixedAndCompactForms) {
    struct Case {
        double x;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {kPi, 2, " 3.14"},
        {-kPi, 2, "-3.14"},
        {kPi, 0, " 3"},
        {1234567, -6, " 1e+06"},
        {1e40, 2, "###"},
        {NA, 2, " NA"},
        {kInf, -4, " NA"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FormatNumberDigits(c.x, c.digits, 0), c.text) << c.x;
}

TEST(FormatNumberDigitsTest, TextsStayWithinTheThirtyCharacters) {
    // A text that fills all thirty characters is still terminated.
    const char* full = FormatNumberDigits(-1234567890123456.0, 13, 0);
    EXPECT_EQ(std::strlen(full), 30u);
    EXPECT_STREQ(full, "-1234567890123456.000000000000");
    // The "#" of a field that does not fit are clipped to the buffer.
    EXPECT_EQ(std::string(FormatNumberDigits(1e40, 50, 0)), std::string(30, '#'));
    EXPECT_EQ(std::string(FormatNumberDigits(1e40, 1000000, 0)), std::string(30, '#'));
    EXPECT_EQ(std::strlen(FormatNumberText(-kPi, 1e12, 0)), 30u);
    // Compact form keeps its zeros: seventeen digits ('%.17g' of pi), then
    // zeros up to the thirty characters.
    EXPECT_STREQ(FormatNumberText(kPi, -1e12, 0), " 3.141592653589793100000000000");
}

TEST(FormatNumberDigitsTest, EachThreadHasItsOwnBuffer) {
    const char* mine = FormatNumberDigits(1.5, 2, 0);
    std::string theirs;
    const char* theirPointer = nullptr;
    std::thread other([&] {
        theirPointer = FormatNumberDigits(2.75, 3, 0);
        theirs = theirPointer;
    });
    other.join();
    EXPECT_NE(mine, theirPointer);
    EXPECT_STREQ(mine, " 1.50");
    EXPECT_EQ(theirs, " 2.750");
}

}  // namespace
