// The registered random-draw functions of the dense core.
#include "matrix/dense/random_draws.h"

#include "core/numbers/na.h"

namespace {
RandomDrawAccess randomDrawAccess;
}

// Replaces both pointers together, so a later registration wins, and a pointer left null in it
// makes that kind of draw NA again.
void RegisterRandomDrawAccess(const RandomDrawAccess& access) { randomDrawAccess = access; }
const RandomDrawAccess& GetRandomDrawAccess() { return randomDrawAccess; }

double DrawUniform(RndGen* generator) {
    return randomDrawAccess.Uniform ? randomDrawAccess.Uniform(generator) : NA;
}

double DrawNormal(RndGen* generator) {
    return randomDrawAccess.Normal ? randomDrawAccess.Normal(generator) : NA;
}
