// Densities, quantiles and draws of the t, F, chi-square, gamma and beta
// distributions against R, including the blends toward the limits at very
// large degrees of freedom.
#include "numerics/sampling/sampling_distributions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"
#include "tests/numerics/reference_values.h"

namespace {

using SamplingDistributionsTest = DistributionTest;

TEST_F(SamplingDistributionsTest, TDensityAndQuantile) {
    // R: dt(x, v) and qt(p, v).
    EXPECT_TRUE(CloseTo(TDistDensity(0, 1), 0.31830988618379069, 1e-15));
    EXPECT_TRUE(CloseTo(TDistDensity(1.5, 4.5), 0.12379977494961848, 1e-14));
    EXPECT_TRUE(CloseTo(TDistDensity(-3, 2e7), 0.0044318518466207367, 1e-7));  // the log 2 limit
    EXPECT_TRUE(CloseTo(TDistDensity(10, 3), 0.0003118082168470876, 1e-14));
    struct Row {
        double p, v, expected;
    } rows[] = {
        {0.975, 1, 12.706204736174694},
        {0.975, 5, 2.5705818356363137},
        {0.025, 12.5, -2.1691859427125411},
        {0.6, 3, 0.27667066233268983},
        {1e-08, 4, -131.59473694062353},
        {0.999, 50, 3.261409055798318},
        {0.975, 100000, 1.9599877075346088},
        {0.3, 0.7, -0.83544115570694544},
        // mpmath (the root of betainc(v/2, 1/2, 0, x) / 2 = p in log x, 50
        // digits; R's qt is off in the tenth digit here): the start of the
        // inverse incomplete beta must not underflow.
        {1e-300, 5, -1.5683925590993378e60},
        // The blend between 100000 degrees of freedom and the normal limit
        // agrees with the exact value to about 1e-11 here.
        {0.975, 1e9, 1.9599639869123249},
    };
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(TDistQuantile(row.p, row.v), row.expected, 1e-9)) << row.p << " " << row.v;
    EXPECT_EQ(TDistQuantile(0.5, 3), 0.0);
    EXPECT_TRUE(IsMissing(TDistQuantile(0, 5)));
    EXPECT_TRUE(IsMissing(TDistQuantile(0.5, 0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(SamplingDistributionsTest, TQuantileBlendsTowardTheNormalLimit) {
    // mpmath, 40 digits: the root t of betainc(v/2, 1/2, 0, v/(v+t^2)) / 2
    // = min(p, 1 - p). Past 100000 degrees of freedom the quantile blends
    // the value at 100000 with the normal limit, linearly in 1/v; the term
    // in 1/v^2 that this leaves out is below 1e-9 relatively here.
    struct Row {
        double p, v, expected;
    } rows[] = {
        {0.975, 200000, 1.9599758459667685},  {0.001, 200000, -3.0902730573051988},
        {0.975, 1e6, 1.959966356814107},      {0.001, 1e6, -3.0902404563165196},
        {0.975, 1e7, 1.9599642217672055},     {0.001, 1e7, -3.0902331211809118},
        {0.975, 1e9, 1.9599639869123255},     {0.001, 1e9, -3.0902323143179426},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(CloseTo(TDistQuantile(row.p, row.v), row.expected, 1e-9)) << row.p << " " << row.v;
}

TEST_F(SamplingDistributionsTest, FDensityAndQuantile) {
    // R: df(x, d1, d2) and qf(p, d1, d2).
    EXPECT_TRUE(CloseTo(FDistDensity(1.5, 3, 7), 0.23397612413061702, 1e-13));
    EXPECT_TRUE(CloseTo(FDistDensity(0.2, 1, 4), 0.74223772189113046, 1e-13));
    EXPECT_EQ(FDistDensity(0, 2, 3), 0.0);
    struct Row {
        double p, d1, d2, expected, tolerance;
    } rows[] = {
        {0.95, 3, 10, 3.7082648190468426, 1e-9},
        {0.05, 4, 6, 0.16225515762640008, 1e-9},
        {0.5, 1, 1, 1.0000000000000004, 1e-9},
        {0.99, 10, 2, 99.399195974539339, 1e-9},
        // mpmath (as for t above, R's qf gives 0): a tiny p.
        {1e-200, 3, 10, 3.5696919145816661e-134, 1e-9},
        // Past 10^6 degrees of freedom R itself takes the limits, so these
        // come from scipy (stats.f.ppf). The normal approximation with both
        // above 10^6 misses the skewness by about 1e-6 here.
        {0.5, 2e6, 3e6, 0.9999998907518985, 2e-6},
        // Blends of the value at 10^6 with the chi-square limit.
        {0.95, 3, 2e6, 2.604913739104007, 1e-9},
        {0.9, 2e6, 20, 1.6073821375768789, 1e-9},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(CloseTo(FDistQuantile(row.p, row.d1, row.d2), row.expected, row.tolerance))
            << row.p << " " << row.d1 << " " << row.d2;
    EXPECT_EQ(FDistQuantile(0, 3, 4), 0.0);
    EXPECT_TRUE(IsMissing(FDistQuantile(1, 3, 4)));
    EXPECT_EQ(ErrorCode(), kErrorMathOverflow);
}

TEST_F(SamplingDistributionsTest, ChiSquareQuantileThroughEachStart) {
    // R: qchisq(p, v). AS 91 stops once a Taylor step changes the value by
    // less than 5e-7 relatively; the last step leaves it much closer.
    struct Row {
        double p, v, expected;
    } rows[] = {
        {0.95, 1, 3.841458820694124},
        {0.95, 0.1, 0.53186460485168197},     // start 0.4 refined by Newton
        {0.05, 0.3, 2.6719889953731327e-09},  // small chi-square start
        {0.9, 0.01, 7.9548488911142387e-10},
        {0.5, 3, 2.3659738843753377},         // Wilson-Hilferty start
        {0.01, 10, 2.5582121601872059},
        {0.999, 10, 29.588298445074418},
        {0.99999, 4, 28.473255424015775},     // start for p near 1
        {0.2, 250, 231.01283650104642},
    };
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(ChiSquareQuantile(row.p, row.v), row.expected, 1e-8)) << row.p << " " << row.v;
    EXPECT_TRUE(CloseTo(ChiSquareQuantile(0.95, 1), std::pow(NormalQuantile(0.975), 2), 1e-6));
    EXPECT_EQ(ChiSquareQuantile(1e-300, 0.5), 0.0);  // the small start, returned directly
    EXPECT_EQ(ChiSquareQuantile(0, 3), 0.0);
    EXPECT_TRUE(IsMissing(ChiSquareQuantile(1, 3)));
    EXPECT_EQ(ErrorCode(), kErrorMathOverflow);
}

TEST_F(SamplingDistributionsTest, GammaAndBetaDistributions) {
    // R: dgamma, pgamma, qgamma with shape 3 and scale 1.5; dbeta, pbeta,
    // qbeta with shapes 2.5 and 4; dchisq.
    EXPECT_TRUE(CloseTo(GammaDensity(2.5, 1.5, 3), 0.17488481744218695, 1e-13));
    EXPECT_TRUE(CloseTo(GammaCdf(2.5, 1.5, 3), 0.23400449960322153, 1e-13));
    EXPECT_TRUE(CloseTo(GammaQuantile(0.7, 1.5, 3), 5.4233514987989855, 1e-10));
    EXPECT_TRUE(CloseTo(BetaDensity(0.3, 2.5, 4), 2.03426725306907, 1e-13));
    EXPECT_TRUE(CloseTo(BetaCdf(0.3, 2.5, 4), 0.35219758590676714, 1e-13));
    EXPECT_TRUE(CloseTo(BetaQuantile(0.7, 2.5, 4), 0.4780675435857803, 1e-10));
    EXPECT_TRUE(CloseTo(BetaQuantile(1e-200, 2, 3), 4.0824829046386302e-101, 1e-12));  // R: qbeta(1e-200, 2, 3)
    EXPECT_TRUE(CloseTo(ChiSquareDensity(3, 5), 0.15418032980376928, 1e-13));
    EXPECT_TRUE(CloseTo(ChiSquareDensity(0.1, 1), 1.2000389484301361, 1e-13));
    EXPECT_EQ(ChiSquareDensity(3, 5), GammaDensity(3, 2, 2.5));
    EXPECT_EQ(BetaDensity(0, 2, 2), 0.0);
    EXPECT_EQ(BetaDensity(1, 2, 2), 0.0);
    EXPECT_EQ(GammaCdf(-1, 1.5, 3), 0.0);
    EXPECT_TRUE(IsMissing(GammaCdf(2, -1.5, 3)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(SamplingDistributionsTest, DrawsInvertOneUniformOfTheCurrentGenerator) {
    SetRndGen(kRndGenMTwister02);
    struct Case {
        double (*draw)();
        double (*quantile)(double);
    } cases[] = {
        {[] { return TDistDraw(4.5); }, [](double u) { return TDistQuantile(u, 4.5); }},
        {[] { return FDistDraw(3, 9); }, [](double u) { return FDistQuantile(u, 3, 9); }},
        {[] { return ChiSquareDraw(2.5); }, [](double u) { return ChiSquareQuantile(u, 2.5); }},
        {[] { return GammaDraw(2, 0.7); }, [](double u) { return GammaQuantile(u, 2, 0.7); }},
        {[] { return BetaDraw(2, 5); }, [](double u) { return BetaQuantile(u, 2, 5); }},
    };
    for (const Case& c : cases) {
        CurrentRndGen().Seed(99);
        double drawn[3] = {c.draw(), c.draw(), c.draw()};
        CurrentRndGen().Seed(99);
        for (double value : drawn) EXPECT_EQ(value, c.quantile(CurrentRndGen().Uniform()));
    }
    // Many chi-square draws have the mean of the distribution.
    CurrentRndGen().Seed(5);
    double sum = 0.0;
    for (int k = 0; k < 20000; ++k) sum += ChiSquareDraw(3.0);
    EXPECT_NEAR(sum / 20000, 3.0, 0.08);
    SetRndGen(kRndGenKnuth02);
}

}  // namespace
