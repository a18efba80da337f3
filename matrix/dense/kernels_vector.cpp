// Element-wise kernels over strided double vectors.
#include <cmath>

#include "matrix/dense/kernel_loops.h"
#include "matrix/dense/numeric_kernels.h"

using kernel_detail::Offset;
using kernel_detail::Unrolled4;

void VecFill(const int* n, const double* value, double* x, const int* incx) {
    int inc = *incx;
    double v = *value;
    Unrolled4(*n, [&](int k) { x[Offset(k, inc)] = v; });
}

void VecFillAt(const int* n, const double* value, double* x, const int* incx, const int* idx, const int* incidx) {
    int inc = *incx, incIdx = *incidx;
    double v = *value;
    Unrolled4(*n, [&](int k) { x[Offset(idx[Offset(k, incIdx)], inc)] = v; });
}

void VecReverse(const int* n, double* x, const int* incx) {
    int inc = *incx;
    for (int low = 0, high = *n - 1; low < high; ++low, --high) {
        double t = x[Offset(low, inc)];
        x[Offset(low, inc)] = x[Offset(high, inc)];
        x[Offset(high, inc)] = t;
    }
}

void VecAddScalar(const int* n, const double* a, double* x, const int* incx) {
    if (*a == 0.0) return;
    int inc = *incx;
    double v = *a;
    Unrolled4(*n, [&](int k) { x[Offset(k, inc)] += v; });
}

namespace {

// y[k] = f(x[k]) over two strided vectors.
template <class Function>
void MapInto(int n, const double* x, int incx, double* y, int incy, Function f) {
    Unrolled4(n, [&](int k) { y[Offset(k, incy)] = f(x[Offset(k, incx)]); });
}

// z[k] = f(x[k], y[k]).
template <class Function>
void ZipInto(int n, const double* x, int incx, const double* y, int incy, double* z, int incz, Function f) {
    Unrolled4(n, [&](int k) { z[Offset(k, incz)] = f(x[Offset(k, incx)], y[Offset(k, incy)]); });
}

}  // namespace

void VecAddScalarCopy(const int* n, const double* a, const double* x, const int* incx, double* y, const int* incy) {
    double v = *a;
    MapInto(*n, x, *incx, y, *incy, [v](double e) { return e + v; });
}

void VecScaledCopy(const int* n, const double* a, const double* x, const int* incx, double* y, const int* incy) {
    double v = *a;
    MapInto(*n, x, *incx, y, *incy, [v](double e) { return v * e; });
}

void VecNegate(const int* n, const double* x, const int* incx, double* y, const int* incy) {
    MapInto(*n, x, *incx, y, *incy, [](double e) { return -e; });
}

void VecAbs(const int* n, const double* x, const int* incx, double* y, const int* incy) {
    MapInto(*n, x, *incx, y, *incy, [](double e) { return std::fabs(e); });
}

void VecReciprocal(const int* n, const double* x, const int* incx, double* y, const int* incy) {
    MapInto(*n, x, *incx, y, *incy, [](double e) { return 1.0 / e; });
}

void VecSqrt(const int* n, const double* x, const int* incx, double* y, const int* incy) {
    MapInto(*n, x, *incx, y, *incy, [](double e) { return std::sqrt(e); });
}

void VecLog(const int* n, const double* x, const int* incx, double* y, const int* incy) {
    MapInto(*n, x, *incx, y, *incy, [](double e) { return std::log(e); });
}

void VecExp(const int* n, const double* x, const int* incx, double* y, const int* incy) {
    MapInto(*n, x, *incx, y, *incy, [](double e) { return std::exp(e); });
}

void VecPow(const int* n, const double* x, const int* incx, const double* p, double* y, const int* incy) {
    double power = *p;
    MapInto(*n, x, *incx, y, *incy, [power](double e) { return std::pow(e, power); });
}

void VecAdd3(const int* n, const double* x, const int* incx, const double* y, const int* incy, double* z,
             const int* incz) {
    ZipInto(*n, x, *incx, y, *incy, z, *incz, [](double a, double b) { return a + b; });
}

void VecSub3(const int* n, const double* x, const int* incx, const double* y, const int* incy, double* z,
             const int* incz) {
    ZipInto(*n, x, *incx, y, *incy, z, *incz, [](double a, double b) { return a - b; });
}

void VecMul3(const int* n, const double* x, const int* incx, const double* y, const int* incy, double* z,
             const int* incz) {
    ZipInto(*n, x, *incx, y, *incy, z, *incz, [](double a, double b) { return a * b; });
}

void VecPowerInPlace(const int* n, const double* p, double* x, const int* incx) {
    double power = *p;
    if (power == 1.0) return;
    MapInto(*n, x, *incx, x, *incx, [power](double e) { return kernel_detail::SpecialPower(e, power); });
}

namespace {

// y * x^p as the multiplying kernels compute it: the special powers by a
// direct multiplication or division (p = 0 is handled by the callers).
inline double TimesPower(double y, double x, double p) {
    if (p == 1.0) return y * x;
    if (p == -1.0) return y / x;
    if (p == 0.5) return y * std::sqrt(x);
    if (p == -0.5) return y / std::sqrt(x);
    if (p == 2.0) return y * x * x;
    if (p == -2.0) return y / (x * x);
    return y * std::pow(x, p);
}

}  // namespace

void VecMulPower(const int* n, const double* p, const double* x, const int* incx, double* y, const int* incy) {
    double power = *p;
    if (power == 0.0) return;
    int ix = *incx, iy = *incy;
    Unrolled4(*n, [&](int k) { y[Offset(k, iy)] = TimesPower(y[Offset(k, iy)], x[Offset(k, ix)], power); });
}

void VecMulPowerAt(const int* n, const double* p, const double* x, const int* idx, double* y, const int* incy) {
    double power = *p;
    if (power == 0.0) return;
    int iy = *incy;
    Unrolled4(*n, [&](int k) { y[Offset(k, iy)] = TimesPower(y[Offset(k, iy)], x[idx[k]], power); });
}

void VecAxpyGather(const int* n, const double* a, const double* x, const int* idx, double* y) {
    double alpha = *a;
    if (alpha == 0.0) return;
    Unrolled4(*n, [&](int k) { y[k] += alpha * x[idx[k]]; });
}

void VecAxpyIndexed(const int* n, const double* a, const double* x, const int* idx, double* y, const int* idy) {
    double alpha = *a;
    if (alpha == 0.0) return;
    Unrolled4(*n, [&](int k) { y[idy[k]] += alpha * x[idx[k]]; });
}

void VecEqualMask(const int* n, const double* value, const double* x, const int* incx, uint32_t* masks) {
    int count = *n, inc = *incx;
    double v = *value;
    for (int word = 0; word * 32 < count; ++word) {
        uint32_t bits = 0;
        int first = word * 32;
        int last = count - first < 32 ? count - first : 32;
        for (int b = 0; b < last; ++b)
            if (x[Offset(first + b, inc)] == v) bits |= uint32_t{1} << b;
        masks[word] = bits;
    }
}
