// How the page and its series reach the databases, which live in a higher
// layer: whether the user has asked for the automatic search of the
// registered databases for a series a workfile lacks, and that search. The
// database library registers the hook at start-up; until it does, the
// search is off and finds nothing, and a database link fetches nothing.
#pragma once

class series;
class vstring;

struct DatabaseLinkAccess {
    // The registry's option "Automatically search".
    bool (*AutoSearch)() = nullptr;
    // The first database of the search order that holds an object of the
    // name: 1 with its alias in database, else 0. Never sets an error.
    int (*SearchForObject)(const char* objectName, vstring* database) = nullptr;
    // The values of a database link: the object of the specification
    // (database "::" name, the default database without "::") read from its
    // database and copied into the target by dates, converted by the word
    // (the stored series' own below 1); its label comes too. 1 with the
    // specification in its canonical form (the registry's alias, "::", the
    // name, upper-cased), or 0 with the error (182 naming the
    // specification for an object the database lacks); the target's values
    // are unchanged on failure.
    int (*FetchLinkedSeries)(series* target, const char* specification, int conversionWord,
                             vstring* canonical) = nullptr;
};
void RegisterDatabaseLinkAccess(const DatabaseLinkAccess& access);
const DatabaseLinkAccess& GetDatabaseLinkAccess();

// The two questions through the hook, answered "no" without it.
bool DatabaseAutoSearch();
int SearchDatabasesForObject(const char* objectName, vstring* database);
