// The views of the dense core: strided vectors of doubles, integers and
// bytes, bit sets, column-major matrices, packed symmetric matrices and
// symmetric band matrices lying in reference-counted blocks.
//
// Views are values: copying one shares its block and adds a reference, and
// sub-views, slices and results never copy elements unless an operation
// says so. Writing through any view of a block is seen through all of them.
// A view over memory owned elsewhere holds the shared empty block and owns
// nothing; that memory must outlive it. Operations trust their callers:
// shapes conform, positions lie inside the views. When storage cannot be had
// the view is left empty (shared empty block, no elements) with the error
// pending, and callers test the error before touching elements.
#pragma once

#include <cstddef>
#include <cstdint>

#include "matrix/dense/storage.h"

class RndGen;
class diskBuffer;
class IntVector;
class ByteVector;
class ObservationData;
class ObservationSample;
class PackedSymMatrix;

// A range of positions first, first + step, ..., last. Not a view.
struct IndexRange {
    int first = 0;
    int last = -1;
    int step = 1;

    IndexRange() = default;
    IndexRange(int firstPosition, int lastPosition) : first(firstPosition), last(lastPosition) {}
    IndexRange(int firstPosition, int lastPosition, int stepSize)
        : first(firstPosition), last(lastPosition), step(stepSize) {}
    int Count() const { return step == 1 ? last - first + 1 : (last - first) / step + 1; }
};

class RealVector {
public:
    BlockReference block;
    double* data = nullptr;
    int stride = 1;
    int length = 0;

    double& operator[](int k) const { return data[static_cast<ptrdiff_t>(k) * stride]; }

    // n doubles, stride 1, elements undefined; false with the error pending.
    bool Allocate(int64_t n, IAllocator* allocator = nullptr);
    void ShareView(const RealVector& source) { *this = source; }
    // A new block keeping the first min(old, n) elements (stride 1 only).
    bool Resize(int64_t n, IAllocator* allocator = nullptr);
    // Nothing when n is the length; else a new block of n, contents undefined.
    bool ResizeDiscard(int64_t n, IAllocator* allocator = nullptr);
    // A stride-1 copy from the default allocator.
    RealVector Clone() const;
    RealVector Slice(const IndexRange& range) const;

    void Fill(double value);
    void CopyFrom(const RealVector& x);
    void Scale(double x);
    // One division, then a scaling by the reciprocal.
    void DivideBy(double x);
    void Add(const RealVector& x);
    void Subtract(const RealVector& x);
    void MultiplyElements(const RealVector& x);
    double Sum() const;
    static double Dot(const RealVector& x, const RealVector& y);
    double SumOfSquares() const;
    // 0-based position of the largest element, the first of ties.
    int ArgMax() const;
    double MaxElement() const;
    // Missing by the exponent test: NaN or an infinity.
    bool HasNA() const;
    // A NaN proper (infinities do not count).
    bool HasNaN() const;
    // Every element missing; true for length 0.
    bool AllNA() const;
    bool HasNAAt(const IntVector& idx) const;
    // out[k] = ints[k] for k below the length of ints.
    static void FromInts(RealVector& out, const IntVector& ints);
    void DivideByInts(const IntVector& ints);
    // Draws of the generator, or of the current generator when it is null.
    void FillUniform(RndGen* generator);
    // New element i = old element perm[i] (stride 1).
    void Permute(IntVector& perm);

    // Stores the view as a dense-array record (type 63) through the record
    // writer: the writer's result, 0 with an error pending. ReadRecord sizes
    // the view from the record and fills it: false with error 500 for a
    // record of another kind, error 47 when the record is shorter than its
    // elements; the view is untouched then.
    int WriteRecord(diskBuffer* stream) const;
    bool ReadRecord(diskBuffer* stream);
};

// y = y + alpha x.
void AxpyVector(RealVector& y, const RealVector& x, double alpha);

class IntVector {
public:
    BlockReference block;
    int* data = nullptr;
    int stride = 1;
    int length = 0;

    int& operator[](int k) const { return data[static_cast<ptrdiff_t>(k) * stride]; }

    bool Allocate(int64_t n, IAllocator* allocator = nullptr);
    // A view over n integers owned elsewhere.
    static IntVector Wrap(int* pointer, int n);
    bool Resize(int64_t n, IAllocator* allocator = nullptr);
    bool ResizeDiscard(int64_t n, IAllocator* allocator = nullptr);
    IntVector Clone() const;
    // A new vector holding first, first + step, ... (count elements).
    static IntVector FromRange(const IndexRange& range, IAllocator* allocator = nullptr);
    // Element k = first + k x step for every k below the length.
    void FillRange(const IndexRange& range);
    IntVector Slice(const IndexRange& range) const;

    // Stores the view as a dense-array record (type 63) through the record
    // writer: the writer's result, 0 with an error pending. ReadRecord sizes
    // the view from the record and fills it: false with error 500 for a
    // record of another kind, error 47 when the record is shorter than its
    // elements; the view is untouched then.
    int WriteRecord(diskBuffer* stream) const;
    bool ReadRecord(diskBuffer* stream);

    // ---- observation lists (observation_selection.cpp, key_sort.cpp, sparse_rows.cpp) ----
    // The observations included in the sample (none: the current sample for
    // a page-bound object, else all of the object's rows), restricted to
    // cross-section section when it is not negative. Empty with error 1769
    // for more than 536,870,911.
    static IntVector FromSample(ObservationData* object, const ObservationSample* sample, int section,
                                IAllocator* allocator = nullptr);
    // idx reordered so that v[idx[k]] ascends (bit 0 of flags: descends).
    static void SortByValues(IntVector& idx, const RealVector& v, int flags);
    // The integers of v sorted within each group; a group ends at a
    // non-zero break byte.
    static void SortWithinGroups(IntVector& v, const ByteVector& breaks, int flags);
    // out[i] = source[idx[i]].
    static void GatherFrom(IntVector& out, const IntVector& source, const IntVector& idx);
    // out[idx[k]] = first + k step (inverse positions).
    static void ScatterRange(IntVector& out, const IntVector& idx, const IndexRange& range);
};

class ByteVector {
public:
    BlockReference block;
    unsigned char* data = nullptr;
    int stride = 1;
    int length = 0;

    unsigned char& operator[](int k) const { return data[static_cast<ptrdiff_t>(k) * stride]; }
    bool Allocate(int64_t n, IAllocator* allocator = nullptr);
};

// One bit of a BitVector.
class BitReference {
public:
    BitReference(uint32_t* wordsOf, uint32_t bitNumber) : words(wordsOf), bit(bitNumber) {}
    operator bool() const { return (words[bit / 32] >> (bit % 32)) & 1u; }
    void Assign(bool value) {
        if (value) words[bit / 32] |= uint32_t{1} << (bit % 32);
        else words[bit / 32] &= ~(uint32_t{1} << (bit % 32));
    }
    BitReference& operator=(bool value) {
        Assign(value);
        return *this;
    }

    uint32_t* words;
    uint32_t bit;
};

class BitVector {
public:
    BlockReference block;
    uint32_t* words = nullptr;
    uint32_t bitCount = 0;

    // ceil(bits / 32) words, the bits undefined.
    bool Allocate(uint32_t bits, IAllocator* allocator = nullptr);
    BitReference operator[](uint32_t k) const { return BitReference(words, k); }
    void ClearAll();
    uint32_t WordCount() const { return (bitCount + 31) / 32; }
    // A new vector of the same bit count with every bit inverted.
    BitVector Complement() const;
    // A new vector of v's length, bit i set when v_i == value (so a NaN
    // value sets no bit).
    static BitVector FromEqualElements(const RealVector& v, double value);

    // ---- bit sets of observations (observation_selection.cpp) ----
    void SetIndices(const IntVector& list);
    void ClearIndices(const IntVector& list);
    void Fill(bool value);
    // Set bits (flag set) or clear bits among the first bitCount.
    uint32_t CountBits(bool set) const;
    bool Any() const;
    // Positions of the set (clear) bits, ascending, into out's memory; out's
    // length is not changed.
    int ListBits(IntVector& out, bool set) const;
    // Adds one to the binary counter whose digits are the mask's set bits.
    void NextSubset(const BitVector& mask);
};

// ceil(n / 32).
int BitWordCount(int n);

class RealMatrix {
public:
    BlockReference block;
    double* data = nullptr;
    int rows = 0;
    int ld = 0;
    int columns = 0;

    double& operator()(int i, int j) const { return data[i + static_cast<ptrdiff_t>(j) * ld]; }

    // rows x columns doubles, leading dimension = rows, elements undefined.
    bool Allocate(int64_t rowCount, int64_t columnCount, IAllocator* allocator = nullptr);
    RealMatrix Clone() const;
    static RealMatrix TransposeOf(const RealMatrix& matrix);
    // New shape; the block is kept when the byte size is unchanged, else a
    // new one is taken and the contents are not kept.
    bool Reshape(int64_t rowCount, int64_t columnCount, IAllocator* allocator = nullptr);
    // New shape keeping every element inside both the old and the new shape.
    bool Resize(int64_t rowCount, int64_t columnCount, IAllocator* allocator = nullptr);
    void ShareView(const RealMatrix& source) { *this = source; }

    static RealMatrix FromVector(const RealVector& vector, int rowCount, int columnCount);
    // vec(A): every element as one stride-1 vector over the same block; the
    // leading dimension must equal the row count.
    RealVector AsVector() const;
    RealVector Column(int j) const;
    RealVector Row(int i) const;
    // k >= 0: the diagonal from (0, k); k < 0: the one from (-k, 0).
    RealVector Diagonal(int k) const;
    RealVector ColumnSegment(const IndexRange& rowRange, int j) const;
    RealVector RowSegment(int i, const IndexRange& columnRange) const;
    RealMatrix ColumnSlice(const IndexRange& columnRange) const;
    RealMatrix RowSlice(const IndexRange& rowRange) const;
    RealMatrix SubMatrix(const IndexRange& rowRange, const IndexRange& columnRange) const;

    void Fill(double value);
    void CopyFrom(const RealMatrix& b);
    void Add(const RealMatrix& b);
    // Column j times w[j]^p.
    void ScaleColumnsByPower(const RealVector& w, double p);
    // y = alpha A x + beta y; y = alpha A' x + beta y; C = alpha A B + beta C.
    static void MultiplyVector(RealVector& y, const RealMatrix& a, const RealVector& x, double alpha, double beta);
    static void MultiplyVectorTransposed(RealVector& y, const RealMatrix& a, const RealVector& x, double alpha,
                                         double beta);
    static void Multiply(RealMatrix& c, const RealMatrix& a, const RealMatrix& b, double alpha, double beta);
    // Columns one after another into rows x columns contiguous doubles.
    void CopyToArray(double* destination) const;
    bool HasNA() const;
    // Draws down each column in turn, from the generator or, when it is
    // null, from the current generator.
    void FillUniform(RndGen* generator);
    void FillNormal(RndGen* generator);
    // Replaces the matrix (square or tall) by the orthogonal factor of a
    // matrix of uniform draws; no sign correction.
    void FillRandomOrthogonal(RndGen* generator);
    void ReverseColumns();
    // Columns 0 .. last - shift move to shift .. last.
    void ShiftColumnsRight(int last, int shift);
    // Columns first + shift .. columns - 1 move to first .. columns - 1 - shift.
    void ShiftColumnsLeft(int first, int shift);
    // Column i receives old column perm[i] (perm 0-based, restored after).
    void PermuteColumns(IntVector& perm);
    // out = alpha (A (x) B) + beta out.
    static void KroneckerProduct(RealMatrix& out, const RealMatrix& a, const RealMatrix& b, double alpha,
                                 double beta);
    // The off-diagonal element of largest absolute value (first of ties,
    // column by column); both -1 when there is none.
    void MaxAbsOffDiagonal(int* rowOut, int* columnOut) const;
    double FrobeniusNorm() const;
    // The matrix (ld = rows) becomes its transpose in the same storage; the
    // bit vector marks moved positions (any size; cleared first).
    void TransposeInPlace(BitVector& workBits);
    // TransposeInPlace with its marks taken from the temporary stack.
    void Transpose();
    // In place: X := alpha X B (B n x n); X := alpha B X and X := alpha B'X
    // (B m x m); X := X L'^-1 and X := X A^-1 for the packed factor L of A.
    void MultiplyRight(const RealMatrix& b, double alpha);
    void MultiplyLeft(const RealMatrix& b, double alpha);
    void MultiplyLeftTransposed(const RealMatrix& b, double alpha);
    void SolveRightCholeskyTransposed(const PackedSymMatrix& l);
    void SolveRightSymmetric(const PackedSymMatrix& l);
    // The lower triangle of the block at (r, c) := x S; a block wholly below
    // the diagonal gets the mirror in its upper triangle too.
    void SetScaledSymBlock(int r, int c, const PackedSymMatrix& s, double x);
    void AddScaledSymBlock(int r, int c, const PackedSymMatrix& s, double x);

    // Stores the view as a dense-array record (type 63) through the record
    // writer: the writer's result, 0 with an error pending. ReadRecord sizes
    // the view from the record and fills it: false with error 500 for a
    // record of another kind, error 47 when the record is shorter than its
    // elements; the view is untouched then.
    int WriteRecord(diskBuffer* stream) const;
    bool ReadRecord(diskBuffer* stream);

    // ---- gathers (sparse_rows.cpp) ----
    // Column i of out := rows first, first + step, ... of column idx[i] of source.
    static void GatherColumns(RealMatrix& out, const RealMatrix& source, const IndexRange& rows,
                              const IntVector& idx);
    // out(k, i) = source(rowIdx[k], colIdx[i]).
    static void GatherBlock(RealMatrix& out, const RealMatrix& source, const IntVector& rowIdx,
                            const IntVector& colIdx);
};

// trace(A B) = sum over i of (row i of A) . (column i of B).
double MatrixInnerProduct(const RealMatrix& a, const RealMatrix& b);

class IntMatrix {
public:
    BlockReference block;
    int* data = nullptr;
    int rows = 0;
    int ld = 0;
    int columns = 0;

    int& operator()(int i, int j) const { return data[i + static_cast<ptrdiff_t>(j) * ld]; }

    bool Allocate(int64_t rowCount, int64_t columnCount, IAllocator* allocator = nullptr);
    bool Resize(int64_t rowCount, int64_t columnCount, IAllocator* allocator = nullptr);
    void Fill(int value);
};

// The lower triangle by columns: element (i, j), i >= j, at
// j n - j(j + 1)/2 + i; (j, i) is the same element.
class PackedSymMatrix {
public:
    BlockReference block;
    double* data = nullptr;
    int order = 0;

    static ptrdiff_t Index(int n, int i, int j) {
        return static_cast<ptrdiff_t>(j) * n - static_cast<ptrdiff_t>(j) * (j + 1) / 2 + i;
    }
    // Element (i, j) with i >= j.
    double* At(int i, int j) const { return data + Index(order, i, j); }
    // Element (i, j) in either triangle.
    double& operator()(int i, int j) const { return i >= j ? *At(i, j) : *At(j, i); }
    int64_t ElementCount() const { return static_cast<int64_t>(order) * (order + 1) / 2; }

    bool Allocate(int64_t n, IAllocator* allocator = nullptr);
    PackedSymMatrix Clone() const;
    bool ResizeDiscard(int64_t n, IAllocator* allocator = nullptr);
    // New order n keeping (i, j) with i < min(old, n), j < min(old, keep, n).
    bool Resize(int64_t n, int64_t keep, IAllocator* allocator = nullptr);
    // The diagonal and everything below it in column j.
    RealVector LowerColumn(int j) const;
    RealVector ColumnRange(const IndexRange& range, int j) const;
    PackedSymMatrix TrailingBlock(int a) const;
    PackedSymMatrix WithOrder(int m) const;
    static PackedSymMatrix FromVector(const RealVector& vector, int n);
    // All n(n + 1)/2 elements as one stride-1 vector.
    RealVector AsVector() const;

    // ---- whole-matrix operations ----
    void Fill(double value);
    void CopyFrom(const PackedSymMatrix& b);
    void Scale(double x);
    void DivideBy(double x);
    void Add(const PackedSymMatrix& b);
    // Over the stored elements: p + x, p - x, P - Q.
    void AddScalar(double x);
    void SubtractScalar(double x);
    void SubtractPacked(const PackedSymMatrix& q);
    static void Axpy(PackedSymMatrix& out, const PackedSymMatrix& b, double alpha);
    bool HasNA() const;
    // A = A + alpha x x'.
    void RankOneUpdate(const RealVector& x, double alpha);
    // y = alpha A x + beta y.
    static void MultiplyVector(RealVector& y, const PackedSymMatrix& a, const RealVector& x, double alpha,
                               double beta);
    // Lower triangle of C = alpha X'Y + beta C.
    static void CrossProductUpdate(PackedSymMatrix& c, const RealMatrix& x, const RealMatrix& y, double alpha,
                                   double beta);
    void RowSums(RealVector& out) const;
    // First position p >= a with the smallest diagonal element.
    int MinDiagonalFrom(int a) const;
    // The one-norm (equal to the infinity norm).
    double Norm1() const;

    // ---- variables (row and column together) ----
    void SwapVariables(int i, int j);
    // New variable i = old variable perm[i]; perm is restored.
    void PermuteSymmetric(IntVector& perm);
    static void SelectVariables(PackedSymMatrix& out, const PackedSymMatrix& a, const IntVector& idx);
    void SetVariable(int a, double value);
    void SetVariableFromVector(int a, const RealVector& v);
    // out[k] = beta out[k] + A(a, k).
    void GetVariable(int a, RealVector& out, double beta) const;
    // P A P' for the permutation that takes variable from to position to and
    // shifts the variables between them one place towards from.
    void MoveVariable(int from, int to);
    // With B the trailing k x k block and T_j the trailing part of column j:
    // for d = 0 .. a - 1, A(j, d) += T_j' B T_d for j in d .. a - 1 and
    // A(j, d) -= T_j' T_d for j in a .. n - k - 1, then T_d := -B T_d.
    void EliminateTrailingBlock(int a, int k);
    // Sweeps every variable of the range (reverse: back out), with the
    // optional right-hand side and residual sum of squares; 0, or the
    // 1-based position of the first zero pivot, where the loop stopped.
    int SweepRange(const IndexRange& range, bool reverse, RealVector* y, double* rss);
    // Sweeps each variable whose diagonal keeps more than tolerance of its
    // value on entry. A failing one ends the loop with its 1-based position
    // unless keepGoing is set; then its row and column become 0 and it is
    // counted. Returns that count (0 when every variable was swept).
    int SweepRangeWithTolerance(const IndexRange& range, bool keepGoing, double tolerance);
    // A := L'^-1 A L^-1 and A := L^-1 A L'^-1 for a packed lower factor L.
    void TransformByInverseFactorT(const PackedSymMatrix& l);
    void TransformByInverseFactor(const PackedSymMatrix& l);

    // ---- diagonals: offset a <= 0 starts at (-a, 0) and has n + a elements ----
    void GetDiagonal(int a, RealVector& out) const;
    void SetDiagonal(int a, const RealVector& v);
    void FillDiagonal(int a, double value);
    void ScaleDiagonal(int a, double x);
    void ShiftDiagonal(int a, double x);
    void AddToDiagonal(int a, const RealVector& v, double x);

    // ---- blocks ----
    void SetScaledRectBlock(int r, int c, const RealMatrix& m, double x);
    void SetScaledBlock(int r, int c, const PackedSymMatrix& s, double x);
    void GetBlock(int r, int c, PackedSymMatrix& out) const;
    void GetLowerBlock(RealMatrix& out) const;
    void CompactLeading(int m);
    void ExpandLeading(int m);
    void FillBelowLeading(int m, double value);

    // ---- factor steps ----
    // The leading m x m block holds a Cholesky factor: it becomes the inverse
    // of the block it factors, and everything outside it becomes 0.
    void InvertLeading(int m);
    // InvertLeading, then the pivoting exchanges undone in reverse order.
    void InvertLeadingUnpivot(const IntVector& perm, int m);
    // d[i] = 1/sqrt|A(i, i)| for a finite non-zero diagonal, else 1; the
    // smallest and largest |A(i, i)|.
    static void EquilibrationScales(double* minOut, double* maxOut, RealVector& d, const PackedSymMatrix& a);

    // Stores the view as a dense-array record (type 63) through the record
    // writer: the writer's result, 0 with an error pending. ReadRecord sizes
    // the view from the record and fills it: false with error 500 for a
    // record of another kind, error 47 when the record is shorter than its
    // elements; the view is untouched then.
    int WriteRecord(diskBuffer* stream) const;
    bool ReadRecord(diskBuffer* stream);
};

// trace(A B) of two symmetric matrices.
double PackedSymTraceOfProduct(const PackedSymMatrix& a, const PackedSymMatrix& b);
// out (order p q) = x (A (x) B).
void PackedKroneckerProduct(PackedSymMatrix& out, const PackedSymMatrix& a, const PackedSymMatrix& b, double x);

// A symmetric band matrix in lower band storage: element (i, j), i >= j,
// i - j <= k, at data[(i - j) + j (k + 1)].
class SymBandMatrix {
public:
    BlockReference block;
    double* data = nullptr;
    int order = 0;
    int bandwidth = 0;

    double& operator()(int i, int j) const {
        return data[(i - j) + static_cast<ptrdiff_t>(j) * (bandwidth + 1)];
    }
    bool Allocate(int64_t n, int64_t k, IAllocator* allocator = nullptr);
    double Norm1() const;
};
