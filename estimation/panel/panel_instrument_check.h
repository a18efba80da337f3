// The instrument count check of a panel equation that the estimation
// dialog has just written: run without estimating, so that a very large
// instrument set is caught while the user can still change it.
#pragma once

class Equation;

// For two-stage least squares and GMM on a panel page: error 1305 when the
// columns of the instrument matrix (a dynamic instrument has one per
// period and lag) outnumber the included observations; above 500 columns,
// outside a program, the user is asked whether to go on, and No is error
// 1306. The check raises nothing else: a specification whose data cannot
// be set up is the estimation's to report.
void CheckPanelInstrumentCount(Equation& equation);
