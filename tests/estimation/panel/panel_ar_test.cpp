// AR terms of panel list specifications on Grunfeld's panel against R's
// nls of the quasi-differenced equation, and the reading of AR words.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_ar.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_nonlinear.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "grunfeld_fixture.h"

namespace {

// Expected values from R 4 (stats::nls) with
//   library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
//   lagv <- function(x, k = 1) ave(x, g$firm, FUN = function(v) c(rep(NA, k), v[-((length(v) - k + 1):length(v))]))
//   g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)   (and the lags 2: linv2, ...)
//   d <- g[!is.na(g$linv), ]; d$f <- factor(d$firm)
// AR(1), firm effects:
//   m <- nls(inv ~ a[f]*(1 - r) + r*linv + b*(value - r*lval) + c*(capital - r*lcap), d,
//            start = list(a = rep(-50, 10), r = 0.5, b = 0.1, c = 0.3),
//            control = nls.control(tol = 1e-10, maxiter = 500, warnOnly = TRUE))
// (run until its steps no longer lower the sum of squares)
// AR(1), pooled: the same with a single a;
// AR(1) and AR(2), firm effects, over d2 <- g[!is.na(g$linv2), ]:
//   nls(inv ~ a[f]*(1 - r - s) + r*linv + s*linv2 + b*(value - r*lval - s*lval2) + c*(capital - r*lcap - s*lcap2))
// C and its s.e. are the mean of the a's: w <- c(rep(0.1, 10), 0, ...); sum(w * coef(m));
// sqrt(t(w) %*% vcov(m) %*% w); the effects coef(m)[1:10] - mean(coef(m)[1:10]).
struct ArCase {
    const char* name;
    int effectsCase;
    std::vector<int> lags;
    int observations;
    // C, value, capital, then the AR coefficients; their standard errors.
    std::vector<double> coefficients, errors;
    double ssr;
    double firstEffect, lastEffect;  // NA without effects
};

const ArCase kCases[] = {
    {"fixed AR(1)", 1, {1}, 190,
     {-63.4516974326, 0.0947445008799, 0.3502053968609, 0.6861079598594},
     {18.0594852287, 0.00913599058183, 0.03019779871134, 0.06250739381764},
     299024.252723, 48.404462157, 57.7782909556},
    {"pooled AR(1)", 0, {1}, 190,
     {-108.7444351098298, 0.0922757153774, 0.3168858727357, 0.9608358119335},
     {109.126894520, 0.00824796446926, 0.0478586568959, 0.0334242643949},
     343380.681711, NA, NA},
    {"fixed AR(1) AR(2)", 1, {1, 2}, 180,
     {-41.3261662564, 0.0859560396404, 0.3243394865241, 0.9315575804548, -0.3587098803718},
     {14.5375509813, 0.00875107928106, 0.02827962686337, 0.08228561204820, 0.08831930521609},
     257199.294727, NA, NA},
};

TEST(PanelArTest, MatchesNlsOfTheQuasiDifferencedEquation) {
    const std::vector<double> ones(grunfeld::kRows, 1.0);
    auto column = [](const double* values) { return std::vector<double>(values, values + grunfeld::kRows); };
    const std::vector<std::vector<double>> columns = {column(grunfeld::kInv), ones, column(grunfeld::kValue),
                                                      column(grunfeld::kCapital)};
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    for (const ArCase& c : kCases) {
        ClearError();
        const std::vector<int> rows = RowsWithArLags(grunfeld::Sample(false), firms, columns, c.lags);
        ASSERT_EQ(static_cast<int>(rows.size()), c.observations) << c.name;
        std::unique_ptr<PanelSampleStructure> structure(
            PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*structure, c.effectsCase, 0, 0, EquationOptions());
        IterationSettings iteration;
        iteration.tolerance = 1e-12;
        // From zeros: the iteration needs no preliminary fit to get there.
        std::vector<double> b(3 + c.lags.size(), 0.0);
        RandomEffectsComponents weights;
        PanelFitResults results;
        std::vector<double> innovations;
        ASSERT_TRUE(EstimateArPanel(columns, *structure, c.lags, settings, iteration, b, weights, results, nullptr,
                                    innovations))
            << c.name << " " << ErrorCode();
        ASSERT_EQ(results.coefficients.length, static_cast<int>(c.coefficients.size())) << c.name;
        for (size_t j = 0; j < c.coefficients.size(); ++j) {
            const int at = static_cast<int>(j);
            EXPECT_NEAR(results.coefficients[at], c.coefficients[j], 1e-6 * std::fabs(c.coefficients[j]))
                << c.name << " " << j;
            EXPECT_NEAR(std::sqrt(results.covariance(at, at)), c.errors[j], 1e-6 * c.errors[j]) << c.name << " " << j;
        }
        EXPECT_NEAR(results.statistics[PanelFitResults::kSumSquaredResiduals], c.ssr, 1e-6 * c.ssr) << c.name;
        EXPECT_EQ(results.n, c.observations) << c.name;
        // The innovations are the fit's residuals: their squares sum to SSR.
        double squares = 0.0;
        for (int t : rows) squares += innovations[static_cast<size_t>(t)] * innovations[static_cast<size_t>(t)];
        EXPECT_NEAR(squares, c.ssr, 1e-6 * c.ssr) << c.name;
        if (!IsMissing(c.firstEffect)) {
            ASSERT_EQ(results.effects.length, 10) << c.name;
            EXPECT_NEAR(results.effects[0], c.firstEffect, 1e-6 * std::fabs(c.firstEffect)) << c.name;
            EXPECT_NEAR(results.effects[9], c.lastEffect, 1e-6 * std::fabs(c.lastEffect)) << c.name;
        }
        EXPECT_NE(results.message.find("Convergence achieved after "), std::string::npos) << results.message;
    }
}

// Cross-section weights, one step: the weights from the residuals of the
// unweighted fit, then the weighted fit to convergence. R 4, Gauss-Newton
// written from the formulas (QR solves, steps until below 1e-14):
//   library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
//   (d, D, the quasi-differenced f(th) with firm intercepts and its gradient Gf(th) as above)
//   th <- gn(start, 1); e <- d$inv - f(th); s2i <- tapply(e^2, d$firm, mean)
//   w <- as.vector(1 / sqrt(s2i[as.character(d$firm)])); th <- gn(th, w)   (gn minimises sum(((y - f) w)^2))
//   V <- s2 (G'G)^-1 of the weighted gradient, s2 = weighted SSR / (190 - 13)
// The intercept's standard error follows the linear estimator's weighted
// within convention, not the mean of the firm intercepts, and is left out.
TEST(PanelArTest, CrossSectionWeightsMatchTheWeightedFit) {
    ClearError();
    const std::vector<double> ones(grunfeld::kRows, 1.0);
    auto column = [](const double* values) { return std::vector<double>(values, values + grunfeld::kRows); };
    const std::vector<std::vector<double>> columns = {column(grunfeld::kInv), ones, column(grunfeld::kValue),
                                                      column(grunfeld::kCapital)};
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    const std::vector<int> lags = {1};
    const std::vector<int> rows = RowsWithArLags(grunfeld::Sample(false), firms, columns, lags);
    std::unique_ptr<PanelSampleStructure> structure(
        PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*structure, 1, kWeightCrossDiagonal, 0, EquationOptions());
    IterationSettings iteration;
    iteration.tolerance = 1e-12;
    std::vector<double> b(4, 0.0);
    RandomEffectsComponents weights;
    PanelFitResults results, unweighted;
    std::vector<double> innovations;
    ASSERT_TRUE(EstimateArPanel(columns, *structure, lags, settings, iteration, b, weights, results, &unweighted,
                                innovations))
        << ErrorCode();
    const double kCoefficients[] = {24.1672319008523, 0.0633627109233252, 0.213218694448878, 0.770599389463326};
    const double kErrors[] = {NA, 0.00844551857911928, 0.0345133991314851, 0.0617950888823567};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(results.coefficients[j], kCoefficients[j], 1e-6 * std::fabs(kCoefficients[j])) << j;
        if (!IsMissing(kErrors[j])) {
            EXPECT_NEAR(std::sqrt(results.covariance(j, j)), kErrors[j], 1e-6 * kErrors[j]) << j;
        }
    }
    // The unweighted statistics: sum((d$inv - f(th))^2).
    EXPECT_NEAR(unweighted.statistics[PanelFitResults::kSumSquaredResiduals], 344046.552252073, 1e-6 * 344046.55);
    EXPECT_NE(results.message.find(" total coef iterations"), std::string::npos) << results.message;
    ClearError();
}

// The gradient contributions of the weighted fit at its estimates: -2 e~ x~
// of the transformed linearised data, e the AR-filtered residuals and x the
// derivative columns (C's is 1 - rho), both less their firm means (x~ with
// the overall mean added back) and weighted by the firm's s / s_i (s^2 the
// first stage's mean square, the scale of the GLS weights). R 4, after the
// weighted fit of the test above:
//   e <- d$inv - f(th); X <- cbind(1 - r, G[, 12], G[, 13], G[, 11]); es <- e - ave(e, d$firm)
//   gr <- sapply(1:4, function(j) -2 * w^2 * es * (X[, j] - ave(X[, j], d$firm) + mean(X[, j])))
//   (gr * mean(s2i))[c(1, 96, 190), ]; colSums(gr)
TEST(PanelArTest, GradientsOfTheWeightedFitAreThoseOfItsTransformedData) {
    ClearError();
    const std::vector<double> ones(grunfeld::kRows, 1.0);
    auto column = [](const double* values) { return std::vector<double>(values, values + grunfeld::kRows); };
    const std::vector<std::vector<double>> columns = {column(grunfeld::kInv), ones, column(grunfeld::kValue),
                                                      column(grunfeld::kCapital)};
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    const std::vector<int> lags = {1};
    const std::vector<int> rows = RowsWithArLags(grunfeld::Sample(false), firms, columns, lags);
    std::unique_ptr<PanelSampleStructure> structure(
        PanelSampleStructure::BuildFromKeys(grunfeld::kRows, rows, firms.data(), years.data()));
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*structure, 1, kWeightCrossDiagonal, 0, EquationOptions());
    IterationSettings iteration;
    iteration.tolerance = 1e-12;
    std::vector<double> b(4, 0.0);
    RandomEffectsComponents weights;
    PanelFitResults results;
    std::vector<double> innovations;
    PanelIterativeGradients gradients;
    ASSERT_TRUE(EstimateArPanel(columns, *structure, lags, settings, iteration, b, weights, results, nullptr,
                                innovations, nullptr, &gradients))
        << ErrorCode();
    ASSERT_EQ(gradients.columns.size(), 4u);
    struct Row {
        int position;  // among the 190 rows
        double values[4];
    } const kRows[] = {
        {0, {10.4166141823271, 66311.1577376693, -4847.35132378179, -2537.192449191251}},
        {95, {-17.7264850210754, -16393.2591028518, -5084.83333281274, 467.600237086024}},
        {189, {502.6236458156973, 604091.6911878044, 203949.58444912679, -9312.154952230652}},
    };
    for (const Row& row : kRows) {
        const size_t t = static_cast<size_t>(rows[static_cast<size_t>(row.position)]);
        for (size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(gradients.columns[j][t], row.values[j], 1e-6 * std::fabs(row.values[j]) + 1e-9)
                << row.position << " " << j;
    }
    // At the estimates every coefficient's contributions add up to 0.
    for (size_t j = 0; j < 4; ++j) {
        double sum = 0.0, scale = 0.0;
        for (int t : rows) {
            sum += gradients.columns[j][static_cast<size_t>(t)];
            scale += std::fabs(gradients.columns[j][static_cast<size_t>(t)]);
        }
        EXPECT_LT(std::fabs(sum), 1e-8 * scale) << j;
    }
    ClearError();
}

// The START fraction scales the linear fit without AR terms (plm's within
// fit, as the linear estimator's tests check: C -58.7439, value 0.110124,
// capital 0.310065 over all 200 rows); the AR coefficient starts at 0.
TEST(PanelArTest, StartValuesScaleThePreliminaryFit) {
    const std::vector<double> ones(grunfeld::kRows, 1.0);
    auto column = [](const double* values) { return std::vector<double>(values, values + grunfeld::kRows); };
    const std::vector<std::vector<double>> columns = {column(grunfeld::kInv), ones, column(grunfeld::kValue),
                                                      column(grunfeld::kCapital)};
    std::unique_ptr<PanelSampleStructure> structure(grunfeld::Structure(false));
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*structure, 1, 0, 0, EquationOptions());
    // lm(inv ~ value + capital + factor(firm), Grunfeld): the mean of the
    // firm intercepts and the slopes.
    const double kFit[] = {-58.7439393969251, 0.110123804120719, 0.310065341300139};
    struct Case {
        double multiplier;
        double factor;
    } const kCases[] = {{1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}};
    for (const Case& c : kCases) {
        ClearError();
        PanelEqTran options(kMethodLS);
        options.startMultiplier = c.multiplier;
        std::vector<double> start;
        ASSERT_TRUE(PanelArStartValues(columns, *structure, std::vector<int>{1}, settings, IterationSettings(), options, start));
        ASSERT_EQ(start.size(), 4u);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(start[static_cast<size_t>(j)], c.factor * kFit[j], 1e-9 * std::fabs(kFit[j])) << c.multiplier;
        EXPECT_EQ(start[3], 0.0);
    }
}

TEST(PanelArTest, ReadsTheArWords) {
    struct Case {
        const char* text;
        const char* kept;
        std::vector<int> lags, seasonal;
        int error;
    } const kWords[] = {
        {"INV C VALUE AR(1) AR(3)", "INV C VALUE", {1, 3}, {}, 0},
        {"INV AR(2) C", "INV C", {2}, {}, 0},
        {"INV C AR(12)", "INV C", {12}, {}, 0},
        {"INV C SAR(4) AR(1)", "INV C", {1}, {4}, 0},
        {"INV C @LEV(AR(1))", "", {}, {}, kErrorIllegalVariableList},
        {"INV C @LEV(SAR(4))", "", {}, {}, kErrorIllegalVariableList},
        {"INV C AR(0)", "", {}, {}, kErrorNonPositiveArmaTerm},
        {"INV C SAR(0)", "", {}, {}, kErrorNonPositiveArmaTerm},
        {"INV C AR(X)", "", {}, {}, kErrorNonPositiveArmaTerm},
        {"INV C AR(99999999999)", "", {}, {}, kErrorNonPositiveArmaTerm},
    };
    for (const Case& c : kWords) {
        ClearError();
        std::string text = c.text;
        std::vector<int> lags, seasonal;
        const bool ok = ExtractPanelArTerms(text, lags, &seasonal);
        EXPECT_EQ(ok, c.error == 0) << c.text;
        if (c.error) {
            EXPECT_EQ(ErrorCode(), c.error) << c.text;
            continue;
        }
        EXPECT_EQ(text, c.kept) << c.text;
        EXPECT_EQ(lags, c.lags) << c.text;
        EXPECT_EQ(seasonal, c.seasonal) << c.text;
    }
    // 24 terms read, SAR terms among them; the 25th is too many.
    {
        std::string mixed = "Y C SAR(4)";
        for (int lag = 1; lag <= 24; ++lag) mixed += " AR(" + std::to_string(lag) + ")";
        std::vector<int> lags, seasonal;
        ClearError();
        EXPECT_FALSE(ExtractPanelArTerms(mixed, lags, &seasonal));
        EXPECT_EQ(ErrorCode(), kErrorTooManyArmaTerms);
    }
    // The expanded polynomial of AR(1) AR(2) SAR(4): the product terms
    // carry the minus sign of (1 - a L)(1 - b L^4).
    {
        const PanelArFilter filter({1, 2}, {4});
        const double theta[] = {0.5, 0.2, 0.3};
        std::vector<double> byLag(7, 0.0);
        for (const PanelArFilter::Term& term : filter.Terms())
            byLag[static_cast<size_t>(term.lag)] += PanelArFilter::Coefficient(term, theta);
        const std::vector<double> expected = {0.0, 0.5, 0.2, 0.0, 0.3, -0.15, -0.06};
        for (size_t lag = 0; lag < expected.size(); ++lag) EXPECT_NEAR(byLag[lag], expected[lag], 1e-15) << lag;
        EXPECT_EQ(filter.Lags(), (std::vector<int>{1, 2, 4, 5, 6}));
        EXPECT_NEAR(filter.ValueAtOne(theta), (1 - 0.5 - 0.2) * (1 - 0.3), 1e-15);
    }
    // 24 terms read; the 25th is too many.
    std::string text = "Y C";
    for (int lag = 1; lag <= 24; ++lag) text += " AR(" + std::to_string(lag) + ")";
    std::vector<int> lags;
    ClearError();
    EXPECT_TRUE(ExtractPanelArTerms(text, lags));
    text = "Y C";
    for (int lag = 1; lag <= 25; ++lag) text += " AR(" + std::to_string(lag) + ")";
    lags.clear();
    EXPECT_FALSE(ExtractPanelArTerms(text, lags));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArmaTerms);
    ClearError();
}

TEST(PanelArTest, RowsKeepTheirLagsInTheirCrossSection) {
    // Two cross-sections of four periods; x is missing at page row 5 (a
    // row's own values are checked before, by the estimation sample).
    const std::vector<int> keys = {0, 0, 0, 0, 1, 1, 1, 1};
    const std::vector<std::vector<double>> columns = {{1, 2, 3, 4, 5, NA, 7, 8}};
    const std::vector<int> every = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(RowsWithArLags(every, keys, columns, {1}), (std::vector<int>{1, 2, 3, 5, 7}));
    EXPECT_EQ(RowsWithArLags(every, keys, columns, {2}), (std::vector<int>{2, 3, 6}));
    EXPECT_EQ(RowsWithArLags(every, keys, columns, {1, 3}), (std::vector<int>{3, 7}));
}

TEST(PanelArTest, LaggedInstrumentsStayInTheirCrossSection) {
    // Two cross-sections of three periods: the dependent variable, a
    // constant and x; the instruments already hold x lagged once.
    const std::vector<int> keys = {0, 0, 0, 1, 1, 1};
    const std::vector<int> rows = {1, 2, 4, 5};
    const std::vector<std::vector<double>> columns = {
        {10, 11, 12, 20, 21, 22}, {1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}};
    const std::vector<double> xLagged = {NA, 1, 2, NA, 4, 5};
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::vector<double>> expected;  // appended after xLagged
    };
    const Case cases[] = {
        // The constant adds nothing, x(-1) is there already: only y(-1),
        // NA at each cross-section's first period, not the previous one's
        // last value.
        {"lagged list", {"CX=F"}, {{NA, 10, 11, NA, 20, 21}}},
        {"NOEXINST", {"CX=F", "NOEXINST"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelEqTran options(kMethodTSLS);
        EquationOptions list;
        for (size_t i = 0; i < c.options.size(); ++i) list.items[i] = c.options[i];
        options.ParseOptions(&list);
        ASSERT_FALSE(ErrorPending());
        std::vector<std::vector<double>> instruments = {xLagged};
        ASSERT_TRUE(AppendLaggedInstruments(columns, keys, rows, {1}, options, instruments));
        ASSERT_EQ(instruments.size(), c.expected.size() + 1);
        for (size_t a = 0; a < c.expected.size(); ++a)
            for (size_t t = 0; t < keys.size(); ++t) {
                const double want = c.expected[a][t], got = instruments[a + 1][t];
                EXPECT_EQ(IsMissing(want), IsMissing(got)) << t;
                if (!IsMissing(want)) {
                    EXPECT_EQ(got, want) << t;
                }
            }
    }
}

}  // namespace
