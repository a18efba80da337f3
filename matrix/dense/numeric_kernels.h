// Small kernels over strided int32, byte and double arrays and column-major
// matrices, for the work BLAS has no routine for. They take every argument
// by address as BLAS does (counts, increments, scalars, one-letter flags),
// change nothing but their output arrays, and trust their callers: counts of
// 0 or less do nothing, increments are positive, index arrays hold 0-based
// positions. Missing values get no special treatment: they are NaNs in the
// arithmetic. A transposition flag "T" or "t" means transposed.
#pragma once

#include <cstdint>

// ---- integers and bytes ----
void CharFill(const int* n, const unsigned char* value, unsigned char* x, const int* incx);
void IntFill(const int* n, const int* value, int* x, const int* incx);
void IntReverse(const int* n, int* x, const int* incx);
// 1-based position of the largest (smallest) element, the first of equal ones.
int IntArgMax(const int* n, const int* x, const int* incx);
int IntArgMin(const int* n, const int* x, const int* incx);
// x += a; does nothing for a = 0 (switches pivots between 0- and 1-based).
void IntAddScalar(const int* n, const int* a, int* x, const int* incx);
void IntScale(const int* n, const int* a, int* x, const int* incx);
void IntCopy(const int* n, const int* x, const int* incx, int* y, const int* incy);
void IntAdd(const int* n, const int* x, const int* incx, int* y, const int* incy);

// ---- double vectors ----
void VecFill(const int* n, const double* value, double* x, const int* incx);
// x[idx[k] * incx] = value.
void VecFillAt(const int* n, const double* value, double* x, const int* incx, const int* idx, const int* incidx);
void VecReverse(const int* n, double* x, const int* incx);
void VecAddScalar(const int* n, const double* a, double* x, const int* incx);
void VecAddScalarCopy(const int* n, const double* a, const double* x, const int* incx, double* y, const int* incy);
void VecScaledCopy(const int* n, const double* a, const double* x, const int* incx, double* y, const int* incy);
void VecNegate(const int* n, const double* x, const int* incx, double* y, const int* incy);
void VecAbs(const int* n, const double* x, const int* incx, double* y, const int* incy);
void VecReciprocal(const int* n, const double* x, const int* incx, double* y, const int* incy);
void VecSqrt(const int* n, const double* x, const int* incx, double* y, const int* incy);
void VecLog(const int* n, const double* x, const int* incx, double* y, const int* incy);
void VecExp(const int* n, const double* x, const int* incx, double* y, const int* incy);
void VecPow(const int* n, const double* x, const int* incx, const double* p, double* y, const int* incy);
void VecAdd3(const int* n, const double* x, const int* incx, const double* y, const int* incy, double* z,
             const int* incz);
void VecSub3(const int* n, const double* x, const int* incx, const double* y, const int* incy, double* z,
             const int* incz);
void VecMul3(const int* n, const double* x, const int* incx, const double* y, const int* incy, double* z,
             const int* incz);
// x = x^p with the special powers 1, 2, 0.5, -1, -2 and -0.5 done directly.
void VecPowerInPlace(const int* n, const double* p, double* x, const int* incx);
// y = y * x^p; p = 0 leaves y alone, the special powers are done directly.
void VecMulPower(const int* n, const double* p, const double* x, const int* incx, double* y, const int* incy);
// As VecMulPower with x[idx[k]] (x and idx of unit increment).
void VecMulPowerAt(const int* n, const double* p, const double* x, const int* idx, double* y, const int* incy);
// y[k] += a x[idx[k]] (unit increments).
void VecAxpyGather(const int* n, const double* a, const double* x, const int* idx, double* y);
// y[idy[k]] += a x[idx[k]].
void VecAxpyIndexed(const int* n, const double* a, const double* x, const int* idx, double* y, const int* idy);
// Bit b of word j of masks is set when x[32j + b] == value; the last word is
// written whole, its bits past n clear.
void VecEqualMask(const int* n, const double* value, const double* x, const int* incx, uint32_t* masks);

// ---- reductions ----
// Sum in two partial sums, over the even and the odd positions.
double VecSum(const int* n, const double* x, const int* incx);
double VecSumAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx);
double VecSumSqAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx);
// Two-pass sample variance (covariance) of the indexed elements with the
// rounding correction; the corrected means go to the outputs when given.
// n = 1 divides by zero.
double VecVarianceAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx,
                     double* mean);
double VecCovarianceAt(const int* n, const double* x, const int* incx, const double* y, const int* incy,
                       const int* idx, const int* incidx, double* meanX, double* meanY);
// 1-based position of the largest (smallest) element, the first of equal
// ones; a NaN replaces nothing and is replaced only when it comes first.
int VecArgMax(const int* n, const double* x, const int* incx);
int VecArgMin(const int* n, const double* x, const int* incx);
// 0-based position within idx of the largest (smallest) x[idx[k] * incx].
int VecArgMaxAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx);
int VecArgMinAt(const int* n, const double* x, const int* incx, const int* idx, const int* incidx);
// sqrt(sum (x_k w_k^p)^2) by scaled sums of squares, so it neither overflows
// nor underflows; a non-finite term makes the result non-finite at once.
double VecWeightedNorm2(const int* n, const double* x, const int* incx, const double* w, const int* incw,
                        const double* p);
// Product of n elements as mantissa * 2^exponent, so that it cannot overflow
// or underflow. Element k+1 lies step + k * change positions after element k
// (change -1 with step n walks the diagonal of a packed lower matrix of order
// n; change 0 is a plain stride). A zero element gives mantissa 0.
void DiagonalProductScaled(const int* n, const double* x, const int* step, const int* change, double* mantissa,
                           int* exponent);
// x'Ay for A of m rows and n columns.
double BilinearForm(const int* m, const int* n, const double* a, const int* lda, const double* x, const int* incx,
                    const double* y, const int* incy);
// x'Ax for A packed lower of order n.
double PackedQuadForm(const int* n, const double* ap, const double* x, const int* incx);

// ---- column-major matrices ----
void MatFill(const int* m, const int* n, const double* value, double* a, const int* lda);
void MatScale(const int* m, const int* n, const double* alpha, double* a, const int* lda);
void MatAddScalar(const int* m, const int* n, const double* alpha, double* a, const int* lda);
// Row i (column j) multiplied by w_i^p (w_j^p), the special powers direct.
void MatScaleRowsByPower(const int* m, const int* n, const double* p, const double* w, const int* incw, double* a,
                         const int* lda);
void MatScaleRowsByPowerAt(const int* m, const int* n, const double* p, const double* w, const int* idx, double* a,
                           const int* lda);
void MatScaleColumnsByPower(const int* m, const int* n, const double* p, const double* w, const int* incw, double* a,
                            const int* lda);
// B := B .* op(A)^p element-wise; B is m x n.
void MatMulPower(const char* trans, const int* m, const int* n, const double* p, const double* a, const int* lda,
                 double* b, const int* ldb);
// B := op(A), B m x n.
void MatCopy(const char* trans, const int* m, const int* n, const double* a, const int* lda, double* b,
             const int* ldb);
void MatScaledCopy(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
                   const int* lda, double* b, const int* ldb);
void MatAxpy(const char* trans, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
             double* b, const int* ldb);
// C := op(A) + op(B) (MatSub3: minus), C m x n.
void MatAdd3(const char* transA, const char* transB, const int* m, const int* n, const double* a, const int* lda,
             const double* b, const int* ldb, double* c, const int* ldc);
void MatSub3(const char* transA, const char* transB, const int* m, const int* n, const double* a, const int* lda,
             const double* b, const int* ldb, double* c, const int* ldc);
// Both triangles of the full matrix from the packed lower triangle.
void PackedToFull(const int* n, const double* ap, double* a, const int* lda);
// The packed columns into the lower triangle for "L"/"l", else into the
// upper triangle as rows; the other triangle is not touched.
void PackedToFullTriangle(const int* n, const double* ap, const char* letter, double* a, const int* lda);
// AP := the lower triangle of A by columns, or for "U"/"u" the upper triangle
// by rows; with diag "U"/"u" the diagonal of AP is 1 and only the strict
// triangle is copied.
void FullToPacked(const char* uplo, const char* diag, const int* n, const double* a, const int* lda, double* ap);
// side "L"/"l": C (m x n) := alpha A op(B) + beta C with A packed of order m;
// otherwise C := alpha op(B) A + beta C with A of order n.
void PackedSymMultiplyMatrix(const char* side, const char* trans, const int* m, const int* n, const double* alpha,
                             const double* ap, const double* b, const int* ldb, const double* beta, double* c,
                             const int* ldc);
// Packed lower C (order n) := alpha op(A) op(B) + beta C, op(A) n x k and
// op(B) k x n, for products the caller knows to be symmetric.
void MatMulBlocked(const char* transA, const char* transB, const int* n, const int* k, const double* alpha,
                   const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c);
// In each of the k columns, n elements := value: the first n, or those at
// idx[0 .. n-1] when idx is given.
void FillColumnsAt(const int* n, const int* k, const double* value, double* const* columns, const int* idx);
// B(t, i) := column_i[idx[start + t]] (or column_i[start + t] without idx).
void GatherColumns(const int* n, const int* k, const double* const* columns, const int* idx, double* b,
                   const int* ldb, const int* start);
// The places GatherColumns reads := B(t, i), or beta * old + B(t, i) when
// beta is not 0.
void ScatterColumns(const int* n, const int* k, const double* b, const int* ldb, const double* beta,
                    double* const* columns, const int* idx, const int* start);

// Thresholds at which the kernels above hand their inner sums to BLAS.
constexpr int kBilinearFormBlasRows = 35;   // BLAS above this many rows
constexpr int kPackedQuadFormBlasOrder = 100;  // BLAS above this order
