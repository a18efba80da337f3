// High-low and error bars: lines, stubs, ticks and staples at the bar slots' centres.
#include "graph/layers/high_low_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text/current_error.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"

// Draws one vertical mark per included observation, a high-low line with side ticks or an error
// bar with staples. Draw picks the variant from the layer type and DrawMarks does the work: it
// takes slot width, gap and margin from the graph's bar layout, then walks the sample with a
// running position. All coordinates are computed as if the graph were upright, and the painters
// and swapped device calls exchange them when it is rotated. HighLowTickLength sets the tick, stub
// and staple length for the whole pass.
int HighLowTickLength(double barWidth, int baseLineWidth, bool errorBars, int penWidth) {
    // A slot 20 wide with a base line width of 1 gives min(10, 7) = 7. As an error bar with a pen
    // 3 wide it gives 7 + 1.5 = 8.5, cut to 8.
    const double t = std::min(barWidth / 2, 7.0 * baseLineWidth);
    return static_cast<int>(std::trunc(errorBars ? t + penWidth / 2.0 : t));
}

void HighLowLayer::Draw() {
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    DrawMarks((GetTypePair().type & 0xF0) == kLayerErrorBar);
}

void HighLowLayer::DrawMarks(bool errorBars) {
    if (ErrorPending() || RenderCancelled() || SeriesCount() < 2) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const int rotated = graph->IsRotated();
    const Rect plot = ExchangedPlot(graph, rotated);
    int slots = 0, observations = 0, margin = 0;
    double w = 0, g = 0;
    graph->ComputeBarLayout(&slots, &observations, &w, &g, &margin, this);
    const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
    const GraphElementStyle* style = graph->GetElement(firstSeriesIndex);
    GraphLine painter;
    painter.ConstructForElement(graph, *style, errorBars ? platform::kPenEndCapFlat : platform::kPenEndCapSquare);
    painter.swapXY = rotated;
    painter.symbols.swapXY = rotated;
    GraphLine middle;
    // This second painter is built only for a drawn third series of error bars, and only its
    // symbols are used.
    if (errorBars && drawn >= 3) {
        middle.ConstructOnDevice(device, 0, GetLineWidthPoints(style->lineWidth), 0x80, 0, style->symbolSize,
                                 platform::kPenEndCapFlat);
        middle.swapXY = rotated;
        middle.symbols.swapXY = rotated;
    }
    const int p = std::max(1, static_cast<int>(std::trunc(PixelsPerPointY(graph))));
    const int32_t t = HighLowTickLength(w, p, errorBars, painter.penWidth);
    const int32_t h = static_cast<int32_t>(errorBars ? std::trunc(w / 2) : std::trunc((w + 1) / 2));
    const bool pad = (attributes->connectMode & 0x01) != 0;
    const bool segments = (attributes->connectMode & 0x04) != 0;
    const AxisScaleState* scale0 = SeriesScale(this, 0);
    const AxisScaleState* scale1 = SeriesScale(this, 1);
    if (!scale0 || !scale1) return;
    // On an upright plot larger values have smaller coordinates, so the high end is a. Rotation or
    // an inverted axis each reverse that, and both together cancel, hence the inequality. Only the
    // axis of series 0 is asked.
    const bool exchange = (rotated != 0) != AxisInverted(graph, SeriesAxis(this, 0));
    const auto piece = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        painter.MoveTo(x0, y0);
        painter.AddPoint(x1, y1, "");
    };
    // A later series without a scale yields OffScaleCoord and so counts as missing, while series 0
    // and 1 must have scales for the layer to be drawn.
    const auto coordOf = [&](int k, int i) -> int32_t {
        const AxisScaleState* scale = SeriesScale(this, k);
        return scale ? scale->ValueToCoord(series[static_cast<size_t>(k)]->GetValue(i)) : OffScaleCoord;
    };
    const int span = static_cast<int>(sample.included.size());
    double s = plot.left + margin;
    painter.pen.Select(device);
    for (int i = 0; i < span; ++i) {
        if (i % kCancelPollInterval == 0 && RenderCancelled()) return;
        if (!sample.included[static_cast<size_t>(i)]) {
            if (pad) s += w + g;
            continue;
        }
        // The gap is added before a mark and the width after it. With left 100, margin 5, gap 4
        // and width 10, the first slots start at 109 and 123, and their marks stand at 114 and
        // 128.
        s += g;
        const int32_t x = errorBars ? static_cast<int32_t>(std::trunc(s)) + h : static_cast<int32_t>(std::trunc(s + h));
        int32_t a = coordOf(0, i), b = coordOf(1, i);
        if (exchange) std::swap(a, b);
        const bool hasA = a != OffScaleCoord, hasB = b != OffScaleCoord;
        if (!errorBars) {
            // The full stem needs both ends in order. If one is missing, or the ends are reversed,
            // each end present gets a stub of tick length pointing towards where the other should
            // be.
            if (hasA && hasB && b >= a) {
                if (b - a > 1) piece(x, a, x, b);
            } else {
                if (hasA) piece(x, a, x, a + t + 1);
                if (hasB) piece(x, b, x, b - t - 1);
            }
            if (drawn >= 3) {
                // The close is the last drawn series: series 2 of three, or series 3 of four,
                // where series 2 is then the open.
                const int32_t close = coordOf(drawn - 1, i);
                if (close != OffScaleCoord) piece(x, close, x + t + 1, close);
            }
            if (drawn >= 4) {
                const int32_t open = coordOf(2, i);
                if (open != OffScaleCoord) piece(x, open, x - t - 1, open);
            }
        } else {
            if (hasA) piece(x - t, a, x + t + 1, a);
            if (hasB) piece(x - t, b, x + t + 1, b);
            if (hasA && hasB && b >= a) {
                piece(x, a, x, b + 1);
            } else {
                if (hasA) piece(x, a, x, a + t + 1);
                if (hasB) piece(x, b + 1, x, b - t);
            }
            if (drawn >= 3) {
                const int32_t mid = coordOf(2, i);
                if (mid != OffScaleCoord) {
                    middle.symbols.Draw(x, mid, 0, "");
                    painter.pen.Select(device);
                }
            }
        }
        s += w;
        if (i + 1 < span && !sample.included[static_cast<size_t>(i + 1)] && !pad) {
            int next = i + 1;
            while (next < span && !sample.included[static_cast<size_t>(next)]) ++next;
            // A divider stands in the middle of the gap between two included runs. Excluded
            // observations before the first run or after the last one get none.
            if (segments && next < span) {
                device->SelectGreyPen();
                const int32_t at = static_cast<int32_t>(std::trunc(s + g / 2));
                device->MoveToSwapped(at, plot.top, rotated);
                device->LineToSwapped(at, plot.bottom + 1, rotated);
                painter.pen.Select(device);
            }
            // The loop's own increment then lands on the next included observation, or ends the
            // loop.
            i = next - 1;
        }
    }
}
