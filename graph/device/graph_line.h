// The line tracer of graph elements: connected segments with the element's dash pattern, and its symbols.
#pragma once

#include <string_view>

#include "graph/device/graph_device.h"
#include "graph/device/symbol_painter.h"

class Graph;
struct GraphElementStyle;

// Line widths: codes 0 to 15 stand for 0.25 to 10 points.
float GetLineWidthPoints(int code);
// The nearest code: up to 0.3125 points 0, above 9.5 points 15, else the
// code whose upper midpoint is the first not below the width.
int GetLineWidthCode(double points);

// A dashed line is stepped pixel by pixel with squared lengths in integer
// arithmetic (no square root per pixel); its state (the remaining dash or
// gap, and where it is in a long-short cycle) runs on across the vertices
// of a polyline until RestartPattern.
class GraphLine {
public:
    // A line drawn directly on a device (style samples, tests): the width in
    // device units is the device's vertical resolution / 72 times the width
    // in points, and vertical steps count the same as horizontal ones.
    // Pattern code 0 solid, 1 to 10 dash patterns (6 to 10 with wider gaps),
    // bit 7 no line; symbol code 0 to 13, bit 7 no symbol; pen style 0 for
    // series lines, 0x100 (square ends) or 0x200 (flat ends).
    void ConstructOnDevice(GraphDevice* device, ColorRef colour, double widthPoints, int patternCode, int symbolCode,
                           double symbolSize, int penStyle);
    // The tracer of a graph element: its colour, pattern, width, symbol
    // and size, measured in the graph's device units per point, with the
    // graph's colour and line options deciding between colour, grey and
    // black and between solid and dashed lines (see graph_tracers.cpp).
    void ConstructForElement(Graph* graph, const GraphElementStyle& element, int penStyle);
    // A line of the graph in the given style (drawn lines and shades, grid
    // and frame lines). With `greyDefault`, the thin black dotted line of
    // the defaults is drawn in grey instead: light on a window, darker on
    // paper and in files. Solid exactly when the pattern is 0.
    void ConstructForLine(Graph* graph, ColorRef colour, double widthPoints, int patternCode, int symbolCode,
                          double symbolSize, int greyDefault, int penStyle);
    ~GraphLine();
    // The lengths, pen and symbol painter from the style; the first dash is long.
    void SetStyle(ColorRef colour, int patternCode, int symbolCode, int penStyle);

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void RestartPattern();
    // The segment to (x, y) when the line is on, then the symbol there when
    // symbols are on (filled with the background when the line is on).
    void AddPoint(int32_t x, int32_t y, std::string_view label);

    GraphDevice* device = nullptr;
    int solid = 1;
    int dashLength2 = 0;
    int gapLength2 = 0;
    int extraDashes = 0;
    int shortLength2 = 0;
    float aspect = 1;
    int cycleIndex = 0;
    int gapLeft2 = 0;
    int dashLeft2 = 0;
    int penDown = 1;
    int32_t curX = 0;
    int32_t curY = 0;
    GraphPen pen;
    SymbolPainter symbols;
    int lineOn = 1;
    int symbolOn = 0;
    int penWidth = 1;
    float widthPoints = 1;
    float widthDevice = 1;
    int swapXY = 0;

private:
    // The dashed segment to (x, y), traced pixel by pixel (device units).
    void TraceTo(int32_t x, int32_t y);
    void PatternStep(int32_t x, int32_t y);
};
