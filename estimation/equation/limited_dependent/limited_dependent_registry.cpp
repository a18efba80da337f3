// Binary, count, ordered and censored models and their views in the
// equation's registry.
#include "estimation/equation/limited_dependent/limited_dependent_registry.h"

#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/limited_dependent/choice_estimation.h"
#include "output/table/table.h"

namespace {

// MAKELIMITS: the limit points of an ordered model, as a vector or (mode 1)
// their covariance.
void MakeLimits(Equation& eq, const std::string& name, int mode) {
    // The test is on the coarse method, so the error distribution of the ordered model plays no
    // part. For another method nothing is built, and the error set here is the only sign of that,
    // since the function returns nothing.
    if (eq.coarseMethod != kMethodOrdered) SetError(kErrorNotWithThisMethod);
    else MakeLimitObject(eq, name, mode);
}

}  // namespace

// None of the callbacks captures anything. Each works on the equation or handler passed to it, so
// one registration serves all equations.
void RegisterLimitedDependentEntries() {
    for (int method : {kMethodBinary, kMethodCount, kMethodOrdered})
        RegisterEquationEstimator(method, [](EqHandler& handler) { handler.EstimateChoice(); });
    // Censored models go to an estimation routine of their own, so they stay out of the loop
    // above.
    RegisterEquationEstimator(kMethodCensored, [](EqHandler& handler) { handler.EstimateCensored(); });

    RegisterEquationView(kEquationViewDependentFrequencies,
                         [](Equation& eq, int) -> viewObject* { return ShowDependentFrequencies(eq); });
    RegisterEquationView(kEquationViewMeans, [](Equation& eq, int) -> viewObject* {
        // One view code has two meanings: censored equations show their own category statistics,
        // and other methods fall through to the categorical statistics.
        if (eq.coarseMethod == kMethodCensored) return eq.ShowCensoredCategoryStats();
        return ShowCategoricalStatistics(eq);
    });
    RegisterEquationView(kEquationViewPredictionTable,
                         [](Equation& eq, int) -> viewObject* { return ShowExpectationPrediction(eq, ""); });
    RegisterEquationView(kEquationViewFitTest, [](Equation& eq, int) -> viewObject* { return ShowGoodnessOfFit(eq, {}); });
    // One callback serves both codes and tells them apart by the code it receives, which becomes
    // mode 1 for the V form and mode 0 for the other.
    for (int code : {kEquationViewMakeLimits, kEquationViewMakeLimitsV})
        RegisterEquationView(code, [](Equation& eq, int viewCode) -> viewObject* {
            MakeLimits(eq, "", viewCode == kEquationViewMakeLimitsV ? 1 : 0);
            return nullptr;
        });

    // The prediction table typed as PREDICT: the binary table's cutoff is
    // the first option.
    RegisterEquationProc(kEquationViewPrediction,
                         [](Equation& eq, int* code, const OptionList& options, const std::string&) -> viewObject* {
                             *code = kEquationViewResults;
                             // The count is tested before the first item is read. Without options
                             // the cutoff text is empty, the same call as the view of the
                             // prediction table makes.
                             return ShowExpectationPrediction(eq, options.count > 0 ? options.items[0].c_str() : "");
                         });
    RegisterEquationProc(kEquationViewFitTest,
                         [](Equation& eq, int* code, const OptionList& options, const std::string&) -> viewObject* {
                             std::vector<std::string> items;
                             // All options are passed on in the order typed; with none the list is
                             // empty, as in the view.
                             for (int i = 0; i < options.count; ++i) items.push_back(options.items[i].c_str());
                             *code = kEquationViewResults;
                             return ShowGoodnessOfFit(eq, items);
                         });
    RegisterEquationProc(kEquationProcMakeLimits,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) -> viewObject* {
                             // Here the text after the procedure name becomes the object's name,
                             // whereas the views pass an empty one.
                             MakeLimits(eq, arguments, options.Has("V") ? 1 : 0);
                             return nullptr;
                         });
}
