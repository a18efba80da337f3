// Start-up of the distributions library.
#include "stats/distributions/distributions_startup.h"

#include "core/numbers/sorting.h"
#include "matrix/dense/random_draws.h"
#include "matrix/objects/distribution_function_access.h"
#include "stats/distributions/discrete/discrete_distributions.h"
#include "stats/distributions/sampling/test_statistic_probabilities.h"
#include "stats/distributions/special/beta_family.h"
#include "stats/distributions/random/rnd_gen.h"

namespace {

// The dense core names a generator, or none for the current one.
double UniformOf(RndGen* generator) { return generator ? generator->Uniform() : CurrentUniformDraw(); }
double NormalOf(RndGen* generator) { return generator ? generator->Normal() : CurrentNormalDraw(); }

// Shuffles in the core draw their positions from the current generator.
int RandomIntegerUpTo(int upper) { return static_cast<int>(RandomInteger(static_cast<double>(upper))); }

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
    RegisterRandomIntegerAccess(RandomIntegerAccess{RandomIntegerUpTo});
}
