// Where observations sit along the observation axis of line-type graphs.
#pragma once

#include <vector>

#include "graph/gr_series.h"

// The step between neighbouring observations and the position of the first,
// in device units from the start of the plot along the observation axis.
struct ObservationSpacing {
    double step = 0;
    double first = 0;
};

// n + 1 observations spread over a plot of `length` with `inset` kept free at
// each end. With `centreInSlots` each observation gets a slot of
// (length - 2 inset) / (n + 1) and sits in its middle. A single observation
// (n = 0) gives an infinite step: only the first position is used.
ObservationSpacing ComputeObservationSpacing(int n, double length, double inset, bool centreInSlots);

// The step count n of a sample: with segment lines each run of excluded
// observations takes no step (included - gaps - 1), with PAD every
// observation of the span does (span - 1), otherwise each included one
// (included - 1).
int ObservationSteps(int included, int gaps, int span, bool segmentLines, bool pad);

class Graph;
class GraphLayer;

// The spacing of `layer` (the graph's first layer when null) on its graph's
// plot rectangle: evenly spread observations for line-type graphs, the bar
// geometry when a layer draws bars or spikes side by side.
ObservationSpacing GetObservationSpacing(Graph* graph, const GraphLayer* layer);
// The coordinate along the observation axis of each observation of the
// layer's range, in device units, NaN for those that take no position
// (excluded without PAD); with segment lines the two sides of a break share
// one position. Nothing is stored per observation: a range without excluded
// observations answers in closed form, any other is walked in order (asking
// in increasing order costs constant time per observation).
class ObservationPositions {
public:
    ObservationPositions(Graph* graph, const GraphLayer* layer);
    int Count() const { return span; }
    double Step() const { return spacing.step; }
    double At(int index);

private:
    const GraphSampleMask* sample = nullptr;
    ObservationSpacing spacing;
    double origin = 0;
    int span = 0;
    bool pad = false;
    bool segments = false;
    bool contiguous = true;
    int cursor = -1;        // the last observation walked
    double position = 0;    // where the next included observation goes
    double cursorCoord = 0; // the coordinate of the cursor's observation
};
