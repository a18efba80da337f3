// Layer validation: the fallbacks of types the data cannot draw, element counts, the stacked bit and the series limit.
#include "graph/graph_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "support/scoped_hook.h"

namespace {

struct ValidationCase {
    uint32_t type;
    int series, observations, layers;
    uint32_t wantType;
    int display, lines, fills;
    const char* message;
};

// A graph of `layers` layers of `type`; the first holds the series over a
// sample of `observations`.
GraphLayer* BuildLayer(Graph& graph, const ValidationCase& c) {
    GraphLayer* layer = graph.AddLayer(c.type, 0, 0);
    for (int i = 1; i < c.layers; ++i) graph.AddLayer(kLayerLine, 0, 32000);
    layer->sample.included.assign(static_cast<size_t>(c.observations), 1);
    std::vector<double> values(static_cast<size_t>(c.observations), 1.0);
    for (int i = 0; i < c.series; ++i) layer->AddSeries(values.data());
    graph.IndexLayers();
    return layer;
}

TEST(GraphLayerTest, ValidationFallsBackAndCountsElements) {
    const ValidationCase cases[] = {
        {kLayerXY, 1, 10, 1, kLayerLine, 1, 1, 0, "Two series are required for XY graphs"},
        {kLayerXY | 0x20000, 3, 10, 1, kLayerXY | 0x20000, 3, 2, 0, ""},  // scatter of three: two lines
        {kLayerXYBar, 7, 10, 1, kLayerXYBar, 6, 0, 2, ""},
        // XY after the fallback counts no elements: the XY rules are not run again.
        {kLayerXYBar, 2, 10, 1, kLayerXY, 2, 0, 0, "Three series are required for specified graph"},
        {kLayerXYBar, 1, 10, 1, kLayerLine, 1, 1, 0, "Three series are required for specified graph"},
        {kLayerXYPair, 5, 10, 1, kLayerXYPair, 4, 2, 0, ""},
        {kLayerXYArea, 3, 10, 1, kLayerXYArea, 3, 0, 2, ""},
        {kLayerErrorBar, 5, 10, 1, kLayerErrorBar, 3, 1, 0, ""},
        {kLayerHighLow, 5, 10, 1, kLayerHighLow, 4, 1, 0, ""},
        {kLayerHighLow, 1, 10, 1, kLayerLine, 1, 1, 0, "Two series are required for specified graph"},
        {kLayerBand, 3, 10, 1, kLayerBand, 3, 1, 1, ""},
        {kLayerBand | kLayerMixedWithLines, 3, 10, 1, kLayerBand | kLayerMixedWithLines, 3, 2, 1, ""},
        {kLayerBand, 1, 10, 1, kLayerLine, 1, 1, 0, "Two series are required for specified graph"},
        {kLayerLine, 2, 1, 1, kLayerDot, 2, 2, 0, "Too few observations for line"},
        {kLayerLine, 2, 1, 2, kLayerLine, 2, 2, 0, ""},  // not checked beside another layer
        {kLayerArea | kLayerMixedWithLines, 2, 1, 1, kLayerSpike | kLayerMixedWithLines, 2, 2, 0,
         "Too few observations for area graph"},
        {kLayerArea, 2, 1, 1, kLayerSpike, 2, 2, 0, "Too few observations for area graph"},
        {kLayerBar | kLayerMixedWithLines, 3, 10, 1, kLayerBar | kLayerMixedWithLines, 3, 2, 1, ""},
        {kLayerHistogram, 1, 10, 1, kLayerHistogram, 1, 0, 1, ""},
        // The stacked bit: never on a pie, lost by one line, kept by two bars.
        {kLayerPie | kLayerStacked, 3, 10, 1, kLayerPie, 3, 0, 3, ""},
        {kLayerLine | kLayerStacked, 1, 10, 1, kLayerLine, 1, 1, 0, ""},
        {kLayerBar | kLayerStacked, 2, 10, 1, kLayerBar | kLayerStacked, 2, 0, 2, ""},
        {kLayerErrorBar | kLayerStacked, 3, 10, 1, kLayerErrorBar, 3, 1, 0, ""},
    };
    for (const ValidationCase& c : cases) {
        Graph graph(nullptr);
        GraphLayer* layer = BuildLayer(graph, c);
        layer->Validate();
        std::string what = std::to_string(c.type) + " with " + std::to_string(c.series);
        EXPECT_EQ(layer->GetTypePair().type, c.wantType) << what;
        EXPECT_EQ(layer->displayCount, c.display) << what;
        EXPECT_EQ(layer->lineCount, c.lines) << what;
        EXPECT_EQ(layer->fillCount, c.fills) << what;
        EXPECT_STREQ(layer->statusText, c.message) << what;
        EXPECT_FALSE(ErrorPending()) << what;
    }
}

// A graph that counts the type changes it hears of.
class CountingGraph : public Graph {
public:
    CountingGraph() : Graph(nullptr) {}
    void OnLayerTypeChanged() override { ++changes; }
    int changes = 0;
};

std::vector<std::string>& StatusLines() {
    static std::vector<std::string> lines;
    return lines;
}

TEST(GraphLayerTest, AFallbackTellsTheGraphAndTheStatusBar) {
    ObjectWindowAccess access = GetObjectWindowAccess();
    access.SetStatusMessage = [](const char* text) { StatusLines().push_back(text); };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(access);
    StatusLines().clear();
    CountingGraph graph;
    GraphLayer* layer = BuildLayer(graph, {kLayerXY, 1, 10, 1, kLayerLine, 1, 1, 0, ""});
    layer->Validate();
    EXPECT_EQ(graph.changes, 1);
    ASSERT_EQ(StatusLines().size(), 1u);
    EXPECT_EQ(StatusLines()[0], "Two series are required for XY graphs");
    // A type the data suit changes nothing and says nothing.
    layer->Validate();
    EXPECT_EQ(graph.changes, 1);
    EXPECT_EQ(StatusLines().size(), 1u);
}

TEST(GraphLayerTest, SegmentedLinesCountObservationsLessGaps) {
    Graph graph(nullptr);
    graph.GetAttributes()->connectMode = 4;
    GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 0);
    layer->sample.included = {1, 0, 0, 1};  // a span of four, two kept, one gap
    double values[4] = {1, 2, 3, 4};
    layer->AddSeries(values);
    layer->Validate();
    EXPECT_EQ(layer->GetTypePair().type, kLayerDot);
    graph.GetAttributes()->connectMode = 0;
    layer->SetType(kLayerLine, 0);
    layer->Validate();  // the span alone counts
    EXPECT_EQ(layer->GetTypePair().type, kLayerLine);
}

TEST(GraphLayerTest, TypeTestsMaskWhatTheyIgnore) {
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddLayer(kLayerLine | kLayerStacked | 0x20000, 0, 0);
    EXPECT_TRUE(layer->IsTypeExact(kLayerLine, 0));
    EXPECT_TRUE(layer->IsType(kLayerLine, 0));
    EXPECT_FALSE(layer->IsTypeExact(kLayerLine, 1));
    layer->SetType(kLayerLine | kLayerMixedWithLines, 0);
    EXPECT_TRUE(layer->IsTypeExact(kLayerLine, 0));
    EXPECT_FALSE(layer->IsType(kLayerLine, 0));
    layer->SetType(kLayerHistogram, 0);
    EXPECT_TRUE(layer->IsType(kLayerBar, 0));
    EXPECT_FALSE(layer->IsTypeExact(kLayerBar, 0));
    layer->SetType(kLayerBar, kLayerFlagMultiple);
    EXPECT_FALSE(layer->IsType(kLayerBar, 0));
    EXPECT_TRUE(layer->IsType(0, 16));
    EXPECT_TRUE(IsStackedType(kLayerArea | kLayerStacked));
}

TEST(GraphLayerTest, SeriesBeyondTheLimitAreRefusedWithAMessage) {
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 0);
    layer->sample.included.assign(3, 1);
    double values[3] = {1, 2, 3};
    for (int i = 0; i < kMaxLayerSeries; ++i) ASSERT_NE(layer->AddSeries(values), nullptr) << i;
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(layer->AddSeries(values), nullptr);
    EXPECT_TRUE(ErrorPending());
    EXPECT_EQ(layer->SeriesCount(), kMaxLayerSeries);
    ClearError();
}

TEST(GraphLayerTest, RangesAndRotationFollowTheEffectiveAxes) {
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 0);
    layer->sample.included.assign(3, 1);
    double first[3] = {1, 2, 3}, second[3] = {-5, 0.5, 40};
    layer->AddSeries(first);
    layer->AddSeries(second);
    graph.IndexLayers();
    layer->Validate();
    layer->SetSeriesAxis(1, 2);
    EXPECT_EQ(layer->FindRotatedSeries(), 1);
    double low = 0, high = 2;
    int allInteger = 1;
    layer->UpdateAxisRange(0, &low, &high, &allInteger);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 3);
    EXPECT_EQ(allInteger, 1);
    layer->UpdateAxisRange(2, &low, &high, &allInteger);
    EXPECT_NEAR(low, -5, 1e-3);
    EXPECT_NEAR(high, 40, 1e-2);
    EXPECT_EQ(allInteger, 0);
}

TEST(GraphLayerTest, AxesFollowTheTypeAndThePivot) {
    struct Case {
        uint32_t type;
        std::vector<int> requested;
        int pivot;
        std::vector<int> effective;
    } cases[] = {
        // Pairs: the first pair takes one member on each orientation; later
        // Y members keep their own vertical axis.
        {kLayerXYPair, {2, 2, 2, 1}, -1, {2, 0, 2, 1}},
        {kLayerXYPair, {0, 0, 0, 0}, -1, {0, 2, 0, 2}},
        // Triplets of X, X, Y all asked on the left: the X members go to the
        // bottom, unless an X member is the pivot and keeps the left axis.
        {kLayerXYBar, {0, 0, 0}, -1, {2, 2, 0}},
        {kLayerXYBar, {0, 0, 0}, 0, {0, 0, 2}},
        {kLayerXYBar, {2, 2, 2, 2, 2, 2}, -1, {2, 2, 0, 2, 2, 0}},
        // Other XY graphs: one X series, the pivot when it is one of several.
        {kLayerXY | 0x20000, {2, 2, 0}, -1, {2, 0, 0}},
        {kLayerXY | 0x20000, {2, 2, 0}, 1, {0, 2, 0}},
        {kLayerXY, {0, 0}, -1, {2, 0}},
        {kLayerXY, {0, 0}, 0, {0, 2}},
        // Series over observations share the orientation of the pivot (the
        // first series without one), each keeping its side.
        {kLayerLine, {0, 2, 1}, -1, {0, 0, 1}},
        {kLayerLine, {0, 3, 1}, 1, {3, 3, 3}},
        // High-low and stacked layers draw every series on one axis.
        {kLayerHighLow, {0, 1, 1, 0}, -1, {0, 0, 0, 0}},
        {kLayerHighLow, {0, 1, 1, 0}, 2, {1, 1, 1, 1}},
        {kLayerBar | kLayerStacked, {1, 0}, -1, {1, 1}},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        const int n = static_cast<int>(c.requested.size());
        GraphLayer* layer = BuildLayer(graph, {c.type, n, 10, 1, c.type, n, 0, 0, ""});
        layer->Validate();
        for (int i = 0; i < n; ++i) layer->SetSeriesAxis(i, c.requested[static_cast<size_t>(i)]);
        layer->AssignAxes(0, c.pivot);
        std::vector<int> effective, requested;
        for (int i = 0; i < n; ++i) {
            effective.push_back(layer->GetElementAttributes(i)->effectiveAxis);
            requested.push_back(layer->GetElementAttributes(i)->requestedAxis);
        }
        EXPECT_EQ(effective, c.effective) << c.type << " pivot " << c.pivot;
        EXPECT_EQ(requested, c.requested) << c.type << " pivot " << c.pivot;  // kept without apply
    }
}

TEST(GraphLayerTest, ABottomPivotTurnsTheLayerAndApplyKeepsIt) {
    Graph graph(nullptr);
    GraphLayer* layer = BuildLayer(graph, {kLayerLine, 3, 10, 1, kLayerLine, 3, 3, 0, ""});
    layer->Validate();
    layer->SetSeriesAxis(0, 1);
    layer->SetSeriesAxis(1, 2);
    EXPECT_EQ(layer->FindRotatedSeries(), 1);
    layer->AssignAxes(1, 1);
    EXPECT_EQ(layer->FindRotatedSeries(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layer->GetElementAttributes(i)->effectiveAxis, 2) << i;
        EXPECT_EQ(layer->GetElementAttributes(i)->requestedAxis, 2) << i;
    }
}

TEST(GraphLayerTest, ElementsAreNumberedAcrossTheLayers) {
    // A band of 3 series (one band, one line), 2 lines and 2 bars: each
    // layer's first series, line and filled element follow the ones before.
    Graph graph(nullptr);
    std::vector<double> values(6, 1.0);
    const std::vector<const double*> two{values.data(), values.data()}, three{values.data(), values.data(), values.data()};
    graph.AddDataLayers(kLayerBand, 0, three, 6, nullptr);
    graph.AddDataLayers(kLayerLine, 0, two, 6, nullptr);
    graph.AddDataLayers(kLayerBar, 0, two, 6, nullptr);
    graph.IndexLayers();
    struct Expected {
        int firstSeries, firstLine, firstFill;
    } expected[] = {{0, 0, 0}, {3, 1, 1}, {5, 3, 1}};
    ASSERT_EQ(graph.LayerCount(), 3);
    for (int l = 0; l < 3; ++l) {
        const GraphLayer* layer = graph.GetLayer(l);
        EXPECT_EQ(layer->firstSeriesIndex, expected[l].firstSeries) << l;
        EXPECT_EQ(layer->firstLine, expected[l].firstLine) << l;
        EXPECT_EQ(layer->firstFill, expected[l].firstFill) << l;
    }
}

}  // namespace
