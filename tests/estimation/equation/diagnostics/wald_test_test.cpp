// The coefficient restriction test on a least-squares equation of the 200
// observation page: the statistics against R's car package, the delta
// method of a nonlinear restriction, and the parser's refusals.
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/diagnostics/wald_test.h"
#include "output/table/cells.h"
#include "output/table/dense_table.h"
#include "../regression_page_fixture.h"

namespace {

// Rows of the table: title, equation line, rule, header, rule, F, chi-square.
constexpr int kFRow = 5;
constexpr int kChiRow = 6;

double Number(Table& table, int column, int row) {
    auto* number = dynamic_cast<numCell*>(table.GetCell(column, row));
    return number ? number->GetValue() : -12345.0;
}
std::string Text(Table& table, int column, int row) {
    cell* c = table.GetCell(column, row);
    return c ? c->GetText(0, "NA").c_str() : std::string();
}

void ExpectRelative(double expected, double actual, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

std::unique_ptr<Table> Wald(Equation& eq, const char* restrictions, const char* option = nullptr) {
    OptionList options;
    if (option) options.Add(option);
    return std::unique_ptr<Table>(dynamic_cast<Table*>(eq.ShowWaldTest(restrictions, options)));
}

class WaldTest : public RegressionPageTest {};

// R 4, car 3.1:  t <- 1:200; x1 <- sin(0.7*t) + 0.1*((t*17) %% 7) ...
// (the fixture's formulas); fit <- lm(y ~ x1 + x2 + x3)
// linearHypothesis(fit, c("x1=0","x2=2*x3"), test="F") and test="Chisq",
// then the same with vcov.=sandwich::vcovHC(fit, type="HC1").
TEST_F(WaldTest, LinearRestrictionsEqualCarLinearHypothesis) {
    const struct {
        const char* option;
        double f, fProb, chi, chiProb;
    } rows[] = {
        {nullptr, 1.0168015163960249e+02, 5.0972441061522611e-31, 2.0336030327920497e+02, 6.9322022321005669e-45},
        {"H", 1.1115673775624680e+02, 5.4189256241838008e-33, 2.2231347551249360e+02, 5.3118055221422837e-49},
    };
    for (const auto& row : rows) {
        Equation eq;
        Estimate(eq, "Y C X1 X2 X3", row.option);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        auto table = Wald(eq, "C(2)=0, C(3)=2*C(4)");
        ASSERT_TRUE(table) << ErrorCode();
        const std::string what = row.option ? row.option : "ordinary";
        EXPECT_EQ(Text(*table, 0, kFRow), "F-statistic");
        EXPECT_EQ(Text(*table, 2, kFRow), "(2, 196)  ");
        EXPECT_EQ(Text(*table, 2, kChiRow), "2  ");
        ExpectRelative(row.f, Number(*table, 1, kFRow), 1e-10, what + " F");
        ExpectRelative(row.fProb, Number(*table, 3, kFRow), 1e-8, what + " p(F)");
        ExpectRelative(row.chi, Number(*table, 1, kChiRow), 1e-10, what + " chi-square");
        ExpectRelative(row.chiProb, Number(*table, 3, kChiRow), 1e-8, what + " p(chi-square)");
    }
}

// car::deltaMethod(fit, "x1*x2")$SE = 1.6854394067156386e-02, so that
// W = ((b2 b3 - 1) / SE)^2 = 4646.6229656967998. Analytic derivatives
// give it to rounding; the accurate numeric ones ("DERIV=AN") to 6 digits.
TEST_F(WaldTest, NonlinearRestrictionUsesTheDeltaMethod) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    const struct {
        const char* option;
        double tolerance;
        const char* note;
    } rows[] = {
        {nullptr, 1e-10, "Delta method computed using analytic derivatives."},
        {"DERIV=AN", 1e-6, "Delta method computed using Accurate numeric derivatives."},
    };
    for (const auto& row : rows) {
        auto table = Wald(eq, "C(2)*C(3)=1", row.option);
        ASSERT_TRUE(table) << ErrorCode();
        EXPECT_EQ(Text(*table, 0, kFRow), "F-statistic");
        ExpectRelative(4646.6229656967998, Number(*table, 1, kChiRow), row.tolerance, "W");
        ExpectRelative(1.6854394067156386e-02, Number(*table, 3, 13), row.tolerance, "S.E.");
        EXPECT_EQ(Text(*table, 0, 13), "C(2)*C(3) - 1");
        // The note wraps onto a line that starts with 8 blanks.
        const std::string note = Text(*table, 0, 15) + Text(*table, 0, 16).substr(7);
        EXPECT_EQ(note, row.note);
    }
}

// A comma inside the arguments of a function belongs to that restriction:
// b2 - b1/10 and b1 - exp(b2) with D = rbind(c(-0.1,1,0,0),
// c(1,-exp(b2),0,0)); W = t(g) solve(D V D') g = 155.88334135617274
// (R, V = vcov(fit)).
TEST_F(WaldTest, CommaInsideFunctionArgumentsDoesNotSplit) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    auto table = Wald(eq, "C(2) = @NAN(C(1), 0)/10, C(1) = EXP(C(2))");
    ASSERT_TRUE(table) << ErrorCode();
    EXPECT_EQ(Text(*table, 2, kChiRow), "2  ");
    ExpectRelative(155.88334135617274, Number(*table, 1, kChiRow), 1e-10, "W");
}

TEST(SplitCoefRestrictions, SplitsTopLevelCommasAndExpandsChains) {
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } rows[] = {
        {"C(1)=C(2)=C(3)", {"C(1)=C(3)", "C(2)=C(3)"}},
        {"C(1)=0,  C(3)=2*C(4)", {"C(1)=0", "C(3)=2*C(4)"}},
        {"@NAN(C(1), 2)=C(2), C(3)=1", {"@NAN(C(1), 2)=C(2)", "C(3)=1"}},
        {"C(1)", {"C(1)"}},
    };
    for (const auto& row : rows) EXPECT_EQ(SplitCoefRestrictions(row.text), row.expected) << row.text;
}

// What the parser refuses or cannot invert, with the error and subject
// each gives.
TEST_F(WaldTest, RefusesWhatItCannotTest) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    const struct {
        const char* text;
        int code;
        const char* subject;
    } rows[] = {
        {"@COEF(5)=0", 175, "@COEF(5)"},
        {"@COEF(0)=0", 175, "@COEF(0)"},
        {"@COEF(2=0", 23, ""},
        {"C(5)=0", 44, "C(5)"},
        {"C(2)", 14, ""},
        {"", 849, ""},
        {"C(2) = @RNORM", 707, ""},
    };
    for (const auto& row : rows) {
        ClearError();
        auto table = Wald(eq, row.text);
        EXPECT_FALSE(table) << row.text;
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        EXPECT_EQ(std::string(CurrentError().subject.c_str()), row.subject) << row.text;
    }
    ClearError();
    Equation unestimated;
    EXPECT_FALSE(Wald(unestimated, "C(1)=0"));
    EXPECT_EQ(ErrorCode(), 53);
    ClearError();
}

TEST_F(WaldTest, ChainsAndReferencesBecomeRestrictionsOfTheCoefficients) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    auto chain = Wald(eq, "C(1)=C(2)=C(3)");
    ASSERT_TRUE(chain) << ErrorCode();
    EXPECT_EQ(Text(*chain, 2, kChiRow), "2  ");
    EXPECT_EQ(Text(*chain, 0, 13), "C(1) - C(3)");
    EXPECT_EQ(Text(*chain, 0, 14), "C(2) - C(3)");
    // @COEF(2) is C(2): t^2 of x1 = (0.483334 / 0.033932)^2.
    auto byReference = Wald(eq, "@COEF(2)=0");
    auto byName = Wald(eq, "C(2)=0");
    ASSERT_TRUE(byReference && byName);
    EXPECT_EQ(Number(*byReference, 1, kChiRow), Number(*byName, 1, kChiRow));
}

// The same restriction twice: V_r is singular, W is NA and the note says so.
TEST_F(WaldTest, RepeatedRestrictionIsNotUnique) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    auto table = Wald(eq, "C(2)=0, C(2)=0");
    ASSERT_TRUE(table) << ErrorCode();
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(IsMissing(Number(*table, 1, kChiRow)));
    EXPECT_TRUE(IsMissing(Number(*table, 1, kFRow)));
    EXPECT_EQ(Text(*table, 0, kChiRow + 2), "Restriction variance cannot be computed.");
}

}  // namespace
