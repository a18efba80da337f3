// Bin grids: counts, edges, validation, range checks, labels and the moves
// that fit an equally spaced grid to a data range.
#include "data/binning/bin_grid.h"

#include <cmath>
#include <limits>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"

namespace {

// The bound is a double so that a quotient can be compared with it before the cast to int, which
// is undefined for values out of range.
constexpr double kLargestBinCount = static_cast<double>(std::numeric_limits<int>::max());

std::string G12(double x) { return FormatValue(x, "g.12").c_str(); }

void SetDetail(int code, const std::string& detail) { SetErrorWithChars(code, "", detail.c_str()); }

bool MissingBounds(double minimum, double maximum) {
    if (IsMissing(minimum) || IsMissing(maximum)) {
        SetDetail(kErrorMissingValue, "in data range specification");
        return true;
    }
    if (minimum > maximum) {
        SetError(kErrorInternal);
        return true;
    }
    return false;
}

}  // namespace

double BaseGrid::BinValue(int i, int encoding) const {
    if (ErrorPending()) return NA;
    switch (encoding) {
        case 0: return i;
        case 1: return Edge(i);
        case 2: return Edge(i + 1);
        case 3: return Midpoint(i);
        default: SetError(kErrorInternal); return NA;
    }
}

// Closedness decides the two ends: with edges 0 to 10 and right-closed bins, a minimum of 0 fails
// because the first bin excludes it, while a maximum of 10 passes. Left-closed bins turn this
// round.
int BaseGrid::CheckDataRange(double minimum, double maximum) const {
    if (ErrorPending()) return 0;
    if (MissingBounds(minimum, maximum)) return 0;
    const double first = Edge(0);
    if (minimum < first || (minimum == first && rightClosed)) {
        if (rangeErrors)
            SetDetail(kErrorInvalidArgument, "for grid start value (" + G12(first) + " is greater than" +
                                                 (minimum == first ? " or equal to" : "") + " data minimum value of " +
                                                 G12(minimum) + ")");
        return 0;
    }
    const double last = Edge(BinCount());
    if (maximum > last || (maximum == last && !rightClosed)) {
        if (rangeErrors)
            SetDetail(kErrorInvalidArgument, "for grid end value (" + G12(last) + " is less than" +
                                                 (maximum == last ? " or equal to" : "") + " data maximum value of " +
                                                 G12(maximum) + ")");
        return 0;
    }
    return 1;
}

bool BaseGrid::MakeLabels(std::vector<std::string>& list, bool allowResize, const char* numberFormat) const {
    if (ErrorPending()) return false;
    const int bins = BinCount();
    const size_t wanted = static_cast<size_t>(bins) + (naBin ? 1 : 0);
    if (list.size() != wanted) {
        if (!allowResize) {
            SetDetail(kErrorSizeMismatch, "in grid label values assignment routine");
            return false;
        }
        list.assign(wanted, std::string());
    }
    size_t at = 0;
    if (naBin) list[at++] = "NA";
    for (int i = 0; i < bins; ++i) {
        const double lower = Edge(i), upper = Edge(i + 1);
        const std::string low = FormatValue(lower, numberFormat).c_str();
        const std::string high = FormatValue(upper, numberFormat).c_str();
        // Open ends are found by exact comparison, so the limit must be the constant itself and
        // not merely a huge number. Right-closed limits of minus the constant, 5 and 10 give "<=
        // 5" and "(5, 10]".
        if (lower == -kOpenEndLimit)
            list[at++] = (rightClosed ? "<= " : "< ") + high;
        else if (upper == kOpenEndLimit)
            list[at++] = (rightClosed ? "> " : ">= ") + low;
        else if (rightClosed)
            list[at++] = "(" + low + ", " + high + "]";
        else
            list[at++] = "[" + low + ", " + high + ")";
    }
    return !ErrorPending();
}

void BaseGrid::FillLeftEdges(RealVector& out) const {
    if (ErrorPending() || !out.ResizeDiscard(BinCount())) return;
    for (int i = 0; i < out.length; ++i) out[i] = Edge(i);
}

void BaseGrid::FillRightEdges(RealVector& out) const {
    if (ErrorPending() || !out.ResizeDiscard(BinCount())) return;
    for (int i = 0; i < out.length; ++i) out[i] = Edge(i + 1);
}

void BaseGrid::FillMidpoints(RealVector& out) const {
    if (ErrorPending() || !out.ResizeDiscard(BinCount())) return;
    for (int i = 0; i < out.length; ++i) out[i] = Midpoint(i);
}

EqualSpacedGrid::EqualSpacedGrid(double gridStart, double gridStep, double gridEnd, int closedRight, int missingBin,
                                 int errorsOnRange)
    : BaseGrid(closedRight, missingBin, errorsOnRange), start(gridStart), step(gridStep), end(gridEnd) {
    // A refused grid does not throw: the object exists, and the pending error makes BinCount
    // answer 0.
    EqualSpacedGrid::Validate();
}

EqualSpacedGrid::EqualSpacedGrid(StepCount, double gridStart, double gridStep, int count, int closedRight,
                                 int missingBin, int errorsOnRange)
    : BaseGrid(closedRight, missingBin, errorsOnRange), start(gridStart), step(gridStep) {
    end = gridStart + count * gridStep;
    if (count < 1) {
        if (!ErrorPending()) SetDetail(kErrorIllegalSpecification, "for grid (number of steps must be > 0)");
        return;
    }
    EqualSpacedGrid::Validate();
}

// The last bin may be cut by end: from 0 to 10 in steps of 3 the quotient floors to 3, and 0 + 9 <
// 10 adds a fourth bin; in steps of 2.5, Edge(4) is 10 itself and none is added. Because whole
// stays below the largest int, n + 1 cannot overflow.
int EqualSpacedGrid::BinCount() const {
    if (ErrorPending()) return 0;
    const double whole = std::floor((end - start) / step);
    // Validate refuses grids whose count passes the 32-bit range; an
    // unvalidated one counts as empty rather than wrapping.
    if (!(whole >= 0) || whole >= kLargestBinCount) return 0;
    const int n = static_cast<int>(whole);
    return start + n * step < end ? n + 1 : n;
}

int EqualSpacedGrid::Validate() {
    if (ErrorPending()) return 0;
    if (IsMissing(start) || IsMissing(step) || IsMissing(end)) {
        SetDetail(kErrorMissingValue, "in grid specification");
        return 0;
    }
    if (step <= 0) {
        SetDetail(kErrorInvalidArgument, "for grid stepsize (must be greater than 0)");
        return 0;
    }
    if (start >= end) {
        SetDetail(kErrorInvalidArgument, "for grid start value (" + G12(start) + " is greater than" +
                                             (start == end ? " or equal to" : "") + " grid end value value of " +
                                             G12(end) + ")");
        return 0;
    }
    // This test comes before BinCount, which answers 0 for an oversized grid and would turn too
    // many bins into too few. The negated form also refuses a NaN quotient.
    const double whole = std::floor((end - start) / step);
    if (!(whole < kLargestBinCount)) {
        SetDetail(kErrorTooManyCategories, "defined by grid");
        return 0;
    }
    if (BinCount() < 1) {
        SetDetail(kErrorTooFewCategories, "defined by grid");
        return 0;
    }
    return 1;
}

// Finds the bin by one division, without a search, then moves at most one bin to agree with Edge.
int EqualSpacedGrid::BinIndexOf(double x) const {
    if (ErrorPending()) return -1;
    if (IsMissing(x) || x < start || (x == start && rightClosed) || x > end || (x == end && !rightClosed))
        return -1;
    const int bins = BinCount();
    if (bins < 1) return -1;
    const double position = std::floor((x - start) / step);
    // The position is clamped before the cast, so i starts as a valid bin. With start 0, step 2
    // and right-closed bins, x = 4 gives position 2; x equals Edge(2), so i drops to 1, the bin
    // (2, 4]. Left-closed bins keep 2, the bin [4, 6).
    int i = position < 0 ? 0 : position >= bins ? bins - 1 : static_cast<int>(position);
    if (x < Edge(i) || (x == Edge(i) && rightClosed)) --i;
    else if (x > Edge(i + 1) || (x == Edge(i + 1) && !rightClosed)) ++i;
    return i >= 0 && i < bins ? i : -1;
}

// Closedness is ignored here, so a bound may end up on an excluded edge; ExtendToCover mends that.
int EqualSpacedGrid::TrimToData(double minimum, double maximum) {
    if (ErrorPending() || MissingBounds(minimum, maximum)) return 0;
    int changed = 0;
    // Start moves first because the new end is counted from it. With start 0, step 2, end 20 and
    // data from 5 to 13, start becomes 4 and end 4 + 5 x 2 = 14.
    if (minimum > start) {
        const double steps = std::floor((minimum - start) / step);
        if (steps > 0) {
            start += steps * step;
            changed = 1;
        }
    }
    if (maximum < end) {
        // When end is not a whole number of steps from start, this can raise it: with start 0,
        // step 3 and end 10, a maximum of 9.5 gives 12.
        const double newEnd = start + std::ceil((maximum - start) / step) * step;
        if (newEnd != end) {
            end = newEnd;
            changed = 1;
        }
    }
    return changed;
}

int EqualSpacedGrid::ExtendToCover(double minimum, double maximum) {
    if (ErrorPending() || MissingBounds(minimum, maximum)) return 0;
    int changed = 0;
    if (minimum < start || (minimum == start && rightClosed)) {
        start -= std::ceil((start - minimum) / step) * step;
        // With the minimum on the excluded edge ceil gives 0 steps, so one more is taken:
        // right-closed, start 4, step 2 and minimum 4 give start 2.
        if (minimum < start || (minimum == start && rightClosed)) start -= step;
        changed = 1;
    }
    if (maximum > end || (maximum == end && !rightClosed)) {
        // End is measured from the start just moved, which keeps both on the same steps.
        end = start + std::ceil((maximum - start) / step) * step;
        if (maximum > end || (maximum == end && !rightClosed)) end += step;
        changed = 1;
    }
    return changed;
}

// Both results are stored before the test, since joining the calls with || directly would skip the
// extension after a trim. The grid is not validated again.
int EqualSpacedGrid::FitToData(double minimum, double maximum) {
    if (ErrorPending() || MissingBounds(minimum, maximum)) return 0;
    const int trimmed = TrimToData(minimum, maximum);
    const int extended = ExtendToCover(minimum, maximum);
    return trimmed || extended;
}

UnEqualSpacedGrid::UnEqualSpacedGrid(const RealVector& limits, int closedRight, int missingBin, int errorsOnRange,
                                     const int* order)
    : BaseGrid(closedRight, missingBin, errorsOnRange), limits_(limits), order_(order) {
    UnEqualSpacedGrid::Validate();
}

// An empty limit vector gives a count of -1 and fails here too. Ascending order is not tested and
// stays the caller's duty.
int UnEqualSpacedGrid::Validate() {
    if (ErrorPending()) return 0;
    if (BinCount() < 1) {
        SetDetail(kErrorTooFewCategories, "defined by limit values");
        return 0;
    }
    for (int i = 0; i < limits_.length; ++i)
        if (IsMissing(limits_[i])) {
            SetDetail(kErrorMissingValue, "in limit values");
            return 0;
        }
    return 1;
}
