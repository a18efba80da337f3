// ValMapEditor, the working copy behind a value map's editing table: the
// rows the user types into, inserts and deletes, which reach the map only
// when it is updated, so that a half-typed set of intervals never reaches
// the series that show their values through it.
#pragma once

#include <string>
#include <vector>

#include "data/valmaps/valmap.h"

// Rows of the table: 0 the header, 1 the blank text (entry 0), 2 the
// missing value (entry 1), 3 an empty separator, then entry r - 2 at row r.
// Row 3 also reaches entry 1 when typed into.
class ValMapEditor {
public:
    // Rows the working copy has room for beyond the map's entries.
    static constexpr int kSpareRows = 4000;

    // A copy of every entry of the map, the changed flag clear. The map
    // must outlive the editor.
    explicit ValMapEditor(ValMap& map);

    ValMap& Map() const { return map_; }
    // Entries in use (entries 0 and 1 are the built-in ones).
    int Count() const { return count_; }
    const ValLabel& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }
    // The rows of the table: the map's entries plus the spare rows, plus the
    // fixed rows above them.
    int RowCount() const { return static_cast<int>(entries_.size()) + 2; }
    bool Changed() const { return changed_; }

    // The text of a cell: column 0 the value, 1 the label. The value text
    // of an overlapping numeric entry is shown in double quotes.
    std::string CellText(int column, int row) const;
    // Typing into a cell: only the two columns, in rows 1 and 2 only the
    // label, never the header row (false, nothing changes). The text is
    // trimmed and one pair of enclosing double quotes removed. A value is
    // read as APPEND reads it and tested for overlaps at once; a label is
    // stored as typed. Past the spare rows the text is refused too.
    bool TypeCell(int column, int row, const char* text);
    // Inserts an empty row at the entry of the row (entry 2 for a row
    // above 4); nothing beyond the used entries. False when nothing moved.
    bool InsertRow(int row);
    // The user entries of the rows first to last (the fixed rows are never
    // deleted), after the question "Delete k rows?", which a No answers.
    // The number of rows deleted.
    int DeleteRows(int firstRow, int lastRow);
    // Writes the working copy into the map: entries 0 and 1 and every later
    // entry with both a value and a label whose value text is not already
    // taken; an enabled numeric entry without label is kept out of the
    // numeric lookups. Re-indexes the map and recalculates the series that
    // use it. With fromCommand the changed flag is cleared.
    void UpdateMap(bool fromCommand);
    // Asked before the table goes: with no changes, true at once; else the
    // three-way question, where Cancel keeps the table (false), No drops the
    // edits and Yes updates the map (both true).
    bool ConfirmLeave();

private:
    void SetEntryValue(int entry, const std::string& text);
    void Reserve(int count);

    ValMap& map_;
    std::vector<ValLabel> entries_;
    int count_ = 0;
    bool changed_ = false;
};
