// Extraction and placement of rows, columns, blocks and diagonals of matrix
// objects.
#include "matrix/objects/matrix_extraction.h"

#include <algorithm>

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/products.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_views.h"

namespace {

// Copies elements between matrix objects, with Get reading either storage layout and Element
// writing only column-major storage. The extraction functions check the position, make a new
// object, fill it through Get and hand it to the caller. The placement functions share
// PlacementAllowed, finish their checks before the first write, and then stamp the object they
// changed. ScaleByVector passes its arithmetic to dense kernels working directly on an object's
// doubles. An error already pending on entry stops each operation before it touches anything.
bool IsSymmetric(nvMatrix& m) { return m.GetTypeCode() == kTypeSym; }
bool IsFull(nvMatrix* m) { return m && m->GetTypeCode() > kTypeSym && m->GetTypeCode() <= kTypeCoef; }

// Element (i, j) of any matrix object; the symmetric one answers both
// triangles.
double Get(nvMatrix& m, int i, int j) {
    // A packed triangle has no column stride, so the formula below would read the wrong element;
    // At finds the stored one for either order of i and j.
    if (IsSymmetric(m)) return *static_cast<TriangularMatrix&>(m).At(i, j);
    return m.Data()[static_cast<int64_t>(j) * m.GetRowCount() + i];
}

// Usable only on column-major objects. A row vector fits as well: with one row the index reduces
// to j.
double& Element(nvMatrix& m, int i, int j) { return m.Data()[static_cast<int64_t>(j) * m.GetRowCount() + i]; }

// A new vector, or null with error 4 when it cannot be made.
Vector* NewVector(int n, bool column) {
    // A request for no elements still makes a vector of length 1.
    auto* v = new Vector(n > 0 ? n : 1, 0, column ? 1 : 0);
    if (ErrorPending()) {
        delete v;
        return nullptr;
    }
    return v;
}

// The tests every placement makes first.
bool PlacementAllowed(nvMatrix& object, nvMatrix* source) {
    if (ErrorPending()) return false;
    // A null source fails IsFull and so gets the same error as a source of the wrong type. The
    // object must not be symmetric because Element cannot address packed storage.
    if (IsSymmetric(object) || !IsFull(source)) {
        SetError(kErrorNotMatrixOrVector);
        return false;
    }
    return true;
}

}  // namespace

nvMatrix* ScaleByVector(nvMatrix& object, nvMatrix& v, double p, nvMatrix* target) {
    if (ErrorPending()) return nullptr;
    nvMatrix* work = &object;
    // Only a call naming the object itself as target scales in place. Otherwise, a null target
    // included, the work is done on a copy and the object keeps its values.
    if (target != &object) {
        auto* base = dynamic_cast<BaseMatrix*>(&object);
        work = base ? base->Copy(nullptr) : nullptr;
        if (!work) return nullptr;
    }
    // Frees the private copy on the early exits and must leave the caller's own object alone.
    auto release = [&]() {
        if (work != &object) delete work;
    };
    const int vr = v.GetRowCount(), vc = v.GetColumnCount();
    if (vr != 1 && vc != 1) {
        SetError(kErrorSizeMismatch);
        release();
        return nullptr;
    }
    const int length = v.GetLength();
    // For a symmetric matrix the orientation of v does not matter, only its length. With v = (4,
    // 9) and p = -0.5, element (1, 0) is multiplied by 1/2 x 1/3 = 1/6.
    if (IsSymmetric(*work)) {
        auto& s = static_cast<TriangularMatrix&>(*work);
        if (length != s.Order()) {
            SetError(kErrorSizeMismatch);
            release();
            return nullptr;
        }
        PackedSymMatrix packed = PackedSymFromTriangularMatrix(s);
        RealVector powers;
        // Borrows v's own doubles rather than copying them.
        powers.data = v.Data();
        powers.length = length;
        PackedSymScaleByPower(packed, powers, p);
    } else {
        auto& m = static_cast<Matrix&>(*work);
        const int rows = m.GetRowCount(), columns = m.GetColumnCount();
        RealMatrix view = RealMatrixFromMatrixObject(m);
        const int one = 1;
        // The shape of v picks the direction. A 1 x 1 vector counts as a column, so it fits only a
        // matrix with one row.
        if (vc == 1) {
            if (length != rows) {
                SetError(kErrorSizeMismatch);
                release();
                return nullptr;
            }
            MatScaleRowsByPower(&rows, &columns, &p, v.Data(), &one, view.data, &view.ld);
        } else {
            if (length != columns) {
                SetError(kErrorSizeMismatch);
                release();
                return nullptr;
            }
            MatScaleColumnsByPower(&rows, &columns, &p, v.Data(), &one, view.data, &view.ld);
        }
    }
    work->MarkModified();
    // The target is written only after the scaling is complete, so it may even be v itself. The
    // copy is then released; without a target the copy is the result and passes to the caller.
    if (target && work != target) {
        target->AssignFrom(work, true, nullptr, 0, false, false);
        release();
        return ErrorPending() ? nullptr : target;
    }
    return work;
}

Vector* ExtractColumn(nvMatrix& object, int column) {
    if (ErrorPending()) return nullptr;
    const int rows = object.GetRowCount(), columns = object.GetColumnCount();
    if (column < 0 || column >= columns) {
        SetError(kErrorIndexOutOfRange);
        return nullptr;
    }
    // A column of a symmetric matrix comes out whole, since Get mirrors the positions above the
    // diagonal.
    Vector* v = NewVector(rows, true);
    if (!v) return nullptr;
    for (int i = 0; i < rows; ++i) v->Data()[i] = Get(object, i, column);
    return v;
}

Vector* ExtractRow(nvMatrix& object, int row) {
    if (ErrorPending()) return nullptr;
    const int rows = object.GetRowCount(), columns = object.GetColumnCount();
    if (row < 0 || row >= rows) {
        SetError(kErrorIndexOutOfRange);
        return nullptr;
    }
    Vector* v = NewVector(columns, false);
    if (!v) return nullptr;
    for (int j = 0; j < columns; ++j) v->Data()[j] = Get(object, row, j);
    return v;
}

void PlaceColumn(nvMatrix& object, nvMatrix* source, int column) {
    if (!PlacementAllowed(object, source)) return;
    const int rows = object.GetRowCount();
    if (column < 0 || column >= object.GetColumnCount()) {
        SetError(kErrorIndexOutOfRange);
        return;
    }
    // Only the row count is compared and only the source's column 0 is read, so further columns of
    // a wider source are ignored.
    if (source->GetRowCount() != rows) {
        SetError(kErrorSizeMismatch);
        return;
    }
    for (int i = 0; i < rows; ++i) Element(object, i, column) = Get(*source, i, 0);
    object.MarkModified();
}

void PlaceRow(nvMatrix& object, nvMatrix* source, int row) {
    if (!PlacementAllowed(object, source)) return;
    const int columns = object.GetColumnCount();
    if (row < 0 || row >= object.GetRowCount()) {
        SetError(kErrorIndexOutOfRange);
        return;
    }
    // The source must lie as a row: a column vector of the right length has a column count of 1
    // and is refused unless the object also has one column. Only its row 0 is read.
    if (source->GetColumnCount() != columns) {
        SetError(kErrorSizeMismatch);
        return;
    }
    for (int j = 0; j < columns; ++j) Element(object, row, j) = Get(*source, 0, j);
    object.MarkModified();
}

void PlaceSubMatrix(nvMatrix& object, nvMatrix* source, int firstColumn, int firstRow) {
    if (!PlacementAllowed(object, source)) return;
    const int rows = object.GetRowCount(), columns = object.GetColumnCount();
    if (firstRow < 0 || firstRow >= rows || firstColumn < 0 || firstColumn >= columns) {
        SetError(kErrorIndexOutOfRange);
        return;
    }
    const int sourceRows = source->GetRowCount(), sourceColumns = source->GetColumnCount();
    // The block must fit entirely; nothing is clipped. In a 4 x 4 object a 2 x 2 source can start
    // at row 2 at the latest, since 3 + 2 > 4.
    if (firstColumn + sourceColumns > columns || firstRow + sourceRows > rows) {
        SetError(kErrorSizeMismatch);
        return;
    }
    for (int j = 0; j < sourceColumns; ++j)
        for (int i = 0; i < sourceRows; ++i) Element(object, firstRow + i, firstColumn + j) = Get(*source, i, j);
    object.MarkModified();
}

nvMatrix* ExtractSubMatrix(nvMatrix& object, int firstColumn, int firstRow, int lastColumn, int lastRow) {
    if (ErrorPending()) return nullptr;
    const int rows = object.GetRowCount(), columns = object.GetColumnCount();
    if (lastColumn == -1) lastColumn = columns - 1;
    if (lastRow == -1) lastRow = rows - 1;
    // Tested after the -1 defaults are resolved, so an object without rows or columns fails here
    // as well, its last position being -1.
    if (!(0 <= firstColumn && firstColumn <= lastColumn && lastColumn <= columns - 1 && 0 <= firstRow &&
          firstRow <= lastRow && lastRow <= rows - 1)) {
        SetError(kErrorIndexOutOfRange);
        return nullptr;
    }
    const int m = lastRow - firstRow + 1, n = lastColumn - firstColumn + 1;
    nvMatrix* result;
    // The single-column test comes first, so a 1 x 1 block becomes a column vector. The Matrix
    // constructor takes the column count before the row count.
    if (n == 1) result = new Vector(m, 0, 1);
    else if (m == 1) result = new Vector(n, 0, 0);
    else result = new Matrix(n, m);
    if (ErrorPending()) {
        delete result;
        return nullptr;
    }
    for (int u = 0; u < n; ++u)
        for (int t = 0; t < m; ++t) Element(*result, t, u) = Get(object, firstRow + t, firstColumn + u);
    return result;
}

Vector* Vectorize(nvMatrix& object) {
    if (ErrorPending()) return nullptr;
    const int rows = object.GetRowCount(), columns = object.GetColumnCount();
    Vector* v = NewVector(rows * columns, true);
    if (!v) return nullptr;
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) v->Data()[static_cast<int64_t>(j) * rows + i] = Get(object, i, j);
    return v;
}

Vector* VectorizeLower(nvMatrix& object) {
    if (ErrorPending()) return nullptr;
    // Columns past the row count have nothing on or below the diagonal. A 3 x 5 matrix therefore
    // uses 3 columns and gives 3 + 2 + 1 = 6 elements.
    const int rows = object.GetRowCount(), columns = std::min(object.GetColumnCount(), object.GetRowCount());
    int64_t count = 0;
    for (int j = 0; j < columns; ++j) count += rows - j;
    Vector* v = NewVector(static_cast<int>(count), true);
    if (!v) return nullptr;
    // k runs on across columns, in the same order in which the lengths were counted above.
    int64_t k = 0;
    for (int j = 0; j < columns; ++j)
        for (int i = j; i < rows; ++i) v->Data()[k++] = Get(object, i, j);
    return v;
}

Vector* GetMainDiagonal(nvMatrix& object, Vector* target) {
    if (ErrorPending()) return nullptr;
    const int m = std::min(object.GetRowCount(), object.GetColumnCount());
    Vector* v = target;
    if (v) {
        // Resize takes columns before rows, so the target becomes a single column. When it fails,
        // the caller still owns the target.
        if (!v->Resize(1, m > 0 ? m : 1, 0, false)) return nullptr;
    } else {
        v = new Vector(m > 0 ? m : 1, 0, 1);
        if (ErrorPending()) {
            delete v;
            // For a symmetric object the plain out-of-memory error is replaced by one with a
            // message; other errors stay as they were raised.
            if (ErrorCode() == kErrorOutOfMemory && IsSymmetric(object)) {
                ClearError();
                SetErrorWithChars(kErrorOutOfMemory, "", " - Alloc failure");
            }
            return nullptr;
        }
    }
    for (int t = 0; t < m; ++t) v->Data()[t] = Get(object, t, t);
    v->MarkModified();
    return v;
}

nvMatrix* MakeDiagonal(BaseMatrix& object, int k) {
    if (ErrorPending()) return nullptr;
    const int n = object.GetLength();
    const double* values = object.Data();
    // The offset widens the square so that all n values fit on the shifted diagonal. Three values
    // with k = -2 give a 5 x 5 matrix holding them at (2, 0), (3, 1) and (4, 2).
    const int offset = k < 0 ? -k : k;
    nvMatrix* result;
    if (k == 0) result = new TriangularMatrix(n);
    else result = new Matrix(n + offset, n + offset);
    if (ErrorPending()) {
        delete result;
        // Sizes beyond the limit keep their own error from the constructor.
        if (ErrorCode() == kErrorOutOfMemory) {
            ClearError();
            SetErrorWithChars(kErrorOutOfMemory, "", "when making diagonal matrix.");
        }
        return nullptr;
    }
    // The loop writes only the chosen diagonal, so the remaining elements must be zero beforehand.
    result->Fill(0);
    for (int t = 0; t < n; ++t) {
        if (k == 0) *static_cast<TriangularMatrix*>(result)->At(t, t) = values[t];
        else if (k > 0) Element(*result, t, t + k) = values[t];
        else Element(*result, t + offset, t) = values[t];
    }
    return result;
}

void LowerToMatrix(TriangularMatrix& s, Matrix& target) {
    if (ErrorPending()) return;
    const int n = s.Order();
    // Clears the upper triangle, which the loop below never writes. The target must already be n x
    // n, since it is not resized here.
    target.Fill(0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) Element(target, i, j) = *s.At(i, j);
    target.MarkModified();
}

void AccumulateRowBlocks(BaseMatrix& object, int k) {
    if (ErrorPending()) return;
    const int rows = object.GetRowCount(), columns = object.GetColumnCount();
    // Testing k <= 0 first also keeps the remainder from dividing by zero.
    if (k <= 0 || rows % k != 0) {
        SetErrorWithChars(kErrorSizeError, "", "Number of rows must be an integer multiple of block argument");
        return;
    }
    const int blocks = rows / k;
    // A single block is already its own running sum, so the object is left unstamped.
    if (blocks < 2) return;
    // Blocks must be taken in ascending order, because block b adds the finished sum held in block
    // b - 1. With k = 2 the column 1, 2, 3, 4, 5, 6 becomes 1, 2, 4, 6, 9, 12.
    for (int j = 0; j < columns; ++j)
        for (int b = 1; b < blocks; ++b)
            for (int t = 0; t < k; ++t) Element(object, b * k + t, j) += Element(object, (b - 1) * k + t, j);
    object.MarkModified();
}
