// The residual graph views of an equation (actual, fitted and residual; residuals alone; standardized residuals).
#pragma once

class Equation;
class viewObject;

// The residual graph of the equation's estimates in a mode of
// graph/kinds/resid_graph.h (0 actual, fitted and residual, 1 residuals,
// 2 standardized residuals). The graph reads the equation again whenever
// its view is refreshed, so it must not outlive the equation. Null with
// the error pending (53 without estimates).
viewObject* MakeResidualGraph(Equation& equation, int mode);
