// The number reader: accepted and refused texts with their result codes,
// digits in a base, fractions, Roman numerals and the NA comparisons.
#include "core/numbers/number_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include "core/numbers/na.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_values.h"
#include "core/numbers/roman_numerals.h"
#include "core/text/vstring.h"

namespace {

// Runs tables of texts and expected outcomes through the number readers, the Roman numeral writer
// and reader, and the NA and column type helpers. Most tests are one loop: each row gives the
// input, the result code or consumed length, and the value, and the failing row's text is printed
// with the mismatch. Output variables start at a marker value wherever a reader must be seen to
// write them or to leave them alone. The tests share no data of their own, but errno outlives a
// call, so the tests that check it set it before each reading.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The check is non-fatal, so a refused specification is reported with its text and the caller
// still gets whatever the parser left in spec.
NumberFormatSpec Spec(const char* text) {
    NumberFormatSpec spec;
    EXPECT_TRUE(ParseNumberFormatSpec(text, spec)) << text;
    return spec;
}

// Compares doubles bit for bit where it matters (NA, signed zero, the last
// place of a correctly rounded value).
void ExpectSameDouble(double actual, double expected, const char* what) {
    // A NaN is unequal to itself, so a plain comparison would fail even for the right result. An
    // expected NA therefore demands the exact bit pattern kNABits, and some other NaN does not
    // pass.
    if (std::isnan(expected)) {
        EXPECT_EQ(DoubleBits(actual), kNABits) << what;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

TEST(ParseNumberTextTest, WholeTextsUnderTheirSpecifications) {
    struct Case {
        const char* spec;
        const char* text;
        int result;
        double value;  // NA for results 3 and 4
    };
    const double na = NA;
    // Result 1 still delivers a value: "(12)" gives -12 under both "g" and "g()", but with 1 under
    // the first and 0 under the second. Under "s.2" a text without a point is scaled, 12345 / 100
    // = 123.45, while "123.45" has its own point and stays as it is. In a base, "ff" is 15 * 16 +
    // 15 = 255.
    const Case cases[] = {
        {"g", "0", 0, 0},
        {"g", "000", 0, 0},
        {"g", "0e5", 0, 0},
        {"g", ".5", 0, 0.5},
        {"g", "0.000", 0, 0},
        {"g", ".", 4, na},
        {"g", "", 4, na},
        {"g", "+", 4, na},
        {"g", "  -12.5e1  ", 0, -125},
        {"g", "1.5d2", 0, 150},
        {"g", "1e", 4, na},  // the exponent letter alone is not consumed
        // Grouping.
        {"t", "1,234,567.5", 0, 1234567.5},
        {"t", "1234567", 1, 1234567},
        {"t", "1,23,456", 4, na},
        {"t", "1234,567", 4, na},
        {"t", "12,34", 0, 1234},
        {"t", "1,234,", 4, na},
        {"g", "1,234", 4, na},
        {"t..", "1.234,5", 0, 1234.5},
        {"..", "3,25", 0, 3.25},
        // More than seventeen integral digits are grouped like any others.
        {"t", "1,000,000,000,000,000,000", 0, 1e18},
        // Signs, parentheses, currency and percent.
        {"g", "(12)", 1, -12},
        {"g()", "(12)", 0, -12},
        {"g()", "-12", 1, -12},
        {"g", "(12", 4, na},
        {"g", " -$12.5 ", 1, -12.5},
        {"$", "$12", 0, 12},
        {"g", "5%", 1, 0.05},
        {"p", "5%", 0, 0.05},
        {"g%", "5%", 0, 0.05},
        {"p", "5", 0, 5},
        // Letters.
        {"s.2", "12345", 0, 123.45},
        {"s.2", "123.45", 0, 123.45},
        {"S.2", "12345", 0, 12345},  // only a lower-case s scales
        {"e", "12", 4, na},
        {"e", "1.5e3", 0, 1500},
        {"z", "1", 3, na},
        {"c", "-2.5", 0, -2.5},
        {"h", "ff", 0, 255},
        {"h", "0FF", 0, 255},
        {"o", "777", 0, 511},
        {"b", "-101", 0, -5},
        {"i", "12.5", 4, na},
        {"r", "1 3/4", 0, 1.75},
        {"r", "-1 1/2", 0, -1.5},
        {"r", "3/0", 4, na},
        // Exponents: leading zeros skipped, more than three digits overflow.
        {"g", "1e0001", 0, 10},
        {"g", "1e-400", 0, 0},
        {"g", "1e-320", 0, 1e-320},  // Python: float("1e-320"), a denormal
        {"g", "1e309", 0, kInf},
        {"g", "-1e12345", 0, -kInf},
        {"g", "1.7976931348623158e308", 0, kInf},
        // Values from Python's float() of the same text (or, beyond
        // seventeen significant digits, of the text cut to seventeen).
        {"g", "0.30000000000000004", 0, 0.30000000000000004},
        {"g", "1.7976931348623157e308", 0, 1.7976931348623157e+308},
        {"g", "2.2250738585072014e-308", 0, 2.2250738585072014e-308},
        {"g", "4.9e-324", 0, 5e-324},
        {"g", "0.000000000000000000001234", 0, 1.234e-21},
        {"g", "123456789012345678901234", 0, 1.2345678901234567e+23},
        {"g", "0.123456789012345678999", 0, 0.12345678901234566},
    };
    for (const Case& c : cases) {
        // Zero is not what a refused text should give: results 3 and 4 must overwrite it with NA,
        // or the value check below fails.
        double value = 0;
        bool failed = false;
        // Library calls set errno but do not clear it, so the ERANGE of one overflowing row would
        // otherwise show up in the next row.
        errno = 0;
        // Length -1 reads up to the terminator. With a null end position the whole text has to be
        // a number, so "1,234" under "g" is refused here, though the next test reads a 1 from it.
        int result = ParseNumberText(Spec(c.spec), c.text, -1, nullptr, &value, &failed);
        EXPECT_EQ(result, c.result) << c.spec << " '" << c.text << "'";
        EXPECT_EQ(failed, c.result >= 3) << c.spec << " '" << c.text << "'";
        ExpectSameDouble(value, c.value, c.text);
        // Only the rows that expect an infinity may set ERANGE; "1e-400" becomes 0 and must leave
        // errno at 0.
        EXPECT_EQ(errno, std::isinf(c.value) ? ERANGE : 0) << c.text;
    }
}

TEST(ParseNumberTextTest, EndPositionAndLength) {
    struct Case {
        const char* spec;
        const char* text;
        int length;
        int result;
        // Index of the first character that was not consumed. "(12) " gives 4: the closing
        // parenthesis belongs to the number, the blank after it does not.
        int endPos;
        double value;
    };
    const Case cases[] = {
        {"g", "12.5abc", -1, 0, 4, 12.5},
        {"g", "1,234", -1, 0, 1, 1},    // the comma ends the number
        {"g", "1e", -1, 0, 1, 1},
        {"g", "1.2.3", -1, 0, 3, 1.2},  // a second point ends it
        {"g", "(12) ", -1, 1, 4, -12},
        {"g", "5% more", -1, 1, 2, 0.05},
        {"g", "123456", 3, 0, 3, 123},  // only the first three characters
        {"g", "abc", -1, 4, 0, NA},
    };
    for (const Case& c : cases) {
        // No row expects -1, so an end position that was never written is noticed, also for "abc",
        // where 0 must be stored.
        int endPos = -1;
        double value = 0;
        // Asking for the end position is what lets other text follow the number; "12.5abc" then
        // gives result 0 instead of a refusal.
        int result = ParseNumberText(Spec(c.spec), c.text, c.length, &endPos, &value, nullptr);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(endPos, c.endPos) << c.text;
        ExpectSameDouble(value, c.value, c.text);
    }
}

TEST(ParseNumberTextTest, BlankAsZeroReadsBlanksInsideTheDigits) {
    NumberFormatSpec spec;
    spec.flags = FmtBlankAsZero;
    double value = 0;
    // The leading blank is skipped, while the blanks between digits and after the point count as
    // zeros: "1 5" becomes 105 and ". 2" becomes .02.
    EXPECT_EQ(ParseNumberText(spec, " 1 5. 2", -1, nullptr, &value, nullptr), 0);
    EXPECT_EQ(value, 105.02);
    spec.flags = 0;
    EXPECT_EQ(ParseNumberText(spec, " 1 5", -1, nullptr, &value, nullptr), 4);
}

TEST(ParseNumberTextTest, WorkingFlagsOfTheCallerAreIgnored) {
    // Only the low sixteen bits come from the caller: a stray exponent flag
    // does not make 'g' demand an exponent.
    NumberFormatSpec spec;
    // The letter "e" refuses "12" for want of an exponent, so if FmtExponent got through from
    // here, 2.5 would be refused as well.
    spec.flags = FmtExponent | FmtIntegerBase;
    double value = 0;
    EXPECT_EQ(ParseNumberText(spec, "2.5", -1, nullptr, &value, nullptr), 0);
    EXPECT_EQ(value, 2.5);
}

// Every reader built on the C library's conversion keeps the errno rule of
// ParseNumberText: only an overflow sets ERANGE, and an underflow leaves
// errno as the caller had it (glibc's strtod reports both). Values from
// Python's float() of the same text.
TEST(ConvertDecimalTextTest, OnlyOverflowSetsErrno) {
    const struct Reader {
        const char* name;
        // Lambdas without captures convert to this plain pointer type, which lets readers with
        // different signatures share one loop.
        double (*read)(const vstring& text);
    } readers[] = {
        {"ConvertDecimalText", [](const vstring& text) { return ConvertDecimalText(text.c_str(), nullptr); }},
        {"ToNumber", [](const vstring& text) { return ToNumber(text); }},
        {"vstring::ParseNumber", [](const vstring& text) { return text.ParseNumber(); }},
    };
    const struct {
        const char* text;
        double value;
        int errnoAfter;  // errno is EDOM before each reading
    } cases[] = {
        {"1e-320", 1e-320, EDOM},
        {"2.5e-310", 2.5e-310, EDOM},
        {"1e-400", 0, EDOM},
        {"2.5", 2.5, EDOM},
        {"1e309", kInf, ERANGE},
    };
    for (const Reader& reader : readers) {
        for (const auto& c : cases) {
            const vstring text(c.text);
            // EDOM differs from both 0 and ERANGE, so a reader that clears errno is caught as well
            // as one that wrongly sets it. It is assigned after the vstring is built, so that
            // construction cannot disturb it.
            errno = EDOM;
            const double value = reader.read(text);
            // Copied at once, because the checks below may call library code that changes errno.
            const int errnoAfter = errno;
            ExpectSameDouble(value, c.value, c.text);
            EXPECT_EQ(errnoAfter, c.errnoAfter) << reader.name << " '" << c.text << "'";
        }
    }
}

// Whole numbers within a range: the edges of int and of long long, digits
// far past any range (read without overflow), and texts that are no
// integer at all even when they begin with many digits.
TEST(ReadIntegerTextTest, Cases) {
    constexpr long long kMin = std::numeric_limits<long long>::min();
    constexpr long long kMax = std::numeric_limits<long long>::max();
    struct Case {
        const char* text;
        long long low, high;
        int result;
        long long value;  // when read
    };
    // The form is judged before the range: "99999999999x" is no integer, however large its digits.
    // The smallest long long has a magnitude one above the largest, so 9223372036854775808 is read
    // only with a minus sign. The longest text is a multiple of 2^64; a sum that wrapped at 64
    // bits would end at 0 and wrongly seem in range.
    const Case cases[] = {
        {"42", 0, 100, kIntegerRead, 42},
        {"  -7 ", -10, 10, kIntegerRead, -7},
        {"+0", 0, 0, kIntegerRead, 0},
        {"-0", 1, 5, kIntegerOutOfRange, 0},
        {"-0", 0, 5, kIntegerRead, 0},
        {"0042", 0, 100, kIntegerRead, 42},
        {"101", 0, 100, kIntegerOutOfRange, 0},
        {"-1", 0, 100, kIntegerOutOfRange, 0},
        {"5", 10, 20, kIntegerOutOfRange, 0},
        {"2147483647", -2147483648LL, 2147483647LL, kIntegerRead, 2147483647LL},
        {"2147483648", -2147483648LL, 2147483647LL, kIntegerOutOfRange, 0},
        {"-2147483648", -2147483648LL, 2147483647LL, kIntegerRead, -2147483648LL},
        {"-2147483649", -2147483648LL, 2147483647LL, kIntegerOutOfRange, 0},
        {"99999999999", -2147483648LL, 2147483647LL, kIntegerOutOfRange, 0},
        {"9223372036854775807", kMin, kMax, kIntegerRead, kMax},
        {"9223372036854775808", kMin, kMax, kIntegerOutOfRange, 0},
        {"-9223372036854775808", kMin, kMax, kIntegerRead, kMin},
        {"-9223372036854775809", kMin, kMax, kIntegerOutOfRange, 0},
        {"184467440737095516160000000000000000000000", kMin, kMax, kIntegerOutOfRange, 0},
        {"99999999999x", kMin, kMax, kIntegerNotInteger, 0},
        {"1 2", kMin, kMax, kIntegerNotInteger, 0},
        {"1.0", kMin, kMax, kIntegerNotInteger, 0},
        {"1e3", kMin, kMax, kIntegerNotInteger, 0},
        {"", kMin, kMax, kIntegerNotInteger, 0},
        {"  ", kMin, kMax, kIntegerNotInteger, 0},
        {"-", kMin, kMax, kIntegerNotInteger, 0},
        {"+-1", kMin, kMax, kIntegerNotInteger, 0},
        {"0x10", kMin, kMax, kIntegerNotInteger, 0},
    };
    for (const Case& c : cases) {
        // No row reads -99, so finding it afterwards proves that a refused text left the output
        // untouched.
        long long value = -99;
        EXPECT_EQ(ReadIntegerText(c.text, c.low, c.high, &value), c.result) << "'" << c.text << "'";
        EXPECT_EQ(value, c.result == kIntegerRead ? c.value : -99) << "'" << c.text << "'";
    }
    int small = -99;
    // Without explicit limits the range is that of int itself, and the refused text two lines on
    // must leave the earlier value in place.
    EXPECT_EQ(ReadIntegerText("-2147483648", &small), kIntegerRead);
    EXPECT_EQ(small, std::numeric_limits<int>::min());
    EXPECT_EQ(ReadIntegerText("2147483648", &small), kIntegerOutOfRange);
    EXPECT_EQ(small, std::numeric_limits<int>::min());
    EXPECT_EQ(ReadIntegerText(nullptr, &small), kIntegerNotInteger);
}

TEST(ParseDigitsInBaseTest, Cases) {
    struct Case {
        const char* text;
        int base;
        // Leading blanks and the sign count too: "  -101" is 2 + 1 + 3 = 6. With no digit at all
        // nothing is consumed, not even the blank and sign of " -".
        int consumed;
        double value;
    };
    // Letters of either case are digits above 9, so "zZ" in base 36 is 35 * 36 + 35 = 1295. A
    // digit outside the base ends the number, as the "a" of "12a" does in base 10.
    const Case cases[] = {
        {"  -101", 2, 6, -5},
        {"+7f", 16, 3, 127},
        {"zZ", 36, 2, 1295},
        {"12a", 10, 2, 12},
        // Forty binary digits span two 32-digit chunks.
        {"1111111111111111111111111111111111111111", 2, 40, 1099511627775.0},
        {"7fffffffffffffff", 16, 16, 9223372036854775807.0},
        {"1234567890123", 10, 13, 1234567890123.0},
        {"g", 16, 0, 0},
        {"", 10, 0, 0},
        {" -", 10, 0, 0},
    };
    for (const Case& c : cases) {
        // Texts without digits must still store 0, which the starting -1 makes visible.
        double value = -1;
        EXPECT_EQ(ParseDigitsInBase(&value, c.text, -1, c.base), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ParseFractionTextTest, Cases) {
    struct Case {
        const char* text;
        int consumed;
        double value;
    };
    // The sign covers the whole sum: "-1 1/2" is -(1 + 0.5) = -1.5, not -0.5. An incomplete
    // fraction falls back to the whole number before it. Both "3/0" and "x" give NA, and only the
    // consumed length, 3 or 0, tells them apart.
    const Case cases[] = {
        {"1 3/4", 5, 1.75},
        {"3/8", 3, 0.375},
        {"-1 1/2", 6, -1.5},
        {"-3/4", 4, -0.75},
        {"7 1/ 4", 6, 7.25},
        {"2.375", 5, 2.375},
        {"1 2", 1, 1},  // no slash: ends after the 1
        {"5 /", 1, 5},  // no denominator
        {"3/0", 3, NA},
        {"x", 0, NA},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(ParseFractionText(&value, c.text, -1), c.consumed) << c.text;
        ExpectSameDouble(value, c.value, c.text);
    }
}

TEST(RomanNumeralTest, FormatCases) {
    struct Case {
        int value;
        bool lower;
        int capacity;
        const char* text;  // null: nothing written
        int length;
    };
    const Case cases[] = {
        {1994, false, 16, "MCMXCIV", 7},
        {3999, false, 16, "MMMCMXCIX", 9},
        {4, false, 16, "IV", 2},
        {9, true, 16, "ix", 2},
        {48, false, 16, "XLVIII", 6},
        {0, false, 16, "", 0},
        {1994, false, 7, "MCMXCIV", 7},  // fits exactly, no terminator
        {1994, false, 6, nullptr, 0},
        {4000, false, 16, nullptr, 0},
        {-1, false, 16, nullptr, 0},
    };
    for (const Case& c : cases) {
        // One character more than the largest capacity, so that buffer[length] exists in every
        // row; the "*" filling shows which places were written.
        char buffer[17];
        std::fill(buffer, buffer + 17, '*');
        int length = FormatRoman(buffer, c.capacity, c.value, c.lower);
        EXPECT_EQ(length, c.length) << c.value;
        if (c.text) {
            // Built from the returned length, since a text that fills the capacity has no
            // terminator.
            EXPECT_EQ(std::string(buffer, length), c.text) << c.value;
            // A terminator is written only if there is room: "MCMXCIV" in 7 characters must leave
            // the "*" at index 7.
            EXPECT_EQ(buffer[length], length < c.capacity ? '\0' : '*') << c.value;
        } else {
            EXPECT_EQ(buffer[0], '*') << c.value;
        }
    }
}

TEST(RomanNumeralTest, ParseCases) {
    struct Case {
        const char* text;
        int value;
        int consumed;
    };
    // A symbol repeats at most three times, so "IIII" stops after 3 characters with value 3. "IXX"
    // ends after IX = 9, as a further X cannot follow it. Skipped blanks are counted: "  XIV rest"
    // consumes 2 + 3 = 5.
    const Case cases[] = {
        {"mcmxciv", 1994, 7}, {"IIII", 3, 3},  {"  XIV rest", 14, 5}, {"MMMM", 3000, 3},
        {"VIII", 8, 4},       {"IXX", 9, 2},   {"abc", 0, 0},         {"", 0, 0},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(ParseRoman(&value, c.text, -1), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(RomanNumeralTest, EveryValueReadsBackWhatWasWritten) {
    for (int value = 1; value <= 3999; ++value) {
        // The longest numeral up to 3999 is that of 3888, MMMDCCCLXXXVIII, with 15 characters, so
        // 16 hold each text and its terminator.
        char buffer[16];
        int length = FormatRoman(buffer, sizeof buffer, value, value % 2 == 0);
        int back = 0;
        // Fatal checks stop at the first bad value instead of reporting thousands.
        ASSERT_EQ(ParseRoman(&back, buffer, length), length) << value;
        ASSERT_EQ(back, value);
    }
}

TEST(NumberTestsTest, CompareWithNAOrdersNaNFirst) {
    struct Case {
        double a, b;
        int expected;
    };
    // NA sorts below even negative infinity and equals itself, which gives missing values a fixed
    // place in an ordering that plain NaN comparisons could not provide.
    const Case cases[] = {
        {NA, NA, 0}, {NA, -kInf, -1}, {-kInf, NA, 1}, {1, 2, -1}, {2, 1, 1}, {0.0, -0.0, 0}, {kInf, kInf, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareWithNA(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_TRUE(IsNA(NA));
    EXPECT_FALSE(IsNA(kInf));
    // Infinity counts as missing although it is not NA, so the two predicates are not
    // interchangeable.
    EXPECT_TRUE(IsMissing(kInf));
}

TEST(NumberTestsTest, ColumnTypeClasses) {
    // Indexed by type code: 1 to 3 are class 1, 4 to 23 class 2, 24 to 32 class 3 and 33 to 35
    // class 4, while 0 and 36 have class 0.
    const int expected[37] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                              2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 0};
    for (int code = 0; code <= 36; ++code) EXPECT_EQ(ColumnTypeClass(code), expected[code]) << code;
    // Codes just outside the table, on either side, must give class 0 as well.
    EXPECT_EQ(ColumnTypeClass(37), 0);
    EXPECT_EQ(ColumnTypeClass(-1), 0);
}

}  // namespace
