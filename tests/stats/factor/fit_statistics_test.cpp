// The fit statistics of a factor estimation by member code: each against
// its formula written in R over factanal's solution for ability.cov (two
// factors, 112 observations, a d.f. adjustment of 1), including the
// mended forms (gamma hat over the variables, the independence AGFI with
// its own degrees of freedom, the RMSR over the off-diagonal residuals).
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_results.h"
#include "tests/stats/factor/factor_fixtures.h"

namespace {

FactorEstResults AbilityResults() {
    FactorEstimator e(AbilityCovariance(), 112, nullptr);
    e.SetPriors(kPriorSMC, 0.5);
    double objective = NA;
    e.Estimate(2, kFactorML, false, 0, 1e-12, 500, &objective, nullptr, nullptr, nullptr);
    FactorEstResults results;
    results.ResizeVariables(6, false);
    results.ResizeLoadings(2);
    results.covariance.CopyFrom(e.covariance);
    results.observations = 112;
    results.conditioningCount = 1;
    results.method = kFactorML;
    results.uniqueness.CopyFrom(e.uniqueness);
    results.independenceUniqueness.CopyFrom(e.variances);
    results.loadings.CopyFrom(e.loadings.ColumnSlice(IndexRange(0, 1)));
    results.objectives[0] = objective;
    results.objectives[1] = MLObjective(e.variances, e.inverse, 0, 6);
    return results;
}

TEST(FitStatisticsTest, EveryCodeEqualsItsFormula) {
    // Rscript -e: f <- factanal(factors=2, covmat=ability.cov, rotation="none",
    //   control=list(opt=list(factr=1, pgtol=0))); S <- ability.cov$cov; N <- 112; k <- 1;
    //   L <- unclass(f$loadings) * sqrt(diag(S)); psi <- f$uniquenesses * diag(S);
    //   F0 <- f$criteria[["objective"]]; F1 <- sum(log(diag(S))) - log(det(S));
    //   chi = (N - k) F; Bartlett (N - k - (2p + 4m + 5)/6) F; criteria (q ln n ... - 2 logL)/n with
    //   logL = -(N - k) F / 2 less the saturated model's; ECVI (chi + 2q)/(N - k);
    //   RMSR sqrt(2 sum_{i>j} R_ij^2 / (p (p - 1))); GFI 1 - |W(S - Sig)|^2/|W S|^2, W = Sig^-1;
    //   AGFI 1 - (1 - GFI) qs/df; d = (chi - df)/(N - k); gamma hat p/(p + 2d);
    //   McDonald exp(-d/2); RMSEA sqrt(max(d, 0)/df); NNFI, RFI, NFI, IFI, CFI from chi/df
    const struct {
        int code;
        double expected;
    } cases[] = {
        {237, 17}, {255, 6}, {273, 21}, {243, 4}, {261, 15},
        {242, 6.34478406890439}, {260, 275.383062702834}, {244, 0.174836761162384}, {262, 0},
        {245, 6.10661649875032}, {263, 268.353765306515}, {246, 0.191326315609795},
        {207, 0.266666666666667}, {238, -0.0147787136704965}, {239, -0.111867959073893},
        {240, -0.0541709074755542}, {256, 2.19092020270387}, {241, 0.363466523143283},
        {259, 2.58903660092643}, {274, 0.378378378378378}, {247, 0.627129245096375},
        {265, 27.5925345507319}, {248, 0.0354604698328314}, {249, 0.96911714379143},
        {267, 0.230076438892078}, {250, 0.837865004905009}, {268, -0.0778929855510904},
        {251, 2.34478406890439}, {252, 0.993007840943718}, {253, 0.989493492613284},
        {254, 0.0726708001898638}, {272, 0.395456981030233}, {270, 0.561188919823899},
        {208, 0.966230751850298}, {209, 0.913600567787764}, {210, 0.97696015141007},
        {211, 0.991359873215552}, {212, 0.990994867160079},
    };
    const FactorEstResults results = AbilityResults();
    ASSERT_FALSE(ErrorPending());
    for (const auto& c : cases) {
        const double value = results.Statistic(c.code);
        EXPECT_NEAR(value, c.expected, 1e-7 * std::max(1.0, std::fabs(c.expected))) << c.code;
    }
}

TEST(FitStatisticsTest, UndefinedQuantitiesAreNA) {
    FactorEstResults results = AbilityResults();
    // Without observations nothing that needs N is defined.
    results.observations = NA;
    for (int code : {242, 244, 245, 238, 241, 254}) EXPECT_TRUE(IsMissing(results.Statistic(code))) << code;
    EXPECT_DOUBLE_EQ(results.Statistic(237), 17);
    // A code no statistic serves is an internal error.
    EXPECT_TRUE(IsMissing(results.Statistic(300)));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST(FactorResultsTest, NotesStopAtTenAndNamesDefault) {
    FactorEstResults results;
    results.ResizeVariables(3, false);
    results.ResizeLoadings(2);
    for (int i = 0; i < 12; ++i) results.AddNote("note " + std::to_string(i));
    ASSERT_EQ(results.notes.size(), 10u);
    EXPECT_EQ(results.notes.back(), "note 9");
    EXPECT_EQ(results.VariableNames("V"), "V1 V2 V3");
    EXPECT_EQ(results.FactorNames("F"), "F1 F2");
    // The notes written last survive any number of header lines.
    EXPECT_TRUE(results.AddNote("Convergence achieved after 5 iterations", true));
    EXPECT_TRUE(results.AddNote("Estimation settings: tol=0.0001", true));
    ASSERT_EQ(results.notes.size(), 10u);
    EXPECT_EQ(results.notes[7], "note 7");
    EXPECT_EQ(results.notes[8], "Convergence achieved after 5 iterations");
    EXPECT_EQ(results.notes[9], "Estimation settings: tol=0.0001");
    results.hasFactorNames = true;
    results.factorNames = "VERBAL";
    EXPECT_EQ(results.FactorNames("F"), "VERBAL F2");
}

}  // namespace
