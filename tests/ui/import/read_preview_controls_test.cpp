// The read wizard's preview controls: column breaks made, moved, merged and
// deleted in character cells, the fixed end of the last column, the widths
// they give back, and the ruler, divider and scroll bar.
#include "ui/import/read_preview_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_context.h"

namespace {

constexpr int kCharWidth = 8;

// Columns of 3, 4 and 5 characters: breaks at 3, 7 and 12 (the last the
// end of the line).
AsciiDisplayList ThreeColumns() {
    AsciiDisplayList list(kCharWidth, 16);
    list.SetClientSize(40 * kCharWidth, 5 * 16);
    list.SetBreaksFromWidths({3, 4, 5}, {0, 0, 0}, true);
    return list;
}

TEST(ReadPreviewControlsTest, BreaksAreMadeMovedAndDeletedInCharacterCells) {
    AsciiDisplayList list = ThreeColumns();
    EXPECT_EQ(list.BreakColumns(), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(list.TotalChars(), 12);
    EXPECT_FALSE(list.UndoEnabled());
    // A press halfway between cells 4 and 5 rounds to the right-hand one.
    list.Press(4 * kCharWidth + kCharWidth / 2);
    EXPECT_TRUE(list.IsDragging());
    list.Release(4 * kCharWidth + kCharWidth / 2);
    EXPECT_EQ(list.BreakColumns(), (std::vector<int>{3, 5, 7, 12}));
    EXPECT_TRUE(list.UndoEnabled());
    // Dragging the break at 3 onto the one at 5 leaves one break there.
    list.Press(3 * kCharWidth);
    list.Drag(5 * kCharWidth + 1);
    list.Release(5 * kCharWidth + 1);
    EXPECT_EQ(list.BreakColumns(), (std::vector<int>{5, 7, 12}));
    // A double click deletes a break; its first release inserts nothing.
    list.Press(7 * kCharWidth);
    list.Release(7 * kCharWidth, true);
    list.DoubleClick(7 * kCharWidth);
    EXPECT_EQ(list.BreakColumns(), (std::vector<int>{5, 12}));
    // Beyond the line nothing happens; a drag past it stops at its end.
    list.Press(20 * kCharWidth);
    EXPECT_FALSE(list.IsDragging());
    std::vector<int> widths;
    std::vector<unsigned char> marks;
    list.BreaksToWidths(&widths, &marks);
    EXPECT_EQ(widths, (std::vector<int>{5, 7}));
    list.Undo();
    EXPECT_EQ(list.BreakColumns(), (std::vector<int>{3, 7, 12}));
    EXPECT_FALSE(list.UndoEnabled());
}

TEST(ReadPreviewControlsTest, TheEndOfTheLastColumnCannotBeMovedOrDeleted) {
    AsciiDisplayList list = ThreeColumns();
    list.Press(12 * kCharWidth);
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(list.StatusMessage(), "End of line breaks cannot be moved");
    list.DoubleClick(12 * kCharWidth);
    EXPECT_EQ(list.StatusMessage(), "End of line breaks cannot be moved");
    EXPECT_EQ(list.BreakColumns(), (std::vector<int>{3, 7, 12}));
    // A column followed by a line break ends in a fixed break too.
    list.SetBreaksFromWidths({3, 4, 5}, {0, 1, 0}, true);
    list.Press(3 * kCharWidth);
    EXPECT_FALSE(list.IsDragging());
    std::vector<int> widths;
    std::vector<unsigned char> marks;
    list.BreaksToWidths(&widths, &marks);
    EXPECT_EQ(widths, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(marks, (std::vector<unsigned char>{0, 1, 0}));
}

TEST(ReadPreviewControlsTest, RulerDividerAndScrollBars) {
    AsciiDisplayList list = ThreeColumns();
    list.SetClientSize(12 * kCharWidth, 5 * 16);
    auto labels = list.RulerLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], (std::pair<int, std::string>{0, "0"}));
    EXPECT_EQ(labels[1].second, "5");
    EXPECT_EQ(labels[2].second, "10");
    list.ScrollHorizontally(-3);
    EXPECT_EQ(list.HorizontalScroll(), 0);
    list.ScrollHorizontally(3);
    EXPECT_EQ(list.RulerLabels().front().second, "5");
    // Fewer rows than fit: no vertical scroll bar.
    list.SetRowCount(3);
    EXPECT_FALSE(list.ShowsVerticalScrollBar());
    EXPECT_EQ(list.DividerNumbers(), (std::vector<int>{1, 2, 3}));
    list.SetRowCount(100);
    EXPECT_TRUE(list.ShowsVerticalScrollBar());
    list.ScrollVertically(200);
    EXPECT_EQ(list.VerticalScroll(), 95);
    EXPECT_EQ(list.DividerNumbers().front(), 96);
}

// Header rows 5/12 of the way from the background to the text colour,
// the hatch a fifth of the way, each component rounded toward zero.
TEST(ReadPreviewControlsTest, BlendsRoundEachComponentTowardZero) {
    EXPECT_EQ(BlendColour(0xFFFFFF, 0x000000, 5, 12), 0x959595u);  // 255 - 106.25
    EXPECT_EQ(BlendColour(0xF0F0F0, 0x000000, 5, 12), 0x8C8C8Cu);  // 240 - 100
    EXPECT_EQ(BlendColour(0xFFFFFF, 0x000000, 1, 5), 0xCCCCCCu);
    EXPECT_EQ(BlendColour(0x000000, 0x0A1420, 1, 3), 0x03060Au);    // 32/3, 20/3, 10/3 down
}

// The ruler's ticks: a quarter of the height at every cell, half the
// height and doubled at every fifth; the divider's tick at each row's foot.
TEST(ReadPreviewControlsTest, TheRulerAndTheDividerDrawTheirTicks) {
    AsciiDisplayList list = ThreeColumns();
    list.SetClientSize(12 * kCharWidth, 3 * 16);
    auto ruler = platform::DeviceContext::CreateImage(12 * kCharWidth, 16, 96);
    DrawAsciiRuler(*ruler, list);
    const int bottom = 15;
    EXPECT_EQ(ruler->PixelAt(0, bottom), 0u);
    EXPECT_EQ(ruler->PixelAt(1, bottom), 0u) << "a double tick at 0";
    EXPECT_EQ(ruler->PixelAt(0, 9), 0u) << "half the height";
    EXPECT_EQ(ruler->PixelAt(kCharWidth, bottom), 0u);
    EXPECT_EQ(ruler->PixelAt(kCharWidth, 9), preview_colour::kButtonFace) << "a quarter of the height";
    EXPECT_EQ(ruler->PixelAt(kCharWidth + 1, bottom), preview_colour::kButtonFace);
    EXPECT_EQ(ruler->PixelAt(5 * kCharWidth + 1, bottom), 0u);
    list.SetRowCount(2);
    auto divider = platform::DeviceContext::CreateImage(30, 3 * 16, 96);
    DrawAsciiDivider(*divider, list);
    EXPECT_EQ(divider->PixelAt(29, 15), 0u);
    EXPECT_EQ(divider->PixelAt(26, 31), 0u);
    EXPECT_EQ(divider->PixelAt(25, 15), preview_colour::kButtonFace) << "the tick is 4 pixels";
    EXPECT_EQ(divider->PixelAt(29, 47), preview_colour::kButtonFace) << "no third row";
}

}  // namespace
