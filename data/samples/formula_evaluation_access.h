// How the data objects reach the expression engine for the formulas they
// hold: the values of formula series at the observations of the page, and
// the IF conditions and expression offsets (@LAST-N) of sample text. The
// formula text of a series is compiled through the core's
// ExpressionEngineAccess (core/text/expression_engine_access.h); this hook,
// registered by the same engine at start-up, evaluates a compiled formula
// and compiles and evaluates sample conditions. Without it defining a
// formula is error 9800 ("Formula compiler is not available yet"), and a
// condition or an expression offset is an error that says the formula
// compiler is missing: never a silent success, the sample not set.
#pragma once

class DependencyFormula;
class vstring;

struct FormulaEvaluationAccess {
    // The value at the observation of the current page; NA for a missing
    // value. An error it sets is kept by the caller for the first failing
    // observation and cleared before the next.
    double (*EvaluateNumber)(const DependencyFormula* formula, int observation) = nullptr;
    // The text value of a string-valued formula at the observation.
    void (*EvaluateText)(const DependencyFormula* formula, int observation, vstring* text) = nullptr;
    // What the page's cache of automatic series asks of a compiled formula:
    // whether it uses observation-specific lags (such a series is not
    // shared), and whether its last operation before the end mark gives a
    // date (such a series gets a date display).
    bool (*UsesObservationLags)(const DependencyFormula* formula) = nullptr;
    bool (*EndsInDate)(const DependencyFormula* formula) = nullptr;
    // Nonzero when the pending error is a formula syntax error rather than
    // a missing name.
    int (*IsSyntaxError)() = nullptr;

    // Compiles a sample condition over the current page, with the context
    // put into its error messages; the normalised text of the formula goes
    // to normalized. The compiled formula (released through Release), or
    // null with the error set.
    void* (*Compile)(const char* condition, const char* context, vstring* normalized) = nullptr;
    // The value of the compiled condition at an observation of the page; NA
    // for a missing value. An error it raises is the caller's to clear.
    double (*Evaluate)(void* compiled, int observation) = nullptr;
    void (*Release)(void* compiled) = nullptr;
    // Evaluates an integer expression of the page (a scalar name,
    // arithmetic); false with the error set when it has no integer value.
    bool (*EvaluateInteger)(const char* text, long long* value) = nullptr;
};
void RegisterFormulaEvaluationAccess(const FormulaEvaluationAccess& access);
const FormulaEvaluationAccess& GetFormulaEvaluationAccess();
