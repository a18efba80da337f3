// The line, symbol and shade painters: line width codes, dash lengths across vertices, symbol sizes, bar fills and hatches.
#include <gtest/gtest.h>

#include <vector>

#include "graph/device/graph_bar.h"
#include "graph/device/graph_line.h"
#include "graph/device/symbol_painter.h"

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

struct ImageDevice {
    explicit ImageDevice(int width = 200, int height = 40) {
        device.AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    }
    ColorRef At(int x, int y) { return device.GetDC()->PixelAt(x, y); }
    GraphDevice device;
};

TEST(PaintersTest, LineWidthCodes) {
    struct Case {
        double points;
        int code;
    } cases[] = {{0, 0}, {0.3125, 0}, {0.32, 1}, {1, 4}, {1.25, 4}, {1.26, 5}, {9.5, 14}, {9.51, 15}, {100, 15}};
    for (const Case& c : cases) EXPECT_EQ(GetLineWidthCode(c.points), c.code) << c.points;
    for (int code = 0; code < 16; ++code) EXPECT_EQ(GetLineWidthCode(GetLineWidthPoints(code)), code) << code;
}

TEST(PaintersTest, DashesRunOnAcrossTheVerticesOfAPolyline) {
    // A 1-point line at 96 dpi (python3, the dash-length rules written out):
    // Y = 1.2222, dash lengths squared 72 (pattern 2) and 133 (pattern 3),
    // short dash 17, gap 7. A pixel ends a dash once (k + 1)^2 + 1 passes
    // what is left, so the dashes are 8, 11 and 4 pixels and the gaps 2.
    struct Case {
        int pattern;
        int dash2, gap2, short2;
        std::vector<int> cycle;
    } cases[] = {
        {2, 72, 7, 17, {8}},
        {3, 133, 7, 17, {11, 4}},
        {4, 133, 7, 17, {11, 4, 4}},
        {7, 72, 0, 17, {8}},  // wider gaps: only the gap length changes
    };
    for (const Case& c : cases) {
        ImageDevice image(260, 20);
        GraphLine line;
        line.ConstructOnDevice(&image.device, 0, 1.0, c.pattern, 0x80, 2, 0);
        EXPECT_EQ(line.dashLength2, c.dash2) << c.pattern;
        if (c.gap2) {
            EXPECT_EQ(line.gapLength2, c.gap2) << c.pattern;
        }
        EXPECT_EQ(line.shortLength2, c.short2) << c.pattern;
        line.MoveTo(10, 10);
        for (int x : {24, 61, 62, 117, 250}) line.LineTo(x, 10);
        std::vector<int> setRuns, gapRuns;
        int run = 0;
        bool inDash = true;
        for (int x = 10; x < 250; ++x) {
            bool set = image.At(x, 10) != kWhite;
            if (set != inDash) {
                (inDash ? setRuns : gapRuns).push_back(run);
                run = 0;
                inDash = set;
            }
            ++run;
        }
        ASSERT_GT(setRuns.size(), 6u) << c.pattern;
        // A dash that spans a vertex may lose one pixel there (each segment
        // measures from its first pixel plus one); one that started afresh
        // at the vertex would run on for a whole dash more.
        for (size_t i = 0; i < setRuns.size(); ++i)
            EXPECT_NEAR(setRuns[i], c.cycle[i % c.cycle.size()], 1) << "pattern " << c.pattern << " dash " << i;
        int gapWant = gapRuns.front();
        for (int gap : gapRuns) EXPECT_NEAR(gap, gapWant, 1) << "pattern " << c.pattern;
        if (c.gap2) {
            EXPECT_EQ(gapWant, 2);
        }
    }
}

TEST(PaintersTest, ASolidLineIsOneStrokeAndRotatedLinesSwapTheirPoints) {
    ImageDevice image;
    GraphLine line;
    line.ConstructOnDevice(&image.device, 0, 1.0, 0, 0x80, 2, 0);
    line.swapXY = 1;
    line.MoveTo(10, 20);
    platform::Point at = image.device.GetDC()->CurrentPosition();
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 10);
    line.LineTo(12, 100);
    EXPECT_NE(image.At(50, 11), kWhite);
    EXPECT_EQ(image.At(100, 12), kWhite);  // the end pixel
}

TEST(PaintersTest, SymbolHalfSizes) {
    // python3: the size rule written out for (1.33, 1, 0) gives 1.5374.
    EXPECT_NEAR(SymbolHalfSize(1.33, 1, 0), 1.5374, 1e-4);
    for (double a : {0.0, 0.01, 0.5, 1.0})
        for (double s : {0.0, 7.0}) EXPECT_GE(SymbolHalfSize(a, 0.25, s), 1.0) << a << " " << s;
    EXPECT_GT(SymbolHalfSize(4.17, 1, 7), SymbolHalfSize(4.17, 1, 2));
}

TEST(PaintersTest, TransparentCircleDrawsItsLineOnlyWhenNotFilled) {
    for (int filled : {0, 1}) {
        ImageDevice image(40, 40);
        SymbolPainter painter;
        painter.ConstructOnDevice(&image.device, 0x0000FF, kSymbolTransCircle, 1, 5);
        painter.SetPen(1);
        painter.Draw(20, 20, filled, "");
        EXPECT_EQ(image.At(20, 20) != kWhite, filled == 0) << filled;
        EXPECT_NE(image.At(20, 20 - static_cast<int>(2 * painter.halfHeight - static_cast<int>(painter.halfHeight))), kWhite);
    }
}

TEST(PaintersTest, BarShadesAndHatches) {
    struct Case {
        int shade, pattern;
        ColorRef colour;
        int hatch;
    } cases[] = {
        {0, 0, 0xFFFFFF, platform::kHatchNone},      {15, 1, 0x0F0F0F, platform::kHatchDiagonalCross},
        {16, 2, 0x000000, platform::kHatchHorizontal}, {-1, 6, 0xF7F7F7, platform::kHatchBackwardDiagonal},
        {40, 7, 0x000000, platform::kHatchNone},     {-40, 8, 0x000000, platform::kHatchDiagonalCross},
        {3, -1, 0xCFCFCF, platform::kHatchNone},     {3, -8, 0xCFCFCF, platform::kHatchNone},
    };
    for (const Case& c : cases) {
        GraphDevice device;
        GraphBar bar(&device, 0x123456, c.shade, c.pattern, 0);
        EXPECT_EQ(bar.colour, c.colour) << c.shade;
        EXPECT_EQ(bar.hatchOn, c.hatch != platform::kHatchNone) << c.pattern;
        if (bar.hatchOn) {
            EXPECT_EQ(bar.hatch.hatch, c.hatch) << c.pattern;
        }
    }
    GraphDevice device;
    EXPECT_EQ(GraphBar(&device, 0x123456, 3, 0, 1).colour, 0x123456u);
}

TEST(PaintersTest, HatchedBarsKeepTheirFillBetweenTheHatchLines) {
    ImageDevice image(40, 40);
    image.device.SelectTextPen();
    GraphBar bar(&image.device, 0x00C000, 0, 4, 1);  // vertical hatch
    bar.FillRect(0, 0, 33, 33);
    int hatchPixels = 0, fillPixels = 0;
    for (int x = 1; x < 31; ++x) {
        ColorRef c = image.At(x, 16);
        hatchPixels += c == 0x101010;
        fillPixels += c == 0x00C000;
    }
    EXPECT_EQ(hatchPixels + fillPixels, 30);
    EXPECT_GE(hatchPixels, 3);
    EXPECT_EQ(image.device.GetDC()->BkMode(), platform::kBkOpaque);  // restored
}

}  // namespace
