// The smoothing recursions with given parameters against statsmodels'
// ExponentialSmoothing, the Holt-Winters seasonal methods against their
// recursions written out here, and the estimated alpha against a fine grid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text/current_error.h"
#include "stats/filters/exponential_smoothing.h"
#include "tests/stats/filters/unemp_data.h"

namespace {

std::vector<double> Unemployment() { return std::vector<double>(kUnemploymentRate, kUnemploymentRate + 168); }

struct GivenCase {
    const char* name;
    int method;
    double alpha, beta;
    double fitted[4];      // at positions 0, 1, 83, 167
    double forecasts[3];   // the first ones after the sample (NAN: not printed)
    int forecastCount;
};

// y = the unemployment rate; h = 84. /usr/bin/python3 with statsmodels 0.13.5:
//   from statsmodels.tsa.holtwinters import ExponentialSmoothing as ES
//   S: ES(y, trend=None, initialization_method="known", initial_level=y[:84].mean())
//        .fit(smoothing_level=0.3, optimized=False)
//   D: T0, L0 = numpy.polyfit(numpy.arange(1, 85), y[:84], 1); a = 0.2
//      ES(y, trend="add", initialization_method="known", initial_level=L0, initial_trend=T0)
//        .fit(smoothing_level=a*(2-a), smoothing_trend=a/(2-a), optimized=False)
//   N: b = (y[84] - y[0]) / 84; ES(y, trend="add", initialization_method="known",
//        initial_level=y[0]-b, initial_trend=b).fit(smoothing_level=0.5, smoothing_trend=0.1, optimized=False)
//   .fittedvalues[[0, 1, 83, 167]] and .forecast(k)
const GivenCase kGivenCases[] = {
    {"single", kSmoothSingle, 0.3, -1,
     {5.496031746031905, 5.5972222222213333, 5.9739547134014117, 4.114944449652163},
     {4.0704611147575136, 0, 0}, 1},
    {"double", kSmoothDouble, 0.2, -1,
     {4.7108496732024658, 5.1787631872011755, 5.6540690741785964, 3.8433977449450629},
     {3.8139340822875942, 3.7400936078091478, 3.6662531333307018}, 3},
    {"holt", kSmoothHoltWinters, 0.5, 0.1,
     {5.8333333333299997, 5.8388888888855952, 5.6820739303226269, 3.8774387661283778},
     {3.8504833686317466, 3.7789140208643039, 0}, 2},
};

TEST(ExponentialSmoothingTest, GivenParametersMatchStatsmodels) {
    const int positions[4] = {0, 1, 83, 167};
    for (const GivenCase& row : kGivenCases) {
        SmoothingModel model;
        model.method = row.method;
        model.alpha = row.alpha;
        model.beta = row.beta;
        SmoothingFit fit;
        ASSERT_TRUE(FitExponentialSmoothing(model, Unemployment(), 3, fit)) << row.name;
        EXPECT_DOUBLE_EQ(fit.alpha, row.alpha) << row.name;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(fit.fitted[static_cast<size_t>(positions[k])], row.fitted[k], 1e-9) << row.name << k;
        for (int k = 0; k < row.forecastCount; ++k)
            EXPECT_NEAR(fit.fitted[static_cast<size_t>(168 + k)], row.forecasts[k], 1e-9) << row.name << k;
    }
}

// The seasonal recursions as textbooks write them, from the starting values
// the procedure documents: cycle means m_k of the whole cycles, slope b
// between the first and last cycle means, level m_0 - b (s + 1) / 2, and
// factors of each position averaged over the cycles and normalised.
std::vector<double> SeasonalFits(const std::vector<double>& y, int s, bool multiplicative, double a, double b,
                                 double g) {
    const int n = static_cast<int>(y.size()), K = n / s;
    std::vector<double> m(static_cast<size_t>(K), 0.0);
    for (int k = 0; k < K; ++k) {
        for (int j = 0; j < s; ++j) m[static_cast<size_t>(k)] += y[static_cast<size_t>(k * s + j)] / s;
    }
    const double slope = (m[static_cast<size_t>(K - 1)] - m[0]) / (K * s - s);
    double level = m[0] - slope * (s + 1) / 2.0, trend = slope;
    std::vector<double> factor(static_cast<size_t>(n + s), 0.0);
    double mean = 0;
    for (int j = 0; j < s; ++j) {
        for (int k = 0; k < K; ++k) {
            const double v = m[static_cast<size_t>(k)] + (j + 1 - (s + 1) / 2.0) * slope;
            const double x = y[static_cast<size_t>(k * s + j)];
            factor[static_cast<size_t>(j)] += (multiplicative ? x / v : x - v) / K;
        }
        mean += factor[static_cast<size_t>(j)] / s;
    }
    for (int j = 0; j < s; ++j)
        factor[static_cast<size_t>(j)] = multiplicative ? factor[static_cast<size_t>(j)] / mean : factor[static_cast<size_t>(j)] - mean;
    std::vector<double> fits;
    for (int t = 0; t < n; ++t) {
        const double c = factor[static_cast<size_t>(t)], x = y[static_cast<size_t>(t)];
        fits.push_back(multiplicative ? (level + trend) * c : level + trend + c);
        const double next = multiplicative ? a * x / c + (1 - a) * (level + trend) : a * (x - c) + (1 - a) * (level + trend);
        trend = b * (next - level) + (1 - b) * trend;
        level = next;
        factor[static_cast<size_t>(t + s)] = multiplicative ? g * x / level + (1 - g) * c : g * (x - level) + (1 - g) * c;
        if ((t + 1) % s == 0) {
            double newMean = 0;
            for (int k = t + 1; k <= t + s; ++k) newMean += factor[static_cast<size_t>(k)] / s;
            for (int k = t + 1; k <= t + s; ++k)
                factor[static_cast<size_t>(k)] = multiplicative ? factor[static_cast<size_t>(k)] / newMean : factor[static_cast<size_t>(k)] - newMean;
        }
    }
    return fits;
}

TEST(ExponentialSmoothingTest, SeasonalMethodsFollowTheirRecursions) {
    const std::vector<double> y = Unemployment();
    for (int method : {kSmoothMultiplicative, kSmoothAdditive}) {
        SmoothingModel model;
        model.method = method;
        model.cycle = 4;
        model.alpha = 0.4;
        model.beta = 0.05;
        model.gamma = 0.3;
        SmoothingFit fit;
        ASSERT_TRUE(FitExponentialSmoothing(model, y, 0, fit));
        const std::vector<double> expected = SeasonalFits(y, 4, method == kSmoothMultiplicative, 0.4, 0.05, 0.3);
        for (size_t t = 0; t < y.size(); ++t) EXPECT_NEAR(fit.fitted[t], expected[t], 1e-10) << method << " at " << t;
    }
}

TEST(ExponentialSmoothingTest, EstimatedAlphaIsNearTheGridMinimum) {
    // The sum of squared one-step errors of single smoothing from the mean
    // of the first half, over alpha = 0.0005, 0.001, ..., 0.9995.
    const std::vector<double> y = Unemployment();
    double level0 = 0;
    for (int t = 0; t < 84; ++t) level0 += y[static_cast<size_t>(t)] / 84;
    double bestAlpha = 0, bestSse = 1e300;
    for (int i = 1; i < 2000; ++i) {
        const double a = i * 0.0005;
        double level = level0, sse = 0;
        for (double x : y) {
            sse += (x - level) * (x - level);
            level = a * x + (1 - a) * level;
        }
        if (sse < bestSse) {
            bestSse = sse;
            bestAlpha = a;
        }
    }
    SmoothingModel model;
    model.method = kSmoothSingle;
    SmoothingFit fit;
    ASSERT_TRUE(FitExponentialSmoothing(model, y, 0, fit));
    EXPECT_NEAR(fit.alpha, bestAlpha, 0.002);
}

TEST(ExponentialSmoothingTest, RefusalsOfTheData) {
    std::vector<double> withZero = Unemployment();
    withZero[40] = 0;
    SmoothingModel multiplicative;
    multiplicative.method = kSmoothMultiplicative;
    multiplicative.cycle = 4;
    SmoothingFit fit;
    EXPECT_FALSE(FitExponentialSmoothing(multiplicative, withZero, 0, fit));
    EXPECT_EQ(ErrorCode(), kErrorMultiplicativeNeedsPositive);
    ClearError();
    // Fewer observations than one cycle leave no starting factors.
    SmoothingModel additive;
    additive.method = kSmoothAdditive;
    additive.cycle = 12;
    EXPECT_FALSE(FitExponentialSmoothing(additive, std::vector<double>(kUnemploymentRate, kUnemploymentRate + 8), 0, fit));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();
}

}  // namespace
