// Line, dot and spike drawing: series traced over the observations of a layer's sample.
#include "graph/layers/line_layer.h"

#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "graph/axes/observation_spacing.h"
#include "data/samples/vsample.h"
#include "graph/axes/scale_objects.h"
#include "graph/layers/layer_support.h"
#include "graph/device/graph_line.h"
#include "graph/device/symbol_painter.h"
#include "graph/graph.h"
#include "graph/layers/area_layer.h"
#include "graph/layers/bar_layer.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/layers/high_low_layer.h"
#include "graph/layers/pie_layer.h"
#include "graph/layers/xy_layer.h"
#include "graph/pane/render_cancel.h"

namespace {

// Traces the series of a layer as lines, dots or spikes and chooses the layer class for a graph
// type. LineLayer::Draw sends each type to one of three bodies: dated lines placed by calendar
// position, plain lines placed by a running step, and spikes placed in bar slots. The line bodies
// share a small state per series, the previous point and a pending one, which decides whether a
// point is joined, gets a symbol or is marked with a dot. DrawSeriesLines is also the fallback for
// dated lines without date ranges and draws the line series of a mixed spike layer after its
// spikes.
struct PixelPoint {
    int32_t x = 0, y = 0;
    int observation = 0;  // whose label an observation-label symbol writes
};

bool IsLabelSymbol(const GraphElementStyle& style) {
    // The top bit rules out a label symbol whatever the lower seven bits hold.
    if (style.symbol & 0x80) return false;
    const int kind = style.symbol & 0x7F;
    return kind == kSymbolObsLabel || kind == kSymbolDotObsLabel;
}

// The observation-label font at the graph's scale, in `colour`.
void SelectObsLabelFont(Graph* graph, ColorRef colour, GraphDeviceFont* font) {
    const GraphFont& source = graph->GetAttributes()->dataLabelFont;
    // Heights count 100 to a point, so an unset height means 10 points. At a vertical scale of
    // 0.0133, 1000 becomes 13.3 and rounds to 13; the height never falls below 1.
    const double height = source.height != 0 ? std::abs(source.height) : 1000.0;
    platform::FontSpec spec;
    spec.height = -std::max(1, static_cast<int>(std::floor(height * graph->verticalScale + 0.5)));
    font->Create(spec, colour, graph->GetDevice());
    font->Select(graph->GetDevice());
}

// Labels stand beside their points, outside the plot when they must: the
// plot clip is lifted while they are drawn and put back after.
class LabelClipLift {
public:
    // The graph is kept only when there is a clip to lift, so a null graph tells the destructor to
    // leave the device alone. Because the destructor restores the clip, it also comes back when a
    // drawing loop returns early on cancel.
    LabelClipLift(Graph* graph, bool active) : graph(active && graph->clipToFrame ? graph : nullptr) {
        if (this->graph) this->graph->GetDevice()->ClearClip();
    }
    ~LabelClipLift() {
        if (!graph) return;
        const Rect& plot = graph->frameRect;
        graph->GetDevice()->SetClipRect(plot.left, plot.top, plot.right + 1, plot.bottom + 1);
    }

private:
    Graph* graph;
};

// A point that may be absent (the previous, last and pending points of a line).
class MaybePoint {
public:
    // Test this before using the arrow or star: after reset they still give the old point.
    explicit operator bool() const { return set; }
    const PixelPoint* operator->() const { return &point; }
    const PixelPoint& operator*() const { return point; }
    MaybePoint& operator=(PixelPoint p) {
        point = p;
        set = true;
        return *this;
    }
    void reset() { set = false; }

private:
    PixelPoint point;
    bool set = false;
};

// A series' painter from its element style.
void ConstructPainter(GraphLine* painter, Graph* graph, const GraphElementStyle& style, int penStyle, int rotated) {
    // The line and its symbols hold separate exchange flags, and both must be set or symbols would
    // leave their line on a rotated graph.
    painter->ConstructForElement(graph, style, penStyle);
    painter->swapXY = rotated;
    painter->symbols.swapXY = rotated;
}

// A divider across the plot in the grey pen; the painter's pen again after it.
void DrawDivider(GraphDevice* device, GraphLine* painter, const Rect& plot, int32_t at, int rotated) {
    // The position runs along the observation axis, so the divider is horizontal on a rotated
    // graph. It moves the device's current position, and a caller in the middle of a line has to
    // start again with a MoveTo.
    device->SelectGreyPen();
    if (rotated) {
        device->MoveTo(plot.left, at);
        device->LineTo(plot.right + 1, at);
    } else {
        device->MoveTo(at, plot.top);
        device->LineTo(at, plot.bottom + 1);
    }
    painter->pen.Select(device);
}

}  // namespace

std::unique_ptr<GraphLayer> MakeLayerForType(Graph* graph, uint32_t type, int drawPass) {
    const uint32_t kind = type & 0xF0;
    const uint32_t special = (type >> 20) & 0xFF;
    // The order of these tests matters. Box plots must come first, since 0x500000 shares bit
    // 0x100000 with the 0x300000 test below and would end as a plain GraphLayer.
    if (special == 5) return std::make_unique<BoxPlotLayer>(graph, drawPass);
    if ((type & 0xF) == kLayerPie) return std::make_unique<PieLayer>(graph, drawPass);
    if ((type & 0xF) == kLayerXY) {
        // The mask keeps the low byte, bits 20 to 23 and the top four bits, so other option bits
        // do not stop a type from matching the bar or area variant.
        const uint32_t masked = type & 0xF0F000FFu;
        if (masked == kLayerXYBar) return std::make_unique<XYBarLayer>(graph, drawPass);
        if (masked == kLayerXYArea) return std::make_unique<AreaLayer>(graph, drawPass);
        return std::make_unique<XYLayer>(graph, drawPass);
    }
    if ((type & 0xF) != 0) return std::make_unique<GraphLayer>(graph, drawPass);
    // Histograms and bars are taken before the 0x300000 test, so they stay BarLayer even with
    // those bits set. The 0x20 code of dated lines lies above those bits and passes on to
    // LineLayer.
    if ((type & kLayerHistogram) == kLayerHistogram || kind == kLayerBar) return std::make_unique<BarLayer>(graph, drawPass);
    if (type & 0x300000) return std::make_unique<GraphLayer>(graph, drawPass);
    if (kind == kLayerLine || kind == kLayerDot || kind == kLayerSpike) return std::make_unique<LineLayer>(graph, drawPass);
    if (kind == kLayerArea || kind == kLayerBand) return std::make_unique<AreaLayer>(graph, drawPass);
    if (kind == kLayerHighLow || kind == kLayerErrorBar) return std::make_unique<HighLowLayer>(graph, drawPass);
    return std::make_unique<GraphLayer>(graph, drawPass);
}

void LineLayer::Draw() {
    if (GetTypePair().flags & kLayerFlagNotDrawn) return;
    const uint32_t kind = GetTypePair().type & 0xF0;
    if (kind == kLayerSpike) DrawSpikes();
    else if (kind == kLayerLine && ((GetTypePair().type >> 20) & 0xFF) == 0x20) DrawDatedLines();
    else DrawLines();
}

void LineLayer::DrawDatedLines() {
    if (ErrorPending() || RenderCancelled()) return;
    const vsample* axisRange = GetGraphDateRange(graph);
    const vsample* ownRange = dateRange.get();
    // Without both date ranges there is no calendar to place points by, so the series are spaced
    // evenly instead.
    if (!axisRange || !ownRange) {
        DrawSeriesLines(this, -1);
        return;
    }
    GraphDevice* device = graph->GetDevice();
    const bool connect = (graph->GetAttributes()->connectMode & 0x02) != 0;
    const int rotated = graph->IsRotated();
    const Rect& plot = graph->frameRect;
    // The spacing is that of the graph's first layer, not of this one, because positions are
    // counted in observations of the shared axis.
    const ObservationSpacing spacing = GetObservationSpacing(graph, graph->GetLayer(0));
    const double start = (rotated ? plot.top : plot.left) + spacing.first;
    // The negated rotation asks for the inset along the observation axis. The limits below are
    // widened by one unit on each side.
    const int32_t inset = ValueInset(graph, !rotated);
    const double low = (rotated ? plot.top : plot.left) + inset - 1;
    const double high = (rotated ? plot.bottom : plot.right) - inset + 1;
    const bool sameFrequency = ownRange->frequency == axisRange->frequency;
    const int span = static_cast<int>(sample.included.size());
    // Where each observation stands on the axis, in axis observations.
    std::vector<double> positions(static_cast<size_t>(span));
    const long long axisStart = axisRange->calendar.DateToIndex(axisRange->GetPeriodStart(0), false);
    for (int i = 0; i < span; ++i) {
        const long long firstIndex = axisRange->calendar.DateToIndex(ownRange->GetPeriodStart(i), false) - axisStart;
        double at = static_cast<double>(firstIndex);
        if (!sameFrequency) {
            const long long lastIndex = axisRange->calendar.DateToIndex(ownRange->GetPeriodDate(i, true), false) - axisStart;
            // A period that covers several axis observations is placed just short of its middle. A
            // quarter whose months have axis indexes 3 to 5 stands at 3 + 0.4999975 * 2 =
            // 3.999995.
            at += 0.4999975 * static_cast<double>(lastIndex - firstIndex);
        }
        positions[static_cast<size_t>(i)] = start + at * spacing.step;
    }
    const int count = displayCount > 0 ? std::min(displayCount, SeriesCount()) : SeriesCount();
    for (int k = 0; k < count; ++k) {
        if (RenderCancelled()) return;
        const GraphElementStyle* style = graph->GetElement(firstSeriesIndex + k);
        const AxisScaleState* scale = GetAxisScale(graph, style->effectiveAxis);
        if (!scale) continue;
        GraphLine painter;
        ConstructPainter(&painter, graph, *style, 0, rotated);
        const bool labels = painter.symbolOn && IsLabelSymbol(*style);
        // The lift lasts until the end of this series, so its lines are drawn without the plot
        // clip as well as its labels.
        LabelClipLift clipLift(graph, labels);
        GraphDeviceFont labelFont;
        if (labels && graph->verticalScale != 0) SelectObsLabelFont(graph, style->color, &labelFont);
        const auto labelOf = [&](const PixelPoint& p) { return labels ? graph->DateLabelOf(*this, p.observation) : std::string(); };
        SymbolPainter dot;
        dot.ConstructOnDevice(device, style->color, 1, GetLineWidthPoints(style->lineWidth), 0);
        dot.swapXY = rotated;
        const auto drawSymbol = [&](const PixelPoint& p) {
            if (painter.symbolOn) painter.symbols.Draw(p.x, p.y, painter.lineOn, labelOf(p));
            else dot.Draw(p.x, p.y, 1, "");
            painter.pen.Select(device);
        };
        painter.pen.Select(device);
        // The previous point is the one the next segment starts from. The pending one is a first
        // point of a run without symbols, held back until it is known whether a neighbour joins
        // it.
        MaybePoint previous, pending;
        bool placed = false;
        // Ending a run forgets the previous point, so no segment crosses the break, and a point
        // still pending is now known to stand alone and gets its dot.
        const auto breakLine = [&]() {
            placed = false;
            previous.reset();
            if (pending) {
                drawSymbol(*pending);
                pending.reset();
            }
        };
        for (int i = 0; i < span; ++i) {
            if (i % kCancelPollInterval == 0 && RenderCancelled()) return;
            if (!sample.included[static_cast<size_t>(i)]) {
                if (!connect) breakLine();
                continue;
            }
            const int32_t y = scale->ValueToCoord(LayerValue(this, k, i));
            if (y == OffScaleCoord) {
                if (!connect) breakLine();
                continue;
            }
            const double x = positions[static_cast<size_t>(i)];
            // Points beyond the axis' dates are left out without a break.
            if (x < low || x > high) continue;
            const PixelPoint p{static_cast<int32_t>(std::trunc(x)), y, i};
            if (previous) {
                // The pen is placed only when a second point arrives, so the line pattern restarts
                // with each run and a lone point starts no line.
                if (!placed) {
                    painter.RestartPattern();
                    painter.MoveTo(previous->x, previous->y);
                    placed = true;
                }
                painter.AddPoint(p.x, p.y, labelOf(p));
                // The segment now shows the held point, so it needs no dot.
                pending.reset();
            } else if (painter.symbolOn) {
                drawSymbol(p);
            } else {
                pending = p;
            }
            previous = p;
        }
        // A run of one point at the end of the sample meets no break and is marked here.
        if (pending) drawSymbol(*pending);
    }
}

void LineLayer::DrawLines() { DrawSeriesLines(this, -1); }

void DrawSeriesLines(GraphLayer* self, int from) {
    GraphLayer& layer = *self;
    if (ErrorPending() || RenderCancelled()) return;
    GraphDevice* device = layer.graph->GetDevice();
    GrAttributes* attributes = layer.graph->GetAttributes();
    const GraphTypePair pair = layer.GetTypePair();
    const bool dotMode = (pair.type & kLayerMixedWithLines) || (pair.type & 0xF0) == kLayerDot;
    // A negative start means the layer's own choice: series 0 of a mixed layer belongs to its bars
    // or spikes, so the lines begin at 1.
    const int firstSeries = from >= 0 ? from : ((pair.type & kLayerMixedWithLines) ? 1 : 0);
    const int rotated = layer.graph->IsRotated();
    const Rect& plot = layer.graph->frameRect;
    const bool connect = (attributes->connectMode & 0x02) != 0;
    const bool segments = (attributes->connectMode & 0x04) != 0;
    const bool pad = (attributes->connectMode & 0x01) != 0;
    const ObservationSpacing spacing = GetObservationSpacing(layer.graph, self);
    const double start = (rotated ? plot.top : plot.left) + spacing.first;
    const double end = (rotated ? plot.bottom : plot.right) - spacing.first;
    const int span = static_cast<int>(layer.sample.included.size());
    const int count = layer.displayCount > 0 ? std::min(layer.displayCount, layer.SeriesCount()) : layer.SeriesCount();
    for (int k = firstSeries; k < count; ++k) {
        if (RenderCancelled()) return;
        const GraphElementStyle* style = layer.graph->GetElement(layer.firstSeriesIndex + k);
        const AxisScaleState* scale = GetAxisScale(layer.graph, style->effectiveAxis);
        if (!scale) continue;
        GraphLine painter;
        ConstructPainter(&painter, layer.graph, *style, 0, rotated);
        const bool labels = painter.symbolOn && IsLabelSymbol(*style);
        // Symbols are drawn again over the line only when both are on. Label symbols are left out,
        // which would otherwise be written twice.
        const bool reSymbol = painter.lineOn && painter.symbolOn && !labels;
        LabelClipLift clipLift(layer.graph, labels);
        GraphDeviceFont labelFont;
        if (labels && layer.graph->verticalScale != 0) SelectObsLabelFont(layer.graph, style->color, &labelFont);
        const auto labelOf = [&](const PixelPoint& p) { return labels ? layer.graph->DateLabelOf(layer, p.observation) : std::string(); };
        // A series without symbols marks isolated points with a dot.
        SymbolPainter dot;
        dot.ConstructOnDevice(device, style->color, 1, GetLineWidthPoints(style->lineWidth), 0);
        dot.swapXY = rotated;
        const auto drawSymbol = [&](PixelPoint p) {
            if (painter.symbolOn) painter.symbols.Draw(p.x, p.y, painter.lineOn, labelOf(p));
            else dot.Draw(p.x, p.y, 1, "");
            painter.pen.Select(device);
        };
        painter.pen.Select(device);
        double x = start;
        MaybePoint previous, last, pending;
        bool placed = false;
        const auto breakLine = [&]() {
            placed = false;
            previous.reset();
            if (pending) {
                drawSymbol(*pending);
                pending.reset();
            }
        };
        // This is -1 when nothing is included. It lets the last included point be marked at once,
        // since no later point can join it.
        int lastIncluded = span - 1;
        while (lastIncluded >= 0 && !layer.sample.included[static_cast<size_t>(lastIncluded)]) --lastIncluded;
        for (int i = 0; i < span; ++i) {
            if (i % kCancelPollInterval == 0 && RenderCancelled()) return;
            if (layer.sample.included[static_cast<size_t>(i)]) {
                // A stacked series stands on the sum of the earlier ones.
                const int32_t y = scale->ValueToCoord(LayerValue(self, k, i));
                if (y == OffScaleCoord) {
                    if (!connect) breakLine();
                } else {
                    const PixelPoint p{static_cast<int32_t>(std::trunc(x)), y, i};
                    if (previous) {
                        if (!placed) {
                            painter.RestartPattern();
                            painter.MoveTo(previous->x, previous->y);
                            placed = true;
                        }
                        painter.AddPoint(p.x, p.y, labelOf(p));
                        if (reSymbol) {
                            // The new segment ran into the previous symbol, so that symbol is
                            // drawn again on top. Drawing it moves the position, and the MoveTo
                            // puts the line back at the new point.
                            drawSymbol(*previous);
                            painter.MoveTo(p.x, p.y);
                        }
                        pending.reset();
                    } else if (connect && last) {
                        if (!placed) {
                            painter.RestartPattern();
                            painter.MoveTo(last->x, last->y);
                            placed = true;
                        }
                        painter.AddPoint(p.x, p.y, labelOf(p));
                        if (painter.symbolOn && !labels) drawSymbol(p);
                    } else if (painter.symbolOn) {
                        drawSymbol(p);
                    } else if (i != lastIncluded) {
                        pending = p;
                    } else {
                        drawSymbol(p);
                    }
                    last = p;
                    previous = p;
                }
                if (i < span - 1) {
                    const bool nextIncluded = layer.sample.included[static_cast<size_t>(i + 1)] != 0;
                    // Only here can the step be withheld. With dividers on, no padding and a plain
                    // line layer, the points either side of a gap share one position: from start
                    // 50 with step 10, inclusion 1, 1, 0, 1 gives 50, 60 and 60 with the divider
                    // at 60. Without dividers the last point stands at 70.
                    if (nextIncluded || !segments || dotMode || pad) {
                        x += spacing.step;
                        // A dot layer always takes the step, so its divider goes halfway back:
                        // after moving from 60 to 70 it stands at 65.
                        if ((pair.type & 0xF0) == kLayerDot && !nextIncluded && segments)
                            DrawDivider(device, &painter, plot, static_cast<int32_t>(std::trunc(x - spacing.step / 2)), rotated);
                    } else {
                        const int32_t at = static_cast<int32_t>(std::trunc(x));
                        // A divider on or outside the first or last position is left out.
                        if (at > start && at < end) {
                            DrawDivider(device, &painter, plot, at, rotated);
                            // The divider moved the current position, so a line that goes on over
                            // the gap must first return to its previous point.
                            placed = false;
                        }
                    }
                }
            } else {
                if (pending && i == span - 1) {
                    drawSymbol(*pending);
                    pending.reset();
                }
                // With padding, an excluded observation still takes up its place on the axis.
                if (pad) x += spacing.step;
                if (!connect) breakLine();
            }
        }
        if (pending) drawSymbol(*pending);
    }
}

void LineLayer::DrawSpikes() {
    if (ErrorPending() || RenderCancelled()) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const int rotated = graph->IsRotated();
    const Rect& plot = graph->frameRect;
    // A mixed layer draws only series 0 as spikes and leaves the others to the line pass at the
    // end.
    const int n = (GetTypePair().type & kLayerMixedWithLines) ? 1 : std::max(1, std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount()));
    int slots = 0, observations = 0, indent = 0;
    double width = 0, gap = 0;
    graph->ComputeBarLayout(&slots, &observations, &width, &gap, &indent, this);
    // Low and high are coordinates here, not values: on an upright graph the low one is the top of
    // the plot, where large values lie.
    const int32_t valueLow = rotated ? plot.left : plot.top;
    const int32_t valueHigh = rotated ? plot.right : plot.bottom;
    const int painterCount = std::min(n, 400);
    std::vector<std::unique_ptr<GraphLine>> painters;
    for (int k = 0; k < painterCount; ++k) {
        auto painter = std::make_unique<GraphLine>();
        // The painters get no rotation because the spikes go through the swapped device calls and
        // the symbols have their coordinates exchanged by hand below. Setting it here would
        // exchange the symbols twice.
        ConstructPainter(painter.get(), graph, *graph->GetElement(firstSeriesIndex + k), platform::kPenEndCapFlat, 0);
        painters.push_back(std::move(painter));
    }
    const bool pad = (attributes->connectMode & 0x01) != 0;
    const bool segments = (attributes->connectMode & 0x04) != 0;
    const int span = static_cast<int>(sample.included.size());
    bool anyLabels = false;
    for (int k = 0; k < n; ++k) anyLabels = anyLabels || IsLabelSymbol(*graph->GetElement(firstSeriesIndex + k));
    GraphDeviceFont labelFont;
    // One font serves all the series, so it is made in colour 0 and each labelled series sets its
    // own text colour before drawing.
    if (anyLabels && graph->verticalScale != 0) SelectObsLabelFont(graph, 0, &labelFont);
    // This is the centre of the first slot less the gap, which each observation adds first. With
    // left 100, indent 5, width 10, gap 4 and two series, spikes stand at 114 and 124, then at 138
    // and 148.
    double x = (rotated ? plot.top : plot.left) + indent + width / 2;
    for (int i = 0; i < span; ++i) {
        if (i % kCancelPollInterval == 0 && RenderCancelled()) return;
        if (sample.included[static_cast<size_t>(i)]) {
            x += gap;
            for (int k = 0; k < n; ++k) {
                // Beyond 400 series the painters repeat, so series 400 is drawn with painter 0 but
                // on its own axis scale.
                GraphLine& painter = *painters[static_cast<size_t>(k % 400)];
                const GraphElementStyle* style = graph->GetElement(firstSeriesIndex + k);
                const AxisScaleState* scale = GetAxisScale(graph, style->effectiveAxis);
                if (!scale) continue;
                const int32_t v = scale->ValueToCoord(series[static_cast<size_t>(k)]->GetValue(i));
                if (v != OffScaleCoord) {
                    // The baseline: zero on a linear axis, the plot edge on a log one.
                    const bool inverted = (attributes->axes[style->effectiveAxis].flags & 0x08) != 0;
                    int32_t b = scale->isLog ? OffScaleCoord : scale->ValueToCoord(0);
                    if (b == OffScaleCoord) b = (inverted != (rotated != 0)) ? valueLow : valueHigh;
                    // A baseline beyond the plot is pulled to its nearest edge, so a spike starts
                    // inside the plot even when zero lies off the scale.
                    b = std::clamp(b, valueLow, valueHigh);
                    const int32_t at = static_cast<int32_t>(std::trunc(x));
                    if (painter.lineOn && b != v) {
                        painter.pen.Select(device);
                        // The smaller coordinate comes first, so that the added unit extends the
                        // far end whichever way the spike points: baseline 200 and value 150 give
                        // a line from 150 to 201.
                        device->MoveToSwapped(at, std::min(b, v), rotated);
                        device->LineToSwapped(at, std::max(b, v) + 1, rotated);
                    }
                    if (painter.symbolOn) {
                        const bool labels = IsLabelSymbol(*style);
                        // The lift covers this one symbol, so the next spike is clipped again.
                        LabelClipLift clipLift(graph, labels);
                        if (labels) device->SetTextColor(style->color);
                        painter.symbols.Draw(rotated ? v : at, rotated ? at : v, 1, labels ? graph->DateLabelOf(*this, i) : std::string());
                    }
                }
                x += width;
            }
            if (i + 1 < span && !sample.included[static_cast<size_t>(i + 1)] && !pad) {
                int next = i + 1;
                while (next < span && !sample.included[static_cast<size_t>(next)]) ++next;
                if (segments && next < span) {
                    device->SelectGreyPen();
                    // After the last series x is half a width past the edge of its slot, so this
                    // puts the divider on that edge: 134 - 5 = 129 in the example above.
                    const int32_t at = static_cast<int32_t>(std::trunc(x - width / 2));
                    device->MoveToSwapped(at, valueLow, rotated);
                    device->LineToSwapped(at, valueHigh + 1, rotated);
                }
                // The increment of the loop moves on to the next included observation.
                i = next - 1;
            }
        } else if (pad) {
            x += n * width + gap;
        }
    }
    painters.clear();
    // The zero line is drawn after the spikes, and the line series of a mixed layer come after it,
    // on top of both.
    DrawZeroLine(this);
    // The line series of a spike layer mixed with lines.
    if ((GetTypePair().type & kLayerMixedWithLines) && SeriesCount() >= 2) DrawSeriesLines(this, 1);
}
