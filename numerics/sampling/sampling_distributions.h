// Densities, quantiles and draws of the t, F and chi-square distributions,
// and the gamma and beta distributions. The distribution functions of t, F
// and chi-square are with the probabilities of test statistics.
//
// Every draw takes one uniform of the current generator and returns the
// quantile at it.
#pragma once

// t with v > 0 degrees of freedom.
double TDistDensity(double x, double v);
double TDistQuantile(double p, double v);
double TDistDraw(double v);

// F with d1 numerator and d2 denominator degrees of freedom.
double FDistDensity(double x, double d1, double d2);
double FDistQuantile(double p, double d1, double d2);
double FDistDraw(double d1, double d2);

// Chi-square with v > 0 degrees of freedom; the quantile by AS 91.
double ChiSquareDensity(double x, double v);
double ChiSquareQuantile(double p, double v);
double ChiSquareDraw(double v);

// Gamma with scale b and shape r: density x^(r-1) e^(-x/b) / (b^r Gamma(r)).
double GammaDensity(double x, double b, double r);
double GammaCdf(double x, double b, double r);
double GammaQuantile(double p, double b, double r);
double GammaDraw(double b, double r);

// Beta with shapes a and b on (0, 1).
double BetaDensity(double x, double a, double b);
double BetaCdf(double x, double a, double b);
double BetaQuantile(double p, double a, double b);
double BetaDraw(double a, double b);
