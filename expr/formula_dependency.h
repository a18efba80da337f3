// The expression engine's registrations behind formula series and other
// formula specifications of the dependency machinery.
#pragma once

class DependencyFormula;
class nobject;
class viewObject;

// Registers the series layer's SeriesFormulaAccess over the formula
// interpreter.
void RegisterFormulaDependencyHooks();
// The formula compiler that StartExpr gives the core's ExpressionEngineAccess:
// the text compiled for the owner (kind 4 selects the condition option);
// null with the error set on failure.
DependencyFormula* CompileDependencyFormula(const char* text, int kind, nobject* owner, viewObject* page);
