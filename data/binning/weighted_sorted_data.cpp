// The binning walks of WeightedSortedData over sorted and unsorted indexes,
// its counts, distinct values, quantile cut points and average shifted
// histogram.
#include "data/binning/weighted_sorted_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "data/binning/histogram_tables.h"

// Bins, counts and cuts observations reached through a key index: positions follow the index order
// and become observation numbers when a value, weight or output element is touched. The
// constructor totals the weights and leaves an error pending when they cannot be used, which stops
// most later operations at their first test. Binning and counting share one shape: missing values
// are set aside, the grid checks the data's extremes, then values are placed, by tie groups when
// the index has keys and one by one otherwise. The average shifted histogram reuses the counting
// walk on a finer grid; quantile cuts interpolate between positions found in the cumulative
// weights.
WeightedSortedData::WeightedSortedData(const RealVector& values, const KeyIndex& order, const RealVector* weights)
    : values_(values), order_(order) {
    if (ErrorPending()) return;
    if (!weights) {
        // Without weights, observations with a missing value count towards the total too.
        totalWeight_ = order.Count();
    } else {
        weights_ = *weights;
        weighted_ = true;
        for (int p = 0; p < order.Count(); ++p) {
            const double w = weights_[order.Observation(p)];
            if (IsMissing(w)) continue;
            if (w < 0) {
                SetError(kErrorPositiveArgumentExpected);
                return;
            }
            // Floor and ceiling agree just for whole numbers: 2.5 gives 2 and 3 and is refused.
            if (std::floor(w) != std::ceil(w)) {
                SetErrorWithChars(kErrorNotAllowed, "Non-integer frequency weight values are", "");
                return;
            }
            totalWeight_ += w;
        }
    }
    // Reached for an empty index as well as for weights that are all zero or missing. Negative
    // weights have already returned, so they cannot cancel others to 0.
    if (totalWeight_ == 0) SetError(kErrorInsufficientObservations);
}

// A missing weight gives 0, matching the constructor, which leaves it out of the total.
double WeightedSortedData::Weight(int position) const {
    if (!weighted_) return 1;
    const double w = weights_[order_.Observation(position)];
    return IsMissing(w) ? 0 : w;
}

// Break(p) describes the boundary between p and p + 1, so the scan stops before the last position,
// which has no successor. Breaks 0, 0, 1 from position 0 give the end 3.
int WeightedSortedData::GroupEnd(int position) const {
    int p = position;
    while (p < order_.Count() - 1 && order_.Break(p) == 0) ++p;
    return p + 1;
}

// Tests one value per tie group and jumps over the rest. Relies on the missing values standing
// first; returns the index count when the index is empty or holds nothing else.
int WeightedSortedData::FirstPresent() const {
    int p = 0;
    while (p < order_.Count() && IsNA(Value(p))) p = GroupEnd(p);
    return p;
}

double WeightedSortedData::GroupWeight(int begin, int end) const {
    if (!weighted_) return end - begin;
    double sum = 0;
    for (int p = begin; p < end; ++p) sum += Weight(p);
    return sum;
}

namespace {

// A value on the first edge is outside a grid of (a, b] bins but inside one of [a, b) bins.
// AboveGrid mirrors this at the top edge.
bool BelowGrid(const BaseGrid& grid, double x) { return x < grid.Edge(0) || (x == grid.Edge(0) && grid.rightClosed); }

bool AboveGrid(const BaseGrid& grid, double x, double end) { return x > end || (x == end && !grid.rightClosed); }

// Encoding 0 numbers bins from 1, which keeps 0 free for the NA bin.
double EncodedValue(const BaseGrid& grid, int bin, int encoding) {
    return encoding == 0 ? bin + 1.0 : grid.BinValue(bin, encoding);
}

}  // namespace

bool WeightedSortedData::AssignBins(RealVector& output, const EqualSpacedGrid& grid, int encoding) const {
    if (ErrorPending()) return false;
    // Later steps write just the observations that get a bin, so those skipped or beyond the grid
    // keep this NA.
    output.Fill(NA);
    const int n = order_.Count();
    if (order_.KeyCount() > 0) {
        const int present = FirstPresent();
        if (grid.naBin)
            for (int p = 0; p < present; ++p) output[order_.Observation(p)] = 0;
        if (PumpMessages() == kErrorUserBreak) return false;
        // With no value present there are no extremes to check, and Value(present) would read past
        // the index.
        if (present >= n) return true;
        grid.CheckDataRange(Value(present), Value(n - 1));
        if (ErrorPending()) return false;
        for (int p = present; p < n;) {
            const int end = GroupEnd(p);
            const double x = Value(p);
            // Values ascend, so all later groups lie above the grid too.
            if (AboveGrid(grid, x, grid.end)) break;
            // The bin is looked up once per tie group and its code then goes to all observations
            // of the group.
            const int bin = BelowGrid(grid, x) ? -1 : grid.BinIndexOf(x);
            if (bin >= 0) {
                const double code = EncodedValue(grid, bin, encoding);
                for (int q = p; q < end; ++q) output[order_.Observation(q)] = code;
            }
            p = end;
        }
        return !ErrorPending();
    }
    // Without keys the positions are in no value order, so the extremes for the range check need a
    // full pass; they stay NA when no value is present.
    double lo = NA, hi = NA;
    for (int p = 0; p < n; ++p) {
        const double x = Value(p);
        if (IsNA(x)) continue;
        if (IsNA(lo) || x < lo) lo = x;
        if (IsNA(hi) || x > hi) hi = x;
    }
    if (!IsNA(lo)) {
        grid.CheckDataRange(lo, hi);
        if (ErrorPending()) return false;
    }
    if (PumpMessages() == kErrorUserBreak) return false;
    for (int p = 0; p < n; ++p) {
        const double x = Value(p);
        if (IsNA(x)) {
            if (grid.naBin) output[order_.Observation(p)] = 0;
            continue;
        }
        // No edge tests here: a negative index from the grid leaves the observation NA.
        const int bin = grid.BinIndexOf(x);
        if (bin >= 0) output[order_.Observation(p)] = EncodedValue(grid, bin, encoding);
    }
    return !ErrorPending();
}

bool WeightedSortedData::AssignBinsByEdges(RealVector& output, const BaseGrid& grid, int encoding) const {
    if (ErrorPending()) return false;
    output.Fill(NA);
    const int n = order_.Count();
    if (order_.KeyCount() == 0) return AssignBinsBySearch(output, grid, encoding);
    const int present = FirstPresent();
    if (grid.naBin)
        for (int p = 0; p < present; ++p) output[order_.Observation(p)] = 0;
    if (PumpMessages() == kErrorUserBreak) return false;
    if (present >= n) return true;
    grid.CheckDataRange(Value(present), Value(n - 1));
    if (ErrorPending()) return false;
    const int bins = grid.BinCount();
    const double last = grid.Edge(bins);
    // counter is the number of the edge held in edge, and it carries over from group to group
    // because the values ascend, so the edges are walked once in all.
    int counter = 0;
    double edge = grid.Edge(0);
    for (int p = present; p < n;) {
        const int end = GroupEnd(p);
        const double x = Value(p);
        if (AboveGrid(grid, x, last)) break;
        // A value inside the grid moves the walk at least one edge up, to the first edge that
        // closes its bin, so counter - 1 is a valid bin. With edges 0, 1, 2 and x = 1, [a, b) bins
        // stop at edge 2 (bin 1) and (a, b] bins at edge 1 (bin 0).
        if (!BelowGrid(grid, x)) {
            while (counter < bins && (x > edge || (x == edge && !grid.rightClosed))) edge = grid.Edge(++counter);
            const double code = EncodedValue(grid, counter - 1, encoding);
            for (int q = p; q < end; ++q) output[order_.Observation(q)] = code;
        }
        p = end;
    }
    return !ErrorPending();
}

// Expects output already filled with NA by AssignBinsByEdges, since observations in no bin are
// skipped here.
bool WeightedSortedData::AssignBinsBySearch(RealVector& output, const BaseGrid& grid, int encoding) const {
    const int n = order_.Count();
    double lo = NA, hi = NA;
    for (int p = 0; p < n; ++p) {
        const double x = Value(p);
        if (IsNA(x)) continue;
        if (IsNA(lo) || x < lo) lo = x;
        if (IsNA(hi) || x > hi) hi = x;
    }
    if (!IsNA(lo)) {
        grid.CheckDataRange(lo, hi);
        if (ErrorPending()) return false;
    }
    if (PumpMessages() == kErrorUserBreak) return false;
    const int bins = grid.BinCount();
    // Edges and codes are computed once up front, so the loop over observations reads plain
    // arrays.
    std::vector<double> edges(static_cast<size_t>(bins) + 1), codes(static_cast<size_t>(bins));
    for (int i = 0; i <= bins; ++i) edges[static_cast<size_t>(i)] = grid.Edge(i);
    for (int i = 0; i < bins; ++i) codes[static_cast<size_t>(i)] = EncodedValue(grid, i, encoding);
    // The bin whose edges hold x by the grid's closedness: the last edge at
    // or below x ([a, b)), or the last one below it ((a, b]), found by a
    // branch-free halving; equal edges leave their empty bins out.
    const auto assign = [&](auto inside, auto belowOrAt) {
        const double* e = edges.data();
        for (int p = 0; p < n; ++p) {
            const double x = Value(p);
            const int obs = order_.Observation(p);
            if (IsNA(x)) {
                if (grid.naBin) output[obs] = 0;
                continue;
            }
            // This test also guards the array below: a value past the last edge would end the
            // search at index bins, one beyond the codes.
            if (!inside(x)) continue;
            const double* base = e;
            // The edge sought stays within the length entries from base. For edges 0, 1, 2, 3 and
            // x = 1.5: length 4 tests edge 2 and stays, length 2 tests edge 1 and moves there,
            // length 1 ends with bin 1.
            for (int length = bins + 1; length > 1;) {
                const int half = length / 2;
                base = belowOrAt(base[half], x) ? base + half : base;
                length -= half;
            }
            output[obs] = codes[static_cast<size_t>(base - e)];
        }
    };
    const double first = edges.front(), last = edges.back();
    if (grid.rightClosed)
        assign([=](double x) { return x > first && x <= last; }, [](double edge, double x) { return edge < x; });
    else
        assign([=](double x) { return x >= first && x < last; }, [](double edge, double x) { return edge <= x; });
    return !ErrorPending();
}

void WeightedSortedData::Count(RealVector& counts, const EqualSpacedGrid& grid) const {
    // With an NA bin, element 0 holds the missing values and bin i moves to element i + 1.
    const int offset = grid.naBin ? 1 : 0;
    if (!counts.ResizeDiscard(grid.BinCount() + offset)) return;
    counts.Fill(0);
    const int n = order_.Count();
    if (order_.KeyCount() > 0) {
        const int present = FirstPresent();
        // Filled before the range check, so the weight of the missing values stands even if that
        // check fails.
        if (grid.naBin) counts[0] = GroupWeight(0, present);
        if (PumpMessages() == kErrorUserBreak || present >= n) return;
        grid.CheckDataRange(Value(present), Value(n - 1));
        if (ErrorPending()) return;
        for (int p = present; p < n;) {
            const int end = GroupEnd(p);
            const double x = Value(p);
            if (AboveGrid(grid, x, grid.end)) break;
            const int bin = BelowGrid(grid, x) ? -1 : grid.BinIndexOf(x);
            // Adds the whole tie group at once; its size when unweighted, else the sum of its
            // weights.
            if (bin >= 0) counts[bin + offset] += GroupWeight(p, end);
            p = end;
        }
        return;
    }
    double lo = NA, hi = NA;
    for (int p = 0; p < n; ++p) {
        const double x = Value(p);
        if (IsNA(x)) continue;
        if (IsNA(lo) || x < lo) lo = x;
        if (IsNA(hi) || x > hi) hi = x;
    }
    if (!IsNA(lo)) {
        grid.CheckDataRange(lo, hi);
        if (ErrorPending()) return;
    }
    if (PumpMessages() == kErrorUserBreak) return;
    for (int p = 0; p < n; ++p) {
        const double x = Value(p);
        if (IsNA(x)) {
            if (grid.naBin) counts[0] += Weight(p);
            continue;
        }
        const int bin = grid.BinIndexOf(x);
        if (bin >= 0) counts[bin + offset] += Weight(p);
    }
}

void WeightedSortedData::CountBins(RealVector& counts, const EqualSpacedGrid& grid) const {
    if (ErrorPending()) return;
    Count(counts, grid);
}

void WeightedSortedData::CountBinsNow(RealVector& counts, const EqualSpacedGrid& grid) const {
    if (ErrorCode() == kErrorUserBreak) return;
    Count(counts, grid);
}

void WeightedSortedData::CopyDistinctValues(RealVector& output, int level) const {
    if (ErrorPending()) return;
    // The output length also bounds the loop below, which writes the value at the last position of
    // each group. The final position closes its group whatever its break.
    if (!output.ResizeDiscard(order_.GroupCount(level))) return;
    int k = 0;
    for (int p = 0; p < order_.Count() && k < output.length; ++p)
        if (order_.Break(p) > level || p == order_.Count() - 1) output[k++] = Value(p);
}

void LocateQuantilePosition(double p, int count, const double* positionWeights, int* lower, int* upper,
                            double* fraction) {
    *lower = *upper = 0;
    *fraction = 0;
    if (count <= 0) return;
    double total = count;
    if (positionWeights) {
        total = 0;
        for (int i = 0; i < count; ++i) total += positionWeights[i];
    }
    // The position is held to [1, total], so its whole part is a rank that some position can hold.
    const double clamped = std::min(std::max(p, 1.0), total);
    const double whole = std::floor(clamped);
    *fraction = clamped - whole;
    // With unit weights rank r is position r - 1. For p = 2.5 and count = 4 this gives lower 1,
    // upper 2 and fraction 0.5; for p = 4 both are 3.
    if (!positionWeights) {
        *lower = static_cast<int>(whole) - 1;
        *upper = std::min(*lower + 1, count - 1);
        return;
    }
    // The position whose cumulative weight first reaches a rank holds it.
    double cumulative = 0;
    int i = 0;
    for (; i < count; ++i) {
        cumulative += positionWeights[i];
        if (cumulative >= whole) break;
    }
    *lower = std::min(i, count - 1);
    // Walks on to the holder of the next rank, passing zero weights. With weights 2, 0, 3, p = 2.5
    // gives lower 0 and upper 2, while p = 1.5 gives 0 for both, as the first position holds ranks
    // 1 and 2.
    int j = *lower;
    while (j < count - 1 && cumulative < whole + 1) cumulative += positionWeights[++j];
    *upper = j;
}

void WeightedSortedData::QuantileCutPoints(RealVector& output, int count, int plottingType) const {
    if (ErrorPending()) return;
    double a = 0, b = 0;
    PlottingPosition(&a, &b, plottingType, 0);
    // A NA here means that no constants were obtained for the plotting type.
    if (IsNA(a)) {
        SetError(kErrorInternal);
        return;
    }
    if (totalWeight_ + b <= 0) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    // Keeps the divisor of the step below positive.
    if (count + b <= 0) {
        SetErrorWithChars(kErrorNonPositiveNumber, "", "of adjusted number of quantiles");
        return;
    }
    if (!output.ResizeDiscard(count)) return;
    const int n = order_.Count();
    std::vector<double> positionWeights;
    if (weighted_) {
        positionWeights.resize(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) positionWeights[static_cast<size_t>(p)] = Weight(p);
    }
    // For a = 0, b = 1, W = 9 and three cuts the step is 10 / 4 = 2.5, which puts the cuts at
    // positions 2.5, 5 and 7.5.
    const double step = (totalWeight_ + b) / (count + b);
    for (int f = 1; f <= count; ++f) {
        int lower = 0, upper = 0;
        double phi = 0;
        // Weighted calls add up the weights from the start for each cut, so the cost grows with
        // count times n.
        LocateQuantilePosition(a + (f - a) * step, n, weighted_ ? positionWeights.data() : nullptr, &lower, &upper,
                               &phi);
        const double low = Value(lower);
        // Taking the lower value directly for phi = 0 keeps an infinite upper neighbour from
        // making 0 x infinity, a NaN.
        output[f - 1] = (lower == upper || phi == 0) ? low : (1 - phi) * low + phi * Value(upper);
    }
}

double WeightedSortedData::AverageShiftedHistogram(RealVector& points, const EqualSpacedGrid& grid, int shifts) const {
    if (ErrorPending()) return NA;
    const double fine = grid.step / shifts;
    // shifts is tested first in the condition, but the division above is in floating point, so 0
    // shifts raises no integer division fault before it gets here.
    if (shifts < 1 || IsMissing(fine) || fine <= 2.220446049250313e-16) {
        SetErrorWithChars(kErrorIllegalSpecification, "", "for ASH grid step size");
        return NA;
    }
    // Each ordinate averages m window sums over 2m - 1 fine bins with
    // triangular weights, the heaviest the fine bin m - 1 of its stretch:
    // the fine grid starts (m - 1) / 2 fine steps below the coarse start,
    // so that this bin is centred on the midpoint of the ordinate's coarse
    // bin (one shift reproduces the histogram). A start one coarse step
    // down would centre every ordinate half a bin, with one shift a whole
    // bin, too low.
    const EqualSpacedGrid fineGrid(EqualSpacedGrid::StepCount{}, grid.start - (shifts - 1) * fine / 2, fine,
                                   shifts * (points.length + 1), grid.rightClosed, 0, 1);
    if (ErrorPending()) return NA;
    RealVector counts;
    CountBinsNow(counts, fineGrid);
    if (ErrorPending()) return NA;
    // The fine grid has shifts x (points.length + 1) bins, the least length this call accepts.
    // With step 1, 4 shifts and start 0, fine bins of 0.25 begin at -0.375 and fine bin 3 covers
    // 0.375 to 0.625, centred on the midpoint 0.5.
    AverageShiftedOrdinates(points, counts, shifts);
    return ErrorPending() ? NA : 0;
}
