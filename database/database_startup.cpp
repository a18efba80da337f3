// The database library's registrations.
#include "database/database_startup.h"

#include <string>

#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "data/series/database_link_access.h"
#include "database/database_commands.h"
#include "database/database_window_access.h"
#include "database/database_registry.h"
#include "database/foreign/foreign_commands.h"
#include "database/oxdb/oxdb.h"
#include "database/ox_database.h"
#include "database/store_fetch.h"
#include "workfile/file/database_save_access.h"

namespace {

// The library's texts go to the status bar; a pending error (a user break)
// stops its work.
int ShowLibraryStatus(const char* text) {
    ShowStatusText(text);
    return ErrorPending() ? 1 : 0;
}

// A warning of the library is shown as a status text is, and written into
// the command window too.
int ShowLibraryWarning(const char* text) {
    ShowStatusText(text);
    if (GetDatabaseWindowAccess().AppendToCommandWindow)
        GetDatabaseWindowAccess().AppendToCommandWindow((std::string("WARNING: ") + (text ? text : "") + "\r\n").c_str());
    return ErrorPending() ? 1 : 0;
}

bool RegistryAutoSearch() { return oxDBRegistry::Get().AutoSearch(); }

int SearchRegistry(const char* objectName, vstring* database) {
    return oxDBRegistry::Get().SearchForObject(objectName, database);
}

}  // namespace

void StartDatabase() {
    ox_dbase_initialise_ex(ShowLibraryStatus, ShowLibraryWarning);
    clear_error();
    oxDBRegistry::Get().Load();
    // The default database of the last DBSELECT, kept as a registry line.
    vstring line;
    GetProgramSettings().ReadVString(kSectionOptions, kKeyDefaultDatabase, line);
    DBRegistryEntry defaultDatabase;
    // The settings' own default, "none", is no registry line.
    if (std::string(line.c_str()).find(',') != std::string::npos && ParseRegistryLine(line.c_str(), &defaultDatabase) &&
        !defaultDatabase.path.IsEmpty())
        GetProgramSettings().SetDefaultDatabase(defaultDatabase);
    ClearError();
    RegisterDatabaseCommands();
    RegisterStoreFetchCommands();
    RegisterForeignSourceCommands();
    DatabaseLinkAccess access;
    access.AutoSearch = RegistryAutoSearch;
    access.SearchForObject = SearchRegistry;
    access.FetchLinkedSeries = FetchLinkedSeries;
    RegisterDatabaseLinkAccess(access);
    DatabaseSaveAccess save;
    save.SaveWorkfileAsDatabase = SaveWorkfileAsDatabase;
    RegisterDatabaseSaveAccess(save);
}
