// What an equation on a panel page needs of the panel estimation library
// above this one: the panel handler that estimates it with effects. The
// panel library registers it at its start-up; without it an equation on a
// panel page estimates as an ordinary one.
#pragma once

#include <string>
#include <vector>

class Equation;
struct OptionList;
class Table;
class viewObject;

struct PanelHandlerAccess {
    // Estimates the equation through a fresh panel handler (made, run and
    // released in the call): on success the equation is estimated and
    // holds panel estimates; on failure the error is pending and the
    // equation holds none.
    void (*EstimatePanelEquation)(Equation& equation) = nullptr;
    // The check of a panel equation that the estimation dialog has just
    // written, without estimating: the instrument count of two-stage least
    // squares and GMM against the included observations (error 1305 when
    // it exceeds them; above 500 the user is asked whether to go on, and No
    // is error 1306, which sends the dialog back to its sheet).
    void (*CheckPanelEquation)(Equation& equation) = nullptr;
    // The redundant fixed effects test and the correlated random effects
    // (Hausman) test of an estimated panel equation: the output table, or
    // null with the error pending. The equation's estimates and its
    // coefficient vectors are left as they were in every case.
    viewObject* (*TestRedundantFixedEffects)(Equation& equation) = nullptr;
    viewObject* (*TestCorrelatedRandomEffects)(Equation& equation) = nullptr;
    // The residuals of an equation's panel estimates (the fixed effects
    // removed) by page observation, NA off the estimation rows; false with
    // the error pending.
    // The table of the estimated cross-section (period clear) or period
    // effects of an equation with panel estimates; null with the error
    // pending (1738 when the estimation has no such effects).
    viewObject* (*ShowPanelEffects)(Equation& equation, bool period) = nullptr;
    // The @EFFECTS member: the cross-section effects followed by the period
    // effects; false with the error pending (639, subject "Equation",
    // without effects).
    bool (*PanelEffectsVector)(Equation& equation, std::vector<double>& values) = nullptr;
    // The substituted-coefficients line of an equation with panel
    // estimates: the effects it forecasts with written into the text.
    std::string (*PanelSubstitutionText)(Equation& equation, const std::string& text) = nullptr;
    bool (*ComputePanelResiduals)(Equation& equation, std::vector<double>& residuals) = nullptr;
    // FORECAST and FIT of an equation with panel estimates (the procedure
    // code, the words after it and the options, as Equation::Forecast
    // takes them): null, the error pending on failure.
    viewObject* (*ForecastPanel)(Equation& equation, int procedureCode, const std::string& words,
                                 const OptionList& options) = nullptr;
    // GRADS of an equation with panel estimates: the sums and means of the
    // gradient of the objective at the estimates; null with the error
    // pending.
    Table* (*ShowPanelGradients)(Equation& equation) = nullptr;
    // MAKEGRADS and MAKEDERIVS (and the gradients' graph and sheet): one
    // page-length column per coefficient, NA off the estimation rows;
    // false with the error pending.
    bool (*PanelGradientColumns)(Equation& equation, bool gradient, std::vector<std::vector<double>>& columns) =
        nullptr;
};
void RegisterPanelHandlerAccess(const PanelHandlerAccess& access);
const PanelHandlerAccess& GetPanelHandlerAccess();
