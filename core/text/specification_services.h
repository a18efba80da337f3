// What the specification text operations need from the numeric objects
// above the core, and typed values read as numbers (the groups' member
// lists come through core/numbers/data_text_access.h, the expression
// engine through expression_engine_access.h, the page through
// core/objects/current_page.h).
#pragma once

class nobject;
class vstring;

// The copy of a matrix or vector object into a double block n elements long
// (the copy rules of the numeric objects; exact asks for as many elements as
// the block holds). Its own hook because the numeric objects provide it and
// the formula layers provide the services above.
struct NumericObjectCopyAccess {
    void (*CopyToDoubles)(nobject* source, double* block, int n, int exact) = nullptr;
};
void RegisterNumericObjectCopyAccess(const NumericObjectCopyAccess& access);
const NumericObjectCopyAccess& GetNumericObjectCopyAccess();

// Text as a number for the callers that take a typed value: only a plain
// number (or NA in any letter case) has a value; any other text sets error
// 14 with the text and gives NA.
double EvaluateAsNumber(const char* text);

// The text as a numeric expression (2*3, NA, @SQRT(2)) through the
// expression engine (ExpressionEngineAccess); without it, as
// EvaluateAsNumber.
double EvaluateExpressionAsNumber(const char* text);
