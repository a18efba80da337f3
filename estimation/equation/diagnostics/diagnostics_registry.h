// The tests that diagnostics serve an equation by view code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// diagnostics/ serves; called once by the library's start-up.
void RegisterDiagnosticsEntries();
