// The graphs of state-space views: for each signal the one-step-ahead
// actual, predicted and standardized residual graph, for each signal or
// state a filter or smoother output with its band of two standard errors,
// and the multiple line graphs of series (gradients, signals) that the
// state-space and likelihood objects share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/graph.h"

class workfile;

// A graph of page observations first .. last (every one included) whose
// columns hold one value per observation of that span.
struct SSGraphSpan {
    workfile* page = nullptr;
    int first = 0;
    int last = -1;

    int Length() const { return last >= first ? last - first + 1 : 0; }
};

// One line layer of three series: the standardized residuals on the left
// axis (about a zero line, the axis covering minus to plus the band), the
// actual and the predicted signal on the right.
class SSActFitResidGraph : public Graph {
public:
    SSActFitResidGraph(const SSGraphSpan& span, const double* actual, const double* predicted,
                       const double* standardized, double band, GraphObject* parent);

    bool hasBand = false;
    float bandLow = 0, bandHigh = 0;
};

// One line layer of a series, or of the series and the series minus and
// plus two standard errors when the errors are given (se may be null);
// without errors a positive plottable band widens the left axis.
class SeriesSEGraph : public Graph {
public:
    SeriesSEGraph(const SSGraphSpan& span, const double* values, const double* se, double band, GraphObject* parent);

    bool hasBand = false;
    float bandLow = 0, bandHigh = 0;
};

// A multiple graph of one line graph per column (each titled by its name)
// over the observations of the span that rows lists (the others left out),
// with the title above it when given; null with the error pending.
// columns[i] holds page observations first .. last.
Graph* MakeSeriesMultipleGraph(const SSGraphSpan& span, const std::vector<std::vector<double>>& columns,
                               const std::vector<std::string>& names, const std::vector<char>& included,
                               const std::string& title);
