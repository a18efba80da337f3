// The EDF statistics of the distribution classes and their probabilities,
// against scipy 1.10 and statsmodels 0.13 on 50 normal deviates, with the
// tails of the limiting distributions and the estimated-parameter roads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/numbers/na.h"
#include "numerics/classes/dist_families.h"
#include "numerics/classes/edf_probabilities.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/normal_family.h"
#include "tests/numerics/dist_fit_sample.h"
#include "tests/numerics/reference_values.h"

namespace {

using EdfTest = DistributionTest;
using R = EDFResults;

std::vector<int> AllOf(const std::vector<double>& data) {
    std::vector<int> index;
    for (size_t i = 0; i < data.size(); ++i) index.push_back(static_cast<int>(i));
    return index;
}

// x = 1 + 2 * norm.ppf(u[:50]) of the shared uniforms.
std::vector<double> NormalSample() {
    std::vector<double> x;
    for (int i = 0; i < 50; ++i) x.push_back(1 + 2 * NormalQuantile(kFitUniforms[i]));
    return x;
}

TEST_F(EdfTest, KolmogorovTailMatchesScipy) {
    // scipy.special.kolmogorov(z), on both sides of the switch at 1.15.
    const double cases[][2] = {{0.3, 0.9999906941986655},  {0.7, 0.7112351950296893},
                               {1.0, 0.26999967167735456}, {1.149, 0.1426133939086818},
                               {1.15, 0.14195986887800088}, {1.5, 0.022217962616525127},
                               {2.0, 0.0006709252557796953}, {3.0, 3.045995948942526e-08}};
    for (const auto& c : cases) EXPECT_TRUE(CloseTo(KolmogorovTail(c[0]), c[1], 1e-12)) << c[0];
    EXPECT_EQ(KolmogorovTail(0), 1);
}

TEST_F(EdfTest, LimitingDistributionsAtTheirEdges) {
    EXPECT_EQ(KuiperTail(0.39), 1);
    EXPECT_EQ(KuiperTail(5.1), 0);
    EXPECT_EQ(CramerVonMisesCdfN(1.0 / 120, 10), 0);
    EXPECT_EQ(CramerVonMisesCdfN(10.0 / 3, 10), 1);
    EXPECT_EQ(AndersonDarlingCdf(9), 1);
    EXPECT_EQ(AndersonDarlingCdf(0), 0);
    // The classical percentage points of the limiting A2 and W2 (Anderson
    // and Darling 1954; Stephens 1974): 1.933, 2.492, 3.857 and 0.347, 0.461, 0.743.
    EXPECT_TRUE(CloseTo(AndersonDarlingCdf(1.933), 0.90, 0, 5e-4));
    EXPECT_TRUE(CloseTo(AndersonDarlingCdf(2.492), 0.95, 0, 5e-4));
    EXPECT_TRUE(CloseTo(AndersonDarlingCdf(3.857), 0.99, 0, 5e-4));
    EXPECT_TRUE(CloseTo(CramerVonMisesCdf(0.347), 0.90, 0, 5e-4));
    EXPECT_TRUE(CloseTo(CramerVonMisesCdf(0.461), 0.95, 0, 5e-4));
    EXPECT_TRUE(CloseTo(CramerVonMisesCdf(0.743), 0.99, 0, 5e-4));
    EXPECT_TRUE(IsMissing(KolmogorovTail(-1)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(EdfTest, GivenParametersMatchScipy) {
    // scipy: kstest(x, "norm", args=(0.8, 2.1)); cramervonmises(x, "norm",
    // args=(0.8, 2.1)); D+, D-, V = D+ + D- and U2 = W2 - n (mean F - 1/2)^2
    // from the sorted F = norm.cdf(x, 0.8, 2.1) by numpy.
    const std::vector<double> x = NormalSample();
    normal_dist dist(0.8, 2.1, 1);
    R results;
    dist.ComputeEDFTests(results, x.data(), AllOf(x));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(results.n, 50);
    EXPECT_TRUE(CloseTo(results.At(R::kDPlus, R::kValue), 0.021972094969552436, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kDMinus, R::kValue), 0.12598611672207533, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kD, R::kValue), 0.12598611672207533, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kKuiper, R::kValue), 0.14795821169162776, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kCramerVonMises, R::kValue), 0.20064377552605775, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kWatson, R::kValue), 0.08445752818057423, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kCramerVonMises, R::kProbability), 0.26667566555050104, 1e-12));
    // Fully specified: no Lilliefors row and no ranges.
    EXPECT_TRUE(IsMissing(results.At(R::kLilliefors, R::kValue)));
    for (uint8_t flag : results.flags) EXPECT_EQ(flag, 0);
    const double s = std::sqrt(50.0);
    EXPECT_TRUE(CloseTo(results.At(R::kD, R::kProbability), KolmogorovTail(0.12598611672207533 * (s + 0.12 + 0.11 / s)), 1e-15));
}

TEST_F(EdfTest, BothNormalParametersEstimatedMatchLillieforsAndAnderson) {
    // statsmodels: lilliefors(x, dist="norm")[0]; scipy: anderson(x, "norm").statistic;
    // V and U2 as above with F = norm.cdf(x, x.mean(), x.std(ddof=1)).
    const std::vector<double> x = NormalSample();
    normal_dist dist(NA, NA, 1);
    R results;
    dist.ComputeEDFTests(results, x.data(), AllOf(x));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(CloseTo(results.At(R::kLilliefors, R::kValue), 0.06061850691379628, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kAndersonDarling, R::kValue), 0.1898898874956103, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kKuiper, R::kValue), 0.11514280765051693, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kCramerVonMises, R::kValue), 0.03314170736995804, 1e-12));
    EXPECT_TRUE(CloseTo(results.At(R::kWatson, R::kValue), 0.03298803727820437, 1e-12));
    // A D this small has a Lilliefors probability above 0.1: a range.
    EXPECT_EQ(results.flags[R::kLilliefors], 1);
    EXPECT_EQ(results.FormatProbabilityBounds(R::kLilliefors), "> 0.1");
    EXPECT_TRUE(CloseTo(results.At(R::kAndersonDarling, R::kAdjusted), 0.1898898874956103 * (1 + 0.75 / 50 + 2.25 / 2500), 1e-12));
}

TEST_F(EdfTest, MeanAloneEstimatedGivesRangesFromTheCriticalValues) {
    const std::vector<double> x = NormalSample();
    normal_dist dist(NA, 2, 1);
    R results;
    dist.ComputeEDFTests(results, x.data(), AllOf(x));
    ASSERT_EQ(ErrorCode(), 0);
    for (int row : {R::kCramerVonMises, R::kWatson, R::kAndersonDarling}) EXPECT_EQ(results.flags[row], 1) << row;
    EXPECT_TRUE(IsMissing(results.At(R::kD, R::kProbability)));
    EXPECT_TRUE(IsMissing(results.At(R::kLilliefors, R::kValue)));
}

TEST_F(EdfTest, BoundsTexts) {
    R results;
    results.At(0, R::kLowerBound) = 0;
    results.At(0, R::kUpperBound) = 0.01;
    results.At(1, R::kLowerBound) = 0.25;
    results.At(1, R::kUpperBound) = 1;
    results.At(2, R::kLowerBound) = 0.05;
    results.At(2, R::kUpperBound) = 0.1;
    EXPECT_EQ(results.FormatProbabilityBounds(0), "< 0.01");
    EXPECT_EQ(results.FormatProbabilityBounds(1), "> 0.25");
    EXPECT_EQ(results.FormatProbabilityBounds(2), "[0.05, 0.1)");
}

TEST_F(EdfTest, EstimatedParameterRoads) {
    // Exponential with both estimated: shifted by the minimum, the mask-2
    // tables give probabilities; uniform with both ends estimated drops the
    // repeated minimum; all values equal is error 74.
    std::vector<double> exponential;
    for (int i = 0; i < 40; ++i) exponential.push_back(3 - 2 * std::log(1 - kFitUniforms[i]));
    exponential_dist shiftedScale(NA, NA, 1);
    R results;
    shiftedScale.ComputeEDFTests(results, exponential.data(), AllOf(exponential));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(IsMissing(results.At(R::kAndersonDarling, R::kProbability)));
    EXPECT_EQ(results.n, 40);

    const std::vector<double> uniform = {0.1, 0.1, 0.3, 0.45, 0.5, 0.7, 0.95};
    uniform_dist ends(NA, NA, 1);
    R uniformResults;
    ends.ComputeEDFTests(uniformResults, uniform.data(), AllOf(uniform));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(uniformResults.n, 4);

    const std::vector<double> flat = {2, 2, 2};
    normal_dist constant(NA, NA, 1);
    R none;
    constant.ComputeEDFTests(none, flat.data(), AllOf(flat));
    EXPECT_EQ(ErrorCode(), kErrorZeroVariance);
    ClearError();

    const std::vector<double> two = {1, 2};
    normal_dist tooFew(NA, NA, 1);
    tooFew.ComputeEDFTests(none, two.data(), AllOf(two));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();

    // Every copy of the minimum goes with the estimated lower end.
    const std::vector<double> atMinimum = {1, 1, 1, 1.5, 1.8};
    uniform_dist lowerOnly(NA, 2, 1);
    R lower;
    lowerOnly.ComputeEDFTests(lower, atMinimum.data(), AllOf(atMinimum));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(lower.n, 2);
    const std::vector<double> allAtMinimum = {1, 1, 1};
    uniform_dist nothingLeft(NA, 2, 1);
    nothingLeft.ComputeEDFTests(lower, allAtMinimum.data(), AllOf(allAtMinimum));
    EXPECT_EQ(ErrorCode(), kErrorZeroVariance);
}

TEST_F(EdfTest, GammaShapeBelowOneIsAnOpenRange) {
    std::vector<double> data;
    for (int i = 0; i < 60; ++i) data.push_back(std::pow(kFitUniforms[i], 3) + 0.001);
    gamma_dist dist(0, NA, 0.5, 1);
    R results;
    dist.ComputeEDFTests(results, data.data(), AllOf(data));
    ASSERT_EQ(ErrorCode(), 0);
    for (int row : {R::kCramerVonMises, R::kWatson, R::kAndersonDarling}) {
        EXPECT_EQ(results.flags[row], 1);
        EXPECT_EQ(results.At(row, R::kLowerBound), 0);
        EXPECT_EQ(results.At(row, R::kUpperBound), 1);
    }
}

// Under the null the points reject at their levels. Samples of gamma
// deviates of shape 3 (an interior row of the table, computed rather than
// published) and of shape 30 (past the grid: the unbounded row), with the
// scale or both parameters estimated; the share of samples whose adjusted
// statistic lies beyond the 10% and 5% points is held within about three
// binomial standard errors of the level.
TEST_F(EdfTest, GammaPointsRejectAtTheirLevelsUnderTheNull) {
    struct Case {
        double shape;
        bool shapeEstimated;
    };
    const Case cases[] = {{3, true}, {3, false}, {30, true}};
    const int samples = 1500, n = 200;
    std::mt19937_64 generator(20261217);
    for (const Case& c : cases) {
        int rejected[3][2] = {};
        for (int s = 0; s < samples; ++s) {
            std::vector<double> data(n);
            for (double& x : data) {
                const double u = (static_cast<double>(generator() >> 11) + 0.5) * 0x1p-53;
                x = GammaQuantile(u, 1.0, c.shape);
            }
            gamma_dist dist(0, NA, c.shapeEstimated ? NA : c.shape, 1);
            R results;
            dist.ComputeEDFTests(results, data.data(), AllOf(data));
            ASSERT_EQ(ErrorCode(), 0);
            int k = 0;
            for (int row : {R::kCramerVonMises, R::kWatson, R::kAndersonDarling}) {
                const double upper = results.At(row, R::kUpperBound);
                rejected[k][0] += upper <= 0.10;
                rejected[k][1] += upper <= 0.05;
                ++k;
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(rejected[k][0] / double(samples), 0.10, 0.024) << c.shape << " " << c.shapeEstimated << " " << k;
            EXPECT_NEAR(rejected[k][1] / double(samples), 0.05, 0.017) << c.shape << " " << c.shapeEstimated << " " << k;
        }
    }
}

}  // namespace
