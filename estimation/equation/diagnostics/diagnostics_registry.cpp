// The specification, residual, coefficient and breakpoint tests, recursive
// least squares and the confidence ellipse in the equation's registry.
#include "estimation/equation/diagnostics/diagnostics_registry.h"

#include "core/objects/option_list.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/diagnostics/recursive_ls.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "graph/graph.h"
#include "output/table/dense_table.h"

namespace {

// The codes served by RunBreakpointTest, which is handed the code to tell the tests apart. Adding
// a code here is enough to give it both a view and a proc entry, as the registration loop makes
// the pair.
constexpr int kBreakpointViews[] = {kEquationViewChowBreakpoint, kEquationViewChowForecast,
                                    kEquationViewFactorBreakpoint, kEquationViewQuandtAndrews};
constexpr int kSpecificationViews[] = {kEquationViewOmittedTest,           kEquationViewRedundantTest,
                                       kEquationViewResetTest,             kEquationViewSerialCorrelationTest,
                                       kEquationViewArchTest,              kEquationViewWhiteTest,
                                       kEquationViewHeteroskedasticityTest};

}  // namespace

// A code is registered twice: the view entry starts with no options and no text, while the proc
// entry hands on the typed options and arguments. The lambdas capture nothing, not even the loop's
// code; they take the code from their own argument when called, so one lambda body serves a whole
// list.
void RegisterDiagnosticsEntries() {
    for (int code : kBreakpointViews) {
        // The final true marks the call as coming from the menu; the proc entry below leaves that
        // argument at its default.
        RegisterEquationView(code, [](Equation& eq, int viewCode) {
            return RunBreakpointTest(eq, viewCode, OptionList{}, "", true);
        });
        RegisterEquationProc(code, [](Equation& eq, int* viewCode, const OptionList& options,
                                      const std::string& arguments) {
            return RunBreakpointTest(eq, *viewCode, options, arguments);
        });
    }
    for (int code : kSpecificationViews) {
        // The return type is spelled out because the two returns come from different functions,
        // and both must convert to the one view pointer.
        RegisterEquationView(code, [](Equation& eq, int viewCode) -> viewObject* {
            // The menu's heteroskedasticity test always opens its dialog.
            if (viewCode == kEquationViewHeteroskedasticityTest)
                return TestHeteroskedasticity(eq, "", OptionList{}, -1);
            return RunSpecificationTest(eq, viewCode, OptionList{}, "");
        });
        RegisterEquationProc(code, [](Equation& eq, int* viewCode, const OptionList& options,
                                      const std::string& arguments) {
            return RunSpecificationTest(eq, *viewCode, options, arguments);
        });
    }
    // The Wald test asks for its restrictions, recursive least squares for
    // its outputs and the ellipse for its coefficients, where the window
    // may.
    RegisterEquationView(kEquationViewWaldTest, [](Equation& eq, int) { return eq.ShowWaldTest("", OptionList{}); });
    RegisterEquationProc(kEquationViewWaldTest,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) {
                             return eq.ShowWaldTest(arguments, options);
                         });
    // Empty options and text with the last argument true let the view ask for its outputs; the
    // proc entry passes what was typed and leaves the flag at its default.
    RegisterEquationView(kEquationViewRecursive,
                         [](Equation& eq, int) -> viewObject* { return ShowRecursiveLS(eq, OptionList{}, "", true); });
    RegisterEquationProc(kEquationViewRecursive,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) -> viewObject* {
                             return ShowRecursiveLS(eq, options, arguments);
                         });
    // ShowConfidenceEllipse returns a Graph pointer, so the declared return type makes the
    // conversion to viewObject, which needs the full Graph definition from graph.h.
    RegisterEquationView(kEquationViewEllipse, [](Equation& eq, int) -> viewObject* {
        return ShowConfidenceEllipse(eq, OptionList{}, "", true);
    });
    RegisterEquationProc(kEquationViewEllipse,
                         [](Equation& eq, int*, const OptionList& options, const std::string& arguments) -> viewObject* {
                             return ShowConfidenceEllipse(eq, options, arguments);
                         });
}
