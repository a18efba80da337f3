// The approximate asymptotic p-values of the unknown-breakpoint statistics
// (maximum, exponential and average): response surfaces in the statistic
// whose coefficients and fractional degrees of freedom depend on the kind
// of statistic, the number of restrictions m and the trimming fraction,
// interpolated linearly between the tabulated trimmings 0.49, 0.47, ...,
// 0.01 and towards the chi-square(m) limit at 0.5.
#pragma once

enum class BreakStatisticKind { kSup, kExp, kAve };

// The coefficient tables, 32-bit floats. Each three-float part holds, for
// m from its first m to 40, 25 records (c0, c1, df) of the trimmings
// pi_b = 0.51 - 0.02 b, b = 1..25, m-major; the record of (m, b) starts at
// 75 (m - m0) + 3 (b - 1), clamped to the part's last record. The four-
// and five-float parts hold 25 records each of one m, in b order.
struct BreakTestTables {
    const float* sup = nullptr;        // 3,000 floats, m = 1..40
    const float* ave = nullptr;        // 2,850 floats, m = 3..40
    const float* aveOne = nullptr;     // m = 1: (c0, c1, c2, c3, df) x 25
    const float* aveTwo = nullptr;     // m = 2: (c0, c1, c2, df) x 25
    const float* exp = nullptr;        // 2,775 floats, m = 4..40
    const float* expOne = nullptr;     // m = 1: five floats a record
    const float* expTwo = nullptr;     // m = 2: four floats a record
    const float* expThree = nullptr;   // m = 3: four floats a record
};

// The tables this build carries: response surfaces fitted to simulations
// of the statistics' limiting distributions (the maxima, exponential and
// plain averages over the trimmed range of sums of m squared standardised
// Brownian bridges). Without tables (null) every p-value that needs a
// tabulated record is NA.
const BreakTestTables* BuiltInBreakTestTables();

// The upper-tail chi-square probability of the record's polynomial in x
// (a negative polynomial reads 0, giving 1) with the record's degrees of
// freedom; m at least 1, b from 1 to 25.
double BreakTestTable(BreakStatisticKind kind, double x, int m, int b, const BreakTestTables& tables);

// The p-value at any trimming pi; a pi of 1 or more is read as the ratio
// lambda and turned into 1 / (1 + sqrt(lambda)). At 0.5 the chi-square(m)
// probability of x; at or below 0.01 the last record; above 0.49 the
// blend of record 1 and the chi-square limit; between two records their
// blend. NA for an NA statistic, or when a needed record is missing.
double BreakTestPValue(BreakStatisticKind kind, double x, int m, double pi, const BreakTestTables* tables);

// The same with the built-in tables.
double BreakTestPValueSup(double x, int m, double pi);
double BreakTestPValueExp(double x, int m, double pi);
double BreakTestPValueAve(double x, int m, double pi);
