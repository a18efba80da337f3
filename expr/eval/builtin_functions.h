// The built-in function table of formulas: for each function opcode its
// display name, argument count and numeric body, with the elementary bodies
// that the interpreter shares with every other evaluator. Distribution and
// special-function bodies are the distributions library's own functions.
#pragma once

#include <cstdint>

#include "core/numbers/na.h"

// A numeric body takes its arguments in source order and returns the value;
// NA and domain errors are its own business (a domain error gives NA and sets
// its code through the error channel).
using NumericBody = double (*)(const double* arguments);

struct BuiltinFunction {
    int32_t opcode;
    const char* name;  // as shown in messages: "LOG", "@ATAN"
    int arity;
    NumericBody body;  // null for functions the interpreter runs itself
};

// The entry of a function opcode; null when the opcode has no numeric body
// in the table (operators, strings, loads, or a function not built yet).
const BuiltinFunction* FindBuiltinFunction(int32_t opcode);

// Elementary bodies with the formula rules: every value whose exponent bits
// are all set counts as NA and gives NA without an error; a domain error
// gives NA with its code (64 for LOG of x <= 0, 67 for SQR of x < 0, 60 when
// EXP overflows).
double FormulaLog(double x);
double FormulaExp(double x);
double FormulaSqrt(double x);
double FormulaPow(double a, double b);
// a / b: NA when b is NA; error 66 and NA when b = 0 (also for an NA a).
double FormulaDivide(double a, double b);
