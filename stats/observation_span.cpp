// Loading a series at a lag over a sample into page-indexed arrays.
#include "stats/observation_span.h"

#include "core/numbers/na.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"

// Lays a series out by page observation, so that values, inclusion bytes and section starts share
// one index. Load fills the three arrays, and ExcludeMissingOf only narrows the inclusion. Both
// end in UpdateBounds, which derives the bounds and the count from the bytes. With nothing
// included the bounds are 0 and -1, so a loop from first to last does not run.
void ObservationSpan::Load(series& source, int lag, const vsample& range) {
    const int count = range.count;
    values.assign(static_cast<size_t>(count > 0 ? count : 0), NA);
    included.assign(values.size(), 0);
    sectionStart.assign(values.size(), 0);
    const int length = source.Count();
    for (int t = range.first < 0 ? 0 : range.first; t <= range.last && t < count; ++t) {
        if (!range.IsIncluded(t) || !range.IsValidLag(t, lag)) continue;
        // The value read at t + lag is stored at t: with lag -1, observation 5 holds the series'
        // value at 4.
        const int at = t + lag;
        if (at < 0 || at >= length) continue;
        const double x = source.Value(at);
        if (IsNA(x)) continue;
        values[static_cast<size_t>(t)] = x;
        included[static_cast<size_t>(t)] = 1;
    }
    // A range that is not a full sample carries no page structure, and its section starts stay 0.
    if (const auto* page = dynamic_cast<const sample*>(&range)) {
        const SampleStructure& structure = page->Structure();
        if (structure.HasIdentifiers() && structure.CrossSectionCount() > 1)
            for (int t = 1; t < count; ++t)
                sectionStart[static_cast<size_t>(t)] =
                    structure.IsSameCrossSection(t, -1) ? sectionStart[static_cast<size_t>(t - 1)] : t;
    }
    UpdateBounds();
}

// Only the inclusion byte is cleared and the value stays in place, so the byte decides what takes
// part. Observations beyond the other span's end count as missing there.
void ObservationSpan::ExcludeMissingOf(const ObservationSpan& other) {
    for (size_t t = 0; t < included.size(); ++t)
        if (included[t] && (t >= other.included.size() || !other.included[t])) included[t] = 0;
    UpdateBounds();
}

void ObservationSpan::UpdateBounds() {
    first = 0;
    last = -1;
    observations = 0;
    for (int t = 0; t < static_cast<int>(included.size()); ++t) {
        if (!included[static_cast<size_t>(t)]) continue;
        if (observations == 0) first = t;
        last = t;
        ++observations;
    }
}
