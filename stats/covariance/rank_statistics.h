// The kernels of the rank statistics: average ranks and tie corrections
// over a sorted order, the rank covariance with its tie corrections, the
// O(n log n) count of Kendall's concordant and discordant pairs with a
// Fenwick tree, and Kendall's statistics from those counts.
//
// Every count is a 64-bit integer: with n rows C + D + ties is n(n - 1)/2,
// which passes 2^31 at n = 65,536, and integer frequency weights multiply
// it further.
#pragma once

#include <cstdint>
#include <vector>

// A Fenwick tree of 64-bit counts over positions 0 .. n - 1.
class KendallCountTree {
public:
    explicit KendallCountTree(int n);
    void Clear();
    void Add(int position, int64_t count);
    // The total at positions strictly above the position.
    int64_t Above(int position) const;
    // Above(position), then Add(position, count), in one call.
    int64_t AboveThenAdd(int position, int64_t count);

private:
    int size_ = 1;
    int64_t total_ = 0;
    std::vector<int64_t> tree_;
    int64_t PrefixThrough(int position) const;
};

// Tie sums of one variable over a set of rows, t the (weighted) size of a
// tie group with t > 1: pairs = sum t(t-1)/2, v = sum t(t-1)(2t+5),
// w = sum t(t-1)(t-2), cubes = sum t^3 - t.
struct KendallTieSums {
    int64_t pairs = 0, v = 0, w = 0, cubes = 0;
};

struct ConcordanceCounts {
    int64_t concordant = 0, discordant = 0;
    KendallTieSums x, y;
};

// C, D and both variables' tie sums over the rows, given the rows in
// ascending order of x and, separately, of y (ties decided by equality of
// the values, which are indexed by row number). weights (by row, or null)
// are integer frequency weights: a pair of rows with weights a and b counts
// a * b times. A pair tied in x or y is neither concordant nor discordant.
void CountConcordances(const std::vector<int>& xOrder, const std::vector<int>& yOrder, const double* x,
                       const double* y, const int64_t* weights, ConcordanceCounts& out);

// Kendall's statistics from the counts over n observations.
struct KendallStatistics {
    double tauA, tauB, score, scoreError, probability;
};
// tau-a = S/n0; tau-b = S/sqrt(n0 - nx)/sqrt(n0 - ny); SE from
// Var(S) = (n(n-1)(2n+5) - vx - vy)/18 + wx wy / (9n(n-1)(n-2)) + nx ny / n0
// (NA when missing or negative); the probability is the two-sided normal
// one of z = (|S| - 1) sign(S) / SE, so S = 0 gives z = 0 and p = 1.
KendallStatistics KendallFromCounts(const ConcordanceCounts& counts, int64_t n);

// Average ranks (1-based, ties sharing the mean of their positions, a row
// with weight f taking f positions) of the rows in ascending order of the
// values, written at their row numbers into ranks; the tie correction
// sum t^3 - t is returned.
double AverageRanks(const std::vector<int>& order, const double* values, const int64_t* weights,
                    std::vector<double>& ranks);

// The rank covariance of two rank vectors over the rows (n the weighted
// count): ((2n(n^2 - 1) - Tx - Ty)/12 - D) / (2n), D = sum f (Rx - Ry)^2;
// the rank variance (n(n^2 - 1) - T)/(12n) when same is set. NA for n 0.
double RankCovariance(const std::vector<int>& rows, const std::vector<double>& rx, const std::vector<double>& ry,
                      const int64_t* weights, double tx, double ty, bool same);
