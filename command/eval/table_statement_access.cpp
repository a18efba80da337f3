// The registration of the table services that statements use.
#include "command/eval/table_statement_access.h"

#include "core/text/current_error.h"

namespace {

// Registration assigns the whole struct over this one, so a pointer the provider leaves out goes
// back to null.
TableStatementAccess tableAccess;

}  // namespace

void RegisterTableStatementAccess(const TableStatementAccess& access) { tableAccess = access; }

const TableStatementAccess& GetTableStatementAccess() { return tableAccess; }

bool TableStatementsAvailable() {
    // One null pointer counts as no provider, so after true a caller may use any of the seven
    // pointers untested.
    if (tableAccess.MakeTable && tableAccess.ResizeTable && tableAccess.CheckCell && tableAccess.GetCellText &&
        tableAccess.SetCellNumber && tableAccess.SetCellText && tableAccess.FrozenCopy)
        return true;
    SetErrorWithChars(kErrorNotAvailableYet, "Table statements", "");
    return false;
}
