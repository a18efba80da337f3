// The probabilities of z, t, chi-square and F statistics that estimation
// output and tests show, and the t, chi-square and F distribution functions
// behind them. Very large degrees of freedom switch to a normal
// approximation or blend the exact value with its limit instead of failing.
// An upper tail is computed as such, never as 1 minus the lower one, so
// that the small p-values of large statistics keep their relative accuracy.
#pragma once

// Probability kinds of the statistic routines.
enum StatProbabilityKind {
    kTwoSidedProbability = 0,  // P(|T| > |t|)
    kUpperTailProbability = 1, // P(T > t)
    kLowerTailProbability = 2, // P(T < t)
};

// The probability of z = estimate / standardError under the standard
// normal; z is written to zOut (NA when it cannot be formed). A zero
// standard error gives 1 for a zero estimate and 0 otherwise; a negative
// one gives NA with 603; another kind gives NA with 500.
double ZStatProbability(double estimate, double standardError, double* zOut, int kind);
// The same for t with df degrees of freedom; another kind gives NA with no
// code.
double TStatProbability(double estimate, double standardError, double df, double* tOut, int kind);

// The t distribution function (upper tail when upper is nonzero), and the
// two-sided probability 2 P(T > |t|). Full double precision near the centre
// (|t| up to about 1.7, more for few degrees of freedom) at any degrees of
// freedom; beyond, the incomplete beta of the tail, which past 100000 t^2
// degrees of freedom blends toward the normal limit. NA with 603 for df <= 0
// (but t = 0 gives 0.5).
double TDistCdf(double t, double df, int upper);
double TDistProb(double t, double df);
// The chi-square distribution function and its upper tail.
double ChiSquareCdf(double x, double df, int upper);
double ChiSquareProb(double x, double df);
// The F distribution function with d1 and d2 degrees of freedom, and its
// upper tail.
double FDistCdf(double x, double d1, double d2, int upper);
double FDistProb(double x, double d1, double d2);
