// The weighted least-squares solve under the linear estimators: the Cholesky
// factor of the scaled cross products when their condition allows it, else
// the column-pivoted QR factor of the scaled regressors with refinement.
//
// Cross products square the condition of the regressors, so they are used
// only when the reciprocal condition estimate of the scaled cross products
// is above kCholeskyReciprocalCondition and every Cholesky pivot is above
// kRegressorPivotTolerance times its diagonal; their cost is one level-3
// pass over the data, gathered a block of rows at a time, and no copy of
// it. Otherwise the regressors are copied once, scaled to unit length and
// factored with column pivoting; refinement of the augmented system
// [I X; X' 0][r; b] = [y; 0], with its residuals in extended precision,
// then recovers what the factor lost. Only a regressor set whose pivoted
// factor has a diagonal element not above kRankTolerance (the columns being
// of unit length) is near singular.
#pragma once

#include <vector>

#include "estimation/equation/core/linear_fit_data.h"
#include "matrix/dense/dense_views.h"

// Relative pivot tolerances: a regressor that fails sends the solve to the
// pivoted factor; a failing instrument is dropped.
constexpr double kRegressorPivotTolerance = 1e-11;
constexpr double kCollinearPivotTolerance = 1e-9;
// The scaled cross products are factored by Cholesky when the estimate of
// their reciprocal condition number (one-norm) is at least this: the
// solve then loses at most about five digits to the squared condition,
// which its one refinement step wins back.
constexpr double kCholeskyReciprocalCondition = 1e-5;
// A diagonal element of the pivoted factor of the unit-length regressors
// at or below this is a regressor that the others reproduce to
// within the rounding of the data: the set is singular.
constexpr double kRankTolerance = 1e-13;

struct LeastSquaresProblem {
    // n x (k + 1): column 0 the dependent, columns 1..k the regressors.
    const DesignColumns* design = nullptr;
    // Null, or n row weights: the problem is min sum (w_t (y_t - x_t'b))^2.
    const double* weights = nullptr;
};

enum class LeastSquaresRoute { kCholesky, kPivotedQR };

struct LeastSquaresSolution {
    // k coefficients.
    RealVector coefficients;
    // k x k, both triangles: (X'W^2X)^-1.
    RealMatrix inverse;
    LeastSquaresRoute route = LeastSquaresRoute::kCholesky;
};

// Solves the problem. On failure returns false with the error pending: 15
// "Near singular matrix" for a singular regressor set (or data that are not
// numbers), an allocation error otherwise; the solution is then unusable.
bool SolveLeastSquares(const LeastSquaresProblem& problem, LeastSquaresSolution& solution);
