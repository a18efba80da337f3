// The closed-form continuous distributions (exponential, logistic, Laplace,
// extreme value for minima, Weibull, Pareto, uniform, Cauchy) and the
// generalized error distribution, with the link kernels of the binary,
// ordered and censored estimators. Every draw is the quantile at one
// uniform of the current generator.
#pragma once

// Exponential with mean m > 0.
double ExponentialDensity(double x, double m);
double ExponentialUpperTail(double x, double m);
double ExponentialCdf(double x, double m);
double ExponentialQuantile(double p, double m);
double ExponentialDraw(double m);

// Standard logistic.
double LogisticCdf(double x);
double LogisticUpperTail(double x);
double LogisticDensity(double x);
double LogisticQuantile(double p);
double LogisticDraw();
double LogisticDensityDerivative(double x);
double LogisticDensitySecondDerivative(double x);

// Standard Laplace, density e^-|x| / 2.
double LaplaceDensity(double x);
double LaplaceCdf(double x);
double LaplaceQuantile(double p);
double LaplaceDraw();

// Extreme value for minima: F(x) = 1 - exp(-e^x); the quantile is also the
// complementary log-log link.
double ExtremeDensity(double x);
double ExtremeUpperTail(double x);
double ExtremeCdf(double x);
double ExtremeQuantile(double p);
double ExtremeDraw();
double ExtremeDensityDerivative(double x);
double ExtremeDensitySecondDerivative(double x);

// Weibull with scale b > 0 and shape c > 0.
double WeibullDensity(double x, double b, double c);
double WeibullCdf(double x, double b, double c);
double WeibullQuantile(double p, double b, double c);
double WeibullDraw(double b, double c);

// Pareto with scale k > 0 (the lower bound) and shape a > 0.
double ParetoDensity(double x, double k, double a);
double ParetoCdf(double x, double k, double a);
double ParetoQuantile(double p, double k, double a);
double ParetoDraw(double k, double a);

// Uniform on [a, b]; a >= b gives NA with 632.
double UniformDensity(double x, double a, double b);
double UniformCdf(double x, double a, double b);
double UniformQuantile(double p, double a, double b);
double UniformDraw(double a, double b);

// Cauchy with a location and a scale > 0.
double CauchyQuantile(double p, double location, double scale);
double CauchyDraw(double location, double scale);

// Generalized error distribution with shape r > 0, variance 1.
double GEDDensity(double x, double r);
double LogGEDDensity(double x, double r);
double GEDUpperTail(double x, double r);
double GEDCdf(double x, double r);
double GEDQuantile(double p, double r);
double GEDDraw(double r);
