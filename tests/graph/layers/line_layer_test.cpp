// Line, dot and spike drawing on an SVG picture: runs, breaks, isolated points and spikes.
#include "graph/layers/line_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "data/samples/vsample.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/symbol_painter.h"
#include "graph/device/colour_conversion.h"
#include "graph/graph.h"
#include "support/fixed_metrics_text_engine.h"
#include "type_drawing.h"

namespace {

// The picture of a graph whose layers are in place, drawn at 96 dpi with
// its axes' ticks and labels off.
std::string SvgWithoutAxes(Graph* graph) {
    for (GraphAxisAttributes& axis : graph->GetAttributes()->axes) {
        axis.tickMarks = 3;
        axis.flags |= 0x01;
    }
    graph->GetAttributes()->labelInterval = 20;
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateSvg(384, 288, 96));
    graph->Draw();
    platform::DeviceContext* dc = graph->GetDevice()->GetDC();
    dc->Finish();
    return dc->Svg();
}

// The picture of a one-series graph of `values` drawn at 96 dpi; only the
// series is looked at.
std::string DrawSvg(Graph* graph, const std::vector<double>& values, uint32_t type) {
    std::vector<const double*> columns{values.data()};
    graph->AddDataLayers(type, 0, columns, static_cast<int32_t>(values.size()), nullptr);
    graph->PrepareLayers();
    graph->GetElement(0)->color = 0x0000FF;
    return SvgWithoutAxes(graph);
}

// The drawn elements in the series colour (red), in order.
std::vector<std::string> RedElements(const std::string& svg) {
    std::vector<std::string> found;
    const std::regex element(R"(<(path|circle|ellipse|rect)[^>]*>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        if (text.find("rgb(100%,0%,0%)") != std::string::npos)
            found.push_back(text);
    }
    return found;
}

TEST(LineLayer, ColourTellsLinesApartUnlessPatternsAreAskedFor) {
    // Series 1 asks for dash pattern 2. In colour it is drawn solid in its
    // colour, dashed with the patterns option; without colour in black
    // dashes, or solid in its grey with the solid-lines option.
    using namespace type_drawing;
    struct Case {
        int colour, solidLines, patterns;
        uint32_t drawn;
        bool dashed;
    } cases[] = {
        {1, 0, 0, kGreen, false},
        {1, 0, 1, kGreen, true},
        {0, 1, 0, ColorToGray(kGreen), false},
    };
    const std::vector<std::vector<double>> columns{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerLine, columns, [&](Graph* g, GraphLayer*) {
            GrAttributes* attributes = g->GetAttributes();
            if (!c.colour) attributes->attributeFlags &= static_cast<uint16_t>(~0x10u);
            attributes->solidLines = static_cast<uint8_t>(c.solidLines);
            attributes->patterns = static_cast<uint8_t>(c.patterns);
            g->GetElement(1)->linePattern = 2;
        });
        const std::vector<int> drawn = ColumnsWith(&graph, c.drawn);
        ASSERT_GT(drawn.size(), 100u) << c.colour << c.solidLines << c.patterns;
        const bool gaps = drawn.back() - drawn.front() + 1 > static_cast<int>(drawn.size());
        EXPECT_EQ(gaps, c.dashed) << c.colour << c.solidLines << c.patterns;
    }
    // Without colour and options the dashes are black: nothing is green.
    Graph plain(nullptr);
    DrawLayer(&plain, kLayerLine, columns, [](Graph* g, GraphLayer*) {
        g->GetAttributes()->attributeFlags &= static_cast<uint16_t>(~0x10u);
    });
    EXPECT_TRUE(ColumnsWith(&plain, kGreen).empty());
}

TEST(LineLayer, NAsBreakTheLineAndAnIsolatedPointIsADot) {
    // Runs: 0-3, then 5 alone, then 7-9.
    const std::vector<double> values{1, 2, 3, 2, NA, 4, NA, 1, 2, 3};
    Graph graph(nullptr);
    const std::string svg = DrawSvg(&graph, values, kLayerLine);
    const std::vector<std::string> red = RedElements(svg);
    ASSERT_EQ(red.size(), 3u) << svg;
    // Two polylines and, between them, the filled dot of the lone point.
    EXPECT_NE(red[0].find("stroke"), std::string::npos);
    EXPECT_NE(red[2].find("stroke"), std::string::npos);
    EXPECT_NE(red[1].find("fill"), std::string::npos);
}

TEST(LineLayer, ConnectBridgesMissingValues) {
    const std::vector<double> values{1, 2, 3, 2, NA, 4, NA, 1, 2, 3};
    Graph graph(nullptr);
    graph.GetAttributes()->connectMode = 0x02;
    const std::vector<std::string> red = RedElements(DrawSvg(&graph, values, kLayerLine));
    ASSERT_EQ(red.size(), 1u);
}

TEST(LineLayer, OffScaleMarkerOfNAAndNonPositiveOnLogAxis) {
    const std::vector<double> values{1, 10, 100};
    Graph graph(nullptr);
    graph.GetAttributes()->axes[0].scale = 2;
    DrawSvg(&graph, values, kLayerLine);
    const AxisScaleState* scale = GetAxisScale(&graph, 0);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->isLog, 1);
    EXPECT_EQ(scale->ValueToCoord(NA), OffScaleCoord);
    EXPECT_EQ(scale->ValueToCoord(0), OffScaleCoord);
    EXPECT_EQ(scale->ValueToCoord(-3), OffScaleCoord);
    EXPECT_LT(scale->ValueToCoord(100), scale->ValueToCoord(1));
}

// The end points (the larger y) of the red straight segments of a picture.
std::vector<double> SegmentEnds(const std::string& svg) {
    std::vector<double> ends;
    const std::regex segment(R"(M [0-9.]+ ([0-9.]+) L [0-9.]+ ([0-9.]+) ")");
    for (const std::string& path : RedElements(svg))
        for (auto it = std::sregex_iterator(path.begin(), path.end(), segment); it != std::sregex_iterator(); ++it)
            ends.push_back(std::max(std::stod((*it)[1]), std::stod((*it)[2])));
    return ends;
}

TEST(LineLayer, SpikesOnALogAxisStartAtThePlotEdge) {
    const std::vector<double> values{2, 10, 100};
    Graph graph(nullptr);
    graph.GetAttributes()->axes[0].scale = 2;
    const std::string svg = DrawSvg(&graph, values, kLayerSpike);
    const std::vector<std::string> red = RedElements(svg);
    ASSERT_FALSE(red.empty()) << svg;
    // Every spike ends at the same low point, the plot's edge (a log axis has no zero).
    const std::vector<double> ends = SegmentEnds(svg);
    ASSERT_EQ(ends.size(), 3u) << svg;
    EXPECT_DOUBLE_EQ(ends[0], ends[1]);
    EXPECT_DOUBLE_EQ(ends[1], ends[2]);
}

TEST(LineLayer, ASpikeLayerMixedWithLinesDrawsItsSecondSeriesAsALine) {
    // The actual correlogram as spikes (blue), the model's as a line (red).
    const std::vector<double> actual{0.4, 0.33, 0.21, 0.25}, model{0.41, 0.30, 0.22, 0.16};
    Graph graph(nullptr);
    std::vector<const double*> columns{actual.data(), model.data()};
    graph.AddDataLayers(kLayerSpike | kLayerMixedWithLines, 0, columns, 4, nullptr);
    graph.PrepareLayers();
    graph.GetElement(0)->color = 0xFF0000;
    graph.GetElement(1)->color = 0x0000FF;
    const std::string svg = SvgWithoutAxes(&graph);
    // One polyline through the four model values.
    const std::vector<std::string> red = RedElements(svg);
    ASSERT_EQ(red.size(), 1u) << svg;
    const std::regex point(R"([ML] ?-?[0-9.]+[ ,]-?[0-9.]+)");
    const auto points = std::distance(std::sregex_iterator(red[0].begin(), red[0].end(), point), std::sregex_iterator());
    EXPECT_EQ(points, 4) << red[0];
}

TEST(LineLayer, ASpikeAtItsBaselineDrawsOnlyItsSymbol) {
    const std::vector<double> values{0, 1, 2};
    Graph plain(nullptr);
    EXPECT_EQ(SegmentEnds(DrawSvg(&plain, values, kLayerSpike)).size(), 2u);
    Graph withSymbols(nullptr);
    std::vector<const double*> columns{values.data()};
    withSymbols.AddDataLayers(kLayerSpike, 0, columns, 3, nullptr);
    withSymbols.PrepareLayers();
    withSymbols.GetElement(0)->symbol = kSymbolFilledCircle;
    withSymbols.GetElement(0)->color = 0x0000FF;
    const std::string svg = SvgWithoutAxes(&withSymbols);
    EXPECT_EQ(SegmentEnds(svg).size(), 2u);
    int symbols = 0;
    for (const std::string& element : RedElements(svg))
        if (element.find(" C ") != std::string::npos && element.find("stroke:rgb(100%,0%,0%)") != std::string::npos) ++symbols;
    EXPECT_EQ(symbols, 3) << svg;
}


// With segment lines the last point before an excluded run and the first
// after it share one position, marked by a grey divider.
TEST(LineLayer, SegmentLinesMeetAtAGreyDivider) {
    const std::vector<double> values{1, 2, 3, 9, 9, 3, 2, 1};
    GraphSampleMask mask;
    mask.included = {1, 1, 1, 0, 0, 1, 1, 1};
    Graph graph(nullptr);
    graph.GetAttributes()->connectMode = 0x04;
    std::vector<const double*> columns{values.data()};
    graph.AddDataLayers(kLayerLine, 0, columns, 8, &mask);
    graph.PrepareLayers();
    for (GraphAxisAttributes& axis : graph.GetAttributes()->axes) {
        axis.tickMarks = 3;
        axis.flags |= 0x01;
    }
    graph.GetAttributes()->labelInterval = 20;
    graph.GetElement(0)->color = 0x0000FF;
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateSvg(384, 288, 96));
    graph.Draw();
    graph.GetDevice()->GetDC()->Finish();
    const std::string svg = graph.GetDevice()->GetDC()->Svg();
    const std::regex number(R"(M ([0-9.]+) [0-9.]+ L ([0-9.]+) [0-9.]+ L ([0-9.]+) [0-9.]+ ")");
    std::vector<std::pair<double, double>> runs;  // first and last x of each run
    for (const std::string& path : RedElements(svg)) {
        std::smatch m;
        if (std::regex_search(path, m, number)) runs.push_back({std::stod(m[1]), std::stod(m[3])});
    }
    ASSERT_EQ(runs.size(), 2u) << svg;
    EXPECT_DOUBLE_EQ(runs[0].second, runs[1].first);
    int dividers = 0;
    const std::regex grey(R"(<path[^>]*stroke:rgb\(50\.196078%,50\.196078%,50\.196078%\)[^>]*>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), grey); it != std::sregex_iterator(); ++it) ++dividers;
    EXPECT_EQ(dividers, 1) << svg;
}

// Observation-label symbols write each valid point's label at the point,
// for lines and spikes alike, in the series' colour; NAs write nothing.
TEST(LineLayer, ObservationLabelSymbolsWriteTheLabels) {
    const std::vector<double> values{1, 3, NA, 2, 4};
    for (const uint32_t type : {kLayerLine, kLayerSpike}) {
        // The engine outlives the graph's device, which uses it.
        FixedMetricsTextEngine engine;
        Graph graph(nullptr);
        std::vector<const double*> columns{values.data()};
        graph.AddDataLayers(type, 0, columns, 5, nullptr);
        graph.PrepareLayers();
        for (GraphAxisAttributes& axis : graph.GetAttributes()->axes) {
            axis.tickMarks = 3;
            axis.flags |= 0x01;
        }
        graph.GetAttributes()->labelInterval = 20;
        graph.GetElement(0)->symbol = kSymbolObsLabel;
        auto dc = platform::DeviceContext::CreateSvg(384, 288, 96);
        dc->SetTextEngine(&engine);
        graph.GetDevice()->AttachOwned(std::move(dc));
        graph.Draw();
        std::vector<std::string> labels;
        std::vector<int> xs;
        for (const FixedMetricsTextEngine::Drawn& drawn : engine.drawn)
            if (drawn.text.size() == 1 && drawn.text[0] >= '1' && drawn.text[0] <= '5') {
                labels.push_back(drawn.text);
                xs.push_back(drawn.x);
            }
        EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "4", "5"})) << "type " << type;
        // Each label is centred on its own observation, left to right.
        for (size_t k = 1; k < xs.size(); ++k) EXPECT_LT(xs[k - 1], xs[k]);
        graph.GetDevice()->GetDC()->Finish();
    }
}

// The x coordinates of the points of a straight-segment path.
std::vector<double> PathXs(const std::string& path) {
    std::vector<double> xs;
    const std::regex point(R"([ML] ([0-9.]+) [0-9.]+)");
    for (auto it = std::sregex_iterator(path.begin(), path.end(), point); it != std::sregex_iterator(); ++it)
        xs.push_back(std::stod((*it)[1]));
    return xs;
}

// Annual values on a quarterly graph stand near the middle of their four
// quarters: between the second and the third quarter of each year.
TEST(LineLayer, DatedLinesStandAtTheirOwnDates) {
    const std::vector<double> quarters{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> years{2, 6};
    Graph graph(nullptr);
    GraphLayer* axisLayer = graph.AddDataLayers(kLayerLine, 0, {quarters.data()}, 8, nullptr);
    vsample quarterly;
    quarterly.InitCalendar(kFrequencyQuarterly, "2000Q1", 0);
    quarterly.SetObsCount(8);
    axisLayer->dateRange = std::make_shared<vsample>(quarterly);
    axisLayer->frequency = quarterly.frequency;
    GraphLayer* dated = graph.AddDataLayers(0x2000010, 0, {years.data()}, 2, nullptr);
    vsample annual;
    annual.InitCalendar(kFrequencyAnnual, "2000", 0);
    annual.SetObsCount(2);
    dated->dateRange = std::make_shared<vsample>(annual);
    dated->frequency = annual.frequency;
    graph.PrepareLayers();
    graph.GetElement(0)->color = 0x0000FF;
    graph.GetElement(1)->color = 0xFF0000;
    const std::string svg = SvgWithoutAxes(&graph);
    std::vector<double> red, blue;
    const std::regex element(R"(<path[^>]*>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        if (text.find("stroke:rgb(100%,0%,0%)") != std::string::npos) red = PathXs(text);
        if (text.find("stroke:rgb(0%,0%,100%)") != std::string::npos) blue = PathXs(text);
    }
    ASSERT_EQ(red.size(), 8u) << svg;
    // The annual line (dashed, as a second element is) runs from year to year.
    ASSERT_GE(blue.size(), 2u) << svg;
    EXPECT_NEAR(blue.front(), (red[1] + red[2]) / 2, 1);
    EXPECT_NEAR(blue.back(), (red[5] + red[6]) / 2, 1);
}

TEST(LineLayer, StackedLinesAndDotsStandOnTheSumOfTheEarlierSeries) {
    // Flat series 100, 1 and 2 (the middle one missing in the last case):
    // stacked, each is drawn at its running sum (a missing series adds
    // nothing), and the value axis covers the sums without reaching down to
    // zero, as the stack of bars does.
    using namespace type_drawing;
    struct Case {
        const char* what;
        uint32_t type;
        double middle;             // the second series' values
        double red, green, blue;  // where the three series stand
        bool stacked;
    } cases[] = {
        {"lines", kLayerLine, 1, 100, 1, 2, false},
        {"stacked lines", kLayerLine | kLayerStacked, 1, 100, 101, 103, true},
        {"stacked dots", kLayerDot | kLayerStacked, 1, 100, 101, 103, true},
        {"stacked lines, a missing middle series", kLayerLine | kLayerStacked, NA, 100, NA, 102, true},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, c.type, {{100, 100, 100}, {c.middle, c.middle, c.middle}, {2, 2, 2}});
        const int x = graph.frameRect.left + (graph.frameRect.right - graph.frameRect.left) / 2;
        const auto middleRow = [&](uint32_t colour) {
            const auto rows = RowExtent(&graph, x, colour);
            return rows.first < 0 ? -1 : (rows.first + rows.second) / 2;
        };
        const AxisScaleState* scale = GetAxisScale(&graph, 0);
        EXPECT_NEAR(middleRow(kRed), scale->ValueToCoord(c.red), 1) << c.what;
        if (IsNA(c.green)) {
            EXPECT_EQ(middleRow(kGreen), -1) << c.what;
        } else {
            EXPECT_NEAR(middleRow(kGreen), scale->ValueToCoord(c.green), 1) << c.what;
        }
        EXPECT_NEAR(middleRow(kBlue), scale->ValueToCoord(c.blue), 1) << c.what;
        EXPECT_GE(scale->high, c.blue) << c.what;
        if (c.stacked) {
            EXPECT_GT(scale->low, 50) << c.what;
        }
    }
}

}  // namespace
