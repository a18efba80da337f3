// Updates of triangular factors by rank-one terms (adding and removing an
// observation of a least-squares problem, the quasi-Newton update of a QR
// factor) and the small constructors of the core's views.
//
// L is a lower triangular factor in packed storage; the same storage read
// by rows is the upper triangular R = L'. Optional right-hand sides z (such
// as Q'y) and residual components zeta receive every rotation applied to
// the factor, so that zeta^2 stays the change of the residual sum of squares.
#pragma once

class RealVector;
class RealMatrix;
class PackedSymMatrix;

// L L' becomes L L' + (alpha x)(alpha x)'; zeta (when given) is scaled by
// alpha first and rotated against z.
void PackedCholeskyUpdate(PackedSymMatrix& l, const RealVector& x, double alpha, RealVector* z, double* zeta);
// L L' becomes L L' - (alpha x)(alpha x)'. Returns 0, or the 1-based column
// where the difference stops being positive definite: the trailing block of
// L from that column is then 0, and so are z from there on and zeta.
int PackedCholeskyDowndate(PackedSymMatrix& l, const RealVector& x, double alpha, RealVector* z, double* zeta);
// R (stored as the packed L = R' of order n) becomes the triangular factor
// of R + u v'; the rotations are applied to z and accumulated into the
// columns of q (n x n) when these are given, so that Q R stays equal to the
// matrix it factors plus Q u v'.
void TriangularRankOneUpdate(PackedSymMatrix& r, const RealVector& u, const RealVector& v, RealVector* z,
                             RealMatrix* q);

// New views from the default allocator (empty with the error pending when
// storage cannot be had).
RealVector OnesVector(int n);
PackedSymMatrix PackedIdentity(int n);
PackedSymMatrix PackedDiagonalMatrix(const RealVector& v);
RealVector SingleValueVector(double x);
