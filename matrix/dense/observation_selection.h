// Observation lists: ascending IntVectors of observation numbers made from
// samples and narrowed by filters. Every filter writes the candidates that
// pass into out's memory (which must hold as many as there are candidates
// and may be the candidates' own memory) and sets out's length. A window is
// the pair {upper, lower} of offsets (lags negative, leads positive) applied
// to a candidate d as the observations d + lower .. d + upper. Missing "by
// exponent" means NaN or an infinity; "by value" a NaN only.
#pragma once

#include "matrix/dense/dense_views.h"

class GroupView;
class ObservationData;
class ObservationPage;
class ObservationSample;
class RowPointerMatrix;
class SeriesView;

// Writes the sample's included observations between low and high,
// ascending, and returns their number.
int AppendIncludedObs(int* output, const ObservationSample& sample, int low, int high);

// Test codes of SelectIndicesByValue (v = values[d]).
enum ValueTestCode {
    kValueMissing = 0,   // missing by exponent
    kValueNaN = 1,       // NaN by value
    kValueEqual = 2,
    kValueNotEqual = 3,  // a NaN always matches
    kValueLess = 4,
    kValueNotLess = 5,
    kValueGreater = 6,
    kValueNotGreater = 7,
};
// keep set keeps the candidates whose value matches, clear the others; an
// unknown code keeps nothing.
void SelectIndicesByValue(IntVector& out, const IntVector& candidates, bool keep, const RealVector& values,
                          int code, double x);
// keep set keeps the candidates whose bit is set.
void FilterIndicesByBits(IntVector& out, const IntVector& candidates, bool keep, const BitVector& bits);
// Observation o = d + shift matches when some column is missing (by
// exponent) at o; the output receives o. keep set keeps the matches. A code
// other than 0 or 1 keeps nothing; x is not used.
void FilterRowsNonNA(IntVector& out, const IntVector& candidates, bool keep, double* const* columns,
                     int columnCount, int code, double x, int shift);

// Keep the candidates whose whole window is present: in the series view, in
// every series of the table, or non-zero in the inclusion bytes (at
// position x stride; without bytes nothing is kept).
void FilterObsNonNA(IntVector& out, const IntVector& candidates, const SeriesView& view, int upper, int lower);
void FilterObsNonNAGroup(IntVector& out, const IntVector& candidates, const RowPointerMatrix& view, int upper,
                         int lower);
void FilterObsIncluded(IntVector& out, const IntVector& candidates, const unsigned char* bytes, int stride,
                       int upper, int lower);

// A candidate matches when its window's shifted observations exist: within
// 0 .. n - 1, or by the page's structure. keep clear keeps the matches, set
// the others.
void FilterObsByWindow(IntVector& out, const IntVector& candidates, bool keep, int n, int upper, int lower);
void FilterObsByWindowPanel(IntVector& out, const IntVector& candidates, bool keep, const ObservationPage& page,
                            int upper, int lower);
// The same with the view's own offsets added to the window.
void FilterObsByLagRange(IntVector& out, const IntVector& candidates, bool keep, const SeriesView& view, int upper,
                         int lower);
void FilterObsByLagRangeGroup(IntVector& out, const IntVector& candidates, bool keep, const GroupView& view,
                              int upper, int lower);
// With the object's largest and smallest lags; a page-bound object is tested
// against the current page's structure when panel is set, every object
// otherwise against its row count.
void FilterObsByLagRangeObject(IntVector& out, const IntVector& candidates, bool keep, ObservationData& object,
                               int upper, int lower, bool panel);
