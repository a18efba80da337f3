// The pair counts of the BDS test: for one distance eps and a largest
// embedding dimension m, the number of close pairs of k-histories for
// k = 1..m, the close pairs of the shortened samples, and the sums of the
// neighbour counts and their squares.
//
// Two methods give the same counts. The bitset method keeps, for every
// observation, the set of later observations within eps as a row of 64-bit
// words, and ANDs the rows of k consecutive observations; it takes about
// (n + m)^2 / 16 bytes. The rolling method keeps only m such rows alive
// (about m n / 8 bytes) and is used past the memory cap or when the bitset
// block cannot be had. Every count is 64-bit: the triples sum reaches n^3.
#pragma once

#include <cstdint>
#include <vector>

struct BDSCounts {
    int64_t pairsSum = 0;    // S1 = sum of c_t, c_t the neighbours of t within eps, t itself included
    int64_t triplesSum = 0;  // S2 = sum of c_t^2
    // 2m entries: [k - 1] = C(k, n), the close pairs s < t of k-histories;
    // [m + k - 1] = C(1, n - k + 1), the close pairs among the first
    // n - k + 1 observations.
    std::vector<int64_t> pairs;
};

enum class BDSCountMethod { kAutomatic, kBitset, kRolling };

// The largest bitset block the automatic choice takes, in bytes (8 MiB:
// n + m up to 11,585). The size is computed in 64 bits from the 64-bit
// rows, so that a long series never wraps the test into taking the bitset.
constexpr int64_t kBDSBitsetByteCap = int64_t{1} << 23;

// x holds n values in sample order, order the positions 0..n-1 sorted by
// them ascending; m >= 1. False with the user break pending when the
// counting was stopped (the counts are then not to be used); the rolling
// method pumps messages about every half second.
bool BDSCountPairs(const double* x, const int* order, int n, int m, double eps, BDSCounts& counts,
                   BDSCountMethod method = BDSCountMethod::kAutomatic);
