// Construction, size limits, shape changes, filling and element access of
// the numeric objects.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

// Creates, sizes, reshapes, fills and indexes the numeric objects, whose doubles sit in one
// resizable data block behind a header. A Matrix block holds the elements column by column,
// followed by one pointer slot per column; a symmetric object holds the packed lower triangle
// alone. Constructors obtain the block and then write the shape to the header, while the resizing
// methods save the old elements, resize, fill and copy the common part back. Errors travel through
// a shared pending state, and a failed allocation falls back to a 1 x 1 shape so that header and
// block still agree. The cached pointer table lies inside the block, so a change of shape has to
// drop it.
constexpr int64_t kPointerBytes = static_cast<int64_t>(sizeof(double*));

// The element limit of the Matrix family: c r 8 + c 4 bytes. The table
// actually takes 8 bytes a column, so the block may pass the limit by up to
// 4 bytes a column; the limit on the elements stays what stored workfiles
// and programs rely on.
// The sizes are ints, so the element counts fit 64 bits; the bytes are
// compared as counts, since eight times a count of two large sides does not.
bool MatrixFits(int64_t columns, int64_t rows) {
    // Negative sizes pass, because the constructors' request code counts them as no elements and
    // Resize rejects them before asking.
    if (columns < 0 || rows < 0) return true;
    // Keeps the remainder below from going negative. Division truncates toward zero, so a
    // remainder of -4 would become 0 and let a matrix of zero rows through.
    if (columns * 4 > kLargestMatrixBytes) return false;
    return columns * rows <= (kLargestMatrixBytes - columns * 4) / 8;
}

bool TriangleFits(int64_t n) { return n >= 0 && n * (n + 1) / 2 <= kLargestMatrixBytes / 8; }

// Elements plus pointer slots: with 8-byte pointers, 3 columns of 2 rows take 24 + 48 = 72 bytes.
int64_t MatrixBlockBytes(int64_t columns, int64_t rows) {
    if (columns <= 0) return 0;
    return columns * kPointerBytes + (rows > 0 ? columns * rows * 8 : 0);
}

// Runs inside a constructor's initialiser list, so a bad size cannot stop the construction: a
// negative extraBytes raises the error and still yields room for one double. While an error is
// pending only extraBytes is requested.
int64_t BaseBytes(int64_t elementCount, int64_t extraBytes) {
    if (extraBytes < 0) {
        SetError(kErrorSizeError);
        return 8;
    }
    return extraBytes + (elementCount > 0 && !ErrorPending() ? elementCount * 8 : 0);
}

// The shape a sized Matrix-family constructor gets: the request, or 1 x 1
// after error 1769 when it is too large.
struct SizeRequest {
    int columns;
    int rows;
    int64_t extraBytes;
    int64_t elementCount;
};

SizeRequest MatrixRequest(int columns, int rows) {
    if (!MatrixFits(columns, rows)) {
        SetError(kErrorTooLarge);
        // The single element's 8 bytes are counted in extraBytes, so elementCount is 0 here
        // although the shape is 1 x 1.
        return {1, 1, kPointerBytes + 8, 0};
    }
    int64_t count = columns > 0 && rows > 0 ? static_cast<int64_t>(columns) * rows : 0;
    return {columns, rows, columns > 0 ? columns * kPointerBytes : 0, count};
}

// A negative order is refused like one that is too large, unlike a negative side in MatrixFits;
// either way the order becomes 1 with the error pending.
int TriangleRequest(int n) {
    if (!TriangleFits(n)) {
        SetError(kErrorTooLarge);
        return 1;
    }
    return n;
}

// A new object is named in the current page by the rename of the named
// objects, the two flags passed on as its check flag and state value; without
// a page it only carries the name.
void NameNewObject(nobject* object, const char* name, int renameFlag, int askFlag) {
    if (GetCurrentPage()) object->Rename(name, renameFlag, askFlag);
    else object->SetNameText(name);
}

}  // namespace

// ---- nvMatrix ----------------------------------------------------------------

nvMatrix::nvMatrix(size_t classDataBytes) : nobject(classDataBytes) {
    // With an error pending the block may be absent or too small for one double. The error is set
    // aside for this scope so that the small resize can run.
    if (ErrorPending() && (!Header() || DataBlockSize() < kObjectHeaderSize + sizeof(double))) {
        SavedError saved;
        ResizeData(sizeof(double));
    }
}

// The table lies in the object's own block, so the pointer is forgotten and not freed.
nvMatrix::~nvMatrix() { cachedTable_ = nullptr; }

int nvMatrix::GetColumnCount() { return Header() ? Header()->columnCount : 0; }
int nvMatrix::GetRowCount() { return Header() ? Header()->rowCount : 0; }
int nvMatrix::GetFirstIndex() { return Header() ? Header()->firstIndex : 0; }
int nvMatrix::GetLength() const { return Header() ? Header()->elementCount : 0; }
uint16_t nvMatrix::GetFlagWord() const { return Header() ? Header()->classFlags : 0; }

// Writes order n to the header without resizing the block, and returns the triangle's element
// count: 4 * 5 / 2 = 10 for n = 4. A refusal returns 0, but so does order 0.
int nvMatrix::SetSymmetricOrder(int n) {
    if (ErrorPending() || !Header()) return 0;
    int64_t count = static_cast<int64_t>(n) * (n + 1) / 2;
    auto* base = dynamic_cast<BaseMatrix*>(this);
    if (n < 0 || !base || count > base->GetElementCount()) {
        // An order whose triangle the block cannot hold would send every
        // later loop past the block's end.
        SetError(kErrorSizeMismatch);
        return 0;
    }
    Header()->rowCount = n;
    Header()->columnCount = n;
    Header()->elementCount = static_cast<int32_t>(count);
    cachedTable_ = nullptr;
    return static_cast<int>(count);
}

// Saves the old triangle if asked to, grows the block only when it is too small, fills it and
// copies the common part back. Returns 1, or 0 with an error pending; a failed allocation loses
// the old elements and leaves order 1 holding fill.
int nvMatrix::ResizeSymmetric(int n, double fill, bool keep) {
    if (ErrorPending()) return 0;
    auto* base = dynamic_cast<BaseMatrix*>(this);
    if (!base || !Header()) {
        SetError(kErrorBadArgument);
        return 0;
    }
    if (n <= 0) {
        SetError(kErrorNonPositive);
        return 0;
    }
    if (!TriangleFits(n)) {
        SetError(kErrorTooLarge);
        return 0;
    }
    const int oldOrder = GetRowCount();
    std::vector<double> old;
    if (keep && oldOrder >= 1) {
        // Keeping at an unchanged order is a no-op: fill is not used and the object is not marked
        // modified.
        if (oldOrder == n && GetColumnCount() == n) return 1;
        old.assign(Data(), Data() + GetLength());
    }
    int64_t needed = static_cast<int64_t>(n) * (n + 1) / 2;
    if (base->GetElementCount() < needed && !ResizeData(static_cast<size_t>(needed * 8))) {
        {
            SavedError saved;
            ResizeData(sizeof(double));
        }
        // The error stays pending; the object becomes a valid order 1.
        Header()->rowCount = Header()->columnCount = 1;
        Header()->elementCount = 1;
        cachedTable_ = nullptr;
        Data()[0] = fill;
        return 0;
    }
    SetSymmetricOrder(n);
    // Must come before the copy back, since it overwrites the whole block.
    base->Fill(fill);
    if (!old.empty()) {
        const int common = oldOrder < n ? oldOrder : n;
        // The packed offset depends on the order, so elements move one by one: zero-based row 2,
        // column 1 is at 3 + 2 - 1 = 4 in order 3 but at 4 + 2 - 1 = 5 in order 4.
        for (int j = 0; j < common; ++j)
            for (int i = j; i < n && i < oldOrder; ++i)
                Data()[static_cast<int64_t>(j) * n + i - static_cast<int64_t>(j) * (j + 1) / 2] =
                    old[static_cast<size_t>(static_cast<int64_t>(j) * oldOrder + i - static_cast<int64_t>(j) * (j + 1) / 2)];
    }
    MarkModified();
    return ErrorPending() ? 0 : 1;
}

void nvMatrix::Fill(double) { SetError(kErrorBadArgument); }
void nvMatrix::FillNA() { Fill(NA); }
int nvMatrix::Resize(int, int, double, bool) {
    SetError(kErrorBadArgument);
    return 0;
}

void nvMatrix::ReplaceNA(double value) {
    if (auto* base = dynamic_cast<BaseMatrix*>(this)) base->ReplaceValue(NA, value);
}

// Both indices count from 0 and must already be in range, as ElementAt only computes an address.
// NA is returned for a missing element, for an object without data and while an error is pending.
double nvMatrix::GetElementValue(int column, int row) {
    if (ErrorPending()) return NA;
    double* element = ElementAt(column, row);
    return element ? *element : NA;
}

void nvMatrix::CopyLabelFrom(nvMatrix& source, bool withLabel) {
    (void)withLabel;  // labels are copied by the label owner once it exists
    cellFormat = source.cellFormat;
}

// Copies a one-row or one-column matrix into a new Vector that the caller owns, or returns null
// with an error pending. The orientation follows the source, and a 1 x 1 source gives a column
// vector.
Vector* nvMatrix::ToVector() {
    if (ErrorPending()) return nullptr;
    const int columns = GetColumnCount();
    const int rows = GetRowCount();
    if (columns > 1 && rows > 1) {
        SetError(kErrorTwoDimensional);
        return nullptr;
    }
    const int n = GetLength();
    auto* vector = new Vector(n, 0, columns == 1 ? 1 : 0);
    if (ErrorPending()) {
        delete vector;
        return nullptr;
    }
    if (n > 0) std::memcpy(vector->Data(), Data(), static_cast<size_t>(n) * sizeof(double));
    return vector;
}

// A single element is spread over the block unless exact is set: the value 5 with n = 3 gives 5,
// 5, 5. Otherwise the length must equal n. Missing values are copied too and the error is raised
// afterwards, so the block is completely written even in that case.
void nvMatrix::CopyToDoubleBlock(double* block, int n, int exact) {
    if (ErrorPending()) return;
    if (GetColumnCount() != 1 && GetRowCount() != 1) {
        SetError(kErrorSizeMismatch);
        return;
    }
    const int count = GetLength();
    if (count == 1 && !exact) {
        for (int k = 0; k < n; ++k) block[k] = Data()[0];
        if (IsMissing(Data()[0])) SetError(kErrorMissingValue);
        return;
    }
    if (count != n) {
        SetError(kErrorSizeMismatch);
        return;
    }
    bool missing = false;
    for (int k = 0; k < n; ++k) {
        block[k] = Data()[k];
        missing = missing || IsMissing(block[k]);
    }
    if (missing) SetError(kErrorMissingValue);
}

TriangularMatrix* nvMatrix::CrossProduct(TriangularMatrix*) {
    SetError(kErrorBadArgument);
    return nullptr;
}

Matrix* nvMatrix::Kronecker(nvMatrix&, Matrix*) {
    SetError(kErrorBadArgument);
    return nullptr;
}

// ---- BaseMatrix ----------------------------------------------------------------

BaseMatrix::BaseMatrix(int64_t elementCount, uint16_t flagWord, int64_t extraBytes, int firstIndex)
    : nvMatrix(static_cast<size_t>(BaseBytes(elementCount, extraBytes))) {
    if (Header()) {
        Header()->classFlags = flagWord;
        Header()->firstIndex = firstIndex;
    }
    // Clears only the bytes behind the header, so the flag word and first index set above survive.
    // The row and column counts are left to the derived constructor.
    if (ClassData()) std::memset(ClassData(), 0, DataBlockSize() - kObjectHeaderSize);
    MarkModified();
}

// Neither clears the bytes nor sets the shape; the constructors built on it call InitialiseSized
// for both.
BaseMatrix::BaseMatrix(UnclearedBytes room) : nvMatrix(static_cast<size_t>(room.classBytes)) { MarkModified(); }

int BaseMatrix::GetRecordType() {
    SetError(kErrorNoRecordType);
    return 9;
}

// The capacity of the block in doubles, not the size of the shape. It exceeds GetLength() after
// ResizeSymmetric has gone to a smaller order, because the block is not shrunk.
int BaseMatrix::GetElementCount() {
    return Header() ? static_cast<int>((DataBlockSize() - kObjectHeaderSize) / sizeof(double)) : 0;
}

int64_t BaseMatrix::LinearIndex(int, int) {
    SetError(kErrorNotProvided);
    return 0;
}

// Covers the whole capacity, so spare room behind the current shape gets the value as well.
void BaseMatrix::Fill(double value) {
    double* data = Data();
    if (!data) return;
    for (int k = 0, n = GetElementCount(); k < n; ++k) data[k] = value;
    MarkModified();
}

// NA is matched through IsMissing instead of ==, and missing elements are skipped when an ordinary
// value is sought. Replacing 0 by 1 in 0, NA, 2 gives 1, NA, 2.
void BaseMatrix::ReplaceValue(double oldValue, double newValue) {
    double* data = Data();
    const bool oldIsNA = IsMissing(oldValue);
    for (int k = 0, n = GetLength(); k < n; ++k) {
        const bool elementIsNA = IsMissing(data[k]);
        if (oldIsNA ? elementIsNA : (!elementIsNA && data[k] == oldValue)) data[k] = newValue;
    }
    MarkModified();
}

void BaseMatrix::Assign(nvMatrix* source) { AssignFrom(source, false, nullptr, 0, false, true); }

int BaseMatrix::ScaleBy(double s) {
    const int n = GetLength();
    for (int k = 0; k < n; ++k) Data()[k] *= s;
    return n;
}

void BaseMatrix::Negate() { ScaleBy(-1); }

// Returns 1 when a missing value was found and 0 when there is none, so a true result means
// failure. The search stops at the first one.
int BaseMatrix::CheckNoNA() {
    for (int k = 0, n = GetLength(); k < n; ++k)
        if (IsMissing(Data()[k])) {
            SetError(kErrorNAFound);
            return 1;
        }
    return 0;
}

// StoredToNA is the reverse. It compares with ==, so an element that already equals kStoredNA
// before this call comes back as NA.
void BaseMatrix::NAToStored() {
    for (int k = 0, n = GetElementCount(); k < n; ++k)
        if (IsMissing(Data()[k])) Data()[k] = kStoredNA;
}

void BaseMatrix::StoredToNA() {
    for (int k = 0, n = GetElementCount(); k < n; ++k)
        if (Data()[k] == kStoredNA) Data()[k] = NA;
}

// Makes a new object of the class the type code names, holding a reference on the source
// meanwhile. Null is returned for other types, and for a series while no series copier is
// registered. A constructor that fails still yields an object, so callers have to look at the
// pending error as well. The cell format is passed on here only when no name is given.
nvMatrix* BaseMatrix::Copy(const char* name) {
    TakeReference();
    nvMatrix* copy = nullptr;
    switch (GetTypeCode()) {
        case kTypeSym: copy = new TriangularMatrix(*this); break;
        case kTypeMatrix: copy = new Matrix(*this); break;
        case kTypeVector: copy = new Vector(*this); break;
        case kTypeCoef: copy = new coefficient(*this); break;
        case kTypeSeries:
            if (GetMatrixObjectServices().CopySeries) copy = GetMatrixObjectServices().CopySeries(*this);
            break;
        default: break;
    }
    DropReference();
    if (!copy) return nullptr;
    if (!name) copy->CopyLabelFrom(*this, true);
    if (name) copy->SetNameText(name);
    return copy;
}

// ---- Matrix ----------------------------------------------------------------------

Matrix::Matrix() : BaseMatrix(0, 0, 0, 0) { SetShape(0, 0, 0); }

Matrix::Matrix(NoBlock) : BaseMatrix(0, 0, 0, 0) {}

namespace {

// The class bytes InitialiseSized will ask for a columns x rows matrix, or
// none when the request is refused (it raises the error itself) or an error
// is pending (the block is had as before: empty first, then resized).
int64_t PresizedBytes(int columns, int rows) {
    if (ErrorPending() || !MatrixFits(columns, rows)) return 0;
    const int64_t count = columns > 0 && rows > 0 ? static_cast<int64_t>(columns) * rows : 0;
    // Has to equal the size InitialiseSized computes, or the block is resized a second time.
    return (columns > 0 ? static_cast<int64_t>(columns) * kPointerBytes : 0) + count * 8;
}

}  // namespace

Matrix::Matrix(BlockFor shape) : BaseMatrix(UnclearedBytes{PresizedBytes(shape.columns, shape.rows)}) {}

Matrix::Matrix(int columns, int rows, int firstIndex, uint16_t flagWord) : Matrix(BlockFor{columns, rows}) {
    InitialiseSized(columns, rows, firstIndex, flagWord);
}

// Sets block size, bytes and header of an object under construction. With clearElements false the
// element bytes are undefined and the caller must write them all, while the pointer slots behind
// them are still cleared: for a column vector of 1000 elements, 8000 bytes are skipped.
void Matrix::InitialiseSized(int columns, int rows, int firstIndex, uint16_t flagWord, bool clearElements) {
    // Comes before SavedError so that a too-large error raised here is set aside with the rest and
    // is pending again on return.
    SizeRequest request = MatrixRequest(columns, rows);
    SavedError saved;  // a too-large request still leaves a valid 1 x 1 object
    const size_t wanted = static_cast<size_t>(request.extraBytes + request.elementCount * 8);
    // A block had at this size when the object was made stays where it is.
    if (!Header() || DataBlockSize() != kObjectHeaderSize + wanted) ResizeData(wanted);
    if (ClassData()) {
        // Skipping the elements spares a large block a pass over pages that
        // its caller is about to overwrite.
        const size_t classBytes = DataBlockSize() - kObjectHeaderSize;
        // The minimum matters when the block is smaller than wanted: without it classBytes -
        // skipped would wrap to a huge length.
        const size_t skipped = clearElements ? 0 : std::min(classBytes, static_cast<size_t>(request.elementCount) * 8);
        std::memset(static_cast<char*>(ClassData()) + skipped, 0, classBytes - skipped);
    }
    if (!Header()) return;
    Header()->firstIndex = firstIndex;
    Header()->classFlags = flagWord;
    Header()->columnCount = request.columns;
    Header()->rowCount = request.rows;
    Header()->elementCount = request.columns > 0 && request.rows > 0 ? request.columns * request.rows : 0;
    if (GetElementCount() < Header()->elementCount) {
        // The block could not be had: a valid 1 x 1 object, error 4 pending.
        ResizeData(static_cast<size_t>(kPointerBytes + 8));
        // The column count has to be written first, because GetElementCount on the next line
        // subtracts one pointer slot per column. That line yields 0 when even the small block was
        // refused.
        Header()->columnCount = Header()->rowCount = 1;
        Header()->elementCount = GetElementCount() >= 1 ? 1 : 0;
    }
    cachedTable_ = nullptr;
}

Matrix::Matrix(nvMatrix& source) : Matrix(BlockFor{source.GetColumnCount(), source.GetRowCount()}) {
    InitialiseSized(source.GetColumnCount(), source.GetRowCount(), source.GetFirstIndex(), source.GetFlagWord());
    AssignFrom(&source, false, nullptr, 0, false, true);
}

// The object is returned even when its construction failed, then unnamed and with the error
// pending.
Matrix* Matrix::ConstructNamed(const char* name, int columns, int rows, int renameFlag, int askFlag, int firstIndex,
                               uint16_t flagWord) {
    auto* matrix = new Matrix(columns, rows, firstIndex, flagWord);
    if (ErrorPending()) return matrix;
    NameNewObject(matrix, name, renameFlag, askFlag);
    return matrix;
}

// Leaves the pointer slots out: a 72-byte block with 3 columns has (72 - 24) / 8 = 6 elements. The
// result depends on the header's column count, which must therefore match the block.
int Matrix::GetElementCount() {
    if (!Header()) return 0;
    int64_t bytes = static_cast<int64_t>(DataBlockSize() - kObjectHeaderSize) - kPointerBytes * GetColumnCount();
    return bytes > 0 ? static_cast<int>(bytes / 8) : 0;
}

// Here a is the column and b the row, both from 0: with 4 rows, column 2 and row 1 give 2 * 4 + 1
// = 9.
int64_t Matrix::LinearIndex(int a, int b) {
    if (ErrorPending()) return 0;
    return static_cast<int64_t>(a) * GetRowCount() + b;
}

// Writes the column pointers into the slots behind the last element. The origin is moved so that
// table[j][firstIndex - shift] is the first element of column j; with first index 1 and shift 0
// that is table[j][1]. Null means the block has no room for the elements of the shape.
double** Matrix::BuildPointerTable(int shift) {
    if (!Header() || GetElementCount() < GetLength()) return nullptr;
    auto** table = reinterpret_cast<double**>(Data() + GetLength());
    const int rows = GetRowCount();
    double* origin = Data() + (shift - GetFirstIndex());
    for (int j = 0, columns = GetColumnCount(); j < columns; ++j) table[j] = origin + static_cast<int64_t>(j) * rows;
    // Tables of any shift share the same slots, so building a shifted one overwrites the cached
    // one and the cache has to be cleared.
    cachedTable_ = shift == 0 ? table : nullptr;
    return table;
}

// The pointers hold until the shape changes or a table with another shift is built.
double** Matrix::GetDataPointers(int shift) {
    if (shift == 0 && cachedTable_) return cachedTable_;
    return BuildPointerTable(shift);
}

double* Matrix::ElementAt(int column, int row) {
    return Data() ? Data() + static_cast<int64_t>(column) * GetRowCount() + row : nullptr;
}

// Takes zero-based column, then row, but reports them one-based with the row first: column 0, row
// 2 is shown as 3, 1.
bool Matrix::CheckIndex(int column, int row, bool report) {
    if (column >= 0 && column < GetColumnCount() && row >= 0 && row < GetRowCount()) return true;
    if (report) {
        vstring subject;
        subject.AppendIndexPair(row + 1, column + 1);
        vstring detail("matrix ");
        detail.AppendChars(GetNameChars());
        SetErrorWithText(kErrorNotValidIndex, subject, detail);
    }
    return false;
}

// Changes the header only, so the block must already fit. An elementCount of 0 means columns times
// rows. The cache is dropped even when a pending error stops the rest.
void Matrix::SetShape(int columns, int rows, int elementCount) {
    cachedTable_ = nullptr;
    if (ErrorPending() || !Header()) return;
    Header()->columnCount = columns;
    Header()->rowCount = rows;
    Header()->elementCount = elementCount != 0 ? elementCount : (columns > 0 && rows > 0 ? columns * rows : 0);
}

int Matrix::Resize(int columns, int rows, double fill, bool keep) {
    if (ErrorPending()) return 0;
    if (columns <= 0 || rows <= 0) {
        SetError(kErrorNonPositive);
        return 0;
    }
    cachedTable_ = nullptr;
    if (!MatrixFits(columns, rows)) {
        SetError(kErrorTooLarge);
        return 0;
    }
    const int oldColumns = GetColumnCount();
    const int oldRows = GetRowCount();
    const bool sameShape = columns == oldColumns && rows == oldRows;
    std::vector<double> old;
    const bool keeping = keep && oldColumns >= 1 && oldRows >= 1;
    if (keeping) {
        // Keeping at the same shape returns before the fill, so no element changes.
        if (sameShape) return 1;
        old.assign(Data(), Data() + GetLength());
    }
    if (!sameShape) {
        // Tested only for a change of shape: a series or protected object can still be refilled at
        // its present size.
        if (IsSeries() || IsProtected()) {
            SetErrorWithText(kErrorProtected, GetNameText(), EmptyVString());
            return 0;
        }
        if (!ResizeData(static_cast<size_t>(MatrixBlockBytes(columns, rows)))) {
            {
                SavedError saved;
                ResizeData(static_cast<size_t>(kPointerBytes + 8));
            }
            // The old elements are not restored after a failed allocation; the object is left 1 x
            // 1 holding fill, and 0 is returned.
            Header()->columnCount = Header()->rowCount = 1;
            Header()->elementCount = 1;
            Fill(fill);
            return 0;
        }
        SetShape(columns, rows);
    }
    Fill(fill);
    if (keeping) {
        const int commonColumns = oldColumns < columns ? oldColumns : columns;
        const int commonRows = oldRows < rows ? oldRows : rows;
        // The distance between columns changes with the row count, so each column is copied
        // separately: going from 2 to 3 rows, column 1 moves from offset 2 to offset 3.
        for (int j = 0; j < commonColumns; ++j)
            std::memcpy(Data() + static_cast<int64_t>(j) * rows, old.data() + static_cast<int64_t>(j) * oldRows,
                        static_cast<size_t>(commonRows) * sizeof(double));
    }
    MarkModified();
    return ErrorPending() ? 0 : 1;
}

void Matrix::SetIdentity(int n) {
    if (!Resize(n, n, 0, false)) return;
    for (int k = 0; k < n; ++k) Data()[static_cast<int64_t>(k) * n + k] = 1;
    MarkModified();
}

// ---- Vector -------------------------------------------------------------------------

Vector::Vector() : Matrix() {}

// A nonzero columnFlag gives n rows by 1 column; zero gives 1 row by n columns and sets the row
// flag.
Vector::Vector(int n, int firstIndex, int columnFlag) : Matrix(BlockFor{columnFlag ? 1 : n, columnFlag ? n : 1}) {
    InitialiseSized(columnFlag ? 1 : n, columnFlag ? n : 1, firstIndex, 0);
    if (!columnFlag && Header()) Header()->classFlags |= kRowVectorFlag;
}

// The n elements are undefined until the caller writes them. A refused size still gives a cleared
// 1 x 1 object.
Vector::Vector(int n, int firstIndex, int columnFlag, Uncleared)
    : Matrix(BlockFor{columnFlag ? 1 : n, columnFlag ? n : 1}) {
    InitialiseSized(columnFlag ? 1 : n, columnFlag ? n : 1, firstIndex, 0, false);
    if (!columnFlag && Header()) Header()->classFlags |= kRowVectorFlag;
}

Vector::Vector(nvMatrix& source) : Matrix(BlockFor{source.GetColumnCount(), source.GetRowCount()}) {
    InitialiseSized(source.GetColumnCount(), source.GetRowCount(), source.GetFirstIndex(), source.GetFlagWord());
    AssignFrom(&source, false, nullptr, 0, false, true);
}

Vector* Vector::ConstructNamed(const char* name, int n, int renameFlag, int askFlag, int firstIndex, int columnFlag) {
    auto* vector = new Vector(n, firstIndex, columnFlag);
    if (ErrorPending()) return vector;
    NameNewObject(vector, name, renameFlag, askFlag);
    return vector;
}

int64_t Vector::LinearIndex(int a, int) { return ErrorPending() ? 0 : a; }

// Accepts the position in either argument, so (0, 4) and (4, 0) both reach element 4 whatever the
// orientation. The row is ignored when the column is positive.
double* Vector::ElementAt(int column, int row) {
    if (!Data()) return nullptr;
    return column > 0 ? Data() + column : Data() + row;
}

// One side is 1, so rows + columns - 2 is the last zero-based position: 1 + 5 - 2 = 4 for five
// elements.
bool Vector::CheckIndex(int column, int row, bool report) {
    if (column + row >= 0 && column + row <= GetRowCount() + GetColumnCount() - 2) return true;
    if (report) {
        vstring detail("vector-series-coefficient ");
        detail.AppendChars(GetNameChars());
        SetErrorWithText(kErrorNotValidIndex, IntToString(column + row + 1), detail);
    }
    return false;
}

int Vector::Resize(int columns, int rows, double fill, bool keep) {
    if (ErrorPending()) return 0;
    if (columns != 1 && rows != 1) {
        SetError(kErrorOneDimensional);
        return 0;
    }
    if (!Matrix::Resize(columns, rows, fill, keep)) return 0;
    // A 1 x 1 shape fits both orientations, so the existing flag is kept in that case.
    if (columns > 1 || rows > 1) SetOrientation(columns == 1 ? 1 : 0);
    return 1;
}

void Vector::SetOrientation(int columnFlag) {
    if (ErrorPending() || !Header()) return;
    // Only the value 1 means column here, whereas the constructors take any nonzero flag as
    // column.
    if (columnFlag == 1) Header()->classFlags &= static_cast<uint16_t>(~kRowVectorFlag);
    else Header()->classFlags |= kRowVectorFlag;
}

// k counts from 1 and must lie in 1 to n: n = 3, k = 2 gives 0, 1, 0. A resize makes the object a
// column vector.
void Vector::MakeUnitVector(int n, int k) {
    if (GetRowCount() != n && !Resize(1, n, 0, false)) return;
    for (int index = 0, count = GetLength(); index < count; ++index) Data()[index] = 0;
    Data()[k - 1] = 1;
    MarkModified();
}

// ---- coefficient ---------------------------------------------------------------------

coefficient::coefficient(int n) : Vector(n, 0, 1) {}

coefficient* coefficient::ConstructNamed(const char* name, int n, int renameFlag, int askFlag) {
    auto* vector = new coefficient(n);
    if (ErrorPending()) return vector;
    NameNewObject(vector, name, renameFlag, askFlag);
    return vector;
}

// ---- TriangularMatrix ----------------------------------------------------------------

TriangularMatrix::TriangularMatrix(int n) : BaseMatrix(0, 0, 0, 0) {
    // The base starts without elements and the block is sized here, with no pointer slots: order 4
    // needs 10 doubles, 80 bytes.
    const int order = TriangleRequest(n);
    SavedError saved;
    const int64_t count = static_cast<int64_t>(order) * (order + 1) / 2;
    ResizeData(static_cast<size_t>(count > 0 ? count * 8 : 0));
    if (ClassData()) std::memset(ClassData(), 0, DataBlockSize() - kObjectHeaderSize);
    if (!Header()) return;
    // Too little capacity means the resize failed, and the object falls back to order 1 holding 0.
    if (GetElementCount() < count) {
        ResizeData(sizeof(double));
        Data()[0] = 0;
        Header()->rowCount = Header()->columnCount = 1;
        Header()->elementCount = 1;
        return;
    }
    Header()->rowCount = Header()->columnCount = order;
    Header()->elementCount = static_cast<int32_t>(count);
}

TriangularMatrix::TriangularMatrix(nvMatrix& source) : TriangularMatrix(source.GetRowCount()) {
    AssignFrom(&source, false, nullptr, 0, false, true);
}

int TriangularMatrix::GetElementCount() { return BaseMatrix::GetElementCount(); }

// The larger index is taken as the row, so both orders of a pair give one position: in order 4,
// (2, 1) and (1, 2) both give 4 + 2 - 1 = 5.
int64_t TriangularMatrix::LinearIndex(int a, int b) {
    if (ErrorPending()) return 0;
    const int64_t n = GetRowCount();
    if (b <= a) return b * n + a - static_cast<int64_t>(b) * (b + 1) / 2;
    return a * n + b - static_cast<int64_t>(a) * (a + 1) / 2;
}

// Uses the same packing as LinearIndex. Writing through the pointer changes element (i, j) and its
// mirror (j, i) together.
double* TriangularMatrix::At(int i, int j) {
    const int64_t n = GetRowCount();
    const int row = i >= j ? i : j;
    const int column = i >= j ? j : i;
    return Data() + column * n + row - static_cast<int64_t>(column) * (column + 1) / 2;
}

double* TriangularMatrix::ElementAt(int column, int row) { return Data() ? At(row, column) : nullptr; }

double** TriangularMatrix::BuildPointerTable(int) {
    // The packed triangle stores each off-diagonal pair once, so there are no full columns for a
    // table to point at.
    SetError(kErrorNotProvided);
    return nullptr;
}

bool TriangularMatrix::CheckIndex(int column, int row, bool report) {
    if (column >= 0 && column < GetColumnCount() && row >= 0 && row < GetRowCount()) return true;
    if (report) {
        vstring subject;
        subject.AppendIndexPair(row + 1, column + 1);
        vstring detail("matrix ");
        detail.AppendChars(GetNameChars());
        SetErrorWithText(kErrorNotValidIndex, subject, detail);
    }
    return false;
}

int TriangularMatrix::Resize(int columns, int rows, double fill, bool keep) {
    if (ErrorPending()) return 0;
    if (columns != rows) {
        SetError(kErrorTriangular);
        return 0;
    }
    return ResizeSymmetric(rows, fill, keep);
}

void TriangularMatrix::SetIdentity(int n) {
    if (!ResizeSymmetric(n, 0, false)) return;
    // The resize has filled the triangle with 0, so only the diagonal is left to set; in order 3
    // it lies at packed offsets 0, 3 and 5.
    for (int k = 0; k < n; ++k) *At(k, k) = 1;
}
