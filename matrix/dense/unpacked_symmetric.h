// The blocked road of the packed symmetric factorisations: the lower triangle
// of a packed matrix copied into full column-major storage, factored,
// inverted and condition-estimated there by the blocked LAPACK routines
// (dpotrf, dpotri, dpocon; dsytrf, dsytri, dsycon), and copied back.
//
// The packed routines are unblocked level-2 code: at order 2000 dpptrf takes
// about four times dpotrf. Objects and files keep the packed layout; only the
// work copy, one call's temporary of n x n doubles, is full. The full-storage
// routines compute the same factors (the Bunch-Kaufman factor and pivots in
// the same coding as dsptrf), so the packed results agree within rounding
// and the infos mean what the packed routines' infos mean.
#pragma once

class IntVector;
class PackedSymMatrix;
class RealMatrix;

// Orders from which the packed factorisations take the blocked road (from
// here on it is 1.5 to 4 times faster); below it the gain is small and the
// packed road needs no copy.
constexpr int kBlockedSymmetricOrder = 16;

// full := an order x order matrix on the temporary stack holding A's lower
// triangle (its strict upper triangle is not set). False when A's order is
// below kBlockedSymmetricOrder or the storage cannot be had; a storage
// failure is then no error (the caller takes the packed road, which needs no
// copy) unless an error was pending already.
bool UnpackLower(RealMatrix& full, const PackedSymMatrix& a);
// The lower triangle of full := A's (same order), and back.
void CopyLowerInto(RealMatrix& full, const PackedSymMatrix& a);
void PackLower(PackedSymMatrix& a, const RealMatrix& full);

// A := its lower Cholesky factor (dpotrf "L"); LAPACK's info.
int FullCholesky(RealMatrix& a);
// The factor L := the lower triangle of (L L')^-1 (dpotri "L"); LAPACK's info.
int FullCholeskyInverse(RealMatrix& l);
// The reciprocal one-norm condition of L L' from L (dpocon); 0 when the
// workspace cannot be had. Defined with the other condition estimators in
// factorisations.cpp, as is the Bunch-Kaufman one below.
double FullCholeskyReciprocalCondition(const RealMatrix& l, double norm1);

// A := its Bunch-Kaufman factor (dsytrf "L") with LAPACK's pivot coding;
// LAPACK's info.
int FullBunchKaufman(RealMatrix& a, IntVector& pivots);
// The factor := the lower triangle of the inverse (dsytri "L").
void FullBunchKaufmanInverse(RealMatrix& factor, const IntVector& pivots);
// The reciprocal one-norm condition from the factor (dsycon); 0 when the
// workspace cannot be had.
double FullBunchKaufmanReciprocalCondition(const RealMatrix& factor, const IntVector& pivots, double norm1);
