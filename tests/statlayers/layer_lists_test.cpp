// Statistical layer lists: common kinds, the sole empirical Q-Q option,
// the flags word of the layers, and the calls that add layers to a graph
// (kept by a recording BuildLayer in place of the computations).
#include "statlayers/layer_lists.h"

#include <gtest/gtest.h>

#include "graph/graph_attributes.h"
#include "layer_test_support.h"

namespace {

struct BuildCall {
    std::string option;
    uint32_t flags;
    std::vector<std::string> names;
    std::vector<const double*> columns;
    LayerStyle style;
    int lineCounter;
};

std::vector<BuildCall>& Calls() {
    static std::vector<BuildCall> calls;
    return calls;
}

// An option of kind Base whose BuildLayer keeps what it is given and
// advances the line counter by the lines it would draw.
template <typename Base>
class Recording : public Base {
public:
    using Base::Base;
    GraphLayer* BuildLayer(const LayerBuildRequest& request) override {
        Calls().push_back({this->GetName(1), request.flags, request.names, request.columns, request.style,
                           *request.lineCounter});
        *request.lineCounter += this->GetLineCount(request.flags);
        return nullptr;
    }
};

class FakeGraph : public RecordingLayerGraph {
public:
    bool parent = false;
    uint32_t type = 0;
    int layers = 0;
    int styles = 0;
    std::vector<std::pair<int, int>> marked;

    bool HasParent() const override { return parent; }
    uint32_t TypeWord() const override { return type; }
    int LayerCount() const override { return layers; }
    int ElementStylesInUse() const override { return styles; }
    void MarkSeriesEntry(int layer, int entry) override { marked.emplace_back(layer, entry); }
};

// A group of n series over four observations.
struct GroupData {
    explicit GroupData(int n, int typeCode = kTypeGroup) {
        values.resize(static_cast<size_t>(n), std::vector<double>(4, 1.0));
        data.typeCode = typeCode;
        data.observationCount = 4;
        data.observations = {0, 1, 2, 3};
        for (int i = 0; i < n; ++i) {
            data.names.push_back("S" + std::to_string(i));
            data.displayNames.push_back("Series " + std::to_string(i));
            data.columns.push_back(values[static_cast<size_t>(i)].data());
        }
    }
    std::vector<std::vector<double>> values;
    LayerData data;
};

class LayerListsTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
};

TEST_F(LayerListsTest, CommonKinds) {
    DistribLayerList empty;
    EXPECT_EQ(empty.GetCommonKind(), -1);
    DistribLayerList kernels;
    kernels.AddElement(4, nullptr);
    EXPECT_EQ(kernels.GetCommonKind(), 4);
    kernels.AddElement(4, nullptr);
    EXPECT_EQ(kernels.GetCommonKind(), 3);
    DistribLayerList mixed;
    mixed.AddElement(0, nullptr);
    mixed.AddElement(4, nullptr);
    EXPECT_EQ(mixed.GetCommonKind(), 4);
    QuantileLayerList theory;
    theory.AddElement(0, nullptr, 0);
    theory.AddElement(0, nullptr, 0);
    EXPECT_EQ(theory.GetCommonKind(), 2);
}

TEST_F(LayerListsTest, SoleEmpiricalQuantilePlotStandsAlone) {
    QuantileLayerList list;
    EXPECT_EQ(list.ResetToKind(1, 0), 1);
    EXPECT_EQ(list.IsSoleEmpirical(), 1);
    EXPECT_EQ(list.AddElement(0, nullptr, 0), 0);
    EXPECT_EQ(list.AddElement(1, nullptr, 0), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.AddElement(0, nullptr, 1), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AddElement(2, nullptr, 1), 0);  // no such kind
    EXPECT_FALSE(ErrorPending());
    ScatplotLayerList scatter;
    EXPECT_EQ(scatter.AddElement(5, nullptr), 0);
    EXPECT_EQ(scatter.AddElement(4, nullptr), 1);
    uint32_t type = 1, flags = 0;
    scatter.GetViewWords(&type, &flags);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(flags, 0x10000u);
    list.GetViewWords(&type, &flags);
    EXPECT_EQ(flags, 0x30000u);
}

TEST_F(LayerListsTest, ValidateAllStopsAtTheFirstFailure) {
    ScatplotLayerList list;
    OptionWordList good("b=0.5"), bad("b=1.5");
    list.AddElement(2, good.Words());
    list.AddElement(2, bad.Words());
    list.AddElement(2, bad.Words());
    int failed = -1;
    EXPECT_EQ(list.ValidateAll(1, &failed), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(TakeError(), "1912 for the user-specified bandwidth.");
    ScatplotLayerList fine;
    fine.AddElement(3, nullptr);
    EXPECT_EQ(fine.ValidateAll(1, &failed), 1);
}

TEST_F(LayerListsTest, DeriveLayerFlagsCases) {
    struct Case {
        uint32_t flags;
        bool parent;
        int series, index, legend;
        bool perSeries, scatter;
        uint32_t expected;
    } cases[] = {
        // The sole option of one series with default legends.
        {0, false, 1, -1, 0, true, false, 0x2000},
        {0x4000 | 0x8000, false, 1, -1, 0, true, false, 0x4000 | 0x8000},
        // First and last, legend None: the caller's entry bit goes.
        {0xC001, false, 1, -1, 1, true, false, 0xC000},
        // Short: a legend entry.
        {0xC000, false, 1, -1, 2, true, false, 0xC001},
        // Detailed without a parent: entry and detail; with a parent entry only.
        {0xC000, false, 1, -1, 3, true, false, 0xC009},
        {0xC000, true, 1, -1, 3, true, false, 0xC001},
        // Kept legend bits are not taken over by the option's choice.
        {0x1000000 | 0xC000, false, 1, -1, 1, true, false, 0x1000000 | 0xC000},
        // Three series of one option: the name prefix and name only.
        {0xC000, false, 3, -1, 0, true, false, 0xC000 | 0x4 | 0x1000 | 0x10},
        // Short multiple over three series: each series gets an entry.
        {0xC000, false, 3, -1, 4, true, false, 0xC000 | 0x4 | 0x1000 | 0x1},
        // Scatter pairs, and an index in a larger set.
        {0xC000, false, 2, 2, 0, false, true, 0xC000 | 0x2004 | 0x10 | 0x800000},
        // Own styles (0x40) without a legend entry: the given style and CI style.
        {0xC000 | 0x40, false, 1, -1, 0, true, false, 0xC040 | 0x100000 | 0x400000},
        // Exclusive layers (0x100) get the CI style.
        {0xC000 | 0x100, false, 1, -1, 0, true, false, 0xC100 | 0x400000},
        // The first option over a bar arrangement (0x20) takes the given style.
        {0x4000 | 0x20, false, 1, -1, 0, true, false, 0x4020 | 0x2000 | 0x100000},
        // Arrangement 4 (0x180) with two options, the second one.
        {0x8000 | 0x180 | 0x3, false, 1, -1, 0, true, false, 0x8000 | 0x180 | 0x3 | 0x2000 | 0x400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " legend " << c.legend);
        EXPECT_EQ(DeriveLayerFlags(c.flags, c.parent, c.series, c.index, c.legend, c.perSeries, c.scatter), c.expected);
    }
    SetError(kErrorInternal);
    EXPECT_EQ(DeriveLayerFlags(0, false, 1, -1, 0, true, false), 0u);
    ClearError();
}

TEST_F(LayerListsTest, AddToGraphPassesFlagsPerOption) {
    FakeGraph graph;
    GroupData one(1);
    DistribLayerList two;
    two.Append(std::make_unique<Recording<KernelDistOptions>>());
    two.Append(std::make_unique<Recording<TheoryDistOptions>>());
    int lines = 0, areas = 0;
    two.AddToGraph(graph, lines, areas, one.data, -1, 4, 0, nullptr, 0);
    ASSERT_EQ(Calls().size(), 2u);
    // What reaches the options: 0x3 | 0x180 | 0x4000 and 0x3 | 0x180 | 0x8000,
    // seen through the flags derived from them.
    EXPECT_EQ(Calls()[0].flags, DeriveLayerFlags(0x3 | 0x180 | 0x4000, false, 1, -1, 0, true, false) | 0x10000);
    EXPECT_EQ(Calls()[1].flags, DeriveLayerFlags(0x3 | 0x180 | 0x8000, false, 1, -1, 0, true, false));
    EXPECT_EQ(Calls()[0].names, std::vector<std::string>{"S0"});
    EXPECT_EQ(Calls()[0].columns, std::vector<const double*>{one.data.columns[0]});
    EXPECT_EQ(Calls()[0].style, LayerStyle());

    Calls().clear();
    DistribLayerList single;
    single.Append(std::make_unique<Recording<KernelDistOptions>>());
    lines = 0;
    single.AddToGraph(graph, lines, areas, one.data, -1, 4, 0, nullptr, 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].flags,
              DeriveLayerFlags(0x2 | 0x180 | 0x4000 | 0x8000, false, 1, -1, 0, true, false) | 0x10000);
}

TEST_F(LayerListsTest, DistributionLayersPerSeriesWithGivenStyle) {
    FakeGraph graph;
    GroupData three(3);
    DistribLayerList list;
    list.Append(std::make_unique<Recording<HistogramOptions>>(0));
    LayerStyle given;
    given.colour = 0x123456;
    int lines = 0, areas = 0;
    // Arrangement 3 gives the layers their own styles (0x40): the given one.
    list.AddToGraph(graph, lines, areas, three.data, -1, 1, 3, &given, 0x2000000);
    ASSERT_EQ(Calls().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Calls()[static_cast<size_t>(i)].style, given);
        EXPECT_EQ(Calls()[static_cast<size_t>(i)].names, std::vector<std::string>{""});  // no series names
        EXPECT_EQ((Calls()[static_cast<size_t>(i)].flags & 0x10000) != 0, i == 0);
    }
    // Data of another type adds nothing.
    Calls().clear();
    GroupData scalar(1, 99);
    list.AddToGraph(graph, lines, areas, scalar.data, -1, 1, 1, nullptr, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LayerListsTest, ScatterFitsTakePairs) {
    FakeGraph graph;
    graph.type = 0x20000000;  // XY pairs
    GroupData three(3);
    ScatplotLayerList list;
    list.Append(std::make_unique<Recording<GlobalRegOptions>>());
    int lines = 0, areas = 0;
    list.AddToGraph(graph, lines, areas, three.data, -1, 1, 1, nullptr, 0);
    ASSERT_EQ(Calls().size(), 1u);  // the pair (0, 1); series 2 is left out
    EXPECT_EQ(Calls()[0].names, (std::vector<std::string>{"S0", "S1"}));
    EXPECT_EQ(Calls()[0].style.colour, 0x100u);

    Calls().clear();
    graph.type = 0;
    graph.layers = 1;
    graph.styles = 1;
    lines = 0;
    list.AddToGraph(graph, lines, areas, three.data, -1, 1, 1, nullptr, 0);
    ASSERT_EQ(Calls().size(), 2u);  // X is series 0 for each other series
    EXPECT_EQ(Calls()[0].names, (std::vector<std::string>{"S0", "S1"}));
    EXPECT_EQ(Calls()[1].names, (std::vector<std::string>{"S0", "S2"}));
    EXPECT_EQ(Calls()[1].style.colour, 0x101u);  // the style at the line counter
    EXPECT_NE(Calls()[0].flags & 0x4000000, 0u);  // drawn over the scatter
    EXPECT_EQ(graph.marked, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    // A vector is no data for a scatter fit.
    Calls().clear();
    GroupData vector(2, kTypeVector);
    list.AddToGraph(graph, lines, areas, vector.data, -1, 1, 1, nullptr, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LayerListsTest, MixedFillStartsTheLineCounterAtOne) {
    FakeGraph graph;
    GroupData one(1);
    DistribLayerList list;
    OptionWordList fill("fill");
    list.Append(std::make_unique<Recording<KernelDistOptions>>(fill.Words()));
    list.Append(std::make_unique<Recording<TheoryDistOptions>>());
    EXPECT_EQ(list.HasMixedFill(), 1);
    int lines = 0, areas = 0;
    list.AddToGraph(graph, lines, areas, one.data, -1, 1, 1, nullptr, 0);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].lineCounter, 1);
    EXPECT_EQ(Calls()[1].lineCounter, 1);  // the filled density draws no line
    EXPECT_EQ(lines, 2);
    DistribLayerList plain;
    plain.Append(std::make_unique<Recording<TheoryDistOptions>>());
    EXPECT_EQ(plain.HasMixedFill(), 0);
}

TEST_F(LayerListsTest, FailedComputationsAddTheirLayerWithoutData) {
    // Constant series have no automatic kernel bandwidth: each layer is
    // still added, with one column of NA, and the error is not left.
    CaughtStatusBar status;
    FakeGraph graph;
    GroupData two(2);
    DistribLayerList list;
    list.AddElement(4, nullptr);
    list.AddToNewGraph(graph, two.data, -1, 0, 0, nullptr, 0);
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(graph.dataLayers.size(), 2u);
    EXPECT_EQ(graph.dataLayers[0].data.columns, 1);
    EXPECT_EQ(graph.dataLayers[0].data.rows, 2);
    EXPECT_EQ(CaughtStatusBar::Last(), "Error in computing Kernel Density");
    // Without a graph nothing is built.
    KernelDistOptions alone;
    LayerBuildRequest request;
    EXPECT_EQ(alone.BuildLayer(request), nullptr);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(LayerListsTest, StyleFromAnElementStyle) {
    GraphElementStyle element;
    element.color = 0x112233;
    element.fillColor = 0x445566;
    element.linePattern = 3;
    element.symbol = 0x85;
    element.lineWidth = 7;
    element.fillGray = 4;
    element.fillHatch = 2;
    element.symbolSize = 9;
    const LayerStyle style = LayerStyle::FromElementStyle(element);
    EXPECT_EQ(style.colour, 0x112233u);
    EXPECT_EQ(style.secondColour, 0x445566u);
    EXPECT_EQ(style.linePattern, 3);
    EXPECT_EQ(style.symbol, 0x85);
    EXPECT_EQ(style.lineWidth, 7);
    EXPECT_EQ(style.fill, 4);
    EXPECT_EQ(style.extra1, 2);
    EXPECT_EQ(style.extra2, 9);
    const LayerStyle automatic;
    EXPECT_EQ(automatic.colour, 0xFF000000u);
    EXPECT_EQ(automatic.extra2, 128);
}

TEST_F(LayerListsTest, CloneCopiesOptionsAndCounters) {
    ScatplotLayerList list;
    OptionWordList words("b=0.4,lgnd=none");
    list.AddElement(2, words.Words());
    list.extra[1] = 7;
    auto copy = list.Clone();
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_TRUE(copy->At(0)->Equals(*list.At(0)));
    EXPECT_EQ(copy->At(0)->legendLabels, 1);
    EXPECT_EQ(copy->extra[1], 7);
    EXPECT_EQ(copy->IsScatter(), 1);
    copy->Reset();
    EXPECT_EQ(copy->Count(), 0);
    EXPECT_EQ(copy->extra[1], 0);
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
