// The residual graph of an equation: its residuals, and optionally its actual and fitted values, over the estimation sample with the standard-error lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph.h"

class vsample;
class workfile;

// The kinds of residuals a residual graph shows.
inline constexpr int kResidKindOrdinary = 0;
inline constexpr int kResidKindGeneralized = 2;
inline constexpr int kResidKindStandardized = 3;

// The modes of a residual graph.
inline constexpr int kResidGraphActualFitted = 0;
inline constexpr int kResidGraphResidualOnly = 1;
inline constexpr int kResidGraphStandardized = 2;

// The residual and actual values of an equation over its estimation
// sample's range (first to last observation), one value per observation,
// with the sample's inclusion of each and the dates that label the range.
struct ResidGraphData {
    std::vector<double> residual;
    std::vector<double> actual;
    GraphSampleMask sample;
    int frequency = 6;                        // of the range; 6 undated
    std::shared_ptr<const vsample> dateRange;  // null: observation numbers
    // A page whose observations are named by identifiers (a panel) labels
    // the range from its observation firstObservation on; null elsewhere.
    const workfile* labelPage = nullptr;
    int firstObservation = 0;
};

// What the graph asks of the equation it shows. The equation's side
// implements it; the graph holds it for as long as the graph lives, and it
// must not outlive the equation.
class ResidGraphSource {
public:
    virtual ~ResidGraphSource() = default;
    // The residuals of `kind` (kResidKind...) with the actual values over
    // the estimation sample; the source may change the kind to the one it
    // delivered (generalized or standardized). False with an error pending.
    virtual bool GetResidSeries(int* kind, ResidGraphData* data) = 0;
    // The standard error of the regression (NA when there is none).
    virtual double RegressionStandardError() = 0;
    // Whether the estimation weighted its observations, so that the
    // standard-error lines of ordinary residuals mean nothing.
    virtual bool OmitResidualBands(bool standardized) = 0;
    // The coarse estimation method code (14 and 15 name their standardized
    // residuals Pearson residuals).
    virtual int EstimationMethod() = 0;
    // The equation's name, empty for an untitled one.
    virtual std::string EquationName() = 0;
};

// A line graph over the estimation sample: in actual-and-fitted mode the
// residual (series 0, left axis) beside the actual and fitted values
// (series 1 and 2, right axis, fitted = actual - residual); otherwise the
// residual alone. Lines at plus and minus the standard error of the
// regression (1 for standardized residuals) unless the estimation was
// weighted, and always a zero line, all on the left axis.
class ResidGraph : public Graph {
public:
    // Takes ownership of the source. Builds the graph at once; on failure
    // the error stays pending and the graph holds no layer (the caller
    // discards it).
    ResidGraph(std::unique_ptr<ResidGraphSource> source, int mode);

    // Rebuilds the layer, lines and names from the equation's current
    // estimates. The two integers and the last argument are not used. With
    // an error from the equation the graph keeps what it showed.
    virtual void Rebuild(int, int, const vsample* range, int);
    // A refreshed view is rebuilt.
    int Refresh() override;

    int standardized = 0;
    int actualAndFitted = 0;
    int weighted = 0;
    // The residual kind of the last rebuild.
    int shownKind = kResidKindOrdinary;

private:
    std::unique_ptr<ResidGraphSource> source_;
};
