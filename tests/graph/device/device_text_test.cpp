// Text layout on the graph device through the fixed-metrics font: tab stops, alignment, rotation, stretch and letter spacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/device/graph_device.h"
#include "support/fixed_metrics_text_engine.h"

namespace {

// A window device at 96 dpi whose texts go to the fixed-metrics font
// (digit width 7, external leading 1).
struct TextDevice {
    explicit TextDevice(int kind = kDeviceWindow) {
        device.kind = kind;
        device.AttachOwned(platform::DeviceContext::CreateImage(400, 400, 96));
        device.GetDC()->SetTextEngine(&engine);
        device.MeasureFontMetrics();
    }
    std::vector<FixedMetricsTextEngine::Drawn>& Drawn() { return engine.drawn; }
    FixedMetricsTextEngine engine;
    GraphDevice device;
};

TEST(DeviceTextTest, TabStepsOfTabbedText) {
    // y gains the external leading (1) at angle 0, x at 90 degrees.
    struct Case {
        const char* text;
        int tabUnits, angleTenths, tabExtra;
        int32_t advance;
        std::vector<std::pair<int, int>> starts;  // each piece's drawing point
    } cases[] = {
        {"A\tB", 4, 0, 0, 28 + 7, {{100, 101}, {128, 101}}},
        {"0000\tB", 4, 0, 0, 28 + 7, {{100, 101}, {128, 101}}},  // a piece of exactly one step
        {"00000\tB", 4, 0, 0, 56 + 7, {{100, 101}, {156, 101}}},
        {"A\tB", 0, 0, 0, 14 + 7, {{100, 101}, {114, 101}}},  // at least one digit width
        {"A\tB", 4, 0, 5, 33 + 7, {{100, 101}, {133, 101}}},
        {"A\tB", 4, 900, 0, 35, {{101, 100}, {101, 72}}},  // upward
        {"A\tB", 4, 2700, 0, 35, {{99, 100}, {99, 128}}},  // downward (python3: trunc(100 + 28 + cos(270 deg)))
        {"A\t", 4, 0, 0, 28, {{100, 101}}},                // a trailing tab: an empty last piece
    };
    for (const Case& c : cases) {
        TextDevice text;
        EXPECT_EQ(text.device.DrawTabbedText(100, 100, c.text, c.tabUnits, 1, c.angleTenths, c.tabExtra), c.advance) << c.text;
        ASSERT_EQ(text.Drawn().size(), c.starts.size()) << c.text;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(text.Drawn()[i].x, c.starts[i].first) << c.text << " " << c.angleTenths << " piece " << i;
            EXPECT_EQ(text.Drawn()[i].y, c.starts[i].second) << c.text << " " << c.angleTenths << " piece " << i;
        }
        if (c.tabExtra == 0) {
            EXPECT_EQ(text.device.MeasureTabbedText(c.text, c.tabUnits), c.advance) << c.text;
        }
        EXPECT_EQ(text.Drawn().size(), c.starts.size()) << "measuring draws nothing";
    }
}

TEST(DeviceTextTest, TabsBeforeTheFontIsMeasuredDoNotDivideByZero) {
    TextDevice text;
    text.device.digitWidth = 0;
    EXPECT_EQ(text.device.MeasureTabbedText("A\tB", 4), 15);
}

TEST(DeviceTextTest, AlignmentAtZeroAndPlusMinusNinetyDegrees) {
    // "MMM" is 33 wide.
    struct Case {
        int align, angle;
        int x, y;
    } cases[] = {
        {0, 0, 100, 100},  {1, 0, 67, 100},  {2, 0, 84, 100},  // centred: x + trunc(-16.5)
        {1, 90, 100, 133}, {1, -90, 100, 133}, {2, 90, 100, 116}, {2, -90, 100, 116},
    };
    for (const Case& c : cases) {
        TextDevice text;
        text.device.DrawText("MMM", 100, 100, c.align, c.angle, 1);
        ASSERT_EQ(text.Drawn().size(), 1u);
        EXPECT_EQ(text.Drawn()[0].x, c.x) << c.align << " " << c.angle;
        EXPECT_EQ(text.Drawn()[0].y, c.y) << c.align << " " << c.angle;
    }
}

TEST(DeviceTextTest, StretchSpreadsLettersOnlyWhereItMust) {
    struct Case {
        int kind, kern;
        const char* text;
        double stretch;
        std::vector<int> xs;  // where each drawn piece starts
        int32_t width;
    } cases[] = {
        {kDeviceWindow, 1, "ABCD", 0, {100}, 29},            // stretch 0: unchanged
        {kDeviceWindow, 1, "ABCD", 1, {100}, 29},            // stretch 1 on a window
        {kDeviceEmf, 1, "ABC", 1, {100}, 22},                // fewer than four characters
        {kDeviceEmf, 1, "ABCD", 1, {100, 108, 115, 122}, 29},  // kerned one at a time
        {kDeviceEmf, 0, "ABCD", 1.5, {100}, 29},             // kerning off
        // Two characters: the gap gets its unit first, then the other 29.
        {kDeviceWindow, 1, "AB", 3, {100, 138}, 45},
        // Narrower: extra -15, each of three gaps -1 and then -4 more.
        {kDeviceWindow, 1, "ABCD", 0.5, {100, 103, 105, 107}, 14},
    };
    for (const Case& c : cases) {
        TextDevice text(c.kind);
        text.device.metafileKern = c.kern;
        EXPECT_EQ(text.device.DrawStretchedText(100, 100, c.text, 0, 0, c.stretch), c.width) << c.text << " " << c.stretch;
        std::vector<int> xs;
        for (const auto& drawn : text.Drawn()) xs.push_back(drawn.x);
        EXPECT_EQ(xs, c.xs) << c.text << " " << c.stretch << " kind " << c.kind;
    }
}

TEST(DeviceTextTest, BlanksTakeExtraSpaceUpToHalfTheirWidth) {
    // "AA AA": natural 8+8+4+8+8 = 36; stretch 1.5 gives 18 extra over
    // four gaps: one unit each (14 left), then the blank's cap of 4/2-1 = 1
    // is already reached, so the letters take 14/3 = 4 each with 2 left over.
    TextDevice text;
    EXPECT_EQ(text.device.DrawStretchedText(0, 0, "AA AA", 0, 0, 1.5), 54);
    std::vector<int> xs;
    for (const auto& drawn : text.Drawn()) xs.push_back(drawn.x);
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_EQ(xs[0], 0);
    EXPECT_EQ(xs[1], 8 + 5);
    EXPECT_GE(xs[2] - xs[1], 8 + 5);
    EXPECT_EQ(xs[3] - xs[2], 4 + 1);
    EXPECT_GE(xs[4] - xs[3], 8 + 5);
}

}  // namespace
