// The table of @-functions and statement procedures, keyed by the
// identifiers of command/function_ids.def: each row gives the argument
// count range and the body. The statement evaluator calls functions only
// through CallFunction.
#pragma once

#include "command/eval/functions/function_values.h"

// A body receives the checked argument list (count within the row's range)
// and returns the result; on failure it sets the current error and returns
// the empty value (CallFunction also drops any result left beside an
// error). Arguments stay with the caller; a body may move an owned argument
// into its result (the argument is then left empty).
using FunctionBody = FunctionValue (*)(int functionId, FunctionArguments& args);

struct FunctionEntry {
    int functionId = 0;
    int minArguments = 0;  // fewer: error 215 "More arguments required"
    int maxArguments = 0;  // more: error 216 "Too many arguments"
    FunctionBody body = nullptr;
};

// The row of the identifier; null for a number that is no identifier.
// A row whose body is null belongs to a function that is not available yet.
const FunctionEntry* FindFunction(int functionId);

// Checks the count, runs the body and returns its result. With an error
// pending on entry: the empty value at once. An identifier with no body:
// error 5 "Illegal function call".
FunctionValue CallFunction(int functionId, FunctionArguments& args);

// The first word that carries the identifier in the keyword tables ("@ABS",
// "SETCELL"), "" when none does.
const char* FunctionName(int functionId);

// How many leading arguments of the function may be written name(n), an
// object read at observation offset n: one for the statistics of all
// elements (@MEAN(X(-1)) is the mean of X lagged), two for @COR, @COV and
// @COVS; 0 for every other function.
int OffsetArgumentCount(int functionId);

// Which argument the evaluator evaluates k-th (0 <= k < count), so that
// the errors of a call come in the function's own order: most functions go
// from the first argument; @INNER goes from the last; the extractions, the
// placements and the element-wise pairs read their positions before their
// objects; SETCELL reads its row and column before the table and the value.
int ArgumentToEvaluate(int functionId, int k, int count);

// Fills the row of an identifier. The layers above command/ register their
// bodies this way at start-up (the table statement procedures of output/).
void RegisterFunctionBody(int functionId, int minArguments, int maxArguments, FunctionBody body);

// Fills the rows of the functions that command/ implements; start-up calls
// it once (StartCommand).
void RegisterCommandFunctions();
