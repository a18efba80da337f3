// A data layer of a graph: its sample and the series it plots.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/gr_series.h"

class Graph;

// The layer knows its place in its graph (index) and where its series start
// in the graph's numbering of data elements. Its type pair lives in the
// graph's attribute set, at the layer's index. Drawing comes with the
// drawing device; this is what building and copying graphs need.
class GraphLayer {
public:
    explicit GraphLayer(Graph* graph) : graph(graph) {}
    GraphLayer(const GraphLayer&) = delete;
    GraphLayer& operator=(const GraphLayer&) = delete;

    // A copy of the sample and series for `newGraph`, the series bound to
    // the copy's sample.
    std::unique_ptr<GraphLayer> Clone(Graph* newGraph) const;
    // Appends a series coded from `values`, one per observation of the sample.
    GrSeries& AddSeries(const double* values);

    int SeriesCount() const { return static_cast<int>(series.size()); }
    // Draws series n of the layer against `axis` (0 left, 1 right, 2 bottom, 3 top).
    void SetSeriesAxis(int n, int axis);

    Graph* graph;
    int index = 0;
    int firstSeriesIndex = 0;
    GraphSampleMask sample;
    std::vector<std::unique_ptr<GrSeries>> series;
};
