// The database library's registrations.
#include "database/database_startup.h"

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/series/database_link_access.h"
#include "database/database_commands.h"
#include "database/database_registry.h"
#include "database/foreign/foreign_commands.h"
#include "database/oxdb/oxdb.h"
#include "database/store_fetch.h"

namespace {

// The library's texts go to the status bar; a pending error (a user break)
// stops its work.
int ShowLibraryStatus(const char* text) {
    ShowStatusText(text);
    return ErrorPending() ? 1 : 0;
}

bool RegistryAutoSearch() { return oxDBRegistry::Get().AutoSearch(); }

int SearchRegistry(const char* objectName, vstring* database) {
    return oxDBRegistry::Get().SearchForObject(objectName, database);
}

}  // namespace

void StartDatabase() {
    ox_dbase_initialise_ex(ShowLibraryStatus, ShowLibraryStatus);
    clear_error();
    oxDBRegistry::Get().Load();
    RegisterDatabaseCommands();
    RegisterStoreFetchCommands();
    RegisterForeignSourceCommands();
    DatabaseLinkAccess access;
    access.AutoSearch = RegistryAutoSearch;
    access.SearchForObject = SearchRegistry;
    access.FetchLinkedSeries = FetchLinkedSeries;
    RegisterDatabaseLinkAccess(access);
}
