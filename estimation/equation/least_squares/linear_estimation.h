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

#include "estimation/equation/core/summary_stats.h"
#include "estimation/equation/least_squares/least_squares_solve.h"
#include "matrix/dense/dense_views.h"

// The coefficient covariance asked for by the option items: none of them,
// "H" (White) or "N" (Newey-West).
enum class CovarianceCode { kOrdinary, kWhite, kNeweyWest };

// One linear estimation. Rows are the included observations in order.
struct LinearFitData {
    // n x (k + 1): column 0 the dependent, columns 1..k the regressors in
    // coefficient order.
    RealMatrix design;
    // In place of `design` when it has columns: the same columns read where
    // they are (the page's series, and `ones` for the constant), so that a
    // large design is not copied. A copy of the record shares `ones` and
    // reads the same series.
    DesignColumns columns;
    RealVector ones;
    // The design as columns: `columns`, or the columns of `design`.
    DesignColumns Design() const;
    // Empty, or n weights already divided by their scale; every row is
    // multiplied by its weight, so least squares minimises sum (w e)^2.
    RealVector weights;
    // Two-stage least squares when not empty: n x m instruments (the
    // constant included when the caller wants it).
    RealMatrix instruments;
    // The page observation of each row; empty for consecutive rows. Lags of
    // the Durbin-Watson statistic and the Newey-West covariance pair only
    // rows whose observations are that far apart.
    std::vector<int> observations;
    // 0-based coefficient index of the constant, -1 when there is none.
    int interceptIndex = -1;
    // Coarse method code: 1 least squares, 2 two-stage least squares, 17
    // stepwise least squares.
    int method = 1;
    CovarianceCode covariance = CovarianceCode::kOrdinary;
    // Empty, or n values that column 0 lacks of the dependent variable (the
    // part of a formula without coefficients, taken from the dependent
    // before the fit): the statistics of the dependent variable are those
    // of column 0 plus these.
    std::vector<double> offset;
};

struct LinearFit {
    RealVector coefficients;
    // k x k, lower packed.
    PackedSymMatrix covariance;
    // n unweighted residuals y - X b (with the regressors themselves, also
    // for two-stage least squares).
    RealVector residuals;
    // The statistics of the fit, and with weights the unweighted set.
    SummaryStatList statistics;
    SummaryStatList unweightedStatistics;
    bool hasUnweighted = false;
    // Result notes of the covariance ("White ...", "Newey-West ...").
    std::vector<std::string> notes;
    // Instruments that were dropped as collinear (0-based columns).
    std::vector<int> droppedInstruments;
};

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
