// The page's own numeric series and the mapping of observations between an
// old and a new page range.
#include "workfile/pages/page_series.h"

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"

// The block always has room for one double, so a count of 0 or less still gets a block while
// count_ is 0. Without a block count_ is also 0, which makes Fill a no-op.
pageSeries::pageSeries(int count, double fill) : nobject(sizeof(double) * static_cast<size_t>(count > 0 ? count : 1)) {
    count_ = ClassData() ? (count > 0 ? count : 0) : 0;
    Fill(fill);
}

int pageSeries::GetTypeCode() const { return kTypeSeries; }
int pageSeries::GetValueTypeCode() const { return kTypeSeries; }

void pageSeries::Fill(double value) {
    double* values = Values();
    for (int obs = 0; obs < count_; ++obs) values[obs] = value;
}

// With annual ranges, an old one of 5 observations from 2000 and a new one from 1998, new index 3
// is 2001 and gives 1, while index 1 (1999) and index 7 (2005) give -1.
long long OldObservationAt(const vsample& oldRange, const vsample& newRange, long long newIndex) {
    DateValue date = newRange.GetPeriodStart(newIndex);
    if (date.IsMissing()) return -1;
    long long oldIndex = oldRange.calendar.DateToIndex(date, false);
    return oldIndex >= 0 && oldIndex < oldRange.count ? oldIndex : -1;
}

int pageSeries::ResizeToRange(series*, const sample& oldRange) {
    const sample* newRange = PageCurrentSample(oldRange.Page());
    if (!newRange) return 1;
    const int newCount = newRange->count;
    // The new values are built aside: old and new observations overlap in
    // either direction.
    double* built = new double[newCount > 0 ? newCount : 1];
    const double* old = Values();
    for (int obs = 0; obs < newCount; ++obs) {
        long long from = OldObservationAt(oldRange, *newRange, obs);
        // The test against count_ keeps the read inside this series' own block even if oldRange is
        // longer.
        built[obs] = from >= 0 && from < count_ ? old[from] : NA;
    }
    if (!ResizeData(sizeof(double) * static_cast<size_t>(newCount > 0 ? newCount : 1))) {
        delete[] built;
        return 0;
    }
    count_ = newCount;
    // Values() is asked again because old was taken before the block was resized.
    double* values = Values();
    for (int obs = 0; obs < newCount; ++obs) values[obs] = built[obs];
    delete[] built;
    return 1;
}
