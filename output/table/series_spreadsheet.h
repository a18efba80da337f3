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

#include "output/table/table.h"

class series;
class viewObject;

// The first table row that shows an observation.
inline constexpr int kFirstObservationRow = 21;
// The switches of a spreadsheet view in the series' flag byte 0.
enum SpreadsheetSwitch {
    kSheetSampleOnly = 1,
    kSheetEditMode = 2,
    kSheetLabelsOff = 4,
    kSheetWide = 8,
};

class SeriesSpreadSheet : public Table {
public:
    // The series and page are not owned; the view lives while a window or a
    // caller shows it and must go before the series.
    SeriesSpreadSheet(series* shown, viewObject* page);

    cell* GetCell(int column, int row) override;
    // A typed entry into an observation's cell, read in the series' display
    // transform (an alpha series stores the text); other cells take none.
    void SetTextChars(int column, int row, const char* chars) override;
    // 1 for alphanumeric data, 2 for numbers; 3 would be numbers shown as
    // dates, which a series shows only through a date display format.
    int GetColumnKind(int column) override;

    // Rebuilds the rows from the series' switches, sort order and the
    // page's current sample (after any of them changed).
    int Rebuild();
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
    viewObject* page_;
    int switches_ = 0;
    // Entry k: the observation shown at position k (narrow layout).
    std::vector<int> index_;
    // Wide layout: observations a row and the empty positions before the
    // first observation.
    int perRow_ = 1;
    int offset_ = 0;
    strRefCell textView_;
};

// The spreadsheet view of the series on the current page, owned by the
// caller; null with an error pending.
SeriesSpreadSheet* MakeSeriesSpreadsheet(series* shown);
