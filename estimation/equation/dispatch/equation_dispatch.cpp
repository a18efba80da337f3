// The sub-folders that serve an equation, asked to register what they
// serve.
#include "estimation/equation/dispatch/equation_dispatch.h"

#include "estimation/equation/arch/arch_registry.h"
#include "estimation/equation/arma/arma_registry.h"
#include "estimation/equation/diagnostics/diagnostics_registry.h"
#include "estimation/equation/forecast/forecast_registry.h"
#include "estimation/equation/least_squares/least_squares_registry.h"
#include "estimation/equation/limited_dependent/limited_dependent_registry.h"
#include "estimation/equation/quantile/quantile_registry.h"
#include "estimation/equation/views/views_registry.h"

// Runs the registration function of eight sub-folders in a fixed sequence: five estimation
// families first, then diagnostics, views and forecasts. No call returns a result that is tested
// here. A further family joins by including its registry header and adding its call to this list.
void RegisterEquationEntries() {
    RegisterLeastSquaresEntries();
    RegisterArmaEntries();
    RegisterArchEntries();
    RegisterLimitedDependentEntries();
    RegisterQuantileEntries();
    RegisterDiagnosticsEntries();
    RegisterViewsEntries();
    RegisterForecastEntries();
}
