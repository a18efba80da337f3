// The expression engine's registrations behind formula series and other
// formula specifications of the dependency machinery.
#pragma once

// Registers the core's FormulaCompilerAccess and the series layer's
// SeriesFormulaAccess over the formula compiler and interpreter.
void RegisterFormulaDependencyHooks();
