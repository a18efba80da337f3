// The hook through which COPY fetches from databases.
#include "command/commands/database_copy_access.h"

namespace {

DatabaseCopyAccess& Access() {
    static DatabaseCopyAccess access;
    return access;
}

}  // namespace

void RegisterDatabaseCopyAccess(const DatabaseCopyAccess& access) { Access() = access; }

const DatabaseCopyAccess& GetDatabaseCopyAccess() { return Access(); }
