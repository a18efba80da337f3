// The panel estimation library's registrations: the panel handler road of
// equations, the panel unit-root views and the group's cointegration view.
#include "estimation/panel/panel_startup.h"

#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "estimation/panel/effects_estimates.h"
#include "estimation/panel/panel_effects_tests.h"
#include "estimation/panel/panel_effects_view.h"
#include "estimation/panel/panel_forecast.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_instrument_check.h"
#include "estimation/panel/unit_root/panel_coint_views.h"
#include "estimation/panel/unit_root/panel_unit_root_views.h"

namespace {

// The handler lives for this one call, so each estimation starts with a fresh one built on the
// caller's equation.
void EstimatePanelEquation(Equation& equation) {
    PanelHandler handler(equation);
    handler.RunEstimation();
}

}  // namespace

// The table of entry points is filled completely before it is registered. An entry left unassigned
// here would go out with whatever PanelHandlerAccess holds by default.
void StartPanel() {
    PanelHandlerAccess access;
    access.EstimatePanelEquation = EstimatePanelEquation;
    // Here the entry and the function behind it differ in name: the general check of a panel
    // equation is served by the instrument count check.
    access.CheckPanelEquation = CheckPanelInstrumentCount;
    access.TestRedundantFixedEffects = TestRedundantFixedEffects;
    access.TestCorrelatedRandomEffects = TestCorrelatedRandomEffects;
    access.ComputePanelResiduals = ComputePanelEquationResiduals;
    access.ForecastPanel = ForecastPanelEquation;
    access.ShowPanelEffects = ShowPanelEffects;
    access.ShowPanelGradients = ShowPanelGradients;
    access.PanelGradientColumns = PanelGradientColumns;
    access.PanelEffectsVector = PanelEffectsVector;
    access.PanelSubstitutionText = PanelSubstitutionText;
    RegisterPanelHandlerAccess(access);
    // The estimates records and the two sets of views are registered by calls of their own, apart
    // from the table above.
    RegisterEffectsEstimatesRecords();
    RegisterPanelUnitRootViews();
    RegisterPanelCointegrationViews();
}
