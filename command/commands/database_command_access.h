// How the commands reach the databases, which live in a higher layer: OPEN
// of a database file runs as DBOPEN, CLOSE closes an open database of a
// name, COPY fetches a source written database, "::" and a name into the
// current page under the destination name, stores the page's objects into
// a database and copies records between databases, and DELETE and RENAME
// work on a database's records. The database library registers the hook at
// start-up; until it does, OPEN of a database is not available, CLOSE
// skips database names and the database forms of COPY, DELETE and RENAME
// are refused as not available. WFOPEN of a foreign database file opens it
// as a workfile through the database library too.
#pragma once

class CommandProcessor;
class vstring;
class workbook;

struct DatabaseCommandAccess {
    // DBOPEN over the processor's argument text (the database's path).
    void (*OpenDatabaseFile)(CommandProcessor& processor) = nullptr;
    // Closes the open database that the name and the command's options
    // name, with its window; false when none is open.
    bool (*CloseOpenDatabase)(const char* name, const vstring* options, int optionCount) = nullptr;
    // The database of the path as a workfile of the name (none when empty),
    // or as a new page of the workbook; false with the error.
    bool (*FetchDatabaseIntoWorkfile)(const char* path, int fileType, const char* workfileName,
                                      workbook* book) = nullptr;
    // COPY from a database: source and destination as typed; clashOption 1
    // overwrite, 2 merge, 3 protect, 0 ask.
    void (*CopyFromDatabase)(CommandProcessor& processor, const char* source, const char* destination,
                             int clashOption) = nullptr;
    // COPY of the current page's objects matching the pattern into the
    // database destination (db::name, db:: or a pattern); with noErrors
    // the error of one object is cleared and the next one goes on.
    void (*CopyToDatabase)(CommandProcessor& processor, const char* sourcePattern, const char* destination,
                           int clashOption, bool noErrors) = nullptr;
    // COPY of records from one database to another (or within one), both
    // given as db::name, the source name a pattern.
    void (*CopyBetweenDatabases)(CommandProcessor& processor, const char* source, const char* destination,
                                 int clashOption, bool noErrors) = nullptr;
    // DELETE of the records matching the name from the database, *answer
    // carrying Yes to All (160) from one call to the next; Cancel is 999.
    void (*DeleteFromDatabase)(CommandProcessor& processor, const char* database, const char* name,
                               int* answer) = nullptr;
    // RENAME of the records matching the old name in the database (a
    // database part of the new name is not used).
    void (*RenameInDatabase)(CommandProcessor& processor, const char* database, const char* oldName,
                             const char* newName) = nullptr;
};
void RegisterDatabaseCommandAccess(const DatabaseCommandAccess& access);
const DatabaseCommandAccess& GetDatabaseCommandAccess();
