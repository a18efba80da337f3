// The small value types and constants of a GDI-like drawing interface: colours, rectangles, pen, brush and font descriptions.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Colours are 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Right and bottom are one past the last column and row, as every
// rectangle of the interface.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// Pen styles: the low nibble the dash style (only solid and null are drawn
// as such; graph lines make their dashes themselves), then the end caps.
constexpr int kPenSolid = 0;
constexpr int kPenNull = 5;
constexpr int kPenStyleMask = 0x0F;
constexpr int kPenEndCapSquare = 0x100;
constexpr int kPenEndCapFlat = 0x200;
constexpr int kPenEndCapMask = 0x300;
constexpr int kPenGeometric = 0x10000;

// Hatch styles of hatched brushes, each an 8x8 pattern.
constexpr int kHatchHorizontal = 0;
constexpr int kHatchVertical = 1;
constexpr int kHatchForwardDiagonal = 2;  // top left to bottom right
constexpr int kHatchBackwardDiagonal = 3;
constexpr int kHatchCross = 4;
constexpr int kHatchDiagonalCross = 5;
constexpr int kHatchNone = -1;

// Background mix modes: OPAQUE fills the gaps of hatches and the cells of
// texts with the background colour.
constexpr int kBkTransparent = 1;
constexpr int kBkOpaque = 2;

// A pen as selected into a context. A cosmetic pen of width 0 or 1 draws
// 1-pixel lines; wider plain pens have round caps and joins, geometric ones
// the caps of their style.
struct PenSpec {
    int style = kPenSolid;
    int width = 1;
    ColorRef colour = 0;
    bool IsNull() const { return (style & kPenStyleMask) == kPenNull; }
};

struct BrushSpec {
    enum Kind { kNull, kSolid, kHatched } kind = kNull;
    ColorRef colour = 0xFFFFFF;
    int hatch = kHatchNone;
};

// A font: height in device pixels (negative for the character height,
// positive for the cell height, 0 for the default), weight 400 normal and
// 700 bold, escapement in tenths of a degree counter-clockwise.
struct FontSpec {
    int32_t height = 0;
    int32_t weight = 400;
    int32_t escapement = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName = "Arial";
    bool operator==(const FontSpec&) const = default;
};

// Metrics of a font in device pixels. height = ascent + descent; the
// internal leading is the part of the height above the character height.
struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
};

}  // namespace platform
