// Line, dot and spike graphs of series over the current page's sample, and the merged graph of a list of graphs.
#pragma once

#include <cstdint>
#include <vector>

class Graph;
class sample;
class series;
class series_list;

// A graph of the series (one layer of the view's kind: LINE, DOT or
// SPIKE) over the current sample, its observation axis labelled by the
// page's dates. The caller owns it; null (or a graph with an error
// pending, which the caller deletes) on failure. With flag 0x800000 the
// observations run down the left axis; with kLineGraphStacked each series
// of a line or dot graph stands on the sum of the earlier ones. A sample of
// the page given as over takes the place of the current one.
inline constexpr uint32_t kLineGraphStacked = 0x2000;
Graph* MakeSeriesLineGraph(const std::vector<series*>& members, int viewCode, uint32_t flags = 0,
                           const sample* over = nullptr);
Graph* MakeGroupLineGraph(series_list* group, int viewCode, uint32_t flags = 0);
// The layer type of a line-like view: spikes for SPIKE, dots for DOT and a
// line for any other code.
uint32_t LayerTypeOfView(int viewCode);

// Registers the merged graph that object commands make of a list of graphs.
void StartGraphCommands();
