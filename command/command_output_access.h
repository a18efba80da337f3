// What the command layer asks of the output layer above it: the echo of a
// running program's lines into redirected output, the frozen and printed
// forms of the views of object commands, and the stored tables that
// statements and SPAWN's OUT= make. The output layer registers it at
// start-up; until then nothing is echoed, and freezing, printing, table
// statements and OUT= fail with error 9800 (not available yet).
#pragma once

#include <cstddef>

class nobject;
class viewObject;
class vstring;

struct CommandOutputAccess {
    // The echo of the command lines of a running program into redirected
    // output. The line goes before its command runs.
    void (*EchoCommandLine)(const vstring& line) = nullptr;

    // What the print and freeze modes of object commands ask: the storable
    // form of a view (owned by the caller; null with the error set when it
    // has none), printing a view where printed output goes, and whether the
    // redirected output asks for every result to be printed as well.
    viewObject* (*MakeFrozenObject)(nobject* object, viewObject* view) = nullptr;
    void (*PrintView)(nobject* object, viewObject* view) = nullptr;
    int (*RedirectionPrintsResults)() = nullptr;
    // The view a procedure made about an object that has no window (a
    // forecast's graph or evaluation), for the front end to show if it
    // shows such views (the terminal does); it takes the view. 1 when the
    // object's window now holds the object, else 0.
    int (*ShowProcedureView)(nobject* object, viewObject* view) = nullptr;

    // What SPAWN's OUT= option needs: a stored table made from delimited
    // text on the current page.
    // Whether a workfile page is current (a table has somewhere to go).
    bool (*HasCurrentPage)() = nullptr;
    // Makes the table NAME on the current page from the text, one row per
    // piece between row separators and one column per piece between
    // column separators, leading and trailing white space left out when
    // trim is set. 1 when made; 0 with the error set.
    int (*MakeTableFromText)(const char* name, const char* text, size_t length, char rowSeparator,
                             char columnSeparator, bool trim) = nullptr;

    // What statements need of table objects: making a table for a TABLE
    // declaration, sizing it, reading and writing one cell, and the stored
    // copy an assignment of a table makes.
    // A new unnamed stored table of rows by columns, owned by the caller;
    // null with the error set.
    nobject* (*MakeTable)(int rows, int columns) = nullptr;
    // Sizes the table to rows by columns, keeping its cells. 1 on success,
    // 0 with the error set.
    int (*ResizeTable)(nobject* table, int rows, int columns) = nullptr;
    // 1 when the cell (0-based) may be addressed; a stored table grows to
    // hold a cell beyond its end. Otherwise 0 with the index error set.
    int (*CheckCell)(nobject* table, int row, int column) = nullptr;
    // The cell's formatted text into text (empty for an empty cell).
    void (*GetCellText)(nobject* table, int row, int column, vstring* text) = nullptr;
    // The cell takes a number or a text.
    void (*SetCellNumber)(nobject* table, int row, int column, double value) = nullptr;
    void (*SetCellText)(nobject* table, int row, int column, const char* text) = nullptr;
    // A stored copy of any table (a frozen view), owned by the caller.
    nobject* (*FrozenCopy)(nobject* table) = nullptr;
};
// Replaces the whole registration.
void RegisterCommandOutputAccess(const CommandOutputAccess& access);
const CommandOutputAccess& GetCommandOutputAccess();

// Prints the view through the hook; false without a print path, when the
// caller chooses what happens instead.
inline bool PrintObjectView(nobject* object, viewObject* view) {
    auto print = GetCommandOutputAccess().PrintView;
    if (print) print(object, view);
    return print != nullptr;
}

// Whether the table services of statements are registered; false with
// error 9800 naming tables when they are not.
bool TableStatementsAvailable();
