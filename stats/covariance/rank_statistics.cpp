// Rank, tie and Kendall count kernels of the rank statistics.
#include "stats/covariance/rank_statistics.h"

#include <cmath>

#include "core/numbers/na.h"
#include "numerics/special/normal_family.h"

KendallCountTree::KendallCountTree(int n) {
    while (size_ < n) size_ <<= 1;
    // Node 0 is unused because the tree counts from 1, hence the extra entry. size_ is the first
    // power of two not below n: n = 5 gives 8 positions and 9 entries.
    tree_.assign(static_cast<size_t>(size_) + 1, 0);
}

// The total must be reset together with the nodes, since Above subtracts a prefix sum from it.
void KendallCountTree::Clear() {
    std::fill(tree_.begin(), tree_.end(), 0);
    total_ = 0;
}

// Climbs from the 1-based node by adding its lowest set bit, updating each node whose range covers
// the position. In a tree of 8, position 4 updates nodes 5, 6 and 8. The position must lie in 0 ..
// size_ - 1; it is not checked.
void KendallCountTree::Add(int position, int64_t count) {
    total_ += count;
    for (int i = position + 1; i <= size_; i += i & -i) tree_[static_cast<size_t>(i)] += count;
}

// Walks down by removing the lowest set bit: position 4 adds node 5 (position 4 alone) and node 4
// (positions 0 to 3).
int64_t KendallCountTree::PrefixThrough(int position) const {
    int64_t sum = 0;
    for (int i = position + 1; i > 0; i -= i & -i) sum += tree_[static_cast<size_t>(i)];
    return sum;
}

int64_t KendallCountTree::Above(int position) const { return total_ - PrefixThrough(position); }

int64_t KendallCountTree::AboveThenAdd(int position, int64_t count) {
    const int64_t above = Above(position);
    Add(position, count);
    return above;
}

namespace {

// A group of t = 3 adds 3 pairs, 66 to v, 6 to w and 24 to cubes. As t is the weighted size, a
// single row of weight 3 counts as a tie group of three.
void AddTieGroup(KendallTieSums& sums, int64_t t) {
    if (t <= 1) return;
    sums.pairs += t * (t - 1) / 2;
    sums.v += t * (t - 1) * (2 * t + 5);
    sums.w += t * (t - 1) * (t - 2);
    sums.cubes += t * t * t - t;
}

inline int64_t WeightOf(const int64_t* weights, int row) { return weights ? weights[row] : 1; }

}  // namespace

void CountConcordances(const std::vector<int>& xOrder, const std::vector<int>& yOrder, const double* x,
                       const double* y, const int64_t* weights, ConcordanceCounts& out) {
    // Clears counts left from an earlier call, because everything below accumulates.
    out = ConcordanceCounts();
    const int n = static_cast<int>(yOrder.size());
    if (n == 0) return;
    // Orders hold row numbers, which may have gaps, so the lookup tables are sized by the largest
    // row: rows 2 and 7 need 8 entries. xOrder must list the same rows as yOrder.
    int largestRow = 0;
    for (int row : yOrder) largestRow = row > largestRow ? row : largestRow;
    // Position of each row in the y order and the end of its y tie group.
    std::vector<int> position(static_cast<size_t>(largestRow) + 1), groupEnd(static_cast<size_t>(largestRow) + 1);
    for (int start = 0; start < n;) {
        int end = start;
        int64_t t = WeightOf(weights, yOrder[static_cast<size_t>(start)]);
        while (end + 1 < n && y[yOrder[static_cast<size_t>(end + 1)]] == y[yOrder[static_cast<size_t>(start)]]) {
            ++end;
            t += WeightOf(weights, yOrder[static_cast<size_t>(end)]);
        }
        for (int p = start; p <= end; ++p) {
            position[static_cast<size_t>(yOrder[static_cast<size_t>(p)])] = p;
            groupEnd[static_cast<size_t>(yOrder[static_cast<size_t>(p)])] = end;
        }
        AddTieGroup(out.y, t);
        start = end + 1;
    }
    KendallCountTree tree(n);
    // One walk of the x order: each x tie group first counts against the
    // rows before it (smaller x), then joins the tree; the rows counted are
    // those whose y lies above the whole y tie group of the member.
    auto walk = [&](bool forward, int64_t& counted, KendallTieSums* xTies) {
        // Both walks share one tree, so each starts by emptying it.
        tree.Clear();
        for (int g = 0; g < n;) {
            int end = g;
            const int at = forward ? g : n - 1 - g;
            const double value = x[xOrder[static_cast<size_t>(at)]];
            while (end + 1 < n && x[xOrder[static_cast<size_t>(forward ? end + 1 : n - 2 - end)]] == value) ++end;
            int64_t t = 0;
            for (int p = g; p <= end; ++p) {
                const int row = xOrder[static_cast<size_t>(forward ? p : n - 1 - p)];
                // Looking above the end of the row's y tie group leaves out pairs tied in y. Rows
                // of the current x group are not in the tree yet, which leaves out pairs tied in
                // x; merging the two loops would count them.
                counted += WeightOf(weights, row) * tree.Above(groupEnd[static_cast<size_t>(row)]);
                t += WeightOf(weights, row);
            }
            for (int p = g; p <= end; ++p) {
                const int row = xOrder[static_cast<size_t>(forward ? p : n - 1 - p)];
                tree.Add(position[static_cast<size_t>(row)], WeightOf(weights, row));
            }
            if (xTies) AddTieGroup(*xTies, t);
            g = end + 1;
        }
    };
    // Going up in x, an earlier row has the smaller x, so one with a larger y is discordant. With
    // x = 1, 2, 3 and y = 1, 3, 2 only the last row finds one above it: D = 1.
    walk(true, out.discordant, &out.x);
    // Without ties each pair is concordant or discordant, so C is the remainder and the second
    // walk is saved: 3 - 1 = 2 in that example. A weight above 1 already makes a tie group, so
    // such data take the full walk.
    if (out.x.pairs == 0 && out.y.pairs == 0) {
        int64_t total = 0;
        for (int row : yOrder) total += WeightOf(weights, row);
        out.concordant = total * (total - 1) / 2 - out.discordant;
    } else {
        // Going down in x, earlier rows have the larger x, so a larger y is now concordant. The x
        // ties were summed in the first walk and must not be added twice.
        walk(false, out.concordant, nullptr);
    }
}

KendallStatistics KendallFromCounts(const ConcordanceCounts& counts, int64_t n) {
    // Everything starts as NA and is filled in stages, so an early return leaves the later
    // statistics missing. With n = 1 only the score is set.
    KendallStatistics s{NA, NA, NA, NA, NA};
    if (n <= 0) return s;
    const double dn = static_cast<double>(n);
    const double n0 = static_cast<double>(n * (n - 1) / 2);
    const double score = static_cast<double>(counts.concordant - counts.discordant);
    const double nx = static_cast<double>(counts.x.pairs), ny = static_cast<double>(counts.y.pairs);
    s.score = score;
    if (n0 > 0) s.tauA = score / n0;
    // A constant variable ties every pair, making n0 - nx or n0 - ny zero; tau-b then stays NA.
    if (n0 - nx > 0 && n0 - ny > 0) s.tauB = score / std::sqrt(n0 - nx) / std::sqrt(n0 - ny);
    double variance = (dn * (dn - 1) * (2 * dn + 5) - static_cast<double>(counts.x.v) -
                       static_cast<double>(counts.y.v)) / 18.0;
    // At n = 2 the divisor n - 2 would be zero, so the term is added only from n = 3 on.
    if (n > 2) variance += static_cast<double>(counts.x.w) * static_cast<double>(counts.y.w) /
                           (9.0 * dn * (dn - 1) * (dn - 2));
    if (n0 > 0) variance += nx * ny / n0;
    // The negated comparison also catches a NaN variance, which a plain variance < 0 would let
    // through.
    if (!(variance >= 0) || n < 2) return s;
    s.scoreError = std::sqrt(variance);
    if (!(s.scoreError > 0)) return s;
    // The continuity correction moves S towards 0 by one and never past it.
    const double corrected = score > 0 ? score - 1 : (score < 0 ? score + 1 : 0.0);
    const double z = corrected / s.scoreError;
    // Doubles the lower tail at -|z|. For n = 3 with C = 2 and D = 1 the score of 1 is corrected
    // to 0, so z = 0 and the probability is 1.
    s.probability = 2.0 * NormalCdf(-std::fabs(z), 0);
    return s;
}

// Values 10, 20, 20, 30 get ranks 1, 2.5, 2.5, 4 and return a tie correction of 6. ranks must
// already reach the largest row number; entries of rows outside the order are left as they were.
double AverageRanks(const std::vector<int>& order, const double* values, const int64_t* weights,
                    std::vector<double>& ranks) {
    double tie = 0;
    const int n = static_cast<int>(order.size());
    double before = 0;  // positions taken by the groups before
    for (int start = 0; start < n;) {
        int end = start;
        double t = static_cast<double>(WeightOf(weights, order[static_cast<size_t>(start)]));
        while (end + 1 < n && values[order[static_cast<size_t>(end + 1)]] == values[order[static_cast<size_t>(start)]]) {
            ++end;
            t += static_cast<double>(WeightOf(weights, order[static_cast<size_t>(end)]));
        }
        // The mean of positions before + 1 to before + t: for the two 20s, before = 1 and t = 2
        // give 2.5.
        const double rank = before + (t + 1) / 2;
        for (int p = start; p <= end; ++p) ranks[static_cast<size_t>(order[static_cast<size_t>(p)])] = rank;
        tie += t * t * t - t;
        before += t;
        start = end + 1;
    }
    return tie;
}

// With same set, ry and ty are ignored. Ranks 1, 2, 3 against 1, 3, 2 have D = 2, so the
// covariance is (48 / 12 - 2) / 6 = 1/3; the variance of either is 24 / 36 = 2/3, a rank
// correlation of 0.5.
double RankCovariance(const std::vector<int>& rows, const std::vector<double>& rx, const std::vector<double>& ry,
                      const int64_t* weights, double tx, double ty, bool same) {
    double n = 0, d = 0;
    for (int row : rows) {
        const double f = static_cast<double>(WeightOf(weights, row));
        n += f;
        if (!same) {
            const double diff = rx[static_cast<size_t>(row)] - ry[static_cast<size_t>(row)];
            d += f * diff * diff;
        }
    }
    if (n <= 0) return NA;
    if (same) return (n * (n * n - 1) - tx) / (12 * n);
    return ((2 * n * (n * n - 1) - tx - ty) / 12 - d) / (2 * n);
}
