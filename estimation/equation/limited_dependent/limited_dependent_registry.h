// The estimators, views and procedures that the limited dependent variable models serve an equation by code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// limited_dependent/ serves; called once by the library's start-up.
void RegisterLimitedDependentEntries();
