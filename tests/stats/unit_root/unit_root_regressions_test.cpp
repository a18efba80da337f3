// The unit-root test statistics on published data against R's urca and
// sandwich and statsmodels, the lag search, and the GLS-detrended tests by
// their formulas written out in R.
#include "stats/unit_root/unit_root_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/urc_table.h"
#include "support/build_paths.h"

namespace {

// urca's nporg, real GNP 1909-1970: R> na.omit(nporg[,"gnp.r"]); the tests
// take its logarithm.
const double kRealGnp[] = {116.8, 120.1, 123.2, 130.2, 131.4, 125.6, 124.5, 134.3, 135.2, 151.8, 146.4,
                           140.0, 127.8, 148.0, 165.9, 165.5, 179.4, 190.0, 189.8, 190.9, 203.6, 183.5,
                           169.3, 144.2, 141.5, 154.3, 169.5, 193.0, 203.2, 192.9, 209.4, 227.2, 263.7,
                           297.8, 337.1, 361.3, 355.2, 312.6, 309.9, 323.7, 324.1, 355.3, 383.4, 395.1,
                           412.8, 407.0, 438.0, 446.1, 452.5, 447.3, 475.9, 487.7, 497.2, 529.8, 551.0,
                           581.1, 617.8, 658.1, 675.2, 706.6, 724.7, 720.0};

// statsmodels.datasets.macrodata realgdp, 1959Q1-2009Q3.
const double kMacroRealGdp[] = {
    2710.349, 2778.801, 2775.488, 2785.204, 2847.699, 2834.39, 2839.022, 2802.616, 2819.264,
    2872.005, 2918.419, 2977.83, 3031.241, 3064.709, 3093.047, 3100.563, 3141.087, 3180.447,
    3240.332, 3264.967, 3338.246, 3376.587, 3422.469, 3431.957, 3516.251, 3563.96, 3636.285,
    3724.014, 3815.423, 3828.124, 3853.301, 3884.52, 3918.74, 3919.556, 3950.826, 3980.97, 4063.013,
    4131.998, 4160.267, 4178.293, 4244.1, 4256.46, 4283.378, 4263.261, 4256.573, 4264.289, 4302.259,
    4256.637, 4374.016, 4398.829, 4433.943, 4446.264, 4525.769, 4633.101, 4677.503, 4754.546,
    4876.166, 4932.571, 4906.252, 4953.05, 4909.617, 4922.188, 4873.52, 4854.34, 4795.295, 4831.942,
    4913.328, 4977.511, 5090.663, 5128.947, 5154.072, 5191.499, 5251.762, 5356.131, 5451.921,
    5450.793, 5469.405, 5684.569, 5740.3, 5816.222, 5825.949, 5831.418, 5873.335, 5889.495,
    5908.467, 5787.373, 5776.617, 5883.46, 6005.717, 5957.795, 6030.184, 5955.062, 5857.333,
    5889.074, 5866.37, 5871.001, 5944.02, 6077.619, 6197.468, 6325.574, 6448.264, 6559.594,
    6623.343, 6677.264, 6740.275, 6797.344, 6903.523, 6955.918, 7022.757, 7050.969, 7118.95,
    7153.359, 7193.019, 7269.51, 7332.558, 7458.022, 7496.6, 7592.881, 7632.082, 7733.991, 7806.603,
    7865.016, 7927.393, 7944.697, 8027.693, 8059.598, 8059.476, 7988.864, 7950.164, 8003.822,
    8037.538, 8069.046, 8157.616, 8244.294, 8329.361, 8417.016, 8432.485, 8486.435, 8531.108,
    8643.769, 8727.919, 8847.303, 8904.289, 9003.18, 9025.267, 9044.668, 9120.684, 9184.275,
    9247.188, 9407.052, 9488.879, 9592.458, 9666.235, 9809.551, 9932.672, 10008.874, 10103.425,
    10194.277, 10328.787, 10507.575, 10601.179, 10684.049, 10819.914, 11014.254, 11043.044,
    11258.454, 11267.867, 11334.544, 11297.171, 11371.251, 11340.075, 11380.128, 11477.868,
    11538.77, 11596.43, 11598.824, 11645.819, 11738.706, 11935.461, 12042.817, 12127.623, 12213.818,
    12303.533, 12410.282, 12534.113, 12587.535, 12683.153, 12748.699, 12915.938, 12962.462,
    12965.916, 13060.679, 13099.901, 13203.977, 13321.109, 13391.249, 13366.865, 13415.266, 13324.6,
    13141.92, 12925.41, 12901.504, 12990.341
};

class UnitRootRegressionTest : public ::testing::Test {
protected:
    void SetUp() override { SetUrcTableFolder(CheckoutPath("app")); }
    void TearDown() override { ClearError(); }

    static UnitRootTest TestOf(const std::vector<double>& values, int type, int exogenous) {
        UnitRootTest test;
        test.ResetOptions();
        test.values = values;
        test.inSample.assign(values.size(), 1);
        test.seriesName = "Y";
        test.firstDateText = "1909";
        test.testType = type;
        test.exogenous = exogenous;
        test.spectralMethod = kLrvBartlett;
        return test;
    }
    static std::vector<double> LogGnp(size_t count = std::size(kRealGnp)) {
        std::vector<double> y;
        for (size_t i = 0; i < count; ++i) y.push_back(std::log(kRealGnp[i]));
        return y;
    }
};

// ADF with fixed lags, of the level and of its differences. R:
// ur.df(log(y), type="drift"|"trend", lags=2)@teststat[1]; python:
// adfuller(log(y), maxlag=2, autolag=None, regression="c"|"ct")[0], nobs 59;
// adfuller(np.diff(log(y)), maxlag=2, regression="c"),
// adfuller(np.diff(log(y), 2), maxlag=1, regression="ct").
TEST_F(UnitRootRegressionTest, AdfWithFixedLagsEqualsUrcaAndStatsmodels) {
    const struct {
        int exogenous, differences, lag;
        double tau;
        int T;
        const char *level, *lagged;
    } cases[] = {{1, 0, 2, -0.0892509867409, 59, "Y(-1)", "D(Y(-1))"},
                 {2, 0, 2, -2.93542670452, 59, "Y(-1)", "D(Y(-1))"},
                 {1, 1, 2, -4.692566819607667, 58, "D(Y(-1))", "D(Y(-1),2)"},
                 {2, 2, 1, -6.766853935582678, 58, "D(Y(-1),2)", "D(Y(-1),3)"}};
    for (const auto& c : cases) {
        UnitRootTest test = TestOf(LogGnp(), kUrootAdf, c.exogenous);
        test.lag = c.lag;
        test.differences = c.differences;
        ASSERT_TRUE(test.Run()) << ErrorCode();
        EXPECT_NEAR(test.statistics[0], c.tau, 1e-9 * std::fabs(c.tau));
        EXPECT_EQ(test.observations, c.T);
        EXPECT_EQ(test.equation.labels[0], c.level);
        EXPECT_EQ(test.equation.labels[1], c.lagged);
        // The p-value and the critical values come from the surfaces at T = 59.
        EXPECT_NEAR(test.statistics[2], MacKinnonValue(c.tau, c.T, 1, c.exogenous, true, true, nullptr), 1e-12);
        EXPECT_LT(test.criticalValues[0], test.criticalValues[1]);
    }
}

// The lag chosen by AIC and SIC at the default maximum lag equals
// statsmodels' adfuller(y, maxlag=m, autolag="AIC"|"BIC", regression=...):
// usedlag and the statistic. nporg: m = 10; macrodata realgdp in logs
// (statsmodels.datasets.macrodata), 203 observations: m = 14.
TEST_F(UnitRootRegressionTest, LagSearchEqualsStatsmodels) {
    // python: from statsmodels.datasets import macrodata
    //   g = np.log(macrodata.load_pandas().data['realgdp'].values)
    //   adfuller(g, maxlag=14, autolag='AIC', regression='c')[:3] ...
    const struct {
        bool gdp;
        int exogenous, criterion, lag;
        double tau;
    } cases[] = {{false, 1, 1, 1, -0.18154173739863108}, {false, 1, 2, 1, -0.18154173739863108},
                 {false, 2, 1, 1, -2.993902707880862},   {true, 1, 1, 2, -1.7953507663202368},
                 {true, 1, 2, 1, -1.820450761842212},    {true, 2, 1, 2, -2.38287183872194},
                 {true, 2, 2, 2, -2.38287183872194}};
    std::vector<double> gdp;
    for (double v : kMacroRealGdp) gdp.push_back(std::log(v));
    for (const auto& c : cases) {
        UnitRootTest test = TestOf(c.gdp ? gdp : LogGnp(), kUrootAdf, c.exogenous);
        test.criterion = c.criterion;
        ASSERT_TRUE(test.Run()) << ErrorCode();
        EXPECT_EQ(test.maxLag, c.gdp ? 14 : 10);
        EXPECT_EQ(test.lag, c.lag) << c.gdp << " " << c.exogenous << " " << c.criterion;
        EXPECT_NEAR(test.statistics[0], c.tau, 1e-9 * std::fabs(c.tau));
    }
}

// Phillips-Perron with a Bartlett bandwidth of 3 and a constant, by the
// adjusted-t formula written out in R:
//   y <- log(gnp); n <- length(y); dy <- diff(y); yl <- y[-n]
//   f <- lm(dy ~ yl); s <- summary(f); e <- resid(f); T <- length(e)
//   b0 <- coef(f)[2]; se <- s$coefficients[2,2]; t <- b0/se
//   g0 <- sum(e^2)/T; s2 <- sum(e^2)/(T-2); f0 <- g0
//   for (j in 1:3) f0 <- f0 + 2*(1-j/4)*sum(e[(j+1):T]*e[1:(T-j)])/T
//   t*sqrt(g0/f0) - T*se*(f0-g0)/(2*sqrt(f0)*sqrt(s2))
//   T*b0 - (T*se)^2*(f0-g0)/(2*s2)
// and its automatic Newey-West bandwidth:
//   floor(sandwich::bwNeweyWest(lm(e~1), kernel="Bartlett", prewhite=FALSE, adjust=FALSE))
TEST_F(UnitRootRegressionTest, PhillipsPerronByItsFormula) {
    UnitRootTest test = TestOf(LogGnp(), kUrootPp, 1);
    test.bandwidth = 3;
    test.bandwidthMethod = kBandwidthFixed;
    ASSERT_TRUE(test.Run()) << ErrorCode();
    EXPECT_NEAR(test.statistics[0], 0.0631477384046, 1e-9);
    EXPECT_NEAR(test.statistics[1], 0.0721255931861, 1e-9);
    EXPECT_NEAR(test.longRunVariance, 0.00594221385613, 1e-13);
    EXPECT_NEAR(test.residualVariance, 0.00410283034072, 1e-13);

    UnitRootTest automatic = TestOf(LogGnp(), kUrootPp, 1);
    ASSERT_TRUE(automatic.Run()) << ErrorCode();
    EXPECT_EQ(automatic.bandwidth, 1.0);
}

// KPSS with 4 Bartlett lags. R: ur.kpss(log(gnp), type="mu"|"tau", use.lag=4)@teststat;
// python: kpss(log(gnp), regression="c"|"ct", nlags=4)[0].
TEST_F(UnitRootRegressionTest, KpssEqualsUrcaAndStatsmodels) {
    const struct {
        int exogenous;
        double lm;
    } cases[] = {{1, 1.3008342896960832}, {2, 0.17290534828760726}};
    for (const auto& c : cases) {
        UnitRootTest test = TestOf(LogGnp(), kUrootKpss, c.exogenous);
        test.bandwidth = 4;
        test.bandwidthMethod = kBandwidthFixed;
        ASSERT_TRUE(test.Run()) << ErrorCode();
        EXPECT_NEAR(test.statistics[0], c.lm, 1e-9 * c.lm);
        EXPECT_EQ(test.observations, 62);
        EXPECT_DOUBLE_EQ(test.criticalValues[1], c.exogenous == 1 ? 0.463 : 0.146);
    }
}

// The Newey-West bandwidth over the residuals of log GNP on a trend. R:
//   e <- resid(lm(y ~ tt));
//   floor(sandwich::bwNeweyWest(lm(e~1), kernel="Bartlett", prewhite=FALSE, adjust=FALSE))
TEST_F(UnitRootRegressionTest, NeweyWestBandwidthEqualsSandwich) {
    UnitRootTest test = TestOf(LogGnp(), kUrootKpss, 2);
    test.bandwidth = 1;
    ASSERT_TRUE(test.Run()) << ErrorCode();
    const std::vector<double>& e = test.residSeries;
    const struct {
        int kernel, method;
        double bandwidth;
    } cases[] = {{kLrvBartlett, kBandwidthNeweyWest, 5}};
    for (const auto& c : cases)
        EXPECT_NEAR(AutomaticBandwidth(e, 62, c.kernel, c.method), c.bandwidth, 1e-9 * c.bandwidth) << c.kernel;
}

// DF-GLS with two lags. R: ur.ers(log(gnp), type="DF-GLS", model="constant"|"trend", lag.max=2)@teststat;
// gretl: adf 2 y --c|--ct --gls, $test.
TEST_F(UnitRootRegressionTest, DfGlsEqualsUrca) {
    const struct {
        int exogenous;
        double tau;
    } cases[] = {{1, 0.807897407273}, {2, -2.69424454822}};
    for (const auto& c : cases) {
        UnitRootTest test = TestOf(LogGnp(), kUrootDfGls, c.exogenous);
        test.lag = 2;
        ASSERT_TRUE(test.Run()) << ErrorCode();
        EXPECT_NEAR(test.statistics[0], c.tau, 1e-9 * std::fabs(c.tau));
        EXPECT_EQ(test.observations, 59);
        // RESID holds the detrended series over the whole test sample.
        ASSERT_EQ(test.residSeries.size(), 62u);
        EXPECT_FALSE(IsNA(test.residSeries[0]));
    }
}

// ERS P and the Ng-Perron statistics on the first 14 values, with an
// autoregressive spectral estimate of one lag, by the formulas in R:
//   gls <- function(y, cbar, trend) { T <- length(y); a <- 1 + cbar/T
//     yq <- c(y[1], y[-1] - a*y[-T]); z1 <- c(1, rep(1-a, T-1)); tt <- 1:T
//     z2 <- c(1, tt[-1] - a*tt[-T])
//     f <- if (trend) lm(yq ~ z1 + z2 - 1) else lm(yq ~ z1 - 1); b <- coef(f)
//     list(a=a, ssr=sum(resid(f)^2), yd=y - b[1] - (if (trend) b[2]*tt else 0)) }
//   g <- gls(y, cbar, trend); g1 <- gls(y, 0, trend)
//   ERS f0: lm(dy ~ yl [+ trend] + dl) over t = 3..T, s2 = SSR/N, f0 = s2/(1-b_dl)^2
//   P = (g$ssr - g$a*g1$ssr)/f0
//   NP f0: lm(d(yd) ~ yd(-1) + d(yd)(-1) - 1), the same way
//   S <- sum(yd[1:(T-1)]^2); kappa <- S/(T-1)^2; mza <- (yd[T]^2/(T-1) - f0)/(2*kappa)
//   msb <- sqrt(kappa/f0); mzt <- mza*msb
//   mpt <- (cbar^2*kappa - cbar*yd[T]^2/T)/f0, or (cbar^2*kappa + (1-cbar)*yd[T]^2/T)/f0
TEST_F(UnitRootRegressionTest, ErsAndNgPerronByTheirFormulas) {
    const struct {
        int exogenous;
        double p, mza, mzt, msb, mpt;
    } cases[] = {{1, 11.8960614056, -2.59647695568, -0.921409639038, 0.35486917649, 8.41993605111},
                 {2, 1.47974984302, -31.4656847183, -3.96301557833, 0.125947221992, 2.91438381095}};
    for (const auto& c : cases) {
        UnitRootTest ers = TestOf(LogGnp(14), kUrootErs, c.exogenous);
        ers.spectralMethod = kLrvSpectralOls;
        ers.bandwidth = 1;
        ASSERT_TRUE(ers.Run()) << ErrorCode();
        EXPECT_NEAR(ers.statistics[1], c.p, 1e-9 * c.p);
        EXPECT_EQ(ers.warningSampleSize, 50);

        UnitRootTest np = TestOf(LogGnp(14), kUrootNgPerron, c.exogenous);
        np.spectralMethod = kLrvSpectralGlsDetrended;
        np.bandwidth = 1;
        ASSERT_TRUE(np.Run()) << ErrorCode();
        EXPECT_NEAR(np.statistics[1], c.mza, 1e-9 * std::fabs(c.mza));
        EXPECT_NEAR(np.mzt, c.mzt, 1e-9 * std::fabs(c.mzt));
        EXPECT_NEAR(np.msb, c.msb, 1e-9 * c.msb);
        EXPECT_NEAR(np.statistics[0], c.mpt, 1e-9 * c.mpt);
        EXPECT_EQ(np.observations, 14);
    }
}

// A lagged-level coefficient with no variance (a constant series, no
// deterministic terms) ends the test with error 15, not silently; the
// lag search on it already stops at the zero residual variance (74).
TEST_F(UnitRootRegressionTest, NoVarianceOfTheLaggedLevelIsAnError) {
    const std::vector<double> flat(30, 5.0);
    for (int type : {kUrootAdf, kUrootPp}) {
        UnitRootTest test = TestOf(flat, type, 0);
        test.lag = 0;
        test.bandwidth = 2;
        test.bandwidthMethod = kBandwidthFixed;
        EXPECT_FALSE(test.Run());
        EXPECT_EQ(ErrorCode(), kErrorNearSingular) << type;
        ClearError();
    }
    UnitRootTest search = TestOf(flat, kUrootAdf, 0);
    EXPECT_FALSE(search.Run());
    EXPECT_EQ(ErrorCode(), kErrorZeroVariance);
}

// The interpolation of the tables by sample size.
TEST_F(UnitRootRegressionTest, CriticalValuesInterpolateBySampleSize) {
    const struct {
        int T;
        double p5;
        int warning;
    } cases[] = {{30, 2.97, 50}, {50, 2.97, 50}, {75, (2.97 + 3.11) / 2, 0}, {51, 0.98 * 2.97 + 0.02 * 3.11, 0},
                 {400, 3.26, 0}, {1000, 3.26, 0}};
    for (const auto& c : cases) {
        double out[3];
        int warning = 0;
        ErsCriticalValues(1, c.T, out, &warning);
        EXPECT_NEAR(out[1], c.p5, 1e-12) << c.T;
        EXPECT_EQ(warning, c.warning) << c.T;
    }
}

// The default maximum lag: T0 = 20 with a constant gives q = 6 and
// int(6 x 0.2^0.25) = 4.
TEST_F(UnitRootRegressionTest, DefaultMaximumLag) {
    UnitRootTest test = TestOf(LogGnp(20), kUrootAdf, 1);
    ASSERT_TRUE(test.Run()) << ErrorCode();
    EXPECT_EQ(test.maxLag, 4);
}

}  // namespace
