// What the stored table's insert and delete command asks of the window kit:
// the dialog that chooses what to insert or delete. Without it the choice
// follows the selection (whole rows, whole columns, or cells shifting down).
#pragma once

#include <string>

struct TableDialogAccess {
    // Runs the insert/delete dialog of the template ("TABLE_INSERTCELLS",
    // "TABLE_DELETECELLS" or "TABLE_DELETEROWS") on the kind (0 cells, 2
    // rows, 3 columns), the first cell's label and the count text; the kind
    // comes back as chosen. 1 for OK, 0 for Cancel.
    int (*InsertDeleteDialog)(const char* templateName, int* kind, std::string* label, std::string* count) = nullptr;
};
void RegisterTableDialogAccess(const TableDialogAccess& access);
const TableDialogAccess& GetTableDialogAccess();
