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

#include "core/files/record_types.h"
#include "core/numbers/na.h"

#include <cstddef>
#include <cstdint>

#include "core/numbers/display_format.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"

class Matrix;
class Vector;
class TriangularMatrix;
class Scalar;
struct SampleSelection;
struct SampleMoments;
class vsample;

// The largest block of the Matrix family, and of the packed triangle.
constexpr int64_t kLargestMatrixBytes = 0x7FFFFF00;
constexpr uint16_t kRowVectorFlag = 1;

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

    // --- whole-object statistics (matrix_object_operations.cpp) -------------------
    // The matrix classes answer them over their stored doubles as
    // element_statistics.h describes (a symmetric matrix counts each stored
    // off-diagonal element twice where the full matrix matters). The
    // defaults report error 156 and give NA; nothing is computed while an
    // error is pending.
    virtual double GetMax();
    // 1 when the matrix is singular (rank below the smaller dimension at the
    // tolerance 2^-52), else 0; a full matrix that is not square reports
    // error 126 and gives 0; 1 while an error is pending.
    virtual int IsSingular();
    virtual double GetMin();
    virtual double GetMean();
    virtual double GetMedian();
    virtual double CountValid();
    // Divisor kind 0: n - 1; any other: n.
    virtual double GetStdev(int divisorKind);
    virtual double GetSum();
    virtual double GetSumSq();
    virtual double GetVariance(int divisorKind);
    // p outside [0, 1]: NA and error 605.
    virtual double GetQuantile(double p, int method);
    // The column statistic of the code (column_statistics.h) of a vector's
    // first element; the default reports error 156 and gives 0.
    virtual double GetStatisticByCode(int code, int rowOffset);
    virtual double GetSkewness();
    virtual double GetKurtosis();
    virtual double GetProduct();
    virtual double GetGeometricMean();

    // --- contents (defaults: error 156) ----------------------------------------
    virtual void Fill(double value);
    void FillNA();
    virtual int Resize(int columns, int rows, double fill, bool keep);
    void ReplaceNA(double value);
    double GetElementValue(int column, int row);

    // --- conversion -----------------------------------------------------------
    // Assignment from another object by type codes and shapes (see
    // matrix_assignment.cpp). The sample is the current page's when null.
    void AssignFrom(nvMatrix* source, bool resizeAllowed, const SampleSelection* sample, int seriesOption,
                    bool lagFlag, bool dropMissing);
    // norm(A) norm(inverse of A) of the norm type; NA when the inverse fails.
    virtual double GetCondition(int normType);
    virtual double GetDeterminant();
    // A new Vector with the elements of a one-dimensional object; error 134
    // for two dimensions.
    virtual Vector* ToVector();
    // A one-dimensional object into a block of as many doubles as it holds
    // (errors 16; a 1 x 1 object without exact fills the block; NA: 704).
    void CopyToDoubleBlock(double* block, int n, int exact);
    // Takes the source's attribute set and display format, and with
    // withLabel its label. The label-only form of every object stays
    // callable beside it.
    void CopyLabelFrom(nvMatrix& source, bool withLabel);
    using nobject::CopyLabelFrom;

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
    // A vector's norm of type p for a vector or coefficient vector, the
    // matrix norm of the type for the others.
    virtual double GetNorm(int normType);
    // The singular values above the tolerance (negative: the largest x
    // 1e-12); a vector gives 1, an empty one error 121 and 0. The default
    // reports error 156 and gives 0.
    virtual double GetRank(double tolerance);
    // A vector's first element (none: error 121 and 0).
    virtual double GetTrace();
    // A new symmetric matrix of the column covariances over the rows where
    // every column is valid, divisor n with the flag set, n - 1 with it
    // clear; owned by the caller, null on error. The matrix objects take no
    // sample (series do); the default reports error 156.
    virtual TriangularMatrix* GetCovariance(const SampleSelection* sample, int divisorFlag);
    // Reads (direction 0) or writes (1) the columns in a foreign file.
    virtual void ImportExport(int direction, const char* options, const char* arguments);

    // --- decompositions and orderings (matrix_object_operations.cpp) -------------
    // The eigenvalues (ascending) and eigenvectors of the symmetric matrix of
    // this square object's lower triangle (not square: error 124) into the
    // two targets, which keep their shapes: one of another size reports
    // error 116 and is not written.
    void EigenInto(nvMatrix& values, nvMatrix& vectors);
    // Ranks or the sorted values of all elements: with no target into a new
    // copy of this object's class, owned by the caller (this object is left
    // as it was); in place with this object as target (a symmetric matrix
    // then gives a new full Matrix owned by the caller); else assigned to
    // the target without resizing. The result object, stamped; null on
    // error or a user break. Tie rules and modes: matrix_ordering.h.
    nvMatrix* Ranks(int descending, int tieRule, nvMatrix* target);
    nvMatrix* Sort(int descending, int tieMode, nvMatrix* target);

    // --- parts, inverse, solving and analysis views (matrix_object_parts.cpp) ---
    // As the functions of matrix_extraction.h and matrix_inverses.h on this
    // object; new objects belong to the caller. The defaults report error
    // 117 for the extraction, placement and stacking operations, 156 for
    // the others, and give null.
    virtual nvMatrix* ScaleByVector(nvMatrix& v, double p, nvMatrix* target);
    virtual Vector* ExtractColumn(int column);
    virtual void PlaceColumn(nvMatrix* source, int column);
    virtual Vector* Vectorize();
    virtual Vector* VectorizeLower();
    virtual Vector* GetMainDiagonal(Vector* target);
    // A new inverse; null with error 15 (near singular) or 126 (not square).
    virtual nvMatrix* Inverse();
    virtual Vector* ExtractRow(int row);
    virtual void PlaceRow(nvMatrix* source, int row);
    // x := the solution of this A x = b.
    virtual void SolveSystem(nvMatrix& b, nvMatrix& x);
    virtual void PlaceSubMatrix(nvMatrix* source, int firstColumn, int firstRow);
    virtual nvMatrix* ExtractSubMatrix(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // The covariance analysis and eigenvalue views, made by the layers that
    // register MatrixViewAccess (matrix_window.h); null when none is
    // registered. Only a symmetric matrix has the eigenvalue view: the
    // default reports error 1324.
    virtual viewObject* ViewCovarianceAnalysis(const char* arguments, const char* options);
    virtual viewObject* ViewEigenDecomposition(const char* options);

    CellFormat cellFormat{-9};
};

class BaseMatrix : public nvMatrix {
public:
    // Room for extraBytes + elementCount doubles (the count counts when
    // positive); negative extra bytes are error 19.
    BaseMatrix(int64_t elementCount, uint16_t flagWord, int64_t extraBytes, int firstIndex);
    // Room for the bytes, none of them written: for a subclass that writes
    // its whole block itself.
    struct UnclearedBytes {
        int64_t classBytes;
    };
    explicit BaseMatrix(UnclearedBytes room);

    // 9 after error 10001: a BaseMatrix is never stored as such.
    virtual int GetRecordType();
    // Capacity in doubles.
    virtual int GetElementCount();
    virtual int64_t LinearIndex(int a, int b);
    // The column statistic of the code (column_statistics.h) of every column
    // into the target (one element per column, not resized; fewer: error 16)
    // or a new column Vector owned by the caller; null on error.
    virtual Vector* ColumnStatistic(int code, int rowOffset, Vector* target);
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
    // An unnamed copy by type (named when a name is given). The COPY
    // procedure of every object (nobject::Copy) stays callable beside it.
    nvMatrix* Copy(const char* name);
    using nobject::Copy;

    // The record of the class (rows, columns, 0, first index, element count,
    // flag word; then the element doubles), NA written as 1e-37.
    int Write(diskBuffer* stream, void* context) override;

    // --- the moment family (moment_family.cpp) ----------------------------------
    // One road for every statistic of a column, a vector or a series over a
    // sample. The accumulators write only the fields they compute into a
    // cleared record: the sums (count, sum, mean, variance, sums of squares,
    // standard deviation; AccumulateSums computes the same), then the higher
    // moments with the extremes, then the median. Series use the sample and
    // the offset (the value at t + offset, within the page and the
    // cross-section) and ignore the column; matrix objects use the column
    // and ignore both. noMissing is the caller's promise that no value is
    // NA; the page and cross-section checks are made all the same. A column
    // outside the object is error 33.
    virtual void AccumulateSums(SampleMoments& moments, const vsample* sample, int offset, int column,
                                bool noMissing) = 0;
    virtual void AccumulateMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                                   bool noMissing) = 0;
    virtual void AccumulateHigherMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                                         bool noMissing) = 0;
    virtual void AccumulateMedian(SampleMoments& moments, const vsample* sample, int offset, int column,
                                  bool noMissing) = 0;
    // Both NA, then the smallest and largest selected value when there is one.
    virtual void GetRange(double* minimum, double* maximum, const vsample* sample, int offset, int column,
                          bool noMissing) = 0;
    // The median, and the quantile of probability p by a plotting-position
    // method, of the non-NA values at positions[first .. first + count - 1]
    // of an index of element numbers (of the column for a matrix). Error 33
    // for a range outside the index or an index longer than the elements.
    virtual double IndexedMedian(const int* positions, int positionCount, int first, int count, int column) = 0;
    virtual double IndexedQuantile(double p, int method, const int* positions, int positionCount, int first,
                                   int count, int column) = 0;

    // --- statistics of every matrix type (matrix_object_operations.cpp) ----------
    double GetMax() override;
    double GetMin() override;
    double GetMean() override;
    double GetMedian() override;
    double CountValid() override;
    double GetStdev(int divisorKind) override;
    double GetSum() override;
    double GetSumSq() override;
    double GetVariance(int divisorKind) override;
    double GetQuantile(double p, int method) override;
    double GetSkewness() override;
    double GetKurtosis() override;
    double GetProduct() override;
    double GetGeometricMean() override;
    double GetCondition(int normType) override;
    double GetDeterminant() override;
    double GetNorm(int normType) override;
    // --- parts and views of every matrix type (matrix_object_parts.cpp) ---------
    nvMatrix* ScaleByVector(nvMatrix& v, double p, nvMatrix* target) override;
    Vector* ExtractColumn(int column) override;
    void PlaceColumn(nvMatrix* source, int column) override;
    Vector* Vectorize() override;
    Vector* VectorizeLower() override;
    Vector* GetMainDiagonal(Vector* target) override;
    Vector* ExtractRow(int row) override;
    void PlaceRow(nvMatrix* source, int row) override;
    void PlaceSubMatrix(nvMatrix* source, int firstColumn, int firstRow) override;
    nvMatrix* ExtractSubMatrix(int firstColumn, int firstRow, int lastColumn, int lastRow) override;
    viewObject* ViewCovarianceAnalysis(const char* arguments, const char* options) override;
    double GetRank(double tolerance) override;
    double GetTrace() override;
    TriangularMatrix* GetCovariance(const SampleSelection* sample, int divisorFlag) override;

    // --- comparisons and measures (element_comparisons.h) --------------------------
    // 1 when every element stands in the relation (0 =, 1 >, 2 >=, 3 <,
    // 4 <=) to x, or to the element at the same position of the other object
    // (other shape: error 127), else 0.
    int NoElementMatches(double x, int relation);
    int NoElementPairMatches(nvMatrix& other, int relation);
    double CountEqual(double x);
    // Over corresponding stored doubles; another shape or storage (a
    // symmetric with a full matrix) reports error 127 and gives NA.
    double MaxRelativeDifference(nvMatrix& other);
    void FindExtreme(int smallest, double* value, int* column, int* row);
    double MaxAbsElement();
    int IsIdentity();
    int IsSymmetric();
    double ThirdCrossMoment(int a, int b, int c);
    double FourthCrossMoment(int a, int b, int c, int d);
    // The target (resized to c x c) receives the covariances of the columns
    // with the columns lagged by |lag| rows.
    void LaggedCrossCovariance(Matrix& target, int lag);

    // --- element-wise functions (element_functions.h) ------------------------------
    // The function of the code applied to every stored double (mode set:
    // the element is the first argument); matrix parameters give their
    // k-th stored double and must match the shape (error 127, nothing
    // changed). The object is stamped as modified afterwards, unless an
    // error was pending on entry.
    void ApplyFunction0(int mode, int code);
    void ApplyFunction1(int mode, double x, int code);
    void ApplyFunction2(int mode, double x, double y, int code);
    void ApplyFunctionM(int mode, nvMatrix& m, int code);
    void ApplyFunctionM1(int mode, nvMatrix& m, double y, int code);
    void ApplyFunctionM2(int mode, nvMatrix& m, double y, double z, int code);
    void ApplyFunctionMN(int mode, nvMatrix& m, nvMatrix& n, int code);
    void ApplyFunctionMN1(int mode, nvMatrix& m, nvMatrix& n, double z, int code);
    // Code 711 only (else error 281, nothing changed, still stamped).
    void ApplyBetaIncDer(double x, double y, double z, int code);
    void ApplyBetaIncDerMMM(nvMatrix& m, nvMatrix& n, nvMatrix& o, int code);

    // --- window, views and procedures (matrix_window.h) ----------------------------
    // An object of one column its name (the plain name with the flag set),
    // others "C" and the column number from 1; a temporary.
    vstring& GetColumnLabel(int column, bool plainName) override;
    // The matrix class descriptor: the matrix view and procedure words.
    const ObjectClassInfo* GetClassInfo() const override;
    viewObject* MakeView(int viewCode, int flag) override;
    // The options reach the procedures as one text, the options separated
    // by commas.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // The covariance, principal-components and eigen views read their
    // options and arguments (MatrixViewTakesArguments).
    int ViewTakesArguments(int viewCode) const override;
};

class Matrix : public BaseMatrix {
public:
    // 0 x 0.
    Matrix();
    int IsSingular() override;
    nvMatrix* Inverse() override;
    void SolveSystem(nvMatrix& b, nvMatrix& x) override;
    // columns x rows zeros; beyond the size limit error 1769 and 1 x 1.
    Matrix(int columns, int rows, int firstIndex = 0, uint16_t flagWord = 0);
    // Same shape, first index and flag word as the source, then its elements.
    explicit Matrix(nvMatrix& source);
    static Matrix* ConstructNamed(const char* name, int columns, int rows, int renameFlag, int askFlag,
                                  int firstIndex, uint16_t flagWord);

    int GetTypeCode() const override { return kTypeMatrix; }
    int GetRecordType() override { return kRecordMatrix; }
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

    void AccumulateSums(SampleMoments& moments, const vsample* sample, int offset, int column,
                        bool noMissing) override;
    void AccumulateMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                           bool noMissing) override;
    void AccumulateHigherMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                                 bool noMissing) override;
    void AccumulateMedian(SampleMoments& moments, const vsample* sample, int offset, int column,
                          bool noMissing) override;
    void GetRange(double* minimum, double* maximum, const vsample* sample, int offset, int column,
                  bool noMissing) override;
    double IndexedMedian(const int* positions, int positionCount, int first, int count, int column) override;
    double IndexedQuantile(double p, int method, const int* positions, int positionCount, int first, int count,
                           int column) override;

    // --- column moments, correlation and solvers (matrix_object_operations.cpp) -----
    // Called one after the other on a cleared record: the moments, then the
    // count and median of the column's valid rows (sample_moments.h). A
    // column outside the object: error 119.
    virtual void ColumnMoments(SampleMoments& moments, int column);
    virtual void ColumnOrderStatistics(SampleMoments& moments, int column);
    // A new correlation matrix of the columns (owned by the caller), null on
    // error; the sample is not used.
    TriangularMatrix* GetCorrelation(const SampleSelection* sample);
    // x := argmin ||A x - b|| for this matrix A (overwritten) through the
    // singular value decomposition: b must have as many rows as A and x as
    // many rows as A has columns (else error 16, A unchanged); the first
    // column of each is used.
    void LeastSquaresSVD(nvMatrix& b, nvMatrix& x);
    // This square matrix := the inverse of the symmetric matrix of its lower
    // triangle, both triangles written (Cholesky, else the general inverse).
    void InvertSymmetricMatrixObject();
    // solution := S^-1 rhs, S the symmetric matrix of this square matrix's
    // lower triangle, by its Cholesky factor. rhs and solution hold at least
    // as many elements as this matrix has rows (else error 125).
    void CholeskySolve(nvMatrix& rhs, nvMatrix& solution);
    // This matrix (r x c, c >= r) and b (r elements) in place by elimination
    // with column pivoting; perm receives c entries, b element i then
    // solving for unknown perm[i]. 1, or 0 when a pivot is 0 (or, with error
    // 16, when c < r or b is too short).
    int SolveByColumnPivoting(nvMatrix& b, int* perm);

protected:
    // For subclasses that size themselves.
    struct NoBlock {};
    explicit Matrix(NoBlock);
    // Made with the block of a columns x rows matrix at once, so that
    // InitialiseSized of that shape keeps it rather than moving the header
    // into a second block; the block is left as the allocator gave it.
    struct BlockFor {
        int columns;
        int rows;
    };
    explicit Matrix(BlockFor shape);
    // With clearElements false the elements are left as the allocator gave
    // them, for a caller that writes every one of them next; the rest of
    // the block is cleared either way.
    void InitialiseSized(int columns, int rows, int firstIndex, uint16_t flagWord, bool clearElements = true);
};

class Vector : public Matrix {
public:
    Vector();
    // n rows of one column (columnFlag 1) or n columns of one row.
    Vector(int n, int firstIndex, int columnFlag);
    // The same with the elements left unwritten, for a caller that fills
    // every one of them at once (a series read from a file).
    struct Uncleared {};
    Vector(int n, int firstIndex, int columnFlag, Uncleared);
    explicit Vector(nvMatrix& source);
    static Vector* ConstructNamed(const char* name, int n, int renameFlag, int askFlag, int firstIndex,
                                  int columnFlag);

    int GetTypeCode() const override { return kTypeVector; }
    int GetValueTypeCode() const override { return 42; }
    int GetRecordType() override { return kRecordVector; }
    int64_t LinearIndex(int a, int b) override;
    double* ElementAt(int column, int row) override;
    bool CheckIndex(int column, int row, bool report) override;
    int Resize(int columns, int rows, double fill, bool keep) override;

    int IsColumnVector() const { return (GetFlagWord() & kRowVectorFlag) == 0; }
    void SetOrientation(int columnFlag);
    void MakeUnitVector(int n, int k);
    double Dot(nvMatrix& b);
    // Element index := the number the text reads as (one pair of enclosing
    // double quotes dropped; an expression such as 1/4 is evaluated). A text
    // that gives no number, or NA, leaves the element as it was and answers
    // 0 with no error left pending: text in a numeric column of a file is
    // skipped, not fatal. 1 when stored; 0 outside the vector.
    virtual int SetValueFromText(int index, const char* text);
    // Column (columnFlag set) or row index of the destination receives the
    // vector's elements.
    static void CopyToRowOrColumn(Matrix& destination, nvMatrix& vector, int index, bool columnFlag);

    // Over the whole vector: the column is ignored.
    double IndexedMedian(const int* positions, int positionCount, int first, int count, int column) override;
    double IndexedQuantile(double p, int method, const int* positions, int positionCount, int first, int count,
                           int column) override;
    // The q - 1 quantiles i / q (i = 1 .. q - 1) of the indexed values into
    // the output, resized to q - 1 when its length differs; q < 2 is error
    // 713. A user break between two quantiles ends the loop.
    void EqualStepQuantiles(Vector& output, int q, int method, const int* positions, int positionCount, int first,
                            int count);

    double GetStatisticByCode(int code, int rowOffset) override;
    // A new Scalar holding the covariance (divisor n with the divisor flag
    // set, else n - 1) or, with the correlation flag, the correlation of the
    // two vectors (errors 16 and 227); null on error. The two further values
    // and the sample are for series: vectors ignore them.
    virtual Scalar* CovarianceWith(nvMatrix& other, int firstIgnored, int secondIgnored,
                                   const SampleSelection* sample, int correlationFlag, int divisorFlag);
};

class coefficient : public Vector {
public:
    explicit coefficient(int n = 0);
    explicit coefficient(nvMatrix& source) : Vector(source) {}
    // Leaves its page and tells its dependents while it is still a
    // coefficient vector, so that their placeholders keep its type.
    ~coefficient() override { DropDependencies(); }
    static coefficient* ConstructNamed(const char* name, int n, int renameFlag, int askFlag);
    int GetTypeCode() const override { return kTypeCoef; }
    int GetRecordType() override { return kRecordCoef; }
};

class TriangularMatrix : public BaseMatrix {
public:
    // Order n zeros; a negative order or one beyond the limit is error 1769
    // and order 1.
    explicit TriangularMatrix(int n = 0);
    // Through its full square form; 1 when that cannot be made.
    int IsSingular() override;
    nvMatrix* Inverse() override;
    void SolveSystem(nvMatrix& b, nvMatrix& x) override;
    viewObject* ViewEigenDecomposition(const char* options) override;
    // Order = the source's row count, then its elements.
    explicit TriangularMatrix(nvMatrix& source);

    int GetTypeCode() const override { return kTypeSym; }
    int GetRecordType() override { return kRecordSym; }
    int GetElementCount() override;
    int64_t LinearIndex(int a, int b) override;
    double* ElementAt(int column, int row) override;
    double** BuildPointerTable(int shift) override;
    bool CheckIndex(int column, int row, bool report) override;
    int Resize(int columns, int rows, double fill, bool keep) override;
    void FillFromList(const char* values, const char* options) override;
    // Symmetric matrices go through their full form.
    void ImportExport(int direction, const char* options, const char* arguments) override;

    // The moment family through the full square form (nothing, or NA, when
    // it cannot be made).
    void AccumulateSums(SampleMoments& moments, const vsample* sample, int offset, int column,
                        bool noMissing) override;
    void AccumulateMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                           bool noMissing) override;
    void AccumulateHigherMoments(SampleMoments& moments, const vsample* sample, int offset, int column,
                                 bool noMissing) override;
    void AccumulateMedian(SampleMoments& moments, const vsample* sample, int offset, int column,
                          bool noMissing) override;
    void GetRange(double* minimum, double* maximum, const vsample* sample, int offset, int column,
                  bool noMissing) override;
    double IndexedMedian(const int* positions, int positionCount, int first, int count, int column) override;
    double IndexedQuantile(double p, int method, const int* positions, int positionCount, int first, int count,
                           int column) override;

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
    void MomentsOfGroup(nobject* group, const SampleSelection& sample);
    void WeightedMomentsOfGroup(nobject* data, const SampleSelection& sample, nobject* weights, int firstMember);

    // --- determinants and decompositions (matrix_object_operations.cpp) ------------
    // The determinant computed in the caller's work matrix, which is resized
    // to the order and receives a copy of this matrix (then overwritten).
    double GetDeterminantWithWork(TriangularMatrix& work);
    // The target (resized to the order, NA first) := the Moore-Penrose
    // inverse; left NA when naFlag is set and this matrix holds a missing
    // value. The target may be this matrix.
    void PseudoInverse(TriangularMatrix& target, double tolerance, int naFlag);
    // The target (n x n, zero first): column i the eigenvector of the i-th
    // largest eigenvalue times its square root (its reciprocal root with the
    // inverse flag) for the eigenvalues at least n lambda_1 tolerance. The
    // number of columns set; -1 while an error is pending; the error code
    // when the decomposition fails.
    int EigenRootFactor(Matrix& target, int inverse, double tolerance);
};

// An unnamed copy of the same class (symmetric, matrix, vector,
// coefficient; any other type as a Matrix), outside any page and owned by
// the caller. Check the error channel: the allocator may have failed.
nvMatrix* CloneByType(nvMatrix& source);

// A matrix object with a scalar: * + - / over the elements, into C or a new
// object.
nvMatrix* MatrixScalarOp(nvMatrix* a, double s, nvMatrix* c, char op);
// Element-wise 1/x, NA where x is NA or 0.
nvMatrix* Reciprocal(nvMatrix* a, nvMatrix* c);

// The number a text from a file or a typed cell stands for: one pair of
// enclosing double quotes dropped, then evaluated as a numeric expression.
// NA when it gives none; the evaluation's error is cleared, so nothing is
// left pending (an error pending before the call is kept and gives NA).
double NumberFromForeignText(const char* text);

// Reads a record of type 12 to 15 written by BaseMatrix::Write: a new
// object, or null with error 502 when the record is short or malformed.
BaseMatrix* ReadMatrixRecord(int recordType, const unsigned char* bytes, size_t n);
