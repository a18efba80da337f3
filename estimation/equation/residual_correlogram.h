// The correlogram of an estimated equation's residuals.
#pragma once

class Equation;
class viewObject;

// The equation's flag byte that keeps the lag count typed with CORREL(n)
// (0: the default for the estimation sample).
constexpr int kEquationCorrelogramLagByte = 1;

// The correlogram table of the residuals over the estimation sample, with
// the stored lag count; the Q-statistics of an equation with ARMA terms
// lose one degree of freedom for each AR and MA coefficient. Error 53 when
// the equation has no estimates, the correlogram's own errors otherwise.
// The caller owns it.
viewObject* MakeResidualCorrelogram(Equation& equation);

// Typed without a lag count where a dialog may be shown, the lag dialog
// edits the stored count first (its text starts at the stored count, or
// the default of the estimation sample). False when it was cancelled.
bool AskResidualCorrelogramLags(Equation& equation);
