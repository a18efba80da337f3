// Stochastic solves: the innovation covariance of residual rows against
// numpy, the factor and its rank, the failure limits and progress lines,
// and solves of y = 0.5 y(-1) + x whose moments are known in closed form.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/state_space.h"
#include "model/simulation_innov.h"
#include "model_fixture.h"
#include "numerics/random/rnd_gen.h"
#include "workfile/pages/workbook.h"

namespace {

// numpy 1.24, pairs with a NaN left out and no mean subtracted:
//   e = np.array([[1, 2, np.nan, 4], [-1, 0.5, 3, 1], [2, 2, 2, -2]])
//   c = (~np.isnan(e)).sum(1)
//   S = [[np.nansum(e[i]*e[k]) / max(c[i], c[k]) for k in range(3)] for i in range(3)]
TEST(InnovationCovarianceTest, CrossProductsOverTheLargerCountWithoutDemeaning) {
    const std::vector<double> e = {1, 2, NA, 4, -1, 0.5, 3, 1, 2, 2, 2, -2};
    std::vector<int> counts;
    const std::vector<double> s = InnovationCovariance(e, 3, 4, false, &counts);
    const double expected[9] = {7.0, 1.0, -0.5, 1.0, 2.8125, 0.75, -0.5, 0.75, 4.0};
    for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(s[static_cast<size_t>(k)], expected[k]) << k;
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 4}));
    const std::vector<double> d = InnovationCovariance(e, 3, 4, true, nullptr);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_DOUBLE_EQ(d[4], 2.8125);
    // A row with one residual has no variance.
    const std::vector<double> one = InnovationCovariance({NA, 3, NA}, 1, 3, false, nullptr);
    EXPECT_EQ(one[0], 0.0);
}

TEST(InnovationCovarianceTest, TheFactorKeepsThePositivePartAndRefusesRankZero) {
    // [[4, 2], [2, 1]] has rank 1: one column, F F' equal to it.
    SimulationInnov generator;
    ASSERT_TRUE(generator.SetCovariance({4, 2, 2, 1}, 2));
    EXPECT_EQ(generator.Rank(), 1);
    std::unique_ptr<RndGen> source(CreateRndGen(kRndGenMTwister02));
    source->Seed(7);
    std::vector<double> draws;
    generator.DrawRepetition(*source, 3, draws);
    ASSERT_EQ(draws.size(), 6u);
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(draws[2 * t], 2 * draws[2 * t + 1], 1e-12) << t;
    SimulationInnov empty;
    EXPECT_FALSE(empty.SetCovariance({0.0}, 1));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("Matrix has rank 0"), std::string::npos);
    ClearError();
}

TEST(RepetitionLoopTest, FailureLimitsAndProgressLines) {
    struct {
        int repetitions, attempts;
        double fraction;
        int allowed;
    } cases[] = {
        {1000, 0, 0.02, 4},     // floor(2 x 50 x 0.02 + 2) until 50 attempts
        {1000, 50, 0.02, 4},
        {1000, 100, 0.02, 6},   // then growing with the attempts
        {1000, 900, 0.02, 20},  // up to ceil(1000 x 0.02)
        {1000, 10, 0.0, 1},     // F = 0: the first failure stops
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllowedRepetitionFailures(c.repetitions, c.attempts, c.fraction), c.allowed) << c.attempts;
    EXPECT_EQ(FormatRepetitionRange(10, 10, 10).rfind("\tRepetitions 1-10: successful ", 0), 0u);
    EXPECT_EQ(FormatRepetitionRange(25, 23, 50).rfind("\tRepetitions 26-50: 2 failure(s) ", 0), 0u);
}

// y_t = 0.5 y_{t-1} + x_t + e_t on 12 observations, x = level / 2 so that
// y stays at level, with residuals 1, -1, 1, -1, 2, -2, 1, -1 (times
// spread) at observations 1..8; solved dynamically over observations
// 9..11, the residuals come from observations 1..8: sigma^2 = 14/8 x
// spread^2. In closed form (by hand): the h-step variance is sigma^2 x
// sum of 0.25^j, j < h: 1.75, 2.1875, 2.296875 (x spread^2), the mean the
// deterministic path level + (y_8 - level) 0.5^h with y_8 - level =
// -0.7890625 spread.
class StochasticSolveTest : public ModelTest {
protected:
    void Build(double level, double spread) {
        const double e[8] = {1, -1, 1, -1, 2, -2, 1, -1};
        std::vector<double> y = {level}, x(12, level / 2);
        for (int t = 1; t < 12; ++t) y.push_back(0.5 * y.back() + level / 2 + (t <= 8 ? spread * e[t - 1] : 0));
        x[0] = NA;  // no residual at the first observation
        MakeSeries("X", x);
        MakeSeries("Y", y);
        ASSERT_FALSE(ErrorPending());
    }
    static void Proc(Model& model, int code, std::initializer_list<const char*> options, const char* argument) {
        model.RunProc(&code, Options(options), vstring(argument));
    }
    static double At(const char* name, int t) {
        series* s = Series(name);
        EXPECT_NE(s, nullptr) << name;
        return s ? s->Data()[t] : NA;
    }
};

TEST_F(StochasticSolveTest, MeansAndVariancesMatchTheClosedForm) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    CurrentRndGen().Seed(12345);
    SetSample(9, 11);
    const int r = 20000;
    Proc(*model, kModelProcStochastic, {"R=20000"}, "");
    model->SolveWithOptions(Options({"S=S"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    ASSERT_EQ(model->innovationCovariance.size(), 1u);
    EXPECT_DOUBLE_EQ(model->innovationCovariance[0], 1.75);
    const double variance[3] = {1.75, 2.1875, 2.296875};
    for (int h = 1; h <= 3; ++h) {
        const double mean = -0.7890625 * std::pow(0.5, h), v = variance[h - 1];
        const double meanSE = std::sqrt(v / r), varianceSE = v * std::sqrt(2.0 / r);
        EXPECT_NEAR(At("Y_1M", 8 + h), mean, 3 * meanSE) << h;
        const double s = At("Y_1S", 8 + h);
        EXPECT_NEAR(s * s, v, 3 * varianceSE) << h;
    }
    // Before the solve sample the mean holds the actuals; the deterministic
    // solution series is not made by a stochastic solve.
    EXPECT_DOUBLE_EQ(At("Y_1M", 8), -0.7890625);
    EXPECT_EQ(Page()->FindObject("Y_1", 0, false), nullptr);
    const std::string text = model->log.Text();
    EXPECT_NE(text.find("Calculating Innovation Covariance Matrix"), std::string::npos) << text;
    EXPECT_NE(text.find("20000 successful repetitions,  0 failure(s)"), std::string::npos) << text;
}

// y_t = 2 + 0.8 y_{t-1} + e_t on 20 observations, from y_0 = 10 (its
// stationary mean) with residuals 1, -1, 1, -1, 2, -2, 1, -1 at 1..8 and
// none after; solved dynamically over 9..19 from residuals over 0..8. The
// first observation's lag lies before the page, so it has no residual:
// sigma^2 = 14/8, not a residual made of whatever precedes the series. In
// closed form the h-step variance is sigma^2 (1 - 0.8^(2h)) / (1 - 0.8^2)
// and the mean 10 + (y_8 - 10) 0.8^h, y_8 the last actual value.
class ArOneStochasticTest : public StochasticSolveTest {
protected:
    ArOneStochasticTest() { pageLength_ = 20; }
};

TEST_F(ArOneStochasticTest, ADynamicForecastSpreadsAsTheClosedFormSays) {
    const double e[8] = {1, -1, 1, -1, 2, -2, 1, -1};
    std::vector<double> y = {10};
    for (int t = 1; t < 20; ++t) y.push_back(2 + 0.8 * y.back() + (t <= 8 ? e[t - 1] : 0));
    MakeSeries("Y", y);
    auto model = Compiled({"y = 2 + 0.8*y(-1)"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    CurrentRndGen().Seed(31);
    SetSample(9, 19);
    const int r = 20000;
    Proc(*model, kModelProcStochastic, {"R=20000"}, "");
    model->SolveWithOptions(Options({"S=S"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    ASSERT_EQ(model->innovationCovariance.size(), 1u);
    EXPECT_DOUBLE_EQ(model->innovationCovariance[0], 1.75);
    for (int h = 1; h <= 11; ++h) {
        const double mean = 10 + (y[8] - 10) * std::pow(0.8, h);
        const double v = 1.75 * (1 - std::pow(0.64, h)) / (1 - 0.64);
        EXPECT_NEAR(At("Y_1M", 8 + h), mean, 3 * std::sqrt(v / r)) << h;
        const double s = At("Y_1S", 8 + h);
        EXPECT_NEAR(s * s, v, 3 * v * std::sqrt(2.0 / r)) << h;
    }
}

// X shocked with standard error 0.5 adds 0.25 to each period's innovation
// variance: 2.0, then 0.25 x 2.0 + 2.0 = 2.5 and 0.25 x 2.5 + 2.0 = 2.625
// (by hand, from the closed form above); X itself is left as it was.
TEST_F(StochasticSolveTest, AnExogenousStandardErrorShocksItsVariable) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x", "@INNOV x 0.5"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    CurrentRndGen().Seed(2026);
    SetSample(9, 11);
    const int r = 20000;
    Proc(*model, kModelProcStochastic, {"R=20000"}, "");
    model->SolveWithOptions(Options({"S=S"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    const double variance[3] = {2.0, 2.5, 2.625};
    for (int h = 1; h <= 3; ++h) {
        const double mean = -0.7890625 * std::pow(0.5, h), v = variance[h - 1];
        EXPECT_NEAR(At("Y_1M", 8 + h), mean, 3 * std::sqrt(v / r)) << h;
        const double s = At("Y_1S", 8 + h);
        EXPECT_NEAR(s * s, v, 3 * v * std::sqrt(2.0 / r)) << h;
    }
    for (int t = 1; t < 12; ++t) EXPECT_EQ(At("X", t), 0.0) << t;
}

TEST_F(StochasticSolveTest, AMultiplierScalesTheCovarianceAndTenRepetitionsLogOneLine) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    Proc(*model, kModelProcStochastic, {"R=10", "M=2"}, "");
    model->SolveWithOptions(Options({"S=M"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    EXPECT_DOUBLE_EQ(model->innovationCovariance[0], 3.5);
    const std::string text = model->log.Text();
    EXPECT_NE(text.find("\tMatrix multiplied by 2"), std::string::npos) << text;
    size_t lines = 0;
    for (size_t at = text.find("Repetitions "); at != std::string::npos; at = text.find("Repetitions ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << text;
    EXPECT_NE(text.find("\tRepetitions 1-10: successful"), std::string::npos) << text;
}

// Near 1e8 with a spread of 1e-3 the sum of squares less n m^2 loses every
// digit of a variance of about 1e-6; the running update keeps it.
TEST_F(StochasticSolveTest, AVariableNearOneHundredMillionKeepsItsSmallVariance) {
    Build(1e8, 1e-3);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    CurrentRndGen().Seed(99);
    SetSample(9, 11);
    const int r = 5000;
    Proc(*model, kModelProcStochastic, {"R=5000"}, "");
    model->SolveWithOptions(Options({"S=S"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    const double v = 1.75e-6;
    const double s = At("Y_1S", 9);
    ASSERT_FALSE(IsMissing(s));
    EXPECT_NEAR(s * s, v, 3 * v * std::sqrt(2.0 / r));
}

TEST_F(StochasticSolveTest, TheRepetitionPageKeepsEveryRepetition) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    Proc(*model, kModelProcStochastic, {"R=40", "P=REPS", "B=0.9"}, "");
    model->options.fullSampleQuantiles = 1;  // "Calc from entire sample"
    model->SolveWithOptions(Options({"S=A"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    auto* book = dynamic_cast<workbook*>(GetCurrentWorkfile());
    ASSERT_NE(book, nullptr);
    workfile* reps = book->FindPage("REPS");
    ASSERT_NE(reps, nullptr);
    EXPECT_EQ(reps->ObservationCount(), 120);
    auto* level = dynamic_cast<series*>(reps->FindObject("Y_1", 0, false));
    auto* repid = dynamic_cast<series*>(reps->FindObject("REPID", 0, false));
    auto* obsid = dynamic_cast<series*>(reps->FindObject("OBSID", 0, false));
    ASSERT_TRUE(level && repid && obsid);
    EXPECT_EQ(repid->Data()[0], 1);
    EXPECT_EQ(repid->Data()[119], 40);
    EXPECT_EQ(obsid->Data()[4], 2);
    for (int k = 0; k < 3; ++k) {
        // The mean of each observation's 40 values, and with B=0.9 the
        // Hazen 5% and 95% points (rank 2.5 of 40: the mean of the 2nd and
        // 3rd values from each end).
        std::vector<double> values;
        for (int r = 0; r < 40; ++r) values.push_back(level->Data()[3 * r + k]);
        double sum = 0;
        for (double v : values) sum += v;
        std::sort(values.begin(), values.end());
        EXPECT_NEAR(At("Y_1M", 9 + k), sum / 40, 1e-12) << k;
        EXPECT_NEAR(At("Y_1L", 9 + k), (values[1] + values[2]) / 2, 1e-12) << k;
        EXPECT_NEAR(At("Y_1H", 9 + k), (values[37] + values[38]) / 2, 1e-12) << k;
    }
    EXPECT_EQ(ActivePageOf(book), Page());
}

}  // namespace

namespace {

// The bootstrap draws the residuals themselves, times M: each first-period
// value of y_9 = 0.5 y_8 + e* is 0.5 y_8 plus one of the eight residuals
// {1, -1, 1, -1, 2, -2, 1, -1} doubled (the fixture's residuals, by hand).
TEST_F(StochasticSolveTest, BootstrapDrawsTheResidualsThemselves) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    Proc(*model, kModelProcStochastic, {"R=400", "I=B", "M=2", "P=REPS"}, "");
    model->SolveWithOptions(Options({"S=M"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    EXPECT_NE(std::string(model->log.Text()).find("\t8 residuals per equation calculated for bootstrap"),
              std::string::npos)
        << model->log.Text();
    auto* book = dynamic_cast<workbook*>(GetCurrentWorkfile());
    workfile* reps = book ? book->FindPage("REPS") : nullptr;
    ASSERT_NE(reps, nullptr);
    auto* level = dynamic_cast<series*>(reps->FindObject("Y_1", 0, false));
    ASSERT_NE(level, nullptr);
    const double base = 0.5 * At("Y", 8);
    std::map<double, int> seen;
    for (int r = 0; r < 400; ++r) ++seen[level->Data()[3 * r] - base];
    ASSERT_EQ(seen.size(), 4u);
    const double shocks[] = {-4, -2, 2, 4};
    int k = 0;
    for (const auto& [shock, count] : seen) {
        EXPECT_NEAR(shock, shocks[k++], 1e-12);
        // One residual of eight is 2 and one -2: 50 of 400 each expected,
        // s.d. 6.6.
        if (std::fabs(shock) > 3) {
            EXPECT_NEAR(count, 50, 25) << shock;
        }
    }
}

TEST_F(StochasticSolveTest, BootstrapResidualsMissingOrTooFew) {
    // Two equations over the estimation sample 0..8: W, missing at 1, has
    // residuals at 3..8 only, so without the diagonal option Y loses its
    // residuals at 1 and 2 too (six each); with it, Y keeps its eight. One
    // observation is too few.
    Build(0, 1);
    std::vector<double> w(12, 1.0);
    w[1] = NA;
    MakeSeries("W", w);
    const struct {
        const char* diagonal;
        const char* sample;
        const char* logLine;
        int error;
    } cases[] = {
        {"D=F", "", "\t6 residuals per equation calculated for bootstrap", 0},
        {"D=T", "", "\t      Maximum = 8", 0},
        {"D=F", "5 5", "", kErrorBootstrapResiduals},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagonal);
        auto model = Compiled({"y = 0.5*y(-1) + x", "w = 0.9*w(-1) + 0.1"});
        SetSample(9, 11);
        Proc(*model, kModelProcStochastic, {"R=20", "I=B", c.diagonal}, "");
        model->options.innovationSample = c.sample;
        model->SolveWithOptions(Options({"S=M"}));
        EXPECT_EQ(ErrorCode(), c.error) << model->log.Text();
        if (c.error) {
            EXPECT_NE(std::string(CurrentError().subject.c_str()).find("Residual count = 1"), std::string::npos)
                << CurrentError().subject.c_str() << "|" << CurrentError().detail.c_str();
        } else {
            EXPECT_NE(std::string(model->log.Text()).find(c.logLine), std::string::npos) << model->log.Text();
        }
        ClearError();
    }
}

}  // namespace

namespace {

// A simultaneous pair: the solver reads the implicit forms, which carry the
// innovations as the explicit ones do.
TEST_F(StochasticSolveTest, ASimultaneousBlockSolvesEveryRepetition) {
    Build(0, 1);
    MakeSeries("Z", std::vector<double>(12, 0.5));
    auto model = Compiled({"y = 0.4*z + 0.5*y(-1) + x", "z = 0.3*y + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    Proc(*model, kModelProcStochastic, {"R=200"}, "");
    model->SolveWithOptions(Options({"S=S"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    EXPECT_NE(std::string(model->log.Text()).find("200 successful repetitions,  0 failure(s)"), std::string::npos)
        << model->log.Text();
    EXPECT_FALSE(IsMissing(At("Z_1S", 11)));
}

}  // namespace

namespace {

// The alternate solved along with the active scenario sees the same draws:
// with X raised by 1 in the alternate, the deviation of the linear model is
// deterministic, -(1, 1.5, 1.75) at horizons 1..3 (sum of 0.5^j, j < h, by
// hand), with no spread at all, while each scenario keeps the closed-form
// variance above.
TEST_F(StochasticSolveTest, TheAlternateAndTheDeviationsShareTheDraws) {
    Build(0, 1);
    std::vector<double> raised(12, 1.0);
    raised[0] = NA;
    MakeSeries("X_1", raised);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {"C"}, "Scenario 1");
    model->scenarios.alternate->overrides = "X";
    model->SetEquationFlags();
    ASSERT_EQ(model->scenarios.active->name, "Baseline");
    CurrentRndGen().Seed(4242);
    SetSample(9, 11);
    const int r = 20000;
    Proc(*model, kModelProcStochastic, {"R=20000", "P=REPS"}, "");
    model->SolveWithOptions(Options({"S=S", "A=T"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    const double variance[3] = {1.75, 2.1875, 2.296875};
    const double shift[3] = {1, 1.5, 1.75};
    for (int h = 1; h <= 3; ++h) {
        const int t = 8 + h;
        const double mean = -0.7890625 * std::pow(0.5, h), v = variance[h - 1];
        EXPECT_NEAR(At("Y_0M", t), mean, 3 * std::sqrt(v / r)) << h;
        EXPECT_NEAR(At("Y_1M", t), mean + shift[h - 1], 3 * std::sqrt(v / r)) << h;
        const double s = At("Y_1S", t);
        EXPECT_NEAR(s * s, v, 3 * v * std::sqrt(2.0 / r)) << h;
        EXPECT_NEAR(At("Y_0_1M", t), -shift[h - 1], 1e-12) << h;
        EXPECT_NEAR(At("Y_0_1S", t), 0.0, 1e-7) << h;
    }
    const std::string text = model->log.Text();
    EXPECT_NE(text.find("Scenarios: Baseline & Scenario 1"), std::string::npos) << text;
    // The page of repetitions keeps both levels, one row per repetition and
    // observation.
    auto* book = dynamic_cast<workbook*>(GetCurrentWorkfile());
    workfile* reps = book ? book->FindPage("REPS") : nullptr;
    ASSERT_NE(reps, nullptr);
    auto* active = dynamic_cast<series*>(reps->FindObject("Y_0", 0, false));
    auto* alternate = dynamic_cast<series*>(reps->FindObject("Y_1", 0, false));
    ASSERT_TRUE(active && alternate);
    for (int row : {0, 4, 3 * r - 1}) EXPECT_NEAR(alternate->Data()[row] - active->Data()[row], shift[row % 3], 1e-12);
}

// An object's coefficients that cannot be drawn stay at their estimates
// under C=T, and the log names the object once: an equation's estimates
// without a factor of their covariance, or a linked state space's
// equations, whose estimates stand in the formulas as numbers.
TEST_F(StochasticSolveTest, CoefficientsWithoutAFactorAreNamedInTheLog) {
    Build(0, 1);
    const struct {
        const char* object;
        std::vector<double> coefficients;  // of each equation
    } cases[] = {{"EQ1", {0.5}}, {"SS1", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        auto model = Compiled({"y = 0.5*y(-1) + x", "z = 0.2*y + x"});
        Proc(*model, kModelProcScenario, {}, "Scenario 1");
        for (int i = 0; i < 2; ++i) {
            ModEquation& equation = *model->CompiledEquation(i);
            equation.sourceName = c.object;
            equation.coefficients = c.coefficients;
            equation.coefficientFactor.clear();
        }
        SetSample(9, 11);
        const std::string note =
            std::string("\tCoefficient covariance of ") + c.object + " not available - coefficients held at their estimates";
        for (const char* option : {"C=T", "C=F"}) {
            SCOPED_TRACE(option);
            Proc(*model, kModelProcStochastic, {"R=10", option}, "");
            model->SolveWithOptions(Options({"S=M"}));
            ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
            const std::string text = model->log.Text();
            const size_t at = text.find(note);
            EXPECT_EQ(at != std::string::npos, option[2] == 'T') << text;
            if (at != std::string::npos) {
                EXPECT_EQ(text.find(note, at + 1), std::string::npos) << text;
            }
        }
    }
}

// A linked state-space object and a linked likelihood object lend their
// estimates and covariance: with C=T every repetition redraws them, so the
// spread of the solved values is that of the coefficients. With x = 1,
// z = c1 x has variance var(c1) = 0.04 and w = c1 + c2 x has variance
// var(c1) + var(c2) + 2 cov(c1, c2) = 0.09 + 0.16 + 0.06 = 0.31 (by hand);
// with C=F both stay at their estimates.
TEST_F(StochasticSolveTest, LinkedStateSpaceAndLikelihoodObjectsLendTheirCoefficients) {
    Build(2, 1);  // x = 1 from the second observation
    auto space = std::make_unique<StateSpace>();
    space->text = "@signal z = c(1)*x";
    space->coefficientNames = {"C(1)"};
    space->coefficients.Reset(1, 1, 2.0);
    space->coefficientCovariance.Reset(1, 1, 0.04);
    space->estimated = 1;
    space->SetNameText("SS1");
    Page()->AddObject(space.release());
    auto likelihood = std::make_unique<MLEobject>();
    likelihood->SetText("@logl ll\r\nw = c(1) + c(2)*x\r\nll = -w^2");
    likelihood->coefficientNames = {"C(1)", "C(2)"};
    likelihood->k = 2;
    likelihood->estimates = {1.0, 0.5};
    likelihood->covariance = {0.09, 0.03, 0.03, 0.16};
    likelihood->estimated = 1;
    likelihood->SetNameText("LL1");
    Page()->AddObject(likelihood.release());

    auto model = Compiled({"y = 0.5*y(-1) + x", ":SS1", ":LL1"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    const int r = 20000;
    const struct {
        const char* series;
        double mean, variance;  // under C=T
    } cases[] = {{"Z_1", 2.0, 0.04}, {"W_1", 1.5, 0.31}};
    for (const char* option : {"C=T", "C=F"}) {
        SCOPED_TRACE(option);
        CurrentRndGen().Seed(2024);
        Proc(*model, kModelProcStochastic, {"R=20000", option}, "");
        model->SolveWithOptions(Options({"S=S"}));
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
        const bool drawn = option[2] == 'T';
        for (const auto& c : cases) {
            SCOPED_TRACE(c.series);
            const std::string mean = std::string(c.series) + "M", deviation = std::string(c.series) + "S";
            for (int t = 9; t <= 11; ++t) {
                const double s = At(deviation.c_str(), t);
                if (drawn) {
                    EXPECT_NEAR(At(mean.c_str(), t), c.mean, 3 * std::sqrt(c.variance / r)) << t;
                    EXPECT_NEAR(s * s, c.variance, 3 * c.variance * std::sqrt(2.0 / r)) << t;
                } else {
                    EXPECT_DOUBLE_EQ(At(mean.c_str(), t), c.mean) << t;
                    EXPECT_NEAR(s, 0.0, 1e-12) << t;
                }
            }
        }
    }
}

// Several repetitions' normal draws made in one product are those of the
// repetitions drawn one at a time, in the generator's order; a solve that
// draws them together (nothing else draws) gives the statistics of one
// that cannot (coefficient draws asked of a model without any), and leaves
// the generator at the same place.
TEST_F(StochasticSolveTest, DrawsMadeTogetherKeepTheGeneratorsOrder) {
    SimulationInnov generator;
    ASSERT_TRUE(generator.SetCovariance({2, 0.5, 0.5, 1}, 2));
    std::unique_ptr<RndGen> source(CreateRndGen(kRndGenMTwister02));
    source->Seed(11);
    std::vector<double> together, one, apart;
    generator.DrawRepetition(*source, 4, together, 3);
    const double nextTogether = source->Uniform();
    source->Seed(11);
    for (int k = 0; k < 3; ++k) {
        generator.DrawRepetition(*source, 4, one);
        apart.insert(apart.end(), one.begin(), one.end());
    }
    ASSERT_EQ(together.size(), apart.size());
    for (size_t k = 0; k < apart.size(); ++k) EXPECT_DOUBLE_EQ(together[k], apart[k]) << k;
    EXPECT_EQ(source->Uniform(), nextTogether);

    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    std::vector<double> stats[2];
    double next[2];
    for (int separately = 0; separately < 2; ++separately) {
        CurrentRndGen().Seed(77);
        Proc(*model, kModelProcStochastic, {"R=37", separately ? "C=T" : "C=F"}, "");
        model->SolveWithOptions(Options({"S=S"}));
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
        for (int t = 9; t <= 11; ++t) stats[separately].insert(stats[separately].end(), {At("Y_1M", t), At("Y_1S", t)});
        next[separately] = CurrentRndGen().Uniform();
    }
    for (size_t k = 0; k < stats[0].size(); ++k) EXPECT_DOUBLE_EQ(stats[0][k], stats[1][k]) << k;
    EXPECT_EQ(next[0], next[1]);
}

// A static solve visits its periods from the last down, and each takes
// the next draws as it is visited: with one repetition of y = 0.5 y(-1) +
// x + e (sigma^2 = 1.75) over 9..11, the innovation at 11 is the first
// normal deviate times the factor, sqrt(1.75) up to its sign, and at 9 the
// third; a dynamic solve takes them the other way round.
TEST_F(StochasticSolveTest, PeriodsTakeTheDrawsInTheOrderTheyAreSolved) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    SetSample(9, 11);
    for (const char* direction : {"D=S", "D=D"}) {
        SCOPED_TRACE(direction);
        CurrentRndGen().Seed(5);
        Proc(*model, kModelProcStochastic, {"R=1"}, "");
        model->SolveWithOptions(Options({"S=M", direction}));
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
        CurrentRndGen().Seed(5);
        double z[3];
        for (double& value : z) value = CurrentRndGen().Normal();
        const bool fromTheEnd = direction[2] == 'S';
        // A static solve lags the actual values, a dynamic one its own.
        double previous = At("Y", 8), sign = 0;
        for (int t = 9; t <= 11; ++t) {
            const double innovation = At("Y_1M", t) - 0.5 * previous;
            const double deviate = z[fromTheEnd ? 11 - t : t - 9];
            if (sign == 0) sign = innovation / deviate > 0 ? 1 : -1;
            EXPECT_NEAR(innovation, sign * std::sqrt(1.75) * deviate, 1e-12) << t;
            previous = fromTheEnd ? At("Y", t) : At("Y_1M", t);
        }
    }
}

// An alternate "Actuals" is not solved: the deviations are the repetition
// levels less the actual values, and no alternate statistics are made.
TEST_F(StochasticSolveTest, DeviationsFromActualsWithoutAlternateStatistics) {
    Build(0, 1);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    model->scenarios.alternate = model->scenarios.At(0);
    SetSample(9, 11);
    Proc(*model, kModelProcStochastic, {"R=50"}, "");
    model->SolveWithOptions(Options({"S=S", "A=T"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    for (int t = 9; t <= 11; ++t) {
        EXPECT_NEAR(At("Y_0ACM", t), At("Y_0M", t) - At("Y", t), 1e-12) << t;
        EXPECT_NEAR(At("Y_0ACS", t), At("Y_0S", t), 1e-12) << t;
    }
    EXPECT_EQ(Page()->FindObject("YM", 0, false), nullptr);
    EXPECT_EQ(Page()->FindObject("YS", 0, false), nullptr);
}

}  // namespace
