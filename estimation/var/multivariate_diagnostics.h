// The joint residual tests that VARs and systems offer as views: lag
// covariances and cross-correlations, the portmanteau Q statistics, the
// serial-correlation LM tests, the White heteroskedasticity regressions and
// the multivariate normality tests under four orthogonalisations.
#pragma once

#include <string>
#include <vector>

#include "estimation/var/var.h"

class Graph;

// The views build one object over temporary residuals, call one test and
// lay out the result themselves. Every test writes a row-major matrix that
// the caller sizes as documented, returns false with the error pending on
// failure and does nothing while an error is pending.
class multivariateDiagnostics {
public:
    // k residual series over `span` consecutive observations, series-major:
    // residuals[i * span + t] is series i at the t-th observation of the
    // range. inSample marks the caller's sample (empty: the whole range).
    // Observations where any residual is NA leave the sample; with none
    // left error 29 is set. The residuals are then demeaned over the
    // sample; observations outside it hold 0 from here on, so that a lag
    // product that reaches outside the sample adds nothing.
    multivariateDiagnostics(int k, int span, std::vector<double> residuals, const std::vector<char>& inSample);

    int SeriesCount() const { return k_; }
    int ObservationCount() const { return n_; }
    // The demeaned residuals (0 outside the sample) and the sample marks.
    const std::vector<double>& Residuals() const { return u_; }
    const std::vector<char>& Sample() const { return in_; }

    // C_h, k x k row-major: [r, c] = (1/n) sum u_c(t) u_r(t - h) over t with
    // both t and t - h in the sample (divisor n at every lag); with
    // correlation each element divided by sqrt(C_0[r, r] C_0[c, c]).
    bool LagCovariance(std::vector<double>* result, int h, bool correlation);
    // k x k(a + 1): by variable [j, d(a + 1) + h] = C_h[d, j], else
    // [j, h k + d] = C_h[d, j].
    bool CrossCorrelations(VarMatrix* result, int maxLag, bool byVariable, bool correlation);
    // k^2 x L: [d k + c, h - 1] = C_h[d, c] for h = 1 .. L.
    bool CorrelogramMatrix(VarMatrix* result, int lags, bool correlation);
    // The correlogram graph of a k^2 x L correlogram matrix: one spike graph
    // per pair (o, i) of the correlations of u_o(t) with u_i(t - h), headed
    // "Cor(o,i(-i))" with the names taken word by word from `names`, with
    // the bounds +-2/sqrt(n); a multiple graph titled "Autocorrelations
    // with 2 Std.Err. Bounds" for k > 1. A new graph owned by the caller,
    // or null (a matrix of another shape, or an error pending).
    Graph* CorrelogramGraph(const VarMatrix& correlogram, const std::string& names) const;
    // 2 x H (H = result->columns): Q_h = sum n tr(C_j' C_0^-1 C_j C_0^-1)
    // and the adjusted sum of n^2 tr(...) / (n - j); error 15 when C_0 is
    // singular.
    bool PortmanteauTest(VarMatrix* result);
    // 1 x H: c ln(|S_u| / |S_e(j)|), c = T - m - k - 1/2, the residuals
    // regressed on the m regressors and the residuals lagged j periods
    // (0 where the lag leaves the sample). regressors is m x span,
    // series-major, NA where missing. Error 29 when c < 0, 15 when the
    // regressors are collinear; NA for a lag whose ratio is negative.
    bool SerialCorrelationLMTest(const std::vector<double>& regressors, int m, int lags, VarMatrix* result);
    // 5 x (N + 1), N = k(k + 1)/2: the residual squares and cross products
    // regressed on the regressors' levels and squares (and their cross
    // products with `cross`), collinear columns dropped; names receives
    // "res1*res1 res2*res2 ... res2*res1 ...".
    bool WhiteTest(const std::vector<double>& regressors, int m, VarMatrix* result, std::string* names, bool cross);

    // 4 x (k + 1) normality statistics. Without factor the components are
    // L^-1 u with C_0 = L L' (error 15 when C_0 is not positive definite);
    // with a factor F (k x k row-major) they are (F^-1)' u.
    bool FactorNormalityTest(VarMatrix* result, const std::vector<double>* factor);
    // covariance false: C_0's correlation matrix R, components
    // R^-1/2 D^-1/2 u, Doornik-Hansen statistics; true: C_0^-1/2 u and the
    // Urzua statistics.
    bool SquareRootNormalityTest(VarMatrix* result, bool covariance);
    // The statistics of given components V (k x n, component-major):
    // n m3^2 / 6 and n (m4 - 3)^2 / 24 per component, their sums in column
    // k (rows 0 and 2 of column k NA).
    static void MomentNormalityStatistics(VarMatrix* result, std::vector<double> v, int k, int n);
    // Moments of V, then the Urzua statistics (urzua) or the Doornik-Hansen
    // transform of each component's skewness and kurtosis.
    static void SquareRootNormalityStatistics(VarMatrix* result, const std::vector<double>& v, int n, int k,
                                              bool urzua);

private:
    bool EnsureLagZero();

    int k_ = 0;
    int span_ = 0;
    int n_ = 0;
    std::vector<double> u_;
    std::vector<char> in_;
    std::vector<double> lagZero_;  // C_0, filled on first use
};

// a^p of a symmetric k x k row-major matrix by its eigen decomposition
// E diag(lambda^p) E'. False (error 15) when an eigenvalue is not positive
// and p is negative, or the decomposition fails (error 122).
bool SymmetricMatrixPower(const std::vector<double>& a, int k, double p, std::vector<double>* out);
// W of the correlation standardisation R^-1/2 D^-1/2 for a covariance S
// (k x k row-major): components W u have identity covariance when u has
// covariance S. False with the error of SymmetricMatrixPower.
bool CorrelationStandardiser(const std::vector<double>& s, int k, std::vector<double>* w);
// The inverse of a general k x k row-major matrix; false (error 15) when it
// is singular.
bool InvertSquareMatrix(std::vector<double>& a, int k);
// The k x k row-major W whose products W u standardise residuals of
// covariance s: kind 1 L^-1 with s = L L' (a pivot below 1e-13 of its
// diagonal fails), 2 the correlation standardiser, 3 s^-1/2. False with
// error 15 when s is not positive definite.
bool StandardisingMatrix(int kind, const std::vector<double>& s, int k, std::vector<double>* w);
