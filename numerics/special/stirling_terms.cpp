// The deficit d - log(1 + d) and the error of Stirling's formula.
#include "numerics/special/stirling_terms.h"

#include <cmath>

#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"

double LogOnePlusDeficit(double d) {
    if (IsMissing(d) || d <= -1.0) return NA;
    if (std::fabs(d) >= 0.5) return d - std::log1p(d);
    // |s| <= 1/3 here, so s^2 <= 1/9 and 18 terms reach the rounding.
    const double s = d / (2.0 + d);
    const double s2 = s * s;
    double power = s * s2, sum = 0.0;
    for (int k = 3; k < 60; k += 2) {
        const double term = power / k;
        sum += term;
        if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
        power *= s2;
    }
    return d * s - 2.0 * sum;
}

double StirlingError(double z) {
    constexpr double kHalfLogTwoPi = 0.91893853320467274178;
    if (IsMissing(z) || z <= 0) return NA;
    if (z < 15.0) {
        const double logGamma = LogGamma(z);
        if (IsMissing(logGamma)) return NA;
        return logGamma - ((z - 0.5) * std::log(z) - z + kHalfLogTwoPi);
    }
    // 1/(12z) - 1/(360z^3) + 1/(1260z^5) - 1/(1680z^7) + 1/(1188z^9)
    // - 691/(360360z^11) + 1/(156z^13): the next term is below 1e-17 of
    // the first at z = 15.
    const double r = 1.0 / z, r2 = r * r;
    return r * (1.0 / 12.0 -
                r2 * (1.0 / 360.0 -
                      r2 * (1.0 / 1260.0 -
                            r2 * (1.0 / 1680.0 - r2 * (1.0 / 1188.0 - r2 * (691.0 / 360360.0 - r2 / 156.0))))));
}
