// The commands over objects that take their values from elsewhere (UNLINK,
// PAGEUNLINK, WFUNLINK, PAGEREFRESH, WFREFRESH) and the refresh and break
// of the link manager that they share.
#pragma once

#include <string>

void RegisterLinkCommands();

// What a refresh or break of the link manager applies to: the kinds of
// objects that take their values from elsewhere, and the scope.
struct LinkSpec {
    static constexpr int kAllPages = 0;
    static constexpr int kActivePage = 1;
    static constexpr int kListed = 2;
    static constexpr size_t kListLength = 65535;

    int linkObjects = 1;    // link series between pages
    int databaseLinks = 1;  // series and alpha series linked to a database object
    int formulae = 1;       // series and alpha series defined by a formula
    int scope = kActivePage;
    std::string objectList;  // names and patterns of the active page for kListed
};

// Refreshes every covered object in scope from its source; the error of one
// does not stop the others. Afterwards error 1788 names the database-linked
// series and the link series that could not be refreshed. 1 when every
// refresh succeeded; 0 with the error set.
int RefreshLinkedObjects(const LinkSpec& spec);
// Turns every covered object in scope into an ordinary object with its
// current values. 1, or 0 with the error set.
int BreakLinkedObjects(const LinkSpec& spec);

