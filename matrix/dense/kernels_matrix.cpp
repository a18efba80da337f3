// Kernels over column-major matrices: fills, scalings, copies and sums with
// transposition flags, packed and full storage conversions, products with a
// packed symmetric matrix, and gathers and scatters of data columns.
#include <climits>
#include <cstdint>

#include "matrix/dense/kernel_loops.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"

using kernel_detail::IsTransposed;
using kernel_detail::Offset;
using kernel_detail::SpecialPower;

namespace {

const int kOne = 1;
// The beta of every block after the first in MatMulBlocked, kept as an object because BLAS takes
// it by address.
const double kUnit = 1.0;

// The element count of an m x n block as one BLAS count, or -1 when the
// block is not contiguous or the count does not fit in 32 bits.
int WholeBlockCount(int m, int n, int lda) {
    if (lda != m) return -1;
    // The product is formed in 64 bits: 50000 x 50000 is 2500000000, above INT_MAX, so the answer
    // is -1 and the callers go column by column.
    int64_t count = static_cast<int64_t>(m) * n;
    return count <= INT_MAX ? static_cast<int>(count) : -1;
}

// Column j of op(A) for an m x n result: (pointer, increment).
inline const double* OpColumn(bool transposed, const double* a, int lda, int j, int* inc) {
    // With lda 5, column 2 of A' starts at a + 2 and steps by 5, while column 2 of A starts at a +
    // 10 and steps by 1. Callers hand the increment on to a vector kernel, so neither case needs a
    // temporary.
    if (transposed) {
        *inc = lda;
        return a + j;  // row j of A
    }
    *inc = 1;
    return a + Offset(j, lda);
}

}  // namespace

void MatFill(const int* m, const int* n, const double* value, double* a, const int* lda) {
    if (*m <= 0 || *n <= 0) return;
    int whole = WholeBlockCount(*m, *n, *lda);
    if (whole >= 0) {
        VecFill(&whole, value, a, &kOne);
        return;
    }
    // Column by column, the elements between row m and lda are left alone; they may belong to a
    // larger matrix of which this is a block.
    for (int j = 0; j < *n; ++j) VecFill(m, value, a + Offset(j, *lda), &kOne);
}

void MatScale(const int* m, const int* n, const double* alpha, double* a, const int* lda) {
    if (*alpha == 1.0 || *m <= 0 || *n <= 0) return;
    int whole = WholeBlockCount(*m, *n, *lda);
    if (whole >= 0) {
        dscal_(&whole, alpha, a, &kOne);
        return;
    }
    for (int j = 0; j < *n; ++j) dscal_(m, alpha, a + Offset(j, *lda), &kOne);
}

void MatAddScalar(const int* m, const int* n, const double* alpha, double* a, const int* lda) {
    // A zero shift returns before touching the matrix; otherwise the work is by column even for a
    // contiguous block.
    if (*alpha == 0.0) return;
    for (int j = 0; j < *n; ++j) VecAddScalar(m, alpha, a + Offset(j, *lda), &kOne);
}

void MatScaleRowsByPower(const int* m, const int* n, const double* p, const double* w, const int* incw, double* a,
                         const int* lda) {
    for (int i = 0; i < *m; ++i) {
        // The power is taken once per row and then applied along the row with step lda. With p =
        // -0.5 a weight of 4 multiplies its row by 0.5.
        double factor = SpecialPower(w[Offset(i, *incw)], *p);
        dscal_(n, &factor, a + i, lda);
    }
}

void MatScaleRowsByPowerAt(const int* m, const int* n, const double* p, const double* w, const int* idx, double* a,
                           const int* lda) {
    for (int i = 0; i < *m; ++i) {
        // idx holds 0-based positions in w and selects only the weight; row i of the matrix stays
        // row i.
        double factor = SpecialPower(w[idx[i]], *p);
        dscal_(n, &factor, a + i, lda);
    }
}

void MatScaleColumnsByPower(const int* m, const int* n, const double* p, const double* w, const int* incw, double* a,
                            const int* lda) {
    for (int j = 0; j < *n; ++j) {
        // Weight j belongs to column j, so w must supply n weights here, not m as in the row
        // versions.
        double factor = SpecialPower(w[Offset(j, *incw)], *p);
        dscal_(m, &factor, a + Offset(j, *lda), &kOne);
    }
}

void MatMulPower(const char* trans, const int* m, const int* n, const double* p, const double* a, const int* lda,
                 double* b, const int* ldb) {
    if (*m <= 0 || *n <= 0) return;
    bool transposed = IsTransposed(trans);
    // The single call needs both matrices contiguous: this test covers a, and WholeBlockCount
    // covers b and the size of the count. A transposed a is never contiguous in the order of b.
    if (!transposed && *lda == *m) {
        int whole = WholeBlockCount(*m, *n, *ldb);
        if (whole >= 0) {
            VecMulPower(&whole, p, a, &kOne, b, &kOne);
            return;
        }
    }
    for (int j = 0; j < *n; ++j) {
        int inc;
        const double* column = OpColumn(transposed, a, *lda, j, &inc);
        VecMulPower(m, p, column, &inc, b + Offset(j, *ldb), &kOne);
    }
}

// m and n are the dimensions of b, so with a transposed flag a is n x m and its row j becomes
// column j of b. The two must not overlap: transposing in place would overwrite elements of a that
// later columns still have to read.
void MatCopy(const char* trans, const int* m, const int* n, const double* a, const int* lda, double* b,
             const int* ldb) {
    if (*m <= 0 || *n <= 0) return;
    bool transposed = IsTransposed(trans);
    if (!transposed && *lda == *m) {
        int whole = WholeBlockCount(*m, *n, *ldb);
        if (whole >= 0) {
            dcopy_(&whole, a, &kOne, b, &kOne);
            return;
        }
    }
    for (int j = 0; j < *n; ++j) {
        int inc;
        const double* column = OpColumn(transposed, a, *lda, j, &inc);
        dcopy_(m, column, &inc, b + Offset(j, *ldb), &kOne);
    }
}

void MatScaledCopy(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
                   const int* lda, double* b, const int* ldb) {
    bool transposed = IsTransposed(trans);
    for (int j = 0; j < *n; ++j) {
        int inc;
        const double* column = OpColumn(transposed, a, *lda, j, &inc);
        // The result is written column by column in every case, with no merged call for contiguous
        // matrices.
        VecScaledCopy(m, alpha, column, &inc, b + Offset(j, *ldb), &kOne);
    }
}

// Adds alpha op(A) to b, where m and n are the dimensions of b. The merged call and the column
// loop give the same update.
void MatAxpy(const char* trans, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
             double* b, const int* ldb) {
    if (*m <= 0 || *n <= 0) return;
    bool transposed = IsTransposed(trans);
    if (!transposed && *lda == *m) {
        int whole = WholeBlockCount(*m, *n, *ldb);
        if (whole >= 0) {
            daxpy_(&whole, alpha, a, &kOne, b, &kOne);
            return;
        }
    }
    for (int j = 0; j < *n; ++j) {
        int inc;
        const double* column = OpColumn(transposed, a, *lda, j, &inc);
        daxpy_(m, alpha, column, &inc, b + Offset(j, *ldb), &kOne);
    }
}

namespace {

// The kernel must take a count followed by three pointer and increment pairs, the output last. The
// flags are independent, so one operand may be read by rows and the other by columns. All three
// matrices must be contiguous and neither operand transposed for the single call.
template <class Kernel>
void ColumnwiseBinary(Kernel kernel, const char* transA, const char* transB, const int* m, const int* n,
                      const double* a, const int* lda, const double* b, const int* ldb, double* c, const int* ldc) {
    if (*m <= 0 || *n <= 0) return;
    bool ta = IsTransposed(transA), tb = IsTransposed(transB);
    if (!ta && !tb && *lda == *m && *ldb == *m) {
        int whole = WholeBlockCount(*m, *n, *ldc);
        if (whole >= 0) {
            kernel(&whole, a, &kOne, b, &kOne, c, &kOne);
            return;
        }
    }
    for (int j = 0; j < *n; ++j) {
        int incA, incB;
        const double* columnA = OpColumn(ta, a, *lda, j, &incA);
        const double* columnB = OpColumn(tb, b, *ldb, j, &incB);
        kernel(m, columnA, &incA, columnB, &incB, c + Offset(j, *ldc), &kOne);
    }
}

}  // namespace

void MatAdd3(const char* transA, const char* transB, const int* m, const int* n, const double* a, const int* lda,
             const double* b, const int* ldb, double* c, const int* ldc) {
    ColumnwiseBinary(VecAdd3, transA, transB, m, n, a, lda, b, ldb, c, ldc);
}

void MatSub3(const char* transA, const char* transB, const int* m, const int* n, const double* a, const int* lda,
             const double* b, const int* ldb, double* c, const int* ldc) {
    ColumnwiseBinary(VecSub3, transA, transB, m, n, a, lda, b, ldb, c, ldc);
}

void PackedToFull(const int* n, const double* ap, double* a, const int* lda) {
    const int order = *n, ld = *lda;
    const double* column = ap;
    for (int j = 0; j < order; ++j) {
        // Packed storage holds the lower triangle by columns, each starting at its diagonal
        // element. For order 3 the lengths are 3, 2 and 1, so the columns start at ap + 0, 3 and
        // 5.
        int length = order - j;
        dcopy_(&length, column, &kOne, a + j + Offset(j, ld), &kOne);  // down column j
        dcopy_(&length, column, &kOne, a + j + Offset(j, ld), lda);    // along row j
        column += length;
    }
}

// Writes a single triangle and leaves the opposite one as it was, so the caller must clear it if a
// true triangular matrix is wanted.
void PackedToFullTriangle(const int* n, const double* ap, const char* letter, double* a, const int* lda) {
    const int order = *n, ld = *lda;
    bool lower = *letter == 'L' || *letter == 'l';
    const double* column = ap;
    for (int j = 0; j < order; ++j) {
        int length = order - j;
        // The start is the diagonal element in both cases and only the step differs: down the
        // column for the lower triangle, along the row for any other letter, which puts the
        // transpose in the upper triangle.
        dcopy_(&length, column, &kOne, a + j + Offset(j, ld), lower ? &kOne : lda);
        column += length;
    }
}

void FullToPacked(const char* uplo, const char* diag, const int* n, const double* a, const int* lda, double* ap) {
    const int order = *n, ld = *lda;
    bool upper = *uplo == 'U' || *uplo == 'u';
    bool unitDiagonal = *diag == 'U' || *diag == 'u';
    // The upper triangle is read along row j from the diagonal, so the packed result holds the
    // transpose of the upper factor in lower layout. The opposite triangle is never read.
    int inc = upper ? ld : 1;
    double* column = ap;
    for (int j = 0; j < order; ++j) {
        int length = order - j;
        const double* source = a + j + Offset(j, ld);
        // A unit diagonal is written as 1.0 without reading a, whose diagonal may hold something
        // else, as it does where LU factors share one matrix. In the last column strict is 0 and
        // dcopy copies nothing.
        if (unitDiagonal) {
            column[0] = 1.0;
            int strict = length - 1;
            dcopy_(&strict, source + inc, &inc, column + 1, &kOne);
        } else {
            dcopy_(&length, source, &inc, column, &kOne);
        }
        column += length;
    }
}

void PackedSymMultiplyMatrix(const char* side, const char* trans, const int* m, const int* n, const double* alpha,
                             const double* ap, const double* b, const int* ldb, const double* beta, double* c,
                             const int* ldc) {
    // C becomes alpha A op(B) + beta C on the left and alpha op(B) A + beta C for any other side
    // letter. C is m x n, so the order of A is m on the left and n on the right.
    bool left = *side == 'L' || *side == 'l';
    bool transposed = IsTransposed(trans);
    const int ld = *ldb;
    if (left) {
        // Column j of C from column j of op(B) (m x n).
        for (int j = 0; j < *n; ++j) {
            int inc;
            const double* x = OpColumn(transposed, b, ld, j, &inc);
            // The final 1 is the length of the "L" string, which Fortran character arguments carry
            // as a hidden parameter.
            dspmv_("L", m, alpha, ap, x, &inc, beta, c + Offset(j, *ldc), &kOne, 1);
        }
    } else {
        // Row i of C from row i of op(B) (m x n): (op(B)(i, :) A)' = A op(B)(i, :)'.
        for (int i = 0; i < *m; ++i) {
            int inc;
            // Row i of op(B) is column i of its transpose, hence the negated flag: for a plain B
            // this yields b + i with step ldb.
            const double* x = OpColumn(!transposed, b, ld, i, &inc);
            // The symmetry of A lets the row product be computed as A times a column; the result
            // goes back along row i of C with step ldc.
            dspmv_("L", n, alpha, ap, x, &inc, beta, c + i, ldc, 1);
        }
    }
}

// Computes alpha op(A) op(B) + beta C for an n x n result but stores only its lower triangle,
// packed by columns, which is why c has no leading dimension. The elements above the diagonal are
// never formed, so c represents the full product only when that product is symmetric.
void MatMulBlocked(const char* transA, const char* transB, const int* n, const int* k, const double* alpha,
                   const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c) {
    const int order = *n, inner = *k;
    if (order <= 0) return;
    if (inner <= 0) {
        // No inner terms: only the beta part of the update remains.
        if (*beta != 1.0) {
            // The packed count can exceed an int: order 65536 has 2147516416 elements, which takes
            // two passes, the second of 32769.
            int64_t count = static_cast<int64_t>(order) * (order + 1) / 2;
            for (int64_t first = 0; first < count; first += INT_MAX) {
                int length = static_cast<int>(count - first < INT_MAX ? count - first : INT_MAX);
                // A beta of zero overwrites instead of multiplying, so NaN or unset values in c do
                // not survive.
                if (*beta == 0.0) VecFill(&length, beta, c + first, &kOne);
                else dscal_(&length, beta, c + first, &kOne);
            }
        }
        return;
    }
    bool ta = IsTransposed(transA), tb = IsTransposed(transB);
    // Splits the inner dimension to limit how much of A each pass touches. Order 100 gives blocks
    // of 81, so k = 200 runs as 81, 81 and 38; order 3000 would give 2 and is raised to 4.
    int block = 8192 / order;
    if (block < 4) block = 4;
    for (int h = 0; h < inner; h += block) {
        int length = inner - h < block ? inner - h : block;
        // beta must act once only. Later blocks add to what the earlier ones left, and applying a
        // beta of 0 again would wipe out their sums.
        const double* factor = h == 0 ? beta : &kUnit;
        double* column = c;  // packed column i, element (i, i)
        for (int i = 0; i < order; ++i) {
            int rows = order - i;
            // Entries h .. h + length - 1 of column i of op(B).
            int incB;
            // Column i of op(B) is row i of b when transposed, starting at column h and stepping
            // by ldb; otherwise it is column i of b, starting at row h.
            const double* x = tb ? b + i + Offset(h, *ldb) : b + h + Offset(i, *ldb);
            incB = tb ? *ldb : 1;
            if (ta) {
                // op(A) = A': rows i.. of op(A) are columns i.. of A.
                dgemv_("T", &length, &rows, alpha, a + h + Offset(i, *lda), lda, x, &incB, factor, column, &kOne, 1);
            } else {
                // Starting at row i skips the part above the diagonal. For order 3 and i = 1 this
                // yields elements (1, 1) and (2, 1), stored from c + 3.
                dgemv_("N", &rows, &length, alpha, a + i + Offset(h, *lda), lda, x, &incB, factor, column, &kOne, 1);
            }
            // Moves to the next diagonal element, since packed column i holds exactly order - i
            // entries.
            column += rows;
        }
    }
}

// The columns are separate pointers and need not be adjacent in memory. With idx, the same n
// positions are used in every column; without it, the first n elements are filled.
void FillColumnsAt(const int* n, const int* k, const double* value, double* const* columns, const int* idx) {
    for (int i = 0; i < *k; ++i) {
        if (idx) VecFillAt(n, value, columns[i], &kOne, idx, &kOne);
        else VecFill(n, value, columns[i], &kOne);
    }
}

// start counts within idx when there is one and within the column otherwise. With start 10 and n
// 5, the rows read are idx[10] to idx[14] or 10 to 14. Either way the values land contiguously at
// the top of column i of b.
void GatherColumns(const int* n, const int* k, const double* const* columns, const int* idx, double* b,
                   const int* ldb, const int* start) {
    for (int i = 0; i < *k; ++i) {
        double* target = b + Offset(i, *ldb);
        // The sparse gather reads 1-based positions: the column pointer one
        // element on makes the 0-based observation j address element j.
        if (idx) dgthr(n, columns[i] + 1, target, idx + *start);
        else dcopy_(n, columns[i] + *start, &kOne, target, &kOne);
    }
}

void ScatterColumns(const int* n, const int* k, const double* b, const int* ldb, const double* beta,
                    double* const* columns, const int* idx, const int* start) {
    const double factor = *beta;
    for (int i = 0; i < *k; ++i) {
        const double* source = b + Offset(i, *ldb);
        double* column = columns[i];
        // A zero beta only writes, so the target columns may be unset beforehand and old NaN
        // values are not carried over.
        if (factor == 0.0) {
            // The shift by one turns the 0-based positions into the 1-based ones dsctr expects,
            // mirroring the gather.
            if (idx) dsctr(n, source, idx + *start, column + 1);
            else dcopy_(n, source, &kOne, column + *start, &kOne);
            continue;
        }
        for (int t = 0; t < *n; ++t) {
            // Plain indexing is used here, so idx is applied 0-based with no shift. A position
            // that occurs twice is updated twice: with a beta of 1 both source values are added to
            // it.
            ptrdiff_t place = idx ? idx[*start + t] : static_cast<ptrdiff_t>(*start) + t;
            column[place] = factor * column[place] + source[t];
        }
    }
}
