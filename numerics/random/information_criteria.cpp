// The information criteria of a fitted model.
#include "numerics/random/information_criteria.h"

#include <cmath>

#include "core/numbers/na.h"

namespace {
// A positive n protects the division and the logarithm; k is not tested.
bool Usable(double logLikelihood, double n) { return !IsMissing(logLikelihood) && !IsMissing(n) && n > 0; }
}  // namespace

double AkaikeCriterion(double logLikelihood, double k, double n) {
    if (!Usable(logLikelihood, n)) return NA;
    return (2.0 * k - 2.0 * logLikelihood) / n;
}

double SchwarzCriterion(double logLikelihood, double k, double n) {
    if (!Usable(logLikelihood, n)) return NA;
    // With log L = -100, k = 2 and n = 50 this gives about 4.16, against 4.08 from Akaike and 4.11
    // from Hannan-Quinn.
    return (k * std::log(n) - 2.0 * logLikelihood) / n;
}

double HannanQuinnCriterion(double logLikelihood, double k, double n) {
    if (!Usable(logLikelihood, n)) return NA;
    return (2.0 * k * std::log(std::log(n)) - 2.0 * logLikelihood) / n;
}
