// Box plots: quantised boxes, the value range they need, and their boxes, notches, whiskers, staples and outliers.
#include "graph/layers/box_plot_layer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/numbers/little_endian.h"
#include "core/numbers/na.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"

namespace {

// Codes from 0 to this number span the layer's data range, so a value fits in 16 bits. For data
// from 0 to 100 the step is about 0.0016276, and the value 50 is stored as code 30719.
constexpr double kQuantisationSteps = 61439;

// This one byte packs four settings: bits 0-1 hold the confidence style, bits 2-3 the width mode,
// bit 4 hides the whiskers and bit 5 hides the staples. A setter must therefore replace its own
// bits and keep the rest.
uint8_t& BoxFlags(GrAttributes* attributes) { return attributes->boxPlotBytes[13]; }

bool WordIs(const char* word, const char* a, const char* b = nullptr) {
    return CompareNoCase(word, a, 16) == 0 || (b && CompareNoCase(word, b, 16) == 0);
}

}  // namespace

// ShownLimit uses this to leave hidden values out of the axis range. A set top bit in byte 6 or 7
// hides the median or the mean; the quartiles cannot be hidden.
int IsBoxPlotValueShown(const GrAttributes& attributes, int k) {
    const auto& bytes = attributes.boxPlotBytes;
    const uint8_t flags = bytes[13];
    switch (k) {
    case kBoxMean: return !(bytes[7] & 0x80);
    case kBoxMedian: return !(bytes[6] & 0x80);
    case kBoxNotchHigh:
    case kBoxNotchLow: return (flags & 0x03) != 0;
    case kBoxLowerQuartile:
    case kBoxUpperQuartile: return 1;
    case kBoxUpperAdjacent:
    // The adjacent values count as hidden only when both bits are set: with 0x10 alone the
    // whiskers are gone, but the staples still mark those values.
    case kBoxLowerAdjacent: return (flags & 0x30) != 0x30;
    default: return 1;
    }
}

// An unknown word sets the current error and returns false before the attributes are touched, so
// the earlier mode stays in force.
bool SetBoxWidthMode(GrAttributes* attributes, const char* word) {
    int mode;
    if (WordIs(word, "FIXED", "F")) mode = 0;
    else if (WordIs(word, "N")) mode = 1;
    else if (WordIs(word, "ROOTN", "R")) mode = 2;
    else {
        SetErrorWithText(kErrorInvalidGraphOption, word, "");
        return false;
    }
    // Clearing bits 2-3 first keeps an old mode from mixing with the new one. Flags 0x12 with
    // ROOTN (mode 2, shifted to 0x08) become 0x1A, leaving style and whisker bits alone.
    BoxFlags(attributes) = static_cast<uint8_t>((BoxFlags(attributes) & ~0x0C) | (mode << 2));
    return true;
}

bool SetBoxConfidenceStyle(GrAttributes* attributes, const char* word) {
    int style;
    if (WordIs(word, "NONE")) style = 0;
    else if (WordIs(word, "SHADE", "SH")) style = 1;
    else if (WordIs(word, "NOTCH")) style = 2;
    else {
        SetErrorWithText(kErrorInvalidGraphOption, word, "");
        return false;
    }
    // The style sits in the lowest two bits unshifted, and Draw compares it directly: 1 shades a
    // band between the notch ends, 2 cuts notches into the box.
    BoxFlags(attributes) = static_cast<uint8_t>((BoxFlags(attributes) & ~0x03) | style);
    return true;
}

// Works in passes over the list: first the full and inner ranges, then the step derived from them,
// and only then the codes, because quantising needs the final range. With an error already pending
// the old boxes stay as they are.
void BoxPlotLayer::SetBoxStatistics(const std::vector<BPStruct>& list) {
    if (ErrorPending()) return;
    boxes.clear();
    boxLabels.clear();
    // The data range: every minimum and maximum, widened by the notch ends.
    double low = 1e300, high = -1e300;
    for (const BPStruct& box : list) {
        for (double v : {box.minimum, box.maximum})
            if (!IsNA(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    }
    // A notch end can lie beyond the smallest or largest value. Without this widening, quantising
    // would clamp it to the end of the range and draw the notch too short.
    for (const BPStruct& box : list) {
        if (!IsNA(box.upperNotch) && box.upperNotch > high) high = box.upperNotch;
        if (!IsNA(box.lowerNotch) && box.lowerNotch < low) low = box.lowerNotch;
    }
    // The starting limits are still crossed when the list is empty or its values are NA. The range
    // 0 to 1 then gives the axis and the step something finite to work with.
    if (low > high) {
        low = 0;
        high = 1;
    }
    dataMinimum = low;
    dataMaximum = high;
    // The inner range covers the lowest and highest shown values and serves as the axis limit when
    // near outliers are drawn but far ones are not. If none of these values is known, it falls
    // back to the full range.
    double innerLow = 1e300, innerHigh = -1e300;
    for (const BPStruct& box : list) {
        for (double v : {box.lowestShown, box.highestShown})
            if (!IsNA(v)) {
                innerLow = std::min(innerLow, v);
                innerHigh = std::max(innerHigh, v);
            }
    }
    innerMinimum = innerLow <= innerHigh ? innerLow : dataMinimum;
    innerMaximum = innerLow <= innerHigh ? innerHigh : dataMaximum;
    // Code 0 stands for the data minimum, so a code q converts back as origin + q * step, at most
    // about one step below the value it came from.
    origin = dataMinimum;
    step = (dataMaximum - dataMinimum) / kQuantisationSteps;
    // All values equal: the step is 0 and every value quantises to 0.
    const auto quantise = [&](double x) -> uint16_t {
        // NA has a code of its own, which the drawing and range code test for before treating a
        // code as a number.
        if (IsNA(x)) return kBoxCodeNA;
        if (!(step > 0)) return 0;
        // The clamp keeps an outlier outside the range within the valid codes; converting an
        // out-of-range double to 16 bits would be undefined.
        return static_cast<uint16_t>(std::clamp(std::floor((x - origin) / step), 0.0, kQuantisationSteps));
    };
    for (const BPStruct& box : list) {
        BPelement element;
        // The order must agree with the kBox constants, since the other methods index this array
        // by them.
        element.values = {quantise(box.mean),          quantise(box.median),        quantise(box.upperNotch),
                          quantise(box.lowerNotch),    quantise(box.firstQuartile), quantise(box.thirdQuartile),
                          quantise(box.upperAdjacent), quantise(box.lowerAdjacent)};
        element.count = box.count;
        for (double v : box.nearOutliers) element.nearOutliers.push_back(quantise(v));
        for (double v : box.farOutliers) element.farOutliers.push_back(quantise(v));
        boxes.push_back(std::move(element));
        boxLabels.push_back(box.label);
    }
    // Each box counts as one observation of the sample, and all of them start out included.
    sample.included.assign(boxes.size(), 1);
    // One series entry carries the layer's axis; its values are the medians.
    std::vector<double> medians;
    for (const BPStruct& box : list) medians.push_back(box.median);
    series.clear();
    AddSeries(medians.data());
    displayCount = 1;
}

// A layer of another kind leaves this one unchanged. The device step and device origin are not
// copied, because UpdateTransform derives them from the scale of the layer being drawn.
void BoxPlotLayer::CopyKindFrom(const GraphLayer& other) {
    const auto* from = dynamic_cast<const BoxPlotLayer*>(&other);
    if (!from) return;
    boxes = from->boxes;
    boxLabels = from->boxLabels;
    dataMinimum = from->dataMinimum;
    dataMaximum = from->dataMaximum;
    innerMinimum = from->innerMinimum;
    innerMaximum = from->innerMaximum;
    origin = from->origin;
    step = from->step;
}

namespace {

// Copying the bytes moves the exact bit pattern into an integer without breaking the aliasing
// rules, so NA and other special values survive storing; GetDouble reverses it.
void PutDouble(std::vector<unsigned char>& out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutUint64(out, bits);
}

double GetDouble(const unsigned char* p) {
    const uint64_t bits = GetUint64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Positions of the stored values in a box's nine: mean, median, quartiles,
// adjacent values, count, notch ends.
constexpr int kStoredOrder[9] = {kBoxMean, kBoxMedian, kBoxLowerQuartile, kBoxUpperQuartile, kBoxUpperAdjacent,
                                 kBoxLowerAdjacent, 8, kBoxNotchHigh, kBoxNotchLow};

}  // namespace

// The record is a box count, four range doubles, one zero byte and four transform doubles, 69
// bytes in all, followed by the boxes. A box takes 30 bytes plus 2 per outlier, so one with two
// near and one far outlier takes 36. LoadBoxData relies on exactly this layout.
void BoxPlotLayer::StoreBoxData() {
    std::vector<unsigned char> out;
    PutUint32(out, static_cast<uint32_t>(boxes.size()));
    for (double v : {dataMaximum, dataMinimum, innerMaximum, innerMinimum}) PutDouble(out, v);
    // This byte separates the range from the transform; the loader steps over it, so dropping it
    // would shift all later fields.
    out.push_back(0);
    for (double v : {origin, step, deviceStep, deviceOrigin}) PutDouble(out, v);
    for (const BPelement& box : boxes) {
        PutUint32(out, static_cast<uint32_t>(box.nearOutliers.size()));
        PutUint32(out, static_cast<uint32_t>(box.farOutliers.size()));
        // Slot 8 holds only the low 16 bits of the count, so 70000 is written there as 4464. The
        // full count follows in four bytes, and that is the one read back.
        for (int k : kStoredOrder)
            PutUint16(out, k == 8 ? static_cast<uint16_t>(box.count & 0xFFFF) : box.values[static_cast<size_t>(k)]);
        PutUint32(out, static_cast<uint32_t>(box.count));
        for (uint16_t q : box.nearOutliers) PutUint16(out, q);
        for (uint16_t q : box.farOutliers) PutUint16(out, q);
    }
    boxPlotData = std::move(out);
    recordType = 81;
}

// An empty record is valid and gives a layer without boxes. A record that ends too early sets the
// error, drops the boxes read so far and returns false.
bool BoxPlotLayer::LoadBoxData() {
    boxes.clear();
    const std::vector<unsigned char>& in = boxPlotData;
    size_t at = 0;
    // The position moves forward only over bytes already checked, so it cannot pass the end and
    // the unsigned subtraction cannot wrap. Any new field needs its own check to keep this true.
    const auto has = [&](size_t n) { return in.size() - at >= n; };
    const auto fail = [&]() {
        boxes.clear();
        SetErrorWithText(kErrorFileRead, "", "- a box-plot record is damaged");
        return false;
    };
    if (in.empty()) return true;
    if (!has(4 + 64 + 1)) return fail();
    const uint32_t count = GetUint32(&in[at]);
    at += 4;
    double header[8];
    for (int k = 0; k < 8; ++k) {
        // Steps over the single byte between the fourth and fifth doubles.
        if (k == 4) ++at;
        header[k] = GetDouble(&in[at]);
        at += 8;
    }
    dataMaximum = header[0];
    dataMinimum = header[1];
    innerMaximum = header[2];
    innerMinimum = header[3];
    // The last two header doubles, the device step and origin, are read but not kept: they belong
    // to the scale at the time of storing, and UpdateTransform works them out anew.
    origin = header[4];
    step = header[5];
    for (uint32_t b = 0; b < count; ++b) {
        if (!has(8 + 18 + 4)) return fail();
        // The lengths are read as signed so that a value with its top bit set shows up as
        // negative. The boxes before it are then kept and loading still succeeds.
        const int32_t nearCount = static_cast<int32_t>(GetUint32(&in[at]));
        const int32_t farCount = static_cast<int32_t>(GetUint32(&in[at + 4]));
        at += 8;
        // A negative length ends the boxes.
        if (nearCount < 0 || farCount < 0) break;
        BPelement box;
        for (int k : kStoredOrder) {
            // The 16-bit count in slot 8 is skipped but its two bytes are still consumed; the full
            // count comes after the nine slots.
            if (k != 8) box.values[static_cast<size_t>(k)] = GetUint16(&in[at]);
            at += 2;
        }
        box.count = static_cast<int32_t>(GetUint32(&in[at]));
        at += 4;
        // Both lengths are widened before the addition, since two large 32-bit lengths would
        // overflow. Checking the total first means a false length fails here instead of reading
        // past the record.
        if (!has(2 * (static_cast<size_t>(nearCount) + static_cast<size_t>(farCount)))) return fail();
        for (int32_t k = 0; k < nearCount; ++k, at += 2) box.nearOutliers.push_back(GetUint16(&in[at]));
        for (int32_t k = 0; k < farCount; ++k, at += 2) box.farOutliers.push_back(GetUint16(&in[at]));
        boxes.push_back(std::move(box));
    }
    sample.included.assign(boxes.size(), 1);
    return true;
}

// Picks the tightest range that holds what is drawn, in falling order: far outliers need the full
// data range, near outliers the inner range, otherwise the box values that are shown decide. If
// nothing qualifies, the full data range is used.
double BoxPlotLayer::ShownLimit(bool maximum) const {
    const GrAttributes& attributes = *graph->GetAttributes();
    const auto& bytes = attributes.boxPlotBytes;
    const auto any = [&](bool far) {
        for (const BPelement& box : boxes)
            if (!(far ? box.farOutliers : box.nearOutliers).empty()) return true;
        return false;
    };
    // A set top bit hides the outlier symbol, and hidden outliers do not stretch the axis. The
    // range is also left tight when the symbols are on but no box has such outliers.
    if (!(bytes[9] & 0x80) && any(true)) return maximum ? dataMaximum : dataMinimum;
    if (!(bytes[8] & 0x80) && any(false)) return maximum ? innerMaximum : innerMinimum;
    double low = 1e300, high = -1e300;
    for (int k = 7; k >= 0; --k) {
        if (!IsBoxPlotValueShown(attributes, k)) continue;
        for (const BPelement& box : boxes) {
            const uint16_t q = box.values[static_cast<size_t>(k)];
            // Taken as a number, the NA code would convert to a meaningless value and distort the
            // limits.
            if (q == kBoxCodeNA) continue;
            low = std::min(low, Dequantise(q));
            high = std::max(high, Dequantise(q));
        }
    }
    if (low <= high) return maximum ? high : low;
    return maximum ? dataMaximum : dataMinimum;
}

void BoxPlotLayer::UpdateAxisRange(int axis, double* low, double* high, int* allInteger) const {
    *allInteger = 0;
    // The range is only ever widened, so other layers on the same axis keep their room. The
    // integer flag has been cleared by now, even for an axis this layer does not use.
    if (boxes.empty() || SeriesAxis(this, 0) != axis) return;
    *low = std::min(*low, ShownLimit(false));
    *high = std::max(*high, ShownLimit(true));
}

// Folds code to value and value to coordinate into one linear step. With origin 10, step 0.5,
// slope -2 and offset 300, the device step is -1 and the device origin 280, so code 4 (value 12)
// lands on 276. Must run before ToDevice or GetPairCoords, and again whenever the scale changes.
void BoxPlotLayer::UpdateTransform() {
    valueScale = SeriesScale(this, 0);
    if (!valueScale) return;
    deviceStep = step * valueScale->slope;
    deviceOrigin = origin * valueScale->slope + valueScale->offset;
    // With equal values the codes are 0, so the coordinate is the device origin whatever the step;
    // this only keeps the step from being zero.
    if (deviceStep == 0) deviceStep = -1;
}

int32_t BoxPlotLayer::ToDevice(uint16_t q) const {
    if (q == kBoxCodeNA || !valueScale) return OffScaleCoord;
    // On a log scale equal code steps are not equal distances, so the code goes back to a value
    // and through the scale itself.
    if (valueScale->isLog) return valueScale->ValueToCoord(Dequantise(q));
    // Adding a half before truncating rounds a non-negative coordinate to the nearest pixel.
    return static_cast<int32_t>(std::trunc(q * deviceStep + deviceOrigin + 0.5));
}

// Converts two related values together so that rounding cannot separate them. Either result is
// OffScaleCoord when its value is NA, and both are for a bad box index or a missing scale.
void BoxPlotLayer::GetPairCoords(int box, int k, int32_t* first, int32_t* second) const {
    *first = *second = OffScaleCoord;
    if (box < 0 || box >= BoxCount() || !valueScale) return;
    const BPelement& element = boxes[static_cast<size_t>(box)];
    // Each quartile is paired with the adjacent value on its side. Any other k gets the lower
    // notch end as partner, so the notch pair is asked for with kBoxNotchHigh.
    const int other = k == kBoxLowerQuartile ? kBoxLowerAdjacent : (k == kBoxUpperQuartile ? kBoxUpperAdjacent : kBoxNotchLow);
    const uint16_t a = element.values[static_cast<size_t>(k)], b = element.values[static_cast<size_t>(other)];
    if (valueScale->isLog) {
        *first = ToDevice(a);
        *second = ToDevice(b);
        return;
    }
    const double c1 = a * deviceStep + deviceOrigin, c2 = b * deviceStep + deviceOrigin;
    // Values less than half a pixel apart share one pixel. For 100.3 and 100.6, separate rounding
    // would give 100 and 101, a false gap; together they both give 100.
    if (a != kBoxCodeNA && b != kBoxCodeNA && std::abs(c1 - c2) < 0.5) {
        *first = *second = static_cast<int32_t>(std::trunc((c1 + c2 + 1) * 0.5));
        return;
    }
    if (a != kBoxCodeNA) *first = static_cast<int32_t>(std::trunc(c1 + 0.5));
    if (b != kBoxCodeNA) *second = static_cast<int32_t>(std::trunc(c2 + 0.5));
}

namespace {

// Line painters of the box-plot settings; width codes beyond the line widths count as the widest.
void MakePen(GraphLine* painter, GraphDevice* device, uint32_t colour, int widthCode, int pattern, int symbol, int size,
             int penStyle, int rotated) {
    painter->ConstructOnDevice(device, colour, GetLineWidthPoints(std::min(widthCode, 15)), pattern, symbol, size, penStyle);
    // With the axes exchanged here, Draw can pass observation positions as x and values as y in
    // both orientations. The symbols need the same switch as the lines.
    painter->swapXY = rotated;
    painter->symbols.swapXY = rotated;
}

void Segment(GraphLine* painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The painters share one device, so another pen may have been selected since this one was last
    // used.
    painter->pen.Select(painter->device);
    painter->MoveTo(x0, y0);
    painter->LineTo(x1, y1);
}

}  // namespace

// Steps along the plot exactly as Draw does: the margin, then a gap g and a width w per box. With
// left 50, margin 10, g 5 and w 21 the centres are 75 and 101. The two walks must stay in step, or
// labels drift away from their boxes.
std::vector<int32_t> BoxPlotLayer::BoxCentres() {
    int slots = 0, observations = 0, margin = 0;
    double w = 0, g = 0;
    graph->ComputeBarLayout(&slots, &observations, &w, &g, &margin, this);
    const Rect plot = ExchangedPlot(graph, graph->IsRotated());
    std::vector<int32_t> centres;
    double position = plot.left + margin;
    for (int i = 0; i < BoxCount(); ++i) {
        position += g;
        centres.push_back(static_cast<int32_t>(std::floor(position + (w - 1) * 0.5)));
        position += w;
    }
    return centres;
}

void BoxPlotLayer::AssignAxes() {
    GraphLayer::AssignAxes();
    constexpr int kObservationAxisEntry = 4;
    // Only the first layer supplies box labels, and a single box gets none, so in those cases the
    // ordinary axis entry stays.
    if (index != 0 || BoxCount() < 2) return;
    if (graph->GetChildCount() < kFixedChildCount) graph->SetChildCount(kFixedChildCount);
    GraphObject* old = graph->GetChild(kObservationAxisEntry);
    // An existing label axis is kept, which makes repeated calls harmless.
    if (old && dynamic_cast<BoxLabelAxis*>(old)) return;
    graph->SetChild(kObservationAxisEntry, new BoxLabelAxis(graph));
    // The old entry is deleted after the slot holds the new one, so the graph does not point at a
    // freed object in between. An empty slot is fine, as deleting null does nothing.
    delete old;
}

void SelectLabelFont(Graph* graph, GraphDeviceFont* font) {
    const GraphAxisAttributes& record = graph->GetAttributes()->axes[2];
    // The stored height is in hundredths of a point and may be negative; zero means the default of
    // 10 points. A stored -1200 gives 12 points.
    const double points = record.labelFont.height != 0 ? std::abs(record.labelFont.height) / 100.0 : 10.0;
    platform::FontSpec spec;
    spec.height = -std::max(1, static_cast<int>(std::lround(points * 100 * graph->verticalScale)));
    font->Create(spec, record.textColor, graph->GetDevice());
    // Measure and Draw read the line height and digit width from the device right after this call,
    // so the metrics are taken with the new font in place.
    graph->GetDevice()->MeasureFontMetrics();
}

namespace {

// The gap between the frame and the labels of a horizontal box plot.
int32_t SideLabelGap(Graph* graph) { return static_cast<int32_t>(3 * PixelsPerPointX(graph)); }

}  // namespace

// Uses the same font and gaps as Draw, so the room reserved matches what is drawn. Text is
// measured in device pixels and divided by the scale to give graph units.
void BoxLabelAxis::Measure() {
    Graph* graph = GetParentGraph();
    if (!graph) return;
    GraphDeviceFont font;
    SelectLabelFont(graph, &font);
    // A scale that is not yet positive counts as 1, which avoids dividing by zero.
    const double sx = graph->horizontalScale > 0 ? graph->horizontalScale : 1;
    const double sy = graph->verticalScale > 0 ? graph->verticalScale : 1;
    if (graph->IsRotated()) {
        // Boxes laid out down the plot: their labels stand left of the
        // frame, as wide as the widest of them.
        int32_t widest = 0, widestGroup = 0;
        if (graph->LayerCount() > 0)
            if (const std::vector<std::string>* labels = graph->GetLayer(0)->CategoryLabels())
                for (const std::string& text : *labels) widest = std::max(widest, graph->GetDevice()->TextWidth(text));
        // The labels of groups of categories stand in a column of their own further left.
        for (const std::string& text : graph->GetObsGroupLabels().labels)
            widestGroup = std::max(widestGroup, graph->GetDevice()->TextWidth(text));
        int32_t across = widest > 0 ? widest + SideLabelGap(graph) : 0;
        if (widestGroup > 0) across += widestGroup + SideLabelGap(graph);
        // The area ends at the graph's left edge. If 130 pixels are needed at a scale of 2, x is
        // -66 and the width 66; the extra unit makes up for truncation.
        x = -static_cast<int32_t>(across / sx) - 1;
        y = 0;
        width = static_cast<int32_t>(across / sx) + 1;
        height = graph->height;
        return;
    }
    x = 0;
    y = graph->height;
    width = graph->width;
    // A second row holds the labels of the groups of categories, if any.
    const int rows = graph->GetObsGroupLabels().empty() ? 1 : 2;
    // With 1.5 pixels per point, a line height of 16, two rows and a scale of 1, this is 36.5
    // truncated to 36, plus 1: 37.
    height = static_cast<int32_t>((3 * PixelsPerPointY(graph) + rows * graph->GetDevice()->lineHeight) / sy) + 1;
}

void BoxLabelAxis::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending() || graph->LayerCount() == 0) return;
    GraphLayer* layer = graph->GetLayer(0);
    const std::vector<std::string>* labels = layer->CategoryLabels();
    // Bit 0 of the axis flags turns the labels off; which axis record is asked depends on the
    // orientation.
    if (!labels || (graph->GetAttributes()->axes[graph->IsRotated() ? 0 : 2].flags & 0x01)) return;
    GraphDevice* device = graph->GetDevice();
    GraphDeviceFont font;
    SelectLabelFont(graph, &font);
    const std::vector<int32_t> centres = layer->CategoryCentres();
    if (graph->IsRotated()) {
        // Each label right-aligned beside the frame at its box's height; a
        // label that would run into the one above it is left out.
        const int32_t right = graph->frameRect.left - SideLabelGap(graph);
        const int32_t lineHeight = device->lineHeight;
        int32_t previousBottom = INT32_MIN;
        for (size_t i = 0; i < centres.size() && i < labels->size(); ++i) {
            // Cancellation is checked at the first label and then once per 502, which keeps the
            // cost of the check low.
            if (i % 502 == 0 && RenderCancelled()) return;
            const std::string& text = (*labels)[i];
            if (text.empty()) continue;
            const int32_t top = centres[i] - lineHeight / 2;
            // Relies on the centres running down the plot. With a line height of 16 and centres
            // 100, 110 and 120, the first label ends at 108, the second would start at 102 and is
            // dropped, and the third starts at 112 and is drawn.
            if (top < previousBottom) continue;
            device->TextOut(right - device->TextWidth(text), top, text);
            previousBottom = top + lineHeight;
        }
        // Each group label right-aligned left of its categories' labels, at the middle of their heights.
        const ObsGrpLabel& groups = graph->GetObsGroupLabels();
        if (groups.empty()) return;
        int32_t widest = 0;
        // The widest label is taken over all labels, including dropped ones, as in Measure, so the
        // group column lands in the space set aside for it.
        for (const std::string& text : *labels) widest = std::max(widest, device->TextWidth(text));
        const int32_t groupRight = right - widest - SideLabelGap(graph);
        int first = 0;
        previousBottom = INT32_MIN;
        for (size_t g = 0; g < groups.labels.size() && g < groups.lastObservation.size(); ++g) {
            // Each group is stored by the index of its last observation: ends of 2 and 4 mean
            // boxes 0-2 and 3-4. An end past the last box is cut back to it.
            const int last = std::min(groups.lastObservation[g], static_cast<int>(centres.size()) - 1);
            if (first > last) break;
            const std::string& text = groups.labels[g];
            const int32_t top = (centres[static_cast<size_t>(first)] + centres[static_cast<size_t>(last)]) / 2 - lineHeight / 2;
            if (!text.empty() && top >= previousBottom) {
                device->TextOut(groupRight - device->TextWidth(text), top, text);
                previousBottom = top + lineHeight;
            }
            // Moves on even when the label was left out, so the next group still starts at its own
            // first box.
            first = last + 1;
        }
        return;
    }
    // The labels start 1.5 points below the frame, half of the 3 points that Measure reserves.
    const int32_t top = graph->frameRect.bottom + 1 + static_cast<int32_t>(1.5 * PixelsPerPointY(graph));
    // A label that would run into the one before it is left out.
    int32_t previousRight = INT32_MIN;
    for (size_t i = 0; i < centres.size() && i < labels->size(); ++i) {
        if (i % 502 == 0 && RenderCancelled()) return;
        const std::string& text = (*labels)[i];
        if (text.empty()) continue;
        const int32_t textWidth = device->TextWidth(text);
        const int32_t left = centres[i] - textWidth / 2;
        if (left <= previousRight) continue;
        device->TextOut(left, top, text);
        // One digit width is added so that neighbouring labels keep a visible space.
        previousRight = left + textWidth + device->digitWidth;
    }
    // Each group label is centred under the categories of its group.
    const ObsGrpLabel& groups = graph->GetObsGroupLabels();
    // The group row lies one line lower, in the second row that Measure allows for when there are
    // groups.
    const int32_t groupTop = top + device->lineHeight;
    int first = 0;
    previousRight = INT32_MIN;
    for (size_t g = 0; g < groups.labels.size() && g < groups.lastObservation.size(); ++g) {
        const int last = std::min(groups.lastObservation[g], static_cast<int>(centres.size()) - 1);
        if (first > last) break;
        const std::string& text = groups.labels[g];
        const int32_t textWidth = device->TextWidth(text);
        const int32_t left = (centres[static_cast<size_t>(first)] + centres[static_cast<size_t>(last)]) / 2 - textWidth / 2;
        if (!text.empty() && left > previousRight) {
            device->TextOut(left, groupTop, text);
            previousRight = left + textWidth + device->digitWidth;
        }
        first = last + 1;
    }
}

// For a slot 40 wide, a count of 25 against a largest of 100 gives a width of 10 in mode 1 and 20
// in mode 2. Negative counts give width 0, and without any positive count the full slot is used.
double BoxWidth(int mode, double slotWidth, double count, double largest) {
    if (mode == 0 || !(largest > 0)) return slotWidth;
    const double share = std::max(0.0, count) / largest;
    return mode == 1 ? slotWidth * share : slotWidth * std::sqrt(share);
}

// Paints each box from back to front: white interior, shaded band, median, mean, whiskers and
// staples, outline, then outliers. Later parts cover earlier ones, so moving the interior fill
// down would wipe out the lines.
void BoxPlotLayer::Draw() {
    if (GetTypePair().flags & (kLayerFlagNotDrawn | 0xF)) return;
    if (ErrorPending() || RenderCancelled() || boxes.empty()) return;
    UpdateTransform();
    if (!valueScale) return;
    GraphDevice* device = graph->GetDevice();
    GrAttributes* attributes = graph->GetAttributes();
    const auto& bytes = attributes->boxPlotBytes;
    const auto& colours = attributes->boxPlotColors;
    const uint8_t flags = bytes[13];
    const int confidence = flags & 0x03;
    const int widthMode = (flags >> 2) & 0x03;
    const bool whiskers = !(flags & 0x10), staples = !(flags & 0x20);
    int slots = 0, observations = 0, margin = 0;
    double w = 0, g = 0;
    graph->ComputeBarLayout(&slots, &observations, &w, &g, &margin, this);
    const int rotated = graph->IsRotated();
    const Rect plot = ExchangedPlot(graph, rotated);
    const int n = BoxCount();
    // The background mode belongs to the shared device, so the previous one is kept here and put
    // back after the last box.
    const int previousMode = device->SetBkMode(platform::kBkOpaque);

    GraphLine boxPen, notchPen, medianPen, nearPen, farPen, meanPen;
    // Above 10 boxes, symbols shrink by one size to suit the narrower slots, but not below 0.
    const int shrink = n > 10 ? 1 : 0;
    MakePen(&boxPen, device, colours[0], bytes[0], bytes[5] & 0x7F, 0x80, 2, platform::kPenEndCapSquare, rotated);
    MakePen(&notchPen, device, colours[0], bytes[0], bytes[5] & 0x7F, 0x80, 2, 0, rotated);
    MakePen(&medianPen, device, colours[1], bytes[1], bytes[6] & 0x7F, 0x80, 2, platform::kPenEndCapFlat, rotated);
    MakePen(&meanPen, device, colours[2], bytes[2], 0x80, bytes[7] & 0x7F, std::max(0, bytes[10] - shrink),
            platform::kPenEndCapFlat, rotated);
    MakePen(&nearPen, device, colours[3], bytes[3], 0x80, bytes[8] & 0x7F, std::max(0, bytes[11] - shrink),
            platform::kPenEndCapFlat, rotated);
    MakePen(&farPen, device, colours[4], bytes[4], 0x80, bytes[9] & 0x7F, std::max(0, bytes[12] - shrink),
            platform::kPenEndCapFlat, rotated);
    const bool medianShown = !(bytes[6] & 0x80), meanShown = !(bytes[7] & 0x80);
    const bool nearShown = !(bytes[8] & 0x80), farShown = !(bytes[9] & 0x80);

    GraphBar band, white;
    GraphPen bandPen;
    if (confidence == 1) {
        const uint32_t tint = LightenColor(colours[0], 0.75);
        band.Init(device, tint, 0, 0, 1);
        band.swapXY = rotated;
        bandPen.Create(platform::kPenSolid, 1, tint, device);
    }
    white.Init(device, 0xFFFFFF, 0, 0, 1);
    white.swapXY = rotated;

    // Width modes scale each box by its count against the largest count; counts are
    // kept whole (not in 16 bits), and a layer without counts keeps the slot width.
    double smallest = 0, largest = 0;
    for (const BPelement& box : boxes) {
        if (box.count == 0) continue;
        // Zero marks that no count has been seen yet, which works because boxes with a zero count
        // are skipped.
        smallest = smallest == 0 ? box.count : std::min<double>(smallest, box.count);
        largest = std::max<double>(largest, box.count);
    }
    // One notch depth serves all boxes, scaled to the narrowest so that its median line keeps half
    // its width. With w 40 and counts 25 and 100 in mode 1 the depth is 2.5, and the box 10 wide
    // has a median line of 5.
    double notchDepth = w * 0.25;
    if (widthMode != 0 && largest > 0) notchDepth *= widthMode == 1 ? smallest / largest : std::sqrt(smallest / largest);

    const double boxLinePoints = GetLineWidthPoints(std::min<int>(bytes[0], 15));
    double position = plot.left + margin;
    for (int i = 0; i < n; ++i) {
        // Leaves the loop rather than the method, so the device state is still restored below.
        if (RenderCancelled()) break;
        const BPelement& box = boxes[static_cast<size_t>(i)];
        int32_t q1, lowAdj, q3, highAdj, notchHigh, notchLow;
        GetPairCoords(i, kBoxLowerQuartile, &q1, &lowAdj);
        GetPairCoords(i, kBoxUpperQuartile, &q3, &highAdj);
        GetPairCoords(i, kBoxNotchHigh, &notchHigh, &notchLow);
        const int32_t median = ToDevice(box.values[kBoxMedian]);
        const int32_t mean = ToDevice(box.values[kBoxMean]);
        const auto has = [](int32_t c) { return c != OffScaleCoord; };
        position += g;
        const int32_t centre = static_cast<int32_t>(std::floor(position + (w - 1) * 0.5));
        const double u = BoxWidth(widthMode, w, box.count, largest);
        // Staples are a third of the box width, but at least three line widths so they stay
        // visible, and no wider than the box.
        double s = std::max(3 * boxLinePoints * PixelsPerPointX(graph), u / 3);
        if (s >= u) s = u;
        const int32_t halfStaple = static_cast<int32_t>(std::trunc(s)) / 2;
        const int32_t left = static_cast<int32_t>(std::trunc(centre - u / 2));
        const int32_t right = static_cast<int32_t>(std::trunc(centre + u / 2));
        double t = u;
        // The median line is shortened only when there is a notch to meet; otherwise it spans the
        // whole box.
        if (confidence == 2 && (has(notchHigh) || has(notchLow)) && has(median)) t = u - 2 * notchDepth;
        const int32_t medianLeft = static_cast<int32_t>(std::trunc(centre - t / 2));
        const int32_t medianRight = static_cast<int32_t>(std::trunc(centre + t / 2));
        position += w;
        // A box without observations draws nothing, but its position has already been counted, so
        // the boxes after it stay above their labels.
        if (box.count == 0) continue;

        // Interior: white, notched or plain.
        if (confidence == 2) {
            // Each half of a notched box is filled on its own, so a missing notch end or quartile
            // on one side does not stop the other.
            if (has(q3) && has(notchHigh) && has(median)) {
                Point upper[6] = {{medianLeft, median}, {left, notchHigh}, {left, q3}, {right, q3}, {right, notchHigh}, {medianRight, median}};
                white.FillPolygon(upper, 6);
            }
            if (has(q1) && has(notchLow) && has(median)) {
                Point lower[6] = {{medianLeft, median}, {left, notchLow}, {left, q1}, {right, q1}, {right, notchLow}, {medianRight, median}};
                white.FillPolygon(lower, 6);
            }
        } else if (has(q1) && has(q3)) {
            const int32_t a = std::min(q1, q3), b = std::max(q1, q3);
            // This call goes straight to the device, without a painter to exchange the axes, so
            // the rotated case swaps them by hand. The added 1 takes in the last pixel row and
            // column.
            const Rect r = rotated ? Rect{a, left, b + 1, right + 1} : Rect{left, a, right + 1, b + 1};
            device->EraseRect(r);
        }
        if (confidence == 1) {
            // The band normally joins the two notch ends; if one of them is NA, it runs from the
            // median to the other.
            int32_t from = OffScaleCoord, to = OffScaleCoord;
            if (has(notchLow) && has(notchHigh)) {
                from = notchLow;
                to = notchHigh;
            } else if (has(notchHigh) && has(median)) {
                from = median;
                to = notchHigh;
            } else if (has(notchLow) && has(median)) {
                from = notchLow;
                to = median;
            }
            if (has(from) && from >= 0) {
                bandPen.Select(device);
                band.FillRect(medianLeft, std::min(from, to), medianRight + 1, std::max(from, to) + 1);
            }
        }
        // A missing notch end falls back to the quartile, so the slanted line below runs from the
        // median to the corner of the box. This has to follow the fill and the band, which need to
        // know whether the real ends exist.
        if (confidence != 2 || !has(notchHigh)) notchHigh = q3;
        if (confidence != 2 || !has(notchLow)) notchLow = q1;
        if (has(median) && medianShown) Segment(&medianPen, medianLeft, median, medianRight + 1, median);
        if (has(mean) && meanShown) {
            meanPen.symbols.Draw(centre, mean, 1, "");
        }
        // The staple does not depend on the whisker: it is drawn at the adjacent value even when
        // whiskers are off or the quartile is missing.
        const auto whisker = [&](int32_t quartile, int32_t adjacent) {
            if (!has(adjacent)) return;
            if (has(quartile) && whiskers)
                Segment(&boxPen, centre, std::min(quartile, adjacent), centre, std::max(quartile, adjacent) + 1);
            if (staples) Segment(&boxPen, centre - halfStaple, adjacent, centre + halfStaple + 1, adjacent);
        };
        whisker(q3, highAdj);
        whisker(q1, lowAdj);
        // Restarting the patterns here makes dashes in each outline begin at the same point,
        // whatever the whiskers used up.
        boxPen.RestartPattern();
        notchPen.RestartPattern();
        if (confidence == 2) {
            if (has(q3)) {
                if (has(q1) && has(notchHigh)) {
                    Segment(&notchPen, left, std::min(notchHigh, q3), left, std::max(notchHigh, q3) + 1);
                    Segment(&notchPen, right, std::min(notchHigh, q3), right, std::max(notchHigh, q3) + 1);
                }
                Segment(&boxPen, left, q3, right + 1, q3);
            }
            if (has(q1)) {
                if (has(q3) && has(notchLow)) {
                    Segment(&notchPen, left, std::min(notchLow, q1), left, std::max(notchLow, q1) + 1);
                    Segment(&notchPen, right, std::min(notchLow, q1), right, std::max(notchLow, q1) + 1);
                }
                Segment(&boxPen, left, q1, right + 1, q1);
            }
            if (has(median) && has(notchLow) && has(notchHigh)) {
                // Each side is one continuous path from the lower notch end through the median to
                // the upper one, so the two slants meet at the end of the median line.
                notchPen.pen.Select(device);
                notchPen.MoveTo(left, notchLow);
                notchPen.LineTo(medianLeft, median);
                notchPen.LineTo(left, notchHigh);
                notchPen.MoveTo(right, notchLow);
                notchPen.LineTo(medianRight, median);
                notchPen.LineTo(right, notchHigh);
            }
        } else if (has(q1) && has(q3)) {
            const int32_t a = std::min(q1, q3), b = std::max(q1, q3);
            Segment(&boxPen, left, a, left, b + 1);
            Segment(&boxPen, right, a, right, b + 1);
            Segment(&boxPen, left, q1, right + 1, q1);
            Segment(&boxPen, left, q3, right + 1, q3);
        }
        if (nearShown)
            for (uint16_t q : box.nearOutliers) nearPen.symbols.Draw(centre, ToDevice(q), 0, "");
        if (farShown)
            for (uint16_t q : box.farOutliers) farPen.symbols.Draw(centre, ToDevice(q), 0, "");
    }
    // A previous mode of 0 is no valid mode to restore, so transparent is set instead.
    device->SetBkMode(previousMode ? previousMode : platform::kBkTransparent);
    device->SelectNullBrush();
}
