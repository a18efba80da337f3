// Cell records and views: short texts against string objects, comments,
// copies, number texts and the graph cell's plot.
#include <gtest/gtest.h>

#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "output/table/dense_table.h"

namespace {

TEST(CellRecordTest, StoredFormIsCompactWithTheValueInsideThePayload) {
    CellRecord record;
    record.SetValue(2.5);
    EXPECT_EQ(record.Value(), 2.5);
    // Eleven characters go in and nine come back: the short form cuts a longer text at its limit,
    // so a caller that must keep the rest has to store it another way.
    record.SetShortText("abcdefghijk");
    EXPECT_STREQ(record.ShortText(), "abcdefghi");
}

TEST(CellRecordTest, OneTextCommentPerCell) {
    CellRecord record;
    record.SetComment("first");
    // A second comment replaces the first instead of being appended, so the count stays at 1.
    record.SetComment("second");
    ASSERT_NE(record.comments, nullptr);
    EXPECT_EQ(record.comments->count, 1);
    EXPECT_STREQ(record.GetComment(), "second");
    // An empty text removes the comment. Only HasComment is checked at this point; the comments
    // pointer itself has to be null after Clear(true).
    record.SetComment("");
    EXPECT_FALSE(record.HasComment());
    record.Clear(true);
    EXPECT_EQ(record.comments, nullptr);
}

TEST(DenseCellTest, NineCharactersStayInTheRecordTenMakeAStringObject) {
    DenseTable table(2, 2, 100, 0);
    table.SetText(0, 0, "ninechars");
    table.SetText(1, 0, "tenletters");
    EXPECT_EQ(table.RecordAt(0, 0)->kind, kCellShortText);
    EXPECT_EQ(table.RecordAt(1, 0)->kind, kCellString);
    // The count covers cells of kind kCellString alone, so the nine-character cell beside it adds
    // nothing.
    EXPECT_EQ(table.CountTextObjectCells(), 1);
    EXPECT_STREQ(table.GetCellText(1, 0, 0)->c_str(), "tenletters");
    // Writing a short text over a long one deletes the string object.
    table.SetText(1, 0, "short");
    EXPECT_EQ(table.RecordAt(1, 0)->kind, kCellShortText);
    EXPECT_EQ(table.CountTextObjectCells(), 0);
    EXPECT_STREQ(table.GetCellText(1, 0, 0)->c_str(), "short");
    // Once the text is emptied, GetCellText returns null and not an empty string, so callers must
    // test the pointer before using it.
    table.SetText(1, 0, "");
    EXPECT_EQ(table.GetCellText(1, 0, 0), nullptr);
}

TEST(DenseCellTest, EmptyCellShowsOnlyItsLines) {
    DenseTable table(1, 1, 100, 0);
    CellRecord* record = table.RecordAt(0, 0);
    record->flags = 0x8 | 0x10 | 0x80 | 0x2000 | 0x20;
    cell* view = table.GetCell(0, 0);
    ASSERT_NE(view, nullptr);
    // Bits 0x8, 0x80 and 0x2000 come through, 0x20 is dropped, and 0x4 is added although the
    // record does not hold it. When 0x8 and 0x10 are both set, 0x8 wins; with 0x10 alone, as
    // below, the result is 0x10 | 0x4 = 0x14.
    EXPECT_EQ(view->GetFlags(), 0xCu | 0x80 | 0x2000);
    EXPECT_TRUE(view->IsEmpty());
    record->flags = 0x10;
    EXPECT_EQ(table.GetCell(0, 0)->GetFlags(), 0x14u);
}

TEST(DenseCellTest, SettingFlagsOnAnEmptyCellKeepsThemAll) {
    DenseTable table(1, 1, 100, 0);
    // The empty cell becomes a short text when flags are set, and 0x20, which the view of an empty
    // cell leaves out, reads back with the rest.
    table.SetCellFlags(0, 0, 0x21);
    EXPECT_EQ(table.GetCellFlags(0, 0), 0x21u);
    EXPECT_EQ(table.RecordAt(0, 0)->kind, kCellShortText);
}

// Texts of numbers: FormatByDisplayFormat gives the plain text; the views add
// parentheses or drop the sign blank. Expected strings: Python
// "%.3f" % 1.5 = '1.500', and the sign blank that fixed formats put in front.
TEST(DenseCellTest, NumberTextsWithParenthesesAndRightJustification) {
    DenseTable table(1, 1, 100, 0);
    const uint16_t threeDecimals = CellFormatFromDigits(3);
    table.SetNumberAndFlags(0, 0, 1.5, threeDecimals, kCellJustifyLeft);
    const vstring plain(*table.GetCellText(0, 0, 0));
    ASSERT_FALSE(plain.IsEmpty());
    // Whether a sign blank is present is taken from the real text, and the next check follows it:
    // the blank stays outside the parentheses, while right justification drops it.
    const bool leadingBlank = plain[0] == ' ';
    const vstring digits(leadingBlank ? plain.c_str() + 1 : plain.c_str());
    EXPECT_STREQ(digits.c_str(), "1.500");

    table.SetNumberAndFlags(0, 0, 1.5, threeDecimals, kCellParentheses);
    EXPECT_STREQ(table.GetCellText(0, 0, 0)->c_str(), leadingBlank ? " (1.500)" : "(1.500)");
    table.SetNumberAndFlags(0, 0, 1.5, threeDecimals, kCellJustifyRight);
    EXPECT_STREQ(table.GetCellText(0, 0, 0)->c_str(), "1.500");

    table.SetNumberAndFlags(0, 0, NA, threeDecimals, kCellJustifyRight);
    cell* view = table.GetCell(0, 0);
    // For NA the view shows the text passed as second argument, and null there gives an empty
    // string.
    EXPECT_STREQ(view->GetText(0, ".").c_str(), ".");
    EXPECT_STREQ(view->GetText(0, nullptr).c_str(), "");
}

TEST(DenseCellTest, NumberFormatsFromDigitsAndSpecifications) {
    struct Case {
        double spec;
        uint16_t word;
    } cases[] = {
        {12.3, 0x33},  // three decimals: only the first decimal digit counts
        {12.34, 0x33},
        {-7.9, 0x17},  // seven fixed characters, truncated toward zero
        {4.0, 0x30},
        {0.0, 0x19},   // unchanged
    };
    // The upper hex digit separates decimals (0x30) from fixed characters (0x10) and the lower one
    // holds the count, so 12.3 gives 0x30 + 3. A spec of 0.0 returns the starting word 0x19.
    for (const Case& c : cases) EXPECT_EQ(CellFormatFromSpec(0x19, c.spec), c.word) << c.spec;
    // Twenty characters are asked for, but the count stops at 15, the most one hex digit holds:
    // 0x10 + 15 = 0x1F.
    EXPECT_EQ(CellFormatFromDigits(-20), 0x1F);
    EXPECT_EQ(CellFormatFromDigits(4), 0x34);
}

TEST(DenseCellTest, DigitsOnATextCellFormatTheText) {
    // vstring::AssignNumber with -10 and 4 digits, as the number view of the
    // same value would show it.
    strCell text;
    // A request of -99 must give the same text as -10, so the width is limited here too.
    text.SetNumberDigits(3.14159265, -99);
    vstring expected;
    AssignNumber(expected, 3.14159265, -10);
    EXPECT_STREQ(text.GetText(0, nullptr).c_str(), expected.c_str());
    text.SetNumberDigits(3.14159265, 4);
    AssignNumber(expected, 3.14159265, 4);
    EXPECT_STREQ(text.GetText(0, nullptr).c_str(), expected.c_str());
    text.SetText("");
}

TEST(DenseCellTest, CopiedRecordHasNoFixedBitAndItsOwnComments) {
    DenseTable table(2, 1, 100, 0);
    // Sixteen characters are too many for the record, so both cells need a string object and the
    // pointer comparison below means something.
    table.SetTextAndFlags(0, 0, "a long text here", 0x20000 | 0x2);
    table.SetCellComment(0, 0, "note");
    cell* view = table.GetCell(0, 0);
    table.CopyCell(1, 0, view);
    const CellRecord* source = table.RecordAt(0, 0);
    const CellRecord* copy = table.RecordAt(1, 0);
    EXPECT_EQ(copy->flags, 0x2u);
    ASSERT_NE(copy->comments, nullptr);
    EXPECT_NE(copy->comments, source->comments);
    // Writing a short text over a cell deletes its string object; if the two records shared one,
    // changing either would leave the other with a dangling pointer.
    EXPECT_NE(copy->StringObject(), source->StringObject());
    EXPECT_STREQ(copy->GetComment(), "note");
    EXPECT_EQ(table.CountCommentedCells(), 2);
}

TEST(GraphCellTest, PlotOfAPointAndOfABar) {
    graphCell plot;
    // This points into the live record, so each write below changes the next plot directly.
    uint8_t* p = plot.Record().payload;
    p[3] = 0;  // zero line at the left edge
    p[0] = 253;
    // Width 11: zero at 0, the point at 0 + (253 * 10 + 127) / 253 = 10.
    EXPECT_STREQ(plot.GetPlotText(11).c_str(), "|         *");
    // With 255 in place of a position, the plot draws a bar between p[1] and p[2]. It covers
    // columns 0 to 5, but the zero line keeps column 0, leaving five stars.
    p[0] = 255;
    p[1] = 0;
    p[2] = 127;  // (127 * 10 + 127) / 253 = 5
    EXPECT_STREQ(plot.GetPlotText(11).c_str(), "|*****     ");
    EXPECT_EQ(plot.IsEditable(), 0);
    plot.ClearMarks();
    EXPECT_EQ(p[0], 254);
}

}  // namespace
