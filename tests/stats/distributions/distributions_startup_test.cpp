// The dense core draws from the current generator once the distributions
// library has started.
#include "stats/distributions/distributions_startup.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "matrix/dense/random_draws.h"
#include "matrix/objects/distribution_function_access.h"
#include "stats/distributions/random/rnd_gen.h"

namespace {

TEST(DistributionsStartup, DenseDrawsComeFromTheCurrentGenerator) {
    StartDistributions();
    CurrentRndGen().Seed(42);
    double fromHook = DrawUniform(nullptr);
    CurrentRndGen().Seed(42);
    EXPECT_EQ(fromHook, CurrentRndGen().Uniform());
    EXPECT_FALSE(IsNA(DrawNormal(nullptr)));
    RegisterRandomDrawAccess(RandomDrawAccess{});
    EXPECT_TRUE(IsNA(DrawUniform(nullptr)));
}

TEST(DistributionsStartup, MatrixObjectsReachTheChiSquareProbability) {
    StartDistributions();
    // The Jarque-Bera probability with 2 degrees of freedom is exp(-x / 2).
    EXPECT_NEAR(EvalChiSquareProb(3.0, 2.0), 0.22313016014842982, 1e-14);
}

}  // namespace
