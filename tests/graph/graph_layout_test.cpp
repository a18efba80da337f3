// Layout of graphs: frames of root graphs, size factors, frame codes, pies and the common frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/dates/date_calendar.h"
#include "data/samples/vsample.h"
#include "graph/graph.h"
#include "output/spool/print_manager.h"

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

}

// A layer of `count` observations of the frequency from the date (year,
// month, day); an undated layer of `count` for frequency 6.
void AddDatedLayer(Graph* graph, int frequency, int year, int month, int day, int count) {
    GraphLayer* layer = graph->AddLayer(0x10, 0, 32000);
    layer->sample.included.assign(static_cast<size_t>(count), 1);
    layer->frequency = frequency;
    if (frequency == kFrequencyUndated) return;
    int first = 0;
    ASSERT_TRUE(YmdToDay(year, month, day, false, &first));
    const vsample start(frequency, DateValue(first, 0), DateValue(first, 0));
    layer->dateRange = std::make_shared<vsample>(frequency, DateValue(first, 0), start.GetPeriodDate(count - 1, true));
}

int DayOf(int year, int month, int day) {
    int number = 0;
    YmdToDay(year, month, day, false, &number);
    return number;
}

TEST(GraphLayoutTest, TheCommonSampleOfTheLayers) {
    struct Layer {
        int frequency, year, month, day, count;
    };
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        bool display;  // 2000Q1 to 2000Q4 restricts the graph
        int wantFrequency;
        bool owned;
        int wantCount;  // of the common sample; -1 none
        int wantFirstDay, wantLastDay;
    } cases[] = {
        // python3: (date(2000,4,30) - date(2000,1,1)).days + 1 == 121
        {"weekly and monthly: daily of seven days over both",
         {{kFrequencyWeekly, 2000, 1, 3, 4}, {kFrequencyMonthly, 2000, 1, 1, 4}}, false, kFrequencyDaily7, true, 121,
         DayOf(2000, 1, 1), DayOf(2000, 4, 30)},
        {"annual and quarterly: quarterly from 1990 to 1993Q2",
         {{kFrequencyQuarterly, 1992, 1, 1, 6}, {kFrequencyAnnual, 1990, 1, 1, 3}}, false, kFrequencyQuarterly, true, 14,
         DayOf(1990, 1, 1), DayOf(1993, 6, 30)},
        {"one layer: its own range", {{kFrequencyMonthly, 2000, 1, 1, 4}}, false, kFrequencyMonthly, false, 4,
         DayOf(2000, 1, 1), DayOf(2000, 4, 30)},
        {"an undated further layer: not combined",
         {{kFrequencyMonthly, 2000, 1, 1, 4}, {kFrequencyUndated, 0, 0, 0, 9}}, false, kFrequencyMonthly, false, 4,
         DayOf(2000, 1, 1), DayOf(2000, 4, 30)},
        {"the display sample's span at the layer's finer frequency",
         {{kFrequencyMonthly, 2000, 3, 1, 2}}, true, kFrequencyMonthly, true, 12, DayOf(2000, 1, 1),
         DayOf(2000, 12, 31)},
        {"an undated graph has no common range", {{kFrequencyUndated, 0, 0, 0, 5}}, false, kFrequencyUndated, false,
         -1, 0, 0},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        for (const Layer& l : c.layers) AddDatedLayer(&graph, l.frequency, l.year, l.month, l.day, l.count);
        if (c.display)
            graph.SetDisplaySample(std::make_shared<vsample>(kFrequencyQuarterly, DateValue(DayOf(2000, 1, 1), 0),
                                                             DateValue(DayOf(2000, 12, 31), 0)));
        graph.ComputeCommonSample();
        EXPECT_EQ(graph.commonFrequency, c.wantFrequency) << c.what;
        EXPECT_EQ(graph.OwnsCommonSample(), c.owned ? 1 : 0) << c.what;
        const vsample* common = graph.GetCommonSample();
        if (c.wantCount < 0) {
            EXPECT_EQ(common, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(common, nullptr) << c.what;
        EXPECT_EQ(common->frequency, c.wantFrequency) << c.what;
        EXPECT_EQ(common->count, c.wantCount) << c.what;
        EXPECT_EQ(common->GetPeriodStart(0).day, c.wantFirstDay) << c.what;
        EXPECT_EQ(common->GetPeriodDate(common->count - 1, true).day, c.wantLastDay) << c.what;
        if (!c.owned) {
            EXPECT_EQ(common, graph.GetLayer(0)->dateRange.get()) << c.what;
        }
    }
}

TEST(GraphLayoutTest, ThePrintSettingsSizeAPrintedGraph) {
    // A 4 x 3 inch graph on a printed page of 540 x 720 units at 72 per
    // inch: fitted, it is 540 units wide (margins included); the size
    // settings ask for a scale of their own when it is smaller.
    struct Case {
        const char* what;
        int sizeOn, mode;
        const char* percent;
        int alternative;
        double factor;
        int placement;
        double wantScale;  // device units per graph unit; 0 fitted
        int wantTop;       // of the device rectangle; -1 not checked
    } cases[] = {
        {"fit to the page", 1, 4, "100", 0, 1, 1, 0, -1},
        {"its own size", 1, 1, "100", 0, 1, 1, 72.0 / 7200, -1},
        {"half its size", 1, 3, "50", 0, 1, 1, 72.0 / 14400, -1},
        {"three quarters", 1, 0, "100", 0, 1, 1, 72.0 / 9600, -1},
        {"at the top", 1, 1, "100", 0, 1, 0, 72.0 / 7200, 36},
        {"an alternative factor", 0, 4, "100", 1, 0.5, 1, 72.0 / 14400, -1},
    };
    GraphPrintSizing& sizing = ThePrintManager().graphSizing;
    const GraphPrintSizing saved = sizing;
    for (const Case& c : cases) {
        sizing.sizeSettingOn = c.sizeOn;
        sizing.sizeMode = c.mode;
        sizing.percentText = c.percent;
        sizing.alternativeScale = c.alternative;
        sizing.alternativeFactor = c.factor;
        sizing.verticalPlacement = c.placement;
        Graph graph(nullptr);
        auto measuring = platform::DeviceContext::CreateMeasuring(72);
        GraphDevice* device = graph.GetDevice();
        device->AttachDC(measuring.get());
        device->printing = 1;
        device->frameRect = Rect{36, 36, 576, 756};
        graph.Measure();
        device->DetachDC();
        int32_t left, top, right, bottom;
        const int32_t x = graph.x, y = graph.y;
        graph.GetExtent(&left, &top, &right, &bottom, 0, 1);
        graph.x = x;
        graph.y = y;
        if (c.wantScale > 0) {
            EXPECT_DOUBLE_EQ(graph.horizontalScale, c.wantScale) << c.what;
            EXPECT_NEAR(graph.frameRect.right - graph.frameRect.left, 28800 * c.wantScale, 1) << c.what;
            // The page's rectangle is the graph's extent at that scale, to
            // the integer halves it grows or shrinks by on each side.
            EXPECT_NEAR(device->frameRect.right - device->frameRect.left, right * c.wantScale, 2) << c.what;
        } else {
            EXPECT_NEAR(graph.horizontalScale, 540.0 / right, 1e-12) << c.what;
        }
        // Without the size setting the job learns where the graph ended.
        if (!c.sizeOn) {
            EXPECT_EQ(sizing.bottomUsed, device->frameRect.bottom) << c.what;
        }
        if (c.wantTop >= 0) {
            EXPECT_EQ(device->frameRect.top, c.wantTop) << c.what;
        } else {
            EXPECT_NEAR((device->frameRect.top + device->frameRect.bottom) / 2.0, 396, 1) << c.what;
        }
    }
    sizing = saved;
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
