// The small matrix operations of the multivariate ARCH code that the dense
// core does not offer: vech and commutation index vectors, the Jacobian of
// a factor product, packed rank-one updates and the chain-rule kernels from
// a packed derivative to the factors that build the matrix.
#pragma once

#include <vector>

#include "matrix/dense/dense_views.h"

// A rows x columns x slices array for grids of coefficient vectors and
// histories: slice z is the rows x columns matrix held column-major in
// storage column z, so element (i, j) of slice z sits at storage row
// i + j rows. Slice and column views share the storage block.
class RealCube {
public:
    RealCube(int rows, int columns, int slices);
    // New dimensions; the storage keeps what lies in both its old and its
    // new shape (rows x columns per storage column).
    bool Resize(int rows, int columns, int slices);
    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }
    int SliceCount() const { return slices_; }
    RealMatrix Slice(int z) const;
    RealVector Column(int j, int z) const;
    // Every element of the contiguous matrix m into slice z, in storage
    // order (as many as the slice holds).
    void SetSlice(const RealMatrix& m, int z);
    void SetColumn(const RealVector& v, int j, int z);
    void SetColumnsOfSlice(const RealVector& v, int z);
    void SetAllColumns(const RealVector& v);
    void AddToSliceDiagonal(const RealVector& v, int z);
    // For each slice z from firstSlice to lastSlice, the block of the
    // source's slice z (rows firstRow .. lastRow, columns firstColumn ..
    // lastColumn) as a contiguous matrix into slice z; -1 for a last index
    // is the source's last.
    void CopyBlockFrom(const RealCube& source, int firstRow, int firstColumn, int firstSlice, int lastRow,
                       int lastColumn, int lastSlice);

private:
    int rows_ = 0, columns_ = 0, slices_ = 0;
    RealMatrix storage_;
};

// Entry i c + j is i + j r: the positions in vec(A) of the elements of
// vec(A') for an r x c matrix A.
std::vector<int> CommutationPermutation(int r, int c);
// The vec positions i + j n of the lower-triangle elements (i >= j) in
// vech order.
std::vector<int> VechPositions(int n);
// The m x m Jacobian (m = n(n+1)/2, column-major) of vech(L L') with
// respect to vech(L) for the lower triangle L of the packed matrix p.
std::vector<double> FactorProductJacobian(const PackedSymMatrix& p);
// P = beta P + alpha x x'; with beta = 1 the scaling is skipped, with beta
// = 0 P is zero-filled first (so earlier NaN contents do not survive).
void PackedRankOneUpdate(PackedSymMatrix& p, const RealVector& x, double alpha, double beta);
// For M = v v' and D the derivative with respect to M's packed elements:
// out_j = 2 D_jj v_j + sum over i != j of D_ij v_i.
void RankOneGradient(double* out, const PackedSymMatrix& d, const double* v);
// For M = L L', L lower trapezoidal with `columns` columns stored column by
// column from the diagonal down (the estimated layout): out has the same
// layout, out_jc = 2 D_jj L_jc + sum over i >= c, i != j of D_ij L_ic.
void FactorGradient(double* out, const PackedSymMatrix& d, const double* l, int columns);

// New vectors and matrices from the core's allocators: -v; the smallest
// element (the first of equal ones); A'x; alpha A; the packed A'A; the
// lower triangle of P as a full matrix with zeros above the diagonal.
RealVector NegatedCopy(const RealVector& v);
double MinElement(const RealVector& v);
RealVector TransposeTimesVector(const RealMatrix& a, const RealVector& x);
RealMatrix ScaledMatrixCopy(const RealMatrix& a, double alpha);
PackedSymMatrix PackedCrossProduct(const RealMatrix& a);
RealMatrix LowerTriangleAsMatrix(const PackedSymMatrix& p);
// Over the n(n+1)/2 stored elements: p_k = p_k q_k^alpha; their sum;
// new alpha P (both argument orders).
void PackedMultiplyByPower(PackedSymMatrix& p, const PackedSymMatrix& q, double alpha);
double PackedElementSum(const PackedSymMatrix& p);
PackedSymMatrix ScaledPackedCopy(double alpha, const PackedSymMatrix& p);
PackedSymMatrix PackedScaledCopy(const PackedSymMatrix& p, double alpha);
// New P x; new packed B A B of two symmetric matrices.
RealVector PackedSymTimesVector(const PackedSymMatrix& p, const RealVector& x);
PackedSymMatrix PackedSandwich(const PackedSymMatrix& a, const PackedSymMatrix& b);
// m holds an n x n matrix M in vec order; M becomes P1 M P2.
void SymmetricCongruenceInPlace(RealVector& m, const PackedSymMatrix& p1, const PackedSymMatrix& p2);
