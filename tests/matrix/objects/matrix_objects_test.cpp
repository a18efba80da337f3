// Matrix objects: sizes and limits, shape changes, filling, element access,
// pointer tables, views for the dense core and stored records.
#include "matrix/objects/matrix_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/objects/matrix_import_export.h"
#include "matrix/objects/matrix_views.h"
#include "tests/matrix/objects/matrix_test_support.h"
#include "support/memory_record.h"

namespace {

// Clears the error before and after each test. The error code lives outside the matrix objects, so
// a code left by one test would otherwise show up in a later one that expects 0.
class MatrixObjects : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(MatrixObjects, ClassesAndCodes) {
    // The constructor takes columns first and then rows, so this is 2 columns of 3 rows.
    // MakeMatrix, used further down, takes rows first.
    Matrix m(2, 3);
    Vector v(4, 0, 1);
    coefficient c(5);
    TriangularMatrix s(3);
    EXPECT_EQ(m.GetTypeCode(), 41);
    EXPECT_EQ(m.GetRecordType(), 13);
    EXPECT_EQ(v.GetTypeCode(), 42);
    EXPECT_EQ(v.GetRecordType(), 14);
    EXPECT_EQ(v.GetValueTypeCode(), 42);
    EXPECT_EQ(c.GetTypeCode(), 43);
    EXPECT_EQ(c.GetRecordType(), 12);
    EXPECT_EQ(s.GetTypeCode(), 40);
    EXPECT_EQ(s.GetRecordType(), 15);
    EXPECT_EQ(m.GetColumnCount(), 2);
    EXPECT_EQ(m.GetRowCount(), 3);
    EXPECT_EQ(m.GetLength(), 6);
    EXPECT_EQ(c.GetRowCount(), 5);
    EXPECT_EQ(c.GetColumnCount(), 1);
    // One triangle is stored: order 3 needs 3 x 4 / 2 = 6 doubles, not 9.
    EXPECT_EQ(s.GetLength(), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m.Data()[k], 0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(MatrixObjects, RowAndColumnVectors) {
    Vector column(3, 0, 1);
    Vector row(3, 0, 0);
    EXPECT_TRUE(column.IsColumnVector());
    EXPECT_FALSE(row.IsColumnVector());
    EXPECT_EQ(row.GetColumnCount(), 3);
    EXPECT_EQ(row.GetRowCount(), 1);
    // Bit 0 of the flag word is set for a row vector. The word is written into stored records, so
    // the bit cannot change its meaning without changing how records read.
    EXPECT_EQ(row.GetFlagWord() & 1, 1);
}

TEST_F(MatrixObjects, SizeLimits) {
    // 50,000 x 50,000 doubles take 20,000,000,000 bytes. The constructor reports this through the
    // error code and leaves a 1 x 1 object that can still be asked for its shape.
    Matrix huge(50000, 50000);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_EQ(huge.GetColumnCount(), 1);
    EXPECT_EQ(huge.GetRowCount(), 1);
    EXPECT_EQ(huge.GetLength(), 1);
    ClearError();

    // 30,000 x 30,001 / 2 x 8 = 3,600,120,000 bytes, over the limit of 2,147,483,392.
    TriangularMatrix big(30000);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_EQ(big.Order(), 1);
    ClearError();

    // Sides near the largest int, whose byte counts pass 64 bits.
    TriangularMatrix widest(2147483647);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_EQ(widest.Order(), 1);
    ClearError();
    // The side squared times 8 is close to 2^65. A size wrapped to a signed 64-bit number would be
    // negative and slip under the limit, so the check has to hold without relying on that product.
    Matrix square(2147483647, 2147483647);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_EQ(square.GetLength(), 1);
    ClearError();

    Matrix m(2, 2);
    m.Data()[3] = 7;
    // A refused Resize returns 0 and has to fail before it touches the object: the old shape and
    // the last element are checked afterwards.
    EXPECT_EQ(m.Resize(50000, 50000, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    EXPECT_EQ(m.GetColumnCount(), 2);
    EXPECT_EQ(m.Data()[3], 7);
    ClearError();

    // The element limit stays c r 8 + c 4 <= 0x7FFFFF00 bytes: one column of
    // 268,435,423 rows is allowed, one more row is not.
    Matrix edge(0, 0);
    // 268,435,424 x 8 is exactly 0x7FFFFF00, and the 4 bytes counted for the one column push it
    // over. One row fewer gives 2,147,483,388 and fits, but running that case would need about 2
    // GB.
    EXPECT_EQ(edge.Resize(1, 268435424, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    ClearError();
}

TEST_F(MatrixObjects, CapacityCountsEightBytesOfTableAColumn) {
    Matrix m(3, 2);
    EXPECT_EQ(m.GetElementCount(), 6);
    // Three columns of two rows take 48 bytes of elements, and three 8-byte pointers take 24 more.
    // Room for 4 bytes a column, as the size limit counts, would let the table run past the block.
    double** table = m.GetDataPointers(0);
    ASSERT_NE(table, nullptr);
    // The table lies behind the elements and inside the block.
    const char* blockEnd = static_cast<const char*>(m.DataBlock()) + m.DataBlockSize();
    EXPECT_LE(reinterpret_cast<const char*>(table + 3), blockEnd);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(table[j], m.Data() + 2 * j);
}

TEST_F(MatrixObjects, PointerTableShiftAndCache) {
    Matrix m(2, 4, 1);  // first index 1
    double** cached = m.GetDataPointers(0);
    // Column pointers are moved back by the first index, so that rows can be counted from 1:
    // cached[1][1] is Data()[4], the top of the second column. The column index still starts at 0.
    EXPECT_EQ(cached[1], m.Data() - 1 + 4);
    EXPECT_EQ(m.GetDataPointers(0), cached);
    // The argument is added to the shift for the first index: -1 + 2 = +1. The earlier pointer
    // cached must not be used as the plain table after this call.
    double** shifted = m.BuildPointerTable(2);
    EXPECT_EQ(shifted[0], m.Data() + 1);
    // The shifted build overwrote the one table: the next plain request
    // builds it again.
    double** rebuilt = m.GetDataPointers(0);
    EXPECT_EQ(rebuilt[0], m.Data() - 1);
}

TEST_F(MatrixObjects, ResizeKeepsOverlapOrFills) {
    std::unique_ptr<Matrix> m(MakeMatrix(3, 2, {1, 2, 3, 4, 5, 6}));
    // The arguments are columns, rows, fill value and a keep flag. What is kept is the overlap by
    // row and column, not by position in memory: 5 and 6 go with the third row, column 1 moves
    // from offset 3 to offset 2, and the two new columns get -1.
    ASSERT_EQ(m->Resize(4, 2, -1, true), 1);
    EXPECT_EQ(m->GetRowCount(), 2);
    EXPECT_EQ(m->GetColumnCount(), 4);
    ExpectElements(*m, {1, 3, 2, 4, -1, -1, -1, -1});

    // With the same shape and the keep flag set there is nothing to fill, so no 9 appears. Without
    // the flag all elements are refilled, although the shape has not changed.
    ASSERT_EQ(m->Resize(4, 2, 9, true), 1);
    ExpectElements(*m, {1, 3, 2, 4, -1, -1, -1, -1});
    ASSERT_EQ(m->Resize(4, 2, 9, false), 1);
    ExpectElements(*m, {9, 9, 9, 9, 9, 9, 9, 9});

    // Zero rows is an error for Resize, not a way to make an empty matrix.
    EXPECT_EQ(m->Resize(4, 0, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorNonPositive);
    EXPECT_EQ(m->GetRowCount(), 2);
}

// A column vector that reports itself as a series. The overrides take effect once the Vector
// constructor has finished, so the object gets its n rows as a plain vector does and is protected
// from then on.
class TestSeries : public Vector {
public:
    explicit TestSeries(int n) : Vector(n, 0, 1) {}
    int GetTypeCode() const override { return kTypeSeries; }
    int IsSeries() const override { return 1; }
};

TEST_F(MatrixObjects, SeriesCannotBeResized) {
    TestSeries series(4);
    EXPECT_EQ(series.Resize(1, 5, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorProtected);
    EXPECT_EQ(series.GetRowCount(), 4);
}

TEST_F(MatrixObjects, WithoutAPageANamedObjectOnlyCarriesItsName) {
    std::unique_ptr<Matrix> m(Matrix::ConstructNamed("M", 2, 3, 1, 1, 0, 0));
    EXPECT_STREQ(m->GetNameChars(), "M");
    m->ClearName();
}

TEST_F(MatrixObjects, VectorResizeOrientation) {
    Vector v(3, 0, 1);
    // One of the two sides has to be 1, so 3 columns of 2 rows are refused.
    EXPECT_EQ(v.Resize(3, 2, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorOneDimensional);
    ClearError();
    // The orientation follows the new shape: 5 columns of 1 row turn the column vector into a row,
    // and 1 column of 2 rows turns it back.
    ASSERT_EQ(v.Resize(5, 1, 0, false), 1);
    EXPECT_FALSE(v.IsColumnVector());
    EXPECT_EQ(v.GetLength(), 5);
    ASSERT_EQ(v.Resize(1, 2, 0, false), 1);
    EXPECT_TRUE(v.IsColumnVector());
}

TEST_F(MatrixObjects, ReplaceValueTellsNAFromNumbers) {
    std::unique_ptr<Matrix> m(MakeMatrix(1, 4, {0, NA, 2, 0}));
    // Both directions matter: replacing NA must leave the zeros alone, and replacing 0 further
    // down must leave NA alone.
    m->ReplaceValue(NA, 5);
    ExpectElements(*m, {0, 5, 2, 0});
    std::unique_ptr<Matrix> n(MakeMatrix(1, 3, {0, NA, 1}));
    n->ReplaceValue(0, 7);
    ExpectElements(*n, {7, NA, 1});
}

TEST_F(MatrixObjects, IdentityAndUnitVectors) {
    Matrix m;
    m.SetIdentity(3);
    ExpectElements(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    m.SetIdentity(0);
    EXPECT_EQ(ErrorCode(), kErrorNonPositive);
    ClearError();
    TriangularMatrix s;
    s.SetIdentity(2);
    ExpectElements(s, {1, 0, 1});
    Vector v(2, 0, 1);
    // The length is 4 and the position counts from 1, so the one lands at offset 2. The call also
    // resizes the vector, which had 2 elements.
    v.MakeUnitVector(4, 3);
    ExpectElements(v, {0, 0, 1, 0});
}

TEST_F(MatrixObjects, SymmetricResizeKeepsLeadingTriangle) {
    TriangularMatrix s(5);
    // Each value names its cell as 10 x row + column, so 42 belongs to row 4, column 2, and a
    // misplaced element shows.
    for (int j = 0; j < 5; ++j)
        for (int i = j; i < 5; ++i) *s.At(i, j) = 10 * i + j;
    // The columns of the lower triangle are packed one after another, so offsets depend on the
    // order: cell (1,1) is at 5 in order 5 but at 3 in order 3. A change of order therefore has to
    // move elements, not just set a number.
    ASSERT_EQ(s.ResizeSymmetric(3, -1, true), 1);
    EXPECT_EQ(s.Order(), 3);
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_GE(s.GetElementCount(), 15);  // never shrunk
    // The block still has room for order 5, yet rows 3 and 4 must come back as the fill value and
    // not as their earlier contents.
    ASSERT_EQ(s.ResizeSymmetric(5, -1, true), 1);
    // The column j does not exceed the row i in this loop, so i < 3 alone picks out the kept
    // triangle.
    for (int j = 0; j < 5; ++j)
        for (int i = j; i < 5; ++i) EXPECT_EQ(*s.At(i, j), i < 3 ? 10 * i + j : -1) << i << "," << j;
    EXPECT_EQ(s.Resize(2, 3, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorTriangular);
}

TEST_F(MatrixObjects, SymmetricOrderNeverPassesTheBlock) {
    TriangularMatrix s(2);
    // SetSymmetricOrder does not enlarge the block, so the new triangle must fit: order 4 needs 10
    // elements and this object was made for 3. It returns the new length, or 0 when it refuses.
    EXPECT_EQ(s.SetSymmetricOrder(4), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    EXPECT_EQ(s.Order(), 2);
    EXPECT_EQ(s.GetLength(), 3);
    ClearError();
    TriangularMatrix big(4);
    ASSERT_EQ(big.ResizeSymmetric(2, 0, false), 1);
    EXPECT_EQ(big.SetSymmetricOrder(4), 10);  // the block still holds order 4
}

TEST_F(MatrixObjects, ElementAccessAndIndexChecks) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    m->SetNameText("M1");
    // The column comes first: (2, 1) is column 2, row 1, at offset 2 x 2 rows + 1 = 5.
    EXPECT_EQ(*m->ElementAt(2, 1), 6);
    EXPECT_EQ(m->LinearIndex(2, 1), 5);
    EXPECT_TRUE(m->CheckIndex(2, 1, true));
    EXPECT_FALSE(m->CheckIndex(3, 0, true));
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
    // The message counts from 1 and puts the row first, so column 3, row 0 reads "(1,4)".
    EXPECT_STREQ(CurrentError().subject.c_str(), "(1,4)");
    EXPECT_STREQ(CurrentError().detail.c_str(), "matrix M1");
    ClearError();

    Vector v(3, 0, 1);
    v.SetNameText("V");
    v.Data()[2] = 8;
    // A vector takes its index in either position while the other one is 0.
    EXPECT_EQ(*v.ElementAt(0, 2), 8);
    EXPECT_EQ(*v.ElementAt(2, 0), 8);
    EXPECT_FALSE(v.CheckIndex(0, 3, true));
    EXPECT_STREQ(CurrentError().subject.c_str(), "4");
    EXPECT_STREQ(CurrentError().detail.c_str(), "vector-series-coefficient V");
    ClearError();

    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {1, 2, 3, 2, 4, 5, 3, 5, 6}));
    EXPECT_EQ(*s->ElementAt(0, 2), 3);
    EXPECT_EQ(*s->ElementAt(2, 0), 3);
    EXPECT_EQ(s->LinearIndex(2, 1), s->LinearIndex(1, 2));
    // Column 0 takes offsets 0 to 2 and cell (1,1) offset 3, so (2,1) is at 4. Swapped indexes
    // reach the same double because one triangle is stored.
    EXPECT_EQ(s->LinearIndex(2, 1), 4);
    // Packed columns differ in length, so there is no table of full columns to hand out.
    EXPECT_EQ(s->GetDataPointers(0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotProvided);
    ClearError();
    EXPECT_TRUE(IsNA(s->GetElementValue(0, 0)) == false);
}

TEST_F(MatrixObjects, CheckNoNAAndFill) {
    Matrix m(2, 2);
    EXPECT_EQ(m.CheckNoNA(), 0);
    m.FillNA();
    // Despite the name, 1 means that an NA was found and 0 that there was none.
    EXPECT_EQ(m.CheckNoNA(), 1);
    EXPECT_EQ(ErrorCode(), kErrorNAFound);
}

TEST_F(MatrixObjects, DenseViewsShareTheObjectsDoubles) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    // The view points into the object's doubles and owns nothing, so the object must outlive it.
    // The step from one column to the next, ld, equals the 2 rows.
    RealMatrix view = RealMatrixFromMatrixObject(*m);
    EXPECT_EQ(view.data, m->Data());
    EXPECT_EQ(view.rows, 2);
    EXPECT_EQ(view.ld, 2);
    EXPECT_EQ(view.columns, 3);
    EXPECT_FALSE(view.block.OwnsStorage());
    EXPECT_EQ(view(1, 2), 6);
    view(0, 1) = 9;
    // The view takes row and column, ElementAt takes column and row: both calls name the same
    // double.
    EXPECT_EQ(*m->ElementAt(1, 0), 9);

    RealMatrix copy = RealMatrixCopyOf(view);
    EXPECT_NE(copy.data, view.data);
    EXPECT_EQ(copy(1, 2), 6);

    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 2, 2, 3}));
    PackedSymMatrix packed = PackedSymFromTriangularMatrix(*s);
    EXPECT_EQ(packed.order, 2);
    // (0,1) lies above the diagonal and is read from the stored cell (1,0).
    EXPECT_EQ(packed(0, 1), 2);
    EXPECT_EQ(packed.data, s->Data());

    RealMatrix empty = RealMatrixMakeEmpty();
    EXPECT_EQ(empty.rows, 0);
    // BLAS and LAPACK require a leading dimension of at least 1, even with no rows.
    EXPECT_EQ(empty.ld, 1);
}

TEST_F(MatrixObjects, ForeignFilesAreNotAvailable) {
    Matrix m(2, 2);
    m.ImportExport(1, "", "out.csv");
    EXPECT_EQ(ErrorCode(), kErrorNotForThisType);
    ClearError();
}

// ---- records -------------------------------------------------------------------------

void AppendLE(std::vector<unsigned char>& out, uint64_t value, int bytes) {
    // Lowest byte first, whatever the host's byte order: 2 in 4 bytes gives 02 00 00 00. With at
    // most 8 bytes the shift stays below 64.
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<unsigned char>(value >> (8 * k)));
}

// Copying the bytes avoids reading a double through an integer pointer, which the aliasing rules
// forbid.
uint64_t Bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

class MatrixRecords : public MatrixObjects {
protected:
    // GoogleTest builds a new fixture for each test, so the record starts unused. Within a test, a
    // later Write replaces what an earlier one left.
    MemoryRecord record_;
};

TEST_F(MatrixRecords, MatrixRecordByteForByte) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {1.5, NA, -2, 1e-37}));
    // The header takes five 4-byte numbers and a 2-byte flag word, 22 bytes, and four doubles
    // bring the record to 54.
    const int written = m->Write(record_.Sink(), nullptr);
    std::vector<unsigned char> expected;
    AppendLE(expected, 2, 4);  // rows
    AppendLE(expected, 2, 4);  // columns
    AppendLE(expected, 0, 4);
    AppendLE(expected, 0, 4);  // first index
    AppendLE(expected, 4, 4);  // element count
    AppendLE(expected, 0, 2);  // flag word
    // Column order, NA as 1e-37, a real 1e-37 as its neighbour toward zero.
    for (double x : {1.5, -2.0, 1e-37, std::nextafter(1e-37, 0.0)}) AppendLE(expected, Bits(x), 8);
    EXPECT_EQ(written, static_cast<int>(expected.size()));
    EXPECT_EQ(record_.Type(), 13);
    EXPECT_EQ(record_.Bytes(), expected);
    // Writing leaves the object as it was.
    EXPECT_TRUE(IsNA(m->Data()[2]));
    EXPECT_EQ(m->Data()[3], 1e-37);
    EXPECT_EQ(m->Data()[1], -2);

    // The returned object belongs to the caller. A refused record gives null and an error code.
    std::unique_ptr<BaseMatrix> back(ReadMatrixRecord(13, record_.Bytes().data(), record_.Bytes().size()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTypeCode(), 41);
    EXPECT_EQ(back->GetRowCount(), 2);
    EXPECT_EQ(back->GetColumnCount(), 2);
    // The real value never comes back as NA.
    ExpectElements(*back, {1.5, -2, NA, std::nextafter(1e-37, 0.0)});
}

TEST_F(MatrixRecords, EveryClassRoundTrips) {
    Vector row(3, 2, 0);
    row.Data()[0] = 4;
    row.Data()[2] = NA;
    coefficient c(2);
    c.Data()[1] = -0.25;
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {1, 2, 3, 2, 4, 5, 3, 5, 6}));
    struct {
        BaseMatrix* object;
        int type;
    } cases[] = {{&row, 14}, {&c, 12}, {s.get(), 15}};
    for (const auto& item : cases) {
        const int written = item.object->Write(record_.Sink(), nullptr);
        EXPECT_EQ(record_.Type(), item.type);
        // A triangular matrix writes its packed elements alone: order 3 gives 22 + 6 x 8 = 70
        // bytes.
        EXPECT_EQ(record_.Bytes().size(), 22u + 8u * item.object->GetLength());
        EXPECT_EQ(written, static_cast<int>(record_.Bytes().size()));
        std::unique_ptr<BaseMatrix> back(ReadMatrixRecord(item.type, record_.Bytes().data(), record_.Bytes().size()));
        ASSERT_NE(back, nullptr) << item.type;
        EXPECT_EQ(back->GetTypeCode(), item.object->GetTypeCode());
        EXPECT_EQ(back->GetRowCount(), item.object->GetRowCount());
        EXPECT_EQ(back->GetColumnCount(), item.object->GetColumnCount());
        EXPECT_EQ(back->GetFirstIndex(), item.object->GetFirstIndex());
        EXPECT_EQ(back->GetFlagWord(), item.object->GetFlagWord());
        std::vector<double> values(item.object->Data(), item.object->Data() + item.object->GetLength());
        ExpectElements(*back, values, 0);
        // Written again, the record is the same bytes.
        std::vector<unsigned char> first = record_.Bytes();
        // Comparing whole records also covers header fields that the checks above do not name. The
        // copy of the first bytes has to be taken before this Write.
        back->Write(record_.Sink(), nullptr);
        EXPECT_EQ(record_.Bytes(), first);
    }
}

TEST_F(MatrixRecords, ShortOrInconsistentRecordsAreRefused) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {1, 2, 3, 4}));
    m->Write(record_.Sink(), nullptr);
    std::vector<unsigned char> bytes = record_.Bytes();
    EXPECT_EQ(ReadMatrixRecord(13, bytes.data(), bytes.size() - 1), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    // Both refusals here use the same code, so one left standing would satisfy the next check by
    // itself.
    ClearError();
    // Byte 16 is the low byte of the element count, after four 4-byte numbers.
    bytes[16] = 5;  // an element count that is not rows x columns
    // Eight more bytes make room for the fifth double, so the record is long enough and the
    // disagreement with 2 x 2 is what must be caught.
    bytes.resize(bytes.size() + 8);
    EXPECT_EQ(ReadMatrixRecord(13, bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
    // No rows, no elements and half a billion columns: the pointer room of
    // such a shape would be gigabytes that nothing in the record backs.
    std::vector<unsigned char> empty(22, 0);
    // Byte 7 is the high byte of the column count. Since 0 rows x 536,870,912 columns equals the
    // stored count of 0, comparing the count with the shape does not catch this record.
    empty[7] = 0x20;  // columns 0x20000000
    EXPECT_EQ(ReadMatrixRecord(13, empty.data(), empty.size()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
}

}  // namespace
