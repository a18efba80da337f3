// Graph kinds built from data: one graph per series arranged as a multiple graph, and forecasts with their error bands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/gr_series.h"

class vsample;

class Graph;
class GraphObject;

// One series of a graph being built: its values (one per observation of the
// range) and its display name.
struct GraphSeriesColumn {
    const double* values = nullptr;
    std::string name;
};

// A multiple graph holds at most this many members made from series.
inline constexpr int kMaxMultipleMembers = 900;

// One member graph per series (the first 900), arranged automatically. For
// XY, scatter and XY-line types with more than one series, series 0 is the
// common X: members plot it against each other series; a single series of
// such a type is a line graph. With `labels`, each member shows its
// series' name at the top instead of a legend. Null sample: all observations.
// The caller owns the graph.
Graph* ConstructMultipleGraph(const std::vector<GraphSeriesColumn>& list, int32_t observations,
                              const GraphSampleMask* sample, uint32_t type, uint32_t flags, bool labels);
// The members of ConstructMultipleGraph made under an empty multiple graph
// the caller already has (a subclass that keeps more than its members), and
// arranged automatically.
void AddMultipleMembers(Graph* graph, const std::vector<GraphSeriesColumn>& list, int32_t observations,
                        const GraphSampleMask* sample, uint32_t type, uint32_t flags, bool labels);
// Every layer of the members of a multiple graph made over dated
// observations takes the frequency and the range of dates, which label
// the members' observation axes.
void DateMultipleMembers(Graph* graph, int frequency, const std::shared_ptr<vsample>& dates);

// A forecast over the range with its standard-error lines or band. With a
// BAND type (0x70, flag 0) and at least two series the band comes first
// (series 1 and 2, the lower and upper ends, then the forecast, series 0),
// the forecast named last; otherwise the forecast leads and the other
// series are named "±2 S.E.". The caller owns the graph; an error leaves it
// partly built with the error pending.
Graph* ConstructForecastGraph(uint32_t type, uint32_t flags, const std::vector<GraphSeriesColumn>& list,
                              int32_t observations, const GraphSampleMask* sample, GraphObject* parent);

// One residual graph per series (the first 900) as a multiple graph: each
// without a legend or grids, with a zero line (solid, 0.5 pt), lines at
// plus and minus its standard error (element i of `standardErrors`, or
// `standardError` when that is empty; none for NA; pattern 1, 0.25 pt) and
// the next word of `names` followed by " Residuals" at its top. When the
// list is longer than the graphs made, the status bar says how many are
// shown. The caller owns the graph.
Graph* ConstructMultipleResidGraph(const std::vector<GraphSeriesColumn>& list, const std::string& names,
                                   const std::vector<double>& standardErrors, int32_t observations,
                                   const GraphSampleMask* sample, double standardError);
