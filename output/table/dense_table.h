// DenseTable, the table whose cells are stored densely, one record per cell
// in row-major order; ActiveDenseTable; and DenseSheet, the stored TABLE
// object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/lists/object_list.h"
#include "output/table/table.h"

class DenseTable : public Table {
public:
    // With the statistics flag: one header column and row, header row 0 and
    // grid lines (names along the top and the left). The table keeps row
    // heights.
    DenseTable(int columns, int rows, int columnWidth, int statisticsLayout);
    // Every record cleared with its string object and comments.
    ~DenseTable() override;
    // The descriptor of tables: their windows' button bar and file filter.
    const ObjectClassInfo* GetClassInfo() const override;

    // A cell beyond the last column or row first grows the store.
    int CheckCell(int column, int row, int report) override;
    cell* GetCell(int column, int row) override;
    cell* GetTextCellForWrite(int column, int row, int length) override;
    cell* GetNumberCellForWrite(int column, int row) override;
    // The view's record goes into the cell, which owns its string object
    // and comments from now on.
    void StoreCell(int column, int row, cell* view) override;
    void SetCellFlags(int column, int row, uint32_t flags) override;
    void SetNumber(int column, int row, double value, uint16_t format) override;
    void SetNumberSpecAndFlags(int column, int row, double value, double spec, uint32_t flags) override;
    void SetTextCharsAndFlags(int column, int row, const char* chars, uint32_t flags) override;
    void SetTextAndFlags(int column, int row, const vstring& text, uint32_t flags) override;
    void SetNumberSpec(int column, int row, double value, double spec) override;
    void SetTextChars(int column, int row, const char* chars) override;
    void SetText(int column, int row, const vstring& text) override;

    virtual void SetNumberAndFlags(int column, int row, double value, uint16_t format, uint32_t flags);
    // A separate copy of the view's cell (string object and comments
    // copied) into the cell, growing the store.
    virtual void CopyCell(int column, int row, const cell* view);
    // The store made the size (structure_edits.cpp): the common area keeps
    // its cells, widths, heights and row styles; new columns are 100 wide.
    // 0 with error 136 for a count below 1 (nothing changes), error 4 when
    // the store cannot be made.
    virtual int Resize(int columns, int rows);
    // a columns and b rows added (removed) at column k and row m; first and
    // end-1 bound a block (the columns whose cells move down when rows are
    // added, the rows whose cells move right when columns are), -1 for
    // none; with both a and b positive the block is ignored. Inserting
    // always grows the store by a and b; deleting from a block keeps the
    // size and leaves new empty cells at its far end. Borders across the
    // seam are kept on both of their cells. 1, or 0 with the error set.
    int InsertCells(int a, int b, int k, int m, int first, int end) override;
    int DeleteCells(int a, int b, int k, int m, int first, int end) override;

    // The record of a cell inside the store (no growth), or null.
    CellRecord* RecordAt(int column, int row);
    // The table as one record of type 57 (table_record.cpp): the settings,
    // widths, heights and styles, texts and comments, font, colour and pair
    // entries, then the cells, 24 bytes each, written field by field
    // little-endian with markers where the memory record keeps pointers.
    // 0 with the error set when it cannot be written.
    int WriteRecord(diskBuffer* stream);
    int Write(diskBuffer* stream, void*) override { return WriteRecord(stream); }
    int CountCommentedCells() const;
    int CountTextObjectCells() const;
    int CountCommentLists() const;

protected:
    // The largest store: cell indices are 64-bit, but a table past this many
    // records is refused as out of memory rather than attempted.
    static constexpr int64_t kLargestCellCount = int64_t{1} << 28;
    // The new records of a store: flags 4, indent 1, font -1, the default
    // format.
    static CellRecord NewRecord();

private:
    // The growth of CheckCell: new columns take the last column's width.
    int Grow(int columns, int rows);
    // Rebuilds the store at the new size: each new cell takes the record of
    // its source cell (an empty editable cell only its flags, colour pair
    // and comments) and old records that find no place are freed; widths,
    // heights and styles follow the column and row sources (-1: new). The
    // old store's records are moved, never shared between the two stores.
    using CellSource = std::function<bool(int column, int row, int* sourceColumn, int* sourceRow)>;
    using LineSource = std::function<int(int index)>;
    int RebuildStore(int columns, int rows, const CellSource& cellSource, const LineSource& columnSource,
                     const LineSource& rowSource);
    CellRecord TakeForWrite(int column, int row, uint32_t outsideFlags, cell** loadedOut);
    cell* TakeNumberView(int column, int row, int length);
    template <typename Setter>
    void WriteCell(int column, int row, cell* (DenseTable::*take)(int, int, int), int length, const uint32_t* flags,
                   Setter set);

    std::vector<CellRecord> cells_;
    strCell stringView_;
    inlineCell shortTextView_;
};

class ActiveDenseTable : public DenseTable {
public:
    using DenseTable::DenseTable;
    int IsActiveTable() const override { return 1; }
};

// The stored TABLE object.
class DenseSheet : public DenseTable {
public:
    DenseSheet(int columns, int rows, int columnWidth, int statisticsLayout);
    // A stored copy of the table's text-visible rows from its first output
    // row, with a separator row of double rules under the header row; the
    // caller owns it.
    static DenseSheet* ConstructFrozenCopy(Table& source);
    // The stored table of a type-57 record, owned by the caller; null with
    // error 502 for a record that ends early or whose counts disagree with
    // its size, or error 9800 for the older type-29 layout.
    static DenseSheet* ConstructFromRecord(diskBuffer* stream, int olderLayout);
    // A listing of the named objects of the list (name, type, description)
    // for printing object lists; the caller owns it.
    static DenseSheet* ConstructFromObjectList(const PtrList<object>& list);

    int ShowsComments() const override { return 1; }
    int AllowsBlockDrag() const override { return 1; }
    int IsShapeStale() const override { return 1; }
    int IsStoredTable() const override { return 1; }
    // Grows to the row, then sets the double-rule flag on every cell of it.
    void SetRowRule(int row) override;
    int GetSelection(int values[6]) const override;
    void SetSelection(const int values[6]) override;
    int GetEditRowLimit() const override { return lastUsedRow_ - GetRowCount() + 21; }
    int GetEditColumnLimit() const override { return lastUsedColumn_ - GetColumnCount() + 21; }
    void GetUsedExtent(int* rows, int* columns, int mode) override;
    void UpdateUsedExtent() override;
    // Typed entry of a cell's text: "=" and an expression stores the value
    // (shown at once when the expression fails), a number stores the
    // number, anything else the text; the cell keeps its format. A cell
    // past the used extent raises it and grows the store.
    void SetTextChars(int column, int row, const char* chars) override;
    // The insert (delete) command of the table's window over the selection
    // corners (first column, first row, last column, last row): outside
    // edit mode the user is asked first and edit mode is switched on after
    // Yes; with a window the dialog chooses what to insert or delete, else
    // the selection does (every column: whole rows; every row: whole
    // columns; otherwise cells shifting down). 1 when the table changed.
    int InsertDeleteCells(const int selection[4], int deleting);
    // Moves the record (ownership of its text and comments with it) and
    // re-applies its borders at the target; the store first grows to reach
    // one column and one row past the larger of the two cells.
    void MoveCell(int fromColumn, int fromRow, int toColumn, int toRow);
    // Moves a block cell by cell in the order that never overwrites a cell
    // not yet moved, then clears the borders of every source position.
    void MoveBlock(int fromColumn, int columnCount, int toColumn, int fromRow, int rowCount, int toRow);
    // Clears the cell's four borders (and their mirror on the neighbours)
    // and adds the borders of the mask.
    void ClearBordersAndApply(int column, int row, uint32_t mask);
    int GetLastUsedRow() const { return lastUsedRow_; }
    int GetLastUsedColumn() const { return lastUsedColumn_; }

private:
    int selectionValid_ = 1;
    int lastUsedRow_ = -1;
    int lastUsedColumn_ = -1;
};
