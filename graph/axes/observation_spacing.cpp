// Observation spacing of line-type graphs.
#include "graph/axes/observation_spacing.h"

#include <cmath>
#include <limits>

#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"

// Turns a layer's sample of included and excluded observations into device coordinates along the
// observation axis. GetObservationSpacing counts the included observations and the gaps, gets a
// step count from ObservationSteps and spreads it over the plot, unless bars or spikes stand side
// by side and the bar layout decides. ObservationPositions takes that spacing once, when
// constructed, and then walks the sample, so it has to be built again after the frame, the sample
// or the attributes change.
ObservationSpacing ComputeObservationSpacing(int n, double length, double inset, bool centreInSlots) {
    ObservationSpacing spacing;
    spacing.first = inset;
    double usable = length - 2 * inset;
    if (centreInSlots) {
        // With length 420, inset 10 and n = 3 the slot is 400 / 4 = 100: the first position is 10
        // + 50 = 60, and the remaining 300 gives a step just over 100.
        const double slot = usable / (n + 1);
        spacing.first += std::ceil(slot / 2);
        usable -= slot;
    }
    spacing.step = n > 0 ? (usable + 0.01) / n : std::numeric_limits<double>::infinity();
    return spacing;
}

int ObservationSteps(int included, int gaps, int span, bool segmentLines, bool pad) {
    if (segmentLines) return included - gaps - 1;
    if (pad) return span - 1;
    return included - 1;
}

namespace {

bool DrawsSideBySide(Graph* graph) { return graph->MaxElementsPerObservation() != 0; }

}  // namespace

ObservationSpacing GetObservationSpacing(Graph* graph, const GraphLayer* layer) {
    if (!layer) layer = graph->GetLayer(0);
    if (!layer) return {};
    const GraphSampleMask& sample = layer->sample;
    const int span = static_cast<int>(sample.included.size());
    const int included = sample.IncludedCount();
    // Gaps: runs of excluded observations between included ones.
    int gaps = 0;
    bool seenIncluded = false;
    for (int i = 0; i < span; ++i) {
        if (i % 502 == 0 && RenderCancelled()) break;
        if (!sample.included[static_cast<size_t>(i)]) continue;
        // A run counts once, at the included observation after it, so excluded observations before
        // the first or after the last included one add no gap. The index i - 1 is valid because
        // seenIncluded needs an earlier i.
        if (seenIncluded && !sample.included[static_cast<size_t>(i - 1)]) ++gaps;
        seenIncluded = true;
    }
    const uint8_t mode = graph->GetAttributes()->connectMode;
    const bool rotated = graph->IsRotated();
    const Rect& plot = graph->frameRect;
    if (DrawsSideBySide(graph)) {
        int slots = 0, observations = 0, indent = 0;
        double slotWidth = 0, gap = 0;
        graph->ComputeBarLayout(&slots, &observations, &slotWidth, &gap, &indent, const_cast<GraphLayer*>(layer));
        ObservationSpacing spacing;
        const double perObservation = observations > 0 ? static_cast<double>(slots) / observations : 1;
        spacing.step = perObservation * slotWidth + gap;
        spacing.first = std::trunc(perObservation) * slotWidth * 0.5 + indent + gap;
        return spacing;
    }
    const int n = ObservationSteps(included, gaps, span, (mode & 0x04) != 0, (mode & 0x01) != 0);
    const double length = rotated ? plot.bottom - plot.top : plot.right - plot.left;
    const bool centre = (graph->GetAttributes()->barFlags & 0x02) != 0;
    // The observation axis keeps the inset of its own direction free at both ends.
    return ComputeObservationSpacing(n, length, DirectionInset(graph, !rotated), centre);
}

ObservationPositions::ObservationPositions(Graph* graph, const GraphLayer* layer) {
    if (!layer) layer = graph->GetLayer(0);
    if (!layer) return;
    sample = &layer->sample;
    span = static_cast<int>(sample->included.size());
    spacing = GetObservationSpacing(graph, layer);
    const uint8_t mode = graph->GetAttributes()->connectMode;
    pad = (mode & 0x01) != 0;
    segments = (mode & 0x04) != 0;
    origin = (graph->IsRotated() ? graph->frameRect.top : graph->frameRect.left) + spacing.first;
    contiguous = sample->IncludedCount() == span;
    position = origin;
}

double ObservationPositions::At(int index) {
    if (index < 0 || index >= span) return std::numeric_limits<double>::quiet_NaN();
    // The step is infinite for a single observation, and 0 times infinity is NaN, so index 0 is
    // answered apart.
    if (contiguous) return index == 0 ? origin : origin + index * spacing.step;
    // The walk only goes forward; an earlier index starts it again from the origin.
    if (index < cursor) {
        cursor = -1;
        position = origin;
    }
    if (index == cursor) return cursorCoord;
    const std::vector<uint8_t>& included = sample->included;
    while (cursor < index) {
        const size_t i = static_cast<size_t>(++cursor);
        if (included[i]) {
            cursorCoord = position;
            const bool nextIncluded = i + 1 < included.size() && included[i + 1];
            // With segment lines and no PAD the position stays put before a break: step 10 and the
            // pattern in, in, out, in give 0, 10, NaN, 10.
            if (nextIncluded || !segments || pad) position += spacing.step;
        } else {
            cursorCoord = std::numeric_limits<double>::quiet_NaN();
            if (pad) position += spacing.step;
        }
    }
    return cursorCoord;
}
