// High-low, error-bar, XY, XY-bar and pie drawing on the 96-dpi image: ticks, stubs, shared bin edges, step modes and pie grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/numbers/na.h"
#include "graph/layers/high_low_layer.h"
#include "graph/layers/pie_layer.h"
#include "type_drawing.h"

namespace {

using namespace type_drawing;

int32_t Coord(Graph* graph, int axis, double value) { return GetAxisScale(graph, axis)->ValueToCoord(value); }

TEST(HighLowLayer, TickLengthIsAtMostHalfTheBarAndSevenLineWidths) {
    struct Case {
        double width;
        int base;
        bool errorBars;
        int pen;
        int length;
    } cases[] = {{20, 1, false, 1, 7}, {6, 1, false, 1, 3}, {20, 2, false, 1, 10}, {20, 1, true, 2, 8}, {3, 1, true, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(HighLowTickLength(c.width, c.base, c.errorBars, c.pen), c.length) << c.width << " " << c.base;
}

TEST(HighLowLayer, EqualEndsDrawOnlyTheTicksAndAOneEndedBarAStub) {
    // Observation 1: high = low = open = close; observation 2: only the low.
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerHighLow, {{8, 5, NA}, {2, 5, 3}, {6, 5, NA}, {4, 5, NA}});
    const int32_t five = Coord(&graph, 0, 5);
    const auto runs = ColumnRuns(&graph, kRed);
    ASSERT_EQ(runs.size(), 3u);
    // The open and close ticks of the second observation, and no vertical line.
    const int x = (runs[1].first + runs[1].second) / 2;
    EXPECT_GT(runs[1].second - runs[1].first, 2);
    for (int column = runs[1].first; column <= runs[1].second; ++column)
        EXPECT_EQ(RowExtent(&graph, column, kRed), std::make_pair(five, five)) << column - x;
    // The low alone: a stub rising from it, shorter than the slot.
    const int32_t three = Coord(&graph, 0, 3);
    EXPECT_EQ(runs[2].first, runs[2].second);
    const auto stub = RowExtent(&graph, runs[2].first, kRed);
    EXPECT_EQ(stub.second, three);
    EXPECT_LT(stub.first, three);
    EXPECT_GT(stub.first, Coord(&graph, 0, 5));
}

TEST(HighLowLayer, ErrorBarsSitAtTheCentresOfTheBarSlots) {
    Graph bars(nullptr), errors(nullptr);
    DrawLayer(&bars, kLayerBar, {{6, 7, 8}});
    DrawLayer(&errors, kLayerErrorBar, {{6, 7, 8}, {3, 4, 5}});
    const auto barRuns = ColumnRuns(&bars, kRed);
    ASSERT_EQ(barRuns.size(), 3u);
    for (const auto& run : barRuns) {
        const int centre = (run.first + run.second) / 2;
        // The error bar's vertical line is within a pixel of the bar's centre.
        bool found = false;
        for (int x = centre - 1; x <= centre + 1; ++x)
            if (RowExtent(&errors, x, kRed).first >= 0 && RowExtent(&errors, x, kRed).second - RowExtent(&errors, x, kRed).first > 10)
                found = true;
        EXPECT_TRUE(found) << centre;
    }
}

TEST(XYBarLayer, BinsSharingABoundaryShareAPixelEdge) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerXYBar, {{0, 1, 5}, {1, 3, 6}, {2, 4, 1}});
    const auto runs = ColumnRuns(&graph, kRed);
    // The first two bins meet at x = 1 without a gap; the third (after a gap at 3..5) stands alone.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, Coord(&graph, 2, 0));
    EXPECT_EQ(runs[0].second, Coord(&graph, 2, 3));
    const int32_t edge = Coord(&graph, 2, 1);
    EXPECT_EQ(RowExtent(&graph, edge - 1, kRed).first, Coord(&graph, 0, 2));
    EXPECT_EQ(RowExtent(&graph, edge + 1, kRed).first, Coord(&graph, 0, 4));
}

TEST(XYLayer, StepModesTurnHorizontallyFirstOrVerticallyFirst) {
    for (int mode : {0, 1, 2, 3}) {
        Graph graph(nullptr);
        DrawLayer(&graph, 0x10001 | 0x4000, {{1, 2, 3}, {1, 3, 2}}, [&](Graph* g, GraphLayer*) {
            g->GetAttributes()->GetElement(1, 1)->kind = static_cast<uint8_t>(mode);
        });
        // From (1, 1) to (2, 3): the corner is (2, 1) in modes 0 and 1, (1, 3) in modes 2 and 3.
        const int32_t x1 = Coord(&graph, 2, 1), x2 = Coord(&graph, 2, 2), y1 = Coord(&graph, 0, 1), y3 = Coord(&graph, 0, 3);
        const bool horizontalFirst = mode <= 1;
        EXPECT_EQ(Pixel(&graph, (x1 + x2) / 2, y1) == kGreen, horizontalFirst) << mode;
        EXPECT_EQ(Pixel(&graph, (x1 + x2) / 2, y3) == kGreen, !horizontalFirst) << mode;
    }
}

TEST(XYLayer, AllSeriesOnVerticalAxesDrawNothingAndMissingPointsBreak) {
    Graph graph(nullptr);
    DrawLayer(&graph, 0x20001, {{1, 2, NA, 4}, {1, 3, 2, NA}}, [](Graph* g, GraphLayer*) {
        g->GetAttributes()->GetElement(0, 1)->requestedAxis = 0;
    });
    EXPECT_TRUE(ColumnsWith(&graph, kGreen).empty());
}

TEST(XYLayer, LabelSymbolsWriteTheObservationLabels) {
    // The first point's mark: the box of reddish pixels around it (width, height).
    const auto firstMark = [](int symbol) {
        Graph graph(nullptr);
        DrawLayer(&graph, 0x20001, {{1, 2, 3}, {3, 1, 2}}, [&](Graph* g, GraphLayer*) {
            GraphElementStyle* style = g->GetAttributes()->GetElement(1, 1);
            style->color = kRed;
            style->symbol = static_cast<uint8_t>(symbol);
        });
        const int cx = GetAxisScale(&graph, 2)->ValueToCoord(1), cy = GetAxisScale(&graph, 0)->ValueToCoord(3);
        int left = 9999, right = -1, top = 9999, bottom = -1;
        for (int x = cx - 15; x <= cx + 15; ++x)
            for (int y = cy - 15; y <= cy + 15; ++y) {
                const uint32_t p = Pixel(&graph, x, y);
                if ((p & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0xA0 && ((p >> 16) & 0xFF) < 0xA0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        return std::make_pair(right - left + 1, bottom - top + 1);
    };
    // The label "1" stands taller than it is wide; a circle is as wide as it is tall.
    const auto label = firstMark(12), circle = firstMark(0);
    EXPECT_GT(label.second, label.first + 1);
    EXPECT_LE(std::abs(circle.second - circle.first), 1);
}

TEST(PieLayer, GridsOfNineAndSevenPies) {
    const PieGrid nine = ComputePieGrid(9, 300, 300, 0, 0, false);
    EXPECT_EQ(nine.rows, 3);
    EXPECT_EQ(nine.columns, 3);
    EXPECT_EQ(nine.lastRowShift, 0);
    const PieGrid seven = ComputePieGrid(7, 600, 300, 0, 0, false);
    EXPECT_EQ(seven.rows, 2);
    EXPECT_EQ(seven.columns, 4);
    // The last row of three is centred: shifted by half a cell.
    EXPECT_EQ(seven.lastRowShift, (2 * seven.radius + seven.horizontalGap) / 2);
    const PieGrid one = ComputePieGrid(1, 400, 300, 0, 0, false);
    EXPECT_EQ(one.radius, 150);
}

TEST(PieLayer, ZeroNegativeAndMissingSlicesAreLeftOut) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerPie, {{NA}, {0}, {-1}, {2}});
    EXPECT_TRUE(ColumnsWith(&graph, kRed).empty());
    EXPECT_TRUE(ColumnsWith(&graph, kGreen).empty());
    EXPECT_TRUE(ColumnsWith(&graph, kBlue).empty());
    // The one positive slice is the whole pie.
    const auto grey = ColumnRuns(&graph, 0x808080);
    ASSERT_EQ(grey.size(), 1u);
    const int middle = (grey[0].first + grey[0].second) / 2;
    const auto rows = RowExtent(&graph, middle, 0x808080);
    EXPECT_GT(rows.second - rows.first, grey[0].second - grey[0].first - 4);
}

}  // namespace
