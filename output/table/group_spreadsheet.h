// GroupSpreadSheet, the spreadsheet view of a group: the observation labels
// and one column of values for each member series, in the page's order,
// read from the members' own spreadsheets on each access (so each column
// keeps its series' display format). A lagged member shows its shifted
// values, taken when the view is made.
#pragma once

#include <memory>
#include <vector>

#include "output/table/series_spreadsheet.h"

class series_list;

class GroupSpreadSheet : public Table {
public:
    // The group is not owned; the view must go before it. The member sheets
    // are laid out alike (MakeGroupSpreadsheet checks it).
    GroupSpreadSheet(series_list* shown, std::vector<std::unique_ptr<SeriesSpreadSheet>> members,
                     std::unique_ptr<series_list> shifted = nullptr);
    ~GroupSpreadSheet() override;

    // Row 0 holds the members' names; column 0 the observation labels.
    cell* GetCell(int column, int row) override;

private:
    series_list* group_;
    // The shifted copies of lagged members that the member sheets read
    // (null when no member is lagged); it goes after the sheets.
    std::unique_ptr<series_list> shifted_;
    std::vector<std::unique_ptr<SeriesSpreadSheet>> members_;
    strRefCell heading_;
};

// The spreadsheet view of the group on the current page, owned by the
// caller; null with an error pending. A group with no members, or whose
// members are sorted or laid out apart (wide layout, sample-only display),
// has none yet: error 9800.
GroupSpreadSheet* MakeGroupSpreadsheet(series_list* shown);
