// The shade painter of bars, areas, bands and polygons: a fill colour with an optional hatch over it.
#pragma once

#include "graph/device/graph_device.h"

class GraphBar {
public:
    GraphBar() = default;
    GraphBar(GraphDevice* device, ColorRef colour, int shade, int pattern, int useColour) {
        Init(device, colour, shade, pattern, useColour);
    }
    ~GraphBar();
    // The fill is `colour` when useColour is set, else the grey of shade
    // level `shade` (0 white, 15 0x0F0F0F, 16 and beyond black, negative
    // levels lighter greys). The hatch is pattern mod 7 (negative patterns
    // none): 0 none, 1 diagonal cross, 2 horizontal, 3 forward diagonal,
    // 4 vertical, 5 cross, 6 backward diagonal, in dark grey over the fill.
    void Init(GraphDevice* device, ColorRef colour, int shade, int pattern, int useColour);
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // With swapXY the caller's points are exchanged in place.
    void FillPolygon(Point* points, int count);

    GraphBrush fill;
    GraphBrush hatch;
    int hatchOn = 0;
    ColorRef colour = 0;
    int swapXY = 0;
    GraphDevice* device = nullptr;
};

// The hatch style of a pattern code, or kHatchNone.
int HatchOfPattern(int pattern);
