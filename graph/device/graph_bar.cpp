// Fill colours, hatches and the two-pass fill of bars and polygons.
#include "graph/device/graph_bar.h"

#include <utility>

using platform::Rgb;

// Paints a shape in two passes, a solid fill and then an optional hatch over it. Init fixes the
// colour and both brushes, and FillRect and FillPolygon select them on the device in turn. The
// destructor takes the brush off the device again, so the device must outlive the bar.
int HatchOfPattern(int pattern) {
    static const int kHatches[7] = {platform::kHatchNone,       platform::kHatchDiagonalCross, platform::kHatchHorizontal,
                                    platform::kHatchForwardDiagonal, platform::kHatchVertical, platform::kHatchCross,
                                    platform::kHatchBackwardDiagonal};
    int remainder = pattern % 7;  // takes the sign of the pattern
    // Pattern 9 leaves 2, horizontal; -8 leaves -1 and so no hatch.
    return remainder <= 0 ? platform::kHatchNone : kHatches[remainder];
}

void GraphBar::Init(GraphDevice* device_, ColorRef colour_, int shade, int pattern, int useColour) {
    swapXY = 0;
    device = device_;
    if (useColour) {
        colour = colour_;
    } else {
        // Shade 3 gives 207 and -2 gives 239.
        int d = shade >= 0 ? 255 - 16 * shade : 255 + 8 * shade;
        int grey = d <= 0 ? 0 : d & 0xFF;
        colour = Rgb(grey, grey, grey);
    }
    // The brush needs its device before it is created, because it converts the colour through it.
    fill.device = device_;
    fill.CreateSolid(colour);
    int style = HatchOfPattern(pattern);
    hatchOn = style != platform::kHatchNone;
    if (hatchOn) {
        hatch.device = device_;
        hatch.CreateHatched(style, 0x101010);
    }
}

GraphBar::~GraphBar() {
    if (device) device->SelectNullBrush();
}

void GraphBar::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (swapXY) {
        std::swap(left, top);
        std::swap(right, bottom);
    }
    fill.Select(device);
    int previous = device->SetBkMode(platform::kBkOpaque);
    device->Rectangle(left, top, right, bottom);
    if (hatchOn) {
        // A transparent background keeps the fill visible between the hatch lines.
        device->SetBkMode(platform::kBkTransparent);
        hatch.Select(device);
        device->Rectangle(left, top, right, bottom);
    }
    // The device returns 0 when it has no context, and then there is no mode to restore.
    if (previous) device->SetBkMode(previous);
}

void GraphBar::FillPolygon(Point* points, int count) {
    if (swapXY)
        for (int i = 0; i < count; ++i) std::swap(points[i].x, points[i].y);
    // The brush is selected anew on each call, since the hatch pass of an earlier call leaves its
    // own brush selected.
    fill.Select(device);
    int previous = device->SetBkMode(platform::kBkOpaque);
    device->Polygon(points, count);
    if (hatchOn) {
        device->SetBkMode(platform::kBkTransparent);
        hatch.Select(device);
        device->Polygon(points, count);
    }
    if (previous) device->SetBkMode(previous);
}
