// The moments record that the statistics of columns fill: count, sums,
// mean, variance, standard deviation, skewness, kurtosis, Jarque-Bera,
// extremes and median, and the two column operations that fill it.
//
// The record lives on the caller's stack and owns nothing. Callers clear it,
// then run ColumnMoments and ColumnOrderStatistics one after the other; each
// operation writes only the fields it computes.
#pragma once

struct SampleMoments {
    int count = 0;
    double sum;
    double mean;
    double variance;      // sum of squared deviations / n
    double sumOfSquares;  // sum of x squared
    double sumSqDev;      // sum of squared deviations about the mean
    double stdDev;        // divisor n - 1; NA for one observation
    double skewness;      // third moment ratio, divisor n
    double kurtosis;      // fourth moment ratio, divisor n (3 for the normal)
    double jarqueBera;    // n/6 (S^2 + (K - 3)^2 / 4)
    double minimum;
    double maximum;
    double median;

    SampleMoments() { Clear(); }
    // Count 0 and every statistic NA.
    void Clear();
};

// Fills count, sum, mean, variance, sums of squares, standard deviation,
// skewness, kurtosis, Jarque-Bera, minimum and maximum from the valid
// (non-missing) values among n doubles at the stride. With no valid value
// only the count (0) is written; with zero variance skewness, kurtosis and
// Jarque-Bera stay NA. Nothing is written while an error is pending.
void ColumnMoments(SampleMoments& moments, const double* values, int n, int stride = 1);
// Fills the count and the median of the valid values (NA median for none).
void ColumnOrderStatistics(SampleMoments& moments, const double* values, int n, int stride = 1);

// The kernels of the moment family over the valid values among n doubles
// at the stride; each writes only the fields its accumulator computes
// (matrix_objects.h): the sums (with no valid value the count, 0, and NA
// mean, variance and standard deviation), the sums with the higher moments
// and extremes, the median (and the count when it is still 0), the range.
void AccumulateSumsOfValues(SampleMoments& moments, const double* values, int n, int stride = 1);
void AccumulateHigherMomentsOfValues(SampleMoments& moments, const double* values, int n, int stride = 1);
void AccumulateMedianOfValues(SampleMoments& moments, const double* values, int n, int stride = 1);
void RangeOfValues(double* minimum, double* maximum, const double* values, int n, int stride = 1);
