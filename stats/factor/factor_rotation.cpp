// Factor rotation by gradient projection over a table of criteria.
#include "stats/factor/factor_rotation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// Spacing of doubles just above 1. PatternSimplicity takes a matrix whose reciprocal condition is
// not above this as singular.
constexpr double kEpsilon = 2.220446049250313e-16;

// Column-major p x m work matrices as plain arrays: the criteria run on
// every trial step, so they share buffers allocated once per rotation.
using Buffer = std::vector<double>;

// Arguments of one criterion evaluation. A criterion reads the p x m loadings in l, writes df/dl
// into g in the same column-major order and returns f. The buffer behind work is scratch shared by
// successive calls: a criterion sizes it itself and must not expect earlier contents to survive.
struct CriterionCall {
    const double* l;
    double* g;
    int p, m;
    const double* params;
    int paramCount;
    Buffer* work;
};

// A parameter beyond the supplied count reads as NA instead of running past the array. The NA then
// spreads through the arithmetic into f.
double Param(const CriterionCall& c, int k) { return k < c.paramCount ? c.params[k] : NA; }

// f = a0 s^2 + a1 sum r_i^2 + a2 sum c_j^2 + a3 sum S_ij^2 in one pass.
double GeneralizedCF(const CriterionCall& c, double a0, double a1, double a2, double a3) {
    // S holds the squared loadings, r its row sums, col its column sums and s its total. One pass
    // gathers them and a second writes the gradient, because each entry of the gradient needs the
    // finished sums.
    const int p = c.p, m = c.m;
    Buffer& w = *c.work;
    // The sums are accumulated with +=, so the buffer has to be zeroed on each call, not merely
    // resized.
    w.assign(static_cast<size_t>(p + m), 0.0);
    double* r = w.data();
    double* col = r + p;
    double s = 0, fourth = 0;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            const double x = c.l[i + j * p] * c.l[i + j * p];
            r[i] += x;
            col[j] += x;
            s += x;
            fourth += x * x;
        }
    double rr = 0, cc = 0;
    for (int i = 0; i < p; ++i) rr += r[i] * r[i];
    for (int j = 0; j < m; ++j) cc += col[j] * col[j];
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            const double x = c.l[i + j * p];
            // Chain rule: df/dS_ij = 2 (a0 s + a1 r_i + a2 c_j + a3 S_ij), and dS_ij/dx = 2x gives
            // the factor 4x.
            c.g[i + j * p] = 4 * x * (a0 * s + a1 * r[i] + a2 * col[j] + a3 * x * x);
        }
    return a0 * s * s + a1 * rr + a2 * cc + a3 * fourth;
}

// The coefficients 1 - kappa, kappa and -1 sum to zero, so the fourth powers cancel. What remains
// is (1 - kappa) times the cross products of squares within rows plus kappa times those within
// columns. For a row (0.8, 0.6), r^2 - sum S^2 = 1 - 0.5392 = 0.4608, which is 2 * 0.64 * 0.36; it
// is zero when a row has a single nonzero loading.
double CrawfordFerguson(const CriterionCall& c, double kappa) { return GeneralizedCF(c, 0, 1 - kappa, kappa, -1); }

// Kappa is half that of Varimax, midway between Quartimax and Varimax.
double Biquartimax(const CriterionCall& c) { return CrawfordFerguson(c, 1.0 / (2.0 * c.p)); }
double CFParameter(const CriterionCall& c) { return CrawfordFerguson(c, Param(c, 0)); }
// With p = 12 and m = 3, kappa is 3 / 24 = 0.125.
double Equamax(const CriterionCall& c) { return CrawfordFerguson(c, c.m / (2.0 * c.p)); }
// Kappa 1 drops the row term, so just the cross products within columns count.
double Parsimony(const CriterionCall& c) { return CrawfordFerguson(c, 1); }
double GeneralizedCFParameters(const CriterionCall& c) {
    return GeneralizedCF(c, Param(c, 0), Param(c, 1), Param(c, 2), Param(c, 3));
}
// Expands to p times the within-row cross products minus gamma times sum over j != k of c_j c_k,
// the latter written as s^2 - sum c_j^2. Gamma 0 leaves p times the Quartimax criterion.
double Oblimin(const CriterionCall& c) {
    const double gamma = Param(c, 0);
    return GeneralizedCF(c, -gamma, c.p, gamma, -c.p);
}
// The parameter is divided by p to give kappa, so 0 reproduces Quartimax and 1 reproduces Varimax.
// RotateLoadings relies on the latter when it defaults the first stage of a two-stage method to 1.
double Orthomax(const CriterionCall& c) { return CrawfordFerguson(c, Param(c, 0) / c.p); }
// With p = 12 and m = 3, kappa is 2 / 13, about 0.154.
double Parsimax(const CriterionCall& c) { return CrawfordFerguson(c, (c.m - 1.0) / (c.p + c.m - 2.0)); }
// Kappa 0 keeps the row term alone, so a general factor that loads on all variables costs nothing.
double Quartimax(const CriterionCall& c) { return CrawfordFerguson(c, 0); }
double Varimax(const CriterionCall& c) { return CrawfordFerguson(c, 1.0 / c.p); }

// x ln x with the limit 0 at 0, and ln x read as 0 where x is not positive.
double XLogX(double x) { return x > 0 ? x * std::log(x) : 0.0; }
double SafeLog(double x) { return x > 0 ? std::log(x) : 0.0; }

// Entropy of the squared loadings, f = -1/2 sum s ln s, with s taken as it stands and not divided
// by a total.
double Entropy(const CriterionCall& c) {
    double f = 0;
    for (int k = 0; k < c.p * c.m; ++k) {
        const double x = c.l[k], s = x * x;
        f += XLogX(s);
        // The 1/2 in f cancels the 2 of ds/dx = 2x. At x = 0 SafeLog gives 0 and the factor x
        // makes the gradient 0, where a plain logarithm would give 0 times infinity.
        c.g[k] = -x * (SafeLog(s) + 1);
    }
    return -0.5 * f;
}

// Compares two entropies: q1 adds up, column by column, the entropy of the row shares S_ij / c_j,
// and q2 is the entropy of the column shares c_j / s. Minimizing ln(q1 / q2) concentrates each
// column on few rows while keeping the column totals even.
double EntropyRatio(const CriterionCall& c) {
    const int p = c.p, m = c.m;
    Buffer& w = *c.work;
    // Three arrays of length m lie end to end here: the column totals, the weighted sums colH and
    // the entropy derivatives h.
    w.assign(static_cast<size_t>(3 * m), 0.0);
    double* col = w.data();
    double* colH = col + m;  // sum_k S_kj H_kj
    double* h = colH + m;
    double s = 0;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) col[j] += c.l[i + j * p] * c.l[i + j * p];
    for (int j = 0; j < m; ++j) s += col[j];
    double q1 = 0, q2 = 0, alpha = 0;
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < p; ++i) {
            const double sij = c.l[i + j * p] * c.l[i + j * p];
            const double pij = col[j] > 0 ? sij / col[j] : 0.0;
            q1 -= XLogX(pij);
            // Gathered ahead of the gradient pass: changing one S_ij alters the column total and
            // so the shares of the whole column, which brings this sum into its derivative.
            colH[j] += sij * -(SafeLog(pij) + 1);
        }
        const double e = col[j] / s;
        q2 -= XLogX(e);
        h[j] = -(SafeLog(e) + 1);
        alpha += h[j] * e;
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            const double x = c.l[i + j * p], sij = x * x;
            const double pij = col[j] > 0 ? sij / col[j] : 0.0;
            // Derivative of q1 with respect to S_ij by the quotient rule: the first term is the
            // entry's own share moving, the second the other shares shrinking as the column total
            // grows.
            const double g1 = -(SafeLog(pij) + 1) / col[j] - colH[j] / (col[j] * col[j]);
            // d Q2 / d S_ij = h_j / s - alpha / s.
            const double g2 = (h[j] - alpha) / s;
            // The derivative of ln(q1 / q2) is dq1 / q1 - dq2 / q2, and 2x turns a derivative by S
            // into one by the loading.
            c.g[i + j * p] = 2 * x * (g1 / q1 - g2 / q2);
        }
    return std::log(q1 / q2);
}

// Treats S / s as a joint distribution over rows and columns: q0 is its entropy, q1 and q2 those
// of its margins. The part q0 - q1 - q2 is the negative of their mutual information, so minimizing
// makes rows and columns as informative about each other as possible.
double Infomax(const CriterionCall& c) {
    const int p = c.p, m = c.m;
    Buffer& w = *c.work;
    w.assign(static_cast<size_t>(p + m), 0.0);
    double* r = w.data();
    double* col = r + p;
    double s = 0;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            const double x = c.l[i + j * p] * c.l[i + j * p];
            r[i] += x;
            col[j] += x;
            s += x;
        }
    // sh, rh and ch collect sum S H for the three entropies, H being -(ln e + 1). The gradient
    // needs them complete, since any change of a loading also moves the grand total s that divides
    // each share.
    double q0 = 0, q1 = 0, q2 = 0, sh = 0, rh = 0, ch = 0;
    for (int k = 0; k < p * m; ++k) {
        const double e = c.l[k] * c.l[k] / s;
        q0 -= XLogX(e);
        sh += c.l[k] * c.l[k] * -(SafeLog(e) + 1);
    }
    for (int i = 0; i < p; ++i) {
        q1 -= XLogX(r[i] / s);
        rh += r[i] * -(SafeLog(r[i] / s) + 1);
    }
    for (int j = 0; j < m; ++j) {
        q2 -= XLogX(col[j] / s);
        ch += col[j] * -(SafeLog(col[j] / s) + 1);
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            const double x = c.l[i + j * p];
            // The three derivatives share one form: H / s for the share itself, minus sum S H /
            // s^2 for the change in the total.
            const double g0 = -(SafeLog(x * x / s) + 1) / s - sh / (s * s);
            const double g1 = -(SafeLog(r[i] / s) + 1) / s - rh / (s * s);
            const double g2 = -(SafeLog(col[j] / s) + 1) / s - ch / (s * s);
            c.g[i + j * p] = 2 * x * (g0 - g1 - g2);
        }
    return q0 - std::log(static_cast<double>(m)) - q1 - q2;
}

// f = -ln(s4 / s^2), so minimizing raises the kurtosis of the loadings, and a common scale factor
// cancels. Loadings (1, 0) give s = s4 = 1 and f = 0; (0.707, 0.707) give s = 1, s4 = 0.5 and f =
// 0.693.
double Oblimax(const CriterionCall& c) {
    double s = 0, s4 = 0;
    for (int k = 0; k < c.p * c.m; ++k) {
        const double x = c.l[k] * c.l[k];
        s += x;
        s4 += x * x;
    }
    for (int k = 0; k < c.p * c.m; ++k) c.g[k] = 4 * (c.l[k] / s - c.l[k] * c.l[k] * c.l[k] / s4);
    return 2 * std::log(s) - std::log(s4);
}

// Bentler's pattern simplicity: f = sum ln M_jj - ln det M, M = S'S.
double PatternSimplicity(const CriterionCall& c) {
    const int p = c.p, m = c.m;
    Buffer& w = *c.work;
    // Holds sq (p m), three m x m matrices, m eigenvalues and the 3m work values dspev needs: p m
    // + 3 m^2 + 4 m in use. The size requested covers this because m <= m^2; for m = 1 the two are
    // equal, so a further array needs a larger buffer.
    w.assign(static_cast<size_t>(p * m + 4 * m * m + 3 * m), 0.0);
    double* sq = w.data();
    double* mm = sq + p * m;
    double* chol = mm + m * m;
    double* inv = chol + m * m;
    double* eig = inv + m * m;
    double* ework = eig + m;
    for (int k = 0; k < p * m; ++k) sq[k] = c.l[k] * c.l[k];
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b) {
            double sum = 0;
            for (int i = 0; i < p; ++i) sum += sq[i + a * p] * sq[i + b * p];
            mm[a + b * m] = sum;
        }
    // The reciprocal condition in the 2-norm from the eigenvalues of M.
    std::vector<double> packed;
    // Packs the upper triangle column by column, the layout dspev expects with "U". dspev destroys
    // its input, so mm stays intact for the factorization and the diagonal below.
    for (int b = 0; b < m; ++b)
        for (int a = 0; a <= b; ++a) packed.push_back(mm[a + b * m]);
    int info = 0;
    // "N" asks for no eigenvectors, so this pointer merely fills the argument and chol is free to
    // be overwritten later.
    double* noVectors = chol;
    const int one = 1;
    dspev_("N", "U", &m, packed.data(), eig, noVectors, &one, ework, &info, 1, 1);
    // dspev returns eigenvalues in ascending order, so the first over the last is the smallest
    // over the largest.
    const double rcond = info == 0 && eig[m - 1] > 0 ? eig[0] / eig[m - 1] : 0.0;
    // Written as a negated comparison so that a NaN also counts as singular. The error then stays
    // pending and RotationWork::Evaluate returns NA from there on.
    if (!(rcond > kEpsilon)) {
        SetErrorWithChars(kErrorNearSingular, "", "in Bentler simplicity evaluation procedure");
        for (int k = 0; k < p * m; ++k) c.g[k] = NA;
        return NA;
    }
    std::copy(mm, mm + m * m, chol);
    dpotrf_("L", &m, chol, &m, &info, 1);
    if (info != 0) {
        SetErrorWithChars(kErrorNearSingular, "", "in Bentler simplicity evaluation procedure");
        for (int k = 0; k < p * m; ++k) c.g[k] = NA;
        return NA;
    }
    double logDet = 0, logDiag = 0;
    for (int j = 0; j < m; ++j) {
        // With M = C C', det M is the squared product of the diagonal of C, hence the 2.
        logDet += 2 * std::log(chol[j + j * m]);
        logDiag += std::log(mm[j + j * m]);
    }
    std::copy(chol, chol + m * m, inv);
    dpotri_("L", &m, inv, &m, &info, 1);
    // dpotri fills the lower triangle only; the product below reads whole columns, so the upper
    // one is mirrored from it.
    for (int b = 0; b < m; ++b)
        for (int a = 0; a < b; ++a) inv[a + b * m] = inv[b + a * m];
    // inv becomes M^-1 - diag(1 / M_jj), the negative of df/dM. The minus sign in the gradient
    // below restores the direction, and its 4 comes from dM/dS and dS/dl, a 2 each.
    for (int j = 0; j < m; ++j) inv[j + j * m] -= 1 / mm[j + j * m];
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            double sum = 0;
            for (int k = 0; k < m; ++k) sum += sq[i + k * p] * inv[k + j * m];
            c.g[i + j * p] = -4 * c.l[i + j * p] * sum;
        }
    // By Hadamard's inequality this is not negative, and it is zero when the columns of squared
    // loadings are mutually orthogonal.
    return logDiag - logDet;
}

// Half the sum of the k smallest squared loadings, which pushes that many loadings towards zero
// and leaves the rest free.
double Simplimax(const CriterionCall& c) {
    const int n = c.p * c.m;
    // The parameter is a proportion of (p - 1) m cells. With p = 10, m = 3 and 0.5 it gives
    // floor(13.5) = 13 loadings.
    const int k = static_cast<int>(std::floor((c.p - 1.0) * c.m * Param(c, 0)));
    Buffer& w = *c.work;
    // The size has to be exactly n, because nth_element runs to w.end() and leftovers of a longer
    // buffer would enter the selection.
    w.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) w[i] = c.l[i] * c.l[i];
    double t = -1;  // no loading selected when k < 1
    if (k >= 1 && k <= n) {
        // Puts the k-th smallest square at index k - 1 without a full sort. This reorders w, so
        // the loop below takes the squares from l again to keep them matched to their cells.
        std::nth_element(w.begin(), w.begin() + (k - 1), w.end());
        t = w[k - 1];
    }
    double f = 0;
    for (int i = 0; i < n; ++i) {
        const double s = c.l[i] * c.l[i];
        // Ties with the threshold are all included, so more than k loadings can count.
        const bool near = s <= t;
        f += near ? s : 0.0;
        c.g[i] = near ? c.l[i] : 0.0;
    }
    return 0.5 * f;
}

// Sums over the rows the geometric mean of x^2 + eps. One near-zero loading is enough to make a
// row cheap: for (0.8, 0) and eps 0.01 the mean is sqrt(0.65 * 0.01) = 0.081. A positive eps keeps
// the logarithm finite and the gradient bounded at x = 0.
double Geomin(const CriterionCall& c) {
    const int p = c.p, m = c.m;
    const double eps = Param(c, 0);
    double f = 0;
    for (int i = 0; i < p; ++i) {
        double logSum = 0;
        for (int j = 0; j < m; ++j) logSum += std::log(c.l[i + j * p] * c.l[i + j * p] + eps);
        const double g = std::exp(logSum / m);
        f += g;
        for (int j = 0; j < m; ++j) {
            const double x = c.l[i + j * p];
            c.g[i + j * p] = (2.0 / m) * x / (x * x + eps) * g;
        }
    }
    return f;
}

// Tandem criteria: sign -1 for Tandem I (LL2 S), +1 for Tandem II ((J - LL2) S).
double Tandem(const CriterionCall& c, bool second) {
    // f is the sum over pairs of rows (a, b) of weight_ab times (S S')_ab, negated for Tandem I.
    // The weight is the squared product (L L')_ab^2, or 1 minus it for Tandem II. The p x p
    // matrices make the cost grow with p^2 m.
    const int p = c.p, m = c.m;
    Buffer& w = *c.work;
    w.assign(static_cast<size_t>(3 * p * p + p * m), 0.0);
    double* ll = w.data();
    double* ss = ll + p * p;
    double* weight = ss + p * p;  // LL2 or J - LL2
    double* ws = weight + p * p;
    for (int b = 0; b < p; ++b)
        for (int a = 0; a < p; ++a) {
            double x = 0, y = 0;
            for (int j = 0; j < m; ++j) {
                const double la = c.l[a + j * p], lb = c.l[b + j * p];
                x += la * lb;
                y += la * la * lb * lb;
            }
            ll[a + b * p] = x;
            ss[a + b * p] = y;
            weight[a + b * p] = second ? 1 - x * x : x * x;
        }
    double f = 0;
    for (int j = 0; j < m; ++j)
        for (int a = 0; a < p; ++a) {
            double sum = 0;
            for (int b = 0; b < p; ++b) sum += weight[a + b * p] * c.l[b + j * p] * c.l[b + j * p];
            ws[a + j * p] = sum;
            f += c.l[a + j * p] * c.l[a + j * p] * sum;
        }
    for (int j = 0; j < m; ++j)
        for (int a = 0; a < p; ++a) {
            double second_term = 0;
            // The loadings enter f twice: through S, handled by the term first, and through the
            // weight, handled here as (LL' * SS') L taken elementwise. The weight of Tandem II
            // falls as LL' grows, hence the opposite sign of this term below.
            for (int b = 0; b < p; ++b) second_term += ll[a + b * p] * ss[a + b * p] * c.l[b + j * p];
            const double first = c.l[a + j * p] * ws[a + j * p];
            c.g[a + j * p] = second ? 4 * (first - second_term) : -4 * (first + second_term);
        }
    return second ? f : -f;
}
double TandemI(const CriterionCall& c) { return Tandem(c, false); }
double TandemII(const CriterionCall& c) { return Tandem(c, true); }

// Sum of squared distances to the target matrix, whose cells lie in the same column-major order as
// the loadings.
double Target(const CriterionCall& c) {
    const int n = c.p * c.m;
    bool anyValue = false;
    for (int k = 0; k < n && !anyValue; ++k) anyValue = !IsMissing(c.l[k]);
    if (!anyValue) {
        SetError(kErrorInternal);
        return NA;
    }
    double f = 0;
    for (int k = 0; k < n; ++k) {
        // A missing target cell, or one beyond the supplied count, is unspecified: it adds nothing
        // to f and has a zero gradient, so its loading may take any value.
        const double target = k < c.paramCount ? c.params[k] : NA;
        const double d = IsMissing(target) ? 0.0 : c.l[k] - target;
        f += d * d;
        c.g[k] = 2 * d;
    }
    return f;
}

using CriterionFunction = double (*)(const CriterionCall&);

// One row per method code; the two-stage methods have no criterion of
// their own.
constexpr CriterionFunction kCriteria[kRotMethodCount] = {
    Biquartimax, CFParameter, Entropy,   EntropyRatio, Equamax,   Parsimony, GeneralizedCFParameters, Geomin,
    nullptr,     Infomax,     Oblimin,   Oblimax,      Orthomax,  Parsimax,  PatternSimplicity,       nullptr,
    Quartimax,   Simplimax,   TandemI,   TandemII,     Target,    Varimax,
};

// The work of one rotation, allocated once and reused by every trial.
struct RotationWork {
    int p, m;
    // Borrowed from the caller's parameter vector when its stride is 1, otherwise pointing into
    // stridedParams. The vector must outlive this object, and a copy of the object would keep
    // pointing at the original's storage.
    const double* params;
    int paramCount;
    int method;
    // a is the unrotated matrix, l the loadings at the point last tried and gq the gradient with
    // respect to l. t is the accepted rotation, x the trial one, g the gradient with respect to t
    // and gp its projection. The rest is scratch for the criteria and LAPACK.
    Buffer a, l, gq, t, x, g, gp, criterion, svdA, svdS, svdU, svdVt, svdWork, inverse, luWork;
    std::vector<int> pivots;

    RotationWork(const RealMatrix& source, int methodCode, const RealVector& parameterVector)
        : p(source.rows), m(source.columns), method(methodCode) {
        a.resize(static_cast<size_t>(p * m));
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < p; ++i) a[i + j * p] = source(i, j);
        l.resize(a.size());
        gq.resize(a.size());
        for (Buffer* b : {&t, &x, &g, &gp, &svdA, &svdU, &svdVt, &inverse}) b->resize(static_cast<size_t>(m * m));
        svdS.resize(static_cast<size_t>(m));
        // dgesvd needs at least 5m doubles for an m x m matrix; the surplus lets it work in
        // blocks.
        svdWork.resize(static_cast<size_t>(std::max(1, 5 * m + 8 * m)));
        // dgetri needs at least m doubles; 64 m gives it room for blocks of 64 columns.
        luWork.resize(static_cast<size_t>(std::max(1, 64 * m)));
        pivots.resize(static_cast<size_t>(m));
        params = parameterVector.length > 0 ? parameterVector.data : nullptr;
        paramCount = parameterVector.length;
        // Parameter vectors are read with stride 1.
        if (parameterVector.length > 0 && parameterVector.stride != 1) {
            stridedParams.resize(static_cast<size_t>(parameterVector.length));
            for (int k = 0; k < parameterVector.length; ++k) stridedParams[k] = parameterVector[k];
            params = stridedParams.data();
        }
    }

    Buffer stridedParams;

    // f at the loadings in l, the gradient into gq; NA while an error is
    // pending (the criterion leaves its outputs alone then).
    double Evaluate() {
        if (ErrorPending() || kCriteria[method] == nullptr) return NA;
        CriterionCall call{l.data(), gq.data(), p, m, params, paramCount, &criterion};
        return kCriteria[method](call);
    }

    // l = a * b (b m x m).
    void LoadingsFrom(const Buffer& b) {
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < p; ++i) {
                double sum = 0;
                for (int k = 0; k < m; ++k) sum += a[i + k * p] * b[k + j * m];
                l[i + j * p] = sum;
            }
    }

    // b := U V' of its singular value decomposition; false when it fails.
    bool NearestOrthogonal(Buffer& b) {
        // dgesvd destroys its input, so it works on a copy and b is left as it was if the
        // decomposition fails. U V' is the orthogonal matrix nearest to b, which is what brings a
        // trial step back onto the constraint.
        std::copy(b.begin(), b.end(), svdA.begin());
        int info = 0, lwork = static_cast<int>(svdWork.size());
        dgesvd_("A", "A", &m, &m, svdA.data(), &m, svdS.data(), svdU.data(), &m, svdVt.data(), &m, svdWork.data(),
                &lwork, &info, 1, 1);
        if (info != 0) return false;
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) {
                double sum = 0;
                for (int k = 0; k < m; ++k) sum += svdU[i + k * m] * svdVt[k + j * m];
                b[i + j * m] = sum;
            }
        return true;
    }

    // inverse := b^-1 by LU; false when b is singular.
    bool Invert(const Buffer& b) {
        // Factors a copy, so b is preserved. The result stays in the shared member inverse until
        // the next call, which overwrites it.
        std::copy(b.begin(), b.end(), inverse.begin());
        int info = 0, lwork = static_cast<int>(luWork.size());
        dgetrf_(&m, &m, inverse.data(), &m, pivots.data(), &info);
        if (info != 0) return false;
        dgetri_(&m, inverse.data(), &m, pivots.data(), luWork.data(), &lwork, &info);
        return info == 0;
    }

    // l = a (b^-1)'; NA loadings when b is singular, so that the criterion
    // is NA and the step search shrinks past the trial.
    void ObliqueLoadingsFrom(const Buffer& b) {
        if (!Invert(b)) {
            std::fill(l.begin(), l.end(), NA);
            return;
        }
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < p; ++i) {
                double sum = 0;
                // Reading inverse at row j, column k is what applies the transpose.
                for (int k = 0; k < m; ++k) sum += a[i + k * p] * inverse[j + k * m];
                l[i + j * p] = sum;
            }
    }

    // Oblique rotations are held to unit-length columns, so that T'T has a unit diagonal and can
    // be read as factor correlations. A zero column is left alone, since dividing it would produce
    // NaN.
    void NormalizeColumns(Buffer& b) const {
        for (int j = 0; j < m; ++j) {
            double norm = 0;
            for (int i = 0; i < m; ++i) norm += b[i + j * m] * b[i + j * m];
            norm = std::sqrt(norm);
            if (norm > 0)
                for (int i = 0; i < m; ++i) b[i + j * m] /= norm;
        }
    }

    // The Frobenius norm.
    double Norm(const Buffer& b) const {
        double sum = 0;
        for (double v : b) sum += v * v;
        return std::sqrt(sum);
    }
};

// b must already hold rows times columns values. Elements are read through the matrix's own
// indexing, so the result is contiguous whatever the layout of the source.
void CopyIn(Buffer& b, const RealMatrix& source) {
    const int r = source.rows;
    for (int j = 0; j < source.columns; ++j)
        for (int i = 0; i < r; ++i) b[i + j * r] = source(i, j);
}

// The shape is taken from target, so it must already be allocated with the shape that b was filled
// with.
void CopyOut(RealMatrix& target, const Buffer& b) {
    const int r = target.rows;
    for (int j = 0; j < target.columns; ++j)
        for (int i = 0; i < r; ++i) target(i, j) = b[i + j * r];
}

// The convergence measure: relative to |f|, absolute when f is 0, so that
// perfect simple structure converges instead of dividing by zero.
double Measure(double sigma, double f) { return f != 0 && !IsMissing(f) ? sigma / std::fabs(f) : sigma; }

// Minimizes a criterion over orthogonal T (L = A T) or over T with unit columns (L = A (T^-1)').
// Each round projects the gradient on the constraint, searches for a step length that lowers f
// enough, then accepts the trial. tOut supplies the start unless identity is set, and receives the
// result. It returns f at the final T, and NA with the outputs untouched if an error is already
// pending.
double GradientProjection(RealMatrix& lOut, RealMatrix& tOut, const RealMatrix& aIn, int method,
                          const RealVector& params, bool identity, double tolerance, int limit,
                          const RotationOutputs& out, bool oblique) {
    if (ErrorPending()) return NA;
    RotationWork w(aIn, method, params);
    const int m = w.m, p = w.p;
    if (identity) {
        std::fill(w.t.begin(), w.t.end(), 0.0);
        for (int j = 0; j < m; ++j) w.t[j + j * m] = 1;
    } else {
        // The start is first brought onto the constraint, because the projections below hold only
        // for a T that satisfies it.
        CopyIn(w.t, tOut);
        if (oblique) w.NormalizeColumns(w.t);
        else w.NearestOrthogonal(w.t);
    }
    if (oblique) w.ObliqueLoadingsFrom(w.t);
    else w.LoadingsFrom(w.t);
    // Also fills gq, which the first round of the loop uses.
    double f = w.Evaluate();
    if (out.initial) *out.initial = f;
    // alpha carries over from one round to the next, so a search begins near the last successful
    // step length. sigma stays NA if no round gets as far as computing it.
    double alpha = 1, sigma = NA;
    int iterations = 0;
    for (int n = 0; n < limit; ++n) {
        // The gradient with respect to T, then its projection on the
        // tangent space of the constraint.
        if (oblique) {
            if (!w.Invert(w.t)) break;
            // G = -(T^-1)' Gq' L
            for (int b = 0; b < m; ++b)
                for (int a = 0; a < m; ++a) {
                    // x serves here as scratch for Gq' L; the step search fills it anew before it
                    // is used as a trial rotation.
                    double sum = 0;
                    for (int i = 0; i < p; ++i) sum += w.gq[i + a * p] * w.l[i + b * p];
                    w.x[a + b * m] = sum;
                }
            for (int b = 0; b < m; ++b)
                for (int a = 0; a < m; ++a) {
                    double sum = 0;
                    for (int k = 0; k < m; ++k) sum += w.inverse[k + a * m] * w.x[k + b * m];
                    w.g[a + b * m] = -sum;
                }
            for (int j = 0; j < m; ++j) {
                // The constraint fixes the length of each column, so the part of G along t_j is
                // removed. Subtracting t_j (t_j' g_j) is exact because t_j has unit length.
                double dot = 0;
                for (int i = 0; i < m; ++i) dot += w.t[i + j * m] * w.g[i + j * m];
                for (int i = 0; i < m; ++i) w.gp[i + j * m] = w.g[i + j * m] - w.t[i + j * m] * dot;
            }
        } else {
            // G = A' Gq; Gp = G/2 - T G' T / 2.
            for (int b = 0; b < m; ++b)
                for (int a = 0; a < m; ++a) {
                    double sum = 0;
                    for (int i = 0; i < p; ++i) sum += w.a[i + a * p] * w.gq[i + b * p];
                    w.g[a + b * m] = sum;
                }
            for (int b = 0; b < m; ++b)
                for (int a = 0; a < m; ++a) {
                    // The result equals G - T (T'G + G'T) / 2, which holds only while T T' = I.
                    double sum = 0;  // (T G')_ak
                    for (int k = 0; k < m; ++k) {
                        double tg = 0;
                        for (int c = 0; c < m; ++c) tg += w.t[a + c * m] * w.g[k + c * m];
                        sum += tg * w.t[k + b * m];
                    }
                    w.gp[a + b * m] = 0.5 * w.g[a + b * m] - 0.5 * sum;
                }
        }
        sigma = w.Norm(w.gp);
        // The test comes before the step, so a start that is already optimal ends with 0
        // iterations and its loadings unchanged.
        if (Measure(sigma, f) < tolerance) {
            iterations = n;
            break;
        }
        double fNew = NA;
        if (alpha > tolerance) {
            // To first order a step alpha lowers f by alpha sigma^2. The ratio below divides the
            // actual change by that amount, so -1 means the full predicted decrease and a positive
            // value means f rose.
            const double weight = 1 / (sigma * sigma);
            int same = 0;
            double ratio = NA;
            do {
                // Trials start from the accepted t, not from the previous trial, and are then
                // brought back onto the constraint.
                for (size_t k = 0; k < w.x.size(); ++k) w.x[k] = w.t[k] - alpha * w.gp[k];
                if (oblique) {
                    w.NormalizeColumns(w.x);
                    w.ObliqueLoadingsFrom(w.x);
                } else {
                    w.NearestOrthogonal(w.x);
                    w.LoadingsFrom(w.x);
                }
                // Overwrites l and gq with the values at the trial, whether or not it is accepted.
                fNew = w.Evaluate();
                // Counts trials in a row that leave f exactly unchanged; from the second on, the
                // step shrinks by 0.01 instead of by the fitted factor.
                same = fNew != f ? 0 : same + 1;
                ratio = (fNew - f) * weight / alpha;
                double factor = 0.01;
                if (ratio < -0.75) factor = 2;
                else if (ratio < 49 && same < 2) factor = 0.5 / (ratio + 1);
                // Applied to a successful trial as well, so alpha is then the opening step of the
                // next round and not the one that produced x. The loop accepts a trial that
                // achieves more than 0.3 of the predicted decrease.
                alpha *= factor;
                // A ratio that is not a number (an NA criterion) keeps the
                // search shrinking.
            } while (!(ratio < -0.3) && alpha > tolerance);
        }
        // The search ran out of step length. l holds the loadings of the last trial, so they are
        // rebuilt from the t that is kept; f still belongs to that t.
        if (alpha < tolerance) {
            if (oblique) w.ObliqueLoadingsFrom(w.t);
            else w.LoadingsFrom(w.t);
            break;
        }
        iterations = n + 1;
        // l and gq already belong to the accepted trial, so nothing is evaluated again. The swap
        // makes the old rotation the scratch of the next round.
        w.t.swap(w.x);
        f = fNew;
    }
    if (out.iterations) *out.iterations = iterations;
    // sigma comes from the last projected gradient. When the iteration limit ends the loop, that
    // is the gradient before the final step, while f is the value after it.
    if (out.measure) *out.measure = IsMissing(sigma) ? NA : Measure(sigma, f);
    CopyOut(tOut, w.t);
    CopyOut(lOut, w.l);
    return f;
}

}  // namespace

// Evaluates a criterion and its gradient at given loadings, without rotating. With an error
// pending, an invalid method code or a two-stage method, f and g are left untouched, so callers
// should set them beforehand. g must already have the shape of l.
void EvaluateRotationCriterion(double* f, RealMatrix& g, const RealMatrix& l, int method, const RealVector& params) {
    if (ErrorPending() || method < 0 || method >= kRotMethodCount || kCriteria[method] == nullptr) return;
    RotationWork w(l, method, params);
    CopyIn(w.l, l);
    const double value = w.Evaluate();
    *f = value;
    CopyOut(g, w.gq);
}

// Gives L = A T with T'T = I. t is the start when identity is false and must be m x m in either
// case, as it receives the result.
double RotateOrthogonal(RealMatrix& l, RealMatrix& t, const RealMatrix& a, int method, const RealVector& params,
                        bool identity, double tolerance, int limit, const RotationOutputs& out) {
    return GradientProjection(l, t, a, method, params, identity, tolerance, limit, out, false);
}

// Gives L = A (T^-1)' with unit columns in T, so that T'T holds the factor correlations. t is used
// as in RotateOrthogonal.
double RotateOblique(RealMatrix& l, RealMatrix& t, const RealMatrix& a, int method, const RealVector& params,
                     bool identity, double tolerance, int limit, const RotationOutputs& out) {
    return GradientProjection(l, t, a, method, params, identity, tolerance, limit, out, true);
}

namespace {

double ColumnNorm(const RealMatrix& x, int j) {
    double sum = 0;
    for (int i = 0; i < x.rows; ++i) sum += x(i, j) * x(i, j);
    return std::sqrt(sum);
}

// L = A (T^-1)'; false (L untouched) when T is singular.
bool ObliqueLoadings(RealMatrix& l, const RealMatrix& t, const RealMatrix& a) {
    // The same formula as RotationWork::ObliqueLoadingsFrom, but on caller matrices, and l is
    // written only after both LAPACK calls have succeeded.
    const int m = t.rows, p = a.rows;
    Buffer inv(static_cast<size_t>(m * m));
    CopyIn(inv, t);
    std::vector<int> piv(static_cast<size_t>(m));
    int info = 0, lwork = std::max(1, 64 * m);
    Buffer work(static_cast<size_t>(lwork));
    dgetrf_(&m, &m, inv.data(), &m, piv.data(), &info);
    if (info != 0) return false;
    dgetri_(&m, inv.data(), &m, piv.data(), work.data(), &lwork, &info);
    if (info != 0) return false;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) {
            double sum = 0;
            for (int k = 0; k < m; ++k) sum += a(i, k) * inv[j + k * m];
            l(i, j) = sum;
        }
    return true;
}

}  // namespace

// Runs an orthomax rotation on A with rescaled columns, then folds the scaling into T, which makes
// the result oblique. a is changed during the call and scaled back afterwards. The value returned
// is that of the inner orthomax criterion, not one of the final loadings.
double RotateHarrisKaiser(RealMatrix& l, RealMatrix& t, RealMatrix& a, double power, const RealVector& orthomax,
                          bool identity, double tolerance, int limit, const RotationOutputs& out) {
    if (ErrorPending()) return NA;
    const int m = a.columns, p = a.rows;
    std::vector<double> w(static_cast<size_t>(m));
    // Power 1 gives weights of 1 and thus a plain orthomax rotation, while power 0 brings the
    // columns to unit length. A column of norm 2 with power 0.5 is divided by 1.414.
    for (int j = 0; j < m; ++j) w[j] = std::pow(ColumnNorm(a, j), 1 - power);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) a(i, j) /= w[j];
    const double f = RotateOrthogonal(l, t, a, kRotOrthomax, orthomax, identity, tolerance, limit, out);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) a(i, j) *= w[j];
    // Multiplies row j of T by w_j. With D = diag(w), (A D^-1) T = A ((D T)^-1)' for orthogonal T,
    // so the scaled rotation belongs to the unscaled A, which is why a has to be restored before
    // ObliqueLoadings.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) t(j, i) *= w[j];
    // Unit columns make T a valid oblique rotation; ObliqueLoadings then gives the loadings the
    // matching column scale.
    for (int j = 0; j < m; ++j) {
        const double d = ColumnNorm(t, j);
        for (int i = 0; i < m; ++i) t(i, j) /= d;
    }
    ObliqueLoadings(l, t, a);
    return f;
}

// On entry l holds orthogonally rotated loadings of a. They shape a target, A is fitted to it by
// least squares and the fit is rescaled. l and t are written only in the final loops, so a failure
// before them leaves the orthogonal solution in place.
void PromaxFromOrthogonal(RealMatrix& l, RealMatrix& t, const RealMatrix& a, double power) {
    if (ErrorPending()) return;
    const int p = a.rows, m = a.columns;
    // The target: rows of L at unit length, powered with their signs kept,
    // each column divided by its largest absolute value.
    Buffer target(static_cast<size_t>(p * m));
    for (int i = 0; i < p; ++i) {
        double norm = 0;
        for (int j = 0; j < m; ++j) norm += l(i, j) * l(i, j);
        norm = std::sqrt(norm);
        for (int j = 0; j < m; ++j) {
            // A row of zeros has no direction and gives a target row of zeros.
            const double x = norm > 0 ? l(i, j) / norm : 0.0;
            double y;
            // The branches all compute |x|^(power - 1) x, the common powers without calling pow.
            // For x = -0.5 and power 4 this is -0.0625: small loadings shrink much faster than
            // large ones, and the sign stays.
            if (power == 2) y = x * std::fabs(x);
            else if (power == 3) y = x * x * x;
            else if (power == 4) y = x * std::fabs(x) * x * x;
            else y = std::pow(std::fabs(x), power - 1) * x;
            target[i + j * p] = y;
        }
    }
    for (int j = 0; j < m; ++j) {
        double largest = 0;
        for (int i = 0; i < p; ++i) largest = std::max(largest, std::fabs(target[i + j * p]));
        if (largest > 0)
            for (int i = 0; i < p; ++i) target[i + j * p] /= largest;
    }
    // T_ls by least squares A T_ls = P through Householder QR; the fit
    // A T_ls gives the loadings.
    Buffer qr(static_cast<size_t>(p * m)), y = target;
    // dgels overwrites both the matrix and the right-hand side, hence the copies of a and target.
    // Passing p as the leading dimension of y presumes p >= m.
    CopyIn(qr, a);
    int info = 0, lwork = -1;
    double query = 0;
    // A work length of -1 only asks for the best size, returned in query; nothing is solved yet.
    dgels_("N", &p, &m, &m, qr.data(), &p, y.data(), &p, &query, &lwork, &info, 1);
    lwork = std::max(1, static_cast<int>(query));
    Buffer work(static_cast<size_t>(lwork));
    dgels_("N", &p, &m, &m, qr.data(), &p, y.data(), &p, work.data(), &lwork, &info, 1);
    if (info != 0) {
        SetErrorWithChars(kErrorNearSingular, "", "in promax rotation");
        return;
    }
    RealMatrix tls;
    if (!tls.Allocate(m, m)) return;
    // dgels leaves the solution in the first m rows of y, whose columns are still p apart.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) tls(i, j) = y[i + j * p];
    RealMatrix fit;
    if (!fit.Allocate(p, m)) return;
    RealMatrix::Multiply(fit, a, tls, 1, 0);
    // T = ((T_ls)^-1)' with unit columns; L_j = fit_j d_j.
    Buffer inv(static_cast<size_t>(m * m));
    CopyIn(inv, tls);
    std::vector<int> piv(static_cast<size_t>(m));
    int lw = std::max(1, 64 * m);
    Buffer luWork(static_cast<size_t>(lw));
    dgetrf_(&m, &m, inv.data(), &m, piv.data(), &info);
    if (info == 0) dgetri_(&m, inv.data(), &m, piv.data(), luWork.data(), &lw, &info);
    if (info != 0) {
        SetErrorWithChars(kErrorNearSingular, "", "in promax rotation");
        return;
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) t(i, j) = inv[j + i * m];
    // Dividing column j of T by d divides row j of T^-1 by 1/d, that is, scales it by d. The
    // loadings take the same factor, which keeps L = A (T^-1)'.
    for (int j = 0; j < m; ++j) {
        const double d = ColumnNorm(t, j);
        for (int i = 0; i < m; ++i) t(i, j) /= d;
        for (int i = 0; i < p; ++i) l(i, j) = fit(i, j) * d;
    }
}

// Fills weights, already of length p, with factors for the rows of A. Codes other than none start
// from the reciprocal row length, so a row (0.3, 0.4) gets 2; a zero row keeps 1.
// kRowWeightCureton then multiplies these by a factor that depends on the row's direction.
void ComputeRowWeights(RealVector& weights, int code, const RealMatrix& a) {
    if (ErrorPending()) return;
    const int p = a.rows, m = a.columns;
    for (int i = 0; i < p; ++i) weights[i] = 1;
    if (code == kRowWeightNone) return;
    for (int i = 0; i < p; ++i) {
        double norm = 0;
        for (int j = 0; j < m; ++j) norm += a(i, j) * a(i, j);
        if (norm > 0) weights[i] = 1 / std::sqrt(norm);
    }
    if (code != kRowWeightCureton) return;
    // The cosine of each row with the first principal axis of A.
    Buffer s(static_cast<size_t>(std::min(p, m))), u(static_cast<size_t>(p * p)), vt(1), copy(static_cast<size_t>(p * m));
    CopyIn(copy, a);
    int info = 0, lwork = -1, one = 1;
    double query = 0;
    // A size query first. "N" skips the right vectors, so vt is a one-element placeholder.
    dgesvd_("A", "N", &p, &m, copy.data(), &p, s.data(), u.data(), &p, vt.data(), &one, &query, &lwork, &info, 1, 1);
    lwork = std::max(1, static_cast<int>(query));
    Buffer work(static_cast<size_t>(lwork));
    dgesvd_("A", "N", &p, &m, copy.data(), &p, s.data(), u.data(), &p, vt.data(), &one, work.data(), &lwork, &info, 1,
            1);
    // The weights hold the reciprocal lengths at this point; RotateLoadings sees the pending error
    // and returns before applying them.
    if (info != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Singular Value Decomposition)");
        return;
    }
    // c is the cosine between the axis (1, ..., 1) and a single coordinate axis, 1 / sqrt(m), and
    // theta0 is the angle for it.
    const double c = 1 / std::sqrt(static_cast<double>(m)), theta0 = std::acos(c), halfPi = std::acos(-1.0) / 2;
    for (int i = 0; i < p; ++i) {
        // s[0] * u[i] is the projection of row i on the first principal axis, and the reciprocal
        // length turns it into a cosine. The absolute value ignores the row's sign, and the cap at
        // 1 keeps rounding from pushing acos out of its domain.
        const double cosine = std::min(1.0, std::fabs(s[0] * u[i] * weights[i]));
        const double delta = cosine < c ? halfPi : 0.0;
        // Maps a cosine of c to angle 0 and cosines of 0 and 1 to a right angle, so the factor is
        // about 1 at c and falls to 0.001 at both ends. With m = 4, c is 0.5 and theta0 60
        // degrees; a row at 30 degrees gets 45 degrees and the factor 0.501.
        const double angle = halfPi * (theta0 - std::acos(cosine)) / (theta0 - delta);
        // The 0.001 keeps the weight above zero, which matters because RotateLoadings later
        // divides by it.
        weights[i] *= std::cos(angle) * std::cos(angle) + 0.001;
    }
}

// Weights the rows of a, runs the chosen method, removes the weights again and settles the signs.
// a is altered during the call and restored by division, so it can differ by rounding afterwards.
// The value returned refers to the weighted loadings, and for the two-stage methods to their
// orthomax stage.
double RotateLoadings(RealMatrix& l, RealMatrix& t, RealMatrix& a, int weighting, bool oblique, int method,
                      const RealVector& params, bool identity, double tolerance, int limit,
                      const RotationOutputs& out) {
    if (ErrorPending()) return NA;
    const int p = a.rows, m = a.columns;
    RealVector weights;
    if (weighting != kRowWeightNone) {
        if (!weights.Allocate(p)) return NA;
        ComputeRowWeights(weights, weighting, a);
        // Leaves before a has been touched, so there is nothing to restore.
        if (ErrorPending()) return NA;
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < p; ++i) a(i, j) *= weights[i];
    }
    double f = NA;
    RealVector second;
    if (method == kRotHarrisKaiser || method == kRotPromax) {
        // The two-stage methods take the power as first parameter and the orthomax parameter as
        // second. Without a second one, 1 makes the first stage a Varimax rotation.
        if (!second.Allocate(1)) return NA;
        second[0] = params.length > 1 ? params[1] : 1.0;
    }
    const double power = params.length > 0 ? params[0] : NA;
    // The two-stage methods are tested first, as they have no entry in kCriteria; for them the
    // oblique flag is not consulted.
    if (method == kRotHarrisKaiser)
        f = RotateHarrisKaiser(l, t, a, power, second, identity, tolerance, limit, out);
    else if (method == kRotPromax)
        f = RotateOrthogonal(l, t, a, kRotOrthomax, second, identity, tolerance, limit, out);
    else if (oblique)
        f = RotateOblique(l, t, a, method, params, identity, tolerance, limit, out);
    else
        f = RotateOrthogonal(l, t, a, method, params, identity, tolerance, limit, out);
    if (weighting != kRowWeightNone) {
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < p; ++i) {
                // A row weight multiplies A from the left and the rotation acts from the right, so
                // dividing the rows of L gives the loadings of the unweighted A under the same T.
                a(i, j) /= weights[i];
                l(i, j) /= weights[i];
            }
    }
    // Runs after the weights are removed, so the target and the least squares fit both use
    // unweighted matrices.
    if (method == kRotPromax) PromaxFromOrthogonal(l, t, a, power);
    // Flips a factor whose loadings sum to a negative value. Negating the column in both L and T
    // keeps L = A T and L = A (T^-1)' valid. Target rotation is left out because the target itself
    // determines the signs.
    if (method != kRotTarget) {
        for (int j = 0; j < m; ++j) {
            double sum = 0;
            for (int i = 0; i < p; ++i) sum += l(i, j);
            if (sum < 0) {
                for (int i = 0; i < p; ++i) l(i, j) = -l(i, j);
                for (int i = 0; i < m; ++i) t(i, j) = -t(i, j);
            }
        }
    }
    return f;
}

// Fills t, already allocated as m x m, with a start for the rotation functions, to be used with
// identity false. The oblique start scales columns of normal draws to unit length, which makes
// their directions uniform. With an error pending, t is unchanged and no numbers are drawn.
void MakeRandomRotationStart(RealMatrix& t, bool oblique, RndGen* generator) {
    if (ErrorPending()) return;
    if (!oblique) {
        t.FillRandomOrthogonal(generator);
        return;
    }
    t.FillNormal(generator);
    for (int j = 0; j < t.columns; ++j) {
        const double d = ColumnNorm(t, j);
        for (int i = 0; i < t.rows; ++i) t(i, j) /= d;
    }
}
