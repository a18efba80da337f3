// Lines and shades on graphs: construction, positions from texts, the drawable test and the pixels they cover.
#include "graph/draw_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/axes/observation_spacing.h"
#include "layers/type_drawing.h"

namespace {

using namespace type_drawing;

constexpr uint32_t kMagenta = 0xFF00FF;

const std::vector<std::vector<double>> kTen{{1, 3, 2, 5, 4, 6, 5, 8, 7, 9}};

TEST(DrawObj, ConstructionMakesLinesOfEqualEnds) {
    Graph graph(nullptr);
    DrawObj* shade = graph.AddShade(0, 2.5, 2.5, -1);
    EXPECT_EQ(shade->isLine, 1);
    DrawObj* band = graph.AddShade(0, 1, 2, 0x00FF00);
    EXPECT_EQ(band->isLine, 0);
    EXPECT_EQ(band->shadeColor, 0x00FF00u);
    std::unique_ptr<DrawObj> missing(DrawObj::ConstructAt(&graph, 0, 4, NA, 0, -1, 0, 1));
    EXPECT_EQ(missing->isLine, 1);
    EXPECT_EQ(missing->secondPosition, 4);
    std::unique_ptr<DrawObj> zero(DrawObj::ConstructAt(&graph, 0, NA, NA, 1, -1, 0, -2));
    EXPECT_EQ(zero->firstPosition, 0);
    EXPECT_EQ(zero->widthCode, 1);
}

TEST(DrawObj, PositionsFromTexts) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerLine, kTen);
    struct Case {
        int axis;
        const char* first;
        const char* second;
        int code;
        double low, high;
        int isLine;
    } cases[] = {
        {0, "5", "3", 0, 3, 5, 0},         // values are ordered
        {0, "4", "", 0, 4, 4, 1},          // a band without its second end is a line
        {0, "x", "3", kErrorBadLineShade, 0, 0, 0},
        {2, "3", "6", 0, 2, 5, 0},         // observations 3 to 6 of the range
        {2, "8", "40", 0, 7, 9, 0},        // clamped into the range
        {2, "12", "15", kErrorBadLineShade, 0, 0, 0},  // wholly after the sample
        {2, "4", "4", 0, 3, 3, 1},         // one observation of a line graph: a line
    };
    for (const Case& c : cases) {
        DrawObj* object = graph.AddShade(c.axis, 0, 1, -1);
        EXPECT_EQ(object->SetPositions(c.first, c.second, 1), c.code == 0) << c.first;
        EXPECT_EQ(ErrorCode(), c.code) << c.first;
        ClearError();
        if (c.code != 0) continue;
        EXPECT_EQ(object->firstPosition, c.low) << c.first;
        EXPECT_EQ(object->secondPosition, c.high) << c.first;
        EXPECT_EQ(object->isLine, c.isLine) << c.first;
    }
    // An axis that carries nothing cannot be drawn: 841 when validated.
    DrawObj* right = graph.AddShade(1, 0, 1, -1);
    EXPECT_FALSE(right->SetPositions("1", "2", 1));
    EXPECT_EQ(ErrorCode(), kErrorBadLineShade);
    ClearError();
    EXPECT_TRUE(right->SetPositions("1", "2", 0));
}

TEST(DrawObj, OnABarGraphOneObservationStaysABand) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerBar, kTen);
    DrawObj* object = graph.AddShade(2, 0, 1, -1);
    ASSERT_TRUE(object->SetPositions("4", "4", 1));
    EXPECT_EQ(object->isLine, 0);
}

TEST(DrawObj, LinesAndBandsCoverTheFrame) {
    Graph graph(nullptr);
    DrawLayer(&graph, kLayerLine, kTen, [](Graph* g, GraphLayer*) {
        // A value line far above the data is drawn along the frame's top.
        g->AddLine(0, 1000, kMagenta, 0, 1);
        g->AddShade(2, 2, 4, kBlue)->observationBased = 1;
    });
    const Rect& frame = graph.frameRect;
    const auto rows = RowExtent(&graph, (frame.left + frame.right) / 2, kMagenta);
    ASSERT_GE(rows.first, 0);
    EXPECT_LE(std::abs(rows.first - frame.top), 1);
    // The band runs from observation 3 to observation 5, top to bottom.
    ObservationPositions positions(&graph, nullptr);
    const auto columns = ColumnsWith(&graph, kBlue);
    ASSERT_FALSE(columns.empty());
    EXPECT_LE(std::abs(columns.front() - static_cast<int>(positions.At(2))), 1);
    EXPECT_LE(std::abs(columns.back() - static_cast<int>(positions.At(4))), 1);
    const auto band = RowExtent(&graph, columns.front(), kBlue);
    EXPECT_LE(band.first, frame.top + 1);
    EXPECT_GE(band.second, frame.bottom - 1);
}

TEST(DrawObj, ThinBlackDottedLinesAreDrawnGrey) {
    // A light grey on a window, a darker one on paper; pixels of neither
    // grey otherwise appear in the graph.
    struct Case {
        int printing;
        uint32_t grey, other;
    } cases[] = {{0, 0xC0C0C0, 0x808080}, {1, 0x808080, 0xC0C0C0}};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerLine, kTen, [&](Graph* g, GraphLayer*) {
            g->AddLine(0, 5, 0, 1, 0.5);
            g->GetDevice()->printing = c.printing;
        });
        EXPECT_FALSE(ColumnsWith(&graph, c.grey).empty()) << c.printing;
        EXPECT_TRUE(ColumnsWith(&graph, c.other).empty()) << c.printing;
    }
}

}  // namespace
