// The read wizard's preview controls: column breaks made, moved, merged and
// deleted in character cells, the fixed end of the last column, the widths
// they give back, and the ruler, divider and scroll bar.
#include "ui/read_preview_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
