// One plotted series of a graph layer, held as 16-bit codes with its summary statistics.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct GraphAxisAttributes;

inline constexpr uint16_t kSeriesCodeNA = 61440;    // 0xF000
inline constexpr uint16_t kSeriesCodeMax = 61439;   // the code of the maximum
inline constexpr int32_t kDevicePositionNA = static_cast<int32_t>(0xF0000000u);

// Leaves the codes a resize adds uninitialised: every reader of a record
// stores each code after sizing the series, so a zero pass first would be
// work thrown away. Sizes with a given value still fill them.
template <class T>
struct UninitialisedCodesAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedCodesAllocator<U>;
    };
    UninitialisedCodesAllocator() = default;
    template <class U>
    UninitialisedCodesAllocator(const UninitialisedCodesAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
using SeriesCodes = std::vector<uint16_t, UninitialisedCodesAllocator<uint16_t>>;

// The observations of a layer's range and which of them its sample includes:
// one code slot per included observation. Owned by the layer; series that
// bind it must not outlive it.
struct GraphSampleMask {
    std::vector<uint8_t> included;  // one byte per observation of the range
    int32_t IncludedCount() const;
};

// Values are not kept: value = code * step + origin, and a device position
// = code * device step + device origin, so a series costs two bytes per
// observation. NA and excluded observations always hold kSeriesCodeNA.
class GrSeries {
public:
    // Codes the observations of `values` (one per observation of the mask's
    // range) that the mask includes, each rounded to the nearest step.
    void LoadData(const GraphSampleMask& mask, const double* values);
    // Codes the first `count` values without a sample, each truncated to
    // its step.
    void LoadValues(const double* values, int32_t count);
    // The counts, statistics, flags and codes of `other`, bound to `newMask`
    // (the copying layer's sample; null for a series loaded without one).
    void CopyFrom(const GraphSampleMask* newMask, const GrSeries& other);

    // Reads series through `newMask` from now on (codes must hold one slot
    // per observation it includes); the value scale follows the minimum and
    // maximum, as coding left it.
    void Rebind(const GraphSampleMask* newMask);

    // Derives the device mapping from the axis: `factor` device units per
    // value unit (0 leaves the device step -1) and `offset`.
    void SetupScaling(const GraphAxisAttributes& axis, double factor, double offset);

    // The value at observation `observation` of the range; NA for an NA
    // code, an excluded observation or one outside the range. Lookups in
    // order, forwards or backwards, cost constant time each.
    double GetValue(int32_t observation);
    // The value as it was loaded, to full precision, where the codes would
    // tie values closer than a step; the decoded value for a series read
    // back from its codes (a stored graph keeps only those).
    double GetExactValue(int32_t observation);
    int32_t GetDevicePosition(int32_t observation);
    double GetMin() const;
    double GetMax() const;

    // Position along the observation axis of a series whose observation
    // spans `span` positions of the axis starting at `first`: the middle of
    // the span when the period placement is 1, its start when it is 0.
    double GetObservationX(int32_t first, int32_t span, double step, double origin) const;

    int32_t observations = 0;
    int32_t codeCount = 0;
    double minimum;
    double maximum;
    double mean = 0;
    double standardDeviation = 0;
    double origin = 0;
    double valueStep = 0;
    double valueStepCopy = 0;
    double deviceStep = 0;
    double deviceOrigin = 0;
    int32_t integral = 0;
    int32_t scalingMode = 0;  // bit 0 stacked, bit 1 normalised, bit 2 range block
    int32_t periodPlacement = 1;
    SeriesCodes codes;
    // The loaded values, one per code slot (NA where the code is NA); empty
    // for a series whose codes came from a record.
    std::vector<double> exactValues;

    GrSeries();

private:
    // Moves the cursor to `observation`; the code slot, or -1 when excluded.
    int32_t SlotOf(int32_t observation);
    void Summarise(const double* values, const uint8_t* included, int32_t count, int32_t* valueCount);

    const GraphSampleMask* mask = nullptr;
    int32_t cursorObservation = -1;
    int32_t cursorSlot = -1;
};
