// FORECAST and FIT in the equation's registry.
#include "estimation/equation/forecast/forecast_registry.h"

#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_registry.h"

// Registers one handler under both procedure codes and passes the code it was called with on to
// Forecast by value, so the procedure pointer must not be null.
void RegisterForecastEntries() {
    for (int code : {kEquationProcForecast, kEquationProcFit})
        RegisterEquationProc(code, [](Equation& eq, int* procedure, const OptionList& options,
                                      const std::string& arguments) { return eq.Forecast(*procedure, arguments, options); });
}
