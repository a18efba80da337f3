// pageSeries, the numeric series that a page makes for itself (RESID, the
// constant series, the zero series and the identifiers of a new panel): one
// double per page observation in the class data, following the page's
// range changes. The full series class of the data layer takes its place
// when it lands; until then the page needs these few to exist.
#pragma once

#include "core/objects/nobject.h"

class vsample;

class pageSeries : public nobject {
public:
    // count observations, each holding fill.
    explicit pageSeries(int count, double fill = 0);
    ~pageSeries() override { DropDependencies(); }

    int GetTypeCode() const override;
    int GetValueTypeCode() const override;
    int IsSeries() const override { return 1; }
    int HasPageObservations() const override { return 1; }
    // Observations of the old range keep their values at their dates in the
    // new one; new observations are NA. 0 with error 4 when the block cannot
    // grow (the old values stay).
    int ResizeToRange(series* scratch, const sample& oldRange) override;

    int Count() const { return count_; }
    double* Values() { return static_cast<double*>(ClassData()); }
    const double* Values() const { return static_cast<const double*>(ClassData()); }
    void Fill(double value);
    // The number format word of the series' display (0: the default).
    int numberFormat = 0;

private:
    int count_ = 0;
};

// The observation of the old range whose period holds the start of period
// newIndex of the new range; -1 when it lies outside the old range. Both
// ranges must be of one frequency (a page's range changes keep it).
long long OldObservationAt(const vsample& oldRange, const vsample& newRange, long long newIndex);
