// BuildLayer of the statistical layer options: the layers handed to the
// graph, their legend texts and styles, and the empty layer of a failed
// computation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_options.h"
#include "layer_test_support.h"

namespace {

// Runs BuildLayer of several option classes on five fixed observations and checks what the
// recording graph receives. Build fills one request with columns, names, flags and pointers to the
// counters, and the option then puts data layers, overlays, side texts or axis ranges into the
// graph held by Built. The tests read the results back from that Built, so each one belongs to a
// single scenario unless the counters are meant to run on. Errors pass through state outside
// Built, which is why the tests also ask ErrorPending and the status bar.
const std::vector<double> kX = {1, 2, 3, 4, 5};
const std::vector<double> kY = {2.1, 3.9, 6.2, 7.8, 10.1};
const std::vector<int> kSample = {0, 1, 2, 3, 4};

constexpr uint32_t kEntry = kLayerLegendEntry, kPrefix = kLayerNamePrefix, kDetail = kLayerLegendDetail;

// The request holds pointers into this object, so it must outlive the BuildLayer call. A new one
// starts both counters at 0, which the colour checks rely on: the first line drawn gets 0x100 and
// the next 0x101.
struct Built {
    RecordingLayerGraph graph;
    int lines = 0, areas = 0;
};

// Builds the option's layers over the columns (y alone, or the pair x, y
// unless others are given).
void Build(StatGraphLayerOptions& option, uint32_t flags, Built& built, bool pair,
           std::vector<const double*> columns = {}) {
    LayerBuildRequest request;
    request.graph = &built.graph;
    request.lineCounter = &built.lines;
    request.areaCounter = &built.areas;
    request.flags = flags;
    request.displayNames = pair ? std::vector<std::string>{"X", "Y"} : std::vector<std::string>{"Y"};
    // Other columns replace the defaults only when the list is not empty. They are raw pointers
    // with no length, so every caller's vector must hold the five values that observationCount and
    // kSample promise, and must stay alive during the build.
    if (columns.empty())
        columns = pair ? std::vector<const double*>{kX.data(), kY.data()} : std::vector<const double*>{kY.data()};
    request.columns = columns;
    request.observationCount = 5;
    request.observations = &kSample;
    option.BuildLayer(request);
}

TEST(LayerBuildingTest, DistributionLegendsAndLayers) {
    CaughtStatusBar status;
    struct Case {
        const char* what;
        std::unique_ptr<StatGraphLayerOptions> option;
        uint32_t flags;
        std::vector<std::string> legends;
        uint32_t typeWord;
        std::vector<std::string> sideTexts;
    };
    // Case holds a unique_ptr and can only be moved. An initializer list would have to copy its
    // elements, so the cases are added one at a time.
    std::vector<Case> cases;
    // The smallest value is 2.1, so the bound is 2.1 + 2 = 4.1, and the next multiple of 2 is the
    // anchor 6 in the legend.
    auto histogram = std::make_unique<HistogramOptions>();
    histogram->binWidthRule = 5;
    histogram->userBinWidth = 2;
    // The anchor shown: the lattice point from 0 by 2 at or above min + 2.
    cases.push_back({"histogram",
                     std::move(histogram),
                     kEntry | kPrefix | kDetail | kLayerSideAxisLabel,
                     {"Y Histogram (anchor=6, step=2)", ""},
                     0x10000001,
                     {"L Frequency"}});
    // userBandwidth switches the given bandwidth on, it is not a width itself. Bracketing
    // bandwidth 2 gives three curves in one layer, with legends for h = 1, 2 and 3.
    auto kernel = std::make_unique<KernelDistOptions>();
    kernel->kernelValues.userBandwidth = 1;
    kernel->kernelValues.bandwidth = 2;
    kernel->kernelValues.bracketed = 1;
    cases.push_back({"bracketed kernel",
                     std::move(kernel),
                     kEntry | kDetail,
                     {"Kernel (Epanechnikov, h=1)", "Kernel (Epanechnikov, h=2)", "Kernel (Epanechnikov, h=3)"},
                     0x10001,
                     {}});
    // Same settings as above, so the only cause of the difference is kLayerSingleLegend: three
    // legend slots remain, but just the first has text, and it drops the h value despite kDetail.
    auto single = std::make_unique<KernelDistOptions>();
    single->kernelValues.userBandwidth = 1;
    single->kernelValues.bandwidth = 2;
    single->kernelValues.bracketed = 1;
    cases.push_back({"bracketed kernel, one legend",
                     std::move(single),
                     kEntry | kDetail | kLayerSingleLegend,
                     {"Kernel", "", ""},
                     0x10001,
                     {}});
    // The sample mean is 30.1 / 5 = 6.02, so a legend of mu=6 shows that the given parameters were
    // used and not estimates from the data.
    auto normal = std::make_unique<TheoryDistOptions>();
    normal->param1 = 6;
    normal->param2 = 2;
    cases.push_back({"given normal",
                     std::move(normal),
                     kEntry | kPrefix | kDetail | kLayerSideAxisLabel,
                     {"Y Normal (mu=6, sigma=2)"},
                     0x10001,
                     {"L Density"}});
    // No kEntry bit is set here, yet the series name is still expected as the legend, without the
    // name of the distribution.
    cases.push_back({"name only", std::make_unique<TheoryDistOptions>(), kLayerNameOnly, {"Y"}, 0x10001, {}});
    for (Case& c : cases) {
        Built built;
        Build(*c.option, c.flags, built, false);
        ASSERT_FALSE(ErrorPending()) << c.what << " " << TakeError();
        // Must be an ASSERT, because the next line indexes element 0. A failure ends the whole
        // test, so later cases do not run.
        ASSERT_EQ(built.graph.dataLayers.size(), 1u) << c.what;
        const StatDataLayer& layer = built.graph.dataLayers[0];
        EXPECT_EQ(layer.legends, c.legends) << c.what;
        EXPECT_EQ(layer.typeWord, c.typeWord) << c.what;
        EXPECT_EQ(layer.entryFlag, 2) << c.what;
        EXPECT_EQ(built.graph.sideTexts, c.sideTexts) << c.what;
    }
}

TEST(LayerBuildingTest, EmpiricalBandsTakeTheirOwnStyle) {
    EmpiricalDistOptions cdf;
    Built built;
    Build(cdf, kEntry | kDetail, built, false);
    ASSERT_EQ(built.graph.dataLayers.size(), 2u);
    const StatDataLayer& main = built.graph.dataLayers[0];
    const StatDataLayer& bands = built.graph.dataLayers[1];
    EXPECT_EQ(main.legends, (std::vector<std::string>{"CDF (with 95% CI)"}));
    EXPECT_EQ(main.stepCodes, (std::vector<int>{17}));
    EXPECT_EQ(bands.legends[0], "95% CI");
    EXPECT_EQ(bands.stepCodes, (std::vector<int>{1, 1}));
    // Two bound curves, as the two step codes show, but three rows of data.
    EXPECT_EQ(bands.data.rows, 3);
    EXPECT_EQ(main.style.colour, 0x100u);
    EXPECT_EQ(bands.style.colour, 0x101u);
    // The curve takes one line number and the two bounds share the next one, which matches the
    // colours 0x100 and 0x101.
    EXPECT_EQ(built.lines, 2);
    // The range is 0 to 1 widened by 0.025 at both ends.
    EXPECT_EQ(built.graph.axisRanges, (std::vector<std::string>{"L -0.025000 1.025000"}));
    // With the main curve's style the bands add no "% CI" and no line.
    Built own;
    Build(cdf, kEntry | kDetail | kLayerCiOwnStyle, own, false);
    EXPECT_EQ(own.graph.dataLayers[0].legends[0], "CDF");
    EXPECT_EQ(own.graph.dataLayers[1].style.colour, 0x100u);
    EXPECT_EQ(own.lines, 1);
}

TEST(LayerBuildingTest, ScatterFitLegendsAndOverlays) {
    struct Case {
        const char* what;
        std::unique_ptr<StatGraphLayerOptions> option;
        uint32_t flags;
        std::string legend;  // of the last layer
        bool overlay;
    };
    std::vector<Case> cases;
    // R 4.2: coef(lm(y ~ x)) = (0.05, 1.99)
    cases.push_back({"regression", std::make_unique<GlobalRegOptions>(), kEntry | kDetail, "Y=0.05+1.99*X", true});
    cases.push_back({"regression name", std::make_unique<GlobalRegOptions>(), kEntry | kPrefix, "Y Linear Fit", true});
    cases.push_back(
        {"orthogonal", std::make_unique<OrthRegOptions>(), kEntry | kPrefix | 0x1000, "(X, Y) Orthogonal Fit", true});
    // Both sizes are listed in one legend, printed with two decimals, so 0.9 appears as 0.90.
    auto ellipses = std::make_unique<ScatCellipseOptions>();
    ellipses->sizes = {0.9, 0.95};
    cases.push_back({"ellipses", std::move(ellipses), kEntry | kDetail, "(0.90, 0.95) F-Ellipse", true});
    auto nn = std::make_unique<LocalRegOptions>();
    nn->subsample = 0;
    cases.push_back({"nearest neighbour", std::move(nn), kEntry | kDetail, "Lowess Linear Fit (span=0.3)", false});
    auto kernel = std::make_unique<KernelRegOptions>();
    kernel->kernelValues.userBandwidth = 1;
    kernel->kernelValues.bandwidth = 2;
    cases.push_back({"kernel fit", std::move(kernel), kEntry | kDetail, "Kernel Fit (Epanechnikov, h=2)", false});
    for (Case& c : cases) {
        Built built;
        Build(*c.option, c.flags, built, true);
        ASSERT_FALSE(ErrorPending()) << c.what << " " << TakeError();
        // The overlay field must match the container that the option fills, since back() on an
        // empty vector is undefined.
        const std::string legend =
            c.overlay ? built.graph.overlays.back().legend : built.graph.dataLayers.back().legends.back();
        EXPECT_EQ(legend, c.legend) << c.what;
        // The ellipses case draws two overlays and still advances the counter by one, because they
        // share a line style.
        EXPECT_EQ(built.lines, 1) << c.what;
    }
    // Two ellipses, the legend on the last, an F radius with n - 2 = 3
    // degrees of freedom.
    ScatCellipseOptions two;
    two.sizes = {0.9, 0.95};
    Built built;
    Build(two, kEntry, built, true);
    ASSERT_EQ(built.graph.overlays.size(), 2u);
    EXPECT_EQ(built.graph.overlays[0].legend, "");
    EXPECT_EQ(built.graph.overlays[1].values[6], 3);
    EXPECT_EQ(built.graph.overlays[0].style.colour, built.graph.overlays[1].style.colour);
    // The orthogonal line of y = x lies at -pi/4 through the means.
    OrthRegOptions orth;
    Built diagonal;
    // Passing kX twice makes y equal to x. The comparison is exact, so the means must come out as
    // 3 and the angle as this very double.
    Build(orth, 0, diagonal, true, {kX.data(), kX.data()});
    EXPECT_EQ(diagonal.graph.overlays[0].values, (std::vector<double>{3, 3, -0.78539816339744828}));
}

TEST(LayerBuildingTest, AFailedFitIsShownAndDrawnWithoutData) {
    CaughtStatusBar status;
    GlobalRegOptions logY;
    logY.yTransform.kind = 1;
    // The zero is what makes the fit fail: it has no logarithm, and the option transforms y before
    // fitting.
    const std::vector<double> withZero = {1, 0, 2, 3, 4};
    Built built;
    Build(logY, kEntry | kDetail, built, true, {kX.data(), withZero.data()});
    RecordingLayerGraph& graph = built.graph;
    // The build itself must consume the error. It turns up as the status bar text checked next,
    // and nothing is left pending for the caller.
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(CaughtStatusBar::Last(), "Error in computing Regression Line");
    ASSERT_EQ(graph.overlays.size(), 1u);
    EXPECT_TRUE(std::isnan(graph.overlays[0].values[0]));
    // The legend stays empty although kEntry and kDetail ask for one, so a failed fit shows no
    // equation.
    EXPECT_EQ(graph.overlays[0].legend, "");
}

}  // namespace
