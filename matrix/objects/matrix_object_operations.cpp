// The operations of the matrix object classes: each hands the object's own
// doubles (ElementsOf) to the statistics, comparisons, element functions,
// column statistics, solvers and orderings that work on them, and stamps
// what it changed.
#include <cstring>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "matrix/dense/dense_views.h"
#include "matrix/functions/column_statistics.h"
#include "matrix/functions/element_comparisons.h"
#include "matrix/functions/element_functions.h"
#include "matrix/functions/element_statistics.h"
#include "matrix/objects/matrix_inverses.h"
#include "matrix/objects/matrix_object_elements.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"
#include "matrix/objects/matrix_solvers.h"
#include "matrix/objects/matrix_views.h"
#include "matrix/objects/matrix_window.h"
#include "matrix/functions/sample_moments.h"
#include "matrix/objects/scalar.h"

namespace {

// What a matrix-like class that does not answer a statistic gives.
double NotAnswered(double result) {
    // An error that is already pending is kept, so the first cause is the one reported. The caller
    // gets the neutral result it asked for.
    if (!ErrorPending()) SetError(kErrorBadArgument);
    return result;
}

// A dense result copied into a Matrix object of its shape.
void CopyIntoObject(const RealMatrix& values, Matrix& target) {
    // The object stores its columns one after another, values.rows doubles each, so element (i, j)
    // goes to j * rows + i. The target must already have the shape of values; both callers resize
    // it first.
    for (int j = 0; j < values.columns; ++j)
        for (int i = 0; i < values.rows; ++i) target.Data()[static_cast<size_t>(j) * values.rows + i] = values(i, j);
}

}  // namespace

// --- nvMatrix defaults -------------------------------------------------------------

double nvMatrix::GetMax() { return NotAnswered(NA); }
// An int cannot carry NA, so a class without an answer counts as singular, with the error pending.
int nvMatrix::IsSingular() { return static_cast<int>(NotAnswered(1)); }
double nvMatrix::GetMin() { return NotAnswered(NA); }
double nvMatrix::GetMean() { return NotAnswered(NA); }
double nvMatrix::GetMedian() { return NotAnswered(NA); }
double nvMatrix::CountValid() { return NotAnswered(NA); }
double nvMatrix::GetStdev(int) { return NotAnswered(NA); }
double nvMatrix::GetSum() { return NotAnswered(NA); }
double nvMatrix::GetSumSq() { return NotAnswered(NA); }
double nvMatrix::GetVariance(int) { return NotAnswered(NA); }
double nvMatrix::GetQuantile(double, int) { return NotAnswered(NA); }
// Here and in GetRank the fallback is 0 and not NA, so only the pending error sets it apart from a
// real 0.
double nvMatrix::GetStatisticByCode(int, int) { return NotAnswered(0.0); }
double nvMatrix::GetSkewness() { return NotAnswered(NA); }
double nvMatrix::GetKurtosis() { return NotAnswered(NA); }
double nvMatrix::GetProduct() { return NotAnswered(NA); }
double nvMatrix::GetGeometricMean() { return NotAnswered(NA); }
double nvMatrix::GetCondition(int) { return NotAnswered(NA); }
double nvMatrix::GetDeterminant() { return NotAnswered(NA); }
double nvMatrix::GetNorm(int) { return NotAnswered(NA); }
double nvMatrix::GetRank(double) { return NotAnswered(0.0); }
double nvMatrix::GetTrace() { return NotAnswered(NA); }
TriangularMatrix* nvMatrix::GetCovariance(const SampleSelection*, int) {
    // Called only to set the error; the number it returns has no use here.
    NotAnswered(0.0);
    return nullptr;
}

void nvMatrix::EigenInto(nvMatrix& values, nvMatrix& vectors) {
    if (ErrorPending()) return;
    // The handles take their shapes from the target objects as they are now, so the caller must
    // size both before the call.
    MatrixSolvers::EigenInto(ElementsOf(*this), ElementsOf(values), ElementsOf(vectors));
    // A target is written only when its shape fits; stamp what may have
    // changed.
    values.MarkModified();
    vectors.MarkModified();
}

nvMatrix* nvMatrix::Ranks(int descending, int tieRule, nvMatrix* target) {
    // Unlike the statistics above, the orderings have a working default: RanksOf and SortOf tell
    // the classes apart by type code.
    return RanksOf(*this, descending, tieRule, target);
}

nvMatrix* nvMatrix::Sort(int descending, int tieMode, nvMatrix* target) {
    return SortOf(*this, descending, tieMode, target);
}

// --- BaseMatrix: statistics ----------------------------------------------------------

double BaseMatrix::GetMax() { return ElementStatistics::GetMax(ElementsOf(*this)); }
// Each of these statistics builds a new handle at the call, because a handle is valid only until
// the object is resized. None of them stamps the object as modified.
double BaseMatrix::GetMin() { return ElementStatistics::GetMin(ElementsOf(*this)); }
double BaseMatrix::GetMean() { return ElementStatistics::GetMean(ElementsOf(*this)); }
double BaseMatrix::GetMedian() { return ElementStatistics::GetMedian(ElementsOf(*this)); }
double BaseMatrix::CountValid() { return ElementStatistics::CountValid(ElementsOf(*this)); }
double BaseMatrix::GetStdev(int divisorKind) { return ElementStatistics::GetStdev(ElementsOf(*this), divisorKind); }
double BaseMatrix::GetSum() { return ElementStatistics::GetSum(ElementsOf(*this)); }
double BaseMatrix::GetSumSq() { return ElementStatistics::GetSumSq(ElementsOf(*this)); }
double BaseMatrix::GetVariance(int divisorKind) {
    return ElementStatistics::GetVariance(ElementsOf(*this), divisorKind);
}
double BaseMatrix::GetQuantile(double p, int method) {
    return ElementStatistics::GetQuantile(ElementsOf(*this), p, method);
}
double BaseMatrix::GetSkewness() { return ElementStatistics::GetSkewness(ElementsOf(*this)); }
double BaseMatrix::GetKurtosis() { return ElementStatistics::GetKurtosis(ElementsOf(*this)); }
double BaseMatrix::GetProduct() { return ElementStatistics::GetProduct(ElementsOf(*this)); }
double BaseMatrix::GetGeometricMean() { return ElementStatistics::GetGeometricMean(ElementsOf(*this)); }
double BaseMatrix::GetCondition(int normType) { return ElementStatistics::GetCondition(ElementsOf(*this), normType); }
double BaseMatrix::GetDeterminant() { return ElementStatistics::GetDeterminant(ElementsOf(*this)); }
double BaseMatrix::GetNorm(int normType) { return ElementStatistics::GetNorm(ElementsOf(*this), normType); }
double BaseMatrix::GetRank(double tolerance) { return ElementStatistics::GetRank(ElementsOf(*this), tolerance); }
double BaseMatrix::GetTrace() { return ElementStatistics::GetTrace(ElementsOf(*this)); }

// The sample selection is not used: the covariance is taken over the whole object. The result is a
// new matrix owned by the caller.
TriangularMatrix* BaseMatrix::GetCovariance(const SampleSelection*, int divisorFlag) {
    return CovarianceOf(*this, divisorFlag);
}

Vector* BaseMatrix::ColumnStatistic(int code, int rowOffset, Vector* target) {
    return ColumnStatisticOf(*this, code, rowOffset, target);
}

// --- BaseMatrix: comparisons and measures --------------------------------------------

int BaseMatrix::NoElementMatches(double x, int relation) {
    return ElementComparisons::NoElementMatches(ElementsOf(*this), x, relation);
}

int BaseMatrix::NoElementPairMatches(nvMatrix& other, int relation) {
    return ElementComparisons::NoElementPairMatches(ElementsOf(*this), ElementsOf(other), relation);
}

double BaseMatrix::CountEqual(double x) { return ElementComparisons::CountEqual(ElementsOf(*this), x); }

double BaseMatrix::MaxRelativeDifference(nvMatrix& other) {
    if (ErrorPending()) return NA;
    // The number of stored doubles depends on the class as well as on the shape. A symmetric 3 x 3
    // stores 6 and a full one 9, so comparing rows and columns alone would not be enough.
    MatrixElements mine = ElementsOf(*this), theirs = ElementsOf(other);
    // The pairs are taken by storage position: both objects must store the
    // same doubles, or the other one would be read past its end.
    if (mine.rows != theirs.rows || mine.columns != theirs.columns || mine.IsSymmetric() != theirs.IsSymmetric()) {
        SetError(kErrorSizesDoNotMatch);
        return NA;
    }
    return ElementComparisons::MaxRelativeDifference(mine, theirs);
}

// The column comes before the row in the output arguments, the reverse of the usual order of
// indices.
void BaseMatrix::FindExtreme(int smallest, double* value, int* column, int* row) {
    ElementComparisons::FindExtreme(ElementsOf(*this), smallest, value, column, row);
}

double BaseMatrix::MaxAbsElement() { return ElementComparisons::MaxAbsElement(ElementsOf(*this)); }
int BaseMatrix::IsIdentity() { return ElementComparisons::IsIdentity(ElementsOf(*this)); }
int BaseMatrix::IsSymmetric() { return ElementComparisons::IsSymmetric(ElementsOf(*this)); }

double BaseMatrix::ThirdCrossMoment(int a, int b, int c) {
    return ElementComparisons::ThirdCrossMoment(ElementsOf(*this), a, b, c);
}

double BaseMatrix::FourthCrossMoment(int a, int b, int c, int d) {
    return ElementComparisons::FourthCrossMoment(ElementsOf(*this), a, b, c, d);
}

void BaseMatrix::LaggedCrossCovariance(Matrix& target, int lag) {
    if (ErrorPending()) return;
    // The result is computed in a matrix of its own, so an error leaves the target as it was and
    // the target may be this same object.
    RealMatrix values;
    ColumnStatistics::LaggedCrossCovariance(ElementsOf(*this), values, lag);
    if (ErrorPending()) return;
    // The column count is read before the resize, which would change it if the target were this
    // object.
    const int c = GetColumnCount();
    // An object without columns has nothing to write (and no 0 x 0 shape).
    if (c > 0) {
        // The target becomes c x c, one row and one column for each column of this object. When
        // the resize fails, it is left without the copy and without a stamp.
        if (!target.Resize(c, c, NA, false)) return;
        CopyIntoObject(values, target);
    }
    target.MarkModified();
}

// --- BaseMatrix: element-wise functions ------------------------------------------------

void BaseMatrix::ApplyFunction0(int mode, int code) {
    // The functions of this group share one pattern. A pending error leaves the object and its
    // stamp alone. Otherwise mode and code go on unread, and the object is stamped even if the
    // function raised an error, since some elements may already have been written.
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunction0(ElementsOf(*this), mode, code);
    MarkModified();
}

void BaseMatrix::ApplyFunction1(int mode, double x, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunction1(ElementsOf(*this), mode, x, code);
    MarkModified();
}

void BaseMatrix::ApplyFunction2(int mode, double x, double y, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunction2(ElementsOf(*this), mode, x, y, code);
    MarkModified();
}

void BaseMatrix::ApplyFunctionM(int mode, nvMatrix& m, int code) {
    if (ErrorPending()) return;
    // Only this object is stamped; m supplies arguments through a handle of its own. The forms
    // with two or three matrices work in the same way.
    ElementFunctions::ApplyFunctionM(ElementsOf(*this), mode, ElementsOf(m), code);
    MarkModified();
}

void BaseMatrix::ApplyFunctionM1(int mode, nvMatrix& m, double y, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunctionM1(ElementsOf(*this), mode, ElementsOf(m), y, code);
    MarkModified();
}

void BaseMatrix::ApplyFunctionM2(int mode, nvMatrix& m, double y, double z, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunctionM2(ElementsOf(*this), mode, ElementsOf(m), y, z, code);
    MarkModified();
}

void BaseMatrix::ApplyFunctionMN(int mode, nvMatrix& m, nvMatrix& n, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunctionMN(ElementsOf(*this), mode, ElementsOf(m), ElementsOf(n), code);
    MarkModified();
}

void BaseMatrix::ApplyFunctionMN1(int mode, nvMatrix& m, nvMatrix& n, double z, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyFunctionMN1(ElementsOf(*this), mode, ElementsOf(m), ElementsOf(n), z, code);
    MarkModified();
}

void BaseMatrix::ApplyBetaIncDer(double x, double y, double z, int code) {
    if (ErrorPending()) return;
    ElementFunctions::ApplyBetaIncDer(ElementsOf(*this), x, y, z, code);
    MarkModified();
}

void BaseMatrix::ApplyBetaIncDerMMM(nvMatrix& m, nvMatrix& n, nvMatrix& o, int code) {
    if (ErrorPending()) return;
    // This form takes its three arguments from matrices, where ApplyBetaIncDer takes three plain
    // numbers.
    ElementFunctions::ApplyBetaIncDerMMM(ElementsOf(*this), ElementsOf(m), ElementsOf(n), ElementsOf(o), code);
    MarkModified();
}

// --- BaseMatrix: window, views and procedures --------------------------------------------

vstring& BaseMatrix::GetColumnLabel(int column, bool plainName) {
    // The text lives in a string obtained from NextTempString() and not in the object, so the
    // reference gives the caller no ownership. Copy it if it has to be kept.
    vstring& label = NextTempString();
    label.AssignFromChars(MatrixColumnLabel(*this, column, plainName ? 1 : 0));
    return label;
}

const ObjectClassInfo* BaseMatrix::GetClassInfo() const {
    // One descriptor for every matrix type.
    return KindClassInfo(kClassMatrix, kMatrixKeywordTable);
}

viewObject* BaseMatrix::MakeView(int viewCode, int flag) { return MatrixMakeView(*this, viewCode, flag); }

// The answer depends on the view code alone, not on this object's shape or contents.
int BaseMatrix::ViewTakesArguments(int viewCode) const { return MatrixViewTakesArguments(viewCode); }

viewObject* BaseMatrix::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    // The graph views read the options as the command gave them.
    if (*code >= kMatrixViewFirstGraph && *code <= kMatrixViewLastGraph && !ErrorPending()) {
        // When no graph maker is registered, a graph code falls through to the text route below,
        // as do other codes and calls made with an error pending.
        if (const MatrixViewAccess& views = GetMatrixViewAccess(); views.MakeGraphView)
            return views.MakeGraphView(this, code, options, arguments);
    }
    // The other procedures take the options as one text joined by commas, with no comma before the
    // first: the items a and b become "a,b". No options give an empty text. The buffer is local,
    // so the pointer passed on is good only during the call.
    std::string text;
    for (int index = 0; index < options.count; ++index) {
        if (index > 0) text += ',';
        text += options.items[index].c_str();
    }
    return MatrixRunProc(*this, code, text.c_str(), arguments.c_str());
}

// --- Matrix ------------------------------------------------------------------------------

int Matrix::IsSingular() { return ::IsSingular(*this); }

void Matrix::ColumnMoments(SampleMoments& moments, int column) {
    if (ErrorPending()) return;
    // Columns count from 0. The test must come first, because the address below is computed from
    // the index.
    if (column < 0 || column >= GetColumnCount()) {
        SetError(kErrorIndexOutOfRange);
        return;
    }
    // Columns lie one after another, so with 5 rows column 2 starts at double 10. The product is
    // formed in size_t so that a large matrix does not overflow int. The leading :: is required,
    // as the member of the same name hides the free function.
    const int rows = GetRowCount();
    ::ColumnMoments(moments, Data() + static_cast<size_t>(column) * rows, rows);
}

void Matrix::ColumnOrderStatistics(SampleMoments& moments, int column) {
    // The same rules hold as in ColumnMoments: an index out of range sets the error and leaves
    // moments unfilled.
    if (ErrorPending()) return;
    if (column < 0 || column >= GetColumnCount()) {
        SetError(kErrorIndexOutOfRange);
        return;
    }
    const int rows = GetRowCount();
    ::ColumnOrderStatistics(moments, Data() + static_cast<size_t>(column) * rows, rows);
}

// The sample selection is not used; the correlations cover the whole object and come as a new
// matrix that the caller owns.
TriangularMatrix* Matrix::GetCorrelation(const SampleSelection*) { return CorrelationOf(*this); }

void Matrix::LeastSquaresSVD(nvMatrix& b, nvMatrix& x) {
    if (ErrorPending()) return;
    // The solver gets bare pointers for b and x, so their row counts go along to tell it how far
    // each one reaches.
    MatrixSolvers::LeastSquaresSVD(ElementsOf(*this), b.Data(), b.GetRowCount(), x.Data(), x.GetRowCount());
    // A size mismatch is taken to mean that nothing was written, so nothing is stamped. After any
    // other error both objects are stamped, because they may be partly overwritten.
    if (ErrorCode() == kErrorSizeMismatch) return;
    MarkModified();
    x.MarkModified();
}

void Matrix::InvertSymmetricMatrixObject() {
    if (ErrorPending()) return;
    // The inverse replaces the elements of this full matrix. The stamp follows even when the
    // solver reports an error, as the elements may have changed by then.
    MatrixSolvers::InvertSymmetricMatrixObject(ElementsOf(*this));
    MarkModified();
}

void Matrix::CholeskySolve(nvMatrix& rhs, nvMatrix& solution) {
    if (ErrorPending()) return;
    // The order is the row count of this matrix. Longer objects are accepted, so a caller may pass
    // vectors with spare room.
    const int n = GetRowCount();
    // The solver reads and writes n doubles of each.
    if (rhs.GetLength() < n || solution.GetLength() < n) {
        SetError(kErrorMatrixSize);
        return;
    }
    MatrixSolvers::CholeskySolve(ElementsOf(*this), rhs.Data(), solution.Data());
    solution.MarkModified();
}

int Matrix::SolveByColumnPivoting(nvMatrix& b, int* perm) {
    if (ErrorPending()) return 0;
    // The elimination visits column i of row i for every row and writes r
    // elements of b: fewer columns than rows, or a short b, would reach
    // past the storage.
    if (GetColumnCount() < GetRowCount() || b.GetLength() < GetRowCount()) {
        SetError(kErrorSizeMismatch);
        return 0;
    }
    // Both this matrix and b are stamped afterwards, because the elimination works in their
    // storage. A caller that needs the original system must keep a copy. The result 0 also stands
    // for a pending error or sizes that do not fit.
    const int solved = MatrixSolvers::SolveByColumnPivoting(ElementsOf(*this), b.Data(), perm);
    MarkModified();
    b.MarkModified();
    return solved;
}

// --- Vector ------------------------------------------------------------------------------

double Vector::GetStatisticByCode(int code, int rowOffset) {
    // Vectors answer here; the nvMatrix default gives 0 with an error.
    return ColumnStatistics::GetStatisticByCode(ElementsOf(*this), code, rowOffset);
}

// The two unnamed integers and the sample selection are not used: the result covers both vectors
// in full. The leading :: in the body is needed to reach the free function behind this member's
// name.
Scalar* Vector::CovarianceWith(nvMatrix& other, int, int, const SampleSelection*, int correlationFlag,
                               int divisorFlag) {
    return ::CovarianceWith(*this, other, correlationFlag, divisorFlag);
}

// --- TriangularMatrix --------------------------------------------------------------------

int TriangularMatrix::IsSingular() { return IsSingularSymmetric(*this); }

double TriangularMatrix::GetDeterminantWithWork(TriangularMatrix& work) {
    if (ErrorPending()) return NA;
    const int n = Order();
    // The computation overwrites its work matrix. With a separate one this matrix keeps its
    // values; passing the matrix itself saves the copy but gives up its contents.
    if (&work != this) {
        if (n > 0 && !work.ResizeSymmetric(n, 0.0, false)) return NA;
        // The packed triangle has n * (n + 1) / 2 doubles, 10 for order 4. The product starts in
        // size_t, so it does not overflow int, and the halving comes last, where it is exact.
        if (n > 0) std::memcpy(work.Data(), Data(), sizeof(double) * static_cast<size_t>(n) * (n + 1) / 2);
    }
    // The view is taken after the resize, so that it describes the storage and order that work has
    // now.
    PackedSymMatrix view = PackedSymFromTriangularMatrix(work);
    const double determinant = ElementStatistics::GetDeterminantWithWork(ElementsOf(work), view);
    // The stamp falls on work, which is this object when the two are the same.
    work.MarkModified();
    return determinant;
}

void TriangularMatrix::PseudoInverse(TriangularMatrix& target, double tolerance, int naFlag) {
    if (ErrorPending()) return;
    // The order is read before the target is resized, and it also decides below whether the result
    // has the expected size.
    const int n = Order();
    // Computed apart, so that the target may be this matrix.
    PackedSymMatrix result;
    MatrixSolvers::PseudoInverse(ElementsOf(*this), result, tolerance, naFlag);
    // The target takes the order and NA also when no inverse could be made;
    // the error of that stays the one reported.
    bool resized = true;
    if (n > 0) {
        // The saved error lives only for the length of this block, so the ErrorPending() test
        // below runs after it has gone out of scope.
        SavedError failure;
        resized = target.ResizeSymmetric(n, NA, false) != 0;
    }
    // The copy needs a successful resize, no pending error and a result of the full order. If one
    // of these is missing after the resize, the target keeps the NA it was filled with.
    if (resized && !ErrorPending() && n > 0 && result.order == n)
        std::memcpy(target.Data(), result.data, sizeof(double) * static_cast<size_t>(result.ElementCount()));
    target.MarkModified();
}

// Three kinds of value come back: -1 when an error was already pending, the error code when the
// target cannot be resized, and otherwise what the solver returned. Check ErrorPending() before
// using it as a result.
int TriangularMatrix::EigenRootFactor(Matrix& target, int inverse, double tolerance) {
    if (ErrorPending()) return -1;
    // The factor is built apart from the target, so a solver error returns before the target has
    // been touched.
    RealMatrix factor;
    const int set = MatrixSolvers::EigenRootFactor(ElementsOf(*this), factor, inverse, tolerance);
    if (ErrorPending()) return set;
    const int n = Order();
    if (n > 0) {
        // The target is made n x n to match the factor, because CopyIntoObject writes by the
        // factor's own row count and does not check the target.
        if (!target.Resize(n, n, 0.0, false)) return ErrorCode();
        CopyIntoObject(factor, target);
    }
    target.MarkModified();
    return set;
}
