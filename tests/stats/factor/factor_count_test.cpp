// The number-of-factors rules: Velicer's minimum average partial against
// its formula in R (one count for covariance and correlation input), the
// counting rules, the standard-error scree, and parallel analysis drawing
// from its own generator (the same seed repeats the count; the user's
// current generator is left where it was).
#include <gtest/gtest.h>

#include <memory>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "numerics/random/rnd_gen.h"
#include "stats/factor/factor_estimator.h"
#include "tests/stats/factor/factor_fixtures.h"

namespace {

TEST(FactorCountTest, MinimumAveragePartialUsesTheCorrelationMatrix) {
    // Rscript -e 'R <- cov2cor(ability.cov$cov); p <- 6; e <- eigen(R, symmetric=TRUE);
    //   M <- numeric(p); M[1] <- (sum(R^2)-p)/(p*(p-1)); for (k in 1:(p-1)) {
    //   A <- e$vectors[,1:k,drop=FALSE] %*% diag(sqrt(e$values[1:k]),k); C <- R - A %*% t(A);
    //   d <- 1/sqrt(diag(C)); C <- C * (d %o% d); M[k+1] <- (sum(C^2)-p)/(p*(p-1)) };
    //   print(M, digits=15); print(which.min(M)-1)'
    const double expected[5] = {0.192291576848344, 0.116681167935852, 0.106490759672212, 0.234112901389279,
                                0.401861099753893};
    for (bool correlation : {false, true}) {
        FactorEstimator e(correlation ? AbilityCorrelation() : AbilityCovariance(), 112, nullptr);
        RealVector out;
        out.Allocate(6);
        EXPECT_EQ(e.SelectFactorCount(kCountMAP, &out, NA, false, 0, 4, -1, false), 2);
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(out[k], expected[k], 1e-12) << k;
    }
}

TEST(FactorCountTest, CountingRules) {
    FactorEstimator e(AbilityCorrelation(), 112, nullptr);
    // python3: w = numpy.linalg.eigvalsh(R)[::-1]; cumsum(w) / 6
    //   w = 3.0768, 1.1397, 0.8172, 0.4113, 0.3551, 0.1999
    //   shares 0.5128, 0.7028, 0.8389, 0.9075, 0.9667, 1
    const struct {
        int rule;
        double value;
        int count;
    } cases[] = {
        {kCountKaiser, NA, 2},      {kCountMinEigen, 0.8, 3}, {kCountMinEigen, 5, 0}, {kCountMinEigen, NA, 2},
        {kCountVarFrac, 0, 1},      {kCountVarFrac, 0.5, 1},  {kCountVarFrac, 0.6, 2}, {kCountVarFrac, 1, 6},
        {kCountUser, 0, 0},         {kCountUser, 2.7, 2},     {kCountUser, 9, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.SelectFactorCount(c.rule, nullptr, c.value, false, 0, 4, -1, false), c.count)
            << c.rule << " " << c.value;
    // A user count that evaluates to nothing never reaches the estimation.
    EXPECT_EQ(e.SelectFactorCount(kCountUser, nullptr, NA, false, 0, 4, -1, false), -1);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
    ClearError();
}

TEST(FactorCountTest, ParallelAnalysisHasItsOwnGenerator) {
    FactorEstimator e(AbilityCorrelation(), 112, nullptr);
    e.SetPriors(kPriorSMC, 0.5);
    CurrentRndGen().Seed(7);
    const std::unique_ptr<RndGen> copy(CurrentRndGen().Clone());
    const double before = copy->Uniform();
    RealVector first, second;
    first.Allocate(6);
    second.Allocate(6);
    const int a = e.SelectFactorCount(kCountParallelMean, &first, NA, false, 200, 4, 12345, true);
    const int b = e.SelectFactorCount(kCountParallelMean, &second, NA, false, 200, 4, 12345, true);
    EXPECT_EQ(a, b);
    for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(first[j], second[j]);
    // The reference eigenvalues of 112 x 6 normal draws sum to p.
    double sum = 0;
    for (int j = 0; j < 6; ++j) sum += first[j];
    EXPECT_NEAR(sum, 6, 1e-9);
    // python3: the mean of numpy.linalg.eigvalsh(corrcoef(x)) over 2000
    //   draws x of 112 x 6 normals: 1.3198 1.1629 1.0441 0.9380 0.8284 0.7068;
    //   the second exceeds the observed 1.1397, so one factor is retained.
    const double reference[6] = {1.3198, 1.1629, 1.0441, 0.9380, 0.8284, 0.7068};
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(first[j], reference[j], 0.03) << j;
    EXPECT_EQ(a, 1);
    EXPECT_DOUBLE_EQ(CurrentRndGen().Uniform(), before);
    // Without observations: error 1912.
    FactorEstimator none(AbilityCorrelation(), NA, nullptr);
    EXPECT_EQ(none.SelectFactorCount(kCountParallelMean, nullptr, NA, false, 10, 4, 1, true), -1);
    EXPECT_EQ(ErrorCode(), kErrorInvalidSpecification);
    ClearError();
}

TEST(FactorCountTest, PaceNeedsTwoVariablesPerFactorAndOne) {
    // p = 4 with m = 2 is refused before any pivoting could read past the
    // matrix.
    PackedSymMatrix four = AbilityCorrelation().WithOrder(4).Clone();
    RealVector psi;
    psi.Allocate(4);
    EXPECT_FALSE(PaceUniquenesses(psi, four, 2));
    EXPECT_EQ(ErrorCode(), kErrorTooManyFactors);
    EXPECT_STREQ(CurrentError().detail.c_str(), "for the PACE method");
    ClearError();
}

TEST(FactorCountTest, PaceUniquenessesOfAWorkedFixture) {
    // A 7 x 7 correlation matrix, one factor, worked by hand. The largest
    // off-diagonal element is r(0,1) = 0.72 (found first as (1, 0)), so
    // every other variable k gets psi_k = 1 - r(k,0) r(k,1) / 0.72.
    // Variables 0 and 1 get theirs from a pass that holds them out: for 0
    // the largest remaining element is r(1,2) = 0.58, psi_0 = 1 - r(0,1)
    // r(0,2) / 0.58; for 1 it is r(0,2) = 0.60, psi_1 = 1 - r(1,0) r(1,2) /
    // 0.60.
    const double l[7] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3};
    PackedSymMatrix r;
    r.Allocate(7);
    for (int j = 0; j < 7; ++j)
        for (int i = j; i < 7; ++i) *r.At(i, j) = i == j ? 1 : l[i] * l[j];
    *r.At(2, 0) = 0.60;
    *r.At(2, 1) = 0.58;
    *r.At(4, 3) = 0.35;
    RealVector psi;
    psi.Allocate(7);
    ASSERT_TRUE(PaceUniquenesses(psi, r, 1));
    EXPECT_NEAR(psi[0], 1 - 0.72 * 0.60 / 0.58, 1e-12);
    EXPECT_NEAR(psi[1], 1 - 0.72 * 0.58 / 0.60, 1e-12);
    for (int k = 2; k < 7; ++k) EXPECT_NEAR(psi[k], 1 - r(k, 0) * r(k, 1) / 0.72, 1e-12) << k;
}

}  // namespace
