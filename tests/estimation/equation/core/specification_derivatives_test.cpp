// The derivatives of a formula specification (analytic, fast and accurate
// numeric), the derivative table, error 707, and what one estimation run
// keeps to itself: its sample text and its coefficient save slot.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "core/text/current_error.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/expr_startup.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "../equation_fixture.h"

namespace {

class SpecificationDerivativesTest : public EquationTest {
protected:
    void SetUp() override {
        EquationTest::SetUp();
        StartExpr();
        c_ = dynamic_cast<coefficient*>(Page()->FindObject("C", 0, false));
        ASSERT_NE(c_, nullptr);
    }
    void SetCoefficients(std::initializer_list<double> values) {
        int j = 0;
        for (double v : values) *c_->ElementAt(0, j++) = v;
    }
    // An equation of the specification, checked (parsed) but not estimated.
    static void Check(Equation& eq, const char* spec, std::initializer_list<const char*> options) {
        EquationOptions items;
        int i = 0;
        for (const char* item : options) items.items[i++] = item;
        const std::string text(spec), sampleText("1 40");
        eq.SetSpecAndCheck(1, text, &items, nullptr, &sampleText);
    }
    coefficient* c_ = nullptr;
};

// y = c1 exp(c2 x / 10) + c3 z^c4 at c = (2, 0.5, 0.3, 1.5): the columns are
// minus the closed-form derivatives exp(c2 x/10), c1 x/10 exp(c2 x/10),
// z^c4 and c3 z^c4 log z. The analytic columns match them to rounding, the
// accurate differences (two passes, extrapolated) to 1e-9 and the fast ones
// (one pass) to 1e-6 of the column's size.
TEST_F(SpecificationDerivativesTest, NumericColumnsAgreeWithTheAnalyticOnes) {
    const struct {
        const char* deriv;
        double tolerance;
    } cases[] = {{"DERIV=AA", 1e-13}, {"DERIV=AN", 1e-9}, {"DERIV=FN", 1e-6}};
    for (const auto& c : cases) {
        SetCoefficients({2.0, 0.5, 0.3, 1.5});
        Equation eq;
        Check(eq, "Y = C(1)*EXP(C(2)*X/10) + C(3)*Z^C(4)", {c.deriv});
        ASSERT_FALSE(ErrorPending()) << c.deriv << " " << ErrorCode();
        const std::vector<std::vector<double>> columns = eq.GradientOrDerivativeColumns(false);
        ASSERT_FALSE(ErrorPending()) << c.deriv << " " << ErrorCode();
        ASSERT_EQ(columns.size(), 4u);
        for (int t = 0; t < 40; ++t) {
            const double x = kEquationData[t][1], z = kEquationData[t][2];
            const double e = std::exp(0.5 * x / 10), p = std::pow(z, 1.5);
            const double expected[4] = {e, 2.0 * x / 10 * e, p, 0.3 * p * std::log(z)};
            for (int j = 0; j < 4; ++j) {
                const double got = -columns[static_cast<size_t>(j)][static_cast<size_t>(t)];
                EXPECT_NEAR(got, expected[j], c.tolerance * std::fmax(1.0, std::fabs(expected[j])))
                    << c.deriv << " column " << j << " row " << t;
            }
        }
    }
}

std::string TableText(Table& table) {
    std::unique_ptr<TextObject> text(table.ToText(-1, -1, -1, -1, 0));
    std::string out = text->Text();
    for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r')) out.erase(at, 1);
    return out;
}

// With numeric derivatives chosen, a derivative that is a number is still
// kept as one; the others are marked numeric, and the table says how they
// are taken.
TEST_F(SpecificationDerivativesTest, DerivativeTableMarksTheNumericCells) {
    SetCoefficients({1.0, 2.0, 0.1});
    const struct {
        const char* deriv;
        const char* method;
        const char* rows[3];  // the derivatives of C(1), C(2), C(3)
    } cases[] = {
        {"DERIV=AA", "Computed using analytic derivatives", {"-1", "-exp(c(3)*x)", "-(c(2)*(exp(c(3)*x)*x))"}},
        {"DERIV=AN", "Computed using accurate numeric derivatives",
         {"-1", "--- accurate numeric ---", "--- accurate numeric ---"}},
        {"DERIV=FN", "Computed using fast numeric derivatives", {"-1", "--- fast numeric ---", "--- fast numeric ---"}},
    };
    for (const auto& c : cases) {
        Equation eq;
        Check(eq, "Y = C(1) + C(2)*EXP(C(3)*X)", {c.deriv});
        std::unique_ptr<Table> table(eq.ShowGradientOrDerivativeTable(false));
        ASSERT_TRUE(table) << c.deriv << " " << ErrorCode();
        const std::string text = TableText(*table);
        EXPECT_NE(text.find(c.method), std::string::npos) << c.deriv << "\n" << text;
        for (int j = 0; j < 3; ++j) {
            // The row of C(j+1): its label, blanks, its derivative.
            const std::string label = "C(" + std::to_string(j + 1) + ")";
            const size_t at = text.find(label + " ", text.find("Derivative of Specification"));
            ASSERT_NE(at, std::string::npos) << label << "\n" << text;
            const size_t end = text.find('\n', at);
            std::string rest = text.substr(at + label.size(), end - at - label.size());
            rest = rest.substr(rest.find_first_not_of(' '));
            EXPECT_EQ(rest, c.rows[j]) << c.deriv << " " << label;
        }
        EXPECT_NE(text.find("Specification: RESID = Y - (C(1) + C(2)*EXP(C(3)*X))"), std::string::npos) << text;
    }
}

// A random draw has no derivative: the estimation and the views refuse.
TEST_F(SpecificationDerivativesTest, RandomFunctionsAreRefused) {
    SetCoefficients({1.0, 0.1});
    Equation eq;
    const std::string spec("Y = C(1)*EXP(C(2)*X) + @NRND"), sampleText("1 40");
    eq.SetSpecAndEstimate(1, spec, nullptr, nullptr, &sampleText);
    EXPECT_EQ(ErrorCode(), kErrorRandomNotAllowed);
    EXPECT_FALSE(eq.estimated);
    ClearError();
}

// The handler reads the sample text it was made with, whatever the
// equation holds by the time it estimates.
TEST_F(SpecificationDerivativesTest, RunKeepsItsSampleText) {
    SetCoefficients({1.0, 0.1});
    Equation eq;
    Check(eq, "Y = C(1)*EXP(C(2)*X/10)", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    {
        EqHandler handler(eq);
        eq.sampleText = "1 10";
        handler.RunEstimation();
    }
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.GetEstimateStat(16, false), 40);
}

// Second derivatives of f = c1 exp(c2 x / 10) + c3 z^c4 at c = (2, 0.5,
// 0.3, 1.5). The pair cells hold minus the second derivative (that of the
// residual); the closed forms are those R gives,
//   f <- quote(a*exp(b*x/10) + c*z^d); D(D(f, "b"), "a") and so on:
// (b, a) exp(b x/10) (x/10), (b, b) a exp(b x/10) (x/10)^2,
// (d, c) z^d log z, (d, d) c z^d (log z)^2, every other pair 0.
TEST_F(SpecificationDerivativesTest, SecondDerivativesEvaluateToTheClosedForms) {
    SetCoefficients({2.0, 0.5, 0.3, 1.5});
    SpecificationDerivatives cells;
    cells.Build("Y", "C(1)*EXP(C(2)*X/10) + C(3)*Z^C(4)", {"C(1)", "C(2)", "C(3)", "C(4)"}, true, true);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(cells.HasSecond());
    EXPECT_EQ(cells.MarkedCount(), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j <= i; ++j) {
            const std::string text = cells.SecondText(i, j);
            EXPECT_EQ(text, cells.SecondText(j, i));
            ASSERT_NE(text, "NA") << i << "," << j;
            RPNequation formula;
            formula.Compile(text.c_str(), 0);
            ASSERT_FALSE(ErrorPending()) << text << " " << ErrorCode();
            formula.PrepareEvaluation(true);
            for (int t = 0; t < 40; ++t) {
                const double x = kEquationData[t][1], z = kEquationData[t][2];
                const double e = std::exp(0.5 * x / 10), p = std::pow(z, 1.5), l = std::log(z);
                double expected = 0.0;
                if (i == 1 && j == 0) expected = e * x / 10;
                if (i == 1 && j == 1) expected = 2.0 * e * (x / 10) * (x / 10);
                if (i == 3 && j == 2) expected = p * l;
                if (i == 3 && j == 3) expected = 0.3 * p * l * l;
                EXPECT_NEAR(-formula.Evaluate(t), expected, 1e-12 * std::fmax(1.0, std::fabs(expected)))
                    << text << " row " << t;
            }
        }
}

// A step in a coefficient has no derivative the library can form: the
// pairs whose first derivative holds the step and that differentiate it in
// that coefficient stay numeric and mark both; the derivative table lists
// the pairs when the handler asks for them.
TEST_F(SpecificationDerivativesTest, SecondDerivativesTheLibraryCannotFormAreMarked) {
    SetCoefficients({0.5, 2.0, 1.0});
    SpecificationDerivatives cells;
    cells.Build("Y", "C(2)*(X > C(1)) + C(3)*X", {"C(1)", "C(2)", "C(3)"}, true, true);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(cells.SecondText(0, 0), "NA");
    EXPECT_EQ(cells.SecondText(1, 0), "NA");
    EXPECT_NE(cells.SecondText(2, 0), "NA");
    EXPECT_NE(cells.SecondText(2, 2), "NA");
    EXPECT_TRUE(cells.SecondMarked(0));
    EXPECT_TRUE(cells.SecondMarked(1));
    EXPECT_FALSE(cells.SecondMarked(2));
    EXPECT_EQ(cells.MarkedCount(), 2);

    Equation eq;
    Check(eq, "Y = C(1)*EXP(C(2)*X)", {"DERIV=AA"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EqHandler handler(eq);
    handler.RequestSecondDerivatives(true, true);
    std::unique_ptr<Table> table(handler.ShowDerivatives());
    ASSERT_TRUE(table) << ErrorCode();
    const std::string text = TableText(*table);
    const size_t second = text.find("Second Derivative of Specification");
    ASSERT_NE(second, std::string::npos) << text;
    for (const char* label : {"C(1), C(1)", "C(2), C(1)", "C(2), C(2)"})
        EXPECT_NE(text.find(label, second), std::string::npos) << label << "\n" << text;
}

// The graph forms: one line graph per coefficient over the estimation
// rows, each labelled by its coefficient and holding the column of the
// spreadsheet form (minus the closed-form derivatives exp(c2 x/10) and
// c1 x/10 exp(c2 x/10)), under the view's title.
TEST_F(SpecificationDerivativesTest, GraphFormsHoldOneMemberPerCoefficient) {
    SetCoefficients({2.0, 0.5});
    Equation eq;
    Check(eq, "Y = C(1)*EXP(C(2)*X/10)", {"DERIV=AA"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (const bool gradient : {false, true}) {
        std::unique_ptr<viewObject> view(eq.ShowDerivativeView(gradient, true));
        auto* graph = dynamic_cast<Graph*>(view.get());
        ASSERT_NE(graph, nullptr) << ErrorCode();
        std::string title;
        for (int c = 0; c < graph->GetChildCount() && title.empty(); ++c)
            if (auto* text = dynamic_cast<GrTextObject*>(graph->GetChild(c)))
                if (!text->Lines().empty()) title = text->Lines()[0];
        EXPECT_EQ(title, gradient ? "Gradients of the Objective Function" : "Derivatives of the Equation Specification");
        const std::vector<std::vector<double>> columns = eq.GradientOrDerivativeColumns(gradient);
        int member = 0;
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph(), ++member) {
            ASSERT_LT(member, 2);
            EXPECT_EQ(leaf->GetElement(0)->name, "C(" + std::to_string(member + 1) + ")");
            for (int t = 0; t < 40; t += 13) {
                const double x = kEquationData[t][1], e = std::exp(0.5 * x / 10);
                const double value = leaf->GetLayer(0)->series[0]->GetExactValue(t);
                const double column = columns[static_cast<size_t>(member)][static_cast<size_t>(t)];
                EXPECT_NEAR(value, column, 1e-9 * std::fmax(1.0, std::fabs(column))) << t;
                if (!gradient) {
                    EXPECT_NEAR(value, member == 0 ? -e : -2.0 * x / 10 * e, 1e-9) << t;
                }
            }
        }
        EXPECT_EQ(member, 2);
    }
}

// Two equations that save the coefficients one inside the other each get
// their own values back.
TEST_F(SpecificationDerivativesTest, EachEquationKeepsItsSavedCoefficients) {
    const std::string sampleText("1 40");
    Equation outer, inner;
    outer.SetSpecAndEstimate(1, "Y C X", nullptr, nullptr, &sampleText);
    inner.SetSpecAndEstimate(1, "Y C Z", nullptr, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetCoefficients({7.0, 8.0});
    outer.SaveCoefficients();
    EXPECT_EQ(*c_->ElementAt(0, 1), outer.estimates->coefficients[1]);
    inner.SaveCoefficients();
    EXPECT_EQ(*c_->ElementAt(0, 1), inner.estimates->coefficients[1]);
    inner.RestoreCoefficients();
    EXPECT_EQ(*c_->ElementAt(0, 1), outer.estimates->coefficients[1]);
    outer.RestoreCoefficients();
    EXPECT_EQ(*c_->ElementAt(0, 0), 7.0);
    EXPECT_EQ(*c_->ElementAt(0, 1), 8.0);
}

// A formula over rows with gaps gives, at every row, what its own evaluator
// gives row by row, and stops where that stops, with the same error: on the
// counting interpreter, on the interpreter's blocks and through generated
// code's range entry. The buffers start with a marker, so a run stored at
// the wrong offset shows; rows after an error are not to be used.
TEST_F(SpecificationDerivativesTest, FormulaRowsGiveTheValuesAndTheFirstErrorOfOneByOne) {
    SetCoefficients({2.5, -0.75});
    // Row 1 is left out (Z = 0.288 there); Z = 0.454 at row 8 is inside the
    // second run.
    std::vector<int> rows = {0};
    for (int t = 2; t <= 11; ++t) rows.push_back(t);
    for (int t = 14; t < 40; ++t) rows.push_back(t);
    const struct {
        const char* text;
        int error;
        bool ranged;  // generated code takes its runs in one loop
    } cases[] = {
        {"C(1)", 0, false},
        {"C(1) + C(2)*X(-1)", 0, true},  // NA before the page's start
        {"X + C(2)*X(-1)", 0, false},    // one series at two lags
        {"LOG(Z - 0.5)", kErrorLogNonPositive, true},
        {"C(1)*Y - X/Z", 0, true},
    };
    enum Mode { kCounting, kBlocks, kGenerated };
    for (const auto& c : cases)
        for (Mode mode : {kCounting, kBlocks, kGenerated}) {
            RPNequation formula, reference;
            for (RPNequation* f : {&formula, &reference}) {
                f->Compile(c.text, 0);
                ASSERT_TRUE(f->PrepareEvaluation(true)) << c.text;
                f->SelectEvaluator(true);
                if (mode == kBlocks) f->ReleaseNativeCode();
                if (mode == kGenerated) f->TranslateNativeCode();
            }
            const std::string label = std::string(c.text) + " mode " + std::to_string(mode);
            if (mode == kGenerated && c.ranged && NativeCodeEnabled()) {
                ASSERT_TRUE(formula.native && formula.native->range) << label;
            }
            const size_t n = rows.size();
            std::vector<double> expected(n, -12345.0), got(n, -12345.0);
            size_t used = 0;
            for (; used < n && !ErrorPending(); ++used) expected[used] = reference.Evaluate(rows[used]);
            const int expectedError = ErrorCode();
            ClearError();
            EXPECT_EQ(expectedError, c.error) << label;
            EXPECT_EQ(EvaluateFormulaAtRows(formula, rows, got.data()), expectedError == 0) << label;
            EXPECT_EQ(ErrorCode(), expectedError) << label;
            ClearError();
            for (size_t r = 0; r < used; ++r)
                EXPECT_EQ(std::memcmp(&got[r], &expected[r], sizeof(double)), 0)
                    << label << " row " << rows[r] << ": " << got[r] << " against " << expected[r];
        }
}

}  // namespace
