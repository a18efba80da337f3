// The spreadsheet view of a group, over the spreadsheets of its members.
#include "output/table/group_spreadsheet.h"

#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"

// Shows the members of a group side by side by passing each request on to the members' own sheets.
// MakeGroupSpreadsheet builds one sheet per member, from shifted copies when a member is lagged,
// and refuses the group unless the sheets share one row count and have two columns each. The
// constructor depends on that: it takes the row count, label width, row styles and first output
// row from the first sheet alone. GetCell then reads labels from the first sheet, names from the
// group, and column c from value column 1 of sheet c - 1.
GroupSpreadSheet::GroupSpreadSheet(series_list* shown, std::vector<std::unique_ptr<SeriesSpreadSheet>> members,
                                   std::unique_ptr<series_list> shifted)
    : Table(static_cast<int>(members.size()) + 1, members.front()->GetRowCount(), 120, 10, 0),
      group_(shown),
      shifted_(std::move(shifted)),
      members_(std::move(members)) {
    kind_ = kTableKindSpreadSheet;
    SetGridLines(1);
    SetHeaderCounts(1, 1);
    SetHeaderRow(0);
    SetTitle(vstring(group_->HasName() ? group_->GetNameChars() : ""));
    // Read through members_, because the initialiser list has already moved the parameter's
    // contents away.
    const SeriesSpreadSheet& first = *members_.front();
    SetColumnWidth(0, first.GetColumnWidth(0));
    for (size_t j = 0; j < members_.size(); ++j)
        SetColumnWidth(static_cast<int>(j) + 1, members_[j]->GetColumnWidth(1));
    // The label rows stay hidden as they are in the members' sheets.
    for (int row = 0; row < GetRowCount(); ++row) SetRowStyle(row, first.GetRowStyle(row));
    SetFirstOutputRow(first.GetFirstOutputRow());
}

GroupSpreadSheet::~GroupSpreadSheet() = default;

cell* GroupSpreadSheet::GetCell(int column, int row) {
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    // Tested before the header row, so the corner cell (0, 0) comes from the first member's sheet
    // and column - 1 below cannot become -1.
    if (column == 0) return members_.front()->GetCell(0, row);
    if (row == 0) {
        // One record serves every heading, so the text behind a returned pointer changes with the
        // next heading asked for.
        heading_.InitRecord();
        heading_.SetFlags(kCellFixed | kCellJustifyRight);
        heading_.SetText(group_->GetMemberName(column - 1));
        return &heading_;
    }
    return members_[static_cast<size_t>(column - 1)]->GetCell(1, row);
}

GroupSpreadSheet* MakeGroupSpreadsheet(series_list* shown) {
    if (ErrorPending() || !shown) return nullptr;
    // Lagged members are shown through shifted copies of their series.
    std::unique_ptr<series_list> shifted;
    for (int j = 0; j < shown->Count() && !shifted; ++j)
        if (shown->Entry(j).shift != 0) shifted = std::make_unique<series_list>(*shown, true);
    if (ErrorPending()) return nullptr;
    series_list& values = shifted ? *shifted : *shown;
    std::vector<std::unique_ptr<SeriesSpreadSheet>> members;
    // An empty group starts as false, which keeps the constructor from calling front() on an empty
    // vector. The counts must agree because headings come from shown while the values come from
    // the other list, both by the same index.
    bool alike = shown->Count() > 0 && values.Count() == shown->Count();
    for (int j = 0; j < values.Count() && alike; ++j) {
        series* member = values.GetMemberSeries(j);
        alike = member && values.Entry(j).shift == 0 && member->SortOrder() == 0 &&
                (member->GetFlagByte(0) & (kSheetWide | kSheetSampleOnly)) == 0;
        if (!alike) break;
        members.emplace_back(MakeSeriesSpreadsheet(member));
        if (ErrorPending() || !members.back()) return nullptr;
        // GetCell uses one row number for all sheets, so a differing row count would put values
        // beside the wrong labels.
        alike = members.back()->GetRowCount() == members.front()->GetRowCount() &&
                members.back()->GetColumnCount() == 2;
    }
    if (!alike) {
        SetErrorWithChars(kErrorNotAvailableYet, "The spreadsheet of this group",
                          "(sorted or differently laid out members)");
        return nullptr;
    }
    return new GroupSpreadSheet(shown, std::move(members), std::move(shifted));
}
