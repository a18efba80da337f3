// The fourteen point symbols of graph lines and scatters.
#pragma once

#include <string_view>

#include "graph/device/graph_device.h"

class Graph;

// Symbol codes (the low 7 bits of an element's symbol byte).
enum SymbolCode {
    kSymbolCircle = 0,
    kSymbolFilledCircle = 1,
    kSymbolTransCircle = 2,
    kSymbolStar = 3,
    kSymbolDiagCross = 4,
    kSymbolCross = 5,
    kSymbolFilledSquare = 6,
    kSymbolSquare = 7,
    kSymbolFilledTriUp = 8,
    kSymbolTriUp = 9,
    kSymbolFilledTriDown = 10,
    kSymbolTriDown = 11,
    kSymbolObsLabel = 12,
    kSymbolDotObsLabel = 13,
};
inline constexpr int kSymbolCount = 14;

// The half extent of a symbol in device units for `unitsPerPoint` device
// units per point along the axis, a line of `widthPoints` and symbol scale
// `scale`: grows with the scale and a little with the line width; never
// below 1.
double SymbolHalfSize(double unitsPerPoint, double widthPoints, double scale);

// Draws one symbol kind at points. Without a graph (dialog samples, the
// painters' own tests) the scale factor is 1, the hollow symbols are
// filled white and colours are used as given.
class SymbolPainter {
public:
    void ConstructOnDevice(GraphDevice* device, ColorRef colour, int kind, double widthPoints, double size);
    // Symbols of a graph, on its device: sized in the graph's device units
    // per point and by the height of its outermost frame, hollow kinds
    // filled with the plot area's colour, greys when the graph is not
    // drawn in colour.
    void Construct(Graph* graph, ColorRef colour, int kind, double widthPoints, double size);
    ~SymbolPainter();
    // The half extents and the brush for `kind` at size code `size`.
    void SetKind(int kind, double size);
    // The outline pen (solid, `width`, in the symbol colour).
    void SetPen(int width);
    // The symbol at (x, y); `filled` fills the hollow kinds with the brush;
    // `label` is the text of the label kinds (12 and 13).
    void Draw(int32_t x, int32_t y, int filled, std::string_view label);

    int kind = 0;
    ColorRef colour = 0;
    double widthPoints = 1;
    double size = 2;
    double halfWidth = 1;
    double halfHeight = 1;
    int swapXY = 0;
    GraphPen pen;
    GraphBrush brush;
    GraphDevice* device = nullptr;
    Graph* graph = nullptr;  // not owned; null for symbols drawn on a bare device

private:
    // SetKind's extents and brush when the symbols belong to a graph.
    void SetKindForGraph();
};
