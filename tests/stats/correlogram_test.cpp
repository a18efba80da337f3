// The correlogram kernel against R and statsmodels, its lag rules and its
// errors.
#include "stats/correlogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/observation_span.h"

namespace {

// A span over consecutive observations, all included, one cross-section
// (sections > 1 cuts it into that many of equal length).
ObservationSpan SpanOf(const std::vector<double>& values, int sections = 1) {
    ObservationSpan span;
    span.values = values;
    span.included.assign(values.size(), 1);
    span.sectionStart.assign(values.size(), 0);
    const size_t length = values.size() / static_cast<size_t>(sections);
    for (size_t t = 0; t < values.size(); ++t) {
        span.sectionStart[t] = static_cast<int>(t / length * length);
        if (IsNA(values[t])) span.included[t] = 0;
    }
    span.UpdateBounds();
    return span;
}

// 500 observations of x_t = 0.3 x_(t-1) + e_t - 0.2 e_(t-1), e_t uniform on
// [-1/2, 1/2) from the generator s = (1664525 s + 1013904223) mod 2^32 from
// s = 12345, x_0 = 0 and the first draw spent on e_0.
std::vector<double> ArmaSample() {
    uint64_t s = 12345;
    std::vector<double> e;
    for (int t = 0; t < 501; ++t) {
        s = (1664525 * s + 1013904223) % 4294967296u;
        e.push_back(static_cast<double>(s) / 4294967296.0 - 0.5);
    }
    std::vector<double> x(501, 0.0);
    for (int t = 1; t < 501; ++t) x[t] = 0.3 * x[t - 1] + e[t] - 0.2 * e[t - 1];
    return std::vector<double>(x.begin() + 1, x.end());
}

class CorrelogramTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// R: x <- 1:4; acf(x, 3), pacf(x, 3), Box.test(x, k, "Ljung-Box") for k = 1..3.
TEST_F(CorrelogramTest, OneToFourAgreesWithR) {
    CorrelogramResult result;
    ASSERT_TRUE(ComputeCorrelogram(SpanOf({1, 2, 3, 4}), 3, 0, result));
    const double ac[] = {0.25, -0.3, -0.45};
    const double pac[] = {0.25, -0.38666666666666666, -0.31270903010033446};
    const double q[] = {0.5, 1.58, 6.44};
    const double p[] = {0.47950012218695359, 0.45384479528235599, 0.092059027367661028};
    EXPECT_EQ(result.observations, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(result.ac[i], ac[i], 1e-15) << i;
        EXPECT_NEAR(result.pac[i], pac[i], 1e-15) << i;
        EXPECT_NEAR(result.q[i], q[i], 1e-13) << i;
        EXPECT_NEAR(result.prob[i], p[i], 1e-13) << i;
    }
}

// /usr/bin/python3, statsmodels 0.13.5 on ArmaSample():
//   a, q, p = acf(x, nlags=36, adjusted=False, fft=False, qstat=True)
//   pc = pacf(x, nlags=36, method="ldb")
// and for two ARMA terms R 4.2 Box.test(x, lag=k, type="Ljung-Box", fitdf=2).
TEST_F(CorrelogramTest, ArmaSampleAgreesWithStatsmodelsAndBoxTest) {
    const struct {
        int lag;
        double ac, pac, q, prob, probTwoTerms;
    } rows[] = {
        {1, -0.040143975717188855, -0.040143975717188855, 0.81061369816020901, 0.36793887284362026, NA},
        {2, 0.019804154921108014, 0.018221981564782157, 1.0082910929131224, 0.60402146327416162, NA},
        {3, -0.0049727105668529231, -0.0034674144014293037, 1.0207794036692681, 0.796224128595582,
         0.31233420373495657},
        {5, -0.021901375169199998, -0.018352031517660725, 2.262450887245937, 0.81176572489897159,
         0.51975246038947465},
        {12, 0.068848876427683697, 0.059662273257261124, 9.8110527071724416, 0.63253271948328793,
         0.45722388852595697},
        {24, 0.0092509618931668064, -0.017225494233515597, 39.232192584539561, 0.02581526852468562,
         0.013271722209252101},
        {36, -0.065996106800543283, -0.064179538903218217, 57.744090384713438, 0.012189613294732473,
         0.0067184471067843754},
    };
    const ObservationSpan span = SpanOf(ArmaSample());
    CorrelogramResult plain, adjusted;
    ASSERT_TRUE(ComputeCorrelogram(span, 36, 0, plain));
    ASSERT_TRUE(ComputeCorrelogram(span, 36, 2, adjusted));
    for (const auto& row : rows) {
        const size_t i = static_cast<size_t>(row.lag - 1);
        EXPECT_NEAR(plain.ac[i], row.ac, 1e-10) << row.lag;
        EXPECT_NEAR(plain.pac[i], row.pac, 1e-10) << row.lag;
        EXPECT_NEAR(plain.q[i], row.q, 1e-10 * row.q) << row.lag;
        EXPECT_NEAR(plain.prob[i], row.prob, 1e-10) << row.lag;
        if (IsNA(row.probTwoTerms)) EXPECT_TRUE(IsNA(adjusted.prob[i])) << row.lag;
        else EXPECT_NEAR(adjusted.prob[i], row.probTwoTerms, 1e-10) << row.lag;
    }
}

// On a panel of two cross-sections 1, 2, 3, 4 and 4, 3, 2, 1 (mean 2.5,
// deviations -1.5, -0.5, 0.5, 1.5 and back) lag products stay within each:
// c_1 = 1.25 + 1.25 and c_2 = -1.5 - 1.5, where one series of eight would
// add the product 1.5 x 1.5 across the boundary to c_1.
TEST_F(CorrelogramTest, PanelProductsStayWithinCrossSections) {
    const std::vector<double> values = {1, 2, 3, 4, 4, 3, 2, 1};
    const std::vector<double> panel = SpanAutocovariances(SpanOf(values, 2), 2);
    const std::vector<double> single = SpanAutocovariances(SpanOf(values, 1), 2);
    // c_0 = 10; the deviations may come scaled, the ratios may not.
    EXPECT_DOUBLE_EQ(panel[1] / panel[0], 2.5 / 10);
    EXPECT_DOUBLE_EQ(panel[2] / panel[0], -3.0 / 10);
    EXPECT_DOUBLE_EQ(single[1] / single[0], (2.5 + 2.25) / 10);
}

// Missing observations take part in no product: 1, 2, NA, 4, 5 has
// deviations -2, -1, _, 1, 2 about 3, c_0 = 10 and c_1 = (-2)(-1) + (1)(2)
// = 4.
TEST_F(CorrelogramTest, MissingObservationsAddNoProducts) {
    const std::vector<double> c = SpanAutocovariances(SpanOf({1, 2, NA, 4, 5}), 1);
    EXPECT_DOUBLE_EQ(c[1] / c[0], 4.0 / 10.0);
}

// The AR(1) pattern c_i = 0.5^i has PAC 0.5 and then 0; a Toeplitz matrix
// of perfectly correlated values cannot be factored.
TEST_F(CorrelogramTest, PartialAutocorrelationsOfKnownPatterns) {
    std::vector<double> pac;
    ASSERT_TRUE(PartialAutocorrelations({1, 0.5, 0.25, 0.125}, 3, pac));
    EXPECT_NEAR(pac[0], 0.5, 1e-15);
    EXPECT_NEAR(pac[1], 0.0, 1e-15);
    EXPECT_NEAR(pac[2], 0.0, 1e-15);
    EXPECT_FALSE(PartialAutocorrelations({1, 1, 1}, 2, pac));
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
}

TEST_F(CorrelogramTest, DataThatGiveNoCorrelogramRaiseTheirErrors) {
    const struct {
        std::vector<double> values;
        int code;
    } cases[] = {
        {{5, 5, 5, 5}, kErrorInsufficientVariation},
        {{1e-20, 2e-20, 3e-20, 1e-20}, kErrorInsufficientVariation},
        {{7}, kErrorInsufficientObservations},
        {{1, 2, INFINITY, 4}, kErrorInsufficientVariation},
    };
    for (const auto& c : cases) {
        CorrelogramResult result;
        EXPECT_FALSE(ComputeCorrelogram(SpanOf(c.values), 1, 0, result));
        EXPECT_EQ(ErrorCode(), c.code) << c.values.size();
        ClearError();
    }
    // Data near the largest doubles keep their correlations (those of 1, 2,
    // 3, 4).
    CorrelogramResult large;
    ASSERT_TRUE(ComputeCorrelogram(SpanOf({1e300, 2e300, 3e300, 4e300}), 3, 0, large));
    EXPECT_NEAR(large.ac[2], -0.45, 1e-15);
    EXPECT_NEAR(large.pac[2], -0.31270903010033446, 1e-15);
}

TEST_F(CorrelogramTest, LagCounts) {
    const struct {
        int n, lags;
    } defaults[] = {{10, 9}, {15, 12}, {25, 12}, {30, 16}, {40, 20}, {100, 36}, {5000, 36}};
    for (const auto& c : defaults) EXPECT_EQ(DefaultCorrelogramLags(c.n), c.lags) << c.n;
    EXPECT_EQ(CorrelogramLagCount(50, 30, 30), 29);
    EXPECT_EQ(CorrelogramLagCount(0, 30, 30), 16);
    EXPECT_EQ(CorrelogramLagCount(5, 30, 30), 5);
    // On a panel page a requested count is held to the longest cross-section.
    EXPECT_EQ(CorrelogramLagCount(20, 30, 10), 9);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(CorrelogramLagCount(3, 1, 1), 1);
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
}

}  // namespace
