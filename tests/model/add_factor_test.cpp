// Add factors: ADDASSIGN by @ALL, @STOCHASTIC and names, removal with N,
// and ADDINIT's values, zero and no residuals at the actuals, after which a
// static solve reproduces the actual values.
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "model_fixture.h"

namespace {

// y_t = 0.5 y_{t-1} + x_t + e_t with e_t = 0.1 t (t = 1..11) built into the
// actuals, z = y + x an identity: the residual of Y's equation at t is e_t
// by construction.
class AddFactorTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::vector<double> x, y = {2};
        for (int t = 0; t < 12; ++t) x.push_back(1 + 0.25 * t);
        for (int t = 1; t < 12; ++t) y.push_back(0.5 * y.back() + x[static_cast<size_t>(t)] + 0.1 * t);
        std::vector<double> z;
        for (int t = 0; t < 12; ++t) z.push_back(y[static_cast<size_t>(t)] + x[static_cast<size_t>(t)]);
        MakeSeries("X", x);
        MakeSeries("Y", y);
        MakeSeries("Z", z);
        ASSERT_FALSE(ErrorPending());
    }
    static void Proc(Model& model, int code, std::initializer_list<const char*> options, const char* argument) {
        model.RunProc(&code, Options(options), vstring(argument));
    }
    static std::unique_ptr<Model> Klein() { return Compiled({"y = 0.5*y(-1) + x", "@IDENTITY z = y + x"}); }
};

TEST_F(AddFactorTest, AssignmentBySelection) {
    struct {
        const char* selection;
        const char* options;
        const char* yFactor;  // the "@ADD" line of Y, or "" for none
        const char* zFactor;
    } cases[] = {
        {"@ALL", "", "@ADD Y Y_A", "@ADD Z Z_A"},
        {"@STOCHASTIC", "", "@ADD Y Y_A", ""},
        {"@I", "V", "", "@ADD(V) Z Z_A"},
        {"z", "", "", "@ADD Z Z_A"},
    };
    for (const auto& c : cases) {
        auto model = Klein();
        Proc(*model, kModelProcAddAssign, {c.options}, c.selection);
        ASSERT_FALSE(ErrorPending()) << c.selection << " " << ErrorCode();
        const std::string text = model->WriteSource();
        for (const char* line : {c.yFactor, c.zFactor}) {
            if (*line) {
                EXPECT_NE(text.find(std::string(line) + "\r\n"), std::string::npos) << c.selection << "\n" << text;
            }
        }
        if (!*c.yFactor) {
            EXPECT_EQ(text.find("Y_A"), std::string::npos) << c.selection;
        }
        if (!*c.zFactor) {
            EXPECT_EQ(text.find("Z_A"), std::string::npos) << c.selection;
        }
        // Each assigned add factor has its own series.
        if (*c.yFactor) {
            EXPECT_NE(Series("Y_A"), nullptr) << c.selection;
        }
        ClearError();
    }
}

TEST_F(AddFactorTest, SelectionErrors) {
    struct {
        const char* selection;
        int code;
    } cases[] = {{"q", kErrorNotFound}, {"x", kErrorNotEndogenous}, {"", kErrorNoAddFactorEquations}};
    for (const auto& c : cases) {
        auto model = Klein();
        Proc(*model, kModelProcAddAssign, {}, c.selection);
        EXPECT_EQ(ErrorCode(), c.code) << c.selection;
        ClearError();
    }
    // ADDINIT names an equation without an add factor.
    auto model = Klein();
    Proc(*model, kModelProcAddInit, {}, "y");
    EXPECT_EQ(ErrorCode(), kErrorNoAddFactor);
    ClearError();
}

TEST_F(AddFactorTest, BaselineValuesReportTheFactorsWithoutBaselineSeries) {
    // Both add factors overridden in Scenario 1; Y_A's own series is gone,
    // so only Z_A's overriding series takes its baseline values.
    auto model = Klein();
    Proc(*model, kModelProcAddAssign, {}, "@ALL");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Proc(*model, kModelProcScenario, {}, "Scenario 1");
    Proc(*model, kModelProcOverride, {}, "y_a z_a");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (int t = 0; t < 12; ++t) Series("Z_A")->Data()[t] = 0.5 + t;
    delete Series("Y_A");
    ASSERT_EQ(Series("Y_A"), nullptr);
    SetSample(1, 11);
    Proc(*model, kModelProcAddInit, {"V=B"}, "@ALL");
    EXPECT_EQ(ErrorCode(), kErrorBaselineSeriesNotFound);
    EXPECT_STREQ(CurrentError().detail.c_str(), "Y_A");
    ClearError();
    ASSERT_NE(Series("Z_A_1"), nullptr);
    for (int t = 1; t <= 11; ++t) EXPECT_EQ(Series("Z_A_1")->Data()[t], 0.5 + t) << t;
}

TEST_F(AddFactorTest, NoResidualsAtActualsMakeAStaticSolveReproduceThem) {
    auto model = Klein();
    Proc(*model, kModelProcAddAssign, {}, "@ALL");
    SetSample(1, 11);
    Proc(*model, kModelProcAddInit, {"V=N"}, "@ALL");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (int t = 1; t <= 11; ++t) {
        EXPECT_NEAR(Series("Y_A")->Data()[t], 0.1 * t, 1e-12) << t;
        EXPECT_NEAR(Series("Z_A")->Data()[t], 0.0, 1e-12) << t;
    }
    // Observation 0 has no lagged value: outside the sample it stays NA.
    EXPECT_TRUE(IsMissing(Series("Y_A")->Data()[0]));
    model->SolveWithOptions(Options({"D=S", "G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
    for (int t = 1; t <= 11; ++t) EXPECT_NEAR(Series("Y_0")->Data()[t], Series("Y")->Data()[t], 1e-10) << t;
    // MAKERESIDS at the solution: no residual left.
    Proc(*model, kModelProcMakeResids, {}, "");
    for (int t = 1; t <= 11; ++t) EXPECT_NEAR(Series("Y_R")->Data()[t], 0.0, 1e-10) << t;
    // ADDINIT with zero values, then removal: the series stays.
    Proc(*model, kModelProcAddInit, {}, "@ALL");
    EXPECT_EQ(Series("Y_A")->Data()[5], 0.0);
    Proc(*model, kModelProcAddAssign, {"N"}, "@ALL");
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(model->FindVariable("Y_A"), nullptr);
    EXPECT_EQ(model->WriteSource().find("@ADD"), std::string::npos);
    EXPECT_NE(Series("Y_A"), nullptr);
}

// Over a sample from the page's first observation, whose lag lies before
// the page, ADDINIT and MAKERESIDS have no residual there (not one made of
// whatever precedes the series), while the later observations keep theirs.
TEST_F(AddFactorTest, TheFirstObservationHasNoResidualWithoutItsLag) {
    auto model = Klein();
    Proc(*model, kModelProcAddAssign, {}, "y");
    SetSample(0, 11);
    Proc(*model, kModelProcAddInit, {"V=N"}, "y");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(IsMissing(Series("Y_A")->Data()[0])) << Series("Y_A")->Data()[0];
    EXPECT_NEAR(Series("Y_A")->Data()[1], 0.1, 1e-12);
    // MAKERESIDS at the active values, here the actuals themselves.
    Proc(*model, kModelProcAddAssign, {"N"}, "y");
    std::vector<double> active(Series("Y")->Data(), Series("Y")->Data() + 12);
    MakeSeries("Y_0", active);
    Proc(*model, kModelProcMakeResids, {}, "");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(IsMissing(Series("Y_R")->Data()[0])) << Series("Y_R")->Data()[0];
    EXPECT_NEAR(Series("Y_R")->Data()[11], 1.1, 1e-12);
}

// ADDINIT's V= by its first letter: N makes the residual zero at the
// actuals (e_t = 0.1 t), A (as ACT) at the active values, here the
// solution series Y_0 = Y + 1 with X its own, which adds 1 - 0.5 x 1 to
// each residual (by hand); without Y_0 there are no active values.
TEST_F(AddFactorTest, NoResidualsAtTheActualsOrAtTheActives) {
    const struct {
        const char* option;
        bool activeSeries;  // Y_0 made before ADDINIT
        double shift;       // Y_A - 0.1 t
        int error;
    } cases[] = {
        {"V=N", false, 0.0, 0},
        {"V=ACT", true, 0.5, 0},
        {"V=A", false, 0.0, kErrorNotDefined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        delete Series("Y_0");
        delete Series("Y_A");
        if (c.activeSeries) {
            std::vector<double> active;
            for (int t = 0; t < 12; ++t) active.push_back(Series("Y")->Data()[t] + 1);
            MakeSeries("Y_0", active);
        }
        auto model = Klein();
        Proc(*model, kModelProcAddAssign, {}, "y");
        SetSample(1, 11);
        Proc(*model, kModelProcAddInit, {c.option}, "y");
        EXPECT_EQ(ErrorCode(), c.error) << ErrorCode();
        if (c.error) {
            ClearError();
            continue;
        }
        for (int t = 1; t <= 11; ++t) EXPECT_NEAR(Series("Y_A")->Data()[t], 0.1 * t + c.shift, 1e-12) << t;
    }
}

TEST_F(AddFactorTest, TheTwoTypesShiftTheRightSideOrTheVariable) {
    // LOG(W) = 0.1 + 0.5 X: an intercept (type 1) factor enters inside the
    // logarithm, a variable (type 2) factor is added to W itself.
    std::vector<double> a, w(12, 1.0);
    for (int t = 0; t < 12; ++t) a.push_back(0.05 * t - 0.2);
    MakeSeries("W_A", a);
    MakeSeries("W", w);
    const double* x = Series("X")->Data();
    for (const char* line : {"@ADD W W_A", "@ADD(V) W W_A"}) {
        SCOPED_TRACE(line);
        const bool variable = std::string(line).find("(V)") != std::string::npos;
        auto model = Compiled({"LOG(W) = 0.1 + 0.5*X", line});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        SetSample(0, 11);
        model->SolveWithOptions(Options({"D=S"}));
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
        for (int t = 0; t < 12; ++t) {
            const double base = 0.1 + 0.5 * x[t];
            const double want = variable ? std::exp(base) + a[static_cast<size_t>(t)] : std::exp(base + a[static_cast<size_t>(t)]);
            // Solutions are stored to seven significant digits.
            EXPECT_NEAR(Series("W_0")->Data()[t], want, 1e-6 * want) << t;
        }
    }
}

TEST_F(AddFactorTest, AVariableFactorInsideASimultaneousBlock) {
    // U = 0.5 V + X and LOG(V - F) = 0.1 U, with F a variable factor of V:
    // the solvers' implicit forms carry it. The solution is checked in the
    // two equations themselves.
    // Starts where V - F is positive.
    std::vector<double> f, start(12, 3.0);
    for (int t = 0; t < 12; ++t) f.push_back(0.1 * t);
    MakeSeries("F", f);
    MakeSeries("U", start);
    MakeSeries("V", start);
    const double* x = Series("X")->Data();
    for (const char* solver : {"O=N", "O=B", "O=G"}) {
        SCOPED_TRACE(solver);
        auto model = Compiled({"U = 0.5*V + X", "LOG(V) = 0.1*U", "@ADD(V) V F"});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        SetSample(0, 11);
        model->SolveWithOptions(Options({"D=S", solver}));
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
        for (int t = 0; t < 12; ++t) {
            const double u = Series("U_0")->Data()[t], v = Series("V_0")->Data()[t];
            EXPECT_NEAR(u, 0.5 * v + x[t], 1e-5) << t;
            EXPECT_NEAR(std::log(v - f[static_cast<size_t>(t)]), 0.1 * u, 1e-5) << t;
        }
    }
}

}  // namespace

namespace {

// Y's line as the source writes it, or "" when Y has no add factor.
std::string AddLineOfY(const Model& model) {
    const std::string text = model.WriteSource();
    const size_t at = text.find("@ADD");
    if (at == std::string::npos || text.find(" Y ", at) > text.find("\r\n", at)) return "";
    return text.substr(at, text.find("\r\n", at) - at);
}

TEST_F(AddFactorTest, ANamedFactorIsAttachedKeptOrDetached) {
    auto model = Klein();
    ModEquation* equation = model->FindVariable("Y")->equation;
    ASSERT_NE(equation, nullptr);
    model->SetAddFactorName(*equation, "yadj");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(AddLineOfY(*model), "@ADD Y YADJ");
    // A variable of the equations cannot be an add factor; nothing changes.
    model->SetAddFactorName(*equation, "x");
    EXPECT_EQ(ErrorCode(), kErrorAddFactorAndVariable);
    ClearError();
    EXPECT_EQ(AddLineOfY(*model), "@ADD Y YADJ");
    // The attached factor shifts the static solution once compiled in.
    model->FinishCompile(true);
    MakeSeries("YADJ", std::vector<double>(12, 1.0));
    SetSample(1, 11);
    model->SolveWithOptions(Options({"D=S", "G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
    const double* y = Series("Y")->Data();
    const double* x = Series("X")->Data();
    for (int t = 1; t <= 11; ++t) EXPECT_NEAR(Series("Y_0")->Data()[t], 0.5 * y[t - 1] + x[t] + 1, 1e-12) << t;
    model->SetAddFactorName(*model->FindVariable("Y")->equation, "");
    EXPECT_EQ(AddLineOfY(*model), "");
}

TEST_F(AddFactorTest, EditedEntryTextsTakeTheirAddLines) {
    struct {
        const char* text;
        bool keepLine;
        const char* entryText;  // the first entry's text afterwards
        const char* addLine;    // Y's "@ADD" line afterwards
    } cases[] = {
        {"y = 0.25*y(-1) + x\r\n@ADD(V) y yf", false, "y = 0.25*y(-1) + x", "@ADD(V) Y YF"},
        {"@ADD Y YG", false, "y = 0.5*y(-1) + x", "@ADD Y YG"},
        {"y = x\n@ADD Y X\n@ADD Y YK", false, "y = x", "@ADD Y YK"},
        {"y = 2*x\r\n@ADD(N) Y YH", true, "y = 0.5*y(-1) + x", "@ADD(N) Y YH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto model = Klein();
        model->ApplyAddLinesFromText(*model->entries[0], c.text, c.keepLine);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(model->entries[0]->text, c.entryText);
        EXPECT_EQ(AddLineOfY(*model), c.addLine);
        EXPECT_TRUE(model->EnsureCompiled());
        EXPECT_EQ(model->CompiledCount(), 2);
    }
}

}  // namespace
