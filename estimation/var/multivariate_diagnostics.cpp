// The statistics of the joint residual tests: lag covariances, portmanteau
// sums, the LM auxiliary regressions, the White regressions and the
// normality moments with their Doornik-Hansen and Urzua transforms.
#include "estimation/var/multivariate_diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/var/var_lags.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// Offset in a row-major matrix with the given number of columns, so At(1, 2, 3) is 5. Both factors
// widen to size_t before multiplying, which keeps large matrices clear of int overflow. The data
// arrays do not use it: they are stored one series after another with the sample length as stride.
size_t At(int i, int j, int columns) { return static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j); }

// The covariance of the k columns of the T x k column-major x with their
// means removed and divisor T, k x k row-major.
std::vector<double> ColumnCovariance(const std::vector<double>& x, int t, int k) {
    // Works on a copy because the centring is done in place and the caller still needs x as it
    // was, for example as the left-hand side of a later regression.
    std::vector<double> centred(x);
    for (int i = 0; i < k; ++i) {
        double* column = centred.data() + static_cast<size_t>(i) * static_cast<size_t>(t);
        double sum = 0.0;
        for (int s = 0; s < t; ++s) sum += column[s];
        const double mean = sum / t;
        for (int s = 0; s < t; ++s) column[s] -= mean;
    }
    std::vector<double> out(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    const double scale = 1.0 / t, zero = 0.0;
    dsyrk_("L", "T", &k, &t, &scale, centred.data(), &t, &zero, out.data(), &k, 1, 1);
    // dsyrk filled the lower triangle of the column-major result, which is
    // the upper triangle read row-major.
    for (int r = 0; r < k; ++r)
        for (int c = r + 1; c < k; ++c) out[At(c, r, k)] = out[At(r, c, k)];
    return out;
}

// The lower Cholesky factor of the symmetric p x p row-major a with the
// relative pivot tolerance; false when a pivot fails (with drop, failing
// columns are marked instead and the factor is of the rest).
bool PackedFactor(const std::vector<double>& a, int p, double tolerance, bool drop, PackedSymMatrix* factor,
                  std::vector<bool>* dropped) {
    // Only the lower triangle of a is read, so a must really be symmetric.
    if (!factor->Allocate(p)) return false;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) *factor->At(i, j) = a[At(i, j, p)];
    const int result = PackedCholeskyWithTolerance(*factor, 0, drop, tolerance);
    // Without drop, dropped is not touched and may be null. With drop, the result code is ignored
    // and the zero diagonals that the factorisation leaves for failed columns tell the caller
    // which ones to remove.
    if (!drop) return result == 0;
    dropped->assign(static_cast<size_t>(p), false);
    for (int j = 0; j < p; ++j)
        if (*factor->At(j, j) == 0.0) (*dropped)[static_cast<size_t>(j)] = true;
    return true;
}

// X'X (p x p row-major) of the T x p column-major x.
std::vector<double> CrossProductOf(const std::vector<double>& x, int t, int p) {
    std::vector<double> g(static_cast<size_t>(p) * static_cast<size_t>(p), 0.0);
    const double one = 1.0, zero = 0.0;
    dsyrk_("L", "T", &p, &t, &one, x.data(), &t, &zero, g.data(), &p, 1, 1);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < i; ++j) g[At(i, j, p)] = g[At(j, i, p)];
    return g;
}

// The residuals of the k columns of y (T x k) regressed on the p columns of
// x (T x p) through the factor of X'X, into e (T x k).
bool RegressionResiduals(const std::vector<double>& x, int t, int p, const PackedSymMatrix& factor,
                         const std::vector<double>& y, int k, std::vector<double>* e) {
    *e = y;
    // With no regressors the residuals are y itself, already copied into e, so the factor is not
    // looked at and may be unset.
    if (p == 0) return true;
    RealMatrix b;
    if (!b.Allocate(p, k)) return false;
    const double one = 1.0, zero = 0.0, minusOne = -1.0;
    dgemm_("T", "N", &p, &k, &t, &one, x.data(), &t, y.data(), &t, &zero, b.data, &b.ld, 1, 1);
    // Solves the normal equations: b enters as X'Y and leaves as the coefficients, which the next
    // product subtracts from the copy of y in e. The factor must come from the same x and p.
    PackedCholeskySolveMatrix(b, factor);
    dgemm_("N", "N", &t, &k, &p, &minusOne, x.data(), &t, b.data, &b.ld, &one, e->data(), &t, 1, 1);
    return true;
}

// The observations (offsets of the range) of the sample where every
// regressor is present.
std::vector<int> RegressorSample(const std::vector<char>& in, const std::vector<double>& regressors, int m, int span) {
    // Offsets come out in ascending order. With m = 0 the result is simply the residual sample,
    // and a row with one missing regressor is lost for all equations alike.
    std::vector<int> rows;
    for (int t = 0; t < span; ++t) {
        if (!in[static_cast<size_t>(t)]) continue;
        bool present = true;
        for (int j = 0; j < m && present; ++j)
            if (IsNA(regressors[static_cast<size_t>(j) * static_cast<size_t>(span) + static_cast<size_t>(t)])) present = false;
        if (present) rows.push_back(t);
    }
    return rows;
}

// Removes the mean in place. t must be positive, since it is the divisor.
void Demean(double* x, int t) {
    double sum = 0.0;
    for (int s = 0; s < t; ++s) sum += x[s];
    const double mean = sum / t;
    for (int s = 0; s < t; ++s) x[s] -= mean;
}

// tr(a b) from the sum of a(i,j) b(j,i), which takes k squared steps instead of forming the whole
// product. The second matrix is read transposed, so the arguments must both be row-major.
double Trace(const std::vector<double>& a, const std::vector<double>& b, int k) {
    double sum = 0.0;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) sum += a[At(i, j, k)] * b[At(j, i, k)];
    return sum;
}

// P = a b, k x k row-major.
std::vector<double> Product(const std::vector<double>& a, const std::vector<double>& b, int k) {
    std::vector<double> out(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    for (int i = 0; i < k; ++i)
        for (int l = 0; l < k; ++l) {
            const double x = a[At(i, l, k)];
            for (int j = 0; j < k; ++j) out[At(i, j, k)] += x * b[At(l, j, k)];
        }
    return out;
}

// V = W U over the sample: W k x k row-major, U the residuals (series-major
// over the range), V k x n component-major.
std::vector<double> Orthogonalise(const std::vector<double>& w, const std::vector<double>& u, const std::vector<char>& in,
                                  int k, int span, int n) {
    // n must equal the number of flagged entries in the sample mask, because it is both the stride
    // between components and the bound on column. Skipped observations leave no gap in v, so later
    // loops can run over 0..n-1 without a mask.
    std::vector<double> v(static_cast<size_t>(k) * static_cast<size_t>(n), 0.0);
    int column = 0;
    for (int t = 0; t < span; ++t) {
        if (!in[static_cast<size_t>(t)]) continue;
        for (int i = 0; i < k; ++i) {
            double sum = 0.0;
            for (int j = 0; j < k; ++j) sum += w[At(i, j, k)] * u[static_cast<size_t>(j) * static_cast<size_t>(span) + static_cast<size_t>(t)];
            v[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(column)] = sum;
        }
        ++column;
    }
    return v;
}

// Reads the third and fourth moments that FillMoments left in rows 0 and 2 and writes the squared,
// approximately standard normal transforms to rows 1 and 3. The moments must be those of
// standardised components, and n must exceed 3 because n - 2 and n - 3 are divisors.
void DoornikHansenTransform(int observations, VarMatrix* result, int k) {
    const double n = observations;
    const double beta = 3 * (n * n + 27 * n - 70) * (n + 1) * (n + 3) / ((n - 2) * (n + 5) * (n + 7) * (n + 9));
    const double omega2 = std::sqrt(2 * (beta - 1)) - 1;
    const double delta = 1 / std::sqrt(std::log(omega2) / 2);
    const double deltaK = (n - 3) * (n + 1) * (n * n + 15 * n - 4);
    const double a = (n - 2) * (n + 5) * (n + 7) * (n * n + 27 * n - 70) / (6 * deltaK);
    const double c = (n - 7) * (n + 5) * (n + 7) * (n * n + 2 * n - 5) / (6 * deltaK);
    const double kappa = (n + 5) * (n + 7) * (n * n * n + 37 * n * n + 11 * n - 313) / (12 * deltaK);
    for (int i = 0; i < k; ++i) {
        const double m3 = (*result)(0, i), m4 = (*result)(2, i);
        const double y = m3 * std::sqrt((omega2 - 1) * (n + 1) * (n + 3) / (12 * (n - 2)));
        // The logarithm is the inverse hyperbolic sine of y, so z1 has the sign of the skewness
        // until it is squared.
        const double z1 = delta * std::log(y + std::sqrt(y * y + 1));
        (*result)(1, i) = z1 * z1;
        // The kurtosis transform is conditioned on the skewness: both the gamma shape alpha and
        // the argument chi depend on m3 squared. For a component with mean 0 and variance 1, m4 is
        // at least 1 + m3 squared, so chi does not fall below zero beyond rounding.
        const double alpha = a + c * m3 * m3;
        const double chi = 2 * kappa * (m4 - 1 - m3 * m3);
        // A cube-root transform brings the gamma variable close to a standard normal; 3
        // sqrt(alpha) is one over the standard deviation of the cube root, and 1 / (9 alpha)
        // corrects its mean.
        const double z2 = 3 * std::sqrt(alpha) * (std::cbrt(chi / (2 * alpha)) - 1 + 1 / (9 * alpha));
        (*result)(3, i) = z2 * z2;
    }
}

// (1/n) sum of the products of the listed components.
double CoMoment(const std::vector<double>& v, int n, const int* index, int count) {
    // An index may repeat to give a power: {0, 0, 1} averages v0 squared times v1. Nothing is
    // centred here, so v must already have mean zero.
    double sum = 0.0;
    for (int t = 0; t < n; ++t) {
        double p = 1.0;
        for (int q = 0; q < count; ++q) p *= v[static_cast<size_t>(index[q]) * static_cast<size_t>(n) + static_cast<size_t>(t)];
        sum += p;
    }
    return sum / n;
}

// Needs rows 0 and 2 filled first. Rows 1 and 3 receive the component statistics scaled by the
// exact small-sample mean and variance under normality, while the joint statistic in (0, k) is
// built from the plain moments and needs v itself for the cross moments.
void UrzuaStatistics(const std::vector<double>& v, int observations, int k, VarMatrix* result) {
    const double n = observations;
    double skew = 0.0, kurt = 0.0, joint3 = 0.0, joint4 = 0.0;
    for (int i = 0; i < k; ++i) {
        const double m3 = (*result)(0, i), m4 = (*result)(2, i);
        (*result)(1, i) = m3 * m3 * (n + 1) * (n + 3) / (6 * (n - 2));
        // The expected fourth moment in a finite normal sample is below 3: with n = 99 it is 3 *
        // 98 / 100 = 2.94. The factor in the next statement is one over the matching variance.
        const double d = m4 - 3 * (n - 1) / (n + 1);
        (*result)(3, i) = d * d * (n + 1) * (n + 1) * (n + 3) * (n + 5) / (24 * n * (n - 2) * (n - 3));
        skew += (*result)(1, i);
        kurt += (*result)(3, i);
        joint3 += m3 * m3;
        joint4 += (m4 - 3) * (m4 - 3);
    }
    (*result)(1, k) = skew;
    (*result)(3, k) = kurt;
    (*result)(2, k) = NA;
    // The joint statistic sums every distinct third and fourth moment, each squared and divided by
    // the product of the factorials of its repeat counts: iii by 6, iij by 2, iiii by 24, iiij by
    // 6, iijj by 4, iijl by 2, and moments of all different components by 1. For k = 2 that makes
    // 4 + 5 = 9 terms.
    double sum = joint3 / 6 + joint4 / 24;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            // i and j run over ordered pairs because iij and ijj are different moments, as are
            // iiij and ijjj. The pure powers of one component are already in sum.
            if (i == j) continue;
            const int iij[3] = {i, i, j}, iiij[4] = {i, i, i, j};
            const double a = CoMoment(v, observations, iij, 3), b = CoMoment(v, observations, iiij, 4);
            sum += a * a / 2 + b * b / 6;
            if (i < j) {
                const int iijj[4] = {i, i, j, j};
                // For independent standard normal components the mean of vi squared times vj
                // squared is 1, so that is taken off. The moment is symmetric in i and j, hence
                // the i < j guard that counts it once.
                const double c = CoMoment(v, observations, iijj, 4) - 1;
                sum += c * c / 4;
            }
            // Starting l above j counts each unordered pair (j, l) once, and i is skipped because
            // iiij has been added already.
            for (int l = j + 1; l < k; ++l) {
                if (l == i) continue;
                const int iijl[4] = {i, i, j, l};
                const double c = CoMoment(v, observations, iijl, 4);
                sum += c * c / 2;
            }
        }
    // Moments of distinct components do not depend on the order of the indices, so strictly
    // increasing indices visit each once. The innermost loop makes the cost grow with the fourth
    // power of k.
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            for (int l = j + 1; l < k; ++l) {
                const int ijl[3] = {i, j, l};
                const double a = CoMoment(v, observations, ijl, 3);
                sum += a * a;
                for (int r = l + 1; r < k; ++r) {
                    const int ijlr[4] = {i, j, l, r};
                    const double b = CoMoment(v, observations, ijlr, 4);
                    sum += b * b;
                }
            }
    (*result)(0, k) = n * sum;
}

// Raw third and fourth moments into rows 0 and 2, without centring or scaling, since v is expected
// to be standardised. Rows 1 and 3 and the joint column k are left for the statistic functions
// that follow.
void FillMoments(VarMatrix* result, const std::vector<double>& v, int k, int n) {
    for (int i = 0; i < k; ++i) {
        double m3 = 0.0, m4 = 0.0;
        const double* row = v.data() + static_cast<size_t>(i) * static_cast<size_t>(n);
        for (int t = 0; t < n; ++t) {
            const double x2 = row[t] * row[t];
            m3 += x2 * row[t];
            m4 += x2 * x2;
        }
        (*result)(0, i) = m3 / n;
        (*result)(2, i) = m4 / n;
    }
}

// Adds the component statistics of rows 1 and 3 into the joint column, so it must run after they
// are written. The moments themselves have no joint value and get NA.
void JointSums(VarMatrix* result, int k) {
    double skew = 0.0, kurt = 0.0;
    for (int i = 0; i < k; ++i) {
        skew += (*result)(1, i);
        kurt += (*result)(3, i);
    }
    (*result)(0, k) = NA;
    (*result)(1, k) = skew;
    (*result)(2, k) = NA;
    (*result)(3, k) = kurt;
}

}  // namespace

// Inverts a in place through an LU factorisation. On failure a holds the partial work and not the
// original, so callers that still need the matrix pass a copy, as PortmanteauTest does with the
// cached covariance.
bool InvertSquareMatrix(std::vector<double>& a, int k) {
    if (k == 0) return true;
    std::vector<int> pivots(static_cast<size_t>(k));
    int info = 0;
    dgetrf_(&k, &k, a.data(), &k, pivots.data(), &info);
    if (info != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    // A reciprocal condition number at rounding level is as singular as an
    // exact zero pivot for the statistics built on the inverse.
    double largest = 0.0, smallest = INFINITY;
    // After the factorisation the diagonal holds the pivots, and their ratio serves as a cheap
    // measure of conditioning. Pivots of 1 and 1e-15 are rejected, 1 and 1e-13 pass. The ratio
    // depends on the scaling of the variables.
    for (int i = 0; i < k; ++i) {
        const double d = std::fabs(a[At(i, i, k)]);
        largest = std::max(largest, d);
        smallest = std::min(smallest, d);
    }
    if (!(smallest > largest * 1e-14)) {
        SetError(kErrorNearSingular);
        return false;
    }
    int lwork = 64 * k;
    std::vector<double> work(static_cast<size_t>(lwork));
    dgetri_(&k, a.data(), &k, pivots.data(), work.data(), &lwork, &info);
    if (info != 0) {
        SetError(kErrorNearSingular);
        return false;
    }
    // The LU of the row-major array is that of the transpose; the inverse of
    // the transpose read row-major is the inverse itself.
    return true;
}

// Computes V diag(lambda^p) V' from the eigenvalues and eigenvectors of the symmetric a. The
// result is symmetric too, so its storage order does not matter.
bool SymmetricMatrixPower(const std::vector<double>& a, int k, double p, std::vector<double>* out) {
    out->assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    if (k == 0) return true;
    std::vector<double> packed(static_cast<size_t>(k) * static_cast<size_t>(k + 1) / 2);
    // Packs the lower triangle column by column, the layout dspev expects with "L": for k = 2 the
    // order is a00, a10, a11.
    size_t q = 0;
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) packed[q++] = a[At(i, j, k)];
    std::vector<double> lambda(static_cast<size_t>(k)), vectors(static_cast<size_t>(k) * static_cast<size_t>(k)),
        work(static_cast<size_t>(3 * k));
    int info = 0;
    dspev_("V", "L", &k, packed.data(), lambda.data(), vectors.data(), &k, work.data(), &info, 1, 1);
    if (info != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    std::vector<double> scaled(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const double l = lambda[static_cast<size_t>(i)];
        // A zero eigenvalue would become infinite under a negative power and a negative one has no
        // real root. The negated comparison also catches NaN.
        if (p < 0 && !(l > 0.0)) {
            SetError(kErrorNearSingular);
            return false;
        }
        scaled[static_cast<size_t>(i)] = std::pow(l, p);
    }
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < k; ++c) {
            // Eigenvector e occupies the k consecutive entries from e * k, so its component r is
            // at e * k + r.
            double sum = 0.0;
            for (int e = 0; e < k; ++e)
                sum += vectors[static_cast<size_t>(e) * static_cast<size_t>(k) + static_cast<size_t>(r)] * scaled[static_cast<size_t>(e)] *
                       vectors[static_cast<size_t>(e) * static_cast<size_t>(k) + static_cast<size_t>(c)];
            (*out)[At(r, c, k)] = sum;
        }
    return true;
}

// Builds w = R^(-1/2) D with D the reciprocal standard deviations and R = D S D the correlation
// matrix, so that w S w' is the identity. Going through R makes the standardised components
// independent of the units of the series. For S = diag(4, 9), R is the identity and w is diag(1/2,
// 1/3).
bool CorrelationStandardiser(const std::vector<double>& s, int k, std::vector<double>* w) {
    std::vector<double> d(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const double v = s[At(i, i, k)];
        if (!(v > 0.0)) {
            SetError(kErrorNearSingular);
            return false;
        }
        d[static_cast<size_t>(i)] = 1 / std::sqrt(v);
    }
    std::vector<double> r(s);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) r[At(i, j, k)] *= d[static_cast<size_t>(i)] * d[static_cast<size_t>(j)];
    if (!SymmetricMatrixPower(r, k, -0.5, w)) return false;
    // D multiplies from the right, so only columns are scaled. The result is in general not
    // symmetric, and its row-major orientation matters to Orthogonalise.
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) (*w)[At(i, j, k)] *= d[static_cast<size_t>(j)];
    return true;
}

multivariateDiagnostics::multivariateDiagnostics(int k, int span, std::vector<double> residuals,
                                                 const std::vector<char>& inSample)
    : k_(k), span_(span), u_(std::move(residuals)) {
    // Leaves the object without a sample when an error is already pending; the test methods check
    // for that error before touching the data.
    if (ErrorPending()) return;
    in_.assign(static_cast<size_t>(span), 1);
    for (int t = 0; t < span; ++t) {
        // An empty mask means the whole range is in the sample. An observation counts only if all
        // k residuals are present, so every statistic uses one common set of n_ observations.
        if (!inSample.empty() && !inSample[static_cast<size_t>(t)]) in_[static_cast<size_t>(t)] = 0;
        for (int i = 0; i < k && in_[static_cast<size_t>(t)]; ++i)
            if (IsNA(u_[static_cast<size_t>(i) * static_cast<size_t>(span) + static_cast<size_t>(t)])) in_[static_cast<size_t>(t)] = 0;
        n_ += in_[static_cast<size_t>(t)];
    }
    if (n_ == 0) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    for (int i = 0; i < k; ++i) {
        double* series = u_.data() + static_cast<size_t>(i) * static_cast<size_t>(span);
        double sum = 0.0;
        for (int t = 0; t < span; ++t)
            if (in_[static_cast<size_t>(t)]) sum += series[t];
        const double mean = sum / n_;
        // Excluded observations become zero rather than NA. Matrix products can then run over the
        // full range: such rows add nothing, and time offsets stay intact for the lags. The mean
        // is taken over the n_ included values first.
        for (int t = 0; t < span; ++t) series[t] = in_[static_cast<size_t>(t)] ? series[t] - mean : 0.0;
    }
}

// Fills the lag-zero covariance on the first call and reuses it afterwards. Users of lagZero_ must
// call this first and must not modify the cached matrix. The divisor is n_, not the span, since
// excluded rows are zero.
bool multivariateDiagnostics::EnsureLagZero() {
    if (!lagZero_.empty() || k_ == 0) return true;
    const int k = k_, span = span_;
    std::vector<double> c0(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    const double scale = 1.0 / n_, zero = 0.0;
    dgemm_("T", "N", &k, &k, &span, &scale, u_.data(), &span, u_.data(), &span, &zero, c0.data(), &k, 1, 1);
    lagZero_ = std::move(c0);
    return true;
}

// Entry (r, c) pairs series r lagged by h with series c at the current time, so the result is not
// symmetric for h > 0. h must not be negative. A lag that reaches beyond the range gives a zero
// matrix.
bool multivariateDiagnostics::LagCovariance(std::vector<double>* result, int h, bool correlation) {
    if (ErrorPending() || n_ == 0) return false;
    if (!EnsureLagZero()) return false;
    const int k = k_;
    result->assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    if (h < span_) {
        // Column-major product: element r + c k is sum u_r(t - h) u_c(t),
        // [lagged, current] row-major read transposed.
        std::vector<double> product(result->size(), 0.0);
        const int length = span_ - h;
        // The divisor stays n_ at every lag although fewer pairs exist: with 100 observations and
        // h = 4, 96 products are divided by 100. Pairs touching an excluded observation contribute
        // zero.
        const double scale = 1.0 / n_, zero = 0.0;
        dgemm_("T", "N", &k, &k, &length, &scale, u_.data(), &span_, u_.data() + h, &span_, &zero, product.data(), &k, 1, 1);
        for (int r = 0; r < k; ++r)
            for (int c = 0; c < k; ++c) (*result)[At(r, c, k)] = product[static_cast<size_t>(r) + static_cast<size_t>(c) * static_cast<size_t>(k)];
    }
    // The scale comes from the lag-zero variances at every h, which gives a unit diagonal at h =
    // 0.
    if (correlation)
        for (int r = 0; r < k; ++r)
            for (int c = 0; c < k; ++c)
                (*result)[At(r, c, k)] /= std::sqrt(lagZero_[At(r, r, k)] * lagZero_[At(c, c, k)]);
    return true;
}

// Row j is the current series and d the lagged one, so the entry is read from the covariance as
// (d, j). Columns are grouped by lagged series or by lag: with k = 2 and maxLag = 3, d = 1 at h =
// 2 lands in column 1 * 4 + 2 = 6 by variable and 2 * 2 + 1 = 5 by lag.
bool multivariateDiagnostics::CrossCorrelations(VarMatrix* result, int maxLag, bool byVariable, bool correlation) {
    if (ErrorPending()) return false;
    const int k = k_;
    if (result->rows != k || result->columns != k * (maxLag + 1)) result->Reset(k, k * (maxLag + 1));
    std::vector<double> c;
    for (int h = 0; h <= maxLag; ++h) {
        if (!LagCovariance(&c, h, correlation)) return false;
        for (int j = 0; j < k; ++j)
            for (int d = 0; d < k; ++d)
                (*result)(j, byVariable ? d * (maxLag + 1) + h : h * k + d) = c[At(d, j, k)];
    }
    return true;
}

// One row per ordered pair and one column per lag from 1 on. The lagged series d is outermost, so
// with k = 3 the pair d = 1, e = 2 is row 5.
bool multivariateDiagnostics::CorrelogramMatrix(VarMatrix* result, int lags, bool correlation) {
    if (ErrorPending()) return false;
    const int k = k_;
    if (result->rows != k * k || result->columns != lags) result->Reset(k * k, lags);
    std::vector<double> c;
    for (int h = 1; h <= lags; ++h) {
        if (!LagCovariance(&c, h, correlation)) return false;
        for (int d = 0; d < k; ++d)
            for (int e = 0; e < k; ++e) (*result)(d * k + e, h - 1) = c[At(d, e, k)];
    }
    return true;
}

// The number of lags is taken from the columns of result, so the caller must size it beforehand
// with at least two rows. The lag count must stay below n_, because n - h is a divisor.
bool multivariateDiagnostics::PortmanteauTest(VarMatrix* result) {
    if (ErrorPending() || !EnsureLagZero()) return false;
    const int k = k_, lags = result->columns;
    std::vector<double> inverse(lagZero_);
    if (!InvertSquareMatrix(inverse, k)) return false;
    const double n = n_;
    double q = 0.0, adjusted = 0.0;
    std::vector<double> c, transposed(static_cast<size_t>(k) * static_cast<size_t>(k));
    for (int h = 1; h <= lags; ++h) {
        if (!LagCovariance(&c, h, false)) return false;
        for (int r = 0; r < k; ++r)
            for (int s = 0; s < k; ++s) transposed[At(r, s, k)] = c[At(s, r, k)];
        // tau = tr(C' C0^-1 C C0^-1)
        const double tau = Trace(Product(transposed, inverse, k), Product(c, inverse, k), k);
        // Both rows are running sums, so column h - 1 holds the statistic for lags 1 to h
        // together. The adjusted version weights each lag by n squared / (n - h): with n = 100, h
        // = 4 and tau = 0.05 it adds 5.21 where the plain one adds 5.
        q += n * tau;
        adjusted += n * n * tau / (n - h);
        (*result)(0, h - 1) = q;
        (*result)(1, h - 1) = adjusted;
    }
    return true;
}

// For each lag the residuals are regressed on the original regressors and all k residuals at that
// one lag. The statistic compares the log determinants of the residual covariance before and
// after, so each column tests its own lag and not the lags up to it.
bool multivariateDiagnostics::SerialCorrelationLMTest(const std::vector<double>& regressors, int m, int lags,
                                                      VarMatrix* result) {
    if (ErrorPending()) return false;
    if (result->rows != 1 || result->columns != lags) result->Reset(1, lags);
    const int k = k_, span = span_;
    const std::vector<int> rows = RegressorSample(in_, regressors, m, span);
    const int t = static_cast<int>(rows.size());
    // The multiplier of the log ratio, t less the regressors of the auxiliary regression and a
    // further half: t = 100, m = 9 and k = 4 give 86.5. At t = m + k it is -0.5, so the check
    // below demands at least one observation more than regressors.
    const double c = t - m - k - 0.5;
    if (c < 0 || t == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // Marks the rows actually used, which can be fewer than in_ when regressors are missing. The
    // lag columns look up their sources here.
    std::vector<char> inS2(static_cast<size_t>(span), 0);
    for (int row : rows) inS2[static_cast<size_t>(row)] = 1;
    std::vector<double> y(static_cast<size_t>(t) * static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        for (int s = 0; s < t; ++s)
            y[static_cast<size_t>(i) * static_cast<size_t>(t) + static_cast<size_t>(s)] =
                u_[static_cast<size_t>(i) * static_cast<size_t>(span) + static_cast<size_t>(rows[static_cast<size_t>(s)])];
    const double du = DeterminantOf(ColumnCovariance(y, t, k), k);
    const int p = m + k;
    // The first m columns hold the original regressors and are filled once; the last k are
    // overwritten for every lag.
    std::vector<double> x(static_cast<size_t>(t) * static_cast<size_t>(p));
    for (int j = 0; j < m; ++j)
        for (int s = 0; s < t; ++s)
            x[static_cast<size_t>(j) * static_cast<size_t>(t) + static_cast<size_t>(s)] =
                regressors[static_cast<size_t>(j) * static_cast<size_t>(span) + static_cast<size_t>(rows[static_cast<size_t>(s)])];
    std::vector<double> e;
    for (int lag = 1; lag <= lags; ++lag) {
        for (int i = 0; i < k; ++i) {
            double* column = x.data() + static_cast<size_t>(m + i) * static_cast<size_t>(t);
            for (int s = 0; s < t; ++s) {
                // A lagged residual before the range or outside the used sample is set to zero
                // instead of dropping the row. That keeps t, du and the multiplier the same for
                // all lags.
                const int source = rows[static_cast<size_t>(s)] - lag;
                column[s] = source >= 0 && inS2[static_cast<size_t>(source)]
                                ? u_[static_cast<size_t>(i) * static_cast<size_t>(span) + static_cast<size_t>(source)]
                                : 0.0;
            }
        }
        PackedSymMatrix factor;
        if (!PackedFactor(CrossProductOf(x, t, p), p, 1e-11, false, &factor, nullptr)) {
            // A failed pivot does not set an error by itself here, so one is supplied, but an
            // error already pending keeps precedence.
            if (!ErrorPending()) SetError(kErrorNearSingular);
            return false;
        }
        if (!RegressionResiduals(x, t, p, factor, y, k, &e)) return false;
        // A ratio that is negative or missing has no usable logarithm and is reported as NA for
        // that lag alone, while the other lags go on.
        const double ratio = du / DeterminantOf(ColumnCovariance(e, t, k), k);
        (*result)(0, lag - 1) = ratio < 0 || IsNA(ratio) ? NA : c * std::log(ratio);
    }
    return true;
}

// Regresses every product of two residuals on the levels and squares of the regressors, and with
// cross on their pairwise products too. Each product gets one column of R2, F and chi-square
// results with probabilities; the extra last column holds the joint test, whose rows have a
// different meaning.
bool multivariateDiagnostics::WhiteTest(const std::vector<double>& regressors, int m, VarMatrix* result,
                                        std::string* names, bool cross) {
    if (ErrorPending()) return false;
    const int k = k_, span = span_;
    const int count = k * (k + 1) / 2;
    result->Reset(5, count + 1);
    const std::vector<int> rows = RegressorSample(in_, regressors, m, span);
    const int t = static_cast<int>(rows.size());
    if (t == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    auto residual = [&](int i, int s) {
        return u_[static_cast<size_t>(i) * static_cast<size_t>(span) + static_cast<size_t>(rows[static_cast<size_t>(s)])];
    };
    auto regressor = [&](int j, int s) {
        return regressors[static_cast<size_t>(j) * static_cast<size_t>(span) + static_cast<size_t>(rows[static_cast<size_t>(s)])];
    };
    // The products in their order: the squares, then u_i u_j for i > j.
    std::vector<std::pair<int, int>> products;
    // This order fixes the columns of y, the columns of result and the words in names, so all
    // three change together. For three series it is 11, 22, 33, 21, 31, 32.
    for (int i = 0; i < k; ++i) products.emplace_back(i, i);
    for (int i = 1; i < k; ++i)
        for (int j = 0; j < i; ++j) products.emplace_back(i, j);
    names->clear();
    for (const auto& [i, j] : products) {
        if (!names->empty()) *names += ' ';
        *names += "res" + std::to_string(i + 1) + "*res" + std::to_string(j + 1);
    }
    std::vector<double> y(static_cast<size_t>(t) * static_cast<size_t>(count));
    for (int d = 0; d < count; ++d) {
        double* column = y.data() + static_cast<size_t>(d) * static_cast<size_t>(t);
        for (int s = 0; s < t; ++s) column[s] = residual(products[static_cast<size_t>(d)].first, s) * residual(products[static_cast<size_t>(d)].second, s);
        // Removing the means from the products and, further down, from the regressors replaces an
        // explicit constant in the regressions.
        Demean(column, t);
    }
    std::vector<double> sy = CrossProductOf(y, t, count);
    for (double& value : sy) value /= t;
    // From here on sy holds the inverse covariance of the products, needed for the joint
    // statistic. A singular one ends the test before any regression is run.
    if (!InvertSquareMatrix(sy, count)) return false;
    // The test regressors: levels, squares, then the cross products.
    std::vector<std::vector<double>> columns;
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < m; ++j) {
            std::vector<double> column(static_cast<size_t>(t));
            for (int s = 0; s < t; ++s) column[static_cast<size_t>(s)] = pass == 0 ? regressor(j, s) : regressor(j, s) * regressor(j, s);
            columns.push_back(std::move(column));
        }
    if (cross)
        for (int i = 1; i < m; ++i)
            for (int j = 0; j < i; ++j) {
                std::vector<double> column(static_cast<size_t>(t));
                for (int s = 0; s < t; ++s) column[static_cast<size_t>(s)] = regressor(i, s) * regressor(j, s);
                columns.push_back(std::move(column));
            }
    // The count before collinear columns are removed: 2 m, plus m (m - 1) / 2 with cross terms, so
    // 6 or 9 for m = 3.
    int p = static_cast<int>(columns.size());
    std::vector<double> z(static_cast<size_t>(t) * static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) {
        double* column = z.data() + static_cast<size_t>(j) * static_cast<size_t>(t);
        std::copy(columns[static_cast<size_t>(j)].begin(), columns[static_cast<size_t>(j)].end(), column);
        // A constant regressor turns into a zero column here and is then removed as collinear, as
        // is the square of a 0/1 dummy, which repeats its level.
        Demean(column, t);
    }
    PackedSymMatrix factor;
    std::vector<bool> dropped;
    if (!PackedFactor(CrossProductOf(z, t, p), p, 1e-9, true, &factor, &dropped)) return false;
    // The collinear columns leave the regressor list.
    int kept = 0;
    // Moves the kept columns to the front in their order. kept never exceeds j, so a copy only
    // goes to an earlier column and does not overwrite one still to be read.
    for (int j = 0; j < p; ++j) {
        if (dropped[static_cast<size_t>(j)]) continue;
        if (kept != j)
            std::copy(z.begin() + static_cast<std::ptrdiff_t>(j) * t, z.begin() + static_cast<std::ptrdiff_t>(j + 1) * t,
                      z.begin() + static_cast<std::ptrdiff_t>(kept) * t);
        ++kept;
    }
    z.resize(static_cast<size_t>(kept) * static_cast<size_t>(t));
    p = kept;
    // The first factorisation served to find the collinear columns. Its order no longer matches
    // the shortened z, so the factor is built anew, now without tolerating a failed pivot.
    if (p > 0 && !PackedFactor(CrossProductOf(z, t, p), p, 1e-9, false, &factor, nullptr)) {
        if (!ErrorPending()) SetError(kErrorNearSingular);
        return false;
    }
    std::vector<double> e;
    if (!RegressionResiduals(z, t, p, factor, y, count, &e)) return false;
    // The extra 1 stands for the constant that demeaning has absorbed. p is the number of columns
    // kept, not the number first built.
    const double q = t - p - 1;
    for (int d = 0; d < count; ++d) {
        double tss = 0.0, ssr = 0.0;
        for (int s = 0; s < t; ++s) {
            const double a = y[static_cast<size_t>(d) * static_cast<size_t>(t) + static_cast<size_t>(s)];
            const double b = e[static_cast<size_t>(d) * static_cast<size_t>(t) + static_cast<size_t>(s)];
            tss += a * a;
            ssr += b * b;
        }
        const double r2 = 1 - ssr / tss;
        // The same as (R2 / p) / ((1 - R2) / q). With t = 100, p = 9 and R2 = 0.1, q is 90, F is
        // 1.11 and the chi-square statistic t R2 is 10.
        const double f = (tss / ssr - 1) * q / p;
        (*result)(0, d) = r2;
        (*result)(1, d) = f;
        (*result)(2, d) = FDistProb(f, p, q);
        (*result)(3, d) = t * r2;
        (*result)(4, d) = ChiSquareProb(t * r2, p);
    }
    std::vector<double> se = CrossProductOf(e, t, count);
    for (double& value : se) value /= t;
    // sy is already inverted, so this is the trace of the inverse total covariance times the
    // residual covariance. If the regressors explain nothing it equals count and the joint
    // statistic is zero; a perfect fit would give t * count.
    const double s = Trace(sy, se, count);
    (*result)(0, count) = t * count * (1 - s / count);
    (*result)(1, count) = static_cast<double>(count) * p;
    (*result)(2, count) = p;
    (*result)(3, count) = q;
    (*result)(4, count) = p;
    return true;
}

// A supplied factor P is k x k row-major with the convention S = P'P, and the residuals are
// standardised by the transposed inverse of P. Without one, P is the transposed Cholesky factor of
// the lag-zero covariance, which makes the weights L^-1 and the result dependent on the order of
// the series.
bool multivariateDiagnostics::FactorNormalityTest(VarMatrix* result, const std::vector<double>* factor) {
    if (ErrorPending() || !EnsureLagZero()) return false;
    const int k = k_;
    std::vector<double> p;
    if (factor) {
        // Copied because the inversion below works in place and the caller's factor must survive.
        p = *factor;
    } else {
        PackedSymMatrix lower;
        if (!PackedFactor(lagZero_, k, 1e-11, false, &lower, nullptr)) {
            if (!ErrorPending()) SetError(kErrorNearSingular);
            return false;
        }
        // P = R = L', upper triangular.
        p.assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) p[At(j, i, k)] = *lower.At(i, j);
    }
    if (!InvertSquareMatrix(p, k)) return false;
    std::vector<double> w(p.size());
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) w[At(i, j, k)] = p[At(j, i, k)];
    MomentNormalityStatistics(result, Orthogonalise(w, u_, in_, k, span_, n_), k, n_);
    return true;
}

// The flag picks the standardisation and the statistics together: the inverse square root of the
// covariance goes with the Urzua form, that of the correlation matrix with the Doornik-Hansen
// form.
bool multivariateDiagnostics::SquareRootNormalityTest(VarMatrix* result, bool covariance) {
    if (ErrorPending() || !EnsureLagZero()) return false;
    std::vector<double> w;
    if (covariance ? !SymmetricMatrixPower(lagZero_, k_, -0.5, &w) : !CorrelationStandardiser(lagZero_, k_, &w))
        return false;
    SquareRootNormalityStatistics(result, Orthogonalise(w, u_, in_, k_, span_, n_), n_, k_, covariance);
    return true;
}

void multivariateDiagnostics::MomentNormalityStatistics(VarMatrix* result, std::vector<double> v, int k, int n) {
    if (result->rows != 4 || result->columns != k + 1) result->Reset(4, k + 1);
    FillMoments(result, v, k, n);
    for (int i = 0; i < k; ++i) {
        const double m3 = (*result)(0, i), m4 = (*result)(2, i);
        (*result)(1, i) = n * m3 * m3 / 6;
        (*result)(3, i) = n * (m4 - 3) * (m4 - 3) / 24;
    }
    JointSums(result, k);
}

// Takes n before k, the reverse of MomentNormalityStatistics; both are int, so swapped arguments
// compile without complaint.
void multivariateDiagnostics::SquareRootNormalityStatistics(VarMatrix* result, const std::vector<double>& v, int n,
                                                            int k, bool urzua) {
    if (result->rows != 4 || result->columns != k + 1) result->Reset(4, k + 1);
    FillMoments(result, v, k, n);
    // Returns before JointSums because UrzuaStatistics fills the joint column itself, and
    // JointSums would replace its joint statistic in (0, k) with NA.
    if (urzua) {
        UrzuaStatistics(v, n, k, result);
        return;
    }
    DoornikHansenTransform(n, result, k);
    JointSums(result, k);
}

// Gives w with w s w' equal to the identity. Kind 2 goes through the correlation matrix, kind 3
// takes the symmetric inverse square root, and any other value falls through to the inverse
// Cholesky factor.
bool StandardisingMatrix(int kind, const std::vector<double>& s, int k, std::vector<double>* w) {
    if (kind == 2) return CorrelationStandardiser(s, k, w);
    if (kind == 3) return SymmetricMatrixPower(s, k, -0.5, w);
    PackedSymMatrix lower;
    if (!PackedFactor(s, k, 1e-13, false, &lower, nullptr)) {
        if (!ErrorPending()) SetError(kErrorNearSingular);
        return false;
    }
    // L^-1 column by column: forward substitution on the unit vectors.
    w->assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    // Rows must go downwards since each entry uses those above it in the same column; the sum
    // starts at c because earlier entries are zero. For L with rows (2, 0) and (1, 3), the first
    // column is 1/2 and then (0 - 1 * 1/2) / 3 = -1/6, and the last entry is 1/3.
    for (int c = 0; c < k; ++c)
        for (int r = c; r < k; ++r) {
            double sum = r == c ? 1.0 : 0.0;
            for (int j = c; j < r; ++j) sum -= *lower.At(r, j) * (*w)[At(j, c, k)];
            (*w)[At(r, c, k)] = sum / *lower.At(r, r);
        }
    return true;
}
