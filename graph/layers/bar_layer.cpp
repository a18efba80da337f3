// Bars and histograms: groups of bars per observation from a baseline, stacked columns, fades, outlines and value labels.
#include "graph/layers/bar_layer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/text/current_error.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/layers/layer_support.h"
#include "graph/layers/line_layer.h"
#include "graph/pane/render_cancel.h"

namespace {

// Lowers the margin one pixel at a time while the need does not fit and the
// margin is above its minimum; whether it fits at the end.
bool FitLabelMargin(double* margin, double space, double need, double minimum) {
    while (space < need + *margin && *margin > minimum) *margin -= 1;
    // The margin stays lowered for the caller, which places the label with it. Space 20, need 18
    // and margin 3 end with margin 2 and a fit. As it falls in whole steps, it can end below the
    // minimum: 1 with a minimum of 0.25 ends at 0.
    return space >= need + *margin;
}

// Strips the blanks that pad the formatted number, which would otherwise shift a centred label; a
// text of blanks alone gives an empty string.
std::string TrimmedNumber(double value, double format) {
    std::string text = FormatNumberText(value, format, 0);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

// A whole format counts one character more, except in histograms: 5 gives 6, 5.2 gives 5, and 5 in
// a histogram gives 5. The result is at least 1 because DrawBars divides by it.
int BarLabelCharacters(double labelFormat, bool histogram) {
    int c = static_cast<int>(std::trunc(labelFormat));
    if (labelFormat == std::trunc(labelFormat) && !histogram) ++c;
    return std::max(c, 1);
}

// Walks the same layout as DrawBars, with one centre for each included observation. With left 100,
// margin 5, gap 4 and two bars of width 10, the first group starts at 109 and is centred at 119,
// the next starts at 133 and is centred at 143. Change the steps here and in DrawBars together.
std::vector<int32_t> BarLayer::CategoryCentres() {
    int slots = 0, observations = 0, margin = 0;
    double barWidth = 0, gap = 0;
    graph->ComputeBarLayout(&slots, &observations, &barWidth, &gap, &margin, this);
    const Rect plot = ExchangedPlot(graph, graph->IsRotated());
    const int bars = IsStackedType(GetTypePair().type) ? 1 : std::max(1, SeriesCount());
    std::vector<int32_t> centres;
    double x = plot.left + margin;
    for (size_t i = 0; i < sample.included.size(); ++i) {
        if (!sample.included[i]) continue;
        x += gap;
        centres.push_back(static_cast<int32_t>(std::floor(x + bars * barWidth * 0.5)));
        x += bars * barWidth + (observations == 1 ? gap : 0);
    }
    return centres;
}

void BarLayer::CopyKindFrom(const GraphLayer& other) {
    // Labels are taken over only from another bar layer; from any other kind this layer keeps its
    // own.
    if (const auto* from = dynamic_cast<const BarLayer*>(&other)) categoryLabels = from->categoryLabels;
}

void BarLayer::AssignAxes() {
    GraphLayer::AssignAxes();
    constexpr int kObservationAxisEntry = 4;
    // Only the graph's first layer may replace the observation axis, and only when it has labels
    // and the graph is upright.
    if (index != 0 || categoryLabels.empty() || graph->IsRotated()) return;
    // The child list must reach the axis entry before that entry is read or set.
    if (graph->GetChildCount() < kFixedChildCount) graph->SetChildCount(kFixedChildCount);
    GraphObject* old = graph->GetChild(kObservationAxisEntry);
    // An axis of this kind is kept, so repeated calls do not replace it.
    if (old && dynamic_cast<BoxLabelAxis*>(old)) return;
    // The new axis takes the entry before the old one is deleted, so the graph never holds a
    // pointer to a deleted child. The old entry may be null, which delete accepts.
    graph->SetChild(kObservationAxisEntry, new BoxLabelAxis(graph));
    delete old;
}

void BarLayer::Draw() {
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    DrawBars();
}

void BarLayer::DrawBars() {
    if (ErrorPending() || RenderCancelled() || series.empty()) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const GraphTypePair pair = GetTypePair();
    const bool stacked = IsStackedType(pair.type);
    const bool mixed = (pair.type & kLayerMixedWithLines) != 0;
    const bool histogram = (pair.type & kLayerHistogram) == kLayerHistogram;
    const int rotated = graph->IsRotated();
    const Rect plot = ExchangedPlot(graph, rotated);
    const int32_t inset = ValueInset(graph, rotated);
    // The band of value coordinates in which a bar's base may lie; a base outside it is moved to
    // its limit below.
    const int32_t valueLow = plot.top + inset, valueHigh = plot.bottom - inset;
    int n = displayCount > 0 ? std::min(displayCount, SeriesCount()) : SeriesCount();
    // In a mixed layer only series 0 is drawn as bars; the others follow as lines at the end.
    if (mixed) n = 1;

    int slots = 0, observations = 0, margin = 0;
    double barWidth = 0, gap = 0;
    graph->ComputeBarLayout(&slots, &observations, &barWidth, &gap, &margin, this);
    // One pixel wider than the step between bars, so that neighbours overlap instead of leaving a
    // seam.
    const double drawWidth = barWidth + 1;
    const bool singleObs = observations == 1;
    const uint16_t barFlags = attributes->barFlags;
    // Needs a bar at least two whole pixels wide: 2.4 passes, 1.9 does not, since the frame would
    // hide the fill.
    const bool outlineBars = (barFlags & 0x0800) && std::floor(barWidth) - 1 > 0;
    const int fade = barFlags & 0x03;
    // A quarter of a point, rounded up and never below one pixel.
    const int32_t outlineWidth = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(0.25 * PixelsPerPointX(graph))));

    const int painterCount = std::min(n, kMaxPainters);
    std::vector<std::unique_ptr<GraphBar>> painters;
    std::vector<uint32_t> labelColour;
    for (int i = 0; i < painterCount; ++i) {
        auto painter = std::make_unique<GraphBar>();
        InitFillPainter(painter.get(), graph, firstSeriesIndex + i, rotated);
        // Text inside a bar is white on fills with a grey level below 129 and black on the others.
        labelColour.push_back(ColorToGrayLevel(painter->colour) < 129 ? 0xFFFFFF : 0);
        painters.push_back(std::move(painter));
    }

    // Value labels: only upright, sized so that c characters fit across a bar.
    const bool labelsAsked = (barFlags & 0x0300) != 0;
    GraphDeviceFont labelFont;
    bool labelsOn = false;
    double textHeight = 0;
    const AxisScaleState* labelScale = SeriesScale(this, 0);
    if (labelsAsked && !rotated && labelScale) {
        const double f = labelScale->labelFormat;
        int c = BarLabelCharacters(f, histogram);
        int cMin = c;
        const int axisA = SeriesAxis(this, 0);
        if (HasDualScales(graph)) {
            const int other = axisA == 0 ? 1 : 0;
            if (const AxisScaleState* otherScale = GetAxisScale(graph, other)) {
                const double f2 = otherScale->labelFormat;
                // With two scales the label must suit both formats. With c at 6 and the other
                // format at 8, cMin is 6 and c becomes 9, because a whole format counts one more;
                // at 8.2 c would be 8.
                cMin = std::max(1, static_cast<int>(std::trunc(std::min<double>(c, f2))));
                const double most = std::max<double>(c, f2);
                c = std::max(1, static_cast<int>(std::trunc(most)) + (most == f2 && f2 == std::trunc(f2) ? 1 : 0));
            }
        }
        // The height follows from the room each character has across a bar: width 40 and six
        // characters give 15 with the factor 2.25, or 16 with 2.5.
        double height = std::trunc(((barFlags & 0x0100) ? 2.5 : 2.25) * barWidth / c);
        double largest = 0;
        for (int k = 0; k < n; ++k) {
            const GraphAxisAttributes& record = attributes->axes[static_cast<size_t>(SeriesAxis(this, k))];
            // Font heights are stored in hundredths of a point, and zero stands for 10 points. The
            // largest among the axes in use limits the label height.
            const double points = record.labelFont.height != 0 ? std::abs(record.labelFont.height) / 100.0 : 10.0;
            largest = std::max(largest, points);
        }
        const double a = std::max(1.0, std::floor(largest * 100 * graph->verticalScale + 0.5));
        // The limit is set as a negative height. Both signs end alike, since the size test takes
        // the absolute value and the font is always given a negative height.
        if (a < height) height = -a;
        const int fontHeight = static_cast<int>(std::trunc(0.81 * height));
        // Labels whose font height would be 3 or less are left out altogether.
        if (std::abs(fontHeight) > 3 && cMin > 0) {
            platform::FontSpec spec;
            spec.height = fontHeight > 0 ? -fontHeight : fontHeight;
            labelFont.Create(spec, 0, device);
            // The font must be selected before the metrics are measured, as the line height read
            // next belongs to the selected font.
            labelFont.Select(device);
            device->MeasureFontMetrics();
            textHeight = device->lineHeight;
            labelsOn = textHeight > 0;
        }
    }
    const uint32_t defaultLabelColour = ColorToGrayLevel(attributes->plotFillColor) < 129 ? 0xFFFFFF : 0;

    const bool pad = (attributes->connectMode & 0x01) != 0;
    const bool segments = (attributes->connectMode & 0x04) != 0;
    const int span = static_cast<int>(sample.included.size());
    double x = plot.left + margin;
    for (int i = 0; i < span; ++i) {
        if (i % kCancelPollInterval == 0 && RenderCancelled()) break;
        if (!sample.included[static_cast<size_t>(i)]) {
            if (pad) x += (gap + barWidth) * (stacked ? 1 : n);
            continue;
        }
        x += gap;
        int32_t stackBase = 0;
        if (stacked) {
            const AxisScaleState* scale = SeriesScale(this, 0);
            const int axis = SeriesAxis(this, 0);
            // A stack stands on the zero line of the first series' scale, or on the plot's
            // starting edge when that scale is logarithmic or absent.
            if (scale && !scale->isLog) stackBase = scale->ValueToCoord(0);
            else stackBase = StartEdge(plot, AxisInverted(graph, axis), rotated);
        }
        bool haveStackEnd = false;
        int32_t stackEnd = stackBase;
        for (int k = 0; k < n; ++k) {
            const AxisScaleState* scale = SeriesScale(this, k);
            const int axis = SeriesAxis(this, k);
            // Without a scale the coordinate is off scale, so the block below, which uses the
            // scale without another test, is not entered.
            const double value = scale ? LayerValue(this, k, i) : NA;
            const int32_t v = scale ? scale->ValueToCoord(value) : OffScaleCoord;
            if (v != OffScaleCoord) {
                const bool inverted = AxisInverted(graph, axis);
                int32_t b;
                if (stacked) {
                    // Each stacked bar starts where the last one present ended; a missing series
                    // leaves stackEnd alone, so the next bar closes up to it.
                    b = haveStackEnd ? stackEnd : stackBase;
                } else if (UsesZeroBaseline(graph) && !scale->isLog) {
                    b = scale->ValueToCoord(0);
                } else {
                    b = StartEdge(plot, inverted, rotated);
                }
                bool clampedLow = false, clampedHigh = false;
                if (b <= valueLow) {
                    b = valueLow;
                    clampedLow = true;
                } else if (b >= valueHigh) {
                    b = valueHigh;
                    clampedHigh = true;
                }
                // Set before the test for an empty bar, and from the value rather than the clamped
                // base, so that the next bar of the stack starts at the right place.
                stackEnd = v;
                haveStackEnd = true;
                const int32_t from = std::min(b, v) - (clampedLow ? 1 : 0);
                // The far edge is exclusive, hence the added pixel. An outlined bar whose base was
                // moved to the upper limit reaches two further: a base of 200 and a value of 150
                // give 150 to 203 outlined, and 150 to 201 otherwise.
                const int32_t to = std::max(b, v) + 1 + (clampedHigh && outlineBars ? 2 : 0);
                GraphBar& painter = *painters[static_cast<size_t>(k % kMaxPainters)];
                // A bar without length is not drawn and gets no label.
                if (std::min(b, v) != std::max(b, v)) {
                    GraphPen pen;
                    const GraphElementStyle* style = graph->GetElement(firstSeriesIndex + k);
                    if (outlineBars) pen.Create(platform::kPenSolid, outlineWidth, attributes->frameColor, device);
                    else if (HatchOfPattern(style->fillHatch) != platform::kHatchNone) pen.Create(platform::kPenNull, 1, 0, device);
                    else pen.Create(platform::kPenSolid, outlineWidth, painter.colour, device);
                    pen.Select(device);
                    // Both edges are cut from the running position, so rounding does not build up
                    // from bar to bar. With x at 109.6 and barWidth 10.5 the bar covers 109 to
                    // 121, and the next starts at 120.
                    const int32_t left = static_cast<int32_t>(std::trunc(x));
                    const int32_t right = static_cast<int32_t>(std::trunc(x + drawWidth));
                    Rect r = rotated ? Rect{from, left, to, right} : Rect{left, from, right, to};
                    if (device->printing) {
                        device->SelectWhiteBrush();
                        device->Rectangle(r.left, r.top, r.right, r.bottom);
                    }
                    if (fade && !painter.hatchOn && drawWidth > 1) {
                        // "3D" shades across the bar; the other two along it, lighter at
                        // the base ("DZERO") or at the value ("LZERO").
                        const bool towardsSmaller = v < b;
                        // Shade 1 runs across the bar. For the others, a bar reaching towards
                        // smaller coordinates gets lighter 1 with shade 2 and 0 with shade 3, and
                        // the reverse in the other direction. A rotated graph then turns the
                        // direction of the shading.
                        int lighter = 1, across = 1;
                        if (fade != 1) {
                            across = 0;
                            lighter = (fade == 2) == towardsSmaller ? 1 : 0;
                        }
                        device->GradientFillRect(r, painter.colour, lighter, rotated ? !across : across);
                        // With no brush the rectangle adds only its border and leaves the gradient
                        // visible.
                        device->SelectNullBrush();
                        device->Rectangle(r.left, r.top, r.right, r.bottom);
                    } else {
                        // The rectangle has already been exchanged for a rotated graph, so the
                        // painter must not exchange it again; its setting is put back afterwards.
                        painter.swapXY = 0;
                        painter.FillRect(r.left, r.top, r.right, r.bottom);
                        painter.swapXY = rotated;
                    }
                    if (labelsOn) {
                        // The text shows the series' own value, while the bar's position comes
                        // from LayerValue.
                        const std::string text = TrimmedNumber(series[static_cast<size_t>(k)]->GetValue(i),
                                                               scale->labelFormat + (histogram ? 1 : 2.1));
                        // The label goes to the smaller-coordinate end for a positive value, and
                        // to the other end when the value is not positive or the axis is inverted,
                        // but not both.
                        const bool up = (value > 0) != inverted;
                        // The part of the bar within the plot; labels are fitted to this visible
                        // length, not to the whole bar.
                        const int32_t W = std::max(std::min(b, v), plot.top), V = std::min(std::max(b, v), plot.bottom);
                        const double L = V - W, K = textHeight;
                        const double ppy = PixelsPerPointY(graph);
                        double outGap = std::trunc(1.5 * ppy), inGap = std::trunc(ppy + 0.25 * K);
                        const double minGap = 0.25 * ppy;
                        const auto fitsOutside = [&]() {
                            return up ? FitLabelMargin(&outGap, W - plot.top, K, minGap)
                                      : FitLabelMargin(&outGap, plot.bottom - V, K, minGap);
                        };
                        const auto fitsInside = [&]() { return FitLabelMargin(&inGap, L, K, minGap); };
                        bool outside;
                        // The first form prefers the outside and stays there when neither place
                        // fits; the second prefers the inside and stays there when neither fits.
                        // The tests also shrink outGap or inGap, which the placement below uses.
                        if (barFlags & 0x0100) outside = fitsOutside() || !fitsInside();
                        else outside = !fitsInside() && fitsOutside();
                        int32_t top;
                        uint32_t colour;
                        if (outside) {
                            top = static_cast<int32_t>(up ? W - outGap - K : V + outGap + 1);
                            colour = defaultLabelColour;
                        } else {
                            double m = inGap;
                            // When the far side would have less room than the margin, the text is
                            // centred in the bar: length 20, text 12 and margin 5 leave 3, so the
                            // margin becomes 4.
                            if (L - m - K < m) m = (L - K) / 2;
                            top = static_cast<int32_t>(up ? W + m + 1 : V - m - K);
                            colour = labelColour[static_cast<size_t>(k % kMaxPainters)];
                        }
                        labelFont.Select(device);
                        device->SetTextColor(colour);
                        device->DrawText(text, static_cast<int32_t>(std::trunc(x + 0.5 * drawWidth)), top, 2, 0, 1);
                    }
                }
            }
            // The position moves on even when the value is missing, so the other bars of the group
            // keep their places. A stack moves once, after its last series.
            if (!stacked) x += barWidth + (singleObs ? gap : 0);
        }
        if (stacked) x += barWidth;
        // Excluded observations that are not padded take no room: a divider marks the break.
        if (i + 1 < span && !sample.included[static_cast<size_t>(i + 1)] && !pad) {
            int next = i + 1;
            while (next < span && !sample.included[static_cast<size_t>(next)]) ++next;
            if (segments && next < span) {
                device->SelectGreyPen();
                // The divider stands in the middle of the gap that comes before the next group.
                const int32_t at = static_cast<int32_t>(std::trunc(x + 0.5 * gap));
                device->MoveToSwapped(at, plot.top, rotated);
                device->LineToSwapped(at, plot.bottom + 1, rotated);
            }
            // The loop's own increment then lands on the next included observation, or ends the
            // loop when none is left.
            i = next - 1;
        }
    }
    painters.clear();
    device->SelectNullBrush();
    device->SetTextColor(0);

    // Drawn after the bars, so that they do not cover the zero line; the lines of a mixed layer
    // come on top of both.
    DrawZeroLine(this);
    if (mixed && displayCount > 1) DrawSeriesLines(this, 1);
}
