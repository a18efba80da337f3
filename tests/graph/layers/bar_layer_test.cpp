// Bar drawing on the 96-dpi image: baselines on linear, log and inverted axes, stacked columns and value label sizes.
#include "graph/layers/bar_layer.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "type_drawing.h"

namespace {

using namespace type_drawing;

// Draws small bar graphs into an in-memory image with the shared DrawLayer helper and reads the
// picture back by colour: ColumnRuns finds the bars from left to right, RowExtent the first and
// last row of a colour in one column. Expected rows come from Coord, which asks the graph's own
// axis scale, so drawn pixels are compared with the axis mapping and not with fixed numbers. The
// tests therefore draw first and ask for coordinates afterwards; the label width function is
// checked without a graph.
int32_t Coord(Graph* graph, int axis, double value) { return GetAxisScale(graph, axis)->ValueToCoord(value); }

TEST(BarLayer, ABarOfZeroDrawsNothingAndOthersRiseFromZero) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerBar, {{2, 0, 3}});
    // The value 0 leaves no red column, so three observations give two runs: runs[0] is the bar of
    // 2 and runs[1] the bar of 3.
    const auto runs = ColumnRuns(&graph, kRed);
    ASSERT_EQ(runs.size(), 2u);
    // Rows grow downwards, so first is the bar's value end and second its foot on the zero line.
    const auto first = RowExtent(&graph, runs[0].first + 1, kRed);
    EXPECT_EQ(first.first, Coord(&graph, 0, 2));
    EXPECT_EQ(first.second, Coord(&graph, 0, 0));
    const auto third = RowExtent(&graph, runs[1].first + 1, kRed);
    EXPECT_EQ(third.first, Coord(&graph, 0, 3));
    EXPECT_EQ(third.second, Coord(&graph, 0, 0));
}

TEST(BarLayer, AGraphWithoutColourShadesItsBarsByTheirGreyLevels) {
    struct Case {
        const char* what;
        bool colour;
        int level;
        uint32_t fill;
    } cases[] = {
        {"in colour the fill colour", true, 4, kRed},
        {"without colour level 4", false, 4, 0xBFBFBF},  // 255 - 16 x 4
        {"without colour level -2", false, -2, 0xEFEFEF},  // 255 + 8 x -2
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerBar, {{2, 3}}, [&](Graph* g, GraphLayer*) {
            GrAttributes* set = g->GetAttributes();
            set->attributeFlags = static_cast<uint16_t>(c.colour ? set->attributeFlags | 0x0010 : set->attributeFlags & ~0x0010);
            // The level is stored in an unsigned byte, so -2 goes in as 254. The expected 0xEF is
            // 239 = 255 - 16, which comes out only if the byte is read back as signed.
            set->GetElement(0, 0)->fillGray = static_cast<uint8_t>(static_cast<int8_t>(c.level));
        });
        EXPECT_EQ(ColumnRuns(&graph, c.fill).size(), 2u) << c.what;
    }
}

TEST(BarLayer, LogBarsRiseFromTheBottomEdgeAndInvertedOnesHangFromTheTop) {
    struct Case {
        int scale;
        bool invert;
        bool fromTop;
    } cases[] = {{2, false, false}, {0, true, true}, {2, true, true}};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerBar, {{10, 100, 1000}}, [&](Graph* g, GraphLayer*) { g->SetAxisScale(0, c.scale, c.invert); });
        const auto runs = ColumnRuns(&graph, kRed);
        ASSERT_EQ(runs.size(), 3u) << c.scale << c.invert;
        const Rect& plot = graph.frameRect;
        for (size_t b = 0; b < runs.size(); ++b) {
            const auto rows = RowExtent(&graph, (runs[b].first + runs[b].second) / 2, kRed);
            const double value = b == 0 ? 10 : (b == 1 ? 100 : 1000);
            // A hanging bar has its value at the lower end, so first and second swap roles. The
            // end at the plot edge may be one row off, the value end must match exactly.
            if (c.fromTop) {
                EXPECT_LE(rows.first, plot.top + 1) << c.scale;
                EXPECT_EQ(rows.second, Coord(&graph, 0, value)) << c.scale;
            } else {
                EXPECT_GE(rows.second, plot.bottom - 1);
                EXPECT_EQ(rows.first, Coord(&graph, 0, value));
            }
        }
    }
}

TEST(BarLayer, AStackedColumnSkipsAMissingMiddleSeries) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerBar | kLayerStacked, {{1, 2}, {NA, 1}, {2, 1}});
    const auto blue = ColumnRuns(&graph, kBlue);
    ASSERT_EQ(blue.size(), 2u);
    const int x = (blue[0].first + blue[0].second) / 2;
    const auto top = RowExtent(&graph, x, kBlue);
    const auto below = RowExtent(&graph, x, kRed);
    // The third series goes from the first one's end (1) to the sum 3; nothing green there.
    EXPECT_EQ(top.first, Coord(&graph, 0, 3));
    EXPECT_EQ(top.second, Coord(&graph, 0, 1));
    // Both bars reach the row of value 1 and it shows as blue, so red begins one row lower.
    EXPECT_EQ(below.first, Coord(&graph, 0, 1) + 1);
    // RowExtent gives -1 when the colour does not occur in the column.
    EXPECT_EQ(RowExtent(&graph, x, kGreen).first, -1);
    // The axis covers the whole stack of the second observation.
    EXPECT_GE(GetAxisScale(&graph, 0)->high, 4);
}

TEST(BarLayer, LabelCharactersNeverZero) {
    // The same format 4.0 gives 5 characters on plain bars and 4 on a histogram. Formats below one
    // still give 1, because the count serves as a divisor.
    struct Case {
        double format;
        bool histogram;
        int characters;
    } cases[] = {{5.1, false, 5}, {4.0, false, 5}, {4.0, true, 4}, {0.03, false, 1}, {0.03, true, 1}, {0, false, 1}};
    for (const Case& c : cases) EXPECT_EQ(BarLabelCharacters(c.format, c.histogram), c.characters) << c.format;
}

TEST(BarLayer, LabelsOnAnExponentAxisDraw) {
    // Labels asked on an axis whose format is exponent notation: drawing
    // must not divide by a zero character count.
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerBar, {{1e-9, 3e-9, 2e-9}}, [](Graph* g, GraphLayer*) { g->GetAttributes()->SetBarLabelsAbove(1); });
    EXPECT_EQ(ColumnRuns(&graph, kRed).size(), 3u);
}

}  // namespace
