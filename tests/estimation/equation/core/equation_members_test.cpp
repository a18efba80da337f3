// What an estimated equation answers: its @-members, the coefficients it
// puts into the coefficient objects and takes back, its texts for models,
// its views and procedures by word, and what the parser makes of ordered
// equations and of ARMA terms among two-stage least-squares instruments.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "../equation_fixture.h"

namespace {

// lm(y ~ x) on the data of equation_data.h (d.csv):
//   f <- lm(y ~ x, d); s <- summary(f)
//   coef(f); sqrt(diag(vcov(f))); coef(s)[, 3]; vcov(f)
//   s$r.squared; s$adj.r.squared; sum(resid(f)^2)
constexpr double kIntercept = 1.9964411194952225, kSlope = 0.7949075645350463;
constexpr double kSlopeSe = 0.12018655214136552, kSlopeT = 6.6139476536448285;
constexpr double kCovariance10 = -0.074773906189537262;
constexpr double kR2 = 0.53513580344210443, kRbar2 = 0.52290253511163343, kSsr = 73.556033790263257;

class EquationMembersTest : public EquationTest {
protected:
    void SetUp() override {
        EquationTest::SetUp();
        const std::string spec("Y C X"), sampleText("1 40");
        eq_.SetSpecAndEstimate(1, spec, nullptr, nullptr, &sampleText);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static double Near(double expected) { return 1e-10 * std::fabs(expected); }
    static coefficient& C() { return *dynamic_cast<coefficient*>(Page()->FindObject("C", 0, false)); }

    Equation eq_;
};

class FormulaMembersTest : public EquationMembersTest {
protected:
    void SetUp() override {
        StartExpr();
        EquationMembersTest::SetUp();
    }
};

double ScalarMember(Equation& eq, const char* name) {
    std::unique_ptr<object> value(eq.GetDataMember(name));
    auto* scalar = dynamic_cast<Scalar*>(value.get());
    EXPECT_NE(scalar, nullptr) << name << " " << ErrorCode();
    return scalar ? scalar->GetValue() : NA;
}

TEST_F(EquationMembersTest, StatisticsAndCoefficientMembers) {
    const struct {
        const char* name;
        double value;
    } scalars[] = {{"@R2", kR2},      {"@rbar2", kRbar2}, {"@SSR", kSsr},     {"@REGOBS", 40},
                   {"@NCOEFS", 2},    {"C(2)", kSlope},   {"c(1)", kIntercept}};
    for (const auto& c : scalars) EXPECT_NEAR(ScalarMember(eq_, c.name), c.value, Near(c.value)) << c.name;

    const struct {
        const char* name;
        double second;
    } vectors[] = {{"@COEFS", kSlope}, {"@STDERRS", kSlopeSe}, {"@TSTATS", kSlopeT}};
    for (const auto& c : vectors) {
        std::unique_ptr<object> value(eq_.GetDataMember(c.name));
        auto* v = dynamic_cast<Vector*>(value.get());
        ASSERT_NE(v, nullptr) << c.name;
        ASSERT_EQ(v->GetRowCount(), 2) << c.name;
        EXPECT_NEAR(v->Data()[1], c.second, Near(c.second)) << c.name;
    }
    std::unique_ptr<object> cov(eq_.GetDataMember("@COV"));
    auto* m = dynamic_cast<TriangularMatrix*>(cov.get());
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(*m->ElementAt(0, 1), kCovariance10, Near(kCovariance10));

    // The text road of the command language reads the number back whole,
    // and the object road gives the vector members.
    vstring& text = eq_.EvaluateMember(vstring("@R2"));
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), ScalarMember(eq_, "@R2"));
    std::unique_ptr<object> coefs(eq_.EvaluateMemberObject(vstring("@coefs")));
    EXPECT_NE(dynamic_cast<Vector*>(coefs.get()), nullptr);
    std::unique_ptr<object> r2(eq_.EvaluateMemberObject(vstring("@R2")));
    EXPECT_NE(dynamic_cast<Scalar*>(r2.get()), nullptr);
    EXPECT_EQ(eq_.EvaluateMemberObject(vstring("@NAME")), nullptr);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(EquationMembersTest, MemberErrors) {
    Equation unestimated;
    const struct {
        Equation* eq;
        const char* name;
        int code;
    } cases[] = {{&unestimated, "@R2", kErrorEstimatesInvalid}, {&unestimated, "@COEFS", kErrorEstimatesInvalid},
                 {&eq_, "C(3)", kErrorNotAMember},             {&eq_, "@NOSUCH", kErrorNotAMember},
                 {&eq_, "X(2)", kErrorNotAMember}};
    for (const auto& c : cases) {
        ClearError();
        std::unique_ptr<object> value(c.eq->GetDataMember(c.name));
        EXPECT_EQ(value, nullptr) << c.name;
        EXPECT_EQ(ErrorCode(), c.code) << c.name;
    }
    ClearError();
    // A zero variance gives NA in its place and the division error.
    eq_.estimates->covariance(0, 0) = 0.0;
    std::unique_ptr<object> value(eq_.GetDataMember("@TSTATS"));
    EXPECT_EQ(ErrorCode(), kErrorDivisionByZero);
    ClearError();
    auto* t = dynamic_cast<Vector*>(value.get());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(IsMissing(t->Data()[0]));
    EXPECT_NEAR(t->Data()[1], kSlopeT, Near(kSlopeT));
}

// Mode 1 puts the listed coefficients aside, mode 2 also the rest of C as
// far as C(99), so that a test re-estimating through C(3) gives it back.
TEST_F(EquationMembersTest, SavedCoefficientsComeBack) {
    for (int mode : {1, 2}) {
        for (int i = 0; i < 3; ++i) C().Data()[i] = 10.0 * (i + 1);
        SavedCoefficients saved;
        eq_.UpdateCoefs(mode, &saved);
        EXPECT_EQ(C().Data()[0], eq_.estimates->coefficients[0]) << mode;
        EXPECT_EQ(C().Data()[1], eq_.estimates->coefficients[1]) << mode;
        C().Data()[2] = 99.0;
        SetError(kErrorNotDefined);
        Equation::RestoreCoefs(saved);
        EXPECT_EQ(ErrorCode(), kErrorNotDefined) << mode;
        ClearError();
        EXPECT_EQ(C().Data()[0], 10.0) << mode;
        EXPECT_EQ(C().Data()[1], 20.0) << mode;
        EXPECT_EQ(C().Data()[2], mode == 2 ? 30.0 : 99.0) << mode;
        EXPECT_EQ(saved.list, nullptr);
    }
}

// The forecasting text for models: the estimates in place of C(1), C(2)
// (12 significant digits), or @COEF(i); the coefficient objects keep their
// values.
TEST_F(EquationMembersTest, SpecificationTextForModels) {
    C().Data()[0] = 5.0;
    EXPECT_EQ(eq_.ForecastingText(false, false), "Y = 1.9964411195 + 0.794907564535*X");
    EXPECT_EQ(eq_.ForecastingText(false, true), "Y = @COEF(1) + @COEF(2)*X");
    EXPECT_EQ(C().Data()[0], 5.0);
    std::unique_ptr<TextObject> text(eq_.SpecificationTextObject(true));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->Text()), "Y = @COEF(1) + @COEF(2)*X\r\n\r\n");

    Equation unestimated;
    EXPECT_EQ(unestimated.SpecificationTextObject(false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorEstimatesNotValid);
    ClearError();
}

TEST_F(EquationMembersTest, ViewAndProcedureSets) {
    const struct {
        int coarse;
        int views, procedures;
    } cases[] = {{1, 12, 5},   {2, 12, 5},   {5, 38, 39},  {6, 41, 5},    {12, 45, 43},
                 {13, 44, 48}, {14, 46, 43}, {15, 27, 42}, {16, 107, 108}};
    for (const auto& c : cases) {
        eq_.coarseMethod = c.coarse;
        EXPECT_EQ(eq_.GetViewSetNumber(), c.views) << c.coarse;
        EXPECT_EQ(eq_.GetProcSetNumber(), c.procedures) << c.coarse;
    }
    Equation unestimated;
    EXPECT_EQ(unestimated.GetViewSetNumber(), 28);
    EXPECT_EQ(unestimated.GetProcSetNumber(), 29);
}

// Procedures by word re-estimate (keeping the old results when the new
// specification fails) and update the coefficients; views by word build
// the representations and the covariance.
TEST_F(EquationMembersTest, ViewsAndProceduresByWord) {
    eq_.RunCommand("ls", OptionList{}, vstring("Y C X X"));
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
    EXPECT_TRUE(eq_.estimated);
    EXPECT_EQ(eq_.specification, "Y C X");

    OptionList white;
    white.Add("H");
    eq_.RunCommand("LS", white, vstring(""));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq_.specification, "Y C X");
    EXPECT_EQ(eq_.options.items[0], "H");

    C().Data()[1] = 0.0;
    eq_.RunCommand("UPDATECOEFS", OptionList{}, vstring(""));
    EXPECT_EQ(C().Data()[1], eq_.estimates->coefficients[1]);

    std::unique_ptr<viewObject> spec(eq_.RunCommand("spec", OptionList{}, vstring("")));
    auto* text = dynamic_cast<TextObject*>(spec.get());
    ASSERT_NE(text, nullptr) << ErrorCode();
    const std::string representations = text->Text();
    EXPECT_NE(representations.find("Estimation Command:\r\n=========================\r\nLS(H) Y C X\r\n"),
              std::string::npos)
        << representations;
    EXPECT_NE(representations.find("Estimation Equation:\r\n=========================\r\nY = C(1) + C(2)*X\r\n"),
              std::string::npos);
    EXPECT_NE(representations.find("Substituted Coefficients:\r\n=========================\r\nY = 1.9964411195"),
              std::string::npos);

    std::unique_ptr<viewObject> cov(eq_.RunCommand("COV", OptionList{}, vstring("")));
    auto* table = dynamic_cast<Table*>(cov.get());
    ASSERT_NE(table, nullptr) << ErrorCode();
    EXPECT_EQ(std::string(table->GetTitle().c_str()), "Coefficient Covariance Matrix");
    EXPECT_STREQ(table->GetCellText(2, 0, 0)->c_str(), "X");
    EXPECT_STREQ(table->GetCellText(0, 2, 0)->c_str(), "C");

    std::unique_ptr<viewObject> none(eq_.RunCommand("NOSUCH", OptionList{}, vstring("")));
    EXPECT_EQ(ErrorCode(), kErrorNotAView);
    ClearError();
}

// MAKERESIDS: the ordinary residuals over the estimation rows; "S" after a
// weighted estimation gives the weighted residuals over the S.E. of
// regression, and asks for nothing more without weights. Without a name
// the series takes a free RESID name. The weighted numbers from R 4.2 on
// d.csv (W= multiplies the rows by the weight over its mean):
//   r <- 5:40; w <- d$wt[r]/mean(d$wt[r]); f <- lm(y ~ x, d[r,], weights = w^2)
//   s <- sigma(f); e <- resid(f); c(e[7], w[7]*e[7]/s, e[36], w[36]*e[36]/s)
TEST_F(EquationMembersTest, MakeResiduals) {
    OptionList standardized;
    standardized.Add("S");
    series* made = eq_.MakeResiduals("E1", standardized);
    ASSERT_NE(made, nullptr) << ErrorCode();
    EXPECT_EQ(Page()->FindObject("E1", 0, false), made);
    const double b0 = eq_.estimates->coefficients[0], b1 = eq_.estimates->coefficients[1];
    for (int t : {0, 17, 39})
        EXPECT_NEAR(made->Value(t), kEquationData[t][0] - b0 - b1 * kEquationData[t][1], 1e-12) << t;

    Equation weighted;
    EquationOptions options;
    options.items[0] = "W=WT";
    const std::string spec("Y C X"), sampleText("5 40");
    weighted.SetSpecAndEstimate(1, spec, &options, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    series* plain = weighted.MakeResiduals("", OptionList{});
    series* scaled = weighted.MakeResiduals("", standardized);
    ASSERT_TRUE(plain && scaled) << ErrorCode();
    EXPECT_STRNE(plain->GetNameChars(), scaled->GetNameChars());
    EXPECT_EQ(std::string(plain->GetNameChars()).rfind("RESID", 0), 0u);
    EXPECT_TRUE(IsMissing(plain->Value(3)));
    const struct {
        int t;
        double residual, standardized;
    } rows[] = {{10, 3.840096603600698, 3.007683442706920}, {39, 0.300505148850659, 0.171523081662733}};
    for (const auto& row : rows) {
        EXPECT_NEAR(plain->Value(row.t), row.residual, 1e-10) << row.t;
        EXPECT_NEAR(scaled->Value(row.t), row.standardized, 1e-10) << row.t;
    }

    Equation unestimated;
    EXPECT_EQ(unestimated.MakeResiduals("E2", OptionList{}), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorEstimatesNotValid);
    ClearError();
}

// MAKEREGS: the named series of the specification, the dependent first,
// lags kept; the constant and expressions are left out.
TEST_F(FormulaMembersTest, MakeRegressorGroup) {
    Equation eq;
    const std::string spec("Y C X(-1) LOG(Z) X"), sampleText("1 40");
    eq.SetSpecAndEstimate(1, spec, nullptr, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    series_list* group = eq.MakeRegressorGroup("G1");
    ASSERT_NE(group, nullptr) << ErrorCode();
    EXPECT_EQ(Page()->FindObject("G1", 0, false), group);
    std::string members;
    for (int i = 0; i < group->Count(); ++i) members += group->Entry(i).writtenText + " ";
    EXPECT_EQ(members, "Y X(-1) X ");
}

// Words that need estimates, or another method, refuse with their errors;
// a window shows the representations of an unestimated equation in place
// of its results (the label and derivative views stay).
TEST_F(EquationMembersTest, WordsRefusedByStateAndMethod) {
    Equation unestimated;
    const struct {
        Equation* eq;
        const char* word;
        int code;
    } cases[] = {{&unestimated, "FORECAST", kErrorEstimatesNotValid}, {&unestimated, "MAKERESIDS", kErrorEstimatesNotValid},
                 {&eq_, "MAKEGARCH", kErrorNotWithThisMethod},         {&unestimated, "LS", kErrorIncompleteSpecification}};
    for (const auto& c : cases) {
        ClearError();
        std::unique_ptr<viewObject> view(c.eq->RunCommand(c.word, OptionList{}, vstring("")));
        EXPECT_EQ(ErrorCode(), c.code) << c.word;
    }
    // Views report to the window, which shows the error and falls back on
    // the representations; built directly they leave the error.
    const struct {
        Equation* eq;
        int view;
        int code;
    } views[] = {{&unestimated, 1, kErrorEstimatesNotValid}, {&eq_, 19, kErrorNotWithThisMethod}};
    for (const auto& v : views) {
        ClearError();
        std::unique_ptr<viewObject> view(v.eq->MakeView(v.view, 1));
        EXPECT_EQ(view, nullptr) << v.view;
        EXPECT_EQ(ErrorCode(), v.code) << v.view;
    }
    ClearError();
    for (int code : {1, 4, 36, 42})
        EXPECT_EQ(unestimated.WindowViewCode(code), 0) << code;
    for (int code : {0, 37, 41, 199}) EXPECT_EQ(unestimated.WindowViewCode(code), code) << code;
    EXPECT_EQ(eq_.WindowViewCode(4), 4);
}

// Views that a command runs with its options: TEST chooses the test by
// its first option's letter (the others move up), the residual graph's
// letters choose its form, PREDICT needs a binary or ordered model. Each
// leaves the code of the view the window builds; the Wald test chosen
// without restrictions runs and finds its specification incomplete.
TEST_F(EquationMembersTest, ViewCommandsChooseTheirCodes) {
    const struct {
        int code;
        std::initializer_list<const char*> options;
        int expected;
        int error;
    } cases[] = {
        {99, {"S", "2"}, 13, 0}, {99, {"R"}, 17, 0},      {99, {"w"}, 10, kErrorIncompleteSpecificationPeriod}, {99, {"H"}, 6, 0},
        {99, {"Z"}, 1, 0},       {3, {"N"}, 29, 0},       {3, {"S"}, 30, 0},  {3, {"T"}, 2, 0},
        {3, {}, 3, 0},           {29, {}, 29, kErrorNotWithThisMethod},
    };
    for (const auto& c : cases) {
        ClearError();
        OptionList options;
        for (const char* option : c.options) options.Add(option);
        int code = c.code;
        // The residual views read their letters and are built by the code
        // left, as other views are; the others run with their arguments.
        if (c.code == 3) ASSERT_TRUE(eq_.ViewReadsOptions(code) && !eq_.ViewTakesArguments(code)) << c.code;
        else ASSERT_TRUE(eq_.ViewTakesArguments(code)) << c.code;
        std::unique_ptr<viewObject> view(eq_.RunProc(&code, options, vstring("")));
        EXPECT_EQ(ErrorCode(), c.error) << c.code;
        if (!c.error) {
            EXPECT_EQ(code, c.expected) << c.code;
        }
    }
    ClearError();
}

// A copy by name is stored in the page, owns estimates of its own and
// opens on its output; checking a specification parses it without
// estimating.
TEST_F(EquationMembersTest, CopiesAndChecks) {
    nobject* copy = eq_.Copy(vstring("eq2"));
    ASSERT_NE(copy, nullptr) << ErrorCode();
    auto* eq2 = dynamic_cast<Equation*>(Page()->FindObject("EQ2", 0, false));
    ASSERT_EQ(eq2, copy);
    EXPECT_NE(eq2->estimates.get(), eq_.estimates.get());
    EXPECT_EQ(eq2->estimates->Owner(), eq2);
    EXPECT_EQ(eq2->GetCurrentViewCode(), 1);

    Equation checked;
    const std::string spec("Y C X"), sampleText("1 40");
    checked.SetSpecAndCheck(1, spec, nullptr, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(checked.estimated);
    EXPECT_EQ(checked.estimates, nullptr);
    EXPECT_EQ(checked.EstimationEquationText(), "Y = C(1) + C(2)*X");
    std::unique_ptr<TextObject> text(checked.ShowRepresentations());
    const std::string representations = text->Text();
    EXPECT_EQ(representations.rfind("Equation does not have estimates\r\n\r\nEstimation Command:", 0), 0u)
        << representations;
    EXPECT_NE(representations.find("Y = C(1) + C(2)*X"), std::string::npos);
    EXPECT_EQ(representations.find("Substituted Coefficients:"), std::string::npos);
    std::unique_ptr<TextObject> empty(Equation().ShowRepresentations());
    EXPECT_EQ(std::string(empty->Text()), "Equation does not have estimates\r\n\r\n");
    checked.SetSpecAndCheck(2, spec, nullptr, nullptr, &sampleText);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteSpecification);
    ClearError();
}

TEST_F(EquationMembersTest, CaptureCoefsReadsTheCoefficientObjects) {
    C().Data()[0] = 3.5;
    C().Data()[1] = -1.25;
    eq_.estimates->CaptureCoefs();
    ASSERT_EQ(eq_.estimates->coefficients.size(), 2u);
    EXPECT_EQ(eq_.estimates->coefficients[0], 3.5);
    EXPECT_EQ(eq_.estimates->coefficients[1], -1.25);
}

TEST(OmitResidualBandsTest, ByMethodAndWeights) {
    const struct {
        int coarse;
        const char* option;
        bool standardized, omit;
    } cases[] = {{1, nullptr, false, false}, {1, "W=WT", false, true}, {2, "WEIGHT=WT", false, true},
                 {1, "W=WT", true, false},   {15, nullptr, false, true}, {14, nullptr, false, true},
                 {5, "W=WT", false, false}};
    for (const auto& c : cases) {
        Equation eq;
        eq.coarseMethod = c.coarse;
        if (c.option) eq.options.items[0] = c.option;
        EXPECT_EQ(eq.OmitResidualBands(c.standardized), c.omit) << c.coarse << " " << (c.option ? c.option : "");
    }
}

// Ten note lines at most: the three of the sample description and seven
// more; an eleventh is dropped and the others stay.
TEST(EqEstimatesTest, NotesBeyondTheTenthLineAreDropped) {
    EqEstimates estimates(nullptr, 0);
    for (int i = 0; i < 8; ++i) estimates.AddNote("note " + std::to_string(i));
    EXPECT_EQ(estimates.NoteCount(), EqEstimates::kNoteLines);
    EXPECT_EQ(estimates.Note(3), "note 0");
    EXPECT_EQ(estimates.Note(9), "note 6");
    estimates.Clear();
    EXPECT_EQ(estimates.NoteCount(), EqEstimates::kFirstNote);
    EXPECT_EQ(estimates.Note(3), "");
}

// Simulation coefficients: the estimates, centred there, with a factor L
// of their covariance (L L' gives it back); an equation with polynomial
// lags draws without one.
TEST_F(EquationMembersTest, SimulationCoefficients) {
    std::unique_ptr<SimulationCoef> sim(eq_.MakeSimulationCoefficients());
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->Data()[1], eq_.estimates->coefficients[1]);
    EXPECT_EQ(sim->Centre(), eq_.estimates->coefficients);
    const std::vector<double>& l = sim->Factor();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1], 0.0);
    EXPECT_NEAR(l[2] * l[0], kCovariance10, Near(kCovariance10));
    EXPECT_NEAR(l[2] * l[2] + l[3] * l[3], kSlopeSe * kSlopeSe, 1e-12);

    Equation lags;
    const std::string spec("Y C PDL(X,3,2)"), sampleText("1 40");
    lags.SetSpecAndEstimate(1, spec, nullptr, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<SimulationCoef> none(lags.MakeSimulationCoefficients());
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->Factor().empty());
    Equation unestimated;
    EXPECT_EQ(unestimated.MakeSimulationCoefficients(), nullptr);
}

// The variance equation's notes of an ARCH estimation: the q line and the
// GARCH line by the left side of their "=".
TEST_F(EquationMembersTest, VarianceEquationNotes) {
    eq_.estimates->AddNote("GARCH = C(3) + C(4)*RESID(-1)^2");
    eq_.estimates->AddNote("Q = C(5) + C(6)*(Q(-1) - C(5))");
    std::string garch, q;
    EXPECT_TRUE(eq_.GetVarianceEquationNotes(garch, q));
    EXPECT_EQ(garch, "GARCH = C(3) + C(4)*RESID(-1)^2");
    EXPECT_EQ(q, "Q = C(5) + C(6)*(Q(-1) - C(5))");
    Equation plain;
    EXPECT_FALSE(plain.GetVarianceEquationNotes(garch, q));
}

// Starting values by moments: the least-squares coefficients of lm(y ~ x)
// over the sample's complete rows; a repeated regressor is singular and a
// short storage refused.
TEST_F(EquationMembersTest, LeastSquaresByMoments) {
    series_list list(3);
    for (const char* item : {"Y", "C", "X"}) list.AddItem(item, ListItemSettings{});
    sample all(Page(), "1 40");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    double b[2] = {0, 0};
    ASSERT_TRUE(LeastSquaresByMoments(list, b, 2, all)) << ErrorCode();
    EXPECT_NEAR(b[0], kIntercept, 1e-9);
    EXPECT_NEAR(b[1], kSlope, 1e-9);
    EXPECT_FALSE(LeastSquaresByMoments(list, b, 1, all));
    EXPECT_EQ(ErrorCode(), kErrorNotProvided);
    ClearError();
    ListItemSettings repeated;
    repeated.duplicates = true;
    list.AddItem("X", repeated);
    double three[3];
    EXPECT_FALSE(LeastSquaresByMoments(list, three, 3, all));
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
}

// An ordered model's representations name the index of its dependent
// series.
TEST_F(FormulaMembersTest, IndexModelsShowTheirIndex) {
    Equation ordered;
    const std::string spec("LOG(Y) C X"), sampleText("1 40");
    ordered.SetSpecAndCheck(30, spec, nullptr, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(ordered.DependentSeriesName(), "Y");
    std::unique_ptr<TextObject> text(ordered.ShowRepresentations());
    EXPECT_NE(std::string(text->Text()).find("Estimation Equation:\r\n=========================\r\nI_Y = C(1)*X\r\n"),
              std::string::npos)
        << text->Text();
}

// Ordered models take no constant: their limit points stand in its place.
TEST_F(EquationMembersTest, OrderedEquationsDropTheConstant) {
    Equation ordered;
    ordered.fineMethod = 30;
    ordered.coarseMethod = 13;
    ordered.specification = "Y C X";
    ordered.sampleText = "1 40";
    EqHandler handler(ordered);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(*ordered.labelText, "X ");
    EXPECT_EQ(*ordered.coefficientListText, "C(1) ");
}

// With ARMA terms the lagged dependent variable and regressors join the
// instruments (a lag the list holds already once), unless NOEXINST says
// otherwise; NOEXINST leaves too few instruments here (error 76).
TEST_F(EquationMembersTest, ArmaTermsAddLaggedInstruments) {
    const struct {
        const char* spec;
        const char* option;
        const char* expected;
        int error;
    } cases[] = {
        {"Y C X AR(1)", nullptr, "Z C Y(-1) X(-1) ", 0},
        {"Y C X(-1) AR(1) MA(1)", nullptr, "Z C Y(-1) Y(-2) X(-2) X(-3) ", 0},
        {"Y C X AR(1) MA(1)", "NOEXINST", "Z C ", 76},
    };
    for (const auto& c : cases) {
        ClearError();
        Equation eq;
        eq.fineMethod = eq.coarseMethod = 2;
        eq.specification = c.spec;
        eq.sampleText = "1 40";
        eq.instruments = std::make_unique<std::string>("Z");
        if (c.option) eq.options.items[0] = c.option;
        EqHandler handler(eq);
        EXPECT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode();
        std::string joined;
        for (const std::string& text : handler.InstrumentTexts()) joined += text + " ";
        EXPECT_EQ(joined, c.expected) << c.spec;
        handler.RunEstimation();
        EXPECT_EQ(ErrorCode(), c.error) << c.spec;
    }
    ClearError();
}

// An equation read back with one text for both equations gets its
// estimation text from the dependent variable and the forecasting text's
// right side (the part before an empty line).
TEST(RebuildEstimationCommandTest, DependentAndRightSide) {
    Equation eq;
    eq.specification = "  I_Y = C(1)*X + C(2)*Z \r\n\r\nLimit points";
    eq.estimationIsSpecification = true;
    eq.forecastingIsEstimation = true;
    eq.dependentText = std::make_unique<std::string>("Y");
    eq.RebuildEstimationCommand();
    EXPECT_EQ(eq.EstimationEquationText(), "Y = C(1)*X + C(2)*Z");
    // The forecasting text keeps its later blocks.
    EXPECT_EQ(eq.ForecastingEquationText(), "  I_Y = C(1)*X + C(2)*Z \r\n\r\nLimit points");
    EXPECT_EQ(eq.specification, "  I_Y = C(1)*X + C(2)*Z \r\n\r\nLimit points");
}

}  // namespace

namespace {

// The window's menu reaches every view code up to the last: each builds
// its view, runs its procedure or says why this method or state has none,
// but none is left "not available yet" (but MAKEMODEL, which the model
// library has yet to take).
// The untitled objects the procedures opened in a window, which owns them:
// here the stand-in windows are closed once each view is made.
std::vector<nobject*> shownUntitled;

TEST_F(EquationMembersTest, EveryMenuViewCodeIsBuilt) {
    const ObjectWindowAccess saved = GetObjectWindowAccess();
    ObjectWindowAccess windows = saved;
    windows.ShowWindow = [](nobject* object, TBaseWindow*, int) {
        if (object && !object->HasName()) shownUntitled.push_back(object);
    };
    RegisterObjectWindowAccess(windows);
    for (int code = kEquationViewRepresentations; code <= kEquationViewQuantileProcess; ++code) {
        if (code == kEquationViewMakeModel) continue;
        ClearError();
        std::unique_ptr<viewObject> view(eq_.MakeView(code, 0));
        EXPECT_NE(ErrorCode(), kErrorNotAvailableYet) << "view code " << code;
        for (nobject* shown : shownUntitled)
            if (shown != view.get()) shown->Dispose();
        shownUntitled.clear();
    }
    RegisterObjectWindowAccess(saved);
    ClearError();
}

}  // namespace
