// Coding of layer series into 16-bit steps and the lookups the drawing code uses.
#include "graph/gr_series.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "graph/graph_attributes.h"

// Any nonzero byte counts as included, the same test LoadData and SlotOf apply, so the count
// equals the number of slots they step through.
int32_t GraphSampleMask::IncludedCount() const {
    return static_cast<int32_t>(std::count_if(included.begin(), included.end(), [](uint8_t b) { return b != 0; }));
}

GrSeries::GrSeries() : minimum(NA), maximum(NA) {}

// One pass over the included, non-NA values that sets everything the coding needs except the
// standard deviation, which needs the mean first. A null `included` takes every value.
void GrSeries::Summarise(const double* values, const uint8_t* included, int32_t count, int32_t* valueCount) {
    double low = 1e200, high = -1e200, sum = 0;
    int32_t n = 0;
    // Starts at 1 and is cleared by the first fraction: -2 keeps it, 2.5 clears it. A series
    // without values therefore ends with 1.
    integral = 1;
    for (int32_t i = 0; i < count; ++i) {
        if (included && !included[i]) continue;
        double v = values[i];
        if (IsNA(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
        ++n;
        if (v != std::floor(v)) integral = 0;
    }
    *valueCount = n;
    // The step of 1 and the deviation of 1 keep later divisions by them defined when there are no
    // values.
    if (n == 0) {
        minimum = maximum = mean = NA;
        standardDeviation = 1;
        origin = 0;
        valueStep = 1;
        return;
    }
    minimum = low;
    maximum = high;
    mean = sum / n;
    origin = minimum;
    valueStep = (maximum - minimum) / kSeriesCodeMax;
    // A constant series has a range of 0. With step 1 its values all get code 0 and decode to the
    // minimum, instead of dividing by zero.
    if (IsNA(valueStep) || !(valueStep > 0)) valueStep = 1;
}

// sqrt(sum of squares / (n - 1)), over n when n is 1; 1 when the sum is 0.
static double StandardDeviation(double squares, int32_t n) {
    // A constant series would otherwise give 0, by which SetupScaling, GetMin and GetMax divide
    // when normalising.
    if (squares == 0) return 1;
    return std::sqrt(squares / (n > 1 ? n - 1 : n));
}

// Keeps a pointer to the mask, not a copy. Codes and exact values start as NA, so only real values
// need storing and an early return leaves a consistent all-NA series.
void GrSeries::LoadData(const GraphSampleMask& sampleMask, const double* values) {
    mask = &sampleMask;
    observations = static_cast<int32_t>(sampleMask.included.size());
    codeCount = sampleMask.IncludedCount();
    codes.assign(static_cast<size_t>(codeCount), kSeriesCodeNA);
    exactValues.assign(static_cast<size_t>(codeCount), NA);
    cursorObservation = cursorSlot = -1;
    int32_t n = 0;
    Summarise(values, sampleMask.included.data(), observations, &n);
    if (n == 0) return;
    const uint8_t* included = sampleMask.included.data();
    // Codes are rounded to the nearest step, so that decoding is off by at
    // most half a step; the maximum lands on the last valid code.
    double squares = 0;
    // Advances once per included observation, NA or not, so slots stay in step with the count
    // SlotOf keeps.
    uint16_t* slot = codes.data();
    for (int32_t i = 0; i < observations; ++i) {
        if (!included[i]) continue;
        double v = values[i];
        if (!IsNA(v)) {
            // With minimum 0 and step 2, the value 5 gives floor(2.5 + 0.5) = 3 and decodes to 6.
            // The cap on the next line matters because 61440, one above the largest code, means
            // NA.
            double code = std::floor((v - minimum) / valueStep + 0.5);
            *slot = static_cast<uint16_t>(std::min(code, static_cast<double>(kSeriesCodeMax)));
            exactValues[static_cast<size_t>(slot - codes.data())] = v;
            double deviation = v - mean;
            squares += deviation * deviation;
        }
        ++slot;
    }
    standardDeviation = StandardDeviation(squares, n);
}

// Without a mask the slot is the observation itself, so there are as many codes as values. A
// negative count is treated as 0.
void GrSeries::LoadValues(const double* values, int32_t count) {
    mask = nullptr;
    observations = codeCount = std::max(count, 0);
    codes.assign(static_cast<size_t>(codeCount), kSeriesCodeNA);
    exactValues.assign(static_cast<size_t>(codeCount), NA);
    cursorObservation = cursorSlot = -1;
    int32_t n = 0;
    Summarise(values, nullptr, codeCount, &n);
    if (n == 0) return;
    double squares = 0;
    for (int32_t i = 0; i < codeCount; ++i) {
        double v = values[i];
        if (IsNA(v)) continue;
        // No half is added here: with minimum 0 and step 2, the value 5 gets code 2 and decodes to
        // 4, where LoadData would give 6.
        codes[static_cast<size_t>(i)] = static_cast<uint16_t>(std::floor((v - minimum) / valueStep));
        exactValues[static_cast<size_t>(i)] = v;
        squares += (v - mean) * (v - mean);
    }
    standardDeviation = StandardDeviation(squares, n);
}

// The assignment also copies the other series' mask pointer, which belongs to another layer, so it
// is replaced at once. A source without a mask stays without one, whatever `newMask` is.
void GrSeries::CopyFrom(const GraphSampleMask* newMask, const GrSeries& other) {
    if (&other != this) *this = other;
    mask = other.mask ? newMask : nullptr;
    cursorObservation = cursorSlot = -1;
}

// The cursor must restart because its slot was counted through the old mask. Origin and step are
// rebuilt from the extremes, which also undoes an origin that SetupScaling normalised.
void GrSeries::Rebind(const GraphSampleMask* newMask) {
    mask = newMask;
    cursorObservation = cursorSlot = -1;
    const bool valid = !IsNA(minimum) && !IsNA(maximum);
    origin = valid ? minimum : 0;
    valueStep = valid ? (maximum - minimum) / kSeriesCodeMax : 1;
    if (IsNA(valueStep) || !(valueStep > 0)) valueStep = 1;
}

void GrSeries::SetupScaling(const GraphAxisAttributes& axis, double factor, double offset) {
    // Starts again from the raw minimum on each call, so repeated calls do not normalise an
    // already normalised origin.
    origin = IsNA(minimum) ? 0 : minimum;
    valueStepCopy = IsNA(minimum) ? 0 : (maximum - minimum) / kSeriesCodeMax;
    double step = valueStepCopy;
    scalingMode = axis.range ? 4 : 0;
    // Normalising replaces the range bit rather than adding to it. With minimum 10, maximum 30,
    // mean 20 and deviation 5, the origin becomes -2 and the codes span 4 units, up to 2.
    if (axis.scale == 3 && !IsNA(minimum)) {
        scalingMode = 2;
        origin = (minimum - mean) / standardDeviation;
        step = (maximum - minimum) / standardDeviation / kSeriesCodeMax;
    }
    if (factor != 0) {
        // Folds both mappings into one, so GetDevicePosition needs a single multiplication and
        // addition per point.
        deviceOrigin = factor * origin + offset;
        deviceStep = factor * step;
    }
    // A constant series reaches this with step 0. Its codes are all 0, so the -1 does not move its
    // points off deviceOrigin.
    if (deviceStep == 0) deviceStep = -1;
}

// For included bytes 1, 0, 1 a fresh cursor asked for observation 2 passes slots 0, 0, 1 and
// returns 1. Asked next for 1, it steps back to slot 0 and returns -1, as that one is excluded;
// the cursor itself stays valid.
int32_t GrSeries::SlotOf(int32_t observation) {
    if (observation < 0 || observation >= observations) return -1;
    if (!mask) return observation;
    const uint8_t* included = mask->included.data();
    // The cursor's slot counts the included observations up to and with
    // its own; it walks either way, so reading backwards costs no more than
    // reading forwards and lands on the slot a fresh walk would.
    while (cursorObservation > observation) {
        // The slot drops before the observation does, because it is the observation being left
        // that was counted.
        if (included[cursorObservation]) --cursorSlot;
        --cursorObservation;
    }
    while (cursorObservation < observation) {
        ++cursorObservation;
        if (included[cursorObservation]) ++cursorSlot;
    }
    return included[observation] ? cursorSlot : -1;
}

double GrSeries::GetValue(int32_t observation) {
    int32_t slot = SlotOf(observation);
    if (slot < 0) return NA;
    uint16_t code = codes[static_cast<size_t>(slot)];
    if (code == kSeriesCodeNA) return NA;
    return code * valueStep + origin;
}

double GrSeries::GetExactValue(int32_t observation) {
    // Differing sizes mean there are no loaded values to match the codes, so the value is decoded
    // instead.
    if (exactValues.size() != codes.size()) return GetValue(observation);
    const int32_t slot = SlotOf(observation);
    return slot < 0 ? NA : exactValues[static_cast<size_t>(slot)];
}

int32_t GrSeries::GetDevicePosition(int32_t observation) {
    int32_t slot = SlotOf(observation);
    if (slot < 0) return kDevicePositionNA;
    uint16_t code = codes[static_cast<size_t>(slot)];
    if (code == kSeriesCodeNA) return kDevicePositionNA;
    // The cast cuts towards zero: code 100 with device step -0.5 and origin 300.9 gives 250.9,
    // hence 250.
    return static_cast<int32_t>(code * deviceStep + deviceOrigin);
}

// Follows the mode set by the last SetupScaling, so the limits are in deviations from the mean
// once the series is normalised and in raw units otherwise.
double GrSeries::GetMin() const {
    if (scalingMode & 2) return (minimum - mean) / standardDeviation;
    return minimum;
}

double GrSeries::GetMax() const {
    if (scalingMode & 2) return (maximum - mean) / standardDeviation;
    return maximum;
}

// With first 10, span 4 and placement 1 the position is about 11.49999, which rounds to 11; an
// exact half would give 11.5. A span of 3 gives about 10.999995, which still rounds to its true
// middle, 11.
double GrSeries::GetObservationX(int32_t first, int32_t span, double step, double axisOrigin) const {
    // Just under a half, so that a point of an even span rounds to the
    // earlier of its two middle positions.
    double position = first + (span > 1 ? (span - 1) * periodPlacement * 0.49999750001249993 : 0.0);
    return position * step + axisOrigin;
}
