// The analytic GARCH(q,p) likelihood engine.
#include "estimation/equation/arch/garch_likelihood_engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "core/numbers/na.h"
#include "numerics/special/gamma_family.h"

namespace {
// Half of log(2 pi), 0.5 * 1.837877 = 0.918939. It shifts the normal log-likelihood alone, so no
// derivative below contains it.
constexpr double kHalfLogTwoPi = 0.9189385332046727;
}

// The rings stay empty here, so SetPresample has to run before the first step.
GarchLikelihoodEngine::GarchLikelihoodEngine(int q, int p, bool studentT, bool ged, int r, int m)
    : q_(q), p_(p), r_(r), regressors_(m), studentT_(studentT) {
    assert(q >= 0 && p >= 0 && r >= 0 && m >= 0 && !ged && "the engine covers normal and t errors");
    (void)ged;
    // Coefficients() reads the orders set in the initializer list: q = 2, p = 1, r = 1 and no
    // regressors give 1 + 2 + 1 + 1 = 5 slots.
    dh_.assign(static_cast<size_t>(Coefficients()), 0.0);
}

// Restarts the recursion for another pass over the sample. The choice made by SetValuesWanted and
// the regressor pointer survive the restart.
void GarchLikelihoodEngine::SetPresample(double presampleVariance, double parameter) {
    presample_ = presampleVariance;
    nu_ = parameter;
    t_ = 0;
    // Mean scores are switched off until SetMeanDerivatives is called again, which is why that
    // call has to come second.
    m_ = 0;
    squares_.assign(static_cast<size_t>(q_), presampleVariance);
    // No threshold term before the sample.
    negatives_.assign(static_cast<size_t>(r_), 0.0);
    variances_.assign(static_cast<size_t>(p_), presampleVariance);
    // The presample values do not depend on the variance coefficients.
    derivatives_.assign(static_cast<size_t>(p_ * Coefficients()), 0.0);
    squaresHead_ = negativesHead_ = variancesHead_ = 0;
}

// Each ring entry takes m consecutive values, entry i starting at i * m. Squares and variances
// start from the same derivatives because the presample variance stands for both; the threshold
// terms are the constant 0 there, so theirs are 0.
void GarchLikelihoodEngine::SetMeanDerivatives(int m, const double* presampleDerivatives) {
    m_ = m;
    squaresMean_.resize(static_cast<size_t>(q_ * m));
    for (int i = 0; i < q_; ++i) std::copy(presampleDerivatives, presampleDerivatives + m, squaresMean_.begin() + i * m);
    negativesMean_.assign(static_cast<size_t>(r_ * m), 0.0);
    variancesMean_.resize(static_cast<size_t>(p_ * m));
    for (int j = 0; j < p_; ++j) std::copy(presampleDerivatives, presampleDerivatives + m, variancesMean_.begin() + j * m);
    dhMean_.assign(static_cast<size_t>(m), 0.0);
    squaresMeanHead_ = negativesMeanHead_ = variancesMeanHead_ = 0;
}

// GARCH(1,1) with normal errors and no mean scores: the general step's
// operations in the same order on scalars (every ring is one slot long).
double GarchLikelihoodEngine::StepGarch11(double e, const double* b, double* gradient, double* residualGradient) {
    const double square = squares_[0], previous = variances_[0], beta = b[2];
    double* d = derivatives_.data();
    // The terms are added one at a time because floating-point sums depend on their order;
    // regrouping them could make the result differ from Step's in the last digits.
    double h = b[0];
    h += b[1] * square;
    h += beta * previous;
    // Example with b = (0.1, 0.1, 0.8) and presample variance 1: the first h is 1 and its
    // derivatives are (1, 1, 1). After e = 2 the next h is 0.1 + 0.4 + 0.8 = 1.3, with derivatives
    // (1.8, 4.8, 1.8).
    double d0 = 1.0, d1 = square, d2 = previous;
    d0 += beta * d[0];
    d1 += beta * d[1];
    d2 += beta * d[2];
    h_ = h;
    double l = NA, dldh = NA, dlde = NA;
    // A NaN variance fails this test as well, so it also leaves the value and slopes at NA.
    if (h > 0) {
        const double e2 = e * e;
        if (valuesWanted_) l = -kHalfLogTwoPi - 0.5 * (std::log(h) + e2 / h);
        dldh = -0.5 * (1 / h - e2 / (h * h));
        dlde = -e / h;
    }
    if (gradient) {
        gradient[0] = dldh * d0;
        gradient[1] = dldh * d1;
        gradient[2] = dldh * d2;
    }
    if (residualGradient) *residualGradient = dlde;
    // The state advances even when h is not positive, so the following step builds on that h.
    squares_[0] = e * e;
    variances_[0] = h;
    d[0] = d0;
    d[1] = d1;
    d[2] = d2;
    ++t_;
    return l;
}

bool GarchLikelihoodEngine::StepsForScores(const double* e, int n, const double* b, double* const* rows) {
    // Nothing has been changed when this returns false, so the caller can go on with Step from the
    // same state. Mean derivatives are not advanced in this loop; a pass that needs them has to
    // use Step.
    if (q_ != 1 || p_ != 1 || r_ != 0 || regressors_ != 0 || studentT_) return false;
    // StepGarch11's operations observation by observation, the state in
    // registers between them.
    const double omega = b[0], alpha = b[1], beta = b[2];
    // Starting h from h_ keeps Variance() unchanged when n is 0.
    double square = squares_[0], previous = variances_[0], h = h_;
    double* d = derivatives_.data();
    double d0 = d[0], d1 = d[1], d2 = d[2];
    for (int t = 0; t < n; ++t) {
        h = omega;
        h += alpha * square;
        h += beta * previous;
        double n0 = 1.0, n1 = square, n2 = previous;
        n0 += beta * d0;
        n1 += beta * d1;
        n2 += beta * d2;
        const double x = e[t];
        double dldh = NA;
        if (h > 0) {
            const double e2 = x * x;
            dldh = -0.5 * (1 / h - e2 / (h * h));
        }
        rows[0][t] = dldh * n0;
        rows[1][t] = dldh * n1;
        rows[2][t] = dldh * n2;
        // The square is replaced only after the scores are written, since h at t depends on the
        // residual at t - 1 and not on its own.
        square = x * x;
        previous = h;
        d0 = n0;
        d1 = n1;
        d2 = n2;
    }
    squares_[0] = square;
    variances_[0] = previous;
    d[0] = d0;
    d[1] = d1;
    d[2] = d2;
    h_ = h;
    t_ += n;
    return true;
}

double GarchLikelihoodEngine::Step(double e, const double* b, double* gradient, double* residualGradient,
                                   const double* residualDerivatives, double* meanGradient) {
    // The short path is given up only when mean derivatives are both set up and supplied for this
    // observation.
    if (q_ == 1 && p_ == 1 && r_ == 0 && regressors_ == 0 && !studentT_ && !(m_ > 0 && residualDerivatives))
        return StepGarch11(e, b, gradient, residualGradient);
    const int k = Coefficients();
    // With q = 2, r = 1, p = 1 the block is omega 0, alpha_1 1, gamma_1 2, alpha_2 3, beta_1 4,
    // and regressors start at 5.
    const int betaAt = 1 + q_ + r_, thetaAt = betaAt + p_;
    const double* beta = b + betaAt;
    const double* squares = squares_.data();
    const double* negatives = negatives_.data();
    const double* variances = variances_.data();
    double* dh = dh_.data();
    // h_t = omega + sum alpha_i e_(t-i)^2 + sum gamma_i e_(t-i)^2 [e_(t-i) <
    // 0] + sum beta_j h_(t-j) + sum theta_l x_lt, and dh_t/dc = (the term's
    // own value) + sum beta_j dh_(t-j)/dc.
    double h = b[0];
    for (int i = 0; i < q_; ++i) h += b[AlphaAt(i + 1)] * squares[Ring(squaresHead_, i, q_)];
    for (int i = 0; i < r_; ++i) h += b[GammaAt(i + 1)] * negatives[Ring(negativesHead_, i, r_)];
    for (int j = 0; j < p_; ++j) h += beta[j] * variances[Ring(variancesHead_, j, p_)];
    for (int l = 0; l < regressors_; ++l) h += b[thetaAt + l] * regressorValues_[l];
    // Every position of the block is one of the terms below.
    dh[0] = 1.0;
    for (int i = 0; i < q_; ++i) dh[AlphaAt(i + 1)] = squares[Ring(squaresHead_, i, q_)];
    for (int i = 0; i < r_; ++i) dh[GammaAt(i + 1)] = negatives[Ring(negativesHead_, i, r_)];
    for (int j = 0; j < p_; ++j) dh[betaAt + j] = variances[Ring(variancesHead_, j, p_)];
    for (int l = 0; l < regressors_; ++l) dh[thetaAt + l] = regressorValues_[l];
    for (int j = 0; j < p_; ++j) {
        // Derivative rows share the variances' head, so row j belongs to the same past variance
        // that beta[j] multiplies.
        const double* previous = derivatives_.data() + static_cast<std::ptrdiff_t>(Ring(variancesHead_, j, p_)) * k;
        for (int c = 0; c < k; ++c) dh[c] += beta[j] * previous[c];
    }
    h_ = h;

    double l = NA, dldh = NA, dlde = NA, dldnu = NA;
    if (h > 0) {
        const double e2 = e * e;
        if (!studentT_) {
            if (valuesWanted_) l = -kHalfLogTwoPi - 0.5 * (std::log(h) + e2 / h);
            dldh = -0.5 * (1 / h - e2 / (h * h));
            dlde = -e / h;
        } else {
            // The factor nu - 2 makes h the variance of the t error, which requires nu above 2.
            // For e = 2, h = 1, nu = 6, x is 1, dldh is 1.25 and dlde is -1.75, against 1.5 and -2
            // with normal errors.
            const double nu = nu_, x = e2 / ((nu - 2) * h);
            if (valuesWanted_)
                l = LogGamma((nu + 1) / 2) - LogGamma(nu / 2) - 0.5 * std::log(M_PI * (nu - 2)) -
                    0.5 * (std::log(h) + (nu + 1) * std::log1p(x));
            dldh = -0.5 * (1 / h - (nu + 1) * x / (h * (1 + x)));
            dlde = -(nu + 1) * e / ((nu - 2) * h * (1 + x));
            dldnu = 0.5 * Digamma((nu + 1) / 2) - 0.5 * Digamma(nu / 2) - 0.5 / (nu - 2) -
                    0.5 * (std::log1p(x) - (nu + 1) * x / ((nu - 2) * (1 + x)));
        }
    }
    if (gradient) {
        // The caller's array needs k values, and one more with t errors.
        for (int c = 0; c < k; ++c) gradient[c] = dldh * dh[c];
        if (studentT_) gradient[k] = dldnu;
    }
    if (residualGradient) *residualGradient = dlde;
    // dh_t/db = sum alpha_i d(e^2)_(t-i)/db + sum beta_j dh_(t-j)/db, and
    // dl_t/db = dl/dh dh_t/db + dl/de de_t/db.
    const bool mean = m_ > 0 && residualDerivatives;
    // This sum reads the lagged entries, so it has to precede the head moves below.
    if (mean) {
        for (int c = 0; c < m_; ++c) {
            double d = 0.0;
            for (int i = 0; i < q_; ++i)
                d += b[AlphaAt(i + 1)] * squaresMean_[static_cast<size_t>(Ring(squaresMeanHead_, i, q_) * m_ + c)];
            for (int i = 0; i < r_; ++i)
                d += b[GammaAt(i + 1)] * negativesMean_[static_cast<size_t>(Ring(negativesMeanHead_, i, r_) * m_ + c)];
            for (int j = 0; j < p_; ++j)
                d += beta[j] * variancesMean_[static_cast<size_t>(Ring(variancesMeanHead_, j, p_) * m_ + c)];
            dhMean_[static_cast<size_t>(c)] = d;
            if (meanGradient) meanGradient[c] = dldh * d + dlde * residualDerivatives[c];
        }
    }

    // The newest residual and variance take the slot before each head.
    if (q_ > 0) {
        // The head walks backwards over the oldest entry: with three slots it goes 0, 2, 1, 0.
        // After the first move Ring(2, 1, 3) is 0, the previous newest slot.
        squaresHead_ = NextHead(squaresHead_, q_);
        squares_[static_cast<size_t>(squaresHead_)] = e * e;
    }
    if (r_ > 0) {
        negativesHead_ = NextHead(negativesHead_, r_);
        negatives_[static_cast<size_t>(negativesHead_)] = e < 0 ? e * e : 0.0;
    }
    if (p_ > 0) {
        variancesHead_ = NextHead(variancesHead_, p_);
        variances_[static_cast<size_t>(variancesHead_)] = h;
        // dh_ is a separate buffer, so the oldest row stays readable until the new derivatives are
        // complete.
        std::copy(dh_.begin(), dh_.end(), derivatives_.begin() + static_cast<std::ptrdiff_t>(variancesHead_) * k);
    }
    if (mean) {
        // These rings have their own heads because they move only on steps that supply residual
        // derivatives.
        if (q_ > 0) {
            squaresMeanHead_ = NextHead(squaresMeanHead_, q_);
            double* slot = squaresMean_.data() + static_cast<std::ptrdiff_t>(squaresMeanHead_) * m_;
            // Chain rule for the squared residual: e = 2 with de/db = -3 stores 2 * 2 * -3 = -12.
            for (int c = 0; c < m_; ++c) slot[c] = 2 * e * residualDerivatives[c];
        }
        if (r_ > 0) {
            negativesMeanHead_ = NextHead(negativesMeanHead_, r_);
            double* slot = negativesMean_.data() + static_cast<std::ptrdiff_t>(negativesMeanHead_) * m_;
            for (int c = 0; c < m_; ++c) slot[c] = e < 0 ? 2 * e * residualDerivatives[c] : 0.0;
        }
        if (p_ > 0) {
            variancesMeanHead_ = NextHead(variancesMeanHead_, p_);
            std::copy(dhMean_.begin(), dhMean_.end(), variancesMean_.begin() + static_cast<std::ptrdiff_t>(variancesMeanHead_) * m_);
        }
    }
    ++t_;
    return l;
}
