// The correlogram of one series: sample autocorrelations, partial
// autocorrelations by the Yule-Walker equations, Ljung-Box Q-statistics and
// their probabilities, and the rules that choose the number of lags.
#pragma once

#include <vector>

struct ObservationSpan;

// The default number of lags for n observations (the included count, or on
// a panel page the most of one cross-section): 12 + 4 ((n - 20) / 10) when
// that quotient is positive, else 12; at most n - 1 and 36.
int DefaultCorrelogramLags(int n);
// The lags to compute for a requested count (0: the default of
// defaultBase): the request, at least 1, when m - 1 allows it (m the
// included count for a default request, else maxPerSection); else m - 1
// when m >= 2; else error 29 "Insufficient number of observations" and 1.
int CorrelogramLagCount(int requested, int included, int maxPerSection);

struct CorrelogramResult {
    int observations = 0;
    // Element i - 1 for lag i = 1 .. lags. prob is NA for lags up to the
    // number of ARMA terms.
    std::vector<double> ac, pac, q, prob;
};

// Autocovariances c_i = sum of d_t d_(t-i) (d the deviations from the mean
// of the included values, scaled to at most 1; no division by n) over pairs of included
// observations of one cross-section, AC_i = c_i / c_0, Q_i = n (n + 2) sum
// over j <= i of AC_j^2 / (n - j), its upper chi-square probability with i
// - armaTerms degrees of freedom, and PAC from the Cholesky factor of the
// Toeplitz matrix of c_0 .. c_(L-1) solved against c_1 .. c_L. Errors
// (false, nothing usable in result): 29 for fewer than 2 observations, 413
// "Insufficient variation in data" for c_0 < 1e-30, 15 "Near singular
// matrix" when a pivot of the factor falls to 1e-11 of its diagonal, 1
// "User Break" between lags.
bool ComputeCorrelogram(const ObservationSpan& span, int lags, int armaTerms, CorrelogramResult& result);

// PAC_1 .. PAC_lags from autocovariances c_0 .. c_lags (above); error 15
// when the Toeplitz matrix cannot be factored.
bool PartialAutocorrelations(const std::vector<double>& c, int lags, std::vector<double>& pac);

// Autocovariances c_0 .. c_lags as above, of the deviations divided by the
// largest of them when that exceeds 1 (exposed for the tests of panel pages).
std::vector<double> SpanAutocovariances(const ObservationSpan& span, int lags);
