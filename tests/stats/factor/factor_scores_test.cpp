// Factor score coefficients: regression and Bartlett against statsmodels,
// the identities of Bartlett, Anderson-Rubin and Green scores, and the
// coarse coefficients with their cutoffs and unique-loading rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_scores.h"
#include "tests/stats/factor/factor_fixtures.h"

namespace {

// /usr/bin/python3: res = Factor(corr=R, n_factor=2, method='pa', smc=True).fit(maxiter=50, tol=1e-10)
// with R the correlation of ability.cov; res.loadings and res.uniqueness (column-major).
const double kL[] = {0.74985022801410584, 0.52398686322536459, 0.75026602280228727, 0.39241667909067435,
                     0.81708467913986849, 0.72709875063106078, 0.069918990042245222, 0.31929448464585997,
                     0.52167398218707794, 0.21997583366735585, -0.51707907241897133, -0.37815213931708824};
// Each uniqueness is 1 minus the sum of squared loadings in that row of kL, because the input is a
// correlation matrix. For the first variable, 1 - (0.74985^2 + 0.06992^2) = 0.43284.
const double kPsi[] = {0.43283597037866584, 0.62348879924197775, 0.1649571513375141,
                       0.79761978257379851, 0.065001859981234311, 0.3283283663606601};
// res.factor_score_params(method='regression')
const double kRegression[] = {0.15566247240190859, 0.060584799580002069, 0.40798415775499819, 0.03605979857154424,
                              0.4846355980691584,  0.095672721513049092, 0.1527224772626273,  0.073987388260870243,
                              0.71006059995090942, 0.0058252828835148613, -0.80343846949952902, -0.092984660365456384};
// res.factor_score_params(method='bartlett')
const double kBartlett[] = {0.13058904144329184, 0.084668858610538869, 0.47743895732664449, 0.04838618347574259,
                            0.49894709537603776, 0.10017429872809588,  0.11576707023183569, 0.13837412973400726,
                            0.82297970769084128, 0.076455817781169597, -0.88996946917835129, -0.10946246601417521};

// Six variables by two factors: l is 6 x 2, psi has one entry per variable, s and sInverse are of
// order 6, and phi, the factor correlation, is of order 2.
struct Inputs {
    RealMatrix l;
    RealVector psi;
    PackedSymMatrix s, sInverse, phi;
};

// Builds the inputs afresh for each test, so a test may change its copy, as the zero uniqueness
// test does with psi.
Inputs Make() {
    Inputs in;
    in.l.Allocate(6, 2);
    // The constants are column-major, so k % 6 is the variable and k / 6 the factor: k = 7 puts
    // 0.3193 in row 1, column 1.
    for (int k = 0; k < 12; ++k) in.l(k % 6, k / 6) = kL[k];
    in.psi.Allocate(6);
    for (int i = 0; i < 6; ++i) in.psi[i] = kPsi[i];
    in.s = AbilityCorrelation();
    // S^-1 by Gauss-Jordan on the full matrix.
    std::vector<double> a(36), inv(36);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            a[i + 6 * j] = in.s(i, j);
            inv[i + 6 * j] = i == j;
        }
    // No pivoting is needed: a correlation matrix of full rank is positive definite, so each pivot
    // stays positive.
    for (int c = 0; c < 6; ++c) {
        // The pivot is copied first because the loop overwrites a[c + 6 * c] at k == c. Dividing
        // by the element itself would divide the later columns by 1.
        const double d = a[c + 6 * c];
        for (int k = 0; k < 6; ++k) a[c + 6 * k] /= d, inv[c + 6 * k] /= d;
        for (int r = 0; r < 6; ++r)
            if (r != c) {
                // Copied for the same reason: at k == c the element becomes 0, and the columns
                // after it would no longer be reduced.
                const double x = a[r + 6 * c];
                for (int k = 0; k < 6; ++k) a[r + 6 * k] -= x * a[c + 6 * k], inv[r + 6 * k] -= x * inv[c + 6 * k];
            }
    }
    in.sInverse.Allocate(6);
    // Packed storage holds one triangle, so only i >= j is written. Averaging the two mirrored
    // elements evens out the rounding differences that elimination leaves between them.
    for (int j = 0; j < 6; ++j)
        for (int i = j; i < 6; ++i) *in.sInverse.At(i, j) = 0.5 * (inv[i + 6 * j] + inv[j + 6 * i]);
    // The 0.35 off the diagonal makes phi differ from the identity, so a result that ignored phi
    // would not pass the Green check.
    in.phi.Allocate(2);
    *in.phi.At(0, 0) = 1, *in.phi.At(1, 0) = 0.35, *in.phi.At(1, 1) = 1;
    return in;
}

// X'YZ for p x m X and Z and a symmetric p x p Y (null: the identity).
double Bilinear(const RealMatrix& x, const PackedSymMatrix* y, const RealMatrix& z, int a, int b) {
    double sum = 0;
    for (int i = 0; i < x.rows; ++i)
        for (int k = 0; k < x.rows; ++k) {
            // With y null only the terms with i == k remain, and the sum is the plain product of
            // column a of x and column b of z.
            const double yik = y ? (*y)(i, k) : (i == k ? 1.0 : 0.0);
            sum += x(i, a) * yik * z(k, b);
        }
    return sum;
}

TEST(FactorScoresTest, RegressionAndBartlettMatchStatsmodels) {
    Inputs in = Make();
    RealMatrix w;
    ScoreCoefficientsRegression(w, in.l, in.sInverse, nullptr);
    ASSERT_FALSE(ErrorPending());
    // k runs down the columns as in the constants, so a failure printed as 8 means variable 2,
    // factor 1.
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(w(k % 6, k / 6), kRegression[k], 1e-10) << k;
    ScoreCoefficientsBartlett(w, in.l, in.psi);
    ASSERT_FALSE(ErrorPending());
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(w(k % 6, k / 6), kBartlett[k], 1e-10) << k;
}

TEST(FactorScoresTest, IdentitiesOfTheCoefficients) {
    Inputs in = Make();
    RealMatrix w;
    // Bartlett: W'L = I.
    ScoreCoefficientsBartlett(w, in.l, in.psi);
    // a == b converts to 1 on the diagonal and 0 elsewhere, which is the identity matrix. For a =
    // b = 0 the six products are 0.0979 + 0.0444 + 0.3582 + 0.0190 + 0.4077 + 0.0728 = 1.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) EXPECT_NEAR(Bilinear(w, nullptr, in.l, a, b), a == b, 1e-10);
    // Ideal variables: W'L = I as well.
    ScoreCoefficientsIdeal(w, in.l);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) EXPECT_NEAR(Bilinear(w, nullptr, in.l, a, b), a == b, 1e-10);
    // Anderson-Rubin: W'SW = I, with or without a factor correlation.
    const PackedSymMatrix* phis[] = {nullptr, &in.phi};
    for (const PackedSymMatrix* phi : phis) {
        // The flag selects the method: false for Anderson-Rubin, true for Green.
        ScoreCoefficientsCorrelationPreserving(w, in.l, in.sInverse, false, phi);
        ASSERT_FALSE(ErrorPending());
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) EXPECT_NEAR(Bilinear(w, &in.s, w, a, b), a == b, 1e-10);
    }
    // Green: W'SW = Phi.
    ScoreCoefficientsCorrelationPreserving(w, in.l, in.sInverse, true, &in.phi);
    // The scores must reproduce the factor correlation itself: 1 on the diagonal and 0.35 off it.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) EXPECT_NEAR(Bilinear(w, &in.s, w, a, b), in.phi(a, b), 1e-10);
    // Without Phi, Green and Anderson-Rubin agree.
    RealMatrix green;
    ScoreCoefficientsCorrelationPreserving(green, in.l, in.sInverse, true, nullptr);
    ScoreCoefficientsCorrelationPreserving(w, in.l, in.sInverse, false, nullptr);
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(green(k % 6, k / 6), w(k % 6, k / 6), 1e-12);
}

TEST(FactorScoresTest, ZeroUniquenessUnderBartlettIsRefused) {
    Inputs in = Make();
    // Bartlett weights each variable by the reciprocal of its uniqueness, so a single zero among
    // the six leaves the coefficients undefined.
    in.psi[3] = 0;
    RealMatrix w;
    ScoreCoefficientsBartlett(w, in.l, in.psi);
    EXPECT_EQ(ErrorCode(), 1313);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in computation of factor scores");
    // The error stays pending after the call, and other tests assert that none is.
    ClearError();
}

TEST(FactorScoresTest, CoarseCoefficients) {
    // With a cutoff of 0.4 the row {0.5, -0.7, 0.1} marks two factors and gives {1, -1, 0}.
    // kUniqueRecode keeps only the mark of the largest absolute value, here -0.7. kUniqueDrop
    // clears a row with more than one mark, but keeps the single mark of {0.5, -0.2, 0.1}.
    struct {
        std::vector<double> row;
        double cutoff;
        bool absolute;
        int unique;
        std::vector<double> expected;
    } cases[] = {
        {{0.5, -0.7, 0.1}, 0.4, true, kUniqueUnrestricted, {1, -1, 0}},
        {{0.5, -0.7, 0.1}, 0.4, true, kUniqueRecode, {0, -1, 0}},
        {{0.5, -0.7, 0.1}, 0.4, true, kUniqueDrop, {0, 0, 0}},
        {{0.5, -0.2, 0.1}, 0.4, true, kUniqueDrop, {1, 0, 0}},
        {{0.5, -0.7, 0.1}, 0.9, true, kUniqueUnrestricted, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        RealMatrix coefficients, w;
        coefficients.Allocate(1, 3);
        for (int j = 0; j < 3; ++j) coefficients(0, j) = c.row[j];
        CoarsenScoreCoefficients(w, coefficients, c.cutoff, c.absolute, c.unique);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(w(0, j), c.expected[j]) << c.unique << " " << j;
    }
    // A relative cutoff of 0.3 marks what exceeds 30% of the column's
    // largest absolute value.
    RealMatrix column, w;
    column.Allocate(4, 1);
    // The largest absolute value is 0.9, so the cutoff becomes 0.3 * 0.9 = 0.27: 0.28 is marked
    // and 0.26 is not. Taken as an absolute cutoff, 0.3 would leave 0.28 unmarked too.
    const double values[] = {-0.9, 0.28, 0.26, -0.2};
    for (int i = 0; i < 4; ++i) column(i, 0) = values[i];
    CoarsenScoreCoefficients(w, column, 0.3, false, kUniqueUnrestricted);
    EXPECT_EQ(w(0, 0), -1);
    EXPECT_EQ(w(1, 0), 1);
    EXPECT_EQ(w(2, 0), 0);
    EXPECT_EQ(w(3, 0), 0);
}

}  // namespace
