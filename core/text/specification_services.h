// What the specification text operations need from the groups above the
// core (what they need of the page goes through current_page.h): the data
// layer registers it at start-up.
#pragma once

class nobject;
class vstring;

struct SpecificationServices {
    // A group's member list text (members separated by blanks).
    const char* (*GroupMemberListText)(nobject* group) = nullptr;
};
void RegisterSpecificationServices(const SpecificationServices& services);
const SpecificationServices& GetSpecificationServices();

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

// The evaluator of numeric expressions written as text, which the
// expression layer registers.
struct ExpressionTextAccess {
    // The text evaluated once as a numeric expression at the current
    // observation; NA with the error set when it does not evaluate.
    double (*EvaluateNumber)(const char* text) = nullptr;
    // The text of a symbolic expression written into the buffer with its
    // NUL when size bytes hold it; returns the bytes it needs with the NUL
    // either way (0 for no expression), never writing past size.
    int (*SymbolicText)(const void* expression, char* buffer, int size, int option) = nullptr;
};
void RegisterExpressionTextAccess(const ExpressionTextAccess& access);
const ExpressionTextAccess& GetExpressionTextAccess();
// The text as a numeric expression (2*3, NA, @SQRT(2)) through the
// registered evaluator; without one, as EvaluateAsNumber.
double EvaluateExpressionAsNumber(const char* text);
