// Views of series, groups and matrix objects as data: the bare table of
// column pointers, the group view with one observation offset per member,
// and the strided view of one series shifted by an offset. The values always
// belong to the object, which must outlive every view of them; a view owns
// only a pointer table or offsets that it allocated itself.
#pragma once

#include "matrix/dense/dense_views.h"

class ObservationData;
class ObservationPage;

// One pointer per run (a column of a matrix object, a member series of a
// group), each to runLength doubles. block owns the table, or is the shared
// empty block when the table is borrowed from an object.
class RowPointerMatrix {
public:
    BlockReference block;
    double** table = nullptr;
    int runLength = 0;
    int pointerCount = 0;

    // A fresh table of count entries (contents undefined).
    static bool Allocate(RowPointerMatrix& view, int runLength, int count, IAllocator* allocator = nullptr);
    // Borrows the object's pointer table; with makePrivate a copy of it.
    static void FromObject(RowPointerMatrix& view, ObservationData& object, bool makePrivate);
    // Gives the view its own copy of a table that is borrowed or shared.
    static bool MakePrivate(RowPointerMatrix& view);
    // Run i as a vector (no copy).
    static RealVector RowVector(const RowPointerMatrix& view, int i);
    // a's pointers followed by b's in a new table; a's run length.
    static bool Concatenate(RowPointerMatrix& result, const RowPointerMatrix& a, const RowPointerMatrix& b);
    // out[i] = table[i][j] / table[i][j] = v[i] for every run i.
    void GetColumn(int j, RealVector& out) const;
    void SetColumn(int j, const RealVector& v) const;
};

class SeriesView;

// A group's members (or a matrix object's columns) with the observation
// shift of each. Element t of member i is table[i][t], the member's value at
// observation t + offsets[i].
class GroupView : public RowPointerMatrix {
public:
    BlockReference offsetsBlock;
    int* offsets = nullptr;
    int largestOffset = 0;
    int smallestOffset = 0;
    const ObservationPage* page = nullptr;

    // Borrows the object's table; offsets from the member lags of a group,
    // zeros otherwise; the page for groups and series only.
    static bool Attach(GroupView& view, ObservationData& object, const ObservationPage* page,
                       IAllocator* allocator = nullptr);
    // As Attach with every pointer advanced by shift observations and shift
    // added to every offset, in a table of the view's own.
    static bool AttachShifted(GroupView& view, ObservationData& object, int shift, const ObservationPage* page,
                              IAllocator* allocator = nullptr);
    // A two-member view of members m0 and m1 of source, shifted.
    static bool PairShifted(GroupView& view, const GroupView& source, int m0, int m1, int shift,
                            IAllocator* allocator = nullptr);
    // Member i shifted by s as a series view sharing the source's table block.
    static SeriesView Column(const GroupView& source, int member, int shift);
    // Gives back the offsets and the table.
    static void Release(GroupView& view);
    // The pointers of source's series (sel[i], or i) into table entries
    // first, first + step, ..., with their offsets; extremes widened.
    static void SetSeriesFrom(GroupView& view, const IndexRange& range, const GroupView& source,
                              const IntVector* selection);
    // Series first .. last of source, sharing both of its blocks.
    static GroupView SliceSeries(const GroupView& source, const IndexRange& range);
    // y := alpha X b + beta y over the listed observations (positions).
    static void MultiplyVector(RealVector& y, const IntVector* yPositions, const GroupView& x,
                               const IntVector* xObservations, const RealVector& b, double alpha, double beta);

    // Whether observation d shifted by offset exists: with a page by its
    // structure, without one within the run length.
    bool IsShiftValid(int d, int offset) const;
    // Every series missing or every series present (exponent test) at each
    // candidate, with the rules for shifts that run off the data.
    bool HasCommonMissingPattern(const IntVector& candidates) const;
};

// One series' values shifted by offset: element i is data[i * stride], the
// value at observation i + offset. block is never the owner of the values.
class SeriesView {
public:
    BlockReference block;
    double* data = nullptr;
    int stride = 1;
    int length = 0;
    int offset = 0;
    const ObservationPage* page = nullptr;

    double operator[](int i) const { return data[static_cast<ptrdiff_t>(i) * stride]; }

    // A view over the series' values from observation offset on; the page
    // only when the series is indexed by page observations.
    static void Attach(SeriesView& view, ObservationData& series, int offset, const ObservationPage* page);
    // The values as a vector, NA where the shifted observation does not
    // exist; with share and no offset the values are not copied.
    static RealVector ToVector(const SeriesView& view, bool share);

    bool IsShiftValid(int d) const;
};

// Mean of the elements at the listed positions; missing values are not
// skipped and an empty list gives a non-finite result.
double MeanAtObs(const SeriesView& view, const IntVector& observations);
// Keeps (in place) the observations at which the series shifted by a exists
// and is present (text series: a non-empty record).
void FilterObsUsable(IntVector& observations, ObservationData& series, int shift);
// The candidates whose window lies inside the object's data (by the current
// page's structure when panel is set) and whose members are all present there.
void GroupUsableObs(IntVector& result, const IntVector& candidates, ObservationData& object, int upper, int lower,
                    bool panel);
