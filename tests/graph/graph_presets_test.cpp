// The built-in looks and the bold and wide adjustments, as the preset tables give them.
#include <gtest/gtest.h>

#include "graph/graph_attributes.h"

namespace {

// Every row starts from a fresh set, so a value that a preset leaves alone is checked at its
// default, not at what the row before left behind.
TEST(GraphPresetsTest, EachPresetGivesItsLook) {
    struct Case {
        int preset;
        uint32_t background, plotFill;
        int frameCode, frameLineWidth, gridLineWidth, leftGrid;
        uint32_t color0, color4, fill1;
        int lineWidth0, fillGray3;
        // Only these bits are checked. A row with 0x0020 says nothing about whether the others
        // stay set.
        uint16_t flagsCleared;  // attribute flag bits the preset clears
    } cases[] = {
        // Defaults: background 0xE8E8E8, plot fill white, frame code 1, grid width 2.
        {1, 0xE8E8E8, 0xFFFFFF, 1, 2, 2, 0, 0xE10000, 0x0096EB, 0x5A5AFF, 3, 7, 0x0020},
        {2, 0xC2F2FC, 0xFFFFFF, 1, 2, 2, 0, 0xE10000, 0x0096EB, 0x5A5AFF, 3, 7, 0x0020},
        {3, 0xC0FFFF, 0xFFFFFF, 1, 4, 2, 0, 0xFF0000, 0x7F7F00, 0x0000FF, 3, 7, 0x0026},
        {4, 0xEBE6E1, 0xFFFFFF, 1, 3, 2, 1, 0xE10000, 0x0096EB, 0x5050FF, 3, 7, 0x0020},
        {5, 0xFFFFFF, 0xDCDCDC, 16, 3, 3, 1, 0xE10000, 0x0096EB, 0x5050FF, 4, 7, 0x0020},
        {6, 0xFFFFFF, 0x564132, 16, 3, 3, 1, 0x60FFFF, 0xF0F0F0, 0x5050FF, 5, 7, 0x0020},
        {7, 0xFFFFFF, 0xFFFFFF, 0, 3, 2, 0, 0xE10000, 0x0096EB, 0x5050FF, 3, 7, 0x0020},
        {8, 0xFFFFFF, 0xFFFFFF, 1, 3, 2, 0, 0xE10000, 0x0096EB, 0x5050FF, 3, 7, 0x0030},
    };
    for (const Case& c : cases) {
        GrAttributes set;
        // Sets all the bits that some row expects to be cleared (0x0020, 0x0026 and 0x0030
        // together make 0x0036); a bit that was never set would pass without proving anything.
        set.attributeFlags = 0x0036;
        set.ApplyPreset(c.preset, 0, 0);
        EXPECT_EQ(set.backgroundColor, c.background) << c.preset;
        EXPECT_EQ(set.plotFillColor, c.plotFill) << c.preset;
        EXPECT_EQ(set.frameCode, c.frameCode) << c.preset;
        EXPECT_EQ(set.frameLineWidth, c.frameLineWidth) << c.preset;
        EXPECT_EQ(set.gridLineWidth, c.gridLineWidth) << c.preset;
        EXPECT_EQ(set.axes[0].flags & 0x04, c.leftGrid ? 0x04 : 0) << c.preset;
        // Stops the test if the count is wrong, before elements up to index 4 are fetched and
        // dereferenced.
        ASSERT_EQ(set.ElementCount(), 30) << c.preset;
        EXPECT_EQ(set.GetElement(0, 0)->color, c.color0) << c.preset;
        EXPECT_EQ(set.GetElement(4, 0)->color, c.color4) << c.preset;
        EXPECT_EQ(set.GetElement(1, 0)->fillColor, c.fill1) << c.preset;
        EXPECT_EQ(set.GetElement(0, 0)->lineWidth, c.lineWidth0) << c.preset;
        EXPECT_EQ(set.GetElement(3, 0)->fillGray, c.fillGray3) << c.preset;
        EXPECT_EQ(set.attributeFlags & c.flagsCleared, 0) << c.preset;
    }
}

TEST(GraphPresetsTest, PresetDetails) {
    GrAttributes spartan;
    spartan.ApplyPreset(7, 0, 0);
    EXPECT_EQ(spartan.legendBoxed, 0);
    EXPECT_EQ(spartan.legendColumns, 1);
    EXPECT_EQ(spartan.legendPosition, 2);
    EXPECT_EQ(spartan.scaleFlags & 0x08, 0x08);

    GrAttributes classic;
    // Has to be set before the preset is applied. Without it preset 3 clears 0x0026, as the table
    // above expects; with it the bits 0x0006 survive.
    classic.userSetMask[0] = 0x02;  // a pinned size keeps its automatic bits
    classic.ApplyPreset(3, 0, 0);
    EXPECT_EQ(classic.attributeFlags & 0x0006, 0x0006);
    EXPECT_EQ(classic.legendFont.height, -1200);
    EXPECT_EQ(classic.textFont.height, -1200);
}

// The second argument of ApplyPreset asks for bold and the third for wide; both act on top of the
// preset's own values, here those of preset 5.
TEST(GraphPresetsTest, BoldAndWide) {
    GrAttributes set;
    set.frameHeight = 400;
    set.frameWidth = 400;
    set.verticalIndent = 3;
    set.ApplyPreset(5, 1, 1);
    // Wide: 400 x 400 is narrower than 2.5:1, so the width becomes 5 * 400 / 2.
    EXPECT_EQ(set.frameWidth, 1000);
    // Only the width is stretched to reach the ratio: 1000 / 400 = 2.5 with the height as it was.
    EXPECT_EQ(set.frameHeight, 400);
    EXPECT_EQ(set.verticalIndent, 0);
    // Bold: element widths 4 become 7; then grid 3, frame 3 and line 1 grow by one, at most 7.
    EXPECT_EQ(set.GetElement(0, 0)->lineWidth, 7);
    // Index 29 is the last of the 30 elements, so the thickening is checked at both ends of the
    // list.
    EXPECT_EQ(set.GetElement(29, 0)->lineWidth, 7);
    EXPECT_EQ(set.gridLineWidth, 4);
    EXPECT_EQ(set.frameLineWidth, 4);
    EXPECT_EQ(set.lineWidth, 2);

    GrAttributes thick;
    thick.ApplyPreset(6, 1, 0);  // widths 5 become 7, capped below 9
    EXPECT_EQ(thick.GetElement(0, 0)->lineWidth, 7);
}

}  // namespace
