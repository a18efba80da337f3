// The layers of fits saved with their graph and read back: each kind draws the same pixels after it is reopened,
// the overlays' own fields lie in their records as an independent dumper reads them, and records of earlier builds
// still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <typeinfo>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/layers/overlay_layers.h"
#include "statlayers/graph_layer_target.h"
#include "statlayers/layer_options.h"
#include "support/build_paths.h"
#include "tests/support/graph_record_file.h"
#include "tests/support/process_temp_folder.h"
#include "support/process_output.h"

namespace fit_records {

constexpr char kTempPrefix[] = "ostrel-fit-records";
std::string TempPath(const std::string& name) { return ProcessTempPath<kTempPrefix>(name); }

// 60 points of a line with a wave on it, from a fixed formula.
struct Points {
    std::vector<double> x, y;
    std::vector<int> observations;
    Points() {
        for (int i = 0; i < 60; ++i) {
            x.push_back(0.5 * i);
            y.push_back(1 + 0.8 * x.back() + 2 * std::sin(1.7 * i));
            observations.push_back(i);
        }
    }
};

const Points& ThePoints() {
    static const Points points;
    return points;
}

// The options' layers over the points (x alone, or x and y over their
// scatter) on `graph`.
void Build(Graph& graph, StatGraphLayerOptions* option, bool pair) {
    const Points& p = ThePoints();
    if (pair) graph.AddDataLayers(0x20001, 0, {p.x.data(), p.y.data()}, static_cast<int32_t>(p.x.size()), nullptr);
    if (!option) return;
    GraphLayerTarget target(graph);
    int lines = 0, areas = 0;
    LayerBuildRequest request;
    request.graph = &target;
    request.lineCounter = &lines;
    request.areaCounter = &areas;
    request.flags = kLayerLegendEntry | kLayerLegendDetail;
    request.displayNames = {"X", "Y"};
    request.columns = pair ? std::vector<const double*>{p.x.data(), p.y.data()} : std::vector<const double*>{p.x.data()};
    request.observationCount = static_cast<int>(p.x.size());
    request.observations = &p.observations;
    option->BuildLayer(request);
}

std::vector<uint32_t> Pixels(Graph& graph) {
    graph.PrepareLayers();
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 360, 96));
    graph.Draw();
    return graph.GetDevice()->GetDC()->CopyPixels();
}

// How many pixels of two drawings of one size differ (all, for sizes that do).
size_t DifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

using graphrecordfile::LoadGraph;
using graphrecordfile::SaveGraph;

int CountOf(const Graph& graph, bool (*is)(const GraphLayer*)) {
    int n = 0;
    for (int l = 0; l < graph.LayerCount(); ++l) n += is(graph.GetLayer(l)) ? 1 : 0;
    return n;
}
bool IsLine(const GraphLayer* l) { return dynamic_cast<const XYLineLayer*>(l) != nullptr; }
bool IsAngle(const GraphLayer* l) { return dynamic_cast<const XYAngleLineLayer*>(l) != nullptr; }
bool IsEllipse(const GraphLayer* l) { return dynamic_cast<const XYEllipseLayer*>(l) != nullptr; }

TEST(FitRecords, EveryFitDrawsTheSamePixelsAfterItsGraphIsSavedAndRead) {
    GlobalRegOptions line;
    GlobalRegOptions logLine;  // a transformed fit: log y on x, quadratic
    logLine.yTransform.kind = 1;
    logLine.xTransform.kind = 5;
    logLine.xTransform.param = 2;
    KernelRegOptions kernel;
    LocalRegOptions neighbours;
    OrthRegOptions orthogonal;
    ScatCellipseOptions ellipses;
    ellipses.sizes = {0.5, 0.95};
    QuantileTheoryOptions theoreticalQQ;
    QuantileEmpiricalOptions empiricalQQ;
    KernelDistOptions density;
    KernelDistOptions filledDensity;
    filledDensity.fill = 1;
    const struct Case {
        const char* name;
        StatGraphLayerOptions* option;
        bool pair;
        int lines, angles, ellipses;  // overlays the reloaded graph holds
    } cases[] = {
        {"linefit", &line, true, 1, 0, 0},
        {"transformed linefit", &logLine, true, 1, 0, 0},
        {"kernfit", &kernel, true, 0, 0, 0},
        {"nnfit", &neighbours, true, 0, 0, 0},
        {"orthogonal fit", &orthogonal, true, 0, 1, 0},
        {"two ellipses", &ellipses, true, 0, 0, 2},
        {"theoretical quantile line", &theoreticalQQ, false, 1, 0, 0},
        {"empirical quantile line", &empiricalQQ, true, 1, 0, 0},
        {"kernel density", &density, false, 0, 0, 0},
        {"filled kernel density", &filledDensity, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        Graph bare(nullptr);
        Build(bare, nullptr, c.pair);
        Graph graph(nullptr);
        Build(graph, c.option, c.pair);
        ASSERT_FALSE(ErrorPending()) << CurrentError().code;
        const std::vector<uint32_t> before = Pixels(graph);
        // The fit draws something, or the comparison below proves nothing.
        if (c.pair) {
            EXPECT_GT(DifferentPixels(before, Pixels(bare)), 0u);
        }

        const std::string path = TempPath("fit.wf1");
        const RecordHeader header = SaveGraph(graph, path);
        auto reloaded = LoadGraph(path, header);
        std::remove(path.c_str());
        ASSERT_FALSE(ErrorPending()) << CurrentError().code;
        ASSERT_NE(reloaded, nullptr);
        ASSERT_EQ(reloaded->LayerCount(), graph.LayerCount());
        EXPECT_EQ(CountOf(*reloaded, IsLine), c.lines);
        EXPECT_EQ(CountOf(*reloaded, IsAngle), c.angles);
        EXPECT_EQ(CountOf(*reloaded, IsEllipse), c.ellipses);
        EXPECT_EQ(DifferentPixels(Pixels(*reloaded), before), 0u);
        // A copy of the reloaded graph's layers keeps the fits too.
        for (int l = 0; l < reloaded->LayerCount(); ++l) {
            const GraphLayer* layer = reloaded->GetLayer(l);
            EXPECT_EQ(typeid(*layer->Clone(reloaded.get())), typeid(*layer)) << l;
        }
    }
}

// The numbers after `key` in the line of the listing that starts (after
// its indent) with `kind`, separated by the characters of `separators`.
std::vector<double> Numbers(const std::string& listing, const std::string& kind, const std::string& key) {
    std::vector<double> values;
    const size_t line = listing.find("  " + kind + " ");
    if (line == std::string::npos) return values;
    const size_t end = listing.find('\n', line);
    const size_t at = listing.find(" " + key + "=", line);
    if (at == std::string::npos || at > end) return values;
    const char* p = listing.c_str() + at + key.size() + 2;
    while (true) {
        char* next = nullptr;
        const double v = std::strtod(p, &next);
        if (next == p) break;
        values.push_back(v);
        p = next;
        if (*p != ',' && *p != '/') break;
        ++p;
    }
    return values;
}

double ModPi(double a) { return a - std::floor(a / std::numbers::pi) * std::numbers::pi; }

// The overlays' records hold their fields in order, little-endian: the
// dumper, which knows only the field tables, finds the fitted line's
// coefficients, the orthogonal line's point and angle and the ellipse's
// centre and radii that R computes from the same eight points.
TEST(FitRecords, OverlayFieldsLieInTheirRecordsAsLaidOut) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    ClearError();
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8}, y{2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1};
    const std::vector<int> observations{0, 1, 2, 3, 4, 5, 6, 7};
    Graph graph(nullptr);
    graph.AddDataLayers(0x20001, 0, {x.data(), y.data()}, 8, nullptr);
    GlobalRegOptions line;
    OrthRegOptions orthogonal;
    ScatCellipseOptions ellipse;
    GraphLayerTarget target(graph);
    int lines = 0, areas = 0;
    for (StatGraphLayerOptions* option : std::vector<StatGraphLayerOptions*>{&line, &orthogonal, &ellipse}) {
        LayerBuildRequest request;
        request.graph = &target;
        request.lineCounter = &lines;
        request.areaCounter = &areas;
        request.columns = {x.data(), y.data()};
        request.observationCount = 8;
        request.observations = &observations;
        option->BuildLayer(request);
    }
    ASSERT_FALSE(ErrorPending());
    const std::string path = TempPath("fit_dump.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    const std::string listing =
        ProcessOutput(std::string("python3 ") + CheckoutPath("tests/support/graph_records_dump.py") + " " + path + " " +
                std::to_string(header.type) + " " + std::to_string(header.total) + " " +
                std::to_string(header.bulk) + " " + std::to_string(header.position) + " 2>&1");
    std::remove(path.c_str());
    EXPECT_NE(listing.find("record=83"), std::string::npos) << listing;
    EXPECT_NE(listing.find("record=84"), std::string::npos) << listing;
    EXPECT_NE(listing.find("record=82"), std::string::npos) << listing;
    EXPECT_NE(listing.find("kinds=0/0 flag=0"), std::string::npos) << listing;
    EXPECT_NE(listing.find("style=1"), std::string::npos) << listing;
    EXPECT_NE(listing.find("setting=0"), std::string::npos) << listing;

    // Rscript -e 'x<-1:8; y<-c(2.1,3.9,6.2,7.8,10.1,12.2,13.8,16.1); print(coef(lm(y~x)),digits=15)'
    //   0.0357142857142865 1.99761904761905
    const std::vector<double> coefficients = Numbers(listing, "fitted line", "coefficients");
    ASSERT_EQ(coefficients.size(), 2u) << listing;
    EXPECT_NEAR(coefficients[0], 0.0357142857142865, 1e-12);
    EXPECT_NEAR(coefficients[1], 1.99761904761905, 1e-12);

    // The means: 4.5 and 9.025. The angle of the first principal axis,
    // reduced into [0, pi):
    // Rscript -e 'x<-1:8; y<-c(2.1,3.9,6.2,7.8,10.1,12.2,13.8,16.1); v<-eigen(cov(cbind(x,y)))$vectors[,1];
    //   print((-atan2(v[2],v[1])) %% pi, digits=15)'   2.03454883906858
    const std::vector<double> through = Numbers(listing, "angle line", "through");
    ASSERT_EQ(through.size(), 2u) << listing;
    EXPECT_DOUBLE_EQ(through[0], 4.5);
    EXPECT_DOUBLE_EQ(through[1], 9.025);
    const std::vector<double> angle = Numbers(listing, "angle line", "angle");
    ASSERT_EQ(angle.size(), 1u) << listing;
    EXPECT_NEAR(angle[0], 2.03454883906858, 1e-12);

    // The 95% ellipse on the F scale with 6 degrees of freedom:
    // Rscript -e 'x<-1:8; y<-c(2.1,3.9,6.2,7.8,10.1,12.2,13.8,16.1); e<-eigen(cov(cbind(x,y)));
    //   k<-2*qf(0.95,2,6); v<-e$vectors[,1]; print(c(sqrt(k*e$values[2]), sqrt(k*e$values[1]),
    //   (-atan2(v[1],-v[2])) %% pi), digits=15)'   0.239389098195682 17.5566687096337 0.463752512273679
    const std::vector<double> centre = Numbers(listing, "ellipse", "centre");
    ASSERT_EQ(centre.size(), 2u) << listing;
    EXPECT_DOUBLE_EQ(centre[0], 4.5);
    EXPECT_DOUBLE_EQ(centre[1], 9.025);
    const std::vector<double> radii = Numbers(listing, "ellipse", "radii");
    ASSERT_EQ(radii.size(), 2u) << listing;
    EXPECT_NEAR(radii[0], 0.239389098195682, 1e-10);
    EXPECT_NEAR(radii[1], 17.5566687096337, 1e-10);
    const std::vector<double> tilt = Numbers(listing, "ellipse", "angle");
    ASSERT_EQ(tilt.size(), 1u) << listing;
    EXPECT_NEAR(ModPi(tilt[0]), 0.463752512273679, 1e-12);
}

// Earlier builds wrote a fit's overlay as a plain layer record: such a
// layer still reads, as a layer without observations that draws nothing,
// and the graph around it draws as before.
class EarlierBuildLine : public XYLineLayer {
public:
    EarlierBuildLine(Graph* graph) : XYLineLayer(graph, {1.0, 2.0}, 0, 0.0, 0, 0.0) {}
    void StoreKindFields() override {}
};

TEST(FitRecords, PlainLayerRecordsOfEarlierBuildsStillRead) {
    ClearError();
    Graph bare(nullptr);
    Build(bare, nullptr, true);
    Graph graph(nullptr);
    Build(graph, nullptr, true);
    ASSERT_NE(graph.InsertLayer(std::make_unique<EarlierBuildLine>(&graph), kLayerXY, 0, 32000), nullptr);
    const std::string path = TempPath("fit_earlier.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    std::remove(path.c_str());
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->LayerCount(), 2);
    EXPECT_EQ(reloaded->GetLayer(1)->recordType, 80);
    EXPECT_EQ(CountOf(*reloaded, IsLine), 0);
    EXPECT_EQ(DifferentPixels(Pixels(*reloaded), Pixels(bare)), 0u);
}

}  // namespace fit_records
