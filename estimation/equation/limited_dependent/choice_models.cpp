// The binary, count and ordered likelihoods with their analytic scores and
// information matrices, and the restricted (constant-only) likelihoods.
#include "estimation/equation/limited_dependent/choice_models.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046727;

// lnGamma(y + r) - lnGamma(r), psi(y + r) - psi(r) and psi'(y + r) -
// psi'(r): sums over the y steps of the recursion Gamma(x + 1) = x Gamma(x)
// for whole counts (exact, and cheaper than the functions), the special
// functions otherwise.
struct GammaDifferences {
    // The digamma and trigamma members stay 0 when the caller does not ask for derivatives.
    double logGamma = 0.0, digamma = 0.0, trigamma = 0.0;
};
// For y = 3 and r = 2 the loop adds ln 2 + ln 3 + ln 4 = ln 24, which is lnGamma(5) - lnGamma(2),
// and 1/2 + 1/3 + 1/4 for the digamma. A count of 0 skips the loop and gives 0 for all three.
GammaDifferences GammaDifferencesOf(double y, double r, bool derivatives) {
    GammaDifferences d;
    // The cap of 400 bounds the work per row. Larger, negative and fractional values take the
    // special functions below.
    if (y >= 0 && y <= 400 && y == std::floor(y)) {
        for (int i = 0; i < static_cast<int>(y); ++i) {
            const double v = r + i;
            d.logGamma += std::log(v);
            if (derivatives) {
                d.digamma += 1.0 / v;
                d.trigamma -= 1.0 / (v * v);
            }
        }
        return d;
    }
    d.logGamma = LogGamma(y + r) - LogGamma(r);
    if (derivatives) {
        d.digamma = Digamma(y + r) - Digamma(r);
        d.trigamma = Trigamma(y + r) - Trigamma(r);
    }
    return d;
}

// A sum with Neumaier's compensation. Near the optimum the optimiser
// compares log likelihoods that differ by less than the rounding of a plain
// sum over 10^6 rows; a step would be refused for that noise alone.
struct CompensatedSum {
    double sum = 0.0, compensation = 0.0;
    void Add(double x) {
        const double t = sum + x;
        // The rounding error of sum + x is recovered from the smaller operand: with sum = 1e16 and
        // x = 1, t stays 1e16 and (sum - t) + x gives back the lost 1. Compiler options that let
        // floating-point terms be reassociated would cancel this to zero.
        compensation += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double Value() const { return sum + compensation; }
};

// 0! and 1! are both 1, so the shortcut skips the call for the two smallest counts.
double LogFactorialOf(double y) { return y <= 1 ? 0.0 : std::lgamma(y + 1.0); }

// x'b over the first k parameters, plus the row's offset.
inline double IndexAt(const ChoiceData& data, const std::vector<double>& b, int t) {
    const double base = data.offset.empty() ? 0.0 : data.offset[static_cast<size_t>(t)];
    // Without regressors the offset is the whole index, and neither b nor the row block is read.
    if (data.x.empty()) return base;
    const double* x = data.Row(t);
    const double* c = b.data();
    double u = base;
    const int k = data.K();
    for (int j = 0; j < k; ++j) u += c[j] * x[j];
    return u;
}

// Adds w x x' over the k regressors and g x to the border of a row.
inline void AddRow(BorderedMatrix& m, const ChoiceData& data, int t, double g, double w) {
    const int k = data.K();
    double* v = m.Values().data();
    // The corner element counts the rows. It matches the row of ones that StartScores puts first,
    // so the matrix has the layout of the cross products of the scores, with the gradient as
    // border.
    v[0] += 1.0;
    if (k == 0) return;
    const double* x = data.Row(t);
    for (int i = 0; i < k; ++i) {
        const double xi = x[i];
        // The lower triangle is packed row by row, so matrix row r starts at r(r + 1)/2. Regressor
        // i sits in row i + 1, after the border: for i = 1 the row starts at 3, with the gradient
        // at 3 and the products with regressors 0 and 1 at 4 and 5.
        double* row = v + static_cast<size_t>(i + 1) * static_cast<size_t>(i + 2) / 2;
        row[0] += g * xi;
        const double wx = w * xi;
        for (int j = 0; j <= i; ++j) row[1 + j] += wx * x[j];
    }
}

// Score row 0 is all ones and row j + 1 belongs to parameter j. The other rows start at zero, and
// the ordered model relies on that for limits a row does not touch. A null pointer means the
// scores are not wanted.
void StartScores(std::vector<std::vector<double>>* scores, int rows, int n) {
    if (!scores) return;
    scores->assign(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(n), 0.0));
    std::fill((*scores)[0].begin(), (*scores)[0].end(), 1.0);
}

}  // namespace

// Transposes the regressor columns into one row-major block, so that the loops over a row read
// adjacent memory: with k = 3, regressor 1 of row 2 lands at 2 * 3 + 1 = 7. The block is a copy,
// so a later change to x does not reach it until this runs again.
void ChoiceData::BuildRows() const {
    const size_t k = x.size();
    rows_.resize(static_cast<size_t>(n) * k);
    for (size_t j = 0; j < k; ++j)
        for (int t = 0; t < n; ++t) rows_[static_cast<size_t>(t) * k + j] = x[j][static_cast<size_t>(t)];
}

// The censored methods share this mapping with the binary and ordered ones. A code that is not
// listed gets the normal distribution.
IndexDistributionKind IndexDistributionOfMethod(int fine) {
    if (fine == kMethodLogit || fine == kMethodOrderedLogit || fine == kMethodCensoredLogistic)
        return IndexDistributionKind::kLogistic;
    if (fine == kMethodExtreme || fine == kMethodOrderedExtreme || fine == kMethodCensoredExtreme)
        return IndexDistributionKind::kExtreme;
    return IndexDistributionKind::kNormal;
}

double IndexCdf(IndexDistributionKind kind, double x) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return NormalCdf(x, 0);
        // Each form is used on the side where its exponential is at most 1. The second form at x =
        // 800 would be infinity over infinity.
        case IndexDistributionKind::kLogistic: return x >= 0 ? 1.0 / (1.0 + std::exp(-x)) : std::exp(x) / (1.0 + std::exp(x));
        // 1 - exp(-exp(x)) written with expm1 keeps its digits far to the left: at x = -40 the
        // plain difference rounds to 0, while this gives about 4e-18.
        case IndexDistributionKind::kExtreme: return -std::expm1(-std::exp(x));
    }
    return NA;
}

double IndexUpperTail(IndexDistributionKind kind, double x) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return NormalCdf(x, 1);
        // The logistic density is symmetric, so 1 - F(x) = F(-x), and a small tail is computed
        // directly instead of as a difference from 1.
        case IndexDistributionKind::kLogistic: return IndexCdf(kind, -x);
        case IndexDistributionKind::kExtreme: return std::exp(-std::exp(x));
    }
    return NA;
}

double IndexDensity(IndexDistributionKind kind, double x) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return NormalDensity(x);
        case IndexDistributionKind::kLogistic: {
            // The density is even in x, so the absolute value changes nothing but keeps the
            // exponential from overflowing.
            const double e = std::exp(-std::fabs(x));
            return e / ((1.0 + e) * (1.0 + e));
        }
        case IndexDistributionKind::kExtreme: {
            const double e = std::exp(x);
            return e * std::exp(-e);
        }
    }
    return NA;
}

double IndexDensityDerivative(IndexDistributionKind kind, double x) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return -x * NormalDensity(x);
        // Follows from f = F(1 - F), whose derivative is f(1 - 2F).
        case IndexDistributionKind::kLogistic: return IndexDensity(kind, x) * (1.0 - 2.0 * IndexCdf(kind, x));
        case IndexDistributionKind::kExtreme: return IndexDensity(kind, x) * (1.0 - std::exp(x));
    }
    return NA;
}

double IndexQuantile(IndexDistributionKind kind, double p) {
    // Written as a negation so that a NaN is turned away too. At 0 and 1 the quantile would be
    // infinite.
    if (!(p > 0.0 && p < 1.0)) return NA;
    switch (kind) {
        case IndexDistributionKind::kNormal: return NormalQuantile(p);
        case IndexDistributionKind::kLogistic: return std::log(p / (1.0 - p));
        // Solves p = 1 - exp(-exp(x)) for x. For p = 0.5 it is ln(0.6931) = -0.3665, not 0,
        // because this distribution is not symmetric.
        case IndexDistributionKind::kExtreme: return std::log(-std::log1p(-p));
    }
    return NA;
}

// --- the shared model -------------------------------------------------------------------------

std::vector<double*> ChoiceModel::Parameters() {
    // The pointers lead into b itself, so writing through them moves the model. They become
    // invalid as soon as b is resized or reallocated.
    std::vector<double*> p;
    for (double& v : b) p.push_back(&v);
    return p;
}

// Returns false so that a caller can report the row and leave in one statement. Callers that
// return a likelihood ignore the result and return NA themselves.
bool ChoiceModel::Fail(int row) {
    SetErrorWithChars(kErrorNonPositiveLikelihood, "", rowLabel ? rowLabel(row).c_str() : "");
    return false;
}

// Static callback for the optimiser. The cast is unchecked, so the client must be a ChoiceModel;
// an NA from a failing row is passed on both through value and as the result.
double ChoiceModel::Objective(OptimizerClient& client, double* value) {
    const double l = static_cast<ChoiceModel&>(client).LogLikelihood();
    *value = l;
    return l;
}

void ChoiceModel::Derivatives(OptimizerClient& client, BorderedMatrix& m, bool second) {
    // The bool of Information is not passed on here, so a row that fails shows up through the
    // error Fail sets, with the matrix filled only up to that row.
    static_cast<ChoiceModel&>(client).Information(m, second, nullptr);
}

// --- binary choice ----------------------------------------------------------------------------

double BinaryChoiceModel::LogLikelihood() {
    const IndexDistributionKind kind = IndexDistributionOfMethod(fine_);
    const int n = data_.n;
    // The index and the probability of y = 1 are kept per row, for Information and Residuals to
    // read without evaluating them again.
    index.resize(static_cast<size_t>(n));
    probability.resize(static_cast<size_t>(n));
    CompensatedSum sum;
    if (kind == IndexDistributionKind::kLogistic) {
        // One exponential per row: with e = exp(-|u|), ln Lambda(v) is
        // -log1p(e) on the side of the sign of u and -|u| - log1p(e) on
        // the other.
        for (int t = 0; t < n; ++t) {
            const double u = IndexAt(data_, b, t), e = std::exp(-std::fabs(u)), l = std::log(1.0 + e);
            index[static_cast<size_t>(t)] = u;
            const double p = u >= 0 ? 1.0 / (1.0 + e) : e / (1.0 + e);
            probability[static_cast<size_t>(t)] = p;
            const bool one = data_.y[static_cast<size_t>(t)] == 1.0;
            // With u = 2, e is 0.1353 and l is 0.1269: y = 1 adds -0.1269 = ln 0.8808, and y = 0
            // adds -2.1269 = ln 0.1192. No logarithm of a probability is taken, so a finite index
            // cannot give ln 0 and this branch needs no failure check.
            sum.Add((one == (u >= 0)) ? -l : -(std::fabs(u) + l));
        }
        MarkEvaluated(true);
        return sum.Value();
    }
    for (int t = 0; t < n; ++t) {
        const double u = IndexAt(data_, b, t);
        index[static_cast<size_t>(t)] = u;
        // p = 1 - F(-u); the probability of the observed outcome is taken
        // from the tail it lies in, so that it keeps its digits.
        const double p = IndexUpperTail(kind, -u);
        probability[static_cast<size_t>(t)] = p;
        const double observed = data_.y[static_cast<size_t>(t)] == 1.0 ? p : IndexCdf(kind, -u);
        // The negated comparison catches a NaN as well as a zero.
        if (!(observed > 0.0)) {
            // The stored values stop at row t, so they are marked as not current before leaving.
            // Otherwise Information could mix them with values from earlier parameters.
            MarkEvaluated(false);
            Fail(t);
            return NA;
        }
        sum.Add(std::log(observed));
    }
    MarkEvaluated(true);
    return sum.Value();
}

// Fills the gradient into the border and, with second set, minus the Hessian into the rest;
// without it, the outer product of the scores. The scores, if asked for, are the per-row terms
// whose sums form the border.
bool BinaryChoiceModel::Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) {
    const IndexDistributionKind kind = IndexDistributionOfMethod(fine_);
    const int n = data_.n, k = data_.K();
    m.Resize(static_cast<int>(b.size()) + 1);
    m.Fill(0.0);
    StartScores(scores, k + 1, n);
    // Stored indices are reused if they belong to the present b; otherwise each row computes its
    // own.
    const bool current = IndexIsCurrent();
    for (int t = 0; t < n; ++t) {
        const double u = current ? index[static_cast<size_t>(t)] : IndexAt(data_, b, t);
        const bool one = data_.y[static_cast<size_t>(t)] == 1.0;
        if (kind == IndexDistributionKind::kLogistic) {
            // lambda = y - p and minus the second derivative p (1 - p).
            double p = 0.0;
            if (current) {
                p = probability[static_cast<size_t>(t)];
            } else {
                const double e = std::exp(-std::fabs(u));
                p = u >= 0 ? 1.0 / (1.0 + e) : e / (1.0 + e);
            }
            const double lambda = (one ? 1.0 : 0.0) - p;
            AddRow(m, data_, t, lambda, second ? p * (1.0 - p) : lambda * lambda);
            if (scores)
                for (int j = 0; j < k; ++j)
                    (*scores)[static_cast<size_t>(j + 1)][static_cast<size_t>(t)] = lambda * data_.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
            continue;
        }
        const double s = one ? 1.0 : -1.0;
        // Evaluated afresh instead of as 1 - probability for y = 0, since that difference would
        // lose the digits of a small tail.
        const double observed = one ? IndexUpperTail(kind, -u) : IndexCdf(kind, -u);
        if (!(observed > 0.0)) return Fail(t);
        // lambda: the derivative of the contribution in the index.
        const double lambda = s * IndexDensity(kind, -u) / observed;
        // Minus the second derivative of ln P is lambda^2 - P''/P. P is 1 - F(-u) for y = 1 and
        // F(-u) for y = 0, so P'' is -s f'(-u), which turns the second term into a plus. For the
        // normal at u = 0 and y = 1, lambda is 0.7979, f' is 0 and w is 0.6366.
        const double w = second ? lambda * lambda + s * IndexDensityDerivative(kind, -u) / observed : lambda * lambda;
        AddRow(m, data_, t, lambda, w);
        if (scores)
            for (int j = 0; j < k; ++j)
                (*scores)[static_cast<size_t>(j + 1)][static_cast<size_t>(t)] = lambda * data_.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
    }
    return true;
}

std::vector<double> BinaryChoiceModel::Residuals(int kind) {
    // Run for its side effect: it refreshes index and probability at the present parameters, and
    // the loop below reads both.
    LogLikelihood();
    if (ErrorPending()) ClearError();
    const IndexDistributionKind distribution = IndexDistributionOfMethod(fine_);
    std::vector<double> e(static_cast<size_t>(data_.n), NA);
    for (int t = 0; t < data_.n; ++t) {
        const size_t u = static_cast<size_t>(t);
        // v is the variance of a 0/1 outcome. It is 0 when p has rounded to 0 or 1, and the scaled
        // residuals are then NA.
        const double p = probability[u], r = data_.y[u] - p, v = p * (1.0 - p);
        // Kind 0 is y - p, kind 2 the score in the index, and the rest the standardized residual.
        // With p = 0.8 and y = 1 the last is 0.2 / sqrt(0.16) = 0.5. For the logistic the density
        // equals v, so kind 2 agrees with kind 0.
        if (kind == 0) e[u] = r;
        else if (kind == 2) e[u] = v > 0 ? IndexDensity(distribution, -index[u]) * r / v : NA;
        else e[u] = v > 0 ? r / std::sqrt(v) : NA;
    }
    return e;
}

double BinaryRestrictedLogLikelihood(double n0, double n1) {
    const double n = n0 + n1, share = n1 / n;
    // The guards drop the term of an outcome that does not occur, as 0 * ln 0 would be NaN. For n0
    // = 4 and n1 = 6 the result is 6 ln 0.6 + 4 ln 0.4 = -6.730.
    return (n1 > 0 ? n1 * std::log(share) : 0.0) + (n0 > 0 ? n0 * std::log(1.0 - share) : 0.0);
}

// Replaces the two probit score functions by straight lines in the index, which makes the
// first-order conditions linear in b and solvable in one step. Both outcomes must occur, since a
// share of 0 leaves b0 undefined. b must already hold at least k elements.
bool BinaryStartingValues(const ChoiceData& data, std::vector<double>& b) {
    const int n = data.n, k = data.K();
    double n1 = 0.0;
    for (double y : data.y) n1 += y == 1.0 ? 1.0 : 0.0;
    const double n0 = n - n1;
    // b0 = Phi^-1(n1 / n) by the rational approximation of the normal
    // quantile (abs. error below 3e-3), exactly 0 at one half.
    auto approximate = [](double q) {
        // Gives the positive point whose upper tail is q, and is meant for q below one half. The
        // caller supplies the sign.
        const double t = std::sqrt(-2.0 * std::log(q));
        return t - (2.30753 + 0.27061 * t) / (1.0 + 0.99229 * t + 0.04481 * t * t);
    };
    const double share0 = n0 / n;
    // With 30% zeros, b0 = approximate(0.3) = 0.52; with 70% zeros it is the same number negated.
    const double b0 = share0 < 0.5 ? approximate(share0) : share0 > 0.5 ? -approximate(n1 / n) : 0.0;
    // Weighted least squares of G(c) = -phi/(1 - Phi) and E(c) = phi/Phi on
    // c over 21 points around b0, weighted by the normal density.
    double sw = 0, sc = 0, scc = 0, sg = 0, sgc = 0, se = 0, sec = 0;
    for (int i = 1; i <= 21; ++i) {
        // c runs from b0 - 2 to b0 + 2 in steps of 0.2.
        const double a = 0.2 * (i - 11), c = b0 + a, w = 0.39894226 * std::exp(-a * a / 2);
        const double phi = NormalDensity(c);
        // g and e are the derivatives of ln(1 - Phi(c)) and ln Phi(c), the scores of a row with y
        // = 0 and y = 1.
        const double g = -phi / NormalCdf(c, 1), e = phi / NormalCdf(c, 0);
        sw += w, sc += w * c, scc += w * c * c, sg += w * g, sgc += w * g * c, se += w * e, sec += w * e * c;
    }
    const double det = sw * scc - sc * sc;
    // Both score functions fall as c rises, so alpha1 and gamma1 are negative and the weights
    // passed to AddRow below are positive. The Cholesky factorization depends on that.
    const double alpha1 = (sw * sgc - sc * sg) / det, alpha0 = (sg - alpha1 * sc) / sw;
    const double gamma1 = (sw * sec - sc * se) / det, gamma0 = (se - gamma1 * sc) / sw;
    // The border of the cross products collects the right-hand side.
    BorderedMatrix a;
    a.Resize(k + 1);
    a.Fill(0.0);
    for (int t = 0; t < n; ++t) {
        const bool one = data.y[static_cast<size_t>(t)] == 1.0;
        // Setting the sum of x (intercept + slope x'b) to zero gives the sum of -slope x x' times
        // b on the left and the sum of intercept x on the right.
        AddRow(a, data, t, one ? gamma0 : alpha0, one ? -gamma1 : -alpha1);
    }
    std::vector<double> rhs(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) rhs[static_cast<size_t>(i)] = a(i + 1, 0);
    // Fails when the regressors are collinear, and b then keeps what it held. The range starts at
    // 1 to leave out the border.
    if (!FactorCholesky(a, 1, k, 1e-11)) return false;
    SolveWithCholeskyFactor(a, 1, k, rhs.data());
    for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = rhs[static_cast<size_t>(j)];
    return true;
}

// --- count models -----------------------------------------------------------------------------

double CountModel::Dispersion() const {
    // The estimated dispersion is stored as its logarithm in the last parameter, so it stays
    // positive whatever step the optimiser takes. Otherwise the fixed parameter_ is returned.
    if (fine_ == kMethodCountNegativeBinomial) return std::exp(b.back());
    return parameter_;
}

double CountModel::LogLikelihood() {
    const int n = data_.n;
    index.resize(static_cast<size_t>(n));
    // r is the inverse dispersion. Both are 0 for the methods without a dispersion, whose branches
    // do not read them.
    const double eta2 = fine_ == kMethodCountNegativeBinomial || fine_ == kMethodCountNegativeBinomialQml ? Dispersion() : 0.0, r = eta2 > 0 ? 1.0 / eta2 : 0.0;
    const double logEta2 = eta2 > 0 ? std::log(eta2) : 0.0;
    const double sigma2 = parameter_;
    CompensatedSum sum;
    for (int t = 0; t < n; ++t) {
        const double u = IndexAt(data_, b, t), y = data_.y[static_cast<size_t>(t)], m = std::exp(u);
        index[static_cast<size_t>(t)] = u;
        double l;
        switch (fine_) {
            // ln y! is left out here and subtracted once for all rows after the loop.
            case kMethodCountPoisson: l = y * u - m; break;
            case kMethodCountExponential: l = -u - y / m; break;
            case kMethodCountNormal: l = -kHalfLogTwoPi - 0.5 * std::log(sigma2) - (y - m) * (y - m) / (2 * sigma2); break;
            default: {
                // 34 and 37: the gamma terms vanish for eta^2 = 1 in QML.
                const double gammaTerms =
                    fine_ == kMethodCountNegativeBinomialQml && eta2 == 1.0 ? 0.0 : GammaDifferencesOf(y, r, false).logGamma - LogFactorialOf(y);
                // With eta^2 = 0.5, a mean of 2 and y = 0, r is 2, the gamma terms are 0 and the
                // row adds -2 ln 2 = -1.386.
                l = gammaTerms + y * (logEta2 + u) - (y + r) * std::log1p(eta2 * m);
                break;
            }
        }
        if (IsMissing(l)) {
            MarkEvaluated(false);
            Fail(t);
            return NA;
        }
        sum.Add(l);
    }
    MarkEvaluated(true);
    if (fine_ == kMethodCountPoisson) {
        // The sum of ln y! does not move with the parameters: once.
        if (IsMissing(logFactorialSum_)) {
            // Computed at the first evaluation and kept, so data_.y must not change during the
            // life of the model.
            logFactorialSum_ = 0.0;
            for (double y : data_.y) logFactorialSum_ += LogFactorialOf(y);
        }
        sum.Add(-logFactorialSum_);
    }
    return sum.Value();
}

bool CountModel::Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) {
    const int n = data_.n, k = data_.K(), p = static_cast<int>(b.size());
    m.Resize(p + 1);
    m.Fill(0.0);
    StartScores(scores, p + 1, n);
    const double eta2 = fine_ == kMethodCountNegativeBinomial || fine_ == kMethodCountNegativeBinomialQml ? Dispersion() : 0.0, r = eta2 > 0 ? 1.0 / eta2 : 0.0;
    std::vector<double>& v = m.Values();
    const bool current = IndexIsCurrent();
    for (int t = 0; t < n; ++t) {
        const double u = current ? index[static_cast<size_t>(t)] : IndexAt(data_, b, t), y = data_.y[static_cast<size_t>(t)], mean = std::exp(u);
        double g, a;
        switch (fine_) {
            case kMethodCountPoisson: g = y - mean, a = mean; break;
            case kMethodCountExponential: g = (y - mean) / mean, a = y / mean; break;
            case kMethodCountNormal: g = mean * (y - mean), a = mean * (2 * mean - y); break;
            default: {
                const double q = 1.0 + eta2 * mean;
                // The derivative of (y - mean)/q in the index is -mean(1 + eta2 y)/q^2, as the
                // terms in eta2 mean cancel; a is its negative.
                g = (y - mean) / q, a = mean * (1.0 + eta2 * y) / (q * q);
                break;
            }
        }
        // For the outer product of the scores the curvature is replaced by the squared score.
        if (!second) a = g * g;
        // The other methods have no parameter beyond the regression coefficients, so AddRow covers
        // their whole matrix.
        if (fine_ != kMethodCountNegativeBinomial) {
            AddRow(m, data_, t, g, a);
            if (scores)
                for (int j = 0; j < k; ++j)
                    (*scores)[static_cast<size_t>(j + 1)][static_cast<size_t>(t)] = g * data_.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
            continue;
        }
        // The negative binomial with its dispersion c = ln eta^2 as the
        // last parameter.
        const double q = 1.0 + eta2 * mean;
        const GammaDifferences d = GammaDifferencesOf(y, r, true);
        const double D = d.digamma - std::log1p(eta2 * mean);
        // Raising c lowers r, as dr/dc = -r, which gives -r D. The remaining terms, y - (y + r)
        // eta2 mean / q, reduce to (y - mean)/q, which is g.
        const double gc = -r * D + g;
        // Minus the derivative of g in c: only q depends on c, with derivative eta2 mean.
        const double cross = eta2 * mean * (y - mean) / (q * q);
        // Minus d2 l / dc2, with d.trigamma = psi'(y + r) - psi'(r).
        const double cc = cross - r * D - r * (r * d.trigamma + eta2 * mean / q);
        AddRow(m, data_, t, g, a);
        // Start of the packed row of the dispersion. With two regressors p is 3 and last is 6: the
        // gradient goes to 6, the cross terms to 7 and 8 and the diagonal to 9.
        const size_t last = static_cast<size_t>(p) * static_cast<size_t>(p + 1) / 2;
        v[last] += gc;
        for (int j = 0; j < k; ++j) {
            const double xj = data_.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
            v[last + 1 + static_cast<size_t>(j)] += second ? cross * xj : g * xj * gc;
        }
        v[last + static_cast<size_t>(p)] += second ? cc : gc * gc;
        if (scores) {
            for (int j = 0; j < k; ++j)
                (*scores)[static_cast<size_t>(j + 1)][static_cast<size_t>(t)] = g * data_.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
            (*scores)[static_cast<size_t>(p)][static_cast<size_t>(t)] = gc;
        }
    }
    return true;
}

std::vector<double> CountModel::Residuals(int kind) {
    // Evaluated to bring index up to date with b before the means are taken from it.
    LogLikelihood();
    if (ErrorPending()) ClearError();
    const double eta2 = fine_ == kMethodCountNegativeBinomial || fine_ == kMethodCountNegativeBinomialQml ? Dispersion() : 0.0;
    std::vector<double> e(static_cast<size_t>(data_.n), NA);
    for (int t = 0; t < data_.n; ++t) {
        const size_t u = static_cast<size_t>(t);
        const double mean = std::exp(index[u]), r = data_.y[u] - mean;
        if (kind == 0) {
            e[u] = r;
        } else if (kind == 2) {
            // The weight turns y - mean into the same score in the index that Information calls g.
            const double weight = fine_ == kMethodCountPoisson ? 1.0 : fine_ == kMethodCountExponential ? 1.0 / mean : fine_ == kMethodCountNormal ? mean : 1.0 / (1.0 + eta2 * mean);
            e[u] = weight * r;
        } else {
            // The variance each method implies. For the negative binomial with eta2 = 0.5 and a
            // mean of 2 it is 4, so y = 6 has a standardized residual of 4 / 2 = 2.
            const double variance = fine_ == kMethodCountPoisson ? mean : fine_ == kMethodCountExponential ? mean * mean : fine_ == kMethodCountNormal ? parameter_ : mean * (1.0 + eta2 * mean);
            e[u] = variance > 0 ? r / std::sqrt(variance) : NA;
        }
    }
    return e;
}

double CountRestrictedLogLikelihood(const ChoiceData& data, int fine, double parameter) {
    const int n = data.n;
    double mean = 0.0;
    for (double y : data.y) mean += y;
    // With a constant alone the fitted mean is the sample mean, so no iteration is needed. It must
    // be positive for the branches that take its logarithm.
    mean /= n;
    double sum = 0.0;
    switch (fine) {
        // The negative binomial with estimated dispersion is compared with the constant-only
        // Poisson, so its restriction covers the dispersion as well as the slopes.
        case kMethodCountPoisson: case kMethodCountNegativeBinomial:
            for (double y : data.y) sum += y * std::log(mean) - mean - LogFactorialOf(y);
            return sum;
        case kMethodCountExponential:
            for (double y : data.y) sum += y / mean;
            return -n * std::log(mean) - sum;
        case kMethodCountNormal:
            for (double y : data.y) sum += (y - mean) * (y - mean);
            return n * (-kHalfLogTwoPi - 0.5 * std::log(parameter)) - sum / (2 * parameter);
        default: {
            const double eta2 = parameter, r = 1.0 / eta2;
            for (double y : data.y) {
                sum += y * std::log(mean * eta2) - (y + r) * std::log1p(mean * eta2);
                // The gamma terms are left out at eta2 = 1 exactly as in
                // CountModel::LogLikelihood; keeping them in one place alone would shift the
                // difference of the two likelihoods by a constant.
                if (eta2 != 1.0) sum += GammaDifferencesOf(y, r, false).logGamma - LogFactorialOf(y);
            }
            return sum;
        }
    }
}

// --- ordered choice ---------------------------------------------------------------------------

bool OrderedChoiceModel::LimitsAscending() const {
    // The limits follow the k coefficients in b. Each must exceed the one before by more than
    // 1e-8, or the category between them would have next to no probability; a single limit passes.
    const size_t k = static_cast<size_t>(data_.K());
    for (size_t j = k + 1; j < b.size(); ++j)
        if (!(b[j] > b[j - 1] + 1e-8)) return false;
    return true;
}

double OrderedChoiceModel::CategoryProbability(int t, int j) const {
    // Reads index[t], so the caller must have filled it for the present b. Categories j run from 1
    // to m_, and the upper limit of category j is b[k + j - 1].
    const IndexDistributionKind kind = IndexDistributionOfMethod(fine_);
    const size_t k = static_cast<size_t>(data_.K());
    const double u = index[static_cast<size_t>(t)];
    // The upper tail of the lower limit where the index lies far above it
    // keeps the digits of the top categories.
    if (j == m_) return IndexUpperTail(kind, b[k + static_cast<size_t>(m_ - 2)] - u);
    const double upper = IndexCdf(kind, b[k + static_cast<size_t>(j - 1)] - u);
    const double lower = j > 1 ? IndexCdf(kind, b[k + static_cast<size_t>(j - 2)] - u) : 0.0;
    // When both limits lie far to the right their distribution functions round to 1 and the
    // difference to 0. At 9 and 10 under the normal, the upper tails still give about 1e-19.
    if (upper > 0.5 && j > 1)
        return IndexUpperTail(kind, b[k + static_cast<size_t>(j - 2)] - u) - IndexUpperTail(kind, b[k + static_cast<size_t>(j - 1)] - u);
    return upper - lower;
}

double OrderedChoiceModel::LogLikelihood() {
    const int n = data_.n;
    index.resize(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) index[static_cast<size_t>(t)] = IndexAt(data_, b, t);
    // Limits out of order give the lowest finite double with no error set, so the optimiser sees a
    // very bad point rather than a failure. A zero probability below does raise the error.
    if (!LimitsAscending()) return -1.7976931348623157e+308;
    CompensatedSum sum;
    for (int t = 0; t < n; ++t) {
        const double p = CategoryProbability(t, category_[static_cast<size_t>(t)]);
        if (!(p > 0.0)) {
            Fail(t);
            return NA;
        }
        sum.Add(std::log(p));
    }
    return sum.Value();
}

bool OrderedChoiceModel::Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) {
    const IndexDistributionKind kind = IndexDistributionOfMethod(fine_);
    const int n = data_.n, k = data_.K(), p = static_cast<int>(b.size());
    m.Resize(p + 1);
    m.Fill(0.0);
    StartScores(scores, p + 1, n);
    index.resize(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        const double u = IndexAt(data_, b, t);
        // Must be stored before CategoryProbability, which reads it.
        index[static_cast<size_t>(t)] = u;
        const int j = category_[static_cast<size_t>(t)];
        const double P = CategoryProbability(t, j);
        if (!(P > 0.0)) return Fail(t);
        // A = f(g_j - u) (0 in the top category), B = f(g_{j-1} - u) (0 in
        // the bottom one), with their derivatives; the probability moves by
        // -(A - B) in the index, A in g_j and -B in g_{j-1}.
        const int upper = j < m_ ? k + j - 1 : -1, lower = j > 1 ? k + j - 2 : -1;
        const double A = upper >= 0 ? IndexDensity(kind, b[static_cast<size_t>(upper)] - u) : 0.0;
        const double B = lower >= 0 ? IndexDensity(kind, b[static_cast<size_t>(lower)] - u) : 0.0;
        const double Ad = upper >= 0 ? IndexDensityDerivative(kind, b[static_cast<size_t>(upper)] - u) : 0.0;
        const double Bd = lower >= 0 ? IndexDensityDerivative(kind, b[static_cast<size_t>(lower)] - u) : 0.0;
        // The three scores add up to zero: moving the index and both limits by the same amount
        // leaves the probability unchanged. A constant among the regressors could therefore not be
        // told apart from the limits.
        const double gi = -(A - B) / P, gu = A / P, gl = -B / P;
        // Minus the second derivatives of ln P: g g' - (d2 P)/P.
        const double wii = second ? gi * gi - (Ad - Bd) / P : gi * gi;
        const double wiu = second ? gi * gu + Ad / P : gi * gu;
        const double wil = second ? gi * gl - Bd / P : gi * gl;
        const double wuu = second ? gu * gu - Ad / P : gu * gu;
        const double wll = second ? gl * gl + Bd / P : gl * gl;
        // No term of the probability contains both limits, so its cross derivative is zero and the
        // product of the scores serves both cases.
        const double wul = gu * gl;
        AddRow(m, data_, t, gi, wii);
        // Parameter c has matrix row c + 1. The limits come after the regressors, so each write
        // stays in the stored lower triangle; the same holds for the pair below, as upper is lower
        // + 1.
        auto limitRow = [&](int c, double g, double w, double wi) {
            m(c + 1, 0) += g;
            m(c + 1, c + 1) += w;
            for (int i = 0; i < k; ++i) m(c + 1, i + 1) += wi * data_.x[static_cast<size_t>(i)][static_cast<size_t>(t)];
        };
        if (upper >= 0) limitRow(upper, gu, wuu, wiu);
        if (lower >= 0) limitRow(lower, gl, wll, wil);
        if (upper >= 0 && lower >= 0) m(upper + 1, lower + 1) += wul;
        if (scores) {
            for (int i = 0; i < k; ++i)
                (*scores)[static_cast<size_t>(i + 1)][static_cast<size_t>(t)] = gi * data_.x[static_cast<size_t>(i)][static_cast<size_t>(t)];
            if (upper >= 0) (*scores)[static_cast<size_t>(upper + 1)][static_cast<size_t>(t)] = gu;
            if (lower >= 0) (*scores)[static_cast<size_t>(lower + 1)][static_cast<size_t>(t)] = gl;
        }
    }
    return true;
}

// The generalized residual of an ordered model is d ln P / d(x'b) =
// (f(g_{j-1} - u) - f(g_j - u)) / P: negative in the bottom category and
// positive in the top one, with the sign the binary and count residuals
// have (a larger index makes a higher category likelier); every kind asked
// for gives it.
std::vector<double> OrderedChoiceModel::Residuals(int /*kind*/) {
    const IndexDistributionKind kind = IndexDistributionOfMethod(fine_);
    const int n = data_.n, k = data_.K();
    std::vector<double> e(static_cast<size_t>(n), NA);
    index.resize(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) index[static_cast<size_t>(t)] = IndexAt(data_, b, t);
    for (int t = 0; t < n; ++t) {
        const int j = category_[static_cast<size_t>(t)];
        const double u = index[static_cast<size_t>(t)], P = CategoryProbability(t, j);
        const double A = j < m_ ? IndexDensity(kind, b[static_cast<size_t>(k + j - 1)] - u) : 0.0;
        const double B = j > 1 ? IndexDensity(kind, b[static_cast<size_t>(k + j - 2)] - u) : 0.0;
        // A probability of zero gives NA for this row and raises no error, unlike Information.
        e[static_cast<size_t>(t)] = P > 0 ? (B - A) / P : NA;
    }
    return e;
}

// Limits without regressors can reproduce the observed shares exactly, whatever the distribution,
// so the counts are enough. Counts of 2, 3 and 5 give 2 ln 0.2 + 3 ln 0.3 + 5 ln 0.5 = -10.30; an
// empty category adds nothing.
double OrderedRestrictedLogLikelihood(const std::vector<int>& counts) {
    double n = 0.0, sum = 0.0;
    for (int c : counts) n += c;
    for (int c : counts)
        if (c > 0) sum += c * std::log(c / n);
    return sum;
}

std::vector<double> InvertInformation(const BorderedMatrix& m, int p) {
    // The factorization works on a copy, so the caller's matrix, with the gradient in its border,
    // stays intact.
    BorderedMatrix factor = m;
    // An empty vector tells the caller that the matrix is not numerically positive definite.
    if (!FactorCholesky(factor, 1, p, 1e-11)) return {};
    std::vector<double> inverse(static_cast<size_t>(p) * static_cast<size_t>(p)), x(static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) {
        std::fill(x.begin(), x.end(), 0.0);
        // Solving against the unit vector j yields column j of the inverse.
        x[static_cast<size_t>(j)] = 1.0;
        SolveWithCholeskyFactor(factor, 1, p, x.data());
        for (int i = 0; i < p; ++i) inverse[static_cast<size_t>(i * p + j)] = x[static_cast<size_t>(i)];
    }
    return inverse;
}
