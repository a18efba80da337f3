// How the page and its series reach the databases, which live in a higher
// layer: whether the user has asked for the automatic search of the
// registered databases for a series a workfile lacks, and that search. The
// database library registers the hook at start-up; until it does, the
// search is off and finds nothing.
#pragma once

class vstring;

struct DatabaseLinkAccess {
    // The registry's option "Automatically search".
    bool (*AutoSearch)() = nullptr;
    // The first database of the search order that holds an object of the
    // name: 1 with its alias in database, else 0. Never sets an error.
    int (*SearchForObject)(const char* objectName, vstring* database) = nullptr;
};
void RegisterDatabaseLinkAccess(const DatabaseLinkAccess& access);
const DatabaseLinkAccess& GetDatabaseLinkAccess();

// The two questions through the hook, answered "no" without it.
bool DatabaseAutoSearch();
int SearchDatabasesForObject(const char* objectName, vstring* database);
