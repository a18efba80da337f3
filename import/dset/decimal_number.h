// The quick read of a plain decimal number: a minus sign, digits, a point
// and digits, an exponent. Most numbers in a text file are exactly
// representable digits times a small power of ten, and those are read
// with one multiplication or division; any other text is left to
// std::from_chars, so that a cell reads to the same double either way.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace dset {

namespace decimal_detail {

// Every power of ten up to 10^22 is a double exactly.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Eight bytes at p as one little-endian word.
inline uint64_t LoadEight(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The value of eight digits, the first the most significant: pairs, then
// fours, then the eight, a few multiplications in all.
inline uint64_t EightDigitsValue(uint64_t word) {
    word -= 0x3030303030303030;
    word = word * 10 + (word >> 8);
    return (((word & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}

// How many of the word's bytes, from its first, are digits before one
// that is not (8 when all are): a digit's byte less '0' is 0 to 9, which
// adding 0x76 to its low seven bits leaves below 0x80, carrying into no
// other byte.
inline int LeadingDigits(uint64_t word) {
    const uint64_t t = word ^ 0x3030303030303030;
    const uint64_t other = (((t & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | t) & 0x8080808080808080;
    return other ? std::countr_zero(other) >> 3 : 8;
}

inline constexpr uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits from q on into digits and count, eight bytes at a time while
// eight more cannot pass 19 digits in all: a run shorter than eight is
// read from its word with '0's put before it, which leaves its value as it
// is, so that a number's digits take a word or two and no loop of its own.
// q is left past the last digit.
inline void ReadDigits(const char*& q, const char* end, uint64_t& digits, int& count) {
    while (end - q >= 8 && count <= 11) {
        const uint64_t word = LoadEight(q);
        const int run = LeadingDigits(word);
        if (run == 8) {
            digits = digits * 100000000 + EightDigitsValue(word);
            q += 8;
            count += 8;
            continue;
        }
        if (run > 0) {
            const uint64_t padded = (word << (8 * (8 - run))) | (0x3030303030303030 >> (8 * run));
            digits = digits * kTens[run] + EightDigitsValue(padded);
            q += run;
            count += run;
        }
        return;
    }
    for (; q < end && IsDigit(*q); ++q, ++count) digits = digits * 10 + static_cast<uint64_t>(*q - '0');
}

// The text at p read as from_chars would, when it is digits whose value is
// at most 2^53 scaled by at most 22 powers of ten: both factors are then
// exact and the one correctly rounded operation gives the nearest double,
// which is from_chars' own answer. False, with nothing read, otherwise.
inline bool QuickDecimal(const char* p, const char* end, double* value, const char** stop) {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0, scale = 0;
    const char* q = p;
    ReadDigits(q, end, digits, count);
    if (q == p) return false;  // ".5", "-", "inf": from_chars decides
    if (q < end && *q == '.') {
        const char* fraction = ++q;
        ReadDigits(q, end, digits, count);
        if (q == fraction) return false;  // "1." and "1.e5"
        scale = -static_cast<int>(q - fraction);
    }
    // At most 19 digits cannot overflow the 64 bits.
    if (count > 19 || digits > (uint64_t{1} << 53)) return false;
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        const bool down = e < end && *e == '-';
        if (e < end && (*e == '-' || *e == '+')) ++e;
        const char* first = e;
        int exponent = 0;
        for (; e < end && IsDigit(*e) && e - first < 4; ++e) exponent = exponent * 10 + (*e - '0');
        if (e == first || (e < end && IsDigit(*e))) return false;  // "1e", "1e+x", long exponents
        scale += down ? -exponent : exponent;
        q = e;
    }
    if (scale < -22 || scale > 22) return false;
    double x = static_cast<double>(digits);
    x = scale < 0 ? x / kPowersOfTen[-scale] : x * kPowersOfTen[scale];
    *value = negative ? -x : x;
    *stop = q;
    return true;
}

}  // namespace decimal_detail

// std::from_chars of a double in the general format, quicker for plain
// decimals and the same in every bit and in where it stops.
inline std::from_chars_result ReadDecimal(const char* p, const char* end, double& value) {
    const char* stop = nullptr;
    if (decimal_detail::QuickDecimal(p, end, &value, &stop)) return {stop, std::errc()};
    return std::from_chars(p, end, value);
}

}  // namespace dset
