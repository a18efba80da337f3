// The output-table operations: header lines, wrapped text, rules, borders
// with their mirror on the neighbouring cell, merged runs, justification and
// blocks of numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"

namespace {

// Calls the operations of a DenseTable directly and compares what they leave behind: texts, flags,
// row styles, indents and numbers. Each test builds its own small tables and reads them back
// through getters that take the column before the row. The pending error outlives a test, so the
// fixture clears it before and after each one. ColumnTexts turns a column into a vector indexed by
// row, with an empty string where a cell has no text.
class OutputTableTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    static std::vector<std::string> ColumnTexts(Table& table, int column) {
        std::vector<std::string> texts;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            vstring* text = table.GetCellText(column, r, 0);
            texts.push_back(text ? text->c_str() : "");
        }
        return texts;
    }
};

// Under the fixed measure every character is one average width, so a table
// w characters wide takes w - 2 characters a line.
TEST_F(OutputTableTest, WrappedTextBreaksAtTheLastBlankOrOperator) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Sample: 1990M01 1999M12 IF ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         {"Sample: 1990M01 1999M12 IF", "        ABCDEFGHIJKLMNOPQRSTUVWXYZ"}},
        // An operator that causes the break starts the continuation line.
        {"Sample: 1990M01 1999M12 IF ABCDEFGH+IJKLMNOPQRSTUVWXYZ",
         {"Sample: 1990M01 1999M12 IF ABCDEFGH", "        +IJKLMNOPQRSTUVWXYZ"}},
        // No break character within the last 15 measured characters: cut.
        {"Sample: ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
         {"Sample: ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "        EFGHIJKLMNOPQRSTUVWXYZ01234567"}},
        {"Sample: 1990 2000", {"Sample: 1990 2000"}},
    };
    for (const Case& c : cases) {
        // The width is in tenths of a character: 400 is 40 characters, so 38 fit on a line. The
        // third case fills both lines exactly: the 8 characters of the label and 30 letters, then
        // 8 blanks and 30 characters.
        DenseTable table(1, 1, 400, 0);
        int row = 0;
        table.WriteWrappedText(row, c.text);
        // The row goes in as the first line's row and comes back as the last line written, not the
        // one after it.
        EXPECT_EQ(row, static_cast<int>(c.lines.size()) - 1) << c.text;
        EXPECT_EQ(ColumnTexts(table, 0), c.lines) << c.text;
        EXPECT_EQ(table.GetCellFlags(0, 0), 0u);
    }
}

// A table too narrow for the 8-blank prefix of a continuation line: the
// text still ends, every character of it written once and in order.
TEST_F(OutputTableTest, WrappedTextInANarrowTableEnds) {
    // By the w - 2 rule these widths leave from -1 to 8 characters a line. Even the widest holds
    // only the 8 blanks of the prefix, with no room for text to advance.
    for (int width : {10, 20, 50, 90, 100}) {
        DenseTable table(1, 1, width, 0);
        int row = 0;
        table.WriteWrappedText(row, "Sample: 1990 2000 IF X>0");
        ASSERT_LT(row, 40) << width;
        // Blanks are left out because wrapping adds prefix blanks and may drop the blank it breaks
        // at.
        std::string joined;
        for (const std::string& line : ColumnTexts(table, 0))
            for (char ch : line)
                if (ch != ' ') joined += ch;
        EXPECT_EQ(joined, "Sample:19902000IFX>0") << width;
    }
}

TEST_F(OutputTableTest, SampleHeaderWritesDateSampleObservationsAndRule) {
    DenseTable table(3, 2, 150, 0);
    int row = 0;
    // The table has two rows and the header needs four, so it must grow. Row 4 is the first one
    // free after the rule.
    table.AddSampleHeader("1990 2000", 11, row, 1);
    EXPECT_EQ(row, 4);
    const std::vector<std::string> texts = ColumnTexts(table, 0);
    EXPECT_EQ(texts[0].rfind("Date: ", 0), 0u);
    EXPECT_NE(texts[0].find("   Time: "), std::string::npos);
    EXPECT_EQ(texts[1], "Sample: 1990 2000");
    EXPECT_EQ(texts[2], "Included observations: 11");
    EXPECT_EQ(table.GetRowStyle(3), kRowRule);
}

TEST_F(OutputTableTest, EstimationHeaderSkipsEmptyLines) {
    DenseTable table(3, 1, 150, 0);
    const vstring lines[5] = {"Sample (adjusted): 2 10", "Included observations: 9 after adjustments", "", "", ""};
    int row = 0;
    table.AddEstimationSampleHeader(lines, row, 0);
    // The three empty strings take no row: the observations line sits in row 2 and the next free
    // row is 3.
    EXPECT_EQ(row, 3);
    EXPECT_EQ(ColumnTexts(table, 0)[2], "Included observations: 9 after adjustments");
}

TEST_F(OutputTableTest, RowLineToAFarColumnCreatesOneMoreColumn) {
    DenseTable table(5, 2, 100, 0);
    // Column 1000 lies far outside the five columns. The request is cut to one column past the
    // end, so only column 5 is added.
    table.SetRowLine(1, 0, 1000);
    EXPECT_EQ(table.GetColumnCount(), 6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(table.GetCellFlags(c, 1), kCellDoubleRule) << c;
    EXPECT_EQ(table.IsRuleRowAt(1, 0, 5), 1);
}

TEST_F(OutputTableTest, BordersAreKeptOnBothSides) {
    DenseTable table(5, 3, 100, 0);
    table.AddBorders(0, 1, kCellLeftBorder);
    // Column 0 has no left neighbour. The mirrored border must be dropped and not land on another
    // cell, such as the last of a row.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(table.GetCellFlags(c, 1) & kCellRightBorder, 0u) << c;
    table.AddBorders(3, 1, kCellLeftBorder);
    EXPECT_EQ(table.GetCellFlags(2, 1) & kCellRightBorder, kCellRightBorder);
    table.AddBorders(1, 1, kCellBottomBorder);
    EXPECT_EQ(table.GetCellFlags(1, 2) & kCellTopBorder, kCellTopBorder);
    // Removal has to clear both copies, or the neighbour would still show the line.
    table.RemoveBorders(3, 1, kCellLeftBorder);
    EXPECT_EQ(table.GetCellFlags(2, 1) & kCellRightBorder, 0u);
    EXPECT_EQ(table.GetCellFlags(3, 1) & kCellLeftBorder, 0u);
}

TEST_F(OutputTableTest, OutlineAndInnerLinesOfABlock) {
    DenseTable table(4, 4, 100, 0);
    table.SetLines(1, 1, 2, 2, 1 | 4 | 8, 0, 0);
    // Cell (1, 1) is the block's top left corner: its top and left borders come from the outline,
    // its right and bottom ones from the inner lines. For (2, 2) it is the reverse.
    EXPECT_EQ(table.GetCellFlags(1, 1) & kCellBorderMask, kCellBorderMask);
    EXPECT_EQ(table.GetCellFlags(2, 2) & kCellBorderMask, kCellBorderMask);
    // The mirrors just outside the block.
    EXPECT_EQ(table.GetCell(0, 1)->GetFlags() & kCellRightBorder, kCellRightBorder);
    EXPECT_EQ(table.GetCellFlags(1, 0) & kCellBottomBorder, kCellBottomBorder);
    EXPECT_EQ(table.GetCellFlags(3, 2) & kCellLeftBorder, kCellLeftBorder);
    EXPECT_EQ(table.GetCellFlags(2, 3) & kCellTopBorder, kCellTopBorder);
    table.SetLines(1, 1, 2, 2, 0, 1 | 4 | 8, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(table.GetCellFlags(c, r) & kCellBorderMask, 0u) << c << "," << r;
}

TEST_F(OutputTableTest, MergingAndUnmergingARun) {
    DenseTable table(6, 1, 100, 0);
    table.MergeCells(2, 4, 2, 0);
    // The third argument names the cell that gets the extra 0x100. Here it is the first of the
    // run, with 0x300 against 0x200 for the others; in the run 1 to 3 below it is the last, with
    // 0x500 against 0x400.
    EXPECT_EQ(table.GetCellFlags(2, 0) & kCellMergeMask, 0x300u);
    EXPECT_EQ(table.GetCellFlags(3, 0) & kCellMergeMask, 0x200u);
    EXPECT_EQ(table.GetCellFlags(4, 0) & kCellMergeMask, 0x200u);
    // Merging the same run again undoes it.
    table.MergeCells(2, 4, 2, 0);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(table.GetCellFlags(c, 0) & kCellMergeMask, 0u) << c;

    table.MergeCells(1, 3, 3, 0);
    EXPECT_EQ(table.GetCellFlags(1, 0) & kCellMergeMask, 0x400u);
    EXPECT_EQ(table.GetCellFlags(3, 0) & kCellMergeMask, 0x500u);
    // Unmerging from a middle cell clears the whole run.
    table.MergeCells(2, 2, 2, 0);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(table.GetCellFlags(c, 0) & kCellMergeMask, 0u) << c;
}

TEST_F(OutputTableTest, InnerVerticalLinesSkipMergedRuns) {
    DenseTable table(4, 1, 100, 0);
    table.MergeCells(1, 2, 1, 0);
    table.SetLines(0, 0, 3, 0, 4, 0, 0);
    EXPECT_EQ(table.GetCellFlags(0, 0) & kCellRightBorder, kCellRightBorder);
    EXPECT_EQ(table.GetCellFlags(1, 0) & kCellRightBorder, 0u);
    EXPECT_EQ(table.GetCellFlags(2, 0) & kCellLeftBorder, 0u);
}

TEST_F(OutputTableTest, JustificationCodesOfTheWrongDirectionChangeNothing) {
    struct Case {
        int code;
        int horizontal;
        uint32_t flags;
    } cases[] = {
        {kCellJustifyCentre, 1, kCellJustifyCentre},
        {kCellJustifyCentre, 0, kCellJustifyAuto},
        {kCellTopAligned, 0, kCellJustifyAuto | kCellTopAligned},
        {kCellTopAligned, 1, kCellJustifyAuto},
        {kCellJustifyRight, 1, kCellJustifyRight},
    };
    for (const Case& c : cases) {
        DenseTable table(1, 1, 100, 0);
        table.SetTextAndFlags(0, 0, "x", kCellJustifyAuto);
        table.SetJustification(0, 0, 0, 0, c.code, c.horizontal);
        // The flags are compared whole: centring takes the place of kCellJustifyAuto, while top
        // alignment is added beside it, since the two directions are kept separately.
        EXPECT_EQ(table.GetCellFlags(0, 0), c.flags) << c.code << " " << c.horizontal;
    }
}

// The block setters read only the cells that exist: a block reaching past
// the table changes the cells inside and neither grows nor overruns it.
TEST_F(OutputTableTest, BlockSettersCheckTheirCells) {
    DenseTable table(2, 2, 100, 0);
    table.SetText(1, 1, "x");
    table.SetJustification(-3, -3, 50, 70000, kCellJustifyRight, 1);
    table.SetIndent(1, 1, 1000, 1000, 5);
    table.MarkBlockCells(0, 0, 9, 9);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetCellFlags(1, 1) & kCellJustifyMask, kCellJustifyRight);
    EXPECT_EQ(table.GetCellIndent(1, 1), 5);
    EXPECT_EQ(table.GetCellFlags(0, 0) & kCellMarked, kCellMarked);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(OutputTableTest, NumbersWithTheTableDefaults) {
    DenseTable table(2, 2, 100, 0);
    table.SetDefaultNumberFormat(0x34);
    table.SetDefaultCellFlags(kCellJustifyCentre | kCellUnderline);
    table.SetDefaultIndent(3);
    table.SetTextAndFlags(0, 0, "old", kCellBottomBorder | kCellJustifyLeft);
    table.SetNumberWithDefaults(0, 0, 2.0);
    cell* view = table.GetCell(0, 0);
    EXPECT_EQ(view->GetKind(), kCellNumber);
    EXPECT_EQ(view->GetNumberFormat(), 0x34);
    // The border set with the old text survives, while its left justification gives way to the
    // default flags.
    EXPECT_EQ(view->GetFlags(), kCellBottomBorder | kCellJustifyCentre | kCellUnderline);
    EXPECT_EQ(view->GetIndent(), 3);
}

TEST_F(OutputTableTest, BlocksOfMatricesAndSymmetricMatrices) {
    DenseTable table(1, 1, 100, 0);
    TriangularMatrix s(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) *s.At(i, j) = 10 * i + j;
    // The block covers rows 1 to 3 and columns 1 to 3: element (i, j) goes to column 1 + j, row 1
    // + i.
    TableBlock block{&table, 1, 3, 1, 1, 3, 1};
    block.PutSymmetricMatrix(s);
    int filled = 0;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (!table.IsCellEmpty(c, r, 1)) ++filled;
    // The lower triangle has 1 + 2 + 3 elements. Element (0, 0) is zero and still counts, so zeros
    // must be written too.
    EXPECT_EQ(filled, 6);
    EXPECT_EQ(table.GetCell(1, 3)->GetKind(), kCellNumber);  // element (2, 0)
    EXPECT_EQ(static_cast<valCell*>(table.GetCell(1, 3))->GetValue(), 20.0);
    EXPECT_TRUE(table.IsCellEmpty(3, 1, 1));                 // upper triangle

    Matrix m(2, 3);  // 2 columns, 3 rows
    *m.ElementAt(1, 2) = 7.0;
    // Rows 5 to 7, columns 0 and 1. Matrix takes the column first, unlike TriangularMatrix, so
    // element (1, 2) lands in column 1, row 7.
    TableBlock matrixBlock{&table, 5, 7, 1, 0, 1, 1};
    matrixBlock.PutMatrix(m);
    EXPECT_EQ(static_cast<valCell*>(table.GetCell(1, 7))->GetValue(), 7.0);
    matrixBlock.UnderlineRow(1, 0, 0, 0);
    EXPECT_EQ(table.GetCellFlags(0, 5) & kCellBottomBorder, kCellBottomBorder);
    EXPECT_EQ(table.GetCellFlags(1, 6) & kCellTopBorder, kCellTopBorder);
}

}  // namespace
