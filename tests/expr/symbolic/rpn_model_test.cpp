// Multi-equation specifications: the text read into the equation list, its
// errors, and the system Jacobian, whose analytic cells must equal numeric
// derivatives of the same equations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "expr/formula_page.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_matrix.h"

namespace {

class RPNModelTest : public ::testing::Test {
protected:
    RPNModelTest() : page_(6) {
        page_.AddSeries("X", {0.5, 0.8, 1.1, 0.9, 1.4, 0.7});
        page_.AddSeries("Y1", {1.3, 2.1, 0.6, 1.7, 1.2, 2.4});
        page_.AddSeries("Y2", {1.1, 0.9, 1.6, 1.25, 1.05, 0.8});
        auto* c = static_cast<coefficient*>(FindPageObject("C", 43));
        const double values[] = {0.4, 1.7, -0.3, 0.6};
        for (int k = 0; k < 4; ++k) *c->ElementAt(0, k) = values[k];
    }
    ~RPNModelTest() override { ClearError(); }

    // The Jacobian's values at t, analytic where it can be or numeric only.
    std::vector<double> JacobianAt(const char* text, bool numericOnly, int t, bool* incomplete = nullptr) {
        RPNModel model;
        model.SetText(text);
        RPNEquationList& list = model.Equations();
        model.ParseEquations(list, kSystemEquationFlags);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_NE(list.SystemJacobian(numericOnly), nullptr);
        if (incomplete) *incomplete = list.IncompleteJacobian();
        std::vector<double> values;
        EXPECT_TRUE(list.JacobianValuesAt(t, values));
        EXPECT_EQ(ErrorCode(), 0);
        return values;
    }

    FormulaTestPage page_;
};

const char kSystem[] =
    "y1 = c(1) + c(2)*y2^2 + c(3)*x*log(y1)\r\n"
    "Y2 = C(4)*EXP(C(2)*Y1/10) + X(-1)*Y1(-1)/Y2\r\n";

TEST_F(RPNModelTest, TwoEquationSystemCompilesIntoItsList) {
    RPNModel model;
    model.SetText(kSystem);
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    RPNEquationList& list = model.Equations();
    ASSERT_EQ(list.Count(), 2);
    const std::vector<std::string>* endogenous = list.EnsureEndogenousList();
    ASSERT_NE(endogenous, nullptr);
    EXPECT_EQ(*endogenous, (std::vector<std::string>{"Y1", "Y2"}));
}

TEST_F(RPNModelTest, AnalyticJacobianEqualsNumericDerivatives) {
    bool incomplete = true;
    for (int t = 1; t < 6; ++t) {
        std::vector<double> analytic = JacobianAt(kSystem, false, t, &incomplete);
        EXPECT_FALSE(incomplete);
        std::vector<double> numeric = JacobianAt(kSystem, true, t, &incomplete);
        EXPECT_TRUE(incomplete);
        ASSERT_EQ(analytic.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(analytic[k], numeric[k], 1e-7 * std::max(1.0, std::fabs(numeric[k]))) << t << " " << k;
    }
    // Equation 1 at t = 2: d/dY1 of Y1 - (...) is 1 - C(3) X / Y1.
    std::vector<double> analytic = JacobianAt(kSystem, false, 2);
    EXPECT_NEAR(analytic[0], 1 + 0.3 * 1.1 / 0.6, 1e-15);
}

TEST_F(RPNModelTest, LargeDerivativesAreLeftToNumericCells) {
    const struct {
        int derivative, equation;
        bool analytic;
    } rows[] = {{31, 10, false}, {30, 10, true}, {31, 11, true}, {201, 100, false}, {200, 100, true}};
    for (const auto& row : rows)
        EXPECT_EQ(UseAnalyticDerivative(row.derivative, row.equation), row.analytic)
            << row.derivative << " " << row.equation;
    // The derivative of Y2^Y2^Y2^Y2 (an equation of 9 nodes) has 51: the cell
    // is numeric, and still right.
    const char text[] = "Y1 = Y2^Y2^Y2^Y2\r\nY2 = C(1) + X*Y1\r\n";
    bool incomplete = false;
    std::vector<double> values = JacobianAt(text, false, 3, &incomplete);
    EXPECT_TRUE(incomplete);
    double y = 1.25, p = std::pow(y, y * y * y);  // Y2^(Y2^3)
    EXPECT_NEAR(values[1], -p * (3 * y * y * std::log(y) + y * y), 1e-7 * p);
}

TEST_F(RPNModelTest, SpecificationErrors) {
    const struct {
        const char* text;
        int error;
        const char* detailPart;
    } rows[] = {
        {"", kErrorNoEquations, ""},
        {"' only a comment\r\n", kErrorNoEquations, ""},
        {"Y1 + C(1)\r\n", kErrorSyntax, ""},
        {":EQ1\r\nY1 = C(1)\r\n", kErrorSyntax, ""},
        {"Y1 = C(1) + (X\r\n", kErrorUnmatchedParenthesis, " in \"Y1 = C(1) + (X\""},
    };
    for (const auto& row : rows) {
        RPNModel model;
        model.SetText(row.text);
        model.ParseAndCheck(kSystemEquationFlags, nullptr);
        EXPECT_EQ(ErrorCode(), row.error) << row.text;
        EXPECT_NE(std::string(CurrentError().detail.c_str()).find(row.detailPart), std::string::npos)
            << CurrentError().detail.c_str();
        ClearError();
    }
    // A random draw in a Jacobian cell.
    RPNModel model;
    model.SetText("Y1 = C(1)*Y2*NRND + X\r\nY2 = Y1\r\n");
    model.ParseEquations(model.Equations(), kSystemEquationFlags);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(model.Equations().SystemJacobian(false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRandomNotAllowed);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in system or model specification");
}

}  // namespace
