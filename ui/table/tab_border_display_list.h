// TabBorderDisplayList, the preview of the Borders/Lines page: the shape of
// the selection as one cell, two cells side by side, two stacked or four,
// each reading "Cell Data", with the lines the page will apply.
#pragma once

#include <vector>

#include "platform/gdi_types.h"

namespace platform {
class DeviceContext;
}
struct BorderSettings;

// The lines of the preview, each an edge of the selection's outline or one
// of its inner lines.
enum class BorderEdgeKind { kTop, kBottom, kLeft, kRight, kInnerHorizontal, kInnerVertical };

struct BorderPreviewLine {
    BorderEdgeKind edge;
    platform::Point from;
    platform::Point to;
    // Drawn solid in the window-text colour; otherwise the cell grid's
    // dashes show there (a mixed state is not a line the page applies).
    bool on = false;
};

class TabBorderDisplayList {
public:
    // The outline's four edges and the inner lines the shape has (one
    // horizontal for stacked cells, one vertical for cells side by side), in
    // a picture of width by height pixels.
    static std::vector<BorderPreviewLine> Lines(const BorderSettings& settings, int width, int height);
    // The picture: the window's white, the cells' text, the grid dashed in
    // the button-face grey, the lines that are on solid, and the double rule
    // through each cell when it is on.
    static void Draw(platform::DeviceContext& dc, const BorderSettings& settings);

    static constexpr int kMargin = 8;
    static constexpr platform::ColorRef kWindow = 0xFFFFFF;
    static constexpr platform::ColorRef kWindowText = 0x000000;
    // The classic 3-D face, which shows on the window's white.
    static constexpr platform::ColorRef kButtonFace = 0xC8D0D4;
};
