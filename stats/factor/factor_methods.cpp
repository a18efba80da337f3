// The factor methods on the eigen decomposition of a reduced or weighted
// matrix: principal factors (once or iterated) and principal components,
// and maximum likelihood, GLS and ULS by Newton steps on the logarithms of
// the uniquenesses.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/factorisations.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
// Twice kEpsilon. Newton steps hold the logarithm of a uniqueness at or above log(kEpsilon), so a
// value resting on that floor comes back as about 2.2e-16, falls below this limit and is set to
// exactly 0.
constexpr double kZeroUniqueness = 4.440892098500626e-16;

// Lets waiting messages be handled, then tells whether to stop. A pending error counts as a break
// too, so callers must check ErrorPending to tell the two apart.
bool UserBreak() { return PumpMessages() != 0 || ErrorPending(); }

// An eigenvector is fixed only up to its sign; this picks the sign with a sum that is not
// negative. The parameter is passed by value but refers to the caller's column, so the change
// shows in the matrix.
void NegateIfSumNegative(RealVector column) {
    if (column.Sum() < 0) column.Scale(-1);
}

}  // namespace

// One principal factor step: psi holds the uniquenesses on entry and the updated ones on return.
// The first m columns of v become the loadings, the others stay plain eigenvectors. On an error
// psi keeps its entry values.
void PrincipalFactorStep(RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m, double* objective) {
    if (ErrorPending()) return;
    const int p = s.order;
    PackedSymMatrix reduced = s.Clone();
    RealVector lambda;
    if (ErrorPending() || !lambda.Allocate(p)) return;
    // Taking the uniquenesses off the diagonal leaves the communalities there, so the
    // decomposition explains common variance only.
    for (int i = 0; i < p; ++i) *reduced.At(i, i) -= psi[i];
    if (SymEigen(lambda, v, reduced, 1) != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return;
    }
    if (UserBreak()) return;
    // Checked before the square roots below. Only the m eigenvalues in use matter: later ones may
    // be negative, as is usual for a reduced matrix, and a zero gives a column of zeros.
    for (int j = 0; j < m; ++j)
        if (IsMissing(lambda[j]) || lambda[j] < 0) {
            SetError(kErrorTooManyFactors);
            return;
        }
    for (int j = 0; j < m; ++j) {
        RealVector column = v.Column(j);
        NegateIfSumNegative(column);
        column.Scale(std::sqrt(lambda[j]));
    }
    for (int i = 0; i < p; ++i) {
        double sum = 0;
        for (int j = 0; j < m; ++j) sum += v(i, j) * v(i, j);
        // The new uniqueness is what the loadings leave of the variance: with variance 1 and
        // loadings 0.6 and 0.5 it is 1 - 0.36 - 0.25 = 0.39. It can turn negative, and is left so
        // for the caller to deal with.
        psi[i] = *s.At(i, i) - sum;
    }
    if (objective) {
        RealMatrix l = v.ColumnSlice(IndexRange(0, m - 1));
        OrderFactors(l);
        PackedSymMatrix sigma = NewFittedTotalCovariance(l, psi);
        if (ErrorPending()) return;
        *objective = ULSObjective(sigma, s);
    }
}

// Repeats PrincipalFactorStep until the uniquenesses settle. A negative uniqueness is handled by
// heywood: 0 stops and keeps it, 1 stops and goes back to the last acceptable iteration, 2 sets it
// to zero and goes on, and other values go on with it unchanged.
int IteratePrincipalFactors(RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m, int heywood,
                            double tolerance, int iterationLimit, double* objective, double* criterion,
                            int* iterations) {
    if (ErrorPending()) return kFactorError;
    const int p = s.order;
    RealVector previousPsi = psi.Clone();
    RealMatrix previousV = v.Clone();
    if (ErrorPending()) return kFactorError;
    double q = NA, r = NA;
    int status = kFactorNotConverged;
    bool stopped = false;
    for (int k = 1; k <= iterationLimit; ++k) {
        // A break returns at once, so the factors are not put in order and the objective,
        // criterion and iteration count are not written.
        if (UserBreak()) return kFactorNotConverged;
        PrincipalFactorStep(psi, v, s, m, nullptr);
        if (ErrorPending()) return kFactorError;
        double smallest = psi[0];
        for (int i = 1; i < p; ++i) smallest = std::min(smallest, psi[i]);
        if (smallest < 0) {
            if (heywood == 0 || heywood == 1) {
                if (iterations) *iterations = iterationLimit;
                // q and r are not yet updated in this pass, so from the second iteration on this
                // is the criterion of the iteration before.
                if (criterion) *criterion = q / r;
                if (heywood == 1) {
                    // The last acceptable iteration; at the first one that is
                    // the starting point, whose loadings are one step on the
                    // starting uniquenesses (never the unfilled work matrix).
                    psi.CopyFrom(previousPsi);
                    // No earlier loadings exist at k = 1. The step is run again from the restored
                    // starting values to fill v, and as it overwrites psi, psi has to be restored
                    // a second time.
                    if (k == 1) {
                        PrincipalFactorStep(psi, v, s, m, nullptr);
                        psi.CopyFrom(previousPsi);
                    } else {
                        v.CopyFrom(previousV);
                    }
                    status = kFactorHeywoodLast;
                } else {
                    status = kFactorHeywoodFinal;
                }
                stopped = true;
                break;
            }
            // Done before the convergence test, so the test compares the values that the next step
            // will really start from.
            if (heywood == 2)
                for (int i = 0; i < p; ++i)
                    if (psi[i] < 0) psi[i] = 0;
        }
        // Relative change in squares: going from (0.5, 0.5) to (0.501, 0.499) gives q = 0.000002
        // and r = 0.5, a ratio of 0.000004. Since squares are compared, a tolerance of 0.000001
        // stands for a relative change of about 0.001.
        q = 0;
        r = 0;
        for (int i = 0; i < p; ++i) {
            q += (psi[i] - previousPsi[i]) * (psi[i] - previousPsi[i]);
            r += previousPsi[i] * previousPsi[i];
        }
        if (q <= tolerance * r) {
            if (iterations) *iterations = k;
            if (criterion) *criterion = q / r;
            status = kFactorConverged;
            stopped = true;
            break;
        }
        // Saved only after a step has passed the Heywood check, which is what makes these copies
        // the last acceptable iteration.
        previousPsi.CopyFrom(psi);
        previousV.CopyFrom(v);
    }
    if (ErrorPending()) return kFactorError;
    if (!stopped) {
        if (iterations) *iterations = iterationLimit;
        if (criterion) *criterion = q / r;
    }
    // Runs after a Heywood stop or at the iteration limit as well, so the loadings are ordered and
    // the objective is computed from whichever psi and v were kept.
    RealMatrix l = v.ColumnSlice(IndexRange(0, m - 1));
    OrderFactors(l);
    if (objective) {
        PackedSymMatrix sigma = NewFittedTotalCovariance(l, psi);
        if (ErrorPending()) return kFactorError;
        *objective = ULSObjective(sigma, s);
    }
    return status;
}

namespace {

// The work of the derivative routines: the eigenvalues (ascending for ML
// and GLS, descending for ULS) and eigenvectors of the weighted or reduced
// matrix at theta.
struct DerivativeWork {
    // The first m eigenvalues belong to the factors; those from m to p - 1 measure the misfit and
    // make up F. The members are refilled at each evaluation, and after the last one
    // MinimizeDiscrepancy builds the loadings from e and v.
    int p = 0, m = 0, method = 0;
    std::vector<double> psi;
    RealVector e;
    RealMatrix v;
    PackedSymMatrix a;
};

// F, g and H (packed lower) at theta; false when the decomposition failed.
bool Derivatives(DerivativeWork& w, const PackedSymMatrix& mMatrix, const std::vector<double>& theta, bool approximate,
                 double* f, std::vector<double>& g, std::vector<double>& h) {
    const int p = w.p, m = w.m;
    // Working with the logarithm keeps every uniqueness positive without a constraint; the
    // derivatives below are with respect to theta, not psi.
    for (int i = 0; i < p; ++i) w.psi[i] = std::exp(theta[i]);
    // The matrix is changed in place below, so each evaluation starts from a fresh copy and
    // mMatrix stays intact for the next one.
    w.a.CopyFrom(mMatrix);
    if (w.method == kFactorULS) {
        for (int i = 0; i < p; ++i) *w.a.At(i, i) -= w.psi[i];
        if (SymEigen(w.e, w.v, w.a, 1) != 0) {
            SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
            return false;
        }
    } else {
        // Lends the storage of w.psi to the call without copying it.
        RealVector psiView;
        psiView.data = w.psi.data();
        psiView.length = p;
        // A missing discrepancy alone is no failure here; it counts only together with a pending
        // error.
        if (IsMissing(MLEigenDiscrepancy(psiView, w.a, w.e, w.v, m, p)) && ErrorPending()) return false;
    }
    const RealVector& e = w.e;
    const RealMatrix& v = w.v;
    double value = 0;
    // A term is zero when the model fits in that direction: at e = 1 for ML and GLS, at e = 0 for
    // ULS. With e = 0.5, ML adds log(0.5) + 2 - 1 = 0.307 and GLS adds 0.5 * 0.25 = 0.125.
    for (int k = m; k < p; ++k) {
        if (w.method == kFactorML) value += std::log(e[k]) + 1 / e[k] - 1;
        else if (w.method == kFactorGLS) value += 0.5 * (e[k] - 1) * (e[k] - 1);
        else value += 0.5 * e[k] * e[k];
    }
    *f = value;
    // Gradient and the diagonal terms of the Hessian.
    std::vector<double> diagonal(static_cast<size_t>(p), 0.0);
    // Chain rule through the eigenvalues: a change in theta[u] moves e[k] by e[k] * v(u,k)^2 for
    // ML and GLS and by -psi[u] * v(u,k)^2 for ULS. With e = 0.5 and v(u,k)^2 = 0.25, ML adds 0.25
    // * (1 - 2) = -0.25.
    for (int u = 0; u < p; ++u) {
        double gu = 0, du = 0;
        for (int k = m; k < p; ++k) {
            const double w2 = v(u, k) * v(u, k);
            if (w.method == kFactorML) {
                gu += w2 * (1 - 1 / e[k]);
                du += w2 / e[k];
            } else if (w.method == kFactorGLS) {
                gu += e[k] * (e[k] - 1) * w2;
            } else {
                gu -= w.psi[u] * e[k] * w2;
                du += (w.psi[u] - e[k] / 2) * w2;
            }
        }
        g[static_cast<size_t>(u)] = gu;
        if (w.method == kFactorML) diagonal[static_cast<size_t>(u)] = du;
        else if (w.method == kFactorGLS) diagonal[static_cast<size_t>(u)] = gu;
        else diagonal[static_cast<size_t>(u)] = w.psi[u] * du + gu / 2;
    }
    // B for the exact Hessian.
    std::vector<double> b;
    // One row for each eigenvalue outside the factors and one column for each factor, stored by
    // rows. With m = 2, the pair j = 3, i = 1 is at (3 - 2) * 2 + 1 = 3.
    if (!approximate) {
        b.assign(static_cast<size_t>(p - m) * m, 0.0);
        for (int j = m; j < p; ++j)
            for (int i = 0; i < m; ++i) {
                double x;
                if (w.method == kFactorML) x = (e[j] + e[i] - 2) / (e[j] - e[i]);
                else if (w.method == kFactorGLS) x = e[i] * e[j] * (e[i] + e[j] - 2) / (e[j] - e[i]);
                else x = (e[j] + e[i]) / (e[j] - e[i]);
                b[static_cast<size_t>(j - m) * m + i] = x;
            }
    }
    std::vector<double> cu(static_cast<size_t>(p));
    for (int u = 0; u < p; ++u) {
        for (int vv = u; vv < p; ++vv) {
            for (int k = 0; k < p; ++k) cu[static_cast<size_t>(k)] = v(u, k) * v(vv, k);
            double huv;
            // The approximate Hessian squares the elements of the projection on the eigenvectors
            // outside the factors. Such a matrix has no negative eigenvalues, and the ULS scaling
            // keeps that, so it can stand in when the exact Hessian is not positive definite.
            if (approximate) {
                double sum = 0;
                for (int k = m; k < p; ++k) sum += cu[static_cast<size_t>(k)];
                huv = sum * sum;
                if (w.method == kFactorULS) huv *= w.psi[u] * w.psi[vv];
            } else {
                double q = 0;
                for (int j = m; j < p; ++j) {
                    const double* row = &b[static_cast<size_t>(j - m) * m];
                    double inner = 0;
                    for (int i = 0; i < m; ++i) inner += row[i] * cu[static_cast<size_t>(i)];
                    q += cu[static_cast<size_t>(j)] * inner;
                }
                if (w.method == kFactorML) huv = q;
                else if (w.method == kFactorGLS) {
                    double sum = 0;
                    for (int k = m; k < p; ++k) sum += e[k] * cu[static_cast<size_t>(k)];
                    huv = q + std::sqrt(w.psi[u] * w.psi[vv]) * mMatrix(u, vv) * sum;
                } else {
                    huv = w.psi[u] * w.psi[vv] * q;
                }
                // The extra diagonal terms belong to the exact Hessian only; the approximate
                // branch does not use them.
                if (u == vv) huv += diagonal[static_cast<size_t>(u)];
            }
            // vv >= u throughout, so vv is the row and u the column of the packed lower triangle.
            h[static_cast<size_t>(PackedSymMatrix::Index(p, vv, u))] = huv;
        }
    }
    return true;
}

}  // namespace

// Newton minimisation over the logarithms of the uniquenesses, after which the loadings are
// computed from the last decomposition. On return psi holds the uniquenesses and the first m
// columns of v the loadings; second, and for ML and GLS also sCopy, have been overwritten. False
// means either no convergence or a failure, and a pending error marks some of the failures.
bool MinimizeDiscrepancy(RealVector& psi, RealMatrix& v, PackedSymMatrix& sCopy, PackedSymMatrix& second, int m,
                         int methodCode, bool rescale, double tolerance, int iterationLimit, double* objective,
                         double* criterion, int* iterations, RealVector* rowAdjustment) {
    if (ErrorPending()) return false;
    const int p = sCopy.order;
    std::vector<double> d(static_cast<size_t>(p)), theta(static_cast<size_t>(p));
    for (int i = 0; i < p; ++i) {
        // The variances must be read before sCopy is overwritten with W below. They serve later as
        // upper bounds for the uniquenesses and as the target of the rescaling.
        d[static_cast<size_t>(i)] = *sCopy.At(i, i);
        // Missing, zero, negative and very small starting values are raised to 0.001, since the
        // logarithm needs a positive number.
        const double start = IsMissing(psi[i]) || psi[i] <= 0.001 ? 0.001 : psi[i];
        theta[static_cast<size_t>(i)] = std::log(start);
    }
    // M of the derivative routines: W for ML and GLS (the copy of S takes
    // it), S for ULS; the second matrix is work space from here on.
    PackedSymMatrix mMatrix = sCopy;
    if (methodCode != kFactorULS) mMatrix.CopyFrom(second);
    DerivativeWork work;
    work.p = p;
    work.m = m;
    work.method = methodCode;
    work.psi.assign(static_cast<size_t>(p), 0.0);
    if (!work.e.Allocate(p) || !work.a.Allocate(p)) return false;
    work.v = v;
    // From here second holds the Hessian and then its factor, which is why W had to be copied out
    // first.
    PackedSymMatrix& hessian = second;
    std::vector<double> g(static_cast<size_t>(p)), h(static_cast<size_t>(p) * (p + 1) / 2), s(static_cast<size_t>(p));
    std::vector<double> hd(static_cast<size_t>(p));
    IntVector pivots;
    if (!pivots.Allocate(p)) return false;
    // The first steps use the approximate Hessian, as the exact one need not be positive definite
    // far from the minimum.
    bool approximate = true, converged = false;
    int n = 0;
    double f = NA;
    for (;;) {
        if (!Derivatives(work, mMatrix, theta, approximate, &f, g, h)) return false;
        double gamma = 0;
        for (double x : g) gamma += x * x;
        gamma = std::sqrt(gamma);
        std::copy(h.begin(), h.end(), hessian.data);
        // The factorisation overwrites the diagonal, and the original values are needed below for
        // the coordinates outside the numerical rank.
        for (int i = 0; i < p; ++i) hd[static_cast<size_t>(i)] = *hessian.At(i, i);
        double rcond = 0;
        const int failed = PivotedCholesky(hessian, pivots, &rcond);
        // An exact Hessian that cannot be factored is replaced by the approximate one at the same
        // theta. This pass takes no step and does not count as an iteration; it cannot repeat,
        // since approximate is now true.
        if ((failed != 0 || !(rcond > 0)) && !approximate) {
            approximate = true;
            continue;
        }
        // The numerical rank: leading pivots not negligible against the first.
        int q = 0;
        // A failure is reported as a position counted from 1: failed = 3 leaves two usable pivots,
        // 0 and 1.
        const int limit = failed != 0 ? failed - 1 : p;
        const double first = std::fabs(*hessian.At(0, 0));
        while (q < limit && *hessian.At(q, q) >= 1e-6 * first) ++q;
        for (int i = 0; i < p; ++i) s[static_cast<size_t>(i)] = g[static_cast<size_t>(i)];
        // The factor belongs to the permuted Hessian, so the gradient and the saved diagonal go
        // through the same interchanges in the same order.
        for (int k = 0; k < p; ++k) {
            const int other = pivots[k];
            if (other != k) {
                std::swap(s[static_cast<size_t>(k)], s[static_cast<size_t>(other)]);
                std::swap(hd[static_cast<size_t>(k)], hd[static_cast<size_t>(other)]);
            }
        }
        // Forward substitution with the lower factor, then back substitution with its transpose,
        // both limited to the leading q coordinates. The result is the Newton step for them.
        for (int i = 0; i < q; ++i) {
            double x = s[static_cast<size_t>(i)];
            for (int k = 0; k < i; ++k) x -= *hessian.At(i, k) * s[static_cast<size_t>(k)];
            s[static_cast<size_t>(i)] = x / *hessian.At(i, i);
        }
        for (int i = q - 1; i >= 0; --i) {
            double x = s[static_cast<size_t>(i)];
            for (int k = i + 1; k < q; ++k) x -= *hessian.At(k, i) * s[static_cast<size_t>(k)];
            s[static_cast<size_t>(i)] = x / *hessian.At(i, i);
        }
        // The step length is measured before the remaining coordinates are scaled, so only the
        // well determined ones decide on convergence and on the change to the exact Hessian.
        double sigma = 0;
        for (int i = 0; i < q; ++i) sigma += s[static_cast<size_t>(i)] * s[static_cast<size_t>(i)];
        sigma = std::sqrt(sigma);
        // Coordinates beyond the rank get the gradient divided by the size of their own diagonal
        // element, or the bare gradient where that element is zero.
        for (int k = q; k < p; ++k)
            if (hd[static_cast<size_t>(k)] != 0) s[static_cast<size_t>(k)] /= std::fabs(hd[static_cast<size_t>(k)]);
        // Interchanges are undone in reverse order, which brings the step back to the order of the
        // variables.
        for (int k = p - 1; k >= 0; --k) {
            const int other = pivots[k];
            if (other != k) std::swap(s[static_cast<size_t>(k)], s[static_cast<size_t>(other)]);
        }
        // Tested before theta moves, so on leaving the loop f and the eigenvalues and vectors in
        // work belong to the final theta. The code after the loop relies on that. The criterion
        // reported is the gradient length, even when the step length ended the search.
        if (f == 0 || sigma < tolerance || gamma < tolerance) {
            converged = true;
            if (criterion) *criterion = gamma;
            break;
        }
        // With a limit of 0 the discrepancy is still evaluated once, and no step is taken.
        if (n >= iterationLimit || UserBreak()) {
            if (criterion) *criterion = gamma;
            break;
        }
        if (sigma < 0.1) approximate = false;
        for (int k = 0; k < p; ++k) {
            // Each uniqueness is kept between kEpsilon and the variance of its variable: with a
            // variance of 4, theta cannot rise above log(4) = 1.386.
            const double moved = std::max(theta[static_cast<size_t>(k)] - s[static_cast<size_t>(k)], std::log(kEpsilon));
            theta[static_cast<size_t>(k)] = std::min(std::log(d[static_cast<size_t>(k)]), moved);
        }
        ++n;
    }
    if (ErrorPending()) return false;
    bool zeroUniqueness = false;
    for (int i = 0; i < p; ++i) {
        psi[i] = std::exp(theta[static_cast<size_t>(i)]);
        if (psi[i] < kZeroUniqueness) {
            psi[i] = 0;
            zeroUniqueness = true;
        }
    }
    const RealMatrix& omega = work.v;
    // For ULS the eigenvalues are those of S - Psi in descending order, so a loading column is the
    // eigenvector times the root of its eigenvalue. A negative eigenvalue gives a column of zeros.
    if (methodCode == kFactorULS) {
        for (int j = 0; j < m; ++j) {
            RealVector column = v.Column(j);
            column.CopyFrom(omega.Column(j));
            NegateIfSumNegative(column);
            column.Scale(std::sqrt(std::max(work.e[j], 0.0)));
        }
    } else if (!zeroUniqueness) {
        // For ML and GLS the factors have the smallest eigenvalues. The column is Psi^1/2 times
        // the eigenvector times the root of 1 / e - 1: e = 0.2 gives a factor of 2, while e of 1
        // or more gives zero.
        for (int j = 0; j < m; ++j) {
            RealVector column = v.Column(j);
            column.CopyFrom(omega.Column(j));
            for (int i = 0; i < p; ++i) column[i] *= std::sqrt(psi[i]);
            NegateIfSumNegative(column);
            column.Scale(std::sqrt(std::max(1 / work.e[j] - 1, 0.0)));
        }
    } else {
        // With a zero uniqueness Psi^1/2 loses rank: T the Cholesky factor
        // of W, C = I - T' Psi T decomposed, columns T'^-1 v_j delta_j^1/2.
        PackedSymMatrix t = PackedCholeskyOrError(mMatrix, 0);
        if (ErrorPending()) return false;
        PackedSymMatrix c;
        if (!c.Allocate(p)) return false;
        for (int j = 0; j < p; ++j)
            for (int i = j; i < p; ++i) {
                double sum = 0;
                // T is lower triangular, so its elements with k below i or j are zero and the sum
                // can start at the larger of the two.
                for (int k = std::max(i, j); k < p; ++k) sum += *t.At(k, i) * psi[k] * *t.At(k, j);
                *c.At(i, j) = (i == j ? 1.0 : 0.0) - sum;
            }
        RealVector delta;
        RealMatrix vectors;
        if (!delta.Allocate(p) || !vectors.Allocate(p, p)) return false;
        if (SymEigen(delta, vectors, c, 1) != 0) {
            SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
            return false;
        }
        for (int j = 0; j < m; ++j) {
            RealVector column = v.Column(j);
            column.CopyFrom(vectors.Column(j));
            // T' x = v_j: back substitution with the lower factor transposed.
            for (int i = p - 1; i >= 0; --i) {
                double x = column[i];
                for (int k = i + 1; k < p; ++k) x -= *t.At(k, i) * column[k];
                column[i] = x / *t.At(i, i);
            }
            NegateIfSumNegative(column);
            column.Scale(std::sqrt(std::max(delta[j], 0.0)));
        }
    }
    if (rowAdjustment) rowAdjustment->Fill(1);
    RealMatrix l = v.ColumnSlice(IndexRange(0, m - 1));
    // Scales each row so that its communality and uniqueness add up to the variance. With variance
    // 1, uniqueness 0.3 and communality 0.6, a is 0.9 and the two become 0.333 and 0.667.
    if (rescale) {
        for (int i = 0; i < p; ++i) {
            double sum = psi[i];
            for (int j = 0; j < m; ++j) sum += l(i, j) * l(i, j);
            const double a = sum / d[static_cast<size_t>(i)];
            for (int j = 0; j < m; ++j) l(i, j) /= std::sqrt(a);
            psi[i] /= a;
            if (rowAdjustment) (*rowAdjustment)[i] = a;
        }
        // Rows were divided by different amounts, which can turn the sign of a column sum, so the
        // sign rule is applied again.
        for (int j = 0; j < m; ++j) NegateIfSumNegative(l.Column(j));
    }
    OrderFactors(l);
    if (iterations) *iterations = n;
    // This is the discrepancy at the last theta, taken before any rescaling.
    if (objective) *objective = f;
    return converged;
}
