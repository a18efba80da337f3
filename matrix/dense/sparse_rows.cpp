// Sparse-row kernels, indexed gathers and scatters, and pointer tables.
#include "matrix/dense/sparse_rows.h"

#include "matrix/dense/dense_views.h"
#include "matrix/dense/kernel_loops.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/observation_views.h"

using kernel_detail::Unrolled4;

namespace {

// Widening to ptrdiff_t comes before the multiplication, so large matrices do not overflow int.
// With step 5, element (2, 1) is at 11 in row-major order and at 7 otherwise.
ptrdiff_t Place(bool rowMajor, int i, int c, int step) {
    return rowMajor ? static_cast<ptrdiff_t>(i) * step + c : static_cast<ptrdiff_t>(c) * step + i;
}

double* ColumnOf(double* base, int column, int ld) { return base + static_cast<ptrdiff_t>(column) * ld; }
const double* ColumnOf(const double* base, int column, int ld) { return base + static_cast<ptrdiff_t>(column) * ld; }

}  // namespace

// A column repeated within a row keeps its last value here, whereas SparseRowsAddToDense
// accumulates every repeat.
void SparseRowsToDense(bool rowMajor, int rows, const double* values, const int* columns, const int* begin,
                       const int* end, double* target, int step) {
    for (int i = 0; i < rows; ++i)
        for (int k = begin[i]; k < end[i]; ++k) target[Place(rowMajor, i, columns[k], step)] = values[k];
}

void SparseRowsAddToDense(bool rowMajor, int rows, double alpha, const double* values, const int* columns,
                          const int* begin, const int* end, double* target, int step) {
    for (int i = 0; i < rows; ++i) {
        for (int k = begin[i]; k < end[i]; ++k) {
            double& element = target[Place(rowMajor, i, columns[k], step)];
            if (alpha == 1.0) element += values[k];
            else if (alpha == -1.0) element -= values[k];
            else element += alpha * values[k];
        }
    }
}

void SparseRowsMultiply(bool transposed, int m, int n, int r, double alpha, const double* values,
                        const int* columns, const int* begin, const int* end, const double* b, int ldb, double beta,
                        double* c, int ldc) {
    // Two loop orders serve one product. A transposed S scatters each of its rows over many rows
    // of C, so no element of C can be finished in one go; with more than 4 right-hand columns, one
    // pass over the sparse entries updates all columns together. The remaining case forms a dot
    // product per element. C must not overlap B in either.
    if (transposed || n > 4) {
        // Beta has to be applied to all of C first, because the entries below add to the same
        // element several times. Zero is assigned rather than multiplied, so a NaN in the old C
        // does not survive.
        for (int h = 0; h < n; ++h) {
            double* column = ColumnOf(c, h, ldc);
            if (beta == 0.0) Unrolled4(m, [&](int j) { column[j] = 0.0; });
            else if (beta != 1.0) Unrolled4(m, [&](int j) { column[j] *= beta; });
        }
        // C has m rows either way, but begin and end describe the rows of S, which number r when
        // it is transposed.
        const int sparseRows = transposed ? r : m;
        for (int j = 0; j < sparseRows; ++j) {
            for (int k = begin[j]; k < end[j]; ++k) {
                const double a = alpha * values[k];
                if (transposed) {
                    // C(columns[k], h) += a B(j, h)
                    Unrolled4(n, [&](int h) { ColumnOf(c, h, ldc)[columns[k]] += a * ColumnOf(b, h, ldb)[j]; });
                } else {
                    Unrolled4(n, [&](int h) { ColumnOf(c, h, ldc)[j] += a * ColumnOf(b, h, ldb)[columns[k]]; });
                }
            }
        }
        return;
    }
    for (int h = 0; h < n; ++h) {
        const double* bColumn = ColumnOf(b, h, ldb);
        double* cColumn = ColumnOf(c, h, ldc);
        for (int j = 0; j < m; ++j) {
            double sum = 0.0;
            // A row with values 2 and 3 in columns 0 and 2, against a B column (1, 5, 4), sums to
            // 14; with alpha 1, beta 0.5 and an old element of 10, C receives 19.
            for (int k = begin[j]; k < end[j]; ++k) sum += values[k] * bColumn[columns[k]];
            cColumn[j] = beta != 0.0 ? alpha * sum + beta * cColumn[j] : alpha * sum;
        }
    }
}

int SparseLowerSolve(int n, int nrhs, const double* values, const int* columns, const int* begin, const int* end,
                     double* x, int ldx) {
    int zeroRow = 0;
    // Forward substitution: row i uses the solutions of earlier rows, already stored in x, so the
    // rows must run upwards.
    for (int i = 0; i < n; ++i) {
        int k = begin[i];
        while (k < end[i] && columns[k] < i) ++k;
        // The search relies on ascending columns. A missing diagonal counts as zero, and its
        // division leaves infinities or NaNs that spread to later rows using them, so callers must
        // check the result.
        const double diagonal = k < end[i] && columns[k] == i ? values[k] : 0.0;
        if (diagonal == 0.0) zeroRow = i + 1;
        for (int h = 0; h < nrhs; ++h) {
            double* column = ColumnOf(x, h, ldx);
            double sum = 0.0;
            // Only entries left of the diagonal take part. For row 1 with entries 2 and 4,
            // right-hand side 10 and a solved first value of 1, the result is (10 - 2) / 4 = 2.
            for (int e = begin[i]; e < end[i] && columns[e] < i; ++e) sum += values[e] * column[columns[e]];
            column[i] = (column[i] - sum) / diagonal;
        }
    }
    return zeroRow;
}

void GatherIndexed(RealVector& out, const RealVector& source, const IntVector& idx) {
    int n = idx.length;
    if (out.stride == 1 && source.stride == 1 && idx.stride == 1) {
        // The indices are 0-based but dgthr subtracts 1 from each, so the base moves up by one:
        // index 3 reads (source.data + 1)[2], which is source.data[3]. The routine takes no
        // strides, hence the test above.
        dgthr(&n, source.data + 1, out.data, idx.data);
        return;
    }
    Unrolled4(n, [&](int i) { out[i] = source[idx[i]]; });
}

void ScatterIndexed(RealVector& target, const IntVector& idx, const RealVector& source) {
    int n = idx.length;
    if (target.stride == 1 && source.stride == 1 && idx.stride == 1) {
        dsctr(&n, source.data, idx.data, target.data + 1);
        return;
    }
    for (int i = 0; i < n; ++i) target[idx[i]] = source[i];  // in order: the last write of a repeat wins
}

void RealMatrix::GatherColumns(RealMatrix& out, const RealMatrix& source, const IndexRange& rows,
                               const IntVector& idx) {
    const int one = 1;
    for (int i = 0; i < idx.length; ++i) {
        const double* from = source.data + static_cast<ptrdiff_t>(idx[i]) * source.ld + rows.first;
        // The number of elements copied comes from out.rows, not from the range, so out must be
        // sized beforehand.
        dcopy_(&out.rows, from, &rows.step, out.data + static_cast<ptrdiff_t>(i) * out.ld, &one);
    }
}

void RealMatrix::GatherBlock(RealMatrix& out, const RealMatrix& source, const IntVector& rowIdx,
                             const IntVector& colIdx) {
    // The row indices are passed as a bare pointer, so rowIdx must be contiguous. The + 1 again
    // offsets the 1-based gather.
    int n = rowIdx.length;
    for (int i = 0; i < colIdx.length; ++i)
        dgthr(&n, source.data + static_cast<ptrdiff_t>(colIdx[i]) * source.ld + 1,
              out.data + static_cast<ptrdiff_t>(i) * out.ld, rowIdx.data);
}

void IntVector::GatherFrom(IntVector& out, const IntVector& source, const IntVector& idx) {
    Unrolled4(idx.length, [&](int i) { out[i] = source[idx[i]]; });
}

void IntVector::ScatterRange(IntVector& out, const IntVector& idx, const IndexRange& range) {
    // With first 10, step 5 and idx (2, 0), out[2] becomes 10 and out[0] becomes 15. For first 0
    // and step 1 this inverts a permutation.
    for (int k = 0; k < idx.length; ++k) out[idx[k]] = range.first + k * range.step;
}

void GatherPointerColumn(RealVector& out, double* const* table, int k, int m) {
    Unrolled4(m, [&](int i) { out[i] = table[i][k]; });
}

// The count comes from v, so the table needs at least v.length pointers, each reaching element k.
void ScatterPointerColumn(double* const* table, int k, const RealVector& v) {
    for (int i = 0; i < v.length; ++i) table[i][k] = v[i];
}

void SetColumnPointers(double** table, const IndexRange& range, const RealMatrix& m, const IntVector* selection) {
    SetOffsetColumnPointers(table, range, m, 0, selection);
}

void SetOffsetColumnPointers(double** table, const IndexRange& range, const RealMatrix& m, int a,
                             const IntVector* selection) {
    for (int i = 0; i < m.columns; ++i) {
        const int column = selection ? (*selection)[i] : i;
        // The table borrows raw pointers and takes no reference to the block, so m's storage must
        // outlive their use. The loop runs over m.columns, so a selection needs at least that many
        // entries. Column 1 with ld 10 and a = 3 gives m.data + 13.
        table[range.first + i * range.step] = m.data + static_cast<ptrdiff_t>(column) * m.ld + a;
    }
}

void SetSeriesPointers(double** table, const IndexRange& range, const GroupView& g, const IntVector* selection) {
    for (int i = 0; i < g.pointerCount; ++i) table[range.first + i * range.step] = g.table[selection ? (*selection)[i] : i];
}
