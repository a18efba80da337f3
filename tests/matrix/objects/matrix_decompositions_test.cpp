// Singular values, rank, pseudo-inverse, our own symmetric eigen solver and
// the norms of matrix objects, against R and LAPACK.
#include "matrix/objects/matrix_decompositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_views.h"
#include "tests/matrix/objects/matrix_test_support.h"

namespace {

// Several tests end with an expected error still pending, so it is cleared before and after each
// one; otherwise the next test would start with that code.
class MatrixDecompositions : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// R: A <- matrix(c(2,1,0,3,-1, 1,4,2,0,1, 0,2,5,1,3), 5, 3), row by row.
Matrix* MatrixA() { return MakeMatrix(5, 3, {2, 1, 0, 1, 4, 2, 0, 2, 5, 3, 0, 1, -1, 1, 3}); }

TEST_F(MatrixDecompositions, SingularValueDecompositionAgreesWithR) {
    std::unique_ptr<Matrix> a(MatrixA());
    // The results start with size 1 on purpose: the call has to bring them to the 3 columns of the
    // matrix.
    Vector s(1, 0, 1);
    Matrix v(1, 1);
    SingularValueDecompositionOf(*a, s, v);
    ASSERT_FALSE(ErrorPending());
    // R: svd(A)$d and svd(A)$v (columns up to sign).
    const double d[] = {7.326014036278826, 3.9555918016340645, 2.5851135060362442};
    // Each line holds one column of V, matching the column order of v.Data().
    const double vr[9] = {-0.11498245965306055, -0.5615079762759434,  -0.81944360791370308,
                          -0.92658057566556162, -0.23674002694824664, 0.29223722630736115,
                          -0.35808863535639979, 0.79288268502915216,  -0.49306143330172691};
    ASSERT_EQ(3, s.GetLength());
    ASSERT_EQ(3, v.GetRowCount());
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(d[j], s.Data()[j], 1e-12);
        // A singular vector is determined only up to its sign. The first components are all well
        // away from zero, so their product tells whether the whole column has to be flipped.
        double sign = v.Data()[3 * j] * vr[3 * j] > 0 ? 1 : -1;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(vr[3 * j + i], sign * v.Data()[3 * j + i], 1e-12);
    }
    // The matrix became U: U diag(s) V' gives A back.
    std::unique_ptr<Matrix> original(MatrixA());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i) {
            double x = 0;
            for (int t = 0; t < 3; ++t) x += a->Data()[t * 5 + i] * s.Data()[t] * v.Data()[t * 3 + j];
            EXPECT_NEAR(original->Data()[j * 5 + i], x, 1e-12);
        }

    // This decomposition refuses a matrix with more columns than rows, although SingularValues and
    // GetRank accept one.
    std::unique_ptr<Matrix> wide(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    SingularValueDecompositionOf(*wide, s, v);
    EXPECT_EQ(kErrorSizeMismatch, ErrorCode());
}

TEST_F(MatrixDecompositions, SingularValuesAndRank) {
    // Third column the sum of the first two; R: svd(M)$d.
    std::unique_ptr<Matrix> m(MakeMatrix(3, 3, {1, 4, 5, 2, 5, 7, 3, 6, 9}));
    Vector s(1, 0, 1);
    SingularValues(*m, s);
    EXPECT_NEAR(15.663323115629776, s.Data()[0], 1e-12);
    EXPECT_NEAR(0.81259397941278488, s.Data()[1], 1e-12);
    // The exact value is 0, but rounding leaves a tiny remainder, so only a bound can be checked.
    EXPECT_LT(s.Data()[2], 1e-14);
    EXPECT_EQ(2, GetRank(*m, -1));  // default tolerance
    EXPECT_GE(GetRank(*m, 0), 2);  // tolerance 0 may count the rounding noise
    EXPECT_EQ(9, m->Data()[8]);  // not changed

    // A 2 x 3 matrix has at most two non-zero singular values.
    std::unique_ptr<Matrix> wide(MakeMatrix(2, 3, {1, 0, 2, 0, 1, 1}));
    SingularValues(*wide, s);
    // The result has one entry per column. Two rows allow two non-zero values, and the third is
    // set to exactly 0.
    ASSERT_EQ(3, s.GetLength());
    EXPECT_EQ(0, s.Data()[2]);
    EXPECT_EQ(2, GetRank(*wide, -1));
}

TEST_F(MatrixDecompositions, PseudoInverseAgreesWithR) {
    std::unique_ptr<Matrix> a(MatrixA());
    Matrix p(1, 1);
    PseudoInverse(*a, p, 0, true);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(3, p.GetRowCount());
    ASSERT_EQ(5, p.GetColumnCount());
    // R: svd(A)$v %*% diag(1/svd(A)$d) %*% t(svd(A)$u), row by row.
    const double expected[15] = {0.12134711332858156,  -0.013007840342123966, -0.00017818959372771959,
                                 0.23378474697077689,  -0.068959372772630062, 0.049002138275124736,
                                 0.27815395580898061,  -0.06468282252316454,  -0.13613684960798283,
                                 -0.03225231646471842, -0.032608695652173919, -0.09782608695652166,
                                 0.16304347826086946,  0.086956521739130321,  0.097826086956521716};
    // The expected values are listed by row, while p has 3 rows and is stored by column, hence 5 *
    // i + j on one side and j * 3 + i on the other.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_NEAR(expected[5 * i + j], p.Data()[j * 3 + i], 1e-13) << i << "," << j;
    EXPECT_EQ(2, a->Data()[0]);  // works on a copy

    PseudoInverse(*a, p, -1, false);
    EXPECT_EQ(kErrorPositiveArgumentExpected, ErrorCode());
}

TEST_F(MatrixDecompositions, OurEigenSolverAgreesWithLapack) {
    // A symmetric matrix of order 8 with well separated eigenvalues.
    const int n = 8;
    std::unique_ptr<TriangularMatrix> s(new TriangularMatrix(n));
    // The added 2i on the diagonal spreads the eigenvalues. If two lay close together, their
    // eigenvectors would be poorly determined and the two solvers could rightly differ.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *s->At(i, j) = std::cos(1.0 + i * j) + (i == j ? 2.0 * i : 0.0);
    std::unique_ptr<Vector> values(EigenvaluesAscending(*s));
    std::unique_ptr<Matrix> vectors(EigenvectorsAscending(*s));
    ASSERT_TRUE(values && vectors);
    // The clone has storage of its own, so the solver's work on it cannot reach s.
    PackedSymMatrix copy = PackedSymFromTriangularMatrix(*s).Clone();
    RealVector w;
    w.Allocate(n);
    RealMatrix z;
    z.Allocate(n, n);
    ASSERT_EQ(0, SymEigen(w, z, copy, 0));  // LAPACK, largest first
    for (int i = 0; i < n; ++i) {
        // One solver sorts ascending and the other descending, so value 0 here is paired with
        // value 7 there.
        const int l = n - 1 - i;
        EXPECT_NEAR(w[l], values->Data()[i], 1e-12);
        double sign = 0;
        // For unit vectors that agree up to sign the dot product is close to 1 or -1, which
        // settles the sign even when single components are near zero.
        for (int k = 0; k < n; ++k) sign += z(k, l) * vectors->Data()[i * n + k];
        sign = sign > 0 ? 1 : -1;
        for (int k = 0; k < n; ++k) EXPECT_NEAR(z(k, l), sign * vectors->Data()[i * n + k], 1e-10) << i << "," << k;
    }

    // R: eigen(matrix(c(2,1,1,2),2)): values 3, 1; the eigenvector of 1 is
    // (-1, 1)/sqrt(2).
    std::unique_ptr<TriangularMatrix> two(MakeSymmetric(2, {2, 1, 1, 2}));
    std::unique_ptr<Vector> twoValues(EigenvaluesAscending(*two));
    EXPECT_NEAR(1, twoValues->Data()[0], 1e-15);
    EXPECT_NEAR(3, twoValues->Data()[1], 1e-15);
    std::unique_ptr<Matrix> twoVectors(EigenvectorsAscending(*two));
    // The components of the eigenvector for 1 are opposite, so their sum is 0 whichever sign the
    // solver picks.
    EXPECT_NEAR(0, twoVectors->Data()[0] + twoVectors->Data()[1], 1e-15);
    EXPECT_NEAR(std::sqrt(0.5), std::fabs(twoVectors->Data()[0]), 1e-15);
}

TEST_F(MatrixDecompositions, TridiagonalReductionIsOrthogonal) {
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(4, {4, 1, -2, 2, 1, 2, 0, 1, -2, 0, 3, -2, 2, 1, -2, -1}));
    Vector d(1, 0, 1), e(1, 0, 1);
    Matrix q(1, 1);
    Tridiagonalize(*s, &d, &e, &q);
    ASSERT_FALSE(ErrorPending());
    // There are only 3 elements below the diagonal for order 4. Element i of e joins rows i - 1
    // and i, so the first entry has no partner and is 0.
    EXPECT_EQ(0, e.Data()[0]);
    // Q'SQ is tridiagonal with d on the diagonal and e below it.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double x = 0;
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) x += q.Data()[i * 4 + a] * *s->At(a, b) * q.Data()[j * 4 + b];
            // Position (2, 1) is expected to be e[2], and by symmetry (1, 2) is too; everything
            // further from the diagonal must vanish.
            double expected = i == j ? d.Data()[i] : (i == j + 1 ? e.Data()[i] : (j == i + 1 ? e.Data()[j] : 0));
            EXPECT_NEAR(expected, x, 1e-12) << i << "," << j;
        }
    Tridiagonalize(*s, nullptr, &e, nullptr);
    EXPECT_EQ(kErrorInvalidMatrix, ErrorCode());
}

TEST_F(MatrixDecompositions, MatrixAndVectorNorms) {
    std::unique_ptr<Matrix> a(MatrixA());
    // R: norm(A, "F"), norm(A, "O"), norm(A, "2"), norm(A, "I").
    struct Case {
        int type;
        double expected;
    };
    // In A the largest column sum of absolute values is 2 + 5 + 1 + 3 = 11 for type 1, the largest
    // row sum is 1 + 4 + 2 = 7 for type -1, and type 0 is the root of the sum of squares, 76.
    const Case cases[] = {{0, 8.717797887081348}, {1, 11}, {2, 7.326014036278826}, {-1, 7}};
    for (const Case& c : cases) EXPECT_NEAR(c.expected, GetNorm(*a, c.type), 1e-12) << c.type;
    // An unknown type returns 0, which is also the norm of a zero matrix, so only the error code
    // tells them apart.
    EXPECT_EQ(0, GetNorm(*a, 3));
    EXPECT_EQ(kErrorIterations, ErrorCode());
    ClearError();

    Vector v(2, 0, 1);
    v.Data()[0] = 3;
    v.Data()[1] = -4;
    // Type 3 is valid for a vector, unlike for a matrix: |3|^3 + |-4|^3 = 27 + 64 = 91, of which
    // the cube root is taken. Types 0 and 2 both give the Euclidean length 5.
    const Case vectorCases[] = {{0, 5}, {2, 5}, {1, 7}, {-1, 4}, {3, std::cbrt(91.0)}};
    for (const Case& c : vectorCases) EXPECT_NEAR(c.expected, GetVectorNorm(v, c.type), 1e-14) << c.type;
    EXPECT_EQ(0, GetVectorNorm(v, -2));
    EXPECT_EQ(kErrorIterations, ErrorCode());
}

TEST_F(MatrixDecompositions, CorrelationOfACovarianceMatrix) {
    // R: cov2cor(crossprod(A)).
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {15, 5, 2, 5, 22, 21, 2, 21, 39}));
    std::unique_ptr<TriangularMatrix> r(ToCorrelation(*s));
    // Each covariance is divided by the root of the product of its two variances, as in 5 /
    // sqrt(15 * 22) = 0.2752.
    ExpectElements(*r, {1, 0.27524094128159016, 0.082689823059472298, 1, 0.71692817909886486, 1}, 1e-15);
    std::unique_ptr<TriangularMatrix> zero(MakeSymmetric(2, {0, 1, 1, 4}));
    std::unique_ptr<TriangularMatrix> rz(ToCorrelation(*zero));
    // A variance of 0 leaves the correlations of that variable undefined, even the one with itself
    // on the diagonal. The other variable keeps its 1.
    ExpectElements(*rz, {NA, NA, 1});
}

TEST_F(MatrixDecompositions, HypotWithoutOverflow) {
    EXPECT_EQ(5, HypotScaled(3, -4));
    EXPECT_EQ(0, HypotScaled(0, 0));
    // Squaring 1e300 directly would give 1e600, beyond the range of a double at about 1.8e308. The
    // tolerance looks huge but is only about 1e-14 of the result.
    EXPECT_NEAR(std::sqrt(2.0) * 1e300, HypotScaled(1e300, 1e300), 1e286);
}

}  // namespace
