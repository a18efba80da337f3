// SpoolGraphAccess, what spools and their output ask of graphs, which live
// in a layer above: a graph's size and a picture of it.
#pragma once

#include <cstdint>
#include <vector>

class viewObject;

// The graph library's side, registered by the window kit at start-up.
// Without it a graph measures by its print size in pixels, prints as the
// outline of its box and writes no picture.
struct SpoolGraphAccess {
    // The size of a graph at scale 1, in inches.
    void (*MeasureGraph)(viewObject* graph, double* widthInches, double* heightInches) = nullptr;
    // Draws the graph into a picture of width x height pixels at dpi, row
    // by row, each pixel 0x00RRGGBB. False (the picture untouched) for a
    // member that is no graph or a picture under 4 pixels a side.
    bool (*DrawGraph)(viewObject* graph, int width, int height, int dpi, std::vector<uint32_t>* pixels) = nullptr;
};
void RegisterSpoolGraphAccess(const SpoolGraphAccess& access);
const SpoolGraphAccess& GetSpoolGraphAccess();
