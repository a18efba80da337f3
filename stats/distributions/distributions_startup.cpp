// Start-up of the distributions library.
#include "stats/distributions/distributions_startup.h"

#include "matrix/dense/random_draws.h"
#include "stats/distributions/random/rnd_gen.h"

namespace {

// The dense core names a generator, or none for the current one.
double UniformOf(RndGen* generator) { return generator ? generator->Uniform() : CurrentUniformDraw(); }
double NormalOf(RndGen* generator) { return generator ? generator->Normal() : CurrentNormalDraw(); }

}  // namespace

void StartDistributions() {
    StartRandomGenerators();
    RegisterRandomDrawAccess(RandomDrawAccess{UniformOf, NormalOf});
}
