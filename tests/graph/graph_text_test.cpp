// Text objects: auto size, lines, user widths and the turned text beside the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "layers/type_drawing.h"

namespace {

using namespace type_drawing;

TEST(GrTextObject, AutoSizedPoints) {
    struct Case { int points; bool multiple; int leaves; int expected; } cases[] = {
        {12, false, 1, 14},   // 12 + 2
        {20, false, 1, 22},   // 20 + 3 = 23, made even
        {12, true, 12, 18},   // d = 2 + 2 + 2
        {12, true, 30, 20},   // d = 2 + 2 + 4
        {6, false, 1, 11},    // at least 9, + 2
        {13, false, 1, 14},   // 13 + 2 = 15, made even
    };
    for (const Case& c : cases) EXPECT_EQ(AutoSizedPoints(c.points, c.multiple, c.leaves), c.expected) << c.points;
}

GrTextObject* AddMeasuredText(Graph* graph, const std::string& text, int positionCode) {
    GrTextObject* object = graph->AddText(text.c_str(), 0, 0);
    object->positionCode = static_cast<int16_t>(positionCode);
    return object;
}

TEST(GrTextObject, LinesWidthsAndPlaces) {
    Graph graph(nullptr);
    std::string many;
    for (int n = 1; n <= 31; ++n) many += "line " + std::to_string(n) + "  \r\n";
    GrTextObject* text = nullptr;
    GrTextObject* above = nullptr;
    GrTextObject* left = nullptr;
    GrTextObject* title = nullptr;
    GrTextObject* viewTitle = nullptr;
    DrawLayer(&graph, kLayerLine, {{1, 2, 3}}, [&](Graph* g, GraphLayer*) {
        // A view's title, as AddText places it.
        viewTitle = g->AddText("Inverse Roots of AR/MA Polynomial(s)", 0, 1);
        text = AddMeasuredText(g, many, 4);
        above = AddMeasuredText(g, "A title", 3);
        left = AddMeasuredText(g, "Turned", 0);
        title = AddMeasuredText(g, "Sized", 3);
        Graph::SetTextFontSize(title, 12);
        title->autoSize = 1;
    });
    const std::vector<std::string> lines = text->Lines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.front(), "line 1");
    EXPECT_EQ(lines.back(), "line 30");
    // Above the frame, centred; left of it, turned: taller than wide.
    EXPECT_LT(above->y + above->height, 0);
    EXPECT_NEAR(above->x + above->width / 2.0, graph.width / 2.0, 1);
    EXPECT_EQ(viewTitle->positionCode, 3);
    EXPECT_LT(viewTitle->y + viewTitle->height, 0);
    EXPECT_NEAR(viewTitle->x + viewTitle->width / 2.0, graph.width / 2.0, 1);
    EXPECT_LT(left->x + left->width, 0);
    EXPECT_GT(left->height, left->width);
    EXPECT_EQ(title->autoSize, 2);
    EXPECT_EQ(title->GetOwnFont()->height, -1400);
    // A user width of 5 times the natural one is dropped at the next
    // layout; 2 times stays.
    const int32_t natural = -above->textWidth;
    ASSERT_GT(natural, 0);
    above->textWidth = 5 * natural;
    graph.UpdateLayout();
    EXPECT_LT(above->textWidth, 0);
    above->textWidth = 2 * natural;
    graph.UpdateLayout();
    EXPECT_EQ(above->textWidth, 2 * natural);
    EXPECT_EQ(above->width, 2 * natural);
}

// A text beside the frame is drawn turned, so that its ink stands in its
// side's margin outside the frame and the axis labels, taller than wide;
// texts above and below stay level. A text drawn level at the place of a
// turned one runs across the plot and over its labels.
// The text's smoothed magenta, and the grey to black of frame and labels.
bool Magenta(uint32_t pixel) {
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    return r > g + 60 && b > g + 60;
}
bool Dark(uint32_t pixel) {
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    return std::max({r, g, b}) < 170 && std::abs(r - b) < 30 && std::abs(r - g) < 30;
}

TEST(GrTextObject, ATabMovesWhatFollowsItToTheNextStopOfTheTextsStep) {
    // Two labels of different widths, each within one tab step: what
    // follows their tabs starts at the same stop, so the two values end on
    // one column. Read as blanks, the shorter label's value would end well
    // left of the other's.
    constexpr uint32_t kMagenta = 0xFF00FF;
    Graph graph(nullptr);
    GrTextObject* text = nullptr;
    DrawLayer(&graph, kLayerLine, {{1, 5, 3, 8, 2}}, [&](Graph* g, GraphLayer*) {
        text = AddMeasuredText(g, "Mean\t0.034096\r\nJarque-Bera\t0.452241", 4);
        text->format = 12;
        text->x = 1000;
        text->y = 1000;
        text->textColor = kMagenta;
    });
    graph.UpdateLayout();
    graph.Draw();
    // Each line's rightmost ink, the lines told apart by the gap of rows
    // between them.
    std::vector<int> rowRight(288, -1);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 384; ++x)
            if (Magenta(Pixel(&graph, x, y))) rowRight[static_cast<size_t>(y)] = x;
    std::vector<int> lineRight;
    bool inLine = false;
    for (int y = 0; y < 288; ++y) {
        const int right = rowRight[static_cast<size_t>(y)];
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) lineRight.push_back(right);
        lineRight.back() = std::max(lineRight.back(), right);
        inLine = true;
    }
    ASSERT_EQ(lineRight.size(), 2u);
    EXPECT_NEAR(lineRight[0], lineRight[1], 3);
}

TEST(GrTextObject, TextsBesideTheFrameAreDrawnTurnedOutsideTheAxisLabels) {
    constexpr uint32_t kMagenta = 0xFF00FF;
    struct Case {
        int positionCode;
        const char* side;
    } cases[] = {{0, "left"}, {1, "right"}, {2, "below"}, {3, "above"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Graph graph(nullptr);
        DrawLayer(&graph, kLayerLine, {{1, 5, 3, 8, 2}}, [&](Graph* g, GraphLayer*) {
            // Labels on the axes.
            for (GraphAxisAttributes& axis : g->GetAttributes()->axes) axis.flags &= ~0x01u;
            GrTextObject* text = AddMeasuredText(g, "Quantiles of Normal", c.positionCode);
            text->textColor = kMagenta;
        });
        // Laid out with the text, so that the frame makes room for it.
        graph.UpdateLayout();
        graph.Draw();
        int left = 384, right = -1, top = 288, bottom = -1;
        for (int x = 0; x < 384; ++x)
            for (int y = 0; y < 288; ++y)
                if (Magenta(Pixel(&graph, x, y))) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "the text is drawn";
        // The frame and its labels in device pixels: dark ink (frame,
        // ticks and smoothed labels) spans them.
        const Rect frame = graph.outerFrameRect;
        const int frameLeft = frame.left, frameRight = frame.right, frameTop = frame.top, frameBottom = frame.bottom;
        int labelsLeft = frameLeft, labelsRight = frameRight, labelsBottom = frameBottom;
        for (int x = 0; x < 384; ++x)
            for (int y = frameTop; y <= frameBottom; ++y)
                if (Dark(Pixel(&graph, x, y))) labelsLeft = std::min(labelsLeft, x), labelsRight = std::max(labelsRight, x);
        for (int y = frameBottom; y < 288; ++y)
            for (int x = frameLeft; x <= frameRight; ++x)
                if (Dark(Pixel(&graph, x, y))) labelsBottom = std::max(labelsBottom, y);
        const int wide = right - left, tall = bottom - top;
        switch (c.positionCode) {
        case 0:
            EXPECT_GT(tall, 3 * wide);
            EXPECT_LT(right, labelsLeft) << "left of the left axis labels at " << labelsLeft;
            EXPECT_LT(labelsLeft, frameLeft - 5) << "the left axis has labels";
            break;
        case 1:
            EXPECT_GT(tall, 3 * wide);
            EXPECT_GT(left, labelsRight) << "right of the frame and what stands at it, to " << labelsRight;
            break;
        case 2:
            EXPECT_GT(wide, 3 * tall);
            EXPECT_GT(top, labelsBottom);
            break;
        default:
            EXPECT_GT(wide, 3 * tall);
            EXPECT_LT(bottom, frameTop);
            break;
        }
    }
}

}  // namespace

namespace {

// The axis titles of an XY graph stand for its legend option; other texts
// and other graphs leave the option alone. The entry empties either way.
TEST(GrTextObject, RemovingAnXYAxisTitleTurnsTheLegendOff) {
    struct Case {
        const char* what;
        uint32_t type;
        int entry;  // -1: a free text
        int legendAfter;
    } cases[] = {
        {"left title of an XY graph", kLayerXY, kLeftAxisTitleEntry, 0},
        {"bottom title of an XY graph", kLayerXY, kBottomAxisTitleEntry, 0},
        {"free text of an XY graph", kLayerXY, -1, 1},
        {"title slot of a line graph", kLayerLine, kLeftAxisTitleEntry, 1},
    };
    for (const Case& c : cases) {
        Graph graph(c.type, 0, nullptr);
        graph.SetOption(13, 1);
        auto* title = new GrTextObject(&graph);
        int at = c.entry;
        if (at >= 0) {
            graph.SetChild(at, title);
        } else {
            graph.AddChild(title);
            at = graph.GetChildCount() - 1;
        }
        title->Remove();
        EXPECT_EQ(graph.GetAttributes()->legendFlags & 0x01, c.legendAfter) << c.what;
        if (c.entry >= 0) {
            EXPECT_EQ(graph.GetChild(c.entry), nullptr) << c.what;
        }
    }
}

}  // namespace
