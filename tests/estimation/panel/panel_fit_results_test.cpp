// The fit statistics of a panel run: the within fit of Grunfeld's panel
// solved from the swept moments against R's least-squares dummy-variable
// fit, and the edge cases of the statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/summary_stats.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_transform_spec.h"
#include "grunfeld_fixture.h"

namespace {

// Catalogue codes of the summary statistics.
constexpr int kR2 = 0, kAdjR2 = 2, kSE = 4, kSSR = 6, kF = 10, kProbF = 12, kJ = 13, kSecondSSR = 17,
              kInstrumentRank = 107;

// The fit is put together by hand: slopes from the swept cross products, then the sums of squares
// from moments, then a results record filled field by field. StoreSummaryStats is thereby tested
// on known inputs, without running the estimator.
TEST(PanelFitResultsTest, WithinFitEqualsRsDummyVariableFit) {
    ClearError();
    std::unique_ptr<PanelSampleStructure> structure(grunfeld::Structure(false));
    PanelEstData data;
    // No column of ones is passed, so b[0] is the slope of value and b[1] that of capital; the
    // intercept enters only through the count in fit.k.
    data.CreateDataMatrices(grunfeld::kInv, {grunfeld::kValue, grunfeld::kCapital}, structure.get());
    data.SetDifferenceMode(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*structure, 1, 0, 0, EquationOptions());
    // The means must exist before the two specs are set up, since each spec is built from the
    // means of its own matrix.
    data.ComputeEffectsMeans(settings);
    PanelTransformSpec xSpec, ySpec, none;
    xSpec.SetupFixedEffects(settings, data.regressors->means, false);
    ySpec.SetupFixedEffects(settings, data.dependent->means, false);
    RealVector b;
    PackedSymMatrix inverse, yy, rawYY;
    // The dependent variable's spec comes before the regressors' here, while CrossProductWith
    // below takes the regressors' first. The result 2 matches the two slopes.
    ASSERT_EQ(data.SolveLeastSquares(b, inverse, &ySpec, &xSpec), 2);
    RealMatrix xy;
    data.regressors->CrossProductWith(*data.dependent, xy, &xSpec, &ySpec);
    data.dependent->CrossProduct(yy, &ySpec);
    // A spec that was never set up leaves the data unswept, so this is the raw sum of squares that
    // the total below is centred from.
    data.dependent->CrossProduct(rawYY, &none);
    RealVector mean;
    mean.Allocate(1);
    data.dependent->ComputeOverallMeans(mean);
    ASSERT_FALSE(ErrorPending());
    // R 4.2: f <- lm(inv ~ value + capital + factor(firm), data = Grunfeld); coef(f)[2:3]
    EXPECT_NEAR(b[0], 0.11012380412071848, 1e-12);
    EXPECT_NEAR(b[1], 0.3100653413001393, 1e-12);

    PanelFitResults fit;
    fit.n = 200;
    fit.k = 12;  // two slopes, the intercept and nine firm effects
    // The short form y'y - b'X'y equals the residual sum of squares only at the least-squares
    // solution, and only if all the moments come from the same swept data.
    const double ssr = yy(0, 0) - (b[0] * xy(0, 0) + b[1] * xy(1, 0));
    const double tss = rawYY(0, 0) - 200 * mean[0] * mean[0];
    // Without instruments or weights, both residual sums are the same number, and so are both
    // totals below.
    fit.statistics[PanelFitResults::kSumSquaredResiduals] = ssr;
    fit.statistics[PanelFitResults::kFSumSquaredResiduals] = ssr;
    fit.statistics[PanelFitResults::kDependentMean] = mean[0];
    fit.statistics[PanelFitResults::kDependentTotalSquares] = tss;
    fit.statistics[PanelFitResults::kWeightedTotalSquares] = tss;
    // sum(resid(f)^2); sum((inv - mean(inv))^2)
    EXPECT_NEAR(ssr, 523478.14738625183, 1e-9 * 523478.14738625183);
    EXPECT_NEAR(tss, 9359943.9288875014, 1e-11 * 9359943.9288875014);
    SummaryStatList list;
    fit.StoreSummaryStats(list, kMethodLS, true, true);
    // s <- summary(f): s$r.squared, s$adj.r.squared, s$sigma, s$fstatistic,
    // pf(s$fstatistic[1], 11, 188, lower.tail = FALSE)
    EXPECT_NEAR(list.GetStat(kR2), 0.94407251246766066, 1e-10);
    EXPECT_NEAR(list.GetStat(kAdjR2), 0.94080015947374718, 1e-10);
    // The degrees of freedom are 200 - 12 = 188, so this is sqrt(523478.147 / 188) = 52.768.
    // Leaving the firm effects out of k would make it too small.
    EXPECT_NEAR(list.GetStat(kSE), 52.767965952630156, 1e-9);
    EXPECT_NEAR(list.GetStat(kF), 288.49959470253361, 1e-7);
    // The probability is compared as a ratio, because next to 1e-111 an absolute tolerance would
    // accept zero as well.
    EXPECT_NEAR(list.GetStat(kProbF) / 2.4095055920080808e-111, 1.0, 1e-6);
    EXPECT_TRUE(IsMissing(list.GetStat(kJ)));
}

// Each row changes one condition that decides whether a statistic is given or missing, and the
// plain least squares row is the one where the F-statistic is given.
TEST(PanelFitResultsTest, EdgeCases) {
    struct Case {
        const char* name;
        int n, k;
        double ssr, fSsr, total;
        int method;
        bool constant;
        bool r2, adjusted, se, f;  // whether each is given
        double seValue;
    };
    // A zero SSR leaves R-squared missing but gives a standard error of 0. With n = k there are no
    // degrees of freedom, so only R-squared remains, 1 - 1/5. Elsewhere the standard error is
    // sqrt(1 / (10 - 2)).
    const Case kCases[] = {
        {"perfect fit", 10, 2, 0.0, 0.0, 5.0, kMethodLS, true, false, false, true, false, 0.0},
        {"n = k", 3, 3, 1.0, 1.0, 5.0, kMethodLS, true, true, false, false, false, 0.0},
        {"no constant", 10, 2, 1.0, 1.0, 5.0, kMethodLS, false, true, true, true, false, std::sqrt(1.0 / 8)},
        {"GMM", 10, 2, 1.0, 1.0, 5.0, kMethodGMM, true, true, true, true, false, std::sqrt(1.0 / 8)},
        {"least squares", 10, 2, 1.0, 1.0, 5.0, kMethodLS, true, true, true, true, true, std::sqrt(1.0 / 8)},
    };
    for (const Case& c : kCases) {
        PanelFitResults fit;
        fit.n = c.n, fit.k = c.k;
        fit.statistics[PanelFitResults::kSumSquaredResiduals] = c.ssr;
        fit.statistics[PanelFitResults::kFSumSquaredResiduals] = c.fSsr;
        fit.statistics[PanelFitResults::kWeightedTotalSquares] = c.total;
        fit.statistics[PanelFitResults::kDependentTotalSquares] = c.total;
        // The instrument statistic and rank are filled in for every row, so their absence under
        // least squares must come from the method code and not from missing input.
        fit.statistics[PanelFitResults::kInstrumentStatistic] = 3.5;
        fit.instrumentRank = 4;
        SummaryStatList list;
        fit.StoreSummaryStats(list, c.method, c.constant, true);
        EXPECT_EQ(!IsMissing(list.GetStat(kR2)), c.r2) << c.name;
        EXPECT_EQ(!IsMissing(list.GetStat(kAdjR2)), c.adjusted) << c.name;
        EXPECT_EQ(!IsMissing(list.GetStat(kSE)), c.se) << c.name;
        EXPECT_EQ(!IsMissing(list.GetStat(kF)), c.f) << c.name;
        // For the n = k row seValue is just a filler, as no standard error exists to compare.
        if (c.se) {
            EXPECT_DOUBLE_EQ(list.GetStat(kSE), c.seValue) << c.name;
        }
        EXPECT_EQ(!IsMissing(list.GetStat(kJ)), c.method == kMethodGMM) << c.name;
        EXPECT_EQ(!IsMissing(list.GetStat(kInstrumentRank)), c.method == kMethodGMM) << c.name;
        // The second list has neither the F-statistic nor the J-statistic.
        SummaryStatList second;
        fit.StoreSummaryStats(second, c.method, c.constant, false);
        EXPECT_TRUE(IsMissing(second.GetStat(kF))) << c.name;
        EXPECT_TRUE(IsMissing(second.GetStat(kJ))) << c.name;
        EXPECT_DOUBLE_EQ(second.GetStat(kSSR), c.ssr) << c.name;
    }
    // Two-stage least squares takes its F-statistic from the second-stage
    // SSR: r (total - SSR2) / (SSR2 q) with q = 1, r = 8.
    PanelFitResults tsls;
    tsls.n = 10, tsls.k = 2;
    tsls.statistics[PanelFitResults::kSumSquaredResiduals] = 1.0;
    tsls.statistics[PanelFitResults::kFSumSquaredResiduals] = 2.0;
    tsls.statistics[PanelFitResults::kWeightedTotalSquares] = 5.0;
    SummaryStatList list;
    tsls.StoreSummaryStats(list, kMethodTSLS, true, true);
    // This gives 12; using the first SSR of 1 instead would give 8 * 4 / 1 = 32, so the two
    // sources can't be confused.
    EXPECT_DOUBLE_EQ(list.GetStat(kF), 8.0 * 3.0 / 2.0);
    EXPECT_DOUBLE_EQ(list.GetStat(kSecondSSR), 2.0);
    // R-squared still rests on the first SSR: 1 - 1/5, where the second-stage one would give 0.6.
    EXPECT_DOUBLE_EQ(list.GetStat(kR2), 0.8);
}

}  // namespace
