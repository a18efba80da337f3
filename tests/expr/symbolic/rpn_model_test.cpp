// Multi-equation specifications: the text read into the equation list, its
// errors, the operations that pass through the equations (ARMA terms,
// observation marks, model nodes), and the system Jacobian, whose analytic
// cells must equal numeric derivatives of the same equations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/files/object_record_access.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"
#include "data/groups/series_list.h"
#include "data/lists/coef_list.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/equation_model_node.h"
#include "expr/eval/rpn_equation.h"
#include "expr/formula_page.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_matrix.h"

namespace {

// Fixture for equation lists: six observations of X, Y1 and Y2, and C(1) to C(4) = 0.4, 1.7, -0.3,
// 0.6. The usual path is SetText, then a parse into model.Equations(), then preparation or a
// Jacobian, then evaluation. Evaluation writes into the page's series, so a test that evaluates
// twice has to restore them itself.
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
    // The current error is shared by the whole program, so a test that ends with one pending would
    // disturb the next.
    ~RPNModelTest() override { ClearError(); }

    // The Jacobian's values at t, analytic where it can be or numeric only.
    std::vector<double> JacobianAt(const char* text, bool numericOnly, int t, bool* incomplete = nullptr) {
        // A new model for each call, so no Jacobian built with the other setting is reused. The
        // values come row by row, one row per equation: with two equations, [0] and [1] are the
        // derivatives of equation 1 with respect to Y1 and Y2.
        RPNModel model;
        model.SetText(text);
        RPNEquationList& list = model.Equations();
        model.ParseEquations(list, kSystemEquationFlags);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_NE(list.SystemJacobian(numericOnly), nullptr);
        // Meaningful once SystemJacobian has run, since it tells whether that Jacobian left cells
        // to numeric derivatives.
        if (incomplete) *incomplete = list.IncompleteJacobian();
        std::vector<double> values;
        EXPECT_TRUE(list.JacobianValuesAt(t, values));
        EXPECT_EQ(ErrorCode(), 0);
        return values;
    }

    FormulaTestPage page_;
};

// Lower and upper case are mixed on purpose, Y1 stands on both sides of the first equation, and
// the lags X(-1) and Y1(-1) in the second make observation 1 the first usable one.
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
    // The names come back in upper case and in equation order, although the first equation writes
    // y1.
    const std::vector<std::string>* endogenous = list.EnsureEndogenousList();
    ASSERT_NE(endogenous, nullptr);
    EXPECT_EQ(*endogenous, (std::vector<std::string>{"Y1", "Y2"}));
}

TEST_F(RPNModelTest, AnalyticJacobianEqualsNumericDerivatives) {
    bool incomplete = true;
    // Starts at 1 because the second equation reads the observation before.
    for (int t = 1; t < 6; ++t) {
        std::vector<double> analytic = JacobianAt(kSystem, false, t, &incomplete);
        EXPECT_FALSE(incomplete);
        // With numericOnly set no cell is analytic, so the Jacobian reports itself incomplete even
        // where every formula could have been formed.
        std::vector<double> numeric = JacobianAt(kSystem, true, t, &incomplete);
        EXPECT_TRUE(incomplete);
        ASSERT_EQ(analytic.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(analytic[k], numeric[k], 1e-7 * std::max(1.0, std::fabs(numeric[k]))) << t << " " << k;
    }
    // Equation 1 at t = 2: d/dY1 of Y1 - (...) is 1 - C(3) X / Y1.
    std::vector<double> analytic = JacobianAt(kSystem, false, 2);
    // X is 1.1 and Y1 is 0.6 at t = 2, and C(3) is -0.3, so the cell is 1 + 0.33 / 0.6 = 1.55. The
    // tight tolerance is possible only for an analytic cell; a numeric one would miss it.
    EXPECT_NEAR(analytic[0], 1 + 0.3 * 1.1 / 0.6, 1e-15);
}

TEST_F(RPNModelTest, LargeDerivativesAreLeftToNumericCells) {
    // Sizes are node counts. An equation of 10 nodes accepts a derivative of 30 and refuses 31,
    // while one of 100 nodes accepts 200 and refuses 201: three times the size for the small
    // equation, twice for the large one.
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
    // Powers group from the left, so Y2^Y2^Y2^Y2 is Y2^(Y2^3), with the derivative p * (3 y^2 log
    // y + y^2). The sign is negative because the implicit form subtracts the right side. The
    // tolerance is that of a numeric derivative, scaled by p.
    EXPECT_NEAR(values[1], -p * (3 * y * y * std::log(y) + y * y), 1e-7 * p);
}

TEST_F(RPNModelTest, SpecificationErrors) {
    // A text with no equation, whether blank or just a comment, has its own error. A ":" line is a
    // syntax error for a plain RPNModel, which does not read references. An empty detailPart is
    // found in any detail, so those rows check the code alone.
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
        // Each row must start without an error, or the next parse would be judged by the previous
        // row's code.
        ClearError();
    }
    // A random draw in a Jacobian cell.
    RPNModel model;
    model.SetText("Y1 = C(1)*Y2*NRND + X\r\nY2 = Y1\r\n");
    model.ParseEquations(model.Equations(), kSystemEquationFlags);
    ASSERT_EQ(ErrorCode(), 0);
    // The equations themselves parse with NRND in them; the refusal comes when the cell for Y2,
    // which contains C(1)*NRND, is formed. The result is null and the error says why.
    EXPECT_EQ(model.Equations().SystemJacobian(false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRandomNotAllowed);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in system or model specification");
}


// Observation by observation, a later equation sees what an earlier one
// stored at the same observation, and the next observation sees both; one
// equation after another, each runs over the whole sample first.
TEST_F(RPNModelTest, ImplicitFormsAreCompiledThenPreparedAndGiveLeftMinusRight) {
    RPNModel model;
    model.SetText("Y1 = C(1) + C(2)*X*Y2\r\nY2 = Y1*X(-1)\r\n");
    RPNEquationList& list = model.Equations();
    model.ParseEquations(list, kSystemEquationFlags);
    ASSERT_EQ(ErrorCode(), 0);
    // A line without "=" is its own implicit form.
    ASSERT_NE(list.AddEquation("Y2 - 2*X", kEquationNoEqualsNeeded), nullptr);
    // Two steps in one call: the missing implicit forms are compiled, then everything is prepared.
    // Evaluate may follow only after this has returned true.
    ASSERT_TRUE(list.PrepareAllWithImplicitForms());
    const double x[] = {0.5, 0.8, 1.1}, y1[] = {1.3, 2.1, 0.6}, y2[] = {1.1, 0.9, 1.6};
    for (int t = 1; t < 3; ++t) {
        // At t = 1 this is 2.1 - (0.4 + 1.7 * 0.8 * 0.9) = 0.476. It is not zero because the
        // stored series do not solve the equation; the implicit form measures how far they are
        // from it.
        EXPECT_NEAR(list.At(0)->ChainedImplicit()->Evaluate(t), y1[t] - (0.4 + 1.7 * x[t] * y2[t]), 1e-15);
        EXPECT_NEAR(list.At(1)->ChainedImplicit()->Evaluate(t), y2[t] - y1[t] * x[t - 1], 1e-15);
        EXPECT_NEAR(list.At(2)->ChainedImplicit()->Evaluate(t), y2[t] - 2 * x[t], 1e-15);
    }
    // ChainedImplicit returns the equation itself when there is no separate form, so a caller can
    // use it without a null check but must not take a result as proof that a form was compiled.
    EXPECT_EQ(list.At(2)->ChainedImplicit(), list.At(2));
    // A second call finds every form made and only prepares them again.
    RPNequation* made = list.At(0)->ChainedImplicit();
    ASSERT_TRUE(list.PrepareAllWithImplicitForms());
    // The same pointer shows that the form was kept, so pointers obtained after the first call
    // stay good through a repeated preparation.
    EXPECT_EQ(list.At(0)->ChainedImplicit(), made);
}

TEST_F(RPNModelTest, SeriesListOfAnEquationOrOfItsImplicitForm) {
    RPNModel model;
    model.SetText("Y2 = Y1*X(-1) + X\r\n");
    RPNEquationList& list = model.Equations();
    model.ParseEquations(list, kSystemEquationFlags);
    ASSERT_EQ(ErrorCode(), 0);
    // Turns slots into texts such as "X(-1)" by comparing object pointers with the page's series.
    // An object that is none of the three would be dropped silently, and the expected lists below
    // would then come out shorter.
    auto written = [](const std::vector<SeriesSlot>* slots) {
        std::vector<std::string> texts;
        for (const SeriesSlot& slot : *slots)
            for (const char* name : {"X", "Y1", "Y2"})
                if (FindPageObject(name, 44) == slot.object) texts.push_back(name + std::string("(") + std::to_string(slot.lag) + ")");
        return texts;
    };
    // The implicit form is compiled on demand and reads the target too.
    EXPECT_EQ(list.At(0)->ChainedImplicit(), list.At(0));
    // Passing true asks for the list of the implicit form and compiles that form first if there is
    // none, as the changed ChainedImplicit shows afterwards.
    const std::vector<SeriesSlot>* implicit = list.GetSeriesList(0, true);
    ASSERT_NE(implicit, nullptr);
    EXPECT_NE(list.At(0)->ChainedImplicit(), list.At(0));
    // The order is that of first reading in Y2 - (Y1*X(-1) + X). X appears twice because a slot is
    // a series together with its lag.
    EXPECT_EQ(written(implicit), (std::vector<std::string>{"Y2(0)", "Y1(0)", "X(-1)", "X(0)"}));
    const std::vector<SeriesSlot>* own = list.GetSeriesList(0, false);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->front().object, FindPageObject("Y2", 44));
}

TEST_F(RPNModelTest, ParamLinesSetStartValuesWhereverTheyStand) {
    auto* c = static_cast<coefficient*>(FindPageObject("C", 43));
    RPNModel model;
    // Covers the accepted ways of writing: with or without "@", indented, several pairs on one
    // line, and a bare number for an element of C, so that "@PARAM 2 7" sets C(2) to 7.
    model.SetText("@logl ll\r\n  param c(1) 0.5 c(3) -2\r\nll = c(1)*x\r\n@PARAM 2 7\r\n' param c(4) 9\r\n");
    EXPECT_TRUE(model.ProcessParamStatements());
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(*c->ElementAt(0, 0), 0.5);
    EXPECT_EQ(*c->ElementAt(0, 1), 7.0);
    EXPECT_EQ(*c->ElementAt(0, 2), -2.0);
    EXPECT_EQ(*c->ElementAt(0, 3), 0.6);  // a comment sets nothing
    RPNModel none;
    // A word that merely begins with PARAM is no statement. The result tells whether a param line
    // was found, so it is false here.
    none.SetText("Y1 = C(1)*X\r\nPARAMETERS = 2\r\n");
    EXPECT_FALSE(none.ProcessParamStatements());
    // A bad value stops at its line and leaves the later lines unread.
    RPNModel bad;
    bad.SetText("PARAM C(1) X\r\nPARAM C(2) 3\r\n");
    // True again although the value is refused: the line was found. Success therefore needs the
    // error code as well as the result. C(2) still has the 7 set by the first model, because the
    // second line was not reached.
    EXPECT_TRUE(bad.ProcessParamStatements());
    EXPECT_EQ(ErrorCode(), kErrorParam);
    EXPECT_EQ(*c->ElementAt(0, 1), 7.0);
}

TEST_F(RPNModelTest, EvaluatingASampleWholeOrOneEquationAtATime) {
    const double c1 = 0.4, c2 = 1.7;
    const std::vector<double> y2Start = {1.1, 0.9, 1.6, 1.25, 1.05, 0.8};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        auto* y1 = static_cast<series*>(FindPageObject("Y1", 44));
        auto* y2 = static_cast<series*>(FindPageObject("Y2", 44));
        // The first pass of the outer loop has overwritten Y2, so its start values are put back.
        // Y1 needs no restoring: observations 1 to 5 are computed anew and observation 0 is
        // outside the sample.
        for (int t = 0; t < 6; ++t) y2->Data()[t] = y2Start[static_cast<size_t>(t)];
        RPNModel model;
        model.SetText("Y1 = C(1) + Y2(-1)\r\nY2 = C(2)*Y1\r\n");
        model.ParseAndCheck(kSystemEquationFlags, nullptr);
        ASSERT_EQ(ErrorCode(), 0);
        // The sample starts at 1 because the first equation reads Y2(-1).
        TestSample sample(1, 5);
        model.Equations().EvaluateSample(&sample, single);
        ASSERT_EQ(ErrorCode(), 0);
        std::vector<double> expected1(6), expected2 = y2Start;
        for (int t = 1; t < 6; ++t) {
            // The two orders part from t = 2 on. Observation by observation, Y2 at 1 is already
            // 1.7 * 1.5 = 2.55, so Y1 at 2 is 2.95. Equation by equation, Y1 still reads the start
            // value 0.9 and gets 1.3.
            expected1[static_cast<size_t>(t)] = c1 + (single ? y2Start : expected2)[static_cast<size_t>(t - 1)];
            if (!single) expected2[static_cast<size_t>(t)] = c2 * expected1[static_cast<size_t>(t)];
        }
        // Run one equation at a time, the second sees the finished Y1 of the whole sample, so its
        // expected values can be formed only after the loop above has ended.
        if (single)
            for (int t = 1; t < 6; ++t) expected2[static_cast<size_t>(t)] = c2 * expected1[static_cast<size_t>(t)];
        for (int t = 1; t < 6; ++t) {
            EXPECT_DOUBLE_EQ(y1->Data()[t], expected1[static_cast<size_t>(t)]) << t;
            EXPECT_DOUBLE_EQ(y2->Data()[t], expected2[static_cast<size_t>(t)]) << t;
        }
        EXPECT_EQ(y1->Data()[0], 1.3);  // outside the sample: as it was
    }
}

// A dependent series written at a lead or a lag: each value lands at the
// observation plus the target's offset, and nothing is written where that
// leaves the page; the series' other values stay as they were.
TEST_F(RPNModelTest, ATargetAtALeadOrLagIsWrittenOnlyWithinThePage) {
    const std::vector<double> x = {0.5, 0.8, 1.1, 0.9, 1.4, 0.7};
    const std::vector<double> y1Start = {1.3, 2.1, 0.6, 1.7, 1.2, 2.4};
    const std::vector<double> y2Start = {1.1, 0.9, 1.6, 1.25, 1.05, 0.8};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        auto* y1 = static_cast<series*>(FindPageObject("Y1", 44));
        auto* y2 = static_cast<series*>(FindPageObject("Y2", 44));
        // Both series are restored, since the checks below also look at values that evaluation
        // must leave alone.
        for (int t = 0; t < 6; ++t) {
            y1->Data()[t] = y1Start[static_cast<size_t>(t)];
            y2->Data()[t] = y2Start[static_cast<size_t>(t)];
        }
        RPNModel model;
        model.SetText("Y1(1) = 2*X\r\nY2(-1) = X + 1\r\n");
        model.ParseAndCheck(kSystemEquationFlags, nullptr);
        ASSERT_EQ(ErrorCode(), 0);
        // The sample covers the whole page on purpose: at t = 5 the first target would land on
        // observation 6 and at t = 0 the second on -1, both outside the page.
        TestSample sample(0, 5);
        model.Equations().EvaluateSample(&sample, single);
        ASSERT_EQ(ErrorCode(), 0);
        // No observation of the sample has Y1's element 0 or Y2's element 5 as its target, so
        // these two keep their start values.
        EXPECT_EQ(y1->Data()[0], 1.3);
        EXPECT_EQ(y2->Data()[5], 0.8);
        // At t = 0, Y1(1) puts 2 * 0.5 = 1 into element 1, and Y2 at 0 holds X at 1 plus 1, which
        // is 1.8. Five steps cover the five values written to each series.
        for (int t = 0; t < 5; ++t) {
            EXPECT_EQ(y1->Data()[t + 1], 2 * x[static_cast<size_t>(t)]) << t;
            EXPECT_EQ(y2->Data()[t], x[static_cast<size_t>(t + 1)] + 1) << t;
        }
    }
}

TEST_F(RPNModelTest, EvaluatingAtAnObservationStoresInTheDependentSeries) {
    RPNModel model;
    model.SetText("Y1 = C(1) + C(2)*X(-1)\r\nY2 = Y1*C(3)\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    RPNEquationList& list = model.Equations();
    // EvaluateAt works on prepared equations, so this has to succeed first.
    ASSERT_TRUE(list.PrepareAll());
    // Equations run in list order and store at once: Y1 at 3 becomes 0.4 + 1.7 * 1.1 = 2.27, and
    // the second equation reads that new value, giving -0.681, not the 1.7 the page started with.
    list.EvaluateAt(3);
    EXPECT_DOUBLE_EQ(static_cast<series*>(FindPageObject("Y1", 44))->Data()[3], 0.4 + 1.7 * 1.1);
    EXPECT_DOUBLE_EQ(static_cast<series*>(FindPageObject("Y2", 44))->Data()[3], (0.4 + 1.7 * 1.1) * -0.3);
    // At the first observation X(-1) is missing, and so is all that follows.
    list.EvaluateAt(0);
    // The missing value travels: Y1 cannot be computed without X(-1), and the second equation then
    // reads that missing Y1.
    EXPECT_TRUE(IsMissing(static_cast<series*>(FindPageObject("Y2", 44))->Data()[0]));
    ClearError();
}

TEST_F(RPNModelTest, CoefficientsOfAllEquationsOnceEachInEquationOrder) {
    RPNModel model;
    model.SetText("Y1 = C(4)*X + C(2)\r\nY2 = C(2)*Y1 + C(1)\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    // None of the equations has ARMA terms, so all three kinds must give the same list.
    for (int kind : {0, RPNEquationList::kArmaAfterAll, RPNEquationList::kArmaAfterEach}) {
        std::unique_ptr<coef_list> list(model.Equations().CollectCoefficients(kind));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Count(), 3);
        // Shifts count from 0, so C(4), C(2), C(1) appear as 3, 1, 0. C(2) is met again in the
        // second equation and is not entered twice.
        EXPECT_EQ(list->Entry(0).shift, 3);
        EXPECT_EQ(list->Entry(1).shift, 1);
        EXPECT_EQ(list->Entry(2).shift, 0);
        // The members point at the values an estimator would change.
        EXPECT_EQ(*list->ElementAt(0, 0), 0.6);
    }
}

// ARMA terms as an estimator would attach them: the coefficients it adds
// (elements of C) and what the list asked of it.
class FakeArmaTerms : public EquationArmaTerms {
public:
    // elements are zero-based positions in C, so {5, 4} stands for C(6) and C(5). A failWith other
    // than 0 makes ComputeInnovations raise that error and return false.
    FakeArmaTerms(std::vector<int> elements, int failWith = 0) : elements_(std::move(elements)), failWith_(failWith) {}
    void ReleaseInnovations() override { ++released; }
    // The count is recorded before the failure, so a test can tell an object that was asked and
    // failed from one that was not asked.
    bool ComputeInnovations(const ObservationSample*, int count) override {
        counts.push_back(count);
        if (failWith_) SetError(failWith_);
        return failWith_ == 0;
    }
    int CoefficientCount() const override { return static_cast<int>(elements_.size()); }
    void GetCoefficient(int i, nobject** vector, int* element) const override {
        *vector = FindPageObject("C", 43);
        *element = elements_[static_cast<size_t>(i)];
    }
    int released = 0;
    std::vector<int> counts;

private:
    std::vector<int> elements_;
    int failWith_;
};

TEST_F(RPNModelTest, ArmaTermsOfTheEquationsTakeTheListOperations) {
    RPNModel model;
    model.SetText("Y1 = C(4)*X + C(2)\r\nY2 = C(2)*Y1 + C(1)\r\nX = Y1 + Y2\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    RPNEquationList& list = model.Equations();
    EXPECT_FALSE(list.HasArmaTerms());
    // Equation 1 has AR coefficients C(6), C(5); equation 2 none; equation
    // 3 C(7), and its implicit form terms of its own.
    auto* first = new FakeArmaTerms({5, 4});
    auto* third = new FakeArmaTerms({6});
    // The equation takes ownership of the terms. The raw pointers are kept to read the counters
    // and are good only until the next reset of the same member.
    list.At(0)->arma.reset(first);
    list.At(2)->arma.reset(third);
    ASSERT_TRUE(list.PrepareAllWithImplicitForms());
    RPNequation* implicit = list.At(2)->ChainedImplicit();
    // The terms set below must go to a separate object; were the implicit form the equation
    // itself, they would replace those held by third.
    ASSERT_NE(implicit, list.At(2));
    auto* implicitTerms = new FakeArmaTerms({});
    implicit->arma.reset(implicitTerms);
    EXPECT_TRUE(list.HasArmaTerms());

    // Releasing reaches the terms of the implicit form as well as those of the equations, each
    // exactly once.
    list.ReleaseArmaInnovations();
    EXPECT_EQ(first->released, 1);
    EXPECT_EQ(third->released, 1);
    EXPECT_EQ(implicitTerms->released, 1);
    // The result is true when no terms failed. The second equation has none and is passed over
    // without an error.
    EXPECT_TRUE(list.ComputeArmaInnovations(nullptr, 6));
    EXPECT_EQ(first->counts, std::vector<int>{6});
    EXPECT_EQ(third->counts, std::vector<int>{6});

    // Element shifts of C in the list: own coefficients of each equation,
    // then the ARMA ones after each equation's or after all.
    const struct {
        int kind;
        std::vector<int> shifts;
    } rows[] = {
        {0, {3, 1, 0}},
        {RPNEquationList::kArmaAfterEach, {3, 1, 5, 4, 0, 6}},
        {RPNEquationList::kArmaAfterAll, {3, 1, 0, 5, 4, 6}},
    };
    for (const auto& row : rows) {
        std::unique_ptr<coef_list> collected(list.CollectCoefficients(row.kind));
        ASSERT_NE(collected, nullptr);
        std::vector<int> shifts;
        for (int k = 0; k < collected->Count(); ++k) shifts.push_back(collected->Entry(k).shift);
        EXPECT_EQ(shifts, row.shifts) << row.kind;
    }

    // A failing computation stops the pass with its error.
    list.At(0)->arma.reset(new FakeArmaTerms({}, kErrorSyntax));
    auto* after = new FakeArmaTerms({});
    // The reset deletes the object third points to, so the new pointer is the one to read from
    // here on.
    list.At(2)->arma.reset(after);
    EXPECT_FALSE(list.ComputeArmaInnovations(nullptr, 3));
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
    // The failure came from the first equation, and an empty record shows that the pass stopped
    // there instead of going on to the third.
    EXPECT_TRUE(after->counts.empty());
    ClearError();
    // A compiled equation forgets its terms when it is compiled again.
    list.At(0)->Reset();
    list.At(2)->Reset();
    EXPECT_FALSE(list.HasArmaTerms());
}

TEST_F(RPNModelTest, ResettingTheMarksClearsEquationsAndImplicitForms) {
    RPNModel model;
    model.SetText("Y1 = C(1)*X\r\nY2 = Y1 + X\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    RPNEquationList& list = model.Equations();
    // Makes the implicit forms, without which there would be no second set of marks to clear.
    ASSERT_TRUE(list.PrepareAllWithImplicitForms());
    for (int i = 0; i < 2; ++i) {
        // If the form were the equation itself, both marks would be one field and the check on the
        // form would prove nothing.
        ASSERT_NE(list.At(i)->ChainedImplicit(), list.At(i));
        list.At(i)->markObservations = 1;
        list.At(i)->ChainedImplicit()->markObservations = 1;
    }
    list.ResetEvaluationMarks();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.At(i)->markObservations, 0) << i;
        EXPECT_EQ(list.At(i)->ChainedImplicit()->markObservations, 0) << i;
    }
}

// The model's node of an equation's variable.
class FakeModelNode : public EquationModelNode {
public:
    explicit FakeModelNode(bool leftOut) : leftOut_(leftOut) {}
    bool IsTraced() const override { return true; }
    bool IsLeftOutOfSystemJacobian() const override { return leftOut_; }
    // True at a single observation, so that the test can see whether the observation number is
    // really passed through.
    bool IsFixedAt(int obs) const override { return obs == 2; }

private:
    bool leftOut_;
};

TEST_F(RPNModelTest, AnEquationLeftOutOfTheSystemJacobianKeepsItsRowUnset) {
    RPNModel model;
    model.SetText(kSystem);
    RPNEquationList& list = model.Equations();
    model.ParseEquations(list, kSystemEquationFlags);
    ASSERT_EQ(ErrorCode(), 0);
    FakeModelNode leftOut(true), kept(false);
    // The nodes must be attached before the Jacobian is built, because that is when an equation is
    // asked whether it is left out. The member is a plain pointer to a local object here.
    list.At(0)->modelNode = &leftOut;
    list.At(1)->modelNode = &kept;
    SymbolicMatrix* jacobian = list.SystemJacobian(false);
    ASSERT_NE(jacobian, nullptr);
    // The left-out equation still has its row, so row numbers keep matching equation numbers, but
    // the row is not filled, and the whole Jacobian therefore counts as incomplete.
    EXPECT_FALSE(jacobian->IsLineComplete(0, 1));
    EXPECT_TRUE(jacobian->IsLineComplete(1, 1));
    EXPECT_TRUE(list.IncompleteJacobian());
    // The other answers of the node, and those of an equation without one.
    EXPECT_TRUE(list.At(0)->IsVariableTraced());
    EXPECT_TRUE(list.At(0)->IsVariableFixedAt(2));
    EXPECT_FALSE(list.At(0)->IsVariableFixedAt(3));
    RPNequation plain;
    // Without a node the answers are false, so code may ask an equation outside a model without
    // checking for a node first.
    EXPECT_FALSE(plain.IsVariableTraced());
    EXPECT_FALSE(plain.IsLeftOutOfSystemJacobian());
    // The chained implicit form reads the same node.
    list.At(1)->CompileImplicitForm();
    ASSERT_EQ(ErrorCode(), 0);
    // The form carries the same node pointer as its equation, so both give the same answers; the
    // node has to outlive them.
    EXPECT_EQ(list.At(1)->ChainedImplicit()->modelNode, &kept);
}

TEST_F(RPNModelTest, DeterminantOfTheJacobian) {
    const struct {
        const char* text;
        int t;
        double expected;  // NA: the Jacobian has cells without a value
    } rows[] = {
        // J = [[1, -C(2)], [-C(4), 1]] = [[1, -1.7], [-0.6, 1]]: |1 - 1.02|.
        {"Y1 = C(1) + C(2)*Y2\r\nY2 = C(4)*Y1 + X\r\n", 2, 0.02},
        // J = [[1, -1], [-1, 1]]: singular.
        {"Y1 = Y2 + X\r\nY2 = Y1 - X\r\n", 2, 0},
        // J = [[1 - 2 Y1 X, 0], [-1, 1]] at t = 4 (X = 1.4, Y1 = 1.2).
        {"Y1 = X*Y1^2\r\nY2 = Y1 + C(1)\r\n", 4, 1 - 2 * 1.2 * 1.4},
        {"Y1 = Y2^Y2^Y2^Y2\r\nY2 = C(1) + X*Y1\r\n", 3, NA},
    };
    for (const auto& row : rows) {
        RPNModel model;
        model.SetText(row.text);
        model.ParseAndCheck(kSystemEquationFlags, nullptr);
        RPNEquationList& list = model.Equations();
        ASSERT_NE(list.SystemJacobian(false), nullptr) << row.text;
        // Cells are filled in two steps before the determinant is read: one call takes no
        // observation, the other fills in what depends on row.t. The determinant uses the values
        // these calls left behind.
        list.EvaluateJacobianCoefCells();
        list.Jacobian()->EvaluateAt(row.t);
        double magnitude = list.JacobianDeterminantMagnitude();
        // The last row has a cell too large for an analytic derivative. No value is placed in it
        // by these calls, and one such cell makes the whole result missing instead of a number
        // from the remaining cells.
        if (IsMissing(row.expected)) {
            EXPECT_TRUE(IsMissing(magnitude)) << row.text;
        } else {
            // The magnitude has no sign, so the expected value loses its own: the third row is 1 -
            // 3.36 = -2.36 and must come back as 2.36.
            EXPECT_NEAR(magnitude, std::fabs(row.expected), 1e-14) << row.text;
        }
    }
    RPNEquationList empty;
    // A list without equations gives a missing value, not the 1 that a product over no rows would
    // suggest.
    EXPECT_TRUE(IsMissing(empty.JacobianDeterminantMagnitude()));
}

TEST_F(RPNModelTest, ExpandedSpecificationKeepsEachEquationsOptions) {
    RPNModel model;
    // The part after "@" is the trailing text of the equation, not part of its formula. The
    // comment line between the equations must not become an equation of its own.
    model.SetText("Y1 = C(1) + C(2)*X @ X Y2\r\n' a comment\r\nY2 = C(4)*Y1\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    model.BuildExpandedSpecification();
    RPNModel* expanded = model.ExpandedSpecification();
    ASSERT_NE(expanded, nullptr);
    // A separate list receives the parse, so the equations of the original and of the expanded
    // text exist side by side and can be compared.
    RPNEquationList list;
    expanded->ParseEquations(list, kSystemEquationFlags);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(list.At(i)->trailingText.c_str(), model.Equations().At(i)->trailingText.c_str()) << i;
        ASSERT_TRUE(list.At(i)->PrepareEvaluation(true));
        ASSERT_TRUE(model.Equations().At(i)->PrepareEvaluation(true));
        list.At(i)->SelectEvaluator(true);
        model.Equations().At(i)->SelectEvaluator(true);
        // Exact equality, since both texts must lead to the same operations on the same numbers.
        EXPECT_EQ(list.At(i)->Evaluate(2), model.Equations().At(i)->Evaluate(2)) << i;
    }
    // Guards the comparison above, which would also hold if both trailing texts had been lost.
    EXPECT_FALSE(model.Equations().At(0)->trailingText.IsEmpty());
}


TEST_F(RPNModelTest, EndogenousListHoldsEachEquationsDependentSeries) {
    RPNModel model;
    model.SetText("Y2(1) = C(1)*X\r\nY1 = Y2 + X(-1)\r\n");
    // No parse comes before this: the call fills the equation list by itself, as the count of 2
    // further down shows. The result belongs to the caller.
    std::unique_ptr<series_list> list(model.GetEndogenousList());
    ASSERT_NE(list, nullptr) << ErrorCode();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Entry(0).object, FindPageObject("Y2", 44));
    // The shift is the offset at which the target is written, so Y2(1) gives 1 and a plain Y1
    // gives 0.
    EXPECT_EQ(list->Entry(0).shift, 1);
    EXPECT_EQ(list->Entry(1).object, FindPageObject("Y1", 44));
    EXPECT_EQ(list->Entry(1).shift, 0);
    EXPECT_EQ(model.Equations().Count(), 2);
    RPNModel empty;
    empty.SetText("' nothing but a comment\r\n");
    // A specification without equations gives null together with an error, not an empty list.
    EXPECT_EQ(empty.GetEndogenousList(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNoEquations);
}

// An object of the page with a stored specification: an equation (type 3)
// or any other specification holder.
class StoredSpecification : public nobject {
public:
    StoredSpecification(int type, const char* text) : type_(type), text_(text) {}
    int GetTypeCode() const override { return type_; }
    // Each call makes a new vstring and the object keeps no pointer to it.
    vstring* GetSpecificationText() override { return new vstring(text_.c_str()); }

private:
    int type_;
    std::string text_;
};

// A specification whose ":" lines refer to other objects', as a model's do.
class ReferencingModel : public RPNModel {
public:
    // This answer is what makes ":" lines be looked up in the page; with the plain RPNModel the
    // same line is a syntax error.
    bool ReadsEquationReferences() const override { return true; }
};

TEST_F(RPNModelTest, EquationReferencesReadTheNamedSpecificationsWithTheirOptions) {
    // EQ1 carries the option Z after its "@", so the rows can show when a reference replaces that
    // option and when it keeps it.
    page_.Add(new StoredSpecification(kTypeEquation, "Y1 = C(1)*X @ Z"), "EQ1");
    page_.Add(new StoredSpecification(kTypeSystem, "Y1 = C(1)\r\n' a comment\r\nY2 = C(2)*X\r\n"), "SYS1");
    page_.Add(new StoredSpecification(kTypeSystem, ""), "NOTHING");
    page_.Add(new StoredSpecification(kTypeSystem, ":LOOP\r\n"), "LOOP");
    // What follows the name replaces the stored option: "+ x" becomes VARIABLE=X, "- Y2" becomes
    // VARMINUS=Y2, and "@ ar(1)" becomes AR(1); with nothing there, Z stays. SYS1 brings two
    // equations and the unknown NOSUCH none, without an error, so with the last line there are
    // three. An existing but empty object is an error, and so is one that refers to itself.
    const struct {
        const char* text;
        std::vector<std::string> trailing;  // of each equation of the list, in order
        int error;
    } rows[] = {
        {":eq1 + x\r\nY2 = Y1\r\n", {"VARIABLE=X", ""}, 0},
        {":EQ1 - Y2\r\n", {"VARMINUS=Y2"}, 0},
        {":EQ1 @ ar(1)\r\n", {"AR(1)"}, 0},
        {":EQ1\r\n", {"Z"}, 0},
        {":SYS1\r\n: NOSUCH\r\nY2 = X\r\n", {"", "", ""}, 0},
        {":NOTHING\r\n", {}, kErrorNoEquationsFound},
        {":LOOP\r\n", {}, kErrorSyntax},
    };
    for (const auto& row : rows) {
        ReferencingModel model;
        model.SetText(row.text);
        RPNEquationList& list = model.Equations();
        model.ParseEquations(list, kSystemEquationFlags);
        EXPECT_EQ(ErrorCode(), row.error) << row.text;
        if (row.error == 0) {
            ASSERT_EQ(list.Count(), static_cast<int>(row.trailing.size())) << row.text;
            for (int i = 0; i < list.Count(); ++i)
                EXPECT_STREQ(list.At(i)->trailingText.c_str(), row.trailing[static_cast<size_t>(i)].c_str())
                    << row.text << " " << i;
        }
        if (row.error == kErrorNoEquationsFound) {
            // The detail names the object that was empty, not the line that refers to it.
            EXPECT_STREQ(CurrentError().detail.c_str(), "NOTHING");
        }
        ClearError();
    }
}

// A specification holder whose text the test changes after it was read.
class ChangingSpecification : public nobject {
public:
    int GetTypeCode() const override { return kTypeSystem; }
    vstring* GetSpecificationText() override { return new vstring(text.c_str()); }
    // Public so that the test can rewrite it between two reads; GetSpecificationText copies
    // whatever it holds at the time of the call.
    std::string text = "Y1 = C(1)*X\r\n";
};

TEST_F(RPNModelTest, OnceExpandedTheEndogenousListIsTheExpandedSpecifications) {
    auto* held = page_.Add(new ChangingSpecification(), "HELD");
    ReferencingModel model;
    model.SetText(":HELD\r\nY2 = Y1 + X\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    // Fixes the text as it was read: the lines of HELD take the place of the reference, so later
    // changes to HELD no longer reach this model.
    model.BuildExpandedSpecification();
    // The referenced specification now names another variable; the
    // expanded specification keeps what was read.
    held->text = "X = C(1)\r\n";
    std::unique_ptr<series_list> list(model.GetEndogenousList());
    ASSERT_NE(list, nullptr) << ErrorCode();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Entry(0).object, FindPageObject("Y1", 44));
    EXPECT_EQ(list->Entry(1).object, FindPageObject("Y2", 44));
    ReferencingModel fresh;
    fresh.SetText(":HELD\r\nY2 = Y1 + X\r\n");
    std::unique_ptr<series_list> freshList(fresh.GetEndogenousList());
    ASSERT_NE(freshList, nullptr) << ErrorCode();
    // The counterpart: a model that was not expanded reads the reference now and finds X as the
    // target, which shows that the change to HELD did take effect.
    EXPECT_EQ(freshList->Entry(0).object, FindPageObject("X", 44));
}

// An object that tells when it is deleted.
class DeletionProbe : public object {
public:
    // The counter lives outside the object, so it can be read after the object is gone.
    explicit DeletionProbe(int* deletions) : deletions_(deletions) {}
    ~DeletionProbe() override { ++*deletions_; }

private:
    int* deletions_;
};

TEST_F(RPNModelTest, TheAuxiliaryObjectGoesWithTheList) {
    int deletions = 0;
    {
        RPNEquationList list;
        list.SetAuxiliary(std::make_unique<DeletionProbe>(&deletions));
        // The list owns one auxiliary object at a time; setting another deletes the one before.
        list.SetAuxiliary(std::make_unique<DeletionProbe>(&deletions));
        EXPECT_EQ(deletions, 1);  // the first, replaced
        list.Clear();
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(list.Auxiliary(), nullptr);
        list.SetAuxiliary(std::make_unique<DeletionProbe>(&deletions));
    }
    // One by replacement, one by Clear and one by the list's destructor make three, so none was
    // leaked and none deleted twice.
    EXPECT_EQ(deletions, 3);
}

// The sparse Jacobian of a model: analytic entries equal numeric ones,
// lags included; entries the library cannot give well are left numeric.
TEST_F(RPNModelTest, SparseModelJacobianEntriesEqualNumericDerivatives) {
    page_.AddSeries("Y3", {0.2, 0.4, 0.6, 0.8, 1.0, 1.2});
    RPNModel model;
    model.SetText(std::string(kSystem).append("Y3 = @RECODE(Y1 > 1, Y2, 2*Y2) + Y2^Y2^Y2^Y2\r\n").c_str());
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    RPNEquationList& list = model.Equations();
    // Rows in another order than the equations, as a block ordering gives.
    const std::vector<std::vector<JacobianColumn>> columns = {
        {{"Y1", 0}, {"Y1", -1}, {"Y2", 0}, {"X", -1}},
        {{"Y1", 0}, {"Y2", 0}},
        {{"Y1", 0}, {"Y2", 0}, {"Y3", 0}},
    };
    // Row i of columns and of the results belongs to equation order[i]. Row 0 is therefore the Y2
    // equation and row 1 the Y1 equation, and the columns must be listed in row order, not in
    // equation order.
    const std::vector<int> order = {1, 0, 2};
    JacobianEntryRows entries;
    ASSERT_TRUE(list.ModelJacobian(columns, order, true, entries));
    ASSERT_EQ(entries.size(), 3u);
    // Row 3: the step in Y1 and the large power in Y2 are numeric; the
    // derivative with respect to Y3 (the constant 1) is analytic.
    EXPECT_FALSE(entries[2][0].Analytic());
    // The sum holds Y2^Y2^Y2^Y2, whose derivative is too large, so this cell stays numeric like
    // the one before it.
    EXPECT_FALSE(entries[2][1].Analytic());
    EXPECT_TRUE(entries[2][2].Analytic());
    for (int t = 1; t < 6; ++t) {
        std::vector<std::vector<double>> numeric, mixed;
        // With no entries given every cell is computed numerically. With entries, as in the next
        // call, just the cells without a formula are, and the others come back missing for the
        // caller to fill.
        ASSERT_TRUE(list.NumericJacobianCells(columns, order, {}, t, numeric));
        ASSERT_TRUE(list.NumericJacobianCells(columns, order, entries, t, mixed));
        for (size_t i = 0; i < columns.size(); ++i)
            for (size_t k = 0; k < columns[i].size(); ++k) {
                double value = mixed[i][k];
                if (entries[i][k].Analytic()) {
                    EXPECT_TRUE(IsMissing(value));  // left to the caller's formula
                    RPNequation* formula = entries[i][k].formula.get();
                    ASSERT_NE(formula, nullptr);
                    // Entry formulas are compiled but not yet prepared, so each needs the
                    // preparation and the choice of evaluator before its value can be read.
                    ASSERT_TRUE(formula->PrepareEvaluation(true));
                    formula->SelectEvaluator(true);
                    value = formula->Evaluate(t);
                }
                // The tolerance is relative for large values and absolute below 1. The numeric
                // derivative in Y1 is usable here since no Y1 from observation 1 on equals 1,
                // where the @RECODE jumps.
                EXPECT_NEAR(value, numeric[i][k], 1e-7 * std::max(1.0, std::fabs(numeric[i][k])))
                    << t << " " << i << " " << k;
            }
    }
    // Without compiling the entries keep their texts only.
    JacobianEntryRows texts;
    ASSERT_TRUE(list.ModelJacobian(columns, order, false, texts));
    EXPECT_TRUE(texts[1][0].Analytic());
    // An entry can thus be analytic and still have no formula. Code that asked for no compilation
    // must not take Analytic() as leave to use the pointer.
    EXPECT_EQ(texts[1][0].formula, nullptr);
    // A variable that is no series of the page has no numeric derivative.
    std::vector<std::vector<double>> values;
    EXPECT_FALSE(list.NumericJacobianCells({{{"NOSUCH", 0}}}, {0}, {}, 2, values));
    EXPECT_EQ(ErrorCode(), kErrorCannotComputeDerivative);
    // rfind with position 0 tests the beginning of the detail, so the text after the name is left
    // open.
    EXPECT_EQ(std::string(CurrentError().detail.c_str()).rfind("of variable NOSUCH in equation", 0), 0u)
        << CurrentError().detail.c_str();
}

// Equations that read @COEF values (as models linked to estimated equations
// do): the derivative formulas and the numeric cells read the equation's
// own values, and its model node.
TEST_F(RPNModelTest, DerivativesOfAnEquationReadItsScalarValuesAndNode) {
    RPNModel model;
    model.SetText("Y1 = @COEF(1)*X*Y2 + Y2^2\r\nY2 = @COEF(2) + X*Y1\r\n");
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    RPNEquationList& list = model.Equations();
    // Positions count from 0, so this is @COEF(1) of the first equation and the next line @COEF(2)
    // of the second. Each equation holds its own values; there is no shared vector as there is
    // with C.
    list.At(0)->StoreCoefficient(0, 1.5);
    list.At(1)->StoreCoefficient(1, 0.7);
    class Node : public EquationModelNode {
    public:
        bool IsTraced() const override { return true; }
        bool IsLeftOutOfSystemJacobian() const override { return false; }
        bool IsFixedAt(int) const override { return false; }
    } node;
    // Set before the Jacobian is built, like the stored values, since the formulas made there take
    // over the node.
    list.At(0)->modelNode = &node;
    const std::vector<std::vector<JacobianColumn>> columns = {{{"Y1", 0}, {"Y2", 0}}, {{"Y1", 0}}};
    JacobianEntryRows entries;
    ASSERT_TRUE(list.ModelJacobian(columns, {0, 1}, true, entries));
    ASSERT_TRUE(entries[0][1].Analytic() && entries[1][0].Analytic());
    // The derivative formula answers through the node of the equation it was made from, although
    // nothing was attached to the formula itself.
    EXPECT_TRUE(entries[0][1].formula->IsVariableTraced());
    const double x[] = {0.5, 0.8, 1.1, 0.9, 1.4, 0.7}, y2[] = {1.1, 0.9, 1.6, 1.25, 1.05, 0.8};
    // Observation 0 is included because these equations read no lags. There the first expected
    // value is -(1.5 * 0.5 + 2 * 1.1) = -2.95 and the second is -0.5.
    for (int t = 0; t < 6; ++t) {
        // The implicit forms Y1 - (c1 X Y2 + Y2^2) and Y2 - (c2 + X Y1).
        const double expected[2] = {-(1.5 * x[t] + 2 * y2[t]), -x[t]};
        std::vector<std::vector<double>> numeric;
        ASSERT_TRUE(list.NumericJacobianCells(columns, {0, 1}, {}, t, numeric));
        RPNequation* formulas[2] = {entries[0][1].formula.get(), entries[1][0].formula.get()};
        const double numericValues[2] = {numeric[0][1], numeric[1][0]};
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(formulas[k]->PrepareEvaluation(true));
            formulas[k]->SelectEvaluator(true);
            EXPECT_NEAR(formulas[k]->Evaluate(t), expected[k], 1e-12) << t << " " << k;
            // The numeric cell is held to a wider tolerance than the formula. Both would fail if
            // the implicit form did not see the 1.5 stored with its equation.
            EXPECT_NEAR(numericValues[k], expected[k], 1e-7) << t << " " << k;
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

// A specification saved in a workfile file comes back as its text alone:
// the list is rebuilt from the text when it is needed.
class RPNModelRecordTest : public ::testing::Test {
protected:
    // This fixture has no FormulaTestPage: it starts the data, workfile and expression layers and
    // the record hooks, so that pages, series and models are real objects that can be written to a
    // file.
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterRecordHooks();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        // The workbooks have just been deleted, so the current page must not go on pointing into
        // one of them.
        SetCurrentWorkfile(nullptr);
        ClearError();
    }

    ScopedHome home_;
    // The three hooks are read when the fixture is built, which is before SetUp runs the start
    // functions.
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(RPNModelRecordTest, AStoredSpecificationComesBackAsItsTextWithAnEmptyList) {
    workfile* page = CreatePage(nullptr, kFrequencyUndated, "1", "6", 1, nullptr, nullptr);
    ASSERT_NE(page, nullptr) << ErrorCode();
    // The series join the current page as they are created, so no pointer is kept; the parse below
    // finds them by name.
    new series("Y1", 1, 1, kSeriesStored);
    new series("Y2", 1, 1, kSeriesStored);
    new series("X", 1, 1, kSeriesStored);
    auto* model = new RPNModel();
    model->SetText(kSystem);
    model->Rename("SPEC", 1, 1);
    model->ParseAndCheck(kSystemEquationFlags, nullptr);
    // The list is shown to be filled before saving, so the zero after reading means that it was
    // not stored, not that it had been empty all along.
    ASSERT_EQ(model->Equations().Count(), 2) << ErrorCode() << " " << CurrentError().detail.c_str();
    const std::string path = home_.Root() + "/spec.wf1";
    ASSERT_TRUE(SaveWorkfile(GetCurrentWorkbook(), path, nullptr, false)) << ErrorCode();
    // The first workbook goes before the file is opened, so the object found afterwards must have
    // come from the file.
    delete GetCurrentWorkbook();
    SetCurrentWorkfile(nullptr);
    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
    // The cast also checks the type: an object of another class under the same name would give
    // null.
    auto* read = dynamic_cast<RPNModel*>(ActivePageOf(opened)->FindObject("SPEC", 0, false));
    ASSERT_NE(read, nullptr);
    // The text must match to the character, line ends and letter case included, since it is all
    // that is left to rebuild the equations from.
    EXPECT_STREQ(read->Text(), kSystem);
    EXPECT_EQ(read->Equations().Count(), 0);
    read->ParseAndCheck(kSystemEquationFlags, nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    // An ordinary parse is enough to restore the list, so code that reads a stored model has to
    // parse before it uses Equations().
    EXPECT_EQ(read->Equations().Count(), 2);
}

}  // namespace
