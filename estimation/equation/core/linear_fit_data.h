// The data of one linear estimation as the handler prepares it over the
// included rows, and the fit that least squares leaves of it: what every
// method family reads when it starts from a linear fit, apart from the
// solver that computes the fit (least_squares/linear_estimation.h).
#pragma once

#include <string>
#include <vector>

#include "estimation/equation/core/summary_stats.h"
#include "matrix/dense/dense_views.h"

// The columns of a design, read in place: column 0 the dependent, columns
// 1..k the regressors, each of `rows` values. The values belong to whoever
// made the view (a work matrix, or the page's series) and must outlive it.
struct DesignColumns {
    int rows = 0;
    std::vector<const double*> columns;

    int Count() const { return static_cast<int>(columns.size()); }
    double operator()(int i, int j) const { return columns[static_cast<size_t>(j)][i]; }
    const double* Column(int j) const { return columns[static_cast<size_t>(j)]; }
    // The columns of m.
    static DesignColumns Of(const RealMatrix& m);
};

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
