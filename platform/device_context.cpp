// The drawing context on cairo: surfaces, the gathered polyline and the pixel rules of each primitive.
#include "platform/device_context.h"

#include <cstring>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Cairo hands over the SVG output piece by piece, and each piece is appended in order to the
// string passed as closure, which CreateSvg makes the context's own svgText.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Row y of each 8x8 hatch, bit x set where the hatch colour goes.
uint8_t HatchRow(int hatch, int y) {
    // Bits count from the left, so column x is 0x80 >> x, the mask SetBrushSource tests. Row 2
    // gives forward 0x20 (column 2) and backward 0x04 (column 5); the two meet in no row, as x ==
    // 7 - x has no whole solution.
    uint8_t forward = static_cast<uint8_t>(0x80 >> y);      // x == y
    uint8_t backward = static_cast<uint8_t>(0x01 << y);     // x == 7 - y
    switch (hatch) {
        case kHatchHorizontal: return y == 3 ? 0xFF : 0x00;
        case kHatchVertical: return 0x10;
        case kHatchForwardDiagonal: return forward;
        case kHatchBackwardDiagonal: return backward;
        case kHatchCross: return y == 3 ? 0xFF : 0x10;
        case kHatchDiagonalCross: return static_cast<uint8_t>(forward | backward);
        default: return 0;
    }
}

// A ColorRef keeps red in its low byte while cairo's pixels keep blue there, so the channels are
// reordered: 0x0000FF (red) becomes 0xFFFF0000. Cairo expects ARGB32 colours multiplied by their
// alpha; with alpha fixed at 255 the plain channels already are.
uint32_t Argb(ColorRef colour) {
    return 0xFF000000u | (static_cast<uint32_t>(RedOf(colour)) << 16) | (static_cast<uint32_t>(GreenOf(colour)) << 8) |
           static_cast<uint32_t>(BlueOf(colour));
}

}  // namespace

// The parameters hide the fields of the same name. The field dpi falls back to 96 when the
// argument is zero or negative, so the body reads this->dpi for the scale. A null surface leaves
// cr null, the state in which the drawing methods do nothing.
DeviceContext::DeviceContext(SurfaceKind kind, cairo_surface_t* surface, int width, int height, int dpi)
    : kind(kind), surface(surface), width(width), height(height), dpi(dpi > 0 ? dpi : 96), textEngine(&PangoTextEngine()) {
    if (surface) {
        cr = cairo_create(surface);
        // Printer and picture surfaces measure in points: scale them to
        // device units at the context's resolution.
        if (kind == SurfaceKind::kPdf || kind == SurfaceKind::kPostScript || kind == SurfaceKind::kSvg)
            cairo_scale(cr, 72.0 / this->dpi, 72.0 / this->dpi);
        // From here on user space is device units, so the drawing methods pass pixel coordinates
        // and pen widths unchanged on each kind of target.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (kind == SurfaceKind::kImage) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
    }
}

// RGB24 stores a pixel in 32 bits with the top byte unused. RasteriseOnImage, PixelAt and
// CopyPixels read or write the buffer in that layout, so the format can't change without them.
std::unique_ptr<DeviceContext> DeviceContext::CreateImage(int width, int height, int dpi) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    return std::unique_ptr<DeviceContext>(new DeviceContext(SurfaceKind::kImage, surface, width, height, dpi));
}

std::unique_ptr<DeviceContext> DeviceContext::CreatePdf(const std::string& path, int width, int height, int dpi) {
    // Cairo takes the page size in points. 4960 x 7016 units at 600 dpi give 595.2 x 841.92
    // points. The fallback to 96 has to match the constructor's, or page size and drawing scale
    // would disagree.
    double scale = 72.0 / (dpi > 0 ? dpi : 96);
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width * scale, height * scale);
    return std::unique_ptr<DeviceContext>(new DeviceContext(SurfaceKind::kPdf, surface, width, height, dpi));
}

std::unique_ptr<DeviceContext> DeviceContext::CreatePostScript(const std::string& path, int width, int height, int dpi) {
    double scale = 72.0 / (dpi > 0 ? dpi : 96);
    cairo_surface_t* surface = cairo_ps_surface_create(path.c_str(), width * scale, height * scale);
    return std::unique_ptr<DeviceContext>(new DeviceContext(SurfaceKind::kPostScript, surface, width, height, dpi));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateSvg(int width, int height, int dpi) {
    // The context is built first, without a surface, because cairo needs the address of its
    // svgText as the stream's closure. The constructor therefore skips its surface setup, and the
    // steps below repeat it. The context lives on the heap and can't be copied, so that address
    // stays valid.
    std::unique_ptr<DeviceContext> context(new DeviceContext(SurfaceKind::kSvg, nullptr, width, height, dpi));
    double scale = 72.0 / context->dpi;
    context->surface = cairo_svg_surface_create_for_stream(AppendToString, &context->svgText, width * scale, height * scale);
    context->cr = cairo_create(context->surface);
    cairo_scale(context->cr, scale, scale);
    cairo_set_antialias(context->cr, CAIRO_ANTIALIAS_NONE);
    return context;
}

// With neither surface nor cr, drawing calls leave nothing behind but the current position and
// selected state, while text can still be measured through the engine at this dpi.
std::unique_ptr<DeviceContext> DeviceContext::CreateMeasuring(int dpi) {
    return std::unique_ptr<DeviceContext>(new DeviceContext(SurfaceKind::kMeasuring, nullptr, 0, 0, dpi));
}

DeviceContext::~DeviceContext() {
    // Finishing in the destructor's body writes the remaining output while svgText, the SVG
    // stream's target, still exists; members are destroyed after the body.
    Finish();
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
}

// Null goes back to the default engine, so textEngine is never null and its users need no check.
void DeviceContext::SetTextEngine(TextEngine* engine) { textEngine = engine ? engine : &PangoTextEngine(); }

void DeviceContext::SelectPen(const PenSpec& newPen) {
    // Gathered points carry no pen of their own: Flush strokes them with whatever pen is selected
    // at that moment. They must be drawn before the pen changes. Brush, font and colours play no
    // part in the polyline, so their setters don't flush.
    Flush();
    pen = newPen;
}

void DeviceContext::SelectBrush(const BrushSpec& newBrush) { brush = newBrush; }
void DeviceContext::SelectFont(const FontSpec& newFont) { font = newFont; }

int DeviceContext::SetBkMode(int mode) {
    int previous = bkMode;
    // An unknown mode is ignored; the previous mode stays and is still returned.
    if (mode == kBkOpaque || mode == kBkTransparent) bkMode = mode;
    return previous;
}

ColorRef DeviceContext::SetBkColor(ColorRef colour) {
    ColorRef previous = bkColour;
    bkColour = colour;
    return previous;
}

ColorRef DeviceContext::SetTextColor(ColorRef colour) {
    ColorRef previous = textColour;
    textColour = colour;
    return previous;
}

// A move doesn't touch the path by itself; LineTo opens a new subpath when it finds the position
// away from the last point. The exception is a last subpath with a single point, left by a LineTo
// to its own start: that point moves along, so the next line continues from the right place.
void DeviceContext::MoveTo(int32_t x, int32_t y) {
    position = Point{x, y};
    // A subpath of one point draws nothing; it is simply moved.
    if (!subpathStarts.empty() && subpathStarts.back() == pathPoints.size() - 1) pathPoints.back() = position;
}

void DeviceContext::LineTo(int32_t x, int32_t y) {
    // With a null pen or no target the line only moves the position, so pathPoints never holds
    // anything that wouldn't be stroked.
    if (!cr || pen.IsNull()) {
        position = Point{x, y};
        return;
    }
    // A line that starts where the last one ended continues its subpath, which gives joins and
    // draws shared vertices once. (0,0) to (10,0) to (10,10), then a move to (20,20) and a line to
    // (30,20), makes five points with subpaths starting at 0 and 3.
    if (subpathStarts.empty() || pathPoints.back().x != position.x || pathPoints.back().y != position.y) {
        subpathStarts.push_back(pathPoints.size());
        pathPoints.push_back(position);
    }
    position = Point{x, y};
    // Equal neighbours are not stored, so consecutive points of a subpath always differ. Flush
    // relies on this when it divides by a segment's length.
    if (pathPoints.back().x != x || pathPoints.back().y != y) pathPoints.push_back(position);
}

void DeviceContext::Flush() {
    if (pathPoints.empty()) return;
    if (!cr) {
        pathPoints.clear();
        subpathStarts.clear();
        return;
    }
    const bool thin = pen.width <= 1;
    // No cap bits set means round caps.
    const bool round = (pen.style & kPenEndCapMask) == 0;
    // Thin and round pens on an image are set directly in the buffer. A wide pen with flat or
    // square caps goes through cairo below, even on an image.
    if ((thin || round) && kind == SurfaceKind::kImage) {
        RasteriseOnImage();
        pathPoints.clear();
        subpathStarts.clear();
        ++strokeCount;
        return;
    }
    cairo_new_path(cr);
    // Here last is the index of the subpath's final point, included. A subpath of one point is
    // skipped.
    for (size_t s = 0; s < subpathStarts.size(); ++s) {
        size_t first = subpathStarts[s];
        size_t last = (s + 1 < subpathStarts.size() ? subpathStarts[s + 1] : pathPoints.size()) - 1;
        if (last <= first) continue;
        if (!thin) {
            cairo_move_to(cr, pathPoints[first].x + 0.5, pathPoints[first].y + 0.5);
            for (size_t i = first + 1; i <= last; ++i) cairo_line_to(cr, pathPoints[i].x + 0.5, pathPoints[i].y + 0.5);
            continue;
        }
        // A 1-pixel line starts half a pixel before the centre of its first
        // pixel and stops half a pixel before the centre of its end pixel,
        // so that flat caps cover the first pixel and leave out the last.
        auto pulledBack = [&](size_t at, size_t from, size_t to) {
            // For (2,5) to (6,5) the start moves from 2.5 to 2.0 and the end from 6.5 to 6.0, so
            // the stroke covers columns 2 to 5 and leaves 6 out. The shift follows the segment's
            // direction, taken from the first two points for the start and from the last two for
            // the end.
            double dx = pathPoints[to].x - pathPoints[from].x, dy = pathPoints[to].y - pathPoints[from].y;
            double length = std::sqrt(dx * dx + dy * dy);
            return std::pair<double, double>(pathPoints[at].x + 0.5 - 0.5 * dx / length, pathPoints[at].y + 0.5 - 0.5 * dy / length);
        };
        auto start = pulledBack(first, first, first + 1);
        cairo_move_to(cr, start.first, start.second);
        for (size_t i = first + 1; i < last; ++i) cairo_line_to(cr, pathPoints[i].x + 0.5, pathPoints[i].y + 0.5);
        auto end = pulledBack(last, last - 1, last);
        cairo_line_to(cr, end.first, end.second);
    }
    // The points now live in cairo's path, so the gathered copy can go; cairo_stroke below
    // consumes that path.
    pathPoints.clear();
    subpathStarts.clear();
    SetSourceColour(pen.colour);
    cairo_set_line_width(cr, thin ? 1.0 : pen.width);
    if (thin) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        // At a limit of 2 joins sharper than 60 degrees are bevelled, which keeps a tight zigzag
        // from growing spikes beyond its vertices.
        cairo_set_miter_limit(cr, 2.0);
    } else {
        int cap = pen.style & kPenEndCapMask;
        cairo_set_line_cap(cr, cap == kPenEndCapFlat ? CAIRO_LINE_CAP_BUTT : cap == kPenEndCapSquare ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    cairo_stroke(cr);
    ++strokeCount;
}

namespace {

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// On an image a 1-pixel line is set pixel by pixel: each step along the
// longer axis takes one pixel, the shorter coordinate rounded to the
// nearest, and the end pixel of each segment is left to the next one. A
// wider plain pen puts a disc of its width on every such pixel, the last
// one included, which gives the round caps and joins. Only the steps whose
// disc can reach the clip are walked, so a segment reaching far outside
// costs no more than its visible part.
void DeviceContext::RasteriseOnImage() {
    // Writing into the buffer bypasses cairo's clip, so the clip is applied here by hand. Starting
    // from the image's own rectangle also keeps the bounds inside the buffer when the clip reaches
    // beyond it.
    Rect bounds{0, 0, width, height};
    if (hasClip) {
        bounds.left = std::max(bounds.left, clip.left);
        bounds.top = std::max(bounds.top, clip.top);
        bounds.right = std::min(bounds.right, clip.right);
        bounds.bottom = std::min(bounds.bottom, clip.bottom);
    }
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
    const bool thin = pen.width <= 1;
    // The pixels of the disc: centres within half the width of the centre.
    std::vector<Point> disc;
    int reach = 0;
    if (!thin) {
        // Width 3 gives a squared radius of 2.25, which admits (1,1) with 2 and so yields a full
        // 3x3 block. Width 5 gives 6.25, which admits (2,1) but not (2,2), so the corners drop
        // off. Reach is at least one more than the largest offset in the disc and also widens the
        // range of steps below.
        const double radius2 = pen.width * pen.width / 4.0;
        reach = pen.width / 2 + 1;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (dx * dx + dy * dy <= radius2) disc.push_back(Point{dx, dy});
    }
    // Cairo must complete its pending drawing before the buffer is touched directly, and be told
    // afterwards through cairo_surface_mark_dirty that the pixels changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int64_t stride = cairo_image_surface_get_stride(surface);
    const uint32_t value = (static_cast<uint32_t>(RedOf(pen.colour)) << 16) | (static_cast<uint32_t>(GreenOf(pen.colour)) << 8) |
                           static_cast<uint32_t>(BlueOf(pen.colour));
    auto set = [&](int64_t x, int64_t y) {
        // The range of steps limits just the longer axis and lets disc centres lie outside the
        // bounds, so each pixel is still checked before it is written.
        if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return;
        reinterpret_cast<uint32_t*>(data + y * stride)[x] = value;
    };
    auto plot = [&](int64_t x, int64_t y) {
        if (thin) {
            set(x, y);
            return;
        }
        // Neighbouring discs overlap heavily; this does no harm because the same opaque value is
        // written again.
        for (const Point& offset : disc) set(x + offset.x, y + offset.y);
    };
    for (size_t s = 0; s < subpathStarts.size(); ++s) {
        size_t first = subpathStarts[s];
        // Unlike in Flush, end is one past the subpath's last point.
        size_t end = s + 1 < subpathStarts.size() ? subpathStarts[s + 1] : pathPoints.size();
        for (size_t i = first; i + 1 < end; ++i) {
            // The start is widened to 64 bits first, so the differences below are 64-bit too and
            // don't wrap for points far apart.
            const int64_t x0 = pathPoints[i].x, y0 = pathPoints[i].y;
            const int64_t dx = pathPoints[i + 1].x - x0, dy = pathPoints[i + 1].y - y0;
            // An exact diagonal counts as x-major. n is the number of steps along the longer axis,
            // and also the divisor for the rounding, so it must not be zero.
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
            if (n == 0) continue;
            const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
            const int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1, minorDelta = xMajor ? dy : dx;
            // The range is widened by the disc's reach, since a centre just outside the bounds can
            // still colour pixels inside.
            const int64_t low = (xMajor ? bounds.left : bounds.top) - reach;
            const int64_t high = (xMajor ? bounds.right : bounds.bottom) - 1 + reach;
            // The steps k whose major coordinate lies in [low, high]; a wide
            // pen's last segment also takes its end point.
            const int64_t last = (!thin && i + 2 == end) ? n : n - 1;
            // Solves low <= major0 + step * k <= high for k; walking backwards swaps the two
            // limits. A thin line from x = -1000 to 1000 on an unclipped image 100 wide runs k
            // from 1000 to 1099, not 0 to 1999. If the segment misses the range, kFrom exceeds kTo
            // and nothing is plotted.
            int64_t kFrom = std::max<int64_t>(step > 0 ? low - major0 : major0 - high, 0);
            int64_t kTo = std::min<int64_t>(step > 0 ? high - major0 : major0 - low, last);
            for (int64_t k = kFrom; k <= kTo; ++k) {
                int64_t major = major0 + step * k;
                // Adding n before dividing by 2n rounds to the nearest, halves upwards. From (0,0)
                // to (4,2) the rows are 0, 1, 1, 2. FloorDiv matters for negative slopes: to
                // (4,-2), step 2 computes -4 / 8, which must become -1, where plain integer
                // division would give 0.
                int64_t minor = minor0 + FloorDiv(2 * k * minorDelta + n, 2 * n);
                plot(xMajor ? major : minor, xMajor ? minor : major);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

void DeviceContext::SetSourceColour(ColorRef colour) {
    cairo_set_source_rgb(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

// The brush as cairo's source: a hatch is an 8x8 tile anchored at the device
// origin, transparent or in the background colour between its lines.
void DeviceContext::SetBrushSource() {
    if (brush.kind != BrushSpec::kHatched) {
        SetSourceColour(brush.colour);
        return;
    }
    // The tile needs an alpha channel, since a zero pixel is how the gaps stay transparent.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    uint32_t background = bkMode == kBkOpaque ? Argb(bkColour) : 0;
    for (int y = 0; y < 8; ++y) {
        uint8_t row = HatchRow(brush.hatch, y);
        auto* pixels = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) pixels[x] = (row & (0x80 >> x)) ? Argb(brush.colour) : background;
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // Repeating makes the 8x8 tile cover the plane from the origin, so hatches of neighbouring
    // shapes line up. Nearest filtering keeps its pixels from being blended.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, and the pattern one to the tile, so both
    // local references can be dropped at once.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

void DeviceContext::FillCurrentPath(bool evenOdd) {
    if (brush.kind == BrushSpec::kNull) return;
    SetBrushSource();
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // The path is kept so that Ellipse and Pie can outline the same one. Callers whose outline
    // runs elsewhere, Rectangle and Polygon, start a new path after this.
    cairo_fill_preserve(cr);
    ++strokeCount;
}

// The line cap is not set here: it stays as the caller left it, which Polygon uses for its
// separate edges. The path survives, so callers clear it afterwards.
void DeviceContext::StrokeOutline() {
    if (pen.IsNull()) return;
    SetSourceColour(pen.colour);
    cairo_set_line_width(cr, pen.width <= 1 ? 1.0 : pen.width);
    cairo_set_line_join(cr, pen.width <= 1 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, 10.0);
    cairo_stroke_preserve(cr);
    ++strokeCount;
}

void DeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Flush();
    if (!cr || right <= left || bottom <= top) return;
    // Sizes in doubles: corners far apart do not wrap.
    const double w = static_cast<double>(right) - left, h = static_cast<double>(bottom) - top;
    cairo_new_path(cr);
    // Rectangle(2, 3, 7, 6) fills 4 x 2 pixels, columns 2 to 5 and rows 3 to 4. The outline then
    // runs through pixel centres from (2.5, 3.5) to (6.5, 5.5), so a 1-pixel pen covers columns 2
    // to 6 and rows 3 to 5.
    cairo_rectangle(cr, left, top, w - 1, h - 1);
    FillCurrentPath(false);
    cairo_new_path(cr);
    if (w == 1 || h == 1) {
        // A rectangle one pixel thin is all outline.
        if (!pen.IsNull()) {
            // The fill above has no area when a side is 1, so the full w x h box is filled in the
            // pen's colour, whatever the pen's width.
            cairo_rectangle(cr, left, top, w, h);
            SetSourceColour(pen.colour);
            cairo_fill(cr);
            ++strokeCount;
        }
        return;
    }
    cairo_rectangle(cr, left + 0.5, top + 0.5, w - 1, h - 1);
    StrokeOutline();
    cairo_new_path(cr);
}

void DeviceContext::Polygon(const Point* points, int count) {
    Flush();
    // Two points are enough: they enclose nothing, but their outline is still drawn.
    if (!cr || count < 2) return;
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    FillCurrentPath(true);
    cairo_new_path(cr);
    if (pen.width <= 1) {
        // A 1-pixel outline is its edges, each taking both end pixels (so
        // that a polygon folded flat still draws its line).
        for (int i = 0; i < count; ++i) {
            const Point& a = points[i];
            // The modulo leads the last edge back to the first point.
            const Point& b = points[(i + 1) % count];
            cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
            cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
        }
        // Edges are separate subpaths without joins, so the caps have to cover the corners. A
        // square cap adds half a pixel at each end: (2,5) to (6,5) covers columns 2 to 6.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    } else {
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
    }
    StrokeOutline();
    // The square cap would otherwise stay set on the cairo context, because StrokeOutline doesn't
    // choose one.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
}

void DeviceContext::FillRect(const Rect& rect, ColorRef colour) {
    Flush();
    if (!cr || rect.right <= rect.left || rect.bottom <= rect.top) return;
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, static_cast<double>(rect.right) - rect.left,
                    static_cast<double>(rect.bottom) - rect.top);
    SetSourceColour(colour);
    cairo_fill(cr);
    ++strokeCount;
}

void DeviceContext::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Flush();
    const double w = static_cast<double>(right) - left, h = static_cast<double>(bottom) - top;
    // A box one unit wide or high would give a zero radius, and scaling by zero puts a cairo
    // context into a lasting error state.
    if (!cr || w < 2 || h < 2) return;
    double cx = (static_cast<double>(left) + right) / 2.0, cy = (static_cast<double>(top) + bottom) / 2.0;
    // Radii half a pixel short put the outline on the centres of the edge pixels: a box from 0 to
    // 10 has centre 5 and radius 4.5, so the curve runs from 0.5 to 9.5.
    double rx = (w - 1) / 2.0, ry = (h - 1) / 2.0;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The scale is undone before filling and stroking. The path keeps its shape, while the pen's
    // width and the hatch would otherwise be stretched with the ellipse.
    cairo_restore(cr);
    FillCurrentPath(false);
    StrokeOutline();
    cairo_new_path(cr);
}

void DeviceContext::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Flush();
    const double w = static_cast<double>(right) - left, h = static_cast<double>(bottom) - top;
    if (!cr || w < 2 || h < 2) return;
    double cx = (static_cast<double>(left) + right) / 2.0, cy = (static_cast<double>(top) + bottom) / 2.0;
    double rx = (w - 1) / 2.0, ry = (h - 1) / 2.0;
    // Dividing by the radii turns the box's ellipse into the unit circle on which the arc is
    // drawn, so each radial passes through its given point even when the box isn't square.
    double a1 = std::atan2((y1 - cy) / ry, (x1 - cx) / rx);
    double a2 = std::atan2((y2 - cy) / ry, (x2 - cx) / rx);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Starting at the centre makes the arc add the first radial, and closing adds the second. A
    // start at the top (-90 degrees) and an end at the right (0) becomes -90 to -360, a sweep of
    // 270 degrees over left and bottom. Equal angles give the whole ellipse.
    cairo_move_to(cr, 0, 0);
    // Counter-clockwise on the page is towards smaller angles with y down.
    cairo_arc_negative(cr, 0, 0, 1, a1, a2 >= a1 ? a2 - 2 * M_PI : a2);
    cairo_close_path(cr);
    cairo_restore(cr);
    FillCurrentPath(false);
    StrokeOutline();
    cairo_new_path(cr);
}

void DeviceContext::GradientFillRect(const Rect& rect, ColorRef first, ColorRef last, bool horizontal) {
    Flush();
    if (!cr || rect.right <= rect.left || rect.bottom <= rect.top) return;
    // The blend runs between the rectangle's outer edges, and the constant other coordinate keeps
    // the colour the same across it.
    cairo_pattern_t* pattern = horizontal ? cairo_pattern_create_linear(rect.left, 0, rect.right, 0)
                                          : cairo_pattern_create_linear(0, rect.top, 0, rect.bottom);
    cairo_pattern_add_color_stop_rgb(pattern, 0, RedOf(first) / 255.0, GreenOf(first) / 255.0, BlueOf(first) / 255.0);
    cairo_pattern_add_color_stop_rgb(pattern, 1, RedOf(last) / 255.0, GreenOf(last) / 255.0, BlueOf(last) / 255.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, static_cast<double>(rect.right) - rect.left,
                    static_cast<double>(rect.bottom) - rect.top);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    ++strokeCount;
}

void DeviceContext::TextOut(int32_t x, int32_t y, std::string_view text) {
    Flush();
    if (!cr || text.empty()) return;
    if (bkMode == kBkOpaque) {
        // The cell is painted before the text so that the glyphs stay on top.
        TextSize size = textEngine->Extent(font, dpi, text);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Escapement counts tenths of a degree counter-clockwise, while cairo's positive angles
        // turn clockwise with y down, hence the minus: 900 becomes -pi/2. The rotation is about
        // (x, y) and is undone before Draw, which receives the font and position in the unrotated
        // context.
        if (font.escapement != 0) cairo_rotate(cr, -font.escapement * M_PI / 1800.0);
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        SetSourceColour(bkColour);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    SetSourceColour(textColour);
    textEngine->Draw(cr, font, dpi, x, y, text);
    ++strokeCount;
}

// Measuring needs no target and leaves the gathered polyline alone, so it can come between two
// LineTo calls without splitting the stroke.
TextSize DeviceContext::GetTextExtent(std::string_view text) { return textEngine->Extent(font, dpi, text); }

TextMetrics DeviceContext::GetTextMetrics() { return textEngine->Metrics(font, dpi); }

void DeviceContext::SetClipRect(const Rect& rect) {
    // Lines gathered so far belong under the old clip and are drawn before it changes. The new one
    // is kept in the fields as well, because RasteriseOnImage can't rely on cairo's.
    Flush();
    clip = rect;
    hasClip = true;
    if (!cr) return;
    // Cairo can only narrow a clip by intersection, so the old one is removed first. An inverted
    // rectangle is given zero size below and thus clips everything away, as it does in
    // RasteriseOnImage.
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, std::max(0.0, static_cast<double>(rect.right) - rect.left),
                    std::max(0.0, static_cast<double>(rect.bottom) - rect.top));
    cairo_clip(cr);
}

void DeviceContext::ClearClip() {
    Flush();
    // The field clip keeps its last rectangle; hasClip alone decides whether it applies.
    hasClip = false;
    if (cr) cairo_reset_clip(cr);
}

void DeviceContext::Finish() {
    if (finished) return;
    // The gathered lines must be stroked before the surface is finished, as cairo accepts no
    // drawing after that. Images are not finished, so their pixels stay readable and drawable;
    // repeated calls on the other targets return at once.
    Flush();
    if (surface && kind != SurfaceKind::kImage) {
        finished = true;
        cairo_surface_finish(surface);
    }
}

void DeviceContext::EndPage() {
    Flush();
    if (finished || !cr || (kind != SurfaceKind::kPdf && kind != SurfaceKind::kPostScript)) return;
    cairo_show_page(cr);
}

void DeviceContext::DrawImage(DeviceContext& image, int x, int y) {
    Flush();
    // The source may hold gathered lines of its own, which have to reach its pixels before they
    // are copied.
    image.Flush();
    if (finished || !cr || image.kind != SurfaceKind::kImage || !image.surface) return;
    cairo_surface_flush(image.surface);
    cairo_save(cr);
    cairo_set_source_surface(cr, image.surface, x, y);
    cairo_paint(cr);
    // Restoring also puts back the previous source, so this context doesn't keep hold of the
    // image's surface.
    cairo_restore(cr);
}

ColorRef DeviceContext::PixelAt(int x, int y) {
    Flush();
    // Outside the image, or on another kind of context, the answer is 0, which can't be told from
    // a black pixel.
    if (kind != SurfaceKind::kImage || x < 0 || y < 0 || x >= width || y >= height) return 0;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + 4 * x);
    return Rgb(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF));
}

std::vector<uint32_t> DeviceContext::CopyPixels() {
    std::vector<uint32_t> pixels;
    Flush();
    if (kind != SurfaceKind::kImage) return pixels;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows are copied one at a time because cairo's stride may exceed 4 * width, while the result
    // is packed without gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], data + static_cast<size_t>(y) * stride,
                    4 * static_cast<size_t>(width));
    return pixels;
}

bool DeviceContext::WritePng(const std::string& path) {
    Flush();
    if (kind != SurfaceKind::kImage) return false;
    cairo_surface_flush(surface);
    // False stands both for a context that isn't an image and for a file that couldn't be written.
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform
