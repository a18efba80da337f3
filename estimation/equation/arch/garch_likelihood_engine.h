// The analytic GARCH(q,p) likelihood one observation at a time, with r
// threshold terms (gamma_i e_(t-i)^2 for a negative e_(t-i)) and m variance
// regressors: the variance recursion with its derivatives in the variance
// coefficients, each observation's log-likelihood contribution and its
// gradient in the variance coefficients (and the t degrees of freedom) and
// in the residual.
#pragma once

#include <algorithm>
#include <vector>

class GarchLikelihoodEngine {
public:
    // ARCH order q, GARCH order p, r threshold terms, m variance
    // regressors; t errors when studentT (GED errors are numeric elsewhere:
    // the engine takes normal or t). The block is omega, then for each lag
    // i = 1 .. max(q, r) alpha_i (i <= q) and gamma_i (i <= r), then beta_1
    // .. beta_p and the regressors' coefficients.
    GarchLikelihoodEngine(int q, int p, bool studentT, bool ged, int r = 0, int m = 0);

    // Starts a pass: the presample variance (which also stands for the
    // squared residuals before the sample) and the t degrees of freedom
    // (ignored for normal errors).
    void SetPresample(double presampleVariance, double parameter);

    // The scores of m mean coefficients as well: presampleDerivatives holds
    // the derivatives of the presample variance in them (call after
    // SetPresample). Each Step then takes de_t/db (m values) and gives
    // dl_t/db through the recursion of h.
    void SetMeanDerivatives(int m, const double* presampleDerivatives);

    // Without values (a pass for the scores alone) Step returns NA and
    // takes no logarithm; the derivatives are the same.
    void SetValuesWanted(bool wanted) { valuesWanted_ = wanted; }

    // The variance regressors' values at the next Step (m of them; the
    // engine reads them there).
    void SetRegressorValues(const double* values) { regressorValues_ = values; }

    // One observation: residual e and the variance block as above. Returns the contribution l_t (NA for a
    // variance that is not positive); gradient receives dl_t/d(block) and,
    // with t errors, dl_t/d(nu) after it; residualGradient dl_t/de_t; with
    // mean derivatives, meanGradient dl_t/db from residualDerivatives
    // de_t/db.
    double Step(double e, const double* coefficients, double* gradient, double* residualGradient,
                const double* residualDerivatives = nullptr, double* meanGradient = nullptr);
    // Steps over the n residuals e for their gradients alone: rows[c][t]
    // receives what Step's gradient[c] would at observation t, and the
    // engine ends as after those Steps. Only GARCH(1,1) with normal errors
    // and no threshold terms or regressors is taken in one loop: false
    // (nothing done) for any other model, which steps one at a time.
    bool StepsForScores(const double* e, int n, const double* coefficients, double* const* rows);
    // The variance of the latest Step.
    double Variance() const { return h_; }
    int Coefficients() const { return 1 + q_ + r_ + p_ + regressors_; }

private:
    double StepGarch11(double e, const double* coefficients, double* gradient, double* residualGradient);

    // The block position of alpha_i and gamma_i (i from 1).
    int AlphaAt(int i) const { return 1 + (i - 1) + std::min(i - 1, r_); }
    int GammaAt(int i) const { return 1 + std::min(i, q_) + (i - 1); }

    // The i-th newest entry (from 0) of a ring of `length` held from `head`.
    static int Ring(int head, int i, int length) {
        const int at = head + i;
        return at >= length ? at - length : at;
    }
    // The head after a step: the slot before it takes the newest entry.
    static int NextHead(int head, int length) { return head == 0 ? length - 1 : head - 1; }

    int q_, p_, r_ = 0, regressors_ = 0;
    const double* regressorValues_ = nullptr;
    bool studentT_;
    bool valuesWanted_ = true;
    double presample_ = 0, nu_ = 0, h_ = 0;
    int t_ = 0;
    // Rings of the last q squared residuals, r squared negative residuals (0
    // for a positive one) and p variances with their derivatives (p rows of
    // Coefficients() values), newest at the heads: a step writes one slot
    // instead of moving the history.
    std::vector<double> squares_, negatives_, variances_, derivatives_;
    int squaresHead_ = 0, negativesHead_ = 0, variancesHead_ = 0;
    std::vector<double> dh_;
    // The mean derivatives (m values per entry) of the last q squared
    // residuals, r squared negative residuals and p variances, in rings of
    // their own, and of the current variance.
    int m_ = 0;
    std::vector<double> squaresMean_, negativesMean_, variancesMean_;
    int squaresMeanHead_ = 0, negativesMeanHead_ = 0, variancesMeanHead_ = 0;
    std::vector<double> dhMean_;
};
