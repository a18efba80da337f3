// The receiver of a picture's drawing operations on the metafile and PostScript kinds of the graph device.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi_types.h"

// On the EMF, WMF and PostScript kinds the graph device keeps a measuring
// context for texts and hands every drawing operation and every change of
// pen, brush, font and text colour to a PictureWriter, which writes it into
// its file. Coordinates are device units (1/720 inch on these kinds);
// colours arrive already turned to greys on monochrome devices. The writers
// live in graph/export/.
class PictureWriter {
public:
    virtual ~PictureWriter() = default;

    // Drawing state. A null pen strokes nothing; a hollow brush fills nothing.
    virtual void SetPen(const platform::PenSpec& pen) = 0;
    // kind kNull is the hollow brush; hatch -1 for a solid one.
    virtual void SetBrush(const platform::BrushSpec& brush) = 0;
    virtual void SetFont(const platform::FontSpec& font) = 0;
    virtual void SetTextColor(platform::ColorRef colour) = 0;
    virtual void SetBkMode(int mode) = 0;
    // The shared pens of the application: grey RGB(128,128,128) and the
    // window-text colour (black), both solid and one unit wide.
    virtual void SelectGreyPen() { SetPen(platform::PenSpec{platform::kPenSolid, 1, 0x808080}); }
    virtual void SelectTextPen() { SetPen(platform::PenSpec{platform::kPenSolid, 1, 0}); }
    virtual void SelectWhiteBrush() {
        SetBrush(platform::BrushSpec{platform::BrushSpec::kSolid, 0xFFFFFF, platform::kHatchNone});
    }

    // Primitives.
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void Polygon(const platform::Point* points, int count) = 0;
    // The rectangle (right and bottom edges excluded) in one colour; the
    // current brush and pen stay.
    virtual void FillRect(const platform::Rect& rect, platform::ColorRef colour) = 0;
    // White over the rectangle.
    virtual void EraseRect(const platform::Rect& rect) = 0;
    // From `first` at the left (horizontal) or top edge to `last`; writers
    // without gradients fill with `base`.
    virtual void GradientFillRect(const platform::Rect& rect, platform::ColorRef first, platform::ColorRef base,
                                  platform::ColorRef last, bool horizontal) {
        (void)first;
        (void)last;
        (void)horizontal;
        FillRect(rect, base);
    }
    // The wedge of the ellipse in the box from the radial through (x1, y1)
    // counter-clockwise to the radial through (x2, y2).
    virtual void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2) = 0;
    virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Clips to the rectangle, right and bottom edges inside.
    virtual void ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void ResetClip() = 0;
    // The text with its top-left corner at (x, y), Windows-1252.
    virtual void TextOut(int32_t x, int32_t y, std::string_view text) = 0;
};
