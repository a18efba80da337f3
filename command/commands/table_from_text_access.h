// What SPAWN's OUT= option needs of the tables above the command layer:
// a stored table made from delimited text on the current page. The output
// layer registers it at start-up; until then OUT= is an error that says so.
#pragma once

#include <cstddef>

struct TableFromTextAccess {
    // Whether a workfile page is current (a table has somewhere to go).
    bool (*HasCurrentPage)() = nullptr;
    // Makes the table NAME on the current page from the text, one row per
    // piece between row separators and one column per piece between
    // column separators, leading and trailing white space left out when
    // trim is set. 1 when made; 0 with the error set.
    int (*MakeTableFromText)(const char* name, const char* text, size_t length, char rowSeparator,
                             char columnSeparator, bool trim) = nullptr;
};
void RegisterTableFromTextAccess(const TableFromTextAccess& access);
const TableFromTextAccess& GetTableFromTextAccess();
