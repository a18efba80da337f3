// The axis-border graphs of a view graph: a box plot, histogram or kernel density of each series beside its axis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Graph;
class nobject;
class vsample;

// One series or matrix column that an axis border shows: its values over
// the owner's observations (those the mask leaves out are not counted), its
// name, and for a link series drawn without a lag the link itself, whose
// source page may give the values instead.
struct AxisBorderColumn {
    const double* values = nullptr;
    int count = 0;
    const unsigned char* included = nullptr;  // null: every observation
    std::string name;
    nobject* link = nullptr;
};

// Adds to `owner` the borders of kind 0x100000 (box plots), 0x200000
// (histograms) or 0x300000 (kernel densities), one per column with data
// (flags bit 0x2000000: a link series is read from its source page over
// `range`). Column c becomes border index c + indexOffset; borders on one
// axis stack outward, the higher index nearer the frame, once the owner's
// layout links them. The count of borders made; 0 for an owner of a kind
// that takes none (pie, high-low, box plot ...), for an empty sample, or
// when no column has data.
int AddAxisBorders(Graph& owner, uint32_t flags, uint32_t kind, const std::vector<AxisBorderColumn>& columns,
                   const vsample* range, int indexOffset);

// The border graph of one column under `owner`; null when it has nothing
// to show or for a kind that is none of the three.
Graph* MakeSeriesBorderGraph(uint32_t kind, const AxisBorderColumn& column, Graph* owner);
