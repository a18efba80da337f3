// XY, scatter and XY-pair traces with step lines and extended ends; XY bars over bins of unequal width.
#include "graph/layers/xy_layer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"

namespace {

struct XYPoint {
    int32_t x = 0, y = 0;
};

// One bit per pixel of the device: where a scatter trace has put a symbol.
// Points outside the device are never marked.
class MarkedPixels {
public:
    explicit MarkedPixels(const Rect& area) : area(area) {}
    // True only when the pixel was marked before. A point outside the area gives false each time,
    // so the caller still draws it.
    bool TestAndSet(int32_t x, int32_t y) {
        if (x < area.left || y < area.top || x >= area.right || y >= area.bottom) return false;
        // Allocated at the first mark, so traces with lines or labels never pay for the map.
        if (bits.empty()) bits.assign(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()), 0);
        uint8_t& bit = bits[static_cast<size_t>(y - area.top) * static_cast<size_t>(area.Width()) + static_cast<size_t>(x - area.left)];
        if (bit) return true;
        bit = 1;
        return false;
    }

private:
    Rect area;
    std::vector<uint8_t> bits;
};

void ConstructElementPainter(GraphLine* painter, Graph* graph, int element) {
    const GraphElementStyle* style = graph->GetElement(element);
    painter->ConstructForElement(graph, *style, 0);
}

// One trace of y against x over the layer's sample. `bridge`: a missing
// point does not break the trace (CONNECT of plain XY graphs).
void TraceSeries(GraphLayer* layer, int xIndex, int yIndex, int element, bool bridge, bool stepMode) {
    // Walks the sample once, joining each plotted point to `previous` while `hasPrevious` holds;
    // whatever breaks the trace clears that flag. Extended step traces also get a piece before the
    // first point and one after the last.
    Graph* graph = layer->graph;
    GraphDevice* device = graph->GetDevice();
    const AxisScaleState* xScale = SeriesScale(layer, xIndex);
    const AxisScaleState* yScale = SeriesScale(layer, yIndex);
    if (!xScale || !yScale) return;
    GraphLine painter;
    ConstructElementPainter(&painter, graph, element);
    const GraphElementStyle* style = graph->GetElement(element);
    // The low four bits are the step mode and 0x10 asks for extended ends, which count only for
    // step lines: a kind of 17 is mode 1 with extension.
    const bool extend = stepMode && (style->kind & 0x10);
    const int mode = style->kind & 0x0F;
    // Label symbols write the observation's label at the point instead of a mark.
    const int symbolKind = style->symbol & 0x7F;
    const bool labels = painter.symbolOn && (symbolKind == 12 || symbolKind == 13);
    // Where lines and marks are both drawn, the segment leaving a point runs over its mark, so the
    // mark is drawn again afterwards.
    const bool reSymbol = painter.lineOn && painter.symbolOn && !labels;
    GraphDeviceFont labelFont;
    if (labels) {
        const GraphFont& font = graph->GetAttributes()->dataLabelFont;
        platform::FontSpec spec;
        // Font heights are in hundredths, and 0 stands for 1000. At a vertical scale of 0.0167
        // that gives a height of -17.
        const double units = font.height != 0 ? std::abs(font.height) : 1000.0;
        spec.height = -std::max(1, static_cast<int>(std::floor(units * graph->verticalScale + 0.5)));
        labelFont.Create(spec, style->color, device);
        labelFont.Select(device);
        device->SetTextColor(style->color);
        device->MeasureFontMetrics();
    }
    // The layer's own texts where it keeps them (page identifiers, or the
    // names a graph gave its points), else its dates or numbers.
    const auto labelOf = [&](int i) -> std::string {
        if (!labels) return "";
        if (const auto& own = layer->rangeLabels)
            return i >= 0 && i < static_cast<int>(own->size()) ? (*own)[static_cast<size_t>(i)] : std::string();
        return layer->dateRange ? std::string(layer->dateRange->FormatObsLabel(i).c_str()) : std::to_string(i + 1);
    };
    // Applies to observations outside the sample, while `bridge` applies to points that have no
    // coordinate. DrawXY passes the same setting for both; pairs pass false for `bridge`, so there
    // a missing point breaks the trace even when excluded observations do not.
    const bool connect = (graph->GetAttributes()->connectMode & 0x02) != 0;
    painter.pen.Select(device);
    GrSeries& xs = *layer->series[static_cast<size_t>(xIndex)];
    GrSeries& ys = *layer->series[static_cast<size_t>(yIndex)];
    const int span = static_cast<int>(layer->sample.included.size());
    const Rect& plot = graph->frameRect;
    const int32_t inset = DirectionInset(graph, true);
    // A log axis has no zero level, so the pieces drawn at zero are left out there.
    const int32_t zero = yScale->isLog ? OffScaleCoord : yScale->ValueToCoord(0);
    // `hasLast` outlives a break in the trace: the closing piece starts from the last point
    // plotted, wherever the breaks were.
    bool hasPrevious = false, hasLast = false;
    XYPoint previous, last;
    // MarkedPixels leaves out its right and bottom edges; the added 1 brings points on the plot's
    // own edges in.
    MarkedPixels marked(Rect{plot.left, plot.top, plot.right + 1, plot.bottom + 1});
    if (extend) {
        int first = 0;
        while (first < span && !layer->sample.included[static_cast<size_t>(first)]) ++first;
        if (first < span) {
            const int32_t x0 = xScale->ValueToCoord(xs.GetValue(first)), y0 = yScale->ValueToCoord(ys.GetValue(first));
            const int32_t start = plot.left + inset;
            // Only the first included observation can start the extension; if it is off the scale,
            // there is none.
            if (x0 != OffScaleCoord && y0 != OffScaleCoord) {
                // Mode 1 runs along zero to the first x and leaves `previous` there, so a loop
                // beginning at that point draws just the rise. Modes 2 and 3 put `previous` at the
                // left end on the point's own level, so the step becomes a horizontal line into
                // it. Mode 0 gets no opening piece.
                if (mode == 1 && zero != OffScaleCoord) {
                    painter.MoveTo(start, zero);
                    painter.LineTo(x0, zero);
                    previous = {x0, zero};
                    hasPrevious = true;
                } else if (mode == 2 || mode == 3) {
                    previous = {start, y0};
                    hasPrevious = true;
                }
            }
        }
    }
    for (int i = 0; i < span; ++i) {
        if (i % kCancelPollInterval == 0 && RenderCancelled()) return;
        if (!layer->sample.included[static_cast<size_t>(i)]) {
            if (!connect) hasPrevious = false;
            continue;
        }
        const int32_t x = xScale->ValueToCoord(xs.GetValue(i)), y = yScale->ValueToCoord(ys.GetValue(i));
        if (x == OffScaleCoord || y == OffScaleCoord) {
            if (!bridge) hasPrevious = false;
            continue;
        }
        if (!painter.lineOn) {
            // Symbols alone: one on a pixel this trace has already marked would paint the same pixels again.
            if (labels) {
                painter.symbols.Draw(x, y, 0, labelOf(i));
                // The pen is selected again after symbols, so that the next segment uses it
                // whatever the symbol drawing selected.
                painter.pen.Select(device);
            } else if (painter.symbolOn && !marked.TestAndSet(x, y)) {
                painter.symbols.Draw(x, y, 0, "");
                painter.pen.Select(device);
            }
        } else if (stepMode && hasPrevious) {
            painter.MoveTo(previous.x, previous.y);
            // From (10, 50) to (20, 30) the corner is at (20, 50) in modes 0 and 1, and at (10,
            // 30) in the others.
            if (mode <= 1) {
                painter.LineTo(x, previous.y);
                painter.LineTo(x, y);
            } else {
                painter.LineTo(previous.x, y);
                painter.LineTo(x, y);
            }
            if (painter.symbolOn) painter.symbols.Draw(x, y, painter.lineOn, "");
            painter.pen.Select(device);
        } else if (hasPrevious) {
            painter.MoveTo(previous.x, previous.y);
            painter.AddPoint(x, y, labelOf(i));
            if (reSymbol) {
                painter.symbols.Draw(previous.x, previous.y, 1, "");
                painter.pen.Select(device);
                // Redrawing the earlier mark may have moved the current position, so it returns to
                // the new point.
                painter.MoveTo(x, y);
            }
        } else if (painter.symbolOn) {
            // The first point after a break has no segment to draw; without symbols, a point with
            // breaks on both sides leaves nothing on the plot.
            painter.symbols.Draw(x, y, painter.lineOn, labelOf(i));
            painter.pen.Select(device);
        }
        previous = {x, y};
        last = previous;
        hasPrevious = hasLast = true;
    }
    if (extend && hasLast) {
        const int32_t end = plot.right - inset;
        painter.MoveTo(last.x, last.y);
        // Mode 2 drops to zero before running to the right end: from (180, 40) with zero at 200
        // and the end at 300, it goes to (180, 200), then (300, 200). The other modes, and mode 2
        // on a log axis, stay at the last level.
        if (mode == 2 && zero != OffScaleCoord) {
            painter.LineTo(last.x, zero);
            painter.LineTo(end, zero);
        } else {
            painter.LineTo(end, last.y);
        }
    }
}

}  // namespace

void XYLayer::Draw() {
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    // The mask drops bits such as the step bit 0x4000, so they cannot hide a pair layer.
    if ((GetTypePair().type & 0xF0F000FFu) == kLayerXYPair) DrawXYPairs();
    else DrawXY();
}

// Traces each drawn series except the X series itself. Elements go by series position, so the X
// series' own element is passed over rather than handed to the next series.
void XYLayer::DrawXY() {
    if (ErrorPending() || RenderCancelled()) return;
    const int xIndex = FindRotatedSeries();
    if (xIndex < 0) return;
    const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
    const bool connect = (graph->GetAttributes()->connectMode & 0x02) != 0;
    const bool stepMode = (GetTypePair().type & 0x4000) != 0;
    for (int k = 0; k < drawn; ++k) {
        if (k == xIndex) continue;
        if (RenderCancelled()) return;
        TraceSeries(this, xIndex, k, firstSeriesIndex + k, connect, stepMode);
    }
}

// The place of the X series within its pair is taken from the one FindRotatedSeries reports and
// used for all pairs. If that is position 1, the second pair has X at 3 and Y at 2.
void XYLayer::DrawXYPairs() {
    if (ErrorPending() || RenderCancelled()) return;
    const int xPosition = FindRotatedSeries();
    if (xPosition < 0) return;
    const int within = xPosition % 2;
    const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
    // A series left without a partner is not drawn: 5 series make two pairs.
    for (int pairIndex = 0; 2 * pairIndex + 1 < drawn; ++pairIndex) {
        if (RenderCancelled()) return;
        const int xIndex = 2 * pairIndex + within, yIndex = 2 * pairIndex + 1 - within;
        TraceSeries(this, xIndex, yIndex, firstSeriesIndex + yIndex, false, false);
    }
}

void XYBarLayer::Draw() {
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    DrawXYBars();
}

// Draws triplet after triplet over the whole sample. The direction and both scales come from the
// first triplet and serve the others too.
void XYBarLayer::DrawXYBars() {
    if (ErrorPending() || RenderCancelled() || SeriesCount() < 3) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const Rect& plot = graph->frameRect;
    const int yAxis = SeriesAxis(this, 2);
    // An axis number of 2 or more for Y turns the bars sideways: Y then gives horizontal
    // coordinates and the bins vertical ones.
    const int rotated = yAxis >= 2 ? 1 : 0;
    const AxisScaleState* yScale = SeriesScale(this, 2);
    const AxisScaleState* xScale = SeriesScale(this, 0);
    if (!yScale || !xScale) return;
    // The base: zero on a linear axis, kept inside the plot; `side` moves a
    // zero bar at an edge one pixel into the plot so that it stays visible.
    int32_t b = yScale->isLog ? OffScaleCoord : yScale->ValueToCoord(0);
    int side = 0;
    if (!rotated) {
        // A log axis has no zero, so its bars stand on the bottom edge, or on the left edge when
        // rotated.
        if (b == OffScaleCoord || b >= plot.bottom) {
            b = plot.bottom;
            side = -1;
        } else if (b <= plot.top) {
            side = 1;
        }
    } else {
        if (b == OffScaleCoord || b <= plot.left) {
            b = plot.left;
            side = 1;
        } else if (b >= plot.right) {
            side = -1;
        }
    }
    const int32_t basePixel = b - side;
    const bool outline = (attributes->barFlags & 0x0800) != 0;
    const int32_t outlineWidth = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(0.25 * PixelsPerPointX(graph))));
    const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
    const int span = static_cast<int>(sample.included.size());
    const double xExtent = rotated ? plot.bottom - plot.top : plot.right - plot.left;
    // A distance of 0.3 pixel in axis units, within which two boundaries count as the same. An
    // axis from 0 to 100 over 500 pixels gives 0.06, so a bin starting at 10.02 joins one that
    // ended at 10.
    const double dx = xExtent > 0 ? 0.3 * (xScale->high - xScale->low) / xExtent : 0;
    const double dy = 0.00001 * (yScale->high - yScale->low);
    for (int t = 0; 3 * t + 2 < drawn; ++t) {
        if (RenderCancelled()) return;
        GraphBar painter;
        // One element per triplet, not per series: the second triplet uses the element after the
        // first one's, though its series start three further on.
        InitFillPainter(&painter, graph, firstSeriesIndex + t, 0);
        GraphPen pen(platform::kPenSolid, outline ? outlineWidth : 1, outline ? attributes->frameColor : painter.colour, device);
        pen.Select(device);
        GrSeries& x1s = *series[static_cast<size_t>(3 * t)];
        GrSeries& x2s = *series[static_cast<size_t>(3 * t + 1)];
        GrSeries& ys = *series[static_cast<size_t>(3 * t + 2)];
        // Far below any usual X, so the first bin takes its own coordinate; an excluded
        // observation restores this, and the bin after it does not join the one before.
        double previousX2 = -1e100;
        int32_t previousRight = 0;
        for (int i = 0; i < span; ++i) {
            if (i % kCancelPollInterval == 0 && RenderCancelled()) return;
            if (!sample.included[static_cast<size_t>(i)]) {
                previousX2 = -1e100;
                continue;
            }
            const double x1 = x1s.GetValue(i), x2 = x2s.GetValue(i), y = ys.GetValue(i);
            if (IsNA(x1) || IsNA(x2) || IsNA(y)) continue;
            int32_t left = std::abs(x1 - previousX2) < dx ? previousRight : xScale->ValueToCoord(x1);
            int32_t right = xScale->ValueToCoord(x2);
            if (left == OffScaleCoord || right == OffScaleCoord) continue;
            // Kept before the swap and before the test of Y: the next bin needs the pixel of X2
            // even where the axis runs backwards or this bar is off the scale.
            previousX2 = x2;
            previousRight = right;
            if (left > right) std::swap(left, right);
            const int32_t v = yScale->ValueToCoord(y);
            if (v == OffScaleCoord) continue;
            pen.Select(device);
            // A value on the zero pixel has no height to fill, so it is drawn as a line across the
            // bin in the pen's colour.
            if (v == b) {
                const int32_t level = std::abs(y) > dy ? v : basePixel;
                device->MoveToSwapped(rotated ? level : left, rotated ? left : level, 0);
                device->LineToSwapped(rotated ? level : right, rotated ? right : level, 0);
            } else if (!rotated) {
                painter.FillRect(left, std::min(v, basePixel), right + 1, std::max(v, basePixel) + 1);
            } else {
                painter.FillRect(std::min(v, basePixel), left, std::max(v, basePixel) + 1, right + 1);
            }
        }
    }
    device->SelectNullBrush();
}
