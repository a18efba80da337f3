// The swept moments of Grunfeld's panel (investment on firm value and
// capital): within, between-period and two-way sweeps, differences and
// orthogonal deviations, quasi-demeaning, GLS weights and SUR weighting,
// each against a peer's cross products.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_transform_spec.h"
#include "grunfeld_fixture.h"

namespace {

// X'X (lower triangle by rows: (0,0), (1,0), (1,1)) and X'y.
struct Moments {
    double xx00, xx10, xx11, xy0, xy1;
};

void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

void ExpectMoments(const PackedSymMatrix& xx, const RealMatrix& xy, const Moments& m, double tolerance,
                   const std::string& name) {
    ASSERT_EQ(xx.order, 2) << name;
    ExpectRelative(xx(0, 0), m.xx00, tolerance, name + " X'X(1,1)");
    ExpectRelative(xx(1, 0), m.xx10, tolerance, name + " X'X(2,1)");
    ExpectRelative(xx(1, 1), m.xx11, tolerance, name + " X'X(2,2)");
    ExpectRelative(xy(0, 0), m.xy0, tolerance, name + " X'y(1)");
    ExpectRelative(xy(1, 0), m.xy1, tolerance, name + " X'y(2)");
}

// One estimation's data over Grunfeld: y = inv, X = (value, capital).
class GrunfeldData {
public:
    GrunfeldData(bool unbalanced, int transformation = 0, int differenceKind = 0)
        : structure(grunfeld::Structure(unbalanced)) {
        data.CreateDataMatrices(grunfeld::kInv, {grunfeld::kValue, grunfeld::kCapital}, structure.get());
        if (differenceKind) {
            data.dependent->SetDifferenceKind(0, differenceKind);
            data.regressors->SetDifferenceKind(0, differenceKind);
            data.regressors->SetDifferenceKind(1, differenceKind);
        }
        data.SetDifferenceMode(transformation);
    }
    void Settle(int effectsCase, int weightType) {
        settings.InitFromPanelOptions(*structure, effectsCase, weightType, 0, EquationOptions());
        data.ComputeEffectsMeans(settings);
    }
    void Moments(PanelTransformSpec& xSpec, PanelTransformSpec& ySpec) {
        data.regressors->CrossProduct(xx, &xSpec);
        data.regressors->CrossProductWith(*data.dependent, xy, &xSpec, &ySpec);
    }

    std::unique_ptr<PanelSampleStructure> structure;
    PanelEstData data;
    TsCxEstimatorSettings settings;
    PackedSymMatrix xx;
    RealMatrix xy;
};

class PanelMomentsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(PanelMomentsTest, FixedEffectsSweepsEqualThePeers) {
    struct Case {
        const char* name;
        bool unbalanced;
        int effectsCase;
        Moments expected;
        double tolerance;
    };
    const Case kCases[] = {
        // /usr/bin/python3 with pandas 1.5: m = x - x.groupby(d.firm).transform("mean"), then
        // X = m[["value","capital"]]; X.T @ X, X.T @ m.inv
        {"cross-section", false, 1,
         {23077814.919380017, 5935982.56347, 10772030.505655, 4381959.22921, 3993726.2963150004}, 1e-12},
        // m = x - x.groupby(d.year).transform("mean")
        {"period", false, 3,
         {336182266.3795801, 35238057.74795998, 12919941.869590005, 47007379.55894999, 6954323.56518}, 1e-12},
        // m = x - x.groupby(d.firm).transform("mean") - x.groupby(d.year).transform("mean") + x.mean()
        {"two-way", false, 5,
         {15421796.070201997, 2682299.1632029996, 5649923.360969495, 2775428.4310750007, 2337948.6520925015}, 1e-12},
        // R 4.2: set.seed(1); d <- Grunfeld[-sample(200,15),];
        // X <- cbind(resid(lm(value ~ factor(firm) + factor(year), data=d)), resid(lm(capital ~ ...)));
        // crossprod(X); crossprod(X, resid(lm(inv ~ factor(firm) + factor(year), data=d)))
        // (plm's twoways model.matrix agrees with X to 4.6e-12)
        {"two-way unbalanced", true, 5,
         {13911102.185471108, 3034932.8608598779, 5406405.9371908884, 2670693.0545643717, 2307333.5772745037}, 1e-10},
    };
    for (const Case& c : kCases) {
        GrunfeldData g(c.unbalanced);
        g.Settle(c.effectsCase, 0);
        PanelTransformSpec xSpec, ySpec;
        xSpec.SetupFixedEffects(g.settings, g.data.regressors->means, false);
        ySpec.SetupFixedEffects(g.settings, g.data.dependent->means, false);
        g.Moments(xSpec, ySpec);
        ASSERT_FALSE(ErrorPending()) << c.name << " " << ErrorCode();
        EXPECT_EQ(g.settings.IsUnbalancedTwoWay(), c.unbalanced && c.effectsCase == 5) << c.name;
        ExpectMoments(g.xx, g.xy, c.expected, c.tolerance, c.name);
    }
}

TEST_F(PanelMomentsTest, DifferencesAndOrthogonalDeviationsEqualThePeers) {
    struct Case {
        const char* name;
        int transformation;
        Moments expected;
    };
    const Case kCases[] = {
        // /usr/bin/python3: fd = d.groupby("firm")[cols].diff().dropna() on the unbalanced copy
        {"first differences", 1, {25997639.111900005, -453915.6837, 876890.4039, 2129043.2265999997, 195962.61050000013}},
        // for firm, b in d.groupby("firm"): a = b[cols].to_numpy(); m = len(a); rows of
        // [sqrt(l/(l+1)) * (a[k] - a[k+1:].mean(0)) for k in range(m-1)], l = m-1-k; stacked, X.T @ X, X.T @ y
        {"orthogonal deviations", 2,
         {20510396.19419036, 6380470.916299207, 10330694.220809495, 4183541.2951177475, 3906219.5568267643}},
    };
    for (const Case& c : kCases) {
        GrunfeldData g(true, c.transformation, c.transformation);
        PanelTransformSpec none;
        g.Moments(none, none);
        ASSERT_FALSE(ErrorPending()) << c.name;
        EXPECT_EQ(g.data.regressors->DropFirst(), 1);
        ExpectMoments(g.xx, g.xy, c.expected, 1e-12, c.name);
    }
}

TEST_F(PanelMomentsTest, QuasiDemeaningEqualsR) {
    GrunfeldData g(false);
    g.Settle(2, kWeightCrossRandom);
    RandomEffectsComponents components;
    components.theta[0] = 0.861224;
    PanelTransformSpec xSpec, ySpec;
    xSpec.SetupRandomEffectsAndWeights(g.settings, g.data.regressors->means, components, false);
    ySpec.SetupRandomEffectsAndWeights(g.settings, g.data.dependent->means, components, false);
    g.Moments(xSpec, ySpec);
    ASSERT_FALSE(ErrorPending());
    // R: q <- function(x) x - 0.861224*ave(x, Grunfeld$firm); crossprod(cbind(q(value), q(capital)));
    // crossprod(cbind(q(value), q(capital)), q(inv))
    ExpectMoments(g.xx, g.xy,
                  {33761954.725651287, 7712956.6208589263, 11205489.981648073, 5841928.8240452884, 4237807.6396922683},
                  1e-12, "quasi-demeaned");
}

// A 10 x 10 cross-section covariance: 0.5^|i-j| sqrt((i+1)(j+1)).
PackedSymMatrix FirmCovariance() {
    PackedSymMatrix s;
    s.Allocate(grunfeld::kFirms);
    for (int j = 0; j < grunfeld::kFirms; ++j)
        for (int i = j; i < grunfeld::kFirms; ++i) *s.At(i, j) = std::pow(0.5, i - j) * std::sqrt((i + 1.0) * (j + 1.0));
    return s;
}

TEST_F(PanelMomentsTest, SurAndGlsWeightsEqualNumpy) {
    // /usr/bin/python3 sur.py: per year, p = present firms, Si = inv(S[ix_(p, p)]);
    // sum X_t' Si X_t and X_t' Si y_t
    struct Case {
        const char* name;
        bool unbalanced;
        int weightType;
        Moments expected;
    };
    const Case kCases[] = {
        {"SUR balanced", false, kWeightCrossSur,
         {419740298.39483434, 65209408.928067654, 20109730.890476085, 56393977.793102846, 11401943.277136602}},
        {"SUR unbalanced", true, kWeightCrossSur,
         {390048887.67735237, 61340434.0150803, 18995223.615286294, 53576110.88081484, 10946121.770964809}},
        // w = 1/d.firm; (X * w).T @ (X * w), (X * w).T @ (y * w) on the unbalanced copy
        {"cross-section weights", true, kWeightCrossDiagonal,
         {387625909.70149046, 61588888.23271134, 16389266.687896702, 56833550.18253989, 11446952.169876276}},
    };
    for (const Case& c : kCases) {
        GrunfeldData g(c.unbalanced);
        g.Settle(0, c.weightType);
        RandomEffectsComponents components;
        components.surCovariance = FirmCovariance();
        components.weights.Allocate(grunfeld::kFirms);
        for (int i = 0; i < grunfeld::kFirms; ++i) components.weights[i] = 1.0 / (i + 1);
        PanelTransformSpec xSpec, ySpec;
        xSpec.SetupRandomEffectsAndWeights(g.settings, g.data.regressors->means, components, false);
        ySpec.SetupRandomEffectsAndWeights(g.settings, g.data.dependent->means, components, false);
        EXPECT_EQ(xSpec.SpecDimension(1), c.weightType == kWeightCrossSur ? 2 : 1) << c.name;
        g.Moments(xSpec, ySpec);
        ASSERT_FALSE(ErrorPending()) << c.name << " " << ErrorCode();
        ExpectMoments(g.xx, g.xy, c.expected, 1e-11, c.name);
    }
}

TEST_F(PanelMomentsTest, SurStepOnAPeriodWithMissingCrossSections) {
    // 1941 in the unbalanced copy holds firms 2 to 8 only: the factor of
    // their own covariance block acts on their own rows.
    GrunfeldData g(true);
    g.Settle(0, kWeightCrossSur);
    RandomEffectsComponents components;
    components.surCovariance = FirmCovariance();
    PanelTransformSpec spec;
    spec.SetupRandomEffectsAndWeights(g.settings, g.data.regressors->means, components, false);
    RealMatrix block;
    block.Allocate(grunfeld::kFirms, 2);
    const int period1941 = 1941 - 1935;
    const int* firms = nullptr;
    ASSERT_EQ(g.structure->GetPeriodObs(period1941, nullptr, &firms, nullptr), 7);
    EXPECT_EQ(firms[0], 1);
    EXPECT_EQ(firms[6], 7);
    EXPECT_EQ(g.data.regressors->FillBlock(2, period1941, block, &spec, true), grunfeld::kFirms);
    ASSERT_FALSE(ErrorPending());
    // The absent firms' rows stay zero.
    for (int row : {0, 8, 9}) EXPECT_EQ(block(row, 0), 0.0) << row;
    double xx00 = 0, xx10 = 0, xx11 = 0;
    for (int r = 0; r < grunfeld::kFirms; ++r) {
        xx00 += block(r, 0) * block(r, 0);
        xx10 += block(r, 1) * block(r, 0);
        xx11 += block(r, 1) * block(r, 1);
    }
    // sur.py: X = d[d.year == 1941][["value","capital"]]; X.T @ inv(S[ix_(p, p)]) @ X
    ExpectRelative(xx00, 3005285.6876828726, 1e-12, "1941 (1,1)");
    ExpectRelative(xx10, 299955.686538652, 1e-12, "1941 (2,1)");
    ExpectRelative(xx11, 80097.79609333887, 1e-12, "1941 (2,2)");
}

}  // namespace
