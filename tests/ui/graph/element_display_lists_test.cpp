// The element display lists: rows that create element records or not, the pictures of line and fill rows, the box plot picture's parts and clicks, and the rows of the axis label list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph_sheet_fixture.h"
#include "ui/graph/element_display_lists.h"
#include "ui/kit/dialog_template.h"

namespace {

// The light grey expected behind a selected row. Its three channels are equal, so the value reads
// the same in either channel order.
constexpr uint32_t kSelected = 0xE0E0E0;

// A dialog with a list (id 20), the check boxes the lists read, and the
// box plot's element list (1030).
std::unique_ptr<TDialog> ListDialog(int listHeight = 206) {
    // The list box takes the height the test asks for, because the box plot picture scales with
    // it: 228 makes a click's y its picture coordinate, 206 gives the scale v = 1.
    std::vector<DialogControl> controls{MakeControl(20, ControlKind::kListBox, "", MakeRect(10, 10, 300, listHeight)),
                                        MakeControl(1030, ControlKind::kListBox, "", MakeRect(320, 10, 80, 80))};
    // The check boxes share one rectangle. That does no harm here, since the tests set them by id
    // and not by position.
    for (int id : {kSolidAlwaysCheck, kPatternAlwaysCheck, kBoxPlotMedianCheck, kBoxPlotWhiskersCheck,
                   kBoxPlotStaplesCheck, kBoxPlotNearCheck, kBoxPlotFarCheck, kBoxPlotMeanCheck})
        controls.push_back(MakeControl(id, ControlKind::kCheckBox, "", MakeRect(10, 230, 40, 12)));
    // Each call registers the same name with its own list height, so the registration has to come
    // before the dialog is built and its template loaded.
    RegisterDialogTemplate("TEST_DISPLAY_LISTS", "Lists", 420, 260, controls);
    auto dialog = std::make_unique<TDialog>(nullptr, "TEST_DISPLAY_LISTS");
    dialog->LoadTemplate();
    // The order matters: the click test expects these indexes, 0 for the box and whiskers, 1
    // median, 2 mean, 3 near and 4 far outliers.
    dialog->SetControlItems(1030, {"Box & Whisker", "Median", "Mean", "Near outliers", "Far outliers"});
    return dialog;
}

TEST(DisplayListTest, FillRowsCreateNoRecordAndLineRowsDo) {
    std::unique_ptr<TDialog> dialog = ListDialog();
    GrAttributes set;
    // Starts from no records, so the counts below show exactly which rows made one. GetElement(0,
    // 1) then adds record 0, and the call with 0 reaches that same record.
    set.TruncateElements(0);
    set.GetElement(0, 1)->fillColor = 0x0000FF;
    set.GetElement(0, 0)->fillHatch = 0;
    dialog->SetControlItems(20, {"", "", ""});
    dialog->SetControlValue(20, 1);
    // Starts at a value that is no row, so finding 1 afterwards proves that drawing copied the
    // list's selection here.
    int current = -1;
    BarDisplayList bars(dialog.get(), 20, &current, &set);
    // With rows 32 high, the pixels read at y = 16 lie on the middle of the row.
    bars.rowHeight = 32;
    bars.Redraw();
    // The rows are drawn when they are painted (looked at).
    ASSERT_EQ(bars.PictureCount(), 3);
    EXPECT_EQ(set.ElementCount(), 1) << "rows 1 and 2 were drawn without records";
    EXPECT_EQ(current, 1) << "the selected row became the current element";
    // u = 301 / 138 = 2: the first bar runs from 21u + 8u = 58 to 21u + 28u = 98.
    EXPECT_EQ(bars.Picture(0)->PixelAt(70, 16), 0x0000FFu) << "the fill colour";
    EXPECT_EQ(bars.Picture(0)->PixelAt(52, 16), 0xFFFFFFu) << "before the bar";
    // Row 1 has no record and is still painted, here with the selection colour where row 0 showed
    // white at the same x.
    EXPECT_EQ(bars.Picture(1)->PixelAt(52, 16), kSelected) << "the selected row on light grey";

    // The line list comes second on the same set: it raises the count from 1 to 3, which would
    // hide whether the fill rows had created records.
    LineDisplayList lines(dialog.get(), 20, &current, &set, nullptr);
    lines.Redraw();
    EXPECT_EQ(lines.PictureCount(), 3);
    EXPECT_EQ(set.ElementCount(), 3) << "line rows create their records";
}

TEST(DisplayListTest, LineRowsDrawTheColourAndItsGrey) {
    std::unique_ptr<TDialog> dialog = ListDialog();
    GrAttributes set;
    GraphElementStyle* element = set.GetElement(0, 1);
    element->color = 0x0000FF;
    element->linePattern = 0;
    // The 0x80 bit switches the symbol off, so no marker covers the pixels read from the line.
    element->symbol = 0x80;
    element->lineWidth = 4;
    dialog->SetControlItems(20, {""});
    int current = 0;
    LineDisplayList lines(dialog.get(), 20, &current, &set, nullptr);
    lines.Redraw();
    // u = 2; the colour sample from x = 22 at y = 11, the grey one 130 further.
    EXPECT_EQ(lines.Picture(0)->PixelAt(60, 11), 0x0000FFu);
    // The twin is a grey (all channels equal), neither white nor the colour.
    const uint32_t twin = lines.Picture(0)->PixelAt(190, 11);
    // Compares the low byte with the two above it. The limit of 0xC0 below keeps the twin clearly
    // darker than white.
    EXPECT_EQ(twin & 0xFF, (twin >> 8) & 0xFF);
    EXPECT_EQ(twin & 0xFF, (twin >> 16) & 0xFF);
    EXPECT_LT(twin & 0xFF, 0xC0u);
    // Seven pixels below the line the row is blank again, so the colour found at y = 11 belongs to
    // the line and not to a filled row.
    EXPECT_EQ(lines.Picture(0)->PixelAt(60, 18), 0xFFFFFFu);
}

TEST(DisplayListTest, BoxPlotClicksChooseTheShownParts) {
    // The picture is 228 pixels high, so t = y.
    struct Case {
        // The height of the click. No x is passed, so the part is chosen by height and by the
        // boxes that are checked.
        int y;
        bool far, near, staples, whiskers, mean, median;
        // The index expected in list 1030, or -1 for no part. A hidden part gives way to what
        // remains at that height: at y = 107 the mean (2) becomes the box (0), while at y = 40
        // without staples nothing is left (-1).
        int want;
    } cases[] = {
        {10, true, true, true, true, true, true, 4},
        {10, false, true, true, true, true, true, 0},
        {25, true, true, true, true, true, true, 3},
        {25, true, false, true, true, true, true, 0},
        {40, true, true, true, true, true, true, 0},
        {40, true, true, false, true, true, true, -1},
        {107, true, true, true, true, true, true, 2},
        {107, true, true, true, true, false, true, 0},
        {114, true, true, true, true, true, true, 1},
        {114, true, true, true, true, true, false, 0},
        {60, true, true, true, false, true, true, -1},
        {90, true, true, true, false, true, true, 0},
        {215, true, true, true, true, true, true, 4},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no check box or choice carries over from the one before.
        std::unique_ptr<TDialog> dialog = ListDialog(228);
        dialog->SetControlValue(kBoxPlotFarCheck, c.far);
        dialog->SetControlValue(kBoxPlotNearCheck, c.near);
        dialog->SetControlValue(kBoxPlotStaplesCheck, c.staples);
        dialog->SetControlValue(kBoxPlotWhiskersCheck, c.whiskers);
        dialog->SetControlValue(kBoxPlotMeanCheck, c.mean);
        dialog->SetControlValue(kBoxPlotMedianCheck, c.median);
        // Nothing is chosen at first, so an item found chosen after the click was put there by
        // LeftButtonDown.
        dialog->SetControlValue(1030, -1);
        GrAttributes set;
        BoxPlotDisplayList picture(dialog.get(), 20, &set, 1030);
        // The part is both returned and selected in list 1030, and the two must agree, also for
        // -1.
        EXPECT_EQ(picture.LeftButtonDown(c.y), c.want) << "y " << c.y;
        EXPECT_EQ(dialog->Control(1030).value, c.want) << "y " << c.y;
    }
}

TEST(DisplayListTest, BoxPlotPictureFollowsItsCheckBoxes) {
    std::unique_ptr<TDialog> dialog = ListDialog(206);
    GrAttributes set;
    // This one colour is expected on the whisker and on the side of the box.
    set.boxPlotColors[0] = 0xFF0000;
    BoxPlotDisplayList picture(dialog.get(), 20, &set, 1030);
    // v = 1: the whisker runs at the centre (x = 150) from 31 to 66.
    dialog->SetControlValue(kBoxPlotWhiskersCheck, 1);
    picture.Redraw();
    EXPECT_EQ(picture.Picture(0)->PixelAt(150, 50), 0xFF0000u);
    // Sixteen pixels left of the centre, x = 134, at a height below the whisker's end at 66.
    EXPECT_EQ(picture.Picture(0)->PixelAt(150 - 16, 100), 0xFF0000u) << "the box's side";
    dialog->SetControlValue(kBoxPlotWhiskersCheck, 0);
    // The same picture object is drawn again, so this also shows that the earlier whisker does not
    // remain.
    picture.Redraw();
    EXPECT_EQ(picture.Picture(0)->PixelAt(150, 50), 0xFFFFFFu) << "no whiskers while unchecked";
    EXPECT_EQ(picture.Picture(0)->PixelAt(150 - 16, 100), 0xFF0000u) << "the box is always drawn";
}

TEST(AxisLabelListTest, RowsSeparatorAndRanges) {
    struct Case {
        std::vector<std::string> custom;
        // A group's number is its last observation counted from 0, and the group begins after the
        // one before it. Ends 2 and 6 therefore read "1-3" and "4-7".
        std::vector<GrAxisListCtrl::Group> groups;
        // The blank separator row counts, but it appears only when both kinds of label exist: 1
        // custom + 1 separator + 1 group = 3. Group ranges start again at 1 after it.
        int rows;
        std::vector<std::string> column0, column1;
    } cases[] = {
        {{"a", "b"}, {}, 2, {"1", "2"}, {"a", "b"}},
        {{}, {{"G1", 2}, {"G2", 6}}, 2, {"1-3", "4-7"}, {"G1", "G2"}},
        {{"a"}, {{"G1", 2}}, 3, {"1", "", "1-3"}, {"a", "", "G1"}},
    };
    for (Case& c : cases) {
        // The list works on the caller's vectors through these pointers, so they must outlive it.
        GrAxisListCtrl list(&c.custom, &c.groups);
        list.Refresh();
        ASSERT_EQ(list.RowCount(), c.rows);
        for (int row = 0; row < c.rows; ++row) {
            EXPECT_EQ(list.GetCellText(0, row), c.column0[static_cast<size_t>(row)]) << row;
            EXPECT_EQ(list.GetCellText(1, row), c.column1[static_cast<size_t>(row)]) << row;
        }
    }
}

TEST(AxisLabelListTest, EditedCellsChangeOnlyWhenTheyDiffer) {
    // Two custom labels take rows 0 and 1, the separator row 2 and the group row 3, which is how
    // the row numbers below are chosen.
    std::vector<std::string> custom{"a", "b"};
    std::vector<GrAxisListCtrl::Group> groups{{"G1", 4}};
    GrAxisListCtrl list(&custom, &groups);
    list.Refresh();
    // Storing the text a cell already has must not mark the list as edited.
    list.StoreEditedCell(0, "a");
    EXPECT_FALSE(list.edited);
    list.StoreEditedCell(2, "x");
    EXPECT_FALSE(list.edited) << "the separator takes no text";
    list.StoreEditedCell(3, "Group one");
    EXPECT_TRUE(list.edited);
    EXPECT_EQ(groups[0].label, "Group one");
    // A change of case alone is a difference and is stored.
    list.StoreEditedCell(1, "B");
    EXPECT_EQ(custom[1], "B");
    // Asking for the last visible row autosizes column 0 once.
    list.visibleRows = 2;
    list.GetCellText(0, 1);
    EXPECT_TRUE(list.autosized);
    // Three is the length of "1-5", the group's range from its last observation 4, although that
    // row is not among the two visible ones.
    EXPECT_EQ(list.columnZeroWidth, 3);
}

}  // namespace
