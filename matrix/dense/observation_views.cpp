// Pointer tables, group views and series views over the data of series,
// groups and matrix objects.
#include "matrix/dense/observation_views.h"

#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/observation_selection.h"
#include "matrix/dense/view_sources.h"

namespace {

constexpr int kOne = 1;
constexpr int kMultiplyBlock = 200;

// The current page's structure as the views read a page.
class CurrentPageStructure final : public ObservationPage {
public:
    void SetPage(viewObject* page) { page_ = page; }
    int ObservationCount() const override {
        const CurrentPageAccess& pages = GetCurrentPageAccess();
        return pages.ObservationCount ? pages.ObservationCount(page_) : 0;
    }
    bool IsSameCrossSection(int obs, int offset) const override { return IsSameCrossSectionOf(page_, obs, offset); }

private:
    viewObject* page_ = nullptr;
};

// Pointer tables hold 8-byte pointers; the entry limit is that of 32-bit
// integers so that sizes agree with the other index arrays.
bool AllocatePointerTable(BlockReference& block, int count, IAllocator* allocator) {
    const int64_t bytes = IntArrayByteSize(count);
    if (count > 0 && bytes == 0) {
        ReleaseStorage(block);
        return false;
    }
    return AllocateStorage(block, static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(double*)), allocator);
}

bool AllocateOffsets(GroupView& view, int count, IAllocator* allocator) {
    const int64_t bytes = IntArrayByteSize(count);
    const bool ok = (bytes > 0 || count == 0) && AllocateStorage(view.offsetsBlock, bytes, allocator);
    view.offsets = ok && bytes > 0 ? reinterpret_cast<int*>(view.offsetsBlock.Data()) : nullptr;
    view.largestOffset = view.smallestOffset = 0;
    return ok;
}

}  // namespace

const ObservationPage* CurrentObservationPage() {
    // One object serves all callers: the next call points it at the page current then, so a
    // pointer held from earlier follows along.
    static CurrentPageStructure structure;
    viewObject* page = GetCurrentPage();
    if (!page) return nullptr;
    structure.SetPage(page);
    return &structure;
}

// ---- RowPointerMatrix ---------------------------------------------------------------

bool RowPointerMatrix::Allocate(RowPointerMatrix& view, int runLength, int count, IAllocator* allocator) {
    const bool ok = AllocatePointerTable(view.block, count, allocator);
    view.table = ok && count > 0 ? reinterpret_cast<double**>(view.block.Data()) : nullptr;
    view.runLength = ok ? runLength : 0;
    view.pointerCount = ok ? count : 0;
    return ok;
}

void RowPointerMatrix::FromObject(RowPointerMatrix& view, ObservationData& object, bool makePrivate) {
    ReleaseStorage(view.block);
    // Borrows the object's own pointer table. Writing an entry through this view would change the
    // object's table unless makePrivate is set, which copies it.
    view.table = const_cast<double**>(object.GetDataPointers());
    view.runLength = object.GetRowCount();
    view.pointerCount = object.GetColumnCount();
    if (makePrivate) MakePrivate(view);
}

// Gives the view a table it alone owns, copying the pointers and not the observations, so the
// values stay shared. If the allocation fails, the view is left with no series.
bool RowPointerMatrix::MakePrivate(RowPointerMatrix& view) {
    const bool borrowed = !view.block.OwnsStorage();
    if (!borrowed && view.block.Block()->referenceCount == 1) return true;
    if (borrowed && view.pointerCount == 0) return true;
    // Copied from table and not from the block's start, since a slice's table can begin inside its
    // block.
    double** old = view.table;
    BlockReference keep = view.block;  // the old table stays alive for the copy
    if (!AllocatePointerTable(view.block, view.pointerCount, nullptr)) {
        view.table = nullptr;
        view.pointerCount = 0;
        return false;
    }
    view.table = reinterpret_cast<double**>(view.block.Data());
    std::memcpy(view.table, old, static_cast<size_t>(view.pointerCount) * sizeof(double*));
    return true;
}

// A row of the table is one series. The vector points at that series' data without copying, so
// writes reach it and it must not outlive the data.
RealVector RowPointerMatrix::RowVector(const RowPointerMatrix& view, int i) {
    RealVector run;
    run.data = view.table[i];
    run.length = view.runLength;
    return run;
}

bool RowPointerMatrix::Concatenate(RowPointerMatrix& result, const RowPointerMatrix& a, const RowPointerMatrix& b) {
    const int count = a.pointerCount + b.pointerCount;
    // Built apart from result, so that result may be a or b. The run length comes from a, and b
    // must have the same.
    RowPointerMatrix joined;
    if (!Allocate(joined, a.runLength, count, nullptr)) {
        result = joined;
        return false;
    }
    if (a.pointerCount) std::memcpy(joined.table, a.table, static_cast<size_t>(a.pointerCount) * sizeof(double*));
    if (b.pointerCount)
        std::memcpy(joined.table + a.pointerCount, b.table, static_cast<size_t>(b.pointerCount) * sizeof(double*));
    result = joined;
    return true;
}

void RowPointerMatrix::GetColumn(int j, RealVector& out) const {
    for (int i = 0; i < pointerCount; ++i) out[i] = table[i][j];
}

void RowPointerMatrix::SetColumn(int j, const RealVector& v) const {
    for (int i = 0; i < pointerCount; ++i) table[i][j] = v[i];
}

// ---- GroupView ----------------------------------------------------------------------

bool GroupView::Attach(GroupView& view, ObservationData& object, const ObservationPage* page,
                       IAllocator* allocator) {
    FromObject(view, object, false);
    if (!AllocateOffsets(view, view.pointerCount, allocator)) return false;
    view.page = nullptr;
    const int type = object.GetTypeCode();
    if (type == kTypeGroup) {
        view.page = page;
        for (int i = 0; i < view.pointerCount; ++i) view.offsets[i] = object.GetMemberLag(i);
        view.largestOffset = object.GetMaxLag();
        view.smallestOffset = object.GetMinLag();
    } else {
        if (type == kTypeSeries) view.page = page;
        const int zero = 0;
        IntFill(&view.pointerCount, &zero, view.offsets, &kOne);
    }
    return true;
}

bool GroupView::AttachShifted(GroupView& view, ObservationData& object, int shift, const ObservationPage* page,
                              IAllocator* allocator) {
    const int count = object.GetColumnCount();
    // The pointers are to be moved, so the view gets a table of its own and the object's stays
    // untouched.
    if (!Allocate(view, object.GetRowCount(), count, allocator)) return false;
    if (!AllocateOffsets(view, count, allocator)) return false;
    double* const* source = object.GetDataPointers();
    for (int i = 0; i < count; ++i) view.table[i] = source[i] + shift;
    if (object.GetTypeCode() == kTypeGroup) {
        view.page = page;
        // Pointer and offset move by the same shift, so the offset still tells which observation
        // table[i][d] reads: a member lag of -2 with shift -1 gives -3, the value of d - 3.
        for (int i = 0; i < count; ++i) view.offsets[i] = shift + object.GetMemberLag(i);
        view.largestOffset = shift + object.GetMaxLag();
        view.smallestOffset = shift + object.GetMinLag();
    } else {
        view.page = object.HasPageObservations() ? page : nullptr;
        for (int i = 0; i < count; ++i) view.offsets[i] = shift;
        view.largestOffset = view.smallestOffset = shift;
    }
    return true;
}

// Makes a view of two members of source, which may be the same one. view must be another object
// than source, since its table is replaced before the source's is read.
bool GroupView::PairShifted(GroupView& view, const GroupView& source, int m0, int m1, int shift,
                            IAllocator* allocator) {
    if (!Allocate(view, source.runLength, 2, nullptr)) return false;
    if (!AllocateOffsets(view, 2, allocator)) return false;
    view.page = source.page;
    const int members[2] = {m0, m1};
    for (int k = 0; k < 2; ++k) {
        view.table[k] = source.table[members[k]] + shift;
        view.offsets[k] = shift + source.offsets[members[k]];
    }
    view.largestOffset = view.offsets[0] > view.offsets[1] ? view.offsets[0] : view.offsets[1];
    view.smallestOffset = view.offsets[0] < view.offsets[1] ? view.offsets[0] : view.offsets[1];
    return true;
}

// The data pointer and the offset take the same shift: member offset -1 with shift 2 gives offset
// 1, so without a page the last observation has no value in the column.
SeriesView GroupView::Column(const GroupView& source, int member, int shift) {
    SeriesView column;
    column.block = source.block;
    column.data = source.table[member] + shift;
    column.stride = 1;
    column.length = source.runLength;
    column.offset = shift + source.offsets[member];
    column.page = source.page;
    return column;
}

void GroupView::Release(GroupView& view) {
    ReleaseStorage(view.offsetsBlock);
    view.offsets = nullptr;
    ReleaseStorage(view.block);
    view.table = nullptr;
    view.pointerCount = 0;
}

// Copies series pointers and offsets, not values, into the places range.first, range.first + step
// and so on: first 4 and step 2 fill 4, 6 and 8. view needs tables already large enough, and a
// borrowed table would be overwritten in the object it came from.
void GroupView::SetSeriesFrom(GroupView& view, const IndexRange& range, const GroupView& source,
                              const IntVector* selection) {
    const int count = selection ? selection->length : source.pointerCount;
    for (int i = 0; i < count; ++i) {
        const int series = selection ? (*selection)[i] : i;
        const int place = range.first + i * range.step;
        view.table[place] = source.table[series];
        view.offsets[place] = source.offsets[series];
        if (selection) {
            // The extremes only widen, so the offset of an overwritten entry still counts; they
            // are outer bounds and not exact values.
            if (source.offsets[series] > view.largestOffset) view.largestOffset = source.offsets[series];
            if (source.offsets[series] < view.smallestOffset) view.smallestOffset = source.offsets[series];
        }
    }
    if (!selection) {
        if (source.largestOffset > view.largestOffset) view.largestOffset = source.largestOffset;
        if (source.smallestOffset < view.smallestOffset) view.smallestOffset = source.smallestOffset;
    }
    view.page = source.page;
}

GroupView GroupView::SliceSeries(const GroupView& source, const IndexRange& range) {
    GroupView slice;
    // Owned tables are shared by reference, so they stay valid after source goes, and entries
    // written through either view are seen by both.
    slice.block = source.block;
    slice.offsetsBlock = source.offsetsBlock;
    slice.table = source.table + range.first;
    slice.offsets = source.offsets + range.first;
    slice.runLength = source.runLength;
    slice.pointerCount = range.Count();
    slice.page = source.page;
    if (slice.pointerCount > 0) {
        // Recomputed because the slice may span less than the source: from offsets -3, 0 and 1,
        // the last two give 1 and 0.
        slice.largestOffset = slice.smallestOffset = slice.offsets[0];
        for (int i = 1; i < slice.pointerCount; ++i) {
            if (slice.offsets[i] > slice.largestOffset) slice.largestOffset = slice.offsets[i];
            if (slice.offsets[i] < slice.smallestOffset) slice.smallestOffset = slice.offsets[i];
        }
    }
    return slice;
}

// Computes y = alpha X b + beta y over the chosen rows, with result t going to yPositions[t].
// Positions must not repeat, since a later row would scale or replace the earlier result, and y
// must not overlap a column still to be read.
void GroupView::MultiplyVector(RealVector& y, const IntVector* yPositions, const GroupView& x,
                               const IntVector* xObservations, const RealVector& b, double alpha, double beta) {
    const int n = xObservations ? xObservations->length : x.runLength;
    const int k = x.pointerCount;
    const int* xObs = xObservations ? xObservations->data : nullptr;
    const int* yPos = yPositions ? yPositions->data : nullptr;
    double* yData = y.data;
    for (int start = 0; start < n; start += kMultiplyBlock) {
        const int end = start + kMultiplyBlock < n ? start + kMultiplyBlock : n;
        for (int i = 0; i < k; ++i) {
            const double l = alpha * b[i];
            const double* column = x.table[i];
            for (int t = start; t < end; ++t) {
                const double xt = column[xObs ? xObs[t] : t];
                double& yt = yData[yPos ? yPos[t] : t];
                // beta is applied with the first column only, so it counts once. With alpha 2,
                // beta 0 and b = {3, 4}, the factors l are 6 and 8.
                if (i > 0) yt = yt + l * xt;
                else if (beta != 0.0) yt = l * xt + beta * yt;
                else yt = l * xt;  // the old y is not read
            }
        }
        // With no columns the loop above does not touch y, so the scaling by beta is done here.
        if (k == 0) {
            for (int t = start; t < end; ++t) {
                double& yt = yData[yPos ? yPos[t] : t];
                yt = beta != 0.0 ? beta * yt : 0.0;
            }
        }
    }
}

bool GroupView::IsShiftValid(int d, int offset) const {
    if (offset == 0) return true;
    if (page) return page->IsSameCrossSection(d, offset);
    const long long shifted = static_cast<long long>(d) + offset;
    return shifted >= 0 && shifted < runLength;
}

// True when at each candidate the series are all missing or all present. A place that a member's
// offset puts out of range counts as missing.
bool GroupView::HasCommonMissingPattern(const IntVector& candidates) const {
    const int largest = largestOffset, smallest = smallestOffset;
    auto agree = [this](int d) {
        if (pointerCount == 0) return true;
        const bool firstMissing = IsMissing(table[0][d]);
        for (int i = 1; i < pointerCount; ++i)
            if (IsMissing(table[i][d]) != firstMissing) return false;
        return true;
    };
    for (int k = 0; k < candidates.length; ++k) {
        const int d = candidates[k];
        if (largest != smallest) {
            if (IsShiftValid(d, smallest) && IsShiftValid(d, largest)) {
                if (!agree(d)) return false;
                continue;
            }
            for (int i = 0; i < pointerCount; ++i) {
                // An end of the offset range is invalid here, so the members still in range must
                // be missing too. The range test goes first, as table[i][d] may be read only when
                // it holds. With offsets 0 and -1 and no page, candidate 0 passes only if the
                // first series is missing there.
                if ((offsets[i] == 0 || IsShiftValid(d, offsets[i])) && !IsMissing(table[i][d])) return false;
            }
        } else if (IsShiftValid(d, smallest) && !agree(d)) {
            return false;
        }
    }
    return true;
}

// ---- SeriesView ---------------------------------------------------------------------

void SeriesView::Attach(SeriesView& view, ObservationData& series, int offset, const ObservationPage* page) {
    ReleaseStorage(view.block);
    double* const* pointers = series.GetDataPointers();
    // Moved by offset, so that data[d] is observation d + offset; length stays the unshifted row
    // count.
    view.data = pointers && series.GetColumnCount() > 0 ? pointers[0] + offset : nullptr;
    view.stride = 1;
    view.length = series.GetRowCount();
    view.offset = offset;
    view.page = series.HasPageObservations() ? page : nullptr;
}

// Without a page d must lie within 0 .. length - 1, as only the side the offset points to is
// tested. With length 10, offset 2 allows d up to 7 and offset -2 allows d from 2.
bool SeriesView::IsShiftValid(int d) const {
    if (offset == 0) return true;
    if (page) return page->IsSameCrossSection(d, offset);
    if (offset > 0) return d < length - offset;
    return d >= -offset;
}

RealVector SeriesView::ToVector(const SeriesView& view, bool share) {
    RealVector result;
    // A shifted view is copied even when share is set, because places whose shift falls outside
    // must read NA.
    if (view.offset != 0) {
        if (!result.Allocate(view.length)) return result;
        for (int i = 0; i < view.length; ++i) result[i] = view.IsShiftValid(i) ? view.data[i] : NA;
        return result;
    }
    if (share) {
        result.data = view.data;
        result.length = view.length;
        return result;
    }
    if (result.Allocate(view.length)) dcopy_(&view.length, view.data, &view.stride, result.data, &kOne);
    return result;
}

// The list's length is the divisor, so the list must not be empty.
double MeanAtObs(const SeriesView& view, const IntVector& observations) {
    return VecSumAt(&observations.length, view.data, &view.stride, observations.data, &observations.stride) /
           observations.length;
}

void FilterObsUsable(IntVector& observations, ObservationData& series, int shift) {
    const ObservationPage* page = CurrentObservationPage();
    if (series.GetValueTypeCode() == kTypeAlpha) {
        // Text records: present when the first byte is not zero.
        SeriesView view;
        const int width = series.RecordWidth();
        view.data = nullptr;
        view.stride = width;
        view.length = series.RecordCount();
        view.offset = shift;
        view.page = page;
        FilterObsByLagRange(observations, observations, false, view, 0, 0);
        const auto* records = reinterpret_cast<const unsigned char*>(series.FirstRecord());
        // The shift is folded into the base pointer, so the window is {0, 0}: with width 8 and
        // shift -1, candidate 3 tests byte 16. Null records pass null on, which keeps nothing.
        FilterObsIncluded(observations, observations, records ? records + static_cast<ptrdiff_t>(shift) * width : nullptr,
                          width, 0, 0);
        return;
    }
    SeriesView view;
    SeriesView::Attach(view, series, shift, page);
    // Range before values: this drops the candidates whose shifted place does not exist, so that
    // the next filter reads only existing ones.
    FilterObsByLagRange(observations, observations, false, view, 0, 0);
    FilterObsNonNA(observations, observations, view, 0, 0);
}

// Narrows by range first, with the object's lags added to the window, so that the scan for missing
// values reads only existing places. That scan takes the plain window, as the object's data
// pointers already include the member lags.
void GroupUsableObs(IntVector& result, const IntVector& candidates, ObservationData& object, int upper, int lower,
                    bool panel) {
    FilterObsByLagRangeObject(result, candidates, false, object, upper, lower, panel);
    RowPointerMatrix view;
    RowPointerMatrix::FromObject(view, object, false);
    FilterObsNonNAGroup(result, result, view, upper, lower);
}
