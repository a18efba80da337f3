// The table views of value maps.
#include "output/table/valmap_tables.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"

namespace {

// Column widths, in tenths of a character as every table keeps them, as the
// map's window lays them out.
constexpr int kValueColumnWidth = 140;
constexpr int kLabelColumnWidth = 440;
constexpr int kUsageColumnWidth = 400;

}  // namespace

// The editor holds the working copy and must exist before Render, which reads every cell text from
// it. A pending error ends construction early, so MakeValMapEditingTable tests ErrorPending again
// before it hands the table out.
ValMapTable::ValMapTable(ValMap& map)
    : DenseTable(2, map.Count() + 2, kLabelColumnWidth, 0), editor_(std::make_unique<ValMapEditor>(map)) {
    if (ErrorPending()) return;
    SetColumnWidth(0, kValueColumnWidth);
    SetTitle(map.GetNameText());
    Render();
}

void ValMapTable::Render() {
    const int used = editor_->Count() + 2;
    // Rows filled by the previous call but no longer used are included, so that they get empty
    // text. After a deletion takes used from 9 to 7, rows 7 and 8 are blanked instead of keeping
    // their old entries.
    const int rows = std::max(used, renderedRows_);
    for (int row = 0; row < rows && !ErrorPending(); ++row) {
        // The separator row stays an empty row of the store.
        if (row == 3) continue;
        for (int column = 0; column < 2; ++column) {
            // Writing goes through DenseTable's own methods, since this class's SetText and
            // SetTextChars would pass the text to the editor as typing and could call Render
            // again.
            const std::string text = row < used ? editor_->CellText(column, row) : std::string();
            // The header and the built-in rows keep the emphasised format;
            // data rows take the plain formats of their columns.
            if (row < 3) DenseTable::SetTextCharsAndFlags(column, row, text.c_str(), kCellFixed);
            else DenseTable::SetText(column, row, vstring(text.c_str()));
        }
    }
    renderedRows_ = used;
}

void ValMapTable::SetTextChars(int column, int row, const char* chars) {
    if (editor_->TypeCell(column, row, chars)) Render();
}

int ValMapTable::RunCommand(int code) {
    int selection[6];
    // Table's version is named because this class's GetSelection reports a fixed block. Elements 1
    // and 3 are the rows at the two ends of the selection, in either order, hence the min and max.
    Table::GetSelection(selection);
    const int firstRow = std::min(selection[1], selection[3]);
    const int lastRow = std::max(selection[1], selection[3]);
    switch (code) {
        case kInsertRow: editor_->InsertRow(firstRow); break;
        case kDeleteRows: editor_->DeleteRows(firstRow, lastRow); break;
        case kUpdateMap: editor_->UpdateMap(true); break;
        default: return 0;
    }
    Render();
    return 1;
}

int ValMapTable::Refresh() {
    if (!editor_->ConfirmLeave()) return 0;
    return DenseTable::Refresh();
}

void ValMapTable::Print(const char* printerText, int flags) {
    const int rows = GetRowCount();
    // Empty rows are trimmed only from the end. With 7 used rows and row 6 empty in both columns,
    // last becomes 5 and 6 rows print; the empty separator row stays when filled rows follow it.
    const int used = std::min(rows, editor_->Count() + 2);
    int last = 0;
    for (int row = 0; row < used; ++row)
        for (int column = 0; column < 2; ++column)
            if (!editor_->CellText(column, row).empty()) last = row;
    // The cells stay where they are: only the count of rows printed changes.
    SetDimensions(2, last + 1, kLabelColumnWidth, 10);
    DenseTable::Print(printerText, flags);
    // An error raised while printing is set aside and cleared first, so that the call restoring
    // the full row count starts with none pending.
    SavedError saved;
    ClearError();
    SetDimensions(2, rows, kLabelColumnWidth, 10);
}

int ValMapTable::GetSelection(int values[6]) const {
    for (int i = 0; i < 6; ++i) values[i] = 1;
    return 0;
}

DenseTable* MakeValMapEditingTable(ValMap& map) {
    if (ErrorPending()) return nullptr;
    auto* table = new ValMapTable(map);
    // A constructor can't return a failure, so the error state is tested here and the unfinished
    // table deleted.
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    return table;
}

// The report is gathered in lines and rules first, because the table is created with its exact row
// count.
DenseTable* MakeValMapUsageTable(ValMap& map) {
    if (ErrorPending()) return nullptr;
    std::vector<series*> numeric, alpha;
    map.ListUsingSeries(numeric, alpha);
    if (ErrorPending()) return nullptr;  // the user broke off
    int total = 0;
    if (objectList* objects = CurrentObjectList())
        for (int i = 0; i < objects->Count(); ++i)
            if (object* member = objects->At(i); member && member->IsSeries() && member->IsListed()) ++total;
    std::vector<std::string> lines;
    std::vector<bool> rules;
    auto line = [&](const std::string& text) {
        lines.push_back(text);
        rules.push_back(false);
    };
    // lines and rules grow together, so one index serves both; a rule takes an empty text to keep
    // them in step.
    auto rule = [&] {
        lines.push_back("");
        rules.push_back(true);
    };
    line(std::string("Series using valmap ") + map.GetNameChars());
    line(FormatDateTimeHeader(std::time(nullptr)).c_str());
    line("Total number of series: " + std::to_string(total));
    rule();
    // An empty group adds nothing, not even its title. Two numeric series add five rows: the
    // counted title, a rule, two names and a closing rule.
    auto group = [&](const char* title, const std::vector<series*>& members) {
        if (members.empty()) return;
        line(std::string(title) + " (" + std::to_string(members.size()) + ")");
        rule();
        for (series* member : members) line(LowerAscii(member->GetNameChars()));
        rule();
    };
    group("Numeric series", numeric);
    group("Alpha series", alpha);
    auto* table = new DenseTable(1, static_cast<int>(lines.size()), kUsageColumnWidth, 0);
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    for (size_t row = 0; row < lines.size(); ++row) {
        if (rules[row]) table->SetRowLine(static_cast<int>(row), 0, 0);
        else table->SetTextCharsAndFlags(0, static_cast<int>(row), lines[row].c_str(), kCellFixed);
    }
    return table;
}
