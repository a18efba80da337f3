// The one quicksort and selection scheme behind every sort of the core:
// explicit stack of pending ranges, median-of-three partitioning, straight
// insertion for short ranges. Internal to core/numbers.
#pragma once

#include <utility>

namespace sort_engine {

constexpr int kInsertionLimit = 16;  // ranges of at most this many elements
constexpr int kSelectLimit = 6;      // selection partitions ranges longer than this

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
    // than log2(n) ranges.
    int stack[2 * 64];
    int top = 0;
    int lo = 0, hi = n - 1;
    for (;;) {
        if (hi - lo + 1 <= kInsertionLimit) {
            InsertionSort(a, lo, hi, less);
            if (top == 0) return;
            hi = stack[--top];
            lo = stack[--top];
            continue;
        }
        int rightStart = 0;
        int j = Partition(a, lo, hi, less, &rightStart);
        // Left part lo .. j - 1, right part rightStart .. hi.
        if (hi - rightStart + 1 >= j - lo) {
            stack[top++] = rightStart;
            stack[top++] = hi;
            hi = j - 1;
        } else {
            stack[top++] = lo;
            stack[top++] = j - 1;
            lo = rightStart;
        }
    }
}

// Within a[lo .. hi], which holds exactly the elements that sorted order
// puts there, brings the element of sorted position k to k with nothing
// larger before it and nothing smaller after it.
template <class T, class Less>
void SelectInRange(T* a, int lo, int hi, int k, Less less) {
    while (hi - lo + 1 > kSelectLimit) {
        int rightStart = 0;
        int j = Partition(a, lo, hi, less, &rightStart);
        if (j == k) return;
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
