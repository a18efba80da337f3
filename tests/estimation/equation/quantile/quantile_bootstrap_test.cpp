// The quantile regression bootstrap: reproducible replications, the XY-pair
// rescaling, the covariance divisor and its NA cases, the warning of
// invalid replications, and the XY-pair standard errors against quantreg.
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_bootstrap.h"
#include "estimation/equation/quantile/quantile_simplex.h"
#include "numerics/random/rnd_gen.h"
#include "quantile_data.h"

namespace {

// Fits the quantile regression of the shared 60 observations when constructed, so a test starts
// from finished coefficients and residuals. The tests pass these with a spec either to Draws, to
// look at single replications, or to BootstrapQregCovariance, for the covariance alone. Construct
// it while no error is pending, since FitQuantile does not run otherwise.
struct Fitted {
    QregProblem problem = quantile_data::Problem();
    qreg_results results{2, 0.5};
    std::vector<double> residuals;
    explicit Fitted(double tau = 0.5) {
        results.tau = tau;
        QregSettings settings;
        FitQuantile(results, residuals, problem, settings, false);
    }
};

// Returns the draws row by row: the strides 2 and 1 put coefficient j of replication r at draws[2
// * r + j]. Each call creates and seeds its own generator, so the result depends on the spec and
// the fit, not on earlier calls.
std::vector<double> Draws(const Fitted& fit, QregBootstrapSpec spec) {
    std::vector<double> draws(static_cast<size_t>(spec.replications) * 2);
    std::unique_ptr<RndGen> generator(CreateRndGen(spec.generator));
    generator->Seed(static_cast<uint32_t>(spec.seed));
    RunQregReplications(QregDraws{draws.data(), 2, 1}, spec, fit.results, fit.residuals, fit.problem, *generator);
    return draws;
}

TEST(QuantileBootstrapTest, SameGeneratorAndSeedReproduceEveryScheme) {
    const Fitted fit;
    for (int method : {kQregResidual, kQregPair, kQregMcmb, kQregMcmbA}) {
        QregBootstrapSpec spec;
        spec.method = method;
        spec.replications = 20;
        spec.seed = 12345;
        const std::vector<double> first = Draws(fit, spec), again = Draws(fit, spec);
        EXPECT_EQ(first, again) << method;
        spec.seed = 54321;
        // A second seed must change the draws; otherwise a scheme that ignored the generator would
        // pass the equality check above.
        EXPECT_NE(first, Draws(fit, spec)) << method;
        for (double v : first) EXPECT_FALSE(IsMissing(v)) << method;
    }
}

TEST(QuantileBootstrapTest, PairDrawsOfAQuarterSampleAreHalved) {
    // With m = n/4 each draw is the fit on the m drawn rows times sqrt(1/4).
    const Fitted fit;
    // The method stays at its default, and the replay below holds only if that default resamples
    // (y, x) pairs.
    QregBootstrapSpec spec;
    spec.replications = 3;
    spec.seed = 77;
    spec.sampleSize = 15;
    const std::vector<double> draws = Draws(fit, spec);
    std::unique_ptr<RndGen> generator(CreateRndGen(spec.generator));
    // Seeded once, before the loop: the three replications share one stream, so the replay must
    // take its draws in the same order as the bootstrap.
    generator->Seed(77);
    std::vector<int> all(60), rows;
    std::iota(all.begin(), all.end(), 0);
    for (int r = 0; r < 3; ++r) {
        DrawIndicesFrom(rows, 15, all, *generator, -1);
        // b restarts from the full-sample coefficients in each replication, not from the previous
        // solution. x is stored by column: entries 0 to 14 are the constant, 15 to 29 the
        // regressor.
        std::vector<double> y, x(30), b = fit.results.coefficients;
        for (int c = 0; c < 15; ++c) {
            y.push_back(quantile_data::kY[static_cast<size_t>(rows[static_cast<size_t>(c)])]);
            x[static_cast<size_t>(c)] = 1.0;
            x[static_cast<size_t>(15 + c)] = quantile_data::kX[static_cast<size_t>(rows[static_cast<size_t>(c)])];
        }
        ASSERT_GE(QuantileSimplexBR(b.data(), y.data(), x.data(), 15, 2, 0.5, 500, false, nullptr, nullptr, nullptr), 1);
        // The factor is sqrt(15 / 60) = 0.5.
        EXPECT_NEAR(draws[static_cast<size_t>(2 * r)], 0.5 * b[0], 1e-12);
        EXPECT_NEAR(draws[static_cast<size_t>(2 * r + 1)], 0.5 * b[1], 1e-12);
    }
}

TEST(QuantileBootstrapTest, CovarianceOfTheValidDrawsWithDivisorRvMinusOne) {
    // Rows (1, 2), (3, 5), NA row, (2, 2): the sample covariance of the
    // three complete rows, as R's cov(rbind(c(1,2), c(3,5), c(2,2))).
    std::vector<double> draws = {1, 2, 3, 5, NA, 4, 2, 2};
    std::vector<double> v;
    // The means are 2 and 3, so the deviations are (-1, -1), (1, 2) and (0, -1). Dividing by 3 - 1
    // gives variances 2/2 = 1 and 6/2 = 3, and covariance 3/2 = 1.5. The row with NA is dropped
    // whole, its valid 4 included.
    EXPECT_EQ(DrawsCovariance(v, QregDraws{draws.data(), 2, 1}, 4, 2), 3);
    EXPECT_DOUBLE_EQ(v[0], 1.0);
    EXPECT_DOUBLE_EQ(v[1], 1.5);
    EXPECT_DOUBLE_EQ(v[2], 1.5);
    EXPECT_DOUBLE_EQ(v[3], 3.0);
    // One valid replication gives no covariance.
    EXPECT_EQ(DrawsCovariance(v, QregDraws{draws.data(), 2, 1}, 1, 2), 1);
    // v still held the numbers of the previous call, so they must be overwritten.
    for (double value : v) EXPECT_TRUE(IsMissing(value));

    const Fitted fit;
    QregBootstrapSpec spec;
    spec.replications = 1;
    spec.seed = 5;
    ClearError();
    EXPECT_EQ(BootstrapQregCovariance(v, spec, fit.results, fit.residuals, fit.problem, QregDraws{}), 1);
    for (double value : v) EXPECT_TRUE(IsMissing(value));
    // Too few replications is reported through NA values and the returned count, not as an error.
    EXPECT_FALSE(ErrorPending());
}

TEST(QuantileBootstrapTest, WarningCountsTheValidReplications) {
    // The singular wording covers 0 as well as 1, and a full count gives an empty text.
    const struct {
        int valid, replications;
        const char* text;
    } kCases[] = {
        {97, 100, "Warning: Only 97 bootstrap replications were valid"},
        {1, 100, "Warning: Only 1 bootstrap replication was valid"},
        {0, 100, "Warning: Only 0 bootstrap replication was valid"},
        {100, 100, ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(QregBootstrapWarning(c.valid, c.replications), c.text);
}

TEST(QuantileBootstrapTest, PendingBreakEndsTheBootstrapWithTheBreak) {
    const Fitted fit;
    QregBootstrapSpec spec;
    spec.seed = 5;
    std::vector<double> v;
    // Set only after the fit is built, because a pending error would stop FitQuantile too.
    SetError(kErrorUserBreak);
    EXPECT_EQ(BootstrapQregCovariance(v, spec, fit.results, fit.residuals, fit.problem, QregDraws{}), 0);
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    // The error state outlives the test, so it is cleared for those that follow.
    ClearError();
}

TEST(QuantileBootstrapTest, PairStandardErrorsAgreeWithQuantreg) {
    // set.seed(1); summary(rq(y ~ x, tau=0.5, method="br"), se="boot",
    //   bsmethod="xy", R=2000): 0.284986, 0.109604. Two bootstraps of 2000
    // draws agree to well within 10%.
    const Fitted fit;
    QregBootstrapSpec spec;
    spec.replications = 2000;
    spec.seed = 2024;
    std::vector<double> v;
    ClearError();
    EXPECT_EQ(BootstrapQregCovariance(v, spec, fit.results, fit.residuals, fit.problem, QregDraws{}), 2000);
    // Elements 0 and 3 are the diagonal of the 2 by 2 covariance, the variances of the constant
    // and the slope.
    EXPECT_NEAR(std::sqrt(v[0]), 0.284986, 0.1 * 0.284986);
    EXPECT_NEAR(std::sqrt(v[3]), 0.109604, 0.1 * 0.109604);
}

TEST(QuantileBootstrapTest, MarkovChainStandardErrorsAgreeWithQuantreg) {
    // set.seed(2); summary(rq(y ~ x, tau=0.5, method="br"), se="boot",
    //   bsmethod="mcmb", R=2000): 0.2848494, 0.1028001. The chain's draws
    // are correlated, so the band is wider than for the pairs; a wrong
    // score or threshold moves them far outside it.
    const Fitted fit;
    for (int method : {kQregMcmb, kQregMcmbA}) {
        QregBootstrapSpec spec;
        spec.method = method;
        spec.replications = 2000;
        spec.seed = 3;
        std::vector<double> v;
        ClearError();
        // Every replication must be valid, so no draw is left out of the standard errors.
        EXPECT_EQ(BootstrapQregCovariance(v, spec, fit.results, fit.residuals, fit.problem, QregDraws{}), 2000);
        // The band is 20% either way, about 0.228 to 0.342 for the constant.
        EXPECT_NEAR(std::sqrt(v[0]), 0.2848494, 0.2 * 0.2848494) << method;
        EXPECT_NEAR(std::sqrt(v[3]), 0.1028001, 0.2 * 0.1028001) << method;
    }
}

}  // namespace
