// Start-up of the distributions library.
#include "stats/distributions/distributions_startup.h"

#include "matrix/dense/random_draws.h"
#include "matrix/objects/distribution_function_access.h"
#include "stats/distributions/sampling/test_statistic_probabilities.h"
#include "stats/distributions/special/beta_family.h"
#include "stats/distributions/random/rnd_gen.h"

namespace {

// The dense core names a generator, or none for the current one.
double UniformOf(RndGen* generator) { return generator ? generator->Uniform() : CurrentUniformDraw(); }
double NormalOf(RndGen* generator) { return generator ? generator->Normal() : CurrentNormalDraw(); }

}  // namespace

void StartDistributions() {
    StartRandomGenerators();
    RegisterRandomDrawAccess(RandomDrawAccess{UniformOf, NormalOf});
    // Matrix objects apply these element by element. The evaluation of the
    // language's functions by code comes with the function table of the
    // expression engine.
    DistributionFunctionAccess functions = GetDistributionFunctionAccess();
    functions.BetaCdfDerivative = BetaCdfDerivative;
    functions.ChiSquareProb = ChiSquareProb;
    RegisterDistributionFunctionAccess(functions);
}
