// Cody's rational Chebyshev log-gamma (ALGAMA) and the logarithm constants
// shared with the multivariate likelihoods of the systems estimators.
#pragma once

// log Gamma(x): NA for x < 0; +infinity at 0 and for x >= 2.5599833278516387e305;
// -log x for 0 < x <= 2.220446049250313e-16.
double LogGammaRational(double x);
// The systems estimators know the same function by this name.
inline double ArchLogGamma(double x) { return LogGammaRational(x); }

// log(3.141592653589793) and log(2.0), computed once when the program
// starts.
extern const double LogPi;
extern const double LogTwo;
