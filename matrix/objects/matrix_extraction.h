// Copies of parts of matrix objects into new objects and of objects into
// parts of matrices: columns, rows, blocks, the main diagonal, stacked
// columns and stacked lower triangles, diagonal matrices made from a
// vector, scalings by powers of a vector's elements, a stored triangular
// factor as a full matrix, and running sums of row blocks.
//
// Positions are 0-based. New objects are unnamed and belong to the caller;
// an object written to is stamped as modified. Every operation does nothing
// (null) while an error is pending. Errors: 117 (a source that is not a
// matrix or vector, or placing into a symmetric matrix), 119 (a position
// outside the object), 16 (sizes that do not fit), 19 (row blocks), 4.
#pragma once

class nvMatrix;
class BaseMatrix;
class Matrix;
class Vector;
class TriangularMatrix;

// A copy of the object (or the target itself when it is the object) with
// rows (v one column, length r) or columns (v one row, length c) scaled by
// v_t^p; a symmetric matrix gets (i, j) times v_i^p v_j^p. With a target
// the result goes there (resized); returns the result.
nvMatrix* ScaleByVector(nvMatrix& object, nvMatrix& v, double p, nvMatrix* target);
Vector* ExtractColumn(nvMatrix& object, int column);
Vector* ExtractRow(nvMatrix& object, int row);
void PlaceColumn(nvMatrix& object, nvMatrix* source, int column);
void PlaceRow(nvMatrix& object, nvMatrix* source, int row);
void PlaceSubMatrix(nvMatrix& object, nvMatrix* source, int firstColumn, int firstRow);
// Columns a .. b and rows s .. e (-1: the last); a column vector when a = b,
// a row vector when s = e, else a matrix.
nvMatrix* ExtractSubMatrix(nvMatrix& object, int firstColumn, int firstRow, int lastColumn, int lastRow);
// Column after column; a symmetric matrix as its full n x n.
Vector* Vectorize(nvMatrix& object);
// Rows j .. r - 1 of each column j; a symmetric matrix as its stored
// triangle.
Vector* VectorizeLower(nvMatrix& object);
// The min(r, c) diagonal elements, into the target (resized) or a new
// column vector.
Vector* GetMainDiagonal(nvMatrix& object, Vector* target);
// The N stored doubles on diagonal k: a symmetric matrix for k = 0, else an
// (N + |k|) square matrix with value t at (t, t + k) or (t + |k|, t).
nvMatrix* MakeDiagonal(BaseMatrix& object, int k);
// The target (n x n) := 0 with the lower triangle of s.
void LowerToMatrix(TriangularMatrix& s, Matrix& target);
// Block b of k rows becomes the sum of blocks 0 .. b.
void AccumulateRowBlocks(BaseMatrix& object, int k);
