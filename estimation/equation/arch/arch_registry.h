// The estimator, views and procedures that ARCH serves an equation by code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// arch/ serves; called once by the library's start-up.
void RegisterArchEntries();
