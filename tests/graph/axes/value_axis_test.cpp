// Range, tick and label choice of value axes.
#include "graph/axes/value_axis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the value-axis functions on hand-built records, states and contexts and compares the
// results with worked numbers. ComputeAxisRange fills an AxisScaleState from the data range;
// AxisTickValues, FormatAxisNumber and ValueToCoord then read such a state, and AlignDualScales
// changes two of them together. Several tests set the state's fields directly, so a tick, label or
// coordinate check does not depend on the range choice. Each AxisCase row gives the inputs of one
// linear range and the low, high, first tick and step wanted from it.
struct AxisCase {
    const char* name;
    int axis;
    double lengthInches;
    double low, high;
    bool integer;
    bool bar;
    int scale;  // 0 linear, 2 log
    double wantLow, wantHigh, wantFirst, wantStep;
};

// Worked by hand from the range rules: margins of 0.8% (1% on a bar
// graph's value axis), whole-number margins and steps for whole-number
// data, no margin that carries a high end of at most 1 past 1, and
// positive data kept above zero.
const AxisCase kAxisCases[] = {
    {"0 to 97 on a 4-inch axis", 0, 4, 0, 97, true, false, 0, 0, 100, 0, 10},
    {"bar data 0.5 to 1", 0, 3, 0.5, 1.0, false, true, 0, 0.4, 1.0, 0.4, 0.1},
    {"positive data stay above 0", 0, 3, 0.001, 100, false, false, 0, 0, 100, 0, 20},
    {"whole numbers 0 to 3", 0, 3, 0, 3, true, false, 0, 0, 4, 0, 1},
    {"a constant 5", 0, 3, 5, 5, true, false, 0, 4, 6, 4, 1},
    {"a constant 0", 0, 3, 0, 0, true, false, 0, -1, 1, -1, 1},
};

TEST(ValueAxis, RangeAndStepTable) {
    for (const AxisCase& c : kAxisCases) {
        GraphAxisAttributes record;
        record.scale = static_cast<uint8_t>(c.scale);
        AxisScaleState state;
        ValueAxisContext context;
        context.axis = c.axis;
        context.lengthInches = c.lengthInches;
        context.barGraph = c.bar;
        context.dataLow = c.low;
        context.dataHigh = c.high;
        context.dataInteger = c.integer;
        int clipped = 0;
        // For bar data 0.5 to 1 the margin is 1% of 0.5, or 0.005: the low end 0.495 goes down to
        // the tick 0.4, while the high end stays at 1 instead of passing it.
        ComputeAxisRange(record, state, context, &clipped);
        EXPECT_NEAR(state.low, c.wantLow, 1e-9) << c.name;
        EXPECT_NEAR(state.high, c.wantHigh, 1e-9) << c.name;
        EXPECT_NEAR(state.firstTick, c.wantFirst, 1e-9) << c.name;
        EXPECT_NEAR(state.step, c.wantStep, 1e-9) << c.name;
        // A logBase of 0 means evenly stepped ticks, which every row of the table expects.
        EXPECT_EQ(state.logBase, 0) << c.name;
    }
}

TEST(ValueAxis, LogAxisFromOneToThirty) {
    GraphAxisAttributes record;
    record.scale = 2;
    AxisScaleState state;
    ValueAxisContext context;
    context.dataLow = 1;
    context.dataHigh = 30;
    context.dataInteger = true;
    int clipped = 0;
    ComputeAxisRange(record, state, context, &clipped);
    EXPECT_EQ(state.isLog, 1);
    EXPECT_EQ(state.logBase, 10);
    EXPECT_DOUBLE_EQ(state.firstTick, 1);
    EXPECT_DOUBLE_EQ(state.low, 1);
    // The range runs on to the next tick, 40, although the data end exactly on the tick 30.
    EXPECT_NEAR(state.high, 40, 1e-9);
    const std::vector<AxisTick> ticks = AxisTickValues(state);
    const double want[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40};
    ASSERT_EQ(ticks.size(), std::size(want));
    std::vector<double> decades;
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].value, want[i], 1e-9);
        if (ticks[i].decade) decades.push_back(ticks[i].value);
    }
    // Only powers of the base are decades: 20, 30 and 40 are ticks without the mark.
    EXPECT_EQ(decades, (std::vector<double>{1, 10}));
}

TEST(ValueAxis, NarrowLogSpanGetsLinearTicks) {
    GraphAxisAttributes record;
    record.scale = 2;
    AxisScaleState state;
    ValueAxisContext context;
    context.dataLow = 2;
    context.dataHigh = 10;
    int clipped = 0;
    ComputeAxisRange(record, state, context, &clipped);
    EXPECT_EQ(state.isLog, 1);
    // From 2 to 10 is less than one decade, so the axis stays logarithmic (isLog 1) but its ticks
    // are 2 apart; isLog and logBase must therefore be read separately.
    EXPECT_EQ(state.logBase, 0);
    EXPECT_DOUBLE_EQ(state.step, 2);
}

TEST(ValueAxis, AtMostSixtyThreeTicks) {
    AxisScaleState state;
    state.firstTick = 0;
    state.step = 1;
    state.high = 1000;
    // Steps of 1 from 0 to 1000 would give 1001 ticks; the list is cut at the limit.
    EXPECT_EQ(AxisTickValues(state).size(), static_cast<size_t>(kMaxAxisTicks));
}

TEST(ValueAxis, ValueToCoordMarksWhatCannotBeDrawn) {
    AxisScaleState linear;
    linear.slope = -2;
    linear.offset = 100;
    // NAN has no position, so it yields the marker rather than a converted number.
    EXPECT_EQ(linear.ValueToCoord(NAN), OffScaleCoord);
    // A coordinate is offset + slope * value: 100 - 2 * (-5) = 110. The negative slope makes
    // larger values give smaller coordinates.
    EXPECT_EQ(linear.ValueToCoord(-5), 110);
    EXPECT_EQ(linear.ValueToCoord(10.4), 79);  // 79.2 truncated
    AxisScaleState log = linear;
    log.isLog = 1;
    EXPECT_EQ(log.ValueToCoord(0), OffScaleCoord);
    EXPECT_EQ(log.ValueToCoord(-1), OffScaleCoord);
    // The logarithm of 1 is 0 in any base, which leaves the offset, 100, alone.
    EXPECT_EQ(log.ValueToCoord(1), 100);
    EXPECT_EQ(static_cast<uint32_t>(OffScaleCoord), 0xF0000000u);
}

TEST(ValueAxis, LabelTexts) {
    // Flag 0x40 keeps the zero before the decimal point, 0x20 drops the thousands separators and
    // 0x10 writes a decimal comma. A 2 in unitsAndDecimals shows the value in thousands, so 2500
    // reads 2.5.
    struct {
        double value, firstTick, high;
        uint8_t flags, unitsAndDecimals;
        int decimals;
        const char* want;
    } cases[] = {
        {0.5, 0, 0.9, 0, 0, 1, ".5"},
        {-0.5, -0.9, 0.9, 0, 0, 1, "-.5"},
        {0.5, 0, 0.9, 0x40, 0, 1, "0.5"},
        {-0.5, -0.9, 0.9, 0x40, 0, 1, "-0.5"},
        {12345, 0, 20000, 0, 0, 0, "12,345"},
        {12345, 0, 20000, 0x20, 0, 0, "12345"},
        {1.5, 0, 2, 0x10, 0, 1, "1,5"},
        {2500, 0, 5000, 0, 2, 1, "2.5"},  // thousands
    };
    for (const auto& c : cases) {
        GraphAxisAttributes record;
        record.flags = c.flags;
        record.unitsAndDecimals = c.unitsAndDecimals;
        AxisScaleState state;
        state.firstTick = c.firstTick;
        state.high = c.high;
        state.step = 0.1;
        state.labelDecimals = c.decimals;
        EXPECT_EQ(FormatAxisNumber(record, state, c.value), c.want) << c.want;
    }
}

// User decimals of 10 or more are kept: the format code alone would read
// a tenth of them as part of the width.
TEST(ValueAxis, LabelFormatKeepsTenOrMoreDecimals) {
    GraphAxisAttributes record;
    // The upper four bits hold the user's decimals plus one: 12 is stored as 13, making the byte
    // 0xD0.
    record.unitsAndDecimals = static_cast<uint8_t>((12 + 1) << 4);
    record.flags = 0x40;
    AxisScaleState state;
    SetLabelFormat(record, state, 1, 0, 0.1, 1);
    EXPECT_EQ(state.labelDecimals, 12);
    EXPECT_EQ(FormatAxisNumber(record, state, 0.5), "0.500000000000");
}

TEST(ValueAxis, OverlappingScalesShareTheirIntervals) {
    const struct {
        double first, high;
        double wantFirst, wantHigh;
    } cases[] = {
        {10, 14, 9, 15},  // one step at the top, one at the bottom
        {0, 4, 0, 6},     // a step below zero is taken at the top instead
        {-4, 0, -6, 0},   // and a step above zero at the bottom
    };
    for (const auto& c : cases) {
        AxisScaleState fewer, more;
        fewer.firstTick = fewer.low = c.first;
        fewer.high = c.high;
        fewer.step = 1;
        more.firstTick = more.low = 0;
        more.high = 12;
        more.step = 2;
        // Here fewer has 4 intervals and more has 6, so fewer gains two steps of its own size.
        // From 10 to 14 that gives 9 to 15; from 0 to 4 the step down to -1 would cross zero, so
        // both go on top and the range ends at 6.
        AlignDualScales(fewer, more);
        EXPECT_DOUBLE_EQ(fewer.firstTick, c.wantFirst) << c.first;
        EXPECT_DOUBLE_EQ(fewer.low, c.wantFirst) << c.first;
        EXPECT_DOUBLE_EQ(fewer.high, c.wantHigh) << c.first;
        // The scale with more intervals is the model and keeps its end.
        EXPECT_DOUBLE_EQ(more.high, 12);
    }
}

}  // namespace
