// How database-link series reach the database layer: resolving a database
// name, and fetching one object of it into a series with frequency
// conversion. The database layer registers it at start-up; until a
// database exists every fetch is error 9801 ("No database is available to
// read") with the specification as detail, never NA with success.
#pragma once

class series;
class vstring;
struct DBRegistryEntry;

struct DatabaseLinkAccess {
    // Fills the target with the object of the database at the path (an
    // index of -1: none), converting with the conversion word (below 1: the
    // source's own word); the canonical database name (its registry alias,
    // else its path) goes to alias. 1, or 0 with the error set (182 when the
    // object is not there).
    int (*Fetch)(const char* databasePath, const char* objectName, int index, int conversionWord, series* target,
                 vstring* alias) = nullptr;
    // Asked once per workfile load: refresh the database links? 1 yes.
    int (*AskRefreshLinks)() = nullptr;
    // Whether the registered database holds an object of the name (the
    // registry's search, database_registry.h); 0 also when it cannot be
    // opened, with no error left behind.
    int (*HoldsObject)(const DBRegistryEntry& database, const char* objectName) = nullptr;
};
void RegisterDatabaseLinkAccess(const DatabaseLinkAccess& access);
const DatabaseLinkAccess& GetDatabaseLinkAccess();
