// PanelFitResults, the fit of one panel or pool run, and the summary
// statistics it gives the equation's estimates: what every panel output
// prints under "R-squared", "S.E. of regression", "F-statistic" and the rest.
#pragma once

#include <string>

#include "matrix/dense/dense_views.h"

class SummaryStatList;

class PanelFitResults {
public:
    enum StatisticIndex {
        kSumSquaredResiduals = 0,
        kFSumSquaredResiduals = 1,  // for the F-statistic, shown as the second-stage SSR
        kDependentMean = 2,
        kDependentTotalSquares = 3,  // centred, for the standard deviation
        kWeightedTotalSquares = 4,   // about the weighted mean, for R-squared and F
        kUnused = 5,
        kLogLikelihood = 6,
        kDurbinWatson = 7,
        kInstrumentStatistic = 8,
    };

    PanelFitResults() { Reset(); }
    // The counts and flags 0, the message empty, the nine statistics NA.
    void Reset();

    // NA whenever an input is NA or the condition named fails.
    double ResidualVariance() const;   // SSR / (n - k); n - k > 0
    double RegressionSE() const;       // its square root
    double DependentSD() const;        // sqrt([3] / (n - 1)); n >= 2
    double RSquared() const;           // ([4] - SSR) / [4]; [4] >= 0 and SSR > 0
    double AdjustedRSquared() const;   // (a - s) / a, a = [4] / (n - 1), s = SSR / (n - k)

    // The statistics of the run into the primary list of the estimates, or
    // with primary clear the second (unweighted) list. method is the
    // equation's coarse method code; hasConstant whether its specification
    // holds C (the F-statistic needs it).
    void StoreSummaryStats(SummaryStatList& list, int method, bool hasConstant, bool primary) const;

    int report = 0, coefficientIterations = 0, weightIterations = 0, ended = 0, converged = 0;
    std::string message;
    RealVector coefficients;
    PackedSymMatrix covariance;
    RealVector effects, effectsSecond;
    PackedSymMatrix inverseMoments;
    int k = 0;  // coefficients
    int n = 0;  // observations
    double statistics[9];
    int instrumentRank = 0;
};
