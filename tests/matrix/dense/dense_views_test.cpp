// Views over blocks: sub-views, diagonals, reshaping and resizing, and the
// vector and matrix operations on them.
#include "matrix/dense/dense_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/vector_operations.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Exercises views that share reference-counted storage, and the arithmetic done through them. Many
// tests start from a numbered matrix whose values reveal their original position, so a misplaced
// element shows at once. Slices and diagonals look into the same block, clones have their own, and
// resizing keeps elements by their indices while reshaping keeps them by their storage order. The
// random tests also change the current generator, which lasts beyond a call, so they seed it
// before drawing and select another one at the end.
class DenseViewsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A rows x columns matrix whose element (i, j) is 10 i + j.
RealMatrix Numbered(int rows, int columns) {
    RealMatrix m;
    m.Allocate(rows, columns);
    // With up to ten columns each value names its place: 21 can only be row 2, column 1.
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) m(i, j) = 10 * i + j;
    return m;
}

TEST_F(DenseViewsTest, DiagonalsAboveAndBelow) {
    RealMatrix m = Numbered(3, 3);
    RealVector above = m.Diagonal(1);
    ASSERT_EQ(above.length, 2);
    EXPECT_EQ(above[0], 1.0);   // (0, 1)
    EXPECT_EQ(above[1], 12.0);  // (1, 2)
    RealVector below = m.Diagonal(-2);
    ASSERT_EQ(below.length, 1);
    EXPECT_EQ(below[0], 20.0);  // (2, 0)
    EXPECT_EQ(m.Diagonal(0).length, 3);
}

TEST_F(DenseViewsTest, SubViewsShareTheBlock) {
    RealMatrix m = Numbered(4, 5);
    // Ranges include both ends and may have a step: rows 1 and 2, columns 1 and 3. Thus sub(1, 1)
    // is m(2, 3) = 23.
    RealMatrix sub = m.SubMatrix(IndexRange(1, 2), IndexRange(1, 4, 2));
    ASSERT_EQ(sub.rows, 2);
    ASSERT_EQ(sub.columns, 2);
    EXPECT_EQ(sub(0, 0), 11.0);
    EXPECT_EQ(sub(1, 1), 23.0);
    RealVector row = m.RowSegment(3, IndexRange(2, 4));
    EXPECT_EQ(row.length, 3);
    EXPECT_EQ(row[2], 34.0);
    // The step of 2 picks columns 0, 2 and 4, so slice(2, 2) is m(2, 4).
    RealMatrix slice = m.ColumnSlice(IndexRange(0, 4, 2));
    EXPECT_EQ(slice.columns, 3);
    EXPECT_EQ(slice(2, 2), 24.0);
    sub(0, 0) = -1;
    EXPECT_EQ(m(1, 1), -1.0);
    // The four holders of the block are m, sub, row and slice.
    EXPECT_EQ(m.block.Block()->referenceCount, 4);
}

TEST_F(DenseViewsTest, MatrixAsItsVecAndEqualElementBits) {
    RealMatrix m = Numbered(3, 2);
    RealVector vec = m.AsVector();
    ASSERT_EQ(vec.length, 6);
    EXPECT_EQ(vec.stride, 1);
    // Column 1 starts at offset 3, the number of rows, and row 1 adds one more.
    EXPECT_EQ(vec[4], 11.0);  // (1, 1) in column-major order
    EXPECT_EQ(m.block.Block()->referenceCount, 2);
    vec[5] = -7;
    EXPECT_EQ(m(2, 1), -7.0);

    // 20 values, so the set bits span a word boundary of the bit set; an
    // NA sought sets no bit, an NA element never equals a number.
    RealVector v;
    ASSERT_TRUE(v.Allocate(40));
    // The multiples of 3 from 0 to 39 are fourteen positions holding 2.5. Position 33 then turns
    // into NA, so thirteen bits should be set.
    for (int k = 0; k < 40; ++k) v[k] = k % 3 == 0 ? 2.5 : k;
    v[33] = NA;
    BitVector bits = BitVector::FromEqualElements(v, 2.5);
    ASSERT_EQ(bits.bitCount, 40u);
    for (int k = 0; k < 40; ++k) EXPECT_EQ(static_cast<bool>(bits[static_cast<uint32_t>(k)]), k % 3 == 0 && k != 33) << k;
    // The count stays 0 although v[33] is itself NA: two missing values do not count as equal.
    EXPECT_EQ(BitVector::FromEqualElements(v, NA).CountBits(true), 0u);
}

TEST_F(DenseViewsTest, PackedElementwiseScalarsAndDifferences) {
    PackedSymMatrix p, q;
    ASSERT_TRUE(p.Allocate(3));
    ASSERT_TRUE(q.Allocate(3));
    for (int k = 0; k < 6; ++k) {
        p.data[k] = 10 + k;
        q.data[k] = k * k;
    }
    p.AddScalar(0.5);
    // Stored element 2 is (2, 0), as the packed triangle runs down its columns: 10 + 2 + 0.5.
    EXPECT_EQ(p(2, 0), 12.5);
    p.SubtractScalar(2);
    p.SubtractPacked(q);
    // 10 + k + 0.5 - 2 - k^2.
    const double expected[] = {8.5, 8.5, 6.5, 2.5, -3.5, -11.5};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(p.data[k], expected[k]) << k;
    EXPECT_EQ(q.data[5], 25.0);
}

TEST_F(DenseViewsTest, ResizeKeepsTheOverlappingElements) {
    // The shapes cover growing and shrinking in one or both directions as well as the unchanged
    // size.
    struct Case {
        int rows, columns;
    } cases[] = {{4, 2}, {2, 3}, {3, 2}, {5, 4}, {1, 1}};
    for (const Case& c : cases) {
        RealMatrix m = Numbered(3, 2);
        ASSERT_TRUE(m.Resize(c.rows, c.columns));
        EXPECT_EQ(m.rows, c.rows);
        // The leading dimension follows the new row count, so kept elements change their offset:
        // (0, 1) moves from offset 3 to 4 when there are 4 rows, and to 2 when there are 2.
        EXPECT_EQ(m.ld, c.rows);
        EXPECT_EQ(m.columns, c.columns);
        for (int j = 0; j < std::min(2, c.columns); ++j)
            for (int i = 0; i < std::min(3, c.rows); ++i)
                EXPECT_EQ(m(i, j), 10 * i + j) << c.rows << "x" << c.columns << " at " << i << "," << j;
    }
}

TEST_F(DenseViewsTest, ReshapeKeepsTheBlockOfTheSameSize) {
    RealMatrix m = Numbered(2, 6);
    StorageBlock* block = m.block.Block();
    // 3 x 4 holds the same 12 elements as 2 x 6, so only the shape changes and the block stays in
    // place.
    ASSERT_TRUE(m.Reshape(3, 4));
    EXPECT_EQ(m.block.Block(), block);
    EXPECT_EQ(m.rows, 3);
    EXPECT_EQ(m(2, 0), 1.0);  // the third stored element: (0, 1) of the old shape
    // 25 elements no longer match the 12 held, so the block is not expected to be the same; only
    // its presence and the new shape are checked.
    ASSERT_TRUE(m.Reshape(5, 5));
    EXPECT_NE(m.block.Block(), nullptr);
    EXPECT_EQ(m.ld, 5);
}

TEST_F(DenseViewsTest, PackedResizeKeepsTheLeadingElements) {
    for (int newOrder : {2, 5}) {
        PackedSymMatrix s;
        ASSERT_TRUE(s.Allocate(4));
        for (int j = 0; j < 4; ++j)
            for (int i = j; i < 4; ++i) *s.At(i, j) = 10 * i + j;
        // Packed offsets depend on the order: (1, 1) is at offset 4 for order 4, at 2 for order 2
        // and at 5 for order 5. The elements therefore have to be moved, not just cut off or
        // extended.
        ASSERT_TRUE(s.Resize(newOrder, newOrder));
        EXPECT_EQ(s.order, newOrder);
        for (int j = 0; j < std::min(4, newOrder); ++j)
            for (int i = j; i < std::min(4, newOrder); ++i)
                EXPECT_EQ(*s.At(i, j), 10 * i + j) << newOrder << ": " << i << "," << j;
    }
}

TEST_F(DenseViewsTest, IntVectorsFromRangesAndResize) {
    // The range gives 3, 7 and 11, its end included.
    IntVector v = IntVector::FromRange(IndexRange(3, 11, 4));
    ASSERT_EQ(v.length, 3);
    EXPECT_EQ(v[2], 11);
    ASSERT_TRUE(v.Resize(5));
    EXPECT_EQ(v[1], 7);
    // A clone has storage of its own, unlike a slice, so writing to it leaves v alone.
    IntVector clone = v.Clone();
    clone[0] = 99;
    EXPECT_EQ(v[0], 3);
    int external[] = {1, 2, 3};
    // Wrapping takes no ownership: the array belongs to the caller and must outlive the views on
    // it.
    IntVector wrapped = IntVector::Wrap(external, 3);
    EXPECT_FALSE(wrapped.block.OwnsStorage());
    EXPECT_EQ(wrapped.Slice(IndexRange(1, 2))[1], 3);
    IntMatrix im;
    ASSERT_TRUE(im.Allocate(2, 3));
    im.Fill(7);
    im(1, 2) = 4;
    // A third row moves (0, 2) from offset 4 to 6 and (1, 2) from 5 to 7.
    ASSERT_TRUE(im.Resize(3, 3));
    EXPECT_EQ(im(0, 2), 7);
    EXPECT_EQ(im(1, 2), 4);
}

TEST_F(DenseViewsTest, MissingValueTests) {
    RealVector v;
    ASSERT_TRUE(v.Allocate(3));
    v.Fill(1.0);
    EXPECT_FALSE(v.HasNA());
    v[1] = INFINITY;
    // HasNA counts infinities as missing too, while HasNaN does not, which is why the two disagree
    // here.
    EXPECT_TRUE(v.HasNA());
    EXPECT_FALSE(v.HasNaN());
    v[2] = NA;
    EXPECT_TRUE(v.HasNaN());
    // The 1.0 in v[0] is still finite; once it is replaced by -INFINITY, nothing but missing
    // values remains.
    EXPECT_FALSE(v.AllNA());
    v[0] = -INFINITY;
    EXPECT_TRUE(v.AllNA());
    // An empty vector has no element to contradict the test, so the answer is true.
    EXPECT_TRUE(RealVector().AllNA());
}

TEST_F(DenseViewsTest, PermutationsByIndex) {
    double values[] = {1, 2, 3};  // a, b, c
    int perm[] = {1, 2, 0};
    // Position i receives the old element perm[i]: position 0 takes values[1] = 2.
    PermuteByIndex(3, values, perm);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(values[2], 1);
    // The index array must be back in its original state after the call, as the inverse below uses
    // it again.
    EXPECT_EQ(perm[0], 1);
    EXPECT_EQ(perm[2], 0);
    double others[] = {1, 2, 3};
    // The inverse sends element i to position perm[i]: the 1 goes to position 1, the 2 to position
    // 2 and the 3 to position 0.
    PermuteByIndexInverse(3, others, perm);
    EXPECT_EQ(others[0], 3);
    EXPECT_EQ(others[1], 1);
    EXPECT_EQ(others[2], 2);
    EXPECT_EQ(perm[1], 2);
}

TEST_F(DenseViewsTest, ForwardOrthogonalDeviations) {
    RealVector v;
    ASSERT_TRUE(v.Allocate(3));
    v[0] = 1;
    v[1] = 2;
    v[2] = 3;
    // Each element has the mean of those after it subtracted and is scaled by sqrt(m / (m + 1))
    // for m later elements. The first gives sqrt(2/3) * (1 - 2.5); the last has none after it and
    // becomes NA.
    ForwardOrthogonalDeviations(v, false, nullptr);
    EXPECT_DOUBLE_EQ(v[0], std::sqrt(2.0 / 3.0) * (1 - 2.5));
    EXPECT_DOUBLE_EQ(v[1], std::sqrt(0.5) * (2 - 3));
    EXPECT_TRUE(IsNA(v[2]));
    v.Fill(0.1);
    // With true the results are stored one place later, so the NA is at the front. Equal inputs
    // must give exactly 0, not just a small rounding residue.
    ForwardOrthogonalDeviations(v, true, nullptr);
    EXPECT_TRUE(IsNA(v[0]));
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[2], 0.0);
}

TEST_F(DenseViewsTest, TransposeInPlaceFollowsTheCycles) {
    RealMatrix m;
    ASSERT_TRUE(m.Allocate(2, 3));
    for (int k = 0; k < 6; ++k) m.data[k] = k + 1;
    BitVector bits;
    ASSERT_TRUE(bits.Allocate(64));
    // The bit vector is working space supplied by the caller; 64 bits are more than enough for the
    // 6 positions.
    m.TransposeInPlace(bits);
    ASSERT_EQ(m.rows, 3);
    ASSERT_EQ(m.columns, 2);
    const double expected[] = {1, 3, 5, 2, 4, 6};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m.data[k], expected[k]);
    // A larger shape with a bit vector too small for every position: the
    // rest is found by walking the cycles.
    RealMatrix big = Numbered(7, 12);
    BitVector few;
    // Ten bits cannot cover the 84 elements of the 7 x 12 matrix.
    ASSERT_TRUE(few.Allocate(10));
    big.TransposeInPlace(few);
    ASSERT_EQ(big.rows, 12);
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 12; ++i) ASSERT_EQ(big(i, j), 10 * j + i) << i << "," << j;
}

TEST_F(DenseViewsTest, MaxAbsOffDiagonal) {
    RealMatrix one;
    ASSERT_TRUE(one.Allocate(1, 1));
    int r = 0, c = 0;
    one.MaxAbsOffDiagonal(&r, &c);
    // A 1 x 1 matrix has no off-diagonal element, and -1 says so; the zeros set above would
    // otherwise pass for a position.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(c, -1);
    RealMatrix m = Numbered(3, 3);
    m(0, 2) = -21;  // ties with (2, 1): the first in column order wins
    m(2, 2) = 99;   // the diagonal does not count
    m.MaxAbsOffDiagonal(&r, &c);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 1);
    // With the 21 gone, |-21| at (0, 2) beats the 20 at (2, 0), so the comparison must use
    // absolute values.
    m(2, 1) = 0;
    m.MaxAbsOffDiagonal(&r, &c);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 2);
}

TEST_F(DenseViewsTest, ScalarFunctions) {
    double c = 0, s = 0;
    // The results are a / sqrt(a^2 - b^2) and b / sqrt(a^2 - b^2), here with a root of sqrt(4 -
    // 1).
    HyperbolicRotation(2, 1, &c, &s);
    EXPECT_DOUBLE_EQ(c, 2 / std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(s, 1 / std::sqrt(3.0));
    // Arguments of equal size make the root 0, and both results are then 0 instead of a division
    // by zero.
    HyperbolicRotation(1, -1, &c, &s);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(ScaledHypot(3, 4), 5.0);
    EXPECT_EQ(ScaledHypot(0, 0), 0.0);
    // Squaring 3e300 directly would overflow a double, so the larger argument has to be scaled out
    // first.
    EXPECT_EQ(ScaledHypot(3e300, 4e300), 5e300);
    double larger = 0, smaller = 0, u = 0, v = 0;
    // eigen(matrix(c(2, 1, 1, 2), 2)) in R: 3 and 1, vector (0.7071068, 0.7071068)
    SymmetricEigen2x2(2, 1, 2, &larger, &smaller, &u, &v);
    EXPECT_DOUBLE_EQ(larger, 3.0);
    EXPECT_DOUBLE_EQ(smaller, 1.0);
    EXPECT_DOUBLE_EQ(u, std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(v, std::sqrt(0.5));
    // The third argument is the factor: 3 * 4^(-0.5) = 1.5.
    EXPECT_DOUBLE_EQ(ScaledPower(4, -0.5, 3), 1.5);
}

TEST_F(DenseViewsTest, KroneckerProductWithBeta) {
    RealMatrix a, b, out;
    ASSERT_TRUE(a.Allocate(2, 1));
    ASSERT_TRUE(b.Allocate(1, 2));
    ASSERT_TRUE(out.Allocate(2, 2));
    a(0, 0) = 1;
    a(1, 0) = 0;
    b(0, 0) = 3;
    b(0, 1) = NA;  // not read where A's element is 0 and beta is not 0
    out.Fill(1.0);
    // The output becomes beta * out + alpha * (A x B), with alpha 2 and beta 0.5: element (0, 0)
    // is 0.5 * 1 + 2 * 1 * 3 = 6.5. Its shape must already be the product of the two shapes, here
    // 2 x 2.
    RealMatrix::KroneckerProduct(out, a, b, 2.0, 0.5);
    EXPECT_EQ(out(0, 0), 0.5 + 6);
    EXPECT_TRUE(IsNA(out(0, 1)));
    EXPECT_EQ(out(1, 0), 0.5);
    EXPECT_EQ(out(1, 1), 0.5);
}

TEST_F(DenseViewsTest, ColumnRearrangements) {
    RealMatrix m = Numbered(2, 4);
    IntVector perm = IntVector::FromRange(IndexRange(0, 3));
    perm[0] = 2;
    perm[2] = 0;
    // Columns 0 and 2 change places, which leaves the original columns in the order 2, 1, 0, 3;
    // the reversal below turns that into 3, 0, 1, 2.
    m.PermuteColumns(perm);
    EXPECT_EQ(m(1, 0), 12.0);
    EXPECT_EQ(m(1, 2), 10.0);
    EXPECT_EQ(perm[0], 2);  // 0-based again after the call
    m.ReverseColumns();
    EXPECT_EQ(m(0, 0), 3.0);
    EXPECT_EQ(m(0, 3), 2.0);
    RealMatrix shifted = Numbered(2, 4);
    // Columns 0 to 2 move to 1 to 3. The ranges overlap, so the last has to be copied first;
    // starting at the left would spread column 0 and leave 10 instead of 12 in (1, 3).
    shifted.ShiftColumnsRight(3, 1);
    EXPECT_EQ(shifted(1, 1), 10.0);
    EXPECT_EQ(shifted(1, 3), 12.0);
    shifted.ShiftColumnsLeft(0, 1);
    EXPECT_EQ(shifted(1, 0), 10.0);
    EXPECT_EQ(shifted(1, 2), 12.0);
    EXPECT_EQ(shifted(1, 3), 12.0);  // the last column keeps its contents
}

TEST_F(DenseViewsTest, RandomFillsDrawFromTheGivenOrTheCurrentGenerator) {
    // The mt19937 words after the reference seed 5489 (C++ std::mt19937),
    // scaled by 2^-32, down each column first.
    std::unique_ptr<RndGen> generator(CreateRndGen(kRndGenMTwister02));
    generator->Seed(5489);
    RealMatrix m;
    ASSERT_TRUE(m.Allocate(2, 2));
    m.FillUniform(generator.get());
    EXPECT_EQ(m(0, 0), 3499211612.0 / 4294967296.0);
    EXPECT_EQ(m(1, 0), 581869302.0 / 4294967296.0);
    EXPECT_EQ(m(0, 1), 3890346734.0 / 4294967296.0);
    EXPECT_EQ(m(1, 1), 3586334585.0 / 4294967296.0);

    // Without a generator the current one draws.
    SetRndGen(kRndGenMTwister02);
    CurrentRndGen().Seed(5489);
    RealVector v;
    ASSERT_TRUE(v.Allocate(2));
    v.FillUniform(nullptr);
    EXPECT_EQ(v[0], 3499211612.0 / 4294967296.0);
    EXPECT_EQ(v[1], 581869302.0 / 4294967296.0);
    RealMatrix normals;
    ASSERT_TRUE(normals.Allocate(2, 1));
    // Seeding again makes the normal draws start from a known state, not from where the uniform
    // draws stopped.
    CurrentRndGen().Seed(5489);
    normals.FillNormal(nullptr);
    CurrentRndGen().Seed(5489);
    // The clone starts in the same state as the reseeded generator, so its first two normal values
    // are the ones the matrix must have received, in that order.
    std::unique_ptr<RndGen> twin(CurrentRndGen().Clone());
    EXPECT_EQ(normals(0, 0), twin->Normal());
    EXPECT_EQ(normals(1, 0), twin->Normal());
    // The choice of current generator outlasts this test, so the Twister is not left selected for
    // tests that run later.
    SetRndGen(kRndGenKnuth02);
}

TEST_F(DenseViewsTest, BlasBackedProducts) {
    RealMatrix a = Numbered(2, 3), b = Numbered(3, 2), c;
    ASSERT_TRUE(c.Allocate(2, 2));
    c.Fill(1.0);
    // The last two arguments are the factors of the product and of the old contents: c(0, 0) = 1 *
    // 50 + 2 * 1.
    RealMatrix::Multiply(c, a, b, 1.0, 2.0);
    // A B with A = [[0,1,2],[10,11,12]] and B = [[0,1],[10,11],[20,21]].
    EXPECT_EQ(c(0, 0), 50.0 + 2);
    EXPECT_EQ(c(1, 1), 10 + 121 + 252 + 2.0);
    // The shapes are transposes of each other: the function sums a(i, j) * b(j, i), which is the
    // trace of A B, 50 + 383.
    EXPECT_DOUBLE_EQ(MatrixInnerProduct(a, b), 50.0 + 10 + 121 + 252);
    RealVector x = b.Column(1), y;
    ASSERT_TRUE(y.Allocate(2));
    // The factor 0 drops the old contents of y, which was allocated but never filled.
    RealMatrix::MultiplyVector(y, a, x, 1.0, 0.0);
    EXPECT_EQ(y[0], 11 + 42.0);
    EXPECT_DOUBLE_EQ(a.FrobeniusNorm(), std::sqrt(0 + 1 + 4 + 100 + 121 + 144.0));
    // The row steps through memory by 2 and the column by 1, so the product has to respect a
    // separate stride for each operand.
    EXPECT_EQ(RealVector::Dot(a.Row(1), x), 10 + 121 + 252.0);
}

}  // namespace
