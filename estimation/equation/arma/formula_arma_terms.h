// The ARMA error terms that the bracket of a compiled formula carries
// ("Y = C(1) + C(2)*X + [AR(1)=C(3), MA(1)=C(4)]"), for the estimators
// whose specifications are lists of such formulas. The bracket reads the
// term vector that ComputeInnovations leaves: at each observation, what
// the formula adds so that its residual is the ARMA innovation.
#pragma once

#include <memory>

#include "expr/eval/equation_arma_terms.h"

class RPNequation;

// The terms of an equation whose target is data (a model's or a system's
// line, Y = F + [...]): the structural residual u = Y - F, the term
// u - e, so that Y minus the formula is the innovation e.
std::unique_ptr<EquationArmaTerms> MakeTargetArmaTerms(RPNequation& equation, const char* bracket, bool backcast);

// The terms of a line that computes its own target (a likelihood's line,
// RES = Y - F + [...]): the formula without the bracket is the structural
// residual u, the term e - u, so that the line's value is the innovation
// e.
std::unique_ptr<EquationArmaTerms> MakeResidualArmaTerms(RPNequation& equation, const char* bracket, bool backcast);

// Both read the bracket the same way: items "AR(k)=V", "SAR(k)=V",
// "MA(k)=V" or "SMA(k)=V" separated by commas, V a coefficient element
// (C(3)) estimated with the formula or a number held fixed; the options
// BACKCAST, INITMA and ESTSMPL are skipped. Error 14 for an item of
// another form, 430 for a lag below 1, 30 for more than 24 terms. The
// innovations start at the sample's first observation after the AR lags
// that the observations before it cannot give (the conditional sum of
// squares: pre-sample MA innovations are 0, or backcast when asked), and
// the term is NA before that.
