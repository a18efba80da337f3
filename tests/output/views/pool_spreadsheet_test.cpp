// The spreadsheet of a pool's series: headings, the identifier-date labels
// of both stackings, a cross-section without the series, the label width
// and typed values.
#include <gtest/gtest.h>

#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "output/views/pool_spreadsheet.h"
#include "support/series_test_page.h"

namespace {

std::string Cell(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    return view ? view->GetText(0, "NA").c_str() : "<none>";
}

// A quarterly page of four periods from 1990Q1 with X_US = 1..4,
// X_UK = 10..40 and Y_US = 100..400; there is no Y_UK.
class PoolSheetTest : public ::testing::Test {
protected:
    PoolSheetTest() : page(kFrequencyQuarterly, "1990Q1", 4) {
        x_us = new series("X_US", 1, 1, kSeriesStored);
        x_uk = new series("X_UK", 1, 1, kSeriesStored);
        auto* y_us = new series("Y_US", 1, 1, kSeriesStored);
        for (int i = 0; i < 4; ++i) {
            x_us->SetValue(i, i + 1);
            x_uk->SetValue(i, 10 * (i + 1));
            y_us->SetValue(i, 100 * (i + 1));
        }
    }
    ~PoolSheetTest() override { ClearError(); }

    SeriesTestPage page;
    series* x_us = nullptr;
    series* x_uk = nullptr;
};

TEST_F(PoolSheetTest, StackingsLabelsAndValues) {
    PoolSpreadSheet sheet({"US", "UK"}, {"X_?", "Y_?"}, false, page.Page());
    EXPECT_EQ(sheet.GetColumnCount(), 3);
    EXPECT_EQ(sheet.GetRowCount(), 2 * 4 + 1);
    EXPECT_EQ(Cell(sheet, 0, 0), "obs");
    EXPECT_EQ(Cell(sheet, 1, 0), "X_?");
    EXPECT_EQ(Cell(sheet, 2, 0), "Y_?");
    // Stacked by cross-section: row r is cross-section (r-1) div 4 and
    // period (r-1) mod 4.
    const struct {
        int row;
        const char* label;
        double x;
    } kByCrossSection[] = {{1, "US-1990Q1", 1}, {4, "US-1990Q4", 4}, {5, "UK-1990Q1", 10}, {8, "UK-1990Q4", 40}};
    for (const auto& c : kByCrossSection) {
        EXPECT_EQ(Cell(sheet, 0, c.row), c.label) << c.row;
        auto* number = dynamic_cast<numCell*>(sheet.GetCell(1, c.row));
        ASSERT_NE(number, nullptr) << c.row;
        EXPECT_EQ(number->GetValue(), c.x) << c.row;
    }
    EXPECT_EQ(Cell(sheet, 2, 5), "NA") << "the page has no Y_UK";
    // Quarterly labels are 90 wide, and 10 more for each character of the
    // longest identifier.
    EXPECT_EQ(sheet.GetColumnWidth(0), 110);

    // Stacked by date: row r is cross-section (r-1) mod 2 and period
    // (r-1) div 2.
    sheet.SetStacking(true);
    const struct {
        int row;
        const char* label;
        double x;
    } kByDate[] = {{1, "US-1990Q1", 1}, {2, "UK-1990Q1", 10}, {3, "US-1990Q2", 2}, {8, "UK-1990Q4", 40}};
    for (const auto& c : kByDate) {
        EXPECT_EQ(Cell(sheet, 0, c.row), c.label) << c.row;
        auto* number = dynamic_cast<numCell*>(sheet.GetCell(1, c.row));
        ASSERT_NE(number, nullptr) << c.row;
        EXPECT_EQ(number->GetValue(), c.x) << c.row;
    }
    EXPECT_EQ(sheet.GetCell(0, 9), nullptr);
}

TEST_F(PoolSheetTest, TypedValuesGoToTheCrossSectionsSeries) {
    PoolSpreadSheet sheet({"US", "UK"}, {"X_?", "Y_?"}, true, page.Page());
    // Outside edit mode the cells are fixed; typing still reaches the
    // series the row names (the window refuses fixed cells first).
    EXPECT_NE(sheet.GetCell(1, 2)->GetFlags() & kCellFixed, 0u);
    sheet.SetSwitch(kSheetEditMode, true);
    EXPECT_EQ(sheet.GetCell(1, 2)->GetFlags() & kCellFixed, 0u);
    sheet.SetTextChars(1, 4, "25");  // UK, 1990Q2
    EXPECT_EQ(x_uk->Value(1), 25);
    EXPECT_EQ(x_us->Value(1), 2);
    // A cross-section without the series takes nothing, and nothing fails.
    sheet.SetTextChars(2, 2, "5");
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
