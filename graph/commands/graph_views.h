// Line, dot and spike graphs of series over the current page's sample, and the commands that make them.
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
// observations run down the left axis. A sample of the page given as
// over takes the place of the current one.
Graph* MakeSeriesLineGraph(const std::vector<series*>& members, int viewCode, uint32_t flags = 0,
                           const sample* over = nullptr);
Graph* MakeGroupLineGraph(series_list* group, int viewCode);

// Registers the MakeGraph command handler and the graph views of series and groups.
void StartGraphCommands();
