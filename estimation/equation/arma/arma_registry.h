// The view and procedure that ARMA terms serve an equation by code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// arma/ serves; called once by the library's start-up.
void RegisterArmaEntries();
