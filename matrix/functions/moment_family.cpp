// The moment family of the matrix objects: a column of a matrix, the whole
// of a vector, and a symmetric matrix through its full square form.
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/functions/sample_moments.h"
#include "matrix/functions/value_quantiles.h"

namespace {

// Columns count from 0. A failure raises the error here, so callers only have to return, and they
// must pass this check before calling ColumnData, which checks nothing itself.
bool ColumnInRange(Matrix& m, int column) {
    if (column >= 0 && column < m.GetColumnCount()) return true;
    SetError(kErrorBadIndex);
    return false;
}

// Elements are stored column by column, so with 3 rows column 2 starts at element 6. Both factors
// are widened before multiplying because the offset of a late column in a large matrix can exceed
// an int.
const double* ColumnData(Matrix& m, int column) {
    return m.Data() + static_cast<size_t>(column) * static_cast<size_t>(m.GetRowCount());
}

// The non-NA values at positions[first .. first + count - 1] of an index
// over `length` elements; false with error 33 for a range outside the
// index, an index longer than the elements or a position outside them.
bool IndexedValues(const double* data, int length, const int* positions, int positionCount, int first, int count,
                   std::vector<double>& values) {
    // The sum is taken in 64 bits so that a large first plus count cannot wrap round and pass the
    // test. With first 2 and count 3 the index needs at least 5 positions; a count of 0 is an
    // error, not an empty result.
    if (first < 0 || count <= 0 || positionCount > length || static_cast<int64_t>(first) + count > positionCount ||
        !positions) {
        SetError(kErrorBadIndex);
        return false;
    }
    values.reserve(static_cast<size_t>(count));
    for (int k = first; k < first + count; ++k) {
        const int element = positions[k];
        // Each position is tested before it is used to read. A failure part way leaves the values
        // gathered so far in the list, which the callers discard.
        if (element < 0 || element >= length) {
            SetError(kErrorBadIndex);
            return false;
        }
        // A position listed twice contributes its value twice. When every selected element is
        // missing the list stays empty and the result is still true, so the caller's statistic
        // becomes NA without an error.
        if (!IsMissing(data[element])) values.push_back(data[element]);
    }
    return true;
}

// The median routine reorders its list, so it works on a gathered copy and leaves both the data
// and the index in their order.
double IndexedMedianOf(const double* data, int length, const int* positions, int positionCount, int first,
                       int count) {
    if (ErrorPending()) return NA;
    std::vector<double> values;
    if (!IndexedValues(data, length, positions, positionCount, first, count, values)) return NA;
    return MedianOfValues(values);
}

double IndexedQuantileOf(double p, int method, const double* data, int length, const int* positions,
                         int positionCount, int first, int count) {
    if (ErrorPending()) return NA;
    std::vector<double> values;
    if (!IndexedValues(data, length, positions, positionCount, first, count, values)) return NA;
    return QuantileOfValues(values, p, method);
}

}  // namespace

// ---- Matrix: one column ----------------------------------------------------------

void Matrix::AccumulateSums(SampleMoments& moments, const vsample*, int, int column, bool) {
    // The pending error is tested first, so that a bad column cannot replace an earlier error. On
    // either failure the record keeps its previous contents.
    if (ErrorPending() || !ColumnInRange(*this, column)) return;
    AccumulateSumsOfValues(moments, ColumnData(*this, column), GetRowCount());
}

// Uses the same kernel as AccumulateSums, which already stores the variance and standard deviation
// beside the sums.
void Matrix::AccumulateMoments(SampleMoments& moments, const vsample*, int, int column, bool) {
    if (ErrorPending() || !ColumnInRange(*this, column)) return;
    AccumulateSumsOfValues(moments, ColumnData(*this, column), GetRowCount());
}

void Matrix::AccumulateHigherMoments(SampleMoments& moments, const vsample*, int, int column, bool) {
    if (ErrorPending() || !ColumnInRange(*this, column)) return;
    AccumulateHigherMomentsOfValues(moments, ColumnData(*this, column), GetRowCount());
}

// The kernel sets the count only when it is still 0, so a count left by an earlier sums pass
// survives.
void Matrix::AccumulateMedian(SampleMoments& moments, const vsample*, int, int column, bool) {
    if (ErrorPending() || !ColumnInRange(*this, column)) return;
    AccumulateMedianOfValues(moments, ColumnData(*this, column), GetRowCount());
}

// Both outputs become NA before any test, so the caller reads defined values even after an error.
void Matrix::GetRange(double* minimum, double* maximum, const vsample*, int, int column, bool) {
    *minimum = *maximum = NA;
    if (ErrorPending() || !ColumnInRange(*this, column)) return;
    RangeOfValues(minimum, maximum, ColumnData(*this, column), GetRowCount());
}

// Positions are row numbers within the one column, not offsets into the whole matrix, and the
// index may not be longer than the row count.
double Matrix::IndexedMedian(const int* positions, int positionCount, int first, int count, int column) {
    if (ErrorPending() || !ColumnInRange(*this, column)) return NA;
    return IndexedMedianOf(ColumnData(*this, column), GetRowCount(), positions, positionCount, first, count);
}

double Matrix::IndexedQuantile(double p, int method, const int* positions, int positionCount, int first, int count,
                               int column) {
    if (ErrorPending() || !ColumnInRange(*this, column)) return NA;
    return IndexedQuantileOf(p, method, ColumnData(*this, column), GetRowCount(), positions, positionCount, first,
                             count);
}

// ---- Vector: the whole vector ----------------------------------------------------

double Vector::IndexedMedian(const int* positions, int positionCount, int first, int count, int) {
    // The product is the element count whether the vector lies as a row or as a column.
    const int length = GetRowCount() * GetColumnCount();
    return IndexedMedianOf(Data(), length, positions, positionCount, first, count);
}

double Vector::IndexedQuantile(double p, int method, const int* positions, int positionCount, int first, int count,
                               int) {
    const int length = GetRowCount() * GetColumnCount();
    return IndexedQuantileOf(p, method, Data(), length, positions, positionCount, first, count);
}

// Writes the q - 1 inner cut points: q = 4 stores the quantiles at 0.25, 0.5 and 0.75 in elements
// 0, 1 and 2. Each one gathers the indexed values afresh from this vector, so output must not
// share its storage.
void Vector::EqualStepQuantiles(Vector& output, int q, int method, const int* positions, int positionCount,
                                int first, int count) {
    if (ErrorPending()) return;
    if (q < 2) {
        SetErrorWithChars(kErrorIllegalSpecification, "", "(number of quantiles must be greater than 1)");
        return;
    }
    // An output that already holds q - 1 elements keeps its shape, row or column; any other
    // becomes a single row.
    if (output.GetRowCount() * output.GetColumnCount() != q - 1 && !output.Resize(1, q - 1, 0, false)) return;
    for (int i = 1; i < q; ++i) {
        // A nonzero result stops the loop with the earlier quantiles stored and the later elements
        // as they were.
        if (i > 1 && PumpMessages() != 0) return;
        // The cast keeps i / q from being an integer division, which would give 0 for every i.
        output.Data()[i - 1] = IndexedQuantile(static_cast<double>(i) / q, method, positions, positionCount, first,
                                               count, 0);
        if (ErrorPending()) return;
    }
}

// ---- TriangularMatrix: through the full square form --------------------------------

namespace {
// Builds a new full matrix on every call, owned by the caller's pointer. Null means an error is
// pending, including one raised by the expansion itself, whose result is then dropped.
std::unique_ptr<Matrix> FullForm(TriangularMatrix& t) {
    if (ErrorPending()) return nullptr;
    std::unique_ptr<Matrix> full(t.ExpandToMatrix(nullptr));
    if (ErrorPending()) return nullptr;
    return full;
}
}  // namespace

// The full matrix lives only for this statement. The column check is left to the Matrix method,
// which runs after the expansion.
void TriangularMatrix::AccumulateSums(SampleMoments& moments, const vsample* sample, int offset, int column,
                                      bool noMissing) {
    if (auto full = FullForm(*this)) full->AccumulateSums(moments, sample, offset, column, noMissing);
}

void TriangularMatrix::AccumulateMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                                         bool noMissing) {
    if (auto full = FullForm(*this)) full->AccumulateMoments(moments, sample, offset, column, noMissing);
}

void TriangularMatrix::AccumulateHigherMoments(SampleMoments& moments, const vsample* sample, int offset,
                                               int column, bool noMissing) {
    if (auto full = FullForm(*this)) full->AccumulateHigherMoments(moments, sample, offset, column, noMissing);
}

void TriangularMatrix::AccumulateMedian(SampleMoments& moments, const vsample* sample, int offset, int column,
                                        bool noMissing) {
    if (auto full = FullForm(*this)) full->AccumulateMedian(moments, sample, offset, column, noMissing);
}

// The NA values must be set here too, because Matrix::GetRange does not run when the expansion
// fails.
void TriangularMatrix::GetRange(double* minimum, double* maximum, const vsample* sample, int offset, int column,
                                bool noMissing) {
    *minimum = *maximum = NA;
    if (auto full = FullForm(*this)) full->GetRange(minimum, maximum, sample, offset, column, noMissing);
}

// Positions are rows of the full square column, so they may also select elements from the mirrored
// half.
double TriangularMatrix::IndexedMedian(const int* positions, int positionCount, int first, int count, int column) {
    auto full = FullForm(*this);
    return full ? full->IndexedMedian(positions, positionCount, first, count, column) : NA;
}

double TriangularMatrix::IndexedQuantile(double p, int method, const int* positions, int positionCount, int first,
                                         int count, int column) {
    auto full = FullForm(*this);
    return full ? full->IndexedQuantile(p, method, positions, positionCount, first, count, column) : NA;
}
