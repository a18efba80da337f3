// Pies: the grid of cells, the slices from 9 o'clock clockwise, and the observation labels under the pies.
#include "graph/layers/pie_layer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"

// Picks the rows from the plot's shape, then the largest radius that leaves gaps, and last centres
// the block in the rectangle. For 5 pies in 400 by 300 without labels: root is 2.02, so 2 rows and
// 3 columns; the width limits the diameter to 122, radius 61; both gaps become 17, the rows start
// 19 pixels below the top, and the last row of two pies moves right by 69.
PieGrid ComputePieGrid(int n, int width, int height, int32_t left, int32_t top, bool labels) {
    PieGrid grid;
    if (n <= 0 || width <= 0 || height <= 0) {
        // No plot area (a damaged graph's frame): one pie of a pixel.
        grid.rows = 1;
        grid.columns = std::max(1, n);
        grid.radius = 1;
        grid.x0 = left;
        grid.y0 = top;
        return grid;
    }
    const double H = height, W = width;
    const int L = labels ? 1 : 0;
    const double root = std::sqrt(1.5 * H * n / (0.5 * H + W));
    grid.rows = root + 0.5 < 1 ? 1 : static_cast<int>(std::trunc(root + 0.5));
    // Rounds n / rows up, so that rows * columns is never less than n.
    grid.columns = std::max(1, (grid.rows + n - 1) / grid.rows);
    const int rows = grid.rows, cols = grid.columns;
    // The gap as a share of the diameter. Labels add a share that grows with n and stops at 0.25:
    // at n = 25 it is 0.215, giving 0.35 in all.
    double e = 0.135 + L * std::min(0.25, 0.025 * std::sqrt(static_cast<double>(n)) + 0.09);
    if (n == 1) e = 0;
    // With labels, half a gap is also counted under the last row, where its labels go.
    const int d = static_cast<int>(std::trunc(std::min(H / (e * (rows - 1 + 0.5 * L) + rows), W / (e * (cols - 1) + cols))));
    // Halving drops an odd pixel. The minimum of 1 also keeps DrawPie's division by the radius
    // defined.
    grid.radius = std::max(1, d / 2);
    const int D = 2 * grid.radius;
    double hg = cols > 1 ? (W - cols * D) / (cols - 1) : 0;
    double vg = (rows >= 2 || L == 1) ? (H - rows * D) / (rows - 1 + 0.5 * L) : 0;
    // The smaller gap serves both directions so the pies are evenly spaced; a gap of 0, as with a
    // single column, must not wipe out the other one.
    if (hg != 0 && vg != 0) hg = vg = std::min(hg, vg);
    grid.horizontalGap = static_cast<int>(hg);
    grid.verticalGap = static_cast<int>(vg);
    grid.y0 = top + static_cast<int32_t>(std::trunc(((H - rows * D) - vg * (rows - 1 + 0.5 * L)) / 2));
    grid.x0 = left + static_cast<int32_t>(std::trunc(((W - cols * D) - (cols - 1) * hg) / 2));
    if (n % cols != 0) grid.lastRowShift = static_cast<int32_t>(std::trunc((D + hg) * (cols - n % cols) / 2));
    return grid;
}

void PieLayer::Draw() {
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    DrawPie();
}

// Sets up the grid, label font, painters and pen once, then walks the sample, giving each included
// observation the next cell from left to right. The layer flags are tested in Draw, not here.
void PieLayer::DrawPie() {
    if (ErrorPending() || RenderCancelled() || series.empty()) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const Rect& plot = graph->frameRect;
    const int n = sample.IncludedCount();
    if (n <= 0) return;
    const bool labelsAsked = (attributes->barFlags & 0x0400) != 0;
    const PieGrid grid = ComputePieGrid(n, plot.right - plot.left, plot.bottom - plot.top, plot.left, plot.top, labelsAsked);
    const int r = grid.radius, D = 2 * r;
    device->ClearClip();

    // Labels: sized by the gap under the row, never larger than the axis fonts.
    GraphDeviceFont labelFont;
    // Stays false when the gap or the font is too small; the grid keeps the room for labels all
    // the same.
    bool labels = false;
    int32_t textHeight = 0;
    if (labelsAsked && grid.verticalGap > 6) {
        double h = std::trunc(0.6 * grid.verticalGap);
        double largest = 0;
        for (const GraphAxisAttributes& axis : attributes->axes)
            largest = std::max(largest, axis.labelFont.height != 0 ? std::abs(axis.labelFont.height) / 100.0 : 10.0);
        const double a = std::max(1.0, std::floor(largest * 100 * graph->verticalScale + 0.5));
        // The sign only marks which limit won, as the font height is made negative either way. A
        // gap of 40 gives h = 24; with a = 17 the height is -17, with a = 30 it is -24.
        if (a < h) h = -a;
        if (std::abs(h) >= 2) {
            platform::FontSpec spec;
            spec.height = h > 0 ? -static_cast<int>(h) : static_cast<int>(h);
            labelFont.Create(spec, 0, device);
            labelFont.Select(device);
            device->MeasureFontMetrics();
            textHeight = device->lineHeight;
            labels = textHeight > 0;
        }
    }

    // A positive display count limits the slices, but never beyond the series that exist.
    const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
    const int painterCount = std::min(drawn, kMaxPainters);
    std::vector<std::unique_ptr<GraphBar>> painters;
    for (int k = 0; k < painterCount; ++k) {
        auto painter = std::make_unique<GraphBar>();
        InitFillPainter(painter.get(), graph, firstSeriesIndex + k, 0);
        painters.push_back(std::move(painter));
    }
    GraphPen pen(platform::kPenSolid, std::max<int32_t>(1, static_cast<int32_t>(std::ceil(0.25 * PixelsPerPointX(graph)))), 0,
                 device);
    // The slice edges are points far outside the pie, so that their rounding cannot tilt the edges.
    int reachFactor = 2500 / r;
    // The factor must not fall to 0, which for a radius above 2500 would put both edge points on
    // the centre. Radius 61 gives 40, radius 900 gives 2.
    if (reachFactor < 3) reachFactor = 2;
    const double R = static_cast<double>(r) * reachFactor;

    const int span = static_cast<int>(sample.included.size());
    int32_t x = grid.x0, y = grid.y0;
    int cell = 0;
    const int lastRowStart = ((n - 1) / grid.columns) * grid.columns;
    // The loop sets x only after a full row, so a grid of one row takes its shift here.
    if (lastRowStart == 0) x += grid.lastRowShift;
    for (int i = 0; i < span; ++i) {
        // Leaves the loop rather than the method, so the brush and text colour are still reset
        // below.
        if (i % kCancelPollInterval == 0 && RenderCancelled()) break;
        if (!sample.included[static_cast<size_t>(i)]) continue;
        const int32_t cx = x + r, cy = y + r;
        const int32_t boxLeft = x, boxTop = y;
        if (labels) {
            // Without dates the number is the position in the sample, so excluded observations
            // leave holes in the numbering.
            std::string text = dateRange ? std::string(dateRange->FormatObsLabel(i).c_str()) : std::to_string(i + 1);
            const int32_t room = static_cast<int32_t>(std::trunc(0.95 * grid.horizontalGap)) + D;
            while (!text.empty() && device->TextWidth(text) > room) text.pop_back();
            if (!text.empty()) {
                labelFont.Select(device);
                device->SetTextColor(0);
                device->DrawText(text, cx, static_cast<int32_t>(std::trunc((grid.verticalGap - textHeight) / 3.0)) + y + D, 2, 0, 1);
            }
        }
        // The cell is used up before the values are looked at: an observation with nothing
        // positive leaves an empty place and later pies keep theirs.
        ++cell;
        x += D + grid.horizontalGap;
        if (cell % grid.columns == 0) {
            y += D + grid.verticalGap;
            x = grid.x0 + (cell == lastRowStart ? grid.lastRowShift : 0);
        }
        double total = 0;
        for (int k = 0; k < drawn; ++k) {
            const double v = series[static_cast<size_t>(k)]->GetValue(i);
            if (!IsNA(v) && v > 0) total += v;
        }
        if (!(total > 0)) continue;
        pen.Select(device);
        // Angles fall from pi, which is clockwise on the screen because py subtracts the sine.
        // Values 1 and 3 give edges at pi / 2 (12 o'clock) and then -pi, back at the start.
        double a0 = std::numbers::pi, cumulative = 0;
        for (int k = 0; k < drawn; ++k) {
            const double v = series[static_cast<size_t>(k)]->GetValue(i);
            if (IsNA(v) || !(v > 0)) continue;
            cumulative += v;
            const double a1 = std::numbers::pi - cumulative / total * 2 * std::numbers::pi;
            GraphBar& painter = *painters[static_cast<size_t>(k % kMaxPainters)];
            const auto px = [&](double a) { return static_cast<int32_t>(std::lround(cx + R * std::cos(a))); };
            const auto py = [&](double a) { return static_cast<int32_t>(std::lround(cy - R * std::sin(a))); };
            painter.fill.Select(device);
            device->Pie(boxLeft, boxTop, boxLeft + D, boxTop + D, px(a1), py(a1), px(a0), py(a0));
            if (painter.hatchOn) {
                painter.hatch.Select(device);
                device->Pie(boxLeft, boxTop, boxLeft + D, boxTop + D, px(a1), py(a1), px(a0), py(a0));
            }
            // Neighbouring slices overlap a little so that no hairline shows between them.
            a0 = std::min(a1 + 0.0005, std::numbers::pi);
        }
    }
    device->SelectNullBrush();
    device->SetTextColor(0);
}
