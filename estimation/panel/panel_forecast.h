// Forecasts, residuals and gradients of equations with panel estimates, as
// the equation's FORECAST, FIT, residual and gradient operations ask for
// them.
#pragma once

#include <string>
#include <vector>

class Equation;
struct OptionList;
class Table;
class viewObject;

// FORECAST and FIT: the fitted values with the fixed effects into the
// series the first word names (made when absent), over the page's current
// sample, and the forecast standard errors into the second; a third name
// is ignored. Without a name the forecast dialog asks for the names and
// the sample where a dialog may open (Cancel: the silent error), and a
// batch command fails with error 80. Always null; the error pending on
// failure.
viewObject* ForecastPanelEquation(Equation& equation, int procedureCode, const std::string& words,
                                  const OptionList& options);
// The level residuals of the equation's panel estimates by page
// observation.
bool ComputePanelEquationResiduals(Equation& equation, std::vector<double>& residuals);
// GRADS of a panel equation, and the columns of MAKEGRADS (gradient set)
// and MAKEDERIVS, through a fresh panel handler.
Table* ShowPanelGradients(Equation& equation);
bool PanelGradientColumns(Equation& equation, bool gradient, std::vector<std::vector<double>>& columns);
