// Whole numbers as digits: padding, signs, ordinal suffixes, bases and the
// "#" fill of a field that is too small.
#include "core/numbers/digit_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "core/numbers/number_format_spec.h"

namespace {

// Checks three digit writers against tables of expected characters and lengths. Most calls go
// through WriteGuarded, which hands the writer a star-filled buffer and returns the first capacity
// characters, so the tables show untouched positions as well as written ones. The tests for
// ordinals and for whole doubles use a plain buffer and cut the text at the returned length.
constexpr int kGuard = 8;

// Runs a writer on a buffer with guard bytes behind capacity and checks
// that none of them changed.
template <typename Writer>
std::string WriteGuarded(int capacity, Writer writer, int* written) {
    // Stars fill the usable part too, so a writer that stops early is visible: 255 in base 16 with
    // capacity 4 gives "FF**", which also shows that no terminator is added.
    std::string buffer(capacity + kGuard, '*');
    *written = writer(buffer.data());
    EXPECT_EQ(buffer.substr(capacity), std::string(kGuard, '*')) << "wrote past capacity";
    return buffer.substr(0, capacity);
}

TEST(FormatUnsignedDigitsTest, Cases) {
    // When the number does not fit, the whole field turns into "#" and the length is 0. 21 with
    // its ordinal suffix needs four characters, so capacity 3 gives "###".
    struct Case {
        uint64_t value;
        int base;
        int minDigits;
        uint32_t flags;
        int capacity;
        const char* text;  // the first `capacity` characters after the call
        int written;
        // Counts the fill characters in front of the digits, which written includes: 5 in base 2
        // with eight digits is "101" behind five zeros, so written is 8 and padding 5.
        int padding;
    };
    const Case cases[] = {
        {255, 16, 0, 0, 4, "FF**", 2, 0},
        {5, 2, 8, FmtZeroFill, 8, "00000101", 8, 5},
        {7, 10, 3, 0, 4, "  7*", 3, 2},
        {35, 36, 0, 0, 2, "Z*", 1, 0},
        {7, 10, 10, FmtZeroFill, 4, "0007", 4, 3},  // minDigits clipped to capacity
        {12345, 10, 0, 0, 4, "####", 0, 0},
        {21, 10, 0, FmtOrdinal, 3, "###", 0, 0},
        {0, 10, 0, 0, 2, "0*", 1, 0},
        {UINT64_MAX, 10, 0, 0, 20, "18446744073709551615", 20, 0},
    };
    for (const Case& c : cases) {
        DigitsWritten result;
        // The lambda has to return an int for WriteGuarded, but the test needs both members of the
        // result, so it captures the result by reference and drops this copy of the length.
        int ignored = 0;
        std::string text = WriteGuarded(c.capacity, [&](char* dst) {
            result = FormatUnsignedDigits(dst, c.capacity, c.value, c.base, c.minDigits, c.flags);
            return result.written;
        }, &ignored);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(result.written, c.written) << c.value;
        EXPECT_EQ(result.padding, c.padding) << c.value;
    }
}

TEST(FormatUnsignedDigitsTest, OrdinalSuffixes) {
    // English ordinals: 11, 12 and 13 take "th" after any hundreds as well.
    struct Case {
        uint64_t value;
        const char* text;
    };
    const Case cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
                          {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},
                          {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"}, {0, "0th"}};
    for (const Case& c : cases) {
        char buffer[16];
        DigitsWritten result = FormatUnsignedDigits(buffer, sizeof buffer, c.value, 10, 0, FmtOrdinal);
        EXPECT_EQ(std::string(buffer, result.written), c.text);
    }
}

TEST(FormatSignedDigitsTest, Cases) {
    struct Case {
        int64_t value;
        // The sign comes on top of these digits: -42 with a minimum of 5 takes 6 characters.
        // Blanks go before the sign, zeros after it.
        int minDigits;
        uint32_t flags;
        int capacity;
        const char* text;
        int written;
    };
    // INT64_MIN fills exactly 20 characters; its magnitude, 9223372036854775808, is one more than
    // int64_t can hold.
    const Case cases[] = {
        {-42, 5, 0, 8, "   -42**", 6},  // the sign moves up to the digits
        {-42, 5, FmtZeroFill, 8, "-00042**", 6},
        {42, 0, FmtPlusSign, 4, "+42*", 3},
        {42, 0, FmtSpaceSign, 4, " 42*", 3},
        {42, 0, 0, 4, "42**", 2},
        {-42, 0, 0, 2, "##", 0},
        {INT64_MIN, 0, 0, 20, "-9223372036854775808", 20},
    };
    for (const Case& c : cases) {
        int written = 0;
        std::string text = WriteGuarded(c.capacity, [&](char* dst) {
            return FormatSignedDigits(dst, c.capacity, c.value, 10, c.minDigits, c.flags);
        }, &written);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(written, c.written) << c.value;
    }
}

TEST(FormatWholeNumberInBaseTest, Cases) {
    // Expected digits from Python's integer formatting of the same doubles.
    struct Case {
        // The fraction is cut off, not rounded: 123.9 gives "123" and 0.7 gives "0". Values may
        // exceed 64 bits, as 2^64 and 1e23 do, and then show the exact digits of the stored
        // double.
        double x;
        int base;
        int minDigits;
        uint32_t flags;
        const char* text;
    };
    const Case cases[] = {
        {9007199254740992.0, 10, 0, 0, "9007199254740992"},
        {18446744073709551616.0, 10, 0, 0, "18446744073709551616"},
        {1e23, 10, 0, 0, "99999999999999991611392"},
        {123.9, 10, 0, 0, "123"},
        {0.7, 10, 0, 0, "0"},
        {255, 16, 4, FmtZeroFill, "00FF"},
        {1e6, 36, 0, 0, "LFLS"},
        {4294967296.0, 2, 0, 0, "100000000000000000000000000000000"},
        {-5, 2, 6, 0, "   -101"},
        {-5, 2, 6, FmtZeroFill, "-000101"},
        {5, 10, 0, FmtPlusSign, "+5"},
    };
    for (const Case& c : cases) {
        char buffer[48];
        DigitsWritten result = FormatWholeNumberInBase(buffer, sizeof buffer, c.x, c.base, c.minDigits, c.flags);
        EXPECT_EQ(std::string(buffer, result.written), c.text) << c.x;
    }
}

// Unlike FormatUnsignedDigits, this writer leaves the field untouched when the number is too long:
// 12345 needs five characters, so all four stars remain.
TEST(FormatWholeNumberInBaseTest, WritesNothingWhenTheDigitsDoNotFit) {
    int written = -1;
    std::string text = WriteGuarded(4, [](char* dst) {
        return FormatWholeNumberInBase(dst, 4, 12345, 10, 0, 0).written;
    }, &written);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(text, "****");
}

}  // namespace
