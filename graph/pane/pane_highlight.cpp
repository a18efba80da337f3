// Drawing the selection highlight and the drag rectangle into the pane's frames.
#include "graph/pane/pane_highlight.h"

#include <algorithm>
#include <cmath>

#include "graph/graph.h"
#include "graph/graph_object.h"

namespace {

// An opaque pixel: the image's top byte is its alpha.
void Put(std::vector<uint32_t>& pixels, int width, int height, int x, int y, uint32_t colour) {
    // Clipping happens here pixel by pixel, so callers may pass rectangles that lie partly or
    // wholly outside the frame; the index below relies on x and y not being negative.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0xFF000000u | colour;
}

// The outline of the pixels left .. right - 1 by top .. bottom - 1, `pen`
// pixels wide inwards.
void Outline(std::vector<uint32_t>& pixels, int width, int height, const Rect& r, int pen, uint32_t colour) {
    // Pass k draws a ring k pixels further in, so the outline never grows beyond `r`: with left 8,
    // right 23 and a pen of 2 it fills columns 8, 9, 21 and 22.
    for (int k = 0; k < pen; ++k) {
        for (int x = r.left; x < r.right; ++x) {
            Put(pixels, width, height, x, r.top + k, colour);
            Put(pixels, width, height, x, r.bottom - 1 - k, colour);
        }
        for (int y = r.top; y < r.bottom; ++y) {
            Put(pixels, width, height, r.left + k, y, colour);
            Put(pixels, width, height, r.right - 1 - k, y, colour);
        }
    }
}

int32_t Round(double value) { return static_cast<int32_t>(std::trunc(value + 0.5)); }

}  // namespace

Rect PaneDeviceRect(const Graph& root, const GraphObject& object, bool grow) {
    Rect r;
    const Graph* asGraph = object.GetKind() == kGraphKind ? static_cast<const Graph*>(&object) : nullptr;
    if (asGraph && !asGraph->IsMultiple()) {
        r = asGraph->frameRect;
    } else {
        int32_t x0 = 0, y0 = 0;
        object.GetAbsolutePosition(&x0, &y0);
        const double sx = root.horizontalScale, sy = root.verticalScale;
        r.left = Round(x0 * sx);
        r.top = Round(y0 * sy);
        // The far edge is rounded from the scaled sum, not from a rounded width, so objects that
        // share an edge share its pixel. With x0 14, width 14 and scale 0.1 the edges are 1 and 3;
        // a rounded width would give 2.
        r.right = Round((x0 + object.width) * sx);
        r.bottom = Round((y0 + object.height) * sy);
    }
    if (grow) {
        r.left -= 6;
        r.top -= 6;
        r.right += 6;
        r.bottom += 6;
    }
    return r;
}

void DrawPaneHighlight(std::vector<uint32_t>& pixels, int width, int height, const Rect& a) {
    // `Put` checks coordinates against width and height only, so a buffer shorter than the frame
    // must be turned away here. A negative dimension counts as zero.
    if (pixels.size() < static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0))) return;
    // On the right and bottom the three lines adjoin: with a.right 20 they take column 20, columns
    // 21 and 22, and column 23.
    Outline(pixels, width, height, Rect{a.left - 1, a.top - 1, a.right + 1, a.bottom + 1}, 1, 0x000000);
    Outline(pixels, width, height, Rect{a.left - 2, a.top - 2, a.right + 3, a.bottom + 3}, 2, kHighlightBlue);
    Outline(pixels, width, height, Rect{a.left - 4, a.top - 4, a.right + 4, a.bottom + 4}, 1, 0x000000);
}

void DrawPaneDragRect(std::vector<uint32_t>& pixels, int width, int height, const Rect& r) {
    if (pixels.size() < static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0))) return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Put(pixels, width, height, x, y, kPaneBackground);
    // The outline follows the fill because both cover the border pixels.
    Outline(pixels, width, height, r, 1, 0x000000);
}
