// The expression engine's registrations behind formula series and other
// formula specifications of the dependency machinery.
#pragma once

class DependencyFormula;
class nobject;
class viewObject;
struct FormulaEvaluationAccess;

// The formula compiler that StartExpr gives the core's ExpressionEngineAccess:
// the text compiled for the owner (kind 4 selects the condition option);
// null with the error set on failure.
DependencyFormula* CompileDependencyFormula(const char* text, int kind, nobject* owner, viewObject* page);

// Sets the formula series' fields of the data layer's evaluation hook (the
// values of a compiled formula and what the page's cache asks of it) over
// the interpreter; StartExpr registers the hook whole.
void SetFormulaSeriesEvaluation(FormulaEvaluationAccess* evaluation);
