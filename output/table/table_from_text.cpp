// Stored tables made from delimited text (SPAWN's OUT= option), for the
// command layer's CommandOutputAccess.
#include "output/table/table_from_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command/command_output_access.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "output/table/dense_table.h"

namespace {

// The hook may not be set; that counts as having no page.
bool HasCurrentPage() {
    const CurrentPageAccess& pages = GetCurrentPageAccess();
    return pages.GetCurrentPage && pages.GetCurrentPage();
}

// Empty pieces are kept, so n separators give n + 1 pieces: "a,,b" split at commas gives "a", ""
// and "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

int MakeTableFromText(const char* name, const char* text, size_t length, char rowSeparator, char columnSeparator,
                      bool trim) {
    std::vector<std::string> rows = Split(std::string(text, length), rowSeparator);
    // The end of the last line starts no row of its own.
    if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
    std::vector<std::vector<std::string>> cells;
    // The widest row sets the column count, so all rows are split before the table is made.
    // Shorter rows leave their last cells unset.
    size_t columns = 1;
    cells.reserve(rows.size());
    for (const std::string& row : rows) {
        cells.push_back(Split(row, columnSeparator));
        columns = std::max(columns, cells.back().size());
    }
    // Tested before the table is allocated; it also ensures that GetCurrentPage can be called
    // below.
    if (!HasCurrentPage()) return 0;
    auto* table = new DenseSheet(static_cast<int>(columns), static_cast<int>(cells.size()), 100, 0);
    table->SetName(name, 1);
    const CurrentPageAccess& pages = GetCurrentPageAccess();
    // Until AddObject succeeds the table belongs to this function, which deletes it on a pending
    // error or a refusal. After that the page has it, and the cells are filled in place.
    if (ErrorPending() || !pages.AddObject || !pages.AddObject(pages.GetCurrentPage(), table)) {
        delete table;
        return 0;
    }
    for (size_t row = 0; row < cells.size(); ++row)
        for (size_t column = 0; column < cells[row].size(); ++column) {
            std::string piece = trim ? TrimmedBlanks(cells[row][column], kWhiteSpace) : cells[row][column];
            // Empty pieces, including those that trimming empties, write nothing to their cell.
            if (!piece.empty()) table->SetText(static_cast<int>(column), static_cast<int>(row), vstring(piece.c_str()));
        }
    return 1;
}

// Sets just these two fields and leaves the rest of the hook alone.
void FillTableFromTextServices(CommandOutputAccess& access) {
    access.HasCurrentPage = HasCurrentPage;
    access.MakeTableFromText = MakeTableFromText;
}
