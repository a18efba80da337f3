// The output table, residual, gradient and derivative views that views/ serves an equation by code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// views/ serves; called once by the library's start-up.
void RegisterViewsEntries();
