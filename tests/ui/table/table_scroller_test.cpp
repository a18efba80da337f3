// The sections of a table pane scroll together: clamped positions, no work
// for a position already shown, a repaint for a jump and a scroll for a
// small move, and headers that follow the cell area along their own axis.
#include <gtest/gtest.h>

#include "ui/table/table_scroller.h"

namespace {

struct Pane {
    TTableScroller cells{kSectionCells}, top{kSectionTopHeader}, left{kSectionLeftHeader};
    Pane() {
        for (TTableScroller* s : {&cells, &top, &left}) {
            s->largestColumn = 30;
            s->largestRow = 100;
            s->Link(&cells, &top, &left);
        }
    }
};

TEST(TableScrollerTest, ScrollToClampsAndMovesTheHeadersAlong) {
    Pane pane;
    pane.cells.ScrollTo(-5, 1);
    EXPECT_EQ(pane.cells.Column(), 0);
    EXPECT_EQ(pane.cells.Row(), 1);
    EXPECT_EQ(pane.cells.OriginY(), 16);
    EXPECT_EQ(pane.cells.Scrolls(), 1);
    // One row down: the row header follows by one row, the column header
    // keeps its column and is not touched.
    EXPECT_EQ(pane.left.Row(), 1);
    EXPECT_EQ(pane.left.Scrolls(), 1);
    EXPECT_EQ(pane.top.Column(), 0);
    EXPECT_EQ(pane.top.Scrolls() + pane.top.Repaints(), 0);
    // The position shown already: nothing, not even a repaint.
    pane.cells.ScrollTo(0, 1);
    EXPECT_EQ(pane.cells.Scrolls() + pane.cells.Repaints(), 1);
    // A page or more is a jump and repaints; beyond the end is the end.
    pane.cells.ScrollTo(500, 60);
    EXPECT_EQ(pane.cells.Column(), 30);
    EXPECT_EQ(pane.cells.Row(), 60);
    EXPECT_EQ(pane.cells.Repaints(), 1);
    EXPECT_EQ(pane.top.Column(), 30);
    // The column header moves the cell area's column and keeps its row.
    pane.top.ScrollTo(29, 0);
    EXPECT_EQ(pane.cells.Column(), 29);
    EXPECT_EQ(pane.cells.Row(), 60);
    // Offsets of varying row heights come from the table of offsets.
    pane.left.rowOffsets = {0, 10, 30, 60};
    pane.left.largestRow = 3;
    pane.left.ScrollTo(0, 2);
    EXPECT_EQ(pane.left.OriginY(), 30);
}

}  // namespace
