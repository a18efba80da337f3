// The evaluation workspaces of the multivariate ARCH likelihood: one
// observation at a time, in sample order, they keep the residuals, their
// products, the conditional covariances and the derivatives of these with
// respect to every internal parameter and to a shift of each equation's
// mean, for the current observation and the lags the model reaches back.
//
// Memory is bounded whatever the sample length: the history has P + 10
// columns (P the longest lag); the observation being evaluated uses column
// P + counter, and when the counter reaches 10 the last P columns move to
// the front. Only constant, ARCH and GARCH terms are evaluated here (the
// threshold and exogenous models go through the specification's history).
#pragma once

#include <cstddef>
#include <vector>

class VechWorkspace {
public:
    // Internal parameters read: the constant (m values), one m-vector per
    // ARCH lag 1..p, one per GARCH lag 1..q, then nu with t errors.
    VechWorkspace(int n, int archOrder, int garchOrder, bool studentT);
    // Presample covariance q (packed) in every presample column; with the
    // presample residual level u the mean-shift blocks start at -u_a and
    // -u_b. Counter -1, failed cleared.
    void Prime(const double* q, const double* u);
    // The log density of the observation; NA or an infinity (and the failed
    // flag) when the covariance is not positive definite; 0 after a failure
    // in the same pass.
    double LogLikelihood(const double* e, const double* internal);
    // The same with the gradient in the internal parameters and, when
    // meanShift is given, the n derivatives with respect to the equations'
    // mean shifts.
    double Derivatives(const double* e, const double* internal, double* gradient, double* meanShift);
    // One equation with normal errors: the sum of LogLikelihood over the t
    // residuals e from the primed state (the contributions into
    // perObservation when given), the same operations in the same order
    // without a call per observation. The pass leaves the workspace to be
    // primed again.
    long double NormalScalarPass(const double* e, int t, const double* internal, double* perObservation);
    // The same pass with derivatives: rows[g][at] receives observation at's
    // derivative in internal parameter g, and mean[at], when given, the one
    // in the mean shift (prime with the presample level then); zeros where
    // Derivatives' caller would take none (a density that is not finite, from
    // there on, or exactly 0).
    void NormalScalarScores(const double* e, int t, const double* internal, double* const* rows, double* mean);

private:
    double* Column(int j) { return history_.data() + static_cast<size_t>(j) * static_cast<size_t>(rows_); }
    void Advance();
    double ScalarStep(double e, const double* internal, double* gradient, double* meanShift);
    int n_, p_, q_, m_, P_, rows_;
    bool t_;
    int counter_ = -1;
    bool failed_ = false, meanBlocks_ = false;
    std::vector<double> history_, h_, e_, ring_;
};

class CccWorkspace {
public:
    // Per equation: omega, alpha for each lag of archLags, beta for each lag
    // of garchLags; then the correlations rho_ab, b > a, in lower packed
    // order; then nu with t errors. The lag lists may have gaps: an absent
    // lag contributes nothing and has no parameter.
    CccWorkspace(int n, std::vector<int> archLags, std::vector<int> garchLags, bool studentT);
    // Presample variances h0 (n) and, when given, residual levels u.
    void Prime(const double* h0, const double* u);
    double LogLikelihood(const double* e, const double* internal);
    double Derivatives(const double* e, const double* internal, double* gradient, double* meanShift);

private:
    double* Column(int j) { return history_.data() + static_cast<size_t>(j) * static_cast<size_t>(rows_); }
    void Advance();
    // Slots 0 e, 1 e^2, 2 h, then G derivatives and the mean-shift one.
    int Slot(int i, int s) const { return i * block_ + s; }
    double Evaluate(const double* e, const double* internal, bool derivatives, double* gradient, double* meanShift);
    int n_, P_, G_, block_, rows_;
    std::vector<int> archLags_, garchLags_;
    bool t_;
    int counter_ = -1;
    bool failed_ = false;
    std::vector<double> history_, h_, work_, e_, sd_, g_;
};

// g_i = dl/dh_i = D_ii + sum over j != i of D_ij H_ij / (2 h_i), the chain
// through H_ij = rho_ij sqrt(h_i h_j) (D, H packed of order n).
void CccVarianceGradient(double* g, const double* d, const double* h, int n);
