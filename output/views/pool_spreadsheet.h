// PoolSpreadSheet, the spreadsheet of a pool's series: one column for each
// pool series (a name holding "?", which each cross-section's identifier
// replaces) and one row for each cross-section and period, stacked by
// cross-section (the periods of one cross-section follow each other) or by
// date (the cross-sections of one period follow each other). It takes the
// identifiers and names as they stand, so that it needs nothing of the
// pool object itself; the series are looked up on the page when shown.
#pragma once

#include <string>
#include <vector>

#include "output/views/group_spreadsheet.h"

class series;

class PoolSpreadSheet : public ListSpreadSheet {
public:
    PoolSpreadSheet(std::vector<std::string> identifiers, std::vector<std::string> poolSeries, bool stackedByDate,
                    viewObject* page);

    cell* GetCell(int column, int row) override;
    // A value typed into a cell of an existing, editable series.
    void SetTextChars(int column, int row, const char* chars) override;
    int Rebuild() override;

    bool StackedByDate() const { return stackedByDate_; }
    void SetStacking(bool byDate);
    // The cross-section and the index position a table row shows (row 1 on);
    // false for the heading row and rows past the data.
    bool RowPlace(int row, int* crossSection, int* position) const;
    // The series of pool series i for a cross-section (null when the page
    // has none of that name).
    series* SeriesAt(int poolSeries, int crossSection) const;
    // The name of pool series i for a cross-section: "?" replaced by the
    // identifier.
    std::string SeriesName(int poolSeries, int crossSection) const;

private:
    void LayOut();

    std::vector<std::string> identifiers_;
    std::vector<std::string> poolSeries_;
    bool stackedByDate_;
    strRefCell text_;
};
