// The instrument count check of a panel equation that the estimation
// dialog has just written: run without estimating, so that a very large
// instrument set is caught while the user can still change it.
#pragma once

class Equation;

// For two-stage least squares and GMM on a panel page: error 1305 when the
// instruments outnumber the included observations (the equation's sample
// less the observations missing in a regressor or an instrument); above
// 500 instruments, outside a program, the user is asked whether to go on,
// and No is error 1306. The check raises nothing else: instruments that do
// not read as a list (dynamic terms, unknown names) are not counted, and
// the regressors only narrow the sample when they read (not a formula or
// AR terms); the estimation reports what is wrong with them.
void CheckPanelInstrumentCount(Equation& equation);
