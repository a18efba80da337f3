// The drawing surface that window models paint on: filled and outlined
// rectangles, lines, a filled triangle and circle, text clipped to a
// rectangle in a chosen font, and the not-XOR outline that a second drawing
// removes. RecordingCanvas keeps every operation for tests; the desktop
// view and the image device of graphs implement the same calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/kit/device_metrics.h"

// 0x00BBGGRR, as tables keep colours.
using CanvasColour = uint32_t;
inline constexpr CanvasColour CanvasRgb(int r, int g, int b) {
    return static_cast<CanvasColour>(r) | (static_cast<CanvasColour>(g) << 8) | (static_cast<CanvasColour>(b) << 16);
}

struct CanvasPoint {
    int x = 0;
    int y = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Fills left..right-1, top..bottom-1.
    virtual void FillRect(const UiRect& rect, CanvasColour colour) = 0;
    // A line from (x0, y0) to (x1, y1), the end pixel excluded.
    virtual void Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) = 0;
    // An outline of the rectangle's edges.
    virtual void FrameRect(const UiRect& rect, CanvasColour colour, int width) = 0;
    virtual void FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) = 0;
    // A filled circle of the radius around the centre.
    virtual void FillCircle(int x, int y, int radius, CanvasColour colour) = 0;
    virtual void SetFont(const UiFont& font) = 0;
    // Text with its top-left at (x, y), drawn only inside clip; transparent
    // background.
    virtual void Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) = 0;
    // An outline drawn in not-XOR mode: drawing it twice leaves the surface
    // as it was.
    virtual void XorFrame(const UiRect& rect, CanvasColour colour, int width) = 0;
};

enum class CanvasOpKind { kFill, kLine, kFrame, kTriangle, kCircle, kFont, kText, kXorFrame };

struct CanvasOp {
    CanvasOpKind kind = CanvasOpKind::kFill;
    UiRect rect;          // fill, frame, text clip, xor frame; line: (x0, y0, x1, y1)
    CanvasColour colour = 0;
    int width = 0;        // pen width; circle radius
    int x = 0, y = 0;     // text origin, circle centre
    std::vector<CanvasPoint> points;
    std::string text;     // text drawn; font face
    int fontHeight = 0;   // font operations: pixel height
};

class RecordingCanvas : public Canvas {
public:
    void FillRect(const UiRect& rect, CanvasColour colour) override;
    void Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) override;
    void FrameRect(const UiRect& rect, CanvasColour colour, int width) override;
    void FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) override;
    void FillCircle(int x, int y, int radius, CanvasColour colour) override;
    void SetFont(const UiFont& font) override;
    void Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) override;
    void XorFrame(const UiRect& rect, CanvasColour colour, int width) override;

    const std::vector<CanvasOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    // Text operations, in drawing order.
    std::vector<const CanvasOp*> Texts() const;
    // Operations of a kind in a colour.
    std::vector<const CanvasOp*> OfKind(CanvasOpKind kind, CanvasColour colour) const;
    std::vector<const CanvasOp*> OfKind(CanvasOpKind kind) const;
    // Index of the first text operation whose text is that, or -1.
    int FindText(const std::string& text) const;

private:
    std::vector<CanvasOp> ops_;
};
