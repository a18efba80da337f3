// The interpolation step of Brent's zero search, shared by the scalar root
// finder and the line searcher.
#pragma once

#include <cmath>

// With b the best point, a the previous one and c the point that brackets
// the zero with b (m = (c - b) / 2), tries inverse quadratic interpolation
// (the secant when a == c) and takes its step when it falls well inside the
// bracket and shrinks faster than the step before last; otherwise bisects.
// d and e are the last two steps, updated in place.
inline void BrentInterpolate(double b, double fb, double a, double fa, double c, double fc, double m, double tol1,
                             double* d, double* e) {
    double p, q, s = fb / fa;
    if (a == c) {
        p = 2 * m * s;
        q = 1 - s;
    } else {
        double qq = fa / fc, r = fb / fc;
        p = s * (2 * m * qq * (qq - r) - (b - a) * (r - 1));
        q = (qq - 1) * (r - 1) * (s - 1);
    }
    if (p > 0) q = -q;
    else p = -p;
    if (2 * p < 3 * m * q - std::fabs(tol1 * q) && 2 * p < std::fabs(*e * q)) {
        *e = *d;
        *d = p / q;
    } else {
        *d = *e = m;
    }
}
