// ObservationSample, a sample over a page's observations as the layers below
// the workfile read it: the page hands out its current sample through the
// page hook (current_page.h), and the observation views and filters take
// any sample through this interface.
#pragma once

class ObservationSample {
public:
    virtual int FirstIncluded() const = 0;
    virtual int LastIncluded() const = 0;
    virtual int GapCount() const = 0;  // 0 for a contiguous range
    virtual int IncludedCount() const = 0;
    // One byte per page observation (1 included, 0 excluded), or none for a
    // plain range, which answers IsIncluded instead.
    virtual const unsigned char* Mask() const { return nullptr; }
    virtual bool IsIncluded(int obs) const = 0;
    // The first and last included observation within cross-section section.
    virtual void GetBounds(int section, int* first, int* last) const = 0;

protected:
    ~ObservationSample() = default;
};
