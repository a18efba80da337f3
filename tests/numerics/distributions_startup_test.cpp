// The core's shuffles draw from the current generator once the
// distributions library has started.
#include "numerics/distributions_startup.h"

#include <gtest/gtest.h>

#include "core/numbers/sorting.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/random/rnd_gen.h"

namespace {

TEST(DistributionsStartup, CoreShufflesDrawFromTheCurrentGenerator) {
    StartDistributions();
    ASSERT_NE(GetRandomIntegerAccess().RandomInteger, nullptr);
    CurrentRndGen().Seed(42);
    int drawn[3];
    for (int& value : drawn) value = GetRandomIntegerAccess().RandomInteger(9);
    CurrentRndGen().Seed(42);
    for (int value : drawn) EXPECT_EQ(value, RandomInteger(9.0));
}

}  // namespace
