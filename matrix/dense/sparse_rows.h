// Compressed sparse rows expanded, added, multiplied and solved in dense
// work matrices, and the gathers and scatters through index lists and
// pointer tables by which observations and series are reached.
//
// Sparse rows: values and 0-based column indices (ascending within a row),
// with row i running from begin[i] to end[i] (exclusive) in both arrays.
// A dense target is a base pointer and a step: with rowMajor element (i, c)
// is at base[i step + c], otherwise at base[c step + i]. No kernel checks
// indices or sizes.
#pragma once

class GroupView;
class IntVector;
class RealMatrix;
class RealVector;
struct IndexRange;

// target(i, columns[k]) = values[k]; other elements are left alone.
void SparseRowsToDense(bool rowMajor, int rows, const double* values, const int* columns, const int* begin,
                       const int* end, double* target, int step);
// target(i, columns[k]) += alpha values[k]; alpha 1 adds and -1 subtracts
// without a multiplication.
void SparseRowsAddToDense(bool rowMajor, int rows, double alpha, const double* values, const int* columns,
                          const int* begin, const int* end, double* target, int step);
// transposed clear: C (m x n) = alpha S B + beta C, S of m sparse rows;
// transposed set: C = alpha S' B + beta C, S of r sparse rows. B and C
// column-major; the old C is not read when beta is 0.
void SparseRowsMultiply(bool transposed, int m, int n, int r, double alpha, const double* values,
                        const int* columns, const int* begin, const int* end, const double* b, int ldb, double beta,
                        double* c, int ldc);
// Solves L X = B in place (X holds B), L lower triangular in sparse rows with
// its diagonal among each row's entries. Returns 0, or the 1-based number of
// the last row whose diagonal is zero or absent (that row divides by zero
// and the solve goes on).
int SparseLowerSolve(int n, int nrhs, const double* values, const int* columns, const int* begin, const int* end,
                     double* x, int ldx);

// out[i] = source[idx[i]] and target[idx[i]] = source[i], i < length(idx).
void GatherIndexed(RealVector& out, const RealVector& source, const IntVector& idx);
void ScatterIndexed(RealVector& target, const IntVector& idx, const RealVector& source);

// out[i] = table[i][k] for i < m; table[i][k] = v[i] for i < length(v).
void GatherPointerColumn(RealVector& out, double* const* table, int k, int m);
void ScatterPointerColumn(double* const* table, int k, const RealVector& v);
// table[first + i step] = column (sel[i] or i) of M (at row a for the
// offset form), for every column i of M.
void SetColumnPointers(double** table, const IndexRange& range, const RealMatrix& m, const IntVector* selection);
void SetOffsetColumnPointers(double** table, const IndexRange& range, const RealMatrix& m, int a,
                             const IntVector* selection);
// table[first + i step] = G's data pointer of series (sel[i] or i).
void SetSeriesPointers(double** table, const IndexRange& range, const GroupView& g, const IntVector* selection);
