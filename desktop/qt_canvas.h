// The window models' Canvas over a QPainter: what a pane model paints on
// the recording canvas in tests, it paints here on the screen.
#pragma once

#include "ui/kit/canvas.h"

class QPainter;

class QtCanvas : public Canvas {
public:
    // The painter stays the caller's and must outlive the canvas.
    explicit QtCanvas(QPainter& painter) : painter_(painter) {}

    void FillRect(const UiRect& rect, CanvasColour colour) override;
    void Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) override;
    void FrameRect(const UiRect& rect, CanvasColour colour, int width) override;
    void FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) override;
    void FillCircle(int x, int y, int radius, CanvasColour colour) override;
    void SetFont(const UiFont& font) override;
    void Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) override;
    void XorFrame(const UiRect& rect, CanvasColour colour, int width) override;

private:
    QPainter& painter_;
};
