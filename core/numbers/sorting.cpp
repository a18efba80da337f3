// Sorts, selections, missing-value partitions, gathers, shuffles and bins.
#include "core/numbers/sorting.h"

#include <cstring>

#include "core/numbers/data_text_access.h"
#include "core/numbers/na.h"
#include "core/numbers/radix_sort.h"
#include "core/numbers/sort_engine.h"
#include "core/objects/object.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "platform/collation.h"

namespace {

// One record for the whole program, replaced as a whole by RegisterRandomIntegerAccess without any
// lock, so registration must not run beside a shuffle.
RandomIntegerAccess randomIntegers;

// A NaN compares false both ways here and would look equal to every key, which breaks the ordering
// that the sorts and selections rely on.
struct LessDouble {
    bool operator()(double x, double y) const { return x < y; }
};
struct LessInt {
    bool operator()(int x, int y) const { return x < y; }
};
// Compares positions by the values they refer to, so a sort moves only the index entries and data
// stays as it was. Every entry must be a valid position in data.
struct LessByDouble {
    const double* data;
    bool operator()(int x, int y) const { return data[x] < data[y]; }
};
struct LessByText {
    const FixedText* texts;
    bool operator()(int x, int y) const { return texts->Compare(x, y) < 0; }
};

}  // namespace

int FixedText::Compare(int i, int j) const { return CompareTextLocale(Slot(i), width, Slot(j), width); }

int CompareTextLocale(const char* a, int lengthA, const char* b, int lengthB) {
    // A negative length counts as 0, so such a text compares as empty.
    return platform::CompareStringLocale(a, lengthA < 0 ? 0 : lengthA, b, lengthB < 0 ? 0 : lengthB);
}

int CompareElements(object* source, int i, int j) {
    if (!source) return 0;
    if (source->GetTypeCode() == kTypeAlpha) {
        const DataTextAccess& texts = GetDataTextAccess();
        if (!texts.TextAt) return 0;
        int widthA = 0, widthB = 0;
        const char* a = texts.TextAt(source, i, &widthA);
        const char* b = texts.TextAt(source, j, &widthB);
        // A null text is compared as an empty one, and its width is dropped with it, so that
        // nothing is read beyond the empty literal.
        return CompareTextLocale(a ? a : "", a ? widthA : 0, b ? b : "", b ? widthB : 0);
    }
    auto* values = dynamic_cast<vmatrix*>(source);
    if (!values) return 0;
    double* a = values->ElementAt(0, i);
    double* b = values->ElementAt(0, j);
    // An element without storage takes part as NA, so two of them compare like two missing values.
    return CompareWithNA(a ? *a : NA, b ? *b : NA);
}

void SortDoubles(int n, double* values, bool descending) {
    // Large arrays sort faster by linear passes over their bit patterns
    // than by a quicksort's scattered comparisons; the order of equal
    // values is not defined either way.
    if (n < kRadixSortFrom || !RadixSortDoubles(n, values)) sort_engine::QuickSort(values, n, LessDouble());
    // Descending order is the ascending result turned round, whichever sort produced it, so both
    // roads must leave ascending order here.
    if (descending) sort_engine::Reverse(values, n);
}

void SortIndexByDouble(int n, int* index, const double* data, bool descending) {
    // The radix sort is tried only from kRadixSortFrom entries on; when it returns false the
    // quicksort takes over on index as it then stands.
    if (n < kRadixSortFrom || !RadixSortIndexByDouble(n, index, data))
        sort_engine::QuickSort(index, n, LessByDouble{data});
    if (descending) sort_engine::Reverse(index, n);
}

void SortIndexByFixedText(int n, int* index, const FixedText& texts, bool descending) {
    sort_engine::QuickSort(index, n, LessByText{&texts});
    if (descending) sort_engine::Reverse(index, n);
}

void SortInts(int n, int* values, bool descending) {
    sort_engine::QuickSort(values, n, LessInt());
    if (descending) sort_engine::Reverse(values, n);
}

void SelectDouble(int n, double* values, int k) {
    // A k outside 0 .. n - 1 leaves the array untouched; this also covers n <= 0, where no k is
    // valid.
    if (k < 0 || k >= n) return;
    sort_engine::SelectInRange(values, 0, n - 1, k, LessDouble());
}

void SelectIndexByDouble(int n, int* index, const double* data, int k) {
    if (k < 0 || k >= n) return;
    sort_engine::SelectInRange(index, 0, n - 1, k, LessByDouble{data});
}

namespace {

// Moves the entries for which isMissing holds to the front (or back).
template <class Missing>
int PartitionBy(int n, int* index, bool toFront, Missing isMissing) {
    // Going forward, index[0 .. count - 1] holds the missing entries found so far, in their old
    // order. The others may change order: with only 2 missing, {4, 7, 2} becomes {2, 7, 4}.
    int count = 0;
    if (toFront) {
        for (int i = 0; i < n; ++i) {
            if (!isMissing(index[i])) continue;
            int t = index[i];
            index[i] = index[count];
            index[count] = t;
            ++count;
        }
    } else {
        // The mirror image: everything behind free is missing. The scan runs from the back so that
        // the entry swapped into place i has already been tested and need not be looked at again.
        int free = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            if (!isMissing(index[i])) continue;
            int t = index[i];
            index[i] = index[free];
            index[free] = t;
            --free;
            ++count;
        }
    }
    return count;
}

}  // namespace

int PartitionMissing(int n, int* index, const double* data, bool toFront) {
    return PartitionBy(n, index, toFront, [data](int k) { return IsNA(data[k]); });
}

int PartitionEmptyText(int n, int* index, const FixedText* texts, bool toFront) {
    // Without texts all entries count as empty, so index is already partitioned; a negative n
    // gives 0.
    if (!texts || !texts->chars) return n > 0 ? n : 0;
    return PartitionBy(n, index, toFront, [texts](int k) { return texts->Slot(k)[0] == 0; });
}

// ---- ordered (value, id) lists ----

namespace {

// A view over the caller's two arrays. Swap moves value and id together, since entry i of one
// belongs to entry i of the other.
struct ValueEntries {
    double* values;
    int* ids;
    bool Less(int a, int b) const {
        return values[a] < values[b] || (values[a] == values[b] && ids[a] < ids[b]);
    }
    void Swap(int a, int b) const {
        double v = values[a];
        values[a] = values[b];
        values[b] = v;
        int d = ids[a];
        ids[a] = ids[b];
        ids[b] = d;
    }
};

struct TextEntries {
    const char** texts;
    int width;
    int* ids;
    bool Less(int a, int b) const {
        int c = CompareTextLocale(texts[a], width, texts[b], width);
        return c < 0 || (c == 0 && ids[a] < ids[b]);
    }
    void Swap(int a, int b) const {
        const char* t = texts[a];
        texts[a] = texts[b];
        texts[b] = t;
        int d = ids[a];
        ids[a] = ids[b];
        ids[b] = d;
    }
};

// Both sifts must switch layout at the same count. A sorted array is already a valid min-heap, so
// a list growing from 9 to 10 entries needs no rebuilding.
constexpr int kHeapFrom = 10;

template <class Entries>
void SiftUpEntries(const Entries& e, int n, int i) {
    if (i <= 0 || i >= n) return;
    if (n < kHeapFrom) {
        // One insertion step: the entries before i must already be in order, and the first
        // neighbour that is not larger ends the walk.
        while (i > 0 && e.Less(i, i - 1)) {
            e.Swap(i, i - 1);
            --i;
        }
        return;
    }
    while (i > 0) {
        // The same as (i - 1) / 2, the inverse of the children 2i + 1 and 2i + 2: i = 5 gives 6 /
        // 2 - 1 = 2, and i = 6 gives 7 / 2 - 1 = 2.
        int parent = (i + 1) / 2 - 1;
        if (!e.Less(i, parent)) break;
        e.Swap(i, parent);
        i = parent;
    }
}

template <class Entries>
void SiftDownEntries(const Entries& e, int n, int i) {
    if (i < 0 || i >= n) return;
    if (n < kHeapFrom) {
        while (i + 1 < n && e.Less(i + 1, i)) {
            e.Swap(i, i + 1);
            ++i;
        }
        return;
    }
    for (;;) {
        int child = 2 * i + 1;
        if (child >= n) break;
        // The smaller child must move up, or it would stand below its larger sibling. The bound
        // matters for a last child without sibling: with n = 10, entry 4 has only child 9.
        if (child + 1 < n && e.Less(child + 1, child)) ++child;
        if (!e.Less(child, i)) break;
        e.Swap(i, child);
        i = child;
    }
}

}  // namespace

void ValueHeap::SiftUp(double* values, int* ids, int n, int i) { SiftUpEntries(ValueEntries{values, ids}, n, i); }
void ValueHeap::SiftDown(double* values, int* ids, int n, int i) {
    SiftDownEntries(ValueEntries{values, ids}, n, i);
}
void TextHeap::SiftUp(const char** texts, int width, int* ids, int n, int i) {
    SiftUpEntries(TextEntries{texts, width, ids}, n, i);
}
void TextHeap::SiftDown(const char** texts, int width, int* ids, int n, int i) {
    SiftDownEntries(TextEntries{texts, width, ids}, n, i);
}

// ---- gathers, scatters and helpers ----

void GatherDoublesByIndex(double* dst, const double* src, const int* index, int n) {
    // Four per round, then the remaining zero to three. dst must not overlap src, because a place
    // written early may be read later through index.
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        dst[i] = src[index[i]];
        dst[i + 1] = src[index[i + 1]];
        dst[i + 2] = src[index[i + 2]];
        dst[i + 3] = src[index[i + 3]];
    }
    for (; i < n; ++i) dst[i] = src[index[i]];
}

void ScatterDoublesByIndex(double* dst, const double* src, const int* index, int n) {
    int i = 0;
    // Undoes GatherDoublesByIndex when index is the same permutation. If a position occurs twice
    // in index, the later source value stays.
    for (; i + 4 <= n; i += 4) {
        dst[index[i]] = src[i];
        dst[index[i + 1]] = src[i + 1];
        dst[index[i + 2]] = src[i + 2];
        dst[index[i + 3]] = src[i + 3];
    }
    for (; i < n; ++i) dst[index[i]] = src[i];
}

void GatherTextsByIndex(char* dst, const char* texts, const int* index, int n, int width) {
    if (width <= 0) return;
    for (int i = 0; i < n; ++i) {
        // Widened before multiplying: slot 50000 of width 50000 starts at 2500000000, beyond a
        // 32-bit int.
        const char* from = texts + static_cast<long>(index[i]) * width;
        char* to = dst + static_cast<long>(i) * width;
        int k = 0;
        for (; k < width && from[k] != 0; ++k) to[k] = from[k];
        // Clears what an earlier, longer text may have left in the slot.
        for (; k < width; ++k) to[k] = 0;
    }
}

void ScatterTextsByIndex(char* texts, const char* src, const int* index, int n, int width) {
    if (width <= 0) return;
    for (int i = 0; i < n; ++i)
        std::memcpy(texts + static_cast<long>(index[i]) * width, src + static_cast<long>(i) * width,
                    static_cast<size_t>(width));
}

void ShuffleInts(int* values, int n) {
    if (!randomIntegers.RandomInteger) return;
    // After each step position i is final, and later draws reach only the places before it. The
    // draw may be i itself, which lets an element stay where it is.
    for (int i = n - 1; i >= 1; --i) {
        int j = randomIntegers.RandomInteger(i);
        if (j < 0 || j > i) continue;  // a generator out of range changes nothing
        int t = values[i];
        values[i] = values[j];
        values[j] = t;
    }
}

void ReverseStrided(int n, double* values, int stride) {
    // The middle element of an odd count stays in place, and n <= 1 swaps nothing.
    for (long i = 0, j = static_cast<long>(n - 1); i < j; ++i, --j) {
        double t = values[i * stride];
        values[i * stride] = values[j * stride];
        values[j * stride] = t;
    }
}

int FindBin(double x, const double* edges, int n) {
    // Must come first: every comparison with a NaN is false, so the search below would run to the
    // last edge and return n.
    if (IsMissing(x)) return 0;
    if (n <= 0 || x >= edges[n - 1]) return n + 1;
    // The test above guarantees that edges[n - 1] is above x, so the search always has an answer.
    int lo = 0, hi = n - 1;  // the first edge above x lies in lo .. hi
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        // An x equal to an edge belongs to the bin above it. With edges {10, 20, 30} and x = 20,
        // mid = 1 is not above x, lo becomes 2 and the result is 3; x = 5 ends at lo = 0 and gives
        // 1.
        if (edges[mid] > x) hi = mid;
        else lo = mid + 1;
    }
    return lo + 1;
}

// The record is copied, so the caller's need not outlive the call; registering one with a null
// function turns shuffling off again.
void RegisterRandomIntegerAccess(const RandomIntegerAccess& access) { randomIntegers = access; }
const RandomIntegerAccess& GetRandomIntegerAccess() { return randomIntegers; }
