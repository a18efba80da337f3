// Least squares by the Cholesky factor of the scaled cross products, or by
// the pivoted QR factor of the scaled regressors with refinement of the
// augmented system.
#include "estimation/equation/least_squares/least_squares_solve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// Refinement steps of the pivoted route after its first solve; it stops
// earlier once a step changes no coefficient by more than the rounding unit.
constexpr int kRefinementSteps = 4;
// Designs of at most this many elements (observations times regressors)
// have their inverse cross products refined too.
constexpr double kRefinedInverseElements = 1 << 20;

double Weight(const double* w, int i) { return w ? w[i] : 1.0; }

// Rows per block of the gathered passes: a block of about 256 KiB stays in
// the second-level cache while BLAS works on it.
int BlockRows(int columns) { return std::max(256, 32768 / std::max(columns, 1)); }

// Rows [start, start + rows) of the columns [first, first + count), each
// times its weight, into the block (ld = block.rows).
void GatherBlock(const DesignColumns& z, const double* w, int start, int rows, int first, int count,
                 RealMatrix& block) {
    for (int j = 0; j < count; ++j) {
        const double* from = z.Column(first + j) + start;
        double* to = &block(0, j);
        if (w) {
            for (int i = 0; i < rows; ++i) to[i] = from[i] * w[start + i];
        } else {
            std::copy(from, from + rows, to);
        }
    }
}

// C = Z'W^2 Z for the design Z (n x m), lower triangle only, by one dsyrk
// per block of gathered rows.
bool CrossProducts(const DesignColumns& z, const double* w, RealMatrix& c) {
    const int n = z.rows, m = z.Count(), blockRows = std::min(BlockRows(m), n);
    if (!c.Allocate(m, m, CrtMatrixAllocator)) return false;
    c.Fill(0.0);
    RealMatrix block;
    if (!block.Allocate(blockRows, m, CrtMatrixAllocator)) return false;
    const double one = 1.0;
    for (int start = 0; start < n; start += blockRows) {
        const int rows = std::min(blockRows, n - start);
        GatherBlock(z, w, start, rows, 0, m, block);
        dsyrk_("L", "T", &m, &rows, &one, block.data, &block.ld, &one, c.data, &c.ld, 1, 1);
    }
    return true;
}

// g = X'W^2 (y - X b) over the design, a block of gathered rows at a time so
// that each block is read from memory once for both products.
bool GradientOfResidual(const DesignColumns& z, const double* w, const RealVector& b, std::vector<double>& g) {
    const int n = z.rows, m = z.Count(), k = m - 1, inc = 1, blockRows = std::min(BlockRows(m), n);
    const double one = 1.0, minusOne = -1.0;
    g.assign(static_cast<size_t>(k), 0.0);
    RealMatrix block;
    if (!block.Allocate(blockRows, m, CrtMatrixAllocator)) return false;
    for (int start = 0; start < n; start += blockRows) {
        const int rows = std::min(blockRows, n - start);
        GatherBlock(z, nullptr, start, rows, 0, m, block);
        double* r = &block(0, 0);
        dgemv_("N", &rows, &k, &minusOne, &block(0, 1), &block.ld, b.data, &inc, &one, r, &inc, 1);
        if (w)
            for (int i = 0; i < rows; ++i) r[i] *= w[start + i] * w[start + i];
        dgemv_("T", &rows, &k, &one, &block(0, 1), &block.ld, r, &inc, &one, g.data(), &inc, 1);
    }
    return true;
}

// Mirrors the lower triangle into the upper one.
void MirrorLower(RealMatrix& a) {
    for (int j = 0; j < a.columns; ++j)
        for (int i = j + 1; i < a.rows; ++i) a(j, i) = a(i, j);
}

enum class RouteResult { kSolved, kNotSuitable, kFailed };

// The Cholesky route. kNotSuitable when a pivot fails the tolerance or the
// condition estimate is too poor for cross products; nothing is kept then.
RouteResult CholeskyRoute(const LeastSquaresProblem& problem, LeastSquaresSolution& solution) {
    const DesignColumns& z = *problem.design;
    const int k = z.Count() - 1;
    RealMatrix c;
    if (!CrossProducts(z, problem.weights, c)) return RouteResult::kFailed;

    // A = D X'W^2X D with D scaling every regressor to unit length.
    std::vector<double> scale(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        const double d = c(j + 1, j + 1);
        if (!(d > 0) || !std::isfinite(d)) return RouteResult::kNotSuitable;
        scale[static_cast<size_t>(j)] = 1.0 / std::sqrt(d);
    }
    RealMatrix a;
    if (!a.Allocate(k, k, CrtMatrixAllocator)) return RouteResult::kFailed;
    std::vector<double> rhs(static_cast<size_t>(k)), columnSums(static_cast<size_t>(k), 0.0);
    for (int j = 0; j < k; ++j) {
        const double sj = scale[static_cast<size_t>(j)];
        rhs[static_cast<size_t>(j)] = c(j + 1, 0) * sj;
        for (int i = j; i < k; ++i) {
            const double v = c(i + 1, j + 1) * scale[static_cast<size_t>(i)] * sj;
            a(i, j) = v;
            columnSums[static_cast<size_t>(j)] += std::fabs(v);
            if (i != j) columnSums[static_cast<size_t>(i)] += std::fabs(v);
        }
    }
    const double anorm = *std::max_element(columnSums.begin(), columnSums.end());
    if (!std::isfinite(anorm)) return RouteResult::kNotSuitable;
    int info = 0;
    dpotrf_("L", &k, a.data, &a.ld, &info, 1);
    if (info != 0) return RouteResult::kNotSuitable;
    // The pivot of column j is L_jj^2, its diagonal before factoring 1.
    for (int j = 0; j < k; ++j)
        if (!(a(j, j) * a(j, j) > kRegressorPivotTolerance)) return RouteResult::kNotSuitable;
    double rcond = 0.0;
    std::vector<double> work(static_cast<size_t>(3 * k));
    std::vector<int> iwork(static_cast<size_t>(k));
    dpocon_("L", &k, a.data, &a.ld, &anorm, &rcond, work.data(), iwork.data(), &info, 1);
    if (!(rcond >= kCholeskyReciprocalCondition)) return RouteResult::kNotSuitable;

    // b = D A^-1 D X'W^2y, then one step of refinement with the residual's
    // gradient: it takes the error of the cross products' rounding, about
    // the condition of A times the rounding unit, down to that of the
    // regressors themselves.
    const int inc = 1;
    auto solveScaled = [&](std::vector<double>& v) {
        dtrsv_("L", "N", "N", &k, a.data, &a.ld, v.data(), &inc, 1, 1, 1);
        dtrsv_("L", "T", "N", &k, a.data, &a.ld, v.data(), &inc, 1, 1, 1);
    };
    solveScaled(rhs);
    if (!solution.coefficients.Allocate(k, CrtMatrixAllocator)) return RouteResult::kFailed;
    for (int j = 0; j < k; ++j) solution.coefficients[j] = rhs[static_cast<size_t>(j)] * scale[static_cast<size_t>(j)];
    std::vector<double> g;
    if (!GradientOfResidual(z, problem.weights, solution.coefficients, g)) return RouteResult::kFailed;
    for (int j = 0; j < k; ++j) g[static_cast<size_t>(j)] *= scale[static_cast<size_t>(j)];
    solveScaled(g);
    for (int j = 0; j < k; ++j) solution.coefficients[j] += g[static_cast<size_t>(j)] * scale[static_cast<size_t>(j)];

    // (X'W^2X)^-1 = D A^-1 D.
    dpotri_("L", &k, a.data, &a.ld, &info, 1);
    if (info != 0) return RouteResult::kNotSuitable;
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) a(i, j) *= scale[static_cast<size_t>(i)] * scale[static_cast<size_t>(j)];
    MirrorLower(a);
    solution.inverse = a;
    solution.route = LeastSquaresRoute::kCholesky;
    return RouteResult::kSolved;
}

// c := Q'c ("T") or Q c ("N") for one vector c of length n.
void ApplyQ(const RealMatrix& factor, const RealVector& tau, std::vector<double>& v, const char* letter) {
    RealVector view;
    view.data = v.data();
    view.length = static_cast<int>(v.size());
    QRApplyQToVector(factor, tau, view, letter);
}

// The pivoted factor E P = Q R of E = X_w S (S the unit-length scaling).
struct PivotedFactor {
    const DesignColumns& design;
    const double* weights;
    const RealMatrix& e;
    const RealVector& tau;
    const IntVector& pivots;
    const std::vector<double>& scale;
};

// Solves [I X_w; X_w' 0][r; b] = [f0; g0] with f0 = w y and g0 = 0 (column
// < 0), or f0 = 0 and g0 = -e_column, whose b is that column of
// (X_w'X_w)^-1. From r = 0, b = 0 (the first pass is the plain solve) each
// pass sums the residuals f = f0 - r - X_w b and g = g0 - X_w'r in extended
// precision from the data themselves and solves for the correction on the
// factor: with h = S g, u = R'^-1 P'h, Q'f = (f1, f2), dr = Q (u, f2) and
// P'S^-1 db = R^-1 (f1 - u). The passes stop when one changes no value of b
// in double precision.
void RefinedSolve(const PivotedFactor& factor, int column, std::vector<long double>& b) {
    const DesignColumns& z = factor.design;
    const double* w = factor.weights;
    const int n = z.rows, k = z.Count() - 1, inc = 1;
    const IntVector& pivots = factor.pivots;
    const std::vector<double>& scale = factor.scale;
    b.assign(static_cast<size_t>(k), 0.0L);
    std::vector<long double> acc(static_cast<size_t>(n));
    std::vector<double> r(static_cast<size_t>(n), 0.0), f(static_cast<size_t>(n)), g(static_cast<size_t>(k));
    std::vector<double> u(static_cast<size_t>(k)), step(static_cast<size_t>(k));
    for (int pass = 0; pass <= kRefinementSteps; ++pass) {
        for (int i = 0; i < n; ++i) {
            const long double f0 = column < 0 ? static_cast<long double>(z(i, 0)) * Weight(w, i) : 0.0L;
            acc[static_cast<size_t>(i)] = f0 - static_cast<long double>(r[static_cast<size_t>(i)]);
        }
        for (int j = 0; j < k; ++j) {
            const double* x = z.Column(j + 1);
            const long double bj = b[static_cast<size_t>(j)];
            long double gj = j == column ? -1.0L : 0.0L;
            for (int i = 0; i < n; ++i) {
                const long double xw = static_cast<long double>(x[i]) * Weight(w, i);
                acc[static_cast<size_t>(i)] -= xw * bj;
                gj -= xw * r[static_cast<size_t>(i)];
            }
            g[static_cast<size_t>(j)] = static_cast<double>(gj);
        }
        for (int i = 0; i < n; ++i) f[static_cast<size_t>(i)] = static_cast<double>(acc[static_cast<size_t>(i)]);
        for (int j = 0; j < k; ++j) {
            const int p = pivots[j];
            u[static_cast<size_t>(j)] = g[static_cast<size_t>(p)] * scale[static_cast<size_t>(p)];
        }
        dtrsv_("U", "T", "N", &k, factor.e.data, &factor.e.ld, u.data(), &inc, 1, 1, 1);
        ApplyQ(factor.e, factor.tau, f, "T");
        for (int j = 0; j < k; ++j) {
            step[static_cast<size_t>(j)] = f[static_cast<size_t>(j)] - u[static_cast<size_t>(j)];
            f[static_cast<size_t>(j)] = u[static_cast<size_t>(j)];
        }
        ApplyQ(factor.e, factor.tau, f, "N");
        dtrsv_("U", "N", "N", &k, factor.e.data, &factor.e.ld, step.data(), &inc, 1, 1, 1);
        bool changed = false;
        for (int j = 0; j < k; ++j) {
            const int p = pivots[j];
            const long double before = b[static_cast<size_t>(p)];
            const long double change = static_cast<long double>(step[static_cast<size_t>(j)]) * scale[static_cast<size_t>(p)];
            b[static_cast<size_t>(p)] += change;
            if (static_cast<double>(b[static_cast<size_t>(p)]) != static_cast<double>(before)) changed = true;
        }
        for (int i = 0; i < n; ++i) r[static_cast<size_t>(i)] += f[static_cast<size_t>(i)];
        if (!changed) break;
    }
}

bool PivotedRoute(const LeastSquaresProblem& problem, LeastSquaresSolution& solution) {
    const DesignColumns& z = *problem.design;
    const double* w = problem.weights;
    const int n = z.rows, k = z.Count() - 1;
    RealMatrix e;
    if (!e.Allocate(n, k, CrtMatrixAllocator)) return false;
    // E = X_w S, every column scaled to unit length (S = diag(s)), so that
    // the pivoting and the rank test see directions, not units.
    std::vector<double> scale(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        const double* from = z.Column(j + 1);
        double* to = &e(0, j);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            to[i] = from[i] * Weight(w, i);
            sum += to[i] * to[i];
        }
        if (!(sum > 0) || !std::isfinite(sum)) {
            SetError(kErrorNearSingular);
            return false;
        }
        const double s = 1.0 / std::sqrt(sum);
        scale[static_cast<size_t>(j)] = s;
        for (int i = 0; i < n; ++i) to[i] *= s;
    }

    RealVector tau;
    IntVector pivots;
    if (!tau.Allocate(k, CrtMatrixAllocator) || !pivots.Allocate(k, CrtMatrixAllocator)) return false;
    if (PivotedQRFactor(e, tau, pivots) != 0) {
        SetError(kErrorInternal);
        return false;
    }
    for (int j = 0; j < k; ++j)
        if (!(std::fabs(e(j, j)) > kRankTolerance)) {
            SetError(kErrorNearSingular);
            return false;
        }

    PivotedFactor factor{z, w, e, tau, pivots, scale};
    std::vector<long double> b;
    RefinedSolve(factor, -1, b);
    if (!solution.coefficients.Allocate(k, CrtMatrixAllocator)) return false;
    for (int j = 0; j < k; ++j) solution.coefficients[j] = static_cast<double>(b[static_cast<size_t>(j)]);

    // Column j of (X_w'X_w)^-1 solves the same system with right-hand side
    // (0, -e_j); refined like the coefficients, it keeps the digits that an
    // inverse of R alone loses to the condition of the regressors. That
    // costs k more solves over the data, so large designs, whose standard
    // errors rest on far fewer digits of their data than the factor keeps,
    // take (X_w'X_w)^-1 = S P (R'R)^-1 P' S from the factor alone.
    RealMatrix inverse;
    if (!inverse.Allocate(k, k, CrtMatrixAllocator)) return false;
    if (static_cast<double>(n) * k <= kRefinedInverseElements) {
        for (int j = 0; j < k; ++j) {
            RefinedSolve(factor, j, b);
            for (int i = 0; i < k; ++i) inverse(i, j) = static_cast<double>(b[static_cast<size_t>(i)]);
        }
    } else {
        RealMatrix v;
        if (!v.Allocate(k, k, CrtMatrixAllocator)) return false;
        v.Fill(0.0);
        for (int j = 0; j < k; ++j)
            for (int i = 0; i <= j; ++i) v(i, j) = e(i, j);
        int info = 0;
        dpotri_("U", &k, v.data, &v.ld, &info, 1);
        if (info != 0) {
            SetError(kErrorNearSingular);
            return false;
        }
        for (int j = 0; j < k; ++j)
            for (int i = 0; i <= j; ++i) {
                const int pi = pivots[i], pj = pivots[j];
                inverse(pi, pj) = inverse(pj, pi) =
                    v(i, j) * scale[static_cast<size_t>(pi)] * scale[static_cast<size_t>(pj)];
            }
    }
    for (int j = 0; j < k; ++j)
        for (int i = j + 1; i < k; ++i) inverse(i, j) = inverse(j, i) = 0.5 * (inverse(i, j) + inverse(j, i));
    solution.inverse = inverse;
    solution.route = LeastSquaresRoute::kPivotedQR;
    return true;
}

}  // namespace

bool SolveLeastSquares(const LeastSquaresProblem& problem, LeastSquaresSolution& solution) {
    if (ErrorPending()) return false;
    switch (CholeskyRoute(problem, solution)) {
        case RouteResult::kSolved:
            return true;
        case RouteResult::kFailed:
            return false;
        case RouteResult::kNotSuitable:
            break;
    }
    return PivotedRoute(problem, solution);
}
