// The linear panel estimator on Grunfeld's panel against plm, gretl and R:
// fixed effects one- and two-way, random effects by the three component
// methods, cross-section GLS weights one-step and iterated, robust
// covariances, the log likelihood and Durbin-Watson statistic, and the
// checks and failures of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_fit_results.h"
#include "grunfeld_fixture.h"

namespace {

const std::vector<double>& Ones() {
    static const std::vector<double> ones(grunfeld::kRows, 1.0);
    return ones;
}

// inv on C, value and capital over the balanced panel (or the copy without
// 15 rows), estimated with the effects case, weight type and options.
struct GrunfeldRun {
    std::unique_ptr<PanelSampleStructure> structure;
    PanelEstData data;
    TsCxEstimatorSettings settings;
    RandomEffectsComponents weights;
    PackedSymMatrix instrumentWeighting;
    PanelFitResults results, unweighted;
    IterationSettings iteration;

    GrunfeldRun(int effectsCase, int weightType, std::vector<std::string> options = {}, bool unbalanced = false) {
        ClearError();
        structure.reset(grunfeld::Structure(unbalanced));
        data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue, grunfeld::kCapital},
                                structure.get());
        data.SetDifferenceMode(0);
        EquationOptions list;
        for (size_t i = 0; i < options.size(); ++i) list.items[i] = options[i];
        settings.InitFromPanelOptions(*structure, effectsCase, weightType, 0, list);
    }
    bool Run() {
        return EstimateLinearPanel(data, settings, iteration, weights, instrumentWeighting, results, &unweighted,
                                   nullptr);
    }
    double Se(int j) const { return std::sqrt(results.covariance(j, j)); }
};

constexpr int kC = 0, kValue = 1, kCapital = 2;

TEST(PanelEstimatorTest, FixedEffectsEqualPlmWithinAndGretl) {
    GrunfeldRun run(1, 0);
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    // plm 2.6-2: fe <- plm(inv ~ value + capital, Grunfeld, model = "within");
    // coef(fe); sqrt(diag(vcov(fe))); within_intercept(fe) with its "se"
    EXPECT_NEAR(run.results.coefficients[kValue], 0.11012380412071861, 1e-10);
    EXPECT_NEAR(run.results.coefficients[kCapital], 0.31006534130013924, 1e-10);
    EXPECT_NEAR(run.results.coefficients[kC], -58.743939396925093, 1e-7);
    EXPECT_NEAR(run.Se(kValue), 0.011856694214043843, 1e-10);
    EXPECT_NEAR(run.Se(kCapital), 0.017354502775552564, 1e-10);
    EXPECT_NEAR(run.Se(kC), 12.453691797428432, 1e-7);
    EXPECT_EQ(run.results.k, 12);
    EXPECT_EQ(run.results.n, 200);
    EXPECT_EQ(run.results.report, 0);
    EXPECT_TRUE(run.results.message.empty());
    // gretl 2022: panel inv const value capital --fixed-effects; $lnl
    EXPECT_NEAR(run.results.statistics[PanelFitResults::kLogLikelihood], -1070.7810265, 1e-6);
    // The within-firm pairs only, scaled by n / (1 + pairs) = 200 / 191; R:
    // e <- as.numeric(resid(fe)); D <- sum(unlist(tapply(e, firm,
    // function(x) diff(x)^2))); D / sum(e^2) * 200 / 191 (gretl's $dw,
    // 0.684475, gives 0.71673 to five digits)
    EXPECT_NEAR(run.results.statistics[PanelFitResults::kDurbinWatson], 0.71673264399334724, 1e-12);
    // fixef(fe) - within_intercept(fe): each firm's effect about the intercept.
    const double effects[10] = {-11.55277805859, 160.64975312754, -176.82790161239, 30.93464483647,
                                -55.87287340086, 35.58264426229,  -7.80953413809,   1.19828214535,
                                -28.47833302126, 52.17609585954};
    ASSERT_EQ(run.results.effects.length, 10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(run.results.effects[i], effects[i], 1e-7) << i;
}

TEST(PanelEstimatorTest, APositionListReportsTheOthersAsMissing) {
    GrunfeldRun run(1, 0);
    const std::vector<int> positions = {kValue, kCapital};
    ASSERT_TRUE(EstimateLinearPanel(run.data, run.settings, run.iteration, run.weights, run.instrumentWeighting,
                                    run.results, nullptr, &positions));
    EXPECT_TRUE(IsMissing(run.results.coefficients[kC]));
    EXPECT_TRUE(IsMissing(run.results.covariance(kC, kValue)));
    EXPECT_NEAR(run.results.coefficients[kValue], 0.11012380412071861, 1e-10);
    // Two counted coefficients in place of three.
    EXPECT_EQ(run.results.k, 11);
}

TEST(PanelEstimatorTest, TwoWayFixedEffectsEqualPlm) {
    GrunfeldRun run(5, 0);
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    // plm(inv ~ value + capital, Grunfeld, model = "within", effect = "twoways")
    EXPECT_NEAR(run.results.coefficients[kValue], 0.11771585508260640, 1e-10);
    EXPECT_NEAR(run.results.coefficients[kCapital], 0.35791627307342805, 1e-10);
    EXPECT_NEAR(run.Se(kValue), 0.013751283003648229, 1e-10);
    EXPECT_NEAR(run.Se(kCapital), 0.022719010882572520, 1e-10);
    EXPECT_EQ(run.results.k, 3 + 10 + 20 - 2);
    EXPECT_EQ(run.results.effects.length, 30);
}

TEST(PanelEstimatorTest, PooledLogLikelihoodEqualsLm) {
    GrunfeldRun run(0, 0);
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    // logLik(lm(inv ~ value + capital, Grunfeld))
    EXPECT_NEAR(run.results.statistics[PanelFitResults::kLogLikelihood], -1191.80236036787, 1e-7);
    EXPECT_EQ(run.results.effects.length, 0);
}

// plm(inv ~ value + capital, Grunfeld, model = "random", random.method = m,
// random.dfcor = 3): ercomp(re)$sigma2, ercomp(re)$theta, coef(re), and
// the value's standard error with the idiosyncratic variance as scale:
// sqrt(diag(vcov(re) * ercomp(re)$sigma2[1] / (sum(resid(re)^2) / 197)))
struct RandomCase {
    const char* option;
    double idiosyncratic, effect, theta, c, value, capital, valueSe;
};
const RandomCase kRandomCases[] = {
    {"RANCALC=SA", 2784.4582307779351, 7089.8000993080541, 0.86122362074787873, -57.83441490503283688,
     0.10978115223248372, 0.30811298283071309, 0.010489166867758633},
    {"RANCALC=WH", 2888.5438662145639, 7631.4247943947985, 0.8637142359851635, -57.86252974630440349,
     0.10978917711012177, 0.30818339324832933, 0.01072476029320232},
    {"RANCALC=WK", 2784.4582307779351, 6976.1811094715404, 0.86012001615569877, -57.82187368292530749,
     0.10977762711543571, 0.30808136099264499, 0.010471101513524950},
};

TEST(PanelEstimatorTest, RandomEffectsComponentsEqualPlm) {
    for (const RandomCase& c : kRandomCases) {
        GrunfeldRun run(2, kWeightCrossRandom, {c.option});
        ASSERT_TRUE(run.Run()) << c.option << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.weights.components[2] / c.idiosyncratic, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.components[0] / c.effect, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.theta[0], c.theta, 1e-10) << c.option;
        EXPECT_NEAR(run.results.coefficients[kC], c.c, 1e-7) << c.option;
        EXPECT_NEAR(run.results.coefficients[kValue], c.value, 1e-9) << c.option;
        EXPECT_NEAR(run.results.coefficients[kCapital], c.capital, 1e-9) << c.option;
        EXPECT_NEAR(run.Se(kValue), c.valueSe, 1e-9) << c.option;
        EXPECT_EQ(run.results.k, 3);
        // One-step random effects: no likelihood.
        EXPECT_TRUE(IsMissing(run.results.statistics[PanelFitResults::kLogLikelihood]));
    }
}

// The same on the copy without 15 rows (set.seed(1); G <- Grunfeld[-sample(200, 15), ]),
// where every expectation is an exact trace over the unbalanced sample.
struct UnbalancedRandomCase {
    const char* option;
    double idiosyncratic, effect, c, value, capital;
};
const UnbalancedRandomCase kUnbalancedRandomCases[] = {
    {"RANCALC=SA", 2970.2565165647061, 6948.9383602519465, -55.94018975111545444, 0.10797764845379326,
     0.30906015909010093},
    {"RANCALC=WH", 3113.9587926316076, 7590.5505087185793, -55.93553143322618837, 0.10794302769990084,
     0.30917528460467109},
    {"RANCALC=WK", 2970.2565165647061, 7001.9034092622196, -55.93935095782434530, 0.10797118407572689,
     0.30908176294437451},
};

TEST(PanelEstimatorTest, UnbalancedRandomEffectsEqualPlm) {
    for (const UnbalancedRandomCase& c : kUnbalancedRandomCases) {
        GrunfeldRun run(2, kWeightCrossRandom, {c.option}, true);
        ASSERT_TRUE(run.Run()) << c.option << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.weights.components[2] / c.idiosyncratic, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.components[0] / c.effect, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.results.coefficients[kC], c.c, 1e-7) << c.option;
        EXPECT_NEAR(run.results.coefficients[kValue], c.value, 1e-9) << c.option;
        EXPECT_NEAR(run.results.coefficients[kCapital], c.capital, 1e-9) << c.option;
        ASSERT_EQ(run.weights.crossThetas.length, 10);
        // Firm 1 has 18 of its 20 years: theta = 1 - sqrt(s_e / (18 s_u + s_e)).
        EXPECT_NEAR(run.weights.crossThetas[0],
                    1.0 - std::sqrt(c.idiosyncratic / (18.0 * c.effect + c.idiosyncratic)), 1e-10)
            << c.option;
    }
}

// plm(inv ~ value + capital, Grunfeld, model = "random", effect = "twoways",
// random.method = m, random.dfcor = 3): ercomp(re)$sigma2 (idios, id,
// time; a negative period variance is reported as 0) and coef(re).
struct TwoWayRandomCase {
    const char* option;
    double idiosyncratic, cross, period, c, value, capital;
};
const TwoWayRandomCase kTwoWayRandomCases[] = {
    {"RANCALC=SA", 2675.4264519463768, 7095.2516882496320, 0.0, -57.86537725843625424, 0.10978999930581584,
     0.30819048758499984},
    {"RANCALC=WH", 3061.7388305194891, 7623.7838382798118, 0.0, -57.81705441646556665, 0.10977628146315239,
     0.30806917443170928},
    {"RANCALC=WK", 2675.42645194637680, 7967.80577341633852, 248.93998308664939, -63.89217352676577377,
     0.11144669760630337, 0.32353292927128668},
};

TEST(PanelEstimatorTest, TwoWayRandomEffectsEqualPlm) {
    for (const TwoWayRandomCase& c : kTwoWayRandomCases) {
        GrunfeldRun run(6, kWeightTwoWayRandom, {c.option});
        ASSERT_TRUE(run.Run()) << c.option << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.weights.components[2] / c.idiosyncratic, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.components[0] / c.cross, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.components[1], c.period, 1e-8 * (1.0 + c.period)) << c.option;
        EXPECT_NEAR(run.results.coefficients[kC], c.c, 1e-7) << c.option;
        EXPECT_NEAR(run.results.coefficients[kValue], c.value, 1e-9) << c.option;
        EXPECT_NEAR(run.results.coefficients[kCapital], c.capital, 1e-9) << c.option;
        EXPECT_EQ(run.results.effects.length, 30);
    }
}

TEST(PanelEstimatorTest, CrossSectionWeightsEqualGretlUnitWeights) {
    GrunfeldRun run(0, kWeightCrossDiagonal);
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    // gretl: panel inv const value capital --unit-weights; $coeff, $stderr
    EXPECT_NEAR(run.results.coefficients[kC], -21.4434828107, 1e-8);
    EXPECT_NEAR(run.results.coefficients[kValue], 0.111632808973, 1e-10);
    EXPECT_NEAR(run.results.coefficients[kCapital], 0.153771789539, 1e-10);
    EXPECT_NEAR(run.Se(kC), 3.50721607105, 1e-9);
    EXPECT_NEAR(run.Se(kValue), 0.00447913361896, 1e-12);
    EXPECT_NEAR(run.Se(kCapital), 0.0113011569065, 1e-11);
    EXPECT_EQ(run.weights.dimension, 1);
    // One-step weights give no likelihood; the unweighted statistics are
    // those of the original data (gretl: "Sum squared resid 1894675").
    EXPECT_TRUE(IsMissing(run.results.statistics[PanelFitResults::kLogLikelihood]));
    EXPECT_NEAR(run.unweighted.statistics[PanelFitResults::kSumSquaredResiduals] / 1894675.0, 1.0, 1e-6);
}

TEST(PanelEstimatorTest, IteratedCrossSectionWeightsReachTheFixedPoint) {
    GrunfeldRun run(0, kWeightCrossDiagonal, {"ITER=SIM"});
    run.iteration.maxIterations = 2000;
    run.iteration.tolerance = 1e-13;
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    // R: b <- coef(lm(inv ~ value + capital)); repeat { e <- inv - X %*% b;
    // w <- 1 / tapply(e^2, firm, mean)[firm]; b <- coef(lm(inv ~ X - 1,
    // weights = w)) } until the largest change is below 1e-13 (123 passes)
    EXPECT_NEAR(run.results.coefficients[kC], -5.3375300626444666, 1e-7);
    EXPECT_NEAR(run.results.coefficients[kValue], 0.1111332873634794, 1e-7);
    EXPECT_NEAR(run.results.coefficients[kCapital], 0.0977158829572147, 1e-7);
    EXPECT_EQ(run.results.converged, 1);
    EXPECT_EQ(run.results.report, 1);
    EXPECT_EQ(run.results.message.rfind("Convergence achieved after ", 0), 0u) << run.results.message;
    EXPECT_FALSE(IsMissing(run.results.statistics[PanelFitResults::kLogLikelihood]));

    GrunfeldRun capped(0, kWeightCrossDiagonal, {"ITER=SIM"});
    capped.iteration.maxIterations = 3;
    capped.iteration.tolerance = 1e-13;
    ASSERT_TRUE(capped.Run());
    EXPECT_EQ(capped.results.converged, 0);
    EXPECT_EQ(capped.results.message, "Convergence not achieved after 3 weight iterations");
}

TEST(PanelEstimatorTest, CrossSectionSurEqualsSystemfit) {
    GrunfeldRun run(0, kWeightCrossSur);
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    // systemfit 1.1-28: one equation per firm (inv_i ~ value_i + capital_i
    // over the 20 years), restrict.regMat = rbind of ten diag(3),
    // method = "SUR", methodResidCov = "noDfCor", residCovRestricted = TRUE;
    // coef(fit)[1:3], sqrt(diag(vcov(fit)))[1:3]
    EXPECT_NEAR(run.results.coefficients[kC], -39.84381757599948060, 1e-8);
    EXPECT_NEAR(run.results.coefficients[kValue], 0.11275147498055788, 1e-11);
    EXPECT_NEAR(run.results.coefficients[kCapital], 0.22311756394071044, 1e-11);
    EXPECT_NEAR(run.Se(kC), 1.7175627231173316023, 1e-9);
    EXPECT_NEAR(run.Se(kValue), 0.0022363582020086905, 1e-12);
    EXPECT_NEAR(run.Se(kCapital), 0.0057363068273526500, 1e-12);
    EXPECT_EQ(run.weights.surCovariance.order, 10);
}

TEST(PanelEstimatorTest, RobustCovariancesOfTheWithinFitEqualVcovHC) {
    // vcovHC(fe, method = "arellano", cluster = "time" | "group", type = "HC0")
    struct Case {
        const char* option;
        double value, capital;
    } cases[] = {
        {"COV=CXWHITE", 0.0164157414200660, 0.0305796603648147},
        {"COV=PERWHITE", 0.0143421437123503, 0.0497926087237732},
    };
    for (const Case& c : cases) {
        GrunfeldRun run(1, 0, {c.option, "NODF"});
        ASSERT_TRUE(run.Run()) << c.option << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.Se(kValue), c.value, 1e-10) << c.option;
        EXPECT_NEAR(run.Se(kCapital), c.capital, 1e-10) << c.option;
        // With the d.f. correction the covariance grows by n / (n - k_eff).
        GrunfeldRun corrected(1, 0, {c.option});
        ASSERT_TRUE(corrected.Run());
        EXPECT_NEAR(corrected.Se(kValue), c.value * std::sqrt(200.0 / 188.0), 1e-10) << c.option;
    }
}

TEST(PanelEstimatorTest, RobustCovariancesOfThePooledFit) {
    // po <- plm(inv ~ value + capital, Grunfeld, model = "pooling"):
    // sqrt(diag(vcovBK(po, cluster = "time"))) for CXSUR (panel-corrected
    // standard errors); sqrt(diag(vcovHC(lm(inv ~ value + capital), type =
    // "HC0"))) for STACKEDWHITE
    struct Case {
        const char* option;
        double c, value, capital;
    } cases[] = {
        {"COV=CXSUR", 6.780964847465003054, 0.007212437673397824, 0.027886213035225493},
        {"COV=STACKEDWHITE", 11.4875628555814781606, 0.0067596792900536827, 0.0484976632393008464},
    };
    for (const Case& c : cases) {
        GrunfeldRun run(0, 0, {c.option, "NODF"});
        ASSERT_TRUE(run.Run()) << c.option << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.Se(kC), c.c, 1e-9) << c.option;
        EXPECT_NEAR(run.Se(kValue), c.value, 1e-12) << c.option;
        EXPECT_NEAR(run.Se(kCapital), c.capital, 1e-12) << c.option;
    }
}

TEST(PanelEstimatorTest, TwoStageLeastSquaresEqualsIvreg) {
    ClearError();
    std::vector<double> squared(grunfeld::kRows);
    for (int i = 0; i < grunfeld::kRows; ++i) squared[static_cast<size_t>(i)] = grunfeld::kCapital[i] * grunfeld::kCapital[i];
    std::unique_ptr<PanelSampleStructure> structure(grunfeld::Structure(false));
    PanelEstData data;
    data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue}, structure.get());
    data.CreateInstrumentMatrix({Ones().data(), grunfeld::kCapital, squared.data()}, structure.get());
    data.SetDifferenceMode(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*structure, 0, 0, 0, EquationOptions());
    RandomEffectsComponents weights;
    PackedSymMatrix w;
    PanelFitResults results;
    ASSERT_TRUE(EstimateLinearPanel(data, settings, IterationSettings(), weights, w, results, nullptr, nullptr))
        << GetErrorMessage().c_str();
    // AER 1.2: iv <- ivreg(inv ~ value | capital + I(capital^2), data = Grunfeld);
    // coef(iv); sqrt(diag(vcov(iv)))
    EXPECT_NEAR(results.coefficients[0], -103.00693034492751110, 1e-7);
    EXPECT_NEAR(results.coefficients[1], 0.23016504619053399, 1e-11);
    EXPECT_NEAR(std::sqrt(results.covariance(0, 0)), 21.840806646841496530, 1e-8);
    EXPECT_NEAR(std::sqrt(results.covariance(1, 1)), 0.017191283433874049, 1e-11);
    // e <- resid(iv); Z <- model.matrix(~ capital + I(capital^2), Grunfeld);
    // t(e) %*% Z %*% solve(crossprod(Z)) %*% t(Z) %*% e / (sum(e^2) / 198);
    // the second stage: sum((inv - Z solve(Z'Z, Z'X) coef(iv))^2)
    EXPECT_NEAR(results.statistics[PanelFitResults::kInstrumentStatistic], 1.7440605392736575, 1e-9);
    EXPECT_NEAR(results.statistics[PanelFitResults::kFSumSquaredResiduals] / 4655362.0317810662, 1.0, 1e-11);
    EXPECT_EQ(results.instrumentRank, 3);
    EXPECT_TRUE(IsMissing(results.statistics[PanelFitResults::kLogLikelihood]));
}

TEST(PanelEstimatorTest, FailuresOfARun) {
    // A firm whose residuals are all zero has no weight.
    {
        GrunfeldRun run(0, kWeightCrossDiagonal);
        PanelEstimatorLS estimator(run.data, run.settings, run.results, run.weights, run.instrumentWeighting, true);
        run.data.ComputeAllEffectsMeans(run.settings);
        PanelLsResids resids(*run.structure, run.settings);
        for (int o = 0; o < grunfeld::kRows; ++o) resids.Values()[o] = o < 20 ? 0.0 : 1.0 + o % 3;
        resids.Vector().ComputeEffectsMeans(run.settings, resids.Vector().means);
        estimator.ComputeWeights(resids, run.results.inverseMoments);
        EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
        EXPECT_STREQ(CurrentError().detail.c_str(), "in computation of group weight (variance)");
        EXPECT_EQ(run.weights.status, 2);
        ClearError();
    }
    // Pre-specified weights that were dropped.
    {
        GrunfeldRun run(0, kWeightCrossDiagonal, {"ITER=NONE"});
        ASSERT_EQ(run.settings.noIteration, 1);
        run.weights.Clear();
        EXPECT_FALSE(run.Run());
        EXPECT_EQ(ErrorCode(), kErrorGlsWeightsNotSaved);
        ClearError();
    }
    // A user instrument weighting, which no option text selects, is an
    // internal error rather than a silent 2SLS fit.
    {
        GrunfeldRun run(0, 0);
        std::vector<double> squared(grunfeld::kRows);
        for (int i = 0; i < grunfeld::kRows; ++i)
            squared[static_cast<size_t>(i)] = grunfeld::kCapital[i] * grunfeld::kCapital[i];
        run.data.CreateInstrumentMatrix({Ones().data(), grunfeld::kCapital, grunfeld::kValue, squared.data()},
                                        run.structure.get());
        run.data.SetDifferenceMode(0);
        run.settings.gmmWeighting = 9;
        EXPECT_FALSE(run.Run());
        EXPECT_EQ(ErrorCode(), kErrorInternal);
        ClearError();
    }
    // G = K for the between estimator: three firms and three coefficients.
    {
        std::vector<int> rows;
        for (int i = 0; i < 60; ++i) rows.push_back(i);
        const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
        ClearError();
        std::unique_ptr<PanelSampleStructure> three(
            PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
        PanelEstData data;
        data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue, grunfeld::kCapital}, three.get());
        data.SetDifferenceMode(0);
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*three, 2, kWeightCrossRandom, 0, EquationOptions());
        RandomEffectsComponents weights;
        PackedSymMatrix w;
        PanelFitResults results;
        EXPECT_FALSE(EstimateLinearPanel(data, settings, IterationSettings(), weights, w, results, nullptr, nullptr));
        EXPECT_EQ(ErrorCode(), kErrorTooFewGroupsForRandomEffects);
        EXPECT_STREQ(CurrentError().detail.c_str(), "for between estimator");
        EXPECT_EQ(weights.status, 2);
        ClearError();
    }
}

TEST(PanelEstimatorTest, BetweenEstimatorAcceptsOneGroupMoreThanCoefficients) {
    // Four firms, three coefficients: the between regression runs.
    std::vector<int> rows;
    for (int i = 0; i < 80; ++i) rows.push_back(i);
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    ClearError();
    std::unique_ptr<PanelSampleStructure> four(
        PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
    PanelEstData data;
    data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue, grunfeld::kCapital}, four.get());
    data.SetDifferenceMode(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*four, 2, kWeightCrossRandom, 0, EquationOptions());
    RandomEffectsComponents weights;
    PackedSymMatrix w;
    PanelFitResults results;
    PanelEstimatorLS estimator(data, settings, results, weights, w, true);
    data.ComputeAllEffectsMeans(settings);
    RealVector b;
    PackedSymMatrix inverse;
    PanelLsResids resids(*four, settings);
    EXPECT_EQ(estimator.EstimateBetween(1, b, inverse, resids), 3) << GetErrorMessage().c_str();
    // R: g <- subset(Grunfeld, firm <= 4); m <- aggregate(cbind(inv, value,
    // capital) ~ firm, g, mean); coef(lm(inv ~ value + capital, m))
    EXPECT_NEAR(b[0], 89.31520427928420247, 1e-8);
    EXPECT_NEAR(b[1], 0.45416082607461633, 1e-12);
    EXPECT_NEAR(b[2], -2.19202168724106539, 1e-11);
    EXPECT_EQ(estimator.MeanSquaredGroupSize(1), 20.0);
}

TEST(PanelEstimatorTest, LargeSurWeightsAreDropped) {
    // N = 112: 50,624 bytes of SUR triangle plus 8 for a weighting matrix of
    // order 1 are kept; N = 113 (51,528 bytes) drops the detail.
    for (int n : {112, 113}) {
        ClearError();
        RandomEffectsComponents weights;
        ASSERT_TRUE(weights.Prepare(kWeightCrossSur, n, 200, true));
        PackedSymMatrix w;
        ASSERT_TRUE(w.Allocate(1));
        EXPECT_EQ(weights.DetailBytes(), 8 * n * (n + 1) / 2);
        const bool dropped = TrimPanelWeights(weights, w);
        EXPECT_EQ(dropped, n == 113);
        EXPECT_EQ(weights.surCovariance.order, n == 113 ? 0 : n);
        EXPECT_EQ(weights.status, n == 113 ? 2 : 0);
        EXPECT_EQ(w.order, n == 113 ? 0 : 1);
    }
}

TEST(PanelEstimatorTest, SpecificationChecks) {
    std::unique_ptr<PanelSampleStructure> balanced(grunfeld::Structure(false));
    struct Case {
        int effectsCase, weightType;
        PanelSpecificationFlags flags;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {2, kWeightCrossRandom, {true, false, true}, kErrorRandomEffectsNotEstimable, "",
         "in specifications containing AR terms."},
        {0, kWeightPeriodDiagonal, {true, false, true}, kErrorNotAllowed, "AR terms", "with period weights."},
        {3, 0, {true, false, true}, kErrorNotAllowed, "AR terms", "with period fixed effects."},
        {11, kWeightCrossDiagonal, {false, false, true}, kErrorNotAllowed, "First difference transformation",
         "with GLS specification."},
        {1, 0, {false, false, false}, kErrorUnableToNormalize,
         "Cannot find constant equivalent in equation specification.", "effects estimates."},
        {1, kWeightCrossDiagonal, {true, false, true}, 0, "", ""},
    };
    for (const Case& c : cases) {
        ClearError();
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*balanced, c.effectsCase, c.weightType, 0, EquationOptions());
        ASSERT_FALSE(ErrorPending());
        EXPECT_EQ(CheckPanelSpecification(settings, *balanced, c.flags, true), c.code == 0) << c.detail;
        EXPECT_EQ(ErrorCode(), c.code) << c.detail;
        if (c.code) {
            EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        }
        // Without report the answer is the same and no error is left.
        ClearError();
        EXPECT_EQ(CheckPanelSpecification(settings, *balanced, c.flags, false), c.code == 0);
        EXPECT_FALSE(ErrorPending());
    }
    ClearError();
}

// Cross-section SUR needs at least as many periods as cross-sections: 6
// firms over 5 years fail, over 6 years pass.
TEST(PanelEstimatorTest, CrossSectionSurNeedsEnoughPeriods) {
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    for (int periods : {5, 6}) {
        std::vector<int> rows;
        for (int f = 0; f < 6; ++f)
            for (int t = 0; t < periods; ++t) rows.push_back(f * grunfeld::kYears + t);
        ClearError();
        std::unique_ptr<PanelSampleStructure> s(
            PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*s, 0, kWeightCrossSur, 0, EquationOptions());
        const bool ok = CheckPanelSpecification(settings, *s, PanelSpecificationFlags(), true);
        EXPECT_EQ(ok, periods == 6);
        EXPECT_EQ(ErrorCode(), periods == 6 ? 0 : kErrorInsufficientObservations);
    }
    ClearError();
}

TEST(PanelEstimatorTest, EffectCountsAndOrder) {
    // Two-way fixed effects on 10 firms by 8 years: k_eff = k + 16.
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    std::vector<int> rows;
    for (int f = 0; f < 10; ++f)
        for (int t = 0; t < 8; ++t) rows.push_back(f * grunfeld::kYears + t);
    ClearError();
    std::unique_ptr<PanelSampleStructure> s(
        PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
    PanelEstData data;
    data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue, grunfeld::kCapital}, s.get());
    data.SetDifferenceMode(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*s, 5, 0, 0, EquationOptions());
    RandomEffectsComponents weights;
    PackedSymMatrix w;
    PanelFitResults results;
    PanelEstimatorLS estimator(data, settings, results, weights, w, true);
    EXPECT_EQ(estimator.EffectiveParameters(), 3 + 16);
    EXPECT_EQ(estimator.FixedEffectCount(), 18);
    EXPECT_EQ(estimator.EffectiveObservations(), 80);

    // Period fixed with cross-section random effects (case 7): the 20
    // period effects come first, the 10 firm effects after them.
    GrunfeldRun mixed(7, kWeightCrossRandom);
    ASSERT_TRUE(mixed.Run()) << GetErrorMessage().c_str();
    ASSERT_EQ(mixed.results.effects.length, 30);
    // The period effects are the period means of the residuals, which
    // (with the intercept) sum to zero over the balanced periods.
    double periodSum = 0.0;
    for (int t = 0; t < 20; ++t) periodSum += mixed.results.effects[t];
    EXPECT_NEAR(periodSum, 0.0, 1e-8);
}

}  // namespace

namespace {

// The sum of a gradient series over the sample, and of its magnitudes.
void GradientSums(const std::vector<double>& g, double& sum, double& scale) {
    sum = scale = 0.0;
    for (double v : g) {
        sum += v;
        scale += std::fabs(v);
    }
}

TEST(PanelEstimatorTest, GradientsVanishAtTheEstimates) {
    // Within fit: -2 e x of the swept data, summing to zero over the sample.
    GrunfeldRun run(1, 0);
    ASSERT_TRUE(run.Run());
    PanelEstimatorLS estimator(run.data, run.settings, run.results, run.weights, run.instrumentWeighting, false);
    std::vector<std::vector<double>> g;
    ASSERT_TRUE(estimator.MakeGradientSeries(g, false)) << GetErrorMessage().c_str();
    ASSERT_EQ(g.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        double sum = 0, scale = 0;
        GradientSums(g[static_cast<size_t>(j)], sum, scale);
        EXPECT_LT(std::fabs(sum), 1e-9 * scale) << j;
    }
    // fe <- plm(inv ~ value + capital, p, model = "within"); e <- resid(fe);
    // v <- Grunfeld$value; vt <- v - ave(v, Grunfeld$firm) + mean(v);
    // -2 * e[1] * vt[1]
    EXPECT_NEAR(g[kValue][0] / 16676.0424853, 1.0, 1e-9);

    // 2SLS: X'Z W Z'e = 0 at the estimates, W rebuilt as (Z'Z)^-1; an
    // estimated weighting that was not kept cannot be rebuilt.
    std::vector<double> squared(grunfeld::kRows);
    for (int i = 0; i < grunfeld::kRows; ++i) squared[static_cast<size_t>(i)] = grunfeld::kCapital[i] * grunfeld::kCapital[i];
    for (int gmm : {0, 2}) {
        ClearError();
        std::unique_ptr<PanelSampleStructure> structure(grunfeld::Structure(false));
        PanelEstData data;
        data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue}, structure.get());
        data.CreateInstrumentMatrix({Ones().data(), grunfeld::kCapital, squared.data()}, structure.get());
        data.SetDifferenceMode(0);
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*structure, 0, 0, gmm, EquationOptions());
        RandomEffectsComponents weights;
        PackedSymMatrix w;
        PanelFitResults results;
        ASSERT_TRUE(EstimateLinearPanel(data, settings, IterationSettings(), weights, w, results, nullptr, nullptr));
        PanelEstimatorLS iv(data, settings, results, weights, w, false);
        std::vector<std::vector<double>> h;
        if (gmm == 2) {
            EXPECT_FALSE(iv.MakeGradientSeries(h, false));
            EXPECT_EQ(ErrorCode(), kErrorInstrumentWeightsNotSaved);
            ClearError();
        }
        ASSERT_TRUE(iv.MakeGradientSeries(h, gmm == 2)) << gmm;
        for (int j = 0; j < 2; ++j) {
            double sum = 0, scale = 0;
            GradientSums(h[static_cast<size_t>(j)], sum, scale);
            EXPECT_LT(std::fabs(sum), 1e-9 * scale) << gmm << " " << j;
        }
    }
}

}  // namespace
