// How the commands reach the databases, which live in a higher layer: OPEN
// of a database file runs as DBOPEN, CLOSE closes an open database of a
// name, and COPY fetches a source written database, "::" and a name into
// the current page under the destination name. The database library
// registers the hook at start-up; until it does, OPEN of a database is not
// available, CLOSE skips database names and COPY refuses such a source as
// not available. WFOPEN of a foreign database file opens it as a workfile
// through the database library too.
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
};
void RegisterDatabaseCommandAccess(const DatabaseCommandAccess& access);
const DatabaseCommandAccess& GetDatabaseCommandAccess();
