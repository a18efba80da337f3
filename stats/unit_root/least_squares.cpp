// Householder QR and Cholesky least squares of the unit-root regressions.
#include "stats/unit_root/least_squares.h"

#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"

// Fits a regression either from the data or from a matrix of sums of products. FitLeastSquares
// takes X as a vector of columns, each as long as y, reduces them with Householder reflections and
// also returns residuals and the coefficient covariance. For many regressions on the same columns,
// CrossProducts is computed once and LeastSquaresFromMoments solves each from it by Cholesky,
// giving just coefficients and the residual sum of squares. Both solvers fail with an error
// pending when a regressor is nearly a combination of earlier ones.
bool FitLeastSquares(const std::vector<double>& y, const std::vector<std::vector<double>>& X, LeastSquaresFit& fit) {
    if (ErrorPending()) return false;
    const int n = static_cast<int>(y.size());
    const int k = static_cast<int>(X.size());
    fit = LeastSquaresFit();
    fit.observations = n;
    fit.regressors = k;
    if (n < k || n == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // Columns of A = [X y], reduced in place.
    std::vector<std::vector<double>> a(X);
    // y is carried along as the last column, so each reflection applies to it too and Q itself is
    // never formed.
    a.push_back(y);
    std::vector<double> diagonal(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        // Each column is a pass over every row: on a long sample with many
        // lags Ctrl-C is looked for between them.
        if (PumpMessages()) return false;
        std::vector<double>& v = a[static_cast<size_t>(j)];
        double original = 0;
        // The length comes from the untouched X, because a[j] has already been changed by the
        // earlier reflections. It gives the scale for the rounding test below.
        for (int i = 0; i < n; ++i) original += X[static_cast<size_t>(j)][static_cast<size_t>(i)] * X[static_cast<size_t>(j)][static_cast<size_t>(i)];
        double norm = 0;
        // Rows above j already belong to R; the rows from j on hold the part that earlier columns
        // do not explain.
        for (int i = j; i < n; ++i) norm += v[static_cast<size_t>(i)] * v[static_cast<size_t>(i)];
        norm = std::sqrt(norm);
        // A column whose part orthogonal to the earlier ones is lost in
        // rounding makes the fit meaningless.
        if (!(norm > 1e-11 * std::sqrt(original)) || !(norm > 0)) {
            // The negated comparisons also catch NaN, which fails every test. A column of zeros is
            // stopped by the second one.
            SetError(kErrorNearSingular);
            return false;
        }
        // The sign is opposite to the leading entry, so the subtraction below adds magnitudes and
        // loses no digits. For (3, 4) the norm is 5, alpha is -5 and v becomes (8, 4). Reflecting
        // (3, 4) with it gives dot 40, vv 80, f 1 and the result (-5, 0).
        const double alpha = v[static_cast<size_t>(j)] > 0 ? -norm : norm;
        v[static_cast<size_t>(j)] -= alpha;
        double vv = 0;
        for (int i = j; i < n; ++i) vv += v[static_cast<size_t>(i)] * v[static_cast<size_t>(i)];
        // The range runs up to k inclusive to reach y. Column j is left out: its rows from j on
        // now store the reflection, so its diagonal entry of R is kept apart.
        for (int c = j + 1; c <= k; ++c) {
            if ((c & 7) == 0 && PumpMessages()) return false;
            std::vector<double>& w = a[static_cast<size_t>(c)];
            double dot = 0;
            for (int i = j; i < n; ++i) dot += v[static_cast<size_t>(i)] * w[static_cast<size_t>(i)];
            const double f = 2 * dot / vv;
            for (int i = j; i < n; ++i) w[static_cast<size_t>(i)] -= f * v[static_cast<size_t>(i)];
        }
        diagonal[static_cast<size_t>(j)] = alpha;
    }
    // R(i, j) = a[j][i] for i < j, R(j, j) = diagonal[j]; Q'y in a[k].
    auto R = [&](int i, int j) { return i == j ? diagonal[static_cast<size_t>(j)] : a[static_cast<size_t>(j)][static_cast<size_t>(i)]; };
    const std::vector<double>& qy = a[static_cast<size_t>(k)];
    fit.coefficients.assign(static_cast<size_t>(k), 0.0);
    // Solved from the last coefficient upwards, since each row needs the later ones. The norm test
    // above keeps the divisor from being zero.
    for (int i = k - 1; i >= 0; --i) {
        double s = qy[static_cast<size_t>(i)];
        for (int j = i + 1; j < k; ++j) s -= R(i, j) * fit.coefficients[static_cast<size_t>(j)];
        fit.coefficients[static_cast<size_t>(i)] = s / R(i, i);
    }
    // Computed from the original y and X, as the reduced copies no longer hold the data.
    fit.residuals = y;
    for (int j = 0; j < k; ++j) {
        const double b = fit.coefficients[static_cast<size_t>(j)];
        const std::vector<double>& x = X[static_cast<size_t>(j)];
        for (int i = 0; i < n; ++i) fit.residuals[static_cast<size_t>(i)] -= b * x[static_cast<size_t>(i)];
    }
    fit.ssr = 0;
    for (double e : fit.residuals) fit.ssr += e * e;
    // (R'R)^-1 = R^-1 R^-T.
    std::vector<double> rinv(static_cast<size_t>(k) * k, 0.0);
    // Solves for one column of the inverse at a time, from the diagonal upwards. Entries below the
    // diagonal keep their initial zero.
    for (int c = 0; c < k; ++c) {
        for (int i = c; i >= 0; --i) {
            double s = i == c ? 1.0 : 0.0;
            for (int j = i + 1; j <= c; ++j) s -= R(i, j) * rinv[static_cast<size_t>(j) * k + c];
            rinv[static_cast<size_t>(i) * k + c] = s / R(i, i);
        }
    }
    // With as many regressors as observations no degrees of freedom remain; the variance is then
    // set to 0 instead of dividing by zero, and the covariance is all zeros.
    const double s2 = n > k ? fit.ssr / (n - k) : 0.0;
    fit.covariance.assign(static_cast<size_t>(k) * k, 0.0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            double s = 0;
            // The inverse is upper triangular, so terms before the larger of i and j are zero and
            // can be skipped.
            for (int p = std::max(i, j); p < k; ++p) s += rinv[static_cast<size_t>(i) * k + p] * rinv[static_cast<size_t>(j) * k + p];
            fit.covariance[static_cast<size_t>(i) * k + j] = s2 * s;
        }
    return true;
}

std::vector<double> CrossProducts(const std::vector<std::vector<double>>& columns) {
    const size_t n = columns.size();
    std::vector<double> M(n * n, 0.0);
    for (size_t a = 0; a < n; ++a) {
        // A break leaves the rest zero; the pending error stops the caller.
        if (PumpMessages()) break;
        // The matrix is symmetric, so half of it is computed and each sum is stored in both
        // places.
        for (size_t b = 0; b <= a; ++b) {
            const std::vector<double>& x = columns[a];
            const std::vector<double>& z = columns[b];
            double s = 0;
            for (size_t t = 0; t < x.size(); ++t) s += x[t] * z[t];
            M[a * n + b] = M[b * n + a] = s;
        }
    }
    return M;
}

// Here n is the number of columns behind M, not of observations. Column 0 is the dependent
// variable and columns 1 to k are the regressors, so a smaller k fits a shorter regression from
// the same M.
bool LeastSquaresFromMoments(const std::vector<double>& M, int n, int k, double tolerance,
                             const std::vector<std::vector<double>>& columns, std::vector<double>& b, double& ssr) {
    if (ErrorPending()) return false;
    if (k + 1 > n) {
        SetError(kErrorSizeError);
        return false;
    }
    auto m = [&](int i, int j) { return M[static_cast<size_t>(i) * n + j]; };
    std::vector<double> l(static_cast<size_t>(k) * k, 0.0);
    auto L = [&](int i, int j) -> double& { return l[static_cast<size_t>(i) * k + j]; };
    for (int j = 0; j < k; ++j) {
        const double diagonal = m(j + 1, j + 1);
        double pivot = diagonal;
        for (int p = 0; p < j; ++p) pivot -= L(j, p) * L(j, p);
        if (!(pivot > tolerance * diagonal) || !(pivot > 0)) {
            // The pivot is what remains of the regressor's sum of squares after the earlier ones.
            // The tolerance therefore compares squared lengths, unlike the test in
            // FitLeastSquares: with a diagonal of 200 and a tolerance of 0.001, a pivot of 0.2 or
            // less is refused.
            SetError(kErrorNearSingular);
            return false;
        }
        L(j, j) = std::sqrt(pivot);
        for (int i = j + 1; i < k; ++i) {
            double v = m(i + 1, j + 1);
            for (int p = 0; p < j; ++p) v -= L(i, p) * L(j, p);
            L(i, j) = v / L(j, j);
        }
    }
    b.assign(static_cast<size_t>(k), 0.0);
    // The first pass solves with L and the second with its transpose, both in place in b. The
    // second runs backwards so that the entries it reads are already final.
    for (int i = 0; i < k; ++i) {
        double v = m(i + 1, 0);
        for (int p = 0; p < i; ++p) v -= L(i, p) * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = v / L(i, i);
    }
    for (int i = k - 1; i >= 0; --i) {
        double v = b[static_cast<size_t>(i)];
        for (int p = i + 1; p < k; ++p) v -= L(p, i) * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = v / L(i, i);
    }
    const double yy = m(0, 0);
    double s = 0;
    for (int i = 0; i < k; ++i) s += b[static_cast<size_t>(i)] * m(i + 1, 0);
    // With yy = 1000 and s = 999.5 the data are used; with s = 900 the difference of 100 is
    // accurate enough. If yy is 0 the ratio is NaN, the comparison is false and the data are used
    // as well.
    if (s / yy < 0.999) {
        ssr = yy - s;
    } else {
        // A close fit loses its digits in the difference: from the data.
        ssr = 0;
        const size_t T = columns[0].size();
        for (size_t t = 0; t < T; ++t) {
            double e = columns[0][t];
            for (int i = 0; i < k; ++i) e -= b[static_cast<size_t>(i)] * columns[static_cast<size_t>(i) + 1][t];
            ssr += e * e;
        }
    }
    // Only NaN differs from itself, so this catches missing or invalid numbers that got through
    // the sums.
    if (ssr != ssr) {
        SetError(kErrorInternal);
        return false;
    }
    return true;
}
