// Linear least squares and two-stage least squares over the included rows
// of an estimation, with ordinary, White and Newey-West coefficient
// covariances and the regression statistics of the results.
//
// The coefficients come from SolveLeastSquares (least_squares_solve.h): the
// Cholesky factor of the scaled cross products when they are well
// conditioned, the pivoted QR factor of the scaled regressors otherwise.
// Instruments are factored by Householder QR; one whose squared diagonal
// element is not above kCollinearPivotTolerance times its own sum of
// squares is dropped.
#pragma once

#include <string>
#include <vector>

#include "estimation/equation/core/linear_fit_data.h"
#include "estimation/equation/core/summary_stats.h"
#include "estimation/equation/least_squares/least_squares_solve.h"

// Fits the data. On failure returns false with the error pending: 29 with
// fewer rows than coefficients, 24 without coefficients, 76 with fewer
// instruments than coefficients, 15 for a near-singular regressor set
// (nothing of the fit is then usable).
bool EstimateLinearFit(const LinearFitData& data, LinearFit& fit);

// floor(4 (n / 100)^(2/9)), the product truncated toward zero.
int NeweyWestLagTruncation(int observationCount);

// The regression statistics (codes 0-18) of residuals e of a fit with k
// coefficients into the list; see the statistics catalogue. weights may be
// null; secondStageSSR is NA unless the method is two-stage least squares.
struct RegressionStatsInput {
    const double* dependent = nullptr;
    const double* residuals = nullptr;  // unweighted
    const double* weights = nullptr;    // null: none
    const std::vector<int>* observations = nullptr;
    int rows = 0;
    int coefficientCount = 0;
    int interceptIndex = -1;
    int method = 1;
    bool unweightedSet = false;
    double secondStageSSR = 0.0;
};
void ComputeRegressionStats(SummaryStatList& list, const RegressionStatsInput& input);
