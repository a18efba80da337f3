// The table views of value maps: the value and label columns of the map's
// entries, and the series of the page that use a map.
#pragma once


#include <memory>

#include "data/valmaps/valmap_editor.h"
#include "output/table/dense_table.h"

// The editing table of a map (its spreadsheet view): row 0 "Value" and
// "Label"; row 1 the blank text ("<blank>" and its label, "<blank>" when
// that is empty); row 2 the missing value ("<  NA  >" and its label); row 3
// empty; then one row per entry of the working copy, the value text of an
// overlapping numeric entry in double quotes. Typing (SetTextChars) goes
// into the working copy; the map changes only by command 9 or when the
// table is left with Yes.
class ValMapTable : public DenseTable {
public:
    // Toolbar commands of the map's window.
    enum Command { kInsertRow = 7, kDeleteRows = 8, kUpdateMap = 9 };

    explicit ValMapTable(ValMap& map);

    ValMapEditor& Editor() { return *editor_; }
    // Typing into a cell: refused (nothing changes) outside the cells that
    // take edits; the cells are shown again afterwards.
    void SetTextChars(int column, int row, const char* chars) override;
    void SetText(int column, int row, const vstring& text) override { SetTextChars(column, row, text.c_str()); }
    // 7 inserts a row at the selected row, 8 deletes the selected rows, 9
    // updates the map; 1 when handled, 0 for other codes.
    int RunCommand(int code);
    // Leaving the table: 1 when it may go (no edits, or No or Yes to the
    // question), 0 when the user cancelled.
    int Refresh() override;
    // Prints the rows up to the last one that holds a non-empty cell (at
    // least one row); the row count is restored afterwards.
    void Print(const char* printerText, int flags) override;
    // The window keeps no selection of its own in the table: a fixed block
    // with the flag 0 (the commands read the selection the pane set).
    int GetSelection(int values[6]) const override;

private:
    // Writes every cell from the working copy.
    void Render();

    std::unique_ptr<ValMapEditor> editor_;
    int renderedRows_ = 0;
};

// A new editing table owned by the caller.
DenseTable* MakeValMapEditingTable(ValMap& map);
// One column: the title, the date and time, the number of series of the
// page, then the numeric and the alpha series that name the map, each
// group under its count and between rules, names in lower case.
DenseTable* MakeValMapUsageTable(ValMap& map);
