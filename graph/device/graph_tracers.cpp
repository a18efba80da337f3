// The painters of a graph's own elements: line tracers and symbols that take their scale, colour rules and line options from the graph.
#include <cmath>

#include "graph/device/colour_conversion.h"
#include "graph/device/graph_line.h"
#include "graph/device/symbol_painter.h"
#include "graph/graph.h"

namespace {

// Device units per point of the graph along an axis; before the graph is
// mapped to its device (scale 0) the device's own resolution stands in.
double UnitsPerPoint(const Graph* graph, GraphDevice* device, bool vertical) {
    const double units = vertical ? graph->GetDeviceUnitsPerPointY() : graph->GetDeviceUnitsPerPointX();
    if (units > 0) return units;
    return (vertical ? device->GetLogPixelsY() : device->GetLogPixelsX()) / 72.0;
}

// Vertical distances of a dash pattern are counted in horizontal device units.
float GraphAspect(const Graph* graph) {
    return graph->verticalScale > 0 && graph->horizontalScale > 0
               ? static_cast<float>(graph->horizontalScale / graph->verticalScale)
               : 1.0f;
}

}  // namespace

bool Graph::DrawsInColour() {
    GraphDevice* device = GetDevice();
    return (!device || device->colour) && (attributes->attributeFlags & 0x0010) != 0;
}

void SymbolPainter::Construct(Graph* graph_, ColorRef colour_, int kind_, double widthPoints_, double size_) {
    graph = graph_;
    device = graph_->GetDevice();
    colour = colour_;
    widthPoints = widthPoints_;
    pen.Create(platform::kPenSolid, 1, colour_, nullptr);
    SetKind(kind_, size_);
}

void SymbolPainter::SetKindForGraph() {
    // Symbols grow with the square root of the outermost frame's height
    // (hundredths of an inch), less on a graph drawn beside an axis of
    // another, and never below half their nominal size.
    Graph* root = graph->GetRootGraph();
    if (!root) root = graph;
    const bool besideAxis = graph->borderIndex >= 0 && graph->GetParentGraph() != nullptr;
    const double divisor = besideAxis ? 2.0 : 1.73;
    const double t = std::sqrt(root->GetAttributes()->frameHeight / 100.0) / divisor;
    const double factor = t > 0.5 ? t : 0.5;
    halfWidth = SymbolHalfSize(UnitsPerPoint(graph, device, false), widthPoints, factor * size);
    halfHeight = SymbolHalfSize(UnitsPerPoint(graph, device, true), widthPoints, factor * size);
    const bool hollow = kind == kSymbolCircle || kind == kSymbolSquare || kind == kSymbolTriUp || kind == kSymbolTriDown;
    // Hollow symbols are filled with the plot area they sit on.
    ColorRef fill = hollow ? graph->GetAttributes()->plotFillColor : colour;
    if (!graph->DrawsInColour()) fill = ColorToGray(fill);
    brush.CreateSolid(fill);
}

void GraphLine::ConstructForElement(Graph* graph, const GraphElementStyle& element, int penStyle) {
    device = graph->GetDevice();
    const GrAttributes* attributes = graph->GetAttributes();
    widthPoints = GetLineWidthPoints(element.lineWidth);
    symbols.Construct(graph, element.color, element.symbol & 0x7F, widthPoints, element.symbolSize);
    aspect = GraphAspect(graph);
    widthDevice = static_cast<float>(widthPoints * UnitsPerPoint(graph, device, true));
    // In colour the colour tells the lines apart, so they are drawn solid;
    // without colour the dash patterns do, in black, unless every line is
    // to be solid (then in the grey of its colour). The patterns option
    // lets the pattern alone decide, in colour or not.
    ColorRef colour = element.color;
    solid = graph->DrawsInColour() ? 1 : 0;
    if (!solid) colour = attributes->solidLines ? ColorToGray(colour) : 0;
    const int pattern = element.linePattern & 0x7F;
    if (attributes->solidLines) solid = 1;
    else if (attributes->patterns) solid = pattern == 0;
    else if (pattern == 0) solid = 1;
    SetStyle(colour, element.linePattern, element.symbol, penStyle);
}

void GraphLine::ConstructForLine(Graph* graph, ColorRef colour, double widthPoints_, int patternCode, int symbolCode,
                                 double symbolSize, int greyDefault, int penStyle) {
    device = graph->GetDevice();
    // A graph drawn without colour draws its lines in greys.
    if (!graph->DrawsInColour()) colour = ColorToGray(colour);
    if (greyDefault && colour == 0 && widthPoints_ <= 0.5 && patternCode == 1)
        colour = device->kind == kDeviceWindow && !device->printing ? 0xC0C0C0 : 0x808080;
    widthPoints = static_cast<float>(widthPoints_);
    symbols.Construct(graph, colour, symbolCode, widthPoints_, symbolSize);
    aspect = GraphAspect(graph);
    widthDevice = static_cast<float>(widthPoints_ * UnitsPerPoint(graph, device, true));
    solid = patternCode == 0;
    SetStyle(colour, patternCode, symbolCode, penStyle);
}
