// The dialogs that interactive database and foreign-source commands ask
// through, which the window kit above provides: the per-series question of
// TSDSTORE, the choice of the Citibase commands and the database
// specification, the registry-entry form and the login of a database. The kit registers the
// hook at start-up; without it the questions are "not available yet".
#pragma once

#include <string>

struct DBRegistryEntry;
class nobject;
class oxDatabase;

// What the store and fetch dialog is asked and what it answers. In:
// whether it stores (else fetches), whether it stores one object alone
// ("DB_StoreSingle", Yes and No only), the object stored (null for a
// fetch), the names or the target proposed, the database (empty: files)
// and, for a fetch, whether the registry's databases are searched. Out:
// the names (each database name followed by a blank, or each file as a
// double-quoted full path), the database chosen (empty for files), the
// search choice and, for a fetch, the link check box.
struct StoreFetchDialogRequest {
    bool store = false;
    bool single = false;
    nobject* object = nullptr;
    std::string names;
    std::string database;
    bool search = false;
    bool link = false;
};

struct DatabaseDialogAccess {
    // "Store NAME as:" with the proposed file name, edited in place; the
    // button that ended it: 6 Yes, 160 All, 7 No, 2 Cancel.
    int (*AskStoreTsdFile)(const char* memberName, std::string* fileName) = nullptr;
    // The Citibase dialog: the mode chosen (0 import, 1 status line, 2 copy
    // to files) and the names typed; 1 on OK, 2 on Cancel.
    int (*AskCitibaseNames)(int* mode, std::string* names) = nullptr;
    // The database specification dialog of a mode (0 open, 1 new
    // database) over a path, which OK replaces by the one given; 1 on OK,
    // 2 on Cancel.
    int (*EditDatabaseSpecification)(int mode, std::string* path) = nullptr;
    // A one-line name dialog of the template ("DB_BadObjName" for an
    // object name the database refuses, "DB_RenameDB" for a database's new
    // name), the name edited in place; 1 on OK, 2 on Cancel.
    int (*AskName)(const char* templateName, std::string* name) = nullptr;
    // The registry-entry form of the specification dialog over an entry,
    // which OK replaces by the one given; 1 on OK, 2 on Cancel.
    int (*EditRegistryEntry)(DBRegistryEntry* entry) = nullptr;
    // The login of a database ("DB_UserIDDlg" for user name and password,
    // "DB_PasswordDlg" for the password alone, "_Err" appended after a
    // login the database refused), the fields edited in place; 1 on OK, 2
    // on Cancel. The password stays in the caller's memory only.
    int (*AskLogin)(const char* templateName, const char* databaseName, std::string* userName,
                    std::string* password) = nullptr;
    // "DB_Prune" ("Link Cache Size Exceeded"): 0 clear 25% of the cache
    // (preselected), 1 clear 50%, 2 clear the entire cache, 3 don't clear
    // now.
    int (*AskPruneCache)() = nullptr;
    // The window of an open database, opened or brought to the top; and
    // closed, before the database goes (the window never owns it).
    void (*ShowDatabaseWindow)(oxDatabase* database) = nullptr;
    void (*CloseDatabaseWindow)(oxDatabase* database) = nullptr;
    // CLOSE of a database: its window asked first, as closing it by hand
    // asks (a changed alias map is offered for saving), then closed with
    // the database. 0 when no window shows the database, 1 when it was
    // closed, 2 when the window stays.
    int (*CloseDatabaseWindowAsked)(oxDatabase* database) = nullptr;
    // Appends a text to the command window (the library's warnings).
    void (*AppendToCommandWindow)(const char* text) = nullptr;
    // The store and fetch dialog ("DB_Fetch", "DB_Store", "DB_StoreSingle")
    // over the request, shown again after Browse; the button that ended
    // it: 1 OK, 6 Yes, 160 Yes to All, or 7 No and 2 Cancel, after which
    // the names are empty. Error 476 when a database is chosen without a
    // name.
    int (*RunStoreFetchDialog)(StoreFetchDialogRequest* request) = nullptr;
    // The storage options of one group ("DB_GroupStore" or
    // "DB_GroupFetch") over the mode word, which OK rebuilds; 1 on OK, 0
    // otherwise (the word unchanged).
    int (*RunDBStorageOptionsDialog)(int* mode, const char* templateName) = nullptr;
    // "DB_BadFetchName": the message, the proposed name edited in place
    // and the box "Add this name to the database alias list"; 1 OK, 6 Ok
    // to All, 2 Cancel, 7 Cancel All.
    int (*AskFetchName)(const char* message, std::string* name, bool* addAlias) = nullptr;
};
void RegisterDatabaseDialogAccess(const DatabaseDialogAccess& access);
const DatabaseDialogAccess& GetDatabaseDialogAccess();
