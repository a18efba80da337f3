// Least squares for the unit-root test regressions: a Householder QR fit
// of the test equations (coefficients, covariance, residuals) and the
// Cholesky solve from cross products that the lag search takes leading
// blocks of.
#pragma once

#include <cstddef>
#include <vector>

struct LeastSquaresFit {
    std::vector<double> coefficients;
    std::vector<double> covariance;  // k x k, row-major: s^2 (X'X)^-1
    std::vector<double> residuals;
    double ssr = 0;
    int observations = 0;
    int regressors = 0;
    double Variance(int i) const { return covariance[static_cast<std::size_t>(i) * static_cast<std::size_t>(regressors) + static_cast<std::size_t>(i)]; }
};

// y on the columns of X (each of the same length, complete) by Householder
// QR. Error 29 with fewer rows than columns, error 15 when a column is
// (nearly) a combination of the earlier ones.
bool FitLeastSquares(const std::vector<double>& y, const std::vector<std::vector<double>>& X, LeastSquaresFit& fit);

// Cross products of the columns (dependent first): M(i, j) = sum_t z_i z_j,
// row-major over order columns.size().
std::vector<double> CrossProducts(const std::vector<std::vector<double>>& columns);

// Least squares of column 0 on columns 1 .. k of the cross-product matrix
// M (order n >= k + 1), the Cholesky factor of the regressors' block with a
// relative pivot tolerance: error 15 when a pivot is not above tolerance
// times its diagonal. SSR by difference, or from the data (columns) when
// the fit explains 99.9% or more of y'y.
bool LeastSquaresFromMoments(const std::vector<double>& M, int n, int k, double tolerance,
                             const std::vector<std::vector<double>>& columns, std::vector<double>& b, double& ssr);
