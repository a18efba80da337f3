// The graph commands of the other graph kinds (BAR, AREA, BAND, HILO, ERRBAR, XY, SCAT, XYPAIR, XYBAR, PIE, BOXPLOT) and the graphs they build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CommandProcessor;
class Graph;
class series;
class vstring;

// The layer type word of a graph keyword (the words above, XYLINE,
// XYAREA and SCATPAIR), or 0 for a word that is none of them.
uint32_t GraphTypeOfKeyword(const vstring& keyword);

// A graph of one layer of `type` over the current page's sample: the
// series as columns, or for a box plot one box per series. The caller owns
// it; null, or a graph with an error pending (which the caller deletes),
// on failure. A box plot's quartiles follow `quantileMethod` (the
// definitions of QuantileDefinitionCode), which its options keep.
Graph* MakeSeriesGraphOfType(const std::vector<series*>& members, uint32_t type, uint32_t flags, int quantileMethod = 0);

// A box plot of one box per column over `span` observations (those whose
// `included` byte is set; all of them when it is null), each named by
// `names`; laid out down the left axis with flag 0x800000; with flag 0x10
// and two columns or more, a multiple graph of one box plot per column,
// each titled by its name. The caller
// owns the graph; an error left pending by the statistics stays pending.
Graph* MakeColumnsBoxPlot(const std::vector<const double*>& columns, const std::vector<std::string>& names, int span,
                          const uint8_t* included, uint32_t flags, int quantileMethod);

// The graph options of these commands: S stacks bars and areas; for box
// plots WIDTH= (FIXED, N, ROOTN) and CI= (NONE, SHADE, NOTCH). An invalid
// value: error 831 naming it. Returns false with the error pending. (Q= of
// a box plot, the definition of its quartiles, is read by the view that
// builds the graph.)
bool ApplyGraphTypeOptions(CommandProcessor& processor, Graph* graph, uint32_t type);
