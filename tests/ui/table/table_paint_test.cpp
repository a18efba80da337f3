// Painting table sections on the recording canvas: grid, overflow and
// truncation, deferred right-justified text, merged runs, lines and
// borders, selection and header states, labels, graph cells and marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "output/views/series_spreadsheet.h"
#include "support/series_test_page.h"
#include "table_pane_fixture.h"

namespace panetest {
namespace {

constexpr CanvasColour kBlack = CanvasRgb(0, 0, 0);

class PaintTest : public PaneTest {
protected:
    // Returns the shared canvas, not a copy. Operation pointers taken from it end with the next
    // paint, because Clear drops the operations they point to.
    RecordingCanvas& PaintCells() {
        canvas.Clear();
        TTableWinSection* cells = pane->CellSection();
        cells->Paint(canvas, cells->ClientRect());
        return canvas;
    }
    RecordingCanvas& PaintSection(TTableWinSection* section) {
        canvas.Clear();
        section->Paint(canvas, section->ClientRect());
        return canvas;
    }
    // Copies the strings in drawing order, so the list stays valid after the canvas is painted
    // again.
    std::vector<std::string> TextsOf(RecordingCanvas& c) {
        std::vector<std::string> texts;
        for (const CanvasOp* op : c.Texts()) texts.push_back(op->text);
        return texts;
    }
    RecordingCanvas canvas;
};

TEST_F(PaintTest, GridLinesAddAPixelToTheLineHeight) {
    for (int grid : {0, 1}) {
        auto table = StoredTable(4, 4);
        table->SetGridLines(grid);
        Show(*table);
        EXPECT_EQ(pane->CellSection()->LineHeight(), 10 + grid);
        const auto gridLines = PaintCells().OfKind(CanvasOpKind::kLine, kGridColour);
        if (!grid) {
            EXPECT_TRUE(gridLines.empty());
            continue;
        }
        ASSERT_FALSE(gridLines.empty());
        // The first horizontal line is one pixel above the next row.
        const bool found = std::any_of(gridLines.begin(), gridLines.end(), [](const CanvasOp* op) {
            // With the grid on, row 0 covers pixels 0 to 10 and row 1 starts at 11. Equal top and
            // bottom pick out a horizontal line.
            return op->rect.top == 10 && op->rect.bottom == 10;
        });
        EXPECT_TRUE(found);
    }
}

TEST_F(PaintTest, LeftTextOverflowsEmptyCellsAndIsCutAtAFilledOne) {
    auto table = StoredTable(5, 4);
    // 26 characters take 130 pixels, so the text runs across empty column 1 into column 2. In row
    // 1 the "x" in column 1 stops it at 60.
    table->SetTextChars(0, 0, "a long text that overflows");
    table->SetTextChars(0, 1, "a long text that overflows");
    table->SetTextChars(1, 1, "x");
    Show(*table);
    const std::vector<std::string> texts = TextsOf(PaintCells());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "a long text that overflows"), 1);
    // 60 pixels less the 1-pixel indent and 4 to spare hold 8 characters and
    // the dots.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "a long t..."), 1);
}

TEST_F(PaintTest, RightJustifiedTextIsDrawnOnceAfterTheEmptyNeighbourBehindIt) {
    auto table = StoredTable(5, 4);
    table->SetTextChars(0, 0, "x");
    // 15 characters take 75 pixels, more than the column's 60, so right-justified text has to
    // begin in empty column 1.
    table->SetTextCharsAndFlags(2, 0, "123456789012345", kCellJustifyRight);
    Show(*table);
    const RecordingCanvas& c = PaintCells();
    const auto& ops = c.Ops();
    int textIndex = -1, texts = 0, neighbourFill = -1;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == CanvasOpKind::kText && ops[i].text == "123456789012345") {
            ++texts;
            textIndex = static_cast<int>(i);
        }
        // Keeps the last fill that starts at column 1 of row 0, so the text must come after every
        // one of them. A fill painted later would wipe out the part of the text that lies there.
        if (ops[i].kind == CanvasOpKind::kFill && ops[i].rect.left == 60 && ops[i].rect.top == 0) neighbourFill = static_cast<int>(i);
    }
    EXPECT_EQ(texts, 1);
    ASSERT_GE(neighbourFill, 0);
    EXPECT_GT(textIndex, neighbourFill) << "the empty cell's background never covers the text";
    // It ends inside column 2 and reaches into column 1.
    const CanvasOp& text = ops[static_cast<size_t>(textIndex)];
    EXPECT_LT(text.x, 120);
    EXPECT_LE(text.x + 75, 180);
}

TEST_F(PaintTest, AMergedRunStartingLeftOfTheViewIsDrawnWhole) {
    DenseTable& table = Make<DenseTable>(10, 6, 120, 1);
    table.SetTextChars(1, 2, "merged title");
    table.MergeCells(1, 4, 1, 2);
    Show(table);
    // The view now starts at column 3, while the run and its text begin at column 1. Painting from
    // the first visible column alone would miss the title.
    pane->CellSection()->ScrollToCell(3, 1);
    const auto texts = PaintCells().Texts();
    const auto it = std::find_if(texts.begin(), texts.end(), [](const CanvasOp* op) { return op->text == "merged title"; });
    ASSERT_NE(it, texts.end());
    // Placed at the run's left edge, which lies left of the view.
    EXPECT_LT((*it)->x, 0);
}

TEST_F(PaintTest, RightAndTopBordersShowOnScreenLeftAndBottomOnlyInPrint) {
    struct Case {
        uint32_t flags;
        int blackLines;
    } cases[] = {{kCellRightBorder, 1}, {kCellTopBorder, 1}, {kCellRightBorder | kCellTopBorder, 2},
                 {kCellLeftBorder | kCellBottomBorder, 0}};
    for (const Case& c : cases) {
        auto table = StoredTable(4, 4);
        table->SetTextChars(1, 1, "b");
        table->AddCellFlagsAt(1, 1, c.flags);
        Show(*table);
        // Grid lines have a colour of their own, so black lines count the borders alone. The left
        // and bottom flags must add none on this canvas.
        EXPECT_EQ(PaintCells().OfKind(CanvasOpKind::kLine, kBlack).size(), static_cast<size_t>(c.blackLines)) << c.flags;
    }
    auto table = StoredTable(4, 4);
    table->AddCellFlagsAt(1, 1, kCellRightBorder);
    Show(*table);
    const auto lines = PaintCells().OfKind(CanvasOpKind::kLine, kBlack);
    ASSERT_EQ(lines.size(), 1u);
    // Column 1 covers pixels 60 to 119. Equal left and right show that the line is vertical.
    EXPECT_EQ(lines[0]->rect.left, 119);  // the cell's right edge
    EXPECT_EQ(lines[0]->rect.right, 119);
}

TEST_F(PaintTest, RuleRowDrawsADoubleLineAcrossTheTable) {
    for (int grid : {0, 1}) {
        auto table = StoredTable(4, 4);
        table->SetGridLines(grid);
        table->SetRowStyle(2, kRowRule);
        Show(*table);
        const auto lines = PaintCells().OfKind(CanvasOpKind::kLine, kBlack);
        ASSERT_EQ(lines.size(), 2u) << "grid " << grid;
        const int line = 10 + grid;
        // p = 96 + 16: the lines at the row's middle less p / 64 and p / 32 below.
        EXPECT_EQ(lines[0]->rect.top, 2 * line + line / 2 - 1);
        // For p = 112 the offsets are 112 / 64 = 1 up and 112 / 32 = 3 down. Without the grid the
        // middle of row 2 is 20 + 5 = 25, so the second line falls 3 below the first, not 4: p /
        // 32 is counted from the first line.
        EXPECT_EQ(lines[1]->rect.top - lines[0]->rect.top, 3);
        EXPECT_EQ(lines[0]->rect.left, 0);
        // Four columns of 60 pixels end at pixel 239, so the rule crosses the whole table.
        EXPECT_EQ(lines[0]->rect.right, 4 * 60 - 1);
    }
}

TEST_F(PaintTest, SelectedBackgroundsDarkenOrTakeTheMarkColour) {
    auto table = StoredTable(4, 4);
    // One cell gets its own fill so that both ways of marking a selection appear in the same
    // painting.
    table->SetFillColor(2, 1, 2, 1, CanvasRgb(100, 200, 50), 0);
    Show(*table);
    TTableWinSection* cells = pane->CellSection();
    cells->SetSelectionBlock(0, 0, 3, 3);
    cells->ShowSelection(true);
    RecordingCanvas& c = PaintCells();
    EXPECT_FALSE(c.OfKind(CanvasOpKind::kFill, CanvasRgb(169, 178, 202)).empty());
    // Each channel drops to four fifths: 100 to 80, 200 to 160, 50 to 40. The cells without a fill
    // take the mark colour instead.
    EXPECT_EQ(c.OfKind(CanvasOpKind::kFill, CanvasRgb(80, 160, 40)).size(), 1u);
    EXPECT_TRUE(c.OfKind(CanvasOpKind::kFill, CanvasRgb(100, 200, 50)).empty());
}

TEST_F(PaintTest, HeaderCellsShowDarkLightAndRaisedStates) {
    auto table = StoredTable(5, 5);
    Show(*table);
    TTableWinSection* cells = pane->CellSection();
    // The block runs from row 0 to the last display row, which makes column 2 wholly selected and
    // its header dark.
    cells->SetSelectionBlock(2, 0, 2, cells->DisplayRows() - 1);
    RecordingCanvas& whole = PaintSection(pane->TopHeader());
    EXPECT_EQ(whole.OfKind(CanvasOpKind::kFill, kDarkSelectionColour).size(), 1u);
    EXPECT_FALSE(whole.OfKind(CanvasOpKind::kFrame, kShadowColour).empty()) << "the other columns are raised buttons";
    // No row is selected across all its columns, so no row header turns dark. This call also
    // repaints the canvas behind "whole", which is why that was read first.
    EXPECT_EQ(PaintSection(pane->LeftHeader()).OfKind(CanvasOpKind::kFill, kDarkSelectionColour).size(), 0u);

    cells->SetSelectionBlock(2, 1, 3, 2);
    RecordingCanvas& part = PaintSection(pane->TopHeader());
    EXPECT_TRUE(part.OfKind(CanvasOpKind::kFill, kDarkSelectionColour).empty());
    // Columns 2 and 3 are selected in part, so their two headers take the light colour and none
    // the dark one.
    EXPECT_EQ(part.OfKind(CanvasOpKind::kFill, kLightSelectionColour).size(), 2u);
}

TEST_F(PaintTest, StoredTableHeadersShowLettersAndRowNumbers) {
    auto table = StoredTable(3, 3);
    Show(*table);
    const std::vector<std::string> letters = TextsOf(PaintSection(pane->TopHeader()));
    for (const char* letter : {"A", "B", "C"}) EXPECT_NE(std::find(letters.begin(), letters.end(), letter), letters.end()) << letter;
    const std::vector<std::string> numbers = TextsOf(PaintSection(pane->LeftHeader()));
    for (const char* number : {"1", "2", "3"}) EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << number;
    // Indexes start at 0: 26 single letters fill 0 to 25, and the 676 pairs fill 26 to 701, so ZZ
    // is the last pair.
    EXPECT_EQ(ColumnLettersOf(25), "Z");
    EXPECT_EQ(ColumnLettersOf(26), "AA");
    EXPECT_EQ(ColumnLettersOf(701), "ZZ");
}

TEST_F(PaintTest, CommentMarkAndTip) {
    auto table = StoredTable(4, 4);
    table->SetTextChars(1, 1, "b");
    table->SetCellComment(1, 1, "first line\r\nsecond");
    Show(*table);
    const auto triangles = PaintCells().OfKind(CanvasOpKind::kTriangle, kCommentMarkColour);
    ASSERT_EQ(triangles.size(), 1u);
    // The mark's first point lies one pixel inside the right edge of column 1, which is pixel 119.
    EXPECT_EQ(triangles[0]->points[0].x, 119 - 1);
    // The tip gets its own canvas, so its lines and fill are not mixed with those of the cells.
    RecordingCanvas tip;
    pane->CellSection()->ShowCommentTip(&tip, 1, 1, true, true);
    const std::vector<std::string> lines = TextsOf(tip);
    // The carriage return and line feed count as one break and leave no trace in either line.
    EXPECT_EQ(lines, (std::vector<std::string>{"first line", "second"}));
    EXPECT_EQ(tip.OfKind(CanvasOpKind::kFill, kTipColour).size(), 1u);
}

TEST_F(PaintTest, GraphCellWithOnlyItsPointDrawsTheCircle) {
    DenseTable& table = Make<DenseTable>(3, 4, 120, 0);
    // The test writes the cell's record directly, so this must be done before the table is shown
    // and painted.
    CellRecord* record = table.RecordAt(1, 1);
    record->kind = kCellGraph;
    std::fill(record->payload, record->payload + 10, 255);
    record->payload[0] = 126;
    Show(table);
    RecordingCanvas& c = PaintCells();
    const auto circles = c.OfKind(CanvasOpKind::kCircle, kMarkColour);
    ASSERT_EQ(circles.size(), 1u);
    // The division is in whole numbers: 126 * 60 = 7560, and 7560 / 253 = 29, so the circle is at
    // 59 + 29 = 88, near the middle of column 1.
    EXPECT_EQ(circles[0]->x, 59 + 126 * 60 / 253);
    EXPECT_TRUE(c.OfKind(CanvasOpKind::kLine, kBlack).empty());
}

// A display whose text has no width: every font is below one pixel.
class NoWidthMetrics : public FixedMetrics96 {
public:
    // Heights still come from the base class; the width alone makes the font count as invisible.
    int TextWidth(const UiFont&, const char*, int) const override { return 0; }
};

TEST_F(PaintTest, TextWithoutRoomOrWithoutAVisibleFontDrawsNothing) {
    auto table = StoredTable(4, 4);
    table->SetColumnWidth(1, 2);  // one pixel: no room past the indent
    table->SetTextChars(1, 1, "abc");
    // Fills the cell to the right, so that "abc" cannot spill over into it.
    table->SetTextChars(2, 1, "x");
    Show(*table);
    const std::vector<std::string> texts = TextsOf(PaintCells());
    // Tests the first letter, so a shortened form such as "a" with dots would count as drawn too.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find('a') == 0; }), 0);

    NoWidthMetrics none;
    auto other = StoredTable(4, 4);
    other->SetTextChars(0, 0, "text");
    // Built by hand, because this pane needs the zero-width metrics in place of the fixture's. The
    // metrics are declared before it and so outlive it.
    TTableSubWindow blind(nullptr, other, none);
    blind.Create(400, 200);
    RecordingCanvas c;
    blind.PaintAll(c);
    EXPECT_TRUE(c.Texts().empty());
}

TEST_F(PaintTest, ReadOnlyPaneMarksTheCurrentCornerOfABlock) {
    auto table = StoredTable(5, 5);
    Show(*table);
    TTableWinSection* cells = pane->CellSection();
    // Selected from bottom right to top left: the current cell is (3, 3).
    cells->SetCurrent(3, 3);
    cells->SetSelectionBlock(1, 1, 3, 3);
    const auto squares = PaintCells().OfKind(CanvasOpKind::kFill, kSystemWindowTextColour);
    ASSERT_FALSE(squares.empty());
    const UiRect r = cells->CellRect(3, 3);
    EXPECT_EQ(squares[0]->rect.Width(), 3);
    EXPECT_EQ(squares[0]->rect.left, r.left) << "the corner that points into the block";
    EXPECT_EQ(squares[0]->rect.top, r.top);
}

TEST_F(PaintTest, ASeriesSpreadsheetShowsItsDatesInTheLeftHeaderAndSkipsItsLabelRows) {
    SeriesTestPage page(kFrequencyQuarterly, "1990Q3", 6);
    // The page must exist before the series is created, as it takes ownership of it.
    auto* gdp = new series("GDP", 1, 1, kSeriesStored);  // owned by the page
    for (int i = 0; i < 6; ++i) gdp->SetValue(i, i + 0.5);
    std::unique_ptr<SeriesSpreadSheet> sheet(MakeSeriesSpreadsheet(gdp));
    ASSERT_NE(sheet, nullptr);
    Show(*sheet);
    TTableWinSection* cells = pane->CellSection();
    // Display row 0 is the header; the row after it already maps to the first observation, which
    // leaves out the label rows between.
    EXPECT_EQ(cells->DisplayRowToTableRow(1), kFirstObservationRow);
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 1}));
    const std::vector<std::string> dates = TextsOf(PaintSection(pane->LeftHeader()));
    // Six quarters from 1990Q3 end at 1991Q4, so these two are the first and last dates.
    for (const char* date : {"1990Q3", "1991Q4"}) EXPECT_NE(std::find(dates.begin(), dates.end(), date), dates.end()) << date;
    EXPECT_FALSE(PaintCells().Texts().empty());
    // The sheet is a local and is destroyed before the fixture's pane, so the pane has to be
    // released while the sheet still exists.
    pane.reset();
}

}  // namespace
}  // namespace panetest
