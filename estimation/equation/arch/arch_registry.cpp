// ARCH estimation, its conditional-variance views and MAKEGARCH in the
// equation's registry.
#include "estimation/equation/arch/arch_registry.h"

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/equation_registry.h"
#include "graph/graph.h"

// Each entry is a small adapter from the registry's signature to a member function, so the
// registry needs to know nothing about ARCH itself.
void RegisterArchEntries() {
    RegisterEquationEstimator(kMethodArch, [](EqHandler& handler) { handler.EstimateArch(); });
    RegisterEquationView(kEquationViewConditionalSd, [](Equation& eq, int) -> viewObject* {
        return eq.ShowConditionalVariance(true);
    });
    RegisterEquationView(kEquationViewConditionalVariance, [](Equation& eq, int) -> viewObject* {
        return eq.ShowConditionalVariance(false);
    });
    // Empty arguments leave the naming to MakeConditionalVariance, which stores the series itself.
    // The returned pointer is dropped and null is given back, as there is no view to show.
    RegisterEquationView(kEquationViewMakeGarch, [](Equation& eq, int) -> viewObject* {
        eq.MakeConditionalVariance("");
        return nullptr;
    });
    RegisterEquationProc(kEquationProcMakeGarch,
                         [](Equation& eq, int*, const OptionList&, const std::string& arguments) -> viewObject* {
                             // The method is tested first, so an equation of another method gets
                             // that error whether or not it has been estimated.
                             if (eq.coarseMethod != kMethodArch) SetError(kErrorNotWithThisMethod);
                             else if (!eq.estimated || !eq.estimates) SetError(kErrorEstimatesNotValid);
                             else eq.MakeConditionalVariance(arguments);
                             return nullptr;
                         });
}
