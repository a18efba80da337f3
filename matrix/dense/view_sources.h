// What the observation views and filters need of a workfile page, a sample
// and a data object (a series, a group or a matrix object). The workfile and
// series layers implement these interfaces; the dense core reads through
// them without knowing the classes behind.
#pragma once

// A page's structure: which shifted observations exist.
class ObservationPage {
public:
    virtual int ObservationCount() const = 0;
    // True when obs + offset lies in the page and, on a panel page, in the
    // same cross-section as obs.
    virtual bool IsSameCrossSection(int obs, int offset) const = 0;

protected:
    ~ObservationPage() = default;
};

// A sample over a page's observations.
class ObservationSample {
public:
    virtual int FirstIncluded() const = 0;
    virtual int LastIncluded() const = 0;
    virtual int GapCount() const = 0;       // 0 for a contiguous range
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

// A series, group or matrix object as the views read it.
class ObservationData {
public:
    // 38 for a group, 44 for a series; anything else is read as a matrix.
    virtual int GetTypeCode() const = 0;
    // 15 for an alphanumeric series (fixed-width text records).
    virtual int GetValueTypeCode() const { return GetTypeCode(); }
    // Observations of a series or group; rows of a matrix object.
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    // One pointer per column (member), each at the value of observation 0
    // shifted by the member's lag: element t is the value at t + lag. The
    // table belongs to the object and lives as long as its data.
    virtual double* const* GetDataPointers() = 0;
    virtual int GetMemberLag(int /*member*/) const { return 0; }
    virtual int GetMaxLag() const { return 0; }  // 0 when none is positive
    virtual int GetMinLag() const { return 0; }  // 0 when none is negative
    // Series and groups are indexed by the page's observations; matrix
    // objects are not.
    virtual bool HasPageObservations() const = 0;
    // The text records of an alphanumeric series.
    virtual int RecordWidth() const { return 0; }
    virtual const char* FirstRecord() const { return nullptr; }
    virtual int RecordCount() const { return 0; }

protected:
    ~ObservationData() = default;
};

// The current page and its current sample, registered by the workfile layer
// at start-up; until then there is neither.
struct ObservationPageAccess {
    const ObservationPage* (*GetCurrentPage)() = nullptr;
    const ObservationSample* (*GetCurrentSample)() = nullptr;
};
void RegisterObservationPageAccess(const ObservationPageAccess& access);
const ObservationPageAccess& GetObservationPageAccess();
const ObservationPage* CurrentObservationPage();
const ObservationSample* CurrentObservationSample();
