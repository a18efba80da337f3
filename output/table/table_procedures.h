// The TABLE procedures that object commands run on a table: widths,
// heights, justification, indents, colours, lines, merges, formats,
// comments, titles and table files over a cell range.
#pragma once

class Table;
class vstring;

enum TableProcedureCode {
    kTableProcSetElem = 201,
    kTableProcComment = 202,
    kTableProcSetIndent = 203,
    kTableProcSetHeight = 204,
    kTableProcSetWidth = 205,
    kTableProcSetJust = 206,
    kTableProcSetTextColor = 207,
    kTableProcSetFillColor = 208,
    kTableProcSetFont = 209,
    kTableProcSetLines = 210,
    kTableProcSetMerge = 211,
    kTableProcSetFormat = 212,
    kTableProcSave = 213,
    kTableProcInsertRow = 214,
    kTableProcInsertCol = 215,
    kTableProcDeleteRow = 216,
    kTableProcDeleteCol = 217,
    kTableProcTitle = 218,
};

// The code of a view or procedure word of tables (upper case), -1 when the
// word is not one.
int FindTableProcedure(const char* word);

// Runs a procedure on the table. The options are the parenthesised list
// (upper case); the arguments the text after it, upper-cased outside quotes,
// and as typed. 1 on success; 0 with the error set.
int ExecuteTableProcedure(Table& table, int code, const vstring* options, int optionCount, const vstring& arguments,
                          const vstring& typedArguments);
