// Symbol sizes and the drawing of each symbol shape.
#include "graph/device/symbol_painter.h"

#include <algorithm>
#include <cmath>

// Sizes a plot symbol from the line width and nominal size, then draws it around a point. SetKind
// computes the half sizes with SymbolHalfSize and makes the fill brush, and Draw uses both, so a
// painter must be constructed before it draws. A painter with a graph takes its scale and fill
// from that graph, one without from the device's resolution. Draw changes the device's pen, brush
// and position, and callers that go on drawing must select their own pen again.
double SymbolHalfSize(double unitsPerPoint, double widthPoints, double scale) {
    // Sizes above 5 grow a quarter faster: scale 9 gives 9 + 1 + 1 = 11.
    double e = scale + 0.25 * std::max(scale - 5, 0.0) + 1;
    double f = std::pow(e, 0.35);
    double m = std::max(widthPoints / f, 0.95);
    // Below one unit per point the root softens the reduction: 0.25 counts as 0.5.
    double g = (unitsPerPoint > 0 && unitsPerPoint < 1) ? std::sqrt(unitsPerPoint) : unitsPerPoint;
    double r = g * (f + m + 1) * (e + 1.6) * 0.1 + 0.5;
    // At least one unit, so that a tiny scale still leaves a symbol.
    return std::max(r, 1.0);
}

void SymbolPainter::ConstructOnDevice(GraphDevice* device_, ColorRef colour_, int kind_, double widthPoints_, double size_) {
    device = device_;
    colour = colour_;
    widthPoints = widthPoints_;
    pen.Create(platform::kPenSolid, 1, colour_, nullptr);
    SetKind(kind_, size_);
}

// Deselects the painter's brush and pen; the device must still exist here.
SymbolPainter::~SymbolPainter() {
    if (!device) return;
    device->SelectNullBrush();
    device->SelectTextPen();
}

// Reads device, colour and widthPoints, so the constructing methods set them first. The mask drops
// the bit that means no symbol.
void SymbolPainter::SetKind(int kind_, double size_) {
    kind = kind_ & 0x7F;
    size = size_;
    if (graph) {
        SetKindForGraph();
        return;
    }
    halfWidth = SymbolHalfSize(device->GetLogPixelsX() / 72.0, widthPoints, size);
    halfHeight = SymbolHalfSize(device->GetLogPixelsY() / 72.0, widthPoints, size);
    bool hollow = kind == kSymbolCircle || kind == kSymbolSquare || kind == kSymbolTriUp || kind == kSymbolTriDown;
    // Hollow shapes get a white brush, which hides the line beneath them when Draw is told to
    // fill.
    brush.CreateSolid(hollow ? 0xFFFFFF : colour);
}

void SymbolPainter::SetPen(int width) { pen.Create(platform::kPenSolid, width, colour, device); }

void SymbolPainter::Draw(int32_t x, int32_t y, int filled, std::string_view label) {
    if (!device || !device->IsEnabled()) return;
    if (swapXY) std::swap(x, y);
    const int32_t w = static_cast<int32_t>(halfWidth), h = static_cast<int32_t>(halfHeight);
    // The second half takes up the fraction lost in the first, so w + w2 is the full size
    // truncated: a half width of 3.6 gives 3 and 4, in all 7 rather than 6.
    const int32_t w2 = static_cast<int32_t>(2 * halfWidth - w), h2 = static_cast<int32_t>(2 * halfHeight - h);
    device->SelectNullBrush();
    auto selectFill = [&](bool fill) {
        if (fill) brush.Select(device);
        pen.Select(device);
    };
    auto halfDiagonals = [&]() {
        const int32_t corners[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
        for (const auto& corner : corners) {
            device->MoveTo(x + corner[0], y + corner[1]);
            // One pixel past the centre, so that the excluded end pixel is
            // the one beyond it and the centre itself is drawn.
            device->LineTo(x + (corner[0] < 0 ? 1 : -1), y + (corner[1] < 0 ? 1 : -1));
        }
    };
    // These tell the end of the function what to restore: the position after separate strokes, the
    // null brush after a fill.
    bool filledShape = false, lineShape = false;
    switch (kind % kSymbolCount) {
        case kSymbolCircle:
        case kSymbolFilledCircle:
            filledShape = filled || kind % kSymbolCount == kSymbolFilledCircle;
            selectFill(filledShape);
            device->Ellipse(x - w2, y - h2, x + w, y + h);
            break;
        case kSymbolTransCircle:
            selectFill(false);
            device->Ellipse(x - w2, y - h2, x + w, y + h);
            // The vertical stroke through the circle is left out when filled is set, as AddPoint
            // does for a symbol on a line.
            if (!filled) {
                device->MoveTo(x, y - h2 + 1);
                device->LineTo(x, y + h);
            }
            break;
        case kSymbolStar: {
            pen.Select(device);
            halfDiagonals();
            // The straight arms reach 1.3 times the half size, 13 for 10, nearer to the diagonals'
            // length of about 14. They stop before the centre pixel, which halfDiagonals has
            // already drawn.
            const int32_t armX = static_cast<int32_t>(1.3 * halfWidth), armY = static_cast<int32_t>(1.3 * halfHeight);
            const int32_t arms[4][2] = {{-armX, 0}, {armX, 0}, {0, -armY}, {0, armY}};
            for (const auto& arm : arms) {
                device->MoveTo(x + arm[0], y + arm[1]);
                device->LineTo(x, y);
            }
            lineShape = true;
            break;
        }
        case kSymbolDiagCross:
            halfDiagonals();
            lineShape = true;
            break;
        case kSymbolCross: {
            // Strokes run outward and leave out their end pixel, hence the 1: with w2 = 4 the last
            // pixel drawn is x + 4.
            const int32_t ends[4][2] = {{-(w2 + 1), 0}, {w2 + 1, 0}, {0, -(h2 + 1)}, {0, h2 + 1}};
            for (const auto& end : ends) {
                device->MoveTo(x, y);
                device->LineTo(x + end[0], y + end[1]);
            }
            lineShape = true;
            break;
        }
        case kSymbolFilledSquare:
        case kSymbolSquare:
            filledShape = filled || kind % kSymbolCount == kSymbolFilledSquare;
            selectFill(filledShape);
            device->Rectangle(x - w2, y - h2, x + w, y + h);
            break;
        case kSymbolFilledTriUp:
        case kSymbolTriUp: {
            filledShape = filled || kind % kSymbolCount == kSymbolFilledTriUp;
            selectFill(filledShape);
            // The tip lies 1.4 half heights above the point and the base one below: for h = 10, 14
            // up and 10 down.
            Point corners[3] = {{x + w2, y + h2}, {x - w2, y + h2}, {x, y - static_cast<int32_t>(1.4 * h)}};
            device->Polygon(corners, 3);
            break;
        }
        case kSymbolFilledTriDown:
        case kSymbolTriDown: {
            filledShape = filled || kind % kSymbolCount == kSymbolFilledTriDown;
            selectFill(filledShape);
            Point corners[3] = {{x - w2, y - h2}, {x + w2, y - h2}, {x, y + static_cast<int32_t>(1.4 * h)}};
            device->Polygon(corners, 3);
            break;
        }
        case kSymbolObsLabel:
            // Centred on x and raised by half a line, so the text itself marks the point; an empty
            // label draws nothing.
            if (!label.empty()) device->DrawText(label, x, y - device->lineHeight / 2, 2, 0, 1);
            break;
        case kSymbolDotObsLabel: {
            if (!label.empty()) {
                // The label starts right of the dot and moves out with the size: at size 7 the
                // offset is one half width plus 0.4 of a line height.
                int32_t left = DeviceCoord(x + (size - 2) * halfWidth * 0.2 + 0.4 * device->lineHeight);
                device->DrawText(label, left, DeviceCoord(y - 0.45 * device->lineHeight), 0, 0, 1);
            }
            filledShape = true;
            selectFill(true);
            device->Ellipse(x - w2, y - h2, x + w, y + h);
            break;
        }
    }
    // The strokes ended away from the point, so the position returns to the centre.
    if (lineShape) device->MoveTo(x, y);
    if (filledShape) device->SelectNullBrush();
}
