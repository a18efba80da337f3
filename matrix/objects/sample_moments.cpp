// The moments record and the column operations that fill it.
#include "matrix/objects/sample_moments.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/value_quantiles.h"

// Fills a moments record from a strided run of doubles, passing over NA. One routine makes up to
// three passes, for sums and range, then spread, then standardised higher moments; the other
// copies the valid values out and selects the median from that copy. Both write the count, and
// both do nothing while an error is pending. Neither resets the record first, so fields they do
// not reach keep their old contents and a reused record has to be cleared beforehand.
void SampleMoments::Clear() {
    count = 0;
    sum = mean = variance = sumOfSquares = sumSqDev = stdDev = NA;
    skewness = kurtosis = jarqueBera = minimum = maximum = median = NA;
}

namespace {
double ValueAt(const double* values, int k, int stride) { return values[static_cast<ptrdiff_t>(k) * stride]; }
}  // namespace

void ColumnMoments(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    int count = 0;
    long double total = 0.0L, squares = 0.0L;
    double smallest = 0.0, largest = 0.0;
    for (int k = 0; k < n; ++k) {
        double x = ValueAt(values, k, stride);
        if (IsMissing(x)) continue;
        if (count == 0 || x < smallest) smallest = x;
        if (count == 0 || x > largest) largest = x;
        total += x;
        squares += static_cast<long double>(x) * x;
        ++count;
    }
    moments.count = count;
    if (count == 0) return;
    double mean = static_cast<double>(total / count);
    // Second pass about the first mean, with the rounding correction.
    long double d1 = 0.0L, d2 = 0.0L;
    for (int k = 0; k < n; ++k) {
        double x = ValueAt(values, k, stride);
        if (IsMissing(x)) continue;
        long double d = x - mean;
        d1 += d;
        d2 += d * d;
    }
    // In exact arithmetic d1 would be zero. What remains is the rounding error of the first mean,
    // so d1 / count refines the mean and d1 * d1 / count takes the same error out of the squares.
    mean += static_cast<double>(d1 / count);
    double sumSqDev = static_cast<double>(d2 - d1 * d1 / count);
    if (sumSqDev < 0.0) sumSqDev = 0.0;
    moments.sum = static_cast<double>(total);
    moments.mean = mean;
    moments.sumOfSquares = static_cast<double>(squares);
    moments.sumSqDev = sumSqDev;
    // The variance divides by count, the standard deviation by count - 1. The values 1, 2, 3 have
    // sumSqDev 2, so variance is 2/3 and stdDev is 1; a single value gives variance 0 and stdDev
    // NA.
    moments.variance = sumSqDev / count;
    moments.stdDev = count > 1 ? std::sqrt(sumSqDev / (count - 1)) : NA;
    moments.minimum = smallest;
    moments.maximum = largest;
    // Without spread there is nothing to divide by, so skewness, kurtosis and jarqueBera are left
    // untouched.
    if (moments.variance <= 0.0) return;
    // Third pass: standardised deviations, so that a large mean relative to
    // the spread does not spoil the higher moments.
    const double scale = std::sqrt(moments.variance);
    long double third = 0.0L, fourth = 0.0L;
    for (int k = 0; k < n; ++k) {
        double x = ValueAt(values, k, stride);
        if (IsMissing(x)) continue;
        long double z = (x - mean) / scale;
        third += z * z * z;
        fourth += z * z * z * z;
    }
    moments.skewness = static_cast<double>(third / count);
    moments.kurtosis = static_cast<double>(fourth / count);
    double excess = moments.kurtosis - 3.0;
    moments.jarqueBera = count / 6.0 * (moments.skewness * moments.skewness + excess * excess / 4.0);
}

void ColumnOrderStatistics(SampleMoments& moments, const double* values, int n, int stride) {
    if (ErrorPending()) return;
    std::vector<double> valid;
    valid.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int k = 0; k < n; ++k) {
        double x = ValueAt(values, k, stride);
        if (!IsMissing(x)) valid.push_back(x);
    }
    // With no valid value the count is 0 and the median NA. The selection reorders valid, not the
    // caller's values.
    moments.count = static_cast<int>(valid.size());
    moments.median = MedianOfValues(valid);
}
