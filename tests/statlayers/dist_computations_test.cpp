// The distribution, quantile-quantile and scatter-fit computations against
// independent implementations, with their edge cases and errors.
#include "statlayers/dist_computations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "statlayers/layer_options.h"
#include "statlayers/scatter_computations.h"
#include "layer_test_support.h"

namespace {

const std::vector<double> kData = {1.23, 2.71, 0.58, 3.96, 2.05, 1.67, 4.42, 2.98, 3.31, 0.97, 2.44, 1.89};

std::vector<int> All(size_t n) {
    std::vector<int> sample(n);
    for (size_t i = 0; i < n; ++i) sample[i] = static_cast<int>(i);
    return sample;
}

std::vector<double> RowOf(const LayerMatrix& m, int row) { return {m.Row(row), m.Row(row) + m.columns}; }

TEST(HistogramTest, CountsAndBinWidthRules) {
    // R 4.2: table(cut(x, seq(0.5, 4.5, 0.5), right=FALSE))
    HistogramOptions user;
    user.binWidthRule = 5;
    user.userBinWidth = 0.5;
    user.anchor = 0;
    LayerMatrix out;
    std::vector<double> legend;
    ComputeHistogram(out, legend, kData.data(), All(kData.size()), user);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(RowOf(out, 2), (std::vector<double>{2, 1, 2, 2, 2, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(out.At(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(out.At(1, 7), 4.5);
    // The legend's anchor: the lattice point at or above min + width.
    EXPECT_DOUBLE_EQ(legend[0], 1.5);

    struct Case {
        const char* rule;
        int binWidthRule;
        double width;
    } cases[] = {
        // R: 3.49*sd(x)*n^(-1/3)
        {"normal (sigma)", 1, 1.8030412952963502},
        // R: 2*diff(quantile(x, c(.25,.75), type=4))*n^(-1/3)
        {"Freedman-Diaconis", 4, 1.5287658132885231},
    };
    for (const Case& c : cases) {
        HistogramOptions options;
        options.binWidthRule = c.binWidthRule;
        ComputeHistogram(out, legend, kData.data(), All(kData.size()), options);
        ASSERT_FALSE(ErrorPending()) << c.rule;
        EXPECT_NEAR(legend[1], c.width, 1e-14) << c.rule;
    }

    // Density scaling: the bars integrate to one.
    user.scale = 1;
    ComputeHistogram(out, legend, kData.data(), All(kData.size()), user);
    double area = 0;
    for (int i = 0; i < out.columns; ++i) area += out.At(2, i) * 0.5;
    EXPECT_NEAR(area, 1, 1e-15);
}

TEST(HistogramTest, AverageShiftedHistogramIsTheMeanOfShiftedHistograms) {
    // numpy 1.24: the mean over t = 0..3 of np.histogram(x, -3*0.5/8 +
    // t*0.5/4 + 0.5*np.arange(12))[0]: four histograms of width 0.5, each
    // shifted by a quarter bin, centred on the bins from 0 to 5.5.
    const std::vector<double> x = {1.2345671, 2.7182813, 0.5772157, 3.9622341, 2.0512349,
                                   1.6180339, 4.4142136, 2.9979246, 3.3166248, 0.9876543};
    const std::vector<double> expected = {0.25, 1.25, 1.75, 1.25, 0.5, 1.5, 1.25, 0.75, 1.25, 0.25, 0.0};
    HistogramOptions ash(3);
    ash.binWidthRule = 5;
    ash.userBinWidth = 0.5;
    ash.shifts = 4;
    LayerMatrix out;
    std::vector<double> legend;
    ComputeHistogram(out, legend, x.data(), All(x.size()), ash);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(out.columns, 11);
    for (int j = 0; j < 11; ++j) {
        EXPECT_DOUBLE_EQ(out.At(0, j), 0.25 + 0.5 * j);
        EXPECT_NEAR(out.At(1, j), expected[j], 1e-15) << j;
    }
}

TEST(HistogramTest, ConstantDataAndErrors) {
    struct Case {
        const char* what;
        double value;
        int rule;
        std::string error;
        double width, anchor;
    } cases[] = {
        {"a repeated 5, default rule", 5, 0, "", 0.5, 4.75},
        {"a repeated 5, user width", 5, 5, "", 0.5, 4.75},
        {"a repeated 0", 0, 0, "", 0.05, -0.025},
        {"a repeated 5, sigma rule", 5, 1, "603 ", NA, NA},
        {"a repeated 5, Freedman-Diaconis", 5, 4, "603 ", NA, NA},
    };
    for (const Case& c : cases) {
        const std::vector<double> data(6, c.value);
        HistogramOptions options;
        options.binWidthRule = c.rule;
        options.userBinWidth = 2;
        LayerMatrix out;
        std::vector<double> legend;
        ComputeHistogram(out, legend, data.data(), All(6), options);
        EXPECT_EQ(TakeError(), c.error) << c.what;
        if (!c.error.empty()) continue;
        EXPECT_DOUBLE_EQ(legend[1], c.width) << c.what;
        EXPECT_DOUBLE_EQ(legend[0], c.anchor) << c.what;
        double total = 0;
        for (int i = 0; i < out.columns; ++i) total += out.At(2, i);
        EXPECT_EQ(total, 6) << c.what;
    }
    // No observation: 29.
    const std::vector<double> missing(3, NA);
    LayerMatrix out;
    std::vector<double> legend;
    ComputeHistogram(out, legend, missing.data(), All(3), HistogramOptions());
    EXPECT_EQ(TakeError(), "29 ");
}

TEST(KernelDensityComputationTest, AutomaticBandwidthAndItsFailure) {
    // R 4.2: 0.9*min(sqrt(mean((x-mean(x))^2)), diff(quantile(x, c(.25,.75),
    // type=4))/1.34)*n^-0.2 times 2.214, 1.74, 2.432, 2.623, 2.978, 1, 2.288
    const double expected[] = {1.3727672981296228, 1.0788686082861534, 1.5079358938804166, 1.626363425019874,
                               1.8464774226874512, 0.62003943004951345, 1.4186502159532866};
    for (int kernel = 0; kernel < 7; ++kernel) {
        KernelValues kv;
        kv.kernel = kernel;
        kv.endAdjustment = NA;
        LayerMatrix out;
        std::vector<double> bandwidths;
        ComputeKernelDensity(out, bandwidths, kData.data(), All(kData.size()), kv);
        ASSERT_FALSE(ErrorPending());
        EXPECT_NEAR(bandwidths[0], expected[kernel], 1e-14) << kernel;
        // The grid reaches a bandwidth (two for the normal kernel) beyond
        // the data by whole steps.
        const double e = kernel == 5 ? 2 : 1;
        EXPECT_LE(out.At(0, 0), 0.58 - e * bandwidths[0] + 1e-12);
        EXPECT_GE(out.At(0, out.columns - 1), 4.42 + e * bandwidths[0] - 1e-12);
    }
    // All values equal: no automatic bandwidth; a user one gives the
    // kernel's shape about the value.
    const std::vector<double> equal(5, 2.0);
    KernelValues kv;
    LayerMatrix out;
    std::vector<double> bandwidths;
    ComputeKernelDensity(out, bandwidths, equal.data(), All(5), kv);
    EXPECT_EQ(TakeError(), "74 or automatic bandwidth cannot be computed");
    kv.userBandwidth = 1;
    kv.bandwidth = 0.5;
    kv.linearBinning = 0;
    kv.gridPoints = 5;
    ComputeKernelDensity(out, bandwidths, equal.data(), All(5), kv);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(RowOf(out, 0), (std::vector<double>{1.5, 1.75, 2, 2.25, 2.5}));
    EXPECT_NEAR(out.At(1, 2), 1.5, 1e-15);
    EXPECT_NEAR(out.At(1, 1), 1.125, 1e-15);
    // One grid point: the upper grid end, whole steps beyond the value.
    kv.gridPoints = 1;
    ComputeKernelDensity(out, bandwidths, equal.data(), All(5), kv);
    EXPECT_EQ(out.columns, 1);
    EXPECT_DOUBLE_EQ(out.At(0, 0), 2);
}

TEST(EmpiricalDistTest, ProbabilitiesAndWilsonBands) {
    const std::vector<double> y = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
    struct Case {
        int method;
        std::vector<double> expected;
    } cases[] = {
        // R 4.2: ecdf(y)(sort(unique(y)))
        {1, {0.18181818181818182, 0.27272727272727271, 0.45454545454545453, 0.54545454545454541,
             0.81818181818181823, 0.90909090909090906, 1}},
        // R: ppoints(11, a)[k], k the count at or below each distinct value;
        // a = 0.5, 0, 3/8, 1/3, 1 for methods 0, 2, 3, 4, 5
        {0, {0.13636363636363635, 0.22727272727272727, 0.40909090909090912, 0.5, 0.77272727272727271,
             0.86363636363636365, 0.95454545454545459}},
        {2, {0.16666666666666666, 0.25, 0.41666666666666669, 0.5, 0.75, 0.83333333333333337, 0.91666666666666663}},
        {3, {0.14444444444444443, 0.23333333333333334, 0.41111111111111109, 0.5, 0.76666666666666672,
             0.85555555555555551, 0.94444444444444442}},
        {4, {0.14705882352941177, 0.23529411764705879, 0.41176470588235292, 0.5, 0.76470588235294112,
             0.85294117647058809, 0.94117647058823517}},
        {5, {0.10000000000000001, 0.20000000000000001, 0.40000000000000002, 0.5, 0.80000000000000004,
             0.90000000000000002, 1}},
    };
    for (const Case& c : cases) {
        EmpiricalDistOptions options;
        options.quantileMethod = static_cast<uint8_t>(c.method);
        LayerMatrix out, bands;
        ComputeEmpiricalDist(out, y.data(), All(y.size()), options, &bands);
        ASSERT_FALSE(ErrorPending()) << c.method;
        EXPECT_EQ(RowOf(out, 0), (std::vector<double>{1, 2, 3, 4, 5, 6, 9}));
        for (int g = 0; g < 7; ++g) EXPECT_NEAR(out.At(1, g), c.expected[g], 1e-15) << c.method << " " << g;
        // statsmodels 0.13.5: proportion_confint(k, 11, alpha=0.05,
        // method="wilson") at the counts k = 2, 3, 5, 6, 9, 10, 11: the band's
        // count R = (n + c) P + a is the count whatever the method.
        const double lower[] = {0.051367689746085105, 0.097460592900248888, 0.2127127162245977,
                                0.28009153740932202, 0.52301943803915574, 0.62264156354840439,
                                0.74116703303196818};
        const double upper[] = {0.47698056196084426, 0.56564530117612921, 0.71990846259067798,
                                0.78728728377540236, 0.94863231025391492, 0.98376782711411526, 1};
        for (int g = 0; g < 7; ++g) {
            EXPECT_NEAR(bands.At(1, g), lower[g], 1e-14) << c.method << " " << g;
            EXPECT_NEAR(bands.At(2, g), upper[g], 1e-14) << c.method << " " << g;
        }
    }
    // The log survivor of the largest value (probability 1) is NA, and a
    // confidence level outside [0, 1] is error 605.
    EmpiricalDistOptions options(8);
    options.quantileMethod = 1;
    LayerMatrix out, bands;
    ComputeEmpiricalDist(out, y.data(), All(y.size()), options, &bands);
    EXPECT_TRUE(std::isnan(out.At(1, 6)));
    EXPECT_NEAR(out.At(1, 0), std::log(1 - 2.0 / 11), 1e-15);
    options.ciLevel = 1.5;
    ComputeEmpiricalDist(out, y.data(), All(y.size()), options, &bands);
    EXPECT_EQ(TakeError(), "605 ");
}

TEST(EmpiricalDistTest, QuantileBandsInvertTheProbabilityBands) {
    const std::vector<double> y = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
    EmpiricalDistOptions options(9);
    options.quantileMethod = 1;
    LayerMatrix out, bands;
    ComputeEmpiricalDist(out, y.data(), All(y.size()), options, &bands);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(RowOf(out, 1), (std::vector<double>{1, 2, 3, 4, 5, 6, 9}));
    // Each band value is a data value whose probability bound brackets p.
    for (int i = 0; i < 7; ++i) {
        if (!std::isnan(bands.At(1, i))) {
            EXPECT_LE(bands.At(1, i), out.At(1, i)) << i;
        }
        if (!std::isnan(bands.At(2, i))) {
            EXPECT_GE(bands.At(2, i), out.At(1, i)) << i;
        }
    }
    // The lowest probability (2/11) lies below the first upper bound
    // (0.477), so the lower band starts later; the highest lies above the
    // last lower bound (0.741), so the upper band ends earlier.
    EXPECT_TRUE(std::isnan(bands.At(1, 0)));
    EXPECT_TRUE(std::isnan(bands.At(2, 6)));
}

const std::vector<double> kA = {2.3, 0.7, 5.1, 3.3, 1.9, 4.4, 2.8, 0.2, 3.9, 1.1};
const std::vector<double> kB = {1.5, 3.2, 0.4, 2.6, NA, NA, NA, NA, NA, NA};

TEST(QuantileQuantileTest, EmpiricalPairsInterpolateTheLargerSample) {
    // R 4.2: quantile(A, p, type=t) with p = ((1:4) - a)/(4 + c) and
    // coef(lm(sort(B) ~ q)), types 5, 4, 6, 9, 8, 7 for methods 0-5.
    struct Case {
        int method;
        std::vector<double> quantiles;
        double intercept, slope;
    } cases[] = {
        {0, {0.57499999999999996, 1.9999999999999998, 3.1749999999999998, 4.5750000000000002}, 0.068805623977418184,
         0.71910678005717465},
        {1, {0.90000000000000002, 2.2999999999999998, 3.5999999999999996, 5.0999999999999996}, -0.10064649599172504,
         0.68088957848461351},
        {2, {0.78000000000000003, 2.0600000000000001, 3.0999999999999996, 4.3000000000000007}, -0.16856447399667496,
         0.81779862265495118},
        {3, {0.64117647058823524, 2.0176470588235293, 3.1529411764705886, 4.4823529411764707},
         -0.0023248290883999267, 0.74890336216006403},
        {4, {0.66153846153846152, 2.023076923076923, 3.1461538461538456, 4.453846153846154}, -0.025395864813088531,
         0.75856832438504573},
        {5, {0.20000000000000001, 1.8999999999999999, 3.2999999999999998, 5.0999999999999996}, 0.38537054860442721,
         0.58652550529355163},
    };
    for (const Case& c : cases) {
        LayerMatrix out;
        std::vector<double> line;
        ComputeEmpiricalQQ(out, line, kA.data(), kB.data(), All(10), c.method, true);
        ASSERT_FALSE(ErrorPending()) << c.method;
        ASSERT_EQ(out.columns, 4);
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(out.At(0, j), c.quantiles[j], 1e-14) << c.method << " " << j;
        EXPECT_EQ(RowOf(out, 1), (std::vector<double>{0.4, 1.5, 2.6, 3.2}));
        EXPECT_NEAR(line[0], c.intercept, 1e-13) << c.method;
        EXPECT_NEAR(line[1], c.slope, 1e-13) << c.method;
    }
    // Fewer than two points: no line. One observation: every quantile is
    // that value, never a read past it.
    std::vector<double> quantiles;
    for (int method = 0; method < 6; ++method) {
        QuantilesAtMethod(quantiles, {7.5}, 3, method);
        EXPECT_EQ(quantiles, (std::vector<double>(3, 7.5))) << method;
    }
    LayerMatrix out;
    std::vector<double> line;
    ComputeQuantilePairs(out, line, {1.0}, {2.0}, 0, true);
    EXPECT_TRUE(std::isnan(line[0]) && std::isnan(line[1]));
    QuantilesAtMethod(quantiles, {1, 2}, 1, 5);
    EXPECT_EQ(TakeError(), "703 of adjusted number of quantiles");
}

TEST(QuantileQuantileTest, FittedDistributionsAndTheoreticalQuantiles) {
    // R 4.2, MASS 7.3: fitdistr(A, family, control=list(reltol=1e-15))
    // $estimate. The normal's sigma is the distribution object's, with
    // divisor n - 1: R sd(A). The gamma is the root of the profile
    // equation, k = uniroot(function(k) log(k) - digamma(k) -
    // (log(mean(A)) - mean(log(A))), c(0.01, 100), tol=1e-15)$root and
    // scale mean(A)/k, which fitdistr's optim reaches only to 4e-6.
    struct Case {
        const char* family;
        int code;
        std::vector<double> expected;  // in our parameter order
    } cases[] = {
        {"normal", 0, {2.5699999999999998, 1.629621632977013}},
        {"logistic", 2, {2.5624731991021426, 0.93710286878563842}},
        {"weibull (scale, shape)", 8, {0, 2.8352367465690302, 1.5641983501049723}},
        {"gamma (scale, shape)", 9, {0, 1.4765397523198718, 1.7405559152485621}},
    };
    for (const Case& c : cases) {
        QuantileTheoryOptions options;
        options.referenceDist.distribution = static_cast<uint8_t>(c.code);
        if (c.code >= 8) options.referenceDist.param1 = 0;
        LayerMatrix out;
        std::vector<double> line, values;
        std::vector<std::string> names;
        ComputeTheoryQQ(out, line, values, names, kA.data(), All(10), options);
        ASSERT_FALSE(ErrorPending()) << c.family << " " << TakeError();
        ASSERT_EQ(values.size(), c.expected.size()) << c.family;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-6 * std::max(1.0, std::fabs(c.expected[i]))) << c.family;
    }

    // A given normal(1, 2) at the Rankit positions. R 4.2:
    // qnorm((rank(A) - 0.5)/10, 1, 2) sorted, and coef(lm(q ~ sort(A))).
    const double expected[] = {-2.2897072539029453, -1.0728667789875788, -0.34897950039216341,
                               0.22935906718486476, 0.74867730628985196, 1.2513226937101483,
                               1.7706409328151351, 2.3489795003921632, 3.0728667789875788, 4.2897072539029431};
    QuantileTheoryOptions given;
    given.referenceDist.param1 = 1;
    given.referenceDist.param2 = 2;
    LayerMatrix out;
    std::vector<double> line, values;
    std::vector<std::string> names;
    ComputeTheoryQQ(out, line, values, names, kA.data(), All(10), given);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(RowOf(out, 0), (std::vector<double>{0.2, 0.7, 1.1, 1.9, 2.3, 2.8, 3.3, 3.9, 4.4, 5.1}));
    for (int j = 0; j < 10; ++j) EXPECT_NEAR(out.At(1, j), expected[j], 1e-12) << j;
    EXPECT_NEAR(line[0], -2.0936423527175063, 1e-12);
    EXPECT_NEAR(line[1], 1.2037518882169282, 1e-12);

    // The density of the same normal: R dnorm(x, 1, 2) at its grid.
    TheoryDistOptions density;
    density.param1 = 1;
    density.param2 = 2;
    ComputeTheoryDensity(out, values, names, kA.data(), All(10), density);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(out.columns, 200);
    for (int j = 0; j < out.columns; j += 40) {
        const double x = out.At(0, j);
        EXPECT_NEAR(out.At(1, j), std::exp(-0.5 * (x - 1) * (x - 1) / 4) / (2 * std::sqrt(2 * std::numbers::pi)),
                    1e-15)
            << j;
    }
    // A uniform density is a box of four points.
    TheoryDistOptions uniform;
    uniform.distribution = 3;
    uniform.param1 = 0;
    uniform.param2 = 4;
    ComputeTheoryDensity(out, values, names, kA.data(), All(10), uniform);
    EXPECT_EQ(RowOf(out, 0), (std::vector<double>{0, 0, 4, 4}));
    EXPECT_EQ(RowOf(out, 1), (std::vector<double>{0, 0.25, 0.25, 0}));
}

TEST(ScatterFitTest, OrthogonalAngleGlobalFitAndKernelFitErrors) {
    EXPECT_NEAR(OrthRegAngle(2, 2, 2), -std::numbers::pi / 4, 1e-15);
    EXPECT_TRUE(std::isnan(OrthRegAngle(0, 0, 0)));

    const std::vector<double> x = {1, 2, 3, 4, 5}, y = {2.1, 3.9, 6.2, 7.8, 10.1};
    // R 4.2: coef(lm(y ~ x)) = (0.05, 1.99); a degree-0 polynomial is the
    // mean of y and 0.
    GlobalRegOptions linear;
    std::vector<double> coef;
    ComputeGlobalRegFit(coef, x.data(), y.data(), All(5), linear);
    ASSERT_FALSE(ErrorPending());
    EXPECT_NEAR(coef[0], 0.05, 1e-13);
    EXPECT_NEAR(coef[1], 1.99, 1e-13);
    GlobalRegOptions constant;
    constant.xTransform.kind = 5;
    constant.xTransform.param = 0;
    ComputeGlobalRegFit(coef, x.data(), y.data(), All(5), constant);
    EXPECT_NEAR(coef[0], 6.02, 1e-13);
    EXPECT_EQ(coef[1], 0);
    // A log of a zero value is error 64.
    GlobalRegOptions logY;
    logY.yTransform.kind = 1;
    const std::vector<double> withZero = {1, 0, 2, 3, 4};
    ComputeGlobalRegFit(coef, x.data(), withZero.data(), All(5), logY);
    EXPECT_EQ(TakeError(), "64 ");

    // Kernel fit of equal x: no automatic bandwidth (74); with a user one
    // the grid has no width and every fit is NA.
    const std::vector<double> equal(5, 3.0);
    KernelRegOptions kernel;
    LayerMatrix out;
    std::vector<double> bandwidths;
    ComputeKernelRegFit(out, bandwidths, equal.data(), y.data(), All(5), kernel, nullptr, 5);
    EXPECT_EQ(TakeError(), "74 or automatic bandwidth cannot be computed");
    kernel.kernelValues.userBandwidth = 1;
    kernel.kernelValues.bandwidth = 1;
    ComputeKernelRegFit(out, bandwidths, equal.data(), y.data(), All(5), kernel, nullptr, 5);
    ASSERT_FALSE(ErrorPending());
    for (int j = 0; j < out.columns; ++j) EXPECT_TRUE(std::isnan(out.At(1, j))) << j;

    // Spans: 0.3 of 10 points is k = 3, 0.01 is k = 1 (the fit then is y).
    std::vector<double> x10(10), y10(10);
    for (int i = 0; i < 10; ++i) {
        x10[i] = i;
        y10[i] = (i * 7) % 5;
    }
    LocalRegOptions nn;
    nn.bandwidth = 0.01;
    nn.subsample = 0;
    std::vector<double> spans;
    ComputeLocalRegFit(out, spans, x10.data(), y10.data(), All(10), nn, nullptr, 10);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(RowOf(out, 1), y10);
}

}  // namespace
