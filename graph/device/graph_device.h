// The one drawing target of every graph picture: window panes, printers, bitmaps and pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/device_context.h"

class PictureWriter;

using platform::ColorRef;
using platform::Point;
using platform::Rect;

// The target kinds. Kinds 1 and 2 measure in 720 units per inch; kinds 1,
// 2 and 4 to 7 draw rectangles as polygons (the same pixels). The
// metafile, PostScript and Encapsulated PostScript writers plug in behind
// these kinds with the export of graphs.
enum GraphDeviceKind {
    kDeviceWindow = 0,   // a window pane, a printer page, a memory image
    kDeviceEmf = 1,
    kDeviceWmf = 2,
    kDevicePostScript = 3,
    kDeviceBmp = 4,
    kDeviceGif = 5,
    kDeviceJpeg = 6,
    kDevicePng = 7,
};

// Texts cannot be drawn once the text engine has stopped (its reason is the
// error's detail).
inline constexpr int kErrorTextsNotDrawn = 9831;
inline constexpr int kMetafileResolution = 720;
// Measurements a record pass may keep for its replay.
inline constexpr int kMeasureLogCapacity = 2500;
// Device coordinates stay inside +-2^27 (what the drawing interface
// accepts), so sums of a few of them cannot overflow an int.
inline constexpr int32_t kDeviceCoordLimit = 1 << 27;

// A device coordinate from a computed position, truncated toward zero.
// Infinities saturate at the limit; NaN, which has no place, gives 0.
int32_t DeviceCoord(double value);

// Draws through a platform::DeviceContext (`dc`). Graph code never reaches
// the context itself: it selects pens, brushes and fonts through GraphPen,
// GraphBrush and GraphDeviceFont and draws with the operations here, which
// turn colours to greys on monochrome devices and keep the differences of
// the target kinds. Without a context every drawing operation does nothing,
// TextWidth gives 0 and the resolution queries 1. No operation reports an
// error but the measurement log's overflow.
class GraphDevice {
public:
    GraphDevice() = default;
    ~GraphDevice();
    GraphDevice(const GraphDevice&) = delete;
    GraphDevice& operator=(const GraphDevice&) = delete;

    // The device draws on `context`, which it then owns; the frame becomes
    // the context's whole area on window devices.
    void AttachOwned(std::unique_ptr<platform::DeviceContext> context);
    // The caller keeps `context` (null detaches).
    void AttachDC(platform::DeviceContext* context);
    void DetachDC();
    platform::DeviceContext* GetDC() const { return dc; }
    bool OwnsDC() const { return ownedDC != nullptr; }
    void SetEnabled(int flag) { enabled = flag; }
    int IsEnabled() const { return enabled; }

    // Measurement.
    int GetLogPixelsX();
    int GetLogPixelsY();
    int32_t TextWidth(std::string_view text);
    void MeasureFontMetrics();
    // A record pass keeps every measurement (at most kMeasureLogCapacity;
    // one more sets an error and is measured but not kept); a replay pass
    // gives them back in order without asking the context (past what was
    // recorded it sets an error and asks the context again).
    void BeginMeasureRecord();
    void BeginMeasureReplay();
    void EndMeasureLog();

    // Drawing state.
    int SetBkMode(int mode);
    void SetTextColor(ColorRef colour);
    void SelectNullBrush();
    void SelectWhiteBrush();
    void SelectGreyPen();
    void SelectTextPen();

    // Primitives, in device units.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    // With swap set the point is (b, a): rotated graphs.
    void MoveToSwapped(int32_t a, int32_t b, int swap);
    void LineToSwapped(int32_t a, int32_t b, int swap);
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Polygon(const Point* points, int count);
    void FillRect(const Rect& rect, ColorRef colour);
    // White over the rectangle and one more row below it.
    void EraseRect(const Rect& rect);
    // A base colour between a darker and a lighter shade of it, vertical
    // unless `horizontal`, dark first unless `reverse`.
    void GradientFillRect(const Rect& rect, ColorRef colour, int reverse, int horizontal);
    // The frame in `colour`: a gradient when the low 16 bits of style are at
    // least 0x4000, else the band around `inner` (which is erased), or all.
    void FillFrameBackground(ColorRef colour, int style, const Rect* inner);
    void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Clips to the rectangle with its right and bottom edges inside (so
    // (10, 10, 20, 20) keeps columns and rows 10 to 20). No effect on WMF.
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ClipToRect(const Rect& rect, int grow);
    void ClearClip();
    // The text with its top-left corner at (x, y) in the selected font.
    void TextOut(int32_t x, int32_t y, std::string_view text);

    // Text layout (device_text.cpp). Angles count counter-clockwise.
    // align 0 left, 1 right, 2 centred; stretch widens the text (1 none).
    void DrawText(std::string_view text, int32_t x, int32_t y, int align, int angle, double stretch);
    // The advance of the text with tab stops every tabUnits digit widths
    // (tabExtra added after every tab); draws it unless draw is 0.
    int32_t DrawTabbedText(int32_t x, int32_t y, std::string_view text, int tabUnits, int draw, int angleTenths, int tabExtra);
    int32_t MeasureTabbedText(std::string_view text, int tabUnits);
    // The text spaced out (or in) to stretch times its width, returned.
    int32_t DrawStretchedText(int32_t x, int32_t y, std::string_view text, int tabUnits, int angleTenths, double stretch);

    int colour = 1;      // 0 monochrome: every colour becomes a grey
    int printing = 0;
    Rect frameRect;
    int32_t lineHeight = 0;
    int32_t digitWidth = 0;
    int32_t aveCharWidth = 0;
    int32_t externalLeading = 0;
    int32_t internalLeading = 0;
    int32_t descent = 0;
    int measureMode = 0;  // 0 measure, 1 record, 2 replay
    int kind = kDeviceWindow;
    // Whether long texts on metafile and PostScript devices are placed one
    // character at a time at positions measured here (the "Metafile Kern"
    // setting, which the exports pass on).
    int metafileKern = 1;
    // On the EMF, WMF and PostScript kinds: the writer that receives every
    // drawing operation (not owned; the export that set it clears it). The
    // context then only measures.
    PictureWriter* pictureWriter = nullptr;

    ColorRef ToDeviceColour(ColorRef c) const;
    bool IsPostScript() const { return kind == kDevicePostScript; }

private:
    // Replay: the next logged value (and whether there was one); record:
    // appends. Both report overflow through the error channel.
    bool ReplayNext(int32_t* value);
    void Record(int32_t value);

    platform::DeviceContext* dc = nullptr;
    std::unique_ptr<platform::DeviceContext> ownedDC;
    std::unique_ptr<std::vector<int32_t>> measureLog;
    size_t measureCursor = 0;
    int enabled = 1;
};

// Pens, brushes and fonts as the graph code selects them. Each keeps the
// colour after the grey conversion of the device it was made for.
class GraphPen {
public:
    GraphPen() = default;
    GraphPen(int style, int width, ColorRef colour, GraphDevice* device) { Create(style, width, colour, device); }
    // A pen with an end-cap bit (square 0x100, flat 0x200) is geometric;
    // WMF pens lose those bits; a black EMF pen is drawn as RGB(1, 1, 1).
    void Create(int style, int width, ColorRef colour, GraphDevice* device);
    void Select(GraphDevice* device);
    const platform::PenSpec& Spec() const { return pen; }

    GraphDevice* device = nullptr;
    ColorRef colour = 0;
    int width = 0;
    int isNull = 0;

private:
    platform::PenSpec pen;
    bool created = false;
};

class GraphBrush {
public:
    void CreateSolid(ColorRef colour);
    void CreateHatched(int hatch, ColorRef colour);
    void Select(GraphDevice* device);

    GraphDevice* device = nullptr;
    ColorRef colour = 0;
    int hatch = platform::kHatchNone;

private:
    platform::BrushSpec brush;
    bool created = false;
};

// The device's font wrapper (graph objects' font references are GraphFont).
class GraphDeviceFont {
public:
    void Create(const platform::FontSpec& font, ColorRef colour, GraphDevice* device);
    void Select(GraphDevice* device);

    platform::FontSpec font;
    ColorRef textColour = 0;
    GraphDevice* device = nullptr;

private:
    bool created = false;
};
