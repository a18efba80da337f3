// The diagonal VECH and constant-correlation evaluation workspaces.
#include "estimation/system/arch/variance_workspaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "estimation/system/arch/arch_densities.h"
#include "matrix/dense/dense_views.h"

namespace {

// Evaluates log likelihoods and their derivatives, observation by observation, for the diagonal
// VECH and constant-correlation models. A history column holds one period's residuals, their
// squares or products, the variances, and the variances' derivatives by parameter and by mean.
// Prime fills the presample columns; each evaluation then advances one column, builds the
// variances from the lagged ones and chains the density's derivatives through the stored rows.
// Observations must come in time order, and after a non-finite density the workspace stays stopped
// until the next Prime. For one normal equation, two whole-sample loops replace the columns with a
// ring.
constexpr int kCapacity = 10;

// Lower triangle stored column by column. For n = 3, (0,0), (1,0), (2,0), (1,1), (2,1), (2,2) map
// to 0 to 5. With i < j the formula lands on another element's place, so callers order the indices
// first.
inline int PackedIndex(int n, int i, int j) { return j * n - j * (j + 1) / 2 + i; }  // i >= j

// The density of e given the packed covariance h (both overwritten with
// the derivatives when asked); with t errors nu is the next parameter and
// the nu derivative includes the chain through s = (nu - 2)/nu.
double Density(double* e, double* h, int n, bool studentT, double nu, bool derivatives, double* dnu) {
    // One normal equation, as the general density would dispatch it.
    if (!studentT && n == 1) return NormalLogDensity1(e, h, derivatives, true);
    // The vector and matrix are views of the caller's arrays, which is how the derivatives come
    // back in e and h.
    RealVector ev;
    ev.data = e;
    ev.length = n;
    PackedSymMatrix hm;
    hm.data = h;
    hm.order = n;
    if (!studentT) return MVNormalLogDensity(ev, hm, derivatives, true, 1e-12);
    double v = nu, s = (nu - 2) / nu;
    const double value = MVStudentTLogDensity(ev, hm, &v, &s, derivatives, true, 1e-12);
    // After the call v and s hold the derivatives by nu and by s instead of their values. Since
    // ds/dnu = 2/nu^2, at nu = 4 the s derivative enters with weight 0.125.
    if (derivatives && dnu) *dnu = v + 2 / (nu * nu) * s;
    return value;
}

}  // namespace

// --- diagonal VECH ------------------------------------------------------------------------

VechWorkspace::VechWorkspace(int n, int archOrder, int garchOrder, bool studentT)
    : n_(n), p_(archOrder), q_(garchOrder), m_(n * (n + 1) / 2), P_(std::max(archOrder, garchOrder)),
      rows_(n + m_ * (archOrder + garchOrder + 5)), t_(studentT) {
    history_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(P_ + kCapacity), 0.0);
    h_.resize(static_cast<size_t>(m_));
    e_.resize(static_cast<size_t>(n_));
}

// Starts a pass, and has to be called before each new run over the sample. The presample
// covariance q stands in for both the lagged residual products and the lagged variances. A null u
// leaves the lagged residuals and the mean-shift blocks at zero.
void VechWorkspace::Prime(const double* q, const double* u) {
    meanBlocks_ = u != nullptr;
    // Zero is also the right start for the parameter derivative rows, because the presample values
    // do not depend on the parameters.
    std::fill(history_.begin(), history_.end(), 0.0);
    const int meanFirst = n_ + m_ * (3 + p_ + q_);
    for (int c = 0; c < P_; ++c) {
        double* column = Column(c);
        for (int i = 0; i < n_; ++i) column[i] = u ? u[i] : 0.0;
        for (int j = 0; j < m_; ++j) column[n_ + j] = column[n_ + m_ + j] = q[j];
        if (!u) continue;
        for (int b = 0; b < n_; ++b)
            for (int a = b; a < n_; ++a) {
                // Element (a, b) of the lower packed order; the blocks hold
                // the derivatives through e_b (first) and e_a (second).
                const int j = PackedIndex(n_, a, b);
                // Raising the mean of equation b lowers e_b by the same amount, so the product e_a
                // * e_b changes at the rate -e_a; the second block does the same for the mean of
                // a.
                column[meanFirst + j] = -u[a];
                column[meanFirst + m_ + j] = -u[b];
            }
    }
    // The first Advance then lands on counter 0, the column just after the P_ presample ones.
    counter_ = -1;
    failed_ = false;
}

// Moves to the next free column. When all kCapacity working columns are used, the newest P_
// columns, kCapacity to kCapacity + P_ - 1, move to the front and become the lags again, so
// copying happens once in ten steps. The regions overlap when P_ exceeds kCapacity, hence memmove.
void VechWorkspace::Advance() {
    if (++counter_ == kCapacity) {
        std::memmove(history_.data(), Column(kCapacity), sizeof(double) * static_cast<size_t>(rows_) * static_cast<size_t>(P_));
        counter_ = 0;
    }
}

double VechWorkspace::LogLikelihood(const double* e, const double* internal) {
    return Derivatives(e, internal, nullptr, nullptr);
}

// One equation: the general step below with every packed loop of length
// one written out (rows: e, e^2, h, the 1 + p + q parameter groups, the two
// mean-shift blocks), the same operations in the same order.
double VechWorkspace::ScalarStep(double e, const double* internal, double* gradient, double* meanShift) {
    const int now = P_ + counter_;
    double* x = Column(now);
    const int groups = 1 + p_ + q_, meanRow = 3 + groups;
    x[0] = e;
    x[1] = e * e;
    // The sum is built in long double and rounded to double once, when stored. With parameters
    // 0.1, 0.2, 0.7 and a lagged square and variance of 1, h is 1.0.
    long double h = internal[0];
    for (int k = 1; k <= p_; ++k) h += static_cast<long double>(internal[k]) * Column(now - k)[1];
    for (int k = 1; k <= q_; ++k) h += static_cast<long double>(internal[p_ + k]) * Column(now - k)[2];
    x[2] = static_cast<double>(h);
    if (gradient) {
        x[3] = 1.0;
        for (int k = 1; k <= p_; ++k) x[3 + k] = Column(now - k)[1];
        for (int k = 1; k <= q_; ++k) x[3 + p_ + k] = Column(now - k)[2];
        if (meanShift) {
            // Both blocks belong to the same equation here, so they are equal, and together they
            // give the derivative -2e of a squared residual.
            x[meanRow] = x[meanRow + 1] = 0.0;
            for (int k = 1; k <= p_; ++k) {
                const double lagged = Column(now - k)[0];
                x[meanRow] -= internal[k] * lagged;
                x[meanRow + 1] -= internal[k] * lagged;
            }
        }
        const int last = 3 + groups + (meanShift ? 2 : 0);
        // A variance also depends on the parameters through its own lags, so each derivative row
        // adds beta times its lagged value. With beta = 0.7 the constant's row starts at 1 and is
        // 1.7 one observation later.
        for (int k = 1; k <= q_; ++k) {
            const double* lag = Column(now - k);
            const double beta = internal[p_ + k];
            for (int r = 3; r < last; ++r) x[r] += beta * lag[r];
        }
    }
    // The density overwrites its arguments, so it gets copies; x[2] must stay a variance for the
    // next observations.
    double hv = x[2], ev = e, dnu = 0;
    const double value = Density(&ev, &hv, 1, t_, t_ ? internal[groups] : 0.0, gradient != nullptr, &dnu);
    if (!std::isfinite(value)) {
        // The gradient and mean shift are left unwritten on this path, so callers must test the
        // returned value before reading them.
        failed_ = true;
        return value;
    }
    if (gradient) {
        for (int g = 0; g < groups; ++g) gradient[g] = hv * x[3 + g];
        if (t_) gradient[groups] = dnu;
        if (meanShift) {
            // The residual falls as the mean rises, hence the minus sign; the next two terms add
            // the effect of earlier residuals through the variance.
            meanShift[0] = -ev;
            meanShift[0] += hv * x[meanRow];
            meanShift[0] += hv * x[meanRow + 1];
        }
    }
    return value;
}

// Needs a freshly primed workspace with one equation and normal errors. It reads the presample
// columns but writes no history, keeping only lagged squares and variances. Sixteen slots are
// enough while P_ is at most 15, since lag k then never shares a slot with the current
// observation.
long double VechWorkspace::NormalScalarPass(const double* e, int t, const double* internal, double* perObservation) {
    // The lagged squares and variances in two rings (slot (start + k) & 15
    // holds lag k), read from the primed presample columns.
    constexpr int kRing = 16;
    if (P_ >= kRing) {
        // Orders are below 10; anything longer takes the steps one by one.
        long double total = 0;
        for (int at = 0; at < t; ++at) {
            const double value = LogLikelihood(e + at, internal);
            if (perObservation) perObservation[at] = value;
            total += value;
        }
        // The pass has used up the workspace: until Prime is called again, further evaluations
        // return 0.0.
        failed_ = true;
        return total;
    }
    double squares[kRing], variances[kRing];
    for (int k = 1; k <= P_; ++k) {
        squares[k] = Column(P_ - k)[1];
        variances[k] = Column(P_ - k)[2];
    }
    const double* alpha = internal + 1;
    const double* beta = internal + 1 + p_;
    int start = 0;
    long double sum = 0;
    for (int at = 0; at < t && !failed_; ++at) {
        long double h = internal[0];
        for (int k = 1; k <= p_; ++k) h += static_cast<long double>(alpha[k - 1]) * squares[(start + k) & (kRing - 1)];
        for (int k = 1; k <= q_; ++k) h += static_cast<long double>(beta[k - 1]) * variances[(start + k) & (kRing - 1)];
        double hv = static_cast<double>(h), ev = e[at];
        // Derivatives are not requested, so hv still holds the variance when it is stored as a lag
        // below.
        const double value = NormalLogDensity1(&ev, &hv, false, true);
        if (!std::isfinite(value)) failed_ = true;
        if (perObservation) perObservation[at] = value;
        sum += value;
        // Lag 1 of the next observation is this one.
        start = (start - 1) & (kRing - 1);
        squares[(start + 1) & (kRing - 1)] = e[at] * e[at];
        variances[(start + 1) & (kRing - 1)] = hv;
        // The failing value itself stays in perObservation and in the sum; the observations after
        // it count as 0.0, as they would step by step.
        if (failed_ && perObservation)
            for (int rest = at + 1; rest < t; ++rest) perObservation[rest] = 0.0;
    }
    failed_ = true;
    return sum;
}

// Writes the score of parameter g at observation at into rows[g][at], and the mean-shift score
// into mean when given. Like the likelihood pass it needs a fresh Prime, with u when mean scores
// are wanted, and leaves the workspace stopped.
void VechWorkspace::NormalScalarScores(const double* e, int t, const double* internal, double* const* rows, double* mean) {
    const int groups = 1 + p_ + q_, meanRow = 3 + groups;
    constexpr int kRing = 16;
    if (P_ >= kRing) {
        std::vector<double> gradient(static_cast<size_t>(groups));
        for (int at = 0; at < t; ++at) {
            double shift = 0.0;
            const double value = Derivatives(e + at, internal, gradient.data(), mean ? &shift : nullptr);
            // After a failure Derivatives returns 0.0 and leaves the gradient as it was, so a
            // value of exactly 0.0 is treated as having no score.
            const bool none = !std::isfinite(value) || value == 0.0;
            for (int g = 0; g < groups; ++g) rows[g][at] = none ? 0.0 : gradient[static_cast<size_t>(g)];
            if (mean) mean[at] = none ? 0.0 : shift;
        }
        failed_ = true;
        return;
    }
    // Whole history columns in a ring: slot (start + k) & 15 holds lag k,
    // the presample ones copied from the primed columns.
    ring_.assign(static_cast<size_t>(kRing) * static_cast<size_t>(rows_), 0.0);
    auto slot = [&](int s) { return ring_.data() + static_cast<size_t>(s & (kRing - 1)) * static_cast<size_t>(rows_); };
    for (int k = 1; k <= P_; ++k) std::memcpy(slot(k), Column(P_ - k), sizeof(double) * static_cast<size_t>(rows_));
    const int last = 3 + groups + (mean ? 2 : 0);
    int start = 0;
    bool failed = false;
    // The ring moves in the loop header, so an observation skipped by continue still becomes lag 1
    // of the next.
    for (int at = 0; at < t; ++at, start = (start - 1) & (kRing - 1)) {
        if (failed) {
            for (int g = 0; g < groups; ++g) rows[g][at] = 0.0;
            if (mean) mean[at] = 0.0;
            continue;
        }
        // This slot last held lag 16, which no order in this branch reaches, so it can be
        // overwritten.
        double* x = slot(start);
        // The columns of lags 1 .. P, found once for the observation.
        const double* lags[kRing];
        for (int k = 1; k <= P_; ++k) lags[k] = slot(start + k);
        const double ev0 = e[at];
        x[0] = ev0;
        x[1] = ev0 * ev0;
        long double h = internal[0];
        for (int k = 1; k <= p_; ++k) h += static_cast<long double>(internal[k]) * lags[k][1];
        for (int k = 1; k <= q_; ++k) h += static_cast<long double>(internal[p_ + k]) * lags[k][2];
        x[2] = static_cast<double>(h);
        x[3] = 1.0;
        for (int k = 1; k <= p_; ++k) x[3 + k] = lags[k][1];
        for (int k = 1; k <= q_; ++k) x[3 + p_ + k] = lags[k][2];
        if (mean) {
            x[meanRow] = x[meanRow + 1] = 0.0;
            for (int k = 1; k <= p_; ++k) {
                const double lagged = lags[k][0];
                x[meanRow] -= internal[k] * lagged;
                x[meanRow + 1] -= internal[k] * lagged;
            }
        }
        for (int k = 1; k <= q_; ++k) {
            const double* lag = lags[k];
            const double beta = internal[p_ + k];
            for (int r = 3; r < last; ++r) x[r] += beta * lag[r];
        }
        double hv = x[2], ev = ev0;
        const double value = NormalLogDensity1(&ev, &hv, true, true);
        if (!std::isfinite(value)) failed = true;
        // A log density of exactly 0.0 gets zero scores, matching the step-by-step branch, but
        // does not stop the pass.
        if (failed || value == 0.0) {
            for (int g = 0; g < groups; ++g) rows[g][at] = 0.0;
            if (mean) mean[at] = 0.0;
            continue;
        }
        for (int g = 0; g < groups; ++g) rows[g][at] = hv * x[3 + g];
        if (mean) {
            double shift = -ev;
            shift += hv * x[meanRow];
            shift += hv * x[meanRow + 1];
            mean[at] = shift;
        }
    }
    failed_ = true;
}

// Serves as the likelihood too, when gradient is null; the mean shift is then not computed either.
// Parameters come in blocks of m_: constants, ARCH lags, GARCH lags, then nu with t errors. For n
// = 2 and p = q = 1, nu is at index 9. On a stopped workspace it returns 0.0 and writes nothing.
double VechWorkspace::Derivatives(const double* e, const double* internal, double* gradient, double* meanShift) {
    if (failed_) return 0.0;
    Advance();
    if (n_ == 1) return ScalarStep(e[0], internal, gradient, meanShift);
    const bool derivatives = gradient != nullptr;
    const int now = P_ + counter_;
    double* x = Column(now);
    const int eeRow = n_, hRow = n_ + m_, groupRow = n_ + 2 * m_, meanFirst = n_ + m_ * (3 + p_ + q_);
    for (int i = 0; i < n_; ++i) x[i] = e[i];
    for (int b = 0; b < n_; ++b)
        for (int a = b; a < n_; ++a) x[eeRow + PackedIndex(n_, a, b)] = e[a] * e[b];
    const double* constant = internal;
    for (int j = 0; j < m_; ++j) {
        // The model is diagonal: element j of the covariance depends only on element j of the
        // lagged products and covariances, so no matrix product is needed.
        long double h = constant[j];
        for (int k = 1; k <= p_; ++k) h += static_cast<long double>(internal[m_ * k + j]) * Column(now - k)[eeRow + j];
        for (int k = 1; k <= q_; ++k)
            h += static_cast<long double>(internal[m_ * (p_ + k) + j]) * Column(now - k)[hRow + j];
        x[hRow + j] = static_cast<double>(h);
    }
    if (derivatives) {
        const bool mean = meanShift != nullptr && meanBlocks_;
        for (int j = 0; j < m_; ++j) x[groupRow + j] = 1.0;
        for (int k = 1; k <= p_; ++k)
            for (int j = 0; j < m_; ++j) x[groupRow + m_ * k + j] = Column(now - k)[eeRow + j];
        for (int k = 1; k <= q_; ++k)
            for (int j = 0; j < m_; ++j) x[groupRow + m_ * (p_ + k) + j] = Column(now - k)[hRow + j];
        if (mean || meanShift) {
            for (int j = 0; j < 2 * m_; ++j) x[meanFirst + j] = 0.0;
            for (int k = 1; k <= p_; ++k) {
                const double* lag = Column(now - k);
                for (int b = 0; b < n_; ++b)
                    for (int a = b; a < n_; ++a) {
                        const int j = PackedIndex(n_, a, b);
                        const double coefficient = internal[m_ * k + j];
                        // The element h_ab moves with the mean of b through the lagged e_a, and
                        // with the mean of a through the lagged e_b. On the diagonal both blocks
                        // refer to the same mean and add up.
                        x[meanFirst + j] -= coefficient * lag[a];
                        x[meanFirst + m_ + j] -= coefficient * lag[b];
                    }
            }
        }
        // The rows from groupRow on are blocks of m: one per parameter
        // group, then the two mean-shift blocks.
        const int blocks = 1 + p_ + q_ + (meanShift ? 2 : 0);
        // This has to follow the direct terms above, since it adds to rows they have just set. The
        // lagged columns must hold derivative rows from their own steps.
        for (int k = 1; k <= q_; ++k) {
            const double* lag = Column(now - k);
            const double* beta = internal + m_ * (p_ + k);
            for (int g = 0; g < blocks; ++g) {
                const int r0 = groupRow + m_ * g;
                for (int j = 0; j < m_; ++j) x[r0 + j] += beta[j] * lag[r0 + j];
            }
        }
    }
    // The density works on these copies and turns them into derivatives; the column keeps the
    // variances the next observations need.
    for (int j = 0; j < m_; ++j) h_[static_cast<size_t>(j)] = x[hRow + j];
    for (int i = 0; i < n_; ++i) e_[static_cast<size_t>(i)] = e[i];
    const int internalLength = m_ * (1 + p_ + q_);
    const double nu = t_ ? internal[internalLength] : 0.0;
    double dnu = 0;
    const double value = Density(e_.data(), h_.data(), n_, t_, nu, derivatives, &dnu);
    if (!std::isfinite(value)) {
        failed_ = true;
        return value;
    }
    if (derivatives) {
        for (int g = 0; g < 1 + p_ + q_; ++g)
            for (int j = 0; j < m_; ++j) gradient[m_ * g + j] = h_[static_cast<size_t>(j)] * x[groupRow + m_ * g + j];
        if (t_) gradient[internalLength] = dnu;
        if (meanShift) {
            for (int i = 0; i < n_; ++i) meanShift[i] = -e_[static_cast<size_t>(i)];
            for (int b = 0; b < n_; ++b)
                for (int a = b; a < n_; ++a) {
                    const int j = PackedIndex(n_, a, b);
                    // Each element sends its two blocks to two equations. For n = 2, element (1,0)
                    // adds its first block to the shift of equation 0 and its second to that of
                    // equation 1.
                    meanShift[b] += h_[static_cast<size_t>(j)] * x[meanFirst + j];
                    meanShift[a] += h_[static_cast<size_t>(j)] * x[meanFirst + m_ + j];
                }
        }
    }
    return value;
}

// --- constant correlation -----------------------------------------------------------------

void CccVarianceGradient(double* g, const double* d, const double* h, int n) {
    for (int i = 0; i < n; ++i) {
        const double hi = h[PackedIndex(n, i, i)];
        double sum = d[PackedIndex(n, i, i)];
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const int k = i > j ? PackedIndex(n, i, j) : PackedIndex(n, j, i);
            sum += d[k] * h[k] / (2 * hi);
        }
        g[i] = sum;
    }
}

// The lags are lists and may have gaps, so the presample length is the largest lag, while G_
// counts the lags present plus the constant. ARCH lags 1 and 3 with GARCH lag 1 give P_ = 3 and G_
// = 4.
CccWorkspace::CccWorkspace(int n, std::vector<int> archLags, std::vector<int> garchLags, bool studentT)
    : n_(n), archLags_(std::move(archLags)), garchLags_(std::move(garchLags)), t_(studentT) {
    P_ = 0;
    for (int k : archLags_) P_ = std::max(P_, k);
    for (int k : garchLags_) P_ = std::max(P_, k);
    G_ = 1 + static_cast<int>(archLags_.size() + garchLags_.size());
    // The four extra slots are the residual, its square, the variance and the derivative by the
    // mean.
    block_ = G_ + 4;
    rows_ = n_ * block_;
    history_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(P_ + kCapacity), 0.0);
    const size_t m = static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2;
    h_.resize(m);
    work_.resize(m);
    e_.resize(static_cast<size_t>(n));
    sd_.resize(static_cast<size_t>(n));
    g_.resize(static_cast<size_t>(n));
}

// Takes one presample variance per equation, not a packed matrix, and uses it for both the lagged
// square and the lagged variance. Without u the residuals and mean derivatives start at zero.
void CccWorkspace::Prime(const double* h0, const double* u) {
    std::fill(history_.begin(), history_.end(), 0.0);
    for (int c = 0; c < P_; ++c) {
        double* column = Column(c);
        for (int i = 0; i < n_; ++i) {
            if (u) column[Slot(i, 0)] = u[i];
            column[Slot(i, 1)] = column[Slot(i, 2)] = h0[i];
            if (u) column[Slot(i, G_ + 3)] = -2 * u[i];
        }
    }
    counter_ = -1;
    failed_ = false;
}

void CccWorkspace::Advance() {
    if (++counter_ == kCapacity) {
        std::memmove(history_.data(), Column(kCapacity), sizeof(double) * static_cast<size_t>(rows_) * static_cast<size_t>(P_));
        counter_ = 0;
    }
}

double CccWorkspace::LogLikelihood(const double* e, const double* internal) {
    return Evaluate(e, internal, false, nullptr, nullptr);
}

// The gradient must not be null here: it is written whenever the density is finite. The mean shift
// may be null.
double CccWorkspace::Derivatives(const double* e, const double* internal, double* gradient, double* meanShift) {
    return Evaluate(e, internal, true, gradient, meanShift);
}

// Each equation runs its own univariate recursion first; the correlations only come in when the
// covariance matrix is put together. Parameters are G_ per equation, then the correlations, then
// nu with t errors.
double CccWorkspace::Evaluate(const double* e, const double* internal, bool derivatives, double* gradient,
                              double* meanShift) {
    if (failed_) return 0.0;
    Advance();
    const int now = P_ + counter_;
    double* x = Column(now);
    const int na = static_cast<int>(archLags_.size()), ng = static_cast<int>(garchLags_.size());
    bool negative = false;
    for (int i = 0; i < n_; ++i) {
        const double* theta = internal + i * G_;
        x[Slot(i, 0)] = e[i];
        x[Slot(i, 1)] = e[i] * e[i];
        long double h = theta[0];
        for (int k = 0; k < na; ++k) h += static_cast<long double>(theta[1 + k]) * Column(now - archLags_[static_cast<size_t>(k)])[Slot(i, 1)];
        for (int k = 0; k < ng; ++k)
            h += static_cast<long double>(theta[1 + na + k]) * Column(now - garchLags_[static_cast<size_t>(k)])[Slot(i, 2)];
        x[Slot(i, 2)] = static_cast<double>(h);
        if (h < 0) negative = true;
        if (derivatives) {
            x[Slot(i, 3)] = 1.0;
            long double mean = 0;
            for (int k = 0; k < na; ++k) {
                const double* lag = Column(now - archLags_[static_cast<size_t>(k)]);
                x[Slot(i, 4 + k)] = lag[Slot(i, 1)];
                // One mean slot is enough, as a variance here depends on its own equation's
                // residuals alone; the square's derivative is -2e.
                mean += -2.0L * theta[1 + k] * lag[Slot(i, 0)];
            }
            for (int k = 0; k < ng; ++k) x[Slot(i, 4 + na + k)] = Column(now - garchLags_[static_cast<size_t>(k)])[Slot(i, 2)];
            x[Slot(i, G_ + 3)] = static_cast<double>(mean);
            for (int k = 0; k < ng; ++k) {
                const double beta = theta[1 + na + k];
                const double* lag = Column(now - garchLags_[static_cast<size_t>(k)]);
                for (int s = 3; s <= G_ + 3; ++s) x[Slot(i, s)] += beta * lag[Slot(i, s)];
            }
        }
    }
    // Checked before the square roots, which would give NaN for a negative variance. The gradient
    // is not written on this path.
    if (negative) {
        failed_ = true;
        return NA;
    }
    for (int i = 0; i < n_; ++i) sd_[static_cast<size_t>(i)] = std::sqrt(x[Slot(i, 2)]);
    const double* rho = internal + n_ * G_;
    int r = 0;
    for (int a = 0; a < n_; ++a) {
        h_[static_cast<size_t>(PackedIndex(n_, a, a))] = x[Slot(a, 2)];
        // The correlations are read in the order (1,2), (1,3), ..., (2,3), ..., and the gradient
        // below is written back in the same order.
        for (int b = a + 1; b < n_; ++b, ++r)
            h_[static_cast<size_t>(PackedIndex(n_, b, a))] = sd_[static_cast<size_t>(a)] * sd_[static_cast<size_t>(b)] * rho[r];
    }
    const int correlations = n_ * (n_ - 1) / 2;
    // The density overwrites work_ with derivatives, while h_ keeps the covariances that
    // CccVarianceGradient needs beside them.
    work_ = h_;
    for (int i = 0; i < n_; ++i) e_[static_cast<size_t>(i)] = e[i];
    const double nu = t_ ? rho[correlations] : 0.0;
    double dnu = 0;
    const double value = Density(e_.data(), work_.data(), n_, t_, nu, derivatives, &dnu);
    if (!std::isfinite(value)) {
        failed_ = true;
        return value;
    }
    if (derivatives) {
        CccVarianceGradient(g_.data(), work_.data(), h_.data(), n_);
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < G_; ++j) gradient[i * G_ + j] = g_[static_cast<size_t>(i)] * x[Slot(i, 3 + j)];
        r = 0;
        for (int a = 0; a < n_; ++a)
            for (int b = a + 1; b < n_; ++b, ++r)
                gradient[n_ * G_ + r] =
                    work_[static_cast<size_t>(PackedIndex(n_, b, a))] * sd_[static_cast<size_t>(a)] * sd_[static_cast<size_t>(b)];
        if (t_) gradient[n_ * G_ + correlations] = dnu;
        if (meanShift)
            for (int i = 0; i < n_; ++i) meanShift[i] = g_[static_cast<size_t>(i)] * x[Slot(i, G_ + 3)] - e_[static_cast<size_t>(i)];
    }
    return value;
}
