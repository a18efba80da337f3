// Areas, bands and XY areas: strips between a curve and its lower boundary, runs, column spans, sides and outlines.
#include "graph/layers/area_layer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/axes/observation_spacing.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/layers/line_layer.h"
#include "graph/pane/render_cancel.h"

namespace {

// Upper limit on the areas DrawAreaBody fills for one layer; areas past it are left out.
constexpr int kMaxAreas = 640;

// One observation of a run, in the body's exchanged coordinates.
struct AreaPoint {
    // Kept as a fraction and cut to a pixel column only when drawn, so DrawRun and Strip must
    // truncate it the same way for strips and column spans to meet.
    double x = 0;
    int32_t upper = 0;
    int32_t lower = 0;
};

// What draws one area: its fill, the outline painter and the orientation.
struct AreaPen {
    // The pen owns none of these pointers: the fill and frame line are locals of DrawAreaBody and
    // must outlive it.
    Graph* graph;
    GraphDevice* device;
    GraphBar* fill;
    GraphLine* frameLine;
    bool outline;
    bool hatched;
    int rotated;
    int32_t valueTop, valueBottom;

    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        // Selected on each call because Edge, Strip and DrawRun select pens of their own in
        // between.
        frameLine->pen.Select(device);
        device->MoveToSwapped(x0, y0, rotated);
        device->LineToSwapped(x1, y1, rotated);
    }
    // A vertical side from the upper to the lower coordinate: in the frame
    // colour when outlined, else in the fill colour so that the side is closed.
    void Edge(int32_t x, int32_t a, int32_t b) const {
        // The end goes one past the larger coordinate, so a side whose two coordinates are equal
        // still has a length: 50 and 50 run from 50 to 51.
        const int32_t from = std::min(a, b), to = std::max(a, b) + 1;
        if (outline) {
            Line(x, from, x, to);
            return;
        }
        GraphPen pen(platform::kPenSolid, 1, fill->colour, device);
        pen.Select(device);
        device->MoveToSwapped(x, from, rotated);
        device->LineToSwapped(x, to, rotated);
    }
    void Strip(const AreaPoint& p, const AreaPoint& q) const {
        int32_t x1 = static_cast<int32_t>(std::trunc(p.x)), x2 = static_cast<int32_t>(std::trunc(q.x));
        // A hatched strip has no pen of its own: it is widened so that neighbours meet.
        if (hatched) ++x2;
        // The corners go round the strip, along the upper curve and back along the lower one;
        // listing both left corners first would make the polygon cross itself.
        Point corners[4] = {{x1, p.upper}, {x2, q.upper}, {x2, q.lower}, {x1, p.lower}};
        GraphPen pen;
        if (hatched) pen.Create(platform::kPenNull, 1, 0, device);
        else pen.Create(platform::kPenSolid, 1, fill->colour, device);
        pen.Select(device);
        fill->FillPolygon(corners, 4);
        // The widening was for the fill alone; the outline must end on the true column of q, where
        // the next strip's outline begins.
        if (hatched) --x2;
        if (outline) {
            Line(x1, p.upper, x2, q.upper);
            // The lower outline is left out when both ends lie on or beyond the plot's limits.
            // With limits 10 and 200, a lower edge of 200 at both ends draws no line, while 200
            // and 150 draws one.
            const bool lowerInside = (p.lower > valueTop && p.lower < valueBottom) || (q.lower > valueTop && q.lower < valueBottom);
            if (lowerInside) Line(x1, p.lower, x2, q.lower);
        }
    }
};

// Draws one run of points: strips between pixel columns, one span for each
// column that several observations share, and the two sides.
void DrawRun(const AreaPen& pen, const std::vector<AreaPoint>& run) {
    if (run.empty()) return;
    size_t start = 0;
    const AreaPoint* previous = nullptr;
    while (start < run.size()) {
        // Only neighbouring points are grouped, so x need not rise. Points at 10.2, 10.7 and 11.1
        // give column 10 with two observations and column 11 with one; an XY curve that comes back
        // to column 10 later starts a new group.
        const int32_t column = static_cast<int32_t>(std::trunc(run[start].x));
        size_t end = start + 1;
        int32_t low = std::min(run[start].upper, run[start].lower), high = std::max(run[start].upper, run[start].lower);
        while (end < run.size() && static_cast<int32_t>(std::trunc(run[end].x)) == column) {
            low = std::min({low, run[end].upper, run[end].lower});
            high = std::max({high, run[end].upper, run[end].lower});
            ++end;
        }
        // The strip joins the last point of the previous column to the first of this one, so the
        // curve enters and leaves each column at its real values.
        if (previous) pen.Strip(*previous, run[start]);
        if (end - start > 1) {
            if (pen.outline) {
                // The frame line covers only the range of the upper curve in this column, while
                // the fill below covers both boundaries; the fill comes first so that the frame
                // stays visible.
                int32_t top = run[start].upper, bottom = run[start].upper;
                for (size_t j = start; j < end; ++j) {
                    top = std::min(top, run[j].upper);
                    bottom = std::max(bottom, run[j].upper);
                }
                GraphPen fillPen(platform::kPenSolid, 1, pen.fill->colour, pen.device);
                fillPen.Select(pen.device);
                pen.device->MoveToSwapped(column, low, pen.rotated);
                pen.device->LineToSwapped(column, high + 1, pen.rotated);
                pen.Line(column, top, column, bottom + 1);
            } else {
                GraphPen fillPen(platform::kPenSolid, 1, pen.fill->colour, pen.device);
                fillPen.Select(pen.device);
                pen.device->MoveToSwapped(column, low, pen.rotated);
                pen.device->LineToSwapped(column, high + 1, pen.rotated);
            }
        }
        // Points into the run itself, which stays valid because the run is not changed until
        // endRun clears it.
        previous = &run[end - 1];
        start = end;
    }
    // The sides come last, over the strips. For a run of one observation they are all that is
    // drawn, both at the same place.
    pen.Edge(static_cast<int32_t>(std::trunc(run.front().x)), run.front().upper, run.front().lower);
    pen.Edge(static_cast<int32_t>(std::trunc(run.back().x)), run.back().upper, run.back().lower);
}

}  // namespace

void AreaLayer::Draw() {
    // The not-drawn flag or any of the low four flag bits leaves the whole layer undrawn.
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    const GraphTypePair pair = GetTypePair();
    // The XY test compares more bits of the type and comes first. Stacked areas take the last,
    // plain path, where DrawAreaBody reads stacking from the type itself.
    if ((pair.type & 0xF0F000FFu) == kLayerXYArea) DrawAreaBody(true, false);
    else if ((pair.type & 0xF0) == kLayerBand) DrawAreaBody(false, true);
    else DrawAreaBody(false, false);
}

void AreaLayer::DrawAreaBody(bool xyMode, bool bandMode) {
    // Leaves before any device state is changed, so there is nothing to restore.
    if (ErrorPending() || RenderCancelled() || series.empty()) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const GraphTypePair pair = GetTypePair();
    const bool stacked = IsStackedType(pair.type);
    const bool mixed = (pair.type & kLayerMixedWithLines) != 0;
    const int drawn = displayCount > 0 ? std::min(displayCount, SeriesCount()) : SeriesCount();
    // A band takes two series: with five drawn, m is 2 and the fifth series becomes a line at the
    // end.
    int m = bandMode ? drawn / 2 : drawn;
    if (mixed) m = 1;
    m = std::min(m, kMaxAreas);
    // An XY area takes its orientation from the axis of its x series, not from the graph: axis 0
    // or 1 there means the coordinates are exchanged.
    const int rotated = xyMode ? (SeriesAxis(this, 0) < 2 ? 1 : 0) : graph->IsRotated();
    const Rect plot = ExchangedPlot(graph, rotated);
    const bool connect = (attributes->connectMode & 0x02) != 0;
    const bool segments = (attributes->connectMode & 0x04) != 0;
    const bool outline = (attributes->barFlags & (bandMode ? 0x8000 : 0x1000)) != 0;
    const int span = static_cast<int>(sample.included.size());

    GraphLine frameLine;
    frameLine.ConstructOnDevice(device, attributes->frameColor, 0.25, 0, 0x80, 2, platform::kPenEndCapFlat);
    const int previousMode = device->SetBkMode(platform::kBkOpaque);
    ObservationPositions positions(graph, this);
    const AxisScaleState* xScale = xyMode ? SeriesScale(this, 0) : nullptr;

    // Series 0 of an XY area holds the x positions, so the first area is series 1.
    for (int area = xyMode ? 1 : 0; area < m; ++area) {
        if (RenderCancelled()) break;
        // The series of the upper edge: band 0 has series 1, band 1 has series 3.
        const int u = bandMode ? 2 * area + 1 : area;
        if (u >= drawn) break;
        const AxisScaleState* scale = SeriesScale(this, u);
        if (!scale || (xyMode && !xScale)) continue;
        const bool inverted = AxisInverted(graph, SeriesAxis(this, u));
        int32_t base;
        // A log scale has no zero, so its areas start from the edge of the plot even when the
        // graph asks for a zero baseline. The clamp below then keeps either baseline within the
        // plot.
        if (UsesZeroBaseline(graph) && !scale->isLog) base = std::max(scale->ValueToCoord(0), plot.top);
        else base = StartEdge(plot, inverted, rotated);
        base = std::clamp(base, plot.top, plot.bottom);

        GraphBar fill;
        InitFillPainter(&fill, graph, firstSeriesIndex + u, rotated);
        AreaPen pen{graph, device, &fill, &frameLine, outline, fill.hatchOn != 0, rotated, plot.top, plot.bottom};
        frameLine.swapXY = 0;

        // The lower boundary: the nearest lower series present (bands and
        // stacked areas), else the baseline.
        const auto lowerAt = [&](int j) -> int32_t {
            if (bandMode || (stacked && u > 0)) {
                for (int k = u - 1; k >= 0; --k) {
                    const int32_t c = scale->ValueToCoord(bandMode ? series[static_cast<size_t>(k)]->GetValue(j) : LayerValue(this, k, j));
                    if (c != OffScaleCoord) return c;
                }
            }
            return base;
        };

        std::vector<AreaPoint> run;
        // Callable at any break, since DrawRun returns at once for an empty run.
        const auto endRun = [&]() {
            DrawRun(pen, run);
            run.clear();
        };
        for (int j = 0; j < span; ++j) {
            // This leaves only the observation loop: the run gathered so far is still drawn below,
            // and the check at the top of the area loop then stops the rest.
            if (j % kCancelPollInterval == 0 && RenderCancelled()) break;
            const double along = positions.At(j);
            if (!sample.included[static_cast<size_t>(j)]) {
                endRun();
                continue;
            }
            double x = along;
            if (xyMode) {
                const int32_t c = xScale->ValueToCoord(series[0]->GetValue(j));
                if (c == OffScaleCoord) {
                    // With the connect bit set the run stays open, and the next strip bridges the
                    // gap. Excluded observations and missing positions end the run regardless of
                    // that bit.
                    if (!connect) endRun();
                    continue;
                }
                x = c;
            }
            if (std::isnan(x)) {
                endRun();
                continue;
            }
            const double value = bandMode ? series[static_cast<size_t>(u)]->GetValue(j) : LayerValue(this, u, j);
            const int32_t upper = scale->ValueToCoord(value);
            if (upper == OffScaleCoord) {
                if (!connect) endRun();
                continue;
            }
            // Segments: a run that meets an excluded observation ends at a grey divider.
            run.push_back(AreaPoint{x, upper, lowerAt(j)});
            if (segments && j + 1 < span && !sample.included[static_cast<size_t>(j + 1)] && !xyMode) {
                // The column is taken from the run's last point, and the run is drawn first so
                // that the divider lies over its side. The test below is strict, which keeps
                // dividers off the plot's own edges.
                const int32_t at = static_cast<int32_t>(std::trunc(x));
                endRun();
                if (at > plot.left && at < plot.right) {
                    device->SelectGreyPen();
                    device->MoveToSwapped(at, plot.top, rotated);
                    device->LineToSwapped(at, plot.bottom + 1, rotated);
                }
            }
        }
        // Draws the run still open after the last observation, which no later break would close.
        endRun();
    }
    // A previous mode of zero is not a mode to go back to, so transparent is set instead.
    device->SetBkMode(previousMode ? previousMode : platform::kBkTransparent);
    device->SelectNullBrush();
    // In a mixed layer only series 0 could be an area, so lines start at series 1. A band layer
    // with an odd count draws its unpaired last series: of five, series 4.
    if (mixed && drawn > 1) DrawSeriesLines(this, 1);
    else if (bandMode && drawn % 2 == 1) DrawSeriesLines(this, drawn - 1);
}
