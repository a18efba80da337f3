// Packed symmetric matrices: variable exchanges and permutations, traces,
// rows, diagonals and blocks.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"

namespace {

// Order n with A(i, j) = 10 i + j for i >= j.
PackedSymMatrix Numbered(int n) {
    PackedSymMatrix a;
    a.Allocate(n);
    // The digits of a value name its place: 31 is row 3, column 1. An element above the diagonal
    // has no storage of its own and reads as its mirror image, so (0, 2) gives 20.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *a.At(i, j) = 10 * i + j;
    return a;
}

TEST(PackedSymmetric, SwapVariablesExchangesRowsAndColumns) {
    PackedSymMatrix a = Numbered(3);
    // Rows and columns move together, so (0, 0) receives 22 while (2, 0) lands on its own mirror
    // image and stays 20. The larger index may come first, as here, or second, as in the next
    // test.
    a.SwapVariables(2, 0);
    struct Case {
        int i, j;
        double value;
    } cases[] = {{0, 0, 22}, {1, 0, 21}, {2, 0, 20}, {1, 1, 11}, {2, 1, 10}, {2, 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(*a.At(c.i, c.j), c.value) << c.i << "," << c.j;
}

TEST(PackedSymmetric, SwapVariablesIsTheSymmetricPermutation) {
    // Every element of P A P' against the full matrix, for a swap with
    // variables before, between and after the pair.
    const int n = 7;
    PackedSymMatrix a = Numbered(n);
    // Variables 0 and 1 lie before the pair, 3 and 4 between and 6 after. An element between
    // changes its row and column roles: (3, 2) receives what was (5, 3), that is 53.
    a.SwapVariables(2, 5);
    auto original = [](int i, int j) { return i >= j ? 10 * i + j : 10 * j + i; };
    auto moved = [](int k) { return k == 2 ? 5 : k == 5 ? 2 : k; };
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) EXPECT_EQ(*a.At(i, j), original(moved(i), moved(j))) << i << "," << j;
}

TEST(PackedSymmetric, PermuteSymmetricMovesVariablesAndRestoresPerm) {
    PackedSymMatrix a = Numbered(4);
    IntVector perm;
    ASSERT_TRUE(perm.Allocate(4));
    // order[k] is the old variable that ends up at position k, so (0, 0) becomes 22. This
    // permutation is a single cycle of four and not its own inverse, so applying it in the wrong
    // direction would show.
    const int order[] = {2, 0, 3, 1};
    for (int k = 0; k < 4; ++k) perm[k] = order[k];
    a.PermuteSymmetric(perm);
    auto original = [](int i, int j) { return i >= j ? 10 * i + j : 10 * j + i; };
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i) EXPECT_EQ(*a.At(i, j), original(order[i], order[j])) << i << "," << j;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(perm[k], order[k]);
}

TEST(PackedSymmetric, TraceOfProductWithItselfIsTheSumOfSquares) {
    PackedSymMatrix a = Numbered(4);
    double sum = 0;
    // The full square is summed, so each element off the diagonal counts twice although it is
    // stored once.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) sum += a(i, j) * a(i, j);
    EXPECT_DOUBLE_EQ(PackedSymTraceOfProduct(a, a), sum);
}

TEST(PackedSymmetric, VariablesAndDiagonals) {
    PackedSymMatrix a = Numbered(4);
    RealVector out;
    ASSERT_TRUE(out.Allocate(4));
    out.Fill(2.0);
    // The old content of out is scaled and the variable added: 0.5 * 2 + 10 = 11 at 0. That 10 is
    // A(0, 1), read from its stored place (1, 0).
    a.GetVariable(1, out, 0.5);
    EXPECT_EQ(out[0], 1 + 10.0);
    EXPECT_EQ(out[3], 1 + 31.0);
    RealVector corner;
    ASSERT_TRUE(corner.Allocate(1));
    // Negative numbers count diagonals below the main one. Diagonal -k has n - k elements, so the
    // vector must have that length: 1 here and 3 for diagonal -1.
    a.GetDiagonal(-3, corner);
    EXPECT_EQ(corner[0], 30.0);
    RealVector sub;
    ASSERT_TRUE(sub.Allocate(3));
    a.GetDiagonal(-1, sub);
    EXPECT_EQ(sub[0], 10.0);
    EXPECT_EQ(sub[2], 32.0);
    a.ShiftDiagonal(0, 1000);
    EXPECT_EQ(*a.At(3, 3), 1033.0);
    // The search starts at 1 and so passes over the 1000 at position 0. The result is a position
    // in the whole matrix, not one counted from the start of the search.
    EXPECT_EQ(a.MinDiagonalFrom(1), 1);
    // Row and column 2 are both overwritten, on either side of the diagonal, while elements such
    // as (3, 1) that do not involve variable 2 are kept.
    a.SetVariable(2, -1);
    EXPECT_EQ(a(0, 2), -1.0);
    EXPECT_EQ(a(3, 2), -1.0);
    EXPECT_EQ(a(3, 1), 31.0);
    RealVector sums;
    ASSERT_TRUE(sums.Allocate(4));
    PackedSymMatrix small = Numbered(2);  // [[0, 10], [10, 11]]
    // The vector was allocated for 4 elements and its length is cut to the order of small.
    sums.length = 2;
    small.RowSums(sums);
    EXPECT_EQ(sums[0], 10.0);
    EXPECT_EQ(sums[1], 21.0);
}

TEST(PackedSymmetric, CompactAndExpandLeadingRestoreTheBlock) {
    PackedSymMatrix a = Numbered(5);
    // Where a packed column starts depends on the order: columns 0, 1, 2 begin at 0, 5, 9 for
    // order 5 but at 0, 3, 5 for order 3. Compacting closes these gaps in place so that the
    // storage can be read with order 3. It writes over elements outside the block, so expanding
    // restores the leading block only.
    a.CompactLeading(3);
    PackedSymMatrix leading = a.WithOrder(3);
    EXPECT_EQ(*leading.At(2, 1), 21.0);
    EXPECT_EQ(*leading.At(2, 2), 22.0);
    a.ExpandLeading(3);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) EXPECT_EQ(*a.At(i, j), 10 * i + j);
}

TEST(PackedSymmetric, SelectionsAndBlocks) {
    PackedSymMatrix a = Numbered(4);
    IntVector idx;
    ASSERT_TRUE(idx.Allocate(2));
    idx[0] = 3;
    idx[1] = 1;
    PackedSymMatrix out;
    ASSERT_TRUE(out.Allocate(2));
    // The indices need not be ascending. out(1, 0) is A(1, 3), which is read from its mirror image
    // (3, 1).
    PackedSymMatrix::SelectVariables(out, a, idx);
    EXPECT_EQ(*out.At(0, 0), 33.0);
    EXPECT_EQ(*out.At(1, 0), 31.0);
    EXPECT_EQ(*out.At(1, 1), 11.0);
    RealMatrix lower;
    ASSERT_TRUE(lower.Allocate(2, 2));
    // The size of the target selects the bottom left corner: with 2 x 2 out of order 4, the block
    // starts at row 2, column 0.
    a.GetLowerBlock(lower);
    EXPECT_EQ(lower(0, 0), 20.0);
    EXPECT_EQ(lower(1, 1), 31.0);
    PackedSymMatrix s = Numbered(2);
    PackedSymMatrix big;
    ASSERT_TRUE(big.Allocate(5));
    big.Fill(0);
    big.SetScaledBlock(3, 0, s, 2.0);  // wholly below: both triangles of S
    EXPECT_EQ(*big.At(3, 1), 20.0);
    EXPECT_EQ(*big.At(4, 0), 20.0);
    EXPECT_EQ(*big.At(4, 1), 22.0);
    big.SetScaledBlock(1, 1, s, 1.0);  // principal: its lower triangle
    EXPECT_EQ(*big.At(2, 1), 10.0);
    PackedSymMatrix back;
    ASSERT_TRUE(back.Allocate(2));
    // The block starts at (1, 1), so its last element is big(2, 2), which received S(1, 1) = 11
    // above.
    big.GetBlock(1, 1, back);
    EXPECT_EQ(*back.At(1, 1), 11.0);
}

TEST(PackedSymmetric, KroneckerProductOfPackedMatrices) {
    PackedSymMatrix a, b, out;
    ASSERT_TRUE(a.Allocate(2));
    ASSERT_TRUE(b.Allocate(2));
    ASSERT_TRUE(out.Allocate(4));
    // A = [[1, 2], [2, 3]], B = [[4, 5], [5, 6]]
    a.data[0] = 1, a.data[1] = 2, a.data[2] = 3;
    b.data[0] = 4, b.data[1] = 5, b.data[2] = 6;
    // Row 2p + r and column 2q + s of the result hold A(p, q) B(r, s), so out must have order 2 *
    // 2 = 4.
    PackedKroneckerProduct(out, a, b, 1.0);
    EXPECT_EQ(out(3, 0), 2.0 * 5);  // A(1, 0) B(1, 0)
    EXPECT_EQ(out(2, 1), 2.0 * 5);  // A(1, 0) B(0, 1)
    EXPECT_EQ(out(3, 3), 3.0 * 6);
}

TEST(PackedSymmetric, BlasBackedUpdates) {
    PackedSymMatrix a = Numbered(3);
    RealVector x;
    ASSERT_TRUE(x.Allocate(3));
    x[0] = 1, x[1] = 2, x[2] = 3;
    // Adds 2 x x' to the stored triangle: at (2, 1) this is 2 * 3 * 2 = 12.
    a.RankOneUpdate(x, 2.0);
    EXPECT_EQ(*a.At(2, 1), 21 + 12.0);
    RealVector y;
    ASSERT_TRUE(y.Allocate(3));
    y.Fill(1.0);
    PackedSymMatrix b = Numbered(2);
    y.length = 2;
    // b has order 2, so only x[0] and x[1] enter although x is longer. The final 1.0 keeps the old
    // y, which explains the + 1 in both results.
    PackedSymMatrix::MultiplyVector(y, b, x, 1.0, 1.0);
    EXPECT_EQ(y[0], 0 + 20.0 + 1);
    EXPECT_EQ(y[1], 10 + 22.0 + 1);
    RealMatrix m;
    ASSERT_TRUE(m.Allocate(3, 2));
    for (int k = 0; k < 6; ++k) m.data[k] = k + 1;  // columns (1,2,3), (4,5,6)
    PackedSymMatrix c;
    ASSERT_TRUE(c.Allocate(2));
    c.Fill(1.0);
    // The last factor of 0 discards the ones in c instead of adding them. The elements are
    // products of columns of m: 1 + 4 + 9 = 14 and 4 + 10 + 18 = 32.
    PackedSymMatrix::CrossProductUpdate(c, m, m, 1.0, 0.0);
    EXPECT_EQ(*c.At(0, 0), 14.0);
    EXPECT_EQ(*c.At(1, 0), 32.0);
    EXPECT_EQ(*c.At(1, 1), 77.0);
}

}  // namespace
