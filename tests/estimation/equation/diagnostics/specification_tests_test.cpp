// The specification tests of an equation on the regression page: the
// statistics against R, what the tests leave on the page, the report's
// refusals and rows, and the pieces of the heteroskedasticity regressor
// language.
//
// Expected numbers from R 4 with lmtest on the fixture's data (t <- 1:200;
// x1, x2, x3, e and y as regression_page_fixture.h writes them;
// f <- lm(y ~ x1 + x2 + x3); r <- resid(f)).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/text_case.h"
#include "estimation/equation/diagnostics/auxiliary_regression.h"
#include "estimation/equation/diagnostics/residual_tests.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/cells.h"
#include "output/table/dense_table.h"
#include "../regression_page_fixture.h"

namespace {

std::string CellText(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    if (!view || view->IsEmpty()) return std::string();
    return TrimmedBlanks(view->GetText(1, "NA").c_str());
}

// The row whose first cell reads the label, -1 when none does.
int FindRow(Table& table, const std::string& label) {
    for (int row = 0; row < table.GetRowCount(); ++row)
        if (CellText(table, 0, row) == label) return row;
    return -1;
}

double Statistic(Table& table, const std::string& label) {
    const int row = FindRow(table, label);
    return row < 0 ? NA : std::strtod(CellText(table, 1, row).c_str(), nullptr);
}

std::string RowText(Table& table, int row) {
    std::string text;
    for (int column = 0; column < table.GetColumnCount(); ++column) text += CellText(table, column, row) + "|";
    return text;
}

OptionList Options(std::initializer_list<const char*> items) {
    OptionList options;
    for (const char* item : items) options.Add(item);
    return options;
}

class SpecificationTestsTest : public RegressionPageTest {
protected:
    void SetUp() override {
        RegressionPageTest::SetUp();
        Estimate(eq_, "Y C X1 X2 X3");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    std::unique_ptr<Table> Run(int code, const OptionList& options, const std::string& arguments) {
        viewObject* view = RunSpecificationTest(eq_, code, options, arguments);
        return std::unique_ptr<Table>(dynamic_cast<Table*>(view));
    }
    static std::vector<std::string> ObjectNames() {
        std::vector<std::string> names;
        for (int i = 0; i < Page()->objects->Count(); ++i)
            names.push_back(dynamic_cast<nobject*>(Page()->objects->At(i))->GetNameChars());
        return names;
    }
    Equation eq_;
};

// R: bgtest(f, order=2) 18.88602905; the auxiliary regression
// lm(r ~ x1 + x2 + x3 + l1 + l2) with l1, l2 the lags of r filled with 0:
// coefficients -0.04322017136 -0.01045660802 -0.0003226301876
// 0.09421046371 0.05257667473 -0.3173830889.
TEST_F(SpecificationTestsTest, SerialCorrelationRegressesTheResidualsOnRegressorsAndZeroFilledLags) {
    std::unique_ptr<Table> table = Run(kEquationViewSerialCorrelationTest, OptionList{}, "");
    ASSERT_TRUE(table) << ErrorCode();
    EXPECT_NEAR(Statistic(*table, "Obs*R-squared"), 18.88602905, 1e-6);
    const int fRow = FindRow(*table, "F-statistic");
    ASSERT_GE(fRow, 0);
    EXPECT_EQ(CellText(*table, 2, fRow), "Prob. F(2,194)");
    const double expected[] = {-0.04322017136, -0.01045660802, -0.0003226301876, 0.09421046371, 0.05257667473,
                               -0.3173830889};
    const char* labels[] = {"C", "X1", "X2", "X3", "RESID(-1)", "RESID(-2)"};
    for (int j = 0; j < 6; ++j) {
        const int row = FindRow(*table, labels[j]);
        ASSERT_GE(row, 0) << labels[j];
        EXPECT_NEAR(std::strtod(CellText(*table, 1, row).c_str(), nullptr), expected[j],
                    1e-5 * std::fabs(expected[j]) + 1e-9)
            << labels[j];
    }
    EXPECT_GE(FindRow(*table, "Presample missing value lagged residuals set to zero."), 0);
}

// R: bptest(f, ~ x1*x2 + x1*x3 + x2*x3 + I(x1^2) + I(x2^2) + I(x3^2))
// 6.84872751; bptest(f, ~ x1) 1.374579216.
TEST_F(SpecificationTestsTest, WhiteCrossTermsAndCollinearTestRegressors) {
    std::unique_ptr<Table> white = Run(kEquationViewWhiteTest, Options({"C"}), "");
    ASSERT_TRUE(white) << ErrorCode();
    EXPECT_NEAR(Statistic(*white, "Obs*R-squared"), 6.84872751, 1e-6);
    EXPECT_EQ(CellText(*white, 2, FindRow(*white, "Obs*R-squared")), "Prob. Chi-Square(9)");

    // X1 given twice is one regressor, and the output says so.
    std::unique_ptr<Table> twice = Run(kEquationViewHeteroskedasticityTest, OptionList{}, "x1 x1");
    ASSERT_TRUE(twice) << ErrorCode();
    EXPECT_NEAR(Statistic(*twice, "Obs*R-squared"), 1.374579216, 1e-6);
    EXPECT_GE(FindRow(*twice, "Collinear test regressors dropped from specification"), 0);
}

// R: x3n <- x3; x3n[50] <- NA; fu <- lm(y ~ x1 + x2 + x3n); fr <- lm(y ~
// x1 + x2, subset=!is.na(x3n)): anova F 1.366457684, lrtest 1.389624373,
// both on 199 observations.
TEST_F(SpecificationTestsTest, RedundantVariableWithMissingValuesKeepsTheUnrestrictedObservations) {
    Series("X3")->SetValue(49, NA);
    Estimate(eq_, "Y C X1 X2 X3");
    ASSERT_FALSE(ErrorPending());
    std::unique_ptr<Table> table = Run(kEquationViewRedundantTest, OptionList{}, "x3");
    ASSERT_TRUE(table) << ErrorCode();
    EXPECT_NEAR(Statistic(*table, "F-statistic"), 1.366457684, 1e-6);
    EXPECT_NEAR(Statistic(*table, "Log likelihood ratio"), 1.389624373, 1e-6);
    EXPECT_GE(FindRow(*table, "Included observations: 199 after adjustments"), 0);
}

// The faults the tests must not have: a user's CX untouched, no object
// left on the page or missing from it and RESID as it was, whether the test
// succeeds, fails or has nothing to do.
TEST_F(SpecificationTestsTest, TestsLeaveThePageAsItWas) {
    auto* cx = new coefficient(3);
    for (int i = 0; i < 3; ++i) cx->Data()[i] = 10.0 + i;
    cx->SetName("CX", 0);
    Page()->AddObject(cx);
    // RESID holds the base equation's residuals; the tests' own equations
    // must not replace them.
    Page()->resid->SetValue(0, 123.0);
    const std::vector<std::string> before = ObjectNames();
    struct Case {
        int code;
        std::vector<const char*> options;
        const char* arguments;
        bool table;
    };
    const Case cases[] = {
        {kEquationViewSerialCorrelationTest, {"3"}, "", true},
        {kEquationViewArchTest, {"2"}, "", true},
        {kEquationViewWhiteTest, {}, "", true},
        {kEquationViewHeteroskedasticityTest, {"type=harvey"}, "", true},
        {kEquationViewHeteroskedasticityTest, {}, "@arch(1 2 4)", false},
        {kEquationViewHeteroskedasticityTest, {}, "nosuch", false},
        {kEquationViewOmittedTest, {}, "yd", true},
        {kEquationViewOmittedTest, {}, "", false},
        {kEquationViewRedundantTest, {}, "x2", true},
        {kEquationViewRedundantTest, {}, "x9", false},
        {kEquationViewResetTest, {"2"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.arguments);
        OptionList options;
        for (const char* item : c.options) options.Add(item);
        std::unique_ptr<Table> table = Run(c.code, options, c.arguments);
        EXPECT_EQ(table != nullptr, c.table) << ErrorCode();
        ClearError();
        EXPECT_EQ(ObjectNames(), before);
        EXPECT_EQ(Page()->FindObject("CX", 0, false), cx);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cx->Data()[i], 10.0 + i);
        EXPECT_EQ(Page()->resid->Value(0), 123.0);
    }
}

// The residual tests of an equation with ARMA terms evaluate its
// derivatives at the estimates through the coefficient vector: C and RESID
// are as they were afterwards, and nothing is left on the page.
TEST_F(SpecificationTestsTest, ArmaEquationTestsLeaveTheCoefficientsAndThePage) {
    Estimate(eq_, "Y C X1 X2 AR(1) MA(1)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
    ASSERT_TRUE(c);
    for (int i = 0; i < 5; ++i) c->Data()[i] = 7.0 + i;
    Page()->resid->SetValue(5, 321.0);
    const std::vector<std::string> before = ObjectNames();
    const int codes[] = {kEquationViewSerialCorrelationTest, kEquationViewWhiteTest, kEquationViewHeteroskedasticityTest,
                         kEquationViewArchTest};
    for (int code : codes) {
        SCOPED_TRACE(code);
        std::unique_ptr<Table> table = Run(code, Options({"2"}), "");
        EXPECT_TRUE(table) << ErrorCode();
        ClearError();
        EXPECT_EQ(ObjectNames(), before);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(c->Data()[i], 7.0 + i);
        EXPECT_EQ(Page()->resid->Value(5), 321.0);
    }
}

TEST_F(SpecificationTestsTest, ReportRefusesTooFewDegreesOfFreedomAndLeavesOutMissingStatistics) {
    TestReport report;
    report.statistic1 = 2.5;
    report.statistic2 = NA;
    report.statistic3 = 4.0;
    report.statistic4 = NA;
    report.label3 = "Scaled explained SS";
    report.title = "Title";
    report.observations = 200;
    report.unrestrictedCount = 4;
    report.restrictedCount = 1;
    report.maNote = true;
    // R: pf(2.5, 3, 196, lower.tail=FALSE) 0.06075735685,
    // pchisq(4, 3, lower.tail=FALSE) 0.2614641299.
    std::unique_ptr<DenseTable> table(ReportTestStatistics(eq_, report));
    ASSERT_TRUE(table) << ErrorCode();
    EXPECT_EQ(RowText(*table, 2).substr(0, 34), "F-statistic|2.5|Prob. F(3,196)||0.");
    EXPECT_NEAR(std::strtod(CellText(*table, 4, 2).c_str(), nullptr), 0.06075735685, 1e-10);
    // The chi-square row of a missing statistic 2 is left out.
    EXPECT_EQ(CellText(*table, 0, 3), "Scaled explained SS");
    EXPECT_EQ(CellText(*table, 2, 3), "Prob. Chi-Square(3)");
    EXPECT_NEAR(std::strtod(CellText(*table, 4, 3).c_str(), nullptr), 0.2614641299, 1e-10);
    EXPECT_EQ(CellText(*table, 0, 5).rfind("WARNING: the MA backcasts differ", 0), 0u);
    EXPECT_GE(FindRow(*table, "Test Equation:"), 0);

    struct Case {
        int n, kU, kR, error;
    };
    for (const Case& c : {Case{4, 4, 1, 1170}, Case{200, 4, 4, 1905}}) {
        report.observations = c.n;
        report.unrestrictedCount = c.kU;
        report.restrictedCount = c.kR;
        EXPECT_EQ(ReportTestStatistics(eq_, report), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
}

// Likelihood fits of a binary or count variable compare by LR alone: the
// nested report leaves the F row out. The two fits are the estimated
// equation and a copy standing for its restriction, their statistics set
// by hand.
TEST_F(SpecificationTestsTest, BinaryAndCountFitsReportOnlyTheLikelihoodRatio) {
    Equation restricted;
    eq_.CopyInto(restricted);
    restricted.estimates->statistics.SetStat(3, 15);
    restricted.estimates->statistics.SetStat(eq_.estimates->statistics.GetStat(8) - 2.5, 8);
    for (int method : {kMethodLS, kMethodBinary, kMethodCount}) {
        SCOPED_TRACE(method);
        eq_.coarseMethod = method;
        std::unique_ptr<DenseTable> table(ReportNestedModelTest(eq_, eq_, restricted, "Omitted Variables: X3", false));
        ASSERT_TRUE(table) << ErrorCode();
        // The test equation's own output, below its heading, has an
        // F-statistic of its own.
        const int f = FindRow(*table, "F-statistic"), heading = FindRow(*table, "Test Equation:");
        EXPECT_EQ(f >= 0 && f < heading, method == kMethodLS);
        EXPECT_DOUBLE_EQ(Statistic(*table, "Log likelihood ratio"), 5.0);
        EXPECT_EQ(CellText(*table, 2, FindRow(*table, "Log likelihood ratio")), "Prob. Chi-Square(1)");
    }
    eq_.coarseMethod = kMethodLS;
}

TEST(HetRegressorLanguageTest, ArchLagLists) {
    struct Case {
        const char* text;
        std::vector<int> lags;
        bool ok;
    };
    const Case cases[] = {
        {"4", {1, 2, 3, 4}, true}, {"1 2 4 4", {1, 2, 4}, true}, {"1 2 4", {}, false},
        {"0 2", {}, false},        {"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearError();
        std::vector<int> lags;
        bool single = false;
        EXPECT_EQ(ExpandArchLags(c.text, lags, single), c.ok);
        if (c.ok) EXPECT_EQ(lags, c.lags);
        else EXPECT_EQ(ErrorCode(), 713);
    }
    ClearError();
}

TEST(HetRegressorLanguageTest, PanelWrappersAndWords) {
    EXPECT_EQ(StripPanelTermWrappers("@CROSS(X) @LEV(@DYN(Y)) @SYSPER(1) @PER(Z) W"), "X Y C Z W ");
    EXPECT_EQ(SplitTopLevelWords("@WHITE(@KEEP @REGS ) X  LOG(Y)"),
              (std::vector<std::string>{"@WHITE(@KEEP @REGS )", "X", "LOG(Y)"}));
    EXPECT_EQ(RemoveWord("x w w^2 W", "W"), "X W^2");
}

}  // namespace
