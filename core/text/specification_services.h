// What the specification text operations need from the groups, the formula
// compiler, the symbolic-mathematics library and the numeric objects above
// the core (what they need of the page goes through current_page.h). Until
// the upper layers register them, formulas and symbolic expressions cannot
// be compiled or turned into text and numeric objects cannot be copied.
#pragma once

class nobject;
class vstring;

struct SpecificationServices {
    // 1 when the name is one of the reserved words.
    int (*IsReservedName)(const char* name) = nullptr;
    // A group's member list text (members separated by blanks).
    const char* (*GroupMemberListText)(nobject* group) = nullptr;
    // Compiles formula text with the option flags; false with the compiler's
    // error pending, else whether it holds ARMA terms and is nonlinear in
    // its coefficients.
    bool (*CompileFormula)(const char* text, int optionFlags, int* hasArma, int* nonlinear) = nullptr;
    // Evaluates text as a numeric expression at the current observation; a
    // failure leaves the error pending. Default: a plain number, else error 14.
    double (*EvaluateAsNumber)(const char* text) = nullptr;
    // The symbolic-mathematics library's text of an expression: writes at
    // most size characters into buffer and the length it needs into needed;
    // nonzero on success.
    int (*SymbolicExpressionText)(const void* expression, char* buffer, int size, int* needed, int option) = nullptr;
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

// The call through the hook, with its default.
double EvaluateAsNumber(const char* text);
