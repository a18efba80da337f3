// The element-wise @-functions of plain numbers (@SQRT, LOG, @CNORM, @MOD
// ...) as the compiled scalar statements call them: the same value, through
// the same dispatch, as a call of the function table with number arguments.
#pragma once

// The count of number arguments the function's row takes when its body is
// the element-wise one and the function draws no random number (a compiled
// statement runs again after a failure, which a draw must not); 0 for every
// other function.
int NumberFunctionArity(int functionId);

// The function at x[0 .. arity - 1], exactly as the element-wise body gives
// it for number arguments; an argument out of the function's domain sets
// the current error and gives NA, as the body does.
double NumberFunctionValue(int functionId, const double* x);
