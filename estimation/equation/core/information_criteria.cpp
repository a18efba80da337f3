// The count parser of ARMA term specifications.
#include "estimation/equation/core/information_criteria.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

int ParsePositiveCount(const char* text) {
    // The leading number as atoi reads it, but one past int is an illegal
    // lag rather than its low 32 bits.
    errno = 0;
    const long long value = std::strtoll(text ? text : "", nullptr, 10);
    if (errno == ERANGE || value > INT_MAX) {
        SetErrorWithChars(kErrorIllegalLagOrIndex, "", text);
        return 0;
    }
    if (value <= 0) SetError(kErrorNonPositiveArmaTerm);
    return static_cast<int>(value);
}
