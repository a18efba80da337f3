// The map from an equation's view, procedure and method codes to the
// sub-folders that serve them.
#pragma once

// Has every sub-folder fill its entries of the equation's registry
// (core/equation_registry.h): the estimators by method code, the views and
// procedures by view code. Called by StartEquation, and by the tests of the
// libraries that use equations without starting the whole program.
void RegisterEquationEntries();
