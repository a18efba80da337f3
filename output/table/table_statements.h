// The statement procedures that write into table objects from programs and
// the command window: SETCELL, SETLINE and SETCOLWIDTH.
#pragma once

#include "command/eval/functions/function_values.h"

// SETCELL(table, row, column, value[, format or justification[, ...]]):
// rows and columns 1-based. Returns the table's own value.
FunctionValue SetCellStatement(int functionId, FunctionArguments& args);
// SETLINE(table[, row]): the row becomes a full-width double rule.
FunctionValue SetLineStatement(int functionId, FunctionArguments& args);
// SETCOLWIDTH(table, column, width): width in characters.
FunctionValue SetColumnWidthStatement(int functionId, FunctionArguments& args);

// Fills the three rows of the function table; output's start-up calls it.
void RegisterTableStatements();
