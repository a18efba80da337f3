// The estimators that least squares serves an equation by method code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// least_squares/ serves; called once by the library's start-up.
void RegisterLeastSquaresEntries();
