// The moments record and the column operations that fill it.
#include "matrix/functions/sample_moments.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/numbers/compensated_sum.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/functions/value_quantiles.h"

void SampleMoments::Clear() {
    count = 0;
    sum = mean = variance = sumOfSquares = sumSqDev = stdDev = NA;
    skewness = kurtosis = jarqueBera = minimum = maximum = median = NA;
}

namespace {
double ValueAt(const double* values, int k, int stride) { return values[static_cast<ptrdiff_t>(k) * stride]; }

// Values per block: each block is summed plainly in the lanes, and the
// block totals go into compensated sums, so that the rounding of a sum
// grows with the block's length and not with the count (10^7 copies of
// 0.1 come to 1000000 within 1e-8), at one compensated addition per block.
constexpr int kBlockLength = 256;

// Calls body(lane, x) for every valid value, lane 0 to 3 in turn over
// groups of four, so that the sums of one pass kept per lane do not wait
// on each other, and body.EndBlock() after every kBlockLength values and
// at the end. Lanes are template arguments, so each lives in a register of
// its own.
template <class Body>
void ForEachValid(const double* values, int n, int stride, Body& body) {
    int k = 0;
    if (stride == 1) {
        while (k + 4 <= n) {
            const int blockEnd = std::min(n, k + kBlockLength);
            for (; k + 4 <= blockEnd; k += 4) {
                const double x0 = values[k], x1 = values[k + 1], x2 = values[k + 2], x3 = values[k + 3];
                if (!IsMissing(x0)) body.template Add<0>(x0);
                if (!IsMissing(x1)) body.template Add<1>(x1);
                if (!IsMissing(x2)) body.template Add<2>(x2);
                if (!IsMissing(x3)) body.template Add<3>(x3);
            }
            // The last group's remainder joins the open lanes, so that a
            // short column is summed as it always was.
            if (k + 4 <= n) body.EndBlock();
        }
    }
    for (int inBlock = 0; k < n; ++k) {
        const double x = ValueAt(values, k, stride);
        if (!IsMissing(x)) body.template Add<0>(x);
        if (++inBlock == kBlockLength) body.EndBlock(), inBlock = 0;
    }
    body.EndBlock();
}

// Moves the four lane sums into the compensated total and clears them.
void FoldLanes(double lanes[4], CompensatedSum& sum) {
    sum.Add((lanes[0] + lanes[1]) + (lanes[2] + lanes[3]));
    lanes[0] = lanes[1] = lanes[2] = lanes[3] = 0.0;
}

struct FirstPass {
    int count = 0;
    double total[4] = {}, squares[4] = {};
    CompensatedSum totalSum, squareSum;
    double smallest = 0.0, largest = 0.0;
    void EndBlock() {
        FoldLanes(total, totalSum);
        FoldLanes(squares, squareSum);
    }
    template <int lane>
    void Add(double x) {
        if (count == 0) smallest = largest = x;
        smallest = x < smallest ? x : smallest;
        largest = x > largest ? x : largest;
        total[lane] += x;
        squares[lane] += x * x;
        ++count;
    }
};

struct SecondPass {
    double first = 0.0, inverse = 0.0;
    double z1[4] = {}, z2[4] = {}, z3[4] = {}, z4[4] = {};
    CompensatedSum s1, s2, s3, s4;
    void EndBlock() {
        FoldLanes(z1, s1);
        FoldLanes(z2, s2);
        FoldLanes(z3, s3);
        FoldLanes(z4, s4);
    }
    template <int lane>
    void Add(double x) {
        const double z = (x - first) * inverse;
        const double zz = z * z;
        z1[lane] += z;
        z2[lane] += zz;
        z3[lane] += zz * z;
        z4[lane] += zz * zz;
    }
};

}  // namespace

// Two passes. The first gives the count, the sums of x and x^2 and the
// extremes, so the first mean m0 = S / n. The second sums the powers 1 to
// 4 of z = (x - m0) / s, s the larger distance of an extreme from m0, so
// that no power overflows or underflows whatever the magnitude of the
// data. With m = sum z / n the residual mean (the rounding error of m0, in
// units of s), the sums about the corrected mean m0 + s m are
//   C2 = Z2 - n m^2, C3 = Z3 - 3 m Z2 + 2 n m^3,
//   C4 = Z4 - 4 m Z3 + 6 m^2 Z2 - 3 n m^4,
// and variance = s^2 C2 / n, skewness = C3 / (n (C2/n)^1.5), kurtosis =
// C4 / (n (C2/n)^2).
void ColumnMoments(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    FirstPass pass;
    ForEachValid(values, n, stride, pass);
    const int count = pass.count;
    const double smallest = pass.smallest, largest = pass.largest;
    moments.count = count;
    if (count == 0) return;
    const double sum = pass.totalSum.Value();
    const double first = sum / count;
    const double scale = std::max(largest - first, first - smallest);
    moments.sum = sum;
    moments.sumOfSquares = pass.squareSum.Value();
    moments.minimum = smallest;
    moments.maximum = largest;
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        moments.mean = first;
        moments.sumSqDev = 0.0;
        moments.variance = 0.0;
        moments.stdDev = count > 1 ? 0.0 : NA;
        return;
    }
    const double inverse = 1.0 / scale;
    SecondPass second;
    second.first = first;
    second.inverse = inverse;
    ForEachValid(values, n, stride, second);
    const double c = count;
    const double m = second.s1.Value() / c;
    const double s2 = second.s2.Value(), s3 = second.s3.Value(), s4 = second.s4.Value();
    double c2 = s2 - c * m * m;
    if (c2 < 0.0) c2 = 0.0;
    const double c3 = s3 - 3.0 * m * s2 + 2.0 * c * m * m * m;
    const double c4 = s4 - 4.0 * m * s3 + 6.0 * m * m * s2 - 3.0 * c * m * m * m * m;
    moments.mean = first + scale * m;
    moments.sumSqDev = c2 * scale * scale;
    moments.variance = moments.sumSqDev / c;
    moments.stdDev = count > 1 ? std::sqrt(moments.sumSqDev / (c - 1.0)) : NA;
    if (!(c2 > 0.0)) return;
    const double v = c2 / c;
    moments.skewness = c3 / (c * v * std::sqrt(v));
    moments.kurtosis = c4 / (c * v * v);
    const double excess = moments.kurtosis - 3.0;
    moments.jarqueBera = c / 6.0 * (moments.skewness * moments.skewness + excess * excess / 4.0);
}

void ColumnOrderStatistics(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    std::vector<double> valid;
    valid.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int k = 0; k < n; ++k) {
        double x = ValueAt(values, k, stride);
        if (!IsMissing(x)) valid.push_back(x);
    }
    moments.count = static_cast<int>(valid.size());
    moments.median = MedianOfValues(valid);
}

namespace {
// The kernel's full record, and the fields of the sums copied from it.
void StoreSums(SampleMoments& moments, const SampleMoments& all) {
    moments.mean = moments.variance = moments.stdDev = NA;
    moments.count = all.count;
    if (all.count == 0) return;
    moments.sum = all.sum;
    moments.sumOfSquares = all.sumOfSquares;
    moments.mean = all.mean;
    moments.sumSqDev = all.sumSqDev;
    moments.variance = IsMissing(all.variance) || all.variance < 0 ? NA : all.variance;
    moments.stdDev = all.stdDev;
}
}  // namespace

void AccumulateSumsOfValues(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    SampleMoments all;
    ColumnMoments(all, values, n, stride);
    if (!ErrorPending()) StoreSums(moments, all);
}

void AccumulateHigherMomentsOfValues(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    moments.skewness = moments.kurtosis = moments.jarqueBera = moments.minimum = moments.maximum = NA;
    SampleMoments all;
    ColumnMoments(all, values, n, stride);
    if (ErrorPending()) return;
    StoreSums(moments, all);
    if (all.count == 0) return;
    moments.skewness = all.skewness;
    moments.kurtosis = all.kurtosis;
    moments.jarqueBera = all.jarqueBera;
    moments.minimum = all.minimum;
    moments.maximum = all.maximum;
}

void AccumulateMedianOfValues(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    SampleMoments order;
    ColumnOrderStatistics(order, values, n, stride);
    if (ErrorPending()) return;
    moments.median = order.median;
    if (moments.count == 0) moments.count = order.count;
}

void RangeOfValues(double* minimum, double* maximum, const double* values, int n, int stride) {
    *minimum = *maximum = NA;
    if (ErrorPending()) return;
    bool any = false;
    for (int k = 0; k < n; ++k) {
        const double x = ValueAt(values, k, stride);
        if (IsMissing(x)) continue;
        if (!any || x < *minimum) *minimum = x;
        if (!any || x > *maximum) *maximum = x;
        any = true;
    }
}
