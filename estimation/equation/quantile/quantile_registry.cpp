// Quantile regression and its process views in the equation's registry.
#include "estimation/equation/quantile/quantile_registry.h"

#include "core/objects/option_list.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/quantile/quantile_process.h"

// Binds the quantile estimator and the three process views to their codes in the equation
// registry. Each view code is registered twice. The view entry passes no arguments, an empty
// option list and true as the last argument. The procedure entry forwards the caller's options and
// arguments and leaves that last parameter at its default. Both lead to the same function, so a
// change there reaches the menu and the program command alike.
void RegisterQuantileEntries() {
    RegisterEquationEstimator(kMethodQuantile, [](EqHandler& handler) { handler.EstimateQuantileReg(); });
    // From the window's menu each view opens its options sheet.
    RegisterEquationView(kEquationViewQuantileProcess,
                         [](Equation& eq, int) { return ShowQuantileProcess(eq, "", OptionList{}, true); });
    RegisterEquationView(kEquationViewQuantileSlope,
                         [](Equation& eq, int) { return TestQuantileSlopes(eq, "", OptionList{}, true); });
    RegisterEquationView(kEquationViewQuantileSymmetry,
                         [](Equation& eq, int) { return TestQuantileSymmetry(eq, "", OptionList{}, true); });
    // The procedure entries share their codes with the views above and differ only in what they
    // forward. Their int pointer stays unnamed because none of the three uses it.
    RegisterEquationProc(kEquationViewQuantileProcess,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) {
                             return ShowQuantileProcess(eq, arguments, options);
                         });
    RegisterEquationProc(kEquationViewQuantileSlope,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) {
                             return TestQuantileSlopes(eq, arguments, options);
                         });
    RegisterEquationProc(kEquationViewQuantileSymmetry,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) {
                             return TestQuantileSymmetry(eq, arguments, options);
                         });
}
