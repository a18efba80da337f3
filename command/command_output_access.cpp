// The registration of the output layer's services to the commands.
#include "command/command_output_access.h"

#include "core/text/current_error.h"

namespace {

// Keeps one shared set of hooks, all null until registration copies a new set over it; readers get
// a reference to this same object.
CommandOutputAccess outputAccess;

}  // namespace

void RegisterCommandOutputAccess(const CommandOutputAccess& access) { outputAccess = access; }

const CommandOutputAccess& GetCommandOutputAccess() { return outputAccess; }

bool TableStatementsAvailable() {
    // One missing hook fails the whole check, so after true these seven need no null test;
    // HasCurrentPage and MakeTableFromText are not covered.
    if (outputAccess.MakeTable && outputAccess.ResizeTable && outputAccess.CheckCell && outputAccess.GetCellText &&
        outputAccess.SetCellNumber && outputAccess.SetCellText && outputAccess.FrozenCopy)
        return true;
    SetErrorWithChars(kErrorNotAvailableYet, "Table statements", "");
    return false;
}
