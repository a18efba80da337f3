// Element styles of a graph's series: setters, layer defaults, element records and attribute application.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

// Builds small graphs in memory and checks what ends up in their attribute sets, where each
// series' style lives in a numbered element record. The helper gives every series the same three
// values, since these tests depend on layer type and series count rather than on the data. Tests
// that set styles directly read the records straight back, while those about type defaults, legend
// position or record numbering first run PrepareLayers, or IndexLayers followed by
// AssignElementRecords. The last test works on a graph with child graphs and follows a linked
// chain of attribute sets down to them.
GraphLayer* LayerOf(Graph& graph, uint32_t type, uint32_t flags, int seriesCount) {
    static const double values[] = {1, 2, 3};
    std::vector<const double*> columns(static_cast<size_t>(seriesCount), values);
    return graph.AddDataLayers(type, flags, columns, 3, nullptr);
}

TEST(GraphElementsTest, SettersReachTheFirstLayersSeries) {
    Graph graph(nullptr);
    ASSERT_NE(LayerOf(graph, 0x10, 0, 2), nullptr);
    graph.SetElementStyle(1, 0x00FF00, 13, 2.0, 5, 3);
    const GraphElementStyle* style = graph.GetAttributes()->GetElement(1, 0);
    EXPECT_EQ(style->color, 0x00FF00u);
    EXPECT_EQ(style->linePattern, 2);  // taken mod 11
    EXPECT_EQ(style->lineWidth, 6);    // 2 points
    EXPECT_EQ(style->symbol, 5);
    EXPECT_EQ(style->symbolSize, 3);
    // Pattern 128 is kept as it is; the mod 11 applied to 13 above would have turned it into 7.
    graph.SetElementStyle(0, 0, 128, 1.0, 0, 1);
    EXPECT_EQ(graph.GetAttributes()->GetElement(0, 0)->linePattern, 128);

    // Beyond the first layer's series count nothing changes.
    const int before = graph.GetAttributes()->ElementCount();
    // The layer has series 0 and 1, so both 2 and 5 are out of range. Comparing the record count
    // shows that such a call does not create a record either.
    graph.SetElementStyle(2, 0x123456, 0, 1.0, 0, 1);
    graph.SetElementFillColor(5, 0x123456);
    EXPECT_EQ(graph.GetAttributes()->ElementCount(), before);

    // One preset number yields a separate value per property: 13 gives colour entry 3, line
    // pattern 2 (13 mod 11) and symbol 1 with the 0x80 bit set.
    graph.SetElementPresetStyle(0, 13);
    style = graph.GetAttributes()->GetElement(0, 0);
    EXPECT_EQ(style->color, GlobalGraphDefaults().GetElementColor(3));
    EXPECT_EQ(style->linePattern, 2);
    EXPECT_EQ(style->symbol, 1 | 0x80);
    EXPECT_EQ(style->lineWidth, 2);
    graph.SetElementPresetFill(1, 9);
    EXPECT_EQ(graph.GetAttributes()->GetElement(1, 0)->fillGray, FillGrayCycle(1));
}

TEST(GraphElementsTest, LayersAssignStylesByTheirType) {
    struct Case {
        const char* what;
        uint32_t type;
        bool lineShown, symbolShown;
        int requestedAxis;
    } cases[] = {
        {"bar", 0x20, true, false, 0},
        {"scatter", 0x20001, false, true, 2},
        {"dot", 0x50, false, true, 0},
        {"XY line", 0x10001, true, false, 2},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        ASSERT_NE(LayerOf(graph, c.type, 0, 2), nullptr) << c.what;
        graph.PrepareLayers();
        const GraphElementStyle* style = graph.GetAttributes()->GetElement(1, 0);
        // Bit 0x80 marks a line or symbol as not shown, so a clear bit means it is drawn.
        EXPECT_EQ((style->linePattern & 0x80) == 0, c.lineShown) << c.what;
        EXPECT_EQ((style->symbol & 0x80) == 0, c.symbolShown) << c.what;
        EXPECT_EQ(style->requestedAxis, c.requestedAxis) << c.what;
    }
}

TEST(GraphElementsTest, PrepareLayersPlacesTheLegendByType) {
    Graph xy(nullptr);
    LayerOf(xy, 0x20001, 0, 2);
    xy.PrepareLayers();
    EXPECT_EQ(xy.GetAttributes()->legendPosition, 3);
    // A shared legend takes precedence over the XY placement: the same scatter layer moves from
    // position 3 to 0 when prepared again.
    xy.GetAttributes()->SetSharedLegend(1);
    xy.PrepareLayers();
    EXPECT_EQ(xy.GetAttributes()->legendPosition, 0);

    Graph line(nullptr);
    // A position set beforehand does not survive PrepareLayers, which puts the global default in
    // its place for this type.
    line.GetAttributes()->legendPosition = 4;
    LayerOf(line, 0x10, 0, 1);
    line.PrepareLayers();
    EXPECT_EQ(line.GetAttributes()->legendPosition, GlobalGraphDefaults().legendPosition);
}

TEST(GraphElementsTest, ElementRecordsFollowTheLayersInOrder) {
    Graph graph(nullptr);
    LayerOf(graph, 0x10, 0, 2);
    GraphLayer* pairs = LayerOf(graph, 0x20000001, 0, 3);  // pairs: the third series is not drawn
    ASSERT_NE(pairs, nullptr);
    graph.IndexLayers();
    graph.AssignElementRecords();
    ASSERT_GE(graph.GetAttributes()->ElementCount(), 5);
    // Records 0 and 1 belong to the line layer and 2 to 4 to the pairs layer, whose unpaired last
    // series gets flag 0.
    const int want[] = {1, 1, 1, 1, 0};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(graph.GetAttributes()->GetElement(n, 0)->seriesFlag, want[n]) << n;
    for (const GraphAxisAttributes& axis : graph.GetAttributes()->axes) EXPECT_NE(axis.range, nullptr);
}

TEST(GraphElementsTest, ALayersSeriesFindTheirRecordsAfterTheEarlierLayers) {
    // A bar graph mixed with lines keeps a record for its bar series too,
    // so nothing is reserved before the first layer's records.
    Graph graph(nullptr);
    GraphLayer* mixed = LayerOf(graph, 0x20 | 0x1000, 0, 3);
    GraphLayer* second = LayerOf(graph, 0x10, 0, 2);
    ASSERT_NE(second, nullptr);
    graph.PrepareLayers();
    EXPECT_EQ(graph.GetElementOffset(), 0);
    const char* names[] = {"bar", "line 1", "line 2", "second 1", "second 2"};
    // Names are set by graph-wide number but read back by index within a layer: the first layer
    // has three series, so index 0 of the second is number 3.
    for (int n = 0; n < 5; ++n) graph.SetElementName(n, names[n]);
    EXPECT_EQ(mixed->GetElementAttributes(0)->name, "bar");
    EXPECT_EQ(mixed->GetElementAttributes(2)->name, "line 2");
    EXPECT_EQ(second->GetElementAttributes(0)->name, "second 1");
    EXPECT_EQ(second->GetElementAttributes(1)->name, "second 2");
    // An index outside the layer's own series gives null, not a neighbouring layer's record.
    EXPECT_EQ(second->GetElementAttributes(2), nullptr);
    EXPECT_EQ(mixed->GetElementAttributes(-1), nullptr);
}

TEST(GraphElementsTest, AddDataLayersRefusesKindsWithoutABuilder) {
    // Each row is a type and its flags. Type 0x10 is accepted with flags 0 further down, so the
    // second row is refused for its flags alone.
    const uint32_t kinds[][2] = {{0x500000, 0}, {0x10, 0x20000}, {0x4000010, 0}};
    for (const auto& kind : kinds) {
        // The pending error outlasts the graph that raised it, so it is cleared for each kind;
        // otherwise an earlier refusal could satisfy the check.
        ClearError();
        Graph graph(nullptr);
        EXPECT_EQ(LayerOf(graph, kind[0], kind[1], 1), nullptr);
        EXPECT_TRUE(ErrorPending()) << std::hex << kind[0];
        EXPECT_EQ(graph.LayerCount(), 0);
    }
    ClearError();
    Graph graph(nullptr);
    GraphLayer* layer = LayerOf(graph, 0x10, 0, 2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(graph.SeriesTotal(), 2);
    EXPECT_NEAR(layer->series[1]->GetValue(2), 3, 1e-3);
}

TEST(GraphElementsTest, ApplyAttributesWalksTheLeavesWithTheSourceChain) {
    Graph multiple(0, 0x10, nullptr);
    for (int i = 0; i < 3; ++i) multiple.AddChild(new Graph(&multiple));
    std::unique_ptr<GrAttributes> source(GrAttributes::ConstructDefault(1, 0));
    source->backgroundColor = 0x000001;
    GrAttributes* first = source->LinkCopyOf(*source);
    first->backgroundColor = 0x000002;
    // The parent takes the source itself and the first leaf takes the set linked to it, which
    // leaves two leaves with no link of their own.
    multiple.ApplyAttributes(source.get(), 0x1);
    EXPECT_EQ(multiple.GetAttributes()->backgroundColor, 0x000001u);
    auto leaf = [&](int n) { return GraphObject::CastToGraph(multiple.GetChild(n))->GetAttributes(); };
    EXPECT_EQ(leaf(0)->backgroundColor, 0x000002u);
    // Past the chain's end the leaves take the source's own set, and the
    // chain is continued with the defaults.
    EXPECT_EQ(leaf(1)->backgroundColor, 0x000001u);
    EXPECT_EQ(leaf(2)->backgroundColor, 0x000001u);
    ASSERT_NE(first->LinkedSet(), nullptr);
    EXPECT_EQ(first->LinkedSet()->backgroundColor, GlobalGraphDefaults().backgroundColor);
}

}  // namespace
