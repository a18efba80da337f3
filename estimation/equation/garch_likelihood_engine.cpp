// The analytic GARCH(q,p) likelihood engine.
#include "estimation/equation/garch_likelihood_engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/numbers/na.h"
#include "numerics/special/gamma_family.h"

namespace {
// Computes a GARCH log likelihood one observation at a time, with exact first derivatives carried
// by recursion beside the variance. SetPresample starts a pass and clears the mean part;
// SetMeanDerivatives, when wanted, must follow it. Each Step then builds the variance from the
// stored lags, evaluates the density, and only afterwards pushes the new residual and variance
// into those lags, so observations have to arrive in time order.
constexpr double kHalfLogTwoPi = 0.9189385332046727;
}

GarchLikelihoodEngine::GarchLikelihoodEngine(int q, int p, bool studentT, bool ged, int r, int m)
    : q_(q), p_(p), r_(r), regressors_(m), studentT_(studentT) {
    // The cast keeps ged used when NDEBUG removes the assert.
    assert(q >= 0 && p >= 0 && r >= 0 && m >= 0 && !ged && "the engine covers normal and t errors");
    (void)ged;
    dh_.assign(static_cast<size_t>(Coefficients()), 0.0);
}

void GarchLikelihoodEngine::SetPresample(double presampleVariance, double parameter) {
    presample_ = presampleVariance;
    nu_ = parameter;
    t_ = 0;
    // Zero switches the mean derivatives off until SetMeanDerivatives sets a count again.
    m_ = 0;
    squares_.assign(static_cast<size_t>(q_), presampleVariance);
    // No threshold term before the sample.
    negatives_.assign(static_cast<size_t>(r_), 0.0);
    variances_.assign(static_cast<size_t>(p_), presampleVariance);
    // The presample values do not depend on the variance coefficients.
    derivatives_.assign(static_cast<size_t>(p_), std::vector<double>(static_cast<size_t>(Coefficients()), 0.0));
}

void GarchLikelihoodEngine::SetMeanDerivatives(int m, const double* presampleDerivatives) {
    m_ = m;
    const std::vector<double> presample(presampleDerivatives, presampleDerivatives + m);
    // Lagged squares and lagged variances both start at the presample variance, so they share its
    // derivatives; the threshold terms start at the constant zero and get zeros.
    squaresMean_.assign(static_cast<size_t>(q_), presample);
    negativesMean_.assign(static_cast<size_t>(r_), std::vector<double>(static_cast<size_t>(m), 0.0));
    variancesMean_.assign(static_cast<size_t>(p_), presample);
    dhMean_.assign(static_cast<size_t>(m), 0.0);
}

double GarchLikelihoodEngine::Step(double e, const double* b, double* gradient, double* residualGradient,
                                   const double* residualDerivatives, double* meanGradient) {
    const int k = Coefficients();
    // The coefficients lie in one array: with q = 2, r = 1 and p = 1, beta starts at 4 and theta
    // at 5.
    const int betaAt = 1 + q_ + r_, thetaAt = betaAt + p_;
    auto alpha = [&](int i) { return b[AlphaAt(i + 1)]; };
    auto gamma = [&](int i) { return b[GammaAt(i + 1)]; };
    const double* beta = b + betaAt;
    // h_t = omega + sum alpha_i e_(t-i)^2 + sum gamma_i e_(t-i)^2 [e_(t-i) <
    // 0] + sum beta_j h_(t-j) + sum theta_l x_lt, and dh_t/dc = (the term's
    // own value) + sum beta_j dh_(t-j)/dc.
    double h = b[0];
    // For example, omega 0.1, alpha 0.1 on a squared residual of 4 and beta 0.8 on a variance of 1
    // give h = 0.1 + 0.4 + 0.8 = 1.3.
    for (int i = 0; i < q_; ++i) h += alpha(i) * squares_[static_cast<size_t>(i)];
    for (int i = 0; i < r_; ++i) h += gamma(i) * negatives_[static_cast<size_t>(i)];
    for (int j = 0; j < p_; ++j) h += beta[j] * variances_[static_cast<size_t>(j)];
    for (int l = 0; l < regressors_; ++l) h += b[thetaAt + l] * regressorValues_[l];
    std::fill(dh_.begin(), dh_.end(), 0.0);
    dh_[0] = 1.0;
    for (int i = 0; i < q_; ++i) dh_[static_cast<size_t>(AlphaAt(i + 1))] = squares_[static_cast<size_t>(i)];
    for (int i = 0; i < r_; ++i) dh_[static_cast<size_t>(GammaAt(i + 1))] = negatives_[static_cast<size_t>(i)];
    for (int j = 0; j < p_; ++j) dh_[static_cast<size_t>(betaAt + j)] = variances_[static_cast<size_t>(j)];
    for (int l = 0; l < regressors_; ++l) dh_[static_cast<size_t>(thetaAt + l)] = regressorValues_[l];
    // Runs after the own values are in place, since it adds to them the effect each coefficient
    // had through earlier variances.
    for (int j = 0; j < p_; ++j)
        for (int c = 0; c < k; ++c) dh_[static_cast<size_t>(c)] += beta[j] * derivatives_[static_cast<size_t>(j)][static_cast<size_t>(c)];
    h_ = h;

    double l = NA, dldh = NA, dlde = NA, dldnu = NA;
    // A variance that is zero, negative or NaN leaves the likelihood and its derivatives at NA,
    // yet the state below still shifts.
    if (h > 0) {
        const double e2 = e * e;
        if (!studentT_) {
            l = -kHalfLogTwoPi - 0.5 * (std::log(h) + e2 / h);
            dldh = -0.5 * (1 / h - e2 / (h * h));
            dlde = -e / h;
        } else {
            // Dividing by nu - 2 makes h the variance of the t error, which needs nu above 2. With
            // nu = 6, e = 2 and h = 1, x is 1 and dlde is -1.75, against -2 for the normal.
            const double nu = nu_, x = e2 / ((nu - 2) * h);
            l = LogGamma((nu + 1) / 2) - LogGamma(nu / 2) - 0.5 * std::log(M_PI * (nu - 2)) -
                0.5 * (std::log(h) + (nu + 1) * std::log1p(x));
            dldh = -0.5 * (1 / h - (nu + 1) * x / (h * (1 + x)));
            dlde = -(nu + 1) * e / ((nu - 2) * h * (1 + x));
            dldnu = 0.5 * Digamma((nu + 1) / 2) - 0.5 * Digamma(nu / 2) - 0.5 / (nu - 2) -
                    0.5 * (std::log1p(x) - (nu + 1) * x / ((nu - 2) * (1 + x)));
        }
    }
    if (gradient) {
        for (int c = 0; c < k; ++c) gradient[c] = dldh * dh_[static_cast<size_t>(c)];
        // With t errors the gradient buffer needs k + 1 slots, nu coming last.
        if (studentT_) gradient[k] = dldnu;
    }
    if (residualGradient) *residualGradient = dlde;
    // dh_t/db = sum alpha_i d(e^2)_(t-i)/db + sum beta_j dh_(t-j)/db, and
    // dl_t/db = dl/dh dh_t/db + dl/de de_t/db.
    const bool mean = m_ > 0 && residualDerivatives;
    // A step without residualDerivatives leaves the mean lags unshifted, so they stay in line with
    // the others only if every step of a pass supplies them.
    if (mean) {
        for (int c = 0; c < m_; ++c) {
            double d = 0.0;
            for (int i = 0; i < q_; ++i) d += alpha(i) * squaresMean_[static_cast<size_t>(i)][static_cast<size_t>(c)];
            for (int i = 0; i < r_; ++i) d += gamma(i) * negativesMean_[static_cast<size_t>(i)][static_cast<size_t>(c)];
            for (int j = 0; j < p_; ++j) d += beta[j] * variancesMean_[static_cast<size_t>(j)][static_cast<size_t>(c)];
            dhMean_[static_cast<size_t>(c)] = d;
            if (meanGradient) meanGradient[c] = dldh * d + dlde * residualDerivatives[c];
        }
    }

    // Shift the state: the newest residual and variance first.
    if (q_ > 0) {
        // Rotating through reverse iterators moves the oldest entry to the front, where it is
        // overwritten: {a, b, c} becomes {c, a, b}, then {new, a, b}. The guard matters because an
        // empty vector has no rbegin() + 1.
        std::rotate(squares_.rbegin(), squares_.rbegin() + 1, squares_.rend());
        squares_[0] = e * e;
    }
    if (r_ > 0) {
        std::rotate(negatives_.rbegin(), negatives_.rbegin() + 1, negatives_.rend());
        negatives_[0] = e < 0 ? e * e : 0.0;
    }
    if (p_ > 0) {
        std::rotate(variances_.rbegin(), variances_.rbegin() + 1, variances_.rend());
        variances_[0] = h;
        std::rotate(derivatives_.rbegin(), derivatives_.rbegin() + 1, derivatives_.rend());
        derivatives_[0] = dh_;
    }
    if (mean) {
        if (q_ > 0) {
            std::rotate(squaresMean_.rbegin(), squaresMean_.rbegin() + 1, squaresMean_.rend());
            // Chain rule on the squared residual: e = -3 with a derivative of 0.5 stores -3.
            for (int c = 0; c < m_; ++c) squaresMean_[0][static_cast<size_t>(c)] = 2 * e * residualDerivatives[c];
        }
        if (r_ > 0) {
            std::rotate(negativesMean_.rbegin(), negativesMean_.rbegin() + 1, negativesMean_.rend());
            for (int c = 0; c < m_; ++c) negativesMean_[0][static_cast<size_t>(c)] = e < 0 ? 2 * e * residualDerivatives[c] : 0.0;
        }
        if (p_ > 0) {
            std::rotate(variancesMean_.rbegin(), variancesMean_.rbegin() + 1, variancesMean_.rend());
            variancesMean_[0] = dhMean_;
        }
    }
    ++t_;
    return l;
}
