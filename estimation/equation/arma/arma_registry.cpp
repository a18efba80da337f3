// The ARMA structure view in the equation's registry.
#include "estimation/equation/arma/arma_registry.h"

#include "core/objects/option_list.h"
#include "estimation/equation/arma/arma_views.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_registry.h"

void RegisterArmaEntries() {
    RegisterEquationView(kEquationViewArmaStructure,
                         [](Equation& eq, int) { return ShowArmaStructure(eq, OptionList{}); });
    // The table or graph goes back to the command, which shows, prints or
    // freezes it.
    RegisterEquationProc(kEquationViewArmaStructure, [](Equation& eq, int*, const OptionList& options,
                                                        const std::string&) { return ShowArmaStructure(eq, options); });
}
