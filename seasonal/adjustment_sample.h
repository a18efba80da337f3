// The sample a seasonal adjustment runs over: the current sample of the
// current page, quarterly or monthly, trimmed of the source series' missing
// values at its ends and without gaps.
#pragma once

#include <memory>
#include <vector>

#include "data/samples/sample.h"

class series;
class workfile;

struct AdjustmentSample {
    std::unique_ptr<sample> range;  // the trimmed copy, owned here
    workfile* page = nullptr;
    int first = 0;                  // first and last observation (page indices)
    int last = -1;
    int periodsPerYear = 0;         // 4 or 12
    int Count() const { return last - first + 1; }
    // The 1-based period of the year and the year of an observation.
    int PeriodOf(int obs) const;
    int YearOf(int obs) const;
    // The source's values from first to last.
    std::vector<double> Values(series& source) const;
};

// The sample for the source: error 184 without a page, 403 for another
// frequency than quarterly or monthly, 99 for gaps in the sample or missing
// values inside it. False with the error pending.
bool MakeAdjustmentSample(series& source, AdjustmentSample* out);
