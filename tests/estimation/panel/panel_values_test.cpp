// The robust middle matrices, the values by observation and the
// instrumental solve of the panel kernel on Grunfeld's within fit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_transform_spec.h"
#include "grunfeld_fixture.h"
#include "matrix/dense/factorisations.h"

namespace {

void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// The within fit of inv on value and capital with firm effects, and its
// residuals by observation.
class WithinFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        structure.reset(grunfeld::Structure(false));
        data.CreateDataMatrices(grunfeld::kInv, {grunfeld::kValue, grunfeld::kCapital}, structure.get());
        data.SetDifferenceMode(0);
        settings.InitFromPanelOptions(*structure, 1, 0, 0, EquationOptions());
        data.ComputeEffectsMeans(settings);
        xSpec.SetupFixedEffects(settings, data.regressors->means, false);
        ySpec.SetupFixedEffects(settings, data.dependent->means, false);
        ASSERT_EQ(data.SolveLeastSquares(b, inverse, &ySpec, &xSpec), 2);
        // e = y - b'x - (mean y_i - b'mean x_i), already within each firm.
        residuals.resize(grunfeld::kRows);
        for (int obs = 0; obs < grunfeld::kRows; ++obs) {
            const int firm = obs / grunfeld::kYears;
            const double effect = data.dependent->means.crossSection(0, firm) -
                                  b[0] * data.regressors->means.crossSection(0, firm) -
                                  b[1] * data.regressors->means.crossSection(1, firm);
            residuals[static_cast<size_t>(obs)] =
                grunfeld::kInv[obs] - b[0] * grunfeld::kValue[obs] - b[1] * grunfeld::kCapital[obs] - effect;
        }
    }
    void TearDown() override { ClearError(); }

    std::unique_ptr<PanelSampleStructure> structure;
    PanelEstData data;
    TsCxEstimatorSettings settings;
    PanelTransformSpec xSpec, ySpec;
    RealVector b;
    PackedSymMatrix inverse;
    std::vector<double> residuals;
};

TEST_F(WithinFitTest, RobustMiddleMatricesEqualR) {
    PanelEstVector e(residuals.data(), structure.get());
    e.Prepare(0);
    struct Case {
        const char* name;
        int kind;  // 0 heteroskedastic, else the cluster dimension d
        double m00, m10, m11;
    };
    // R 4.2: f <- lm(inv ~ value + capital + factor(firm), data = Grunfeld); e <- resid(f);
    // X <- cbind(value - ave(value, firm), capital - ave(capital, firm));
    // crossprod(X * e); crossprod(rowsum(X * e, firm)); crossprod(rowsum(X * e, year))
    const Case kCases[] = {
        {"heteroskedastic", 0, 260541988335.96271, 170752392286.09146, 217748430279.24445},
        {"clustered by firm", 2, 311286713483.96143, 305199106290.70123, 348324801265.35083},
        {"clustered by year", 1, 130050448393.72594, 48621540204.145271, 96336159727.84317},
    };
    for (const Case& c : kCases) {
        PackedSymMatrix middle;
        if (c.kind == 0) data.regressors->HeteroskedasticCrossProduct(middle, e, &xSpec, nullptr, true);
        else data.regressors->ClusterCrossProduct(middle, c.kind, e, &xSpec, nullptr);
        ASSERT_FALSE(ErrorPending()) << c.name;
        ExpectRelative(middle(0, 0), c.m00, 1e-9, c.name);
        ExpectRelative(middle(1, 0), c.m10, 1e-9, c.name);
        ExpectRelative(middle(1, 1), c.m11, 1e-9, c.name);
    }
    // With variances in place of residuals each row is scaled by sqrt|e|.
    std::vector<double> variances(residuals.size());
    for (size_t i = 0; i < residuals.size(); ++i) variances[i] = -residuals[i] * residuals[i];
    PanelEstVector v(variances.data(), structure.get());
    v.Prepare(0);
    PackedSymMatrix middle;
    data.regressors->HeteroskedasticCrossProduct(middle, v, &xSpec, nullptr, false);
    ExpectRelative(middle(1, 0), 170752392286.09146, 1e-9, "variances");
}

TEST_F(WithinFitTest, TransformedValuesByObservation) {
    double mean = 1.0, squares = 0.0;
    RandomEffectsComponents none;
    data.dependent->TransformedMeanAndSquares(settings, none, true, false, true, &mean, &squares);
    ASSERT_FALSE(ErrorPending());
    // R: w <- inv - ave(inv, firm); sum(w^2); mean(w)
    ExpectRelative(squares, 2244352.2743350002, 1e-12, "within squares");
    EXPECT_NEAR(mean, 0.0, 1e-12);

    // Fitted values b'x + effect_i, as B X_i' plus the effects by observation.
    std::vector<double> effects(grunfeld::kRows);
    for (int obs = 0; obs < grunfeld::kRows; ++obs)
        effects[static_cast<size_t>(obs)] = grunfeld::kInv[obs] - residuals[static_cast<size_t>(obs)] -
                                            b[0] * grunfeld::kValue[obs] - b[1] * grunfeld::kCapital[obs];
    PanelEstVector offset(effects.data(), structure.get());
    offset.Prepare(0);
    RealMatrix coefficients, fitted;
    coefficients.Allocate(1, 2);
    coefficients(0, 0) = b[0], coefficients(0, 1) = b[1];
    fitted.Allocate(1, grunfeld::kRows);
    data.regressors->AddProductByObservation(coefficients, offset, fitted, nullptr, nullptr);
    // R: fitted(f)[c(1, 45, 200)]
    ExpectRelative(fitted(0, 0), 269.58759648576051, 1e-11, "fitted 1");
    ExpectRelative(fitted(0, 44), 66.406763756251536, 1e-11, "fitted 45");
    ExpectRelative(fitted(0, 199), 4.2757882989469156, 1e-11, "fitted 200");

    // The swept regressors written back by observation are the demeaned ones.
    RealMatrix written;
    written.Allocate(2, grunfeld::kRows);
    data.regressors->WriteTransformed(written, &xSpec);
    const int obs = 45;
    EXPECT_NEAR(written(0, obs), grunfeld::kValue[obs] - data.regressors->means.crossSection(0, obs / 20), 1e-9);
}

TEST_F(WithinFitTest, InstrumentsThatAreTheRegressorsGiveLeastSquares) {
    data.CreateInstrumentMatrix({grunfeld::kValue, grunfeld::kCapital}, structure.get());
    data.instruments->Prepare(0);
    data.instruments->ComputeEffectsMeans(settings, data.instruments->means);
    PanelTransformSpec zSpec;
    zSpec.SetupFixedEffects(settings, data.instruments->means, false);
    PackedSymMatrix zz, w;
    data.instruments->CrossProduct(zz, &zSpec);
    w = PackedSymInverse(zz, 1e-15);
    RealVector iv;
    PackedSymMatrix ivInverse;
    RealMatrix zx;
    ASSERT_EQ(data.SolveInstrumental(iv, ivInverse, zx, w, &ySpec, &xSpec, &zSpec), 2);
    // R: coef(lm(inv ~ value + capital + factor(firm), data = Grunfeld))[2:3]
    EXPECT_NEAR(iv[0], 0.11012380412071848, 1e-12);
    EXPECT_NEAR(iv[1], 0.3100653413001393, 1e-12);
    EXPECT_EQ(zx.rows, 2);
}

}  // namespace
