// Random effects with instruments on Grunfeld's panel: the component
// variances from the exact expectations of instrumental within, between
// and pooled fits by the three methods, one-way and two-way, and the
// quasi-demeaned two-stage fit with the instruments transformed like the
// regressors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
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
const std::vector<double>& CapitalSquared() {
    static const std::vector<double> squared = [] {
        std::vector<double> v(grunfeld::kRows);
        for (int i = 0; i < grunfeld::kRows; ++i) v[static_cast<size_t>(i)] = grunfeld::kCapital[i] * grunfeld::kCapital[i];
        return v;
    }();
    return squared;
}

// inv on C and value, instruments C, capital and capital^2, cross-section
// random effects.
struct RandomIvRun {
    std::unique_ptr<PanelSampleStructure> structure;
    PanelEstData data;
    TsCxEstimatorSettings settings;
    RandomEffectsComponents weights;
    PackedSymMatrix instrumentWeighting;
    PanelFitResults results;

    RandomIvRun(const char* option, bool unbalanced, int effectsCase = 2, int weightType = kWeightCrossRandom) {
        ClearError();
        structure.reset(grunfeld::Structure(unbalanced));
        data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue}, structure.get());
        data.CreateInstrumentMatrix({Ones().data(), grunfeld::kCapital, CapitalSquared().data()}, structure.get());
        data.SetDifferenceMode(0);
        EquationOptions list;
        list.items[0] = option;
        settings.InitFromPanelOptions(*structure, effectsCase, weightType, 0, list);
    }
    bool Run() {
        return EstimateLinearPanel(data, settings, IterationSettings(), weights, instrumentWeighting, results, nullptr,
                                   nullptr);
    }
};

// R 4 with the formulas written out (tests/estimation/panel/panel_random_iv.R):
// Rscript -e "M <- 'SA'; UNB <- FALSE; source('panel_random_iv.R')" and
// likewise M = 'WH', 'WK' and UNB = TRUE (the copy without 15 rows). plm 2.6 (inst.method = "bvk",
// random.dfcor = 3) gives the same within quadratic form (its sigma2 idios
// 27831.148 is q_W / 189, ours q_W / 192.995, the exact expectation).
struct RandomIvCase {
    const char* option;
    bool unbalanced;
    double idiosyncratic, effect, theta, c, value, cSe, valueSe, ssr, j, firstEffect;
};
const RandomIvCase kCases[] = {
    {"RANCALC=SA", false, 27255.055865386887, 4726.8492163047877, 0.52694233316147787, -273.13438951632094,
     0.38744565243519702, 51.720528571437576, 0.042021492604692096, 7010628.0214747749, 0.24138419239170217,
     -619.40132769236766},
    {"RANCALC=WH", false, 7456.0165179118112, 21686.989432367904, 0.87000167892161251, -477.32414729120984,
     0.57621640730453061, 62.375142196044607, 0.03794542166971189, 5915478.0589657007, 1.3502140564662783,
     -1388.0281499581645},
    {"RANCALC=WK", false, 27255.055865386887, 371344.94881588221, 0.93953217369275654, -495.97012148504012,
     0.59345436606504975, 209.76890786990441, 0.075854273830883695, 5418210.4986368958, 2.0798897746710394,
     -1462.5817680947794},
    {"RANCALC=SA", true, 24729.332345001632, 4640.0992609351752, 0.52204171037774327, -262.30308834605057,
     0.37851068316574277, 49.359737743818556, 0.039480901395824171, 5971659.2721264753, 0.55854697234072348,
     -600.65026794380435},
    {"RANCALC=WH", true, 7522.5926773709652, 21248.961793482085, 0.86111693392507127, -461.93108557443958,
     0.56136433519938622, 61.440737465365451, 0.036865487600324084, 4967660.0920871012, 0.14537009595322301,
     -1353.4585174047254},
    {"RANCALC=WK", true, 24729.332345001632, 354709.18111242953, 0.93788531274935083, -486.68638107659808,
     0.58404056495697576, 203.66124909501215, 0.070415387787042358, 4516000.8306052759, 0.35402055531085797,
     -1449.0712966734936},
};

TEST(PanelRandomIvTest, ComponentsAndCoefficientsEqualTheFormulasInR) {
    for (const RandomIvCase& c : kCases) {
        RandomIvRun run(c.option, c.unbalanced);
        const std::string label = std::string(c.option) + (c.unbalanced ? " unbalanced" : "");
        ASSERT_TRUE(run.Run()) << label << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.weights.components[2] / c.idiosyncratic, 1.0, 1e-10) << label;
        EXPECT_NEAR(run.weights.components[0] / c.effect, 1.0, 1e-10) << label;
        const double theta = c.unbalanced ? run.weights.crossThetas[0] : run.weights.theta[0];
        EXPECT_NEAR(theta, c.theta, 1e-10) << label;
        EXPECT_NEAR(run.results.coefficients[0] / c.c, 1.0, 1e-10) << label;
        EXPECT_NEAR(run.results.coefficients[1] / c.value, 1.0, 1e-10) << label;
        // The covariance is the idiosyncratic variance times the inverse
        // of the quasi-demeaned instrumental moments.
        EXPECT_NEAR(std::sqrt(run.results.covariance(0, 0)) / c.cSe, 1.0, 1e-9) << label;
        EXPECT_NEAR(std::sqrt(run.results.covariance(1, 1)) / c.valueSe, 1.0, 1e-9) << label;
        EXPECT_NEAR(run.results.statistics[PanelFitResults::kSumSquaredResiduals] / c.ssr, 1.0, 1e-10) << label;
        EXPECT_NEAR(run.results.statistics[PanelFitResults::kInstrumentStatistic] / c.j, 1.0, 1e-8) << label;
        ASSERT_EQ(run.results.effects.length, 10) << label;
        EXPECT_NEAR(run.results.effects[0] / c.firstEffect, 1.0, 1e-9) << label;
        EXPECT_EQ(run.results.instrumentRank, 3) << label;
    }
}

// Two-way random effects, from explicit traces tr(M' P M S) over the group
// means of the firm and year between fits (tests/estimation/panel/panel_random_iv_twoway.R:
// Rscript -e "M <- 'SA'; source('panel_random_iv_twoway.R')" and M <- 'WK',
// 'WH');
// the same script with Z = X reproduces plm's two-way components
// (random.dfcor = 3) of the ordinary fit.
struct TwoWayIvCase {
    const char* option;
    double idiosyncratic, cross, period, theta1, theta2, theta3, c, value;
};
const TwoWayIvCase kTwoWayCases[] = {
    {"RANCALC=SA", 20521.317071430949, 5063.536156002584, 753.64927260813602, 0.58951890277879793,
     0.14478416831264918, 0.13264446596243795, -307.0269366845252, 0.41877886808276976},
    {"RANCALC=WK", 20521.317071430949, 339397.36741998926, 4702.8053253298058, 0.94509929849276708,
     0.44882188803967626, 0.44863325719906921, -517.72704193838831, 0.61356835386916475},
    {"RANCALC=WH", 6621.2688489618131, 21700.91684813915, 838.54608596351454, 0.87741739505534844,
     0.33575609062489353, 0.33460609247536954, -503.83259462694343, 0.60072311943598},
};

TEST(PanelRandomIvTest, TwoWayComponentsEqualTheExplicitTraces) {
    for (const TwoWayIvCase& c : kTwoWayCases) {
        RandomIvRun run(c.option, false, 6, kWeightTwoWayRandom);
        ASSERT_TRUE(run.Run()) << c.option << ": " << GetErrorMessage().c_str();
        EXPECT_NEAR(run.weights.components[2] / c.idiosyncratic, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.components[0] / c.cross, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.components[1] / c.period, 1.0, 1e-9) << c.option;
        EXPECT_NEAR(run.weights.theta[0], c.theta1, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.theta[1], c.theta2, 1e-10) << c.option;
        EXPECT_NEAR(run.weights.theta[2], c.theta3, 1e-10) << c.option;
        EXPECT_NEAR(run.results.coefficients[0] / c.c, 1.0, 1e-10) << c.option;
        EXPECT_NEAR(run.results.coefficients[1] / c.value, 1.0, 1e-10) << c.option;
        EXPECT_EQ(run.results.effects.length, 30) << c.option;
    }
}

TEST(PanelRandomIvTest, MixedEffectsCentreTheBetweenFit) {
    // Cross-section fixed, period random (case 8): the period between fit
    // on centred means, its rows less 1 and N (panel_random_iv_mixed.R).
    RandomIvRun run("RANCALC=SA", false, 8, kWeightPeriodRandom);
    ASSERT_TRUE(run.Run()) << GetErrorMessage().c_str();
    EXPECT_NEAR(run.weights.components[2] / 20521.317071430949, 1.0, 1e-10);
    EXPECT_NEAR(run.weights.components[1] / 753.64927260842023, 1.0, 1e-9);
    EXPECT_NEAR(run.weights.theta[1], 0.14478416831269258, 1e-10);
    EXPECT_NEAR(run.results.coefficients[1] / 0.60889567881098405, 1.0, 1e-10);
    // Ten fixed firm effects, then twenty random year effects.
    EXPECT_EQ(run.results.effects.length, 30);
}

TEST(PanelRandomIvTest, BetweenInstrumentalRegressionNeedsMoreGroupsThanCoefficients) {
    // Two firms for two coefficients: the between fit has no degrees left.
    std::vector<int> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(i);
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    ClearError();
    std::unique_ptr<PanelSampleStructure> two(
        PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
    PanelEstData data;
    data.CreateDataMatrices(grunfeld::kInv, {Ones().data(), grunfeld::kValue}, two.get());
    data.CreateInstrumentMatrix({Ones().data(), grunfeld::kCapital, CapitalSquared().data()}, two.get());
    data.SetDifferenceMode(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*two, 2, kWeightCrossRandom, 0, EquationOptions());
    RandomEffectsComponents weights;
    PackedSymMatrix w;
    PanelFitResults results;
    EXPECT_FALSE(EstimateLinearPanel(data, settings, IterationSettings(), weights, w, results, nullptr, nullptr));
    EXPECT_EQ(ErrorCode(), kErrorTooFewGroupsForRandomEffects);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("for between estimator"), std::string::npos);
    ClearError();
}

}  // namespace
