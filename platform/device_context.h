// A drawing context on cairo with the integer pixel rules of a GDI device context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi_types.h"
#include "platform/text_engine.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// The target a context draws on: an image (window panes, memory and
// bitmap contexts), a PDF or PostScript page (printers), an SVG picture,
// or nothing (a context that only measures).
enum class SurfaceKind { kMeasuring, kImage, kPdf, kPostScript, kSvg };

// Coordinates are device pixels, integers; pixel (x, y) is the unit square
// with its top-left corner at (x, y). The rules drawing keeps, the same on
// every target:
// - no antialiasing of lines and shapes;
// - a 1-pixel line takes one pixel per step along its longer axis (set
//   straight into the buffer of an image, stroked through pixel centres
//   elsewhere) and leaves out the end pixel of every LineTo (a polyline
//   draws each vertex once);
// - a wider pen is centred on the pixel centres with round caps and joins
//   (on an image, a disc of its width on every pixel of the 1-pixel line),
//   or square or flat caps for a geometric pen;
// - Rectangle and Polygon fill their interior without the right and bottom
//   edge, then draw the outline through the edge pixels, so that
//   Rectangle(l, t, r, b) covers columns l to r-1 and rows t to b-1;
//   polygons fill even-odd;
// - hatched brushes repeat 8x8 from the device origin; in OPAQUE background
//   mode the gaps of a hatch and the cell of a text take the background
//   colour, in TRANSPARENT mode they are left.
// Consecutive MoveTo and LineTo calls with one pen are gathered into one
// path and stroked together when anything else happens, so a polyline of a
// million points is one stroke (and one path of an SVG picture).
class DeviceContext {
public:
    // An image of width x height pixels at `dpi`, cleared to white.
    static std::unique_ptr<DeviceContext> CreateImage(int width, int height, int dpi);
    // A page of width x height device units at `dpi` written to `path` when
    // the context is finished or destroyed.
    static std::unique_ptr<DeviceContext> CreatePdf(const std::string& path, int width, int height, int dpi);
    static std::unique_ptr<DeviceContext> CreatePostScript(const std::string& path, int width, int height, int dpi);
    // An SVG picture kept in memory (Svg() once finished).
    static std::unique_ptr<DeviceContext> CreateSvg(int width, int height, int dpi);
    // No target: measures at `dpi`, draws nothing.
    static std::unique_ptr<DeviceContext> CreateMeasuring(int dpi);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    SurfaceKind Kind() const { return kind; }
    int LogPixelsX() const { return dpi; }
    int LogPixelsY() const { return dpi; }
    int Width() const { return width; }
    int Height() const { return height; }
    // The texts of this context go through `engine` (not owned; it must
    // outlive the context); the Pango engine of the thread by default.
    void SetTextEngine(TextEngine* engine);
    TextEngine& Engine() const { return *textEngine; }

    void SelectPen(const PenSpec& pen);
    void SelectBrush(const BrushSpec& brush);
    void SelectFont(const FontSpec& font);
    const PenSpec& Pen() const { return pen; }
    const BrushSpec& Brush() const { return brush; }
    const FontSpec& Font() const { return font; }
    // Each returns the previous value.
    int SetBkMode(int mode);
    ColorRef SetBkColor(ColorRef colour);
    ColorRef SetTextColor(ColorRef colour);
    int BkMode() const { return bkMode; }
    ColorRef TextColor() const { return textColour; }

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    Point CurrentPosition() const { return position; }
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Polygon(const Point* points, int count);
    // The pixels of `rect` in one colour, right and bottom edges excluded,
    // whatever brush and pen are selected.
    void FillRect(const Rect& rect, ColorRef colour);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The wedge of the ellipse in the box from the radial through (x1, y1)
    // counter-clockwise to the radial through (x2, y2).
    void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A linear blend over `rect` from `first` at its left (horizontal) or
    // top edge to `last` at the opposite edge.
    void GradientFillRect(const Rect& rect, ColorRef first, ColorRef last, bool horizontal);
    void TextOut(int32_t x, int32_t y, std::string_view text);
    TextSize GetTextExtent(std::string_view text);
    TextMetrics GetTextMetrics();

    // Only the pixels of `rect` are drawn until the clip is cleared.
    void SetClipRect(const Rect& rect);
    void ClearClip();
    bool HasClip() const { return hasClip; }
    const Rect& ClipRect() const { return clip; }

    // Strokes the gathered polyline. Every other operation does this first.
    void Flush();
    // Ends the picture: PDF, PostScript and SVG output is complete after it.
    void Finish();
    // PDF and PostScript contexts: ends the current page; what is drawn
    // next goes on a fresh page of the same size. Nothing for other kinds.
    void EndPage();

    // The pixels of an image context drawn with their top left at (x, y),
    // one device unit a pixel (a picture printed at the printer's resolution).
    void DrawImage(DeviceContext& image, int x, int y);
    // Image contexts: the colour of one pixel (0x00BBGGRR), and the PNG file.
    ColorRef PixelAt(int x, int y);
    bool WritePng(const std::string& path);
    // Image contexts: the pixels row by row (0x00RRGGBB each); empty for other kinds.
    std::vector<uint32_t> CopyPixels();
    // SVG contexts: the picture written so far (all of it after Finish).
    const std::string& Svg() const { return svgText; }
    // The number of strokes and fills sent to the target.
    long StrokeCount() const { return strokeCount; }

private:
    DeviceContext(SurfaceKind kind, cairo_surface_t* surface, int width, int height, int dpi);
    void SetSourceColour(ColorRef colour);
    void SetBrushSource();
    void StrokeOutline();
    void RasteriseOnImage();
    void FillCurrentPath(bool evenOdd);

    SurfaceKind kind;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    int dpi = 96;
    TextEngine* textEngine = nullptr;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    int bkMode = kBkOpaque;
    ColorRef bkColour = 0xFFFFFF;
    ColorRef textColour = 0;
    Point position;
    bool hasClip = false;
    Rect clip;
    bool finished = false;
    long strokeCount = 0;
    std::string svgText;
    // The gathered polyline: points, and where each subpath starts.
    std::vector<Point> pathPoints;
    std::vector<size_t> subpathStarts;
};

}  // namespace platform
