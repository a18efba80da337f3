// The binomial, Poisson and negative binomial distributions (mass function,
// distribution function, quantile and draw), the shared integer quantile
// search and the uniform random integer. Mass functions give 0 at values
// that are not whole or lie outside the support.
#pragma once

// Binomial with n whole trials and success probability p.
double BinomialDensity(double x, double n, double p);
double BinomialCdf(double x, double n, double p);
double BinomialQuantile(double q, double n, double p);
double BinomialDraw(double n, double p);

// Poisson with mean m > 0.
double PoissonDensity(double x, double m);
double PoissonCdf(double x, double m);
double PoissonQuantile(double q, double m);
double PoissonDraw(double m);

// Negative binomial: the failures before the n-th success, n > 0, p in
// (0, 1]; p = 0 gives NA with 605 (60 in the quantile).
double NegBinomialDensity(double x, double n, double p);
double NegBinomialCdf(double x, double n, double p);
double NegBinomialQuantile(double q, double n, double p);
double NegBinomialDraw(double n, double p);

// A distribution function of the three above with its two parameters (the
// Poisson ignores the second).
using DiscreteCdf = double (*)(double x, double p1, double p2);
// The smallest whole k with cdf(k) >= q, from the bracket [lo, hi] widened
// as needed; NA with 63 when it cannot bracket or close within its limits.
double DiscreteQuantileSearch(DiscreteCdf cdf, double q, double hi, double lo, double p1, double p2);

// A uniform random integer from 0 to n (n > 0).
double RandomInteger(double n);
