// The instrument count check of a panel equation that the estimation
// dialog has just written: run without estimating, so that a very large
// instrument set is caught while the user can still change it.
#pragma once

class Equation;

// For two-stage least squares and GMM on a panel page: error 1305 when the
// instruments outnumber the included observations (the equation's sample
// less the observations missing in a regressor or an instrument); above
// 500 instruments, outside a program, the user is asked whether to go on,
// and No is error 1306. Errors of reading the instrument list stay
// pending; the regressors are read only to narrow the sample, and a
// specification they cannot be read from (a formula, AR terms) is left to
// the estimation to report.
void CheckPanelInstrumentCount(Equation& equation);
