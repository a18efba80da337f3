// The graphs that the filter procedures return: a line graph of the source
// with its filtered series over the current sample, and the frequency
// response of a fixed-length filter beside it.
#pragma once

#include <string>
#include <vector>

class Graph;
class series;

// One series of a filter graph: the series, its legend text (empty keeps
// the series' own name) and its axis (0 left, 1 right).
struct FilterGraphSeries {
    series* values = nullptr;
    std::string legend;
    int axis = 0;
};

// A line graph of the series over the page's current sample, dated as the
// page, with the title at its top, as a child of `parent` (null: a graph of
// its own; a child joins its parent). The caller owns a parentless graph;
// null with an error pending.
Graph* MakeFilterLineGraph(const std::vector<FilterGraphSeries>& members, const char* title, Graph* parent);

// The frequency response graph of a fixed-length filter: gain and grid
// (rows 0 and 1 of the response matrix, 128 points) and the ideal step
// (rows 2 and 3, points up to 6) as XY pairs, a child of `parent` (null: a
// graph of its own, owned by the caller).
Graph* MakeFrequencyResponseGraph(const std::vector<double>& gain, const std::vector<double>& grid,
                                  const std::vector<double>& ideal, const std::vector<double>& idealGrid,
                                  Graph* parent);

// An empty multiple graph for two members side by side; the caller owns it.
Graph* MakeSideBySideGraph();
// Arranges the members of the multiple graph in one row.
void AlignSideBySide(Graph* multiple);
