// The trimmed sample of a seasonal adjustment.
#include "seasonal/adjustment_sample.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

// The date parts come year first, then period; YearOf reads index 0 of the same array.
int AdjustmentSample::PeriodOf(int obs) const {
    int parts[3] = {0, 0, 0};
    range->ObsToDateParts(obs, parts);
    return parts[1];
}

int AdjustmentSample::YearOf(int obs) const {
    int parts[3] = {0, 0, 0};
    range->ObsToDateParts(obs, parts);
    return parts[0];
}

std::vector<double> AdjustmentSample::Values(series& source) const {
    std::vector<double> values;
    values.reserve(static_cast<size_t>(Count()));
    // Observations past the source's end become NA, so the vector has Count() entries even when
    // the source is shorter.
    for (int t = first; t <= last; ++t) values.push_back(t < source.Count() ? source.Value(t) : NA);
    return values;
}

// On an early failure out may already hold the new page and range while first and last keep their
// previous values.
bool MakeAdjustmentSample(series& source, AdjustmentSample* out) {
    if (ErrorPending()) return false;
    out->page = ActivePageOf(GetCurrentWorkfile());
    out->range.reset(CopyOfCurrentSample());
    if (!out->range || !out->page) return false;
    sample& range = *out->range;
    if (range.frequency != kFrequencyQuarterly && range.frequency != kFrequencyMonthly) {
        SetError(kErrorSeasonalFrequency);
        return false;
    }
    if (range.gaps > 0) {
        SetError(kErrorNoBreaksInSample);
        return false;
    }
    out->periodsPerYear = range.frequency == kFrequencyMonthly ? 12 : 4;
    // The ends where the source is missing are dropped; a missing value
    // between them is a break.
    int first = range.first, last = range.last;
    while (first <= last && (first >= source.Count() || IsMissing(source.Value(first)))) ++first;
    while (last >= first && (last >= source.Count() || IsMissing(source.Value(last)))) --last;
    // With a sample of 0 to 9 and a source of 8 values whose first is missing, the loops above
    // leave 1 to 7; a missing value at 4 then fails here.
    for (int t = first; t <= last; ++t)
        if (IsMissing(source.Value(t))) {
            SetError(kErrorNoBreaksInSample);
            return false;
        }
    if (first > last) {
        // Nothing left: a sample of no observations, which every adjustment
        // refuses as too short.
        first = range.first;
        // Makes Count() zero, so Values returns an empty vector.
        last = first - 1;
    }
    // An empty result leaves the range at its untrimmed extent; first and last alone then tell
    // that nothing remained.
    if (first <= last) range.SetRange(first, last);
    out->first = first;
    out->last = last;
    return !ErrorPending();
}
