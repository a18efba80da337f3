// Cholesky factorisations, inverses, least squares and solves of matrix
// objects.
#include "matrix/objects/matrix_inverses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/matrix_objects.h"
#include "tests/matrix/objects/matrix_test_support.h"

namespace {

// The numerical routines report failure through the shared current error, often with no other
// sign, so each test starts and ends with it cleared. Many of them also work in place: a matrix
// passed in may hold its factor or inverse afterwards, and the tests therefore rebuild or copy
// their inputs where they need them again.
class MatrixInverses : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// R: as.matrix(longley), columns GNP.deflator, GNP, Unemployed,
// Armed.Forces, Population, Year, Employed.
const double kLongley[16][7] = {
    {83, 234.28899999999999, 235.59999999999999, 159, 107.608, 1947, 60.323},
    {88.5, 259.42599999999999, 232.5, 145.59999999999999, 108.63200000000001, 1948, 61.122},
    {88.200000000000003, 258.05399999999997, 368.19999999999999, 161.59999999999999, 109.773, 1949, 60.170999999999999},
    {89.5, 284.59899999999999, 335.10000000000002, 165, 110.929, 1950, 61.186999999999998},
    {96.200000000000003, 328.97500000000002, 209.90000000000001, 309.89999999999998, 112.075, 1951, 63.220999999999997},
    {98.099999999999994, 346.99900000000002, 193.19999999999999, 359.39999999999998, 113.27, 1952, 63.639000000000003},
    {99, 365.38499999999999, 187, 354.69999999999999, 115.09399999999999, 1953, 64.989000000000004},
    {100, 363.11200000000002, 357.80000000000001, 335, 116.21899999999999, 1954, 63.761000000000003},
    {101.2, 397.46899999999999, 290.39999999999998, 304.80000000000001, 117.38800000000001, 1955, 66.019000000000005},
    {104.59999999999999, 419.18000000000001, 282.19999999999999, 285.69999999999999, 118.73399999999999, 1956, 67.856999999999999},
    {108.40000000000001, 442.76900000000001, 293.60000000000002, 279.80000000000001, 120.44499999999999, 1957, 68.168999999999997},
    {110.8, 444.54599999999999, 468.10000000000002, 263.69999999999999, 121.95, 1958, 66.513000000000005},
    {112.59999999999999, 482.70400000000001, 381.30000000000001, 255.19999999999999, 123.366, 1959, 68.655000000000001},
    {114.2, 502.601, 393.10000000000002, 251.40000000000001, 125.36799999999999, 1960, 69.563999999999993},
    {115.7, 518.173, 480.60000000000002, 257.19999999999999, 127.852, 1961, 69.331000000000003},
    {116.90000000000001, 554.89400000000001, 400.69999999999999, 282.69999999999999, 130.08099999999999, 1962, 70.551000000000002},
};
// R: coef(lm(Employed ~ ., longley)) and sqrt(diag(vcov(...))).
const double kLongleyCoefficients[7] = {-3482.2586345958125,   0.015061872271372992, -0.035819179292590986,
                                        -0.020202298038168236, -0.010332268671735883, -0.051104105653578973,
                                        1.8291514646135489};
// In the order of the coefficients: the intercept first, then the six regressors. Entry k + 1
// therefore belongs to coefficient k of the fits below, which have no intercept of their own.
const double kLongleyErrors[7] = {890.42038360737558,     0.084914925774767419, 0.033491007772243411,
                                  0.0048839968165170326,  0.0021427416316167581, 0.22607320006937279,
                                  0.4554784991422135};

// Moments about the means of (y, x1 .. x6), the dependent variable first;
// the means go to means (y first).
TriangularMatrix* LongleyMoments(double* means) {
    // The dependent variable and six regressors.
    const int order = 7;
    for (int v = 0; v < order; ++v) {
        double sum = 0;
        // The shift by 6 modulo 7 moves the last data column to the front: v = 0 reads column 6,
        // the dependent variable, and v = 1 to 6 read columns 0 to 5.
        for (int t = 0; t < 16; ++t) sum += kLongley[t][(v + 6) % 7];
        means[v] = sum / 16;
    }
    auto* m = new TriangularMatrix(order);
    // Only the lower triangle, i >= j, is filled, since the symmetric matrix stores each
    // off-diagonal pair once.
    for (int j = 0; j < order; ++j)
        for (int i = j; i < order; ++i) {
            double sum = 0;
            for (int t = 0; t < 16; ++t)
                sum += (kLongley[t][(i + 6) % 7] - means[i]) * (kLongley[t][(j + 6) % 7] - means[j]);
            *m->At(i, j) = sum;
        }
    // The caller owns the matrix.
    return m;
}

// The bound is relative to the expected value. With expected = 1.829 and 10 digits, a difference
// of about 1.8e-10 still passes. An expected value of zero would demand an exact match.
void ExpectSignificant(double expected, double got, double digits, const char* what) {
    EXPECT_LE(std::fabs(got - expected), std::fabs(expected) * std::pow(10.0, -digits)) << what << ": " << got;
}

TEST_F(MatrixInverses, LeastSquaresReproducesTheLongleyRegression) {
    // The regressors are ill-conditioned but not collinear, so allowing columns to be dropped must
    // not change the result: none may be taken for collinear.
    for (bool drop : {false, true}) {
        double means[7];
        std::unique_ptr<TriangularMatrix> m(LongleyMoments(means));
        // Taken before the fit, because LeastSquaresFromMoments works in m and leaves elements of
        // the factor there.
        const double yy = *m->At(0, 0);
        coefficient b(6);
        TriangularMatrix v(6);
        IntVector kept;
        // The return value is the number of regressors kept, here all six.
        EXPECT_EQ(6, LeastSquaresFromMoments(*m, b, v, drop, &kept));
        ASSERT_FALSE(ErrorPending());
        // The list of kept positions counts the dependent variable too, hence 7 and not 6.
        ASSERT_EQ(7, kept.length);
        // The factor's first column holds z = L^-1 X'y, so RSS = y'y - z'z.
        double zz = 0;
        // Starts at row 1, since row 0 belongs to the dependent variable itself.
        for (int i = 1; i < 7; ++i) zz += *m->At(i, 0) * *m->At(i, 0);
        // Sixteen observations less the six slopes and the intercept leave 9 degrees of freedom.
        // The intercept counts although it is not in the moments, because subtracting the means
        // has used it up.
        const double s2 = (yy - zz) / (16 - 7);
        double intercept = means[0];
        for (int k = 0; k < 6; ++k) {
            ExpectSignificant(kLongleyCoefficients[k + 1], b.Data()[k], 10, "coefficient");
            // v holds the inverse of the regressors' moments without the residual variance, so its
            // diagonal is multiplied by s2 before the root is taken.
            ExpectSignificant(kLongleyErrors[k + 1], std::sqrt(*v.At(k, k) * s2), 9, "standard error");
            // Moments about the means carry no constant. The intercept is recovered as the mean of
            // y less each coefficient times the mean of its regressor.
            intercept -= b.Data()[k] * means[k + 1];
        }
        ExpectSignificant(kLongleyCoefficients[0], intercept, 10, "intercept");
        ExpectSignificant(0.8364240555059208, yy - zz, 9, "residual sum of squares");  // R: sum(resid(m)^2)
    }
}

TEST_F(MatrixInverses, LeastSquaresFromCrossProductsAgrees) {
    double means[7];
    std::unique_ptr<TriangularMatrix> moments(LongleyMoments(means));
    for (bool drop : {false, true}) {
        TriangularMatrix xx(6);
        Vector xy(6, 0, 1);
        for (int j = 0; j < 6; ++j) {
            // Column 0 of the moments holds the products with the dependent variable, so regressor
            // j is found in row j + 1. The same shift by one takes the regressors' own block out
            // for xx.
            xy.Data()[j] = *moments->At(j + 1, 0);
            for (int i = j; i < 6; ++i) *xx.At(i, j) = *moments->At(i + 1, j + 1);
        }
        coefficient b(6);
        TriangularMatrix v(6);
        // The list of kept positions is optional here: nullptr is accepted in its place.
        EXPECT_EQ(6, LeastSquaresFromCrossProducts(xx, xy, b, v, drop, nullptr));
        for (int k = 0; k < 6; ++k) ExpectSignificant(kLongleyCoefficients[k + 1], b.Data()[k], 10, "coefficient");
    }
}

TEST_F(MatrixInverses, DuplicatedRegressorIsDropped) {
    // Regressors 1, x, x (an exact duplicate), and y = 1 + 2x + noise.
    const double x[] = {1, 2, 3, 4, 5, 6};
    const double y[] = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0};
    std::unique_ptr<TriangularMatrix> m(new TriangularMatrix(4));
    // Variable 0 is y, 1 the constant, and 2 and 3 are both x, which makes the last regressor an
    // exact copy of the one before it.
    auto value = [&](int variable, int t) { return variable == 0 ? y[t] : variable == 1 ? 1.0 : x[t]; };
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i) {
            double sum = 0;
            // The sums are taken without subtracting means, because the constant is itself a
            // regressor. About the means its row would be zero.
            for (int t = 0; t < 6; ++t) sum += value(i, t) * value(j, t);
            *m->At(i, j) = sum;
        }
    coefficient b(3);
    TriangularMatrix v(3);
    IntVector kept;
    // Two of the three regressors remain. Of the two equal columns the later one is dropped.
    EXPECT_EQ(2, LeastSquaresFromMoments(*m, b, v, true, &kept));
    ASSERT_FALSE(ErrorPending());
    // R: coef(lm(y ~ x)).
    EXPECT_NEAR(1.0466666666666646, b.Data()[0], 1e-12);
    EXPECT_NEAR(1.9914285714285715, b.Data()[1], 1e-12);
    // A dropped regressor keeps its place in the coefficients, with the value exactly 0, and so do
    // its row and column in v.
    EXPECT_EQ(0, b.Data()[2]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(0, *v.At(2, k));
    // R: solve(crossprod(cbind(1, x)))
    EXPECT_NEAR(0.8666666666666667, *v.At(0, 0), 1e-12);
    EXPECT_NEAR(-0.2, *v.At(1, 0), 1e-12);
    EXPECT_NEAR(0.05714285714285714, *v.At(1, 1), 1e-12);
    ASSERT_EQ(3, kept.length);
    // The positions refer to the moment matrix: 0 is the dependent variable, 1 the constant and 2
    // the first copy of x. Position 3, the dropped copy, is absent.
    EXPECT_EQ(0, kept[0]);
    EXPECT_EQ(1, kept[1]);
    EXPECT_EQ(2, kept[2]);

    // Without dropping the same moments fail with error 15.
    coefficient b2(3);
    TriangularMatrix v2(3);
    // The copy only supplies a matrix of the right order. The fit above has worked in m, so the
    // moments are computed afresh from the data below.
    std::unique_ptr<TriangularMatrix> again(new TriangularMatrix(static_cast<nvMatrix&>(*m)));
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i) {
            double sum = 0;
            for (int t = 0; t < 6; ++t) sum += value(i, t) * value(j, t);
            *again->At(i, j) = sum;
        }
    LeastSquaresFromMoments(*again, b2, v2, false, nullptr);
    EXPECT_EQ(kErrorNearSingular, ErrorCode());
}

TEST_F(MatrixInverses, CholeskyPivotTests) {
    struct Case {
        const char* what;
        std::vector<double> full;  // order 3, row by row
        bool skipFirst;
        double tolerance;
        // The position of the first failing pivot, or -1 when the factorisation succeeds. With
        // skipFirst the position still counts from the start of the whole matrix: the third case
        // fails at 2 and not at 1.
        int expected;
    };
    // Makes the second pivot (1 + e) - 1, about 1e-12 of its diagonal element. That is refused at
    // the tolerance 1e-11 and accepted at 1e-13.
    const double e = 1e-12;
    // The pivot left at position 1 in the last case is 1 - 2 * 2 = -3, so it is refused whatever
    // the tolerance.
    const Case cases[] = {
        {"positive definite", {4, 2, 0, 2, 5, 1, 0, 1, 3}, false, 1e-11, -1},
        {"zero diagonal", {4, 2, 0, 2, 5, 1, 0, 1, 0}, false, 1e-11, 2},
        {"zero diagonal, skipping the first", {1, 0, 0, 0, 4, 2, 0, 2, 0}, true, 1e-11, 2},
        {"pivot at 1e-12 of its diagonal", {1, 1, 0, 1, 1 + e, 0, 0, 0, 1}, false, 1e-11, 1},
        {"the same at a looser tolerance", {1, 1, 0, 1, 1 + e, 0, 0, 0, 1}, false, 1e-13, -1},
        {"negative pivot", {1, 2, 0, 2, 1, 0, 0, 0, 1}, false, 1e-11, 1},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the factorisation overwrites the matrix.
        std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {c.full[0], c.full[1], c.full[2], c.full[3], c.full[4],
                                                              c.full[5], c.full[6], c.full[7], c.full[8]}));
        EXPECT_EQ(c.expected, CholeskyInPlace(*s, c.skipFirst, c.tolerance)) << c.what;
        // Code 15 must come with a failing position, and no code may be set on success.
        EXPECT_EQ(c.expected < 0 ? 0 : 15, ErrorCode()) << c.what;
        ClearError();
    }
    // The factor of the positive definite case: L L' = A.
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {4, 2, 0, 2, 5, 1, 0, 1, 3}));
    std::unique_ptr<Matrix> l(CholeskyMatrix(*s, nullptr));
    ASSERT_TRUE(l);
    // Column after column, with zeros above the diagonal. From the first column (4, 2, 0) come 2,
    // 1, 0; the next pivot is sqrt(5 - 1) = 2 with 1 / 2 below it; the last is sqrt(3 - 0.25).
    ExpectElements(*l, {2, 1, 0, 0, 2, 0.5, 0, 0, std::sqrt(2.75)});
}

TEST_F(MatrixInverses, SymmetricInverses) {
    std::unique_ptr<TriangularMatrix> two(MakeSymmetric(2, {2, 1, 1, 2}));
    InvertSymmetricObject(*two);
    // The determinant is 3. Only the stored triangle is compared, so the off-diagonal -1/3 appears
    // once.
    ExpectElements(*two, {2.0 / 3, -1.0 / 3, 2.0 / 3});
    std::unique_ptr<TriangularMatrix> singular(MakeSymmetric(2, {1, 1, 1, 1}));
    InvertSymmetricObject(*singular);
    EXPECT_EQ(kErrorNearSingular, ErrorCode());
    ClearError();
    std::unique_ptr<TriangularMatrix> one(MakeSymmetric(1, {4}));
    InvertSymmetricObject(*one);
    ExpectElements(*one, {0.25});

    // Positive definite by Cholesky; R: solve(matrix(c(4,2,0,2,5,1,0,1,3),3)).
    std::unique_ptr<TriangularMatrix> pd(MakeSymmetric(3, {4, 2, 0, 2, 5, 1, 0, 1, 3}));
    InvertSymmetricObject(*pd);
    ExpectElements(*pd, {0.318181818181818177, -0.136363636363636354, 0.045454545454545456, 0.272727272727272707, -0.090909090909090912, 0.363636363636363646}, 1e-15);
    // Indefinite but regular: by LU, no error left.
    // R: solve(matrix(c(1,2,0,2,1,1,0,1,-1),3)).
    std::unique_ptr<TriangularMatrix> indefinite(MakeSymmetric(3, {1, 2, 0, 2, 1, 1, 0, 1, -1}));
    InvertSymmetricObject(*indefinite);
    // The failed Cholesky attempt must not leave its near-singular error behind once the other
    // route has succeeded.
    EXPECT_FALSE(ErrorPending());
    ExpectElements(*indefinite, {-1, 1, 1, -0.5, -0.5, -1.5}, 1e-14);

    std::unique_ptr<TriangularMatrix> copy(MakeSymmetric(3, {4, 2, 0, 2, 5, 1, 0, 1, 3}));
    TriangularMatrix work(3);
    // The inverse replaces the first argument; the second is a work matrix of the same order.
    InvertWithWork(*copy, work);
    ExpectElements(*copy, {0.318181818181818177, -0.136363636363636354, 0.045454545454545456, 0.272727272727272707, -0.090909090909090912, 0.363636363636363646}, 1e-15);
    // pd already holds its inverse from above, so inverting it again leads back to the matrix it
    // started from: 4, 2, 0, 5, 1, 3. The looser bound allows for rounding in two inversions.
    std::unique_ptr<TriangularMatrix> fresh(InverseOfSymmetric(*pd));
    ASSERT_TRUE(fresh);
    ExpectElements(*fresh, {4, 2, 0, 5, 1, 3}, 1e-14);
}

TEST_F(MatrixInverses, GeneralizedInverseDropsCollinearColumns) {
    // Moments of the regressors 1, x and 2x over x = 1 .. 4.
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {4, 10, 20, 10, 30, 60, 20, 60, 120}));
    // Returns the rank, 2. The order stays 3: the row and column of the dropped regressor are set
    // to zero, and the rest is the inverse for the two regressors kept.
    EXPECT_EQ(2, InvertSymmetricDropCollinear(*s, 1e-9));
    // R: solve(matrix(c(4, 10, 10, 30), 2)) = (1.5, -0.5; -0.5, 0.2).
    ExpectElements(*s, {1.5, -0.5, 0, 0.2, 0, 0}, 1e-13);
}

TEST_F(MatrixInverses, CholeskyDropCollinearFactorsTheKeptColumnsAndShortensTheList) {
    // Regressors 1, x, d = 2 + 3x, z and e = x - z: d and e are collinear
    // with the columns before them. With skipFirst the dependent variable y
    // comes first and its column stays as it is.
    const double x[] = {1, 2, 3, 4, 5, 6};
    const double z[] = {2, -1, 4, 0, 3, 5};
    const double y[] = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0};
    // Variables 0 to 5 are y, the constant, x, d, z and e.
    auto value = [&](int variable, int t) {
        const double columns[] = {y[t], 1, x[t], 2 + 3 * x[t], z[t], x[t] - z[t]};
        return columns[variable];
    };
    // R: x <- 1:6; z <- c(2,-1,4,0,3,5); y <- c(3.1,4.9,7.2,8.8,11.1,13.0);
    //    K <- cbind(1, x, z); L <- t(chol(crossprod(K))); L[lower.tri(L, diag=TRUE)]
    const std::vector<double> factor = {2.4494897427831779, 8.5732140997411239, 5.3072277760302198,
                                        4.1833001326703760, 2.7490258014691049, 4.3904658609526246};
    // R: sum(y*y); crossprod(K, y)
    const std::vector<double> withY = {455.11, 48.1, 203.2, 128.4, factor[0], factor[1], factor[2],
                                       factor[3], factor[4], factor[5]};
    struct Case {
        bool skipFirst;
        std::vector<const char*> names;
        std::vector<const char*> kept;
        // Refers to factor or withY above, which outlive the cases. With y first, the leading
        // column of the matrix keeps the plain sums 455.11, 48.1, 203.2 and 128.4, and the factor
        // of the kept regressors follows.
        const std::vector<double>& expected;
    };
    const Case cases[] = {
        {false, {"c", "x", "d", "z", "e"}, {"c", "x", "z"}, factor},
        {true, {"y", "c", "x", "d", "z", "e"}, {"y", "c", "x", "z"}, withY},
    };
    for (const Case& c : cases) {
        // Shifts the positions: without y, position 0 is variable 1, the constant; with y, it is
        // variable 0.
        const int skip = c.skipFirst ? 1 : 0;
        const int n = 5 + skip;
        std::unique_ptr<TriangularMatrix> s(new TriangularMatrix(n));
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) {
                double sum = 0;
                for (int t = 0; t < 6; ++t) sum += value(i + 1 - skip, t) * value(j + 1 - skip, t);
                *s->At(i, j) = sum;
            }
        // A copy, because the callback below erases names from it while the case keeps the full
        // list.
        std::vector<const char*> names = c.names;
        VariableListAccess list;
        list.list = &names;
        // The factorisation knows the list only as an untyped pointer and removes members through
        // this callback. The cast has to name the type that list.list was set to.
        list.RemoveMember = [](void* members, int position) {
            auto* kept = static_cast<std::vector<const char*>*>(members);
            // Both positions refer to the full list, so the later column has to go first. Without
            // y these are 4 and 2 of five names: removing 2 first would leave four names, and
            // position 4 would lie past the end.
            ASSERT_LT(position, static_cast<int>(kept->size())) << "removed last first";
            kept->erase(kept->begin() + position);
        };
        // Returns the number of columns dropped, not the rank: d and e.
        EXPECT_EQ(2, CholeskyDropCollinear(*s, c.skipFirst, &list, kCollinearTolerance)) << c.skipFirst;
        ASSERT_FALSE(ErrorPending());
        EXPECT_EQ(names.size(), c.kept.size());
        // Differing lengths are reported above without ending the test, so the loop stops at the
        // shorter list.
        for (size_t k = 0; k < std::min(names.size(), c.kept.size()); ++k) EXPECT_STREQ(names[k], c.kept[k]);
        // The matrix itself shrinks, unlike in the inversion above, where a dropped column is only
        // set to zero.
        ASSERT_EQ(s->Order(), n - 2);
        ExpectElements(*s, c.expected, 1e-12);
    }

    // Without a list nothing can be dropped: the plain factorisation stops
    // at the collinear column with error 15.
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {4, 10, 20, 10, 30, 60, 20, 60, 120}));
    // The return value 0 also stands for nothing dropped, so only the error code shows that the
    // factorisation failed.
    EXPECT_EQ(0, CholeskyDropCollinear(*s, false, nullptr, kCollinearTolerance));
    EXPECT_EQ(kErrorNearSingular, ErrorCode());
}

TEST_F(MatrixInverses, CholeskySolveBeyondTheOldScratchLimit) {
    // Order 8,200: beyond what a fixed 65,528-byte area could hold. L = 2 I,
    // so L L' x = c gives x = c / 4.
    const int n = 8200;
    std::unique_ptr<TriangularMatrix> f(new TriangularMatrix(n));
    ASSERT_FALSE(ErrorPending());
    // Only the diagonal is set; the test relies on a new TriangularMatrix holding zeros elsewhere.
    for (int i = 0; i < n; ++i) *f->At(i, i) = 2;
    Vector c(n, 0, 1), x(n, 0, 1);
    for (int i = 0; i < n; ++i) c.Data()[i] = i;
    CholeskySolveInPlace(*f, x, &c);
    ASSERT_FALSE(ErrorPending());
    // Exact comparison is possible because division by 4 is exact in binary. The steps of 997 end
    // at 7976, so the last element is checked separately.
    for (int i = 0; i < n; i += 997) EXPECT_EQ(i / 4.0, x.Data()[i]);
    EXPECT_EQ((n - 1) / 4.0, x.Data()[n - 1]);
    EXPECT_EQ((n - 1) / 2.0, c.Data()[n - 1]);  // the forward substitution
}

TEST_F(MatrixInverses, CholeskySolveChecksTheSolutionShape) {
    std::unique_ptr<TriangularMatrix> f(MakeSymmetric(3, {2, 0, 0, 0, 2, 0, 0, 0, 2}));
    Vector c(3, 0, 1);
    // Two rows cannot take three unknowns, although the matrix has four elements. It is refused
    // and not resized.
    Matrix tooShort(2, 2);
    CholeskySolveInPlace(*f, tooShort, &c);
    EXPECT_EQ(kErrorMatrixSize, ErrorCode());
    ClearError();
    Vector row(3, 0, 0);
    c.Data()[2] = 8;
    CholeskySolveInPlace(*f, row, &c);
    EXPECT_EQ(2, row.Data()[2]);
}

TEST_F(MatrixInverses, GeneralInversesSolvesAndDeterminants) {
    std::unique_ptr<Matrix> a(MakeMatrix(3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4}));
    std::unique_ptr<Matrix> inverse(InverseOfMatrix(*a));
    ASSERT_TRUE(inverse);
    // R: solve(matrix(c(2,1,0,1,3,1,0,1,4),3)) row by row.
    const double expected[9] = {0.611111111111111160, -0.22222222222222224, 0.055555555555555559,
                                -0.222222222222222238, 0.44444444444444448, -0.111111111111111119,
                                0.055555555555555559, -0.11111111111111112, 0.277777777777777790};
    // The expected values are listed row by row while Data() runs down the columns, so row i of
    // column j is at j * 3 + i.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(expected[3 * i + j], inverse->Data()[j * 3 + i], 1e-15);
    // By the first row: 2 * (12 - 1) - 1 * (4 - 0) = 18. The inversion before this call must have
    // left a unchanged.
    EXPECT_NEAR(18, GetDeterminant(*a), 1e-13);  // R: det(...)
    EXPECT_EQ(0, IsSingular(*a));

    Vector b(3, 0, 1), x(3, 0, 1);
    b.Data()[0] = 1;
    b.Data()[1] = 2;
    b.Data()[2] = 3;
    SolveSystem(*a, b, x);
    // R: solve(A, c(1, 2, 3))
    EXPECT_NEAR(0.33333333333333331, x.Data()[0], 1e-15);
    EXPECT_NEAR(0.33333333333333337, x.Data()[1], 1e-15);
    EXPECT_NEAR(0.66666666666666663, x.Data()[2], 1e-15);
    EXPECT_EQ(2, a->Data()[0]);  // not changed

    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {2, 1, 0, 1, 3, 1, 0, 1, 4}));
    Vector xs(3, 0, 1);
    // Reuses b, so the general solve above must not have overwritten its right-hand side.
    SolveSymmetricSystem(*s, b, xs);
    EXPECT_NEAR(0.66666666666666663, xs.Data()[2], 1e-15);
    EXPECT_EQ(0, IsSingularSymmetric(*s));
}

TEST_F(MatrixInverses, ErrorsOfTheGeneralRoutes) {
    std::unique_ptr<Matrix> tall(MakeMatrix(3, 2, {1, 2, 3, 4, 5, 6}));
    // The row of zeros makes this matrix square but singular, so it passes the shape check and
    // fails in the inversion.
    std::unique_ptr<Matrix> zeroRow(MakeMatrix(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6}));
    std::unique_ptr<Matrix> square(MakeMatrix(2, 2, {1, 2, 3, 4}));
    InvertMatrixObject(*tall);
    EXPECT_EQ(kErrorNotSquare, ErrorCode());
    ClearError();
    InvertMatrixObject(*zeroRow);
    EXPECT_EQ(kErrorNearSingular, ErrorCode());
    ClearError();
    // A determinant that does not exist comes back as NaN with the error set, and not as 0, which
    // would mean a singular matrix.
    EXPECT_TRUE(std::isnan(GetDeterminant(*tall)));
    EXPECT_EQ(kErrorNotSquare, ErrorCode());
    ClearError();
    // Asked of the object whose inversion has just failed: it still answers as singular.
    EXPECT_EQ(1, IsSingular(*zeroRow));

    // Has the right length, yet a coefficient vector is refused as the right-hand side because of
    // its type. As the solution it is accepted, see below.
    coefficient asRight(2);
    Vector b(2, 0, 1), x(2, 0, 1), longer(3, 0, 1);
    SolveSystem(*square, asRight, x);
    EXPECT_EQ(kErrorVectorArgument, ErrorCode());
    ClearError();
    SolveSystem(*square, longer, x);
    EXPECT_EQ(kErrorSizesDoNotMatch, ErrorCode());
    ClearError();
    SolveSystem(*tall, b, x);
    EXPECT_EQ(kErrorNotSquare, ErrorCode());
    ClearError();
    coefficient asSolution(2);
    b.Data()[0] = 1;
    // The right-hand side is (1, 0), so the solution is the first column of the inverse. The
    // refused calls above must have left square as it was.
    SolveSystem(*square, b, asSolution);  // a coefficient vector may receive the solution
    EXPECT_FALSE(ErrorPending());
    EXPECT_NEAR(-2, asSolution.Data()[0], 1e-15);  // R: solve(matrix(c(1,3,2,4),2), c(1,0))
    EXPECT_NEAR(1.5, asSolution.Data()[1], 1e-15);
}

}  // namespace
