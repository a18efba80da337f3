// LU, Cholesky, pivoted Cholesky and Bunch-Kaufman factorisations, inverses,
// determinants and reciprocal condition numbers against reference values,
// and the errors on singular and indefinite matrices.
#include "matrix/dense/factorisations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

class FactorisationsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

RealMatrix FromRows(int n, std::initializer_list<double> byRows) {
    RealMatrix m;
    m.Allocate(n, n);
    int k = 0;
    for (double value : byRows) {
        m(k / n, k % n) = value;
        ++k;
    }
    return m;
}

PackedSymMatrix PackedFrom(const RealMatrix& full) {
    PackedSymMatrix a;
    a.Allocate(full.rows);
    for (int j = 0; j < full.rows; ++j)
        for (int i = j; i < full.rows; ++i) *a.At(i, j) = full(i, j);
    return a;
}

// Relative agreement to within a few units in the last place.
void ExpectClose(double actual, double expected, double ulps, const char* what, int index) {
    double tolerance = ulps * kEpsilon * std::max(std::fabs(expected), 1e-300);
    EXPECT_NEAR(actual, expected, tolerance) << what << " [" << index << "]";
}

// The general matrix A, its symmetric positive definite S and the symmetric
// indefinite T, with reference values from R 4.2: solve(), determinant(),
// rcond(norm = "O"); each rcond also equals 1 / (norm(A, "1") *
// norm(solve(A), "1")) from numpy.linalg to the last digit shown.
const RealMatrix& MatrixA() {
    static RealMatrix a = FromRows(4, {4, 1, 2, 0.5, 1, 5, 1, 1, 0.3, 1, 6, 2, 1, 0.2, 1, 3});
    return a;
}
// solve(A), by rows.
const double kInverseA[] = {0.25902563414306806,   -0.03590122131257549,  -0.084552409072607707,
                            0.025164407462085637,  -0.03824989934237015,  0.21255536169641656,
                            -0.013421017313112333, -0.055529459133002293, 0.024023620990471079,
                            -0.037008455240907262, 0.18386793718963898,   -0.11424640987786877,
                            -0.091799758421688374, 0.010132868071399813,  -0.032210441551469612,
                            0.36672929808079457};
const double kDeterminantA = 298.04;  // exactly, and 298.03999999999996 from R
const double kRcondA = 0.1780406212664277;

const RealMatrix& MatrixS() {
    static RealMatrix s = FromRows(4, {4, 1, 0.5, 0.2, 1, 3, 0.4, 0.1, 0.5, 0.4, 2, 0.3, 0.2, 0.1, 0.3, 1});
    return s;
}
const double kInverseS[] = {0.27899433902767418,   -0.085540244958431141, -0.047700323841652945,
                            -0.032934746157195847, -0.085540244958431141, 0.36888917808287741,
                            -0.051754601104164896, -0.0042544884853520509, -0.047700323841652938,
                            -0.051754601104164889, 0.54457452612506185,   -0.1486568329587715,
                            -0.032934746157195854, -0.0042544884853520475, -0.1486568329587715,
                            1.0516094479676059};
const double kDeterminantS = 19.9789;
const double kRcondS = 0.14177365916104825;

const RealMatrix& MatrixT() {
    static RealMatrix t = FromRows(4, {1, 2, 0, 1, 2, -1, 1, 0, 0, 1, 3, 2, 1, 0, 2, -2});
    return t;
}
const double kInverseT[] = {0.25,  0.375, -0.125, 0, 0.375, -0.27083333333333331, -0.020833333333333329,
                            0.16666666666666666, -0.125, -0.020833333333333329, 0.22916666666666669,
                            0.16666666666666666, 0, 0.16666666666666666, 0.16666666666666666,
                            -0.33333333333333331};
const double kDeterminantT = 48;
const double kExactRcondT = 0.2;  // numpy; an estimator may only overstate it

TEST_F(FactorisationsTest, LUInverseDeterminantAndCondition) {
    RealMatrix lu = MatrixA().Clone();
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(4));
    double rcond = -1;
    ASSERT_EQ(LUFactor(lu, pivots, &rcond), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(pivots[k], 0);
        EXPECT_LT(pivots[k], 4);
    }
    ExpectClose(rcond, kRcondA, 8, "rcond", 0);
    IntVector before = pivots.Clone();
    LUInverse(lu, pivots);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(pivots[k], before[k]) << "pivots stay 0-based";
    for (int k = 0; k < 16; ++k) ExpectClose(lu(k / 4, k % 4), kInverseA[k], 16, "inverse", k);
    double mantissa = 0;
    int exponent = 0;
    GeneralDeterminant(&mantissa, &exponent, MatrixA());
    ExpectClose(std::ldexp(mantissa, exponent), kDeterminantA, 8, "determinant", 0);
    EXPECT_GE(std::fabs(mantissa), 0.5);
    EXPECT_LE(std::fabs(mantissa), 2.0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, LUSolveAgreesWithTheReference) {
    RealMatrix lu = MatrixA().Clone();
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(4));
    ASSERT_EQ(LUFactor(lu, pivots, nullptr), 0);
    RealVector x;
    ASSERT_TRUE(x.Allocate(4));
    for (int k = 0; k < 4; ++k) x[k] = k + 1;
    LUSolveVector(x, lu, pivots);
    // solve(A, 1:4) in R.
    const double expected[] = {0.034223594148436468, 0.12447993557911689, 0.044624882566098478, 1.2987518453898805};
    for (int k = 0; k < 4; ++k) ExpectClose(x[k], expected[k], 16, "solution", k);
}

TEST_F(FactorisationsTest, GeneralDeterminantSignsAndSingularity) {
    struct Case {
        RealMatrix m;
        double mantissa;
        int exponent;
    } cases[] = {
        {FromRows(2, {0, 1, 1, 0}), -1.0, 0},
        {FromRows(2, {1, 2, 2, 4}), 0.0, 0},
        {FromRows(2, {0, 0, 0, 0}), 0.0, 0},
    };
    for (const Case& c : cases) {
        double mantissa = 7;
        int exponent = 7;
        GeneralDeterminant(&mantissa, &exponent, c.m);
        EXPECT_EQ(mantissa, c.mantissa);
        EXPECT_EQ(exponent, c.exponent);
    }
    RealMatrix empty;
    double mantissa = 0;
    int exponent = 5;
    GeneralDeterminant(&mantissa, &exponent, empty);
    EXPECT_EQ(mantissa, 1.0);
    EXPECT_EQ(exponent, 0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, DeterminantsThatWouldOverflowADouble) {
    // det(10 I) of order 400 is 10^400: log2 = 1328.7712379549449 (mpmath:
    // log(mpf(10)**400, 2)).
    const int n = 400;
    RealMatrix m;
    ASSERT_TRUE(m.Allocate(n, n));
    m.Fill(0.0);
    for (int i = 0; i < n; ++i) m(i, i) = 10.0;
    m(0, 1) = 3.0;  // triangular: the determinant does not change
    double mantissa = 0;
    int exponent = 0;
    GeneralDeterminant(&mantissa, &exponent, m);
    EXPECT_NEAR(std::log2(mantissa) + exponent, 1328.7712379549449, 1e-9);
    PackedSymMatrix s;
    ASSERT_TRUE(s.Allocate(n));
    s.Fill(0.0);
    s.FillDiagonal(0, 10.0);
    PackedSymDeterminant(&mantissa, &exponent, s);
    EXPECT_NEAR(std::log2(mantissa) + exponent, 1328.7712379549449, 1e-9);
    EXPECT_LE(mantissa, 2.0);
}

TEST_F(FactorisationsTest, LUFactorOfAnEmptyMatrix) {
    RealMatrix empty;
    IntVector pivots;
    double rcond = 1;
    EXPECT_EQ(LUFactor(empty, pivots, &rcond), 0);
    EXPECT_EQ(rcond, 0.0);
}

TEST_F(FactorisationsTest, LUFactorReportsASingularMatrix) {
    RealMatrix singular = FromRows(3, {1, 2, 3, 2, 4, 6, 1, 0, 1});
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(3));
    double rcond = 1;
    EXPECT_GT(LUFactor(singular, pivots, &rcond), 0);
    EXPECT_LT(rcond, 1e-15);
    EXPECT_FALSE(ErrorPending());  // the caller decides
}

TEST_F(FactorisationsTest, CholeskyInverseDeterminantAndCondition) {
    PackedSymMatrix l = PackedFrom(MatrixS());
    double rcond = -1;
    ASSERT_EQ(PackedCholesky(l, &rcond), 0);
    ExpectClose(rcond, kRcondS, 8, "rcond", 0);
    PackedSymMatrix inverse = PackedSymInverse(PackedFrom(MatrixS()), kEpsilon);
    ASSERT_FALSE(ErrorPending());
    for (int k = 0; k < 16; ++k) ExpectClose(inverse(k / 4, k % 4), kInverseS[k], 16, "inverse", k);
    double mantissa = 0;
    int exponent = 0;
    PackedSymDeterminant(&mantissa, &exponent, PackedFrom(MatrixS()));
    ExpectClose(std::ldexp(mantissa, exponent), kDeterminantS, 8, "determinant", 0);
    PackedSymMatrix checked = PackedCholeskyOrError(PackedFrom(MatrixS()), kEpsilon);
    EXPECT_FALSE(ErrorPending());
    for (int k = 0; k < 10; ++k) EXPECT_EQ(checked.data[k], l.data[k]);
}

TEST_F(FactorisationsTest, IndefiniteInverseTakesTheBunchKaufmanRoute) {
    PackedSymMatrix inverse = PackedSymInverse(PackedFrom(MatrixT()), kEpsilon);
    ASSERT_FALSE(ErrorPending());
    for (int k = 0; k < 16; ++k) {
        double expected = kInverseT[k];
        EXPECT_NEAR(inverse(k / 4, k % 4), expected, 16 * kEpsilon * std::max(std::fabs(expected), 0.1)) << k;
    }
    double mantissa = 0;
    int exponent = 0;
    PackedSymDeterminant(&mantissa, &exponent, PackedFrom(MatrixT()));
    ExpectClose(std::ldexp(mantissa, exponent), kDeterminantT, 8, "determinant", 0);
    PackedSymMatrix factor = PackedFrom(MatrixT());
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(4));
    double rcond = 0;
    ASSERT_EQ(BunchKaufmanFactor(factor, pivots, &rcond), 0);
    EXPECT_GE(rcond, kExactRcondT * (1 - 1e-12));
    EXPECT_LE(rcond, 3 * kExactRcondT);
}

TEST_F(FactorisationsTest, SymmetricInverseRoutes) {
    // diag(1, -2): Cholesky fails, Bunch-Kaufman inverts.
    PackedSymMatrix a;
    ASSERT_TRUE(a.Allocate(2));
    a.data[0] = 1, a.data[1] = 0, a.data[2] = -2;
    PackedSymMatrix inverse = PackedSymInverse(a, 1e-12);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(inverse.data[0], 1.0);
    EXPECT_EQ(inverse.data[1], 0.0);
    EXPECT_EQ(inverse.data[2], -0.5);
    EXPECT_EQ(a.data[2], -2.0);  // the argument is not changed
    // diag(1, 1e-20): Cholesky succeeds but the condition is too poor.
    a.data[2] = 1e-20;
    PackedSymMatrix poor = PackedSymInverse(a, 1e-12);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(IsNA(poor.data[k]));
    ClearError();
    // Singular and not definite: both routes fail.
    a.data[0] = 1, a.data[1] = 1, a.data[2] = 1;
    PackedSymMatrix singular = PackedSymInverse(a, kEpsilon);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    EXPECT_TRUE(IsNA(singular.data[1]));
    ClearError();
    double mantissa = 9;
    int exponent = 9;
    PackedSymDeterminant(&mantissa, &exponent, a);
    EXPECT_EQ(mantissa, 0.0);
    EXPECT_EQ(exponent, 0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, CheckedCholeskyRaisesOnIndefiniteMatrices) {
    PackedSymMatrix indefinite = PackedFrom(MatrixT());
    PackedSymMatrix factor = PackedCholeskyOrError(indefinite, kEpsilon);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    EXPECT_EQ(factor.order, 4);  // the partial factor comes back for the caller to discard
    ClearError();
    PackedSymMatrix t = PackedFrom(MatrixT());
    double rcond = 1;
    EXPECT_GT(PackedCholesky(t, &rcond), 0);
    EXPECT_EQ(rcond, 0.0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, PackedSymDeterminantOfDiag33) {
    PackedSymMatrix a;
    ASSERT_TRUE(a.Allocate(2));
    a.data[0] = 3, a.data[1] = 0, a.data[2] = 3;
    double mantissa = 0;
    int exponent = 0;
    PackedSymDeterminant(&mantissa, &exponent, a);
    EXPECT_NEAR(mantissa, 1.125, 4 * kEpsilon);
    EXPECT_EQ(exponent, 3);
}

TEST_F(FactorisationsTest, PivotedCholesky) {
    PackedSymMatrix a;
    ASSERT_TRUE(a.Allocate(3));
    a.Fill(0.0);
    a.data[0] = 1, a.data[3] = 4, a.data[5] = 4;  // diag(1, 4, 4)
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(3));
    double rcond = 0;
    EXPECT_EQ(PivotedCholesky(a, pivots, &rcond), 0);
    EXPECT_EQ(pivots[0], 1);
    EXPECT_EQ(pivots[1], 2);
    EXPECT_EQ(pivots[2], 2);
    EXPECT_EQ(*a.At(0, 0), 2.0);
    EXPECT_EQ(*a.At(2, 2), 1.0);
    EXPECT_DOUBLE_EQ(rcond, 0.25);
    PackedSymMatrix ones;
    ASSERT_TRUE(ones.Allocate(2));
    ones.Fill(1.0);
    IntVector two;
    ASSERT_TRUE(two.Allocate(2));
    EXPECT_EQ(PivotedCholesky(ones, two, &rcond), 2);
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[1], 1);
    EXPECT_EQ(rcond, 0.0);
}

TEST_F(FactorisationsTest, PivotedCholeskyFactorsThePermutedMatrix) {
    // L L' must equal P S P' for the exchanges recorded.
    PackedSymMatrix a = PackedFrom(MatrixS());
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(4));
    ASSERT_EQ(PivotedCholesky(a, pivots, nullptr), 0);
    PackedSymMatrix permuted = PackedFrom(MatrixS());
    for (int k = 0; k < 4; ++k) permuted.SwapVariables(k, pivots[k]);
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i) {
            double sum = 0;
            for (int k = 0; k <= j; ++k) sum += *a.At(i, k) * *a.At(j, k);
            EXPECT_NEAR(sum, *permuted.At(i, j), 1e-15 * 8) << i << "," << j;
        }
}

TEST_F(FactorisationsTest, InversesOnBothSidesOfTheWorkspaceRule) {
    // Order 95 and 96 give dgetri workspaces of n and 32 n.
    EXPECT_EQ(LUInverseWorkspace(95), 95);
    EXPECT_EQ(LUInverseWorkspace(96), 96 * 32);
    for (int n : {95, 96, 140}) {
        RealMatrix a;
        ASSERT_TRUE(a.Allocate(n, n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a(i, j) = i == j ? n : std::sin(0.1 * i * j + i);
        RealMatrix inverse = a.Clone();
        IntVector pivots;
        ASSERT_TRUE(pivots.Allocate(n));
        double rcond = 0;
        ASSERT_EQ(LUFactor(inverse, pivots, &rcond), 0);
        EXPECT_GT(rcond, 0.1);
        LUInverse(inverse, pivots);
        RealMatrix product;
        ASSERT_TRUE(product.Allocate(n, n));
        RealMatrix::Multiply(product, a, inverse, 1.0, 0.0);
        double worst = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) worst = std::max(worst, std::fabs(product(i, j) - (i == j ? 1.0 : 0.0)));
        EXPECT_LT(worst, 1e-13) << n;
    }
    EXPECT_FALSE(ErrorPending());
}

// 1 / (norm(T, 1) * norm(inv(T), 1)) with numpy.linalg for the tridiagonal T
// of the test below.
const double kTridiagonalRcond = 0.16128266033254157;

TEST_F(FactorisationsTest, TriangularAndBandConditions) {
    // R = [[2, 1], [0, 4]]: norm 5, inverse [[0.5, -0.125], [0, 0.25]] of
    // norm 0.5 (by hand), so rcond = 1 / 2.5 = 0.4.
    RealMatrix r = FromRows(2, {2, 1, 0, 4});
    EXPECT_DOUBLE_EQ(TriangularReciprocalCondition(r, 0), 0.4);
    // The band form of S restricted to bandwidth 1: tridiagonal
    // [[4, 1, 0, 0], [1, 3, 0.4, 0], [0, 0.4, 2, 0.3], [0, 0, 0.3, 1]].
    SymBandMatrix band;
    ASSERT_TRUE(band.Allocate(4, 1));
    const double diagonal[] = {4, 3, 2, 1}, below[] = {1, 0.4, 0.3, 0};
    for (int j = 0; j < 4; ++j) {
        band(j, j) = diagonal[j];
        if (j < 3) band(j + 1, j) = below[j];
    }
    EXPECT_DOUBLE_EQ(band.Norm1(), 5.0);
    double rcond = 0;
    ASSERT_EQ(SymBandCholesky(band, &rcond), 0);
    EXPECT_DOUBLE_EQ(band(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(band(1, 0), 0.5);
    EXPECT_NEAR(rcond, kTridiagonalRcond, 1e-12);
}

// ---- orders of the blocked road (full-storage LAPACK on a work copy) ----

// Order 40: S40(i, j) = cos(0.01 (i + 1)(j + 1)) / 2 off the diagonal and 40
// on it (positive definite), and T40 = S40 - 60 I (indefinite). Reference
// values from numpy 1.24 / scipy 1.10:
//   i = np.arange(1, 41.); a = np.cos(0.01 * np.outer(i, i)) / 2
//   np.fill_diagonal(a, 40); np.linalg.inv(a), np.linalg.cholesky(a),
//   np.linalg.slogdet(a); b = a - 60 * np.eye(40): np.linalg.inv(b),
//   np.linalg.det(b); f = a.copy(); f[24, 24] = -1:
//   scipy.linalg.lapack.dpotrf(f, lower=1)[1] == 25.
PackedSymMatrix Order40(double shift) {
    PackedSymMatrix a;
    a.Allocate(40);
    for (int j = 0; j < 40; ++j)
        for (int i = j; i < 40; ++i) *a.At(i, j) = i == j ? 40 + shift : std::cos(0.01 * (i + 1) * (j + 1)) / 2;
    return a;
}

struct InverseEntry {
    int i, j;
    double value;
};
const InverseEntry kInverseS40[] = {{0, 0, 0.025144752739676625},
                                    {17, 3, -0.0002455294654634388},
                                    {39, 0, -0.0002977406881453767},
                                    {39, 39, 0.025079120549532933}};
const InverseEntry kInverseT40[] = {{0, 0, -0.051283935225049905},
                                    {17, 3, -0.0009691146910548144},
                                    {39, 0, -0.0011608079218329832},
                                    {39, 39, -0.05059517137427694}};

void ExpectEntries(const PackedSymMatrix& inverse, const InverseEntry* entries, int count) {
    for (int k = 0; k < count; ++k)
        EXPECT_NEAR(inverse(entries[k].i, entries[k].j), entries[k].value, 1e-13 * std::fabs(entries[k].value))
            << entries[k].i << "," << entries[k].j;
}

TEST_F(FactorisationsTest, BlockedRoadFactorsAndInvertsLargerOrders) {
    PackedSymMatrix l = Order40(0);
    double rcond = 0;
    ASSERT_EQ(PackedCholesky(l, &rcond), 0);
    EXPECT_NEAR(*l.At(0, 0), 6.324555320336759, 1e-14);
    EXPECT_NEAR(*l.At(17, 3), 0.05678011038349451, 1e-15);
    EXPECT_NEAR(*l.At(39, 39), 6.314570967271472, 1e-14);
    // The estimator may only overstate the exact 0.45768736140147187 (numpy).
    EXPECT_GE(rcond, 0.45768736140147187 * (1 - 1e-12));
    EXPECT_LE(rcond, 3 * 0.45768736140147187);
    ASSERT_EQ(PackedCholeskyInverse(l), 0);
    ExpectEntries(l, kInverseS40, 4);

    ExpectEntries(PackedSymInverse(Order40(0), kEpsilon), kInverseS40, 4);
    ExpectEntries(PackedSymInverse(Order40(-60), kEpsilon), kInverseT40, 4);
    EXPECT_FALSE(ErrorPending());

    PackedSymMatrix factor = Order40(-60);
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(40));
    ASSERT_EQ(BunchKaufmanFactor(factor, pivots, &rcond), 0);
    EXPECT_GT(rcond, 0.1);
    BunchKaufmanInverse(factor, pivots);
    ExpectEntries(factor, kInverseT40, 4);

    double mantissa = 0;
    int exponent = 0;
    PackedSymDeterminant(&mantissa, &exponent, Order40(0));
    EXPECT_NEAR(std::log(mantissa) + exponent * std::log(2.0), 147.4927162648385, 1e-12);
    PackedSymDeterminant(&mantissa, &exponent, Order40(-60));
    EXPECT_NEAR(std::ldexp(mantissa, exponent), 8.448199798359223e+51, 1e-12 * 8.448199798359223e+51);
}

TEST_F(FactorisationsTest, BlockedRoadKeepsTheSingularityTests) {
    // The leading minor of order 25 is the first that is not positive definite.
    PackedSymMatrix failing = Order40(0);
    *failing.At(24, 24) = -1;
    double rcond = 1;
    EXPECT_EQ(PackedCholesky(failing, &rcond), 25);
    EXPECT_EQ(rcond, 0.0);
    EXPECT_FALSE(ErrorPending());
    failing = Order40(0);
    *failing.At(24, 24) = -1;
    PackedCholeskyOrError(failing, kEpsilon);
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();

    // The matrix of ones (rank 1): neither route inverts it.
    PackedSymMatrix ones;
    ASSERT_TRUE(ones.Allocate(40));
    ones.Fill(1.0);
    PackedSymMatrix inverse = PackedSymInverse(ones, kEpsilon);
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_TRUE(IsNA(inverse(39, 0)));
    EXPECT_EQ(ones(39, 0), 1.0);  // the argument is not changed
    ClearError();
    double mantissa = 9;
    int exponent = 9;
    PackedSymDeterminant(&mantissa, &exponent, ones);
    EXPECT_EQ(mantissa, 0.0);
    EXPECT_EQ(exponent, 0);
    // Positive definite but too poorly conditioned for the tolerance.
    PackedSymMatrix poor = Order40(0);
    *poor.At(0, 0) = 1e-18;
    for (int i = 1; i < 40; ++i) *poor.At(i, 0) = 0.0;
    inverse = PackedSymInverse(poor, 1e-12);
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_TRUE(IsNA(inverse(5, 5)));
}

// ---- LU by panels (orders where the matrix has 10000 elements or more) ----

// Order 150, two panels: a column-major fill from the generator
// x := (1103515245 x + 12345) mod 2^31 seeded with 12345, entries x / 2^31 - 0.5.
// Reference values from numpy 1.24 / scipy 1.10 on that matrix a:
//   np.linalg.inv(a), np.linalg.slogdet(a), 1 / np.linalg.cond(a, 1),
//   scipy.linalg.lu_factor(a)[1]; with a[:, 130] = 0 the diagonal of
//   lu_factor's U is first exactly zero at 130.
RealMatrix Generated(int n) {
    RealMatrix a;
    a.Allocate(n, n);
    uint64_t x = 12345;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            x = (x * 1103515245 + 12345) % 2147483648u;
            a(i, j) = static_cast<double>(x) / 2147483648.0 - 0.5;
        }
    return a;
}

TEST_F(FactorisationsTest, LUByPanelsPivotsFactorsAndInverts) {
    RealMatrix lu = Generated(150);
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(150));
    double rcond = 0;
    ASSERT_EQ(LUFactor(lu, pivots, &rcond), 0);
    // Rows chosen in the first panel and across the boundary of the second.
    const int first[] = {101, 121, 15, 35, 42};
    const int boundary[] = {136, 147, 144, 147, 133, 136, 141, 147, 138, 139, 149, 148};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(pivots[k], first[k]) << k;
    for (int k = 0; k < 12; ++k) EXPECT_EQ(pivots[128 + k], boundary[k]) << 128 + k;
    // The estimator may only overstate the exact reciprocal condition.
    EXPECT_GE(rcond, 4.428806878064236e-05 * (1 - 1e-9));
    EXPECT_LE(rcond, 3 * 4.428806878064236e-05);
    LUInverse(lu, pivots);
    const InverseEntry inverse[] = {{0, 0, 0.7621762782602592},
                                    {17, 140, -0.1870002035616407},
                                    {129, 3, 0.12918897144556743},
                                    {149, 149, -0.41939673544370903}};
    for (const InverseEntry& e : inverse)
        EXPECT_NEAR(lu(e.i, e.j), e.value, 1e-10 * std::fabs(e.value)) << e.i << "," << e.j;
    double mantissa = 0;
    int exponent = 0;
    GeneralDeterminant(&mantissa, &exponent, Generated(150));
    EXPECT_LT(mantissa, 0.0);
    EXPECT_NEAR(std::log(-mantissa) + exponent * std::log(2.0), 109.2577960710784, 1e-10);
    EXPECT_FALSE(ErrorPending());
}

// The inverse of larger orders goes by column blocks wider than dgetri's,
// the last one partial at order 300; one and several BLAS threads give the
// same inverse. Order 300 from the same generator; numpy 1.24:
// np.linalg.inv(a) (the 1-norm condition is 31491).
TEST_F(FactorisationsTest, LUInverseAgreesWithOneAndSeveralThreads) {
    const InverseEntry expected[] = {{0, 0, -0.7441227072073882},
                                     {17, 280, -0.2452233228483388},
                                     {299, 3, 0.1880446620363742},
                                     {299, 299, -0.3960770041943834}};
    const int threadsBefore = openblas_get_num_threads();
    for (int threads : {1, 2}) {
        openblas_set_num_threads(threads);
        RealMatrix lu = Generated(300);
        IntVector pivots;
        ASSERT_TRUE(pivots.Allocate(300));
        ASSERT_EQ(LUFactor(lu, pivots, nullptr), 0);
        IntVector before = pivots.Clone();
        LUInverse(lu, pivots);
        for (const InverseEntry& e : expected)
            EXPECT_NEAR(lu(e.i, e.j), e.value, 1e-10 * std::fabs(e.value)) << threads << ": " << e.i << "," << e.j;
        // A times the inverse is the identity.
        RealMatrix a = Generated(300);
        double worst = 0;
        for (int j = 0; j < 300; j += 7)
            for (int i = 0; i < 300; ++i) {
                double sum = 0;
                for (int k = 0; k < 300; ++k) sum += a(i, k) * lu(k, j);
                worst = std::fmax(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
            }
        EXPECT_LT(worst, 1e-10) << threads;
        for (int k = 0; k < 300; ++k) ASSERT_EQ(pivots[k], before[k]) << "pivots stay 0-based";
    }
    openblas_set_num_threads(threadsBefore);
    EXPECT_FALSE(ErrorPending());
}

// From order 256 the condition estimate takes plain triangular solves (and
// the one-norm four running sums per column: 301 leaves one row over).
// Exact values from numpy 1.24 on Generated(n): 1 / np.linalg.cond(a, 1).
TEST_F(FactorisationsTest, ConditionEstimateOfLargerOrders) {
    const struct {
        int n;
        double exact;
    } cases[] = {{300, 3.1755084333856294e-05}, {301, 9.239071643001075e-05}, {600, 1.0373610389932174e-05}};
    for (const auto& c : cases) {
        RealMatrix a = Generated(c.n);
        IntVector pivots;
        ASSERT_TRUE(pivots.Allocate(c.n));
        double rcond = 0;
        ASSERT_EQ(LUFactor(a, pivots, &rcond), 0);
        EXPECT_GE(rcond, c.exact * (1 - 1e-9)) << c.n;
        EXPECT_LE(rcond, 3 * c.exact) << c.n;
        // The same estimator as LAPACK's: the same estimate within rounding.
        RealMatrix original = Generated(c.n);
        double norm = dlange_("1", &c.n, &c.n, original.data, &original.ld, nullptr, 1), lapack = 0;
        RealVector work;
        IntVector iwork;
        ASSERT_TRUE(work.Allocate(4 * c.n) && iwork.Allocate(c.n));
        int info = 0;
        dgecon_("1", &c.n, a.data, &a.ld, &norm, &lapack, work.data, iwork.data, &info, 1);
        EXPECT_NEAR(rcond, lapack, 1e-12 * lapack) << c.n;
    }
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, ConditionEstimateOfAnInverseBeyondTheLargestDouble) {
    // s U with U unit upper triangular, -1 above the diagonal: inv(U) has the
    // column sum 2^(n - 1), so for s = 1e-250 and n = 300 the norm of inv(sU)
    // is about 1e340 and plain solves overflow. The exact rcond 1 / (n 2^(n - 1))
    // = 3.27e-93 (Python: float(Fraction(1, 300 * 2**299))) is far below
    // working precision, and LAPACK's careful estimator gives up with 0 (as
    // dgecon on this factor does), never infinity or NaN.
    const int n = 300;
    RealMatrix a;
    ASSERT_TRUE(a.Allocate(n, n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) a(i, j) = i == j ? 1e-250 : i < j ? -1e-250 : 0.0;
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(n));
    double rcond = 1;
    ASSERT_EQ(LUFactor(a, pivots, &rcond), 0);
    EXPECT_EQ(rcond, 0.0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, LUInverseOfLargerOrdersLeavesASingularFactorAsItIs) {
    // A zero column makes U singular; the inverse must not divide by its zero
    // diagonal and overwrite the factor with infinities.
    RealMatrix lu = Generated(300);
    for (int i = 0; i < 300; ++i) lu(i, 200) = 0.0;
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(300));
    double rcond = 1;
    ASSERT_EQ(LUFactor(lu, pivots, &rcond), 201);
    EXPECT_EQ(rcond, 0.0);
    RealMatrix factor = lu.Clone();
    LUInverse(lu, pivots);
    for (int j = 0; j < 300; ++j)
        for (int i = 0; i < 300; ++i) ASSERT_EQ(lu(i, j), factor(i, j)) << i << "," << j;
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FactorisationsTest, LUByPanelsReportsTheFirstZeroPivot) {
    RealMatrix singular = Generated(150);
    for (int i = 0; i < 150; ++i) singular(i, 130) = 0.0;
    IntVector pivots;
    ASSERT_TRUE(pivots.Allocate(150));
    double rcond = 1;
    EXPECT_EQ(LUFactor(singular, pivots, &rcond), 131);
    EXPECT_EQ(rcond, 0.0);
    double mantissa = 9;
    int exponent = 9;
    GeneralDeterminant(&mantissa, &exponent, singular);
    EXPECT_EQ(mantissa, 0.0);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
