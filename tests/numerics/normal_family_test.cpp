// The normal family against R and mpmath: erfc over Cody's three ranges,
// both tails of the distribution function, the AS 241 quantile, and the
// bivariate and lognormal layers.
#include "numerics/special/normal_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "tests/numerics/reference_values.h"

namespace {

using NormalFamilyTest = DistributionTest;

TEST_F(NormalFamilyTest, ComplementaryErrorFunctionMatchesTheReference) {
    // mpmath erfc at 40 digits; the rows straddle 0.46875 and 4 and cover
    // the mirrored range below -0.46875.
    struct Row {
        double x, expected;
    } rows[] = {{0.46875, 0.50738652678206201}, {0.46876, 0.50737746889315348}, {-0.3, 1.3286267594591274},
                {2.0, 0.0046777349810472658},  {-2.0, 1.9953222650189527},     {3.99, 1.6739211364520843e-8},
                {4.01, 1.4196939421371026e-8}, {-5.0, 1.9999999999984625},     {10.0, 2.0884875837625448e-45},
                {26.0, 5.6631924088561428e-296}};
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(ComplementaryErrorFunction(row.x), row.expected, 3e-15)) << row.x;
    EXPECT_EQ(ComplementaryErrorFunction(30.5), 0.0);
    EXPECT_EQ(ComplementaryErrorFunction(-31.0), 2.0);
}

TEST_F(NormalFamilyTest, DistributionFunctionGivesBothTailsDirectly) {
    // R: pnorm(x) and pnorm(x, lower.tail = FALSE).
    struct Row {
        double x, lower, upper;
    } rows[] = {
        {-30, 4.9067139271481872e-198, 1},
        {-20, 2.7536241186062337e-89, 1},
        {-8.5, 9.4795348222033192e-18, 1},
        {-5, 2.8665157187919391e-07, 0.99999971334842808},
        {-4.0000999999999998, 3.1657861486813444e-05, 0.99996834213851316},
        {-3.9998999999999998, 3.168462753263556e-05, 0.99996831537246733},
        {-1.96, 0.024997895148220428, 0.97500210485177963},
        {-0.66291, 0.25369409838974, 0.74630590161026},
        {-0.6629126083623883, 0.25369326307078477, 0.74630673692921523},
        {-0.10000000000000001, 0.46017216272297101, 0.53982783727702899},
        {0.29999999999999999, 0.61791142218895267, 0.38208857781104733},
        {0.66290000000000004, 0.74630269913176317, 0.25369730086823677},
        {1, 0.84134474606854293, 0.15865525393145705},
        {2.5, 0.99379033467422384, 0.0062096653257761349},
        {5.657, 0.99999999229791181, 7.7020881721775998e-09},
        {7, 0.99999999999872013, 1.2798125438858352e-12},
        {12, 1, 1.776482112077679e-33},
        {26, 1, 2.4760633155033892e-149},
    };
    for (const Row& row : rows) {
        // Rounding x / sqrt(2) to a double moves a tail probability by about
        // x^2 times that rounding, relatively.
        double tolerance = 4e-15 * std::max(1.0, row.x * row.x / 4.0);
        EXPECT_TRUE(CloseTo(NormalCdf(row.x, 0), row.lower, tolerance)) << row.x;
        EXPECT_TRUE(CloseTo(NormalUpperTail(row.x), row.upper, tolerance)) << row.x;
    }
    EXPECT_EQ(NormalCdf(0.0, 0), 0.5);
    EXPECT_EQ(NormalCdf(-40.0, 0), 0.0);
    EXPECT_EQ(NormalCdf(40.0, 1), 0.0);
    EXPECT_TRUE(IsMissing(NormalCdf(NA, 0)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(NormalFamilyTest, QuantileMatchesTheReferenceInEachRegion) {
    // R: qnorm(p), which is the same AS 241 algorithm.
    struct Row {
        double p, expected;
    } rows[] = {
        {1e-300, -37.047096299361201},
        {1e-100, -21.273453560965319},
        {9.9999999999999995e-21, -9.2623400897984052},
        {1e-10, -6.3613409024040557},
        {0.00012300000000000001, -3.6663886110796864},
        {0.0124, -2.2445038731653928},
        {0.074999999999999997, -1.4395314709384557},
        {0.075000000999999997, -1.439531463874085},
        {0.29999999999999999, -0.52440051270804067},
        {0.59999999999999998, 0.25334710313579978},
        {0.92400000000000004, 1.4325027208258119},
        {0.97499999999999998, 1.9599639845400536},
        {0.99999899999999997, 4.7534243088170891},
        {0.99999999999900002, 7.0344869100478356},
    };
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(NormalQuantile(row.p), row.expected, 1e-15)) << row.p;
    EXPECT_EQ(NormalQuantile(0.5), 0.0);
}

TEST_F(NormalFamilyTest, QuantileAtTheEndsIsMissingAndOutsideIsAnError) {
    EXPECT_TRUE(IsMissing(NormalQuantile(0.0)));
    EXPECT_TRUE(IsMissing(NormalQuantile(1.0)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(NormalQuantile(1.5)));
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
}

TEST_F(NormalFamilyTest, DensityAndItsDerivatives) {
    // R: dnorm(x).
    EXPECT_TRUE(CloseTo(NormalDensity(0.0), 0.3989422804014327, 1e-16));
    EXPECT_TRUE(CloseTo(NormalDensity(1.3), 0.17136859204780736, 2e-16));
    EXPECT_TRUE(CloseTo(NormalDensity(-4.0), 0.00013383022576488537, 2e-15));
    EXPECT_TRUE(CloseTo(NormalDensity(37.6), 4.0441448093484521e-308, 1e-13));
    const double edge = std::sqrt(1416.0);
    EXPECT_EQ(NormalDensity(edge), 0.0);
    EXPECT_GT(NormalDensity(std::nextafter(edge, 0.0)), 0.0);
    EXPECT_TRUE(CloseTo(NormalDensityDerivative(1.3), -1.3 * 0.17136859204780736, 2e-16));
    EXPECT_TRUE(CloseTo(NormalDensitySecondDerivative(1.3), (1.69 - 1.0) * 0.17136859204780736, 1e-15));
}

TEST_F(NormalFamilyTest, BivariateDensityNeedsACorrelationInsideTheUnitInterval) {
    // mpmath: the closed-form density at (0.5, -1.2) with rho = 0.6.
    EXPECT_TRUE(CloseTo(BivariateNormalDensity(0.5, -1.2, 0.6), 0.030271578344779397, 1e-15));
    EXPECT_TRUE(CloseTo(BivariateNormalDensity(0.5, -1.2, 0.0), NormalDensity(0.5) * NormalDensity(-1.2), 1e-15));
    EXPECT_TRUE(IsMissing(BivariateNormalDensity(0, 0, 1)));
    EXPECT_TRUE(IsMissing(BivariateNormalDensity(0, 0, -1.5)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(NormalFamilyTest, LognormalMatchesTheReference) {
    // R: dlnorm, plnorm and qlnorm with meanlog and sdlog.
    EXPECT_TRUE(CloseTo(LognormalDensity(2.5, 0.3, 1.7), 0.087898782363997438, 1e-15));
    EXPECT_TRUE(CloseTo(LognormalCdf(2.5, 0.3, 1.7), 0.64151973897931835, 1e-15));
    EXPECT_TRUE(CloseTo(LognormalDensity(0.01, -1, 0.5), 4.0989286037758188e-10, 1e-13));
    EXPECT_TRUE(CloseTo(LognormalCdf(0.01, -1, 0.5), 2.7906094811498046e-13, 1e-13));
    EXPECT_TRUE(CloseTo(LognormalQuantile(0.2, 0.3, 1.7), 0.32278910423529078, 1e-15));
    EXPECT_TRUE(CloseTo(LognormalQuantile(0.5, 0.7, 2.0), std::exp(0.7), 1e-15));
    EXPECT_EQ(LognormalDensity(0.0, 0, 1), 0.0);
    EXPECT_EQ(LognormalCdf(-1.0, 0, 1), 0.0);
    EXPECT_TRUE(IsMissing(LognormalQuantile(1.0, 0, 1)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(LognormalQuantile(0.5, 0, 0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

// The many-value form against the scalar one, to the bit, where its passes
// could part from it: both sides of each range's edge (|x| / sqrt(2) at
// 0.46875, 4 and 30), values on and beside a sixteenth (where the table's
// exponential is taken), zeros, tiny and huge values, NA and infinities.
// Each row is met alone in a batch of rows, and in a batch of ordinary
// values at a different place each time (which sends the batch through
// either the passes or the scalar function); results are also written over
// their arguments.
TEST_F(NormalFamilyTest, ManyValueFormGivesTheScalarValuesToTheBit) {
    const double r2 = std::sqrt(2.0);
    std::vector<double> hard = {0.0, -0.0, 1e-300, -1e-300, 1.0, -1.0, 5.5, -5.5, 1e300, -1e300, NA,
                                INFINITY, -INFINITY};
    for (double edge : {0.46875, 3.0 / 16.0, 1.0 + 1.0 / 16.0, 4.0, 30.0}) {
        for (double x : {edge * r2, -edge * r2}) {
            hard.push_back(x);
            hard.push_back(std::nextafter(x, 0.0));
            hard.push_back(std::nextafter(x, 2.0 * x));
        }
    }
    std::vector<double> values = hard;
    for (size_t k = 0; k < hard.size(); ++k) {
        // 255 ordinary values between -5 and 5, then the row.
        for (int j = 0; j < 255 - static_cast<int>(k % 7); ++j) values.push_back(5.0 * std::sin(0.7 * j + k));
        values.push_back(hard[k]);
    }
    for (int upper = 0; upper < 2; ++upper) {
        std::vector<double> out(values.size());
        NormalCdfs(values.data(), out.data(), static_cast<int64_t>(values.size()), upper);
        std::vector<double> inPlace = values;
        NormalCdfs(inPlace.data(), inPlace.data(), static_cast<int64_t>(inPlace.size()), upper);
        for (size_t k = 0; k < values.size(); ++k) {
            const uint64_t scalar = DoubleBits(NormalCdf(values[k], upper));
            ASSERT_EQ(DoubleBits(out[k]), scalar) << values[k] << " upper " << upper;
            ASSERT_EQ(DoubleBits(inPlace[k]), scalar) << values[k] << " upper " << upper;
        }
    }
}

}  // namespace
