// Area and band drawing on the 96-dpi image: runs at missing values, CONNECT, bands with a line, and column spans.
#include "graph/layers/area_layer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/numbers/na.h"
#include "type_drawing.h"

namespace {

using namespace type_drawing;

// The filled polygons and stroked lines of a colour in an SVG picture.
int Elements(const std::string& svg, const std::string& kind, const std::string& colour) {
    int count = 0;
    const std::regex element(R"(<path[^>]*>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        if (it->str().find(kind + ":" + colour) != std::string::npos) ++count;
    return count;
}

std::string DrawSvg(Graph* graph, uint32_t type, const std::vector<std::vector<double>>& columns, int connect) {
    std::vector<const double*> data;
    for (const auto& column : columns) data.push_back(column.data());
    graph->AddDataLayers(type, 0, data, static_cast<int32_t>(columns.front().size()), nullptr);
    graph->PrepareLayers();
    PlainStyles(graph);
    graph->GetAttributes()->connectMode = static_cast<uint8_t>(connect);
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateSvg(384, 288, 96));
    graph->Draw();
    graph->GetDevice()->GetDC()->Finish();
    return graph->GetDevice()->GetDC()->Svg();
}

TEST(AreaLayer, AMissingValueSplitsTheAreaIntoTwoRunsUnlessConnected) {
    const std::vector<double> values{3, 4, 5, NA, 4, 3, 5};
    Graph split(nullptr);
    DrawLayer(&split, kLayerArea, {values});
    EXPECT_EQ(ColumnRuns(&split, kRed).size(), 2u);
    Graph joined(nullptr);
    DrawLayer(&joined, kLayerArea, {values}, [](Graph* g, GraphLayer*) { g->GetAttributes()->connectMode = 2; });
    EXPECT_EQ(ColumnRuns(&joined, kRed).size(), 1u);
}

TEST(AreaLayer, AnXYAreaRunEndsAtAMissingXUnlessConnected) {
    // Series 0 gives the x positions; the area is series 1's (green).
    struct Case {
        std::vector<double> x, y;
        int connect;
        size_t runs;
    } cases[] = {
        {{1, 2, 3, NA, 5, 6, 7}, {3, 4, 5, 4, 4, 3, 5}, 0, 2},
        {{1, 2, 3, NA, 5, 6, 7}, {3, 4, 5, 4, 4, 3, 5}, 2, 1},
        {{1, 2, 3, 4, 5, 6, 7}, {3, 4, 5, NA, 4, 3, 5}, 0, 2},
        {{1, 2, 3, 4, 5, 6, 7}, {3, 4, 5, 4, 4, 3, 5}, 0, 1},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerXYArea, {c.x, c.y},
                  [&](Graph* g, GraphLayer*) { g->GetAttributes()->connectMode = static_cast<uint8_t>(c.connect); });
        EXPECT_EQ(ColumnRuns(&graph, kGreen).size(), c.runs) << c.connect;
        EXPECT_TRUE(ColumnsWith(&graph, kRed).empty());
    }
}

TEST(AreaLayer, AnAreaRisesFromZeroClampedIntoThePlot) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerArea, {{2, 2, 2, 2}});
    const auto runs = ColumnRuns(&graph, kRed);
    ASSERT_EQ(runs.size(), 1u);
    const auto rows = RowExtent(&graph, (runs[0].first + runs[0].second) / 2, kRed);
    const AxisScaleState* scale = GetAxisScale(&graph, 0);
    EXPECT_EQ(rows.first, scale->ValueToCoord(2));
    // Zero lies below this axis' range: the area starts at the plot's bottom.
    EXPECT_GT(scale->ValueToCoord(0), graph.frameRect.bottom);
    EXPECT_EQ(rows.second, graph.frameRect.bottom);
    Graph across(nullptr);
    DrawLayer(&across, kLayerArea, {{2, 2, -1, -1}});
    const AxisScaleState* spanning = GetAxisScale(&across, 0);
    const auto runs2 = ColumnRuns(&across, kRed);
    ASSERT_EQ(runs2.size(), 1u);
    const auto up = RowExtent(&across, runs2[0].first + 2, kRed);
    EXPECT_EQ(up.first, spanning->ValueToCoord(2));
    EXPECT_EQ(up.second, spanning->ValueToCoord(0));
}

TEST(AreaLayer, ABandOfFiveSeriesDrawsTwoBandsAndOneLine) {
    Graph graph(nullptr);
    const std::string svg =
        DrawSvg(&graph, kLayerBand, {{1, 2, 1}, {3, 4, 3}, {5, 6, 5}, {7, 8, 7}, {2, 3, 2}}, 0);
    // Bands fill with the upper series' colour: green (series 1) and grey (series 3).
    EXPECT_GT(Elements(svg, "fill", "rgb(0%,100%,0%)"), 0);
    EXPECT_GT(Elements(svg, "fill", "rgb(50.196078%,50.196078%,50.196078%)"), 0);
    EXPECT_EQ(Elements(svg, "fill", "rgb(100%,0%,0%)"), 0);
    EXPECT_EQ(Elements(svg, "fill", "rgb(0%,0%,100%)"), 0);
    // The fifth series (yellow) is a line.
    EXPECT_EQ(Elements(svg, "fill", "rgb(100%,100%,0%)"), 0);
    EXPECT_GT(Elements(svg, "stroke", "rgb(100%,100%,0%)"), 0);
}

TEST(AreaLayer, MoreObservationsThanPixelsDrawOneSpanPerColumn) {
    std::vector<double> values(100000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 5 + (i % 7);
    Graph graph(nullptr);
    const std::string svg = DrawSvg(&graph, kLayerArea, {values}, 0);
    // Strips between columns and spans within them: a few per pixel column, never one per observation.
    const int filled = Elements(svg, "fill", "rgb(100%,0%,0%)");
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 2 * 384);
}

}  // namespace
