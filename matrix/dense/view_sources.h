// What the observation views and filters need of a workfile page, a sample
// and a data object (a series, a group or a matrix object). Callers hand in
// their own pages, samples and data through these interfaces; the current
// page and its sample come through the page hook of the core
// (core/objects/current_page.h), which the dense core reads without knowing
// the classes behind.
#pragma once

#include "core/objects/observation_sample.h"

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

// The current page's structure read through the page hook, null without a
// page. The object belongs to the library and answers for the page that was
// current at the last call. The current page's sample is CurrentPageSample()
// of the core.
const ObservationPage* CurrentObservationPage();
