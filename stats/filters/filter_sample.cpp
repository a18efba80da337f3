// The working sample of the filter and smoothing procedures.
#include "stats/filters/filter_sample.h"

#include <algorithm>

#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "stats/view_tables.h"

// The run is found in three passes: the span of included observations, the test for gaps inside
// it, and, when asked for, the cut back to the part after the last gap.
bool PrepareFilterSample(series& source, const char* sampleText, bool keepLastRun, FilterSample& out) {
    if (ErrorPending()) return false;
    out.range.reset(CopyOfCurrentSample());
    if (!out.range) return false;
    if (sampleText && *sampleText) out.range->SetFromText(sampleText, 0, false);
    if (ErrorPending()) return false;
    out.range->ExcludeMissingForSeries(&source, 0);
    if (ErrorPending()) return false;
    sample& range = *out.range;
    const int count = std::min<int>(static_cast<int>(range.count), source.Count());
    // These starting values make Count() 0 when nothing is included: -2 - (-1) + 1.
    int first = -1, last = -2;
    for (int t = 0; t < count; ++t) {
        if (!range.IsIncluded(t)) continue;
        if (first < 0) first = t;
        last = t;
    }
    out.hadGaps = false;
    for (int t = first; first >= 0 && t <= last; ++t)
        if (!range.IsIncluded(t)) out.hadGaps = true;
    if (keepLastRun && out.hadGaps) {
        // Walks back from the end to the nearest excluded observation. With 0 to 9 included except
        // 4, t stops at 4, the run becomes 5 to 9, and mask entries 0 to 4 are cleared.
        int t = last;
        while (t >= first && range.IsIncluded(t)) --t;
        first = t + 1;
        for (int s = 0; s < first; ++s) range.Mask()[s] = 0;
        // The mask was written directly, so the sample's bounds must be brought back in line with
        // it.
        range.UpdateBounds();
    }
    out.first = first;
    out.last = last;
    out.values.clear();
    for (int t = first; first >= 0 && t <= last; ++t) out.values.push_back(source.Value(t));
    return true;
}

bool IsPanelOfSeveralSections() {
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) {
        ClearError();
        return false;
    }
    return range->GetCrossSectionCount() > 1;
}
