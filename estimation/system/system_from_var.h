// A VAR written out as a system of equations with numbered coefficients,
// so that it can be re-estimated and restricted as a system.
#pragma once

#include <string>

struct OptionList;
class System;
class VAR;

// The equations of the VAR or VEC, one line and an empty line each: every
// regressor with its own coefficient, numbered across the equations, the
// regressors by variable (each variable's lags together) or, with
// byVariable false, by lag; a VEC's error correction terms come first,
// written out with their estimated cointegrating coefficients. Empty with
// the error pending (635) for a VAR without estimates.
std::string BuildSystemTextFromVar(const VAR& var, bool byVariable);

// MAKESYSTEM of a VAR: "N=name" names the new system, "BYLAG" orders the
// coefficients by lag; the system is stored in the current page (unnamed
// when no name is given). The system, or null with the error pending.
System* MakeSystemFromVar(const VAR& var, const OptionList* options, bool byVariable);
