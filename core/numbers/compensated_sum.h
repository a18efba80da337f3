// Neumaier's compensated sum, for the sums, means and cross products of
// statistics over long series, where a plain running sum loses about
// log10(n) digits (10^7 copies of 0.1 add up to 999999.999839).
#pragma once

#include <cmath>

// The running total and, apart, the rounding errors of its additions; the
// result is their sum, good to a unit or two in the last place whatever the
// count. An infinite or missing term makes the total so, and the result is
// then the total itself (the error term would be NaN).
struct CompensatedSum {
    double total = 0.0;
    double error = 0.0;

    void Add(double x) {
        const double t = total + x;
        error += std::fabs(total) >= std::fabs(x) ? (total - t) + x : (x - t) + total;
        total = t;
    }
    double Value() const { return std::isfinite(total) ? total + error : total; }
};
