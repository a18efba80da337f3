// The kernel smoothing engine against independent implementations: direct
// and binned densities, local polynomial kernel regression, and the moment
// solve's fall-back to lower degrees.
#include "statlayers/kernel_smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "statlayers/layer_choices.h"
#include "layer_test_support.h"

namespace {

const std::vector<double> kData = {1.23, 2.71, 0.58, 3.96, 2.05, 1.67, 4.42, 2.98, 3.31, 0.97, 2.44, 1.89};

KernelValues Kernel(int kernel, int gridPoints) {
    KernelValues kv;
    kv.kernel = kernel;
    kv.gridPoints = gridPoints;
    return kv;
}

TEST(KernelDensityTest, ExactDensityEqualsTheSumOfKernels) {
    // statsmodels 0.13.5: KDEUnivariate(x).fit(kernel=K, bw=0.9, fft=False)
    // evaluated at -0.5, 0, ..., 5.5 (kde.evaluate(g); its NaN read as 0).
    struct Case {
        int kernel;
        double tolerance;
        std::vector<double> expected;
    } cases[] = {
        {0, 1e-13, {0, 0.040603566529492464, 0.14315843621399177, 0.22109053497942388, 0.27543724279835397,
                    0.29543038408779143, 0.29769375857338809, 0.23540809327846363, 0.17985253772290807,
                    0.1522548010973937, 0.11334019204389574, 0.040603566529492451, 0}},
        {1, 1e-13, {0, 0.046296296296296294, 0.1388888888888889, 0.23148148148148145, 0.23148148148148145,
                    0.27777777777777779, 0.32407407407407407, 0.18518518518518517, 0.18518518518518517,
                    0.1388888888888889, 0.092592592592592587, 0.046296296296296294, 0}},
        {2, 1e-13, {0, 0.03292181069958848, 0.14609053497942387, 0.23251028806584362, 0.26646090534979427,
                    0.30761316872427985, 0.29320987654320979, 0.24897119341563784, 0.16872427983539093,
                    0.15946502057613168, 0.12139917695473249, 0.032921810699588473, 0}},
        {3, 1e-13, {0, 0.029675693068468574, 0.14151332209266879, 0.23285822473708279, 0.28098606268734444,
                    0.30442117589840645, 0.28736502338100556, 0.25646723748497008, 0.16971216965994343,
                    0.15432743489517184, 0.12099478822672696, 0.02967569306846855, 0}},
        {4, 1e-13, {0, 0.020242974827281286, 0.14190499175156032, 0.24107977863847488, 0.2745314238560394,
                    0.31484697235326109, 0.28240854748120464, 0.26665787989510492, 0.16032481634712881,
                    0.15623946225412522, 0.12543966494277226, 0.020242974827281261, 0}},
        {6, 1e-13, {0, 0.038536816377563544, 0.14287251683449481, 0.22329035217956794, 0.27633279546677098,
                    0.29716786394446032, 0.29579353929360797, 0.23928251247982857, 0.1779252210745205,
                    0.15264917438954045, 0.11475927593364642, 0.038536816377563538, 0}},
        // The normal kernel is cut at 3.5 bandwidths.
        {5, 1e-3, {0.037575352337183947, 0.080164810734999384, 0.13763442916821278, 0.19634926344643128,
                   0.24073026667675626, 0.26103801714522656, 0.25544106533649835, 0.22886266170268302,
                   0.18995616485286704, 0.14611774171976336, 0.10152777217633688, 0.060680976071005387,
                   0.029628113082562038}},
    };
    for (const Case& c : cases) {
        LayerMatrix out;
        KernelDensityExact(kData.data(), static_cast<int>(kData.size()), out, 0.9, -0.5, 5.5, Kernel(c.kernel, 13));
        ASSERT_FALSE(ErrorPending()) << c.kernel;
        ASSERT_EQ(out.rows, 2);
        ASSERT_EQ(out.columns, 13);
        for (int j = 0; j < 13; ++j) {
            EXPECT_NEAR(out.At(0, j), -0.5 + 0.5 * j, 1e-15);
            EXPECT_NEAR(out.At(1, j), c.expected[j], c.tolerance) << "kernel " << c.kernel << " point " << j;
        }
    }
}

TEST(KernelDensityTest, BinnedDensityEqualsTheBinnedConvolution) {
    // R 4.2, KernSmooth 2.23: bkde(x, K, bandwidth=0.9, gridsize=61,
    // range.x=c(-1,6))$y, every tenth point (its FFT leaves 1e-17 noise
    // for 0).
    struct Case {
        int kernel;
        double tolerance;
        std::vector<double> expected;  // points 0, 10, ..., 60
    } cases[] = {
        {0, 1e-13, {0, 0.068444846292947531, 0.27422194727324645, 0.29690070565201432, 0.16950128485771393,
                    0.060760853308678538, 0}},
        {1, 1e-13, {0, 0.095238095238095233, 0.28571428571428564, 0.32789115646258493, 0.19047619047619044,
                    0.072108843537414855, 0}},
        {3, 1e-13, {0, 0.05771020400418158, 0.26260859007845816, 0.28693856901683423, 0.15435016250758757,
                    0.055156785996054711, 0}},
        {4, 1e-13, {0, 0.051003232816496991, 0.25379863797268698, 0.28182686692250025, 0.14384974558885363,
                    0.050082365751487501, 0}},
        // bkde cuts the normal kernel at 4 bandwidths, we at 3.5.
        {5, 1e-3, {0.013863834592473454, 0.098216755448201687, 0.22824779978334253, 0.25538070329391399,
                   0.17563672138131878, 0.073487461035723331, 0.011417089793451768}},
    };
    for (const Case& c : cases) {
        LayerMatrix out;
        KernelDensityBinned(kData.data(), static_cast<int>(kData.size()), out, 0.9, -1, 6, Kernel(c.kernel, 61));
        ASSERT_FALSE(ErrorPending()) << c.kernel;
        ASSERT_EQ(out.columns, 61);
        for (int j = 0; j <= 60; j += 10)
            EXPECT_NEAR(out.At(1, j), c.expected[j / 10], c.tolerance) << "kernel " << c.kernel << " point " << j;
        // A curve whose kernel stays inside the grid integrates to one.
        if (c.kernel == 5) continue;
        double area = 0;
        for (int j = 0; j < 61; ++j) area += out.At(1, j) * (7.0 / 60);
        EXPECT_NEAR(area, 1.0, 1e-12) << c.kernel;
    }
}

TEST(KernelDensityTest, GridAndBinningEdges) {
    // One grid point is hi alone; a datum at the top of the grid bins
    // wholly into the last point; one a step below lo gives bin 0 its
    // fraction only; one further out is dropped.
    std::vector<double> counts;
    const double values[] = {4.0, -0.25, -2.0, 1.5};
    LinearBinCounts(values, nullptr, 4, counts, 5, 0, 1);
    const std::vector<double> expected = {0.75, 0.5, 0.5, 0, 1};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(GridPoint(0, 3, 1, 0), 3);

    // Epanechnikov, h = 1, datum 0, grid -2 .. 2 of five points.
    LayerMatrix out;
    const double zero = 0;
    KernelDensityExact(&zero, 1, out, 1, -2, 2, Kernel(0, 5));
    const std::vector<double> density(out.Row(1), out.Row(1) + 5);
    EXPECT_EQ(density, (std::vector<double>{0, 0, 0.75, 0, 0}));

    // Bracketed curves come at 0.5h, h and 1.5h.
    KernelValues bracketed = Kernel(0, 5);
    bracketed.bracketed = 1;
    KernelDensityExact(&zero, 1, out, 1, -2, 2, bracketed);
    EXPECT_EQ(out.rows, 4);
    EXPECT_DOUBLE_EQ(out.At(1, 2), 1.5);
    EXPECT_DOUBLE_EQ(out.At(3, 2), 0.5);

    // A bad kernel code is internal error 500.
    KernelDensityExact(&zero, 1, out, 1, -2, 2, Kernel(7, 5));
    EXPECT_EQ(TakeError(), "500 ");
    EXPECT_TRUE(std::isnan(KernelFunction(0, 1, 0)));
    EXPECT_EQ(TakeError(), "603 ");
    EXPECT_EQ(KernelFunction(6, 1.5, 1), 0);
}

const std::vector<double> kX = {0.31, 0.87, 1.52, 2.18, 2.61, 3.34, 3.97, 4.45, 5.12, 5.83, 6.29, 6.94, 7.58, 8.21, 8.93};
const std::vector<double> kY = {1.2, 1.9, 2.4, 2.2, 3.1, 3.8, 3.3, 4.6, 5.2, 4.9, 5.8, 6.6, 6.1, 7.4, 7.9};

TEST(KernelRegressionTest, ExactFitIsTheKernelWeightedPolynomialAtEachGridPoint) {
    // R 4.2: at each g of seq(min(x), max(x), length=9), with
    // w = pmax(0.75*(1-((x-g)/2.5)^2), 0),
    // predict(lm(y ~ poly(x, p, raw=TRUE), weights=w), data.frame(x=g))
    // (lm(y ~ 1, weights=w) for p = 0).
    const std::vector<std::vector<double>> expected = {
        {1.8998008257031531, 2.2844379654742362, 2.850340571891016, 3.6219776122655629, 4.4726134808976363,
         5.2206276136368635, 6.063743830325711, 6.659347251203303, 7.1613417829830466},
        {1.3597481251320362, 2.1082795822060509, 2.8485513009992678, 3.6410358438317734, 4.4580142662446924,
         5.2486266728980357, 6.0801461746938941, 6.929358499356904, 7.8819329033195},
        {1.2357745255417956, 2.0692512254265165, 2.8362728938992641, 3.6101669532227039, 4.4332857637143031,
         5.3464006447932064, 5.9999015844619326, 6.897524710537418, 7.9903104893225461},
        {1.176188323215968, 2.2232374972056146, 2.8334391312354312, 3.6033870780592419, 4.4332981473899746,
         5.3484305267494525, 6.0000800717723521, 6.7657175891449697, 7.9000000000000909},
    };
    for (int p = 0; p <= 3; ++p) {
        LayerMatrix out;
        KernelValues kv = Kernel(0, 9);
        kv.linearBinning = 0;
        KernelRegExact(kY.data(), kX.data(), 15, out, 2.5, 0.31, 8.93, kv, p);
        ASSERT_FALSE(ErrorPending()) << p;
        for (int j = 0; j < 9; ++j) EXPECT_NEAR(out.At(1, j), expected[p][j], 1e-9) << "degree " << p << " at " << j;
    }
}

TEST(KernelRegressionTest, UniformNadarayaWatsonIsTheRunningMean) {
    // R 4.2: ksmooth(x, y, "box", 2*2.5, x.points=seq(min(x), max(x), length=9))$y
    const double expected[] = {2.1600000000000001, 2.4333333333333336, 2.8125, 3.6875, 4.3888888888888893,
                               5.0374999999999996, 6.0625, 6.4499999999999993, 7};
    LayerMatrix out;
    KernelValues kv = Kernel(1, 9);
    KernelRegExact(kY.data(), kX.data(), 15, out, 2.5, 0.31, 8.93, kv, 0);
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(out.At(1, j), expected[j], 1e-12) << j;
}

TEST(KernelRegressionTest, CentredMomentsReproduceACubicFarFromTheOrigin) {
    // A cubic over the years 2000 .. 2020: raw powers of the years give a
    // moment matrix of condition ~1e29 that no factorisation accepts.
    std::vector<double> years, values;
    for (int t = 0; t <= 20; ++t) {
        const double x = 2000 + t;
        const double u = x - 2010;
        years.push_back(x);
        values.push_back(3 + 0.5 * u - 0.25 * u * u + 0.01 * u * u * u);
    }
    for (int binned = 0; binned <= 1; ++binned) {
        LayerMatrix out;
        KernelValues kv = Kernel(0, 11);
        kv.linearBinning = binned;
        (binned ? KernelRegBinned : KernelRegExact)(values.data(), years.data(), 21, out, 6, 2000, 2020, kv, 3);
        ASSERT_FALSE(ErrorPending());
        for (int j = 0; j < 11; ++j) {
            const double u = out.At(0, j) - 2010;
            EXPECT_NEAR(out.At(1, j), 3 + 0.5 * u - 0.25 * u * u + 0.01 * u * u * u, 1e-9)
                << (binned ? "binned" : "exact") << " at " << out.At(0, j);
        }
    }
}

TEST(KernelRegressionTest, SolveLowersTheDegreeOnNearSingularMoments) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        int degree;
        double expected;  // the fit at 0
    } cases[] = {
        // Two distinct abscissae: the quadratic falls back to the line.
        {"two abscissae", {-1, -1, 1, 1}, {1, 3, 5, 7}, 2, 4},
        // One abscissa: the local mean.
        {"one abscissa", {0.5, 0.5, 0.5}, {1, 2, 6}, 1, 3},
    };
    for (const Case& c : cases) {
        LayerMatrix out;
        KernelValues kv = Kernel(1, 1);
        kv.linearBinning = 0;
        const int n = static_cast<int>(c.x.size());
        KernelRegExact(c.y.data(), c.x.data(), n, out, 2, -1, 0, kv, c.degree);
        ASSERT_FALSE(ErrorPending()) << c.what;
        EXPECT_NEAR(out.At(1, 0), c.expected, 1e-12) << c.what;
    }
    // No observation within reach of a grid point: NA.
    LayerMatrix out;
    const double x = 10, y = 1;
    KernelRegExact(&y, &x, 1, out, 1, 0, 2, Kernel(0, 3), 1);
    EXPECT_TRUE(std::isnan(out.At(1, 0)));
}

TEST(KernelRegressionTest, PolynomialsAreEvaluatedAtTheListedPositions) {
    // 1 + 2x - x^2 at positions 2 and 0 of the order; position 1 is left.
    const std::vector<double> xs = {3, 5, -1};
    std::vector<double> out(3, 7);
    EvaluatePolynomialAt(xs, out, {1, 2, -1}, {2, 0}, 0, 2);
    EXPECT_EQ(out, (std::vector<double>{-2, 7, -2}));
    EvaluatePolynomialAt(xs, out, {NA, 1}, {1}, 0, 1);
    EXPECT_TRUE(std::isnan(out[1]));
    EvaluatePolynomialAt(xs, out, {1}, {0}, 0, 2);
    EXPECT_EQ(TakeError(), "33 ");
    std::vector<double> shorter(2);
    EvaluatePolynomialAt(xs, shorter, {1}, {0}, 0, 1);
    EXPECT_EQ(TakeError(), "16 ");
}

}  // namespace
