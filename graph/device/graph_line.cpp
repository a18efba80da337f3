// Line widths, dash lengths and the pixel stepping of dashed lines.
#include "graph/device/graph_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns line widths, pattern codes and pen styles into dash and gap lengths and draws polylines
// with them. Set-up ends in SetStyle; points then arrive through MoveTo, LineTo or AddPoint. Solid
// segments go straight to the device, while dashed ones pass LineTo's clip to TraceTo, which walks
// the pixels and lets PatternStep switch between dash and gap. The object keeps where the current
// dash or gap began and the square of what remains of it, so a pattern runs on over vertices.
float GetLineWidthPoints(int code) {
    static const float kPoints[16] = {0.25f, 0.375f, 0.5f, 0.75f, 1, 1.5f, 2, 2.5f, 3, 4, 5, 6, 7, 8, 9, 10};
    return kPoints[std::clamp(code, 0, 15)];
}

int GetLineWidthCode(double points) {
    static const double kMidpoints[15] = {0.3125, 0.4375, 0.625, 0.875, 1.25, 1.75, 2.25, 2.75,
                                          3.5,    4.5,    5.5,   6.5,   7.5,  8.5,  9.5};
    // A width on a midpoint takes the lower code: 1.25 gives 4 (1 point), 1.3 gives 5 (1.5
    // points). NaN fails every comparison and ends as 15.
    for (int code = 0; code < 15; ++code)
        if (points <= kMidpoints[code]) return code;
    return 15;
}

void GraphLine::ConstructOnDevice(GraphDevice* device_, ColorRef colour, double widthPoints_, int patternCode, int symbolCode,
                                  double symbolSize, int penStyle) {
    device = device_;
    aspect = 1;
    widthPoints = static_cast<float>(widthPoints_);
    widthDevice = static_cast<float>(device->GetLogPixelsY() / 72.0 * widthPoints_);
    solid = patternCode == 0;
    // Must precede SetStyle, which remakes the symbols' pen and size from what is stored here.
    symbols.ConstructOnDevice(device_, colour, symbolCode, widthPoints_, symbolSize);
    SetStyle(colour, patternCode, symbolCode, penStyle);
}

// Puts the text pen in place of this line's own, so the device must outlive the line.
GraphLine::~GraphLine() {
    if (device) device->SelectTextPen();
}

// Needs device, widthPoints, widthDevice and symbols set beforehand; solid is left to the caller.
void GraphLine::SetStyle(ColorRef colour, int patternCode, int symbolCode, int penStyle) {
    lineOn = (patternCode & 0x80) == 0;
    symbolOn = (symbolCode & 0x80) == 0;
    int p = (patternCode & 0x7F) % 11;
    int t = 0;
    // Codes 6 to 10 are patterns 1 to 5 with t = 1. Code 9 becomes p = 4: two short dashes after
    // each long one, which has the length of pattern 3.
    if (p >= 6) {
        t = 1;
        p -= 5;
    }
    extraDashes = p == 3 ? 1 : p == 4 ? 2 : 0;
    if (p == 4) p = 3;
    const double r = device->GetLogPixelsY() / 72.0;
    const double f = widthPoints > 0 ? widthDevice / widthPoints : r;
    double h = std::floor(widthDevice + 0.5);
    double u = r;
    // On a graph drawn below nominal size, lines shrink less than the graph does. When r exceeds
    // 1.5 f, the width first moves halfway towards 1 point, so 3 points count as 2.
    if (r > f) {
        double v = r > 1.5 * f ? (widthPoints - 1) / 2 + 1 : widthPoints;
        u = std::max((2 * f + r) / 3, r / 2);
        h = std::max(h, v * u);
    }
    const int l = static_cast<int>(std::max(h, 1.0));
    penWidth = l;
    const double rr = (f + h + u) / 3;
    const bool flat = (penStyle & platform::kPenEndCapFlat) != 0;
    const bool square = (penStyle & platform::kPenEndCapSquare) != 0;
    const double y = (h * (flat ? 1 : 0) / 3 + std::min(rr, 0.75 * u)) * rr;
    shortLength2 = static_cast<int>(14 * y);
    // In units of y, p = 1 gives 14 (as long as the short dash), 2 gives 59, 3 gives 109.5 and 5
    // gives 221.
    dashLength2 = static_cast<int>(((4.25 - p / 4.0) * p * p + 34 * p - 24) * y);
    // Square caps reach past the ends of a dash into the gap, so their factor 5.5 - c is the
    // largest, 5.5; flat ends get 0.75, others 4.
    const double c = flat ? 4.75 : square ? 0 : 1.5;
    gapLength2 = static_cast<int>((5.5 - c + 1.5 * t) * ((l + 1 + rr) * t / 3 + l) * (1 + t / 2.0) * rr + 2 * rr);
    pen.Create(penStyle, l, colour, device);
    cycleIndex = 0;
    penDown = 1;
    gapLeft2 = gapLength2;
    dashLeft2 = dashLength2;
    symbols.SetPen(l / 2 + 1);
    symbols.SetKind(symbols.kind, symbols.size);
    pen.Select(device);
}

// The position is stored after the swap, in device coordinates. The dash state stays as it was.
void GraphLine::MoveTo(int32_t x, int32_t y) {
    if (swapXY) std::swap(x, y);
    curX = x;
    curY = y;
    device->MoveTo(x, y);
}

// cycleIndex 0 is the long dash. With extraDashes = 2 the order is long, short, short, long.
void GraphLine::RestartPattern() {
    gapLeft2 = gapLength2;
    dashLeft2 = dashLength2;
    penDown = 1;
    if (extraDashes > 0) {
        ++cycleIndex;
        if (cycleIndex > extraDashes) cycleIndex = 0;
        else dashLeft2 = shortLength2;
    }
}

// Measures from the start of the current dash or gap, counting both end pixels, in 64 bits because
// the squares can outgrow an int. With dashLeft2 = 100 a horizontal dash ends 9 pixels on, at 10 *
// 10 + 1 * 1 = 101; only then is it drawn, in one call.
void GraphLine::PatternStep(int32_t x, int32_t y) {
    int64_t ax = std::llabs(static_cast<int64_t>(x) - curX) + 1;
    int64_t ay = static_cast<int64_t>(std::fabs(static_cast<double>(y) - curY) * aspect + 1);
    int64_t d2 = ax * ax + ay * ay;
    if (penDown) {
        if (d2 > dashLeft2) {
            device->LineTo(x, y);
            curX = x;
            curY = y;
            penDown = 0;
        }
    } else if (d2 > gapLeft2) {
        RestartPattern();
        device->MoveTo(x, y);
        curX = x;
        curY = y;
    }
}

namespace {

// Dashes are traced pixel by pixel within this many pixels of the device's
// frame; a segment reaching farther (only a damaged graph's coordinates
// do, billions of pixels out) is traced over its part inside.
constexpr double kTraceMargin = 1 << 16;

struct TraceBox {
    double left, top, right, bottom;
    bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

TraceBox TraceBoxOf(const GraphDevice& device) {
    const Rect& frame = device.frameRect;
    return TraceBox{frame.left - kTraceMargin, frame.top - kTraceMargin, frame.right + kTraceMargin,
                    frame.bottom + kTraceMargin};
}

// The part of the segment from (x0, y0) to (x1, y1) inside the box
// (Liang and Barsky's parametric clip); false when none is.
bool ClipToBox(const TraceBox& box, double* x0, double* y0, double* x1, double* y1) {
    const double dx = *x1 - *x0, dy = *y1 - *y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0 - box.left, box.right - *x0, *y0 - box.top, box.bottom - *y0};
    double enter = 0, leave = 1;
    // enter and leave are fractions of the segment. For x from -100 to 300 and a box from 0 to
    // 100, the left edge gives enter = 0.25 and the right edge leave = 0.5.
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > leave) return false;
            enter = std::max(enter, r);
        } else {
            if (r < enter) return false;
            leave = std::min(leave, r);
        }
    }
    // Copied because the end point is computed after *x0 and *y0 are overwritten.
    const double startX = *x0, startY = *y0;
    *x0 = startX + enter * dx;
    *y0 = startY + enter * dy;
    *x1 = startX + leave * dx;
    *y1 = startY + leave * dy;
    return true;
}

}  // namespace

void GraphLine::LineTo(int32_t x, int32_t y) {
    if (!device->IsEnabled()) return;
    if (swapXY) std::swap(x, y);
    if (solid) {
        device->LineTo(x, y);
        curX = x;
        curY = y;
        return;
    }
    const TraceBox box = TraceBoxOf(*device);
    if (box.Holds(curX, curY) && box.Holds(x, y)) {
        TraceTo(x, y);
        return;
    }
    double enterX = curX, enterY = curY, leaveX = x, leaveY = y;
    if (ClipToBox(box, &enterX, &enterY, &leaveX, &leaveY)) {
        const auto ex = static_cast<int32_t>(std::lround(enterX)), ey = static_cast<int32_t>(std::lround(enterY));
        // The part outside the box uses up none of the dash or gap, which resumes at the entry
        // point.
        if (ex != curX || ey != curY) {
            device->MoveTo(ex, ey);
            curX = ex;
            curY = ey;
        }
        TraceTo(static_cast<int32_t>(std::lround(leaveX)), static_cast<int32_t>(std::lround(leaveY)));
    }
    // Reaches the true end point even if the segment missed the box, so the next one starts there.
    if (curX != x || curY != y) {
        device->MoveTo(x, y);
        curX = x;
        curY = y;
    }
}

void GraphLine::TraceTo(int32_t x, int32_t y) {
    // PatternStep changes curX and curY during the walk, so its start is fixed here.
    const int32_t x0 = curX, y0 = curY;
    const int64_t dx = static_cast<int64_t>(x) - x0, dy = static_cast<int64_t>(y) - y0;
    // Stepping along the longer axis skips no column or row. Dividing by n, one more than the
    // distance, can stop short of the end: (0, 0) to (9, 5) ends at (9, 4).
    if (std::llabs(dx) >= std::llabs(dy)) {
        const int64_t n = std::llabs(dx) + 1;
        const int direction = x >= x0 ? 1 : -1;
        const float increment = static_cast<float>(dy) / static_cast<float>(n);
        float along = static_cast<float>(y0);
        for (int64_t k = 0; k < n; ++k) {
            PatternStep(static_cast<int32_t>(x0 + direction * k), DeviceCoord(along));
            along += increment;
        }
    } else {
        const int64_t n = std::llabs(dy) + 1;
        const int direction = y >= y0 ? 1 : -1;
        const float increment = static_cast<float>(dx) / static_cast<float>(n);
        float along = static_cast<float>(x0);
        for (int64_t k = 0; k < n; ++k) {
            PatternStep(DeviceCoord(along), static_cast<int32_t>(y0 + direction * k));
            along += increment;
        }
    }
    if (curX == x && curY == y) return;
    const float ddx = static_cast<float>(x - curX), ddy = static_cast<float>(y - curY);
    const float length = std::sqrt(ddx * ddx + ddy * ddy);
    // Draws the unfinished dash up to the vertex and keeps the rest for the next segment. Roots
    // are needed to subtract: 100 left, less 4 pixels, is (10 - 4) squared, 36.
    if (penDown) {
        device->LineTo(x, y);
        if (dashLeft2 > 0) {
            float rest = std::sqrt(static_cast<float>(dashLeft2)) - length;
            dashLeft2 = static_cast<int>(rest * rest);
        } else {
            dashLeft2 = static_cast<int>(length * length);
        }
    } else {
        device->MoveTo(x, y);
        float rest = std::sqrt(static_cast<float>(gapLeft2)) - length;
        gapLeft2 = static_cast<int>(rest * rest);
    }
    curX = x;
    curY = y;
}

void GraphLine::AddPoint(int32_t x, int32_t y, std::string_view label) {
    if (lineOn) LineTo(x, y);
    if (symbolOn) {
        symbols.Draw(x, y, lineOn, label);
        // Drawing the symbol changed the device's pen and position; the next segment needs both
        // back.
        pen.Select(device);
        device->MoveTo(swapXY ? y : x, swapXY ? x : y);
    }
    // LineTo has not run, so the position is recorded here, swapped as it would have done.
    if (!lineOn) {
        curX = swapXY ? y : x;
        curY = swapXY ? x : y;
    }
}
