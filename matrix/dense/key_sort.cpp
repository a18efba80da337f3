// Key sorting passes with their partitions and index quicksorts.
#include "matrix/dense/key_sort.h"

#include <algorithm>
#include <cstring>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/numbers/radix_sort.h"
#include "core/numbers/sort_engine.h"
#include "core/numbers/sorting.h"
#include "core/objects/type_codes.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/observation_views.h"
#include "matrix/dense/view_sources.h"

namespace {

constexpr int kInsertionLimit = 16;

int TextLength(const char* text, int width) {
    int length = 0;
    while (length < width && text[length]) ++length;
    return length;
}

void Reverse(int n, int* indices) { std::reverse(indices, indices + n); }

// Quicksort with an explicit stack: median of the first, middle and last
// keys as pivot (the middle moved to the second place first), insertion
// sort below 16 elements, the larger part pushed and the smaller continued;
// a range that reaches the depth limit is heap sorted, so that no key order
// makes it quadratic.
template <class Less>
void QuickSortIndices(int n, int* a, Less less) {
    struct Range {
        int lo, hi, depth;
    } stack[64];
    int top = 0;
    const int limit = sort_engine::DepthLimit(n);
    int lo = 0, hi = n - 1, depth = 0;
    auto swap = [a](int i, int j) {
        const int held = a[i];
        a[i] = a[j];
        a[j] = held;
    };
    while (true) {
        if (hi - lo + 1 < kInsertionLimit || depth >= limit) {
            if (hi - lo + 1 >= kInsertionLimit) {
                sort_engine::HeapSort(a, lo, hi, less);
            } else {
                for (int i = lo + 1; i <= hi; ++i) {
                    const int held = a[i];
                    int j = i - 1;
                    while (j >= lo && less(held, a[j])) {
                        a[j + 1] = a[j];
                        --j;
                    }
                    a[j + 1] = held;
                }
            }
            if (top == 0) return;
            --top;
            lo = stack[top].lo;
            hi = stack[top].hi;
            depth = stack[top].depth;
            continue;
        }
        ++depth;
        swap((lo + hi) / 2, lo + 1);
        if (less(a[hi], a[lo + 1])) swap(lo + 1, hi);
        if (less(a[hi], a[lo])) swap(lo, hi);
        if (less(a[lo], a[lo + 1])) swap(lo, lo + 1);
        const int pivot = a[lo];
        int i = lo + 1, j = hi;
        while (true) {
            do ++i;
            while (less(a[i], pivot));
            do --j;
            while (less(pivot, a[j]));
            if (i >= j) break;
            swap(i, j);
        }
        swap(lo, j);
        if (j - lo > hi - j) {
            stack[top++] = {lo, j - 1, depth};
            lo = j + 1;
        } else {
            stack[top++] = {j + 1, hi, depth};
            hi = j - 1;
        }
    }
}

template <class Less>
void SortIndices(int n, int* indices, int flags, Less less) {
    if (n > 1) QuickSortIndices(n, indices, less);
    if (flags & kKeyDescending) Reverse(n, indices);
}

// Indices by plain double keys (no NaN among them): large groups go to the
// radix sort of the keys' bit patterns, which is stable, the others to the
// quicksort.
void SortIndicesByKeys(int n, int* indices, int flags, const double* keys) {
    if (n >= kRadixSortFrom && RadixSortIndexByDouble(n, indices, keys)) {
        if (flags & kKeyDescending) Reverse(n, indices);
        return;
    }
    SortIndices(n, indices, flags, [keys](int a, int b) { return keys[a] < keys[b]; });
}

// Moves the indices with missing keys to the front or the back, keeping
// the order of the others, and returns their number.
template <class Missing>
int PartitionBy(int n, int* indices, bool toFront, Missing missing) {
    int* end = indices + n;
    // Most keys have no missing value at all: nothing to move.
    if (std::none_of(indices, end, missing)) return 0;
    if (toFront) return static_cast<int>(std::stable_partition(indices, end, missing) - indices);
    return static_cast<int>(end - std::stable_partition(indices, end, [&missing](int i) { return !missing(i); }));
}

// The group that starts at p ends at q: the whole list in single-group mode
// (its last byte set to 1), else the first position with a break.
int GroupEnd(int n, unsigned char* breaks, int p, int flags) {
    if (!(flags & kKeyRefineGroups)) {
        breaks[n - 1] = 1;
        return n - 1;
    }
    int q = p;
    while (q < n - 1 && breaks[q] == 0) ++q;
    return q;
}

// One pass: partition(p, d) moves the missing keys of positions p .. p+d-1
// aside and returns their number (none without missing handling); sort(p, d)
// sorts d indices from p; differ(i, j) compares two indices' keys.
template <class Partition, class Sort, class Differ>
int RefinePass(int n, int* indices, unsigned char* breaks, int flags, int* missing, Partition partition, Sort sort,
               Differ differ) {
    int groups = 0, totalMissing = 0, p = 0;
    const bool single = !(flags & kKeyRefineGroups);
    const bool missingFirst = flags & kKeyMissingFirst;
    while (p < n) {
        const int q = GroupEnd(n, breaks, p, flags);
        int lastPresent = q;
        if (p < q) {
            const int d = q - p + 1;
            const int e = partition(p, d);
            if (missingFirst) sort(p + e, d - e);
            else sort(p, d - e);
            if (e >= 1) {
                if (missingFirst) {
                    if (single)
                        for (int k = p; k < p + e && k < q; ++k) breaks[k] = 0;
                    p += e;
                    if (e < d) {
                        breaks[p - 1] = 1;
                        ++groups;
                    }
                } else {
                    lastPresent = q - e;
                    if (single)
                        for (int k = q - e + 1; k < q; ++k) breaks[k] = 0;
                    if (e < d) {
                        breaks[q - e] = 1;
                        ++groups;
                    }
                }
                totalMissing += e;
            }
        }
        for (int k = p; k < lastPresent; ++k) {
            breaks[k] = differ(indices[k], indices[k + 1]) ? 1 : 0;
            groups += breaks[k];
        }
        ++breaks[q];
        ++groups;
        p = q + 1;
    }
    if (missing) *missing = totalMissing;
    return groups;
}

auto NoPartition() {
    return [](int, int) { return 0; };
}

}  // namespace

bool FixedTextEquals(const char* a, int widthA, const char* b, int widthB) {
    const int la = TextLength(a, widthA), lb = TextLength(b, widthB);
    return la == lb && std::memcmp(a, b, static_cast<size_t>(la)) == 0;
}

int FixedTextCompare(const char* a, int widthA, const char* b, int widthB) {
    return CompareTextLocale(a, widthA, b, widthB);
}

bool TextSeriesView::IsShiftValid(int d) const {
    if (offset == 0) return true;
    if (page) return page->IsSameCrossSection(d, offset);
    if (offset > 0) return d < length - offset;
    return d >= -offset;
}

int PartitionInvalidObs(int n, int* indices, const SeriesView& view, bool toFront) {
    return PartitionBy(n, indices, toFront,
                       [&view](int i) { return !view.IsShiftValid(i) || DoubleBits(view[i]) == kNABits; });
}

int PartitionInvalidTextObs(int n, int* indices, const TextSeriesView& view, bool toFront) {
    return PartitionBy(n, indices, toFront,
                       [&view](int i) { return !view.IsShiftValid(i) || view.Record(i)[0] == '\0'; });
}

void SortIndexByView(int n, int* indices, const SeriesView& view, int flags) {
    SortIndices(n, indices, flags, [&view](int a, int b) { return view[a] < view[b]; });
}

void SortIndexByText(int n, int* indices, const char* texts, int width, int flags) {
    SortIndices(n, indices, flags, [texts, width](int a, int b) {
        return FixedTextCompare(texts + static_cast<long>(a) * width, width, texts + static_cast<long>(b) * width,
                                width) < 0;
    });
}

int RefineGroupsByDouble(int n, int* indices, unsigned char* breaks, const double* keys, int flags) {
    return RefinePass(
        n, indices, breaks, flags, nullptr, NoPartition(),
        [&](int p, int d) { SortIndicesByKeys(d, indices + p, flags, keys); },
        [keys](int a, int b) { return keys[a] != keys[b]; });
}

int RefineGroupsByText(int n, int* indices, unsigned char* breaks, const char* texts, int width, int flags) {
    return RefinePass(
        n, indices, breaks, flags, nullptr, NoPartition(),
        [&](int p, int d) { SortIndexByText(d, indices + p, texts, width, flags); },
        [texts, width](int a, int b) {
            return !FixedTextEquals(texts + static_cast<long>(a) * width, width, texts + static_cast<long>(b) * width,
                                    width);
        });
}

int RefineGroupsByDoubleNA(int n, int* indices, unsigned char* breaks, const double* keys, int flags, int* missing) {
    return RefinePass(
        n, indices, breaks, flags, missing,
        [&](int p, int d) {
            return PartitionBy(d, indices + p, flags & kKeyMissingFirst, [keys](int i) { return IsNA(keys[i]); });
        },
        [&](int p, int d) { SortIndicesByKeys(d, indices + p, flags, keys); },
        [keys](int a, int b) { return keys[a] != keys[b]; });
}

int RefineGroupsByViewNA(int n, int* indices, unsigned char* breaks, const SeriesView& view, int flags,
                         int* missing) {
    return RefinePass(
        n, indices, breaks, flags, missing,
        [&](int p, int d) { return PartitionInvalidObs(d, indices + p, view, flags & kKeyMissingFirst); },
        [&](int p, int d) { SortIndexByView(d, indices + p, view, flags); },
        [&view](int a, int b) { return view[a] != view[b]; });
}

int RefineGroupsByTextNA(int n, int* indices, unsigned char* breaks, const char* texts, int width, int flags,
                         int* missing) {
    TextSeriesView all;
    all.data = texts;
    all.width = width;
    return RefineGroupsByTextViewNA(n, indices, breaks, all, flags, missing);
}

int RefineGroupsByTextViewNA(int n, int* indices, unsigned char* breaks, const TextSeriesView& view, int flags,
                             int* missing) {
    const int width = view.width;
    return RefinePass(
        n, indices, breaks, flags, missing,
        [&](int p, int d) { return PartitionInvalidTextObs(d, indices + p, view, flags & kKeyMissingFirst); },
        [&](int p, int d) { SortIndexByText(d, indices + p, view.data, width, flags); },
        [&view, width](int a, int b) { return !FixedTextEquals(view.Record(a), width, view.Record(b), width); });
}

void IntVector::SortByValues(IntVector& idx, const RealVector& v, int flags) {
    SortIndicesByKeys(idx.length, idx.data, flags, v.data);
}

void IntVector::SortWithinGroups(IntVector& v, const ByteVector& breaks, int flags) {
    int start = 0;
    for (int p = 0; p < v.length; ++p) {
        if (breaks[p] == 0 && p + 1 < v.length) continue;
        int* first = v.data + start;
        int* last = v.data + p + 1;
        // A stable sort of the keys leaves most groups in order already.
        if (flags & kKeyDescending) {
            if (!std::is_sorted(first, last, [](int a, int b) { return a > b; }))
                std::sort(first, last, [](int a, int b) { return a > b; });
        } else if (!std::is_sorted(first, last)) {
            std::sort(first, last);
        }
        start = p + 1;
    }
}

int RefineGroupsBySeries(const SeriesKeyRequest& request) {
    const int n = request.indices->length;
    if (request.key->offset != 0)
        return RefineGroupsByViewNA(n, request.indices->data, request.breaks->data, *request.key, request.flags,
                                    request.missing);
    return RefineGroupsByDoubleNA(n, request.indices->data, request.breaks->data, request.key->data, request.flags,
                                  request.missing);
}

int SelectObsForSeries(IntVector& observations, ByteVector& breaks, ObservationData& series, int shift, int flags,
                       int* missing) {
    const ObservationPage* page = CurrentObservationPage();
    if (series.GetValueTypeCode() == kTypeAlpha) {
        TextSeriesView view;
        view.width = series.RecordWidth();
        view.data = series.FirstRecord() + static_cast<long>(shift) * view.width;
        view.length = series.RecordCount();
        view.offset = shift;
        view.page = page;
        if (shift != 0)
            return RefineGroupsByTextViewNA(observations.length, observations.data, breaks.data, view, flags, missing);
        return RefineGroupsByTextNA(observations.length, observations.data, breaks.data, view.data, view.width, flags,
                                    missing);
    }
    SeriesView view;
    SeriesView::Attach(view, series, shift, page);
    return RefineGroupsBySeries({&observations, &breaks, &view, flags, missing});
}
