// The matrix classes' operations on their parts (columns, rows, blocks,
// diagonals, stacked forms), their inverse and solving, and the analysis
// views: each hands the object to the functions that do the work.
#include "core/text/current_error.h"
#include "matrix/objects/matrix_extraction.h"
#include "matrix/objects/matrix_inverses.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_statistics_access.h"
#include "matrix/objects/matrix_window.h"

namespace {

// Gives the matrix classes' virtual part operations their bodies, in two layers. The nvMatrix
// defaults end here in Refused, which leaves an error pending and returns null, so an object
// without such an operation fails through the error channel. BaseMatrix, Matrix and
// TriangularMatrix override them and forward the object with unchanged arguments to free
// functions, whose result goes straight back to the caller.
template <typename T>
T* Refused(int code) {
    // An error already pending is kept, so the caller sees the first failure and not this later
    // one.
    if (!ErrorPending()) SetError(code);
    return nullptr;
}

}  // namespace

// --- defaults of objects that are not matrices --------------------------------------------

nvMatrix* nvMatrix::ScaleByVector(nvMatrix&, double, nvMatrix*) { return Refused<nvMatrix>(kErrorBadArgument); }
Vector* nvMatrix::ExtractColumn(int) { return Refused<Vector>(kErrorNotMatrixOrVector); }
// With T as void the helper yields a null void pointer, which is dropped; the pending error is the
// only sign of the refusal.
void nvMatrix::PlaceColumn(nvMatrix*, int) { Refused<void>(kErrorNotMatrixOrVector); }
Vector* nvMatrix::Vectorize() { return Refused<Vector>(kErrorNotMatrixOrVector); }
Vector* nvMatrix::VectorizeLower() { return Refused<Vector>(kErrorNotMatrixOrVector); }
Vector* nvMatrix::GetMainDiagonal(Vector*) { return Refused<Vector>(kErrorNotMatrixOrVector); }
// BaseMatrix does not override this or SolveSystem; Matrix and TriangularMatrix each do, because
// their storage differs.
nvMatrix* nvMatrix::Inverse() { return Refused<nvMatrix>(kErrorBadArgument); }
Vector* nvMatrix::ExtractRow(int) { return Refused<Vector>(kErrorNotMatrixOrVector); }
void nvMatrix::PlaceRow(nvMatrix*, int) { Refused<void>(kErrorNotMatrixOrVector); }
void nvMatrix::SolveSystem(nvMatrix&, nvMatrix&) { Refused<void>(kErrorBadArgument); }
void nvMatrix::PlaceSubMatrix(nvMatrix*, int, int) { Refused<void>(kErrorNotMatrixOrVector); }
nvMatrix* nvMatrix::ExtractSubMatrix(int, int, int, int) { return Refused<nvMatrix>(kErrorNotMatrixOrVector); }
viewObject* nvMatrix::ViewCovarianceAnalysis(const char*, const char*) {
    return Refused<viewObject>(kErrorBadArgument);
}
// Matrix keeps this default, so a full matrix is refused even when its values are symmetric.
viewObject* nvMatrix::ViewEigenDecomposition(const char*) { return Refused<viewObject>(kErrorNotForThisType); }

// --- every matrix type ----------------------------------------------------------------------

nvMatrix* BaseMatrix::ScaleByVector(nvMatrix& v, double p, nvMatrix* target) {
    // The leading :: is needed: inside the class the plain name finds the three-parameter member,
    // which hides the free function.
    return ::ScaleByVector(*this, v, p, target);
}
Vector* BaseMatrix::ExtractColumn(int column) { return ::ExtractColumn(*this, column); }
void BaseMatrix::PlaceColumn(nvMatrix* source, int column) { ::PlaceColumn(*this, source, column); }
Vector* BaseMatrix::Vectorize() { return ::Vectorize(*this); }
Vector* BaseMatrix::VectorizeLower() { return ::VectorizeLower(*this); }
Vector* BaseMatrix::GetMainDiagonal(Vector* target) { return ::GetMainDiagonal(*this, target); }
Vector* BaseMatrix::ExtractRow(int row) { return ::ExtractRow(*this, row); }
void BaseMatrix::PlaceRow(nvMatrix* source, int row) { ::PlaceRow(*this, source, row); }
void BaseMatrix::PlaceSubMatrix(nvMatrix* source, int firstColumn, int firstRow) {
    ::PlaceSubMatrix(*this, source, firstColumn, firstRow);
}
nvMatrix* BaseMatrix::ExtractSubMatrix(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    // All four positions are ints, column before row in each pair, so a swapped pair would still
    // compile.
    return ::ExtractSubMatrix(*this, firstColumn, firstRow, lastColumn, lastRow);
}
viewObject* BaseMatrix::ViewCovarianceAnalysis(const char*, const char*) {
    if (ErrorPending()) return nullptr;
    SetErrorWithChars(kErrorNotAvailableYet, "The covariance analysis", nullptr);
    return nullptr;
}

// --- full and symmetric matrices --------------------------------------------------------------

nvMatrix* Matrix::Inverse() { return InverseOfMatrix(*this); }
// Vector and coefficient inherit this and Inverse, so they take the full-matrix path too.
void Matrix::SolveSystem(nvMatrix& b, nvMatrix& x) { ::SolveSystem(*this, b, x); }

nvMatrix* TriangularMatrix::Inverse() { return InverseOfSymmetric(*this); }
void TriangularMatrix::SolveSystem(nvMatrix& b, nvMatrix& x) { SolveSymmetricSystem(*this, b, x); }
// Returns early on a pending error, so that the message below cannot replace it.
viewObject* TriangularMatrix::ViewEigenDecomposition(const char* options) {
    if (ErrorPending()) return nullptr;
    const MatrixStatisticsAccess& statistics = GetMatrixStatisticsAccess();
    // The entry is a function pointer that may be null; calling it unchecked would crash.
    if (!statistics.EigenDecomposition) {
        SetErrorWithChars(kErrorNotAvailableYet, "The eigendecomposition", nullptr);
        return nullptr;
    }
    // Null options become an empty text, so the function receives a valid pointer either way.
    return statistics.EigenDecomposition(this, options ? options : "", "");
}
