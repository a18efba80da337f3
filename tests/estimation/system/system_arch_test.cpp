// Multivariate ARCH through the system's handler: the scores of the
// optimiser, analytic (the workspaces, with the mean shifts through the
// backcast presample) against central differences of the likelihood, the
// unusable value of t errors with nu <= 2, and the option S that keeps the
// coefficients as the starting values.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "output/table/table.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "estimation/var/var_fixture.h"
#include "matrix/objects/matrix_objects.h"

namespace {

class SystemArchTest : public VarTest {
protected:
    static std::unique_ptr<System> Made(std::initializer_list<const char*> lines, const char* spec,
                                        std::initializer_list<const char*> options = {}) {
        auto system = std::make_unique<System>(1, nullptr);
        for (const char* line : lines) system->AppendLineChars(line);
        system->methodCode = kSystemARCH;
        system->archSpecText = spec;
        int at = 0;
        for (const char* option : options) system->options[at++] = option;
        return system;
    }
    static void SetCoefficients(const std::vector<double>& values) {
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        ASSERT_NE(c, nullptr);
        for (size_t i = 0; i < values.size(); ++i) c->Data()[i] = values[i];
    }
};

struct ScoreCase {
    std::vector<const char*> lines;
    const char* spec;
    std::vector<const char*> options;
    std::vector<double> coefficients;
};

TEST_F(SystemArchTest, AnalyticScoresEqualNumericOnes) {
    const ScoreCase cases[] = {
        // One mean coefficient per equation: the mean rows are analytic too,
        // with the presample level of the backcast (weights 0.7 and 1).
        {{"y1 = c(1)", "y2 = c(2)"}, "@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", {},
         {0.2, 0.3, 0.5, 0.1, 0.4, 0.1, 0.02, 0.1, 0.7, 0.3, 0.7}},
        {{"y1 = c(1)", "y2 = c(2)"}, "@CCC C ARCH(1) GARCH(1)", {"BACKCAST=1"}, {0.2, 0.3, 0.5, 0.1, 0.7, 0.4, 0.1, 0.7, 0.2}},
        {{"y1 = c(1)", "y2 = c(2)", "y3 = c(3)"}, "@DIAGBEKK C(FULLRANK) ARCH(1,DIAG) GARCH(1,DIAG) TDIST", {},
         {0.2, 0.3, 0.1, 1.0, 0.1, 0.1, 0.8, 0.1, 2.0, 0.3, 0.3, 0.3, 0.9, 0.9, 0.9, 8.0}},
        // One equation takes its own step through the workspace (its ARCH
        // term at lag 2 only).
        {{"y1 = c(1)"}, "@DIAGVECH C(INDEF) ARCH(2,INDEF) GARCH(1,INDEF) TDIST", {}, {0.2, 0.3, 0.1, 0.7, 8.0}},
        // A regressor in the mean: numeric mean rows, analytic variance rows.
        {{"y1 = c(1) + c(2)*y3(-1)", "y2 = c(3)"}, "@CCC C(VT) ARCH(1) GARCH(1)", {}, {0.2, 0.05, 0.3, 0.1, 0.7, 0.1, 0.7, 0.2}},
    };
    for (const ScoreCase& c : cases) {
        ClearError();
        auto system = Made({}, c.spec);
        for (const char* line : c.lines) system->AppendLineChars(line);
        int at = 0;
        for (const char* option : c.options) system->options[at++] = option;
        SysHandler handler(*system, true, false);
        ASSERT_TRUE(handler.PrepareForViews(false)) << c.spec << " " << ErrorCode();
        SetCoefficients(c.coefficients);
        std::vector<double> analytic, numeric;
        ASSERT_TRUE(handler.ArchScores(false, analytic)) << ErrorCode();
        ASSERT_TRUE(handler.ArchScores(true, numeric)) << ErrorCode();
        ASSERT_EQ(analytic.size(), numeric.size());
        const size_t t = handler.EstimationRows().size();
        for (size_t k = 0; k < c.coefficients.size(); ++k) {
            double a = 0, n = 0;
            for (size_t p = 0; p < t; ++p) {
                a += analytic[k * t + p];
                n += numeric[k * t + p];
                EXPECT_NEAR(analytic[k * t + p], numeric[k * t + p], 1e-6 * std::max(1.0, std::fabs(numeric[k * t + p])))
                    << c.spec << " coefficient " << k << " position " << p;
            }
            EXPECT_NEAR(a, n, 1e-6 * std::max(1.0, std::fabs(n))) << c.spec << " coefficient " << k;
        }
    }
}

TEST_F(SystemArchTest, StudentTWithAtMostTwoDegreesIsUnusableNotAnError) {
    auto system = Made({"y1 = c(1)", "y2 = c(2)"}, "@CCC C ARCH(1) GARCH(1) TDIST");
    SysHandler handler(*system, true, false);
    ASSERT_TRUE(handler.PrepareForViews(false));
    SetCoefficients({0.2, 0.3, 0.5, 0.1, 0.7, 0.4, 0.1, 0.7, 0.2, 2.0});
    std::vector<double> contributions;
    EXPECT_TRUE(handler.ArchContributions(contributions));
    EXPECT_FALSE(ErrorPending());
}

TEST_F(SystemArchTest, OptionSStartsFromTheCurrentValues) {
    // With S and no iterations allowed beyond the first, the estimates stay
    // near the values given; without S the least-squares start replaces them.
    const std::vector<double> start = {0.2, 0.3, 0.5, 0.1, 0.7, 0.4, 0.1, 0.7, 0.2};
    for (bool keep : {true, false}) {
        ClearError();
        auto system = Made({"y1 = c(1)", "y2 = c(2)"}, "");
        system->archSpecText.clear();
        {
            SysHandler handler(*system, true, false);
            system->archSpecText = "@CCC C ARCH(1) GARCH(1)";
            ASSERT_TRUE(handler.PrepareForViews(false));
        }
        SetCoefficients(start);
        OptionList options;
        options.items[0] = keep ? "S" : "M=1";
        if (keep) options.items[1] = "M=1";
        const std::string text = "@CCC C ARCH(1) GARCH(1)";
        ASSERT_TRUE(system->EstimateByProc(kSystemARCH, &options, &text)) << ErrorCode();
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        // The sample mean of Y1 is far from 0.2: only S keeps C(1) near it.
        double mean = 0;
        for (int t = 0; t < kMacroRows; ++t) mean += kMacroData[t][0] / kMacroRows;
        if (keep) EXPECT_LT(std::fabs(c->Data()[0] - 0.2), std::fabs(c->Data()[0] - mean));
        else EXPECT_GT(std::fabs(c->Data()[0] - 0.2), std::fabs(c->Data()[0] - mean));
    }
}

// Without S the variance coefficients start at each equation's univariate
// GARCH(1,1) (normal errors, fast numeric derivatives) of its least-squares
// residuals: under an indefinite VECH of one equation those are the model's
// own M, A and B; the constant-correlation model takes the same three for
// each equation and the residual correlation. The gradient view of an
// unestimated system leaves them in C; no residual series of the fits
// stays on the page.
TEST_F(SystemArchTest, UnivariateFitsStartTheVarianceCoefficients) {
    const int t = kMacroRows;
    std::vector<double> mean(2, 0.0);
    for (int r = 0; r < t; ++r)
        for (int i = 0; i < 2; ++i) mean[static_cast<size_t>(i)] += kMacroData[r][i] / t;
    // The univariate fits of the residuals about the means.
    // Under variance targeting the fits are targeted too (no constant).
    std::vector<std::vector<double>> fits, targeted;
    for (int i = 0; i < 2; ++i) {
        const std::string name = "E" + std::to_string(i + 1);
        auto* e = new series(name.c_str(), 1, 1, kSeriesStored);
        for (int r = 0; r < t; ++r) e->SetValue(r, kMacroData[r][i] - mean[static_cast<size_t>(i)]);
        Page()->AddObject(e);
        for (bool target : {false, true}) {
            Equation equation;
            EquationOptions options;
            options.items[0] = target ? "VT" : "DERIV=FN";
            if (target) options.items[1] = "DERIV=FN";
            const std::string sample = "1 " + std::to_string(t);
            equation.SetSpecAndEstimate(kMethodArchNormal, name, &options, nullptr, &sample);
            ASSERT_FALSE(ErrorPending()) << ErrorCode();
            (target ? targeted : fits).push_back(equation.estimates->coefficients);
        }
    }
    ASSERT_EQ(targeted[0].size(), 2u);
    double s11 = 0, s12 = 0, s22 = 0;
    for (int r = 0; r < t; ++r) {
        const double a = kMacroData[r][0] - mean[0], b = kMacroData[r][1] - mean[1];
        s11 += a * a, s12 += a * b, s22 += b * b;
    }
    const double correlation = s12 / std::sqrt(s11 * s22);
    const struct {
        std::vector<const char*> lines;
        const char* spec;
        std::vector<double> expected;
    } cases[] = {
        {{"y1 = c(1)"}, "@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", {mean[0], fits[0][0], fits[0][1], fits[0][2]}},
        {{"y1 = c(1)", "y2 = c(2)"}, "@CCC C ARCH(1) GARCH(1)",
         {mean[0], mean[1], fits[0][0], fits[0][1], fits[0][2], fits[1][0], fits[1][1], fits[1][2], correlation}},
        {{"y1 = c(1)", "y2 = c(2)"}, "@CCC C(VT) ARCH(1) GARCH(1)",
         {mean[0], mean[1], targeted[0][0], targeted[0][1], targeted[1][0], targeted[1][1], correlation}},
    };
    for (const auto& c : cases) {
        ClearError();
        SetCoefficients(std::vector<double>(c.expected.size(), 0.3));
        auto system = Made({}, c.spec);
        for (const char* line : c.lines) system->AppendLineChars(line);
        int counter = 0;
        const std::string fitName = Page()->MakeFreeName("ARCHRESID", &counter).c_str();
        std::unique_ptr<Table> view(system->ShowGradientsOrDerivatives(true));
        ASSERT_NE(view, nullptr) << c.spec << " " << ErrorCode();
        auto* coefficients = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(coefficients->Data()[k], c.expected[k], 1e-10 * std::max(1.0, std::fabs(c.expected[k]))) << c.spec << " " << k;
        EXPECT_EQ(Page()->FindObject(fitName.c_str(), 0, false), nullptr) << fitName;
    }
}

// LOGLIKE draws the contributions over the estimation sample only (a
// sample inside the page), under the label "Likelihood Contribution", and
// the drawn values add up to the stored log likelihood.
TEST_F(SystemArchTest, LikelihoodGraphRunsOverTheEstimationSample) {
    auto system = Made({"y1 = c(1)", "y2 = c(2)"}, "@CCC C ARCH(1) GARCH(1)");
    system->sampleText = "11 150";
    ASSERT_TRUE(system->EstimateWithStoredSettings()) << ErrorCode();
    std::unique_ptr<viewObject> view(system->MakeLikelihoodGraph());
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_GE(graph->LayerCount(), 1);
    GrSeries& drawn = *graph->GetLayer(0)->series.at(0);
    ASSERT_EQ(drawn.observations, 140);
    double sum = 0;
    for (int p = 0; p < drawn.observations; ++p) sum += drawn.GetExactValue(p);
    EXPECT_NEAR(sum, system->results.logLikelihood, 1e-9 * std::fabs(system->results.logLikelihood));
    EXPECT_EQ(graph->GetAttributes()->GetElement(0, 0)->name, "Likelihood Contribution");
}

// A robust step that cannot be made (a coefficient with no effect makes
// the expected Hessian singular) says so among the header's notes, claims
// no robust standard errors, and leaves the optimiser's covariance; the
// same model with every coefficient in use gets the robust covariance.
TEST_F(SystemArchTest, FailedRobustCovarianceSaysSo) {
    const char* model = "@diagvech c(indef) arch(1,indef) garch(1,indef)";
    auto plain = Made({"y1 = c(1)"}, model, {"H", "C=1E-10"});
    ASSERT_TRUE(plain->EstimateWithStoredSettings()) << ErrorCode();
    // The variance text is read through an upper-cased copy.
    EXPECT_EQ(plain->archSpecText, model);
    auto has = [](const System& system, const std::string& note) {
        return std::find(system.results.notes.begin(), system.results.notes.end(), note) != system.results.notes.end();
    };
    EXPECT_TRUE(has(*plain, "Bollerslev-Wooldridge robust standard errors & covariance"));
    EXPECT_FALSE(has(*plain, "Unable to compute robust standard errors"));
    const std::vector<double> v = plain->results.coefValues;
    ASSERT_EQ(v.size(), 4u);
    SetCoefficients({v[0], 0.0, v[1], v[2], v[3]});
    auto dead = Made({"y1 = c(1) + 0*c(2)"}, model, {"H", "S", "C=1E-10"});
    ASSERT_TRUE(dead->EstimateWithStoredSettings()) << ErrorCode();
    EXPECT_FALSE(has(*dead, "Bollerslev-Wooldridge robust standard errors & covariance"));
    EXPECT_TRUE(has(*dead, "Unable to compute robust standard errors"));
    // The optimiser's covariance of a singular curvature is NA throughout.
    ASSERT_EQ(dead->results.coefCovariance.size(), 25u);
    for (double c : dead->results.coefCovariance) EXPECT_TRUE(IsNA(c));
    // The estimates are the plain model's.
    EXPECT_NEAR(dead->results.coefValues[0], v[0], 1e-6);
    EXPECT_NEAR(dead->results.coefValues[4], v[3], 1e-6);
}

// FLEXM with three equations: the off-diagonal elements of M, A and B
// start at those of the same model fitted to each pair of residual series
// (here E1 and E3: element (3, 1)); their diagonals stay the univariate
// ones. With two equations FLEXM changes nothing.
TEST_F(SystemArchTest, FlexmStartsTheCovariancesFromPairFits) {
    const int t = kMacroRows;
    for (int i = 0; i < 3; ++i) {
        double mean = 0;
        for (int r = 0; r < t; ++r) mean += kMacroData[r][i] / t;
        auto* e = new series(("E" + std::to_string(i + 1)).c_str(), 1, 1, kSeriesStored);
        for (int r = 0; r < t; ++r) e->SetValue(r, kMacroData[r][i] - mean);
        Page()->AddObject(e);
    }
    const char* vech = "@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)";
    const char* model = vech;
    auto start = [&](std::initializer_list<const char*> lines, bool flexm) {
        SetCoefficients(std::vector<double>(40, 0.3));
        auto system = Made(lines, model, {flexm ? "FLEXM" : "M=100"});
        std::unique_ptr<Table> view(system->ShowGradientsOrDerivatives(true));
        EXPECT_NE(view, nullptr) << ErrorCode();
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        return std::vector<double>(c->Data(), c->Data() + 40);
    };
    // The pair's own estimate (its coefficients: two means, then M, A and B
    // packed (1,1) (2,1) (2,2)).
    SetCoefficients(std::vector<double>(40, 0.3));
    auto pair = Made({"e1 = c(1)", "e3 = c(2)"}, model);
    OptionList options;
    options.items[0] = "DERIV=FN";
    std::string text = model;
    ASSERT_TRUE(pair->EstimateByProc(kSystemARCH, &options, &text)) << ErrorCode();
    const std::vector<double> fit = pair->results.coefValues;
    const std::vector<double> plain = start({"y1 = c(1)", "y2 = c(2)", "y3 = c(3)"}, false);
    const std::vector<double> flexible = start({"y1 = c(1)", "y2 = c(2)", "y3 = c(3)"}, true);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // M, A and B of three equations at 3, 9 and 15; (3, 1) is packed element 2.
    for (int term = 0; term < 3; ++term) {
        const size_t at = static_cast<size_t>(3 + 6 * term);
        EXPECT_NEAR(flexible[at + 2], fit[static_cast<size_t>(3 + 3 * term)], 1e-9) << term;
        for (size_t diagonal : {0u, 3u, 5u}) EXPECT_EQ(flexible[at + diagonal], plain[at + diagonal]) << term;
        EXPECT_NE(flexible[at + 1], plain[at + 1]) << term;
    }
    EXPECT_EQ(start({"y1 = c(1)", "y2 = c(2)"}, true), start({"y1 = c(1)", "y2 = c(2)"}, false));
    // The constant-correlation model's pair coefficient is its correlation:
    // R(1,3) starts at that of the pair fit of E1 and E3 (each pair's last
    // coefficient), the equation blocks, their variance regressor included,
    // stay those of the univariate fits.
    model = "@CCC C ARCH(1) GARCH(1) EXOG(Y1)";
    SetCoefficients(std::vector<double>(40, 0.3));
    auto cccPair = Made({"e1 = c(1)", "e3 = c(2)"}, model);
    text = model;
    ASSERT_TRUE(cccPair->EstimateByProc(kSystemARCH, &options, &text)) << ErrorCode();
    const double pairCorrelation = cccPair->results.coefValues.back();
    const std::vector<double> cccPlain = start({"y1 = c(1)", "y2 = c(2)", "y3 = c(3)"}, false);
    const std::vector<double> cccFlexible = start({"y1 = c(1)", "y2 = c(2)", "y3 = c(3)"}, true);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Three blocks of M, A, B and X from 3, then R(1,2), R(1,3), R(2,3).
    for (size_t c = 0; c < 15; ++c) EXPECT_EQ(cccFlexible[c], cccPlain[c]) << c;
    EXPECT_NE(cccPlain[6], 0.0);  // equation 1's EXOG coefficient, after M, A and B
    EXPECT_NEAR(cccFlexible[16], pairCorrelation, 1e-9);
    EXPECT_GT(std::fabs(cccFlexible[16] - cccPlain[16]), 1e-6);
    for (size_t c : {15u, 17u}) EXPECT_NE(cccFlexible[c], cccPlain[c]) << c;
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    model = vech;
}

}  // namespace
