// The numeric objects of a workfile page: nvMatrix and BaseMatrix, the
// roots; Matrix (column-major doubles with one pointer per column); Vector
// (one column, or one row by its flag word); coefficient; and
// TriangularMatrix (a symmetric matrix as its packed lower triangle).
//
// Storage: the class words (rows, columns, first index, element count, flag
// word) live in the object header. A Matrix-family block holds the element
// count doubles column after column (element (i, j) at j x rows + i) and
// behind them room for the pointer table, one pointer (8 bytes) a column. A
// TriangularMatrix block holds the packed lower triangle (element (i, j),
// i >= j, at j x n + i - j(j + 1)/2); it grows with the order and is never
// shrunk, so it may hold more doubles than the order needs.
//
// Every operation does nothing (and answers 0 or null) while an error is
// pending.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numbers/display_format.h"
#include "core/objects/nobject.h"
#include "core/objects/vmatrix.h"

class Matrix;
class Vector;
class TriangularMatrix;
struct ObservationSample;

// The largest block of the Matrix family, and of the packed triangle.
constexpr int64_t kLargestMatrixBytes = 0x7FFFFF00;
constexpr uint16_t kRowVectorFlag = 1;
// Stored records write NA as this value and read it back as NA.
constexpr double kStoredNA = 1e-37;

class nvMatrix : public nobject, public vmatrix {
public:
    // The block receives the class data; when construction leaves an error
    // pending the object still gets room for one double.
    explicit nvMatrix(size_t classDataBytes);
    ~nvMatrix() override;

    int GetValueTypeCode() const override { return 199; }

    // --- shape --------------------------------------------------------------
    int GetColumnCount() override;
    int GetRowCount() override;
    int GetFirstIndex() override;
    // The element count word.
    int GetLength() const;
    uint16_t GetFlagWord() const;
    double* Data() const { return static_cast<double*>(ClassData()); }
    // Writes rows = columns = n and the element count n(n + 1)/2, dropping
    // the cached table; returns n(n + 1)/2. An order whose triangle does not
    // fit the block is refused with error 16 (nothing changes, 0 returned).
    int SetSymmetricOrder(int n);
    int ResizeSymmetric(int n, double fill, bool keep);
    void DropTable() { cachedTable_ = nullptr; }

    // --- contents (defaults: error 156) ----------------------------------------
    virtual void Fill(double value);
    void FillNA();
    virtual int Resize(int columns, int rows, double fill, bool keep);
    void ReplaceNA(double value);
    double GetElementValue(int column, int row);

    // --- conversion -----------------------------------------------------------
    // Assignment from another object by type codes and shapes (see
    // matrix_assignment.cpp). The sample is the current page's when null.
    void AssignFrom(nvMatrix* source, bool resizeAllowed, const ObservationSample* sample, int seriesOption,
                    bool lagFlag, bool dropMissing);
    // A new Vector with the elements of a one-dimensional object; error 134
    // for two dimensions.
    virtual Vector* ToVector();
    // A one-dimensional object into a block of as many doubles as it holds
    // (errors 16; a 1 x 1 object without exact fills the block; NA: 704).
    void CopyToDoubleBlock(double* block, int n, int exact);
    // Takes the source's attribute set and display format, and with
    // withLabel its label.
    void CopyLabelFrom(nvMatrix& source, bool withLabel);

    // --- operators and products (matrix_products.cpp) ---------------------------
    // A op B with op one of * $ # + -, into C or a new object; null on error.
    nvMatrix* Multiply(nvMatrix* b, nvMatrix* c, char op);
    static nvMatrix* ToMatrixOperand(nvMatrix* object, bool expand);
    Matrix* OuterProduct(nvMatrix& b);
    void ProductWithTranspose(nvMatrix& b, nvMatrix& c, bool transposeA, bool transposeB);
    void MultiplyPlain(nvMatrix& b, nvMatrix& c) { ProductWithTranspose(b, c, false, false); }
    // C = A' S A (t clear) or A S A' (t set), S this symmetric matrix; the
    // lower triangle of the symmetric C.
    void QuadForm(nvMatrix& a, TriangularMatrix& c, bool transpose, Vector* work);
    virtual TriangularMatrix* CrossProduct(TriangularMatrix* destination);
    virtual Matrix* Kronecker(nvMatrix& b, Matrix* destination);
    // Reads (direction 0) or writes (1) the columns in a foreign file.
    virtual void ImportExport(int direction, const char* options, const char* arguments);

    DisplayFormat displayFormat;  // part 0 of the cell format shown
    CellFormat cellFormat{-9};
};

class BaseMatrix : public nvMatrix {
public:
    // Room for extraBytes + elementCount doubles (the count counts when
    // positive); negative extra bytes are error 19.
    BaseMatrix(int64_t elementCount, uint16_t flagWord, int64_t extraBytes, int firstIndex);

    // 9 after error 10001: a BaseMatrix is never stored as such.
    virtual int GetRecordType();
    // Capacity in doubles.
    virtual int GetElementCount();
    virtual int64_t LinearIndex(int a, int b);
    void Fill(double value) override;
    void ReplaceValue(double oldValue, double newValue);
    // Assignment without resizing over the current page's sample.
    void Assign(nvMatrix* source);
    // The FILL procedure (matrix_fill.cpp).
    virtual void FillFromList(const char* values, const char* options);
    int ScaleBy(double s);
    void Negate();
    // 1 with error 265 when any element is NA.
    int CheckNoNA();
    void NAToStored();
    void StoredToNA();
    // An unnamed copy by type (named when a name is given).
    nvMatrix* Copy(const char* name);

    // The record of the class (rows, columns, 0, first index, element count,
    // flag word; then the element doubles), NA written as 1e-37.
    int Write(diskBuffer* stream, void* context) override;
};

class Matrix : public BaseMatrix {
public:
    // 0 x 0.
    Matrix();
    // columns x rows zeros; beyond the size limit error 1769 and 1 x 1.
    Matrix(int columns, int rows, int firstIndex = 0, uint16_t flagWord = 0);
    // Same shape, first index and flag word as the source, then its elements.
    explicit Matrix(nvMatrix& source);
    static Matrix* ConstructNamed(const char* name, int columns, int rows, int renameFlag, int askFlag,
                                  int firstIndex, uint16_t flagWord);

    int GetTypeCode() const override { return 41; }
    int GetRecordType() override { return 13; }
    int GetElementCount() override;
    int64_t LinearIndex(int a, int b) override;
    double** GetDataPointers(int shift) override;
    double** BuildPointerTable(int shift) override;
    double* ElementAt(int column, int row) override;
    bool CheckIndex(int column, int row, bool report) override;

    // Writes the class words and drops the cached table (count 0: c x r).
    void SetShape(int columns, int rows, int elementCount = 0);
    int Resize(int columns, int rows, double fill, bool keep) override;
    void SetIdentity(int n);
    void TransposeInPlace();
    TriangularMatrix* CopyToSymmetric(TriangularMatrix* destination, bool checkSymmetry);
    void CopyBlockFromSymmetric(TriangularMatrix& source, int a, int b, bool flag);
    void AppendColumns(Matrix& m2, bool allowUnequalRows, double fill);

    // In place: this + B (sign 1) or this - B; B must hold as many elements
    // (error 127 otherwise, nothing written).
    void AddOrSubtract(nvMatrix& b, int sign);
    void AddOrSubtractInto(nvMatrix& b, Matrix& result, int sign);
    void AddOrSubtractTransposed(nvMatrix& b, int sign, bool transpose);
    void AddOrSubtractTransposedInto(nvMatrix& b, Matrix& result, int sign, bool transpose);
    TriangularMatrix* CrossProduct(TriangularMatrix* destination) override;
    Matrix* Kronecker(nvMatrix& b, Matrix* destination) override;
    void MultiplyBySymmetric(TriangularMatrix& s, Matrix& c, bool transpose);
    void RankOneUpdate(nvMatrix& x, nvMatrix& y, int sign);
    // C = A' B A (t clear) or A B A' (t set), B this square matrix.
    void QuadForm(nvMatrix& a, Matrix& c, bool transpose, Vector* work);

protected:
    // For subclasses that size themselves.
    struct NoBlock {};
    explicit Matrix(NoBlock);
    void InitialiseSized(int columns, int rows, int firstIndex, uint16_t flagWord);
};

class Vector : public Matrix {
public:
    Vector();
    // n rows of one column (columnFlag 1) or n columns of one row.
    Vector(int n, int firstIndex, int columnFlag);
    explicit Vector(nvMatrix& source);
    static Vector* ConstructNamed(const char* name, int n, int renameFlag, int askFlag, int firstIndex,
                                  int columnFlag);

    int GetTypeCode() const override { return 42; }
    int GetValueTypeCode() const override { return 42; }
    int GetRecordType() override { return 14; }
    int64_t LinearIndex(int a, int b) override;
    double* ElementAt(int column, int row) override;
    bool CheckIndex(int column, int row, bool report) override;
    int Resize(int columns, int rows, double fill, bool keep) override;

    int IsColumnVector() const { return (GetFlagWord() & kRowVectorFlag) == 0; }
    void SetOrientation(int columnFlag);
    void MakeUnitVector(int n, int k);
    double Dot(nvMatrix& b);
    // Column (columnFlag set) or row index of the destination receives the
    // vector's elements.
    static void CopyToRowOrColumn(Matrix& destination, nvMatrix& vector, int index, bool columnFlag);
};

class coefficient : public Vector {
public:
    explicit coefficient(int n = 0);
    explicit coefficient(nvMatrix& source) : Vector(source) {}
    static coefficient* ConstructNamed(const char* name, int n, int renameFlag, int askFlag);
    int GetTypeCode() const override { return 43; }
    int GetRecordType() override { return 12; }
};

class TriangularMatrix : public BaseMatrix {
public:
    // Order n zeros; a negative order or one beyond the limit is error 1769
    // and order 1.
    explicit TriangularMatrix(int n = 0);
    // Order = the source's row count, then its elements.
    explicit TriangularMatrix(nvMatrix& source);

    int GetTypeCode() const override { return 40; }
    int GetRecordType() override { return 15; }
    int GetElementCount() override;
    int64_t LinearIndex(int a, int b) override;
    double* ElementAt(int column, int row) override;
    double** BuildPointerTable(int shift) override;
    bool CheckIndex(int column, int row, bool report) override;
    int Resize(int columns, int rows, double fill, bool keep) override;
    void FillFromList(const char* values, const char* options) override;
    // Symmetric matrices go through their full form.
    void ImportExport(int direction, const char* options, const char* arguments) override;

    int Order() { return GetRowCount(); }
    // The stored element of (max(i, j), min(i, j)).
    double* At(int i, int j);
    void SetIdentity(int n);
    Matrix* ExpandToMatrix(Matrix* destination);
    void PlaceMatrixBlock(Matrix& m, int a, int b, bool transpose);
    void PlacePrincipalBlock(TriangularMatrix& t, int start);
    void CopyPrincipalBlock(TriangularMatrix& s, int start);
    void DiagonalToVector(Vector& v, bool clamp);

    TriangularMatrix* CrossProduct(TriangularMatrix* destination) override;
    Matrix* Kronecker(nvMatrix& b, Matrix* destination) override;
    double QuadraticForm(nvMatrix& x);
    void MultiplyMatrix(nvMatrix& m, Matrix& c, bool transpose);
    void RankOneUpdate(nvMatrix& x, int sign);
    // C = A S A for symmetric A and S.
    void QuadForm(TriangularMatrix& a, TriangularMatrix& c, Vector* work);
    // X'X of a group's members over the sample, and the weighted form.
    void MomentsOfGroup(nobject* group, const ObservationSample& sample);
    void WeightedMomentsOfGroup(nobject* data, const ObservationSample& sample, nobject* weights, int firstMember);
};

// A matrix object with a scalar: * + - / over the elements, into C or a new
// object.
nvMatrix* MatrixScalarOp(nvMatrix* a, double s, nvMatrix* c, char op);
// Element-wise 1/x, NA where x is NA or 0.
nvMatrix* Reciprocal(nvMatrix* a, nvMatrix* c);

// Reads a record of type 12 to 15 written by BaseMatrix::Write: a new
// object, or null with error 502 when the record is short or malformed.
BaseMatrix* ReadMatrixRecord(int recordType, const unsigned char* bytes, size_t n);
