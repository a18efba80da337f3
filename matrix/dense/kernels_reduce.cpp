// Sums, moments, arg-max and arg-min, the weighted 2-norm, the overflow-free
// product of diagonal elements and the bilinear and quadratic forms.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "matrix/dense/kernel_loops.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"

using kernel_detail::Offset;

double VecSum(const int* n, const double* x, const int* incx) {
    int count = *n, inc = *incx;
    if (count <= 0) return 0.0;
    double even = 0.0, odd = 0.0;
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        even += x[Offset(k, inc)];
        odd += x[Offset(k + 1, inc)];
        even += x[Offset(k + 2, inc)];
        odd += x[Offset(k + 3, inc)];
    }
    for (; k + 2 <= count; k += 2) {
        even += x[Offset(k, inc)];
        odd += x[Offset(k + 1, inc)];
    }
    if (k < count) even += x[Offset(k, inc)];
    return even + odd;
}

namespace {

// Sum of f(x[idx[k] * incx]): two partial sums for incx 1, one otherwise.
template <class Function>
double IndexedSum(int n, const double* x, int incx, const int* idx, int incidx, Function f) {
    if (n <= 0) return 0.0;
    if (incx != 1) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += f(x[Offset(idx[Offset(k, incidx)], incx)]);
        return sum;
    }
    double even = 0.0, odd = 0.0;
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        even += f(x[idx[Offset(k, incidx)]]);
        odd += f(x[idx[Offset(k + 1, incidx)]]);
    }
    if (k < n) even += f(x[idx[Offset(k, incidx)]]);
    return even + odd;
}

}  // namespace

double VecSumAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx) {
    return IndexedSum(*n, x, *incx, idx, *incidx, [](double e) { return e; });
}

double VecSumSqAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx) {
    return IndexedSum(*n, x, *incx, idx, *incidx, [](double e) { return e * e; });
}

double VecVarianceAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx,
                     double* mean) {
    int count = *n, inc = *incx, incIdx = *incidx;
    double m = VecSumAt(n, x, incx, idx, incidx) / count;
    double s1 = 0.0, s2 = 0.0;
    for (int k = 0; k < count; ++k) {
        double d = x[Offset(idx[Offset(k, incIdx)], inc)] - m;
        s1 += d;
        s2 += d * d;
    }
    double correction = s1 / count;
    if (mean) *mean = m + correction;
    return (s2 - count * correction * correction) / (count - 1);
}

double VecCovarianceAt(const int* n, const double* x, const int* incx, const double* y, const int* incy,
                       const int* idx, const int* incidx, double* meanX, double* meanY) {
    int count = *n, ix = *incx, iy = *incy, incIdx = *incidx;
    double mx = VecSumAt(n, x, incx, idx, incidx) / count;
    double my = VecSumAt(n, y, incy, idx, incidx) / count;
    double s1x = 0.0, s1y = 0.0, sxy = 0.0;
    for (int k = 0; k < count; ++k) {
        int position = idx[Offset(k, incIdx)];
        double dx = x[Offset(position, ix)] - mx;
        double dy = y[Offset(position, iy)] - my;
        s1x += dx;
        s1y += dy;
        sxy += dx * dy;
    }
    double cx = s1x / count, cy = s1y / count;
    if (meanX) *meanX = mx + cx;
    if (meanY) *meanY = my + cy;
    return (sxy - count * cx * cy) / (count - 1);
}

namespace {

// Position of the first extreme: only a strictly better element replaces the
// current best, so a NaN never wins unless it comes first.
template <class Better>
int FirstExtreme(int n, const double* x, int incx, Better better) {
    if (n < 1) return 0;
    int best = 0;
    double bestValue = x[0];
    for (int k = 1; k < n; ++k) {
        double v = x[Offset(k, incx)];
        if (better(v, bestValue)) {
            best = k;
            bestValue = v;
        }
    }
    return best + 1;
}

template <class Better>
int FirstExtremeAt(int n, const double* x, int incx, const int* idx, int incidx, Better better) {
    if (n < 1) return 0;
    int best = 0;
    double bestValue = x[Offset(idx[0], incx)];
    for (int k = 1; k < n; ++k) {
        double v = x[Offset(idx[Offset(k, incidx)], incx)];
        if (better(v, bestValue)) {
            best = k;
            bestValue = v;
        }
    }
    return best;
}

}  // namespace

int VecArgMax(const int* n, const double* x, const int* incx) {
    return FirstExtreme(*n, x, *incx, [](double a, double b) { return a > b; });
}

int VecArgMin(const int* n, const double* x, const int* incx) {
    return FirstExtreme(*n, x, *incx, [](double a, double b) { return a < b; });
}

int VecArgMaxAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx) {
    return FirstExtremeAt(*n, x, *incx, idx, *incidx, [](double a, double b) { return a > b; });
}

int VecArgMinAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx) {
    return FirstExtremeAt(*n, x, *incx, idx, *incidx, [](double a, double b) { return a < b; });
}

double VecWeightedNorm2(const int* n, const double* x, const int* incx, const double* w, const int* incw,
                        const double* p) {
    double power = *p;
    double scale = 0.0, ssq = 0.0;
    for (int k = 0; k < *n; ++k) {
        double weight = w[Offset(k, *incw)];
        double factor;
        if (power == 1.0) factor = weight;
        else if (power == -1.0) factor = 1.0 / weight;
        else if (power == 0.5) factor = std::sqrt(weight);
        else if (power == -0.5) factor = 1.0 / std::sqrt(weight);
        else factor = std::pow(weight, power);
        double t = std::fabs(x[Offset(k, *incx)] * factor);
        if (t == 0.0) continue;
        if (t <= scale) {
            double r = t / scale;
            ssq += r * r;
        } else {
            double r = scale / t;
            ssq = ssq * r * r + 1.0;
            scale = t;
            if (!std::isfinite(t)) return scale * std::sqrt(ssq);
        }
    }
    return scale * std::sqrt(ssq);
}

namespace {

constexpr uint64_t kExponentMask = 0x7FF0000000000000ULL;

uint64_t BitsOf(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

}  // namespace

void DiagonalProductScaled(const int* n, const double* x, const int* step, const int* change, double* mantissa,
                           int* exponent) {
    double m = 1.0;
    int e = 0;
    int blockLength = 32;
    int done = 0;
    ptrdiff_t position = 0;  // of the next element
    ptrdiff_t distance = *step;  // from it to the one after
    const int count = *n, growth = *change;
    while (done < count) {
        int length = count - done < blockLength ? count - done : blockLength;
        double product = 1.0;
        ptrdiff_t p = position, d = distance;
        for (int t = 0; t < length; ++t) {
            product *= x[p];
            p += d;
            d += growth;
        }
        uint64_t bits = BitsOf(product);
        uint64_t field = (bits & kExponentMask) >> 52;
        if (field != 0 && field != 0x7FF) {
            uint64_t significandBits = (bits & ~kExponentMask) | (uint64_t{1023} << 52);
            double significand;
            std::memcpy(&significand, &significandBits, sizeof significand);
            m *= significand;
            e += static_cast<int>(field) - 1023;
            if (m > 2.0 || m < -2.0) {
                m *= 0.5;
                e += 1;
            }
        } else if (blockLength > 1) {
            blockLength /= 2;
            continue;  // the same elements again in shorter blocks
        } else if (product == 0.0) {
            // A zero element: the whole product is zero, and zero is (0, 0).
            *mantissa = 0.0;
            *exponent = 0;
            return;
        } else if (std::isfinite(product)) {
            // A subnormal element: its own fraction and exponent join the
            // running ones, so the scale gathered so far is kept.
            int elementExponent = 0;
            double fraction = std::frexp(product, &elementExponent);
            m *= fraction;
            e += elementExponent;
            if (m > -1.0 && m < 1.0) {
                m *= 2.0;
                e -= 1;
            }
        } else {
            // An infinite or NaN element makes the product so.
            m *= product;
            e = 0;
        }
        position = p;
        distance = d;
        done += length;
    }
    *mantissa = m;
    *exponent = e;
}

double BilinearForm(const int* m, const int* n, const double* a, const int* lda, const double* x, const int* incx,
                    const double* y, const int* incy) {
    const int rows = *m, columns = *n, ld = *lda, ix = *incx, iy = *incy;
    const int one = 1;
    double total = 0.0;
    for (int j = 0; j < columns; ++j) {
        const double* column = a + Offset(j, ld);
        double inner;
        if (rows > kBilinearFormBlasRows) {
            inner = ddot_(m, column, &one, x, incx);
        } else {
            inner = 0.0;
            for (int i = 0; i < rows; ++i) inner += column[i] * x[Offset(i, ix)];
        }
        total += y[Offset(j, iy)] * inner;
    }
    return total;
}

double PackedQuadForm(const int* n, const double* ap, const double* x, const int* incx) {
    const int order = *n, inc = *incx;
    const int one = 1;
    double total = 0.0;
    const double* column = ap;  // element (i, i)
    for (int i = 0; i < order; ++i) {
        int below = order - i - 1;
        const double* xi = x + Offset(i, inc);
        double off;
        if (order > kPackedQuadFormBlasOrder) {
            off = below > 0 ? ddot_(&below, column + 1, &one, xi + inc, incx) : 0.0;
        } else {
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            int k = 0;
            for (; k + 4 <= below; k += 4) {
                s0 += column[1 + k] * xi[Offset(k + 1, inc)];
                s1 += column[2 + k] * xi[Offset(k + 2, inc)];
                s2 += column[3 + k] * xi[Offset(k + 3, inc)];
                s3 += column[4 + k] * xi[Offset(k + 4, inc)];
            }
            for (; k < below; ++k) s0 += column[1 + k] * xi[Offset(k + 1, inc)];
            off = (s0 + s1) + (s2 + s3);
        }
        total += *xi * (column[0] * *xi + 2.0 * off);
        column += order - i;
    }
    return total;
}
