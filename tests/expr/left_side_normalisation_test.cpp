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
#include "expr/eval/rpn_equation.h"
#include "expr/formula_page.h"

namespace {

constexpr int kNormaliseFlags = kCompileAssignment | kCompileNormalise | kCompileCreateFirstSeries;

class LeftSideNormalisation : public ::testing::Test {
protected:
    LeftSideNormalisation() : page_(4) {
        page_.AddSeries("X", {0.5, 1.5, 2.0, 3.0});
        page_.AddSeries("Z", {1.2, 0.7, 2.5, 4.0});
        page_.AddSeries("A", {0.1, 0.2, 0.3, 0.4});
        page_.AddSeries("B", {2.0, 1.0, 0.5, 0.25});
        page_.AddSeries("Y", {NA, NA, NA, NA});
    }
    ~LeftSideNormalisation() override { ClearError(); }
    FormulaTestPage page_;
};

TEST_F(LeftSideNormalisation, FormsSolveForTheirVariable) {
    // The target is the first series on the left. x, z, a, b at an
    // observation -> the value the target must take.
    using Solution = std::function<double(double, double, double, double)>;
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
    EXPECT_NE(assign.Assign("LOG(Y) = A + B*X", nullptr), nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    auto* y = dynamic_cast<TestSeries*>(FindPageObject("Y", 0));
    ASSERT_NE(y, nullptr);
    EXPECT_NEAR(y->Data()[2], std::exp(0.3 + 0.5 * 2.0), 1e-13);
}

TEST_F(LeftSideNormalisation, LeftSidesThatCannotBeSolved) {
    std::string longLeft = "Y";
    for (int k = 0; k < 133; ++k) longLeft += "+X";  // 2 + 3 x 133 = 401 code words
    std::string longest = "Y";
    for (int k = 0; k < 132; ++k) longest += "+X";  // 398 code words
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
        SCOPED_TRACE(row.text.substr(0, 40));
        RPNequation eq;
        eq.Compile(row.text.c_str(), kNormaliseFlags);
        EXPECT_EQ(ErrorCode(), row.error);
        EXPECT_STREQ(CurrentError().subject.c_str(), row.subject);
        EXPECT_STREQ(CurrentError().detail.c_str(), row.detail);
        ClearError();
    }
}

TEST_F(LeftSideNormalisation, ImplicitForms) {
    const int flags = kCompileAssignment | kCompileImplicitForms;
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
    EXPECT_NE(text.Assign("S = \"abc\"", nullptr), nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    nobject* s = FindPageObject("S", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text.targetKind, kTargetAlphaSeries);
    RPNequation number;
    number.Assign("S = 1", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNumericToString);
}

}  // namespace
