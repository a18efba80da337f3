// Numbers as text values: numeric texts, conversions and formatted
// temporaries.
#include "core/numbers/number_values.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/numbers/number_format_spec.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

// Blanks around a number are ignored and "na" counts in either case, but blank text does not.
// "1e999" has the syntax of a number and still fails, because its value overflows a double.
TEST(IsNumericText, Cases) {
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {{"1.5", true},  {"  -2e3  ", true}, {" na ", true}, {"NA", true},   {"nab", false},
                 {"1e999", false}, {"12abc", false}, {"", false},    {"   ", false}, {".5", true}};
    for (const auto& c : cases) EXPECT_EQ(IsNumericText(c.text), c.numeric) << "'" << c.text << "'";
}

// ToNumber is narrower about missing than IsNumericText: only "NA" becomes NA here, while "na"
// reads as 0. Otherwise the leading number counts, so "2.5x" gives 2.5.
TEST(ToNumber, NAAndTheCConversion) {
    EXPECT_TRUE(IsNA(ToNumber(vstring("NA"))));
    EXPECT_EQ(ToNumber(vstring("na")), 0);
    EXPECT_EQ(ToNumber(vstring("2.5x")), 2.5);
    EXPECT_EQ(ToNumber(vstring("abc")), 0);
}

TEST(FormatValue, SpecificationsAndMissing) {
    ClearError();
    EXPECT_STREQ(FormatValue(NA).c_str(), "NA");
    EXPECT_STREQ(FormatValue(1.0 / 0.0, "f.2").c_str(), "NA");
    // 3.25 is exact in binary and so a true tie; the expected 3.3 rounds it away from zero, where
    // rounding to even would give 3.2.
    EXPECT_STREQ(FormatValue(3.25, "f.1").c_str(), "3.3");
    EXPECT_STREQ(FormatValue(1.0 / 3.0).c_str(), "0.3333333333");
    EXPECT_STREQ(FormatValueLong(2.5, "f.3").c_str(), "2.500");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(FormatValue, BadSpecificationRaises1082) {
    ClearError();
    EXPECT_STREQ(FormatValue(1.0, "g.0").c_str(), "");
    EXPECT_EQ(ErrorCode(), kErrorBadNumberFormat);
    EXPECT_STREQ(CurrentError().detail.c_str(), "g.0");
    // The error state outlives the test, so it is cleared again for whatever runs next.
    ClearError();
}

TEST(FormatDecimals, Cases) {
    EXPECT_STREQ(FormatDecimals(3.14159, 2).c_str(), "3.14");
    // Twelve decimals are requested and nine come back.
    EXPECT_STREQ(FormatDecimals(3.14159, 12).c_str(), "3.141590000");
    EXPECT_STREQ(FormatDecimals(-2.0, 0).c_str(), "-2");
}

TEST(AssignNumber, WritesThroughTheNumberWriters) {
    vstring text;
    AssignNumber(text, 2.5, 2);
    EXPECT_STREQ(text.c_str(), " 2.50");
    // Here 10.1 means width ten with one decimal: four blanks and "1234.5".
    AssignFormattedNumber(text, 1234.5, 10.1, 0);
    EXPECT_STREQ(text.c_str(), "    1234.5");
}

TEST(NumberFormatSpecFromText, InvalidTextGivesLetterZero) {
    EXPECT_EQ(NumberFormatSpecFromText("f.2").letter, 'f');
    EXPECT_EQ(NumberFormatSpecFromText("f.2x").letter, 0);
}

}  // namespace
