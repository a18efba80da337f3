// The hook through which database commands reach the window kit's windows.
#include "database/database_window_access.h"

namespace {

DatabaseWindowAccess& Access() {
    static DatabaseWindowAccess access;
    return access;
}

}  // namespace

void RegisterDatabaseWindowAccess(const DatabaseWindowAccess& access) { Access() = access; }
const DatabaseWindowAccess& GetDatabaseWindowAccess() { return Access(); }
