// The records of the dialogs that interactive database and foreign-source
// commands run through the dialog host: the per-series question of
// TSDSTORE, the choice of the Citibase commands, the database
// specification and the registry-entry form, the one-line names, the login
// of a database, the link cache question, the store and fetch dialog with
// the group storage options, and the name of a fetched object that is no
// valid name. Without the window kit the questions are "not available
// yet".
//
// Most dialogs answer kDialogOk or kDialogCancel and write their record
// back on OK only. The dialogs with several buttons answer, as a message
// box does, the code of the button that ended them (1 OK, 6 Yes, 160 Yes
// to All, 7 No, 2 Cancel), as each record says.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct DBRegistryEntry;
class nobject;

// "DB_StoreDB": "Store NAME as:" over the member's proposed file name,
// which the buttons Yes (6), All (160) and No (7) write back; Cancel (2)
// leaves it.
struct StoreTsdFileRecord : DialogRecord {
    std::string memberName;
    std::string fileName;
};

// "IO_Citibase": the mode chosen (0 import, 1 status line, 2 copy to
// files) and the names typed.
struct CitibaseRecord : DialogRecord {
    int mode = 0;
    std::string names;
};

// "DB_NewFile", the database specification dialog of a mode (0 open, 1
// new database, 2 the destination of a copy) over a path, which OK
// replaces by the one given. Another format or a choice from the registry
// may take it to another template of the form on its way.
struct DatabaseSpecRecord : DialogRecord {
    int mode = 0;
    std::string path;
};

// "DB_RegEntry", the registry-entry form of the specification dialog over
// an entry, which OK replaces by the one given.
struct RegistryEntryRecord : DialogRecord {
    DBRegistryEntry* entry = nullptr;
};

// A one-line name dialog ("DB_BadObjName" for an object name the database
// refuses, "DB_RenameDB" for a database's new name) over the name.
struct DatabaseNameRecord : DialogRecord {
    std::string name;
};

// The login of a database ("DB_UserIDDlg" for user name and password,
// "DB_PasswordDlg" for the password alone, and "DB_UserIDDlg_Err" and
// "DB_PasswordDlg_Err" after a login the database refused) over the
// fields. The password stays in the caller's memory only.
struct DatabaseLoginRecord : DialogRecord {
    std::string databaseName;
    std::string userName;
    std::string password;
};

// "DB_Prune" ("Link Cache Size Exceeded"): choice 0 clear 25% of the cache
// (preselected), 1 clear 50%, 2 clear the entire cache, 3 don't clear now.
struct PruneCacheRecord : DialogRecord {
    int choice = 0;
};

// What the store and fetch dialog ("DB_Fetch", "DB_Store",
// "DB_StoreSingle") is asked and what it answers. In: whether it stores
// (else fetches), whether it stores one object alone ("DB_StoreSingle",
// Yes and No only), the object stored (null for a fetch), the names or the
// target proposed, the database (empty: files) and, for a fetch, whether
// the registry's databases are searched. Out: the names (each database
// name followed by a blank, or each file as a double-quoted full path),
// the database chosen (empty for files), the search choice and, for a
// fetch, the link check box. The dialog is shown again after Browse; it
// answers the button that ended it: 1 OK, 6 Yes, 160 Yes to All, or 7 No
// and 2 Cancel, after which the names are empty. Error 476 when a
// database is chosen without a name.
struct StoreFetchDialogRequest : DialogRecord {
    bool store = false;
    bool single = false;
    nobject* object = nullptr;
    std::string names;
    std::string database;
    bool search = false;
    bool link = false;
};

// The storage options of one group ("DB_GroupStore" or "DB_GroupFetch")
// over the mode word, which OK rebuilds.
struct GroupStorageRecord : DialogRecord {
    int mode = 0;
};

// "DB_BadFetchName": the message, the proposed name and the box "Add this
// name to the database alias list". It answers the button: 1 OK and 6 Ok
// to All with the name and the box written back, 2 Cancel, 7 Cancel All.
struct FetchNameRecord : DialogRecord {
    std::string message;
    std::string name;
    bool addAlias = false;
};
