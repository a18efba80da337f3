// The estimator, views and procedures that quantile regression serves an equation by code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// quantile/ serves; called once by the library's start-up.
void RegisterQuantileEntries();
