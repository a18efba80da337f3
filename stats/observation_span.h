// The observations of one series at a lag over a sample, laid out by page
// observation for the kernels of the statistical views: the value, whether
// the observation takes part, and where its cross-section starts (so that
// no product of lagged values crosses from one cross-section into another
// on a panel page).
#pragma once

#include <vector>

class series;
class vsample;

struct ObservationSpan {
    // Indexed by page observation 0 .. count - 1: the series at its lag (NA
    // where the value is missing or the lag leaves the page or the
    // cross-section), the inclusion byte of the working sample, and the
    // first observation of the observation's cross-section (0 on a page
    // without panel structure).
    std::vector<double> values;
    std::vector<unsigned char> included;
    std::vector<int> sectionStart;
    int first = 0;     // first and last observation of the working sample
    int last = -1;
    int observations = 0;  // included observations

    // The series at the lag over the sample; observations of the sample
    // where the value is missing drop out of the working sample.
    void Load(series& source, int lag, const vsample& range);
    // Drops the observations where another span's value is missing (the
    // common sample of two series); the bounds and count follow.
    void ExcludeMissingOf(const ObservationSpan& other);
    void UpdateBounds();
};
