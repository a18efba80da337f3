// Pictures of line graphs for a reviewer (build/pictures/line/), with the data beside them for a peer's plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "data/samples/vsample.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "support/build_paths.h"


namespace {

// Draws line graphs of fixed series, saves each as a PNG and, up to 100000 values, a CSV, then
// checks the scales the draw left behind. Each test builds a range and values, adds the layer,
// gives it the range, prepares the layers, attaches an image, draws and writes. The scales are
// read only after that, from the test's own graph. The single-series tests share one helper; the
// two-scale test repeats its steps because it moves a series between preparing and drawing.
std::filesystem::path PictureDir() {
    std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/line"));
    std::filesystem::create_directories(dir);
    return dir;
}

// A dated line graph of one series over `range`, drawn on a 96-dpi image
// of the graph's own size and written as <name>.png, its values as <name>.csv.
Graph* DrawDated(Graph* graph, const vsample& range, const std::vector<double>& values, const std::string& name) {
    std::vector<const double*> columns{values.data()};
    GraphLayer* layer = graph->AddDataLayers(0x10, 0, columns, static_cast<int32_t>(values.size()), nullptr);
    // The layer gets its own copy of the range, with the frequency set beside it; both are in
    // place before PrepareLayers runs.
    layer->dateRange = std::make_shared<vsample>(range);
    layer->frequency = range.frequency;
    graph->PrepareLayers();
    // The image has a fifth more pixels each way than the size at 96 per inch: 4 inches give
    // 460.8, rounded to 461.
    const int width = static_cast<int>(std::lround(graph->GetWidthInches() * 96 * 1.2));
    const int height = static_cast<int>(std::lround(graph->GetHeightInches() * 96 * 1.2));
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph->Draw();
    const std::filesystem::path dir = PictureDir();
    graph->GetDevice()->GetDC()->WritePng((dir / (name + ".png")).string());
    // The million-value series leaves only its PNG; exactly 100000 values would still get a CSV.
    if (values.size() > 100000) return graph;
    std::ofstream csv(dir / (name + ".csv"));
    csv << "value\n";
    // The stream's default precision keeps six significant digits, so the quarterly value 51.85896
    // is written as 51.859.
    for (double v : values) {
        // R's read.csv takes the text NA as missing by default.
        if (IsNA(v)) csv << "NA\n";
        else csv << v << "\n";
    }
    return graph;
}

// R's AirPassengers series, two years to a line; the 144 values must match the observation count
// set in the test below.
const double kAirPassengers[] = {
    112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158, 133, 114, 140,
    145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218, 230, 242, 209, 191, 172, 194,
    196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201, 204, 188, 235, 227, 234, 264, 302, 293, 259, 229, 203, 229,
    242, 233, 267, 269, 270, 315, 364, 347, 312, 274, 237, 278, 284, 277, 317, 313, 318, 374, 413, 405, 355, 306, 271, 306,
    315, 301, 356, 348, 355, 422, 465, 467, 404, 347, 305, 336, 340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337,
    360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432};

TEST(LinePictures, MonthlyAirPassengers) {
    vsample range;
    range.InitCalendar(2, "1949M01", 0);
    range.SetObsCount(144);
    Graph graph(nullptr);
    DrawDated(&graph, range, std::vector<double>(std::begin(kAirPassengers), std::end(kAirPassengers)), "airpassengers");
    // The cast is unchecked, so child 4 has to be the time scale; the assertion below catches only
    // null.
    const auto* time = static_cast<TimeScaleObject*>(graph.GetChild(4));
    ASSERT_NE(time, nullptr);
    // Twelve years of months on a 4.8-inch axis: years label the axis.
    EXPECT_EQ(time->plan.levels[2].unit, kTickYears);
}

TEST(LinePictures, QuarterlyWithMissingValues) {
    vsample range;
    range.InitCalendar(1, "1960Q1", 0);
    range.SetObsCount(160);
    std::vector<double> values(160);
    // A wave of about 38 quarters (6 x 2 pi) on a trend of 0.2 a quarter.
    for (int i = 0; i < 160; ++i) values[static_cast<size_t>(i)] = 50 + 10 * std::sin(i / 6.0) + 0.2 * i;
    // The gaps differ in kind: three in a row, then 60 and 62, which leave 61 with no neighbour to
    // join, and a single one at 100.
    for (int i : {20, 21, 22, 60, 62, 100}) values[static_cast<size_t>(i)] = NA;
    Graph graph(nullptr);
    DrawDated(&graph, range, values, "quarterly_na");
    const auto* time = static_cast<TimeScaleObject*>(graph.GetChild(4));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->plan.levels[2].unit, kTickYears);
    const int step = time->plan.levels[2].step;
    // 160 quarters are 40 years, so a step of 2 gives about 20 labels and a step of 5 about 8;
    // both pass.
    EXPECT_TRUE(step == 2 || step == 5) << step;
}

TEST(LinePictures, LogAxis) {
    vsample range;
    range.InitCalendar(0, "1900", 0);
    range.SetObsCount(100);
    std::vector<double> values(100);
    // The wobble stays within a tenth of the trend, so every value is positive, as a log scale
    // needs. The trend runs from 2 to about 463, over two powers of ten.
    for (int i = 0; i < 100; ++i) values[static_cast<size_t>(i)] = 2 * std::exp(0.055 * i) * (1 + 0.1 * std::sin(i));
    Graph graph(nullptr);
    // Has to be set before DrawDated, which prepares and draws in one go.
    graph.GetAttributes()->axes[0].scale = 2;
    DrawDated(&graph, range, values, "log_axis");
    const AxisScaleState* scale = GetAxisScale(&graph, 0);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->isLog, 1);
    EXPECT_EQ(scale->logBase, 10);
}

TEST(LinePictures, UndatedMillionObservations) {
    vsample range(1000000);
    std::vector<double> values(1000000);
    double level = 0;
    // Each value is the running total so far. The sines cancel to a ripple about 5 wide, while the
    // 0.0001 adds up to 100 over the million steps.
    for (size_t i = 0; i < values.size(); ++i) values[i] = level += std::sin(static_cast<double>(i) * 0.37) + 0.0001;
    Graph graph(nullptr);
    DrawDated(&graph, range, values, "undated_million");
    const auto* time = static_cast<TimeScaleObject*>(graph.GetChild(4));
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->plan.numbers);
    // Steps of 100000 or more leave room for about ten labels at most.
    EXPECT_GE(time->plan.levels[2].step, 100000);
}

// Two series on their own scales, left and right, without OVERLAP: each
// scale takes part of the plot, so the two curves do not cross. R's picture
// beside it draws the second over the first on the whole plot.
TEST(LinePictures, DualScalesSeparated) {
    vsample range;
    range.InitCalendar(1, "1980Q1", 0);
    range.SetObsCount(80);
    std::vector<double> level(80), rate(80);
    for (int i = 0; i < 80; ++i) {
        // The first series climbs from 1000 to above 1900 while the second stays between 3 and 7,
        // so one shared scale would flatten the second.
        level[static_cast<size_t>(i)] = 1000 + 12 * i + 40 * std::sin(i / 5.0);
        rate[static_cast<size_t>(i)] = 5 + 2 * std::cos(i / 7.0);
    }
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddDataLayers(0x10, 0, {level.data(), rate.data()}, 80, nullptr);
    layer->dateRange = std::make_shared<vsample>(range);
    layer->frequency = range.frequency;
    graph.PrepareLayers();
    graph.SetSeriesAxis(1, 1);
    const int width = static_cast<int>(std::lround(graph.GetWidthInches() * 96 * 1.2));
    const int height = static_cast<int>(std::lround(graph.GetHeightInches() * 96 * 1.2));
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph.Draw();
    const std::filesystem::path dir = PictureDir();
    graph.GetDevice()->GetDC()->WritePng((dir / "dual_scales.png").string());
    std::ofstream csv(dir / "dual_scales.csv");
    csv << "value,right\n";
    for (int i = 0; i < 80; ++i) csv << level[static_cast<size_t>(i)] << "," << rate[static_cast<size_t>(i)] << "\n";
    // The left scale keeps the lower part of the plot, the right the upper.
    const AxisScaleState* left = GetAxisScale(&graph, 0);
    const AxisScaleState* right = GetAxisScale(&graph, 1);
    ASSERT_TRUE(left && right);
    // Coordinates grow downwards, so a larger one is lower on the image: both the top and the
    // bottom of the left scale lie beneath those of the right.
    EXPECT_GT(left->ValueToCoord(left->high), right->ValueToCoord(right->high));
    EXPECT_GT(left->ValueToCoord(left->low), right->ValueToCoord(right->low));
}

}  // namespace
