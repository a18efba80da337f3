// The analytic GARCH(q,p) likelihood one observation at a time: the
// variance recursion with its derivatives in the variance coefficients,
// each observation's log-likelihood contribution and its gradient in the
// variance coefficients (and the t degrees of freedom) and in the residual.
#pragma once

#include <vector>

class GarchLikelihoodEngine {
public:
    // ARCH order q, GARCH order p; t errors when studentT (GED errors are
    // numeric elsewhere: the engine takes normal or t).
    GarchLikelihoodEngine(int q, int p, bool studentT, bool ged);

    // Starts a pass: the presample variance (which also stands for the
    // squared residuals before the sample) and the t degrees of freedom
    // (ignored for normal errors).
    void SetPresample(double presampleVariance, double parameter);

    // The scores of m mean coefficients as well: presampleDerivatives holds
    // the derivatives of the presample variance in them (call after
    // SetPresample). Each Step then takes de_t/db (m values) and gives
    // dl_t/db through the recursion of h.
    void SetMeanDerivatives(int m, const double* presampleDerivatives);

    // One observation: residual e and the variance block (omega, alpha_1 ..
    // alpha_q, beta_1 .. beta_p). Returns the contribution l_t (NA for a
    // variance that is not positive); gradient receives dl_t/d(block) and,
    // with t errors, dl_t/d(nu) after it; residualGradient dl_t/de_t; with
    // mean derivatives, meanGradient dl_t/db from residualDerivatives
    // de_t/db.
    double Step(double e, const double* coefficients, double* gradient, double* residualGradient,
                const double* residualDerivatives = nullptr, double* meanGradient = nullptr);
    // The variance of the latest Step.
    double Variance() const { return h_; }
    int Coefficients() const { return 1 + q_ + p_; }

private:
    int q_, p_;
    bool studentT_;
    double presample_ = 0, nu_ = 0, h_ = 0;
    int t_ = 0;
    // The last q squared residuals and p variances with their derivatives,
    // newest first.
    std::vector<double> squares_, variances_;
    std::vector<std::vector<double>> derivatives_;
    std::vector<double> dh_;
    // The mean derivatives of the last q squared residuals and p variances
    // (newest first), and of the current variance.
    int m_ = 0;
    std::vector<std::vector<double>> squaresMean_, variancesMean_;
    std::vector<double> dhMean_;
};
