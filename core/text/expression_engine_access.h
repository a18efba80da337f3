// What the core asks of the expression engine above it: numeric expressions
// written as text evaluated, the text of symbolic expressions, and formulas
// compiled for the dependency machinery (core/objects/dependency_spec.h).
// The expression layer registers it at start-up; without it only plain
// numbers and NA have values, symbolic expressions have no text, and no
// formula compiles, so formula specifications stay empty.
#pragma once

class DependencyFormula;
class nobject;
class viewObject;

struct ExpressionEngineAccess {
    // The text evaluated once as a numeric expression at the current
    // observation; NA with the error set when it does not evaluate.
    double (*EvaluateNumber)(const char* text) = nullptr;
    // The text of a symbolic expression written into the buffer with its
    // NUL when size bytes hold it; returns the bytes it needs with the NUL
    // either way (0 for no expression), never writing past size.
    int (*SymbolicText)(const void* expression, char* buffer, int size, int option) = nullptr;
    // Compiles the text for the owner (kind 4 selects the condition option);
    // null with the error set on failure.
    DependencyFormula* (*Compile)(const char* text, int kind, nobject* owner, viewObject* page) = nullptr;
};
void RegisterExpressionEngineAccess(const ExpressionEngineAccess& access);
const ExpressionEngineAccess& GetExpressionEngineAccess();
