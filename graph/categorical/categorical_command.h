// The categorical forms of the graph commands: ACROSS and WITHIN factors and the CONTRACT statistic.
#pragma once

#include <cstdint>

class CommandProcessor;
class Graph;

// Whether the command's words ask for a categorical graph: an ACROSS(...) or
// WITHIN(...) word among its arguments, or a CONTRACT (or DATA) option.
bool IsCategoricalCommand(CommandProcessor& processor);
// The graph of the command's series by its factors with the layer type of
// the command; null with the error pending (1775 for an unknown statistic,
// and the errors of BuildCategoricalGraph).
Graph* MakeCategoricalGraph(CommandProcessor& processor, uint32_t type);
