// The iterative panel estimator on a specification nonlinear in one
// coefficient but a reparametrisation of a linear one (inv = C + exp(b)
// value + d capital on Grunfeld's panel): its estimates, standard errors
// and effects must be those of the linear within fits, b the log of the
// value slope; and the convergence notes of the weight iteration modes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_nonlinear.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "grunfeld_fixture.h"

namespace {

// r(b) = inv - b0 - exp(b1) value - b2 capital.
class ExponentialSlope : public PanelIterativeSpec {
public:
    int CoefficientCount() const override { return 3; }
    bool FillResiduals(const std::vector<double>& b, std::vector<double>& residuals) override {
        for (int t = 0; t < grunfeld::kRows; ++t)
            residuals[static_cast<size_t>(t)] =
                grunfeld::kInv[t] - b[0] - std::exp(b[1]) * grunfeld::kValue[t] - b[2] * grunfeld::kCapital[t];
        return true;
    }
    bool FillDerivatives(const std::vector<double>& b, const std::vector<double>&,
                         std::vector<std::vector<double>>& columns) override {
        for (int t = 0; t < grunfeld::kRows; ++t) {
            columns[0][static_cast<size_t>(t)] = 1.0;
            columns[1][static_cast<size_t>(t)] = std::exp(b[1]) * grunfeld::kValue[t];
            columns[2][static_cast<size_t>(t)] = grunfeld::kCapital[t];
        }
        return true;
    }
};

// The linear fits, from R (plm 2.6) as the linear estimator's program
// checks them: cross-section fixed effects lm(inv ~ value + capital +
// factor(firm), Grunfeld) with the mean of the firm intercepts
// (within_intercept of plm's within fit); period fixed effects
// plm(inv ~ value + capital, p, model = "within", effect = "time") with
// within_intercept(pe), coef(pe), sqrt(diag(vcov(pe))); two-way the same
// with effect = "twoways".
struct Case {
    const char* name;
    int effectsCase;
    double c, cSe, value, valueSe, capital, capitalSe;
} const kCases[] = {
    {"cross-section", 1, -58.7439393969251, 12.4536917974284, 0.110123804120719, 0.0118566942140438,
     0.310065341300139, 0.0173545027755526},
    {"period", 3, -41.0224978680641, 10.44985279183, 0.116797792110671, 0.00633130242813142, 0.219706578450729,
     0.0322961073169041},
    {"two-way", 5, -80.1637952455436, 14.8440220759051, 0.117715855082606, 0.0137512830036482, 0.357916273073428,
     0.0227190108825725},
};

TEST(PanelNonlinearTest, ReparametrisedLinearFitMatchesTheWithinFit) {
    const std::vector<double> inv(grunfeld::kInv, grunfeld::kInv + grunfeld::kRows);
    for (const Case& c : kCases) {
        ClearError();
        std::unique_ptr<PanelSampleStructure> structure(grunfeld::Structure(false));
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*structure, c.effectsCase, 0, 0, EquationOptions());
        IterationSettings iteration;
        iteration.tolerance = 1e-12;
        ExponentialSlope spec;
        std::vector<double> b = {0.0, std::log(0.05), 0.0};
        RandomEffectsComponents weights;
        PanelFitResults results;
        std::vector<double> residuals;
        ASSERT_TRUE(EstimateIterativePanel(spec, *structure, inv, settings, iteration, b, weights, results, nullptr,
                                           residuals))
            << c.name << " " << ErrorCode();
        // The delta method is exact for the Gauss-Newton covariance of a
        // reparametrisation: se(log s) = se(s) / s.
        const double expected[3] = {c.c, std::log(c.value), c.capital};
        const double errors[3] = {c.cSe, c.valueSe / c.value, c.capitalSe};
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(results.coefficients[j], expected[j], 1e-7 * std::fabs(expected[j])) << c.name << " " << j;
            EXPECT_NEAR(std::sqrt(results.covariance(j, j)), errors[j], 1e-7 * errors[j]) << c.name << " " << j;
        }
        EXPECT_NEAR(b[1], std::log(c.value), 1e-7) << c.name;
        // The residuals sum to zero within every group of the effects.
        double sum = 0.0;
        for (int t = 0; t < grunfeld::kRows; ++t) sum += residuals[static_cast<size_t>(t)];
        EXPECT_NEAR(sum, 0.0, 1e-6) << c.name;
        EXPECT_NE(results.message.find("Convergence achieved after "), std::string::npos) << results.message;
    }
}

TEST(PanelNonlinearTest, ConvergenceNotes) {
    struct Note {
        int weightType, mode;
        bool converged;
        int coefficient, weight;
        const char* text;
    } const kNotes[] = {
        {0, 2, true, 5, 0, "Convergence achieved after 5 iterations"},
        {0, 2, false, 1, 0, "Convergence not achieved after 1 iteration"},
        {kWeightCrossDiagonal, 2, true, 12, 3, "Convergence achieved after 12 total coef iterations and 3 weight iterations"},
        {kWeightCrossDiagonal, 3, true, 4, 1, "First-stage convergence achieved after 4 coef iterations"},
        {kWeightCrossDiagonal, 1, true, 9, 9, "Convergence achieved after 9 iterations"},
        {kWeightCrossDiagonal, 0, true, 7, 1, "Convergence achieved after 7 total coef iterations"},
    };
    std::unique_ptr<PanelSampleStructure> structure(grunfeld::Structure(false));
    for (const Note& n : kNotes) {
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*structure, 1, n.weightType, 0, EquationOptions());
        settings.iterationMode = n.mode;
        EXPECT_EQ(PanelIterativeConvergenceMessage(settings, n.converged, n.coefficient, n.weight), n.text)
            << n.weightType << " " << n.mode;
    }
}

}  // namespace
