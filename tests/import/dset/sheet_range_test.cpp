// Spreadsheet cell ranges: parsing, text forms, refusals and moves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "import/sheet_range.h"

namespace {

// Each row pairs an input text with every field expected in the range after parsing, for accepted
// and refused inputs alike. Rows and columns are zero-based and the last cell is included, so
// B2:D10 gives rows 1 to 9 and columns 1 to 3. The tests after the table reuse one range for
// several calls, to pin down what a later call keeps, clears or pulls along.
struct ParseCase {
    const char* text;
    bool valid;
    const char* sheet;
    int firstRow, firstColumn, lastRow, lastColumn;
    const char* rangeText;
};

// Refused inputs expect last cell -1,-1 before first cell 0,0, which is the form of an unset
// range. Column letters count in base 26 without a zero: AA is 1*26+1, so index 26, and IV is
// 9*26+22, so index 255, the last column taken. IW is one too many. A:C has no rows and spans 0 to
// 65535.
const ParseCase kParseCases[] = {
    {"'Data 1'!B2:D10", true, "Data 1", 1, 1, 9, 3, "$B$2:$D$10"},
    {"Data 1!B2:D10", true, "Data 1", 1, 1, 9, 3, "$B$2:$D$10"},
    {"=B2", true, "", 1, 1, 1, 1, "$B$2"},
    {"A:C", true, "", 0, 0, 65535, 2, "$A$1:$C$65536"},
    {"$ A $ 1 : $ C $ 3", true, "", 0, 0, 2, 2, "$A$1:$C$3"},
    {"$AA$10000:$IV$65536", true, "", 9999, 26, 65535, 255, "$AA$10000:$IV$65536"},
    {"iv1", true, "", 0, 255, 0, 255, "$IV$1"},
    {"C3:B2", false, "", 0, 0, -1, -1, ""},
    {"#REF!A1", false, "", 0, 0, -1, -1, ""},
    {"'Data!A1", false, "", 0, 0, -1, -1, ""},
    {"Sh[1]!A1", false, "", 0, 0, -1, -1, ""},
    {"AAA1", false, "", 0, 0, -1, -1, ""},
    {"A1:IW1", false, "", 0, 0, -1, -1, ""},
    {"A1 B2", false, "", 0, 0, -1, -1, ""},
    {"", false, "", 0, 0, -1, -1, ""},
};

TEST(SheetRangeTest, ParsesAndRefusesRanges) {
    for (const ParseCase& c : kParseCases) {
        // The range must be new for each row: a refused parse keeps an earlier sheet name, which
        // would break the rows that expect an empty one.
        SheetRange range;
        EXPECT_EQ(range.Parse(c.text), c.valid) << c.text;
        EXPECT_STREQ(range.sheetName, c.sheet) << c.text;
        EXPECT_EQ(range.firstRow, c.firstRow) << c.text;
        EXPECT_EQ(range.firstColumn, c.firstColumn) << c.text;
        EXPECT_EQ(range.lastRow, c.lastRow) << c.text;
        EXPECT_EQ(range.lastColumn, c.lastColumn) << c.text;
        EXPECT_STREQ(range.rangeText, c.rangeText) << c.text;
    }
}

TEST(SheetRangeTest, LongestRangeTextFitsItsField) {
    SheetRange range;
    ASSERT_TRUE(range.Parse("$AA$10000:$IV$65536"));
    // Each address takes 9 characters and the colon one, so 19; the terminator fills the twentieth
    // byte of the field.
    EXPECT_EQ(std::strlen(range.rangeText), 19u);
    EXPECT_EQ(sizeof range.rangeText, 20u);
}

TEST(SheetRangeTest, TextFormQuotesSheetsWithBlanks) {
    SheetRange range;
    char text[SheetRange::kTextSize];
    ASSERT_TRUE(range.Parse("Data 1!B2:D10"));
    EXPECT_STREQ(range.ToText(text), "'Data 1'!$B$2:$D$10");
    ASSERT_TRUE(range.Parse("Sheet1!B2:D10"));
    EXPECT_STREQ(range.ToText(text), "Sheet1!$B$2:$D$10");
    range.Reset();
    EXPECT_STREQ(range.ToText(text), "");
}

TEST(SheetRangeTest, FailedParseKeepsTheSheetName) {
    SheetRange range;
    ASSERT_TRUE(range.Parse("Prices!A1:B2"));
    // This text names no sheet, so the name checked next can only come from the first parse, while
    // the cells are unset.
    EXPECT_FALSE(range.Parse("C3:B2"));
    EXPECT_STREQ(range.sheetName, "Prices");
    EXPECT_FALSE(range.IsSet());
}

TEST(SheetRangeTest, CellAddressesAndLimits) {
    char text[32];
    // The result is the length written, without the terminator.
    EXPECT_EQ(FormatCellAddress(text, 0, 0), 4);
    EXPECT_STREQ(text, "$A$1");
    FormatCellAddress(text, 9, 27);
    EXPECT_STREQ(text, "$AB$10");
    FormatCellAddress(text, 0, 255);
    EXPECT_STREQ(text, "$IV$1");
    // Index 65536 is one past the last row. The refusal also empties the buffer, which still held
    // $IV$1.
    EXPECT_FALSE(FormatRangeText(text, 0, 0, 65536, 0));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(FormatRangeText(text, -1, 0, 1, 1));
    int row = 0, column = 0;
    // With false as the last argument, a column without a row gets the last row, the value A:C
    // needs at its far end.
    EXPECT_EQ(ParseCellRef("C", &row, &column, false), 1);
    EXPECT_EQ(row, 65535);
    EXPECT_EQ(ParseCellRef("9A", &row, &column, true), 0);
}

TEST(SheetRangeTest, SheetNames) {
    char name[SheetRange::kSheetNameSize];
    EXPECT_TRUE(CopySheetName(name, "Data 1", -1));
    EXPECT_STREQ(name, "Data 1");
    EXPECT_FALSE(CopySheetName(name, "#REF", -1));
    // A refused name leaves the characters before the bad one in the buffer, so callers must go by
    // the result and not by the text.
    EXPECT_FALSE(CopySheetName(name, "a/b", -1));
    EXPECT_STREQ(name, "a");
    EXPECT_FALSE(CopySheetName(name, std::string(256, 'x').c_str(), -1));
    EXPECT_TRUE(CopySheetName(name, std::string(255, 'x').c_str(), -1));
    EXPECT_TRUE(CopySheetName(name, nullptr, -1));
    EXPECT_STREQ(name, "");
}

TEST(SheetRangeTest, MovesPullTheOtherCellAlong) {
    SheetRange range;
    ASSERT_TRUE(range.Parse("B5"));
    // Direction 1 is down. The first cell goes from row 4 to 5, past the last cell, which has to
    // follow to keep the block ordered.
    EXPECT_TRUE(range.MoveFirst(1));
    EXPECT_EQ(range.firstRow, 5);
    EXPECT_EQ(range.lastRow, 5);
    EXPECT_STREQ(range.rangeText, "$B$6");
    ASSERT_TRUE(range.Parse("B5:C8"));
    EXPECT_TRUE(range.MoveLast(0));
    EXPECT_TRUE(range.MoveLast(0));
    EXPECT_TRUE(range.MoveLast(0));
    // Last row 7 has gone to 6, 5 and 4; this fourth step up passes the first row, 4, and takes it
    // along to 3.
    EXPECT_TRUE(range.MoveLast(0));
    EXPECT_EQ(range.lastRow, 3);
    EXPECT_EQ(range.firstRow, 3);
    ASSERT_TRUE(range.Parse("A1"));
    EXPECT_FALSE(range.MoveFirst(0));
    EXPECT_FALSE(range.MoveFirst(2));
    EXPECT_FALSE(range.MoveFirst(4));
    EXPECT_STREQ(range.rangeText, "$A$1");
    ASSERT_TRUE(range.Parse("IV65536"));
    EXPECT_FALSE(range.MoveLast(1));
    EXPECT_FALSE(range.MoveLast(3));
}

TEST(SheetRangeTest, SetCellsKeepTheBlockOrdered) {
    SheetRange range;
    ASSERT_TRUE(range.Parse("C3:D4"));
    // E6 lies beyond the old last cell D4, so both ends become E6. Setting the last cell to B2
    // does the same the other way.
    EXPECT_TRUE(range.SetFirstCell("E6"));
    EXPECT_STREQ(range.rangeText, "$E$6");
    EXPECT_TRUE(range.SetLastCell("B2"));
    EXPECT_STREQ(range.rangeText, "$B$2");
    // Unreadable text is not ignored: it unsets the range that was there before.
    EXPECT_FALSE(range.SetLastCell("?"));
    EXPECT_FALSE(range.IsSet());
    // A row typed as 0 parses but lies outside: taken, with no range text.
    EXPECT_TRUE(range.SetFirstCell("A0"));
    EXPECT_STREQ(range.rangeText, "");
}

TEST(SheetRangeTest, EqualityComparesCellsAndSheetNotText) {
    SheetRange a, b;
    ASSERT_TRUE(a.Parse("Data!A1:B2"));
    ASSERT_TRUE(b.Parse("Data!$A$1:$B$2"));
    EXPECT_TRUE(a.Equals(b));
    ASSERT_TRUE(b.Parse("Data!A1:B3"));
    EXPECT_FALSE(a.Equals(b));
}

}  // namespace
