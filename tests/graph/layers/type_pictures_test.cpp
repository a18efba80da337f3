// Pictures of every graph type on the same seeded data for a reviewer (build/pictures/types/), with the data for R's versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers/box_plot_summary.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/layers/overlay_layers.h"
#include "support/build_paths.h"


namespace {

// Draws graph types from one fixed set of 24 rows, saves a PNG of each and fails if an error is
// pending after a draw. The rows are built on the first call of Data(), which also writes
// data.csv, and are then shared for the rest of the run. Picture handles types drawn straight from
// columns; the box plots and the scatter with fits are built in the test, since they need
// summaries or extra layers. Layers must be prepared before Write, which attaches the image, draws
// and saves.
std::filesystem::path PictureDir() {
    std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/types"));
    std::filesystem::create_directories(dir);
    return dir;
}

// The seeded data every picture shares: a 31-bit linear congruential
// stream turned into normal draws by Box-Muller, written once to data.csv.
struct SeededData {
    std::vector<double> a, b, c;
    SeededData() {
        // The fixed seed gives the same rows on each run, and the fit figures typed in at the end
        // of the test depend on them. A change to the seed, the order of the draws or the rounding
        // means working those out again.
        uint64_t state = 20261216;
        const auto uniform = [&]() {
            // The state stays below 2^31, so the product stays below 2^62 and does not wrap in 64
            // bits.
            state = (state * 1103515245 + 12345) % 2147483648ULL;
            // The half keeps the result strictly between 0 and 1: a state of 0 gives 0.5 / 2^31,
            // whose logarithm is still finite.
            return (static_cast<double>(state) + 0.5) / 2147483648.0;
        };
        for (int i = 0; i < 24; ++i) {
            const double u1 = uniform(), u2 = uniform(), u3 = uniform();
            const double z1 = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
            const double z2 = std::sqrt(-2 * std::log(u1)) * std::sin(2 * M_PI * u2);
            // Two decimals fit in the six digits the stream prints, so R reads the same numbers
            // that are drawn here.
            a.push_back(std::round((10 + 2 * z1) * 100) / 100);
            b.push_back(std::round((6 + 1.5 * z2 + 0.3 * i) * 100) / 100);
            c.push_back(std::round((3 + 4 * u3) * 100) / 100);
        }
        std::ofstream csv(PictureDir() / "data.csv");
        csv << "a,b,c\n";
        for (size_t i = 0; i < a.size(); ++i) csv << a[i] << "," << b[i] << "," << c[i] << "\n";
    }
};

const SeededData& Data() {
    static const SeededData data;
    return data;
}

void Write(Graph* graph, const std::string& name) {
    const int width = static_cast<int>(std::lround(graph->GetWidthInches() * 96 * 1.2));
    const int height = static_cast<int>(std::lround(graph->GetHeightInches() * 96 * 1.2));
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph->Draw();
    graph->GetDevice()->GetDC()->WritePng((PictureDir() / (name + ".png")).string());
}

void Picture(const std::string& name, uint32_t type, const std::vector<const std::vector<double>*>& data, int count,
             uint32_t flags = 0) {
    std::vector<const double*> columns;
    for (const auto* column : data) columns.push_back(column->data());
    Graph graph(nullptr);
    // A failed ASSERT leaves only this function; the test goes on to the next picture.
    ASSERT_NE(graph.AddDataLayers(type, flags, columns, count, nullptr), nullptr);
    graph.PrepareLayers();
    Write(&graph, name);
    EXPECT_FALSE(ErrorPending());
}

TEST(TypePictures, EveryTypeOnTheSeededData) {
    const SeededData& d = Data();
    // A count of 12 uses the first half of the rows.
    Picture("bar", kLayerBar, {&d.a, &d.b}, 12);
    Picture("bar_stacked", kLayerBar | kLayerStacked, {&d.a, &d.b}, 12);
    Picture("bar_rotated", kLayerBar, {&d.a, &d.b}, 12, 0x800000);
    Picture("area", kLayerArea, {&d.a}, 24);
    Picture("band", kLayerBand, {&d.b, &d.a}, 24);
    Picture("hilo", kLayerHighLow, {&d.a, &d.b, &d.c}, 24);
    Picture("errbar", kLayerErrorBar, {&d.a, &d.b}, 24);
    Picture("scat", 0x20001, {&d.a, &d.b}, 24);
    Picture("xyline", 0x10001, {&d.a, &d.b}, 24);
    Picture("xypair", kLayerXYPair, {&d.a, &d.b, &d.b, &d.c}, 24);
    // Each bin's right edge is the next one's left, with widths 1, 1, 2, 3 and 5.
    std::vector<double> left{0, 1, 2, 4, 7}, right{1, 2, 4, 7, 12}, height{3, 5, 4, 2, 1};
    Picture("xybar", kLayerXYBar, {&left, &right, &height}, 5);
    Picture("pie", kLayerPie, {&d.c, &d.b}, 7);

    std::vector<BPStruct> boxes;
    const std::vector<std::string> names{"a", "b", "c"};
    BoxPlotSummariesOfColumns(&boxes, {d.a.data(), d.b.data(), d.c.data()}, 24, nullptr, BoxStatOptions{}, &names);
    // Upright, and laid down the left axis (R's horizontal = TRUE).
    for (const auto& [name, flags] : {std::pair<const char*, uint32_t>{"boxplot", 0}, {"boxplot_rotated", 0x800000}}) {
        Graph graph(nullptr);
        // This layer is added without data columns and takes ready summaries; IndexLayers is then
        // called by hand before PrepareLayers.
        auto* layer = static_cast<BoxPlotLayer*>(graph.AddLayer(kLayerBoxPlot, flags, 32000));
        layer->SetBoxStatistics(boxes);
        graph.IndexLayers();
        graph.PrepareLayers();
        Write(&graph, name);
        EXPECT_FALSE(ErrorPending());
    }

    // The scatter of a and b with its regression line and 95% data ellipse.
    // Rscript: d <- read.csv("data.csv"); coef(lm(b ~ a, d)); colMeans(d); cov(d[, 1:2])
    Graph fits(nullptr);
    std::vector<const double*> pair{d.a.data(), d.b.data()};
    fits.AddDataLayers(0x20001, 0, pair, 24, nullptr);
    // Intercept, then slope. They agree with the ellipse figures below: 0.397316 / 4.312947 =
    // 0.092122, and 8.98333 - 0.092122 x 9.79917 = 8.0806.
    fits.InsertLayer(std::make_unique<XYLineLayer>(&fits, std::vector<double>{8.0806176162874674, 0.0921216821545235}, 0, 0, 0, 0),
                     kLayerXY, 0, 32000);
    // The centre is the means of a and b; then come the variance of a, the covariance, the
    // variance of b, the 0.95 level and 23 degrees of freedom, one less than the 24 rows.
    fits.InsertLayer(std::make_unique<XYEllipseLayer>(&fits, 9.79916666666667, 8.98333333333333, 4.312947101449275,
                                                      0.397315942028985, 4.680657971014493, 0.95, 23, 1),
                     kLayerXY, 0, 32000);
    fits.PrepareLayers();
    Write(&fits, "scat_fits");
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
