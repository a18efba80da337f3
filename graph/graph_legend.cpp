// The legend of a graph: its entries from the layers, their columns and rows, its place beside the graph and its drawing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/current_error.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"

namespace {

// Turns the layers of a graph into legend entries, picks a column count for them, and lays out and
// paints the box. Both passes run through Legend::Layout: the measuring pass stores columns, rows,
// widths and the box in graph units, and the drawing pass collects the entries again and paints
// them in device units from those stored values. Measuring therefore has to come before drawing.
// Entries fill the grid row by row, so entry k stands in column k % columns, and the column
// choice, the measuring and the painting all count on that.
constexpr int kMaxLegendEntries = 128;
// The column widths are kept for at most this many columns.
constexpr int kMaxLegendColumns = 5;

bool IsBandForecastType(const GraphTypePair& pair) {
    return (pair.type & 0xF0F000FFu) == kLayerBand && (pair.flags & 0xF) == 0;
}

// The static empty string keeps the returned reference valid when the element has no style; an
// entry text that ends up empty is dropped later.
const std::string& ElementName(Graph* graph, int n) {
    static const std::string kEmpty;
    const GraphElementStyle* style = graph->GetElement(n);
    return style ? style->name : kEmpty;
}

// "(first,second)", or the one that is not empty.
std::string PairText(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return "(" + first + "," + second + ")";
}

}  // namespace

std::vector<LegendEntry> CollectLegendEntries(Graph* graph, int* hasLines) {
    std::vector<LegendEntry> entries;
    *hasLines = 0;
    if (!graph) return entries;
    // Counts the band entries of layer 0 alone; they stand at the front of the list and are the
    // ones moved to its end.
    size_t bandEntries = 0;
    bool bandGraph = false;
    for (int l = 0; l < graph->LayerCount(); ++l) {
        GraphLayer* layer = graph->GetLayer(l);
        const GraphTypePair pair = layer->GetTypePair();
        if (pair.flags & kLayerFlagNotDrawn) continue;
        const int n = layer->SeriesCount(), base = layer->firstSeriesIndex;
        const uint32_t kind = pair.type & 0xF0;
        // Every entry goes through here, so the limit and the empty-name rule hold for each layer
        // kind. A line pattern with bit 0x80 does not set hasLines, because Layout draws no line
        // for such a key.
        const auto add = [&](std::string text, int lineKey, int element) {
            if (text.empty() || entries.size() >= kMaxLegendEntries) return;
            if (lineKey) {
                const GraphElementStyle* style = graph->GetElement(element);
                if (style && !(style->linePattern & 0x80)) *hasLines = 1;
            }
            entries.push_back({std::move(text), lineKey, element});
        };
        // The overlays of XY graphs (fitted curves, angle lines, ellipses:
        // the layers of their own drawing pass) give one entry named after
        // their first series, keyed by its line.
        if (layer->drawPass == kOverlayDrawPass) {
            add(ElementName(graph, base), 1, base);
            continue;
        }
        if ((pair.type & 0xF) == 1) {
            // Pairs and triplets whatever their line or scatter style (XYPAIR,
            // SCATPAIR 0x20020001, the view's XY-line pairs 0x20010001).
            const uint32_t variant = pair.type & 0xF0F000FFu;
            if (variant == kLayerXYPair || variant == kLayerXYBar) {
                // The first and last names of a group make the text and its second series gives
                // the key. For triplets with base 4, i = 3 joins the names of elements 7 and 9 and
                // keys element 8; with n = 7 the seventh series gets no entry.
                const int group = variant == kLayerXYPair ? 2 : 3;
                for (int i = 0; i + group <= n; i += group)
                    add(PairText(ElementName(graph, base + i), ElementName(graph, base + i + group - 1)),
                        variant == kLayerXYPair, base + i + 1);
            } else {
                // One series serves as x for all the others, the first one when FindRotatedSeries
                // answers a negative index. Series A, B, C with x = A give (A,B) and (A,C).
                const int xIndex = std::max(0, layer->FindRotatedSeries());
                for (int i = 0; i < n; ++i)
                    if (i != xIndex) add(PairText(ElementName(graph, base + xIndex), ElementName(graph, base + i)), 1, base + i);
            }
        } else if (kind == kLayerHighLow || kind == kLayerErrorBar) {
            add(ElementName(graph, base), 1, base);
        } else if (IsBandForecastType(pair)) {
            // Bands are pairs of series; the lines after them are single.
            const int b = n / 2;
            if (l == 0) {
                bandGraph = l == 0 && IsBandForecastType(graph->GetAttributes()->Pair(0));
                const size_t before = entries.size();
                for (int i = 0; i < b; ++i)
                    add(PairText(ElementName(graph, base + 2 * i), ElementName(graph, base + 2 * i + 1)), 0, base + i);
                // A difference of sizes, not b, because unnamed bands add nothing. Two bands and
                // one line, [B1, B2, L], become [L, B1, B2] below, and entries of later layers
                // move ahead of the bands as well.
                bandEntries = entries.size() - before;
            } else {
                for (int i = 0; i < b; ++i)
                    add(PairText(ElementName(graph, base + 2 * i), ElementName(graph, base + 2 * i + 1)), 0, base + i);
            }
            // An odd n leaves one line: with n = 5, b is 2 and only series 4 is added here.
            for (int i = 2 * b; i < n; ++i) add(ElementName(graph, base + i), 1, base + i);
        } else if ((pair.type & 0xF) == 3 || kind == kLayerBar || kind == kLayerArea || pair.type == kLayerXYArea) {
            // These keys are filled swatches, yet hasLines is set too, which gives the legend the
            // wider key in Layout.
            for (int i = 0; i < n; ++i) add(ElementName(graph, base + i), 0, base + i);
            *hasLines = 1;
        } else {
            for (int i = 0; i < n; ++i) add(ElementName(graph, base + i), 1, base + i);
        }
    }
    // A band forecast graph lists its lines before its bands.
    if (bandGraph && bandEntries > 0 && bandEntries < entries.size())
        std::rotate(entries.begin(), entries.begin() + static_cast<long>(bandEntries), entries.end());
    return entries;
}

// Gives 1 to 5 columns and, when there are entries, no more columns than entries.
int ChooseLegendColumns(int settingsColumns, bool besideGraph, const std::vector<int>& textLengths) {
    const int d = static_cast<int>(textLengths.size());
    int columns;
    if (settingsColumns >= 1 && settingsColumns <= 5) {
        columns = settingsColumns;
    } else if (besideGraph) {
        // 12 entries stay in one column, 13 take two, and 25 or more take three.
        columns = std::min(3, (d - 1) / 12 + 1);
    } else if (d <= 1) {
        columns = 1;
    } else {
        const int extra = d < 4 ? 7 : 8;
        int sum = 0, even = 0, odd = 0, third[3] = {0, 0, 0};
        for (int k = 0; k < d; ++k) {
            const int f = textLengths[static_cast<size_t>(k)] + extra;
            sum += f;
            (k % 2 == 0 ? even : odd) = std::max(k % 2 == 0 ? even : odd, f);
            third[k % 3] = std::max(third[k % 3], f);
        }
        const int e2 = even + odd, e3 = third[0] + third[1] + third[2];
        const int limit = std::min(d, 60) + 44;
        // Three texts of 8 characters sum to 45, below the limit of 47, and share one row; three
        // of 9 sum to 48 and go into one column. Four texts of 5 sum to 52 against 48, but two
        // columns need just 26, so they get two.
        if (sum < limit && d < 6) columns = d;
        else if (d < 4 || limit < e2) columns = 1;
        else if (d < 5 || limit < e3) columns = 2;
        else if (d < 40) columns = 3;
        else columns = 4;
    }
    if (d >= 1) columns = std::min(columns, d);
    return std::clamp(columns, 1, 5);
}

// An x of 3600 is stored as 50, and Layout turns 50 back into 3600 for position 5. Rounding goes
// down, also for negative positions.
void Legend::StorePosition() {
    Graph* graph = GetParentGraph();
    if (!graph) return;
    GrAttributes* set = graph->GetAttributes();
    set->legendX = static_cast<int16_t>(std::floor(x / 7200.0 * 100));
    set->legendY = static_cast<int16_t>(std::floor(y / 7200.0 * 100));
}

void Legend::Measure() { Layout(false); }

void Legend::Draw() {
    Layout(true);
    StorePosition();
}

void Legend::Layout(bool drawing) {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return;
    if (graph->borderIndex >= 0 && graph->GetParentGraph()) graph = graph->GetParentGraph();
    GrAttributes* set = graph->GetAttributes();
    int hasLines = 0;
    const std::vector<LegendEntry> entries = CollectLegendEntries(graph, &hasLines);
    const int d = static_cast<int>(entries.size());
    if (!(set->legendFlags & 0x01) || d == 0) {
        if (!drawing) width = height = 0;
        return;
    }
    GraphDevice* device = graph->GetDevice();
    const double sx = graph->horizontalScale, sy = graph->verticalScale;
    // Both scales are divisors below, so nothing can be laid out before the graph has a device
    // mapping.
    if (sx <= 0 || sy <= 0) return;
    // Has to come before lineHeight is read, because selecting the font is what measures the
    // device's metrics.
    SelectDeviceFont(0);
    const double lineHeight = device->lineHeight;
    const double h = lineHeight / sy * 0.75 + 1080;
    const int position = set->legendPosition;
    if (!drawing) {
        // Position 5 takes the stored place; if either stored value reaches 5000 in size, both are
        // ignored and x and y stay as they were.
        if (position == 5 && std::abs(set->legendX) < 5000 && std::abs(set->legendY) < 5000) {
            x = static_cast<int32_t>(set->legendX / 100.0 * 7200);
            y = static_cast<int32_t>(set->legendY / 100.0 * 7200);
        }
        const bool beside = position == 3 || position == 4 || (position == 5 && -216 * d < y && y < graph->height);
        std::vector<int> lengths;
        for (const LegendEntry& entry : entries) lengths.push_back(static_cast<int>(entry.text.size()));
        const int stored = set->legendColumns;
        if (stored < 1 || stored > 5) set->legendColumns = 0;
        columns = ChooseLegendColumns(stored, beside, lengths);
        rows = (d - 1) / columns + 1;
        // With lines the key is h wide for one or two entries, 1.15 h for three, 1.35 h for five
        // and 1.4 h from six on; without lines it is 0.6 h.
        keyWidth = static_cast<int32_t>(hasLines ? std::min(((d >= 3) * (d - 1.5) * 0.1 + 1) * h, 1.4 * h) : 0.6 * h);
    } else if (columns < 1 || columns > kMaxLegendColumns) {
        // Not laid out (the measure found no scale to lay out at): nothing
        // to draw.
        return;
    }
    int32_t measured[kMaxLegendColumns] = {0, 0, 0, 0, 0};
    for (int k = 0; k < d; ++k) {
        const int32_t w = static_cast<int32_t>(device->TextWidth(entries[static_cast<size_t>(k)].text) / sx);
        measured[k % columns] = std::max(measured[k % columns], w);
    }
    double gap = 0.6 * h;
    double factors[kMaxLegendColumns] = {1, 1, 1, 1, 1};
    if (!drawing) {
        std::copy(std::begin(measured), std::end(measured), columnWidths);
    } else {
        // The widths stored by the layout win within a fifth of the gap, so
        // that a device measuring its text a little wider keeps the box.
        const double t = std::trunc(0.2 * gap);
        double shift = 0;
        for (int c = 0; c < columns; ++c) {
            if (columnWidths[c] == 0) {
                columnWidths[c] = measured[c];
            } else if (measured[c] > 0) {
                // With a gap of 1500, t is 300. A column stored at 2000 and now measured at 2500
                // grows to 2300, and its text gets a factor of 0.92 to fit.
                const double delta = std::clamp(static_cast<double>(measured[c] - columnWidths[c]), -t, t);
                factors[c] = (columnWidths[c] + delta) / measured[c];
                columnWidths[c] = static_cast<int32_t>(columnWidths[c] + delta);
                shift += delta;
            }
        }
        // The average growth comes off the gap, so the gaps and column widths together keep their
        // sum and the columns still end inside the box.
        gap -= shift / columns;
    }
    const double keyStart = gap * sx * 0.365 + graph->frameLineDeviceWidth;
    const double keyEnd = (keyWidth + 0.365 * gap) * sx;
    const double textStart = std::max(keyStart, (keyWidth + 0.665 * gap) * sx);
    if (!drawing) {
        rowHeight = static_cast<int32_t>(lineHeight / sy);
        height = rows * rowHeight + 600;
        int32_t total = 0;
        // Columns not in use measured 0, so all five can be summed.
        for (int32_t w : columnWidths) total += w;
        width = static_cast<int32_t>((keyWidth + gap) * columns) + total;
        // Beside or below the graph's frame and its axis labels.
        int32_t left = 0, right = graph->width, bottom = graph->height;
        // Looks at the entries before the legend's own, so the box does not count itself; emptied
        // entries and those of zero size take no room.
        for (int n = 0; n < kLegendEntry && n < graph->GetChildCount(); ++n)
            if (const GraphObject* child = graph->GetChild(n)) {
                if (child->width == 0 && child->height == 0) continue;
                left = std::min(left, child->x);
                right = std::max(right, child->x + child->width);
                bottom = std::max(bottom, child->y + child->height);
            }
        switch (position) {
        case 3: case 4:
            y = static_cast<int32_t>((graph->height - height) / 2 + 0.35 * rowHeight);
            x = position == 4 ? right + 1296 : left - width - 1296;
            break;
        case 0: case 1: case 2:
            // At least 2304 units under the graph, more when a child reaches further than 1008
            // below it. Code 1 aligns left, 2 right, and 0 centres.
            y = std::max(graph->height + 1008, bottom) + 1296;
            x = position == 1 ? 0 : position == 2 ? graph->width - width : (graph->width - width) / 2;
            break;
        default: break;
        }
        return;
    }
    if (!device->GetDC()) return;
    int32_t absoluteX, absoluteY;
    GetAbsolutePosition(&absoluteX, &absoluteY);
    const int32_t x0Start = static_cast<int32_t>(absoluteX * sx);
    double y0 = absoluteY * sy;
    const double u = graph->GetDeviceUnitsPerPointY();
    const double margin = 2 * u + 1;
    const double rowDevice = std::floor(rowHeight * sy);
    // The box is painted first, or its fill would cover the keys and texts.
    if (set->legendBoxed) {
        const int32_t right = static_cast<int32_t>((absoluteX + width) * sx);
        const int32_t bottom = static_cast<int32_t>(y0 + rows * rowDevice + 2 * margin + 1);
        device->FillRect(Rect{x0Start, static_cast<int32_t>(y0), right, bottom}, set->legendFillColor);
        GraphPen pen(platform::kPenSolid, graph->frameLineDeviceWidth, set->legendFrameColor, device);
        pen.Select(device);
        device->MoveTo(x0Start, static_cast<int32_t>(y0));
        device->LineTo(right, static_cast<int32_t>(y0));
        device->LineTo(right, bottom);
        device->LineTo(x0Start, bottom);
        device->LineTo(x0Start, static_cast<int32_t>(y0));
    }
    if (deviceFont) deviceFont->Select(device);
    y0 += margin;
    const double offset = (rowDevice - lineHeight + 1) / 2;
    double x0 = x0Start;
    for (int k = 0; k < d; ++k) {
        const LegendEntry& entry = entries[static_cast<size_t>(k)];
        const int c = k % columns;
        const GraphElementStyle* style = graph->GetElement(entry.element);
        if (style && entry.lineKey) {
            GraphLine tracer;
            // The key is traced as its series is, so that it shows the same colour and dashes.
            tracer.ConstructForElement(graph, *style, 0x100);
            tracer.pen.Select(device);
            const auto middle = static_cast<int32_t>(y0 + rowDevice * 21 / 40);
            // Without a line, the key is one point at the middle of the key width, which shows the
            // symbol; with bit 0x80 set in both values nothing is traced.
            if (!(style->linePattern & 0x80)) {
                tracer.MoveTo(static_cast<int32_t>(x0 + keyStart), middle);
                tracer.AddPoint(static_cast<int32_t>(x0 + keyEnd), middle, "");
            } else if (!(style->symbol & 0x80)) {
                const auto at = static_cast<int32_t>(x0 + keyStart + keyWidth * sx / 2);
                tracer.MoveTo(at, middle);
                tracer.AddPoint(at, middle, "");
            }
            if (deviceFont) deviceFont->Select(device);
        } else if (style) {
            const auto top = static_cast<int32_t>(y0 + offset + device->internalLeading);
            // The swatch runs from under the internal leading to about the baseline, so it matches
            // the height of the letters rather than the row.
            const auto bottom = static_cast<int32_t>(y0 + offset + lineHeight - device->descent - device->externalLeading + 1);
            device->FillRect(Rect{static_cast<int32_t>(x0 + keyStart), top, static_cast<int32_t>(x0 + keyEnd), bottom},
                             style->fillColor);
        }
        device->SetTextColor(set->legendTextColor);
        // With several columns, a text filling less than 80 percent of its column has room to
        // spare and is drawn unscaled.
        const bool narrow = columns >= 2 && device->TextWidth(entry.text) < 0.8 * columnWidths[c] * sx;
        const double factor = narrow ? 1 : factors[c];
        device->DrawText(entry.text, static_cast<int32_t>(x0 + textStart), static_cast<int32_t>(y0 + offset), 0, 0, factor);
        x0 += (keyWidth + columnWidths[c] + gap) * sx;
        if (c == columns - 1) {
            x0 = x0Start;
            y0 += rowHeight * sy;
        }
    }
}
