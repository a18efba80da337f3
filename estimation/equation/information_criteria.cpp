// The information criteria of a fitted model, and the count parser of ARMA
// term specifications.
#include "estimation/equation/information_criteria.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {
// Every criterion passes through this test first, so a missing input or a row count of zero or
// less gives NA instead of reaching the division or the logarithm.
bool Usable(double logLikelihood, double n) { return !IsMissing(logLikelihood) && !IsMissing(n) && n > 0; }
}  // namespace

double AkaikeCriterion(double logLikelihood, double k, double n) {
    if (!Usable(logLikelihood, n)) return NA;
    // With k = 2, a log likelihood of -100 and n = 50 this is (4 + 200) / 50 = 4.08.
    return (2.0 * k - 2.0 * logLikelihood) / n;
}

double SchwarzCriterion(double logLikelihood, double k, double n) {
    if (!Usable(logLikelihood, n)) return NA;
    return (k * std::log(n) - 2.0 * logLikelihood) / n;
}

double HannanQuinnCriterion(double logLikelihood, double k, double n) {
    if (!Usable(logLikelihood, n)) return NA;
    return (2.0 * k * std::log(std::log(n)) - 2.0 * logLikelihood) / n;
}

int ParsePositiveCount(const char* text) {
    // Null or text without a leading number reads as 0 and sets the error; the value is returned
    // even then, so callers must look at the error.
    const int value = std::atoi(text ? text : "");
    if (value <= 0) SetError(kErrorNonPositiveArmaTerm);
    return value;
}
