// The one quicksort and selection scheme behind every sort of the core:
// explicit stack of pending ranges, median-of-three partitioning, straight
// insertion for short ranges, and a depth limit past which a range is heap
// sorted, so that no input (sorted, reversed, organ-pipe, all equal, or one
// made to defeat the median of three) costs more than O(n log n). Used by
// core/numbers, and its heap sort by the key sorts of the dense core.
#pragma once

#include <utility>

namespace sort_engine {

constexpr int kInsertionLimit = 16;  // ranges of at most this many elements
constexpr int kSelectLimit = 6;      // selection partitions ranges longer than this

// Partitions allowed along one path before the range left is heap sorted:
// twice floor(log2(n)). A median of three that keeps its promise splits far
// better than this, so every input it does not defeat is sorted exactly as
// by the plain quicksort.
inline int DepthLimit(int n) {
    int log2 = 0;
    while (n > 1) {
        n >>= 1;
        ++log2;
    }
    return 2 * log2;
}

// Restores the heap order below position i of the max-heap a[0 .. n - 1].
template <class T, class Less>
void SiftDown(T* a, int i, int n, Less less) {
    T value = a[i];
    for (;;) {
        int child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && less(a[child], a[child + 1])) ++child;
        if (!less(value, a[child])) break;
        a[i] = a[child];
        i = child;
    }
    a[i] = value;
}

// Sorts a[lo .. hi] by heap sort: O(n log n) whatever the input.
template <class T, class Less>
void HeapSort(T* a, int lo, int hi, Less less) {
    T* base = a + lo;
    const int n = hi - lo + 1;
    for (int i = n / 2 - 1; i >= 0; --i) SiftDown(base, i, n, less);
    for (int end = n - 1; end > 0; --end) {
        std::swap(base[0], base[end]);
        SiftDown(base, 0, end, less);
    }
}

// Sorts a[lo .. hi] by straight insertion.
template <class T, class Less>
void InsertionSort(T* a, int lo, int hi, Less less) {
    for (int j = lo + 1; j <= hi; ++j) {
        T value = a[j];
        int i = j - 1;
        while (i >= lo && less(value, a[i])) {
            a[i + 1] = a[i];
            --i;
        }
        a[i + 1] = value;
    }
}

// Partitions a[lo .. hi] (more than two elements) around the median of the
// first, middle and last keys. Returns the pivot's final place j; on return
// every element of lo .. j - 1 is not above the pivot and every element from
// *rightStart on is not below it.
template <class T, class Less>
int Partition(T* a, int lo, int hi, Less less, int* rightStart) {
    int mid = lo + (hi - lo) / 2;
    std::swap(a[mid], a[lo + 1]);
    if (less(a[hi], a[lo])) std::swap(a[lo], a[hi]);
    if (less(a[hi], a[lo + 1])) std::swap(a[lo + 1], a[hi]);
    if (less(a[lo], a[lo + 1])) std::swap(a[lo + 1], a[lo]);
    // Now key(lo + 1) <= key(lo) <= key(hi): both ends stop the cursors.
    T pivot = a[lo];
    int i = lo + 1;
    int j = hi;
    for (;;) {
        do ++i;
        while (less(a[i], pivot));
        do --j;
        while (less(pivot, a[j]));
        if (j < i) break;
        std::swap(a[i], a[j]);
    }
    a[lo] = a[j];
    a[j] = pivot;
    *rightStart = i;
    return j;
}

template <class T, class Less>
void QuickSort(T* a, int n, Less less) {
    if (n < 2) return;
    // The smaller part is always taken next, so the stack never holds more
    // than log2(n) ranges; each carries the partitions made on its path.
    struct Range {
        int lo, hi, depth;
    } stack[64];
    int top = 0;
    const int limit = DepthLimit(n);
    int lo = 0, hi = n - 1, depth = 0;
    for (;;) {
        if (hi - lo + 1 <= kInsertionLimit || depth >= limit) {
            if (hi - lo + 1 <= kInsertionLimit) InsertionSort(a, lo, hi, less);
            else HeapSort(a, lo, hi, less);
            if (top == 0) return;
            --top;
            lo = stack[top].lo;
            hi = stack[top].hi;
            depth = stack[top].depth;
            continue;
        }
        int rightStart = 0;
        int j = Partition(a, lo, hi, less, &rightStart);
        ++depth;
        // Left part lo .. j - 1, right part rightStart .. hi.
        if (hi - rightStart + 1 >= j - lo) {
            stack[top++] = {rightStart, hi, depth};
            hi = j - 1;
        } else {
            stack[top++] = {lo, j - 1, depth};
            lo = rightStart;
        }
    }
}

// Brings the largest element of a[lo .. hi] to hi.
template <class T, class Less>
void MaximumToBack(T* a, int lo, int hi, Less less) {
    int best = hi;
    for (int q = lo; q < hi; ++q)
        if (less(a[best], a[q])) best = q;
    if (best != hi) std::swap(a[hi], a[best]);
}

// Within a[lo .. hi], which holds exactly the elements that sorted order
// puts there, brings the element of sorted position k to k with nothing
// larger before it and nothing smaller after it, and the element of sorted
// position k - 1 to k - 1. Past the depth limit the range left is heap
// sorted.
template <class T, class Less>
void SelectInRange(T* a, int lo, int hi, int k, Less less) {
    const int limit = DepthLimit(hi - lo + 1);
    for (int depth = 0; hi - lo + 1 > kSelectLimit; ++depth) {
        if (depth >= limit) {
            HeapSort(a, lo, hi, less);
            return;
        }
        int rightStart = 0;
        int j = Partition(a, lo, hi, less, &rightStart);
        if (j == k) {
            // The pivot landed on k: everything before it is not larger, and
            // the largest of the part in this range belongs at k - 1.
            if (k > lo) MaximumToBack(a, lo, k - 1, less);
            return;
        }
        if (k < j) {
            hi = j - 1;
        } else {
            lo = rightStart;
            if (k < lo) return;  // k lies among keys equal to the pivot
        }
    }
    // Repeated selection of the minimum from the start of the range to k.
    for (int p = lo; p <= k; ++p) {
        int best = p;
        for (int q = p + 1; q <= hi; ++q)
            if (less(a[q], a[best])) best = q;
        if (best != p) std::swap(a[p], a[best]);
    }
}

// Brings the smallest element of a[lo .. hi] to lo.
template <class T, class Less>
void MinimumToFront(T* a, int lo, int hi, Less less) {
    int best = lo;
    for (int q = lo + 1; q <= hi; ++q)
        if (less(a[q], a[best])) best = q;
    if (best != lo) std::swap(a[lo], a[best]);
}

// Reverses a[0 .. n - 1].
template <class T>
void Reverse(T* a, int n) {
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(a[i], a[j]);
}

}  // namespace sort_engine
