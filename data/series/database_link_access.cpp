// The hook through which series reach the database registry.
#include "data/series/database_link_access.h"

namespace {

// The static is built on the first call, so registering works even during static initialisation of
// another file. Until then its hooks are null, which the two questions below test before calling.
DatabaseLinkAccess& Access() {
    static DatabaseLinkAccess access;
    return access;
}

}  // namespace

void RegisterDatabaseLinkAccess(const DatabaseLinkAccess& access) { Access() = access; }
const DatabaseLinkAccess& GetDatabaseLinkAccess() { return Access(); }

bool DatabaseAutoSearch() { return Access().AutoSearch && Access().AutoSearch(); }

int SearchDatabasesForObject(const char* objectName, vstring* database) {
    return Access().SearchForObject ? Access().SearchForObject(objectName, database) : 0;
}
