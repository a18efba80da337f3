// Fills, copies, sums and searches over strided int32 and byte arrays.
#include <cstring>

#include "matrix/dense/kernel_loops.h"
#include "matrix/dense/numeric_kernels.h"

using kernel_detail::Offset;
using kernel_detail::Unrolled4;

void CharFill(const int* n, const unsigned char* value, unsigned char* x, const int* incx) {
    // A negative count converted to size_t would become a huge length for memset.
    if (*n <= 0) return;
    if (*incx == 1) {
        std::memset(x, *value, static_cast<size_t>(*n));
        return;
    }
    int inc = *incx;
    unsigned char v = *value;
    Unrolled4(*n, [&](int k) { x[Offset(k, inc)] = v; });
}

void IntFill(const int* n, const int* value, int* x, const int* incx) {
    // Both arguments are read before the first write, so value may point into x itself.
    int inc = *incx, v = *value;
    Unrolled4(*n, [&](int k) { x[Offset(k, inc)] = v; });
}

void IntReverse(const int* n, int* x, const int* incx) {
    int inc = *incx;
    // The indices meet in the middle: n = 5 swaps 0 with 4 and 1 with 3 and leaves element 2.
    for (int low = 0, high = *n - 1; low < high; ++low, --high) {
        int t = x[Offset(low, inc)];
        x[Offset(low, inc)] = x[Offset(high, inc)];
        x[Offset(high, inc)] = t;
    }
}

// The result is a 1-based position, with 0 reserved for an empty array. The strict comparison
// keeps the first of equal values: 3, 7, 7 gives 2.
int IntArgMax(const int* n, const int* x, const int* incx) {
    if (*n < 1) return 0;
    int best = 0, inc = *incx;
    for (int k = 1; k < *n; ++k)
        if (x[Offset(k, inc)] > x[Offset(best, inc)]) best = k;
    return best + 1;
}

// Same convention as IntArgMax: 1-based, 0 when empty, the first of equal minima.
int IntArgMin(const int* n, const int* x, const int* incx) {
    if (*n < 1) return 0;
    int best = 0, inc = *incx;
    for (int k = 1; k < *n; ++k)
        if (x[Offset(k, inc)] < x[Offset(best, inc)]) best = k;
    return best + 1;
}

void IntAddScalar(const int* n, const int* a, int* x, const int* incx) {
    if (*a == 0) return;
    int inc = *incx, v = *a;
    Unrolled4(*n, [&](int k) { x[Offset(k, inc)] += v; });
}

void IntScale(const int* n, const int* a, int* x, const int* incx) {
    if (*a == 1) return;
    int inc = *incx, v = *a;
    Unrolled4(*n, [&](int k) { x[Offset(k, inc)] *= v; });
}

void IntCopy(const int* n, const int* x, const int* incx, int* y, const int* incy) {
    if (*n <= 0) return;
    if (*incx == 1 && *incy == 1) {
        // memmove lets the contiguous ranges overlap; the strided loop below gives no such
        // guarantee.
        std::memmove(y, x, static_cast<size_t>(*n) * sizeof(int));
        return;
    }
    int ix = *incx, iy = *incy;
    // Element k lies at k times the increment from the given pointer even for a negative
    // increment, whereas BLAS would start from the other end. Reversed IntVector slices depend on
    // this when cloned.
    Unrolled4(*n, [&](int k) { y[Offset(k, iy)] = x[Offset(k, ix)]; });
}

void IntAdd(const int* n, const int* x, const int* incx, int* y, const int* incy) {
    int ix = *incx, iy = *incy;
    Unrolled4(*n, [&](int k) { y[Offset(k, iy)] += x[Offset(k, ix)]; });
}
