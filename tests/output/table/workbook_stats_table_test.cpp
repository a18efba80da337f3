// The workfile statistics view: a page's block with its structure, range,
// counts and data points by type, the alphanumeric characters as a cell
// comment, and one block per page.
#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "output/table/cell_record.h"
#include "output/table/workbook_stats_table.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

namespace {

// Builds small workfiles in memory and reads the statistics table made from them cell by cell, as
// displayed text. SetUp clears the pending error and starts the data and workfile layers before a
// test creates pages; TearDown deletes the workbooks left open, so the tests free just the table
// they asked for. Text turns a cell into a string, and FindRow uses it to search column 1, so rows
// whose position depends on the objects present are found by their label.
class WorkbookStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        // Done after the deletes, so that no page of this test is left as the current workfile for
        // the next one.
        SetCurrentWorkfile(nullptr);
    }
    static std::string Text(WorkBookStatsTable& table, int column, int row) {
        cell* view = table.GetCell(column, row);
        // An absent cell reads as empty text. The characters are copied into the returned string
        // before the value GetText gave can go away.
        return view ? view->GetText(0, "NA").c_str() : "";
    }
    // The row whose column 1 reads the text, from a row on; -1 when none.
    static int FindRow(WorkBookStatsTable& table, const char* text, int from = 0) {
        for (int row = from; row < table.GetRowCount(); ++row)
            if (Text(table, 1, row) == text) return row;
        return -1;
    }
};

TEST_F(WorkbookStatsTest, AnAlphaSeriesCountsItsObservationsAndShowsItsCharacters) {
    workfile* made = CreatePage(nullptr, kFrequencyUndated, "1", "100", 1, nullptr, "STATS");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The 10 given here times the page's 100 observations makes the 1000 characters expected in
    // the cell comment.
    auto* texts = new seriesAlpha(10);
    ASSERT_EQ(texts->Rename("NAMES", 1, 1), 1);
    auto* values = new series(kSeriesStored);
    ASSERT_EQ(values->Rename("X", 1, 1), 1);
    WorkBookStatsTable* table = MakeStatisticsTable(static_cast<workbook*>(made));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(*table, 0, 0), "Workfile Statistics");
    EXPECT_EQ(Text(*table, 0, 3), "Number of pages: 1");
    EXPECT_EQ(Text(*table, 1, 5), "Workfile structure: Unstructured/Undated");
    // rfind with position 0 can match at the start alone, so this tests a prefix.
    EXPECT_EQ(Text(*table, 1, 6).rfind("Range: ", 0), 0u);
    EXPECT_NE(Text(*table, 1, 6).find("   --   100 obs"), std::string::npos) << Text(*table, 1, 6);
    const int alpha = FindRow(*table, "alpha");
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(Text(*table, 2, alpha), "1");
    EXPECT_EQ(Text(*table, 3, alpha), "100");
    CellRecord* record = table->RecordAt(3, alpha);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->comments, nullptr);
    ASSERT_NE(record->comments->head, nullptr);
    ASSERT_NE(record->comments->head->text, nullptr);
    EXPECT_STREQ(record->comments->head->text->c_str(), "1000 characters");
    // Series come first: X, RESID and the default coefficient vector.
    const int first = FindRow(*table, "Object") + 1;
    EXPECT_EQ(Text(*table, 1, first), "series");
    EXPECT_EQ(Text(*table, 1, first + 1), "alpha");
    const int total = FindRow(*table, "Total");
    ASSERT_GT(total, alpha);
    // series X and RESID (200 points), alpha 100, coef C 751.
    EXPECT_EQ(Text(*table, 3, total), "1051");
    delete table;
}

TEST_F(WorkbookStatsTest, TwoPagesGiveTwoBlocks) {
    workfile* made = CreatePage(nullptr, kFrequencyAnnual, "1990", "1999", 1, nullptr, "FIRST");
    ASSERT_FALSE(ErrorPending());
    // Handing in the first page's workbook adds this page to it; the null in the call above gave
    // that page a workbook of its own.
    CreatePage(static_cast<workbook*>(made), kFrequencyQuarterly, "1990Q1", "1991Q4", 1, "SECOND", nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    WorkBookStatsTable* table = MakeStatisticsTable(static_cast<workbook*>(made));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(*table, 0, 3), "Number of pages: 2");
    const int firstTotal = FindRow(*table, "Total");
    // The search restarts one row below the first total, or it would find the same row again.
    const int secondTotal = FindRow(*table, "Total", firstTotal + 1);
    ASSERT_GT(secondTotal, firstTotal);
    EXPECT_EQ(Text(*table, 1, firstTotal + 1), "");  // an empty row between the blocks
    EXPECT_EQ(Text(*table, 0, firstTotal + 2), "Page: SECOND");
    EXPECT_EQ(Text(*table, 1, firstTotal + 2), "Workfile structure: Quarterly");
    delete table;
}

}  // namespace
