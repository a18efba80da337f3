// Factor steps on packed matrices: the Cholesky with its collinearity rule,
// sweeps, determinants from factors, solves, and the exchange step, with the
// BLAS and loop routes on both sides of their thresholds.
#include "matrix/dense/packed_factorisations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"

namespace {

// Values go column by column down the lower triangle, each column starting at its diagonal: order
// 3 reads (0,0), (1,0), (2,0), (1,1), (2,1), (2,2). The list must hold n(n + 1) / 2 values.
PackedSymMatrix FromLower(int n, std::initializer_list<double> lowerByColumns) {
    PackedSymMatrix a;
    a.Allocate(n);
    int k = 0;
    for (double value : lowerByColumns) a.data[k++] = value;
    return a;
}

// A well-conditioned symmetric positive definite matrix of order n.
PackedSymMatrix Spd(int n) {
    PackedSymMatrix a;
    a.Allocate(n);
    // Off the diagonal no element exceeds 1/2, so the others in a row sum to at most (n - 1) / 2,
    // less than the diagonal of at least n + 1. This dominance makes the matrix positive definite
    // for every n.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *a.At(i, j) = i == j ? n + 1.0 + i : 1.0 / (1 + i + j);
    return a;
}

TEST(PackedFactorisations, CholeskyStopsOrDropsACollinearColumn) {
    // [[4, 2], [2, 1]] has rank one: after the first column (2, 1) the second pivot is 1 - 1 * 1 =
    // 0. Without dropping, the factorisation stops at the second column and returns 2.
    PackedSymMatrix a = FromLower(2, {4, 2, 1});
    EXPECT_EQ(PackedCholeskyWithTolerance(a, 0, false, 1e-7), 2);
    PackedSymMatrix b = FromLower(2, {4, 2, 1});
    // With dropping on, the collinear column is set to zero, the factorisation goes on and the
    // call returns 1. The first column keeps its ordinary factor.
    EXPECT_EQ(PackedCholeskyWithTolerance(b, 0, true, 1e-7), 1);
    EXPECT_EQ(*b.At(0, 0), 2.0);
    EXPECT_EQ(*b.At(1, 0), 1.0);
    EXPECT_EQ(*b.At(1, 1), 0.0);
}

TEST(PackedFactorisations, CholeskyLeavesTheSchurComplementInTrailingColumns) {
    PackedSymMatrix a = FromLower(2, {4, 2, 3});
    // The second argument is the number of trailing columns left unfactored. Column 0 becomes (2,
    // 1), and the last element is reduced to 3 - 1 * 1 = 2 without a square root being taken. A
    // return of 0 means no column failed.
    EXPECT_EQ(PackedCholeskyWithTolerance(a, 1, false, 1e-7), 0);
    EXPECT_EQ(*a.At(0, 0), 2.0);
    EXPECT_EQ(*a.At(1, 1), 2.0);
}

TEST(PackedFactorisations, CholeskyMatchesTheReference) {
    // chol(S) in R (upper factor, here read by columns as the lower one) for
    // S = [[4,1,0.5,0.2],[1,3,0.4,0.1],[0.5,0.4,2,0.3],[0.2,0.1,0.3,1]].
    PackedSymMatrix s = FromLower(4, {4, 1, 0.5, 0.2, 3, 0.4, 0.1, 2, 0.3, 1});
    const double expected[] = {2, 0.5, 0.25, 0.10000000000000001, 1.6583123951776999, 0.16583123951777001,
                               0.030151134457776365, 1.3820274961085253, 0.19536514342895384, 0.97515299816177226};
    ASSERT_EQ(PackedCholeskyWithTolerance(s, 0, false, 1e-11), 0);
    // The bound is relative to each element and is about two units of double rounding, so even a
    // small loss of accuracy fails.
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(s.data[k], expected[k], 4e-16 * std::fabs(expected[k])) << k;
    // Solving with the factor: solve(S, 1:4) in R.
    RealVector x;
    ASSERT_TRUE(x.Allocate(4));
    for (int k = 0; k < 4; ++k) x[k] = k + 1;
    // x goes in as the right-hand side and comes out as the solution. s must already hold the
    // factor, as it does after the call above.
    PackedCholeskySolve(x, s);
    const double solution[] = {-0.16692610704293032, 0.47995635395342079, 0.8878867204901173, 3.7190235698662093};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(x[k], solution[k], 1e-15 * 4) << k;
    // The leading form over the whole order takes the same road; over 2 it
    // solves the leading block alone.
    RealVector y;
    ASSERT_TRUE(y.Allocate(2));
    y[0] = 1, y[1] = 2;
    // The leading block of a Cholesky factor is itself the factor of the leading block, so the
    // same s serves without factoring again.
    PackedCholeskySolveLeading(y, s, 2);
    // solve(S[1:2, 1:2], 1:2) in R: 1/11 and 7/11.
    EXPECT_NEAR(y[0], 1.0 / 11, 1e-16);
    EXPECT_NEAR(y[1], 7.0 / 11, 1e-15);
}

TEST(PackedFactorisations, SweepForwardThenReverseRestores) {
    PackedSymMatrix a = Spd(4);
    // The sweep works in place, so the starting values are kept for the comparisons below.
    PackedSymMatrix original = a.Clone();
    RealVector w, y;
    ASSERT_TRUE(w.Allocate(4));
    ASSERT_TRUE(y.Allocate(4));
    for (int k = 0; k < 4; ++k) y[k] = k - 1.5;
    double rss = 10.0;
    // The pivot is 4 + 1 + 2 = 7 and y[2] is 0.5. The sweep turns the pivot into -1/7 and y[2]
    // into 0.5/7, and takes 0.5 * 0.5 / 7 off rss. w is work space of the order of the matrix.
    ASSERT_TRUE(PackedSymSweep(a, 2, w, false, &y, &rss));
    EXPECT_DOUBLE_EQ(*a.At(2, 2), -1.0 / *original.At(2, 2));
    EXPECT_DOUBLE_EQ(y[2], 0.5 / *original.At(2, 2));
    EXPECT_DOUBLE_EQ(rss, 10.0 - 0.25 / *original.At(2, 2));
    // The reverse sweep on the same variable undoes the forward one. y and rss may be null, and
    // then the matrix alone is changed.
    ASSERT_TRUE(PackedSymSweep(a, 2, w, true, nullptr, nullptr));
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(a.data[k], original.data[k], 1e-15) << k;
    // [[0, 1], [1, 2]] is invertible, yet the sweep is refused because the pivot itself is zero.
    PackedSymMatrix zero = FromLower(2, {0, 1, 2});
    EXPECT_FALSE(PackedSymSweep(zero, 0, w, false, nullptr, nullptr));
}

TEST(PackedFactorisations, SweepPreviewAgreesWithTheSweep) {
    PackedSymMatrix a = Spd(4);
    RealVector diag, col, w;
    ASSERT_TRUE(diag.Allocate(4));
    ASSERT_TRUE(col.Allocate(4));
    ASSERT_TRUE(w.Allocate(4));
    // The preview must come first, since the sweep overwrites a. It gives the diagonal and column
    // 0 as they would stand after sweeping variable 1, and a itself has to stay unswept for the
    // next call to agree.
    ASSERT_TRUE(PackedSymSweepPreview(diag, col, a, 1));
    ASSERT_TRUE(PackedSymSweep(a, 1, w, false, nullptr, nullptr));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(diag[i], *a.At(i, i), 1e-15) << i;
        EXPECT_NEAR(col[i], a(i, 0), 1e-15) << i;
    }
}

TEST(PackedFactorisations, DeterminantsFromFactors) {
    double p = 0;
    int e = 0;
    PackedSymMatrix eight = FromLower(1, {8});
    IntVector one;
    ASSERT_TRUE(one.Allocate(1));
    one[0] = 1;
    // The determinant is returned as p times 2 to the power e, so that products of many pivots
    // stay in range: 8 = 0.5 * 2^4. The positive entry in one marks a 1 x 1 pivot.
    PackedLDLDeterminant(&p, &e, eight, one);
    EXPECT_EQ(p, 0.5);
    EXPECT_EQ(e, 4);
    // A 2 x 2 block D = [[1, 3], [3, 2]] with LAPACK's coding (-1, -1): the
    // determinant is 2 - 9 = -7.
    PackedSymMatrix block = FromLower(2, {1, 3, 2});
    IntVector pair;
    ASSERT_TRUE(pair.Allocate(2));
    pair[0] = pair[1] = -1;
    PackedLDLDeterminant(&p, &e, block, pair);
    EXPECT_DOUBLE_EQ(std::ldexp(p, e), -7.0);
    PackedSymMatrix l = FromLower(2, {3, 0.5, 1e200});
    // The squared product of the diagonal, 9e400, is beyond the range of a double, which is why
    // the comparison is made in logarithms. The 0.5 below the diagonal plays no part, and -1 takes
    // in the whole order.
    PackedCholeskyDeterminant(&p, &e, l, -1);
    // log2((3e200)^2) = 1331.9411629563873 (mpmath: 2 * log(3 * 1e200, 2))
    EXPECT_NEAR(std::log2(p) + e, 1331.9411629563873, 1e-12);
    EXPECT_LE(p, 2.0);
    // A count of 1 limits the determinant to the leading element: 3 squared is 9.
    PackedCholeskyDeterminant(&p, &e, l, 1);
    EXPECT_DOUBLE_EQ(std::ldexp(p, e), 9.0);
}

TEST(PackedFactorisations, GaussJordanPivot) {
    RealMatrix one;
    ASSERT_TRUE(one.Allocate(1, 1));
    one(0, 0) = 2;
    // In a 1 x 1 matrix the step is just the reciprocal of the pivot. A zero pivot, as below,
    // makes the call return false.
    ASSERT_TRUE(GaussJordanPivot(one, 0, 0, false, nullptr, nullptr, nullptr));
    EXPECT_EQ(one(0, 0), 0.5);
    one(0, 0) = 0;
    EXPECT_FALSE(GaussJordanPivot(one, 0, 0, false, nullptr, nullptr, nullptr));
}

TEST(PackedFactorisations, GaussJordanPivotingEveryColumnInvertsOnBothRoutes) {
    // Pivoting on every diagonal element in turn turns a matrix into its
    // inverse; below and from 20 rows the step takes different routes.
    for (int n : {kGaussJordanBlasRows - 1, kGaussJordanBlasRows}) {
        RealMatrix a;
        ASSERT_TRUE(a.Allocate(n, n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a(i, j) = i == j ? 4.0 + i : std::sin(1.0 + i + 3.0 * j) / 2;
        RealMatrix original = a.Clone();
        // Each step overwrites a, and after the last one the inverse stands in the place of the
        // matrix.
        for (int k = 0; k < n; ++k) ASSERT_TRUE(GaussJordanPivot(a, k, k, false, nullptr, nullptr, nullptr));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Element (i, j) of the original times the computed inverse, which should be that
                // of the identity.
                double sum = 0;
                for (int t = 0; t < n; ++t) sum += original(i, t) * a(t, j);
                EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-13) << n << ": " << i << "," << j;
            }
        // The reverse steps run from the last pivot to the first, so each one undoes the latest
        // step still in force.
        for (int k = n - 1; k >= 0; --k) ASSERT_TRUE(GaussJordanPivot(a, k, k, true, nullptr, nullptr, nullptr));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) EXPECT_NEAR(a(i, j), original(i, j), 1e-13) << n;
    }
}

TEST(PackedFactorisations, RightLowerSolveOnBothRoutes) {
    // r + c below and at the threshold take the loops and BLAS; both must give
    // M with M L = the original.
    for (int rows : {kRightSolveBlasSize - 5 - 1, kRightSolveBlasSize - 5}) {
        const int c = 5;
        // The matrix is factored in place, so from here on l is a lower triangular factor and no
        // longer symmetric.
        PackedSymMatrix l = Spd(c);
        ASSERT_EQ(PackedCholeskyWithTolerance(l, 0, false, 1e-11), 0);
        RealMatrix m;
        ASSERT_TRUE(m.Allocate(rows, c));
        for (int j = 0; j < c; ++j)
            for (int i = 0; i < rows; ++i) m(i, j) = std::cos(i * 0.3 + j);
        RealMatrix original = m.Clone();
        PackedRightLowerSolve(m, l);
        for (int j = 0; j < c; ++j)
            for (int i = 0; i < rows; ++i) {
                double sum = 0;
                // The sum starts at k = j because L(k, j) is zero above the diagonal.
                for (int k = j; k < c; ++k) sum += m(i, k) * *l.At(k, j);
                EXPECT_NEAR(sum, original(i, j), 1e-14) << rows << ": " << i << "," << j;
            }
    }
}

TEST(PackedFactorisations, TriangularSolvesAndProducts) {
    PackedSymMatrix l = FromLower(2, {2, 1, 4});  // L = [[2, 0], [1, 4]]
    RealVector x;
    ASSERT_TRUE(x.Allocate(2));
    x[0] = 2, x[1] = 9;
    // Forward substitution in place: x[0] = 2 / 2 = 1, then x[1] = (9 - 1 * 1) / 4 = 2.
    PackedLowerSolve(x, l);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], 2.0);
    x[0] = 6, x[1] = 8;  // L' = [[2, 1], [0, 4]]
    // Only 6 / 2 = 3 is computed. A solve over both rows would have given x[0] = 2 and x[1] = 2,
    // so the two forms cannot be confused here.
    PackedLowerTransposeSolveLeading(x, l, 1);
    EXPECT_EQ(x[0], 3.0);  // the leading 1 x 1 block only
    EXPECT_EQ(x[1], 8.0);
    // Both products overwrite the factor they are given, so each works on its own clone and l
    // stays intact.
    PackedSymMatrix llt = l.Clone();
    PackedLowerTimesTranspose(llt);  // [[4, 2], [2, 17]]
    EXPECT_EQ(llt.data[0], 4.0);
    EXPECT_EQ(llt.data[1], 2.0);
    EXPECT_EQ(llt.data[2], 17.0);
    PackedSymMatrix ltl = l.Clone();
    PackedLowerTransposeTimesSelf(ltl);  // [[5, 4], [4, 16]]
    EXPECT_EQ(ltl.data[0], 5.0);
    EXPECT_EQ(ltl.data[1], 4.0);
    EXPECT_EQ(ltl.data[2], 16.0);
}

TEST(PackedFactorisations, InvertLeadingBlock) {
    // The leading 2 x 2 of A = [[4, 2, 9], [2, 5, 9], [9, 9, 9]] factored
    // (L = [[2, 0], [1, 2]]) and inverted: inverse [[5, -2], [-2, 4]] / 16.
    PackedSymMatrix a = FromLower(3, {4, 2, 9, 5, 9, 9});
    // The last variable has to be left out: its pivot would be 9 - 4.5^2 - 2.25^2 = -16.3125, so
    // the whole matrix is not positive definite.
    ASSERT_EQ(PackedCholeskyWithTolerance(a, 1, false, 1e-11), 0);
    a.InvertLeading(2);
    EXPECT_DOUBLE_EQ(*a.At(0, 0), 5.0 / 16);
    EXPECT_DOUBLE_EQ(*a.At(1, 0), -2.0 / 16);
    EXPECT_DOUBLE_EQ(*a.At(1, 1), 4.0 / 16);
    // Elements outside the leading block are cleared, not left with what the factorisation stored
    // there.
    EXPECT_EQ(*a.At(2, 0), 0.0);
    EXPECT_EQ(*a.At(2, 2), 0.0);
}

TEST(PackedFactorisations, EquilibrationScales) {
    PackedSymMatrix a = FromLower(3, {4, 1, 1, 0, 1, 0.25});
    RealVector d;
    ASSERT_TRUE(d.Allocate(3));
    double low = 0, high = 0;
    // Each scale is one over the square root of the diagonal: 4 gives 0.5 and 0.25 gives 2. A zero
    // diagonal gets 1 in place of a division by zero. low and high are the smallest and largest
    // diagonal elements, before scaling.
    PackedSymMatrix::EquilibrationScales(&low, &high, d, a);
    EXPECT_EQ(d[0], 0.5);
    EXPECT_EQ(d[1], 1.0);  // a zero diagonal
    EXPECT_EQ(d[2], 2.0);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 4.0);
}

TEST(PackedFactorisations, PseudoInverseFromEigenpairs) {
    // Eigenpairs of diag(2, 1e-20): the small one falls below the cutoff.
    RealVector lambda;
    ASSERT_TRUE(lambda.Allocate(2));
    lambda[0] = 2, lambda[1] = 1e-20;
    RealMatrix v;
    ASSERT_TRUE(v.Allocate(2, 2));
    v(0, 0) = 1, v(1, 0) = 0, v(0, 1) = 0, v(1, 1) = 1;
    PackedSymMatrix a;
    ASSERT_TRUE(a.Allocate(2));
    // The eigenvalue 2 contributes 1/2. The other one is left out, so its diagonal element is 0
    // and not 1e20.
    EXPECT_EQ(PackedPseudoInverseFromEigen(a, lambda, v, 1e-12), 1);
    EXPECT_EQ(*a.At(0, 0), 0.5);
    EXPECT_EQ(*a.At(1, 1), 0.0);
}

}  // namespace
