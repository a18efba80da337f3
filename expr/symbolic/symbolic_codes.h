// The numbers the symbolic-mathematics library and its callers share: the
// priority classes of an expression, the bits of its attribute words and the
// classes a symbol table gives names.
#pragma once

#include "core/objects/type_codes.h"

// What an expression's value depends on, from least to most. The class of a
// compound expression is the highest of its parts, except that an undefined
// part makes the whole undefined and a random draw makes it random.
enum MathPriorityCode : int {
    // No value can be given: the missing-value literal NA, or a failed parse.
    kPriorityUndefined = 0,
    // Uses random draws: its value changes from one evaluation to the next.
    kPriorityRandom = 1,
    // Numbers, text literals and scalar objects only: one value for every
    // observation and every coefficient vector.
    kPriorityConstant = 2,
    // Reads coefficients (and constants) but no observation: one value per
    // coefficient vector, the same at every observation.
    kPriorityCoefficients = 3,
    // Reads series, dates or other per-observation values.
    kPriorityObservations = 4,
};

// The class word of mathexpr_get_attributes: the priority class in its low
// bits, with these bits above it. A negative class word means the expression
// is unusable (it failed to parse or to build).
constexpr int kMathClassPriorityMask = 0x0F;
// Somewhere in the expression stands a derivative the library could not form
// (a step function, @RECODE, a comparison, a function outside its derivative
// table whose argument depends on the variable). The expression's value is
// not the derivative: callers fall back to a numeric derivative.
constexpr int kMathClassNotDifferentiable = 0x80;

// The flags word of mathexpr_get_attributes.
// The expression failed: it is an error expression (mathexpr_is_error).
constexpr int kMathFlagFailed = 0x1;
// The expression reads a symbol at a lag or lead (X(-1)).
constexpr int kMathFlagLagged = 0x2;
// The expression holds a call the library keeps as written without
// understanding it (an object element, @TREND(1990), D(X)).
constexpr int kMathFlagOpaqueCall = 0x4;

// Symbol classes: what a symbol table or classifier says a name stands for.
// Object type codes are classes too (35 scalar, 40 to 42 matrices); any other
// class counts as observation-dependent.
constexpr int kSymbolScalar = kTypeScalar;
constexpr int kSymbolCoefficientVector = kTypeCoef;
constexpr int kSymbolSeries = kTypeSeries;
constexpr int kSymbolPlainObject = kTypePlainObject;
// The option of mathsymtable_add_ex that declares a variable the
// derivatives of a model are taken with respect to.
constexpr int kSymbolDeclaredVariable = 0x8000;

// Modes of mathexpr_create_ex: a top-level "=" is an equation, not a
// comparison.
constexpr int kMathParseImplicit = 1;
// The mode of mathexpr_evaluate that simplifies in place.
constexpr int kMathSimplify = 3;
