// How formula series reach the expression engine for their values. The
// formula text is compiled through the core's ExpressionEngineAccess
// (core/text/expression_engine_access.h), which the engine registers; this
// hook, registered by the same engine at start-up, evaluates a compiled
// formula at one observation of the page. Without either, defining a
// formula is error 9800 ("Formula compiler is not available yet"), never a
// silent success.
#pragma once

class DependencyFormula;
class vstring;

struct SeriesFormulaAccess {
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
};
void RegisterSeriesFormulaAccess(const SeriesFormulaAccess& access);
const SeriesFormulaAccess& GetSeriesFormulaAccess();
