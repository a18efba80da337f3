// Building graphs: options, axis ranges, scale assignment, layers, texts, copies and resets.
#include "graph/graph.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"

namespace {

// Builds graphs in memory, without drawing them, and reads back what each call left in the
// attribute set, the layers and the children. Layers and type pairs run in parallel, so the tests
// compare both after insertions and copies. Graph takes over the layers and children added to it,
// while a graph made by XYGraphOfThree or CloneInto belongs to the caller, which holds it in a
// unique_ptr. The copy test changes the source afterwards to show that the two share no sample.
TEST(GraphBuildingTest, SetOptionResults) {
    struct Case {
        int code, value, want;
    } cases[] = {
        {12, 1, 0},   // SIZE: the procedure sets it
        {46, 1, 0},   // past the last option
        {-1, 1, 0},
        {4, -5, 1},   // the line modes ignore the value
        {13, -1, 0},  // a flag refuses a negative value
        {13, 0, 1},
        {30, 1, 0},
    };
    for (const Case& c : cases) {
        // A new graph for each row keeps one option from influencing the result of the next.
        // SetOption answers 1 when it accepts the option and 0 when it refuses it.
        Graph graph(nullptr);
        EXPECT_EQ(graph.SetOption(c.code, c.value), c.want) << c.code << " " << c.value;
    }
}

TEST(GraphBuildingTest, BarLabelOptionsExcludeEachOther) {
    Graph graph(nullptr);
    GrAttributes* set = graph.GetAttributes();
    graph.SetOption(7, 1);
    // The two bits under 0x0300 hold a single choice. Option 8 has to clear 0x0100 as it sets
    // 0x0200, or both would be on and the value would be 0x0300; option 9 leaves neither.
    EXPECT_EQ(set->barFlags & 0x0300, 0x0100);
    graph.SetOption(8, 1);
    EXPECT_EQ(set->barFlags & 0x0300, 0x0200);
    graph.SetOption(9, 1);
    EXPECT_EQ(set->barFlags & 0x0300, 0);
}

TEST(GraphBuildingTest, OptionsReachTheirFields) {
    Graph graph(nullptr);
    GrAttributes* set = graph.GetAttributes();
    graph.SetOption(44, 1);  // GRIDB and GRIDV both mean the bottom axis
    EXPECT_EQ(set->axes[2].flags & 0x04, 0x04);
    graph.SetOption(42, 0);
    EXPECT_EQ(set->axes[2].flags & 0x04, 0);
    graph.SetOption(3, 1);
    EXPECT_EQ(set->Pair(0).type & 0x2000, 0x2000u);
    // This option works in reverse: with the value 1 the bit 0x0020 is off afterwards.
    graph.SetOption(28, 1);
    EXPECT_EQ(set->attributeFlags & 0x0020, 0);
    // Options 21 and 45 write the same field, so the later call wins: 45 replaces the 4 with 0.
    graph.SetOption(21, 1);
    EXPECT_EQ(set->connectMode, 4);
    graph.SetOption(45, 1);
    EXPECT_EQ(set->connectMode, 0);
}

TEST(GraphBuildingTest, OptionsOfAMultipleGraphReachItsLeaves) {
    Graph multiple(nullptr);
    // Flag 0x10 makes this a multiple graph, and it is set before Init and before the leaf is
    // added.
    multiple.SetType(0, 0x10, 0);
    multiple.Init();
    auto* leaf = new Graph(&multiple);
    multiple.AddChild(leaf);
    // Confirms that the bit starts out on; otherwise the check after SetOption would pass even if
    // the option never reached the leaf.
    ASSERT_EQ(leaf->GetAttributes()->legendFlags & 0x01, 0x01);
    EXPECT_EQ(multiple.SetOption(13, 0), 1);
    EXPECT_EQ(leaf->GetAttributes()->legendFlags & 0x01, 0);
}

TEST(GraphBuildingTest, SetAxisRange) {
    Graph graph(nullptr);
    // The mode is taken over and the range block exists even though the limits 5 and 1 are
    // refused. The returned pointer refers to the graph's own axis, so it also shows the effect of
    // the next call on axis 0.
    const GraphAxisAttributes* axis = graph.SetAxisRange(0, 2, 5, 1);  // inverted: nothing stored
    EXPECT_EQ(axis->rangeMode, 2);
    EXPECT_EQ(axis->lowerLimit, 0);
    EXPECT_EQ(axis->upperLimit, 0);
    EXPECT_EQ(axis->range->values[0], 1e200);
    EXPECT_EQ(axis->range->values[1], -1e200);
    graph.SetAxisRange(0, 2, 1, 5);
    EXPECT_EQ(axis->lowerLimit, 1);
    EXPECT_EQ(axis->upperLimit, 5);
    // Mode 3 puts its limits into the range block, where mode 2 used lowerLimit and upperLimit.
    graph.SetAxisRange(1, 3, 0, 10);
    EXPECT_EQ(graph.GetAttributes()->axes[1].range->values[0], 0);
    EXPECT_EQ(graph.GetAttributes()->axes[1].range->values[1], 10);
    // A missing lower limit does not keep the 0 from the call before; the entry goes back to
    // 1e200.
    graph.SetAxisRange(1, 3, NA, 10);
    EXPECT_EQ(graph.GetAttributes()->axes[1].range->values[0], 1e200);
}

// An XY graph of three series in one layer.
Graph* XYGraphOfThree() {
    auto* graph = new Graph(nullptr);
    GraphLayer* layer = graph->AddLayer(0x20001, 0, 0);
    // One mark for each of the four observations, all included, set before the series are added.
    layer->sample.included.assign(4, 1);
    const double values[] = {1, 2, 3, 4};
    for (int i = 0; i < 3; ++i) layer->AddSeries(values);
    graph->IndexLayers();
    return graph;
}

TEST(GraphBuildingTest, SetScaleAssignment) {
    // The axes are those expected of elements 1 and 2. D and X assign them alike and differ only
    // in the overlap bit, while A puts both on axis 0.
    struct Case {
        char mode;
        int axis1, axis2, overlap;
    } cases[] = {{'D', 0, 1, 0}, {'A', 0, 0, 0}, {'X', 0, 1, 0x20}};
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph(XYGraphOfThree());
        // The bit is switched on beforehand so that the modes D and A can be seen to clear it.
        graph->GetAttributes()->scaleFlags = 0x20;
        graph->SetScaleAssignment(c.mode);
        GrAttributes* set = graph->GetAttributes();
        EXPECT_EQ(set->GetElement(1, 0)->requestedAxis, c.axis1) << c.mode;
        EXPECT_EQ(set->GetElement(2, 0)->requestedAxis, c.axis2) << c.mode;
        EXPECT_EQ(set->scaleFlags & 0x20, c.overlap) << c.mode;
    }
}

TEST(GraphBuildingTest, InsertLayerAtTheFrontShiftsThePairs) {
    Graph graph(nullptr);
    // A position past the end, such as 32000, appends the layer, while 0 puts it in front of the
    // others.
    GraphLayer* first = graph.AddLayer(0x10, 1, 32000);
    GraphLayer* second = graph.AddLayer(0x20, 2, 32000);
    GraphLayer* front = graph.AddLayer(0x30, 3, 0);
    ASSERT_EQ(graph.LayerCount(), 3);
    EXPECT_EQ(graph.GetLayer(0), front);
    EXPECT_EQ(graph.GetLayer(1), first);
    EXPECT_EQ(graph.GetLayer(2), second);
    // Inserting at the front has to renumber the layers behind it and move their pairs along.
    // Otherwise layer 1 would be read with the type and flags of another layer.
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(second->index, 2);
    const uint32_t wantTypes[] = {0x30, 0x10, 0x20};
    const uint32_t wantFlags[] = {3, 1, 2};
    ASSERT_EQ(graph.GetAttributes()->PairCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(graph.GetAttributes()->Pair(i).type, wantTypes[i]) << i;
        EXPECT_EQ(graph.GetAttributes()->Pair(i).flags, wantFlags[i]) << i;
    }
}

TEST(GraphBuildingTest, TextsAndTheirFontSizes) {
    Graph graph(nullptr);
    EXPECT_EQ(graph.AddText("", 0, 0), nullptr);
    GrTextObject* text = graph.AddText("note", 1, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->drawPassFlags, 1 | 4);
    // Added texts come after the fixed children, so the first one is found at index
    // kFixedChildCount.
    EXPECT_EQ(graph.GetChild(kFixedChildCount), text);
    GraphFont font;
    font.height = -1000;
    text->SetOwnFont(font);
    // Sizes outside the accepted range, 100 itself included, and NA leave the font as it was
    // rather than being brought to the nearest limit.
    for (double unchanged : {0.5, 100.0, NA, -3.0}) {
        Graph::SetTextFontSize(text, unchanged);
        EXPECT_EQ(text->GetOwnFont()->height, -1000) << unchanged;
    }
    // Heights are negative hundredths of a point, so 12 becomes -1200 and the -1000 above stands
    // for 10 points.
    Graph::SetTextFontSize(text, 12);
    EXPECT_EQ(text->GetOwnFont()->height, -1200);
}

TEST(GraphBuildingTest, CopyFromClonesLayersAndClearsTheUserSetMask) {
    Graph source(nullptr);
    GraphLayer* layer = source.AddLayer(0x10, 0x7FF80000u, 32000);
    // The second observation is left out, so its value 99 has to read as NA through this sample.
    layer->sample.included = {1, 0, 1};
    const double values[] = {1, 99, 3};
    layer->AddSeries(values);
    source.AddLayer(0x20, 0xFFF00001u, 32000);
    source.GetAttributes()->userSetMask = {0x06, 0x01};
    source.AddText("text", 0, 0);

    Graph copy(nullptr);
    copy.CopyFrom(source);
    ASSERT_EQ(copy.LayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy.GetLayer(i), source.GetLayer(i));
        // Each cloned layer must point back to the copy; a pointer to the source would dangle once
        // the source is gone.
        EXPECT_EQ(copy.GetLayer(i)->graph, &copy);
        EXPECT_EQ(copy.GetAttributes()->Pair(i).type, source.GetAttributes()->Pair(i).type);
        EXPECT_EQ(copy.GetAttributes()->Pair(i).flags, source.GetAttributes()->Pair(i).flags);
    }
    EXPECT_EQ(copy.GetUserSetMask(), 0u);
    EXPECT_EQ(copy.GetChildCount(), source.GetChildCount());
    EXPECT_NE(copy.GetChild(kFixedChildCount), source.GetChild(kFixedChildCount));
    // The cloned series reads through the copy's own sample.
    source.GetLayer(0)->sample.included = {1, 1, 1};
    // All observations of the source are included by now, so a series still tied to the source's
    // sample would give 99 here instead of NA.
    EXPECT_TRUE(IsNA(copy.GetLayer(0)->series[0]->GetValue(1)));
    EXPECT_NEAR(copy.GetLayer(0)->series[0]->GetValue(2), 3, 1e-12);
}

TEST(GraphBuildingTest, ResetKeepsTheSizeFactor) {
    Graph graph(nullptr);
    graph.sizeFactor = 0.75;
    graph.columns = 3;
    graph.horizontalSpacing = 20;
    graph.verticalSpacing = 30;
    graph.AddLayer(0x10, 0, 0);
    graph.Reset();
    // The size factor is the one value set above that Reset leaves alone; the columns and spacings
    // return to -1 and the layer is removed.
    EXPECT_EQ(graph.sizeFactor, 0.75);
    EXPECT_EQ(graph.columns, -1);
    EXPECT_EQ(graph.horizontalSpacing, -1);
    EXPECT_EQ(graph.verticalSpacing, -1);
    EXPECT_EQ(graph.LayerCount(), 0);
}

TEST(GraphBuildingTest, CreatingCopyingAndDestroyingLeavesNothing) {
    // Run under AddressSanitizer, a leak on any of these paths fails the run.
    for (int i = 0; i < 100000; ++i) {
        Graph source(nullptr);
        GraphLayer* layer = source.AddLayer(0x10, 0, 0);
        layer->sample.included.assign(2, 1);
        const double values[] = {1, 2};
        layer->AddSeries(values);
        source.AddText("t", 0, 0);
        // Cloned without a parent, the graph has no other owner, so the unique_ptr has to delete
        // it. Declared after source, it is destroyed first in each round.
        std::unique_ptr<GraphObject> clone(source.CloneInto(nullptr));
        ASSERT_NE(clone, nullptr);
    }
}

}  // namespace
