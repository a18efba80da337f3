// QR, singular value and eigen decompositions, pseudo-inverses and matrix
// functions of the dense core, against R.
#include "matrix/dense/decompositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Checks the dense factorizations on small fixed matrices, with expected figures from R or worked
// out by hand. The 5 x 3 matrix of MatrixA and its cross product from MatrixS feed most of the
// tests; both are built afresh on request because factoring works in place. Where signs or column
// order are free, the tests compare absolute values or multiply the factors back together. Error
// state is shared between calls, so the fixture clears it before and after a test, and one test
// deliberately leaves an error pending.
class DecompositionsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// R: A <- matrix(c(2,1,0,3,-1, 1,4,2,0,1, 0,2,5,1,3), 5, 3).
RealMatrix MatrixA() {
    const double values[] = {2, 1, 0, 3, -1, 1, 4, 2, 0, 1, 0, 2, 5, 1, 3};
    RealMatrix a;
    a.Allocate(5, 3);
    // The values run down the columns, and the flat copy relies on a leading dimension equal to
    // the 5 rows: values[6] = 4 lands at (1, 1).
    for (int k = 0; k < 15; ++k) a.data[k] = values[k];
    return a;
}

// R: S <- crossprod(A).
PackedSymMatrix MatrixS() {
    RealMatrix a = MatrixA();
    PackedSymMatrix s;
    s.Allocate(3);
    // Only the lower triangle, i >= j, is filled, since the packed form stores one of each
    // symmetric pair. The diagonal comes out as 15, 22 and 39, the squared column lengths of A.
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) {
            double d = 0;
            for (int t = 0; t < 5; ++t) d += a(t, i) * a(t, j);
            *s.At(i, j) = d;
        }
    return s;
}

TEST_F(DecompositionsTest, QRFactorsAndAppliesQ) {
    RealMatrix a = MatrixA();
    RealVector tau;
    tau.Allocate(3);
    double rcond = 0;
    // The factorization replaces a: R ends up on and above the diagonal, and what lies below,
    // together with tau, describes Q. Both must stay unchanged for the later calls that apply or
    // form Q.
    QRFactor(a, tau, &rcond);
    // R: qr.R(qr(A)) up to the signs of its rows, and
    // rcond(qr.R(qr(A)), triangular = TRUE).
    const double r[3][3] = {{-3.872983346207417, -1.2909944487358058, -0.51639777949432208},
                            {0, -4.5092497528228943, -4.5092497528228943},
                            {0, 0, -4.2895221179054435}};
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) EXPECT_NEAR(std::fabs(r[i][j]), std::fabs(a(i, j)), 1e-12) << i << "," << j;
    EXPECT_NEAR(0.20931264314864143, rcond, 1e-12);

    // Q'A has R on top and zeros below it; Q Q'y = y.
    RealMatrix c = MatrixA();
    // Q' is applied to a fresh copy of A, so the result must match R from the same factorization,
    // signs included; no absolute values are needed here.
    QRApplyQToMatrix(a, tau, c, "T");
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(i <= j ? a(i, j) : 0.0, c(i, j), 1e-12);
    RealVector y;
    y.Allocate(5);
    for (int i = 0; i < 5; ++i) y[i] = i * i - 2.0;
    // The product overwrites its vector, so y itself is kept for the comparison.
    RealVector back = y.Clone();
    // The round trip gives y back only if the full 5 x 5 Q is applied. With just its first three
    // columns, Q Q'y would be the projection of y onto the column space of A.
    QRApplyQToVector(a, tau, back, "T");
    QRApplyQToVector(a, tau, back, "N");
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(y[i], back[i], 1e-12);

    // The explicit Q has orthonormal columns and Q R = A.
    RealMatrix q = a.Clone();
    QRFormQ(q, tau);
    RealMatrix original = MatrixA();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i) {
            double product = 0;
            // The sum stops at t = j because R is zero below its diagonal, whereas a holds parts
            // of Q there.
            for (int t = 0; t <= j; ++t) product += q(i, t) * a(t, j);
            EXPECT_NEAR(original(i, j), product, 1e-12);
        }
}

// Column pivoting takes the longest column first (column 2: 39 against 22
// and 15), the diagonal of R does not grow, and Q R = A P.
TEST_F(DecompositionsTest, PivotedQRFactorsAPermutedMatrix) {
    RealMatrix a = MatrixA();
    RealVector tau;
    IntVector pivots;
    tau.Allocate(3);
    pivots.Allocate(3);
    ASSERT_EQ(PivotedQRFactor(a, tau, pivots), 0);
    // Pivots are 0-based, and pivots[j] names the column of A that was moved to position j.
    EXPECT_EQ(pivots[0], 2);
    // Sorting the pivots must give 0, 1, 2, which shows that no column was lost or taken twice.
    std::vector<int> sorted = {pivots[0], pivots[1], pivots[2]};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(std::fabs(a(0, 0)), std::sqrt(39.0), 1e-12);
    EXPECT_GE(std::fabs(a(0, 0)), std::fabs(a(1, 1)));
    EXPECT_GE(std::fabs(a(1, 1)), std::fabs(a(2, 2)));
    RealMatrix qr;
    qr.Allocate(5, 3);
    // Only the triangle of R is copied in, so the remaining cells need explicit zeros before Q is
    // applied to the 5 x 3 array.
    qr.Fill(0.0);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i <= j; ++i) qr(i, j) = a(i, j);
    QRApplyQToMatrix(a, tau, qr, "N");
    const RealMatrix original = MatrixA();
    // Column j of Q R is compared with column pivots[j] of A, so the first column must reproduce
    // column 2 of the original.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(qr(i, j), original(i, pivots[j]), 1e-12) << i << "," << j;
}

TEST_F(DecompositionsTest, QRWorkspaceFollowsTheBlockRule) {
    // The length is the column count times the clamped d: 100 * 32 = 3200.
    EXPECT_EQ(3200, QRWorkspaceLength(500, 100));  // d = 65 clamped to 32
    EXPECT_EQ(10, QRWorkspaceLength(10, 10));
    EXPECT_EQ(4 * 10, QRWorkspaceLength(100000, 10));  // d = 0 clamped to 4
}

TEST_F(DecompositionsTest, SingularValuesAgreeWithR) {
    // Both methods must give the same singular values. The input is rebuilt on each pass because
    // the call replaces it with U.
    for (int method : {0, 1}) {
        RealMatrix a = MatrixA();
        RealVector s;
        s.Allocate(3);
        RealMatrix vt;
        vt.Allocate(3, 3);
        ASSERT_EQ(0, SingularValueDecomposition(a, s, vt, method));
        // R: svd(A)$d
        const double expected[] = {7.326014036278826, 3.9555918016340645, 2.5851135060362442};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(expected[i], s[i], 1e-12) << method;
        // U diag(s) V' rebuilds A.
        RealMatrix original = MatrixA();
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 5; ++i) {
                double x = 0;
                // Rebuilding A avoids fixing the signs of the vectors: if column t of U and row t
                // of V' both flip, their product stays the same.
                for (int t = 0; t < 3; ++t) x += a(i, t) * s[t] * vt(t, j);
                EXPECT_NEAR(original(i, j), x, 1e-12);
            }
    }
}

TEST_F(DecompositionsTest, GeneralEigenvaluesByModulus) {
    // R: eigen(G)$values for G <- matrix(c(0.5,1,0,0, 0,0,1,0, 0,0,0,1,
    // -0.2,0.3,-0.5,0.8), 4, 4): two conjugate pairs.
    const double values[] = {0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -0.2, 0.3, -0.5, 0.8};
    RealMatrix g;
    g.Allocate(4, 4);
    for (int k = 0; k < 16; ++k) g.data[k] = values[k];
    RealVector re, im;
    re.Allocate(4);
    im.Allocate(4);
    // The order is by decreasing modulus: the first pair has modulus of about 0.865 and the second
    // about 0.684, although the second has the larger imaginary parts.
    ASSERT_EQ(0, GeneralEigenvalues(re, im, g));
    const double expectedRe[] = {0.75462510037857611, 0.75462510037857611, -0.10462510037857722,
                                 -0.10462510037857722};
    const double expectedIm = 0.42221356642991642, expectedIm2 = 0.67612214730264109;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(expectedRe[i], re[i], 1e-12);
    // Which member of a conjugate pair comes first is left open, so the size is checked here and
    // the opposite signs by the zero sum.
    EXPECT_NEAR(expectedIm, std::fabs(im[0]), 1e-12);
    EXPECT_NEAR(0, im[0] + im[1], 1e-12);
    EXPECT_NEAR(expectedIm2, std::fabs(im[2]), 1e-12);

    RealMatrix d;
    d.Allocate(2, 2);
    d.Fill(0);
    d(0, 0) = 2;
    d(1, 1) = -3;
    ASSERT_EQ(0, GeneralEigenvalues(re, im, d));
    // Modulus decides, not value: |-3| > 2 puts -3 first.
    EXPECT_EQ(-3, re[0]);
    EXPECT_EQ(2, re[1]);
    EXPECT_EQ(0, im[0]);

    d(0, 1) = NA;
    // A missing element is reported through the return value 2, and the results become NaN instead
    // of keeping the -3 and 2 of the previous call.
    EXPECT_EQ(2, GeneralEigenvalues(re, im, d));
    EXPECT_TRUE(std::isnan(re[0]) && std::isnan(re[1]) && std::isnan(im[1]));
}

TEST_F(DecompositionsTest, SymmetricEigenAgreesWithR) {
    // R: eigen(S)$values and the first eigenvector (up to sign).
    const double expected[] = {53.670481659754302, 15.646706501154622, 6.6828118390909959};
    // The matching eigenvalues are the squared singular values of A, for instance 7.3260^2 =
    // 53.6705, which ties this test to the one for the singular values.
    const double vector1[] = {-0.11498245965306078, -0.56150797627594373, -0.81944360791370308};
    for (int method : {0, 1}) {
        PackedSymMatrix s = MatrixS();
        RealVector w;
        w.Allocate(3);
        RealMatrix z;
        z.Allocate(3, 3);
        ASSERT_EQ(0, SymEigen(w, z, s, method));
        // An eigenvector is fixed only up to its sign. If z(0, 0) comes out as +0.115, the product
        // is negative and the whole column is flipped before comparing.
        double sign = z(0, 0) * vector1[0] > 0 ? 1 : -1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(expected[i], w[i], 1e-11) << method;
            EXPECT_NEAR(vector1[i], sign * z(i, 0), 1e-12) << method;
        }
    }
    // diag(1, 3, 2): w = (3, 2, 1) with the eigenvectors e1, e2, e0.
    PackedSymMatrix d;
    d.Allocate(3);
    d.Fill(0);
    *d.At(0, 0) = 1;
    *d.At(1, 1) = 3;
    *d.At(2, 2) = 2;
    RealMatrix z;
    z.Allocate(3, 3);
    RealVector w = SymEigenvalues(d, z);
    EXPECT_EQ(1, d(0, 0));  // not changed
    const double ws[] = {3, 2, 1};
    // unit[i] is the row in which eigenvector i has its 1: the largest value, 3, sits at diagonal
    // position 1.
    const int unit[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ws[i], w[i], 1e-15);
        EXPECT_NEAR(1, std::fabs(z(unit[i], i)), 1e-15);
    }
}

TEST_F(DecompositionsTest, PseudoInverseAndPowers) {
    PackedSymMatrix d;
    d.Allocate(2);
    d.Fill(0);
    *d.At(0, 0) = 2;
    // The eigenvalue 2 is inverted to 0.5, while the eigenvalue 0 falls under the tolerance and
    // stays 0 instead of becoming 1/0.
    PackedSymMatrix p = SymPseudoInverse(d, 1e-12);
    EXPECT_NEAR(0.5, p(0, 0), 1e-15);
    EXPECT_EQ(0, p(1, 0));
    EXPECT_EQ(0, p(1, 1));

    // R: the symmetric square root of S by its eigen decomposition.
    const double root[] = {3.8244190739062538, 0.60671580646770495, 0.075595484814105857,
                           4.1566873662528581, 2.08658718231856,   5.885612903790018};
    // The six values follow the packed lower triangle column by column, so root[3] is element (1,
    // 1). Squaring the first row gives 14.6262 + 0.3681 + 0.0057 = 15, which is S(0, 0).
    PackedSymMatrix r = SymMatrixPower(MatrixS(), 0.5);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(root[k], r.data[k], 1e-12);
    PackedSymMatrix e = SymMatrixFunction(MatrixS(), [](double x) { return std::sqrt(x); });
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(root[k], e.data[k], 1e-12);

    *d.At(0, 0) = 4;
    *d.At(1, 1) = -1;
    // A whole power accepts the negative eigenvalue: diag(4, -1) becomes diag(16, 1). No error may
    // be pending afterwards, so the one found below must come from the power 0.5.
    PackedSymMatrix square = SymMatrixPower(d, 2);
    EXPECT_NEAR(16, square(0, 0), 1e-13);
    EXPECT_NEAR(1, square(1, 1), 1e-13);
    EXPECT_NEAR(0, square(1, 0), 1e-13);
    EXPECT_FALSE(ErrorPending());
    // The eigenvalue -1 has no real square root, so the call sets an error and returns NaN, even
    // in the off-diagonal cell.
    PackedSymMatrix bad = SymMatrixPower(d, 0.5);
    EXPECT_EQ(kErrorNearSingular, ErrorCode());
    EXPECT_TRUE(std::isnan(bad(0, 0)) && std::isnan(bad(1, 0)));
}

TEST_F(DecompositionsTest, RandomOrthogonalMatrices) {
    std::unique_ptr<RndGen> generator(CreateRndGen(kRndGenMTwister02));
    generator->Seed(7);
    RealMatrix q;
    q.Allocate(6, 4);
    // The generator is only lent through get(); the unique_ptr still owns and deletes it.
    q.FillRandomOrthogonal(generator.get());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double d = 0;
            // The products are taken between columns: four columns of length 6 can be orthonormal,
            // but six rows of length 4 cannot.
            for (int t = 0; t < 6; ++t) d += q(t, i) * q(t, j);
            EXPECT_NEAR(i == j ? 1 : 0, d, 1e-13);
        }
}

}  // namespace
