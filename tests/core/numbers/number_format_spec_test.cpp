// The text form of number format specifications: what it accepts and how
// each part lands in the record.
#include "core/numbers/number_format_spec.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormatSpecTest, AcceptedTextsFillTheRecord) {
    struct Case {
        const char* text;
        char letter;
        char widthRule;
        uint32_t flags;
        int width;
        int precision;
    };
    const Case cases[] = {
        {"g.10", 'g', '>', 0, 0, 10},
        {"f.2", 'f', '>', 0, 0, 2},
        {"ft(12.3)", 'f', '>', FmtThousands | FmtParenNegative, 12, 3},
        // No letter: general.
        {"t(12.3)", 'g', '>', FmtThousands | FmtParenNegative, 12, 3},
        {"e..4", 'e', '>', FmtDecimalComma, 0, 4},
        {".0", 'g', '>', 0, 0, 0},
        {"g()", 'g', '>', FmtParenNegative, 0, kPrecisionNotGiven},
        {"Y.3", 'C', '>', 0, 0, 3},
        {"y", 'c', '>', 0, 0, kPrecisionNotGiven},
        {"E.3", 'E', '>', 0, 0, 3},
        {"t+$#=012..3%", 'g', '=',
         FmtThousands | FmtPlusSign | FmtCurrency | FmtAlwaysPoint | FmtZeroFill | FmtDecimalComma | FmtPercent, 12, 3},
        {"f <8.", 'f', '<', FmtSpaceSign, 8, 0},
        {"p.1%", 'p', '>', FmtPercent, 0, 1},
        {"00", 'g', '>', FmtZeroFill, 0, kPrecisionNotGiven},
        {"", 'g', '>', 0, 0, kPrecisionNotGiven},
    };
    for (const Case& c : cases) {
        NumberFormatSpec spec;
        ASSERT_TRUE(ParseNumberFormatSpec(c.text, spec)) << c.text;
        EXPECT_EQ(spec.letter, c.letter) << c.text;
        EXPECT_EQ(spec.widthRule, c.widthRule) << c.text;
        EXPECT_EQ(spec.flags, c.flags) << c.text;
        EXPECT_EQ(spec.width, c.width) << c.text;
        EXPECT_EQ(spec.precision, c.precision) << c.text;
    }
}

TEST(NumberFormatSpecTest, RefusedTexts) {
    const char* const texts[] = {
        "g.0",    // an explicit g needs a precision of at least one
        "G.",     // no digits after the point is precision 0
        "d",      // no such letter
        "f(.2",   // the closing parenthesis is missing
        "(g)",    // the letter must come first
        "f.2x",   // trailing text
        "f.2)",   // a parenthesis that was not opened
        "f%(.2)", // parts out of their order
        "ff",
    };
    for (const char* text : texts) {
        NumberFormatSpec spec;
        EXPECT_FALSE(ParseNumberFormatSpec(text, spec)) << text;
    }
}

}  // namespace
