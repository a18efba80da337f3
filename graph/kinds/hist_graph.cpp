// The histogram-and-statistics view: the bin rule, the counts, the statistics text and the graph that shows them.
#include "graph/kinds/hist_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/numbers/sorting.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph_object.h"
#include "graph/layers/bar_layer.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"
#include "matrix/functions/sample_moments.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "workfile/pages/workfile.h"

namespace {

// Shows a series as a histogram with a block of statistics beside it. MakeHistogramView finds the
// page's sample and builds a HistGraph, whose constructor gathers the usable values, computes
// their moments, chooses the bins and hands the counts to a bar layer. It also installs a
// UserScaleObject, which later draws the bin edges under the bars, working from the bar centres of
// that layer. Failures travel through the pending error, which MakeHistogramView reads after
// construction to discard the graph.
constexpr int kOptionIndent = 1;
constexpr int kOptionBarSpace = 10;
constexpr int kOptionLegend = 13;

// r x 10^e with e applied as an integer power, dividing for negative e so
// that 0.025 is the double nearest 0.025.
double ScaledByPowerOfTen(double r, int e) { return e < 0 ? r / std::pow(10.0, -e) : r * std::pow(10.0, e); }

std::string Number(double x, double spec) {
    const char* text = FormatNumberText(x, spec, 0);
    return text ? text : "";
}

bool BreaksAfter(char c) { return static_cast<unsigned char>(c) <= 32 || std::strchr("(+-*/<>=", c) != nullptr; }

}  // namespace

// Tries target counts downwards until the rounded bin width gives few enough bins. For 30 values
// from 0 to 10 the first target is 15 and the limit 16; targets 15 to 12 round to width 0.5 and 21
// bins, and 11 rounds to width 1 and 11 bins, which is accepted. The high value must exceed the
// low one, since a zero range would give a zero width.
HistogramBins ChooseHistogramBins(int n, double low, double high) {
    const int k0 = n / 3 + 5;
    const int first = std::min(k0, 40);
    const int limit = static_cast<int>(std::trunc(std::min(1.1 * k0, 40.0)));
    HistogramBins bins;
    for (int c = first; c >= 5 || c == first; --c) {
        double r = (high - low) / c;
        int e = 0;
        while (r > 10) {
            r /= 10;
            ++e;
        }
        while (r > 0 && r < 1) {
            r *= 10;
            --e;
        }
        // The mantissa snaps to 1, 2.5, 5 or 10: 3.2 rounds to 3 and becomes 2.5, 3.6 becomes 5,
        // and 8.6 becomes 1 with the exponent raised.
        r = std::floor(r + 0.5);
        if (r == 2 || r == 3) r = 2.5;
        else if (r >= 4 && r <= 8) r = 5;
        else if (r >= 9) {
            r = 1;
            ++e;
        }
        const double w = ScaledByPowerOfTen(r, e);
        // The small nudge keeps a low value lying on an edge from dropping a whole bin through
        // rounding; if it pushes the start past the low value, the next line steps back.
        double start = std::floor((low + w * 1e-6) / w) * w;
        if (start > low) start -= w;
        // Bins are closed on the left, so a maximum exactly on an edge needs a bin of its own: 0
        // to 10 at width 1 takes 11.
        int count = static_cast<int>(std::trunc((high - start) / w)) + 1;
        if (start + count * w * 0.99999999 < high) ++count;
        bins = {start, w, count};
        // Target 5 is the last one tried, and its bins are kept even above the limit.
        if (count <= limit || c <= 5) break;
    }
    return bins;
}

std::vector<double> CountIntoBins(const std::vector<double>& values, const HistogramBins& bins) {
    std::vector<double> counts(static_cast<size_t>(std::max(bins.count, 0)), 0.0);
    for (double x : values) {
        // The factor lifts quotients that fall a hair short of an edge: 0.3 / 0.1 comes out just
        // under 3 and still counts in bin 3.
        const double at = std::floor((x - bins.start) / bins.width * 1.0000000001);
        // Values outside the bins are dropped, not moved into the end bins.
        if (at >= 0 && at < bins.count) counts[static_cast<size_t>(at)] += 1;
    }
    return counts;
}

std::string HistogramStatisticsText(const std::string& seriesName, const std::string& sampleText,
                                    const SampleMoments& moments) {
    const std::string header = "Series: " + seriesName.substr(0, 24);
    std::string text = header;
    std::string s = "Sample " + sampleText;
    int width = std::max<int>(28, static_cast<int>(header.size()) + 2);
    width = std::max<int>(width, static_cast<int>(s.size()) / 6 + 15);
    // Text that nearly fits is put on one line: the 16 characters of "Sample 1990 2000" turn a
    // width of 28 into 17.
    if (width > static_cast<int>(s.size()) - 3) width = static_cast<int>(s.size()) + 1;
    // The shortened text has 44 characters, so a width of 60 keeps it on one line.
    if (s.size() > 300) {
        s = s.substr(0, 40) + " ...";
        width = 60;
    }
    const int firstWidth = width;
    bool firstLine = true;
    while (!s.empty()) {
        const int length = static_cast<int>(s.size());
        int pos = std::min(width - 1, length);
        // The cut falls in front of the break character, so an operator opens the next line.
        if (pos < length && !BreaksAfter(s[static_cast<size_t>(pos)])) {
            while (pos >= 18 && !BreaksAfter(s[static_cast<size_t>(pos)])) --pos;
            // No break was found from position 18 on, so the line is cut at the full width, or
            // takes the whole rest when that is at most one character longer. The position stays
            // above zero, which guarantees that the loop ends.
            if (pos < 18) pos = length < width + 2 ? length : width;
        }
        pos = std::min(pos, length);
        text += "\r\n";
        if (!firstLine) text += "     ";
        text += s.substr(0, static_cast<size_t>(pos));
        s = TrimmedBlanks(s.substr(static_cast<size_t>(pos)));
        width = firstWidth - 3;
        firstLine = false;
    }
    text += "\r\nObservations " + std::to_string(moments.count);
    text += "\r\n\r\nMean      \t" + Number(moments.mean, -9);
    text += "\r\nMedian  \t" + Number(moments.median, -9);
    text += "\r\nMaximum \t" + Number(moments.maximum, -9);
    text += "\r\nMinimum \t" + Number(moments.minimum, -9);
    // Without a standard deviation the skewness, kurtosis and Jarque-Bera lines are left out as
    // well.
    if (!IsNA(moments.stdDev)) {
        text += "\r\nStd. Dev.  \t" + Number(moments.stdDev, -9);
        text += "\r\nSkewness  \t" + Number(moments.skewness, -9);
        text += "\r\nKurtosis  \t" + Number(moments.kurtosis, -9);
        text += "\r\n\r\nJarque-Bera\t" + Number(moments.jarqueBera, -9);
        text += "\r\nProbability\t" + Number(ChiSquareProb(moments.jarqueBera, 2), 9.6);
        text += "\n";
    }
    return text;
}

// Returns edge indices from 0 to bins, one more than there are bins. With origin 0.5, step 0.5, 10
// bins 20 wide and labels 35 wide, every second edge is labelled, starting at value 1: 1, 3, 5, 7,
// 9.
std::vector<int> LabelledEdges(double origin, double step, int bins, double binWidth, double labelWidth) {
    std::vector<int> edges;
    // Written as a negation so that a NaN step is refused too.
    if (bins < 1 || !(step > 0)) return edges;
    // The fewest bins between labels that leave room for a label and make
    // the label step 1, 2, 2.5 or 5 times a power of ten.
    const auto tidy = [](double value) {
        const double mantissa = value / std::pow(10.0, std::floor(std::log10(value)));
        for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (std::fabs(mantissa - m) < 1e-9 * m) return true;
        return false;
    };
    int k = 1;
    while (k < bins && (k * binWidth < labelWidth || !tidy(k * step))) ++k;
    // The first labelled edge lies at a whole multiple of the label step.
    const double labelStep = k * step;
    int first = 0;
    while (first < k && std::fabs(std::remainder(origin + first * step, labelStep)) > 1e-9 * labelStep) ++first;
    // No edge lies on a multiple of the label step, so labelling starts at the leftmost edge.
    if (first == k) first = 0;
    for (int i = first; i <= bins; i += k) edges.push_back(i);
    return edges;
}

namespace {

std::string EdgeText(double value) {
    char text[32];
    // An edge such as -0.3 + 3 * 0.1 comes out near 5.6e-17 and is printed as 0.
    std::snprintf(text, sizeof text, "%.10g", std::fabs(value) < 1e-12 ? 0.0 : value);
    return text;
}

}  // namespace

void UserScaleObject::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending() || graph->LayerCount() == 0 || bins < 1) return;
    if (graph->GetAttributes()->axes[2].flags & 0x01) return;
    auto* layer = dynamic_cast<BarLayer*>(graph->GetLayer(0));
    if (!layer) return;
    const std::vector<int32_t> centres = layer->CategoryCentres();
    if (centres.empty()) return;
    GraphDevice* device = graph->GetDevice();
    GraphDeviceFont font;
    SelectLabelFont(graph, &font);
    // Bars stand side by side: the edges lie half a bar from the centres.
    const Rect& plot = graph->frameRect;
    // Centres at 100, 140 and 180 give a bin width of 40 and a left edge at 80. A single bar has
    // no spacing to measure, so the frame's width is used.
    const double binWidth = centres.size() > 1 ? (centres.back() - centres.front()) / double(centres.size() - 1)
                                               : plot.right - plot.left;
    const double left = centres.front() - binWidth / 2;
    double widest = 0;
    // Only the two outer labels are measured for the width estimate; two digit widths are added
    // below as a gap.
    for (int i : {0, bins}) widest = std::max<double>(widest, device->TextWidth(EdgeText(origin + i * step)));
    const int32_t tick = static_cast<int32_t>(3 * PixelsPerPointY(graph));
    GraphPen pen(platform::kPenSolid, graph->axisLineDeviceWidth, graph->GetAttributes()->frameColor, device);
    pen.Select(device);
    for (int i : LabelledEdges(origin, step, bins, binWidth, widest + 2 * device->digitWidth)) {
        if (RenderCancelled()) return;
        const int32_t at = static_cast<int32_t>(std::floor(left + i * binWidth));
        device->MoveTo(at, plot.bottom);
        device->LineTo(at, plot.bottom + tick);
        const std::string text = EdgeText(origin + i * step);
        device->TextOut(at - device->TextWidth(text) / 2, plot.bottom + tick + 1, text);
    }
}

HistGraph::HistGraph(series* shown, sample* range) : Graph(kLayerHistogram, 0, nullptr) {
    if (ErrorPending() || !shown || !range) return;
    const std::string name = shown->GetNameText().c_str();
    std::vector<double> values;
    values.reserve(static_cast<size_t>(std::max<long long>(range->last - range->first + 1, 0)));
    for (long long i = range->first; i <= range->last; ++i) {
        if (!range->IsIncluded(i)) continue;
        const double x = shown->Value(static_cast<int>(i));
        if (!IsNA(x)) values.push_back(x);
    }
    // One value has no spread to divide into bins, so at least two are needed.
    if (values.size() < 2) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    SampleMoments moments;
    moments.Clear();
    ColumnMoments(moments, values.data(), static_cast<int>(values.size()));
    if (ErrorPending()) return;
    // Equal extremes stop here because ChooseHistogramBins needs a range above zero.
    if (moments.maximum == moments.minimum) {
        SetError(kErrorZeroVariance);
        return;
    }
    bins = ChooseHistogramBins(static_cast<int>(values.size()), moments.minimum, moments.maximum);
    frequencies = CountIntoBins(values, bins);
    // The median last, selecting in the values themselves: no copy of a
    // long series is made for it.
    moments.median = MedianOfDoubles(static_cast<int>(values.size()), values.data());
    // The column points into the graph's frequencies, not into a local vector that would go when
    // the constructor returns.
    const std::vector<const double*> columns{frequencies.data()};
    if (!AddDataLayers(kLayerHistogram, 0, columns, bins.count, nullptr)) return;
    PrepareLayers();
    if (GraphElementStyle* style = GetElement(0)) style->name = name;
    SetAxisScale(0, 1, 0);
    SetOption(kOptionLegend, 0);
    SetOption(kOptionIndent, 1);
    SetOption(kOptionBarSpace, 0);
    // The bin edges label the bottom axis.
    if (GetChildCount() < kFixedChildCount) SetChildCount(kFixedChildCount);
    // The old occupant of slot 4 is deleted before its pointer is overwritten; an empty slot is
    // fine, as deleting null does nothing.
    delete GetChild(4);
    SetChild(4, new UserScaleObject(this, bins.start, bins.width, bins.count));
    // This must follow the median's assignment, since the text prints it.
    statisticsText = HistogramStatisticsText(name, range->GetText(true).c_str(), moments);
    if (GrTextObject* block = AddText(statisticsText.c_str(), 0, 0)) {
        // A free text right of the graph, its lines left-justified in the
        // graph's text font, the values at tab stops of 6 digit widths.
        block->positionCode = 4;
        block->justification = 0;
        block->autoSize = 0;
        block->format = 6;
        // 72 * 25 is 1800 hundredths of a point, a gap of 18 points or a quarter inch.
        block->x = 72 * 25 + GetSizeCentipoints();
        block->y = 0;
    }
}

viewObject* MakeHistogramView(series* shown) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    auto* graph = new HistGraph(shown, page->pageSample);
    // The constructor cannot return a failure, so the pending error is what tells a finished graph
    // from one to delete. A null series sets no error there and gives an empty graph.
    if (ErrorPending()) {
        delete graph;
        return nullptr;
    }
    return graph;
}
