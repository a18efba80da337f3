// Compressed numeric and text blocks: the stored bytes of the worked layouts,
// the choice of form, bit-exact round trips, and refusal of damaged blocks.
#include "core/numbers/compressed_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// Reads the k-th 32-bit word of a block, low byte first. Assembling it from bytes makes the result
// independent of the host's byte order and alignment. The top byte is widened to unsigned first,
// because shifting a promoted int by 24 could reach the sign bit. The caller must know that the
// block holds 4 x (k + 1) bytes.
uint32_t Word(const std::vector<unsigned char>& block, int k) {
    const unsigned char* p = block.data() + 4 * k;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A negative size means that the encoder refused the values. The bytes then keep their full
// working length and hold no block, so tests check the size before they read or decode.
struct Encoded {
    std::vector<unsigned char> bytes;
    int size;
};

// The buffer allows 12 bytes a value plus the 8-byte header, and is then cut to the size returned,
// so that a test sees just the bytes of the block.
Encoded Encode(const std::vector<double>& values) {
    Encoded e{std::vector<unsigned char>(12 * values.size() + 8), 0};
    e.size = EncodeNumericBlock(e.bytes.data(), values.data(), static_cast<int>(values.size()));
    if (e.size >= 0) e.bytes.resize(e.size);
    return e;
}

// The slots lie end to end without separators, so the length of the string should be a multiple of
// the width; a remainder would be dropped by the division.
Encoded EncodeTexts(const std::string& slots, int width) {
    const int n = static_cast<int>(slots.size()) / width;
    Encoded e{std::vector<unsigned char>((width + 4) * n + 8), 0};
    e.size = EncodeTextBlock(e.bytes.data(), slots.data(), width, n);
    if (e.size >= 0) e.bytes.resize(e.size);
    return e;
}

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns a vector. After a failed decode the test goes on with whatever the output holds.
std::vector<double> Decode(const Encoded& e, int n) {
    std::vector<double> out(n);
    EXPECT_TRUE(DecodeNumericBlock(e.bytes.data(), e.size, out.data(), n));
    return out;
}

std::vector<double> Repeat(double x, int n) { return std::vector<double>(n, x); }

// Compares patterns, not values: == would take -0.0 for 0.0, and would find a NaN, NA included,
// different from itself.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (DoubleBits(a[i]) != DoubleBits(b[i])) return false;
    return true;
}

// The worked layouts, byte for byte.
TEST(CompressedNumericBlockTest, EmptyAndSingleValueLayouts) {
    Encoded empty = Encode({});
    ASSERT_EQ(empty.size, 8);
    EXPECT_EQ(Word(empty.bytes, 0), 0u);
    EXPECT_EQ(Word(empty.bytes, 1), 0u);

    // One value: the dictionary limit is 0, so only the decimal form.
    Encoded one = Encode({2.5});
    ASSERT_EQ(one.size, 8);
    EXPECT_EQ(Word(one.bytes, 0), 0xFFFFu);  // E = -1, w = 0, D = 0
    // The second word is the smallest scaled integer, here 25, and 25 x 10^-1 = 2.5. With field
    // width 0 no code stream follows, so the header alone is the block.
    EXPECT_EQ(Word(one.bytes, 1), 25u);
    EXPECT_EQ(Decode(one, 1)[0], 2.5);
    EXPECT_EQ(Encode({1.0 / 3.0}).size, -1);

    Encoded missing = Encode(Repeat(NA, 7));
    ASSERT_EQ(missing.size, 8);
    EXPECT_EQ(Word(missing.bytes, 0), 0x80000000u);
    // NA is a NaN, so a plain equality test would fail even on a correct result.
    for (double x : Decode(missing, 7)) EXPECT_EQ(DoubleBits(x), kNABits);

    Encoded equal = Encode(Repeat(4200.0, 100));  // 42 x 10^2
    ASSERT_EQ(equal.size, 8);
    EXPECT_EQ(Word(equal.bytes, 0), 2u);
    EXPECT_EQ(Word(equal.bytes, 1), 42u);
    EXPECT_TRUE(SameBits(Decode(equal, 100), Repeat(4200.0, 100)));
}

TEST(CompressedNumericBlockTest, RunsOfTwoValuesFoldIntoRepeatGroups) {
    std::vector<double> values = Repeat(5, 50);
    values.insert(values.end(), 50, 7.0);
    Encoded e = Encode(values);
    ASSERT_EQ(e.size, 12);
    // Exponent 0, field width 2 and 3 repeat digits, packed as 3 << 22 | 2 << 16. The codes are
    // the distances from the base 5, so 5 is 0 and 7 is 2, which leaves 3 as the escape.
    EXPECT_EQ(Word(e.bytes, 0), 0x00C20000u);
    EXPECT_EQ(Word(e.bytes, 1), 5u);
    // Read from the lowest bits in twos, the fields are 0 3 1 0 3, then 2 3 1 0 3. Each group is a
    // code, the escape and three base-4 digits, lowest first: 1 + 0 x 4 + 3 x 16 = 49 further
    // copies. Ten fields fill 20 bits, and the mask leaves the unused rest of the word out of the
    // comparison.
    EXPECT_EQ(Word(e.bytes, 2) & 0xFFFFF, 0xC7B1Cu);
    EXPECT_TRUE(SameBits(Decode(e, 100), values));
}

TEST(CompressedNumericBlockTest, LongRunAmongVaryingCodesUsesTwoDigitRepeat) {
    // 1..14, fifty zeros, 1..14: w = 4, D = 2, the zeros as 0, ESC 15, digits
    // 1 and 3 (49). Expected words computed independently with Python.
    std::vector<double> values;
    for (int v = 1; v <= 14; ++v) values.push_back(v);
    values.insert(values.end(), 50, 0.0);
    for (int v = 1; v <= 14; ++v) values.push_back(v);
    Encoded e = Encode(values);
    // 14 codes, then the zero, the escape and two digits, then 14 codes make 32 fields of 4 bits,
    // which is four words after the header.
    ASSERT_EQ(e.size, 8 + 16);
    EXPECT_EQ(Word(e.bytes, 0), (2u << 22) | (4u << 16));
    EXPECT_EQ(Word(e.bytes, 1), 0u);
    const uint32_t words[] = {0x87654321u, 0xf0edcba9u, 0x65432131u, 0xedcba987u};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Word(e.bytes, 2 + k), words[k]) << k;
    EXPECT_TRUE(SameBits(Decode(e, static_cast<int>(values.size())), values));
}

TEST(CompressedNumericBlockTest, ChoiceOfForm) {
    // Alternating 1.5 and 2.25: 2 x 64 < (7 - 1) x 1000 keeps the dictionary.
    std::vector<double> alternating;
    for (int i = 0; i < 1000; ++i) alternating.push_back(i % 2 ? 2.25 : 1.5);
    // In decimal form these are 150 and 225 at exponent -2, a spread of 75 that needs 7 bits a
    // value. A dictionary index needs 1 bit, and the 6 bits saved on each of 1000 values far
    // outweigh two stored doubles.
    Encoded dict = Encode(alternating);
    ASSERT_EQ(dict.size, 8 + 4 * 32 + 16);  // 1000 one-bit codes, two doubles
    EXPECT_EQ(Word(dict.bytes, 0), (1u << 30) | (1u << 16));
    // For a dictionary the second word counts the words of codes, and so tells where the entries
    // begin: 1000 bits round up to 32 words, which puts the first double at byte 8 + 128.
    EXPECT_EQ(Word(dict.bytes, 1), 32u);
    EXPECT_TRUE(SameBits(Decode(dict, 1000), alternating));

    // NA with the integers 1..5: decimal form with the missing-value code.
    std::vector<double> withNA = {1, NA, 2, 3, 4, 5, NA, 1};
    Encoded decimal = Encode(withNA);
    ASSERT_GT(decimal.size, 0);
    EXPECT_EQ(Word(decimal.bytes, 0) >> 30, 2u);  // bit 31 set, bit 30 clear
    EXPECT_EQ(Word(decimal.bytes, 1), 1u);
    EXPECT_TRUE(SameBits(Decode(decimal, 8), withNA));

    // 0 .. 1000: too many distinct values for the dictionary, decimal w = 10.
    std::vector<double> counting;
    for (int i = 0; i <= 1000; ++i) counting.push_back(i);
    Encoded wide = Encode(counting);
    ASSERT_GT(wide.size, 0);
    EXPECT_EQ((Word(wide.bytes, 0) >> 16) & 63, 10u);
    EXPECT_TRUE(SameBits(Decode(wide, 1001), counting));

    // Exponents eleven apart, and random numbers: refused.
    EXPECT_EQ(Encode({0.1, 1e-12}).size, -1);
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> noise(3000);
    for (double& x : noise) x = uniform(generator);
    EXPECT_EQ(Encode(noise).size, -1);
}

TEST(CompressedNumericBlockTest, RoundTripsKeepBitPatterns) {
    const double inf = std::numeric_limits<double>::infinity();
    double otherNaN;
    // A NaN whose top mantissa bit is clear, which arithmetic would change to a quiet NaN. It is
    // set through memcpy, and it survives the round trip only if the codec moves the bits
    // unchanged.
    const uint64_t payload = 0x7FF4000000000123ULL;
    std::memcpy(&otherNaN, &payload, sizeof otherNaN);
    const std::vector<std::vector<double>> cases = {
        {0.1, 0.2, 0.1, 0.2, 0.1, 0.2},                       // short decimals
        {0.1 + 0.2, 0.3, 0.1 + 0.2, 0.3},                     // one ulp apart: not a decimal
        {-0.0, 0.0, -0.0, 0.0},                               // signed zeros
        {NA, otherNaN, inf, -inf, 1.0 / 3, NA, otherNaN, inf, -inf, 1.0 / 3},  // dictionary keeps each pattern
        {-2147483648.0, 2147483647.0, 0, -2147483648.0},      // the whole 32-bit range
        {1e300, -1e300, 1e300, 1e300},                        // far exponents
        {123.456, -0.001, 123.456, 5e-7, -0.001, 5e-7},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        Encoded e = Encode(cases[c]);
        ASSERT_GT(e.size, 0) << c;
        EXPECT_TRUE(SameBits(Decode(e, static_cast<int>(cases[c].size())), cases[c])) << c;
    }
}

TEST(CompressedNumericBlockTest, InfinityComesBackAsNAInDecimalForm) {
    // More distinct values than the dictionary holds: decimal form.
    std::vector<double> values;
    for (int i = 0; i < 40; ++i) values.push_back(i);
    // Infinity has no decimal form, so this block stores it as missing and the decoder returns NA:
    // the encoder accepts the loss instead of refusing. In a dictionary block the same value keeps
    // its pattern.
    values[3] = std::numeric_limits<double>::infinity();
    Encoded e = Encode(values);
    ASSERT_GT(e.size, 0);
    EXPECT_EQ(Word(e.bytes, 0) >> 31, 1u);
    std::vector<double> out = Decode(e, 40);
    EXPECT_EQ(DoubleBits(out[3]), kNABits);
    // The value after the missing ones shows that the substitute code does not disturb its
    // neighbours.
    EXPECT_EQ(out[39], 39.0);
}

TEST(CompressedTextBlockTest, WorkedLayoutAndRefusals) {
    // The length is given explicitly because the literal holds NULs, at which the plain
    // constructor would stop.
    Encoded e = EncodeTexts(std::string("A\0B\0A\0A\0", 8), 2);
    ASSERT_EQ(e.size, 16);
    EXPECT_EQ(Word(e.bytes, 0), 0x00010000u);
    EXPECT_EQ(Word(e.bytes, 1), 1u);
    // The codes are 0, 1, 0, 0 with the first in the lowest bit, which reads as 2. The entries
    // follow in order of first appearance, A and then B.
    EXPECT_EQ(Word(e.bytes, 2), 2u);
    EXPECT_EQ(std::memcmp(e.bytes.data() + 12, "A\0B\0", 4), 0);

    EXPECT_EQ(EncodeTexts("X", 1).size, -1);            // one text: limit 0
    EXPECT_EQ(EncodeTexts("abcdefgh", 2).size, -1);     // every text different
}

TEST(CompressedTextBlockTest, RoundTripFollowsTheFixedWidthCopyRule) {
    // Bytes after a NUL are not part of the text and come back as zeros;
    // texts equal up to their NUL share one entry.
    std::string slots("ab\0x" "ab\0y" "abcd" "\0\0\0\0" "abcd" "ab\0x", 24);
    Encoded e = EncodeTexts(slots, 4);
    ASSERT_GT(e.size, 0);
    // The filler makes a byte that the decoder fails to write show up in the comparison below.
    std::string out(24, '?');
    ASSERT_TRUE(DecodeTextBlock(e.bytes.data(), e.size, out.data(), 4, 6));
    EXPECT_EQ(out, std::string("ab\0\0" "ab\0\0" "abcd" "\0\0\0\0" "abcd" "ab\0\0", 24));
}

TEST(CompressedBlockDecoderTest, DamagedBlocksAreRefused) {
    std::vector<double> runs = Repeat(5, 50);
    runs.insert(runs.end(), 50, 7.0);
    Encoded good = Encode(runs);
    Encoded dict = Encode({1.0 / 3, 2.0 / 3, 1.0 / 3, 2.0 / 3});
    ASSERT_EQ(dict.size, 8 + 4 + 16);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int64_t length;
        int count;
    };
    // Byte 2 holds the field width in its low six bits, so 40 asks for fields wider than the
    // 32-bit words they are read from.
    std::vector<unsigned char> tooWide = good.bytes;
    tooWide[2] = 40;  // field width 40
    // The length passed to the decoder is separate from the bytes, so a case can shorten a block
    // without copying it. In the runs block the second repeat group ends at value 100, past a
    // count of 60. In the last case 20 bytes remain, the header, the codes and entry 0, so code 1
    // has no entry.
    const Case cases[] = {
        {"shorter than a header", good.bytes, 6, 100},
        {"stream cut off", good.bytes, 8, 100},
        {"repeat group past the count", good.bytes, good.size, 60},
        {"field wider than a word", tooWide, good.size, 100},
        {"word count past the end", dict.bytes, 12, 4},
        {"dictionary index past the entries", dict.bytes, dict.size - 8, 4},
    };
    for (const Case& c : cases) {
        ClearError();
        // Starts at 1.0, so a NaN in the last place proves that the decoder blanked the output on
        // failure and did not just stop.
        std::vector<double> out(c.count, 1.0);
        EXPECT_FALSE(DecodeNumericBlock(c.bytes.data(), c.length, out.data(), c.count)) << c.what;
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << c.what;
        EXPECT_TRUE(std::isnan(out.back())) << c.what;
    }
    ClearError();

    Encoded texts = EncodeTexts(std::string("A\0B\0A\0A\0", 8), 2);
    std::string out(8, '?');
    EXPECT_FALSE(DecodeTextBlock(texts.bytes.data(), texts.size - 2, out.data(), 2, 4));  // entry B cut
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    // Decoding fails at the second slot, the first to need B. The slots after it need only A, yet
    // they come back blank too: after a failure the rest of the output is cleared.
    EXPECT_EQ(out.substr(2), std::string(6, '\0'));
    ClearError();
}

TEST(WidenStoredFloatTest, Cases) {
    auto bitsOf = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    // A plain cast of 0.1f would give 0.10000000149...; the function returns the double nearest to
    // the short decimal that the float stood for.
    EXPECT_EQ(WidenStoredFloat(bitsOf(0.1f)), 0.1);
    EXPECT_EQ(WidenStoredFloat(bitsOf(-123.4567f)), -123.4567);
    EXPECT_EQ(WidenStoredFloat(bitsOf(0.0f)), 0.0);
    // 2^24 + 1 has no float of its own and rounds to 16777216 before the call, so the expected
    // value goes through the same rounding.
    EXPECT_EQ(WidenStoredFloat(bitsOf(16777217.0f)), static_cast<double>(16777217.0f));
    EXPECT_TRUE(std::isinf(WidenStoredFloat(bitsOf(std::numeric_limits<float>::infinity()))));
}

TEST(DecimalRangeTest, MergesOnTheSmallestExponent) {
    // These four variables carry the running range from call to call; low and high are integers in
    // units of 10^exponent.
    int32_t low = 0, high = 0;
    int exponent = 0;
    bool missing = false;
    ASSERT_TRUE(AddToDecimalRange(&missing, &low, &high, &exponent, 0.0, kDecimalTolerance));
    EXPECT_EQ(exponent, 1);  // a zero seen, nothing else yet
    ASSERT_TRUE(AddToDecimalRange(&missing, &low, &high, &exponent, 300.0, kDecimalTolerance));
    // -0.25 is -25 x 10^-2, so the exponent drops to -2 and the high end is rescaled from 300 to
    // 30000. The NA that follows sets its flag and leaves the range alone.
    ASSERT_TRUE(AddToDecimalRange(&missing, &low, &high, &exponent, -0.25, kDecimalTolerance));
    ASSERT_TRUE(AddToDecimalRange(&missing, &low, &high, &exponent, NA, kDecimalTolerance));
    EXPECT_EQ(exponent, -2);
    EXPECT_EQ(low, -25);
    EXPECT_EQ(high, 30000);
    EXPECT_TRUE(missing);
    // At exponent -12 the 300 already in the range would be 3 x 10^14, too large for int32_t.
    EXPECT_FALSE(AddToDecimalRange(&missing, &low, &high, &exponent, 1e-12, kDecimalTolerance));
}

}  // namespace

namespace {

// Random damage to valid blocks (flipped bytes, cut lengths): every decode
// either succeeds or reports 502, and never touches memory outside the block
// and the output (checked by the sanitizer build).
TEST(CompressedBlockDecoderTest, RandomDamageIsContained) {
    std::mt19937 generator(11);
    std::vector<double> runs = Repeat(5, 50);
    runs.insert(runs.end(), 50, 7.0);
    std::vector<double> dictionary;
    // Seven values, most of them thirds without a short decimal form, repeat through the vector,
    // which suits the dictionary.
    for (int i = 0; i < 60; ++i) dictionary.push_back((i % 7) / 3.0);
    std::vector<double> decimal;
    for (int i = 0; i < 60; ++i) decimal.push_back(i % 3 ? i * 0.25 : NA);
    for (const auto* values : {&runs, &dictionary, &decimal}) {
        Encoded good = Encode(*values);
        ASSERT_GT(good.size, 0);
        for (int trial = 0; trial < 300; ++trial) {
            std::vector<unsigned char> bytes = good.bytes;
            const int flips = 1 + trial % 3;
            for (int f = 0; f < flips; ++f) bytes[generator() % bytes.size()] ^= 1u << (generator() % 8);
            // Odd trials keep the full length, so that the flipped bits alone are tested; even
            // trials also cut the block anywhere from 0 bytes to its whole size.
            const int64_t length = trial % 2 ? static_cast<int64_t>(bytes.size()) : generator() % (bytes.size() + 1);
            // An exact-size heap copy so that any read past the end is caught.
            std::vector<unsigned char> exact(bytes.begin(), bytes.begin() + length);
            std::vector<double> out(values->size());
            ClearError();
            // Success is accepted, because a flipped bit can yield another well-formed block with
            // different values. The decoded values are therefore not compared; a refusal must
            // carry the overrun code.
            if (!DecodeNumericBlock(exact.data(), length, out.data(), static_cast<int>(out.size()))) {
                EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
            }
        }
    }
    // Six slots of three bytes with three distinct texts, enough repetition for the encoder to
    // accept them.
    Encoded texts = EncodeTexts(std::string("ab\0cd\0ab\0ab\0cd\0ef\0", 18), 3);
    ASSERT_GT(texts.size, 0);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<unsigned char> bytes = texts.bytes;
        bytes[generator() % bytes.size()] ^= 1u << (generator() % 8);
        const int64_t length = trial % 2 ? static_cast<int64_t>(bytes.size()) : generator() % (bytes.size() + 1);
        std::vector<unsigned char> exact(bytes.begin(), bytes.begin() + length);
        std::string out(18, '?');
        ClearError();
        if (!DecodeTextBlock(exact.data(), length, out.data(), 3, 6)) {
            EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
        }
    }
    // The last trial may have left an error pending, which would otherwise carry over into a later
    // test.
    ClearError();
}

}  // namespace
