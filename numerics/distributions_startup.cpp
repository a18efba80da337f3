// Start-up of the distributions library.
#include "numerics/distributions_startup.h"

#include "core/numbers/sorting.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Shuffles in the core draw their positions from the current generator.
int RandomIntegerUpTo(int upper) { return static_cast<int>(RandomInteger(static_cast<double>(upper))); }

}  // namespace

void StartDistributions() {
    StartRandomGenerators();
    RegisterRandomIntegerAccess(RandomIntegerAccess{RandomIntegerUpTo});
}
