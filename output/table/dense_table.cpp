// The dense cell store: access, writers and growth of DenseTable.
#include "output/table/dense_table.h"

#include <cstdint>

#include "core/numbers/display_format.h"
#include "core/objects/class_info.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"

// Keeps a table's cells as one vector of records, row after row, and grows it when a cell beyond
// its edge is checked for writing. Reads load a record into one of the shared views; writers take
// a view that has inherited the old cell's attributes, set it and store it back. Records own their
// string objects and comment lists, while views borrow them, so the pointer comparisons in
// StoreCell decide what is freed. A view holds its cell until the next access that loads the same
// view.
CellRecord DenseTable::NewRecord() {
    CellRecord record;
    record.flags = 4;
    record.indent = 1;
    record.font = -1;
    record.numberFormat = GlobalDefaultCellFormat().part0.word;
    return record;
}

DenseTable::DenseTable(int columns, int rows, int columnWidth, int statisticsLayout)
    : Table(columns, rows, columnWidth, 5, 0) {
    kind_ = kTableKindDense;
    if (ErrorPending()) return;
    // The product is formed in 64 bits because two valid int dimensions can overflow an int before
    // the limit is tested.
    const int64_t count = static_cast<int64_t>(columns) * rows;
    if (columns < 0 || rows < 0 || count > kLargestCellCount) {
        SetError(kErrorOutOfMemory);
        // With zero dimensions RecordAt returns null for every position, which matches the empty
        // store.
        SetDimensions(0, 0, columnWidth, 10);
        return;
    }
    cells_.assign(static_cast<size_t>(count), NewRecord());
    if (statisticsLayout) {
        SetHeaderCounts(1, 1);
        SetHeaderRow(0);
        SetGridLines(1);
    }
    SetRowHeightMode(2, 2);
}

const ObjectClassInfo* DenseTable::GetClassInfo() const { return KindClassInfo(kClassTable, nullptr, ".dbt"); }

DenseTable::~DenseTable() {
    // Assigning or dropping a record does not free what it points to, so the owned objects have to
    // be released here.
    for (CellRecord& record : cells_) record.Clear(true);
}

CellRecord* DenseTable::RecordAt(int column, int row) {
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    // In a store of 3 columns, column 1 of row 2 is at index 1 + 2 * 3 = 7. The pointer returned
    // is good until Grow replaces the vector.
    const int64_t index = static_cast<int64_t>(column) + static_cast<int64_t>(row) * GetColumnCount();
    return &cells_[static_cast<size_t>(index)];
}

int DenseTable::Grow(int columns, int rows) {
    const int oldColumns = GetColumnCount();
    const int oldRows = GetRowCount();
    if (columns <= oldColumns && rows <= oldRows) return 1;
    // The store does not shrink: a 4 by 3 store asked for 6 columns and 2 rows becomes 6 by 3.
    if (columns < oldColumns) columns = oldColumns;
    if (rows < oldRows) rows = oldRows;
    const int64_t count = static_cast<int64_t>(columns) * rows;
    if (count > kLargestCellCount) {
        SetError(kErrorOutOfMemory);
        return 0;
    }
    std::vector<CellRecord> cells(static_cast<size_t>(count), NewRecord());
    // Each cell moves to the index of the new width: column 1 of row 2 goes from 9 to 13 when 4
    // columns become 6. The pointers go along, so the old records are dropped without Clear.
    for (int r = 0; r < oldRows; ++r)
        for (int c = 0; c < oldColumns; ++c)
            cells[static_cast<size_t>(static_cast<int64_t>(c) + static_cast<int64_t>(r) * columns)] =
                cells_[static_cast<size_t>(static_cast<int64_t>(c) + static_cast<int64_t>(r) * oldColumns)];
    cells_.swap(cells);
    // Read before SetDimensions, which may leave a smaller display count; the larger one is then
    // put back.
    const int displayColumns = GetDisplayColumnCount();
    SetDimensions(columns, rows, GetColumnWidth(oldColumns - 1), 10);
    if (displayColumns > GetDisplayColumnCount()) SetDisplayColumnCount(displayColumns);
    SetStructureChanged(1);
    return 1;
}

int DenseTable::CheckCell(int column, int row, int report) {
    // Negative positions do not grow anything and are left to the base check. Column 5 of row 0 in
    // a 3 by 2 store grows it to 6 by 2.
    if (column >= 0 && row >= 0 && (column >= GetColumnCount() || row >= GetRowCount())) {
        const int columns = column >= GetColumnCount() ? column + 1 : GetColumnCount();
        const int rows = row >= GetRowCount() ? row + 1 : GetRowCount();
        if (!Grow(columns, rows)) return 0;
    }
    return Table::CheckCell(column, row, report);
}

cell* DenseTable::GetCell(int column, int row) {
    CellRecord* record = RecordAt(column, row);
    if (!record) return nullptr;
    switch (record->kind) {
        case kCellString:
            stringView_.LoadRecord(*record);
            return &stringView_;
        case kCellNumber:
            numberView_.LoadRecord(*record);
            return &numberView_;
        case kCellGraph:
            graphView_.LoadRecord(*record);
            return &graphView_;
        case kCellShortText:
            shortTextView_.LoadRecord(*record);
            return &shortTextView_;
        default:
            break;
    }
    // An empty cell reads as an empty text cell; of its flag word only the
    // lines are kept.
    stringView_.LoadRecord(*record);
    // Just the view is altered here; the stored record keeps its kind and its full flag word. The
    // zeroed payload makes the view's string pointer null, so IsEmpty holds.
    CellRecord& view = stringView_.Record();
    uint32_t flags = 4;
    if (record->flags & kCellDoubleRule)
        flags = 0xC;
    else if (record->flags & kCellBottomLine)
        flags = 0x14;
    view.flags = flags | (record->flags & 0x7080);
    view.kind = kCellString;
    std::memset(view.payload, 0, sizeof view.payload);
    return &stringView_;
}

namespace {

// What a written cell keeps of the cell it replaces: flags, comments,
// colour pair, indent, font and number format; the payload starts empty.
void CarryOver(const CellRecord& from, CellRecord& to, uint8_t kind) {
    to.flags = from.flags;
    // The list itself is not copied. StoreCell finds the same pointer in the record and the view,
    // and so does not delete it.
    to.comments = from.comments;
    to.colourPair = from.colourPair;
    to.indent = from.indent;
    to.font = from.font;
    to.numberFormat = from.numberFormat;
    to.kind = kind;
    std::memset(to.payload, 0, sizeof to.payload);
}

}  // namespace

// The record that a writer carries over: the cell as read, its string
// object deleted (the record keeps no pointer to it); outside the store the
// given defaults.
CellRecord DenseTable::TakeForWrite(int column, int row, uint32_t outsideFlags, cell** loadedOut) {
    CellRecord carried = NewRecord();
    carried.flags = outsideFlags;
    carried.indent = 2;
    carried.font = 0;
    *loadedOut = nullptr;
    CellRecord* record = RecordAt(column, row);
    if (!record) return carried;
    *loadedOut = GetCell(column, row);
    // The kind changes along with the deletion, so StoreCell does not delete the string a second
    // time. The view loaded above still holds the old pointer, so callers must pass the result
    // through CarryOver, which zeroes the payload.
    if (record->kind == kCellString) {
        delete record->StringObject();
        record->SetStringObject(nullptr);
        record->kind = kCellShortText;
        std::memset(record->payload, 0, sizeof record->payload);
    }
    return (*loadedOut)->Record();
}

cell* DenseTable::GetTextCellForWrite(int column, int row, int length) {
    cell* loaded = nullptr;
    const CellRecord carried = TakeForWrite(column, row, 4, &loaded);
    const bool separate = length > kShortTextLimit;
    cell* view = separate ? static_cast<cell*>(&stringView_) : static_cast<cell*>(&shortTextView_);
    // The string view starts with a null string pointer, so SetText creates a new object instead
    // of changing the old one.
    CarryOver(carried, view->Record(), separate ? kCellString : kCellShortText);
    return view;
}

cell* DenseTable::GetNumberCellForWrite(int column, int row) {
    const CellRecord* record = RecordAt(column, row);
    // A graph cell gives its graph view, whose number setters do nothing, so writing a number
    // there leaves the plot in place.
    if (record && (record->kind == kCellNumber || record->kind == kCellGraph)) return GetCell(column, row);
    cell* loaded = nullptr;
    const CellRecord carried = TakeForWrite(column, row, 2, &loaded);
    CarryOver(carried, numberView_.Record(), kCellNumber);
    return &numberView_;
}

// Ownership of the view's string object and comments passes to this record. Storing one loaded
// view in two cells would make both free the same objects; CopyCell makes separate copies for that
// purpose.
void DenseTable::StoreCell(int column, int row, cell* view) {
    CellRecord* record = RecordAt(column, row);
    if (!record || !view) return;
    const CellRecord& stored = view->Record();
    // Equal pointers mean the view was loaded from this cell and is being put back, so the object
    // must survive.
    if (record->kind == kCellString && record->StringObject() != stored.StringObject()) delete record->StringObject();
    if (record->comments != stored.comments) delete record->comments;
    *record = stored;
    if (record->kind == kCellReference) record->kind = kCellShortText;
    MarkModified();
}

void DenseTable::SetCellFlags(int column, int row, uint32_t flags) {
    if (!CheckCell(column, row, 0)) return;
    CellRecord* record = RecordAt(column, row);
    if (record->kind != kCellString && record->kind != kCellNumber && record->kind != kCellGraph &&
        record->kind != kCellShortText) {
        // An empty record shows only its lines; a short text of "" keeps the
        // whole flag word.
        record->kind = kCellShortText;
        std::memset(record->payload, 0, sizeof record->payload);
    }
    record->flags = flags;
    MarkModified();
}

// Every writer: check (growing the store), take the view for writing, set
// it, replace the flag word when one is given, store it back.
template <typename Setter>
void DenseTable::WriteCell(int column, int row, cell* (DenseTable::*take)(int, int, int), int length,
                           const uint32_t* flags, Setter set) {
    // The check comes before a view is taken because growth replaces the vector that the records
    // live in.
    if (!CheckCell(column, row, 0)) return;
    cell* view = (this->*take)(column, row, length);
    set(*view);
    // Flags come as a pointer so that 0 can be written as a real flag word, while null keeps the
    // inherited one.
    if (flags) view->SetFlags(*flags);
    StoreCell(column, row, view);
}

// The unused length gives this the signature that WriteCell expects of its take argument.
cell* DenseTable::TakeNumberView(int column, int row, int) { return GetNumberCellForWrite(column, row); }

void DenseTable::SetNumber(int column, int row, double value, uint16_t format) {
    WriteCell(column, row, &DenseTable::TakeNumberView, 0, nullptr, [&](cell& v) { v.SetNumber(value, format); });
}

void DenseTable::SetNumberAndFlags(int column, int row, double value, uint16_t format, uint32_t flags) {
    WriteCell(column, row, &DenseTable::TakeNumberView, 0, &flags, [&](cell& v) { v.SetNumber(value, format); });
}

void DenseTable::SetNumberSpec(int column, int row, double value, double spec) {
    WriteCell(column, row, &DenseTable::TakeNumberView, 0, nullptr, [&](cell& v) { v.SetNumberSpec(value, spec); });
}

void DenseTable::SetNumberSpecAndFlags(int column, int row, double value, double spec, uint32_t flags) {
    WriteCell(column, row, &DenseTable::TakeNumberView, 0, &flags, [&](cell& v) { v.SetNumberSpec(value, spec); });
}

void DenseTable::SetText(int column, int row, const vstring& text) {
    WriteCell(column, row, &DenseTable::GetTextCellForWrite, text.Length(), nullptr,
              [&](cell& v) { v.SetText(text); });
}

void DenseTable::SetTextAndFlags(int column, int row, const vstring& text, uint32_t flags) {
    WriteCell(column, row, &DenseTable::GetTextCellForWrite, text.Length(), &flags, [&](cell& v) { v.SetText(text); });
}

void DenseTable::SetTextChars(int column, int row, const char* chars) { SetText(column, row, vstring(chars)); }

void DenseTable::SetTextCharsAndFlags(int column, int row, const char* chars, uint32_t flags) {
    SetTextAndFlags(column, row, vstring(chars), flags);
}

void DenseTable::CopyCell(int column, int row, const cell* view) {
    if (!view || !CheckCell(column, row, 0)) return;
    CellRecord copy;
    // Copied before the clear, since the view may have been loaded from this very cell and would
    // lose its string and comments.
    view->CopyRecord(copy);
    CellRecord* record = RecordAt(column, row);
    record->Clear(true);
    *record = copy;
    MarkModified();
}

int DenseTable::CountCommentedCells() const {
    int n = 0;
    for (const CellRecord& record : cells_)
        if (record.HasComment()) ++n;
    return n;
}

int DenseTable::CountTextObjectCells() const {
    int n = 0;
    // Counted by kind, so texts short enough to sit in the payload are left out.
    for (const CellRecord& record : cells_)
        if (record.kind == kCellString) ++n;
    return n;
}

int DenseTable::CountCommentLists() const {
    int n = 0;
    for (const CellRecord& record : cells_)
        if (record.comments) ++n;
    return n;
}
