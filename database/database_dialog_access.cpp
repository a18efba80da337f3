// The hook through which database commands reach the window kit's dialogs.
#include "database/database_dialog_access.h"

namespace {

DatabaseDialogAccess& Access() {
    static DatabaseDialogAccess access;
    return access;
}

}  // namespace

void RegisterDatabaseDialogAccess(const DatabaseDialogAccess& access) { Access() = access; }
const DatabaseDialogAccess& GetDatabaseDialogAccess() { return Access(); }
