// QR, singular value and eigen decompositions of the dense core, and the
// pseudo-inverses, powers and functions of symmetric matrices built on the
// eigen decomposition.
//
// The decompositions return LAPACK's info and report nothing themselves;
// the operations that return new views report failures through
// RaiseMatpackError. A failed decomposition fills its outputs with NA.
// Workspace comes from the temporary stack, results from the default
// allocator.
#pragma once

class RealVector;
class IntVector;
class RealMatrix;
class PackedSymMatrix;

// The workspace length, in doubles, of QRFactor and QRFormQ for an m x n
// matrix: n d with d = 1 up to 32,500 elements, else 32,500 / m clamped to
// 4 .. 32.
int QRWorkspaceLength(int m, int n);
// A := R (on and above the diagonal) and the Householder vectors below it,
// tau their scalar factors (min(m, n) of them); rcond (optional) receives
// the reciprocal condition number of R in the one-norm.
void QRFactor(RealMatrix& a, RealVector& tau, double* rcond);
// The QR factor with column pivoting, A P = Q R: A := R and the Householder
// vectors as QRFactor leaves them, tau their min(m, n) factors, and
// pivots[j] the 0-based column of A that became column j of A P (the
// diagonal of R then decreases in magnitude). Returns LAPACK's info; the
// workspace comes from the temporary stack (info -1000 when it could not).
int PivotedQRFactor(RealMatrix& a, RealVector& tau, IntVector& pivots);
// The first min(m, n) columns of A become the explicit Q.
void QRFormQ(RealMatrix& a, const RealVector& tau);
// y := Q y (letter "N") or Q'y ("T"); C := Q C or Q'C.
void QRApplyQToVector(const RealMatrix& a, const RealVector& tau, RealVector& y, const char* letter);
void QRApplyQToMatrix(const RealMatrix& a, const RealVector& tau, RealMatrix& c, const char* letter);

// The economy SVD A = U diag(s) VT: U over A's first min(m, n) columns, the
// first min(m, n) rows of V' in VT, s decreasing. method 0 is LAPACK's QR
// iteration; any other the divide-and-conquer routine, valid for m >= n
// only. info > 0 (no convergence): s, A and VT all NA.
int SingularValueDecomposition(RealMatrix& a, RealVector& s, RealMatrix& vt, int method);

// The eigenvalues of the square A (destroyed) as real and imaginary parts in
// decreasing order of modulus. A with a missing value gives n and all NA;
// info > 0 from LAPACK: the first info values NA.
int GeneralEigenvalues(RealVector& re, RealVector& im, RealMatrix& a);

// Eigenvalues w (decreasing) and eigenvectors Z (column i for w_i) of the
// symmetric A, which is destroyed. method 0 is LAPACK's QL/QR routine, any
// other the divide-and-conquer one. info > 0: w and Z NA.
int SymEigen(RealVector& w, RealMatrix& z, PackedSymMatrix& a, int method);
// The eigenvalues of A (not changed) as a new vector, the eigenvectors in
// Z (n x n); failure: error 122 and NA values.
RealVector SymEigenvalues(const PackedSymMatrix& a, RealMatrix& z);

// result := the pseudo-inverse of A over the eigenvalues of absolute value
// at least n x (largest eigenvalue) x tolerance; Z is an n x n workspace.
// Failure: error 122 and result NA.
void SymPseudoInverseInto(PackedSymMatrix& result, const PackedSymMatrix& a, RealMatrix& z, double tolerance);
PackedSymMatrix SymPseudoInverse(const PackedSymMatrix& a, double tolerance);

// A := f(A) = sum of f(w_i) z_i z_i'. Returns 0, -1 when the decomposition
// failed, or the 1-based position of the first eigenvalue whose f is not
// finite (A is then partly summed).
int SymEigenFunctionInto(PackedSymMatrix& a, RealMatrix& z, RealVector& w, double (*f)(double));
int SymEigenPowerInto(PackedSymMatrix& a, RealMatrix& z, RealVector& w, double p);
// New matrices f(A) and A^p (A not changed): a failed decomposition raises
// error 122, a non-finite value error 15; the result is then all NA.
PackedSymMatrix SymMatrixFunction(const PackedSymMatrix& a, double (*f)(double));
PackedSymMatrix SymMatrixPower(const PackedSymMatrix& a, double p);
