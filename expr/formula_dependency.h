// The expression engine's registrations behind formula series and other
// formula specifications of the dependency machinery.
#pragma once

struct FormulaEvaluationAccess;

// Registers the core's FormulaCompilerAccess over the formula compiler.
void RegisterFormulaDependencyHooks();

// Sets the formula series' fields of the data layer's evaluation hook (the
// values of a compiled formula and what the page's cache asks of it) over
// the interpreter; StartExpr registers the hook whole.
void SetFormulaSeriesEvaluation(FormulaEvaluationAccess* evaluation);
