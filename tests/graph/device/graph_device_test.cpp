// The graph drawing device: clipping, rectangles by kind, colours and gradients, the measurement log, wrappers.
#include "graph/device/graph_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/text/current_error.h"
#include "graph/device/colour_conversion.h"
#include "support/fixed_metrics_text_engine.h"

namespace {

using platform::Rgb;

constexpr ColorRef kWhite = 0xFFFFFF;

// The context behind the device is an image whatever the kind says, so the code paths for
// metafiles and bitmaps can be checked by reading pixels back through At.
struct ImageDevice {
    explicit ImageDevice(int kind = kDeviceWindow, int width = 60, int height = 60) {
        device.kind = kind;
        device.AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    }
    ColorRef At(int x, int y) { return device.GetDC()->PixelAt(x, y); }
    GraphDevice device;
};

TEST(GraphDeviceTest, ClipRectKeepsItsRightAndBottomEdges) {
    ImageDevice image;
    // The clip bounds are inclusive: columns and rows 10 to 20 take the fill, 9 and 21 stay white.
    // FillRect itself leaves out its right and bottom edge, so the two conventions must not be
    // mixed.
    image.device.SetClipRect(10, 10, 20, 20);
    image.device.FillRect(Rect{0, 0, 60, 60}, 0x0000FF);
    for (int i : {9, 10, 20, 21}) {
        ColorRef want = (i >= 10 && i <= 20) ? 0x0000FF : kWhite;
        EXPECT_EQ(image.At(i, 15), want) << "column " << i;
        EXPECT_EQ(image.At(15, i), want) << "row " << i;
    }
    image.device.ClearClip();
    // This single pixel lies outside the old clip, so it turns green only if ClearClip really
    // lifted it.
    image.device.FillRect(Rect{30, 30, 31, 31}, 0x00FF00);
    EXPECT_EQ(image.At(30, 30), 0x00FF00u);

    ImageDevice metafile(kDeviceWmf);
    // A device of the WMF kind does not clip to this rectangle: the fill reaches (40, 40), far
    // outside 10 to 20.
    metafile.device.SetClipRect(10, 10, 20, 20);
    metafile.device.FillRect(Rect{0, 0, 60, 60}, 0x0000FF);
    EXPECT_EQ(metafile.At(40, 40), 0x0000FFu);
}

TEST(GraphDeviceTest, PolygonRectanglesCoverTheSamePixelsAsRectangle) {
    ImageDevice window(kDeviceWindow), bitmap(kDevicePng), emf(kDeviceEmf);
    for (ImageDevice* image : {&window, &bitmap, &emf}) {
        GraphPen pen(platform::kPenSolid, 1, 0x0000FF, &image->device);
        GraphBrush brush;
        brush.CreateSolid(0xFF0000);
        brush.Select(&image->device);
        image->device.Rectangle(7, 9, 31, 22);
        // With no room for an interior, this shape shows whether the outline alone lands on the
        // same column for each kind.
        image->device.Rectangle(40, 40, 41, 50);  // one column wide
    }
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // ASSERT stops at the first differing pixel; EXPECT could report thousands.
            ASSERT_EQ(bitmap.At(x, y), window.At(x, y)) << x << "," << y;
            ASSERT_EQ(emf.At(x, y), window.At(x, y)) << x << "," << y;
        }
    // Equal images could still be equally wrong, so these points pin the window's picture. Right
    // and bottom are exclusive: for (7, 9, 31, 22) the last border pixel is (30, 21), column 31 is
    // untouched, and (29, 20) is already fill.
    EXPECT_EQ(window.At(30, 21), 0x0000FFu);
    EXPECT_EQ(window.At(31, 21), kWhite);
    EXPECT_EQ(window.At(29, 20), 0xFF0000u);
}

TEST(GraphDeviceTest, HueLightnessSaturation) {
    // From the conversion rules with integer division (python3, the rules
    // written out: ColorToHLS(255,0,128) and HLSToColor of the results).
    struct Case {
        ColorRef colour;
        int hue, lightness, saturation;
    } cases[] = {
        {Rgb(255, 0, 128), 220, 120, 240},
        {Rgb(128, 0, 0), 0, 60, 240},
        {Rgb(230, 230, 250), 160, 226, 160},
        {Rgb(90, 90, 90), 160, 85, 0},
    };
    // All three values run from 0 to 240. Half the sum of the largest and smallest channel gives
    // the lightness: (255 + 0) / 2 is half of 255, hence 120. A grey has no hue of its own; the
    // expected value is then 160 with saturation 0.
    for (const Case& c : cases) {
        int h, l, s;
        ColorToHLS(c.colour, &h, &l, &s);
        EXPECT_EQ(h, c.hue) << std::hex << c.colour;
        EXPECT_EQ(l, c.lightness) << std::hex << c.colour;
        EXPECT_EQ(s, c.saturation) << std::hex << c.colour;
    }
    EXPECT_EQ(HLSToColor(220, 120, 240), Rgb(255, 0, 128));
    // With saturation 0 the hue must not matter, and lightness 120 gives 120 * 255 / 240 = 127.5,
    // cut to 127.
    for (int hue : {0, 80, 239}) EXPECT_EQ(HLSToColor(hue, 120, 0), Rgb(127, 127, 127)) << hue;
    EXPECT_EQ(HLSToColor(300, 300, 300), HLSToColor(240, 240, 240));  // all three capped
}

TEST(GraphDeviceTest, GradientsRunFromDarkThroughTheBaseToLight) {
    // Dark, base and light colours and the split row from the gradient
    // rules (python3, the rules written out): a dark base (lightness 60 <
    // 120) is raised to lightness 90 first and splits at 0.4; a light one
    // (226 > 200) splits at the middle.
    struct Case {
        ColorRef colour;
        ColorRef dark, base, light;
        int splitRow;
    } cases[] = {
        {Rgb(128, 0, 0), Rgb(101, 0, 0), Rgb(191, 0, 0), Rgb(255, 128, 128), 40},
        {Rgb(230, 230, 250), Rgb(200, 200, 220), Rgb(230, 230, 250), Rgb(244, 244, 253), 50},
    };
    // Sampled rows need not hit a gradient stop exactly (row 99 lies just before the end), so each
    // channel may be off by up to 4.
    auto near = [](ColorRef a, ColorRef b) {
        return std::abs(platform::RedOf(a) - platform::RedOf(b)) <= 4 && std::abs(platform::GreenOf(a) - platform::GreenOf(b)) <= 4 &&
               std::abs(platform::BlueOf(a) - platform::BlueOf(b)) <= 4;
    };
    for (const Case& c : cases) {
        // With 100 rows the split fraction reads directly as a row: 0.4 is row 40, the middle is
        // row 50.
        ImageDevice image(kDeviceWindow, 20, 100);
        image.device.GradientFillRect(Rect{0, 0, 20, 100}, c.colour, 0, 0);
        EXPECT_TRUE(near(image.At(5, 0), c.dark)) << std::hex << image.At(5, 0) << " " << c.colour;
        EXPECT_TRUE(near(image.At(5, c.splitRow), c.base)) << std::hex << image.At(5, c.splitRow) << " " << c.colour;
        EXPECT_TRUE(near(image.At(5, 99), c.light)) << std::hex << image.At(5, 99) << " " << c.colour;
        // The fourth argument turns the gradient round. It repaints the whole rectangle, so
        // nothing of the first pass is left at row 0.
        image.device.GradientFillRect(Rect{0, 0, 20, 100}, c.colour, 1, 0);
        EXPECT_TRUE(near(image.At(5, 0), c.light)) << std::hex << image.At(5, 0) << " reversed";
    }
}

TEST(GraphDeviceTest, MonochromeDevicesDrawGreys) {
    ImageDevice image;
    // The switch works on the device, so callers go on passing full colours. The fill is compared
    // with ColorToGray and that function with a literal grey, so an error shared by both would
    // still show.
    image.device.colour = 0;
    image.device.FillRect(Rect{0, 0, 10, 10}, Rgb(255, 0, 0));
    EXPECT_EQ(image.At(5, 5), ColorToGray(Rgb(255, 0, 0)));
    // y = (3 * 255) / 10 = 76, one channel below 5 twice: 128 + 11 * (76 - 128) / 9.
    EXPECT_EQ(ColorToGray(Rgb(255, 0, 0)), Rgb(65, 65, 65));
    // The pen turns grey when it is constructed: its colour field already holds the grey, not the
    // blue passed in.
    GraphPen pen(platform::kPenSolid, 1, Rgb(0, 0, 255), &image.device);
    EXPECT_EQ(pen.colour, ColorToGray(Rgb(0, 0, 255)));
}

TEST(GraphDeviceTest, PensFollowTheirTargetKind) {
    ImageDevice emf(kDeviceEmf), wmf(kDeviceWmf), window(kDeviceWindow);
    // The pen's own colour stays 0; only the Spec handed to an EMF target changes to the nearly
    // black (1, 1, 1).
    GraphPen black(platform::kPenSolid, 1, 0, &emf.device);
    EXPECT_EQ(black.colour, 0u);
    EXPECT_EQ(black.Spec().colour, Rgb(1, 1, 1));
    // The same wide flat-capped pen is reduced to a plain solid one for WMF, while the window
    // below keeps the cap style and gains the geometric flag.
    GraphPen flat(platform::kPenEndCapFlat, 5, 0, &wmf.device);
    EXPECT_EQ(flat.Spec().style, platform::kPenSolid);
    GraphPen geometric(platform::kPenEndCapFlat, 5, 0, &window.device);
    EXPECT_EQ(geometric.Spec().style, platform::kPenEndCapFlat | platform::kPenGeometric);
    GraphPen none(platform::kPenNull, 1, 0, &window.device);
    EXPECT_EQ(none.isNull, 1);
}

TEST(GraphDeviceTest, ReplayGivesTheRecordedMeasurementsWhateverTheFont) {
    FixedMetricsTextEngine engine;
    GraphDevice device;
    device.AttachOwned(platform::DeviceContext::CreateImage(10, 10, 96));
    device.GetDC()->SetTextEngine(&engine);
    device.BeginMeasureRecord();
    // Braced initialisers are evaluated from left to right, which fixes the order of the log:
    // three text widths with the resolution between them. The replay below has to ask in this same
    // order.
    int32_t recorded[4] = {device.TextWidth("MMM"), device.TextWidth("Ai"), device.GetLogPixelsX(), device.TextWidth("0")};
    device.MeasureFontMetrics();
    EXPECT_EQ(recorded[0], 33);
    EXPECT_EQ(device.digitWidth, 7);
    EXPECT_EQ(device.lineHeight, 16);

    // Replay on the Pango engine with another font: the context is not asked.
    device.GetDC()->SetTextEngine(nullptr);
    platform::FontSpec other;
    other.height = -40;
    device.GetDC()->SelectFont(other);
    // Zeroing both fields proves that the 7 and 16 checked below come from the replay and are not
    // left over from recording.
    device.digitWidth = device.lineHeight = 0;
    device.BeginMeasureReplay();
    // Replay goes by position, not by content: "x" gets the 33 recorded for "MMM" (3 * 11).
    EXPECT_EQ(device.TextWidth("x"), recorded[0]);
    EXPECT_EQ(device.TextWidth("y"), recorded[1]);
    EXPECT_EQ(device.GetLogPixelsX(), recorded[2]);
    EXPECT_EQ(device.TextWidth("z"), recorded[3]);
    device.MeasureFontMetrics();
    EXPECT_EQ(device.digitWidth, 7);
    EXPECT_EQ(device.lineHeight, 16);
    EXPECT_FALSE(ErrorPending());
    device.EndMeasureLog();
}

TEST(GraphDeviceTest, MeasurementLogOverflowIsAnErrorNotAWrite) {
    FixedMetricsTextEngine engine;
    GraphDevice device;
    device.AttachOwned(platform::DeviceContext::CreateImage(10, 10, 96));
    device.GetDC()->SetTextEngine(&engine);
    device.BeginMeasureRecord();
    // This fills the log to its last entry, which must not yet raise an error.
    for (int i = 0; i < kMeasureLogCapacity; ++i) ASSERT_EQ(device.TextWidth("A"), 8);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(device.TextWidth("AA"), 16);  // measured all the same
    EXPECT_TRUE(ErrorPending());
    // Clearing the error first lets the next check tell a new report from the old one.
    ClearError();
    EXPECT_EQ(device.TextWidth("AAA"), 24);
    EXPECT_FALSE(ErrorPending());  // reported once per pass

    // Starting the replay opens a new pass, so running past the end is reported again although
    // recording has already reported it.
    device.BeginMeasureReplay();
    // The 8 is the width recorded for "A"; the engine itself would give 11 for "M", as the first
    // call after the record does.
    for (int i = 0; i < kMeasureLogCapacity; ++i) ASSERT_EQ(device.TextWidth("M"), 8);
    EXPECT_EQ(device.TextWidth("M"), 11);  // past the record: the context again
    EXPECT_TRUE(ErrorPending());
    ClearError();
    device.EndMeasureLog();
}

TEST(GraphDeviceTest, CoordinatesSaturateBeforeTheCast) {
    struct Case {
        double value;
        int32_t want;
    } cases[] = {
        {12.9, 12},
        {-12.9, -12},
        {std::numeric_limits<double>::infinity(), kDeviceCoordLimit},
        {-std::numeric_limits<double>::infinity(), -kDeviceCoordLimit},
        {1e300, kDeviceCoordLimit},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // Casting a double outside the int32_t range is undefined in C++, so the limit has to be
    // applied before the cast. NaN compares false with every bound and needs its own result, 0.
    // Ordinary values are cut towards zero, on both sides of it.
    for (const Case& c : cases) EXPECT_EQ(DeviceCoord(c.value), c.want) << c.value;
}

TEST(GraphDeviceTest, WithoutAContextNothingIsDrawnAndResolutionIsOne) {
    GraphDevice device;
    EXPECT_EQ(device.GetLogPixelsX(), 1);
    EXPECT_EQ(device.TextWidth("abc"), 0);
    EXPECT_EQ(device.SetBkMode(platform::kBkOpaque), 0);
    // No result to check here: the call only has to return without a context to draw on.
    device.Rectangle(0, 0, 10, 10);
    // The metafile kind alone decides the resolution, even with no context attached.
    device.kind = kDeviceEmf;
    EXPECT_EQ(device.GetLogPixelsY(), kMetafileResolution);
}

TEST(GraphDeviceTest, FrameBackgroundBandsAroundTheInnerRectangle) {
    ImageDevice image(kDeviceWindow, 40, 40);
    Rect inner{10, 10, 30, 30};
    // The green undercoat makes the erasing visible: on a fresh white image an untouched inner
    // rectangle would look the same as an erased one.
    image.device.FillRect(Rect{0, 0, 40, 40}, 0x00FF00);
    image.device.FillFrameBackground(0xFF0000, 0, &inner);
    EXPECT_EQ(image.At(5, 20), 0xFF0000u);
    EXPECT_EQ(image.At(20, 5), 0xFF0000u);
    EXPECT_EQ(image.At(20, 20), kWhite);
    EXPECT_EQ(image.At(20, 30), kWhite);  // erasing takes one row more
    EXPECT_EQ(image.At(20, 31), 0xFF0000u);
    // A disabled device ignores the fill, so the blue of the earlier call stays at (5, 5).
    image.device.SetEnabled(0);
    image.device.FillFrameBackground(0x0000FF, 0, nullptr);
    EXPECT_EQ(image.At(5, 5), 0xFF0000u);
}

}  // namespace
