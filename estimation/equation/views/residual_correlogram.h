// The correlograms and the histogram of an estimated equation's residuals.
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
// With squared the squared residuals ("Correlogram of Residuals Squared").
// An ARCH equation shows its standardized residuals. Error 1302 for a panel
// equation.
viewObject* MakeResidualCorrelogram(Equation& equation, bool squared = false);

// The histogram and statistics of the residuals ("Residuals", or an ARCH
// equation's "Standardized Residuals") over the estimation sample; error
// 53 without estimates, 1302 for a panel equation, the histogram's own
// errors otherwise. The caller owns it.
viewObject* MakeResidualHistogram(Equation& equation);

// Typed without a lag count where a dialog may be shown, the lag dialog
// edits the stored count first (its text starts at the stored count, or
// the default of the estimation sample). False when it was cancelled.
bool AskResidualCorrelogramLags(Equation& equation);
