// The scale of a value axis: its range, tick step, logarithmic ticks, tick label texts and value-to-coordinate mapping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/graph_attributes.h"

// The coordinate of a value that cannot be drawn (NA, or not above 0 on a
// log axis); every drawing body skips it or breaks its line there.
inline constexpr int32_t OffScaleCoord = static_cast<int32_t>(0xF0000000u);

// The computed scale of one value axis. Slope and offset map a value (its
// natural logarithm on a log axis) to a device coordinate; slope is
// negative on vertical axes, where values grow upwards.
struct AxisScaleState {
    double includeLow = 1e200;
    double includeHigh = -1e200;
    double slope = 0;
    double offset = 0;
    // Tick step; on a log axis with ticks at powers of the base, the first tick.
    double step = 0;
    double firstTick = 0;
    double high = 0;
    double low = 0;
    // The display format code of the labels (width + decimals / 10, or
    // decimals / 100 for exponent notation), kept for the record; the
    // labels themselves are written from the three fields after it, which
    // hold decimals beyond 9 that the code cannot.
    double labelFormat = 0;
    int labelDecimals = 0;
    int labelIntegerDigits = 2;
    int labelExponent = 0;  // 1: exponent notation with labelDecimals decimals
    double labelWidth = 0;
    double logBase = 0;
    double logDecadeStart = 0;
    int logFirstMinor = 0;
    int logHalfSteps = 0;
    int integerData = 0;
    int isLog = 0;

    // slope x v + offset truncated towards zero, v the value or its log;
    // OffScaleCoord for NA and, on a log axis, for values not above 0.
    int32_t ValueToCoord(double value) const;
};

// What the range computation needs of the graph around the axis.
struct ValueAxisContext {
    int axis = 0;                // 0 left, 1 right, 2 bottom, 3 top
    double lengthInches = 3;     // the axis length less its insets
    bool barGraph = false;       // the graph's first layer draws bars
    bool barWiden = false;       // bar graphs widen their value axis by a tenth
    bool insetSet = false;       // the direction has a value inset: no margins
    bool canUseLog = true;       // every series on the axis suits a log scale
    bool xyMargin = false;       // XY graphs whose margin grows with the axis length
    // Data range of the series on the axis (low > high when there are none)
    // and whether they all hold whole numbers.
    double dataLow = 1e200;
    double dataHigh = -1e200;
    bool dataInteger = true;
    // Positions of lines and shaded bands drawn on the axis by value (NA when unset).
    std::vector<double> objectPositions;
};

// Computes low, high, first tick, step, log ticks and label format of the
// axis into `state`; `record` gives the scale type, range mode, limits,
// angles, units and flags, and gets its effective angle code (and, for range
// mode 3, mode 2 with the limits found). Sets *clipped when user limits cut
// data off. Stops early when the render is cancelled.
void ComputeAxisRange(GraphAxisAttributes& record, AxisScaleState& state, const ValueAxisContext& context,
                      int* clipped);

// The tick choosers; low and high change only with extendToTicks. The linear
// one returns the step (handing over to the log one on wide log axes, whose
// result is the first tick).
double ChooseLinearTicks(double* low, double* high, double* firstTick, const GraphAxisAttributes& record,
                         AxisScaleState& state, const ValueAxisContext& context, int extendToTicks);
double ChooseLogTicks(double* low, double* high, double* firstTick, const GraphAxisAttributes& record,
                      AxisScaleState& state, const ValueAxisContext& context, int extendToTicks);

// (low - step floor(low/step)) + (step ceil(high/step) - high).
double TickEndWaste(double high, double low, double step);
// x scaled by tens into [1, 10] (10 itself stays), the power in *exponent.
void NormalizeDecimal(double* x, int* exponent);
// Label format for labels from b to a at `step`.
void SetLabelFormat(const GraphAxisAttributes& record, AxisScaleState& state, double a, double b, double step, int hint);
void SetLabelFormatForLog(const GraphAxisAttributes& record, AxisScaleState& state, double top, double first,
                          int exponent);
// One tick label: units, decimals, separators, leading zero, prefix and suffix.
std::string FormatAxisNumber(const GraphAxisAttributes& record, const AxisScaleState& state, double value);

// Gives the scale with fewer tick intervals of two overlapping scales (one
// graph side each, sharing the axis length) as many intervals as the
// other, one step at a time, alternately at its top and bottom, never
// stepping across zero. Both scales must be linear with automatic ranges.
void AlignDualScales(AxisScaleState& first, AxisScaleState& second);

// Whether the labels of the axis run along it (angle code 0 or 7 on the
// bottom and top axes, 1 or 13 on the left and right).
bool LabelsRunAlongAxis(int axis, int angleCode);

// The tick values of the axis from its first tick to its high end, at most
// 63: linear steps, powers of the base, or 1..9, 10, 20 ... times the first
// tick on log axes with half steps. `decade` marks the ticks at the powers.
struct AxisTick {
    double value;
    bool decade;
};
std::vector<AxisTick> AxisTickValues(const AxisScaleState& state);
inline constexpr int kMaxAxisTicks = 63;
