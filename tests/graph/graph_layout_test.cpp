// Layout of graphs: frames of root graphs, size factors, frame codes, pies and the common frequency.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/graph.h"

namespace {

TEST(GraphLayoutTest, ARootGraphOfFourByThreeInches) {
    Graph graph(nullptr);
    auto measuring = platform::DeviceContext::CreateMeasuring(96);
    graph.GetDevice()->AttachDC(measuring.get());
    graph.GetDevice()->frameRect = Rect{0, 0, 0, 0};  // nothing to fit into: the base scale stays
    graph.Measure();
    graph.GetDevice()->DetachDC();
    const double s = graph.horizontalScale;
    // 200 / 9360 snapped to the 10-point label font: floor(1000 s) / 1000.
    EXPECT_DOUBLE_EQ(s, 0.021);
    EXPECT_EQ(graph.width, 28800);
    EXPECT_EQ(graph.height, 21600);
    // The frame is 28800 s by 21600 s from the graph's position, which the
    // outer margin has moved in from the origin.
    EXPECT_EQ(graph.frameRect.left, std::lround(graph.x * s));
    EXPECT_EQ(graph.frameRect.top, std::lround(graph.y * s));
    EXPECT_NEAR(graph.frameRect.right - graph.frameRect.left, 28800 * s, 1);
    EXPECT_NEAR(graph.frameRect.bottom - graph.frameRect.top, 21600 * s, 1);

    int32_t left, top, right, bottom;
    graph.GetExtent(&left, &top, &right, &bottom, 0, 1);
    const int32_t margin = graph.x;
    EXPECT_GE(margin, 50);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 28800 + 2 * margin);
    EXPECT_EQ(bottom, 21600 + 2 * margin);
    // On a window: 0.04 of a tenth of 3 x (w + h) + 2 x (right + bottom).
    EXPECT_EQ(margin, static_cast<int32_t>(0.04 * ((3 * (28800 + 21600) + 2 * (28800 + 21600)) / 10)));
    graph.tightMargins = 1;
    graph.GetExtent(&left, &top, &right, &bottom, 0, 1);
    EXPECT_EQ(graph.x, (3 * (28800 + 21600) + 2 * (28800 + 21600)) / 10 / 4 + 50);
}

TEST(GraphLayoutTest, SizeFactorByLeafCount) {
    struct Case {
        int leaves;
        double want;
    } cases[] = {{1, 1.0}, {2, 0.8}, {3, 0.75}, {16, 0.7}, {100, 0.5}};
    for (const Case& c : cases) {
        Graph root(0, 0x10, nullptr);
        Graph* first = nullptr;
        for (int i = 0; i < c.leaves; ++i) {
            auto* leaf = new Graph(&root);
            root.AddChild(leaf);
            if (!first) first = leaf;
        }
        EXPECT_DOUBLE_EQ(first->GetSizeFactor(), c.want) << c.leaves;
    }
    // Without the root's auto-size bit members keep their size.
    Graph root(0, 0x10, nullptr);
    root.GetAttributes()->attributeFlags &= static_cast<uint16_t>(~0x0004);
    for (int i = 0; i < 4; ++i) root.AddChild(new Graph(&root));
    EXPECT_DOUBLE_EQ(GraphObject::CastToGraph(root.GetChild(0))->GetSizeFactor(), 1.0);
}

TEST(GraphLayoutTest, PiesFormAGridOfTheirObservations) {
    struct Case {
        int observations;
        double widthOverHeight;
    } cases[] = {{9, 1.0}, {7, 2.0}, {4, 1.0}};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        GraphLayer* layer = graph.AddLayer(0x3, 0, 0);
        layer->sample.included.assign(static_cast<size_t>(c.observations), 1);
        EXPECT_NEAR(graph.GetWidthInches() / graph.GetHeightInches(), c.widthOverHeight, 1e-12) << c.observations;
    }
}

TEST(GraphLayoutTest, FrameCodes) {
    for (int code = 1; code <= 16; ++code) {
        bool left, top, right, bottom;
        FrameCodeToSides(code, &left, &top, &right, &bottom);
        EXPECT_EQ(FrameSidesToCode(left, top, right, bottom), code);
    }
    // Code 0 on a line graph with only the left axis in use: left and bottom.
    Graph graph(nullptr);
    graph.GetAttributes()->frameCode = 0;
    graph.GetAttributes()->axes[0].useCount = 1;
    EXPECT_TRUE(graph.GetFrameSide(0));
    EXPECT_TRUE(graph.GetFrameSide(2));
    EXPECT_FALSE(graph.GetFrameSide(1));
    EXPECT_FALSE(graph.GetFrameSide(3));
}

TEST(GraphLayoutTest, LayerFrequenciesCombine) {
    struct Case {
        int a, b, want;
    } cases[] = {
        {3, 2, 5},  // weekly and monthly: daily of seven days
        {2, 3, 5},
        {0, 1, 1},  // annual and quarterly: quarterly
        {7, 0, 7},  // semiannual outranks annual
        {4, 2, 4},
        {3, 3, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(CombineFrequencies(c.a, c.b), c.want) << c.a << " " << c.b;

    Graph graph(nullptr);
    for (int frequency : {3, 2}) {
        GraphLayer* layer = graph.AddLayer(0x10, 0, 32000);
        layer->sample.included.assign(4, 1);
        layer->frequency = frequency;
    }
    graph.ComputeCommonSample();
    EXPECT_EQ(graph.commonFrequency, 5);
}

TEST(GraphLayoutTest, MembersAreNormalisedATenthOfAnInchIn) {
    Graph root(0, 0x10, nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* member = new Graph(&root);
        member->x = 1000 + 5000 * i;
        member->y = -300;
        member->width = 4000;
        member->height = 3000;
        root.AddChild(member);
    }
    EXPECT_EQ(root.NormalizeMemberPositions(), 3000 + 1440);
    EXPECT_EQ(GraphObject::CastToGraph(root.GetChild(0))->x, 720);
    EXPECT_EQ(GraphObject::CastToGraph(root.GetChild(1))->y, 720);
    EXPECT_EQ(root.width, 9000 + 1440);
}

}  // namespace
