// The pieces that let the large-shape gamma and beta routines form
// x^a e^-x / Gamma(a) and x^a (1-x)^b / B(a, b) without differencing huge
// logarithms: both are exp of a small, directly formed exponent once the
// Stirling terms are taken out.
#pragma once

// d - log(1 + d) for d > -1, which is >= 0 and about d^2 / 2 near 0. Near
// 0 it comes from the series in s = d / (2 + d),
//   d - log(1 + d) = d s - 2 (s^3 / 3 + s^5 / 5 + ...),
// whose leading term carries the value, so no digits cancel; elsewhere it
// is the plain difference. NA for d <= -1 or a missing d.
double LogOnePlusDeficit(double d);

// The error of Stirling's formula,
//   log Gamma(z) - ((z - 1/2) log z - z + log(2 pi) / 2),
// for z > 0: its asymptotic series from 15 up (exact in double precision
// there), the difference of the log-gamma below. NA for z <= 0.
double StirlingError(double z);
