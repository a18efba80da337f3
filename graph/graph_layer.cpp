// Copies, series, type tests and validation of graph layers.
#include "graph/graph_layer.h"

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/layers/line_layer.h"

#include <algorithm>

// Builds, copies and checks layers, and settles which axis each series is drawn against. A layer
// keeps its sample and series, while its type pair and element styles live in the graph's
// attribute set, found through index and firstSeriesIndex. Validate comes before the axis work: it
// fits the type to the number of series and sets displayCount, which bounds the loops after it.
// AssignAxes then turns requested axes into effective ones, and UpdateAxisRange reads those to
// widen the range of one axis.
std::unique_ptr<GraphLayer> GraphLayer::MakeBlank(Graph* newGraph) const {
    return MakeLayerForType(newGraph, GetTypePair().type, drawPass);
}

std::unique_ptr<GraphLayer> GraphLayer::Clone(Graph* newGraph) const {
    auto copy = MakeBlank(newGraph);
    copy->dateRange = dateRange;
    copy->boundSample = boundSample;
    copy->rangeLabels = rangeLabels;
    copy->crossSections = crossSections;
    copy->index = index;
    copy->firstSeriesIndex = firstSeriesIndex;
    copy->displayCount = displayCount;
    copy->lineCount = lineCount;
    copy->firstLine = firstLine;
    copy->fillCount = fillCount;
    copy->firstFill = firstFill;
    copy->entryFlag = entryFlag;
    copy->drawingKind = drawingKind;
    copy->sample = sample;
    copy->frequency = frequency;
    copy->recordType = recordType;
    copy->kindFields = kindFields;
    copy->boxPlotData = boxPlotData;
    for (const auto& entry : series) {
        auto seriesCopy = std::make_unique<GrSeries>();
        // Binds the series to the copy's own sample, which must therefore be filled already.
        // Binding to the original's would leave a dangling pointer once that layer is gone.
        seriesCopy->CopyFrom(&copy->sample, *entry);
        copy->series.push_back(std::move(seriesCopy));
    }
    copy->CopyKindFrom(*this);
    return copy;
}

GrSeries* GraphLayer::AddSeries(const double* values) {
    if (SeriesCount() >= kMaxLayerSeries) {
        SetErrorWithText(kErrorMessageInSubject, "A graph layer holds at most 300 series", "");
        return nullptr;
    }
    series.push_back(std::make_unique<GrSeries>());
    series.back()->LoadData(sample, values);
    return series.back().get();
}

void GraphLayer::SetSeriesAxis(int n, int axis) {
    if (n < 0 || n >= SeriesCount() || axis < 0 || axis > 3) return;
    GraphElementStyle* style = graph->GetAttributes()->GetElement(firstSeriesIndex + n, 1);
    style->requestedAxis = static_cast<uint8_t>(axis);
    style->effectiveAxis = static_cast<uint8_t>(axis);
}

GraphTypePair GraphLayer::GetTypePair() const {
    const GrAttributes* attributes = graph->GetAttributes();
    // A layer without a pair yet reads as type 0 with no flags.
    return index < attributes->PairCount() ? attributes->Pair(index) : GraphTypePair{};
}

GraphTypePair GraphLayer::SetType(uint32_t type, uint32_t flags) {
    graph->GetAttributes()->SetType(type, flags, index);
    return GetTypePair();
}

int GraphLayer::IsTypeExact(uint32_t type, int subType) const {
    GraphTypePair pair = GetTypePair();
    // XOR leaves the bits that differ and the mask drops those that do not count: 0x3020, a
    // stacked bar mixed with lines, still equals kLayerBar.
    return ((pair.type ^ type) & 0xF0F000FFu) == 0 && static_cast<int>(pair.flags & 0xF) == subType;
}

int GraphLayer::IsType(uint32_t type, int subType) const {
    GraphTypePair pair = GetTypePair();
    // Must precede the next test, which answers 0 for every multiple graph.
    if (type == 0 && subType == 16) return (pair.flags & kLayerFlagMultiple) != 0;
    if (pair.flags & kLayerFlagMultiple) return 0;
    // Keeps bit 0x1000, so 0x2010 is a line and 0x1010 is not. The type asked for is compared
    // unmasked and must have no bits outside the mask.
    uint32_t masked = pair.type & 0xF0F090FFu;
    int pairSubType = static_cast<int>(pair.flags & 0xF);
    if (masked == type && pairSubType == subType) return 1;
    return type == kLayerBar && subType == 0 && masked == kLayerHistogram && pairSubType == 0;
}

namespace {

// Runs of excluded observations between included ones: where a line
// drawn in segments breaks.
int SampleGapCount(const GraphSampleMask& mask) {
    // A run counts when an included observation stands on both sides: 0 1 0 0 1 0 1 0 gives 2, its
    // first and last zeros counting for nothing.
    int gaps = 0;
    bool seenIncluded = false, inGap = false;
    for (uint8_t included : mask.included) {
        if (included) {
            if (inGap && seenIncluded) ++gaps;
            seenIncluded = true;
            inGap = false;
        } else {
            inGap = true;
        }
    }
    return gaps;
}

}  // namespace

void GraphLayer::Validate() {
    const int n = SeriesCount();
    displayCount = n;
    fillCount = 0;
    lineCount = 0;
    statusText = "";
    if (index >= graph->LayerCount() || (GetTypePair().flags & kLayerFlagMultiple)) return;

    // Drops the sub-type and all flags along with the old type. statusText keeps the bare pointer,
    // so a message must outlive the layer, as string literals do.
    auto fallBack = [&](uint32_t type, const char* message) {
        SetType(type, 0);
        graph->OnLayerTypeChanged();
        statusText = message;
        ShowStatusText(message);
    };
    auto clearStacked = [&]() {
        GraphTypePair pair = GetTypePair();
        SetType(pair.type & ~kLayerStacked, pair.flags);
    };

    bool checked = false;
    // Tested ahead of the general XY case, which would also match it.
    if (IsType(kLayerXYBar, 0)) {
        if (n >= 3) {
            // Each triplet makes one fill: 7 series give 2 fills and draw 6, the last one left
            // out.
            fillCount = n / 3;
            displayCount = 3 * (n / 3);
            return;
        }
        fallBack(n == 2 ? kLayerXY : kLayerLine, "Three series are required for specified graph");
        checked = true;
    }
    if (!checked && (GetTypePair().type & 0xF) == kLayerXY) {
        if (n < 2) {
            fallBack(kLayerLine, "Two series are required for XY graphs");
        } else if (IsType(kLayerXYPair, 0)) {
            // An odd series has no partner: 5 series draw 4 as 2 lines.
            displayCount = 2 * (n / 2);
            clearStacked();
            lineCount = n / 2;
            return;
        } else {
            if (n < 3) clearStacked();
            // One series gives the X values, so n series make n - 1 elements.
            if (IsTypeExact(kLayerXYArea, 0)) fillCount = n - 1;
            else lineCount = n - 1;
            return;
        }
        checked = true;
    }
    if (!checked && (IsType(kLayerHighLow, 0) || IsType(kLayerErrorBar, 0))) {
        if (n < 2) {
            fallBack(kLayerLine, "Two series are required for specified graph");
        } else {
            // Error bars use at most three series and high-low graphs four; the rest stay bound
            // but undrawn.
            if (n > 3) displayCount = IsType(kLayerErrorBar, 0) ? 3 : 4;
            lineCount = 1;
            clearStacked();
            return;
        }
        checked = true;
    }
    if (!checked && IsTypeExact(kLayerBand, 0)) {
        if (n < 2) {
            fallBack(kLayerLine, "Two series are required for specified graph");
        } else {
            // Five series make 2 fills and 1 line, or with the mixed bit 1 fill and 4 lines.
            if (GetTypePair().type & kLayerMixedWithLines) {
                fillCount = 1;
                lineCount = n - 1;
            } else {
                fillCount = n / 2;
                lineCount = n % 2;
            }
            clearStacked();
            return;
        }
    }

    if (graph->LayerCount() == 1) {
        const bool segmented = (graph->GetAttributes()->connectMode & 4) != 0;
        const int observations = sample.IncludedCount();
        if (IsType(kLayerLine, 0) && !sample.included.empty()) {
            // Each gap costs one connection: included 1 0 1 0 1 has 3 observations and 2 gaps, so
            // m is 1 and no two neighbours could be joined. Unsegmented lines count the whole
            // sample, exclusions too.
            int m = segmented ? observations - SampleGapCount(sample) : static_cast<int>(sample.included.size());
            if (m < 2) fallBack(kLayerDot, "Too few observations for line");
        } else if (IsTypeExact(kLayerArea, 0) && !sample.included.empty()) {
            int m = observations - (segmented ? SampleGapCount(sample) : 0);
            // Carries the mixed bit over, since IsTypeExact matched without regard to it.
            if (m < 2) fallBack((GetTypePair().type & kLayerMixedWithLines) | kLayerSpike, "Too few observations for area graph");
        }
    }

    // Read again, because a fallback above may have replaced the type.
    const uint32_t type = GetTypePair().type;
    if (type & kLayerMixedWithLines) {
        clearStacked();
        if (IsTypeExact(kLayerSpike, 0)) {
            lineCount = n;
        } else {
            fillCount = 1;
            lineCount = n - 1;
        }
    } else if (IsType(kLayerLine, 0) || IsType(kLayerSpike, 0) || IsType(kLayerDot, 0)) {
        lineCount = n;
        if (n < 2) clearStacked();
    } else if (IsType(kLayerBar, 0) || IsType(kLayerArea, 0) || IsType(kLayerPie, 0)) {
        fillCount = n;
        // Stacking needs two series, and a pie loses it at any count.
        if (n < 2 || (type & 0xF) == kLayerPie) clearStacked();
    }
}

int GraphLayer::FindRotatedSeries() const {
    GrAttributes* attributes = graph->GetAttributes();
    for (int i = 0; i < displayCount && i < SeriesCount(); ++i) {
        const GraphElementStyle* style = attributes->GetElement(firstSeriesIndex + i, 0);
        if (style && style->effectiveAxis >= 2) return i;
    }
    return -1;
}

void GraphLayer::AssignAxes(int apply, int pivot) {
    GrAttributes* attributes = graph->GetAttributes();
    // While displayCount is still 0, as before Validate, every series counts as drawn.
    const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
    if (drawn == 0) return;
    const auto styleOf = [&](int i) { return attributes->GetElement(firstSeriesIndex + i, 1); };
    const auto axisOf = [&](int i) -> uint8_t& { return styleOf(i)->effectiveAxis; };
    const auto horizontal = [](int axis) { return axis >= 2; };
    if (pivot >= drawn) pivot = -1;
    int horizontalCount = 0;
    for (int i = 0; i < drawn; ++i) {
        // Starts again from the requests, so earlier results do not build up; values above 3 are
        // cut to 3.
        axisOf(i) = std::min<uint8_t>(styleOf(i)->requestedAxis, 3);
        if (horizontal(axisOf(i))) ++horizontalCount;
    }
    const GraphTypePair pair = GetTypePair();
    const uint32_t masked = pair.type & 0xF0F000FFu;
    const bool xy = (pair.type & 0xF) == kLayerXY;
    if (xy && masked == kLayerXYBar) {
        // X, X, Y triplets: the X positions share e, the Y positions d, one
        // orientation each, the pivot's choice kept.
        if (drawn >= 3) {
            const int p = pivot < 0 ? 2 : pivot;
            uint8_t e, d;
            // True for the two X members of a triplet. With pivot 4 on the left and series 2 on
            // the right, e is 0 and d turns from 1 to 2.
            if ((p + 1) % 3 != 0) {
                e = axisOf(p);
                d = axisOf(2);
                if (horizontal(e) && d > 1) d = 0;
                if (!horizontal(e) && d < 2) d = 2;
            } else {
                e = axisOf(0);
                d = axisOf(p);
                if (horizontal(d) && e > 1) d = 0;
                if (!horizontal(d) && e < 2) e = 2;
            }
            for (int i = 0; i < drawn; ++i) axisOf(i) = (i + 1) % 3 != 0 ? e : d;
        }
    } else if (xy && masked == kLayerXYPair) {
        // The first pair gets one member on each orientation; the X members
        // of later pairs follow the X two series before, and their Y members
        // keep their own vertical axis.
        if (drawn >= 2) {
            // Only the pivot's place in its pair matters: pivot 3 gives q = 1 and o = 0. Series o
            // goes to the other orientation, on the left or bottom axis unless it already has the
            // right or top one there.
            const int q = (pivot < 0 ? 0 : pivot) % 2, o = 1 - q;
            if (horizontal(axisOf(q))) {
                if (axisOf(o) != 1) axisOf(o) = 0;
            } else if (axisOf(o) != 3) {
                axisOf(o) = 2;
            }
            const int xPosition = horizontal(axisOf(0)) ? 0 : 1;
            for (int i = 2; i < drawn; ++i) {
                // Going upward, series i - 2 is settled before it is copied.
                if (i % 2 == xPosition) axisOf(i) = axisOf(i - 2);
                else if (horizontal(axisOf(i))) axisOf(i) = 0;
            }
        }
    } else if (xy) {
        // One X series: the first on a horizontal axis (the pivot when it is
        // one of several), or series 0 (1 when 0 is the pivot) put there.
        if (horizontalCount == 0) {
            // Series 1 stands in when the pivot is series 0, so the axis just chosen is kept.
            const int x = pivot == 0 && drawn > 1 ? 1 : 0;
            axisOf(x) = 2;
        } else {
            int first = -1;
            for (int i = 0; i < drawn; ++i) {
                if (!horizontal(axisOf(i))) continue;
                if (first < 0) {
                    first = i;
                } else if (i == pivot) {
                    // Axes 2, 2, 0 with pivot 1 end as 0, 2, 0: the pivot takes over from the
                    // horizontal series found first.
                    axisOf(first) = 0;
                    first = i;
                } else {
                    axisOf(i) = 0;
                }
            }
        }
    } else {
        // One orientation for every series: the pivot's element, or the
        // graph's first, says which.
        const GraphElementStyle* reference = attributes->GetElement(pivot >= 0 ? firstSeriesIndex + pivot : 0, 1);
        // Without a pivot this is element 0 of the whole graph, so the layer holding it has to be
        // assigned before the others.
        const uint8_t a = reference->effectiveAxis;
        // A series already in that orientation keeps its side, so left and right can be mixed
        // here.
        for (int i = 0; i < drawn; ++i)
            if (horizontal(axisOf(i)) != horizontal(a)) axisOf(i) = a;
        const uint32_t kind = pair.type & 0xF0;
        if (kind == kLayerHighLow || kind == kLayerErrorBar || (pair.type & 0x0FF00000u) == kLayerHistogram ||
            IsStackedType(pair.type)) {
            const uint8_t shared = axisOf(std::max(0, std::min(pivot, drawn - 1)));
            for (int i = 0; i < drawn; ++i) axisOf(i) = shared;
        }
    }
    // Without apply the requests stay as they were, and the next run starts from them again.
    if (apply)
        for (int i = 0; i < drawn; ++i) styleOf(i)->requestedAxis = axisOf(i);
}

void GraphLayer::UpdateAxisRange(int axis, double* low, double* high, int* allInteger) const {
    if (GetTypePair().flags & kLayerFlagNotDrawn) return;
    GrAttributes* attributes = graph->GetAttributes();
    if (IsStackedType(GetTypePair().type) && (GetTypePair().type & 0xF) == 0) {
        // The cumulative sums of every observation; bars and areas also
        // reach zero, which their stack starts from, while stacked lines and
        // dots draw only the sums.
        const uint32_t kind = GetTypePair().type & 0xF0;
        const bool fromZero = kind != kLayerLine && kind != kLayerDot;
        auto* self = const_cast<GraphLayer*>(this);
        bool any = false;
        const int drawn = std::min(displayCount > 0 ? displayCount : SeriesCount(), SeriesCount());
        for (int k = 0; k < drawn; ++k) {
            const GraphElementStyle* style = attributes->GetElement(firstSeriesIndex + k, 0);
            if ((style ? style->effectiveAxis : 0) != axis) continue;
            if (!series[static_cast<size_t>(k)]->integral) *allInteger = 0;
            for (size_t i = 0; i < sample.included.size(); ++i) {
                if (!sample.included[i]) continue;
                const double v = LayerValue(self, k, static_cast<int>(i));
                if (IsNA(v)) continue;
                any = true;
                *low = std::min(*low, v);
                *high = std::max(*high, v);
            }
        }
        // When no value fell on this axis, zero must not enter its range either. Bars with sums
        // from 3 to 8 give 0 to 8.
        if (any && fromZero) {
            *low = std::min(*low, 0.0);
            *high = std::max(*high, 0.0);
        }
        return;
    }
    for (int i = 0; i < displayCount && i < SeriesCount(); ++i) {
        const GraphElementStyle* style = attributes->GetElement(firstSeriesIndex + i, 0);
        // A series without a style record counts as drawn on the left axis, 0.
        if ((style ? style->effectiveAxis : 0) != axis) continue;
        const GrSeries& entry = *series[static_cast<size_t>(i)];
        if (!entry.integral) *allInteger = 0;
        double minimum = entry.GetMin();
        // A series whose minimum is NA adds nothing to the range.
        if (IsNA(minimum)) continue;
        if (minimum < *low) *low = minimum;
        double maximum = entry.GetMax();
        if (maximum > *high) *high = maximum;
    }
}
