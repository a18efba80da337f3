// Selective copies between attribute sets: which groups each bit carries and what a lock keeps.
#include <gtest/gtest.h>

#include <memory>

#include "core/numbers/na.h"
#include "graph/graph_attributes.h"

namespace {

std::unique_ptr<GrAttributes> SetWithLimits(double low, double high, uint32_t pair0Flags) {
    std::unique_ptr<GrAttributes> set(GrAttributes::ConstructDefault(3, 0));
    set->SetType(0x10, pair0Flags, 0);
    for (GraphAxisAttributes& axis : set->axes) {
        axis.lowerLimit = low;
        axis.upperLimit = high;
        axis.rangeMode = 2;
    }
    return set;
}

TEST(AttributeCopiesTest, AxisLimitsUnderTheAxisBit) {
    struct Case {
        const char* what;
        uint32_t destinationFlags, sourceFlags;
        double sourceLow, sourceHigh;
        bool wantNA;
        double wantLow, wantHigh;
    } cases[] = {
        {"single from single", 0, 0, 2, 8, false, 2, 8},
        {"into a multiple graph", 0x10, 0, 2, 8, true, 0, 0},
        {"NA limits of a multiple source keep the destination's", 0, 0x10, NA, NA, false, -1, 1},
        {"a multiple source's number is copied", 0, 0x10, 3, NA, false, 3, 1},
    };
    for (const Case& c : cases) {
        auto destination = SetWithLimits(-1, 1, c.destinationFlags);
        auto source = SetWithLimits(c.sourceLow, c.sourceHigh, c.sourceFlags);
        destination->CopySelected(*source, 0x8);
        const GraphAxisAttributes& axis = destination->axes[0];
        if (c.wantNA) {
            EXPECT_TRUE(IsNA(axis.lowerLimit) && IsNA(axis.upperLimit)) << c.what;
        } else {
            EXPECT_EQ(axis.lowerLimit, c.wantLow) << c.what;
            EXPECT_EQ(axis.upperLimit, c.wantHigh) << c.what;
        }
    }
}

TEST(AttributeCopiesTest, ALockedSetKeepsItsScalesAndFrameSize) {
    auto destination = SetWithLimits(-1, 1, 0);
    auto source = SetWithLimits(2, 8, 0);
    source->axes[0].scale = 2;
    source->frameWidth = 900;
    source->frameHeight = 700;
    source->backgroundColor = 0x123456;
    destination->userSetMask[0] = 0x02;
    destination->CopySelected(*source, 0x1 | 0x8);
    EXPECT_EQ(destination->axes[0].lowerLimit, -1);
    EXPECT_EQ(destination->axes[0].scale, 0);
    EXPECT_EQ(destination->frameWidth, 400);
    EXPECT_EQ(destination->frameHeight, 300);
    EXPECT_EQ(destination->backgroundColor, 0x123456u);  // the frame colours are not locked
}

TEST(AttributeCopiesTest, TemplateApplicationKeepsTheLegendFlags) {
    for (int arrangement : {0, 3}) {
        std::unique_ptr<GrAttributes> destination(GrAttributes::ConstructDefault(2, 0));
        std::unique_ptr<GrAttributes> source(GrAttributes::ConstructDefault(2, 0));
        destination->legendFlags = 0x03;
        source->legendFlags = 0x00;
        source->viewArrangement = static_cast<uint16_t>(arrangement);
        source->backgroundColor = 0xABCDEF;
        source->connectMode = 2;
        source->GetElement(1, 0)->color = 0x010203;
        destination->CopySelected(*source, 0x80000 | 0x10);
        EXPECT_EQ(destination->legendFlags, 0x03) << arrangement;
        EXPECT_EQ(destination->backgroundColor, 0xABCDEFu);
        EXPECT_EQ(destination->connectMode, 2);
        // The mean and median panel arrangements keep their own line styles.
        EXPECT_EQ(destination->GetElement(1, 0)->color == 0x010203u, arrangement == 0) << arrangement;
    }
}

TEST(AttributeCopiesTest, GroupsOfTheOtherBits) {
    std::unique_ptr<GrAttributes> source(GrAttributes::ConstructDefault(4, 0));
    source->legendFlags = 0x00;
    source->barFlags = 0x4000;
    source->SetType(0x20, 0, 0);
    source->SetType(0x10, 0, 1);
    source->GetElement(3, 0)->fillColor = 0x0000AA;
    source->GetElement(3, 0)->name = "GDP";
    source->shadeColor = 0x111111;

    std::unique_ptr<GrAttributes> destination(GrAttributes::ConstructDefault(1, 0));
    destination->legendFlags = 0x03;
    destination->barFlags = 0x3C00;
    // Bit 26 takes only bit 0x4000 of the bar flags; bit 20 keeps the shared-legend bit.
    destination->CopySelected(*source, 0x4 | 0x10 | 0x20 | (1u << 26) | (1u << 20));
    EXPECT_EQ(destination->barFlags, 0x7C00);
    EXPECT_EQ(destination->legendFlags, 0x02);
    ASSERT_EQ(destination->ElementCount(), 4);
    EXPECT_EQ(destination->GetElement(3, 0)->fillColor, 0x0000AAu);
    EXPECT_EQ(destination->GetElement(3, 0)->name, "GDP");
    ASSERT_EQ(destination->PairCount(), 2);
    EXPECT_EQ(destination->Pair(1).type, 0x10u);
    EXPECT_NE(destination->shadeColor, 0x111111u);  // new-object defaults need bit 11
    destination->CopySelected(*source, 0x800);
    EXPECT_EQ(destination->shadeColor, 0x111111u);
}

TEST(AttributeCopiesTest, BoxPlotsKeepTheirTypePairs) {
    std::unique_ptr<GrAttributes> destination(GrAttributes::ConstructDefault(1, 0));
    std::unique_ptr<GrAttributes> source(GrAttributes::ConstructDefault(1, 0));
    destination->SetType(0x500000, 0, 0);
    source->SetType(0x20, 0, 0);
    source->connectMode = 4;
    destination->CopySelected(*source, 0x20);
    EXPECT_EQ(destination->Pair(0).type, 0x500000u);
    EXPECT_EQ(destination->connectMode, 4);
}

TEST(AttributeCopiesTest, TheCompactCopyHasBitsOfItsOwn) {
    std::unique_ptr<GrAttributes> source(GrAttributes::ConstructDefault(2, 0));
    source->frameCode = 16;
    source->attributeFlags = 0x0000;
    source->axes[1].labelAngle = 45;
    source->axes[1].tickMarks = 2;
    source->GetElement(0, 0)->symbolSize = 7;
    source->GetElement(0, 0)->color = 0x123456;
    source->labelInterval = 4;
    struct Case {
        uint32_t mask;
        int frameCode, autoBit, angle, ticks, symbolSize, interval;
        uint32_t color;
    } cases[] = {
        {0x40000000, 16, 2, 0, 0, 2, 0, 0},
        {0x80000000, 1, 0, 0, 0, 2, 0, 0},
        {0x10000000, 1, 2, 45, 0, 2, 0, 0},
        {0x20000000, 1, 2, 0, 2, 2, 0, 0},
        {0x100, 1, 2, 0, 0, 7, 0, 0},          // without bit 1 only the first symbol size
        {0x102, 1, 2, 0, 0, 7, 0, 0x123456},   // bit 1 takes the whole line style
        {0x1000000, 1, 2, 0, 0, 2, 4, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GrAttributes> destination(GrAttributes::ConstructDefault(2, 0));
        const uint32_t color = destination->GetElement(0, 0)->color;
        destination->CopySelectedCompact(*source, c.mask);
        EXPECT_EQ(destination->frameCode, c.frameCode) << std::hex << c.mask;
        EXPECT_EQ(destination->attributeFlags & 0x0002, c.autoBit) << std::hex << c.mask;
        EXPECT_EQ(destination->axes[1].labelAngle, c.angle) << std::hex << c.mask;
        EXPECT_EQ(destination->axes[1].tickMarks, c.ticks) << std::hex << c.mask;
        EXPECT_EQ(destination->GetElement(0, 0)->symbolSize, c.symbolSize) << std::hex << c.mask;
        EXPECT_EQ(destination->labelInterval, c.interval) << std::hex << c.mask;
        EXPECT_EQ(destination->GetElement(0, 0)->color, c.color ? c.color : color) << std::hex << c.mask;
    }
}

}  // namespace
