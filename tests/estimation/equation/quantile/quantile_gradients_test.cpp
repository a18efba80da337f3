// The gradients view of a quantile regression: the one-sided derivatives
// of the check-function objective at the coefficients' current values of
// an equation not yet estimated, against R on the data of
// equation_data.h:
//   S <- function(b) { r <- y - b[1] - b[2]*x; sum(ifelse(r >= 0, .5, -.5)*r) }
//   (S(b) - S(b - h e_j))/h and (S(b + h e_j) - S(b))/h with h = 1e-7
//   (S is piecewise linear, so these are the exact one-sided slopes up to
//   rounding): b = (2, 0.8) lies on no kink, b = (1.1474, 0.8) on the kink
//   of observation 1.
#include <memory>
#include <string>

#include "core/objects/text_object.h"
#include "estimation/equation/core/method_codes.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "../equation_fixture.h"

namespace {

class QuantileGradientTest : public EquationTest {};

TEST_F(QuantileGradientTest, OneSidedSlopesAtTheCurrentCoefficients) {
    const struct {
        double b1, b2;
        const char* rows[2];
    } cases[] = {
        {2.0, 0.8, {"C                 4.000000      4.000000", "X                 22.04850      22.04850"}},
        {1.1474, 0.8, {"C                -9.000000     -8.000000", "X                -43.07450     -34.49250"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b1);
        Equation eq;
        const std::string sample("1 40");
        eq.SetSpecAndCheck(kMethodQuantile, "y c x", nullptr, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        auto* coefficients = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        ASSERT_NE(coefficients, nullptr);
        coefficients->Data()[0] = c.b1;
        coefficients->Data()[1] = c.b2;
        std::unique_ptr<Table> table(eq.ShowGradientOrDerivativeTable(true));
        ASSERT_TRUE(table) << ErrorCode();
        std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
        const std::string out = text->Text();
        EXPECT_NE(out.find("Gradients of the objective function at current parameters (invalid estimates)"),
                  std::string::npos)
            << out;
        for (const char* row : c.rows) EXPECT_NE(out.find(row), std::string::npos) << row << "\n" << out;
    }
    // Its series form does not exist: the objective has no gradient.
    Equation eq;
    const std::string sample("1 40");
    eq.SetSpecAndCheck(kMethodQuantile, "y c x", nullptr, nullptr, &sample);
    EXPECT_TRUE(eq.GradientOrDerivativeColumns(true).empty());
    EXPECT_EQ(ErrorCode(), kErrorNotWithThisMethod);
    ClearError();
}

}  // namespace
