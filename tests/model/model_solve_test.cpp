// The solve driver: forward solutions against the stacked horizon, the
// refusals of forward models, sample trimming, static order, rounding, a
// forward solution near a negative level, and the block report.
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "output/table/table.h"
#include "expr/eval/rpn_equation.h"
#include "model/model_source.h"
#include "model_fixture.h"

namespace {

class ModelSolveTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::vector<double> x, y;
        for (int t = 0; t < 12; ++t) {
            x.push_back(1 + 0.1 * t);
            y.push_back(10);
        }
        MakeSeries("X", x);
        MakeSeries("Y", y);
        ASSERT_FALSE(ErrorPending());
    }
    static double Value(const char* name, int t) {
        series* s = Series(name);
        EXPECT_NE(s, nullptr) << name;
        return s ? s->Data()[t] : NA;
    }
};

// The stacked horizon y_t = 0.5 y_{t+1} + 0.2 y_{t-1} + x_t, t = 2..9, with
// y_1 = 10 and the terminal condition for y_10 (/usr/bin/python3
// tests/model/forward_solution_reference.py, numpy 1.24.2, scipy 1.10.1:
// numpy.linalg.solve of the linear system for constant levels, y_10 = y_9;
// scipy.optimize.fsolve with xtol=1e-14 for constant growth, y_10 = y_9^2 /
// y_8).
TEST_F(ModelSolveTest, AForwardSolutionEqualsTheStackedHorizon) {
    struct {
        const char* terminal;
        double y[8];
    } cases[] = {
        {"T=L", {5.6789757938573668, 4.9579515877147324, 5.0443128578865171, 5.305445080687142, 5.5931650182196782,
                 5.8641520041644979, 6.0910380010411238, 6.2364152004164488}},
        {"T=G", {5.6866925137602617, 4.9733850275205231, 5.0720930495369423, 5.3548320880656748, 5.6808269563165723,
                 6.0197210774068752, 6.3671113722871207, 6.7263343136114919}},
    };
    for (const auto& c : cases) {
        auto model = Compiled({"y = 0.5*y(1) + 0.2*y(-1) + x"});
        SetSample(2, 9);
        model->SolveWithOptions(Options({"D=D", c.terminal, "G=N", "Z=N", "C=1e-14", "M=10000"}));
        ASSERT_FALSE(ErrorPending()) << c.terminal << " " << ErrorCode() << " " << model->log.Text();
        for (int t = 2; t <= 9; ++t) EXPECT_NEAR(Value("Y_0", t), c.y[t - 2], 1e-8 * std::fabs(c.y[t - 2])) << c.terminal << t;
    }
}

TEST_F(ModelSolveTest, AForwardModelRefusesStaticAndStochasticSolvesBeforeWriting) {
    struct {
        const char* option;
        int code;
    } cases[] = {{"D=S", kErrorStaticForward}, {"F", kErrorStaticForward}, {"S=M", kErrorStochasticForward}};
    for (const auto& c : cases) {
        auto model = Compiled({"y = 0.5*y(1) + x"});
        SetSample(2, 9);
        model->SolveWithOptions(Options({c.option}));
        EXPECT_EQ(ErrorCode(), c.code) << c.option;
        ClearError();
        EXPECT_EQ(Page()->FindObject("Y_0", 0, false), nullptr) << c.option;
    }
}

// Near -2000 the change of a pass is measured against the level: the
// passes end as they do near +2000 (by hand: y_t = 0.5 y_{t+1} - 1000 with
// constant levels has y = -2000 throughout).
TEST_F(ModelSolveTest, AForwardSolutionNearANegativeLevelConverges) {
    for (const char* constant : {"- 1000", "+ 1000"}) {
        auto model = Compiled({std::string("y = 0.5*y(1) ") + constant});
        SetSample(2, 9);
        model->SolveWithOptions(Options({"T=L", "G=N", "Z=N", "M=60"}));
        ASSERT_FALSE(ErrorPending()) << constant << " " << ErrorCode();
        const double level = constant[0] == '-' ? -2000 : 2000;
        for (int t = 2; t <= 9; ++t) EXPECT_NEAR(Value("Y_0", t), level, 1e-4) << constant << t;
    }
}

TEST_F(ModelSolveTest, StaticSolvesKeepActualLagsAndDynamicOnesTheirOwn) {
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    SetSample(2, 9);
    model->SolveWithOptions(Options({"D=S", "G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Last to first: every lag is still the actual 10 when it is read.
    for (int t = 2; t <= 9; ++t) EXPECT_DOUBLE_EQ(Value("Y_0", t), 5 + (1 + 0.1 * t)) << t;
    model->SolveWithOptions(Options({"D=D"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    double previous = 10;
    for (int t = 2; t <= 9; ++t) {
        previous = 0.5 * previous + 1 + 0.1 * t;
        EXPECT_NEAR(Value("Y_0", t), previous, 1e-6 * previous) << t;  // 7 digits by default
    }
}

TEST_F(ModelSolveTest, TheSampleIsTrimmedForLagsOrRefused) {
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    SetSample(0, 11);
    model->SolveWithOptions(Options({"G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(IsMissing(Value("Y_0", 0)));
    EXPECT_DOUBLE_EQ(Value("Y_0", 1), 5 + 1.1);
    SetSample(0, 0);
    model->SolveWithOptions(Options({}));
    EXPECT_EQ(ErrorCode(), kErrorSolveSampleEmpty);
    ClearError();
}

TEST_F(ModelSolveTest, ZeroAndDigitRounding) {
    MakeSeries("V", {1, 2.123456789123, 1 + 2e-8, 1 + 2e-7});
    auto model = Compiled({"w = v - 1"});
    SetSample(0, 3);
    model->SolveWithOptions(Options({"G=N", "Z=1e-7"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Value("W_0", 0), 0);
    EXPECT_NEAR(Value("W_0", 1), 1.123456789123, 1e-12);
    EXPECT_EQ(Value("W_0", 2), 0);
    EXPECT_NEAR(Value("W_0", 3), 2e-7, 1e-15);
    model->SolveWithOptions(Options({"G=3", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_DOUBLE_EQ(Value("W_0", 1), 1.12);
    EXPECT_NEAR(Value("W_0", 2), 2e-8, 1e-20);
}

TEST_F(ModelSolveTest, TheBlockReport) {
    // Each listed equation is " \t" + name(number), padded to 26.
    auto entry = [](const std::string& text) {
        std::string made = " \t" + text;
        made.resize(26, ' ');
        return made;
    };
    auto recursive = Compiled({"a = x", "b = a", "q = b"});
    EXPECT_EQ(recursive->ReportBlockStructure(),
              "Number of equations: 3\r\nNumber of independent blocks: 3\r\nNumber of simultaneous blocks: 0\r\n"
              "Number of recursive blocks: 3\r\n\r\n"
              "Block 1: 1 Recursive Equations\r\n" + entry("a(1)") + "\r\n\r\n" +
              "Block 2: 1 Recursive Equations\r\n" + entry("b(2)") + "\r\n\r\n" +
              "Block 3: 1 Recursive Equations\r\n" + entry("q(3)") + "\r\n\r\n");
    auto simultaneous = Compiled({"a = 0.5*b + x", "b = 0.5*a", "q = a", "r = 0.5*s", "s = r + x"});
    const std::string report = simultaneous->ReportBlockStructure();
    EXPECT_NE(report.find("Number of independent blocks: 3\r\nNumber of simultaneous blocks: 2\r\n"
                          "Number of recursive blocks: 1\r\n\r\nLargest simultaneous block: 2 Equations (1 feedback vars)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(": 2 Simultaneous Equations (1 feedback var)\r\n"), std::string::npos) << report;
}

}  // namespace

namespace {

// An untracked variable solves into a temporary: a solution series this
// model made is stale and goes, one it did not make stays as it was.
TEST_F(ModelSolveTest, OnlySolutionSeriesTheModelMadeAreDeleted) {
    auto model = Compiled({"y = x", "w = y"});
    SetSample(2, 9);
    model->SolveWithOptions(Options({"G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(Series("W_0"), nullptr);
    model->TrackProc("y");
    model->SolveWithOptions(Options({}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Page()->FindObject("W_0", 0, false), nullptr);
    EXPECT_DOUBLE_EQ(Value("Y_0", 2), 1.2);
    // Another model's Y_0 is no stale solution of this one.
    Series("Y_0")->Data()[2] = 42;
    auto other = Compiled({"y = x", "w = y"});
    other->TrackProc("w");
    other->SolveWithOptions(Options({}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_DOUBLE_EQ(Value("Y_0", 2), 42);
    EXPECT_DOUBLE_EQ(Value("W_0", 2), 1.2);
    EXPECT_NE(std::string(other->log.Text()).find("Y_0 was not made by this model"), std::string::npos)
        << other->log.Text();
}

}  // namespace

namespace {

// An add factor shifts its equation's right side; "(N)" assigns it without
// applying it.
TEST_F(ModelSolveTest, AnAddFactorShiftsItsEquation) {
    MakeSeries("YAF", {0.5, 0.5, 0.5, 0.5});
    for (const char* line : {"@ADD y yaf", "@ADD(N) y yaf"}) {
        auto model = Compiled({"y = 2*x", line});
        ASSERT_TRUE(model->EnsureCompiled()) << line;
        SetSample(1, 3);
        model->SolveWithOptions(Options({"G=N", "Z=N"}));
        ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode() << model->log.Text();
        const double shift = line[4] == '(' ? 0 : 0.5;
        EXPECT_DOUBLE_EQ(Value("Y_0", 2), 2 * 1.2 + shift) << line;
        EXPECT_NE(model->WriteSource().find(line[4] == '(' ? "@ADD(N) Y YAF" : "@ADD Y YAF"), std::string::npos);
    }
}

}  // namespace

namespace {

// SETTRACE keeps the intermediate values of a traced variable for the
// TRACE view.
TEST_F(ModelSolveTest, TracedVariablesFillTheTraceTable) {
    auto model = Compiled({"a = 0.5*b + x", "b = 0.5*a"});
    model->SetTraceProc("a");
    SetSample(2, 3);
    model->SolveWithOptions(Options({"O=G"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Table> table(model->TraceView());
    ASSERT_NE(table, nullptr);
    std::string all;
    for (const auto& row : model->trace.cells)
        for (const std::string& cell : row) all += cell + " ";
    EXPECT_NE(all.find("A"), std::string::npos) << all;
    EXPECT_GT(model->trace.RowCount(), 2) << all;
}

// The compiled formulas of a model's equations answer from their equation:
// the traced variable's says so, and a variable the scenario holds at its
// actuals is fixed where the actuals are there.
TEST_F(ModelSolveTest, CompiledEquationsAnswerTheModelNodeQuestions) {
    auto model = Compiled({"a = 0.5*b + x", "b = 0.5*a"});
    model->SetTraceProc("a");
    SetSample(2, 3);
    model->SolveWithOptions(Options({"O=G"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ModSeries* a = model->FindVariable("A");
    ModSeries* b = model->FindVariable("B");
    ASSERT_TRUE(a && b && a->equation && b->equation);
    RPNequation* aFormula = a->equation->formula.equation.get();
    RPNequation* bFormula = b->equation->formula.equation.get();
    ASSERT_TRUE(aFormula && bFormula);
    EXPECT_TRUE(aFormula->IsVariableTraced());
    EXPECT_FALSE(bFormula->IsVariableTraced());
    EXPECT_FALSE(aFormula->IsLeftOutOfSystemJacobian());
    EXPECT_FALSE(bFormula->IsVariableFixedAt(2));
    auto* actuals = dynamic_cast<series*>(Page()->FindObject("X", 0, false));
    ASSERT_NE(actuals, nullptr);
    ASSERT_FALSE(IsNA(actuals->Data()[2]));
    b->equation->exclusionData[0] = actuals;
    EXPECT_TRUE(bFormula->IsVariableFixedAt(2));
    b->equation->exclusionData[0] = nullptr;
}

}  // namespace

namespace {

// Passes of a forward solution alternate their direction unless told not
// to: after two passes (the limit, so 1023) the values differ. Expected:
// the two passes written out in Python (/usr/bin/python3
// tests/model/forward_solution_reference.py, "both" and "forward").
TEST_F(ModelSolveTest, ForwardPassesAlternateTheirDirection) {
    struct {
        int both;
        double y[8];
    } cases[] = {
        {1, {2.6105468749999998, 2.8210937500000002, 3.0421874999999998, 3.2843749999999998, 3.5687500000000001, 3.9375,
             4.4749999999999996, 5.3499999999999996}},
        {0, {4.3499999999999996, 4.5, 4.6500000000000004, 4.7999999999999998, 4.9500000000000002, 5.0999999999999996, 5.25,
             5.3499999999999996}},
    };
    for (const auto& c : cases) {
        Series("Y")->Data()[10] = 10;
        auto model = Compiled({"y = 0.5*y(1) + x"});
        model->options.bothDirections = c.both;
        SetSample(2, 9);
        model->SolveWithOptions(Options({"T=L", "M=2", "G=N", "Z=N"}));
        EXPECT_EQ(ErrorCode(), kErrorNoConvergence) << c.both;
        ClearError();
        for (int t = 2; t <= 9; ++t) EXPECT_NEAR(Value("Y_0", t), c.y[t - 2], 1e-12) << c.both << " " << t;
    }
}

}  // namespace
