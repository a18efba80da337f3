// The pixel rules of the cairo drawing context, read back from an image's buffer.
#include "platform/device_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/fixed_metrics_text_engine.h"

namespace {

using platform::BrushSpec;
using platform::ColorRef;
using platform::DeviceContext;
using platform::PenSpec;
using platform::Point;
using platform::Rect;

// Colours hold red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// notation. White is also what a new image is filled with, so the tests read it as "not drawn".
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;

// The columns of row y that are not white, as a string of '#' and '.'.
std::string Row(DeviceContext& dc, int y, int from, int to) {
    // Character k stands for column from + k, and column to is left out, so the result has to -
    // from characters.
    std::string row;
    for (int x = from; x < to; ++x) row += dc.PixelAt(x, y) == kWhite ? '.' : '#';
    return row;
}

TEST(DeviceContextTest, RectangleCoversColumnsLeftToRightLessOne) {
    auto dc = DeviceContext::CreateImage(40, 40, 96);
    dc->SelectPen(PenSpec{platform::kPenSolid, 1, kRed});
    dc->SelectBrush(BrushSpec{BrushSpec::kSolid, kBlue, platform::kHatchNone});
    dc->Rectangle(5, 10, 15, 20);
    // Every pixel of the image is checked, which also catches paint outside the rectangle. The
    // border lies inside the bounds: (14, 19) is red and (15, 19) is still white.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 5 && x <= 14 && y >= 10 && y <= 19;
            bool border = inside && (x == 5 || x == 14 || y == 10 || y == 19);
            ColorRef want = !inside ? kWhite : border ? kRed : kBlue;
            ASSERT_EQ(dc->PixelAt(x, y), want) << x << "," << y;
        }
}

TEST(DeviceContextTest, RectangleInteriorLeavesOutRightAndBottomEdge) {
    // Without a pen only the interior is drawn: one column and one row short.
    auto dc = DeviceContext::CreateImage(40, 40, 96);
    dc->SelectPen(PenSpec{platform::kPenNull, 1, 0});
    dc->SelectBrush(BrushSpec{BrushSpec::kSolid, kBlue, platform::kHatchNone});
    dc->Rectangle(5, 10, 15, 20);
    // The string starts at column 3, so the nine marks are columns 5 to 13. Column 14, where a pen
    // would have drawn the right border, stays white, as does row 19 below.
    EXPECT_EQ(Row(*dc, 10, 3, 17), "..#########...");
    EXPECT_EQ(dc->PixelAt(6, 18), kBlue);
    EXPECT_EQ(dc->PixelAt(6, 19), kWhite);
}

TEST(DeviceContextTest, OnePixelLineToLeavesItsEndPixel) {
    struct Case {
        Point from, to;
    } cases[] = {
        {{2, 5}, {12, 5}}, {{12, 7}, {2, 7}}, {{4, 2}, {4, 12}}, {{6, 12}, {6, 2}}, {{2, 2}, {12, 12}}, {{12, 3}, {3, 12}},
    };
    for (const Case& c : cases) {
        // Each case gets a new image, so red left by an earlier line cannot stand on a pixel that
        // must be white.
        auto dc = DeviceContext::CreateImage(20, 20, 96);
        dc->SelectPen(PenSpec{platform::kPenSolid, 1, kRed});
        dc->MoveTo(c.from.x, c.from.y);
        dc->LineTo(c.to.x, c.to.y);
        EXPECT_EQ(dc->PixelAt(c.from.x, c.from.y), kRed) << c.from.x << "," << c.from.y;
        EXPECT_EQ(dc->PixelAt(c.to.x, c.to.y), kWhite) << c.to.x << "," << c.to.y;
        // The pixel before the end is drawn.
        int stepX = (c.to.x > c.from.x) - (c.to.x < c.from.x), stepY = (c.to.y > c.from.y) - (c.to.y < c.from.y);
        // The steps are the signs of the two differences. This finds the last drawn pixel only
        // because the cases are horizontal, vertical or exactly diagonal: from (12, 3) to (3, 12)
        // it is (4, 11).
        EXPECT_EQ(dc->PixelAt(c.to.x - stepX, c.to.y - stepY), kRed) << c.to.x << "," << c.to.y;
    }
}

TEST(DeviceContextTest, OnePixelLinesTakeOnePixelPerStepOfTheLongerAxis) {
    struct Case {
        Point from, to;
    } cases[] = {{{1, 2}, {31, 12}}, {{30, 1}, {3, 25}}, {{2, 28}, {29, 27}}, {{5, 5}, {25, 25}}};
    for (const Case& c : cases) {
        auto dc = DeviceContext::CreateImage(32, 32, 96);
        dc->SelectPen(PenSpec{platform::kPenSolid, 1, kRed});
        dc->MoveTo(c.from.x, c.from.y);
        dc->LineTo(c.to.x, c.to.y);
        // The longer axis is the one walked a pixel at a time, with ties going to x. From (30, 1)
        // to (3, 25) the differences are 27 and 24, so the walk is along x, downwards.
        bool xMajor = std::abs(c.to.x - c.from.x) >= std::abs(c.to.y - c.from.y);
        int from = xMajor ? c.from.x : c.from.y, to = xMajor ? c.to.x : c.to.y, step = to > from ? 1 : -1;
        // Runs through the end position itself, hence the stop at to + step, because the end must
        // be shown to hold no pixel.
        for (int major = from; major != to + step; major += step) {
            int set = 0;
            // Counts red across the whole image at this step, so both a gap and a doubled pixel
            // would show up as a number other than 1.
            for (int minor = 0; minor < 32; ++minor) set += dc->PixelAt(xMajor ? major : minor, xMajor ? minor : major) == kRed;
            EXPECT_EQ(set, major == to ? 0 : 1) << c.from.x << "," << c.from.y << " at " << major;
        }
    }
    // Only the visible steps of a line reaching far outside are walked.
    auto dc = DeviceContext::CreateImage(32, 32, 96);
    dc->SelectPen(PenSpec{platform::kPenSolid, 1, kRed});
    // The clip takes in columns 4 to 19, its right edge being left out like a rectangle's. That
    // gives the 4 blank, 16 drawn and 12 blank columns expected below.
    dc->SetClipRect(Rect{4, 0, 20, 32});
    dc->MoveTo(-100000000, 10);
    dc->LineTo(100000000, 10);
    EXPECT_EQ(Row(*dc, 10, 0, 32), std::string(4, '.') + std::string(16, '#') + std::string(12, '.'));
}

TEST(DeviceContextTest, PolylineDrawsEachVertexOnceAndIsOneStroke) {
    auto dc = DeviceContext::CreateSvg(40, 40, 96);
    dc->SelectPen(PenSpec{platform::kPenSolid, 1, kRed});
    dc->MoveTo(0, 0);
    // Each LineTo starts where the last one ended, with the same pen throughout, so the thousand
    // segments must gather into one stroke instead of one path each.
    for (int i = 1; i <= 1000; ++i) dc->LineTo(i % 40, (i * 7) % 40);
    // Finish comes before the stroke count and the SVG text are read, so that the gathered line
    // has been written out.
    dc->Finish();
    EXPECT_EQ(dc->StrokeCount(), 1);
    size_t paths = 0;
    for (size_t at = dc->Svg().find("<path"); at != std::string::npos; at = dc->Svg().find("<path", at + 1)) ++paths;
    EXPECT_EQ(paths, 1u);

    auto image = DeviceContext::CreateImage(20, 20, 96);
    image->SelectPen(PenSpec{platform::kPenSolid, 1, kRed});
    image->MoveTo(2, 2);
    image->LineTo(10, 2);
    image->LineTo(10, 10);
    // The corner (10, 2) is left out as the end of the first segment but drawn as the start of the
    // second, so the row has no gap: nine marks, columns 2 to 10. Only the end of the whole line,
    // (10, 10), stays white.
    EXPECT_EQ(Row(*image, 2, 0, 12), "..#########.");
    EXPECT_EQ(image->PixelAt(10, 9), kRed);
    EXPECT_EQ(image->PixelAt(10, 10), kWhite);
}

TEST(DeviceContextTest, HatchesRepeatEveryEightPixelsFromTheOrigin) {
    // Indexed by the hatch constants themselves, so the values from horizontal to diagonal cross
    // must lie within 0 to 5.
    std::string firstRows[6];
    for (int hatch = platform::kHatchHorizontal; hatch <= platform::kHatchDiagonalCross; ++hatch) {
        auto dc = DeviceContext::CreateImage(40, 40, 96);
        dc->SelectPen(PenSpec{platform::kPenNull, 1, 0});
        dc->SelectBrush(BrushSpec{BrushSpec::kHatched, kRed, hatch});
        // The gaps must stay unpainted, because Row marks anything that is not white and would
        // otherwise see a filled block for a coloured background.
        dc->SetBkMode(platform::kBkTransparent);
        dc->Rectangle(3, 3, 37, 37);
        int set = 0;
        // Without a pen the rectangle fills 3 to 35. Stopping at 26 keeps the pixel eight further
        // on, at most 34, inside it.
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 27; ++x) {
                ASSERT_EQ(dc->PixelAt(x, y), dc->PixelAt(x + 8, y)) << hatch << " " << x << "," << y;
                ASSERT_EQ(dc->PixelAt(x, y), dc->PixelAt(x, y + 8)) << hatch << " " << x << "," << y;
                set += dc->PixelAt(x, y) == kRed;
            }
        EXPECT_GT(set, 0) << hatch;
        EXPECT_LT(set, 24 * 24 / 2) << hatch;
        // Joins the eight rows of one tile into a string of 64 characters, which is then compared
        // with the tile of each earlier hatch to show that no two look alike.
        for (int y = 8; y < 16; ++y) firstRows[hatch] += Row(*dc, y, 8, 16);
        for (int before = 0; before < hatch; ++before) EXPECT_NE(firstRows[hatch], firstRows[before]) << hatch << " " << before;
    }
}

TEST(DeviceContextTest, OpaqueBackgroundFillsHatchGapsAndTextCells) {
    // The context is given only a pointer to the engine. Declared first, the engine is destroyed
    // after the context.
    FixedMetricsTextEngine engine;
    auto dc = DeviceContext::CreateImage(60, 40, 96);
    dc->SetTextEngine(&engine);
    dc->SelectPen(PenSpec{platform::kPenNull, 1, 0});
    dc->SelectBrush(BrushSpec{BrushSpec::kHatched, kRed, platform::kHatchCross});
    dc->SetBkColor(kBlue);
    EXPECT_EQ(dc->SetBkMode(platform::kBkOpaque), platform::kBkOpaque);  // the mode a context starts in
    dc->Rectangle(0, 0, 17, 17);
    // The rectangle to 17 fills 0 to 15 without a pen. Each pixel there must be either hatch red
    // or background blue, so none may be white.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_NE(dc->PixelAt(x, y), kWhite) << x << "," << y;

    dc->TextOut(30, 10, "Ai");  // an 11 x 15 cell in the fixed font
    // The cell at (30, 10) spans columns 30 to 40 and rows 10 to 24. Two opposite corners are
    // tested, then the first column and the first row beyond it.
    EXPECT_EQ(dc->PixelAt(30, 10), kBlue);
    EXPECT_EQ(dc->PixelAt(40, 24), kBlue);
    EXPECT_EQ(dc->PixelAt(41, 10), kWhite);
    EXPECT_EQ(dc->PixelAt(30, 25), kWhite);
    dc->SetBkMode(platform::kBkTransparent);
    dc->TextOut(30, 30, "Ai");
    EXPECT_EQ(dc->PixelAt(31, 31), kWhite);
    // Both calls reached the engine, so transparent mode leaves out the cell's background but not
    // the text. The count is asserted before the second entry is read.
    ASSERT_EQ(engine.drawn.size(), 2u);
    EXPECT_EQ(engine.drawn[1].x, 30);
    EXPECT_EQ(engine.drawn[1].y, 30);
}

TEST(DeviceContextTest, WidePensHaveRoundCapsAndGeometricPensTheirOwn) {
    struct Case {
        int style;
        ColorRef atCapSide, atCapCorner, insideStart;
    } cases[] = {
        {platform::kPenSolid, kRed, kWhite, kRed},
        {platform::kPenSolid | platform::kPenEndCapSquare | platform::kPenGeometric, kRed, kRed, kRed},
        {platform::kPenSolid | platform::kPenEndCapFlat | platform::kPenGeometric, kWhite, kWhite, kRed},
    };
    for (const Case& c : cases) {
        auto dc = DeviceContext::CreateImage(60, 40, 96);
        dc->SelectPen(PenSpec{c.style, 7, kRed});
        dc->MoveTo(20, 20);
        dc->LineTo(40, 20);
        EXPECT_EQ(dc->PixelAt(17, 20), c.atCapSide) << c.style;    // 3 before the start, on the axis
        // With a half width of 3.5, a point 3 before and 3 above the start is about 4.2 away,
        // outside a round cap but inside a square one. A flat cap ends at the start, so it covers
        // neither tested point.
        EXPECT_EQ(dc->PixelAt(17, 17), c.atCapCorner) << c.style;  // 3 before and 3 above
        EXPECT_EQ(dc->PixelAt(21, 17), c.insideStart) << c.style;
        EXPECT_EQ(dc->PixelAt(30, 24), kWhite) << c.style;  // half the width is 3.5
    }
}

TEST(DeviceContextTest, PolygonsFillEvenOdd) {
    // A five-pointed star drawn in one stroke: its centre is crossed twice.
    Point star[5] = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
    auto dc = DeviceContext::CreateImage(100, 100, 96);
    dc->SelectPen(PenSpec{platform::kPenNull, 1, 0});
    dc->SelectBrush(BrushSpec{BrushSpec::kSolid, kBlue, platform::kHatchNone});
    dc->Polygon(star, 5);
    // The outline winds twice around the centre, an even count, so it stays empty; a nonzero
    // winding rule would fill it. The two points after it lie in the top and left arms, which are
    // enclosed once.
    EXPECT_EQ(dc->PixelAt(50, 55), kWhite);
    EXPECT_EQ(dc->PixelAt(50, 20), kBlue);
    EXPECT_EQ(dc->PixelAt(15, 42), kBlue);
}

TEST(DeviceContextTest, RotatedTextExtentsAreTheUnrotatedOnesExchanged) {
    platform::FontSpec font;
    font.faceName = "Liberation Sans";
    font.height = -16;
    platform::TextEngine& engine = platform::PangoTextEngine();
    for (const char* text : {"Log scale", "Real GDP, 1990-2020", "W"}) {
        platform::TextSize flat = engine.Extent(font, 96, text);
        // A zero width would let the comparisons below pass with nothing measured.
        ASSERT_GT(flat.width, 0) << text;
        for (int escapement : {900, -900, 2700}) {
            // The escapement is in tenths of a degree, so all three values are quarter turns, and
            // -900 and 2700 are the same one. A quarter turn swaps width and height, with one
            // pixel allowed for rounding.
            font.escapement = escapement;
            Rect turned = engine.RotatedBounds(font, 96, text);
            EXPECT_NEAR(turned.Width(), flat.height, 1) << text << " " << escapement;
            EXPECT_NEAR(turned.Height(), flat.width, 1) << text << " " << escapement;
        }
        // The font is shared by all the texts, so it is turned back before the next flat extent is
        // measured.
        font.escapement = 0;
    }
}

}  // namespace
