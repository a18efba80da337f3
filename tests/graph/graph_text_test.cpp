// Text objects: auto size, lines, user widths and the turned text beside the frame.
#include <gtest/gtest.h>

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
    DrawLayer(&graph, kLayerLine, {{1, 2, 3}}, [&](Graph* g, GraphLayer*) {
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
