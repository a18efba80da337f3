// The operators of matrix expressions (* $ # + -), operations with a
// scalar, and the products estimators build their moments from: cross
// products, quadratic forms, products with transposes and with symmetric
// matrices, Kronecker and outer products, rank-one updates.
//
// Shapes are checked before anything is written: a mismatch is error 127
// (16 where noted) and leaves the destination untouched.
#include <algorithm>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/specification_services.h"
#include "core/text/vstring.h"
#include "core/text/current_error.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/storage.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

constexpr const char* kInQuadraticForm = "in quadratic form";

bool IsSymmetricType(nvMatrix& m) { return m.GetTypeCode() == kTypeSym; }

// Element (row i, column j) of any matrix object.
double Element(nvMatrix& m, int i, int j) {
    // At takes a row and column of either triangle and returns the one stored element for both, so
    // callers need not care whether i is below j.
    if (IsSymmetricType(m)) return *static_cast<TriangularMatrix&>(m).At(i, j);
    return m.Data()[static_cast<int64_t>(j) * m.GetRowCount() + i];
}

// Column after column storage with the row count as stride. There is no type test, so a packed
// symmetric matrix must not be passed; Element is the accessor for operands that may be symmetric.
double& FullElement(nvMatrix& m, int i, int j) { return m.Data()[static_cast<int64_t>(j) * m.GetRowCount() + i]; }

// Passes the condition through and sets the error as a side effect, so that a caller can test and
// return in one line. The error is left pending for the caller's caller.
bool SizesMatch(bool condition, const char* detail = nullptr) {
    if (condition) return true;
    if (detail) SetErrorWithChars(kErrorSizesDoNotMatch, "", detail);
    else SetError(kErrorSizesDoNotMatch);
    return false;
}

// Sum of a[k] b[k stride] unrolled by four.
double DotStrided(const double* a, int aStride, const double* b, int bStride, int n) {
    // Four separate partial sums are combined at the end, and the remainder is added one by one:
    // with n = 6 the main loop takes k = 0 to 3 and the tail 4 and 5. The grouping affects
    // rounding, so changing it can change the last digits of results. Offsets are widened to 64
    // bits before the multiplication, as k times the stride may exceed an int.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    for (; k + 3 < n; k += 4) {
        s0 += a[static_cast<int64_t>(k) * aStride] * b[static_cast<int64_t>(k) * bStride];
        s1 += a[static_cast<int64_t>(k + 1) * aStride] * b[static_cast<int64_t>(k + 1) * bStride];
        s2 += a[static_cast<int64_t>(k + 2) * aStride] * b[static_cast<int64_t>(k + 2) * bStride];
        s3 += a[static_cast<int64_t>(k + 3) * aStride] * b[static_cast<int64_t>(k + 3) * bStride];
    }
    double sum = (s0 + s1) + (s2 + s3);
    for (; k < n; ++k) sum += a[static_cast<int64_t>(k) * aStride] * b[static_cast<int64_t>(k) * bStride];
    return sum;
}

// Computes y := A'x + beta y, one result per column of A. With beta 0 the old content of y is not
// read, so y may be uninitialised.
void GemvTransposed(int rows, int columns, const double* a, int lda, const double* x, double beta, double* y) {
    const char trans = 'T';
    const double one = 1;
    const int increment = 1;
    const int leading = std::max(1, lda);
    if (columns <= 0) return;
    // BLAS returns at once for a matrix without rows and leaves y as it was, so the empty sum has
    // to be written here as zeros.
    if (rows <= 0) {
        if (beta == 0) std::fill(y, y + columns, 0.0);
        return;
    }
    dgemv_(&trans, &rows, &columns, &one, a, &leading, x, &increment, &beta, y, &increment, 1);
}

}  // namespace

// ---- the binary operators ------------------------------------------------------------

nvMatrix* nvMatrix::ToMatrixOperand(nvMatrix* object, bool expand) {
    // Gives back the object itself when its storage can be used directly, and a new Matrix for a
    // series, for types below kTypeSym and for a symmetric matrix that must be expanded. The
    // caller tells the cases apart by comparing pointers and deletes only a copy. Null means the
    // conversion failed, with the error pending.
    const int type = object->GetTypeCode();
    if ((type > kTypeSym && type != kTypeSeries) || (type == kTypeSym && !expand)) return object;
    auto* copy = new Matrix();
    copy->AssignFrom(object, true, nullptr, 0, false, true);
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Returns c when a destination is given, otherwise a new object that the caller owns, and null
// after a failure. Operands are first brought to a common storage, then the result is either
// written straight into c or built apart and assigned to it.
nvMatrix* nvMatrix::Multiply(nvMatrix* b, nvMatrix* c, char op) {
    if (!b || ErrorPending()) return nullptr;
    const bool product = op == '*';
    // Two symmetric matrices may stay packed in an elementwise operation, since position k means
    // the same cell in both. A product, or operands of different types, needs the full layout.
    const bool expand = product || GetTypeCode() != b->GetTypeCode();
    nvMatrix* a1 = ToMatrixOperand(this, expand);
    nvMatrix* b1 = a1 ? ToMatrixOperand(b, expand) : nullptr;
    auto dropCopies = [&] {
        if (a1 && a1 != this) delete a1;
        if (b1 && b1 != b) delete b1;
    };
    if (!a1 || !b1) {
        // The conversion's own error gives way to one that names the operator and the types of
        // both operands.
        ClearError();
        ReportOperatorTypeError(op, GetTypeCode(), b->GetTypeCode());
        dropCopies();
        return nullptr;
    }
    const int resultRows = a1->GetRowCount();
    const int resultColumns = b1->GetColumnCount();
    if (product ? a1->GetColumnCount() != b1->GetRowCount()
                : (a1->GetColumnCount() != b1->GetColumnCount() || a1->GetRowCount() != b1->GetRowCount())) {
        SetError(kErrorSizesDoNotMatch);
        dropCopies();
        return nullptr;
    }
    const bool bothSymmetric = IsSymmetricType(*a1) && IsSymmetricType(*b1);
    nvMatrix* r = nullptr;
    if (c) {
        // c can receive the elements directly only if its storage has the layout of the result:
        // full for full operands, packed for an elementwise operation on symmetric ones.
        const bool fullResult = (a1->GetTypeCode() > kTypeSym || b1->GetTypeCode() > kTypeSym) && c->GetTypeCode() > kTypeSym;
        const bool symmetricResult =
            !product && (IsSymmetricType(*a1) || IsSymmetricType(*b1)) && IsSymmetricType(*c);
        if (fullResult || symmetricResult) {
            // When c is also an operand, an elementwise operation can still write in place,
            // because out[k] depends on x[k] and y[k] alone. A product reads every operand element
            // again for later cells, so it goes to a new object and is assigned to c at the end.
            // Resize takes the columns before the rows.
            if (c != this && c != b) {
                r = c;
                c->Resize(resultColumns, resultRows, 0, false);
            } else if (!product) {
                r = c;
            }
        }
    }
    if (!r && !ErrorPending()) {
        // A new result stays packed for two symmetric operands and becomes a Vector when either
        // dimension is 1. The Vector's last argument is 1 for a single column and 0 for a row; a 1
        // by 1 result counts as a column.
        if (!product && bothSymmetric) r = new TriangularMatrix(a1->GetRowCount());
        else if (resultRows == 1 || resultColumns == 1)
            r = new Vector(std::max(resultRows, resultColumns), 0, resultColumns == 1 ? 1 : 0);
        else r = new Matrix(resultColumns, resultRows);
    }
    // The result must have the product's shape before a single element is
    // written: a destination that could not take it is an error, not a
    // write past its block.
    if (!ErrorPending() && r &&
        (r->GetRowCount() != resultRows || r->GetColumnCount() != resultColumns ||
         r->GetLength() < a1->GetLength() * (product ? 0 : 1)))
        SetError(kErrorSizesDoNotMatch);
    if (!ErrorPending()) {
        if (product) {
            const int inner = a1->GetColumnCount();
            // Each cell is row i of the left operand times column j of the right one. The row is
            // read with stride resultRows: in a 2 by 3 matrix, row 1 lies at offsets 1, 3 and 5.
            // The column is contiguous.
            for (int j = 0; j < resultColumns; ++j)
                for (int i = 0; i < resultRows; ++i)
                    FullElement(*r, i, j) =
                        DotStrided(a1->Data() + i, resultRows, b1->Data() + static_cast<int64_t>(j) * inner, 1, inner);
        } else {
            // Both operands have the same layout by now, so one pass over storage positions serves
            // full and packed matrices alike.
            const int n = a1->GetLength();
            double* x = a1->Data();
            double* y = b1->Data();
            double* out = r->Data();
            for (int k = 0; k < n; ++k) {
                switch (op) {
                    case '$': out[k] = IsMissing(x[k]) || IsMissing(y[k]) ? NA : x[k] * y[k]; break;
                    // A zero divisor gives NA instead of an infinity: 5 # 0 is NA.
                    case '#': out[k] = IsMissing(y[k]) || y[k] == 0 ? NA : x[k] / y[k]; break;
                    case '+': out[k] = x[k] + y[k]; break;
                    case '-': out[k] = x[k] - y[k]; break;
                    default: out[k] = x[k]; break;
                }
            }
        }
        r->MarkModified();
    }
    // r is either c or a new object, never one of the converted operands, so these can go before r
    // is returned.
    dropCopies();
    // Also taken when both are null, that is, when an error without a destination prevented the
    // allocation of r. A c that was written directly must not be deleted, which is why this test
    // precedes the deletion below.
    if (r == c) return ErrorPending() ? nullptr : c;
    if (ErrorPending()) {
        delete r;
        return nullptr;
    }
    // Reached when c has another layout than the result or is an operand of a product. The
    // assignment does the conversion, and the temporary is freed whether or not it succeeds.
    if (c) {
        c->AssignFrom(r, false, nullptr, 0, false, true);
        delete r;
        return ErrorPending() ? nullptr : c;
    }
    return r;
}

namespace {

// Applies fn to every element of A's copy (or A itself when it is C).
template <typename Fn>
nvMatrix* ElementwiseWithScalar(nvMatrix* a, nvMatrix* c, Fn fn) {
    // On failure c is returned as it came, possibly null, so callers must look at the pending
    // error and not at the pointer.
    if (!a || ErrorPending()) return c;
    nvMatrix* work = nullptr;
    // The result is computed in a work object: a Matrix for types below kTypeSym, even when c is
    // the operand, the operand itself when it is the destination, and otherwise a clone of the
    // same type, so that a symmetric matrix stays packed.
    if (a->GetTypeCode() < kTypeSym) {
        work = new Matrix();
        work->AssignFrom(a, true, nullptr, 0, false, true);
        if (ErrorPending()) {
            delete work;
            return c;
        }
    } else if (c == a) {
        work = a;
    } else {
        work = CloneByType(*a);
        if (ErrorPending()) {
            delete work;
            return c;
        }
    }
    double* data = work->Data();
    // Only stored elements are visited. A function of the value alone keeps a symmetric matrix
    // symmetric, so the packed triangle is enough.
    for (int k = 0, n = work->GetLength(); k < n; ++k) data[k] = fn(data[k]);
    work->MarkModified();
    // Without a destination the work object becomes the result and the caller owns it; with c as
    // the operand itself nothing is left to assign.
    if (!c || work == c) return work;
    c->AssignFrom(work, true, nullptr, 0, false, true);
    delete work;
    return c;
}

}  // namespace

nvMatrix* CloneByType(nvMatrix& source) {
    switch (source.GetTypeCode()) {
        case kTypeSym: return new TriangularMatrix(source);
        case kTypeVector: return new Vector(source);
        case kTypeCoef: return new coefficient(source);
        default: return new Matrix(source);
    }
}

nvMatrix* MatrixScalarOp(nvMatrix* a, double s, nvMatrix* c, char op) {
    switch (op) {
        case '*': return ElementwiseWithScalar(a, c, [s](double x) { return x * s; });
        case '+': return ElementwiseWithScalar(a, c, [s](double x) { return x + s; });
        case '-': return ElementwiseWithScalar(a, c, [s](double x) { return x - s; });
        case '/': {
            // One division replaces one per element. The results can differ from x / s in the last
            // digit.
            const double reciprocal = 1 / s;
            return ElementwiseWithScalar(a, c, [reciprocal](double x) { return x * reciprocal; });
        }
        // An unknown operator copies the values unchanged and sets no error.
        default: return ElementwiseWithScalar(a, c, [](double x) { return x; });
    }
}

nvMatrix* Reciprocal(nvMatrix* a, nvMatrix* c) {
    return ElementwiseWithScalar(a, c, [](double x) { return IsMissing(x) || x == 0 ? NA : 1 / x; });
}

// ---- sums in place ---------------------------------------------------------------------

void Matrix::AddOrSubtract(nvMatrix& b, int sign) {
    if (ErrorPending()) return;
    const int n = GetLength();
    // Elements are paired by storage position and only the lengths are compared, so the caller
    // must see to it that both have the same layout. Surplus elements of b are ignored, and any
    // sign other than 1 subtracts.
    if (!SizesMatch(b.GetLength() >= n)) return;
    double* x = Data();
    const double* y = b.Data();
    if (sign == 1) for (int k = 0; k < n; ++k) x[k] += y[k];
    else for (int k = 0; k < n; ++k) x[k] -= y[k];
}

void Matrix::AddOrSubtractInto(nvMatrix& b, Matrix& result, int sign) {
    if (ErrorPending()) return;
    if (!SizesMatch(result.GetLength() >= GetLength() && b.GetLength() >= GetLength())) return;
    // b is read only after this copy, so result must not be b.
    std::copy(Data(), Data() + GetLength(), result.Data());
    result.AddOrSubtract(b, sign);
}

void Matrix::AddOrSubtractTransposed(nvMatrix& b, int sign, bool transpose) {
    if (!transpose) {
        AddOrSubtract(b, sign);
        return;
    }
    if (ErrorPending()) return;
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    // Element (i, j) takes b's (j, i), so a 2 by 3 matrix needs a 3 by 2 operand. A symmetric b is
    // refused because FullElement would misread its packed storage.
    if (!SizesMatch(b.GetRowCount() == columns && b.GetColumnCount() == rows && !IsSymmetricType(b))) return;
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) FullElement(*this, i, j) += (sign == 1 ? 1 : -1) * FullElement(b, j, i);
}

void Matrix::AddOrSubtractTransposedInto(nvMatrix& b, Matrix& result, int sign, bool transpose) {
    if (ErrorPending()) return;
    if (!SizesMatch(result.GetLength() >= GetLength())) return;
    std::copy(Data(), Data() + GetLength(), result.Data());
    result.AddOrSubtractTransposed(b, sign, transpose);
}

// ---- vectors ---------------------------------------------------------------------------

double NumberFromForeignText(const char* text) {
    // Surrounding blanks and one pair of double quotes are dropped before the evaluation, so
    // \"12\" with quotes and 12 without give the same number. Text that cannot be evaluated yields
    // NA with the error cleared, while an error pending on entry is kept.
    if (ErrorPending()) return NA;
    vstring body(text ? text : "");
    body.Trim();
    int length = body.Length();
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (length >= 2 && body.c_str()[0] == '"' && body.c_str()[length - 1] == '"') {
        vstring inner;
        inner.AssignFromBytes(body.c_str() + 1, length - 2);
        body = inner;
    }
    double value = EvaluateAsNumber(body.c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

int Vector::SetValueFromText(int index, const char* text) {
    if (ErrorPending() || index < 0 || index >= GetLength()) return 0;
    double value = NumberFromForeignText(text);
    // Text that evaluates to NA leaves the element as it was, so 0 covers a bad index, a pending
    // error and unusable text alike. The index counts from 0.
    if (IsNA(value)) return 0;
    Data()[index] = value;
    return 1;
}

double Vector::Dot(nvMatrix& b) {
    if (ErrorPending()) return 0;
    // Lengths are compared, not shapes, so a row and a column can be multiplied. The 0 returned on
    // a mismatch looks like a valid product; only the pending error tells them apart.
    if (!SizesMatch(GetLength() == b.GetLength())) return 0;
    return DotStrided(Data(), 1, b.Data(), 1, GetLength());
}

Matrix* nvMatrix::OuterProduct(nvMatrix& b) {
    if (ErrorPending()) return nullptr;
    const int n = GetLength();
    const int m = b.GetLength();
    // This object supplies the rows and b the columns, and the constructor takes the columns
    // first: lengths 2 and 3 give 2 rows and 3 columns.
    auto* result = new Matrix(m, n);
    // The elements are written only if the block has the expected length; the object is returned
    // to the caller, its owner, in either case.
    if (result->GetLength() == n * m)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i) FullElement(*result, i, j) = Data()[i] * b.Data()[j];
    return result;
}

// ---- cross products ----------------------------------------------------------------------

TriangularMatrix* Matrix::CrossProduct(TriangularMatrix* destination) {
    if (ErrorPending()) return nullptr;
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    // A given destination must already have the right order; unlike the symmetric version below,
    // this one does not resize it.
    if (destination && destination->Order() != columns) {
        SetError(kErrorMatrixSize);
        return nullptr;
    }
    TriangularMatrix* result = destination ? destination : new TriangularMatrix(columns);
    // Pass i multiplies columns i and later by column i, which yields the part of result column i
    // from the diagonal down. With 3 columns the passes write 3, 2 and 1 elements, the whole
    // packed triangle of 6.
    for (int i = 0; i < columns && !ErrorPending(); ++i) {
        if (BreakRequested()) break;
        // The elements below the diagonal follow it contiguously in storage, so BLAS can write
        // them as one vector.
        double* packedColumn = result->At(i, i);
        GemvTransposed(rows, columns - i, Data() + static_cast<int64_t>(i) * rows, rows,
                       Data() + static_cast<int64_t>(i) * rows, 0, packedColumn);
    }
    // A break also ends here, through the error it leaves pending. A destination passed in may
    // then hold some new columns, and only an object created here is deleted.
    if (ErrorPending()) {
        if (!destination) delete result;
        return nullptr;
    }
    result->MarkModified();
    return result;
}

TriangularMatrix* TriangularMatrix::CrossProduct(TriangularMatrix* destination) {
    if (ErrorPending()) return nullptr;
    const int n = Order();
    // A copy of the operand, so that S x S may be written into S itself.
    std::vector<double> full(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) full[static_cast<size_t>(j) * n + i] = *At(i, j);
    TriangularMatrix* result = destination;
    if (result) {
        if (!result->ResizeSymmetric(n, 0, false)) return nullptr;
    } else {
        result = new TriangularMatrix(n);
    }
    if (BreakRequested()) {
        if (!destination) delete result;
        return nullptr;
    }
    // S is its own transpose, so S'S is S times S. Row j of the full copy, read with stride n,
    // meets column i, and only cells on or below the diagonal are computed.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            *result->At(j, i) = DotStrided(full.data() + j, n, full.data() + static_cast<size_t>(i) * n, 1, n);
    result->MarkModified();
    return result;
}

double TriangularMatrix::QuadraticForm(nvMatrix& x) {
    if (ErrorPending()) return NA;
    const int n = Order();
    // x needs n rows; if it has several columns, only the first is used.
    if (!SizesMatch(x.GetRowCount() == n && x.GetLength() >= n)) return NA;
    const double* v = x.Data();
    double offDiagonal = 0;
    double diagonal = 0;
    for (int j = 0; j < n; ++j) {
        // Each pair off the diagonal is visited once and doubled at the end. For S with diagonal
        // 2, 3 and off-diagonal 1, and x = (1, 2), offDiagonal is 2 and diagonal 2 + 12 = 14, so
        // the form is 18.
        for (int k = j + 1; k < n; ++k) offDiagonal += v[k] * *At(k, j) * v[j];
        diagonal += v[j] * v[j] * *At(j, j);
    }
    return 2 * offDiagonal + diagonal;
}

void nvMatrix::ProductWithTranspose(nvMatrix& b, nvMatrix& c, bool transposeA, bool transposeB) {
    if (ErrorPending()) return;
    const int rows = transposeA ? GetColumnCount() : GetRowCount();
    const int inner = transposeA ? GetRowCount() : GetColumnCount();
    const int bInner = transposeB ? b.GetColumnCount() : b.GetRowCount();
    const int columns = transposeB ? b.GetRowCount() : b.GetColumnCount();
    // c is not resized and must come with the shape of the product: a 4 by 2 matrix transposed,
    // times a 4 by 3 one, needs a 2 by 3 destination.
    if (!SizesMatch(inner == bInner && c.GetRowCount() == rows && c.GetColumnCount() == columns && !IsSymmetricType(c)))
        return;
    // The product is completed in a buffer, so c may be one of the operands.
    std::vector<double> result(static_cast<size_t>(rows) * columns);
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) {
            double sum = 0;
            for (int k = 0; k < inner; ++k)
                sum += (transposeA ? Element(*this, k, i) : Element(*this, i, k)) *
                       (transposeB ? Element(b, j, k) : Element(b, k, j));
            result[static_cast<size_t>(j) * rows + i] = sum;
        }
    std::copy(result.begin(), result.end(), c.Data());
    c.MarkModified();
}

void TriangularMatrix::MultiplyMatrix(nvMatrix& m, Matrix& c, bool transpose) {
    if (ErrorPending()) return;
    const int n = Order();
    const int columns = transpose ? m.GetRowCount() : m.GetColumnCount();
    const int inner = transpose ? m.GetColumnCount() : m.GetRowCount();
    // c is written while m is still being read, so the two must be different objects. The
    // symmetric matrix stands on the left, and transpose applies to m.
    if (!SizesMatch(inner == n && c.GetRowCount() == n && c.GetColumnCount() == columns)) return;
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += *At(i, k) * (transpose ? Element(m, j, k) : Element(m, k, j));
            FullElement(c, i, j) = sum;
        }
    c.MarkModified();
}

void Matrix::MultiplyBySymmetric(TriangularMatrix& s, Matrix& c, bool transpose) {
    if (ErrorPending()) return;
    const int n = s.Order();
    const int rows = transpose ? GetColumnCount() : GetRowCount();
    const int inner = transpose ? GetRowCount() : GetColumnCount();
    // Here the symmetric factor stands on the right and transpose applies to this matrix. c is
    // filled directly, so it must not be this matrix.
    if (!SizesMatch(inner == n && c.GetRowCount() == rows && c.GetColumnCount() == n)) return;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < rows; ++i) {
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += (transpose ? FullElement(*this, k, i) : FullElement(*this, i, k)) * *s.At(k, j);
            FullElement(c, i, j) = sum;
        }
    c.MarkModified();
}

void Matrix::RankOneUpdate(nvMatrix& x, nvMatrix& y, int sign) {
    if (ErrorPending()) return;
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    // Adds or subtracts x y', with x running over the rows and y over the columns. Longer vectors
    // are accepted and their surplus is ignored.
    if (!SizesMatch(x.GetLength() >= rows && y.GetLength() >= columns)) return;
    const double direction = sign == 1 ? 1 : -1;
    for (int i = 0; i < columns; ++i)
        for (int k = 0; k < rows; ++k) FullElement(*this, k, i) += direction * y.Data()[i] * x.Data()[k];
    MarkModified();
}

void TriangularMatrix::RankOneUpdate(nvMatrix& x, int sign) {
    if (ErrorPending()) return;
    const int n = Order();
    if (!SizesMatch(x.GetLength() >= n)) return;
    const double direction = sign == 1 ? 1 : -1;
    // Only the triangle from the diagonal down is visited. At returns the same stored element for
    // (i, j) and (j, i), so a loop over the full square would add each off-diagonal term twice.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *At(i, j) += direction * x.Data()[i] * x.Data()[j];
    MarkModified();
}

// ---- Kronecker products --------------------------------------------------------------------

Matrix* Matrix::Kronecker(nvMatrix& b, Matrix* destination) {
    if (ErrorPending()) return nullptr;
    Matrix* expanded = nullptr;
    nvMatrix* right = &b;
    // The loops below read full storage, so a symmetric right operand is expanded into a temporary
    // that every later exit has to free. Types below kTypeSym are refused.
    if (IsSymmetricType(b)) {
        expanded = static_cast<TriangularMatrix&>(b).ExpandToMatrix(nullptr);
        if (!expanded) return nullptr;
        right = expanded;
    } else if (b.GetTypeCode() < kTypeSym) {
        SetError(kErrorKronecker);
        return nullptr;
    }
    const int rowsA = GetRowCount();
    const int columnsA = GetColumnCount();
    const int rowsB = right->GetRowCount();
    const int columnsB = right->GetColumnCount();
    Matrix* result = destination ? destination : new Matrix();
    // The destination is reshaped before the operands are read, so it must not be this matrix or a
    // full b.
    if (!result->Resize(columnsA * columnsB, rowsA * rowsB, 0, false)) {
        if (!destination) delete result;
        delete expanded;
        return nullptr;
    }
    for (int i = 0; i < columnsA; ++i)
        for (int j = 0; j < rowsA; ++j) {
            // Element (j, i) scales a whole copy of the right operand, placed from row j rowsB and
            // column i columnsB on. For a 2 by 2 matrix and a 3 by 2 right operand, a at (1, 1)
            // times the element (2, 1) lands in row 5, column 3 of the 6 by 4 result.
            const double a = FullElement(*this, j, i);
            for (int k = 0; k < columnsB; ++k)
                for (int l = 0; l < rowsB; ++l)
                    FullElement(*result, j * rowsB + l, i * columnsB + k) = a * FullElement(*right, l, k);
        }
    delete expanded;
    result->MarkModified();
    return result;
}

Matrix* TriangularMatrix::Kronecker(nvMatrix& b, Matrix* destination) {
    if (ErrorPending()) return nullptr;
    // The expanded left operand is needed only during the call; the result does not refer to it
    // and can outlive it.
    Matrix* full = ExpandToMatrix(nullptr);
    if (!full) return nullptr;
    Matrix* result = full->Kronecker(b, destination);
    delete full;
    return result;
}

// ---- quadratic forms -------------------------------------------------------------------------

void Matrix::QuadForm(nvMatrix& a, Matrix& c, bool transpose, Vector* work) {
    if (ErrorPending()) return;
    const int size = transpose ? a.GetRowCount() : a.GetColumnCount();
    // This matrix M is the middle factor: c becomes A'MA, or AMA' with transpose. With a 5 by 2
    // matrix a, M must be 5 by 5 and c 2 by 2.
    if (!SizesMatch(c.GetRowCount() == size && c.GetColumnCount() == size, kInQuadraticForm)) return;
    const int n = GetRowCount();
    if (GetColumnCount() != n) {
        SetErrorWithChars(kErrorQuadraticNotSquare, "", kInQuadraticForm);
        return;
    }
    if (!SizesMatch(GetColumnCount() == (transpose ? a.GetColumnCount() : a.GetRowCount()), kInQuadraticForm)) return;
    if (work && !SizesMatch(work->GetRowCount() == n, kInQuadraticForm)) return;
    std::vector<double> own;
    // The caller's work vector serves as scratch space and is overwritten; a local one is
    // allocated only when none is given.
    double* w = work ? work->Data() : (own.resize(static_cast<size_t>(n)), own.data());
    std::vector<double> result(static_cast<size_t>(size) * size);
    // For each q the first loop forms w = M times vector q of a, and the second multiplies all
    // vectors of a by w to fill column q. Keeping w avoids repeating the inner product with M for
    // each i. M need not be symmetric, so the full square is computed.
    for (int q = 0; q < size; ++q) {
        for (int r = 0; r < n; ++r) {
            double sum = 0;
            for (int j = 0; j < n; ++j) sum += FullElement(*this, r, j) * (transpose ? Element(a, q, j) : Element(a, j, q));
            w[r] = sum;
        }
        for (int i = 0; i < size; ++i) {
            double sum = 0;
            for (int j = 0; j < n; ++j) sum += (transpose ? Element(a, i, j) : Element(a, j, i)) * w[j];
            result[static_cast<size_t>(q) * size + i] = sum;
        }
    }
    // c is written only now, so it may be the same object as a or the middle matrix.
    std::copy(result.begin(), result.end(), c.Data());
    c.MarkModified();
}

void nvMatrix::QuadForm(nvMatrix& a, TriangularMatrix& c, bool transpose, Vector* work) {
    if (ErrorPending()) return;
    // The packed result requires a symmetric middle factor; any other object gives the internal
    // error.
    auto* middle = dynamic_cast<TriangularMatrix*>(this);
    if (!middle) {
        SetError(kErrorInternal);
        return;
    }
    const int size = transpose ? a.GetRowCount() : a.GetColumnCount();
    const int n = middle->Order();
    if (!SizesMatch(c.GetRowCount() == size, kInQuadraticForm)) return;
    if (!SizesMatch(n == (transpose ? a.GetColumnCount() : a.GetRowCount()), kInQuadraticForm)) return;
    if (work && !SizesMatch(work->GetRowCount() == n, kInQuadraticForm)) return;
    std::vector<double> w(static_cast<size_t>(n));
    std::vector<double> result(static_cast<size_t>(size) * size);
    for (int q = 0; q < size; ++q) {
        for (int r = 0; r < n; ++r) {
            double sum = 0;
            for (int j = 0; j < n; ++j) sum += *middle->At(r, j) * (transpose ? Element(a, q, j) : Element(a, j, q));
            w[static_cast<size_t>(r)] = sum;
        }
        // The result is symmetric, so column q is computed only down to the diagonal.
        for (int i = 0; i <= q; ++i) {
            double sum = 0;
            for (int j = 0; j < n; ++j) sum += (transpose ? Element(a, i, j) : Element(a, j, i)) * w[static_cast<size_t>(j)];
            result[static_cast<size_t>(q) * size + i] = sum;
        }
    }
    // work receives the middle matrix times the last vector of a, or zeros if a has no vector to
    // offer.
    if (work) std::copy(w.begin(), w.end(), work->Data());
    // At maps these positions above the diagonal to the stored triangle. Writing after all sums
    // are done allows c to be the middle matrix.
    for (int q = 0; q < size; ++q)
        for (int i = 0; i <= q; ++i) *c.At(i, q) = result[static_cast<size_t>(q) * size + i];
    c.MarkModified();
}

void TriangularMatrix::QuadForm(TriangularMatrix& a, TriangularMatrix& c, Vector* work) {
    if (ErrorPending()) return;
    if (!SizesMatch(c.GetRowCount() == a.GetRowCount(), kInQuadraticForm)) return;
    // The general version is named explicitly and finds this object again by its cast. A symmetric
    // a equals its transpose, so either value of the flag would give the same form.
    nvMatrix::QuadForm(a, c, false, work);
}

// ---- appending columns ---------------------------------------------------------------------------

void Matrix::AppendColumns(Matrix& m2, bool allowUnequalRows, double fill) {
    if (ErrorPending()) return;
    // The sizes are read before the resize, which would change those of m2 too if it is this
    // matrix.
    const int rows2 = m2.GetRowCount();
    const int columns2 = m2.GetColumnCount();
    const int oldColumns = GetColumnCount();
    if (!allowUnequalRows && rows2 != GetRowCount()) {
        SetError(kErrorSizeMismatch);
        return;
    }
    // Copied first: m2 may be this matrix itself.
    std::vector<double> appended(m2.Data(), m2.Data() + m2.GetLength());
    const int rows = std::max(rows2, GetRowCount());
    // The old columns and the fill are left to Resize; only the new columns are written
    // afterwards.
    if (!Resize(oldColumns + columns2, rows, fill, true)) return;
    // Source columns are rows2 apart, target columns rows apart. Appending a 3 by 1 matrix to a 2
    // by 2 one gives 3 rows, and the new column starts at offset 2 x 3 = 6. If the appended
    // columns are shorter, their last rows keep the fill value.
    for (int i = 0; i < columns2; ++i)
        std::copy(appended.begin() + static_cast<int64_t>(i) * rows2, appended.begin() + static_cast<int64_t>(i + 1) * rows2,
                  Data() + static_cast<int64_t>(oldColumns + i) * rows);
    MarkModified();
}

// ---- moments of groups ---------------------------------------------------------------------------

namespace {

// Accumulates the packed lower triangle of X'X over blocks of gathered
// observations, X holding the members of the data object (times the weight
// when given) from firstMember on.
void AccumulateMoments(TriangularMatrix& s, nobject* data, const SampleSelection& sample, nobject* weights,
                       int firstMember, int members) {
    const MatrixObjectServices& services = GetMatrixObjectServices();
    const int n = members - firstMember;
    const int blockRows = 8190 / std::max(n, 1) - 1;
    std::vector<double> block(static_cast<size_t>(blockRows) * static_cast<size_t>(std::max(n, 1)));
    int filled = 0;
    int blockNumber = 0;
    auto flush = [&] {
        if (filled == 0) return;
        // A break is polled at every twentieth block. It returns with filled unreset, so the
        // gathering loop has to stop through its pending-error test before it stores another row.
        if (blockNumber % 20 == 0 && BreakRequested()) return;
        // The same triangular scheme as in Matrix::CrossProduct, with filled as the row count and
        // blockRows as the column stride, so a partly filled block works too. Beta is 0 for the
        // first block, which overwrites what s held, and 1 for later ones, which add to it.
        for (int i = 0; i < n; ++i)
            GemvTransposed(filled, n - i, block.data() + static_cast<size_t>(i) * blockRows, blockRows,
                           block.data() + static_cast<size_t>(i) * blockRows, blockNumber == 0 ? 0 : 1, s.At(i, i));
        ++blockNumber;
        filled = 0;
    };
    for (int t = sample.first; t <= sample.last && !ErrorPending(); ++t) {
        if (!sample.IsIncluded(t)) continue;
        // The weight multiplies the values, so it enters each moment squared: a value of 3 with
        // weight 2 is stored as 6 and adds 36 to its diagonal element.
        const double weight = weights ? services.MemberValue(weights, 0, t) : 1;
        for (int member = firstMember; member < members; ++member)
            block[static_cast<size_t>(member - firstMember) * blockRows + filled] =
                services.MemberValue(data, member, t) * weight;
        if (++filled == blockRows) flush();
    }
    // The last block is usually incomplete and still has to be added.
    if (!ErrorPending()) flush();
    s.MarkModified();
}

}  // namespace

void TriangularMatrix::MomentsOfGroup(nobject* group, const SampleSelection& sample) {
    if (ErrorPending() || !group) return;
    const MatrixObjectServices& services = GetMatrixObjectServices();
    const int type = group->GetTypeCode();
    // A matrix object has no sample: its own cross product is written into this matrix, and the
    // sample is ignored. Objects that are neither a group, a series nor a matrix are passed over
    // without an error.
    if (type != kTypeGroup && type != kTypeSeries) {
        if (auto* matrix = dynamic_cast<nvMatrix*>(group)) matrix->CrossProduct(this);
        return;
    }
    // The access functions are registered from elsewhere, so they are tested before use.
    if (!services.MemberCount || !services.MemberValue) {
        SetError(kErrorInternal);
        return;
    }
    const int members = services.MemberCount(group);
    if (members <= 0) return;
    // The order is set only when the block can hold its triangle.
    if (!SetSymmetricOrder(members)) return;
    ::AccumulateMoments(*this, group, sample, nullptr, 0, members);
}

void TriangularMatrix::WeightedMomentsOfGroup(nobject* data, const SampleSelection& sample, nobject* weights,
                                              int firstMember) {
    if (ErrorPending()) return;
    if (!weights) {
        MomentsOfGroup(data, sample);
        return;
    }
    // Blocks are written only once observations have been gathered, so this clearing is what
    // yields zeros when the sample includes none.
    Fill(0);
    const MatrixObjectServices& services = GetMatrixObjectServices();
    if (!data || !services.MemberCount || !services.MemberValue) {
        SetError(kErrorInternal);
        return;
    }
    const int members = services.MemberCount(data);
    const int n = members - firstMember;
    if (n <= 0) return;
    // The existing block must already hold the packed triangle: 5 members from firstMember 2 on
    // give n = 3 and need 6 elements. Checking first means the order is not changed on failure.
    if (GetElementCount() < static_cast<int64_t>(n) * (n + 1) / 2) {
        SetError(kErrorSizeMismatch);
        return;
    }
    SetSymmetricOrder(n);
    ::AccumulateMoments(*this, data, sample, weights, firstMember, members);
}
