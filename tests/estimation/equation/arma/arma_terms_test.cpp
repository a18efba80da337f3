// ARMA terms in specifications: read into the representation texts (the
// estimation and forecasting equations with their bracket of terms, the
// labels and the coefficient list), estimated by least squares of a list
// or a formula, and the texts with formula series expanded.
#include <string>

#include "expr/expr_startup.h"
#include "../equation_fixture.h"

namespace {

class ArmaTermsTest : public EquationTest {
protected:
    static void Check(Equation& eq, int fine, const char* spec) {
        const std::string sample("1 40");
        eq.SetSpecAndCheck(fine, spec, nullptr, nullptr, &sample);
    }
};

TEST_F(ArmaTermsTest, TermsStandInTheTexts) {
    const struct {
        const char* spec;
        const char* estimation;
        const char* forecasting;
        const char* labels;
        const char* coefficients;
    } cases[] = {
        {"Y C X MA(2) AR(1) SAR(4) SMA(4)", "Y = C(1) + C(2)*X + [AR(1)=C(3),SAR(4)=C(4),MA(2)=C(5),SMA(4)=C(6)]",
         "Y = C(1) + C(2)*X + [AR(1)=C(3),SAR(4)=C(4),MA(2)=C(5),SMA(4)=C(6)]", "C X AR(1) SAR(4) MA(2) SMA(4) ",
         "C(1) C(2) C(3) C(4) C(5) C(6) "},
        // The lag coefficients of a polynomial lag come after the ARMA
        // terms, and the forecasting equation keeps the bracket at its end.
        {"Y C PDL(X,2,1) AR(1)", "Y = C(1) + C(2)*PDL01 + C(3)*PDL02 + [AR(1)=C(4)]",
         "Y = C(1) + C(2)*PDL01 + C(3)*PDL02 + C(5)*X + C(6)*X(-1) + C(7)*X(-2) + [AR(1)=C(4)]",
         "C PDL01 PDL02 AR(1) @ X X(-1) X(-2) ", "C(1) C(2) C(3) C(4) C(5) C(6) C(7) "},
        {"Y AR(1)", "Y = 0 + [AR(1)=C(1)]", "Y = 0 + [AR(1)=C(1)]", "AR(1) ", "C(1) "},
        // A formula keeps its own text; the bracket's coefficients join
        // the list.
        {"Y = C(1) + C(2)*X + [AR(1)=C(3), AR(2)=C(4)]", "Y = C(1) + C(2)*X + [AR(1)=C(3), AR(2)=C(4)]",
         "Y = C(1) + C(2)*X + [AR(1)=C(3), AR(2)=C(4)]", nullptr, "C(1) C(2) C(3) C(4) "},
    };
    for (const auto& c : cases) {
        Equation eq;
        Check(eq, 1, c.spec);
        ASSERT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode();
        EXPECT_EQ(eq.EstimationEquationText(), c.estimation) << c.spec;
        EXPECT_EQ(eq.ForecastingEquationText(), c.forecasting) << c.spec;
        if (c.labels) {
            ASSERT_TRUE(eq.labelText) << c.spec;
            EXPECT_EQ(*eq.labelText, c.labels) << c.spec;
        }
        ASSERT_TRUE(eq.coefficientListText);
        EXPECT_EQ(*eq.coefficientListText, c.coefficients) << c.spec;

        // A list and a formula with AR terms both estimate.
        eq.Estimate();
        EXPECT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode();
        EXPECT_TRUE(eq.estimated) << c.spec;
        ClearError();
    }
}

TEST_F(ArmaTermsTest, TermErrors) {
    std::string many = "Y C X";
    for (int lag = 1; lag <= 25; ++lag) many += " AR(" + std::to_string(lag) + ")";
    const struct {
        int fine;
        const char* spec;
        int code;
    } cases[] = {
        {1, "Y C X AR(0)", kErrorNonPositiveArmaTerm},
        {1, many.c_str(), kErrorTooManyArmaTerms},
        {4, "Y C X AR(1)", kErrorArmaNotAllowed},
        {1, "Y = C(1) + C(2)*X + [AR(0)=C(3)]", kErrorNonPositiveArmaTerm},
        {1, "Y = C(1) + C(2)*X + [AR(1)=C(3)", kErrorSyntax},
    };
    for (const auto& c : cases) {
        ClearError();
        Equation eq;
        Check(eq, c.fine, c.spec);
        EXPECT_EQ(ErrorCode(), c.code) << c.spec;
    }
    ClearError();
}

// The dependent variable and the forecasting equation with a formula
// series replaced by its formula.
TEST_F(ArmaTermsTest, FormulaSeriesAreExpandedInTheirTexts) {
    StartExpr();  // formula series compile through it
    auto* f = new series("F", 1, 1, kSeriesStored);
    Page()->AddObject(f);
    f->SetFormula("Y*2");
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << CurrentError().subject.c_str();
    Equation eq;
    Check(eq, 1, "F C X AR(1)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(eq.dependentSeriesText);
    EXPECT_EQ(*eq.dependentSeriesText, "Y*2");
    ASSERT_TRUE(eq.substitutedFormulaText);
    EXPECT_EQ(*eq.substitutedFormulaText, "(Y*2) = C(1) + C(2)*X + [AR(1)=C(3)]");

    // Without formula series there is nothing to rewrite.
    Equation plain;
    Check(plain, 1, "Y C X AR(1)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(plain.dependentSeriesText);
    EXPECT_FALSE(plain.substitutedFormulaText);
}

}  // namespace
