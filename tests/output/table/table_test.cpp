// The table object: dimensions, visibility, the cell check, growth of the
// dense store, fonts, colour pairs and frozen copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/lists/object_list.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "output/table/dense_table.h"

namespace {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(TableTest, WideningKeepsWidthsAndRepeatsTheSpareWidth) {
    DenseTable table(3, 2, 100, 0);
    table.SetColumnWidth(0, 80);
    table.SetColumnWidth(1, 90);
    table.SetDimensions(5, 2, 120, 10);
    const int expected[] = {80, 90, 100, 100, 100};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(table.GetColumnWidth(c), expected[c]) << c;
    EXPECT_EQ(table.GetColumnWidth(5), 0);
    EXPECT_EQ(table.GetWidthSum(-1, 0), 470);
}

TEST_F(TableTest, RowsHiddenByMode) {
    DenseTable table(1, 4, 100, 0);
    table.SetRowStyle(1, kRowHiddenInText);
    table.SetRowStyle(2, kRowHidden);
    table.SetRowStyle(3, kRowHiddenInWindow);
    struct Case {
        int mode;
        int visible;
        int rowOfIndex1;
    } cases[] = {{kVisibleInWindow, 2, 1}, {kVisibleInText, 2, 3}, {kVisibleAll, 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.CountVisibleRows(c.mode), c.visible) << c.mode;
        EXPECT_EQ(table.RowForVisibleIndex(1, c.mode), c.rowOfIndex1) << c.mode;
    }
    EXPECT_EQ(table.RowForVisibleIndex(5, kVisibleInText), -1);
    // The walk that text output takes: first row, then the next ones.
    EXPECT_EQ(table.FirstVisibleRowFrom(0, kVisibleInText), 0);
    EXPECT_EQ(table.NextVisibleRow(kVisibleInText), 3);
    EXPECT_EQ(table.NextVisibleRow(kVisibleInText), 4);
}

TEST_F(TableTest, CellOutsideIsReportedWithOneBasedRowAndColumn) {
    DenseTable table(2, 2, 100, 0);
    EXPECT_EQ(table.CheckCell(-1, 4, 1), 0);
    EXPECT_EQ(ErrorCode(), 132);
    EXPECT_STREQ(CurrentError().detail.c_str(), "(5,0)");
    EXPECT_EQ(std::strncmp(CurrentError().subject.c_str(), "table ", 6), 0);
}

TEST_F(TableTest, PlainTableProvidesNoCells) {
    Table table(2, 2, 100, 5, 0);
    EXPECT_EQ(table.GetCell(0, 0), nullptr);
    EXPECT_EQ(ErrorCode(), 200);
}

TEST_F(TableTest, WritingPastTheEndGrowsTheDenseStore) {
    DenseTable table(3, 2, 100, 0);
    table.SetText(1, 1, "kept");
    table.SetText(3, 0, "x");
    EXPECT_EQ(table.GetColumnCount(), 4);
    EXPECT_EQ(table.GetRowCount(), 2);
    table.SetNumber(4 + 5, 2 + 3, 1.0, 0x33);
    EXPECT_EQ(table.GetColumnCount(), 10);
    EXPECT_EQ(table.GetRowCount(), 6);
    EXPECT_STREQ(table.GetCellText(1, 1, 0)->c_str(), "kept");
    EXPECT_EQ(table.RecordAt(9, 5)->kind, kCellNumber);
    EXPECT_EQ(table.GetStructureChanged(), 1);
}

// Cell indices are 64-bit: a store whose cell count does not fit 32 bits is
// refused as out of memory, never wrapped into a small one.
TEST_F(TableTest, StoreBeyondThirtyTwoBitsIsRefusedNotWrapped) {
    DenseTable table(2, 2, 100, 0);
    EXPECT_EQ(table.CheckCell(70000, 70000, 0), 0);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetRowCount(), 2);
}

TEST_F(TableTest, FontMaskChangesOnlyTheSelectedParts) {
    DenseTable table(2, 1, 100, 0);
    LogFont bold = table.GetTableFont();
    bold.weight = 700;
    table.SetFont(0, 0, 1, 0, bold, 0, 63);
    LogFont tall;
    tall.height = 20;
    tall.weight = 100;
    std::strcpy(tall.faceName, "Other");
    table.SetFont(0, 0, 0, 0, tall, 0, 2);
    const LogFont first = table.GetCellLogFont(0, 0);
    EXPECT_EQ(first.height, 20);
    EXPECT_EQ(first.weight, 700);
    EXPECT_STREQ(first.faceName, table.GetTableFont().faceName);
    EXPECT_EQ(table.GetCellLogFont(1, 0).height, table.GetTableFont().height);
    // The table font itself is index -1.
    table.SetFont(1, 0, 1, 0, table.GetTableFont(), 0, 63);
    EXPECT_EQ(table.GetCell(1, 0)->GetFont(), -1);
}

TEST_F(TableTest, DefaultTextColourGivesAPairWithoutTextIndex) {
    DenseTable table(1, 1, 100, 0);
    table.SetText(0, 0, "x");
    ASSERT_EQ(table.SetFillColor(0, 0, 0, 0, 0x0000FF, 0), 1);
    ASSERT_EQ(table.SetTextColor(0, 0, 0, 0, table.GetDefaultTextColour(), 0), 1);
    const int pair = table.GetCell(0, 0)->GetColourPair() - 1;
    EXPECT_EQ(table.GetPairTextColourIndex(pair), -1);
    EXPECT_EQ(table.GetCellBackColour(0, 0), 0x0000FFu);
    EXPECT_EQ(table.GetCellTextColour(0, 0), table.GetDefaultTextColour());
}

// The 256th distinct pair cannot be named by a cell's pair byte: the request
// is reported and the cell keeps its colours; once a pair is no longer used
// its slot serves the next new pair. Cell k takes text colour k / 16 and
// background k % 16, so the 256 cells need 256 pairs of 32 colours.
TEST_F(TableTest, TwoHundredFiftySixthColourPairIsReportedThenReused) {
    DenseTable table(256, 1, 100, 0);
    auto textColour = [](int k) { return 0x010000u * (k / 16 + 1); };
    auto backColour = [](int k) { return 0x000100u * (k % 16 + 1); };
    for (int k = 0; k < 255; ++k) {
        ASSERT_EQ(table.SetFillColor(k, 0, k, 0, backColour(k), 0), 1) << k;
        ASSERT_EQ(table.SetTextColor(k, 0, k, 0, textColour(k), 0), 1) << k;
    }
    EXPECT_EQ(table.SetFillColor(255, 0, 255, 0, backColour(255), 0), 0);
    EXPECT_EQ(ErrorCode(), 998);
    EXPECT_STREQ(CurrentError().subject.c_str(), "255 color combinations have been exceeded.");
    EXPECT_EQ(table.GetCell(255, 0)->GetColourPair(), 0);
    EXPECT_EQ(table.ColourPairsExhausted(), 1);
    ClearError();
    for (int k = 0; k < 255; ++k) {
        ASSERT_EQ(table.GetCellTextColour(k, 0), textColour(k)) << k;
        ASSERT_EQ(table.GetCellBackColour(k, 0), backColour(k)) << k;
    }

    // Cell 0 takes cell 1's colours; its old pair is free for cell 255.
    ASSERT_EQ(table.SetFillColor(0, 0, 0, 0, backColour(1), 0), 1);
    EXPECT_EQ(table.SetFillColor(255, 0, 255, 0, backColour(255), 0), 1);
    EXPECT_EQ(table.SetTextColor(255, 0, 255, 0, textColour(255), 0), 1);
    EXPECT_EQ(table.GetCellTextColour(255, 0), textColour(255));
    EXPECT_EQ(table.GetCellBackColour(255, 0), backColour(255));
    EXPECT_EQ(table.GetCellBackColour(0, 0), backColour(1));
    EXPECT_EQ(table.GetCellBackColour(1, 0), backColour(1));
}

TEST_F(TableTest, FrozenCopyAddsASeparatorUnderTheHeaderRow) {
    DenseTable source(2, 5, 100, 0);
    const char* texts[] = {"r0", "r1", "head", "r3", "gone"};
    for (int r = 0; r < 5; ++r) source.SetText(0, r, texts[r]);
    source.SetHeaderRow(2);
    source.SetRowStyle(4, kRowHiddenInText);
    source.SetColumnWidth(1, 150);
    source.SetTitle("Title");
    DenseSheet* copy = DenseSheet::ConstructFrozenCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRowCount(), 5);
    EXPECT_EQ(copy->GetHeaderRow(), 2);
    EXPECT_STREQ(copy->GetCellText(0, 2, 0)->c_str(), "head");
    EXPECT_EQ(copy->GetCellFlags(0, 3) & kCellDoubleRule, kCellDoubleRule);
    EXPECT_EQ(copy->GetCellFlags(1, 3) & kCellDoubleRule, kCellDoubleRule);
    EXPECT_STREQ(copy->GetCellText(0, 4, 0)->c_str(), "r3");
    EXPECT_EQ(copy->GetColumnWidth(1), 150);
    EXPECT_STREQ(copy->GetTitle().c_str(), "Title");
    EXPECT_EQ(copy->IsStoredTable(), 1);
    EXPECT_EQ(copy->GetGridLines(), 0);
    delete copy;
}

// Fonts and colour pairs name entries of their own table: the copy names
// entries of its tables that hold the same font and colours.
TEST_F(TableTest, FrozenCopyTranslatesFontsAndColours) {
    DenseTable source(2, 1, 100, 0);
    source.SetText(0, 0, "a");
    source.SetText(1, 0, "b");
    LogFont italic = source.GetTableFont();
    italic.italic = 1;
    LogFont bold = source.GetTableFont();
    bold.weight = 700;
    source.SetFont(0, 0, 0, 0, italic, 0, 63);
    source.SetFont(1, 0, 1, 0, bold, 0, 63);
    ASSERT_EQ(source.SetTextColor(1, 0, 1, 0, 0x00FF00, 0), 1);
    ASSERT_EQ(source.SetFillColor(1, 0, 1, 0, 0x0000FF, 0), 1);
    // Cell 0 goes back to the table font: the copy needs only the bold
    // font, at its first index, where the source keeps it at its second.
    source.SetFont(0, 0, 0, 0, source.GetTableFont(), 0, 63);
    viewObject* frozen = source.MakeFrozenCopy();
    ASSERT_NE(frozen, nullptr);
    DenseSheet* copy = static_cast<DenseSheet*>(frozen);
    EXPECT_EQ(copy->GetCell(0, 0)->GetFont(), -1);
    EXPECT_EQ(copy->GetCellLogFont(1, 0).weight, 700);
    EXPECT_EQ(copy->GetCellTextColour(1, 0), 0x00FF00u);
    EXPECT_EQ(copy->GetCellBackColour(1, 0), 0x0000FFu);
    EXPECT_EQ(copy->GetCellBackColour(0, 0), copy->GetDefaultBackColour());
    delete frozen;
}

TEST_F(TableTest, ObjectListingShowsNameTypeAndOneLineDescription) {
    nobject first;
    first.SetDescription("line one\nline two");
    nobject second;
    second.SetDescription(std::string(100, 'x').c_str());
    PtrList<object> list(4, false);
    list.Add(&first);
    list.Add(&second);
    DenseSheet* sheet = DenseSheet::ConstructFromObjectList(list);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetColumnWidth(0), 200);
    EXPECT_EQ(sheet->GetColumnWidth(2), 600);
    EXPECT_STREQ(sheet->GetCellText(1, 0, 0)->c_str(), "Object");
    EXPECT_STREQ(sheet->GetCellText(2, 0, 0)->c_str(), "line one  line two");
    EXPECT_EQ(sheet->GetCellText(2, 1, 0)->Length(), 85);
    delete sheet;
}

TEST_F(TableTest, StoredTableUsedExtentAndEditLimits) {
    DenseSheet sheet(4, 6, 100, 0);
    sheet.SetText(2, 3, "x");
    int rows = 0;
    int columns = 0;
    sheet.GetUsedExtent(&rows, &columns, kVisibleInWindow);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 3);
    sheet.UpdateUsedExtent();
    EXPECT_EQ(sheet.GetEditRowLimit(), 3 - 6 + 21);
    sheet.SetText(0, 6, "last");
    sheet.UpdateUsedExtent();
    EXPECT_EQ(sheet.GetLastUsedRow(), 6);
    EXPECT_EQ(sheet.GetRowCount(), 7);
    EXPECT_EQ(sheet.GetEditRowLimit(), 20);
}

}  // namespace
