// The spreadsheet view of series: layouts, label rows, sample rows, sort
// order and alpha texts, checked cell by cell and as printed text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/numbers/na.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/table_view_access.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/table_dialog_records.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_hook.h"
#include "support/series_test_page.h"
#include "support/build_paths.h"

namespace {

// A file that cannot be opened gives an empty string rather than a failure, so the tests assert
// that a golden text is not empty before comparing it. Binary mode keeps the bytes as they are
// stored.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes the sheet as one text for comparison with a golden file. The characters are copied by
// Length() before the TextObject is deleted, which is this function's job. Carriage returns are
// dropped from the printed side only, so a golden file must end its lines with a bare newline.
std::string Printed(Table& table) {
    TextObject* text = table.ToText(-1, -1, -1, -1, 0);
    std::string s(text->Text(), text->Length());
    delete text;
    std::string out;
    for (char c : s)
        if (c != '\r') out.push_back(c);
    return out;
}

std::string Cell(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    return view ? view->GetText(0, "NA").c_str() : "<none>";
}

std::string Golden(const char* name) { return ReadFile(CheckoutPath("tests/output/table/golden/") + name); }

// A quarterly page from 1990Q3 holding GDP with one missing value and a
// description.
class QuarterlySheet : public ::testing::Test {
protected:
    // Observation i is the quarter i steps after 1990Q3, so the six values run to 1991Q4 and the
    // missing one, index 2, falls on 1991Q1. The tests below rely on these positions.
    QuarterlySheet() : page(kFrequencyQuarterly, "1990Q3", 6) {
        gdp = new series("GDP", 1, 1, kSeriesStored);
        const double values[] = {1.5, 2.25, NA, 4, 5.125, 6};
        for (int i = 0; i < 6; ++i) gdp->SetValue(i, values[i]);
        gdp->SetDescription("Gross output");
    }
    SeriesTestPage page;
    series* gdp = nullptr;  // owned by the page
};

// In this layout column 0 holds the date label and column 1 the value, and observation i stands in
// row kFirstObservationRow + i.
TEST_F(QuarterlySheet, NarrowLayoutPrintsOneObservationARow) {
    SeriesSpreadSheet sheet(gdp, page.Page());
    EXPECT_EQ(sheet.GetColumnCount(), 2);
    EXPECT_EQ(sheet.GetRowCount(), kFirstObservationRow + 6);
    EXPECT_EQ(sheet.GetColumnWidth(0), 90);
    EXPECT_EQ(sheet.GetColumnKind(1), 2);
    // Only the label row holding text is shown; the others are hidden.
    EXPECT_EQ(sheet.GetRowStyle(1), kRowSpanning);
    EXPECT_EQ(sheet.GetRowStyle(2), kRowHidden);
    EXPECT_EQ(Cell(sheet, 0, kFirstObservationRow + 2), "1991Q1");
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow + 2), "NA");
    const std::string golden = Golden("series_sheet_narrow.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Printed(sheet), golden);

    // With the label view off every label row is hidden.
    gdp->SetFlagByte(0, kSheetLabelsOff);
    // The switch is set on the series, not on the sheet, so the sheet is rebuilt before its row
    // styles are read again.
    sheet.Rebuild();
    EXPECT_EQ(sheet.GetRowStyle(1), kRowHidden);
}

TEST_F(QuarterlySheet, TransformedDisplayAndTypedEntries) {
    // The display kind belongs to the series and is set before the sheet is made. It changes what
    // the cells show and how typed numbers are read, while Value() still gives levels.
    gdp->cellFormat.kind = 1;  // differences
    SeriesSpreadSheet sheet(gdp, page.Page());
    EXPECT_EQ(std::string(sheet.GetTitle().c_str()), "Differenced GDP");
    // The first observation has no earlier one to subtract, so its difference is missing. The next
    // is 2.25 - 1.5 = 0.75, printed with six decimals.
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow), "NA");
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow + 1), "0.750000");
    // Typing a difference of 1 at 1990Q4 makes its level 2.5.
    sheet.SetTextChars(1, kFirstObservationRow + 1, "1");
    EXPECT_EQ(gdp->Value(1), 2.5);
    // Label and header cells take no entry.
    sheet.SetTextChars(0, kFirstObservationRow + 1, "7");
    // The "7" typed into the label column is dropped silently: the level stays at the 2.5 set
    // above and no error is raised.
    EXPECT_EQ(gdp->Value(1), 2.5);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(QuarterlySheet, SetDisplayTransformReturnsToObservationOrder) {
    gdp->SetSortOrder(3);  // by value, descending
    SeriesSpreadSheet sheet(gdp, page.Page());
    EXPECT_EQ(Cell(sheet, 0, kFirstObservationRow), "1991Q4") << "the largest value first";
    // Changing the transform also resets the series' sort order to 0, so rows found under the old
    // order no longer hold the same observations. Row 1 after the first is 1990Q4 again.
    sheet.SetDisplayTransform(kTransformPercentChange);
    EXPECT_EQ(gdp->SortOrder(), 0);
    EXPECT_EQ(gdp->cellFormat.kind, kTransformPercentChange);
    EXPECT_EQ(std::string(sheet.GetTitle().c_str()), "% Change GDP");
    EXPECT_EQ(Cell(sheet, 0, kFirstObservationRow + 1), "1990Q4");
    // 100 * (2.25 / 1.5 - 1) = 50; a lag into the missing value is missing.
    auto* change = dynamic_cast<numCell*>(sheet.GetCell(1, kFirstObservationRow + 1));
    // Stops the test here if the cell is not numeric, since the next line would otherwise go
    // through a null pointer.
    ASSERT_NE(change, nullptr);
    EXPECT_DOUBLE_EQ(change->GetValue(), 50.0);
    // Row 3 is 1991Q2, whose own value is 4. Its change is missing because the quarter before it,
    // 1991Q1, is.
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow + 3), "NA");
    sheet.SetDisplayTransform(kTransformLevel);
    EXPECT_EQ(std::string(sheet.GetTitle().c_str()), "GDP");
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow + 1), "2.250000");
}

TEST_F(QuarterlySheet, WideLayoutStartsRowsOnTheYear) {
    gdp->SetFlagByte(0, kSheetWide);
    SeriesSpreadSheet sheet(gdp, page.Page());
    // A row is a year: 1990Q3 is the third position, so the first row
    // begins with two empty cells.
    EXPECT_EQ(sheet.GetColumnCount(), 5);
    // Two empty positions and six quarters make eight cells, which is two rows of four. Column 0
    // holds the row label, hence five columns in all.
    EXPECT_EQ(sheet.GetRowCount(), kFirstObservationRow + 2);
    EXPECT_EQ(sheet.ObservationAt(1, kFirstObservationRow), -1);
    EXPECT_EQ(sheet.ObservationAt(2, kFirstObservationRow), -1);
    EXPECT_EQ(sheet.ObservationAt(3, kFirstObservationRow), 0);
    // ObservationAt gives -1 where a cell stands for no observation. Elsewhere the index is the
    // cell's position less the two leading blanks: column 1 of the second row is position 4, so
    // observation 2, or 1991Q1.
    EXPECT_EQ(sheet.ObservationAt(1, kFirstObservationRow + 1), 2);
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow), "");
    EXPECT_EQ(sheet.GetCell(1, kFirstObservationRow)->GetFlags(), 0x20002u);
    const std::string golden = Golden("series_sheet_wide.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Printed(sheet), golden);
}

// The page covers 1993 to 1996. Rows begin at 1990 and 1995, so three empty positions precede
// 1993, which lands in column 4, and 1996 is the second year of the next row, column 2.
TEST(SeriesSpreadSheetTest, WideLayoutOfAnnualDataStartsOnAYearDivisibleByFive) {
    SeriesTestPage page(kFrequencyAnnual, "1993", 4);
    auto* x = new series("X", 1, 1, kSeriesStored);
    x->SetFlagByte(0, kSheetWide | kSheetLabelsOff);
    SeriesSpreadSheet sheet(x, page.Page());
    EXPECT_EQ(sheet.GetColumnCount(), 6);
    EXPECT_EQ(sheet.GetRowCount(), kFirstObservationRow + 2);
    // The headings count years from the start of the row, 0 to 4, so a cell's year is its row
    // label plus its heading: 1990 + 3 for the first observation.
    EXPECT_EQ(Cell(sheet, 1, 0), "0");
    EXPECT_EQ(Cell(sheet, 5, 0), "4");
    EXPECT_EQ(Cell(sheet, 0, kFirstObservationRow), "1990");
    EXPECT_EQ(Cell(sheet, 0, kFirstObservationRow + 1), "1995");
    EXPECT_EQ(sheet.ObservationAt(4, kFirstObservationRow), 0);
    EXPECT_EQ(sheet.ObservationAt(2, kFirstObservationRow + 1), 3);
}

TEST(SeriesSpreadSheetTest, RowsFollowTheSampleAndTheSortOrder) {
    SeriesTestPage page(6);
    auto* x = new series("X", 1, 1, kSeriesStored);
    const double values[] = {3, NA, 1, 5, 1, 4};
    for (int i = 0; i < 6; ++i) x->SetValue(i, values[i]);
    page.SetSample(0, 5);
    // Leaves observation 3 out of the sample. Only the cases with kSheetSampleOnly lose its row;
    // the first four still show all six observations.
    page.Exclude(3);
    struct Case {
        int switches;
        int order;
        std::vector<int> observations;
    };
    // Missing values come last in both value orders; ties keep observation
    // order.
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5}},
        {0, 1, {5, 4, 3, 2, 1, 0}},
        {0, 2, {2, 4, 0, 5, 3, 1}},
        {0, 3, {3, 5, 0, 4, 2, 1}},
        {kSheetSampleOnly, 0, {0, 1, 2, 4, 5}},
        {kSheetSampleOnly, 2, {2, 4, 0, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switches " << c.switches << " order " << c.order);
        // Switches and order are set before the sheet is constructed, so each case tests the rows
        // a new sheet lays out.
        x->SetFlagByte(0, c.switches);
        x->SetSortOrder(c.order);
        SeriesSpreadSheet sheet(x, page.Page());
        ASSERT_EQ(sheet.GetRowCount(), kFirstObservationRow + static_cast<int>(c.observations.size()));
        for (size_t k = 0; k < c.observations.size(); ++k) {
            int row = kFirstObservationRow + static_cast<int>(k);
            EXPECT_EQ(sheet.ObservationAt(1, row), c.observations[k]) << k;
            // The label follows the observation, not the row. Under order 3 the first row holds
            // observation 3, the value 5, and is labelled "4".
            EXPECT_EQ(Cell(sheet, 0, row), std::to_string(c.observations[k] + 1)) << k;
        }
    }
}

TEST(SeriesSpreadSheetTest, AlphaSeriesShowsItsTextsLeftJustified) {
    SeriesTestPage page(3);
    auto* a = new seriesAlpha(4, "NAMES", 1, 1);
    a->SetText(0, "north", 1);
    a->SetText(2, "", 1);
    // Order 2 is ascending by value. Observation 1 is never given a text and observation 2 gets an
    // empty one, so both must follow "north", although an empty string would sort first as plain
    // text.
    a->SetSortOrder(2);
    a->SetFlagByte(0, kSheetEditMode);
    SeriesSpreadSheet sheet(a, page.Page());
    EXPECT_EQ(sheet.GetColumnKind(1), 1);
    EXPECT_EQ(std::string(sheet.GetTitle().c_str()), "NAMES");
    // Empty texts are the missing value and sort last.
    EXPECT_EQ(sheet.ObservationAt(1, kFirstObservationRow), 0);
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow), "north");
    // A missing text shows as nothing, even though Cell passes "NA" to GetText; a missing number
    // shows that word.
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow + 1), "");
    // Edit mode leaves the data cells editable; the labels stay fixed.
    EXPECT_EQ(sheet.GetCell(1, kFirstObservationRow)->GetFlags(), 0u);
    EXPECT_EQ(sheet.GetCell(0, kFirstObservationRow)->GetFlags(), 0x20000u);
    EXPECT_EQ(sheet.GetCell(2, 0), nullptr);
}

TEST(SeriesSpreadSheetTest, InsertDeleteAndTheSortDialog) {
    SeriesTestPage page(10);
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 10; ++i) x->SetValue(i, i + 1);
    x->SetFlagByte(0, kSheetEditMode);
    SeriesSpreadSheet sheet(x, page.Page());
    // Deleting observations 3 and 4 moves the rest up; the last two go missing.
    const int rows[4] = {1, kFirstObservationRow + 2, 1, kFirstObservationRow + 3};
    // The selection is two corners, each given as column then row, and both rows belong to the
    // deletion. The second argument 1 deletes. Asserted, because the later checks rely on the
    // shifted values.
    ASSERT_EQ(sheet.InsertDeleteObs(rows, 1), 1) << ErrorCode();
    const double kept[10] = {1, 2, 5, 6, 7, 8, 9, 10, NA, NA};
    // Missing values are turned into -1 on both sides, a number the series does not hold, so the
    // comparison does not depend on how NA compares with itself.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(IsNA(x->Value(i)) ? -1 : x->Value(i), IsNA(kept[i]) ? -1 : kept[i]) << i;

    // Sorted by value, observations cannot move.
    x->SetSortOrder(2);
    sheet.Rebuild();
    EXPECT_EQ(sheet.InsertDeleteObs(rows, 0), 0);
    EXPECT_EQ(ErrorCode(), kErrorSheetNotInObservationOrder);
    ClearError();

    // The sort dialog takes key * 2 + ascending; the order byte keeps
    // key * 2 + descending.
    ScopedDialogs scoped;
    // The handler answers in place of the dialog: it checks the code the record opens with, writes
    // the user's choice into it and accepts. Order byte 2 is key 1 ascending, so the code is 1 * 2
    // + 1 = 3.
    scoped.On<SeriesSortRecord>("SERIES_SORT", [](SeriesSortRecord& record) {
        EXPECT_EQ(record.code, 3) << "by value ascending opens as code 3";
        record.code = 0;
        return kDialogOk;
    });
    ASSERT_EQ(sheet.SortDialog(), 1);
    // Code 0 is key 0 without ascending, which the order byte stores as 0 * 2 + 1 = 1.
    EXPECT_EQ(x->SortOrder(), 1) << "observation order, descending";
    // The deletion left observation 10 missing, and it now comes first. No Rebuild is called here,
    // so SortDialog must have renewed the rows itself.
    EXPECT_EQ(Cell(sheet, 1, kFirstObservationRow), "NA");

    // In the wide layout a selection over rows must cover whole rows.
    x->SetSortOrder(0);
    x->SetFlagByte(0, kSheetEditMode | kSheetWide);
    sheet.Rebuild();
    // The selection runs from column 2 of one row to column 3 of the next, so neither row is
    // covered whole.
    const int ragged[4] = {2, kFirstObservationRow, 3, kFirstObservationRow + 1};
    EXPECT_EQ(sheet.InsertDeleteObs(ragged, 0), 0);
    EXPECT_EQ(ErrorCode(), kErrorNonSequentialSelection);
    ClearError();
}

TEST(SeriesSpreadSheetTest, SheetWordsOfSeriesMakeTheView) {
    SeriesTestPage page(2);
    // The series' spreadsheet alone; the value maps' tables stay as they
    // are registered.
    TableViewAccess views = GetTableViewAccess();
    views.MakeSpreadsheet = [](series* shown) -> viewObject* { return MakeSeriesSpreadsheet(shown); };
    views.MakeGroupSpreadsheet = nullptr;
    views.MakeGroupReport = nullptr;
    // Registers the changed copy of the current hooks. It has to be in place before RunCommand and
    // MakeView below, which both reach the spreadsheet maker through it.
    ScopedHook<RegisterTableViewAccess, GetTableViewAccess> scoped(views);
    auto* a = new seriesAlpha(4, "NAMES", 1, 1);
    a->SetText(1, "west", 1);
    // The caller owns the view a command returns, so it goes straight into a unique_ptr.
    std::unique_ptr<viewObject> view(a->RunCommand("SHEET", OptionList(), vstring()));
    auto* sheet = dynamic_cast<SeriesSpreadSheet*>(view.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Cell(*sheet, 1, kFirstObservationRow + 1), "west");
    auto* x = new series("X", 1, 1, kSeriesStored);
    // The second way to the sheet: MakeView on a numeric series must end in the same maker as the
    // SHEET word did for the alpha series.
    std::unique_ptr<viewObject> numeric(x->MakeView(0, 1));
    EXPECT_NE(dynamic_cast<SeriesSpreadSheet*>(numeric.get()), nullptr);
}

}  // namespace
