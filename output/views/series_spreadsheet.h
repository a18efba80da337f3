// SeriesSpreadSheet, the spreadsheet view of a numeric or alphanumeric
// series: a table whose cells are computed from the series on each access,
// one observation a row (or, in the wide layout, several a row).
//
// Layout: row 0 is the header row (empty, or the position numbers in the
// wide layout); rows 1 to 20 are the label rows (the description, display
// name, source and units, then the remarks and the history), shown only in
// the label view and then only where they hold text; observations start at
// row 21. Column 0 holds the observation's date text.
//
// The display switches are the series' flag byte 0: 1 only the current
// sample's observations, 2 edit mode, 4 label view off, 8 wide layout.
#pragma once

#include <vector>

#include "output/views/matrix_table.h"

class series;
class viewObject;

class SeriesSpreadSheet : public MatrixTable {
public:
    // The series and page are not owned; the view lives while a window or a
    // caller shows it and must go before the series.
    SeriesSpreadSheet(series* shown, viewObject* page);

    cell* GetCell(int column, int row) override;
    // A typed entry into an observation's cell, read in the series' display
    // transform (an alpha series stores the text); other cells take none.
    void SetTextChars(int column, int row, const char* chars) override;
    // 1 for alphanumeric data, 3 for numbers shown as dates, 2 for other
    // numbers.
    int GetColumnKind(int column) override;
    // The value column's width is kept in the series' display record.
    void SetColumnWidth(int column, int width) override;
    // Insert or delete observations at the selection (see spread_sheet.h).
    int InsertDeleteObs(const int selection[4], int deleting) override;
    // The "SERIES_SORT" dialog; the rows are rebuilt after OK.
    int SortDialog() override;
    void SetDisplayTransform(int code) override;
    // By observation (byValue false) or by value, descending or not.
    void SetSortOrder(bool byValue, bool descending);

    // Rebuilds the rows from the series' switches, sort order and the
    // page's current sample (after any of them changed).
    int Rebuild() override;
    // The observation a cell shows, or -1 for a cell outside the data.
    int ObservationAt(int column, int row) const;
    // The label column's width in tenths of a character by the page
    // frequency: annual 70, quarterly and semiannual 90, monthly 100,
    // undated 80, others 110, plus the extra width.
    static int LabelColumnWidth(int frequency, int extra);

private:
    void BuildIndex();
    void LayOut();
    // The date text of observation k of the page (k may lie before it).
    vstring ObservationLabel(long long k) const;

    series* series_;
    // Wide layout: observations a row and the empty positions before the
    // first observation.
    int perRow_ = 1;
    int offset_ = 0;
};

// The label of an observation of the current page in a spreadsheet: its
// identifier values on a page with identifiers, else its date.
vstring PageObservationLabel(long long obs);
// The width of the label column for the observations shown, in tenths of
// a character: that of the page frequency, or the widest identifier label.
int PageLabelColumnWidth(int frequency, const std::vector<int>& observations);

// The spreadsheet view of the series on the current page, owned by the
// caller; null with an error pending.
SeriesSpreadSheet* MakeSeriesSpreadsheet(series* shown);
