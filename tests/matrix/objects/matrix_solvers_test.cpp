// Solvers, pseudo-inverse, eigen decompositions into objects, root factors,
// ranks, sorting and the library constants, against R and worked examples.
#include "matrix/objects/matrix_solvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/library_constants.h"
#include "matrix/objects/matrix_ordering.h"

namespace {

// Runs the solvers, ordering routines and library constants on matrices small enough to check by
// hand. The values sit in std::vector buffers, full matrices column after column and symmetric
// ones as a packed lower triangle, and MatrixElements wraps a buffer without a copy, so results
// written in place are read back from the same vector. Failures are reported through a shared
// error state instead of exceptions. The fixture clears that state around each test, and tests
// that provoke an error also clear it before they check a further one.
class MatrixSolversTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(MatrixSolversTest, PseudoInverseOfSymmetricMatrices) {
    std::vector<double> diagonal = {2, 0, 0};  // diag(2, 0)
    PackedSymMatrix target;
    // The zero eigenvalue must be dropped, not inverted: 2 becomes 1/2, while 0 stays 0 instead of
    // becoming infinite.
    MatrixSolvers::PseudoInverse(MatrixElements::Symmetric(diagonal.data(), 2), target, GetDefaultTolerance(), 0);
    ASSERT_EQ(target.order, 2);
    EXPECT_NEAR(target(0, 0), 0.5, 1e-15);
    EXPECT_NEAR(target(1, 0), 0.0, 1e-15);
    EXPECT_NEAR(target(1, 1), 0.0, 1e-15);

    // R: the SVD pseudo-inverse of matrix(c(2,1,3,1,1,2,3,2,5),3) (rank 2).
    std::vector<double> lower = {2, 1, 3, 1, 2, 5};
    // The packed values run down the columns: (2, 1, 3), then (1, 2), then (5). Row 2 is the sum
    // of rows 0 and 1, (2, 1, 3) + (1, 1, 2) = (3, 2, 5), hence rank 2. The target still has order
    // 2 from the call above and must take the new order.
    MatrixSolvers::PseudoInverse(MatrixElements::Symmetric(lower.data(), 3), target, 1e-10, 0);
    const double expected[3][3] = {{10.0 / 9, -11.0 / 9, -1.0 / 9}, {-11.0 / 9, 13.0 / 9, 2.0 / 9},
                                   {-1.0 / 9, 2.0 / 9, 1.0 / 9}};
    // Reading all nine elements also checks that the packed target answers for i < j with the
    // mirrored element.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(target(i, j), expected[i][j], 1e-12);

    // One missing value off the diagonal is enough to make the diagonal of the result missing too.
    std::vector<double> holed = {1, NA, 1};
    MatrixSolvers::PseudoInverse(MatrixElements::Symmetric(holed.data(), 2), target, 1e-10, 1);
    EXPECT_TRUE(IsMissing(target(0, 0)) && IsMissing(target(1, 1)));
}

TEST_F(MatrixSolversTest, EigenIntoObjectsAscendingAndShapeErrors) {
    // [[2, 1], [1, 2]]: eigenvalues 1 and 3, eigenvector of 1 along (1, -1).
    std::vector<double> square = {2, 1, 1, 2}, values(2), vectors(4);
    MatrixElements m = MatrixElements::Full(square.data(), 2, 2);
    MatrixSolvers::EigenInto(m, MatrixElements::Full(values.data(), 2, 1, 42),
                             MatrixElements::Full(vectors.data(), 2, 2));
    ASSERT_FALSE(ErrorPending());
    EXPECT_NEAR(values[0], 1.0, 1e-14);
    EXPECT_NEAR(values[1], 3.0, 1e-14);
    // An eigenvector is determined only up to its sign, so the test takes the absolute value here
    // and then checks that the two components cancel. The first column of vectors belongs to the
    // smaller eigenvalue, 1.
    EXPECT_NEAR(std::fabs(vectors[0]), std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(vectors[0] + vectors[1], 0.0, 1e-14);

    // The target has room for one eigenvalue where two are needed. The solver has to report this,
    // since it can't enlarge a buffer it merely views.
    std::vector<double> tooShort(1);
    MatrixSolvers::EigenInto(m, MatrixElements::Full(tooShort.data(), 1, 1, 42),
                             MatrixElements::Full(vectors.data(), 2, 2));
    EXPECT_EQ(ErrorCode(), kErrorResizeNotAllowed);
    ClearError();
    std::vector<double> wide = {1, 2, 3, 4, 5, 6};
    // A 2 x 3 source has no eigenvalues; the targets are large enough, so the shape of the source
    // is what raises the error.
    MatrixSolvers::EigenInto(MatrixElements::Full(wide.data(), 2, 3), MatrixElements::Full(values.data(), 2, 1, 42),
                             MatrixElements::Full(vectors.data(), 2, 2));
    EXPECT_EQ(ErrorCode(), kErrorTriangular);
}

TEST_F(MatrixSolversTest, LeastSquaresBySingularValues) {
    // R: qr.solve(cbind(1, 1:5), c(1.1, 1.9, 3.2, 3.9, 5.1)) = (0.04, 1).
    std::vector<double> a = {1, 1, 1, 1, 1, 1, 2, 3, 4, 5}, b = {1.1, 1.9, 3.2, 3.9, 5.1}, x(2);
    // The first five values are the constant column, the next five the regressor. By hand: the
    // means are 3 and 3.04, the slope is (-2.2 - 1.9 + 3.9 + 10.2) / 10 = 1, and the intercept is
    // 3.04 - 3 = 0.04.
    MatrixSolvers::LeastSquaresSVD(MatrixElements::Full(a.data(), 5, 2), b.data(), 5, x.data(), 2);
    ASSERT_FALSE(ErrorPending());
    EXPECT_NEAR(x[0], 0.04, 1e-13);
    EXPECT_NEAR(x[1], 1.0, 1e-13);

    std::vector<double> original = {1, 1, 1, 1, 1, 1, 2, 3, 4, 5}, untouched = original;
    // A right-hand side of 4 values against 5 rows must be refused before any work starts in the
    // matrix, which the comparison with the original copy verifies.
    MatrixSolvers::LeastSquaresSVD(MatrixElements::Full(untouched.data(), 5, 2), b.data(), 4, x.data(), 2);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    EXPECT_EQ(untouched, original);
}

TEST_F(MatrixSolversTest, SymmetricInverseAndCholeskySolveInFullMatrices) {
    struct Case {
        std::vector<double> square;
        std::vector<double> inverse;  // R: solve()
    } cases[] = {
        // Positive definite: the Cholesky route.
        {{4, 1, 2, 1, 3, 0, 2, 0, 5},
         {0.34883720930232559, -0.11627906976744187, -0.13953488372093023, -0.11627906976744187, 0.37209302325581400,
          0.04651162790697675, -0.13953488372093023, 0.04651162790697675, 0.25581395348837210}},
        // Indefinite: the general inverse after the pivot test fails.
        {{1, 2, 3, 2, 1, 4, 3, 4, 1}, {-0.75, 0.5, 0.25, 0.5, -0.4, 0.1, 0.25, 0.1, -0.15}},
    };
    for (Case& c : cases) {
        // The inverse replaces the input. In the first case the determinant is 43 and element (0,
        // 0) is 15/43 = 0.3488; in the second the determinant is 20 and the element is -15/20 =
        // -0.75.
        MatrixSolvers::InvertSymmetricMatrixObject(MatrixElements::Full(c.square.data(), 3, 3));
        ASSERT_FALSE(ErrorPending());
        // All nine elements are compared, so the result must fill both triangles, not just the
        // lower one.
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(c.square[k], c.inverse[k], 1e-14) << k;
    }
    // Only the lower triangle is read: garbage above the diagonal is ignored.
    std::vector<double> square = {4, 1, 2, 99, 3, 0, 99, 99, 5}, rhs = {1, 2, 3}, solution(3);
    // The determinant is 43 and the solution (-13, 33, 31) / 43; the first equation gives (-52 +
    // 33 + 62) / 43 = 1.
    MatrixSolvers::CholeskySolve(MatrixElements::Full(square.data(), 3, 3), rhs.data(), solution.data());
    // R: solve(matrix(c(4,1,2,1,3,0,2,0,5),3), c(1,2,3)).
    EXPECT_NEAR(solution[0], -0.30232558139534887, 1e-14);
    EXPECT_NEAR(solution[1], 0.76744186046511631, 1e-14);
    EXPECT_NEAR(solution[2], 0.72093023255813959, 1e-14);
    std::vector<double> indefinite = {1, 2, 2, 1};
    // The second pivot is 1 - 2 * 2 = -3, so no Cholesky factor exists. Unlike the symmetric
    // inverse above, this solver has no general route to fall back on and reports an error.
    MatrixSolvers::CholeskySolve(MatrixElements::Full(indefinite.data(), 2, 2), rhs.data(), solution.data());
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
}

TEST_F(MatrixSolversTest, SolveByColumnPivoting) {
    std::vector<double> a = {0, 1, 1, 0}, b = {3, 4};  // [[0, 1], [1, 0]]
    int perm[2];
    // The solution comes back in b in pivot order: b[k] is the value of unknown perm[k]. Row 0 is
    // (0, 1), so its pivot is column 1, giving x1 = 3 and x0 = 4; b looks unchanged although the
    // unknowns are swapped.
    EXPECT_EQ(MatrixSolvers::SolveByColumnPivoting(MatrixElements::Full(a.data(), 2, 2), b.data(), perm), 1);
    EXPECT_EQ(perm[0], 1);
    EXPECT_EQ(perm[1], 0);
    EXPECT_EQ(b[0], 3.0);
    EXPECT_EQ(b[1], 4.0);

    // 2 x 3: x0 + 2 x1 + 4 x2 = 7, 3 x0 + x1 + x2 = 5; pivots on columns 2
    // then 0, x1 left at 0; the solution must satisfy both equations.
    std::vector<double> wide = {1, 3, 2, 1, 4, 1}, rhs = {7, 5};
    int widePerm[3];
    // Row 0 is (1, 2, 4), with its largest entry in column 2. Eliminating it leaves 2.75 x0 + 0.5
    // x1 = 3.25 in row 1, whose pivot is column 0. With x1 = 0 this gives x0 = 13/11 and x2 =
    // 16/11.
    ASSERT_EQ(MatrixSolvers::SolveByColumnPivoting(MatrixElements::Full(wide.data(), 2, 3), rhs.data(), widePerm), 1);
    EXPECT_EQ(widePerm[0], 2);
    EXPECT_EQ(widePerm[1], 0);
    double x[3] = {0, 0, 0};
    // The values are scattered back through the permutation before the equations are checked.
    x[widePerm[0]] = rhs[0];
    x[widePerm[1]] = rhs[1];
    EXPECT_NEAR(x[0] + 2 * x[1] + 4 * x[2], 7.0, 1e-14);
    EXPECT_NEAR(3 * x[0] + x[1] + x[2], 5.0, 1e-14);

    std::vector<double> singular = {1, 2, 2, 4}, anything = {1, 1};
    // The second row is twice the first, so no second pivot is left and the return value is 0.
    EXPECT_EQ(MatrixSolvers::SolveByColumnPivoting(MatrixElements::Full(singular.data(), 2, 2), anything.data(), perm),
              0);
}

TEST_F(MatrixSolversTest, EigenRootFactorRebuildsTheMatrix) {
    std::vector<double> lower = {4, 1, 2, 3, 0, 5};
    MatrixElements s = MatrixElements::Symmetric(lower.data(), 3);
    const double full[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
    RealMatrix root;
    ASSERT_EQ(MatrixSolvers::EigenRootFactor(s, root, 0, 1e-12), 3);
    RealMatrix inverseRoot;
    // With 1 as the third argument the factor G satisfies F G' = I, so it is the transposed
    // inverse of F and not its plain inverse. The column order of both factors must agree for this
    // product to hold.
    ASSERT_EQ(MatrixSolvers::EigenRootFactor(s, inverseRoot, 1, 1e-12), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double product = 0.0, inverseProduct = 0.0;
            for (int k = 0; k < 3; ++k) {
                product += root(i, k) * root(j, k);
                inverseProduct += root(i, k) * inverseRoot(j, k);
            }
            EXPECT_NEAR(product, full[i][j], 1e-13);  // F F' = S
            EXPECT_NEAR(inverseProduct, i == j ? 1.0 : 0.0, 1e-13);
        }
    // Rank 2: the zero eigenvalue's column stays 0.
    std::vector<double> singular = {2, 1, 3, 1, 2, 5};
    EXPECT_EQ(MatrixSolvers::EigenRootFactor(MatrixElements::Symmetric(singular.data(), 3), root, 0, 1e-10), 2);
    // An error that is already pending makes the call return -1, which can't be confused with a
    // rank.
    SetError(kErrorSizeMismatch);
    EXPECT_EQ(MatrixSolvers::EigenRootFactor(s, root, 0, 1e-12), -1);
}

TEST_F(MatrixSolversTest, RanksUnderEachTieRule) {
    struct Case {
        int rule, descending;
        std::vector<double> expected;
    } cases[] = {
        {kRankTieAverage, 0, {1, 2.5, 2.5, NA}},
        {kRankTieAppearance, 0, {1, 2, 3, NA}},
        {kRankTieLowest, 0, {1, 2, 2, NA}},
        {kRankTieHighest, 0, {1, 3, 3, NA}},
        {kRankTieAverage, 1, {3, 1.5, 1.5, NA}},
    };
    for (const Case& c : cases) {
        std::vector<double> values = {10, 20, 20, NA};
        // Ranks overwrite the values, so each case starts from a fresh vector. Ascending, the two
        // 20s hold places 2 and 3, which gives 2.5, 2 and 3, 2, or 3 by rule. The missing value
        // gets no rank and takes no place: descending, 10 ranks 3, not 4.
        MatrixOrdering::Ranks(MatrixElements::Full(values.data(), 4, 1, 42), c.descending, c.rule);
        for (int k = 0; k < 4; ++k) {
            if (IsMissing(c.expected[k])) EXPECT_TRUE(IsMissing(values[k]));
            else EXPECT_EQ(values[k], c.expected[k]) << "rule " << c.rule << " element " << k;
        }
    }
}

TEST_F(MatrixSolversTest, SortFillsColumnAfterColumn) {
    // Columns (4, 1) and (3, 2) become (1, 2) and (3, 4).
    std::vector<double> values = {4, 1, 3, 2};
    // The whole matrix is sorted as one sequence; sorting each column by itself would give (1, 4)
    // and (2, 3).
    MatrixOrdering::Sort(MatrixElements::Full(values.data(), 2, 2), 0, 0);
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4}));
    MatrixOrdering::Sort(MatrixElements::Full(values.data(), 2, 2), 1, 0);
    EXPECT_EQ(values, (std::vector<double>{4, 3, 2, 1}));
    // A symmetric matrix is sorted as its full work copy.
    std::vector<double> lower = {1, 3, 2};  // [[1, 3], [3, 2]]
    RealMatrix work = MatrixOrdering::WorkCopyForOrdering(MatrixElements::Symmetric(lower.data(), 2));
    // The full values 1, 3, 3, 2 sort to 1, 2, 3, 3, leaving 2 at (1, 0) and 3 at (0, 1). The
    // result is no longer symmetric, so packed storage could not hold it.
    MatrixOrdering::Sort(MatrixElements::OfMatrix(work), 0, 0);
    EXPECT_EQ(work(0, 0), 1.0);
    EXPECT_EQ(work(1, 0), 2.0);
    EXPECT_EQ(work(0, 1), 3.0);
    EXPECT_EQ(work(1, 1), 3.0);
}

TEST_F(MatrixSolversTest, LibraryConstants) {
    InitialiseMatrixLibrary();
    const MatrixLibraryConstants& constants = GetMatrixLibraryConstants();
    EXPECT_DOUBLE_EQ(constants.logTwoPi, 1.8378770664093453);  // R: log(2*pi)
    EXPECT_DOUBLE_EQ(constants.logPi, 1.1447298858494002);
    EXPECT_DOUBLE_EQ(constants.logTwo, 0.69314718055994531);
    // 2^-52 is the gap between 1 and the next double. Both comparisons are exact, so the getter
    // and the field must hold the same value.
    EXPECT_EQ(GetDefaultTolerance(), std::ldexp(1.0, -52));
    EXPECT_EQ(constants.defaultTolerance, 2.220446049250313e-16);
}

}  // namespace
