// Products, congruences, right solves and scalings of the dense core, on
// both sides of their BLAS thresholds, against the products written out.
#include "matrix/dense/products.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"

namespace {

class ProductsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

RealMatrix General(int rows, int columns, double seed) {
    RealMatrix m;
    m.Allocate(rows, columns);
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) m(i, j) = std::sin(seed + 0.7 * i + 1.3 * j) + (i == j ? 1.5 : 0);
    return m;
}

// A positive definite matrix of order n.
PackedSymMatrix Symmetric(int n, double seed) {
    RealMatrix g = General(n, n, seed);
    PackedSymMatrix s;
    s.Allocate(n);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double sum = i == j ? n : 0;
            for (int t = 0; t < n; ++t) sum += g(t, i) * g(t, j);
            *s.At(i, j) = sum;
        }
    return s;
}

// Full products of the written-out definitions.
std::vector<double> Product(int m, int k, int n, const std::function<double(int, int)>& a,
                            const std::function<double(int, int)>& b) {
    std::vector<double> c(static_cast<size_t>(m) * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            double sum = 0;
            for (int t = 0; t < k; ++t) sum += a(i, t) * b(t, j);
            c[static_cast<size_t>(j) * m + i] = sum;
        }
    return c;
}

TEST_F(ProductsTest, CongruencesOnBothRoutes) {
    for (int n : {5, 19, 20, 24}) {
        const int cols = 7;
        PackedSymMatrix a = Symmetric(n, 0.3);
        RealMatrix b = General(n, cols, 1.1);
        auto A = [&](int i, int j) { return a(i, j); };
        auto B = [&](int i, int j) { return b(i, j); };
        auto Bt = [&](int i, int j) { return b(j, i); };
        std::vector<double> ab = Product(n, n, cols, A, B);
        std::vector<double> btab = Product(cols, n, cols, Bt, [&](int i, int j) { return ab[j * n + i]; });
        PackedSymMatrix c;
        c.Allocate(cols);
        c.Fill(1.0);
        PackedCongruence(c, a, b, 2.0, 0.5);  // 2 B'AB + 0.5 C
        for (int j = 0; j < cols; ++j)
            for (int i = j; i < cols; ++i)
                EXPECT_NEAR(2 * btab[j * cols + i] + 0.5, *c.At(i, j), 1e-9 * n * n) << n;

        // B A B' with B of cols rows and n columns: the transpose of b.
        RealMatrix rows = RealMatrix::TransposeOf(b);
        PackedSymMatrix d;
        d.Allocate(cols);
        d.Fill(NA);  // beta = 0 ignores what is there
        PackedCongruenceRows(d, a, rows, 1.0, 0.0);
        for (int j = 0; j < cols; ++j)
            for (int i = j; i < cols; ++i) EXPECT_NEAR(btab[j * cols + i], *d.At(i, j), 1e-9 * n * n) << n;

        // B A B for symmetric A and B.
        PackedSymMatrix s = Symmetric(n, 2.0);
        auto S = [&](int i, int j) { return s(i, j); };
        std::vector<double> as = Product(n, n, n, A, S);
        std::vector<double> sas = Product(n, n, n, S, [&](int i, int j) { return as[j * n + i]; });
        PackedSymMatrix t;
        t.Allocate(n);
        PackedSymTripleProduct(t, a, s, 1.0, 0.0);
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) EXPECT_NEAR(sas[j * n + i], *t.At(i, j), 1e-8 * n * n * n) << n;
    }
}

TEST_F(ProductsTest, InPlaceMultiplications) {
    for (int m : {4, 16}) {
        RealMatrix x = General(m, 3, 0.2);
        RealMatrix square = General(3, 3, 0.9);
        RealMatrix left = General(m, m, 0.4);
        std::vector<double> xb = Product(m, 3, 3, [&](int i, int j) { return x(i, j); },
                                         [&](int i, int j) { return square(i, j); });
        std::vector<double> bx = Product(m, m, 3, [&](int i, int j) { return left(i, j); },
                                         [&](int i, int j) { return x(i, j); });
        std::vector<double> btx = Product(m, m, 3, [&](int i, int j) { return left(j, i); },
                                          [&](int i, int j) { return x(i, j); });
        RealMatrix r = x.Clone(), l = x.Clone(), lt = x.Clone();
        r.MultiplyRight(square, 2.0);
        l.MultiplyLeft(left, 1.0);
        lt.MultiplyLeftTransposed(left, 1.0);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < m; ++i) {
                EXPECT_NEAR(2 * xb[j * m + i], r(i, j), 1e-12);
                EXPECT_NEAR(bx[j * m + i], l(i, j), 1e-12);
                EXPECT_NEAR(btx[j * m + i], lt(i, j), 1e-12);
            }
    }
}

TEST_F(ProductsTest, WeightedCrossProductOnBothRoutes) {
    for (int observations : {3, 500}) {
        const int k = 4;
        RealMatrix xt = General(k, observations, 0.5);
        RealVector w;
        w.Allocate(observations);
        for (int t = 0; t < observations; ++t) w[t] = 1 + 0.01 * t;
        PackedSymMatrix c;
        c.Allocate(k);
        c.Fill(NA);
        PackedWeightedCrossProduct(c, xt, w, 1.0, 0.0);
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) {
                double sum = 0;
                for (int t = 0; t < observations; ++t) sum += w[t] * xt(i, t) * xt(j, t);
                EXPECT_NEAR(sum, *c.At(i, j), 1e-10 * observations) << observations;
            }
    }
}

TEST_F(ProductsTest, FactorTransformsAndRightSolves) {
    const int n = 5;
    PackedSymMatrix a = Symmetric(n, 0.1);
    PackedSymMatrix l = a.Clone();
    double rcond = 0;
    ASSERT_EQ(0, PackedCholesky(l, &rcond));
    // With L the factor of A itself, the sandwich turns A into its inverse.
    PackedSymMatrix sandwich = a.Clone();
    PackedSandwichByFactor(sandwich, l);
    PackedSymMatrix inverse = PackedSymInverse(a, 1e-14);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) EXPECT_NEAR(*inverse.At(i, j), *sandwich.At(i, j), 1e-12);
    // L^-1 A L'^-1 is the identity.
    PackedSymMatrix identity = a.Clone();
    identity.TransformByInverseFactor(l);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) EXPECT_NEAR(i == j ? 1 : 0, *identity.At(i, j), 1e-12);

    // X A^-1 for a wide X (1,000 columns use row blocks of 32) and a small one.
    for (int columns : {n, 1000}) {
        PackedSymMatrix big = columns == n ? a : Symmetric(columns, 0.7);
        PackedSymMatrix factor = big.Clone();
        ASSERT_EQ(0, PackedCholesky(factor, &rcond));
        RealMatrix x = General(40, columns, 0.3);
        RealMatrix solved = x.Clone();
        solved.SolveRightSymmetric(factor);
        // solved A = x.
        for (int i = 0; i < 40; i += 13)
            for (int j = 0; j < columns; j += columns / 5) {
                double sum = 0;
                for (int t = 0; t < columns; ++t) sum += solved(i, t) * big(t, j);
                EXPECT_NEAR(x(i, j), sum, 1e-9) << columns;
            }
    }

    // R'A^-1R.
    RealMatrix r = General(n, 3, 0.8);
    PackedSymMatrix c;
    c.Allocate(3);
    PackedInverseCongruence(c, l, r, 1.0, 0.0);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) {
            double sum = 0;
            for (int s = 0; s < n; ++s)
                for (int t = 0; t < n; ++t) sum += r(s, i) * inverse(s, t) * r(t, j);
            EXPECT_NEAR(sum, *c.At(i, j), 1e-12);
        }
}

TEST_F(ProductsTest, DiagonalAndKroneckerCongruences) {
    PackedSymMatrix a = Symmetric(3, 0.2), b = Symmetric(2, 0.6);
    RealVector v;
    v.Allocate(3);
    v[0] = 1;
    v[1] = -2;
    v[2] = 0.5;
    PackedSymMatrix c;
    c.Allocate(3);
    PackedDiagonalCongruence(c, a, v, 1.0, 0.0);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) {
            double sum = 0;
            for (int t = 0; t < 3; ++t) sum += a(i, t) * v[t] * a(t, j);
            EXPECT_NEAR(sum, *c.At(i, j), 1e-11);
        }
    // X'(B (x) A)X with X of 6 rows.
    RealMatrix x = General(6, 2, 0.4);
    PackedSymMatrix k;
    k.Allocate(2);
    PackedKroneckerCongruence(k, a, b, x, 1.0, 0.0);
    auto kron = [&](int r, int s) { return b(r / 3, s / 3) * a(r % 3, s % 3); };
    for (int j = 0; j < 2; ++j)
        for (int i = j; i < 2; ++i) {
            double sum = 0;
            for (int r = 0; r < 6; ++r)
                for (int s = 0; s < 6; ++s) sum += x(r, i) * kron(r, s) * x(s, j);
            EXPECT_NEAR(sum, *k.At(i, j), 1e-10);
        }
}

TEST_F(ProductsTest, CovarianceToCorrelationAndPowerScaling) {
    PackedSymMatrix a;
    a.Allocate(2);
    *a.At(0, 0) = 4;
    *a.At(1, 0) = 2;
    *a.At(1, 1) = 9;
    PackedCovarianceToCorrelation(a, false);
    EXPECT_EQ(1, *a.At(0, 0));
    EXPECT_NEAR(1.0 / 3, *a.At(1, 0), 1e-15);
    EXPECT_EQ(1, *a.At(1, 1));

    PackedSymMatrix z;
    z.Allocate(2);
    *z.At(0, 0) = 0;
    *z.At(1, 0) = 1;
    *z.At(1, 1) = 4;
    PackedSymMatrix keep = z.Clone();
    PackedCovarianceToCorrelation(keep, true);
    EXPECT_EQ(0, *keep.At(0, 0));
    EXPECT_EQ(0.5, *keep.At(1, 0));
    EXPECT_EQ(1, *keep.At(1, 1));
    PackedCovarianceToCorrelation(z, false);
    EXPECT_TRUE(IsNA(*z.At(0, 0)));
    EXPECT_TRUE(IsMissing(*z.At(1, 0)));

    PackedSymMatrix s;
    s.Allocate(2);
    s.Fill(1);
    RealVector x;
    x.Allocate(2);
    x[0] = 4;
    x[1] = 9;
    PackedSymScaleByPower(s, x, 0.5);
    EXPECT_EQ(4, *s.At(0, 0));
    EXPECT_EQ(6, *s.At(1, 0));
    EXPECT_EQ(9, *s.At(1, 1));
}

}  // namespace
