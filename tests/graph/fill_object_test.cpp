// Filled areas between two series: which graphs they draw on, the pixels they cover and where a missing value breaks them.
#include "graph/fill_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/axes/observation_spacing.h"
#include "graph/axes/scale_objects.h"
#include "layers/type_drawing.h"

namespace {

using namespace type_drawing;

// The value reads the same with red and blue exchanged, so the pixel searches do not depend on the
// colour order.
constexpr uint32_t kMagenta = 0xFF00FF;

// Series 0 at 8, series 1 at 2, with a gap at observation 6 (index 5).
const std::vector<std::vector<double>> kPair{{8, 8, 8, 8, 8, NA, 8, 8, 8, 8}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}};

// The object is handed to the graph as a child. The returned pointer serves to set and check its
// fields, and the callers do not delete it.
FillObj* AddFill(Graph* graph, int first, int second) {
    auto* fill = new FillObj(graph);
    fill->firstSeries = first;
    fill->secondSeries = second;
    fill->color = kMagenta;
    graph->AddChild(fill);
    return fill;
}

TEST(FillObj, FillsBetweenTheSeriesAndBreaksAtAMissingValue) {
    Graph graph(nullptr);
    FillObj* fill = nullptr;
    // The fill is added from the callback, so it is there when the layer is drawn.
    GraphLayer* layer = DrawLayer(&graph, kLayerLine, kPair, [&](Graph* g, GraphLayer*) { fill = AddFill(g, 0, 1); });
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(fill->seriesBased, 1);
    EXPECT_EQ(fill->drawPassFlags, 8);
    ObservationPositions positions(&graph, layer);
    const AxisScaleState* scale = GetAxisScale(&graph, 0);
    ASSERT_NE(scale, nullptr);
    // Between observations 2 and 3 the area spans the two levels.
    const int inside = static_cast<int>((positions.At(1) + positions.At(2)) / 2);
    // The column halfway between two observations avoids their edges. The first row is the upper
    // level, 8, and the second the lower, 2; each may be off by 2 pixels.
    const auto rows = RowExtent(&graph, inside, kMagenta);
    ASSERT_GE(rows.first, 0);
    EXPECT_LE(std::abs(rows.first - scale->ValueToCoord(8)), 2);
    EXPECT_LE(std::abs(rows.second - scale->ValueToCoord(2)), 2);
    // Around the missing value nothing is filled: the runs end at
    // observations 5 and restart at 7.
    for (int column : {static_cast<int>(positions.At(5)), static_cast<int>((positions.At(4) + positions.At(6)) / 2)})
        EXPECT_EQ(RowExtent(&graph, column, kMagenta).first, -1) << column;
    // The gap takes both intervals that touch index 5, so 6 to 7 is the first one filled again.
    EXPECT_GE(RowExtent(&graph, static_cast<int>((positions.At(6) + positions.At(7)) / 2), kMagenta).first, 0);
}

TEST(FillObj, DrawsOnlyOnAPlainLineGraphBetweenTwoSeriesItHolds) {
    struct Case {
        const char* what;
        uint32_t type;
        int first, second;
        bool drawn;
    } cases[] = {
        {"line graph", kLayerLine, 0, 1, true},
        {"the same series twice", kLayerLine, 1, 1, false},
        {"a series the layer lacks", kLayerLine, 0, 2, false},
        {"bar graph", kLayerBar, 0, 1, false},
    };
    // The first case is the one that draws, and each of the others changes a single condition of
    // it.
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, c.type, kPair, [&](Graph* g, GraphLayer*) { AddFill(g, c.first, c.second); });
        EXPECT_EQ(!ColumnsWith(&graph, kMagenta).empty(), c.drawn) << c.what;
        // An error raised by one case must not be pending when the next graph is drawn.
        ClearError();
    }
}

TEST(FillObj, CopiesKeepTheFieldsAndNeedTheSameFrequency) {
    Graph source(nullptr);
    DrawLayer(&source, kLayerLine, kPair);
    // The series are given in reverse order, so a copy that sorted or reset them would show.
    FillObj* fill = AddFill(&source, 1, 0);
    fill->name = "Band";
    Graph target(nullptr);
    DrawLayer(&target, kLayerLine, kPair);
    // The clone is not added to the target here, so the test owns it and deletes it.
    std::unique_ptr<GraphObject> copy(fill->CloneInto(&target));
    ASSERT_NE(copy, nullptr);
    // The kind is checked first because the cast below does no check of its own.
    ASSERT_EQ(copy->GetKind(), kFillObjKind);
    auto* back = static_cast<FillObj*>(copy.get());
    EXPECT_EQ(back->firstSeries, 1);
    EXPECT_EQ(back->secondSeries, 0);
    EXPECT_EQ(back->color, kMagenta);
    EXPECT_EQ(back->name, "Band");
    // Only the frequency differs from the copy that worked, so the null result comes from that
    // alone.
    target.GetLayer(0)->frequency = 1;  // an annual graph
    EXPECT_EQ(fill->CloneInto(&target), nullptr);
}

}  // namespace
