// The table window's opening size on the fixed 96-dpi screen: between 40
// and 80 character widths, four rows at least, a title line for a table in
// edit mode or with a title.
#include <gtest/gtest.h>

#include "output/table/dense_table.h"
#include "ui/kit/device_metrics.h"
#include "ui/table/table_window.h"

namespace {

TEST(TableWindowTest, OpeningSizeFollowsColumnsAndRows) {
    FixedMetrics96 metrics;
    const int cw = 7, ch = 15, bar = 20;
    struct Case {
        int columns;
        int columnWidth;  // tenths of a character
        int rows;
        int width;
    } cases[] = {
        {2, 100, 1, 40 * cw},     // 20 characters of columns: the least width
        {10, 200, 1, 80 * cw},    // 200 characters: the greatest
        // 50 characters: 350 pixels, with the frames (2 x 4), three
        // characters each side (42), 2 and the thumb (17).
        {5, 100, 1, 350 + 8 + 42 + 2 + 17},
    };
    for (const Case& c : cases) {
        DenseSheet table(c.columns, c.rows, c.columnWidth, 0);
        EXPECT_EQ(ComputeTableWindowSize(table, metrics, cw, ch, 0, bar).width, c.width) << c.columns;
    }
    // One visible row opens four rows high: two frames, the thumb, the
    // caption, the rows of ch + 2 and the bar; edit mode adds a title line.
    DenseSheet table(2, 1, 100, 0);
    const TableWindowSize plain = ComputeTableWindowSize(table, metrics, cw, ch, 0, bar);
    EXPECT_EQ(plain.rows, 4);
    EXPECT_EQ(plain.height, 2 * 4 + 17 + 23 + 4 * (ch + 2) + bar);
    table.SetEditMode(1);
    EXPECT_EQ(ComputeTableWindowSize(table, metrics, cw, ch, 0, bar).height, plain.height + ch + 8);
    table.SetEditMode(0);
    table.SetTitle(vstring("Title"));
    EXPECT_EQ(ComputeTableWindowSize(table, metrics, cw, ch, 0, bar).height, plain.height + ch + 8);
    // Six visible rows take seven.
    DenseSheet tall(2, 6, 100, 0);
    EXPECT_EQ(ComputeTableWindowSize(tall, metrics, cw, ch, 3, bar).height, 2 * 4 + 17 + 23 + 7 * (3 + ch + 2) + bar);
}

}  // namespace
