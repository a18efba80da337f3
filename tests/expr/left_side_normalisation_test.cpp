// Assignments whose left side is an expression of the target: each form
// solved for its variable and checked by its values on data, the left
// sides that cannot be solved, and implicit forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/expr_startup.h"
#include "expr/formula_page.h"

namespace {

// Compiles equations whose left side is an expression and compares their values with solutions
// worked out by hand in lambdas. The usual path is Compile, a look at the error and the target,
// PrepareEvaluation, then Evaluate at each of four observations. The fixture supplies the series,
// and the arrays x, z, a and b inside the tests repeat its values, so the two must change
// together. Other tests cover left sides that are refused, add factors, text targets and implicit
// forms, where the equation is evaluated as a difference. Tests that expect an error clear it
// before their next row.
constexpr int kNormaliseFlags = kCompileAssignment | kCompileNormalise | kCompileCreateFirstSeries;

class LeftSideNormalisation : public ::testing::Test {
protected:
    // The values suit the inverses used below: Z is positive because rows take its logarithm, root
    // and powers, and neither X nor B is zero because rows divide by them. Y starts as NA, so a
    // formula that still read Y instead of solving for it would not give the wanted number.
    LeftSideNormalisation() : page_(4) {
        page_.AddSeries("X", {0.5, 1.5, 2.0, 3.0});
        page_.AddSeries("Z", {1.2, 0.7, 2.5, 4.0});
        page_.AddSeries("A", {0.1, 0.2, 0.3, 0.4});
        page_.AddSeries("B", {2.0, 1.0, 0.5, 0.25});
        page_.AddSeries("Y", {NA, NA, NA, NA});
    }
    // Clears in the destructor, so an error that a test leaves pending, on purpose or by a failed
    // assertion, does not reach the next test.
    ~LeftSideNormalisation() override { ClearError(); }
    FormulaTestPage page_;
};

// Solving undoes the left side from the outside in. For LOG(Y/X) + A = Z the A is subtracted, the
// logarithm undone and the X multiplied back: at observation 0 that is exp(1.2 - 0.1) * 0.5, about
// 1.502.
TEST_F(LeftSideNormalisation, FormsSolveForTheirVariable) {
    // The target is the first series on the left. x, z, a, b at an
    // observation -> the value the target must take.
    using Solution = std::function<double(double, double, double, double)>;
    // Where two values would solve the equation the positive one is expected: Y^2 = Z with Z = 4
    // at observation 3 gives 2, not -2.
    const struct {
        const char* text;
        Solution y;
    } rows[] = {
        {"LOG(Y) = A + B*X", [](double x, double, double a, double b) { return std::exp(a + b * x); }},
        {"EXP(Y) = Z", [](double, double z, double, double) { return std::log(z); }},
        {"Y/X = Z", [](double x, double z, double, double) { return z * x; }},
        {"2/Y = Z", [](double, double z, double, double) { return 2 / z; }},
        {"2 - Y = Z", [](double, double z, double, double) { return 2 - z; }},
        {"Y - X = Z", [](double x, double z, double, double) { return z + x; }},
        {"3 + Y = Z", [](double, double z, double, double) { return z - 3; }},
        {"3*(Y - X) = Z", [](double x, double z, double, double) { return z / 3 + x; }},
        {"-Y = Z", [](double, double z, double, double) { return -z; }},
        {"SQR(Y) = Z", [](double, double z, double, double) { return z * z; }},
        {"@LOG10(Y) = Z", [](double, double z, double, double) { return std::pow(10, z); }},
        {"Y^2 = Z", [](double, double z, double, double) { return std::sqrt(z); }},
        {"Y^B = Z", [](double, double z, double, double b) { return std::pow(z, 1 / b); }},
        {"2^Y = Z", [](double, double z, double, double) { return std::log(z) / std::log(2.0); }},
        {"@LOGX(Y, 3) = Z", [](double, double z, double, double) { return std::pow(3, z); }},
        {"LOG(Y/X) + A = Z", [](double x, double z, double a, double) { return std::exp(z - a) * x; }},
    };
    const double x[] = {0.5, 1.5, 2.0, 3.0}, z[] = {1.2, 0.7, 2.5, 4.0}, a[] = {0.1, 0.2, 0.3, 0.4},
                 b[] = {2.0, 1.0, 0.5, 0.25};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        RPNequation eq;
        eq.Compile(row.text, kNormaliseFlags);
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        EXPECT_STREQ(eq.targetName.c_str(), "Y");
        EXPECT_EQ(eq.targetKind, kTargetNumericSeries);
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        for (int t = 0; t < 4; ++t) {
            double want = row.y(x[t], z[t], a[t], b[t]);
            EXPECT_NEAR(eq.Evaluate(t), want, 1e-13 * std::max(1.0, std::fabs(want))) << t;
        }
    }
    // The series assignment command takes the same road.
    RPNequation assign;
    // No flags are passed here: Assign solves the left side by itself and returns the target,
    // which is not null on success.
    EXPECT_NE(assign.Assign("LOG(Y) = A + B*X", nullptr), nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    auto* y = dynamic_cast<TestSeries*>(FindPageObject("Y", 0));
    ASSERT_NE(y, nullptr);
    // Observation 2 has A = 0.3, B = 0.5 and X = 2, so Y must be exp(1.3).
    EXPECT_NEAR(y->Data()[2], std::exp(0.3 + 0.5 * 2.0), 1e-13);
}

TEST_F(LeftSideNormalisation, LeftSidesThatCannotBeSolved) {
    std::string longLeft = "Y";
    for (int k = 0; k < 133; ++k) longLeft += "+X";  // 2 + 3 x 133 = 401 code words
    std::string longest = "Y";
    // The two lengths enclose the limit on the left side's code: 398 words compile and 401 are
    // refused. Y takes two words and every "+X" three, two to load the series and one to add, so
    // lengths between them cannot be reached this way.
    for (int k = 0; k < 132; ++k) longest += "+X";  // 398 code words
    // Being invertible in one argument is not enough: @LOGX is solved for its first argument in
    // the test above but refused for its second. Only the repeated variable fills in the detail;
    // the illegal name is reported as the subject.
    const struct {
        std::string text;
        int error;
        const char* subject;
        const char* detail;
    } rows[] = {
        {"LOG(Y) + Y = X", kErrorUnableToNormalize, "",
         "for Y because it appears more than once to the left of equal sign."},
        {"ABS(Y) = X", kErrorUnableToNormalize, "", ""},
        {"@LOGX(3, Y) = X", kErrorUnableToNormalize, "", ""},
        {"NA = X", kErrorIllegalName, "NA", ""},
        {longLeft + " = Z", kErrorUnableToNormalize, "", ""},
        {longest + " = Z", 0, "", ""},
    };
    for (const auto& row : rows) {
        // The two long rows run to hundreds of characters, so the trace is cut. Their first 40
        // characters are the same; the expected error tells them apart.
        SCOPED_TRACE(row.text.substr(0, 40));
        RPNequation eq;
        eq.Compile(row.text.c_str(), kNormaliseFlags);
        // These checks do not end the test on failure, so the row still reaches ClearError() and
        // the next one starts without a pending error.
        EXPECT_EQ(ErrorCode(), row.error);
        EXPECT_STREQ(CurrentError().subject.c_str(), row.subject);
        EXPECT_STREQ(CurrentError().detail.c_str(), row.detail);
        ClearError();
    }
}

// Nothing is solved here: the equation's value is its left side less its right, or the whole text
// when there is no equal sign. C(1)*W = X at observation 1 gives 2.5 * 2 - 1.5 = 3.5.
TEST_F(LeftSideNormalisation, ImplicitForms) {
    const int flags = kCompileAssignment | kCompileImplicitForms;
    // The page comes with the coefficient vector C; the fixture does not add it. C(1) in a formula
    // is element 0 of its data.
    auto* c = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
    ASSERT_NE(c, nullptr);
    c->Data()[0] = 2.5;
    page_.AddSeries("W", {1, 2, 3, 4});
    const struct {
        const char* text;
        std::function<double(double, double)> value;  // of w and x
    } rows[] = {
        {"W + LOG(W) - X", [](double w, double x) { return w + std::log(w) - x; }},
        {"C(1)*W = X", [](double w, double x) { return 2.5 * w - x; }},
    };
    const double w[] = {1, 2, 3, 4}, x[] = {0.5, 1.5, 2.0, 3.0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        RPNequation eq;
        eq.Compile(row.text, flags);
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        EXPECT_EQ(eq.targetKind, kTargetNumericSeries);
        // The target is the page's zero series.
        ASSERT_FALSE(eq.series.empty());
        // The target sits in the first series slot. As it is zero throughout, the formula alone
        // carries the whole equation.
        auto* zero = dynamic_cast<TestSeries*>(eq.series[0].object);
        ASSERT_NE(zero, nullptr);
        EXPECT_EQ(zero->Data()[1], 0.0);
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        for (int t = 0; t < 4; ++t) EXPECT_NEAR(eq.Evaluate(t), row.value(w[t], x[t]), 1e-14) << t;
    }
}

TEST_F(LeftSideNormalisation, TextTargets) {
    // A new target given a text becomes a text series; a number cannot go
    // into one.
    RPNequation text;
    // The fixture has no S, so this assignment creates it, and the text on the right decides its
    // kind. The second half of the test depends on that: S must already be a text series for the
    // number to be refused.
    EXPECT_NE(text.Assign("S = \"abc\"", nullptr), nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    nobject* s = FindPageObject("S", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text.targetKind, kTargetAlphaSeries);
    RPNequation number;
    number.Assign("S = 1", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNumericToString);
}

TEST_F(LeftSideNormalisation, AddFactorsShiftTheRightSideOrTheVariable) {
    // A kind-1 factor shifts the right side in the units of the left side;
    // a kind-2 factor shifts the variable itself. Its missing values add
    // nothing; the shift value applies to kind 1 even with factors off.
    page_.AddSeries("F", {0.25, NA, -0.5, 1.0});
    // F as the equation should see it, with 0 in place of the NA at observation 1.
    const double f[] = {0.25, 0, -0.5, 1.0};
    const double x[] = {0.5, 1.5, 2.0, 3.0}, z[] = {1.2, 0.7, 2.5, 4.0}, a[] = {0.1, 0.2, 0.3, 0.4},
                 b[] = {2.0, 1.0, 0.5, 0.25};
    using Solution = std::function<double(int, double)>;  // observation, factor -> y
    // The kinds differ once the left side scales the variable. For Y/X = Z at observation 3, with
    // Z = 4, X = 3 and F = 1, kind 1 gives (4 + 1) * 3 = 15 and kind 2 gives 4 * 3 + 1 = 13.
    const struct {
        const char* text;
        int kind;
        Solution y;
    } rows[] = {
        {"LOG(Y) = A + B*X", 1, [&](int t, double g) { return std::exp(a[t] + b[t] * x[t] + g); }},
        {"LOG(Y) = A + B*X", 2, [&](int t, double g) { return std::exp(a[t] + b[t] * x[t]) + g; }},
        {"Y/X = Z", 1, [&](int t, double g) { return (z[t] + g) * x[t]; }},
        {"Y/X = Z", 2, [&](int t, double g) { return z[t] * x[t] + g; }},
        {"2 - Y = Z", 1, [&](int t, double g) { return 2 - (z[t] + g); }},
        {"Y = Z*X", 2, [&](int t, double g) { return z[t] * x[t] + g; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " kind " + std::to_string(row.kind));
        RPNequation eq;
        // Kind 1 belongs in element 0 and kind 2 in element 1. The series is set before Compile,
        // which builds the factor into the formula.
        eq.addFactorSeries[row.kind - 1] = FindPageObject("F", 0);
        eq.Compile(row.text, kNormaliseFlags | kCompileAddFactor | kCompileChainImplicit);
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        for (int t = 0; t < 4; ++t) {
            double want = row.y(t, f[t]);
            EXPECT_NEAR(eq.Evaluate(t), want, 1e-13 * std::max(1.0, std::fabs(want))) << t;
        }
        // Generated code gives the interpreter's values.
        SetNativeCodeEnabled(true);
        ASSERT_TRUE(eq.TranslateNativeCode());
        eq.SelectEvaluator(true);
        for (int t = 0; t < 4; ++t) {
            double want = row.y(t, f[t]);
            EXPECT_NEAR(eq.Evaluate(t), want, 1e-13 * std::max(1.0, std::fabs(want))) << "native " << t;
        }
        // The chained implicit form is zero at the solution and moves with
        // the left side elsewhere.
        RPNequation* implicit = eq.ChainedImplicit();
        // An equation with an equal sign needs a second equation for its implicit form, so the
        // chained one must not be eq itself.
        ASSERT_NE(implicit, &eq);
        EXPECT_TRUE(implicit->IsOwnImplicitForm());
        auto* y = dynamic_cast<TestSeries*>(FindPageObject("Y", 0));
        ASSERT_NE(y, nullptr);
        // The implicit form reads Y, which Evaluate does not store, so the solution has to be
        // written into the series before the difference can come out as zero.
        for (int t = 0; t < 4; ++t) y->Data()[t] = row.y(t, f[t]);
        ASSERT_TRUE(implicit->PrepareEvaluation(true));
        for (int t = 0; t < 4; ++t) EXPECT_NEAR(implicit->Evaluate(t), 0.0, 1e-12) << t;
        y->Data()[2] += 0.5;
        EXPECT_GT(std::fabs(implicit->Evaluate(2)), 1e-3);
        // Switched off, the factor series adds nothing; a shift of the
        // right side still applies.
        eq.addFactorsOn = 0;
        const double shift = 0.125;
        // The equation is given the address, not the number, so shift has to stay alive until the
        // evaluation below is done.
        if (row.kind == 1) eq.addFactorShift = &shift;
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        // With the factor off, F = 1 at observation 3 must not show. Y/X = Z gives (4 + 0.125) * 3
        // = 12.375 for kind 1, where only the shift acts, and 12 for kind 2.
        const double want = row.y(3, row.kind == 1 ? shift : 0.0);
        EXPECT_NEAR(eq.Evaluate(3), want, 1e-13 * std::max(1.0, std::fabs(want)));
    }
}

TEST_F(LeftSideNormalisation, AddFactorErrors) {
    // The flags differ by row because the second text is a bare expression, not an assignment. It
    // reads X only at a lag, so no variable of the current period is there to shift, and the error
    // names X.
    const struct {
        const char* text;
        int flags;
        int error;
        const char* subject;
    } rows[] = {
        // A model equation must give a number.
        {"Y = \"abc\"", kCompileAssignment | kCompileAddFactor, kErrorModelEquationNotNumber, ""},
        // The factor shifts a variable read in the period solved.
        {"X(-1) + 1", kCompileAddFactor, kErrorNotModelVariable, "X"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        RPNequation eq;
        eq.Compile(row.text, row.flags);
        EXPECT_EQ(ErrorCode(), row.error);
        EXPECT_STREQ(CurrentError().subject.c_str(), row.subject);
        ClearError();
    }
}

// The dependent variable is the first series on the left, whether or not others follow: 2*X + Y =
// 3 gives X, not Y. Only the target is checked, as nothing is evaluated. A left side without a
// series, as in 2 = 3, is a syntax error.
TEST_F(LeftSideNormalisation, TargetOnlyFindsTheDependentVariable) {
    const int flags = kCompileAssignment | kCompileNormalise | kCompileTargetOnly;
    const struct {
        const char* text;
        const char* target;  // null: error 14
    } rows[] = {
        {"Y = X", "Y"},
        {"LOG(Y) = A + B*X", "Y"},
        {"D(Z) = X", "Z"},
        {"2*X + Y = 3", "X"},
        {"2 = 3", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        RPNequation eq;
        eq.Compile(row.text, flags);
        if (!row.target) {
            EXPECT_EQ(ErrorCode(), kErrorSyntax);
            ClearError();
            continue;
        }
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        EXPECT_STREQ(eq.targetName.c_str(), row.target);
        EXPECT_EQ(eq.targetKind, kTargetNumericSeries);
        ASSERT_FALSE(eq.series.empty());
        // The first slot must refer to the very object the page finds under that name, not merely
        // to one with equal values.
        EXPECT_EQ(eq.series[0].object, FindPageObject(row.target, 0));
    }
}

TEST_F(LeftSideNormalisation, ImplicitFormsTakeAnExpressionLeftSideAsTheirTarget) {
    // Without normalisation a left side without coefficients is the target
    // as a whole: target - formula is left - (right).
    StartExpr();
    page_.AddSeries("W", {1, 2, 3, 4});
    RPNequation eq;
    eq.Compile("LOG(W) = X", kCompileAssignment | kCompileImplicitForms);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_STREQ(eq.targetName.c_str(), "LOG(W)");
    EXPECT_EQ(eq.targetKind, kTargetNumericSeries);
    ASSERT_FALSE(eq.series.empty());
    // The first slot holds a series standing for the whole left side, so its name is the text
    // LOG(W) rather than W.
    auto* target = dynamic_cast<series*>(eq.series[0].object);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    const double x[] = {0.5, 1.5, 2.0, 3.0};
    for (int t = 0; t < 4; ++t) {
        // Evaluate gives only the right side, and the target's data the left. At observation 1
        // they are 1.5 and log(2), W being t + 1; the implicit form is the difference of the two.
        EXPECT_NEAR(eq.Evaluate(t), x[t], 1e-15);
        EXPECT_NEAR(eq.series[0].data[t], std::log(t + 1.0), 1e-15);
    }
}

TEST_F(LeftSideNormalisation, AnEquationWithoutEqualsIsItsOwnImplicitForm) {
    page_.AddSeries("W", {1, 2, 3, 4});
    RPNequation eq;
    eq.Compile("W + LOG(W) - X", kCompileAssignment | kCompileImplicitForms | kCompileChainImplicit);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    // Without an equal sign the text already is the difference, so no second equation is made and
    // the chain leads back to eq.
    EXPECT_EQ(eq.ChainedImplicit(), &eq);
    EXPECT_TRUE(eq.IsOwnImplicitForm());
    // A chained form that does not compile leaves its error.
    RPNequation bad;
    bad.Compile("Y = X", kCompileAssignment | kCompileChainImplicit);
    ASSERT_EQ(ErrorCode(), 0);
    // The text is replaced after a compile that succeeded, so the error can only come from
    // CompileImplicitForm, which reads the text again.
    bad.text = command("Y = X +");
    bad.CompileImplicitForm();
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
    // After the failure the equation itself is returned, not null, so a caller has to look at the
    // error to notice. That error stays pending until the fixture's destructor clears it.
    EXPECT_EQ(bad.ChainedImplicit(), &bad);
}

}  // namespace
