// The statistical layers on a graph of the graph library: what each layer's
// elements carry (legend texts and modes, step codes, styles), the texts
// at the frame's sides, and the status bar brought up to date while a list
// adds its layers.
#include "statlayers/graph_layer_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "statlayers/layer_options.h"
#include "support/scoped_hook.h"

namespace {

const std::vector<double> kY = {2.1, 3.9, 6.2, 7.8, 10.1, 4.4, 5.3};
const std::vector<int> kSample = {0, 1, 2, 3, 4, 5, 6};

const std::vector<double> kX = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};

// Builds one option's layers for the series Y on the graph (for the X-Y
// pair (X, Y) when `pair` is set).
void Build(StatGraphLayerOptions& option, uint32_t flags, Graph& graph, const LayerStyle* given = nullptr,
           bool pair = false) {
    GraphLayerTarget target(graph);
    int lines = 0, areas = 0;
    LayerBuildRequest request;
    request.graph = &target;
    request.lineCounter = &lines;
    request.areaCounter = &areas;
    request.flags = flags;
    if (given) request.style = *given;
    request.names = {"Y"};
    request.displayNames = {"Y"};
    request.columns = {kY.data()};
    if (pair) {
        request.names = {"X", "Y"};
        request.displayNames = {"X", "Y"};
        request.columns = {kX.data(), kY.data()};
    }
    request.observationCount = static_cast<int>(kY.size());
    request.observations = &kSample;
    option.BuildLayer(request);
}

std::vector<const GrTextObject*> FreeTexts(const Graph& graph) {
    std::vector<const GrTextObject*> texts;
    for (int n = kFixedChildCount; n < graph.GetChildCount(); ++n)
        if (const auto* text = dynamic_cast<const GrTextObject*>(graph.GetChild(n))) texts.push_back(text);
    return texts;
}

std::string TextOf(const GrTextObject* text) { return std::string(text->text.begin(), text->text.end()); }

// A CDF with its confidence band: the curve and both band lines are drawn
// as steps in their edge modes (17: steps reaching the plot's edges; 1 the
// bands' plain steps), the band lines share one style, and the curve's
// legend names the curve's element, not the abscissa.
TEST(GraphLayerTarget, ProbabilityCurvesAreStepsWithTheirLegends) {
    Graph graph(nullptr);
    EmpiricalDistOptions cdf;
    Build(cdf, kLayerLegendEntry | kLayerLegendDetail, graph);
    ASSERT_EQ(graph.LayerCount(), 2);
    const GraphLayer* curve = graph.GetLayer(0);
    const GraphLayer* band = graph.GetLayer(1);
    EXPECT_NE(curve->GetTypePair().type & 0x4000, 0u);
    EXPECT_NE(band->GetTypePair().type & 0x4000, 0u);
    EXPECT_EQ(graph.GetElement(curve->firstSeriesIndex)->name, "");
    EXPECT_EQ(graph.GetElement(curve->firstSeriesIndex + 1)->name, "CDF (with 95% CI)");
    EXPECT_EQ(graph.GetElement(curve->firstSeriesIndex + 1)->kind, 17);
    EXPECT_EQ(graph.GetElement(band->firstSeriesIndex + 1)->name, "95% CI");
    const GraphElementStyle* lower = graph.GetElement(band->firstSeriesIndex + 1);
    const GraphElementStyle* upper = graph.GetElement(band->firstSeriesIndex + 2);
    EXPECT_EQ(lower->kind, 1);
    EXPECT_EQ(upper->kind, 1);
    EXPECT_EQ(upper->color, lower->color);
    EXPECT_EQ(upper->linePattern, lower->linePattern);
}

// Legend modes: a density's name stays out of the axis titles; the points
// of a quantile-quantile plot are named explicitly, so an XY graph may
// title its axis with them. Histogram bars carry their name on their
// first row, whose triplet the legend reads.
TEST(GraphLayerTarget, LegendModesMarkTheNamedElement) {
    const struct {
        const char* what;
        int row;                // the element of the layer that is named
        uint8_t nameState;      // its name-state bits
    } cases[] = {
        {"kernel", 1, kNameExcludedFromTitles},
        {"histogram", 0, kNameExcludedFromTitles},
        {"qq", 1, kNameExplicit},
    };
    for (const auto& c : cases) {
        Graph graph(nullptr);
        KernelDistOptions kernel;
        HistogramOptions histogram(0, nullptr);
        QuantileTheoryOptions qq;
        const std::string what = c.what;
        StatGraphLayerOptions& option = what == "kernel" ? static_cast<StatGraphLayerOptions&>(kernel)
                                        : what == "histogram" ? static_cast<StatGraphLayerOptions&>(histogram)
                                                              : static_cast<StatGraphLayerOptions&>(qq);
        Build(option, kLayerLegendEntry | kLayerNamePrefix, graph);
        ASSERT_GE(graph.LayerCount(), 1) << c.what;
        const GraphLayer* layer = graph.GetLayer(0);
        const GraphElementStyle* named = graph.GetElement(layer->firstSeriesIndex + c.row);
        ASSERT_NE(named, nullptr) << c.what;
        EXPECT_FALSE(named->name.empty()) << c.what;
        EXPECT_EQ(named->nameState & (kNameExplicit | kNameExcludedFromTitles), c.nameState) << c.what;
    }
}

// A given style reaches the layer's first drawn element; automatic parts
// of it leave the graph's own.
TEST(GraphLayerTarget, AGivenStyleDressesTheFirstElement) {
    Graph graph(nullptr);
    TheoryDistOptions normal;
    LayerStyle given;
    given.colour = 0x123456;
    given.lineWidth = 7;
    Build(normal, kLayerLegendEntry | kLayerGivenStyle, graph, &given);
    ASSERT_EQ(graph.LayerCount(), 1);
    const GraphLayer* layer = graph.GetLayer(0);
    const GraphElementStyle* element = graph.GetElement(layer->firstSeriesIndex + 1);
    const GraphElementStyle fresh = GraphElementStyle::Construct(layer->firstSeriesIndex + 1);
    EXPECT_EQ(element->color, 0x123456u);
    EXPECT_EQ(element->lineWidth, 7);
    EXPECT_EQ(element->linePattern, fresh.linePattern);
}

// Every layer a list makes carries the flag of its entry and its drawing
// kind on the graph; a filled one takes the fill part of a given style and
// leaves the line part to the graph.
TEST(GraphLayerTarget, LayersCarryTheirEntryFlagAndDrawingKind) {
    KernelDistOptions filled;
    filled.fill = 1;
    KernelDistOptions kernel;
    kernel.fill = 0;
    EmpiricalDistOptions cdf;
    cdf.confidenceIntervals = 1;
    QuantileTheoryOptions qq;
    qq.showLine = 1;
    GlobalRegOptions regression;
    const struct {
        const char* what;
        StatGraphLayerOptions* option;
        int entryFlag, drawingKind;
        int layers;
        bool pair = false;
    } cases[] = {
        {"regression line", &regression, 1, 7, 1, true},
        {"filled kernel density", &filled, 2, 3, 1},
        {"kernel density", &kernel, 2, 7, 1},
        {"CDF with its band", &cdf, 2, 7, 2},
        {"theoretical quantiles with their line", &qq, 3, 7, 2},
    };
    LayerStyle given;
    given.colour = 0x123456;
    given.secondColour = 0x654321;
    for (const auto& c : cases) {
        Graph graph(nullptr);
        Build(*c.option, kLayerGivenStyle, graph, &given, c.pair);
        ASSERT_GE(graph.LayerCount(), 1) << c.what;
        // Every layer of the option: a CDF's band, a plot's line too.
        for (int n = 0; n < graph.LayerCount(); ++n) {
            EXPECT_EQ(graph.GetLayer(n)->entryFlag, c.entryFlag) << c.what << " " << n;
            EXPECT_EQ(graph.GetLayer(n)->drawingKind, c.drawingKind) << c.what << " " << n;
        }
        EXPECT_EQ(graph.LayerCount(), c.layers) << c.what;
        const GraphLayer* layer = graph.GetLayer(0);
        // The first drawn element: after the abscissa, an overlay's own.
        const int first = layer->firstSeriesIndex + (c.pair ? 0 : 1);
        const GraphElementStyle* element = graph.GetElement(first);
        const GraphElementStyle fresh = GraphElementStyle::Construct(first);
        const bool fillPart = c.drawingKind == 3;
        EXPECT_EQ(element->fillColor, fillPart ? 0x654321u : fresh.fillColor) << c.what;
        EXPECT_EQ(element->color, fillPart ? fresh.color : 0x123456u) << c.what;
    }
}

// The value-axis label a layer asks for is a free text at the frame's
// left, in 8 points, centred, kept and stored with the graph.
TEST(GraphLayerTarget, SideTextsAreFreeTextsAtTheirSide) {
    Graph graph(nullptr);
    KernelDistOptions kernel;
    Build(kernel, kLayerSideAxisLabel, graph);
    const std::vector<const GrTextObject*> texts = FreeTexts(graph);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), "Density");
    EXPECT_EQ(texts[0]->positionCode, 0);
    EXPECT_EQ(texts[0]->justification, 2);
    EXPECT_EQ(texts[0]->attached, 0);
    ASSERT_NE(texts[0]->GetOwnFont(), nullptr);
    EXPECT_EQ(texts[0]->GetOwnFont()->height, -800);
}

int& Refreshes() {
    static int count = 0;
    return count;
}

// A list brings the status bar up to date before it adds its layers,
// unless status output is off.
TEST(GraphLayerTarget, AddingAListRefreshesTheStatusBar) {
    ErrorDisplay display = GetErrorDisplay();
    display.RefreshStatusBar = [](bool clear) {
        if (!clear) ++Refreshes();
    };
    ScopedHook<RegisterErrorDisplay, GetErrorDisplay> hook(display);
    for (const bool statusOn : {true, false}) {
        ProgramExecutorAccess access = GetProgramExecutorAccess();
        access.IsStatusOutputOn = statusOn ? +[] { return true; } : +[] { return false; };
        ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess> executor(access);
        Refreshes() = 0;
        Graph graph(nullptr);
        GraphLayerTarget target(graph);
        DistribLayerList list;
        list.AddElement(4, nullptr, 0);
        LayerData data;
        data.typeCode = kTypeGroup;
        data.names = {"Y"};
        data.displayNames = {"Y"};
        data.columns = {kY.data()};
        data.observationCount = static_cast<int>(kY.size());
        data.observations = kSample;
        list.AddToNewGraph(target, data, -1, 0, 0, nullptr, 0);
        EXPECT_EQ(Refreshes(), statusOn ? 1 : 0);
        EXPECT_EQ(graph.LayerCount(), 1);
    }
}

}  // namespace
