// The count parser of ARMA term specifications.
#include "estimation/equation/core/information_criteria.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

int ParsePositiveCount(const char* text) {
    const int value = std::atoi(text ? text : "");
    if (value <= 0) SetError(kErrorNonPositiveArmaTerm);
    return value;
}
