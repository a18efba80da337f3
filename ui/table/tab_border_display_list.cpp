// The Borders/Lines page's preview: where its cells and lines lie, and how
// they are drawn.
#include "ui/table/tab_border_display_list.h"

#include <algorithm>
#include <string_view>

#include "platform/device_context.h"
#include "ui/table/number_format_settings.h"

namespace {

// The four edges are the pixel positions of the outline's own lines, so right and bottom belong to
// the picture. columns and rows are 1 or 2.
struct PreviewGrid {
    int left, top, right, bottom;
    int columns, rows;
    int MiddleX() const { return (left + right) / 2; }
    int MiddleY() const { return (top + bottom) / 2; }
};

PreviewGrid GridOf(const BorderSettings& settings, int width, int height) {
    const int margin = TabBorderDisplayList::kMargin;
    // A width of 100 gives left 8 and right 91, leaving 8 free pixels on either side. The lower
    // bound of margin + 2 keeps a middle line strictly between the edges in a tiny window: 8 and
    // 10 give 9.
    PreviewGrid grid{margin, margin, std::max(margin + 2, width - margin - 1), std::max(margin + 2, height - margin - 1), 1, 1};
    // Shape 1 is one column of several rows, 2 one row of several columns.
    if (settings.shape == 2 || settings.shape == 3) grid.columns = 2;
    // Shape 3 passes both tests and gives two by two cells; shape 0 passes neither and stays one
    // cell.
    if (settings.shape == 1 || settings.shape == 3) grid.rows = 2;
    return grid;
}

// A dashed line of 2 pixels on, 2 off, along one axis.
void DashedLine(platform::DeviceContext& dc, platform::Point from, platform::Point to) {
    const bool horizontal = from.y == to.y;
    const int start = horizontal ? std::min(from.x, to.x) : std::min(from.y, to.y);
    const int end = horizontal ? std::max(from.x, to.x) : std::max(from.y, to.y);
    for (int at = start; at <= end; at += 4) {
        // LineTo leaves out its last pixel, so at + 2 draws two. The cap at end + 1 keeps the last
        // dash from passing the end: from 8 to 16 the dashes are 8-9, 12-13 and the single pixel
        // 16.
        const int stop = std::min(at + 2, end + 1);
        if (horizontal) {
            dc.MoveTo(at, from.y);
            dc.LineTo(stop, from.y);
        } else {
            dc.MoveTo(from.x, at);
            dc.LineTo(from.x, stop);
        }
    }
}

}  // namespace

std::vector<BorderPreviewLine> TabBorderDisplayList::Lines(const BorderSettings& settings, int width, int height) {
    const PreviewGrid grid = GridOf(settings, width, height);
    std::vector<BorderPreviewLine> lines = {
        {BorderEdgeKind::kTop, {grid.left, grid.top}, {grid.right, grid.top}, settings.top == 1},
        {BorderEdgeKind::kBottom, {grid.left, grid.bottom}, {grid.right, grid.bottom}, settings.bottom == 1},
        {BorderEdgeKind::kLeft, {grid.left, grid.top}, {grid.left, grid.bottom}, settings.left == 1},
        {BorderEdgeKind::kRight, {grid.right, grid.top}, {grid.right, grid.bottom}, settings.right == 1},
    };
    // An inner line is listed only when the shape has a second row or column, whatever the
    // settings hold for it.
    if (grid.rows == 2)
        lines.push_back({BorderEdgeKind::kInnerHorizontal, {grid.left, grid.MiddleY()}, {grid.right, grid.MiddleY()},
                         settings.innerHorizontal == 1});
    if (grid.columns == 2)
        lines.push_back({BorderEdgeKind::kInnerVertical, {grid.MiddleX(), grid.top}, {grid.MiddleX(), grid.bottom},
                         settings.innerVertical == 1});
    return lines;
}

void TabBorderDisplayList::Draw(platform::DeviceContext& dc, const BorderSettings& settings) {
    const int width = dc.Width(), height = dc.Height();
    dc.FillRect(platform::Rect{0, 0, width, height}, kWindow);
    const PreviewGrid grid = GridOf(settings, width, height);

    platform::FontSpec font;
    // Eight points in pixels; adding 36, half of 72, rounds to the nearest. At 96 dpi this is 804
    // / 72 = 11, so -11, where a negative height means character height, as in GDI.
    font.height = -(8 * dc.LogPixelsY() + 36) / 72;
    dc.SelectFont(font);
    dc.SetBkMode(platform::kBkTransparent);
    dc.SetTextColor(kWindowText);
    constexpr std::string_view kCellText = "Cell Data";
    const platform::TextSize extent = dc.GetTextExtent(kCellText);
    // The halves round down just as MiddleX and MiddleY do, so the second cell starts on the inner
    // line: 8 to 91 gives 41, and 8 + 41 = 49 = (8 + 91) / 2.
    const int cellWidth = (grid.right - grid.left) / grid.columns;
    const int cellHeight = (grid.bottom - grid.top) / grid.rows;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const int cellLeft = grid.left + column * cellWidth;
            const int cellTop = grid.top + row * cellHeight;
            const int middle = cellTop + cellHeight / 2;
            dc.TextOut(cellLeft + (cellWidth - extent.width) / 2, middle - extent.height / 2, kCellText);
            // A mixed state (2) draws no rule, like a mixed edge.
            if (settings.doubleLine == 1) {
                // The double rule runs through the cell, clear of its edges.
                dc.SelectPen(platform::PenSpec{platform::kPenSolid, 1, kWindowText});
                for (const int y : {middle - 2, middle + 2}) {
                    dc.MoveTo(cellLeft + 3, y);
                    dc.LineTo(cellLeft + cellWidth - 3, y);
                }
            }
        }

    // Lines works out the same grid from the same settings and size, so the lines fall on the
    // borders of the cells drawn above.
    const std::vector<BorderPreviewLine> lines = Lines(settings, width, height);
    dc.SelectPen(platform::PenSpec{platform::kPenSolid, 1, kButtonFace});
    // The dashes go first, so that a solid line covers them where the two meet. In the other order
    // a grey dash could break the corner of a line that is on.
    for (const BorderPreviewLine& line : lines)
        if (!line.on) DashedLine(dc, line.from, line.to);
    dc.SelectPen(platform::PenSpec{platform::kPenSolid, 1, kWindowText});
    for (const BorderPreviewLine& line : lines)
        if (line.on) {
            dc.MoveTo(line.from.x, line.from.y);
            // LineTo leaves out its last pixel; the corners are whole.
            dc.LineTo(line.to.x + (line.from.y == line.to.y ? 1 : 0), line.to.y + (line.from.x == line.to.x ? 1 : 0));
        }
    dc.Flush();
}
