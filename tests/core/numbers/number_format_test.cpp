// The number writer: every form under its specification, rounding at the
// boundaries, fields that do not fit, values that are not finite, and the
// promise never to write beyond the caller's capacity.
#include "core/numbers/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/numbers/na.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_parse.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kGuard = 16;

struct Formatted {
    std::string text;
    int result = -1;
    int status = -1;
    int written = -1;
};

// Formats into a buffer with guard bytes behind capacity; fails the test
// when a guard byte changed or the length or terminator is wrong.
Formatted FormatWithSpec(const NumberFormatSpec& spec, double x, int capacity) {
    std::string buffer(capacity + kGuard, '*');
    Formatted out;
    out.result = FormatDoubleCore(x, spec, buffer.data(), capacity, &out.status, &out.written);
    EXPECT_EQ(buffer.substr(capacity), std::string(kGuard, '*')) << "wrote past capacity " << capacity;
    EXPECT_GE(out.written, 0);
    EXPECT_LE(out.written, capacity);
    if (out.written >= 0 && out.written < capacity) {
        EXPECT_EQ(buffer[out.written], '\0') << "no terminator";
    }
    if (out.written >= 0 && out.written <= capacity) out.text = buffer.substr(0, out.written);
    return out;
}

Formatted Format(const char* specText, double x, int capacity = 30) {
    NumberFormatSpec spec;
    EXPECT_TRUE(ParseNumberFormatSpec(specText, spec)) << specText;
    return FormatWithSpec(spec, x, capacity);
}

struct Case {
    const char* spec;
    double x;
    const char* text;
    int result;
    int capacity;
};

void RunCases(const Case* cases, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        const Case& c = cases[k];
        Formatted out = Format(c.spec, c.x, c.capacity);
        EXPECT_EQ(out.text, c.text) << "'" << c.spec << "' of " << c.x << " in " << c.capacity;
        EXPECT_EQ(out.result, c.result) << "'" << c.spec << "' of " << c.x;
    }
}

TEST(FormatDoubleCoreTest, WorkedExamples) {
    const Case cases[] = {
        {"g.10", 1234.5, "1234.5", 0, 30},
        {"g.10", 0.0001, "0.0001", 0, 30},
        {"g.10", 0.00001, "1e-05", 0, 30},
        {"g.10", 12345678901.0, "1.23456789e+10", 0, 30},
        {"f.2", 0.0001, "0.00", 0, 30},
        {"f.2", 0.006, "0.01", 0, 30},
        {"f.2", 2.5, "2.50", 0, 30},
        {"f.2", -0.001, "-0.00", 0, 30},
        {"e.3", 123456, "1.235e+05", 0, 30},
        {"E.3", 123456, "1.235E+05", 0, 30},
        {"e.3", 1e-100, "1.000e-100", 0, 30},
        {"ft.2", 1234567.891, "1,234,567.89", 0, 30},
        {"ft..2", 1234567.891, "1.234.567,89", 0, 30},
        {"t.4", 1234567.891, "1.235e+06", 0, 30},
        {"t.10", 1234567.891, "1,234,567.891", 0, 30},
        {"f(.2)", -3, "(3.00)", 0, 30},
        {"f(.2)", 3, "3.00 ", 0, 30},
        {"p.1", 0.125, "12.5", 0, 30},
        {"p.1%", 0.125, "12.5%", 0, 30},
        {"s.2", 1.5, "150", 0, 30},
        {"h", 255, "FF", 0, 30},
        {"b", 5, "101", 0, 30},
        {"i.5", 42, "00042", 0, 30},
        {"r.2", 1.75, "1 3/4", 0, 30},
        {"r.2", 0.333, "1/3", 0, 30},
        {"c.6", 1234567, " 1e+06", 8, 30},
        {"=8", 1.5, "     1.5", 0, 30},
        {"<3", 123456, "###", 5, 30},
        {"f.2", 3.14, "3", 8, 2},
    };
    RunCases(cases, std::size(cases));
}

TEST(FormatDoubleCoreTest, AgreesWithTheCLibraryAwayFromTies) {
    // Expected texts: Python's '%' formatting of the same doubles (the C
    // library's rules, correctly rounded).
    const Case cases[] = {
        {"f.2", 2.675, "2.67", 0, 30},  // the double lies below the tie
        {"f.2", 1.005, "1.00", 0, 30},
        {"f.1", 123.456, "123.5", 0, 30},
        {"f.3", 1234.5678, "1234.568", 0, 30},
        {"f.2", 99.995, "100.00", 0, 30},  // carry into a new digit
        {"f.2", 0.045, "0.04", 0, 30},
        {"f.2", 9.995, "9.99", 0, 30},
        {"e.3", 9.9995, "9.999e+00", 0, 30},
        {"e.2", 0.000123456, "1.23e-04", 0, 30},
        {"e.4", 6.02214076e23, "6.0221e+23", 0, 30},
        {"e.1", 1e-300, "1.0e-300", 0, 30},
        {"e.2", -2.5e-5, "-2.50e-05", 0, 30},
        {"e.3", 5e-324, "4.941e-324", 0, 30},  // the smallest denormal
        {"e.5", DBL_MAX, "1.79769e+308", 0, 30},
        {"e.2", 1e100, "1.00e+100", 0, 30},
        {"e.2", 9.99e99, "9.99e+99", 0, 30},
        {"e.2", 1e-99, "1.00e-99", 0, 30},
        {"e.2", 9.999e99, "1.00e+100", 0, 30},  // the carry adds an exponent digit
        {"e.3", 0, "0.000e+00", 0, 30},
        {"f#.0", 0.3, "0.", 0, 30},
        {"f#.0", 12, "12.", 0, 30},
        {"e#.0", 5, "5.e+00", 0, 30},
        {"g.3", 999.7, "1e+03", 0, 30},        // the carry moves it to exponent form
        {"g.3", 0.00009997, "0.0001", 0, 30},  // and back to fixed form
        {"g.15", 1.0 / 3, "0.333333333333333", 0, 30},
        {"g.6", 2.0 / 3, "0.666667", 0, 30},
        {"g.20", 1e21, "1e+21", 0, 30},
        {"g.9", 123456789.0, "123456789", 0, 30},
        {"g.8", 123456789.0, "1.2345679e+08", 0, 30},
        {"g.16", 0.1 + 0.2, "0.3", 0, 30},
        {"g.17", 0.1 + 0.2, "0.30000000000000004", 0, 30},
        {"ft.2", 999999.996, "1,000,000.00", 0, 30},
        {"ft.1", -9876543210.5, "-9,876,543,210.5", 0, 30},
    };
    RunCases(cases, std::size(cases));
}

TEST(FormatDoubleCoreTest, ExactTiesRoundHalfUp) {
    // The last kept digit is rounded half up on the exact binary value
    // (Python: Decimal(x).quantize(..., ROUND_HALF_UP)), where the C library
    // rounds half to even.
    const Case cases[] = {
        {"f.2", 0.125, "0.13", 0, 30},
        {"f.1", -7.25, "-7.3", 0, 30},
        {"f.0", 0.5, "1", 0, 30},
        {"f.0", 2.5, "3", 0, 30},
        {"e.1", 1.25, "1.3e+00", 0, 30},
        {"s.0", 12.5, "13", 0, 30},
        {"i", 2.5, "3", 0, 30},
        {"i", -2.5, "-3", 0, 30},
    };
    RunCases(cases, std::size(cases));
}

TEST(FormatDoubleCoreTest, SignsFillsAndFlags) {
    const Case cases[] = {
        {"f.2", -0.0, "0.00", 0, 30},  // negative zero is no negative number
        {"g", -0.0, "0", 0, 30},
        {"f.2", 0, "0.00", 0, 30},
        {"f+.2", 3.14159, "+3.14", 0, 30},
        {"f .2", 3.14159, " 3.14", 0, 30},
        {"f$.2", -5, "-$5.00", 0, 30},
        {"f($.2)", -5, "($5.00)", 0, 30},
        {"f010.2", -3.14159, "-000003.14", 0, 30},
        {"f(010.2)", -3.14159, "(00003.14)", 0, 30},
        {"f(010.2)", 3.14159, "000003.14 ", 0, 30},
        {"f10.2", -3.14159, "     -3.14", 0, 30},
        {"f=10.2", 3.14159, "      3.14", 0, 30},
        {"f.1%", 0.5, "0.5%", 0, 30},
        {"g#", 12, "12.", 0, 30},
        {"ft#.0", 1234, "1,234", 0, 30},  // a grouped whole number gets no point
        {"ft.0", -1234567, "-1,234,567", 0, 30},
        {"z.5", 1.5, "1.5000", 0, 30},
        {"c.8", 3.14159265, " 3.14159", 8, 30},
        {"c.8", 2.5, " 2.50000", 8, 30},
        {"c.6", -1234567, "-1e+06", 8, 30},
        {"s.3", 0.0004, "0", 0, 30},
        {"s.3", 0.0006, "1", 0, 30},
        {"h.4", 255, "00FF", 0, 30},
        {"o", 8, "10", 0, 30},
        {"b", 0, "0", 0, 30},
        {"r.3", -2.375, "-2 3/8", 0, 30},
        {"r", 0.5, "1/2", 0, 30},
        {"r", 0.1, "1/10", 0, 30},
        {"r.1", 3.14159, "3 1/7", 0, 30},
        {"r.2", 3.14159, "3 1/7", 0, 30},  // 16/113 needs a larger denominator
        {"r.0", 2.7, "3", 0, 30},
        {"r", 1e300, "1e+300", 0, 30},  // beyond 2^53: the general form
    };
    RunCases(cases, std::size(cases));
}

TEST(FormatDoubleCoreTest, NarrowFields) {
    const Case cases[] = {
        {"<5", 123456, "1e+05", 0, 30},
        {"<4", 123456, "####", 5, 30},
        {"<5", -123456, "#####", 5, 30},
        {"f<4.2", 12.5, "12.5", 8, 30},
        {"f<3.2", 12.5, "13", 8, 30},
        {"f<1.2", 12.5, "#", 5, 30},      // fixed forms never switch to exponents
        {"<8", 123456789, "1.23e+08", 0, 30},  // general forms do
        {"<8.10", 123456789, "1.23e+08", 8, 30},
        {"<5.5", 0.000123, "1e-04", 8, 30},
        {"<3.5", 0.000123, "0", 8, 30},  // fixed digits round away
        {"f.2", 12.5, "12.50", 0, 5},     // exactly capacity: no terminator
        {"f.2", 12.5, "12.5", 8, 4},
        {"f.2", 9.999, "10.0", 8, 4},     // the carry is settled within the room
        {"f(.2)", -1, "(1)", 8, 3},
        {"f(.2)", -1, "##", 5, 2},        // prefix and suffix take the whole field
        {"h", 1e300, "##############################", 5, 30},
        {"g", 1.5, "", 5, 0},
        {"e.3", 123456, "1e+05", 8, 5},
        {"e.3", 123456, "####", 5, 4},
    };
    RunCases(cases, std::size(cases));
}

TEST(FormatDoubleCoreTest, StatusOfNoFitCarriesTheSign) {
    EXPECT_EQ(Format("<3", 123456).status, kFormatStatusNoFitPositive);
    EXPECT_EQ(Format("<3", -123456).status, kFormatStatusNoFitNegative);
    EXPECT_EQ(Format("<3", 1).status, kFormatStatusWritten);
}

TEST(FormatDoubleCoreTest, ValuesThatAreNotFiniteGiveBlanks) {
    struct NotFinite {
        const char* spec;
        double x;
        const char* text;
        int status;
    };
    const NotFinite cases[] = {
        {"g", kInf, "", kFormatStatusPlusInfinity},
        {"f6.2", -kInf, "      ", kFormatStatusMinusInfinity},
        {"=4", NA, "    ", kFormatStatusNaN},
        {"<4", NA, "", kFormatStatusNaN},
    };
    for (const NotFinite& c : cases) {
        Formatted out = Format(c.spec, c.x);
        EXPECT_EQ(out.text, c.text) << c.spec;
        EXPECT_EQ(out.result, kFormatNotFinite) << c.spec;
        EXPECT_EQ(out.status, c.status) << c.spec;
    }
}

TEST(FormatDoubleCoreTest, UnknownLetterGivesEmptyText) {
    NumberFormatSpec spec;
    spec.letter = 'q';
    Formatted out = FormatWithSpec(spec, 1.5, 10);
    EXPECT_EQ(out.result, kFormatBadLetter);
    EXPECT_EQ(out.status, kFormatStatusBadLetter);
    EXPECT_EQ(out.text, "");
}

TEST(FormatDoubleCoreTest, PadRightAndWorkingFlagsOfTheCaller) {
    NumberFormatSpec spec;
    ASSERT_TRUE(ParseNumberFormatSpec("f10.2", spec));
    spec.flags |= FmtPadRight;
    EXPECT_EQ(FormatWithSpec(spec, 3.14159, 30).text, "3.14      ");
    // Working flags set by a caller are ignored: 'f' stays fixed.
    spec.flags = FmtExponent | FmtFraction;
    EXPECT_EQ(FormatWithSpec(spec, 3.14159, 30).text, "      3.14");
}

TEST(FormatDoubleCoreTest, NeverWritesBeyondCapacity) {
    // Every form, with values that fit, round up, need exponents or do not
    // fit at all, in every capacity from 0 to 26: the guard bytes behind the
    // capacity stay, and a field that does not fit is all "#".
    const char* const specs[] = {"g", "g.10", "f.2", "ft(.3)", "e.4", "E..2%", "c.6", "c.40", "z.5",
                                 "p.1%", "s.2", "i.5", "h", "o", "b", "r.2", "r", "+$#012.3",
                                 "=10.2", "<7", "(g)", "t.17", "f.30", "e.25"};
    const double values[] = {0,      -0.0,   1.5,     -2.5,    999.9999, 0.000123456, 1234567.891, -98765.4321,
                             1e-100, 1e100,  DBL_MAX, -DBL_MAX, 5e-324,  1.0 / 3,     kInf,        NA};
    for (const char* specText : specs) {
        NumberFormatSpec spec;
        if (!ParseNumberFormatSpec(specText, spec)) {
            // "(g)" is no valid text; build the record by hand instead.
            spec = NumberFormatSpec();
            spec.flags = FmtParenNegative;
        }
        for (double x : values) {
            for (int capacity = 0; capacity <= 26; ++capacity) {
                Formatted out = FormatWithSpec(spec, x, capacity);
                if (out.result == kFormatNoFit) {
                    EXPECT_EQ(out.text, std::string(out.written, '#')) << specText << " " << x << " " << capacity;
                }
            }
        }
    }
}

// A deterministic stream of doubles spread over the whole finite range.
class DoubleStream {
public:
    double Next() {
        for (;;) {
            state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
            uint64_t bits = state_ ^ (state_ >> 29);
            double x;
            std::memcpy(&x, &bits, sizeof x);
            if (std::isfinite(x)) return x;
        }
    }

    // A double with a full random mantissa and a binary exponent in
    // [lowExponent, highExponent).
    double NextInRange(int lowExponent, int highExponent) {
        double x = Next();
        int exponent = 0;
        double fraction = std::frexp(x, &exponent);
        uint64_t pick = state_ >> 33;
        return std::ldexp(fraction, lowExponent + static_cast<int>(pick % static_cast<uint64_t>(highExponent - lowExponent)));
    }

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

TEST(FormatDoubleCoreTest, SeventeenDigitsReadBackToTheSameDouble) {
    NumberFormatSpec general;
    ASSERT_TRUE(ParseNumberFormatSpec("g.17", general));
    NumberFormatSpec reader;
    DoubleStream stream;
    for (int k = 0; k < 5000; ++k) {
        double x = stream.Next();
        char text[32];
        int written = 0;
        ASSERT_EQ(FormatDoubleCore(x, general, text, sizeof text, nullptr, &written), kFormatWritten) << x;
        double back = 0;
        ASSERT_EQ(ParseNumberText(reader, text, written, nullptr, &back, nullptr), kParseRead) << text;
        ASSERT_EQ(DoubleBits(back), DoubleBits(x)) << text;
    }
}

TEST(FormatDoubleCoreTest, MatchesTheCLibraryOnManyValues) {
    // The C library's printf as the independent writer, on values whose
    // digits never sit on an exact tie.
    struct Pairing {
        const char* spec;
        const char* cFormat;
        int lowExponent, highExponent;  // binary exponents of the values
    };
    const Pairing pairings[] = {{"g.15", "%.15g", -1074, 1024},
                                {"g.6", "%.6g", -40, 40},
                                {"e.10", "%.10e", -1074, 1024},
                                {"f.4", "%.4f", -10, 36}};
    for (const Pairing& pairing : pairings) {
        NumberFormatSpec spec;
        ASSERT_TRUE(ParseNumberFormatSpec(pairing.spec, spec));
        DoubleStream stream;
        for (int k = 0; k < 3000; ++k) {
            double x = stream.NextInRange(pairing.lowExponent, pairing.highExponent);
            char ours[32];
            int written = 0;
            FormatDoubleCore(x, spec, ours, sizeof ours, nullptr, &written);
            char theirs[64];
            std::snprintf(theirs, sizeof theirs, pairing.cFormat, x);
            ASSERT_EQ(std::string(ours, written), theirs) << pairing.spec << " of " << x;
        }
    }
}

TEST(ApproximateFractionTest, Cases) {
    struct FractionCase {
        double x;
        double maxDenominator;
        unsigned flags;
        double whole, numerator, denominator;
    };
    const FractionCase cases[] = {
        {0.75, 100, 0, 0, 3, 4},
        {3.14159265358979, 1000, 0, 3, 16, 113},
        {2.5, 8, FmtFixedDenominator, 2, 4, 8},
        {2.5, 8, FmtFixedDenominator | FmtReduceFraction, 2, 1, 2},
        {0.99, 8, FmtFixedDenominator, 1, 0, 1},  // 8/8 carries into the whole part
        {0.001, 99, 0, 0, 0, 1},
        {5, 10, 0, 5, 0, 1},
        {1.0 / 3, 1e300, 0, 0, 1, 3},
    };
    for (const FractionCase& c : cases) {
        double whole = -1, numerator = -1, denominator = -1;
        ApproximateFraction(&whole, &numerator, &denominator, c.x, c.maxDenominator, c.flags);
        EXPECT_EQ(whole, c.whole) << c.x;
        EXPECT_EQ(numerator, c.numerator) << c.x;
        EXPECT_EQ(denominator, c.denominator) << c.x;
    }
}

TEST(FormatFractionTest, FallsBackToTheGeneralFormWhenTheFractionIsNotCloseEnough) {
    char text[32];
    int written = 0;
    // With denominators up to 9, 0.1 is 1/9 at best: too far off.
    EXPECT_EQ(FormatFraction(text, sizeof text, &written, -0.1, 9, 0, 1e-12), kFormatWritten);
    EXPECT_EQ(std::string(text, written), "-0.1");
    EXPECT_EQ(FormatFraction(text, sizeof text, &written, 1.5, 9, 0, 1e-12), kFormatWritten);
    EXPECT_EQ(std::string(text, written), "1 1/2");
    // Too narrow for the fraction: the general form in what room there is.
    EXPECT_EQ(FormatFraction(text, 2, &written, 1.5, 9, 0, DBL_MAX), kFormatFewerDigits);
    EXPECT_EQ(std::string(text, written), "2");
    EXPECT_EQ(FormatFraction(text, 1, &written, -1.5, 9, 0, DBL_MAX), kFormatNoFit);
    EXPECT_EQ(std::string(text, written), "#");
}

}  // namespace
