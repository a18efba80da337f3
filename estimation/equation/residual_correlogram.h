// The correlogram of an estimated equation's residuals.
#pragma once

class Equation;
class viewObject;

// The correlogram table of the residuals over the estimation sample, with
// the default number of lags; error 53 when the equation has no
// estimates, the correlogram's own errors otherwise. The caller owns it.
viewObject* MakeResidualCorrelogram(Equation& equation);
