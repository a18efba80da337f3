// Stored tables as statements see them: made, sized, read and written cell
// by cell, and copied when one table is assigned to another.
#include "output/table/table_statement_provider.h"

#include "command/command_output_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/dense_table.h"

namespace {

// Gives null for a null target as well as for an object that is not a table, so the callers below
// need one test.
Table* AsTable(nobject* target) { return dynamic_cast<Table*>(target); }

// Takes rows first, while the table classes take columns first; the functions here swap the two.
nobject* MakeTable(int rows, int columns) {
    auto* made = new DenseSheet(columns, rows, 100, 0);
    // A table made while an error is pending is deleted, so the caller gets either a usable object
    // or null.
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    return made;
}

int ResizeTable(nobject* target, int rows, int columns) {
    // Asks for a DenseTable, not just a Table, because Resize is called on that type; other
    // objects get an error with their name.
    auto* table = dynamic_cast<DenseTable*>(target);
    if (!table) {
        SetErrorWithChars(kErrorNoElementReference, "", target ? target->GetNameChars() : "");
        return 0;
    }
    return table->Resize(columns, rows);
}

int CheckCell(nobject* target, int row, int column) {
    Table* table = AsTable(target);
    return table && table->CheckCell(column, row, 1) && !ErrorPending() ? 1 : 0;
}

void GetCellText(nobject* target, int row, int column, vstring* text) {
    // Cleared first, so a missing table or an empty cell yields an empty text.
    text->Clear();
    Table* table = AsTable(target);
    if (!table || table->IsCellEmpty(column, row, 1)) return;
    if (vstring* shown = table->GetCellText(column, row, 0)) text->Assign(*shown);
}

void SetCellNumber(nobject* target, int row, int column, double value) {
    // A target that is not a table is ignored without an error.
    if (Table* table = AsTable(target)) table->SetNumberSpec(column, row, value, 0);
}

void SetCellText(nobject* target, int row, int column, const char* text) {
    if (Table* table = AsTable(target)) table->SetTextChars(column, row, text);
}

nobject* FrozenCopy(nobject* target) {
    Table* table = AsTable(target);
    return table ? DenseSheet::ConstructFrozenCopy(*table) : nullptr;
}

}  // namespace

void FillTableStatementServices(CommandOutputAccess& access) {
    access.MakeTable = MakeTable;
    access.ResizeTable = ResizeTable;
    access.CheckCell = CheckCell;
    access.GetCellText = GetCellText;
    access.SetCellNumber = SetCellNumber;
    access.SetCellText = SetCellText;
    access.FrozenCopy = FrozenCopy;
}
