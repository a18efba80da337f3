// The estimation output, the residual views and the gradient and
// derivative views in the equation's registry.
#include "estimation/equation/views/views_registry.h"

#include <algorithm>
#include <cstdlib>

#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/views/output_table.h"
#include "estimation/equation/views/resid_graph_view.h"
#include "estimation/equation/views/resid_table.h"
#include "estimation/equation/views/residual_correlogram.h"
#include "graph/kinds/resid_graph.h"
#include "stats/statistical_views.h"

namespace {

// GRADS and DERIVS typed: the table of the handler's values, or with T or
// G the table or graph of the coefficient objects' values.
viewObject* RunGradientCommand(Equation& eq, int* code, const OptionList& options, const std::string&) {
    const bool gradient = *code == kEquationViewGradients;
    const bool table = options.Has("T"), graph = options.Has("G");
    if (table && graph) {
        SetErrorWithChars(kErrorSyntax, "", "in options");
        return nullptr;
    }
    viewObject* view = table || graph ? eq.ShowDerivativeView(gradient, graph) : eq.ShowGradientOrDerivativeTable(gradient);
    *code = eq.estimated ? kEquationViewResults : kEquationViewRepresentations;
    return view;
}

// The correlograms typed: a number first is the lag count, kept in flag
// byte 1 for the view built by its code (0 keeps the default). Typed
// without a count, the lag dialog asks first; Cancel keeps the view the
// window had.
viewObject* RunCorrelogramCommand(Equation& eq, int* code, const OptionList& options, const std::string&) {
    const char* text = options.count > 0 ? options.items[0].c_str() : "";
    if (!*text && CanShowDialog()) {
        if (!AskResidualCorrelogramLags(eq)) *code = eq.GetCurrentViewCode();
        return nullptr;
    }
    char* end = nullptr;
    const long typed = *text ? std::strtol(text, &end, 10) : 0;
    if (*text && end && *end == '\0')
        eq.SetFlagByte(kEquationCorrelogramLagByte,
                       StoredLagCount(static_cast<int>(std::clamp(typed, -1L, 1000L)), -1));
    return nullptr;
}

// The residual graphs by view code.
viewObject* BuildResidualGraph(Equation& eq, int viewCode) {
    const int mode = viewCode == kEquationViewPrediction                  ? kResidGraphResidualOnly
                     : viewCode == kEquationViewStandardizedResidualGraph ? kResidGraphStandardized
                                                                          : kResidGraphActualFitted;
    return MakeResidualGraph(eq, mode);
}

// The gradient and derivative views by view code: the coefficient
// objects' tables and graphs, the handler's tables and the series
// procedures of the window's menu.
viewObject* BuildDerivativeView(Equation& eq, int viewCode) {
    switch (viewCode) {
        case kEquationViewGradients: return eq.ShowDerivativeView(true, false);
        case kEquationViewGradientGraph: return eq.ShowDerivativeView(true, true);
        case kEquationViewDerivatives: return eq.ShowDerivativeView(false, false);
        case kEquationViewDerivativeGraph: return eq.ShowDerivativeView(false, true);
        case kEquationViewHandlerGradients: return eq.ShowGradientOrDerivativeTable(true);
        case kEquationViewHandlerDerivatives: return eq.ShowGradientOrDerivativeTable(false);
        default: eq.MakeDerivOrGradSeries(viewCode == kEquationViewMakeGrads, "", OptionList{}); return nullptr;
    }
}

}  // namespace

void RegisterViewsEntries() {
    RegisterEquationView(kEquationViewResults, [](Equation& eq, int) -> viewObject* {
        int row = 0;
        return MakeOutputTable(eq, nullptr, row);
    });
    RegisterEquationView(kEquationViewResidualTable, [](Equation& eq, int) -> viewObject* { return MakeResidTable(eq); });
    for (int code : {kEquationViewResidualGraph, kEquationViewPrediction, kEquationViewStandardizedResidualGraph})
        RegisterEquationView(code, BuildResidualGraph);
    RegisterEquationView(kEquationViewCorrelogram, [](Equation& eq, int) { return MakeResidualCorrelogram(eq); });
    RegisterEquationView(kEquationViewSquaredCorrelogram,
                         [](Equation& eq, int) { return MakeResidualCorrelogram(eq, true); });
    RegisterEquationView(kEquationViewHistogram, [](Equation& eq, int) { return MakeResidualHistogram(eq); });
    for (int code = kEquationViewGradients; code <= kEquationViewMakeDerivs; ++code)
        RegisterEquationView(code, BuildDerivativeView);

    for (int code : {kEquationViewGradients, kEquationViewDerivatives}) RegisterEquationProc(code, RunGradientCommand);
    for (int code : {kEquationViewCorrelogram, kEquationViewSquaredCorrelogram})
        RegisterEquationProc(code, RunCorrelogramCommand);
    for (int code : {kEquationProcMakeGrads, kEquationProcMakeDerivs})
        RegisterEquationProc(code, [](Equation& eq, int* procedure, const OptionList& options,
                                      const std::string& arguments) -> viewObject* {
            eq.MakeDerivOrGradSeries(*procedure == kEquationProcMakeGrads, arguments, options);
            return nullptr;
        });
}
