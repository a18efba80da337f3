// The beta family against R and mpmath: the incomplete beta function on
// both sides of its switch, its inverse through the starting branches of
// AS 109, the binomial coefficients, the derivative routines, and the step
// limits that stop extreme arguments instead of hanging.
#include "numerics/special/beta_family.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/numbers/na.h"
#include "tests/numerics/reference_values.h"

namespace {

using BetaFamilyTest = DistributionTest;

TEST_F(BetaFamilyTest, IncompleteBetaMatchesTheReference) {
    // R: pbeta(x, a, b) and pbeta(x, a, b, lower.tail = FALSE).
    struct Row {
        double x, a, b, lower, upper;
    } rows[] = {
        {0.5, 2, 2, 0.5, 0.5},
        {0.1, 0.5, 0.5, 0.20483276469913345, 0.79516723530086653},
        {0.999, 0.5, 3, 0.99999999968738273, 3.1261725786136609e-10},
        {0.3, 5, 10, 0.41579881378064965, 0.58420118621935035},
        {0.7, 5, 10, 0.99833433695064999, 0.0016656630493500047},
        {0.02, 0.05, 2, 0.86263482723880669, 0.13736517276119325},
        {0.45, 200, 250, 0.59497568966739189, 0.40502431033260816},
        {0.5, 10000, 10000, 0.5, 0.5},
        {0.9, 3, 0.2, 0.19414127962989719, 0.80585872037010287},
        {1e-05, 1.5, 40, 6.0728151409015632e-06, 0.99999392718485902},
    };
    // The prefactor is formed from three log-gammas, whose rounding grows
    // with the shapes (about 1e-12 at shapes of 10^2, 1e-11 at 10^4).
    for (const Row& row : rows) {
        double tolerance = row.a + row.b > 1000 ? 1e-10 : row.a + row.b > 100 ? 2e-12 : 2e-13;
        EXPECT_TRUE(CloseTo(IncompleteBeta(row.x, row.a, row.b, 0), row.lower, tolerance)) << row.x << " " << row.a;
        EXPECT_TRUE(CloseTo(IncompleteBeta(row.x, row.a, row.b, 1), row.upper, tolerance)) << row.x << " " << row.a;
    }
    EXPECT_EQ(IncompleteBeta(0.0, 2, 3, 1), 1.0);  // 1 - I_0
    EXPECT_EQ(IncompleteBeta(1.0, 2, 3, 0), 1.0);
}

TEST_F(BetaFamilyTest, IncompleteBetaChecksItsArguments) {
    struct Case {
        double x, a, b;
        int code;
    } cases[] = {{0.5, 0, 2, kErrorPositiveArgumentExpected}, {0.5, 2, -1, kErrorPositiveArgumentExpected}, {1.5, 2, 2, kErrorProbabilityRange}, {NA, 2, 2, 0}, {0.5, NA, 2, 0}};
    for (const Case& c : cases) {
        ClearError();
        EXPECT_TRUE(IsMissing(IncompleteBeta(c.x, c.a, c.b, 0)));
        EXPECT_EQ(ErrorCode(), c.code) << c.x << " " << c.a << " " << c.b;
    }
}

TEST_F(BetaFamilyTest, InverseMatchesTheReference) {
    // R: qbeta(p, a, b). The rows reach the normal-based start (both
    // shapes above 1) and the three cases of the other start.
    struct Row {
        double p, a, b, expected;
    } rows[] = {
        {0.3, 2, 3, 0.2723839420751053},
        {0.9, 2, 3, 0.6795394162781816},
        {0.01, 0.5, 0.5, 0.00024671981713422151},
        {0.99, 0.5, 0.5, 0.9997532801828658},
        {1e-06, 5, 1.5, 0.051930593759234422},
        {0.5, 200, 300, 0.39986656271411614},
        {0.999999, 3, 7, 0.91486108571954849},
        {0.2, 0.1, 0.1, 9.0814685585496687e-05},
        {0.05, 1, 1, 0.05},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(CloseTo(IncompleteBetaInverse(row.p, row.a, row.b, nullptr), row.expected, 1e-9))
            << row.p << " " << row.a << " " << row.b;
    EXPECT_EQ(IncompleteBetaInverse(0.0, 2, 3, nullptr), 0.0);
    EXPECT_EQ(IncompleteBetaInverse(1.0, 2, 3, nullptr), 1.0);
}

TEST_F(BetaFamilyTest, InverseReportsTheMirroredSolution) {
    int swapped = -1;
    double lowerSide = IncompleteBetaInverse(0.3, 2, 3, &swapped);
    EXPECT_EQ(swapped, 0);
    EXPECT_TRUE(CloseTo(IncompleteBeta(lowerSide, 2, 3, 0), 0.3, 1e-12));
    // p > 0.5 is solved as 1 - p with the shapes exchanged; the caller gets
    // that solution as it is.
    double mirrored = IncompleteBetaInverse(0.9, 2, 3, &swapped);
    EXPECT_EQ(swapped, 1);
    EXPECT_TRUE(CloseTo(mirrored, 1.0 - 0.6795394162781816, 1e-9));
}

TEST_F(BetaFamilyTest, ExtremeShapesStopWithAnErrorInsteadOfHanging) {
    auto started = std::chrono::steady_clock::now();
    // The first steps of the fraction lose every digit (at 1e20) or
    // overflow (at 1e300); a missing value never meets the convergence test,
    // so the fraction would run for ever.
    EXPECT_TRUE(IsMissing(BetaContinuedFraction(0.5, 1e20, 1e20)));
    EXPECT_EQ(ErrorCode(), kErrorLossOfPrecision);
    ClearError();
    EXPECT_TRUE(IsMissing(IncompleteBeta(0.01, 1e300, 1e300, 0)));
    EXPECT_EQ(ErrorCode(), kErrorLossOfPrecision);
    ClearError();
    EXPECT_TRUE(IsMissing(IncompleteBetaInverse(0.3, 1e300, 1e300, nullptr)));
    EXPECT_EQ(ErrorCode(), kErrorLossOfPrecision);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST_F(BetaFamilyTest, BetaFunctionsAndBinomialCoefficients) {
    // R: beta, lbeta, choose and lchoose.
    EXPECT_TRUE(CloseTo(BetaFunction(2.5, 3.5), 0.036815538909255388, 1e-13));
    EXPECT_TRUE(CloseTo(LogBetaFunction(2.5, 3.5), -3.3018352699620528, 1e-14));
    EXPECT_TRUE(CloseTo(LogBetaFunction(300, 400), -479.68845103713204, 1e-13));
    EXPECT_EQ(BetaFunction(1, 1), 1.0);
    EXPECT_TRUE(CloseTo(BinomialCoefficient(50, 20), 47129212243960.0, 1e-13));
    EXPECT_EQ(BinomialCoefficient(5, 2), 10.0);
    EXPECT_TRUE(CloseTo(LogBinomialCoefficient(50, 20), 31.483914142189377, 1e-14));
    EXPECT_TRUE(CloseTo(LogBinomialCoefficient(1000, 400), 669.35214512554546, 1e-13));
    EXPECT_EQ(LogBinomialCoefficient(9, 1), std::log(9.0));
    EXPECT_TRUE(IsMissing(LogBinomialCoefficient(5, 7)));
    EXPECT_EQ(ErrorCode(), kErrorIllegalFunctionCall);
    ClearError();
    EXPECT_TRUE(IsMissing(BinomialCoefficient(5, 2.5)));
    EXPECT_EQ(ErrorCode(), kErrorIntegerArgumentExpected);
    ClearError();
    EXPECT_TRUE(IsMissing(BetaFunction(1e-320, 1)));
    EXPECT_EQ(ErrorCode(), kErrorMathOverflow);
}

TEST_F(BetaFamilyTest, DerivativesOfLogBetaAndBeta) {
    // R: digamma and trigamma combinations at (2.5, 3.5) for log B, and
    // mpmath for B; AS 103 and AS 121 bring their 1e-9 accuracy.
    const double logDerivatives[5] = {-1.0029610277865573, -0.60296102778655736, 0.30903480036311964,
                                      -0.18132295573711527, 0.14903480036311961};
    const double derivatives[5] = {-0.036924550742942776, -0.02219833517924062, 0.048411168080781173,
                                   0.015588562734440701, 0.018871527486426952};
    for (int type = 1; type <= 5; ++type) {
        EXPECT_TRUE(CloseTo(LogBetaDerivative(2.5, 3.5, type), logDerivatives[type - 1], 1e-8, 1e-9)) << type;
        EXPECT_TRUE(CloseTo(BetaDerivative(2.5, 3.5, type), derivatives[type - 1], 1e-8, 1e-10)) << type;
    }
    EXPECT_TRUE(IsMissing(LogBetaDerivative(2, 3, 6)));
    EXPECT_EQ(ErrorCode(), kErrorInvalidParameter);
    EXPECT_STREQ(CurrentError().detail.c_str(), "derivative type");
}

TEST_F(BetaFamilyTest, DerivativesOfTheIncompleteBeta) {
    // mpmath (40 digits): derivatives of betainc at x = 0.3, a = 2.5,
    // b = 3.5, in the order of the types 1 to 9. The shape derivatives are
    // central differences, good to about 1e-7 (first) and 1e-4 (second).
    const double expected[9] = {1.8297671231132146,   -0.20268249182819468, 0.1113494815493701,
                                2.613953033018878,    -0.36780474007033534, 0.45064617910505453,
                                0.10714973301687972,  -0.032771451239304879, -0.00037824413269432302};
    const double tolerance[9] = {1e-12, 1e-6, 1e-6, 1e-12, 1e-8, 1e-8, 1e-4, 1e-4, 1e-4};
    for (int type = 1; type <= 9; ++type)
        EXPECT_TRUE(CloseTo(BetaCdfDerivative(0.3, 2.5, 3.5, type), expected[type - 1], tolerance[type - 1], 1e-6))
            << type;
    EXPECT_EQ(BetaCdfDerivative(0.0, 2, 3, 12), 0.0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(BetaCdfDerivative(0.3, 2, 3, 12)));
    EXPECT_EQ(ErrorCode(), kErrorInvalidParameter);
}

}  // namespace
