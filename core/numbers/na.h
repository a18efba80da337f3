// The missing value NA and the tests on it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// NA is the double with the bits 0xFFF8000000000000.
constexpr uint64_t kNABits = 0xFFF8000000000000ULL;

// A constant bit pattern, so that no library runs an initialiser for it.
inline constexpr double NA = std::bit_cast<double>(kNABits);

inline uint64_t DoubleBits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Stored records write NA as this value, and read it back as NA.
constexpr double kStoredNA = 1e-37;

// Display formatting, cell statistics and the dense core treat every value
// whose exponent bits are all set (NaN or an infinity) as missing.
inline bool IsMissing(double x) { return (DoubleBits(x) & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL; }

// The test of sorts, medians and quantiles: NaN only.
inline bool IsNA(double x) { return x != x; }

// Three-way comparison that orders NaN before every number: -1, 0 or 1;
// two NaNs compare equal. Infinities are numbers here.
inline int CompareWithNA(double a, double b) {
    const bool aNaN = a != a;
    const bool bNaN = b != b;
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}
