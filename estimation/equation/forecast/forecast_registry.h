// The procedures that forecasting serves an equation by code.
#pragma once

// Fills the equation's registry (core/equation_registry.h) with what
// forecast/ serves; called once by the library's start-up.
void RegisterForecastEntries();
