// Box-plot drawing on the 96-dpi image: R's warpbreaks boxes mapped through the axis, width modes and many boxes.
#include "graph/layers/box_plot_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "type_drawing.h"

namespace {

using namespace type_drawing;

// Builds box statistics from raw columns, hands them to a box-plot layer and checks the drawn
// pixels, the layer's coordinates and its saved record. Tests that look at the picture go through
// DrawBoxes and then find boxes and whiskers by their blue colour, and medians, means and near
// outliers by black. Positions are expected where the graph's axis scale puts the statistics, with
// small tolerances because the layer keeps values in whole steps and pixels are whole numbers. The
// three constant columns hold eighteen values each and are shared between tests.
const std::vector<double> kLow{26, 30, 54, 25, 70, 52, 51, 26, 67, 27, 14, 29, 19, 29, 31, 41, 20, 44};
const std::vector<double> kMedium{18, 21, 29, 17, 12, 18, 35, 30, 36, 42, 26, 19, 16, 39, 28, 21, 39, 29};
const std::vector<double> kHigh{36, 21, 24, 18, 10, 43, 28, 15, 26, 20, 21, 24, 17, 13, 15, 15, 16, 28};

// Sets the boxes before the layers are indexed and prepared, so that the axis range can take them
// in, and the styles after that, just before drawing. The caller does not own the returned layer
// and uses it only while the graph lives. The layer flag 0x800000 lays the boxes horizontally.
BoxPlotLayer* DrawBoxes(Graph* graph, const std::vector<BPStruct>& boxes, int flags, uint32_t layerFlags = 0) {
    auto* layer = static_cast<BoxPlotLayer*>(graph->AddLayer(kLayerBoxPlot, layerFlags, 32000));
    layer->SetBoxStatistics(boxes);
    graph->IndexLayers();
    graph->PrepareLayers();
    PlainStyles(graph);
    // The box labels stay on.
    graph->GetAttributes()->axes[2].flags &= static_cast<uint8_t>(~0x01);
    // Bit 0x01 turns an axis's labels off, so clearing it after PlainStyles leaves the value
    // labels on as well.
    graph->GetAttributes()->axes[0].flags &= static_cast<uint8_t>(~0x01);
    // The byte packs two settings: bits 0 and 1 hold the confidence style, bits 2 and 3 the width
    // mode. It is overwritten whole, so 2 << 2 = 8 means width mode 2 with confidence style 0.
    graph->GetAttributes()->boxPlotBytes[13] = static_cast<uint8_t>(flags);
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
    graph->Draw();
    return layer;
}

TEST(BoxPlotLayer, WarpbreaksBoxesLieWhereTheAxisPutsRsStatistics) {
    std::vector<BPStruct> boxes;
    const std::vector<std::string> tensions{"L", "M", "H"};
    // The raw pointers carry no length, so 18 must match the size of all three vectors.
    BoxPlotSummariesOfColumns(&boxes, {kLow.data(), kMedium.data(), kHigh.data()}, 18, nullptr, BoxStatOptions{}, &tensions);
    Graph graph(nullptr);
    BoxPlotLayer* layer = DrawBoxes(&graph, boxes, 0);
    ASSERT_FALSE(ErrorPending());
    const AxisScaleState* scale = GetAxisScale(&graph, 0);
    ASSERT_NE(scale, nullptr);
    // The axis includes the near outlier 43 of the third box.
    EXPECT_LE(scale->low, 10);
    EXPECT_GE(scale->high, 70);
    // R: quantile(x, c(.25, .75), type = 5) and the adjacent values, by tension.
    struct Expected {
        // With 18 values, type 5 puts the quartiles at ranks 0.25 x 18 + 0.5 = 5 and 14; for L,
        // once sorted, these are 26 and 51. For H they are 15 and 26, so the upper fence is 26 +
        // 1.5 x 11 = 42.5: 43 is an outlier and 36 the adjacent value.
        double q1, q3, lowAdj, highAdj;
    } expected[] = {{26, 51, 14, 70}, {18, 35, 12, 42}, {15, 26, 10, 36}};
    // Each box forms one unbroken run of blue columns, and the runs come in box order, so runs[b]
    // belongs to expected[b].
    const auto runs = ColumnRuns(&graph, kBlue);
    ASSERT_EQ(runs.size(), 3u);
    for (size_t b = 0; b < 3; ++b) {
        const Expected& e = expected[b];
        // Inside the box beside its side: the two quartile edges.
        const auto edges = RowExtent(&graph, runs[b].first + 1, kBlue);
        // Larger values lie higher, at smaller rows, so first pairs with the upper quartile and
        // second with the lower one.
        EXPECT_LE(std::abs(edges.first - scale->ValueToCoord(e.q3)), 1) << b;
        EXPECT_LE(std::abs(edges.second - scale->ValueToCoord(e.q1)), 1) << b;
        // The centre column: the whiskers to the adjacent values.
        const int centre = (runs[b].first + runs[b].second) / 2;
        const auto whiskers = RowExtent(&graph, centre, kBlue);
        EXPECT_LE(std::abs(whiskers.first - scale->ValueToCoord(e.highAdj)), 1) << b;
        EXPECT_LE(std::abs(whiskers.second - scale->ValueToCoord(e.lowAdj)), 1) << b;
    }
    // The medians (R: quantile(x, 0.5, type = 5)) in black across each box,
    // and the notch ends (median +- 1.57 IQR / sqrt(18)) where the axis puts them.
    const double medians[] = {29.5, 27, 20.5};
    // For L the quartile range is 25, so the half width is 1.57 x 25 / sqrt(18) = 9.25, and 29.5
    // gives 38.75 and 20.25.
    const double notches[][2] = {{38.751313720523996, 20.248686279476004},
                                 {33.290893329956319, 20.709106670043681},
                                 {24.570578037030558, 16.429421962969442}};
    for (size_t b = 0; b < 3; ++b) {
        // Black between the quartile edges is the median line (the frame is black too).
        int medianRow = -1;
        // Both edge rows are left out of the scan. If no row is black, medianRow stays -1 and the
        // check below fails.
        for (int y = scale->ValueToCoord(expected[b].q3) + 1; y < scale->ValueToCoord(expected[b].q1); ++y)
            if (Pixel(&graph, runs[b].first + 2, y) == 0) medianRow = y;
        EXPECT_LE(std::abs(medianRow - scale->ValueToCoord(medians[b])), 1) << b;
        int32_t high, low;
        // One call returns both ends of the notch, the upper one first, when asked for the high
        // part.
        layer->GetPairCoords(static_cast<int>(b), kBoxNotchHigh, &high, &low);
        EXPECT_LE(std::abs(high - scale->ValueToCoord(notches[b][0])), 1) << b;
        EXPECT_LE(std::abs(low - scale->ValueToCoord(notches[b][1])), 1) << b;
    }
    // Each box's label is written under it, below the plot.
    for (const auto& run : runs) {
        int ink = 0;
        // The scan starts three rows below the frame so that the black frame line is not counted,
        // and ends at the image height of 288. Any pixel whose low byte is under 0x60 counts, so
        // dark grey edges of letters count too.
        for (int x = run.first - 6; x <= run.second + 6; ++x)
            for (int y = graph.frameRect.bottom + 3; y < 288; ++y) ink += (Pixel(&graph, x, y) & 0xFF) < 0x60;
        EXPECT_GT(ink, 5) << run.first;
    }
    // The near outlier 43 of the third box is a black symbol on its centre column.
    const int centre = (runs[2].first + runs[2].second) / 2;
    const int32_t at = scale->ValueToCoord(43);
    bool marked = false;
    for (int y = at - 3; y <= at + 3; ++y) marked = marked || Pixel(&graph, centre, y) == 0;
    EXPECT_TRUE(marked);
}

TEST(BoxPlotLayer, WidthModesScaleByCountAndItsRoot) {
    // The arguments are mode, full width, this box's count and the largest count. Mode 1 gives 40
    // x 10 / 40 = 10, mode 2 gives 40 x sqrt(10 / 40) = 20, and mode 0 keeps the full 40.
    EXPECT_DOUBLE_EQ(BoxWidth(1, 40, 10, 40), 10);
    EXPECT_DOUBLE_EQ(BoxWidth(2, 40, 10, 40), 20);
    EXPECT_DOUBLE_EQ(BoxWidth(0, 40, 10, 40), 40);
    // Counts far beyond 16 bits, and no counts at all.
    EXPECT_DOUBLE_EQ(BoxWidth(1, 40, 100000, 400000), 10);
    // With a largest count of 0 there is no ratio to take, so the box keeps its full width.
    EXPECT_DOUBLE_EQ(BoxWidth(2, 40, 0, 0), 40);

    std::vector<double> ten(10), forty(40);
    for (int i = 0; i < 40; ++i) forty[static_cast<size_t>(i)] = i % 13;
    for (int i = 0; i < 10; ++i) ten[static_cast<size_t>(i)] = i;
    std::vector<BPStruct> boxes(2);
    ComputeBoxStats(&boxes[0], ten.data(), 10, BoxStatOptions{}, "A");
    ComputeBoxStats(&boxes[1], forty.data(), 40, BoxStatOptions{}, "B");
    for (int mode : {1, 2}) {
        Graph graph(nullptr);
        DrawBoxes(&graph, boxes, mode << 2);
        const auto runs = ColumnRuns(&graph, kBlue);
        ASSERT_EQ(runs.size(), 2u) << mode;
        const double narrow = runs[0].second - runs[0].first, wide = runs[1].second - runs[1].first;
        // Run widths are whole pixels, so the ratios can only come close to 10 / 40 = 0.25 and its
        // root 0.5.
        EXPECT_NEAR(narrow / wide, mode == 1 ? 0.25 : 0.5, 0.05) << mode;
    }
}

TEST(BoxPlotLayer, FortyThousandBoxesDraw) {
    // 40000 is above 32767, the largest signed 16-bit number, so box counts and indexes need a
    // wider type.
    std::vector<BPStruct> boxes(40000);
    std::vector<double> values{1, 2, 3, 4, 5};
    for (size_t i = 0; i < boxes.size(); ++i) {
        values[0] = static_cast<double>(i % 7);
        // The count cycles from 1 to 5, so boxes of a single value are drawn too and the width
        // modes have different counts to scale by.
        ComputeBoxStats(&boxes[i], values.data(), 1 + static_cast<int>(i % 5), BoxStatOptions{}, nullptr);
    }
    for (int mode : {1, 2}) {
        Graph graph(nullptr);
        BoxPlotLayer* layer = DrawBoxes(&graph, boxes, mode << 2);
        EXPECT_EQ(layer->BoxCount(), 40000);
        EXPECT_FALSE(ErrorPending());
    }
}

TEST(BoxPlotLayer, EqualValuesAndWordsOfTheWidthAndConfidenceOptions) {
    const std::vector<double> same{4, 4, 4};
    std::vector<BPStruct> boxes(1);
    ComputeBoxStats(&boxes[0], same.data(), 3, BoxStatOptions{}, "S");
    Graph graph(nullptr);
    BoxPlotLayer* layer = DrawBoxes(&graph, boxes, 1);
    // A zero step quantises everything to 0: every part at one coordinate.
    int32_t a, b;
    layer->GetPairCoords(0, kBoxLowerQuartile, &a, &b);
    EXPECT_EQ(a, b);
    // ToDevice takes the stored, quantised value of the layer, not a value in data units.
    EXPECT_EQ(a, layer->ToDevice(layer->boxes[0].values[kBoxMedian]));

    GrAttributes* attributes = graph.GetAttributes();
    EXPECT_TRUE(SetBoxWidthMode(attributes, "rootn"));
    EXPECT_EQ((attributes->boxPlotBytes[13] >> 2) & 3, 2);
    EXPECT_TRUE(SetBoxConfidenceStyle(attributes, "NOTCH"));
    EXPECT_EQ(attributes->boxPlotBytes[13] & 3, 2);
    // An unknown word is refused: the call returns false, sets the error and leaves the style at
    // 2. The error state is shared by the whole program, so it is cleared here to keep it out of
    // later checks for pending errors.
    EXPECT_FALSE(SetBoxConfidenceStyle(attributes, "WIDE"));
    EXPECT_EQ(ErrorCode(), kErrorInvalidGraphOption);
    ClearError();
    EXPECT_EQ(attributes->boxPlotBytes[13] & 3, 2);
}

TEST(BoxPlotLayer, BoxesSaveAndReloadWithCountsBeyondSixteenBits) {
    std::vector<double> many(70000);
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i % 101);
    // The other values run from 0 to 100 with quartiles near 25 and 75, so 1000 lies far beyond 75
    // + 3 x 50 = 225. It gives the box a far outlier to save and sets the data maximum.
    many[5] = 1000;
    std::vector<BPStruct> boxes;
    BoxPlotSummariesOfColumns(&boxes, {many.data(), kHigh.data()}, 18, nullptr, BoxStatOptions{}, nullptr);
    // The call above takes one count for both columns, so it summarised only 18 values of the
    // first. This replaces that box with one over all 70000, more than the 65535 that 16 bits can
    // hold.
    ComputeBoxStats(&boxes[0], many.data(), 70000, BoxStatOptions{}, "M");
    Graph graph(nullptr);
    auto* layer = static_cast<BoxPlotLayer*>(graph.AddLayer(kLayerBoxPlot, 0, 32000));
    layer->SetBoxStatistics(boxes);
    graph.IndexLayers();
    graph.PrepareLayers();
    const std::string path = ::testing::TempDir() + "box_plot_layer.wf1";
    RecordHeader header;
    {
        // The inner block ends the writing file's life before the same path is opened for reading.
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 1, false));
        // WriteRecord fills in the header, which the cursor below needs to find the record. The
        // last-page mark is set before the page is ended, and Finish comes last.
        graph.WriteRecord(&file, &header);
        file.SetLastPage(true);
        ASSERT_TRUE(file.EndPage() && file.Finish(false));
    }
    workIOFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    diskBuffer cursor(header, &file);
    std::unique_ptr<Graph> loaded(Graph::ConstructFromRecord(nullptr, &cursor));
    ASSERT_FALSE(ErrorPending());
    auto* reloaded = dynamic_cast<BoxPlotLayer*>(loaded->GetLayer(0));
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->BoxCount(), 2);
    EXPECT_EQ(reloaded->boxes[0].count, 70000);
    // The saved numbers are the quantised ones, so they must come back exactly, together with the
    // step that scales them.
    EXPECT_EQ(reloaded->boxes[0].values, layer->boxes[0].values);
    EXPECT_EQ(reloaded->boxes[0].farOutliers, layer->boxes[0].farOutliers);
    EXPECT_EQ(reloaded->boxes[1].nearOutliers, layer->boxes[1].nearOutliers);
    EXPECT_EQ(reloaded->dataMaximum, 1000);
    EXPECT_EQ(reloaded->step, layer->step);

    // A record cut short anywhere is refused, and leaves no boxes.
    const std::vector<unsigned char> whole = reloaded->boxPlotData;
    // LoadBoxData reads from boxPlotData, which each round overwrites with a shorter prefix; that
    // is why whole is a copy. Lengths run from 1 to one byte short of the full record. The error
    // is cleared each round so that the next length must raise its own.
    for (size_t length = 1; length < whole.size(); ++length) {
        reloaded->boxPlotData.assign(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_FALSE(reloaded->LoadBoxData()) << length;
        EXPECT_EQ(ErrorCode(), kErrorFileRead) << length;
        EXPECT_EQ(reloaded->BoxCount(), 0);
        ClearError();
    }
}

// The height in pixels of the black mean symbol of the first box.
int MeanSymbolHeight(int boxCount) {
    // The mean is 10 / 5 = 2 while the median is 0, so the mean symbol stands apart from the
    // median line, which is black as well.
    const std::vector<double> skewed{0, 0, 0, 0, 10};
    std::vector<BPStruct> boxes(static_cast<size_t>(boxCount));
    for (BPStruct& box : boxes) ComputeBoxStats(&box, skewed.data(), 5, BoxStatOptions{}, nullptr);
    Graph graph(nullptr);
    DrawBoxes(&graph, boxes, 0);
    const auto runs = ColumnRuns(&graph, kBlue);
    if (runs.empty()) return -1;
    const int centre = (runs[0].first + runs[0].second) / 2;
    const int32_t mean = GetAxisScale(&graph, 0)->ValueToCoord(2);
    // Both ends start on the mean's row and move outwards while the pixels stay black. The result
    // is 0 if that row is not black and -1 if no box was found, so callers must check for a
    // positive height before comparing.
    int top = mean, bottom = mean;
    while (Pixel(&graph, centre, top - 1) == 0) --top;
    while (Pixel(&graph, centre, bottom + 1) == 0) ++bottom;
    return Pixel(&graph, centre, mean) == 0 ? bottom - top + 1 : 0;
}

TEST(BoxPlotLayer, HorizontalBoxesRunAlongTheBottomAxisWithTheirLabelsOnTheLeft) {
    std::vector<BPStruct> boxes;
    const std::vector<std::string> tensions{"L", "M", "H"};
    BoxPlotSummariesOfColumns(&boxes, {kLow.data(), kMedium.data(), kHigh.data()}, 18, nullptr, BoxStatOptions{}, &tensions);
    Graph graph(nullptr);
    // In a rotated graph the value scale is axis 2 instead of axis 0, and the box centres are rows
    // instead of columns.
    BoxPlotLayer* layer = DrawBoxes(&graph, boxes, 0, 0x800000);
    ASSERT_FALSE(ErrorPending());
    ASSERT_TRUE(graph.IsRotated());
    const AxisScaleState* scale = GetAxisScale(&graph, 2);
    ASSERT_NE(scale, nullptr);
    // R: the adjacent values by tension (boxplot.stats(x)$stats[c(1, 5)]).
    const double lowAdj[] = {14, 12, 10}, highAdj[] = {70, 42, 36};
    const std::vector<int32_t> centres = layer->BoxCentres();
    ASSERT_EQ(centres.size(), 3u);
    const Rect& plot = graph.frameRect;
    for (size_t b = 0; b < 3; ++b) {
        // The whisker row of each box runs from one adjacent value to the other.
        const auto whisker = ColumnExtent(&graph, centres[b], kBlue);
        // Values grow to the right here, so first pairs with the lower adjacent value, the reverse
        // of the upright boxes.
        EXPECT_LE(std::abs(whisker.first - scale->ValueToCoord(lowAdj[b])), 1) << b;
        EXPECT_LE(std::abs(whisker.second - scale->ValueToCoord(highAdj[b])), 1) << b;
        // Its label stands left of the frame at its height.
        int ink = 0;
        // The scan covers 17 rows around the box's centre and stops short of the frame's left
        // line, which is black and would count as ink.
        for (int y = centres[b] - 8; y <= centres[b] + 8; ++y)
            for (int x = 0; x < plot.left - 1; ++x) ink += Pixel(&graph, x, y) == 0 ? 1 : 0;
        EXPECT_GT(ink, 0) << b;
    }
    // Boxes follow each other down the plot in their order.
    EXPECT_LT(centres[0], centres[1]);
    EXPECT_LT(centres[1], centres[2]);
}

TEST(BoxPlotLayer, HiddenOutliersLeaveTheValueRangeAndThePicture) {
    // Tension H: R's boxplot.stats(x)$out is 43, above the upper adjacent value 36.
    std::vector<BPStruct> boxes(1);
    ComputeBoxStats(&boxes[0], kHigh.data(), 18, BoxStatOptions{}, "H");
    ASSERT_EQ(boxes[0].nearOutliers.size(), 1u);
    struct Case {
        bool shown;
        double high;
    } cases[] = {{true, 43}, {false, 36}};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        // The parts are switched before DrawBoxes prepares the layers, so the axis itself is
        // already built with or without the outlier.
        graph.GetAttributes()->SetBoxPlotPartShown(3, c.shown ? 1 : 0);
        graph.GetAttributes()->SetBoxPlotPartShown(4, c.shown ? 1 : 0);
        BoxPlotLayer* layer = DrawBoxes(&graph, boxes, 0);
        // The range starts inside out, so the first value seen replaces both ends.
        double low = 1e300, high = -1e300;
        int allInteger = 1;
        layer->UpdateAxisRange(0, &low, &high, &allInteger);
        // Stored values are rounded to whole steps, so the range may miss the exact 43, 36 or 10
        // by a little.
        EXPECT_NEAR(high, c.high, 2 * layer->step) << c.shown;
        EXPECT_NEAR(low, 10, 2 * layer->step) << c.shown;
        // The near outlier's symbol (black) at the box's centre, or nothing there.
        const int32_t centre = layer->BoxCentres()[0];
        const int32_t at = layer->ToDevice(layer->boxes[0].nearOutliers[0]);
        const Rect& plot = graph.frameRect;
        int ink = 0;
        // With the outlier hidden the axis may end below 43, which puts its row above the plot.
        // Clamping keeps the scan off the black frame lines, and a range left empty gives no ink,
        // as expected.
        for (int y = std::max(at - 2, plot.top + 1); y <= std::min(at + 2, plot.bottom - 1); ++y)
            for (int x = centre - 3; x <= centre + 3; ++x) ink += Pixel(&graph, x, y) == 0 ? 1 : 0;
        EXPECT_EQ(ink > 0, c.shown) << c.shown;
    }
}

TEST(BoxPlotLayer, MoreThanTenBoxesShrinkTheMarkers) {
    const int ten = MeanSymbolHeight(10), eleven = MeanSymbolHeight(11);
    // Positive heights rule out the 0 and -1 results, which could otherwise make the comparison
    // pass without a symbol. Both pictures use the same data and image size, so only the number of
    // boxes differs.
    EXPECT_GT(ten, 0);
    EXPECT_GT(eleven, 0);
    EXPECT_LT(eleven, ten);
}

}  // namespace
