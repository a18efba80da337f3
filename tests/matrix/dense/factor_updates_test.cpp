// Cholesky up- and downdates, the rank-one update of a triangular factor,
// range sweeps, variable moves and the small constructors.
#include "matrix/dense/factor_updates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/packed_factorisations.h"

namespace {

// Checks routines that change a factor or packed matrix in place by comparing each result with one
// reached another way: factoring again from scratch, multiplying the factors out, or small cases
// worked by hand. The helpers generate fixed regressors, so the cross product over t + 1 rows is
// the one over t rows plus the outer product of row t; the update tests rest on that. Each test
// builds its own matrices, and the fixture only clears the current error on both sides of a test
// so that none carries over.
class FactorUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Observations of k regressors: row t of X is (1, sin t, cos 2t, ...).
double Regressor(int t, int j) { return j == 0 ? 1.0 : std::sin(0.7 * t * j + j); }
// The trend and the cosine lie outside the span of the regressors, so a fit leaves a residual for
// the sum-of-squares test to measure.
double Dependent(int t) { return 2.0 + 0.5 * t - std::cos(1.3 * t); }

// X'X over rows 0 to rows - 1, lower triangle only. It takes at least k rows to be positive
// definite, which Factor needs.
PackedSymMatrix CrossProduct(int rows, int k) {
    PackedSymMatrix a;
    a.Allocate(k);
    // The loops below accumulate with +=, so the elements must start at zero.
    a.Fill(0);
    for (int t = 0; t < rows; ++t)
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) *a.At(i, j) += Regressor(t, i) * Regressor(t, j);
    return a;
}

RealVector Row(int t, int k) {
    RealVector x;
    x.Allocate(k);
    for (int j = 0; j < k; ++j) x[j] = Regressor(t, j);
    return x;
}

// Factors a clone, so the caller can go on using A. A failed factorisation is recorded as a test
// failure, but the partial factor is still returned.
PackedSymMatrix Factor(const PackedSymMatrix& a) {
    PackedSymMatrix l = a.Clone();
    double rcond = 0;
    EXPECT_EQ(0, PackedCholesky(l, &rcond));
    return l;
}

// The order is asserted first because the loops index both matrices by got.order. A failed
// assertion leaves only this helper; the calling test runs on.
void ExpectSameFactor(const PackedSymMatrix& expected, const PackedSymMatrix& got, double tolerance) {
    ASSERT_EQ(expected.order, got.order);
    for (int j = 0; j < got.order; ++j)
        for (int i = j; i < got.order; ++i)
            EXPECT_NEAR(*expected.At(i, j), *got.At(i, j), tolerance) << i << "," << j;
}

TEST_F(FactorUpdatesTest, UpdateAndDowndateAgreeWithRefactoring) {
    const int k = 5;
    PackedSymMatrix a = CrossProduct(12, k);
    // Rows count from 0, so row 12 is the first one not yet in the cross product of 12 rows.
    RealVector x = Row(12, k);
    for (double alpha : {1.0, 0.5}) {
        PackedSymMatrix plus = a.Clone();
        // The factor routines scale x by alpha, while this one takes the weight of x x', hence the
        // square: alpha 0.5 adds 0.25 x x'.
        plus.RankOneUpdate(x, alpha * alpha);
        PackedSymMatrix l = Factor(a);
        PackedCholeskyUpdate(l, x, alpha, nullptr, nullptr);
        ExpectSameFactor(Factor(plus), l, 1e-12);

        // Taking the observation out again gives the factor of A back.
        EXPECT_EQ(0, PackedCholeskyDowndate(l, x, alpha, nullptr, nullptr));
        ExpectSameFactor(Factor(a), l, 1e-11);
    }
}

TEST_F(FactorUpdatesTest, TheResidualComponentMeasuresTheChangeOfTheSumOfSquares) {
    const int k = 3, rows = 10;
    // Fits the first count rows from scratch, giving the factor, z and the residual sum of squares
    // that the updated quantities must reproduce.
    auto fit = [&](int count, PackedSymMatrix* l, RealVector* z, double* rss) {
        PackedSymMatrix a = CrossProduct(count, k);
        RealVector xy;
        xy.Allocate(k);
        xy.Fill(0);
        double yy = 0;
        for (int t = 0; t < count; ++t) {
            for (int j = 0; j < k; ++j) xy[j] += Regressor(t, j) * Dependent(t);
            yy += Dependent(t) * Dependent(t);
        }
        *l = Factor(a);
        *z = xy.Clone();
        PackedLowerSolve(*z, *l);  // z = L^-1 X'y, so RSS = y'y - z'z
        *rss = yy - RealVector::Dot(*z, *z);
    };
    PackedSymMatrix l, lNew;
    RealVector z, zNew;
    double rss, rssNew;
    fit(rows, &l, &z, &rss);
    fit(rows + 1, &lNew, &zNew, &rssNew);
    // zeta goes in as the new observation's dependent value and comes out as its residual
    // component, so it must be set afresh before each call.
    double zeta = Dependent(rows);
    PackedCholeskyUpdate(l, Row(rows, k), 1.0, &z, &zeta);
    ExpectSameFactor(lNew, l, 1e-12);
    for (int j = 0; j < k; ++j) EXPECT_NEAR(zNew[j], z[j], 1e-11);
    EXPECT_NEAR(rssNew - rss, zeta * zeta, 1e-10);

    // The downdate goes back and reports the same change.
    double back = Dependent(rows);
    EXPECT_EQ(0, PackedCholeskyDowndate(l, Row(rows, k), 1.0, &z, &back));
    ExpectSameFactor(Factor(CrossProduct(rows, k)), l, 1e-11);
    // Only squares are compared, which leaves the sign of the component open.
    EXPECT_NEAR(rssNew - rss, back * back, 1e-9);
}

TEST_F(FactorUpdatesTest, OneByOneCases) {
    struct Case {
        bool downdate;
        double l, x;
        double expectedL;
        int expectedResult;
    };
    // An update gives sqrt(l^2 + x^2): sqrt(4 + 2.25) = 2.5. A downdate gives sqrt(l^2 - x^2):
    // sqrt(4 - 1.44) = 1.6. With l = x = 2 nothing is left, so the factor is 0 and the result is
    // column 1, counted from 1.
    const Case cases[] = {
        {false, 2, 1.5, 2.5, 0}, {false, 2, 0, 2, 0}, {true, 2, 2, 0, 1}, {true, 2, 1.2, 1.6, 0},
    };
    for (const Case& c : cases) {
        PackedSymMatrix l;
        l.Allocate(1);
        *l.At(0, 0) = c.l;
        RealVector x;
        x.Allocate(1);
        x[0] = c.x;
        int result = 0;
        if (c.downdate) result = PackedCholeskyDowndate(l, x, 1.0, nullptr, nullptr);
        else PackedCholeskyUpdate(l, x, 1.0, nullptr, nullptr);
        EXPECT_NEAR(c.expectedL, *l.At(0, 0), 1e-15) << c.l << " " << c.x;
        EXPECT_EQ(c.expectedResult, result);
    }
}

// Three rows just suffice for three regressors. Taking one out leaves rank 2, so the downdate must
// break down at some column.
TEST_F(FactorUpdatesTest, DowndateBelowPositiveDefiniteZeroesTheRest) {
    PackedSymMatrix a = CrossProduct(3, 3);  // three observations, three regressors
    PackedSymMatrix l = Factor(a);
    RealVector x = Row(2, 3);
    RealVector z;
    z.Allocate(3);
    z.Fill(1);
    double zeta = 1;
    int column = PackedCholeskyDowndate(l, x, 1.0, &z, &zeta);
    // This has to stop the test: with column 0 the loop below would start at index -1.
    ASSERT_GT(column, 0);
    // The reported column counts from 1. For a breakdown at 3, j starts at 2 and only the last
    // diagonal element and z[2] must be zero.
    for (int j = column - 1; j < 3; ++j) {
        for (int i = j; i < 3; ++i) EXPECT_EQ(0, *l.At(i, j));
        EXPECT_EQ(0, z[j]);
    }
    EXPECT_EQ(0, zeta);
}

TEST_F(FactorUpdatesTest, TriangularRankOneUpdateKeepsTheProduct) {
    // Q R = B with Q orthogonal; after the update with u = Q'w, Q R = B + w v'.
    const int n = 4;
    RealMatrix b;
    b.Allocate(n, n);
    // The cosine term alone has rank 2, since cos(p + q) splits into two products. The 3 on the
    // diagonal raises the rank; otherwise the norms of the third and fourth columns would vanish
    // and the division by them would fail.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) b(i, j) = std::cos(1.0 + i + 3.0 * j) + (i == j ? 3 : 0);
    // QR by modified Gram-Schmidt: Q's columns and R = Q'B upper triangular.
    RealMatrix q = b.Clone();
    // The packed form holds a lower triangle, so R is stored transposed: R(i, j) with i <= j sits
    // at At(j, i).
    PackedSymMatrix r;
    r.Allocate(n);
    r.Fill(0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double d = 0;
            // The projection uses column j as already reduced by the earlier columns, not the
            // original column of B.
            for (int t = 0; t < n; ++t) d += q(t, i) * q(t, j);
            *r.At(j, i) = d;
            for (int t = 0; t < n; ++t) q(t, j) -= d * q(t, i);
        }
        double norm = 0;
        for (int t = 0; t < n; ++t) norm += q(t, j) * q(t, j);
        norm = std::sqrt(norm);
        *r.At(j, j) = norm;
        for (int t = 0; t < n; ++t) q(t, j) /= norm;
    }
    const double w[] = {0.3, -1.2, 0.7, 2.0}, vv[] = {1.5, 0.25, -0.5, 1.0};
    RealVector u, v;
    u.Allocate(n);
    v.Allocate(n);
    for (int i = 0; i < n; ++i) {
        double s = 0;
        // u = Q'w makes Q (R + u v') equal B + w v', because Q is square and Q Q' = I.
        for (int t = 0; t < n; ++t) s += q(t, i) * w[t];
        u[i] = s;
        v[i] = vv[i];
    }
    // Q is handed over as well, so that it turns along with R; the old Q would not reproduce the
    // product.
    TriangularRankOneUpdate(r, u, v, nullptr, &q);
    for (int j = 0; j < n; ++j) {
        EXPECT_GE(*r.At(j, j), 0);
        for (int i = 0; i < n; ++i) {
            double product = 0;
            // R is upper triangular, so the terms of column j end at t = j.
            for (int t = 0; t <= j; ++t) product += q(i, t) * *r.At(j, t);
            EXPECT_NEAR(b(i, j) + w[i] * vv[j], product, 1e-12) << i << "," << j;
        }
    }
}

// With u = v = e1 the result is I + e1 e1' = diag(2, 1), here without a Q to carry along.
TEST_F(FactorUpdatesTest, TriangularRankOneUpdateOfTheIdentity) {
    PackedSymMatrix r = PackedIdentity(2);
    RealVector u, v;
    u.Allocate(2);
    v.Allocate(2);
    u[0] = 1;
    u[1] = 0;
    v[0] = 1;
    v[1] = 0;
    TriangularRankOneUpdate(r, u, v, nullptr, nullptr);
    EXPECT_NEAR(2, *r.At(0, 0), 1e-15);
    EXPECT_NEAR(0, *r.At(1, 0), 1e-15);
    EXPECT_NEAR(1, *r.At(1, 1), 1e-15);
}

TEST_F(FactorUpdatesTest, MovesAVariable) {
    // A(i, j) = 10 i + j for i >= j, so every element names its variables.
    PackedSymMatrix a;
    a.Allocate(4);
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i) *a.At(i, j) = 10 * i + j;
    struct Case {
        int from, to;
        int order[4];  // old variable at each new position
    };
    // The variables between the two positions shift by one place: moving 0 to 2 brings 1 and 2
    // forward. Equal positions must change nothing.
    const Case cases[] = {{0, 2, {1, 2, 0, 3}}, {3, 1, {0, 3, 1, 2}}, {2, 2, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        PackedSymMatrix moved = a.Clone();
        moved.MoveVariable(c.from, c.to);
        // The old indices may fall above the diagonal, so a(i, j) is read symmetrically. For the
        // move 0 to 2, moved(2, 0) is a(0, 1), stored as a(1, 0) = 10.
        for (int j = 0; j < 4; ++j)
            for (int i = j; i < 4; ++i) EXPECT_EQ(a(c.order[i], c.order[j]), moved(i, j)) << c.from << "->" << c.to;
    }
}

TEST_F(FactorUpdatesTest, EliminatesTheTrailingBlock) {
    // These sizes give three kinds of row: 0 and 1 lead, 2 lies between, and 3 and 4 form the
    // trailing block S. T denotes the trailing rows in the leading columns.
    const int n = 5, a = 2, k = 2;
    PackedSymMatrix m = CrossProduct(9, n);
    PackedSymMatrix result = m.Clone();
    result.EliminateTrailingBlock(a, k);
    // Reads the untouched original, since the call has overwritten these rows in result.
    auto t = [&](int row, int j) { return m(n - k + row, j); };
    for (int d = 0; d < a; ++d) {
        for (int j = d; j < n - k; ++j) {
            double expected = m(j, d);
            for (int p = 0; p < k; ++p)
                for (int s = 0; s < k; ++s) {
                    // Leading rows gain T'S T.
                    if (j < a) expected += t(p, j) * m(n - k + p, n - k + s) * t(s, d);
                }
            // The row in between loses the plain product of its trailing elements with T, without
            // S.
            if (j >= a)
                for (int p = 0; p < k; ++p) expected -= t(p, j) * t(p, d);
            EXPECT_NEAR(expected, result(j, d), 1e-10) << j << "," << d;
        }
        for (int p = 0; p < k; ++p) {
            double w = 0;
            // The trailing rows themselves become -S T.
            for (int s = 0; s < k; ++s) w -= m(n - k + p, n - k + s) * t(s, d);
            EXPECT_NEAR(w, result(n - k + p, d), 1e-10);
        }
    }
    // Columns from a onwards are not written at all, hence the exact comparison.
    for (int j = a; j < n; ++j)
        for (int i = j; i < n; ++i) EXPECT_EQ(m(i, j), result(i, j));
}

TEST_F(FactorUpdatesTest, SweepsRanges) {
    PackedSymMatrix a = CrossProduct(8, 3);
    PackedSymMatrix swept = a.Clone();
    // Both ends of a range are inclusive, so (0, -1) holds nothing. It must leave the matrix
    // alone, as the full sweep below starts from the same one.
    EXPECT_EQ(0, swept.SweepRange(IndexRange(0, -1), false, nullptr, nullptr));  // empty range
    EXPECT_EQ(0, swept.SweepRange(IndexRange(0, 2), false, nullptr, nullptr));
    // Sweeping every variable leaves minus the inverse.
    PackedSymMatrix inverse = PackedSymInverse(a, 1e-14);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) EXPECT_NEAR(-*inverse.At(i, j), *swept.At(i, j), 1e-10);

    // Variable 2 duplicates variable 0: its pivot falls to 0 once 0 is swept.
    const double full[3][3] = {{2, 1, 2}, {1, 3, 1}, {2, 1, 2}};
    // Sweeping variable 0 turns the last pivot into 2 - 2 * 2 / 2 = 0, and the sweep of variable 1
    // leaves it there, below the tolerance of 1e-9.
    PackedSymMatrix dup;
    dup.Allocate(3);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) *dup.At(i, j) = full[i][j];
    PackedSymMatrix stop = dup.Clone();
    // With false the result is the position of the failing variable counted from 1, so variable 2
    // gives 3.
    EXPECT_EQ(3, stop.SweepRangeWithTolerance(IndexRange(0, 2), false, 1e-9));
    PackedSymMatrix keep = dup.Clone();
    // With true the result is 1 instead, and the row of the duplicate is left as zeros.
    EXPECT_EQ(1, keep.SweepRangeWithTolerance(IndexRange(0, 2), true, 1e-9));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(0, keep(2, j));
}

TEST_F(FactorUpdatesTest, TransposesAndConstructs) {
    RealMatrix m;
    m.Allocate(2, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) m(i, j) = 10 * i + j;
    m.Transpose();
    ASSERT_EQ(3, m.rows);
    ASSERT_EQ(2, m.columns);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(10 * j + i, m(i, j));

    RealVector ones = OnesVector(3);
    EXPECT_EQ(3, ones.length);
    EXPECT_EQ(3, ones.Sum());
    RealVector v;
    v.Allocate(2);
    v[0] = 4;
    v[1] = -1;
    PackedSymMatrix d = PackedDiagonalMatrix(v);
    EXPECT_EQ(4, d(0, 0));
    EXPECT_EQ(0, d(1, 0));
    EXPECT_EQ(-1, d(1, 1));
    EXPECT_EQ(1, PackedIdentity(3)(2, 2));
    EXPECT_EQ(0, PackedIdentity(3)(2, 1));
    RealVector one = SingleValueVector(7.5);
    EXPECT_EQ(1, one.length);
    EXPECT_EQ(7.5, one[0]);

    BitVector bits;
    // Forty bits do not fit in one 32-bit word, so bit 39 also tests the complement beyond the
    // first 32.
    bits.Allocate(40);
    bits.ClearAll();
    bits[3] = true;
    BitVector flipped = bits.Complement();
    EXPECT_EQ(40u, flipped.bitCount);
    EXPECT_FALSE(flipped[3]);
    EXPECT_TRUE(flipped[39]);
}

}  // namespace
