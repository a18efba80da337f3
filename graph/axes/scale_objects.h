// The axis objects of a graph: value axes (children 0 to 3) and the observation axis (child 4).
#pragma once

#include <string>
#include <vector>

#include "graph/axes/date_labels.h"
#include "graph/axes/value_axis.h"
#include "graph/graph_object.h"

class Graph;
class ObservationPositions;

// Draws the scale of one value axis; the scale itself lives here, computed
// on every layout of the graph (SetupAxes) and mapped to the plot
// rectangle after the device mapping (MapAxesToFrame).
class DataScaleObject : public GraphObject {
public:
    DataScaleObject(GraphObject* parent, int axis) : GraphObject(parent), axis(axis) {}
    int GetKind() const override { return kDataScaleKind; }
    bool IsMovable() const override { return false; }
    // Hiding an axis turns its labels and ticks off; the axis stays.
    void Remove() override;
    GraphObject* CloneInto(GraphObject* newParent) const override { return new DataScaleObject(newParent, axis); }
    void Measure() override;
    void Draw() override;

    // The axis whose record (labels, ticks, format) this object draws: its
    // own, or on a graph that mirrors a dual scale, the partner whose scale
    // it repeats on this side.
    int RecordAxis() const { return recordAxis >= 0 ? recordAxis : axis; }

    int axis;
    int recordAxis = -1;
    AxisScaleState state;
};

// Draws the observation axis: date or number labels and up to three levels of ticks.
class TimeScaleObject : public GraphObject {
public:
    explicit TimeScaleObject(GraphObject* parent) : GraphObject(parent) {}
    int GetKind() const override { return kTimeScaleKind; }
    bool IsMovable() const override { return false; }
    void Remove() override;
    GraphObject* CloneInto(GraphObject* newParent) const override { return new TimeScaleObject(newParent); }
    void Measure() override;
    void Draw() override;

    ObservationLabelPlan plan;
    int anchorYear = 1900;
    // 2 (bottom), or 0 when the graph is rotated and the observations run
    // down the left axis, their labels beside the frame.
    int axis = 2;
    // The angle (degrees, counter-clockwise) the row of group labels under
    // the observation labels is drawn at: the axis' own angle, 45 when that
    // is automatic, once the labels would overlap level; else 0.
    int groupAngle = 0;
    // On rotated graphs: the widest observation label in digit widths
    // (rounded up), which labels are squeezed into, and how far the labels,
    // level or turned, reach left from their gap beside the ticks (device
    // units); the group row stands beyond that.
    int labelCharacters = 0;
    double widestLabelWidth = 0;
    double rotatedLabelDepth = 0;

private:
    void DrawRotated(Graph* graph, const vsample* range, const std::string& picture, bool labels);
    void DrawRotatedGroupLabels(Graph* graph, ObservationPositions& positions, double labelsLeft);
};

// Where the ticks of an axis run across it and how far beyond the frame its
// labels start, for a tick style (0 outside, 1 inside, 2 both, 3 none):
// ticks outside start at the frame edge and point away from the plot,
// ticks inside start at the plot edge and point into it, ticks on both
// sides cross the edge by their length each way. Coordinates across the
// axis; `edge` is the first pixel outside the plot.
struct TickPlacement {
    int32_t from = 0;
    int32_t to = 0;
    double labelOffset = 0;
};
TickPlacement PlaceTicks(int axis, int style, int32_t edge, int32_t length, double twoPoints);

// Builds the scale objects before the graph is measured: assigns series to
// axes, computes the range and ticks of every axis that carries series and
// creates the objects that draw them.
void SetupAxes(Graph* graph);
// Maps every value axis onto the graph's plot rectangle (device units).
void MapAxesToFrame(Graph* graph);
// Lifts the curves of the second value axis of a dual-scale graph above
// those of the first: each scale is shortened so that the two groups
// overlap by as little as their data allow (MapAxesToFrame calls it for
// dual scales without OVERLAP on graphs that are not bar, spike or area).
void SeparateDualScales(Graph* graph);
// The scale of `axis` (0-3) of the graph, or null when it carries no series.
const AxisScaleState* GetAxisScale(const Graph* graph, int axis);
// The page range that the graph's observation axis labels, or null.
const class vsample* GetGraphDateRange(const Graph* graph);
