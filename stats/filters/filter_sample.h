// The working sample of the filter and smoothing procedures: the page's
// current sample less the source's missing observations, as one run of
// consecutive observations.
#pragma once

#include <memory>
#include <vector>

class sample;
class series;

struct FilterSample {
    std::unique_ptr<sample> range;  // the working sample (a private copy)
    int first = -1;                 // first and last observation of the run
    int last = -2;
    bool hadGaps = false;           // missing values inside the sample were met
    std::vector<double> values;     // the source over the run, in order

    int Count() const { return last - first + 1; }
};

// Copies the current sample (from its text when one is given) and excludes
// the observations where the source is missing. With keepLastRun only the
// observations after the last gap stay (hadGaps tells that some were cut);
// otherwise a gap is left to the caller (hadGaps set, the run being the
// whole span). False with an error pending (no page, a bad sample text).
bool PrepareFilterSample(series& source, const char* sampleText, bool keepLastRun, FilterSample& out);

// True when the current page is a panel of more than one cross-section.
bool IsPanelOfSeveralSections();
