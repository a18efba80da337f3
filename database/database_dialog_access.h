// The dialogs that interactive database and foreign-source commands ask
// through, which the window kit above provides: the per-series question of
// TSDSTORE, the choice of the Citibase commands and the database
// specification, and the registry-entry form. The kit registers the
// hook at start-up; without it the questions are "not available yet".
#pragma once

#include <string>

struct DBRegistryEntry;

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
};
void RegisterDatabaseDialogAccess(const DatabaseDialogAccess& access);
const DatabaseDialogAccess& GetDatabaseDialogAccess();
