// What the specification text operations need from the pages, groups, the
// formula compiler and the numeric objects above the core. The upper layers
// register the functions at start-up; until then there is no workfile,
// nothing is found, and formulas and symbolic expressions cannot be turned
// into text or compiled.
#pragma once

class nobject;
class vstring;

struct SpecificationServices {
    // 0 when a current workfile page exists (with data pages when asked);
    // otherwise raises error 20 or 868 and returns nonzero. Default: error 20.
    int (*CheckWorkfileAvailable)(int needDataPages) = nullptr;
    // The object of that name in the current page, restricted to the type
    // code unless it is 0; null when none.
    nobject* (*FindObject)(const char* name, int typeCode) = nullptr;
    // 1 when the name is one of the reserved words.
    int (*IsReservedName)(const char* name) = nullptr;
    // Replaces the name by one derived from it that no object of the current
    // page bears.
    void (*MakeFreeName)(vstring& name) = nullptr;
    // A group's member list text (members separated by blanks).
    const char* (*GroupMemberListText)(nobject* group) = nullptr;
    // Compiles formula text with the option flags; false with the compiler's
    // error pending, else whether it holds ARMA terms and is nonlinear in
    // its coefficients.
    bool (*CompileFormula)(const char* text, int optionFlags, int* hasArma, int* nonlinear) = nullptr;
    // Evaluates text as a numeric expression at the current observation; a
    // failure leaves the error pending. Default: a plain number, else error 14.
    double (*EvaluateAsNumber)(const char* text) = nullptr;
    // Copies a matrix, vector or scalar object into a double block of n
    // elements (the copy rules of the numeric objects; exact asks for as
    // many elements as the block holds).
    void (*CopyObjectToDoubles)(nobject* source, double* block, int n, int exact) = nullptr;
    // The symbolic-mathematics library's text of an expression: writes at
    // most size characters into buffer and the length it needs into needed;
    // nonzero on success.
    int (*SymbolicExpressionText)(const void* expression, char* buffer, int size, int* needed, int option) = nullptr;
};
void RegisterSpecificationServices(const SpecificationServices& services);
const SpecificationServices& GetSpecificationServices();

// The calls through the hooks, with their defaults.
int CheckWorkfileAvailable(int needDataPages);
nobject* FindPageObject(const char* name, int typeCode);
double EvaluateAsNumber(const char* text);
