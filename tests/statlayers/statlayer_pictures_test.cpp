// Pictures of statistical layers drawn on graphs for a reviewer
// (build/pictures/statlayers/), each with its data beside it (.csv) and
// tests/statlayers/statlayer_pictures.R, which draws R's versions
// of the same plots from those files into the same folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "statlayers/graph_layer_target.h"
#include "statlayers/layer_options.h"
#include "support/build_paths.h"

namespace {


std::filesystem::path PictureDir() {
    const std::filesystem::path dir(BuildTreePath("pictures/statlayers"));
    std::filesystem::create_directories(dir);
    return dir;
}

// 200 draws of a normal mixture and a noisy sine over them, from a fixed
// xorshift stream.
struct Sample {
    std::vector<double> x, y;
    std::vector<int> observations;
    Sample() {
        uint64_t state = 0x9E3779B97F4A7C15ull;
        auto uniform = [&state] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
        };
        for (int i = 0; i < 200; ++i) {
            const double z = std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
            x.push_back(i % 3 == 0 ? 4 + 0.7 * z : 1.5 * z);
            y.push_back(std::sin(x.back()) + 0.3 * std::sqrt(-2 * std::log(uniform())) *
                                                 std::cos(6.283185307179586 * uniform()));
            observations.push_back(i);
        }
        std::ofstream csv(PictureDir() / "sample.csv");
        csv << "x,y\n";
        for (size_t i = 0; i < x.size(); ++i) csv << x[i] << "," << y[i] << "\n";
    }
};

const Sample& TheSample() {
    static const Sample sample;
    return sample;
}

// Builds the options' layers over the sample (x alone, or the pair x, y)
// on a fresh graph, draws it and writes <name>.png; the number of layers.
int Draw(const std::vector<StatGraphLayerOptions*>& options, bool pair, const std::string& name) {
    const Sample& s = TheSample();
    Graph graph(nullptr);
    if (pair) {
        std::vector<const double*> scatter{s.x.data(), s.y.data()};
        graph.AddDataLayers(0x20001, 0, scatter, static_cast<int32_t>(s.x.size()), nullptr);
    }
    GraphLayerTarget target(graph);
    int lines = 0, areas = 0;
    for (StatGraphLayerOptions* option : options) {
        LayerBuildRequest request;
        request.graph = &target;
        request.lineCounter = &lines;
        request.areaCounter = &areas;
        request.flags = kLayerLegendEntry | kLayerLegendDetail;
        request.displayNames = {"X", "Y"};
        request.columns = pair ? std::vector<const double*>{s.x.data(), s.y.data()}
                               : std::vector<const double*>{s.x.data()};
        request.observationCount = static_cast<int>(s.x.size());
        request.observations = &s.observations;
        option->BuildLayer(request);
        ClearError();
    }
    graph.PrepareLayers();
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(576, 432, 96));
    graph.Draw();
    graph.GetDevice()->GetDC()->WritePng((PictureDir() / (name + ".png")).string());
    return graph.LayerCount();
}

TEST(StatLayerPictures, HistogramWithKernelAndNormalDensities) {
    HistogramOptions histogram;
    histogram.scale = 1;
    KernelDistOptions kernel;
    TheoryDistOptions normal;
    EXPECT_EQ(Draw({&histogram, &kernel, &normal}, false, "histogram_kernel_normal"), 3);
}

TEST(StatLayerPictures, EmpiricalDistributionWithBands) {
    EmpiricalDistOptions cdf;
    EXPECT_EQ(Draw({&cdf}, false, "empirical_cdf"), 2);
}

TEST(StatLayerPictures, TheoreticalQuantileQuantile) {
    QuantileTheoryOptions qq;
    EXPECT_EQ(Draw({&qq}, false, "normal_qq"), 2);
}

TEST(StatLayerPictures, ScatterWithFits) {
    LocalRegOptions lowess;
    KernelRegOptions kernel;
    GlobalRegOptions line;
    ScatCellipseOptions ellipse;
    ellipse.sizes = {0.5, 0.95};
    EXPECT_EQ(Draw({&lowess, &kernel, &line, &ellipse}, true, "scatter_fits"), 6);
}

}  // namespace
