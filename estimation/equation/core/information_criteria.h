// The information criteria of a fitted model from its log likelihood, the
// number of estimated parameters and the number of observations, and the
// count parser of ARMA term specifications.
#pragma once

// The criteria themselves live with the numerics library.
#include "numerics/random/information_criteria.h"

// The integer value of a count text (C atoi rules); a value of 0 or below
// leaves error 430 set, one past int error 428 (and 0). The value is
// returned either way.
int ParsePositiveCount(const char* text);
