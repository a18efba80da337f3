// The spreadsheet of pool series: one column per pool series, one row per
// cross-section and observation, labelled by the identifier and the date
// ("US-1990"). Rows run stacked by cross-section (every observation of the
// first cross-section, then the next), or, with the stacked-by-date
// switch, the cross-sections of one observation after each other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/views/group_spreadsheet.h"

class PoolSpreadSheet : public ListSpreadSheet {
public:
    // members holds the series of item k and cross-section i at k N + i
    // (N the identifiers' count); the view owns it. titles: one per item.
    PoolSpreadSheet(series_list* members, std::vector<std::string> identifiers, std::vector<std::string> titles,
                    viewObject* page);

    cell* GetCell(int column, int row) override;
    // A value typed into a data cell goes to the series of the row's
    // cross-section at its observation, read as that series reads typed
    // text; headings, labels and series that take no values (formulas,
    // lags, expressions) refuse it.
    void SetTextChars(int column, int row, const char* chars) override;
    // 1 alpha, 3 numeric shown as dates, 2 other numeric (by the first
    // cross-section's series); 0 outside the pool series.
    int GetColumnKind(int column) override;
    int Rebuild() override;
    // The view's own switch: rows of one observation together.
    void SetStackedByDate(bool on) {
        byDate_ = on;
        Rebuild();
    }
    // The cross-section and the index position of a data row, -1 each for
    // the heading.
    void RowAt(int row, int* crossSection, int* position) const;

private:
    // The member of a data cell that takes typed values, or null.
    series* EditableMember(int member);

    series_list* members_;
    std::vector<std::string> identifiers_;
    std::vector<std::string> titles_;
    bool byDate_ = false;
    strRefCell text_;
};
