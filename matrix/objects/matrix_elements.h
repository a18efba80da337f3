// The stored doubles of a matrix object as its statistics, comparisons,
// orderings and element-wise functions see them: a full matrix, vector or
// coefficient vector column after column, or a symmetric matrix as its
// packed lower triangle.
//
// A MatrixElements is a plain handle over storage owned elsewhere (the
// object's own block): it owns nothing and must not outlive that storage.
// The matrix objects hand one out for their doubles; the operations below
// never keep it.
#pragma once

#include <cstdint>

#include "core/objects/type_codes.h"

class RealMatrix;
class PackedSymMatrix;

struct MatrixElements {
    double* data = nullptr;
    int rows = 0;
    int columns = 0;
    // The object's type code: 40 symmetric, 41 matrix, 42 vector, 43
    // coefficient vector. A symmetric handle has rows == columns == order.
    int typeCode = 41;

    bool IsSymmetric() const { return typeCode == kTypeSym; }
    // A vector or coefficient vector (one column or one row).
    bool IsVectorType() const { return typeCode == kTypeVector || typeCode == kTypeCoef; }
    // n(n + 1)/2 for a symmetric handle, rows x columns otherwise.
    int64_t StoredCount() const;
    // Element (i, j) of the full matrix; either triangle of a symmetric one.
    double At(int i, int j) const;
    // Position of element (i, j) among the stored doubles.
    int64_t StoredIndex(int i, int j) const;

    static MatrixElements Full(double* data, int rows, int columns, int typeCode = 41);
    static MatrixElements Symmetric(double* data, int order);
    // Over a dense-core view; a full view must have leading dimension = rows.
    static MatrixElements OfMatrix(const RealMatrix& matrix, int typeCode = 41);
    static MatrixElements OfSymmetric(const PackedSymMatrix& matrix);
};

// A column-major view over a full handle's own doubles (no copy).
RealMatrix ViewAsRealMatrix(const MatrixElements& elements);
// A packed view over a symmetric handle's own doubles (no copy).
PackedSymMatrix ViewAsPackedSym(const MatrixElements& elements);
// The full matrix with both triangles: for a full handle a new copy, for a
// symmetric one its expansion. Empty with the allocator's error pending when
// storage cannot be had.
RealMatrix ExpandToFullMatrix(const MatrixElements& elements);
