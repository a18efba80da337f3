// The asymptotic and finite-sample distributions of the EDF statistics of a
// fully specified distribution: Kolmogorov's D (one- and two-sided),
// Kuiper's V, the Cramer-von Mises W2, Watson's U2 and the Anderson-Darling
// A2, and the Lilliefors approximation for D of the normal with both
// parameters estimated.
//
// Every series adds terms until one is missing or at most 1e-32 in size; one
// that needs 1000 terms sets error 603 and gives NA. A missing argument gives
// NA, a negative one NA with error 603. "Clamped" results lie in [0, 1].
#pragma once

// exp(-2x^2), clamped: the tail of the one-sided statistics sqrt(n) D+-.
double KolmogorovOneSidedTail(double x);
// The distribution function of Kolmogorov's limit by its theta series.
double KolmogorovCdfSeries(double x);
// 2 sum (-1)^(k-1) exp(-2k^2x^2).
double KolmogorovTailSeries(double x);
// P(K > x): the tail series from 1.15 up, one minus the theta series below.
double KolmogorovTail(double x);
// The tail of Kuiper's limit: 1 below 0.4, 0 above 5.
double KuiperTail(double x);
// The asymptotic distribution function of W2, and its 1/n correction.
double CramerVonMisesCdf(double x);
double CramerVonMisesCorrectionTerm(int k, double x);
double CramerVonMisesCdfN(double x, double n);
// The tail of Watson's U2, asymptotic and with its 1/n correction.
double WatsonTail(double x);
double WatsonTailN(double x, double n);
// The asymptotic distribution function of A2 (not clamped).
double AndersonDarlingCdf(double z);
double AndersonDarlingIntegral(double z, int j);
double AndersonDarlingIntegrand(double w, double z, int j);
// The Dallal-Wilkinson approximation to the tail of the Lilliefors D.
double LillieforsProbability(double d, double n);
