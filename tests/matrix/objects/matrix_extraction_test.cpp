// Extraction and placement of rows, columns, blocks and diagonals.
#include "matrix/objects/matrix_extraction.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "tests/matrix/objects/matrix_test_support.h"

namespace {

// Errors are reported through a current error that all the tests share, so the fixture clears it
// on both sides of each test. A code left over from one test would otherwise satisfy or spoil an
// ErrorCode() check in the next. The expected lists below are in storage order, column after
// column, while MakeMatrix takes its elements row by row.
class MatrixExtraction : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// 3 x 4 with element (i, j) = 10 i + j.
Matrix* Numbered() { return MakeMatrix(3, 4, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}); }

TEST_F(MatrixExtraction, SubMatricesRowsAndColumns) {
    std::unique_ptr<Matrix> m(Numbered());
    struct Case {
        // Passed on in this order: first column, first row, last column, last row, all counted
        // from 0. A last index of -1 runs to the end, so {2, 1, 2, -1} takes column 2 from row 1
        // downwards, which is 12 and 22.
        int a, s, b, e;
        // A result of a single row or column comes back with type code 42, a larger one with 41.
        int type, rows, columns;
        std::vector<double> elements;
    };
    const Case cases[] = {
        {1, 0, -1, 0, 42, 1, 3, {1, 2, 3}},                                      // part of row 0
        {2, 1, 2, -1, 42, 2, 1, {12, 22}},                                       // part of column 2
        {0, 0, -1, -1, 41, 3, 4, {0, 10, 20, 1, 11, 21, 2, 12, 22, 3, 13, 23}},  // a full copy
    };
    for (const Case& c : cases) {
        std::unique_ptr<nvMatrix> r(ExtractSubMatrix(*m, c.a, c.s, c.b, c.e));
        ASSERT_TRUE(r);
        EXPECT_EQ(c.type, r->GetTypeCode());
        EXPECT_EQ(c.rows, r->GetRowCount());
        EXPECT_EQ(c.columns, r->GetColumnCount());
        ExpectElements(*r, c.elements);
    }
    // The last column, 1, lies before the first, 2. That is an index error and not an empty
    // result.
    EXPECT_EQ(nullptr, ExtractSubMatrix(*m, 2, 0, 1, 0));
    EXPECT_EQ(kErrorIndexOutOfRange, ErrorCode());
    ClearError();

    std::unique_ptr<Vector> column(ExtractColumn(*m, 3));
    ExpectElements(*column, {3, 13, 23});
    std::unique_ptr<Vector> row(ExtractRow(*m, 2));
    // An extracted row keeps its orientation and is not turned into a column.
    EXPECT_FALSE(row->IsColumnVector());
    ExpectElements(*row, {20, 21, 22, 23});
    // Columns count from 0, so 4 is one past the last of the four.
    EXPECT_EQ(nullptr, ExtractColumn(*m, 4));
    EXPECT_EQ(kErrorIndexOutOfRange, ErrorCode());
    ClearError();
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 2, 2, 3}));
    std::unique_ptr<Vector> sc(ExtractColumn(*s, 0));
    ExpectElements(*sc, {1, 2});
    EXPECT_EQ(nullptr, ExtractColumn(*s, 2));
    EXPECT_EQ(kErrorIndexOutOfRange, ErrorCode());
}

TEST_F(MatrixExtraction, Placements) {
    std::unique_ptr<Matrix> m(MakeMatrix(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::unique_ptr<Matrix> block(MakeMatrix(2, 2, {1, 2, 3, 4}));
    // The column comes before the row in the position arguments. The block's rows are (1, 2) and
    // (3, 4), so column 1 of the target becomes 0, 1, 3 and column 2 becomes 0, 2, 4.
    PlaceSubMatrix(*m, block.get(), 1, 1);
    ExpectElements(*m, {0, 0, 0, 0, 1, 3, 0, 2, 4});
    struct Case {
        int firstRow;
        int error;
    };
    // Row 2 exists, but a block of two rows starting there would need row 3 as well: a size error.
    // Row 3 itself does not exist: an index error.
    for (const Case& c : {Case{2, kErrorSizeMismatch}, Case{3, kErrorIndexOutOfRange}}) {
        PlaceSubMatrix(*m, block.get(), 0, c.firstRow);
        EXPECT_EQ(c.error, ErrorCode()) << c.firstRow;
        ClearError();
    }
    std::unique_ptr<Matrix> columnSource(MakeMatrix(3, 1, {7, 8, 9}));
    PlaceColumn(*m, columnSource.get(), 0);
    std::unique_ptr<Matrix> rowSource(MakeMatrix(1, 3, {5, 6, 7}));
    PlaceRow(*m, rowSource.get(), 2);
    // The row was placed after the column, so the corner element holds 5 from the row and no
    // longer 9 from the column.
    ExpectElements(*m, {7, 8, 5, 0, 1, 6, 0, 2, 7});
    // Three elements would fit the row, but a 3 x 1 source is not accepted as a row.
    PlaceRow(*m, columnSource.get(), 0);
    EXPECT_EQ(kErrorSizeMismatch, ErrorCode());
    ClearError();
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 2, 2, 3}));
    PlaceColumn(*m, s.get(), 0);
    EXPECT_EQ(kErrorNotMatrixOrVector, ErrorCode());
    ClearError();
    // A symmetric matrix is refused as the target with the same error as when it is the source.
    PlaceColumn(*s, columnSource.get(), 0);
    EXPECT_EQ(kErrorNotMatrixOrVector, ErrorCode());
}

TEST_F(MatrixExtraction, StackedColumnsAndDiagonals) {
    std::unique_ptr<Matrix> tall(MakeMatrix(4, 2, {1, 5, 2, 6, 3, 7, 4, 8}));
    std::unique_ptr<Vector> lower(VectorizeLower(*tall));
    // Each column starts at its diagonal element: 1 to 4 from the first, then 6, 7, 8 from the
    // second, leaving out the 5 above the diagonal.
    ExpectElements(*lower, {1, 2, 3, 4, 6, 7, 8});
    std::unique_ptr<Matrix> wide(MakeMatrix(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}));
    std::unique_ptr<Vector> wideLower(VectorizeLower(*wide));
    // Columns 2 and 3 lie wholly above the diagonal of a 2 x 4 matrix and add nothing.
    ExpectElements(*wideLower, {1, 5, 6});
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 2, 2, 4}));
    // Vectorize writes out the full square, so the off-diagonal 2 appears twice. VectorizeLower
    // below gives it once.
    std::unique_ptr<Vector> full(Vectorize(*s));
    ExpectElements(*full, {1, 2, 2, 4});
    std::unique_ptr<Vector> stored(VectorizeLower(*s));
    ExpectElements(*stored, {1, 2, 4});
    std::unique_ptr<Vector> diagonal(GetMainDiagonal(*wide, nullptr));
    ExpectElements(*diagonal, {1, 6});
    // Starts as a row vector of length 5, so the call has to change both its length and its
    // orientation.
    Vector target(5, 0, 0);
    GetMainDiagonal(*s, &target);
    EXPECT_TRUE(target.IsColumnVector());
    ExpectElements(target, {1, 4});

    std::unique_ptr<Matrix> values(MakeMatrix(2, 1, {1, 2}));
    struct Case {
        int k;
        int type;
        std::vector<double> elements;
    };
    // The order of the result is the number of values plus the distance of k from 0. With k = 1
    // the values 1 and 2 stand at (0, 1) and (1, 2), above the diagonal; with k = -1 they stand
    // below it. Only k = 0 gives a symmetric matrix, type 40, listed by its stored triangle.
    const Case cases[] = {
        {1, 41, {0, 0, 0, 1, 0, 0, 0, 2, 0}},
        {-1, 41, {0, 1, 0, 0, 0, 2, 0, 0, 0}},
        {0, 40, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<nvMatrix> d(MakeDiagonal(*values, c.k));
        ASSERT_TRUE(d);
        EXPECT_EQ(c.type, d->GetTypeCode());
        ExpectElements(*d, c.elements);
    }
}

TEST_F(MatrixExtraction, ScalingsByAVector) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    std::unique_ptr<Matrix> rowWeights(MakeMatrix(2, 1, {2, 3}));
    // A 2 x 1 weight vector scales the rows, each weight raised to the given power first. The
    // factors are 4 and 9, so column (1, 4) becomes (4, 36).
    std::unique_ptr<nvMatrix> scaled(ScaleByVector(*m, *rowWeights, 2, nullptr));
    ExpectElements(*scaled, {4, 36, 8, 45, 12, 54});
    ExpectElements(*m, {1, 4, 2, 5, 3, 6});  // a copy was scaled
    std::unique_ptr<Matrix> columnWeights(MakeMatrix(1, 3, {1, 4, 9}));
    // A 1 x 3 weight vector scales the columns. The power 0.5 gives the factors 1, 2 and 3, and
    // passing m as the target scales it in place.
    ScaleByVector(*m, *columnWeights, 0.5, m.get());
    ExpectElements(*m, {1, 4, 4, 10, 9, 18});
    // Two weights would match the number of rows, but a row of weights is measured against the
    // three columns.
    std::unique_ptr<Matrix> wrongLength(MakeMatrix(1, 2, {1, 2}));
    EXPECT_EQ(nullptr, ScaleByVector(*m, *wrongLength, 1, nullptr));
    EXPECT_EQ(kErrorSizeMismatch, ErrorCode());
    ClearError();

    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 1, 1, 1}));
    std::unique_ptr<Matrix> v(MakeMatrix(2, 1, {2, 3}));
    Matrix into(1, 1);
    // A symmetric matrix is scaled from both sides: element (i, j) is multiplied by v[i] and v[j],
    // giving 4, 6, 6, 9. The result goes into a full matrix, which is resized from 1 x 1.
    EXPECT_EQ(&into, ScaleByVector(*s, *v, 1, &into));
    EXPECT_EQ(2, into.GetRowCount());
    ExpectElements(into, {4, 6, 6, 9});
}

TEST_F(MatrixExtraction, TriangularFactorAndRowBlocks) {
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {2, 1, 1, 3}));
    Matrix target(2, 2);
    // The fill value shows that LowerToMatrix writes the zero above the diagonal itself and does
    // not rely on a cleared target.
    target.Fill(7);
    LowerToMatrix(*s, target);
    ExpectElements(target, {2, 1, 0, 3});

    std::unique_ptr<Matrix> m(MakeMatrix(6, 1, {1, 2, 3, 4, 5, 6}));
    // The blocks of two rows are (1, 2), (3, 4) and (5, 6). Each becomes the sum of itself and
    // those before it: (1, 2), (4, 6), (9, 12).
    AccumulateRowBlocks(*m, 2);
    ExpectElements(*m, {1, 2, 4, 6, 9, 12});
    // Six rows do not divide into blocks of four. The call must fail before it changes an element.
    AccumulateRowBlocks(*m, 4);
    EXPECT_EQ(kErrorSizeError, ErrorCode());
    ExpectElements(*m, {1, 2, 4, 6, 9, 12});
}

}  // namespace
