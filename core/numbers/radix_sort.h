// Least-significant-digit radix sorts of doubles by their order-preserving
// bit patterns, for arrays large enough that a comparison sort's random
// reads cost more than a few linear passes: the bits of each double are
// turned into an unsigned key that orders as the doubles do (negatives
// flipped whole, positives with the sign bit set), and the keys are sorted
// one byte at a time, skipping every byte that all keys share.
//
// Both sorts take a scratch block of the array's size from the heap; when
// it cannot be had they return false and leave the array as it was, so the
// caller falls back to its quicksort. NaN keys must have been moved aside,
// as for every sort of the core.
#pragma once

#include <cstdint>

// Arrays from this length on are worth the radix passes.
constexpr int kRadixSortFrom = 1024;

// The key of x: unsigned order equals the order of the doubles, -infinity
// lowest and +infinity highest. -0.0 and +0.0 are distinct keys here
// (-0.0 first); KeyOfDoubleForTies folds them into one for index sorts,
// whose order among equal doubles must stay stable.
inline uint64_t KeyOfDouble(double x) {
    uint64_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return (bits & 0x8000000000000000ULL) ? ~bits : bits | 0x8000000000000000ULL;
}
inline uint64_t KeyOfDoubleForTies(double x) { return KeyOfDouble(x == 0.0 ? 0.0 : x); }
inline double DoubleOfKey(uint64_t key) {
    const uint64_t bits = (key & 0x8000000000000000ULL) ? key & ~0x8000000000000000ULL : ~key;
    double x;
    __builtin_memcpy(&x, &bits, sizeof x);
    return x;
}

// Sorts n doubles ascending; equal values stay equal, and -0.0 comes before
// +0.0. False (nothing changed) when the scratch block cannot be had.
bool RadixSortDoubles(int n, double* values);
// Stable sort of n indexes by data[index[i]] ascending: indexes of equal
// values (-0.0 and +0.0 alike) keep their order. False (nothing changed)
// when the scratch block cannot be had.
bool RadixSortIndexByDouble(int n, int* index, const double* data);
// Stable sort of n indexes by keys[index[i]] ascending, for callers that
// make their own keys (missing values first or last, descending order by
// complemented keys). False (nothing changed) when the scratch block
// cannot be had.
bool RadixSortIndexByKey(int n, int* index, const uint64_t* keys);
