// ARMA error terms of model equations: reading the bracket (and its
// errors), the seasonal products of the lag polynomials, the filter of a
// stochastic repetition, and a model that keeps the bracket through a
// compile and an unlink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "model/model_arma.h"
#include "model_fixture.h"

namespace {

TEST(ArmaBracketTest, SplitsTheBracketOrRefusesIt) {
    struct {
        const char* text;
        const char* structural;
        int terms;
        int error;
    } cases[] = {
        {"Y = 1 + 2*X + [AR(1)=0.6, MA(2)=@COEF(3)]", "Y = 1 + 2*X", 2, 0},
        {"Y = 1 + 2*X", "Y = 1 + 2*X", 0, 0},
        {"Y = [AR(1)=(-0.25)]", "Y = 0", 1, 0},
        {"Y = X + [AR(0)=0.5]", "", 0, kErrorNonPositiveArmaTerm},
        {"Y = X + [AX(1)=0.5]", "", 0, kErrorBracketTermSyntax},
        {"Y = X + [AR(1)=B]", "", 0, kErrorBracketTermSyntax},
        {"Y = X + [AR(1)]", "", 0, kErrorBracketTermSyntax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearError();
        std::string text = c.text;
        std::unique_ptr<ModArmaTerms> terms;
        const bool ok = SplitArmaBracket(text, terms);
        EXPECT_EQ(ErrorCode(), c.error);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(text, c.text);
            continue;
        }
        EXPECT_EQ(text, c.structural);
        EXPECT_EQ(terms ? static_cast<int>(terms->terms.size()) : 0, c.terms);
    }
    ClearError();
    // The @COEF reference reads the equation's coefficient.
    std::string text = "Y = X + [MA(2)=@COEF(3)]";
    std::unique_ptr<ModArmaTerms> terms;
    ASSERT_TRUE(SplitArmaBracket(text, terms));
    terms->LoadLagPolynomials({9, 9, 0.25});
    EXPECT_EQ(terms->maLags, std::vector<int>{2});
    EXPECT_EQ(terms->ma, std::vector<double>{0.25});
    EXPECT_EQ(terms->SubstitutedText({9, 9, 0.25}), "[MA(2)=0.25]");
}

// (1 - 0.5L)(1 - 0.8L^4) = 1 - 0.5L - 0.8L^4 + 0.4L^5 and
// (1 + 0.3L)(1 + 0.2L^4) = 1 + 0.3L + 0.2L^4 + 0.06L^5, multiplied out by
// hand.
TEST(ArmaBracketTest, SeasonalTermsMultiplyTheOrdinaryOnes) {
    std::string text = "Y = X + [AR(1)=0.5, SAR(4)=0.8, MA(1)=0.3, SMA(4)=0.2]";
    std::unique_ptr<ModArmaTerms> terms;
    ASSERT_TRUE(SplitArmaBracket(text, terms));
    terms->LoadLagPolynomials(std::vector<double>{});
    EXPECT_EQ(terms->arLags, (std::vector<int>{1, 4, 5}));
    ASSERT_EQ(terms->ar.size(), 3u);
    EXPECT_DOUBLE_EQ(terms->ar[0], 0.5);
    EXPECT_DOUBLE_EQ(terms->ar[1], 0.8);
    EXPECT_DOUBLE_EQ(terms->ar[2], -0.4);
    EXPECT_EQ(terms->maLags, (std::vector<int>{1, 4, 5}));
    ASSERT_EQ(terms->ma.size(), 3u);
    EXPECT_DOUBLE_EQ(terms->ma[2], 0.06);
    EXPECT_EQ(terms->MaxLag(), 5);
}

// u = a + 0.6 u(-1) + 0.4 a(-1) from a zero history: for draws 1, 0, 0 the
// errors are 1, 0.6 + 0.4 = 1.0, 0.6 (by hand).
TEST(ArmaBracketTest, TheFilterTurnsDrawsIntoSeriallyCorrelatedErrors) {
    std::string text = "Y = X + [AR(1)=0.6, MA(1)=0.4]";
    std::unique_ptr<ModArmaTerms> terms;
    ASSERT_TRUE(SplitArmaBracket(text, terms));
    terms->LoadLagPolynomials(std::vector<double>{});
    std::vector<double> errors(2, 0.0), shocks(2, 0.0);
    const double expected[3] = {1.0, 1.0, 0.6};
    const double draws[3] = {1.0, 0.0, 0.0};
    for (int t = 0; t < 3; ++t)
        EXPECT_NEAR(FilterArmaInnovation(*terms, errors, shocks, draws[t]), expected[t], 1e-15) << t;
}

// The innovations of residuals 1, 2, 3 under AR(1) 0.5: NA, 1.5, 2 (by
// hand); the dynamic part from observation 2 on forecasts 0.5 x 2 = 1 and
// then 0.5, the static one reads the data, 0.5 x 2 and 0.5 x 3.
TEST(ArmaBracketTest, InnovationsAndTheArmaPartOfTheError) {
    std::string text = "Y = X + [AR(1)=0.5]";
    std::unique_ptr<ModArmaTerms> terms;
    ASSERT_TRUE(SplitArmaBracket(text, terms));
    terms->LoadLagPolynomials(std::vector<double>{});
    const std::vector<double> r = {1, 2, 3, NA};
    const std::vector<double> e = ArmaInnovations(*terms, r);
    EXPECT_TRUE(IsMissing(e[0]));
    EXPECT_DOUBLE_EQ(e[1], 1.5);
    EXPECT_DOUBLE_EQ(e[2], 2.0);
    const std::vector<double> dynamic = ArmaComponent(*terms, r, e, 2, 3, true);
    EXPECT_DOUBLE_EQ(dynamic[2], 1.0);
    EXPECT_DOUBLE_EQ(dynamic[3], 0.5);
    const std::vector<double> fixed = ArmaComponent(*terms, r, e, 2, 3, false);
    EXPECT_DOUBLE_EQ(fixed[2], 1.0);
    EXPECT_DOUBLE_EQ(fixed[3], 1.5);
}

// A stochastic solve shocks an MA equation with the innovations of its
// residuals at the data, and the first observation, whose lag lies before
// the page, has none: a residual there would start the filter's run one
// place early and move every innovation of its backcast. Y = 2 + 0.8 Y(-1)
// + e with residuals e_t = 0.1 t built into Y; solved over 10..11, the
// innovation variance is the mean square of the filter's innovations of
// those residuals over 1..9.
TEST_F(ModelTest, TheInnovationsOfAnMaEquationStartAfterTheFirstObservation) {
    std::vector<double> y = {10}, residuals = {NA};
    for (int t = 1; t < 12; ++t) {
        residuals.push_back(0.1 * t);
        y.push_back(2 + 0.8 * y.back() + residuals.back());
    }
    MakeSeries("Y", y);
    auto model = Compiled({"y = 2 + 0.8*y(-1) + [MA(1)=0.5]"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample(10, 11);
    int code = kModelProcStochastic;
    model->RunProc(&code, Options({"R=10"}), vstring(""));
    model->SolveWithOptions(Options({"S=M"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << model->log.Text();
    const std::vector<double> innovations = ArmaInnovations(*model->CompiledEquation(0)->arma, residuals);
    double squares = 0;
    for (int t = 1; t <= 9; ++t) squares += innovations[static_cast<size_t>(t)] * innovations[static_cast<size_t>(t)];
    ASSERT_EQ(model->innovationCovariance.size(), 1u);
    EXPECT_NEAR(model->innovationCovariance[0], squares / 9, 1e-12);
}

TEST_F(ModelTest, AnArmaEquationCompilesAndUnlinksWithItsBracket) {
    auto model = Compiled({"y = 1 + 2*x + [AR(1)=0.6]"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(model->CompiledCount(), 1);
    const ModEquation& equation = *model->CompiledEquation(0);
    ASSERT_NE(equation.arma, nullptr);
    EXPECT_EQ(equation.text, "Y = 1 + 2*X");
    EXPECT_GE(equation.armaScalar, 0);
    EXPECT_NE(model->WriteSource().find("[AR(1)=0.6]"), std::string::npos) << model->WriteSource();
    // A bad bracket is an entry in error.
    auto bad = Compiled({"y = x + [AR(-1)=0.6]"});
    ClearError();
    ASSERT_EQ(bad->entries.size(), 1u);
    EXPECT_EQ(bad->entries[0]->kind, kModError);
}

}  // namespace
