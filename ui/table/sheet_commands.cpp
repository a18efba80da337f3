// The spreadsheet views' side of the table pane's commands: each command
// finds the sheet class it serves and leaves every other table alone.
#include "ui/table/sheet_commands.h"

#include <algorithm>

#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "output/views/group_report.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/matrix_table.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/spread_sheet.h"

namespace {

SpreadSheet* AsSheet(Table& table) { return dynamic_cast<SpreadSheet*>(&table); }
const SpreadSheet* AsSheet(const Table& table) { return dynamic_cast<const SpreadSheet*>(&table); }
GroupSpreadSheet* AsGroupSheet(Table& table) { return dynamic_cast<GroupSpreadSheet*>(&table); }

// Series and matrix sheets show label rows; group sheets do not.
bool ShowsLabelRows(Table& table) {
    return dynamic_cast<SeriesSpreadSheet*>(&table) != nullptr || dynamic_cast<MatrixTable*>(&table) != nullptr;
}

}  // namespace

bool SpreadsheetCommands::ApplyEditMode(Table& table, bool on) {
    SpreadSheet* sheet = AsSheet(table);
    if (!sheet) return false;
    table.SetEditMode(on ? 1 : 0);
    // The cells read the switch for their fixed flag on every access.
    sheet->SetSwitch(kSheetEditMode, on);
    return true;
}

int SpreadsheetCommands::EditModeOf(const Table& table) const {
    const SpreadSheet* sheet = AsSheet(table);
    return sheet ? (sheet->HasSwitch(kSheetEditMode) ? 1 : 0) : -1;
}

bool SpreadsheetCommands::ToggleLabels(Table& table) {
    SpreadSheet* sheet = AsSheet(table);
    if (!sheet || !ShowsLabelRows(table)) return false;
    sheet->SetSwitch(kSheetLabelsOff, !sheet->HasSwitch(kSheetLabelsOff));
    sheet->Rebuild();
    return !ErrorPending();
}

bool SpreadsheetCommands::ToggleSample(Table& table) {
    SpreadSheet* sheet = AsSheet(table);
    if (!sheet || dynamic_cast<GroupReport*>(&table)) return false;
    if (sheet->HasSwitch(kSheetSampleOnly)) sheet->ShowAllRows();
    else sheet->ShowSampleRows();
    return !ErrorPending();
}

bool SpreadsheetCommands::ToggleOrientation(Table& table) {
    SpreadSheet* sheet = AsSheet(table);
    // A matrix sheet has no other layout; a series sheet turns wide, a
    // group sheet transposed (the same switch).
    if (!sheet || (!dynamic_cast<SeriesSpreadSheet*>(&table) && !AsGroupSheet(table))) return false;
    sheet->SetSwitch(kSheetWide, !sheet->HasSwitch(kSheetWide));
    sheet->Rebuild();
    return !ErrorPending();
}

bool SpreadsheetCommands::RemoveSeries(Table& table, int first, int last) {
    GroupSpreadSheet* sheet = AsGroupSheet(table);
    if (!sheet || !sheet->Group()) return false;
    series_list* group = sheet->Group();
    // Display index k shows member k - 1; the spare entry column holds none.
    const int lastMember = std::min(last - 1, group->Count() - 1);
    const int firstMember = std::max(first - 1, 0);
    if (lastMember < firstMember) return false;
    for (int member = lastMember; member >= firstMember; --member) group->RemoveMember(member);
    if (ErrorPending()) return false;
    group->MarkModified();
    sheet->Rebuild();
    return !ErrorPending();
}

bool SpreadsheetCommands::InsertSeries(Table& table, int at, int) {
    GroupSpreadSheet* sheet = AsGroupSheet(table);
    if (!sheet || !sheet->Group()) return false;
    const int added = sheet->InsertSeries(at);
    if (added > 0) sheet->Group()->MarkModified();
    return added > 0;
}

bool SpreadsheetCommands::MoveSeries(Table& table, int first, int count, int to) {
    GroupSpreadSheet* sheet = AsGroupSheet(table);
    if (!sheet || sheet->Transposed()) return false;
    if (!sheet->MoveMembers(first, count, to)) return false;
    sheet->Group()->MarkModified();
    return true;
}

bool SpreadsheetCommands::AllowsSeriesDrag(const Table& table) const {
    const auto* sheet = dynamic_cast<const GroupSpreadSheet*>(&table);
    return sheet && !sheet->Transposed() && !dynamic_cast<const GroupDisplaySheet*>(&table);
}

bool SpreadsheetCommands::IsTransposed(const Table& table) const {
    const auto* sheet = dynamic_cast<const GroupSpreadSheet*>(&table);
    return sheet && sheet->Transposed();
}

int SpreadsheetCommands::InsertDeleteObs(Table& table, const int selection[4], int deleting) {
    SpreadSheet* sheet = AsSheet(table);
    if (!sheet || dynamic_cast<GroupReport*>(&table)) return -1;
    const int done = sheet->InsertDeleteObs(selection, deleting);
    // The sheet switches edit mode on itself after its own question.
    if (sheet->HasSwitch(kSheetEditMode)) table.SetEditMode(1);
    return done;
}

bool SpreadsheetCommands::SortByColumn(Table& table, int column, bool descending) {
    if (auto* shown = dynamic_cast<SeriesSpreadSheet*>(&table)) {
        shown->SetSortOrder(column > 0, descending);
        return !ErrorPending();
    }
    GroupSpreadSheet* sheet = AsGroupSheet(table);
    if (!sheet || !sheet->Group()) return false;
    // A group sorts by member columns; column 0 (or a transposed sheet,
    // whose columns are observations) is the observation order.
    const int member = sheet->Transposed() ? 0 : std::clamp(column, 0, sheet->Group()->Count());
    if (member == 0) sheet->SetSortOrder(0, 0, 0, descending ? 1 : 0);
    else sheet->SetSortOrder(descending ? -member : member, 0, 0, 0);
    return !ErrorPending();
}

bool SpreadsheetCommands::SortByDialog(Table& table) {
    SpreadSheet* sheet = AsSheet(table);
    return sheet && sheet->SortDialog() != 0;
}

bool SpreadsheetCommands::ReportTableOptions(Table& table) {
    auto* report = dynamic_cast<GroupReport*>(&table);
    return report && report->TableDialog() != 0;
}

bool SpreadsheetCommands::ReportRowOptions(Table& table, int row) {
    auto* report = dynamic_cast<GroupReport*>(&table);
    if (!report) return false;
    report->Rebuild();
    if (ErrorPending()) return false;
    // Table row r shows report row r - 1; a heading or gap row takes the
    // member of the next row that shows one.
    const auto& rows = report->Rows();
    int member = 0;
    for (size_t r = static_cast<size_t>(std::max(row, 1) - 1); r < rows.size(); ++r)
        if (rows[r].member >= 0) {
            member = rows[r].member;
            break;
        }
    return report->RowDialog(member) != 0;
}

int SpreadsheetCommands::RefreshTest(Table& table, int rows, int visibleRows) {
    SpreadSheet* sheet = AsSheet(table);
    if (!sheet) return -1;
    // A group sheet lays itself out again from its members, which may have
    // been added or dropped since the pane recorded its rows.
    if (auto* group = dynamic_cast<GroupSpreadSheet*>(sheet)) {
        const int changed = group->RefreshTest(rows, visibleRows);
        return ErrorPending() ? 1 : changed;
    }
    const int columnsBefore = table.GetColumnCount();
    const int rowsBefore = table.GetRowCount();
    // The switches may have changed in the source (another view of it).
    sheet->RefreshRows(false);
    if (ErrorPending()) return 1;
    const bool resized = table.GetColumnCount() != columnsBefore || table.GetRowCount() != rowsBefore;
    return resized || table.GetRowCount() != rows || table.CountVisibleRows(kVisibleInWindow) != visibleRows ? 1 : 0;
}

SheetCommands& DefaultSheetCommands() {
    static SpreadsheetCommands commands;
    return commands;
}
