// The tidy-grid rules, bin widths and the histogram, frequency-polygon and
// average-shifted-histogram tables.
#include "data/binning/histogram_tables.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/binning/weighted_sorted_data.h"

double ScaleOverPower(double a, double b, double c) {
    if (ErrorPending() || IsMissing(a) || IsMissing(b) || IsMissing(c)) return NA;
    if (a < 0 || b <= 0 || c <= 0) {
        SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    // A zero numerator answers 1 instead of 0, so that a width derived from it stays positive.
    if (a == 0) return 1;
    return a / std::pow(b, c);
}

double RuleOfThumbBinWidth(double scale, double factor, double count, double power) {
    if (ErrorPending() || IsMissing(scale) || IsMissing(factor) || IsMissing(count) || IsMissing(power)) return NA;
    if (scale <= 0 || factor <= 0 || count <= 0 || power <= 0) {
        SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    return ScaleOverPower(scale * factor, count, power);
}

// Rounds the width to 1, 2.5, 5 or 10 times a power of ten. For 0.34, w is 3.4 with exponent -1, r
// is 3 and the step 2.5 / 10 = 0.25; 70 gives 50, and 0.95 rounds up to 1.
double NiceStep(double width) {
    if (ErrorPending() || IsMissing(width)) return NA;
    if (width <= 0) {
        SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    int exponent = 0;
    double w = width;
    while (w > 10) w /= 10, ++exponent;
    while (w < 1) w *= 10, --exponent;
    const double r = std::floor(w + 0.5);
    double mantissa = 1;
    if (r == 2 || r == 3) mantissa = 2.5;
    else if (r >= 4 && r <= 8) mantissa = 5;
    else if (r >= 9) ++exponent;
    // Negative powers divide, so that 0.1 and 0.01 come out exact.
    if (exponent == 0) return mantissa;
    return exponent > 0 ? mantissa * std::pow(10.0, exponent) : mantissa / std::pow(10.0, -exponent);
}

// Lowers the wished number of bins m until the tidy step yields no more than maxBins. For 0 to 97
// and count 30, k is 15 and maxBins 16: m from 15 down to 12 gives step 5 and 20 bins, and m = 11
// gives step 10 and 10 bins, which is taken.
double AutoEqualSpacedGrid(double maximum, double minimum, double count, double* start, int* binCount) {
    if (ErrorPending() || IsMissing(minimum) || IsMissing(maximum) || maximum <= minimum || IsMissing(count))
        return NA;
    if (count <= 0) {
        SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    // Since count is positive, k lies between 5 and 40; the stop at m <= 5 therefore ends the loop
    // before m could reach zero.
    const int k = static_cast<int>(std::min(count / 3 + 5, 40.0));
    const int maxBins = static_cast<int>(std::min(1.1 * k, 40.0));
    *binCount = 1000;
    double step = NA;
    for (int m = k;; --m) {
        *binCount = m;
        step = NiceStep((maximum - minimum) / m);
        if (IsNA(step)) return NA;
        // The small addition keeps floor from losing a step when the quotient falls just short of
        // a whole number; the next line then steps back if the start has passed the minimum.
        double s = std::floor((minimum + 1e-6 * step) / step) * step;
        if (s > minimum) s -= step;
        *start = s;
        const double whole = (maximum - s) / step;
        // Bounded by the range over a tidy step, far below the 32-bit limit.
        int bins = static_cast<int>(std::min(whole, 1e9));
        if (s + bins * step < maximum) ++bins;
        *binCount = bins;
        if (bins <= maxBins || m <= 5) break;
    }
    return step;
}

double AutoGridWithinTolerance(double maximum, double minimum, double count, double* start, int* binCount) {
    if (ErrorPending() || IsMissing(minimum) || IsMissing(maximum) || maximum <= minimum || IsMissing(count) ||
        count <= 0)
        return NA;
    const double tolerance = (maximum - minimum) * 0.125;
    // r is doubled before its first use, so the first try is the larger of count and 6. From 105
    // on the wished number of bins is capped at 40, so tries beyond 120 would bring nothing new.
    double r = std::max(count * 0.5, 3.0);
    for (;;) {
        r *= 2;
        const double step = AutoEqualSpacedGrid(maximum, minimum, r, start, binCount);
        if (IsNA(step)) return NA;
        const bool misses = minimum - *start > tolerance || *start + *binCount * step - maximum > tolerance;
        if (r >= 120) return misses ? step / 2 : step;
        if (!misses) return step;
    }
}

void BinCounts(RealVector& out, const EqualSpacedGrid& grid, const RealVector& data, const KeyIndex& index,
               const RealVector* weights) {
    if (ErrorPending()) return;
    const WeightedSortedData sorted(data, index, weights);
    if (ErrorPending()) return;
    sorted.CountBins(out, grid);
}

namespace {

// The grid of a table fitted to the data, or false with the error set.
bool FittedGrid(EqualSpacedGrid& grid, double dataMin, double dataMax) {
    if (ErrorPending()) return false;
    grid.FitToData(dataMin, dataMax);
    return !ErrorPending() && grid.Validate();
}

// Moves each end outward by whole steps: start 0, step 2, end 10 with 1 and 2 becomes -2 to 14,
// and 5 bins become 8.
bool Widen(EqualSpacedGrid& grid, int below, int above) {
    grid.start -= below * grid.step;
    if (!grid.Validate()) return false;
    grid.end += above * grid.step;
    return grid.Validate() != 0;
}

// A matrix that already has the right shape is not cleared, so callers must write each column
// themselves.
bool Shape(RealMatrix& out, int rows, int columns) {
    if (out.rows != rows || out.columns != columns) {
        if (!out.Reshape(rows, columns)) return false;
        for (int j = 0; j < columns; ++j)
            for (int i = 0; i < rows; ++i) out(i, j) = 0;
    }
    return true;
}

void CopyColumn(RealMatrix& out, int j, const RealVector& column) {
    for (int i = 0; i < column.length && i < out.rows; ++i) out(i, j) = column[i];
}

}  // namespace

void HistogramTable(const RealVector& data, RealMatrix& out, double start, double step, double dataMin,
                    double dataMax, const KeyIndex& index, int rightClosed, int keepRange) {
    if (ErrorPending()) return;
    // The data maximum serves as a first end, which the fit moves outward when left-closed bins
    // would exclude it. A start at or above it already fails in the constructor.
    EqualSpacedGrid grid(start, step, dataMax, rightClosed, 0, 1);
    if (!FittedGrid(grid, dataMin, dataMax)) return;
    if (!keepRange && !Widen(grid, 1, 1)) return;
    if (!Shape(out, grid.BinCount(), 3)) return;
    RealVector column;
    BinCounts(column, grid, data, index, nullptr);
    if (ErrorPending()) return;
    // One vector serves all three columns, so the counts are copied before the edges overwrite it.
    CopyColumn(out, 2, column);
    grid.FillLeftEdges(column);
    CopyColumn(out, 0, column);
    grid.FillRightEdges(column);
    CopyColumn(out, 1, column);
}

void FrequencyPolygonTable(const RealVector& data, RealMatrix& out, double start, double step, double dataMin,
                           double dataMax, const KeyIndex& index, int rightClosed, int edgeMode, int keepRange) {
    if (ErrorPending()) return;
    EqualSpacedGrid grid(start, step, dataMax, rightClosed, 0, 1);
    if (!FittedGrid(grid, dataMin, dataMax)) return;
    // Edge mode takes a second bin above because each count also lifts the next point. Counts 0,
    // 4, 6, 0, 0 give heights 0, 2, 5, 3, 0; with one bin above, the polygon would end at 3.
    if (!keepRange && !Widen(grid, 1, edgeMode ? 2 : 1)) return;
    const int bins = grid.BinCount();
    if (!Shape(out, bins, 2)) return;
    RealVector column;
    BinCounts(column, grid, data, index, nullptr);
    if (ErrorPending()) return;
    if (!edgeMode) {
        CopyColumn(out, 1, column);
        grid.FillMidpoints(column);
        CopyColumn(out, 0, column);
        return;
    }
    // Each point sits on the left edge of its bin at the mean height of the
    // bin below (0 before the first) and the bin itself.
    for (int i = 0; i < bins; ++i) out(i, 1) = 0.5 * ((i > 0 ? column[i - 1] : 0) + column[i]);
    grid.FillLeftEdges(column);
    CopyColumn(out, 0, column);
}

void AverageShiftedHistogramTable(const RealVector& data, RealMatrix& out, double start, double step,
                                  double dataMin, double dataMax, int shifts, const KeyIndex& index, int rightClosed,
                                  int keepRange) {
    if (ErrorPending()) return;
    EqualSpacedGrid grid(start, step, dataMax, rightClosed, 0, 1);
    if (!FittedGrid(grid, dataMin, dataMax)) return;
    if (!keepRange && !Widen(grid, 1, 2)) return;
    const int bins = grid.BinCount();
    if (!Shape(out, bins, 2)) return;
    const WeightedSortedData sorted(data, index, nullptr);
    if (ErrorPending()) return;
    RealVector column;
    if (!column.Allocate(bins)) return;
    sorted.AverageShiftedHistogram(column, grid, shifts);
    if (ErrorPending()) return;
    CopyColumn(out, 1, column);
    grid.FillMidpoints(column);
    CopyColumn(out, 0, column);
}

// Slides a window of m fine counts one place at a time and averages the m windows that belong to
// each bin. With m = 2 and fine counts 0, 0, 4, 2, 0, 0 the windows are 0, 4, 6, 2 and the two
// ordinates 2 and 4.
void AverageShiftedOrdinates(RealVector& out, const RealVector& fineCounts, int shifts) {
    if (PumpMessages() == kErrorUserBreak) return;
    const int m = shifts;
    const int positions = m * out.length;
    // The caller sizes out beforehand, as its length sets the number of bins and the fine counts
    // required.
    if (m < 1 || fineCounts.length < m * (out.length + 1)) {
        SetError(kErrorSizeMismatch);
        return;
    }
    // S(0) is the sum of the first m fine counts, which lie below the grid.
    double window = 0;
    for (int i = 0; i < m; ++i) window += fineCounts[i];
    for (int j = 0; j < out.length; ++j) out[j] = 0;
    for (int i = 0; i < positions; ++i) {
        if (i > 0) window += fineCounts[i + m - 1] - fineCounts[i - 1];
        out[i / m] += window;
        // A break here leaves out holding sums not yet divided by m.
        if ((i == m - 1 || i == positions - m - 1) && PumpMessages() == kErrorUserBreak) return;
    }
    for (int j = 0; j < out.length; ++j) out[j] /= m;
}
