// What statements need of table objects, which live above the command
// layer: making a table for a TABLE declaration, sizing it, reading and
// writing one cell, and the stored copy an assignment of a table makes.
// The output layer registers it at start-up; until then a table statement
// is an error that says tables are not available yet.
#pragma once

class nobject;
class vstring;

struct TableStatementAccess {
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
void RegisterTableStatementAccess(const TableStatementAccess& access);
const TableStatementAccess& GetTableStatementAccess();
// Whether a provider is registered; false with error 9800 naming tables
// when none is.
bool TableStatementsAvailable();
