// The services a compiled formula gives multi-equation objects and the
// solvers: its scalar table grown on demand and shared, its owner, its
// result object and where its result goes, whether its value is a date,
// whether it may be forecast, the instruction walk, evaluation with one
// value moved and the numeric derivative by a coefficient's name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/rpn_equation.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/expr_startup.h"
#include "tests/expr/formula_page.h"

namespace {

class RPNequationServicesTest : public ::testing::Test {
protected:
    RPNequationServicesTest() : page_(kFrequencyAnnual, "2001", 5) {
        // As the program runs: automatic series (of a whole left side) can
        // be made.
        StartExpr();
        x_ = page_.AddSeries("X", {1.5, 2.0, -0.5, 4.0, 3.0});
        page_.AddSeries("Y", {0.5, 1.0, 1.5, 2.0, 2.5});
        page_.AddSeries("I", {0, 1, 1, 2, 1});
    }
    ~RPNequationServicesTest() override { ClearError(); }

    FormulaTestPage page_;
    TestSeries* x_;
};

TEST_F(RPNequationServicesTest, StoreCoefficientGrowsTheScalarTableAndKeepsValuesOverNA) {
    RPNequation eq;
    eq.StoreCoefficient(2, 4.5);
    EXPECT_EQ(eq.scalarValues.size(), 8u);  // max(8, 2)
    EXPECT_EQ(eq.coefficientCount, 3);
    EXPECT_TRUE(IsNA(eq.scalarValues[0]));
    EXPECT_EQ(eq.scalarValues[2], 4.5);
    // NA raises the count but leaves the element as it was.
    eq.StoreCoefficient(2, NA);
    EXPECT_EQ(eq.scalarValues[2], 4.5);
    // Past the end: index + min(index, 64) elements.
    eq.StoreCoefficient(10, 1.0);
    EXPECT_EQ(eq.scalarValues.size(), 20u);
    eq.StoreCoefficient(100, -2.0);
    EXPECT_EQ(eq.scalarValues.size(), 164u);
    EXPECT_EQ(eq.coefficientCount, 101);
    EXPECT_EQ(eq.scalarValues[100], -2.0);
    EXPECT_TRUE(IsNA(eq.scalarValues[99]));
    // A lower index leaves the count where it is.
    eq.StoreCoefficient(4, 7.0);
    EXPECT_EQ(eq.coefficientCount, 101);
}

TEST_F(RPNequationServicesTest, StoredCoefficientsAreReadByTheFormula) {
    RPNequation eq;
    eq.Compile("@COEF(1) + @COEF(2)*X", 0);
    ASSERT_EQ(ErrorCode(), 0);
    eq.StoreCoefficient(0, 0.25);
    eq.StoreCoefficient(1, 2.0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    EXPECT_EQ(eq.Evaluate(3), 0.25 + 2.0 * 4.0);
}

TEST_F(RPNequationServicesTest, QuestionsAboutTheCode) {
    const struct {
        const char* text;
        int flags;
        bool dateValued, coefficientOnly;
        int maxLead;
        const char* resultName;  // null: no result object
    } rows[] = {
        {"@DATE", 0, true, false, 0, nullptr},
        {"@DATEADD(@DATE, 1, \"Y\")", 0, true, false, 0, nullptr},
        {"@DATE + 1", 0, false, false, 0, nullptr},
        {"@YEAR", 0, false, false, 0, nullptr},
        {"C(2)", 0, false, true, 0, nullptr},
        {"C(2) + 0", 0, false, false, 0, nullptr},
        {"Y = X(2) + Y(1) + Y(3) - Y(-1)", kCompileAssignment, false, false, 3, "Y"},
        {"Y = X(2)", kCompileAssignment, false, false, 0, "Y"},
        {"C(3) = X(1)", kCompileAssignment, false, false, 1, "C"},
    };
    for (const auto& row : rows) {
        RPNequation eq;
        eq.Compile(row.text, row.flags);
        ASSERT_EQ(ErrorCode(), 0) << row.text << " " << CurrentError().detail.c_str();
        EXPECT_EQ(eq.IsDateValued(), row.dateValued) << row.text;
        EXPECT_EQ(eq.IsCoefficientOnly(), row.coefficientOnly) << row.text;
        EXPECT_EQ(eq.GetMaxLead(), row.maxLead) << row.text;
        nobject* result = eq.GetResultObject();
        if (!row.resultName) EXPECT_EQ(result, nullptr) << row.text;
        else EXPECT_EQ(result, FindPageObject(row.resultName, row.resultName[0] == 'C' ? 43 : 44)) << row.text;
    }
}

TEST_F(RPNequationServicesTest, InstructionWalkStepsOverOperandsAndStopsAtTheEnd) {
    RPNequation eq;
    eq.Compile("X(-1) + 2.5", 0, 0);
    ASSERT_EQ(ErrorCode(), 0);
    // The series load takes one operand word, the inline constant two.
    int pc = kCodeHeaderWords;
    std::string walked;
    while (pc >= 0) {
        walked += std::to_string(eq.code[static_cast<size_t>(pc)]) + " ";
        pc = eq.NextInstruction(pc);
    }
    EXPECT_EQ(walked, std::to_string(OP_PUSH_SERIES) + " " + std::to_string(OP_PUSH_CONST) + " " +
                          std::to_string(OP_ADD) + " " + std::to_string(OP_END) + " ");
    EXPECT_EQ(eq.NextInstruction(-1), -1);
    EXPECT_EQ(eq.NextInstruction(static_cast<int>(eq.code.size())), -1);
    SetError(kErrorSyntax);
    EXPECT_EQ(eq.NextInstruction(kCodeHeaderWords), -1);
}

TEST_F(RPNequationServicesTest, ForecastabilityByWhatTheCodeReads) {
    const struct {
        const char* text;
        int error;
    } rows[] = {
        {"X(-1) * 2", 0},
        {"X(-I)", kErrorObservationLagInForecast},
        {"@MAV(X, 2)", kErrorMovingFunctionInForecast},
        {"@MOVAV(X, 2)", 0},
    };
    ObservationFormulaScope allowed(1);
    for (const auto& row : rows) {
        RPNequation eq;
        eq.Compile(row.text, 0);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        EXPECT_EQ(eq.CheckForecastable(), row.error) << row.text;
        EXPECT_EQ(ErrorCode(), row.error) << row.text;
        ClearError();
    }
    // An error already pending is returned, "Unable to normalize" as 0.
    RPNequation eq;
    eq.Compile("X", 0);
    SetError(kErrorUnableToNormalize);
    EXPECT_EQ(eq.CheckForecastable(), 0);
    ClearError();
    SetError(kErrorSyntax);
    EXPECT_EQ(eq.CheckForecastable(), kErrorSyntax);
}

TEST_F(RPNequationServicesTest, EvaluateWithShiftMovesOneValueAndRestoresIt) {
    RPNequation eq;
    eq.Compile("X^2 + X(-1)", 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    EXPECT_DOUBLE_EQ(eq.EvaluateWithShift(0.5, x_->Data(), 1, true), 2.5 * 2.5 + 1.5);
    EXPECT_DOUBLE_EQ(eq.EvaluateWithShift(0.5, x_->Data(), 1, false), 1.5 * 1.5 + 1.5);
    EXPECT_EQ(x_->Data()[1], 2.0);
    EXPECT_DOUBLE_EQ(eq.Evaluate(1), 4.0 + 1.5);
}

TEST_F(RPNequationServicesTest, ASharedCoefficientVectorIsReadAndWrittenByEveryHolder) {
    RPNequation first, second;
    first.Compile("@COEF(1)*X + @COEF(2)", 0);
    second.Compile("@COEF(2) - @COEF(1)", 0);
    ASSERT_EQ(ErrorCode(), 0);
    first.StoreCoefficient(0, 2.0);
    first.StoreCoefficient(1, 3.0);
    ScalarTable previous;
    previous.Share(second.scalarValues);
    ASSERT_EQ(previous.UseCount(), 2);

    second.SetCoefficientVector(2, first.scalarValues);
    EXPECT_EQ(second.coefficientCount, 2);
    EXPECT_TRUE(second.scalarValues.SharesWith(first.scalarValues));
    EXPECT_EQ(previous.UseCount(), 1);  // the second equation let its own go
    ASSERT_TRUE(second.PrepareEvaluation(true));
    EXPECT_EQ(second.Evaluate(0), 1.0);
    // A value stored through one equation is read by the other.
    second.StoreCoefficient(1, 10.0);
    ASSERT_TRUE(first.PrepareEvaluation(true));
    EXPECT_EQ(first.Evaluate(1), 2.0 * 2.0 + 10.0);
    // Compiling the first again leaves the values with the second.
    first.Compile("X", 0);
    EXPECT_TRUE(first.scalarValues.empty() || !first.scalarValues.SharesWith(second.scalarValues));
    ASSERT_TRUE(second.PrepareEvaluation(true));
    EXPECT_EQ(second.Evaluate(0), 8.0);
    // A table shared while still empty is one table once values arrive.
    RPNequation holder, reader;
    holder.Compile("X", 0);
    reader.Compile("@COEF(1) + X", 0);
    reader.SetCoefficientVector(1, holder.scalarValues);
    holder.StoreCoefficient(0, 5.0);
    ASSERT_TRUE(reader.PrepareEvaluation(true));
    EXPECT_EQ(reader.Evaluate(0), 6.5);
}

TEST_F(RPNequationServicesTest, TheImplicitFormSharesTheScalarTable) {
    RPNequation eq;
    eq.Compile("Y = @COEF(1)*X", kCompileAssignment | kCompileChainImplicit);
    ASSERT_EQ(ErrorCode(), 0);
    RPNequation* implicit = eq.ChainedImplicit();
    ASSERT_NE(implicit, &eq);
    eq.StoreCoefficient(0, 0.5);
    ASSERT_TRUE(implicit->PrepareEvaluation(true));
    EXPECT_EQ(implicit->Evaluate(0), 0.5 - 0.5 * 1.5);  // Y - (C X)
}

TEST_F(RPNequationServicesTest, TheOwnerIsTheTargetOrTheFirstObjectRead) {
    const struct {
        const char* text;
        int flags;
        const char* owner;  // null: none
    } rows[] = {
        {"Y = X + 1", kCompileAssignment, "Y"},
        {"X(-1) * Y", 0, "X"},
        // The whole left side is an automatic series, the target; the
        // owner is still its first variable.
        {"Y + X = 3", kCompileAssignment | kCompileImplicitForms, "Y"},
        // A coefficient on the left: an implicit form against the zero
        // series.
        {"Y + C(1) = X", kCompileAssignment | kCompileImplicitForms, "Y"},
        {"LOG(Y) = X", kCompileAssignment | kCompileNormalise, "Y"},
        {"2 + C(1)", 0, nullptr},
    };
    for (const auto& row : rows) {
        RPNequation eq;
        eq.Compile(row.text, row.flags);
        ASSERT_EQ(ErrorCode(), 0) << row.text << " " << CurrentError().detail.c_str();
        EXPECT_EQ(eq.Owner(), row.owner ? FindPageObject(row.owner, 44) : nullptr) << row.text;
    }
    RPNequation eq;
    eq.Compile("X + Y", 0);
    nobject* y = FindPageObject("Y", 44);
    eq.SetOwner(y, false);
    EXPECT_EQ(eq.Owner(), x_);
    eq.SetOwner(y, true);
    EXPECT_EQ(eq.Owner(), y);
    // A formula compiled again finds its own.
    eq.Compile("Y * 2", 0);
    EXPECT_EQ(eq.Owner(), y);
    eq.Compile("3", 0);
    EXPECT_EQ(eq.Owner(), nullptr);
}

TEST_F(RPNequationServicesTest, TheResultGoesIntoTheTargetInsideThePageElseIntoTheSingleValue) {
    auto* y = static_cast<TestSeries*>(FindPageObject("Y", 44));
    RPNequation assigned;
    assigned.Compile("Y(1) = X * 2", kCompileAssignment);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_TRUE(assigned.PrepareEvaluation(true));
    // At t the value goes to the target's element t + 1; the last
    // observation has none inside the page.
    EXPECT_EQ(assigned.GetResultPointer(2), y->Data() + 3);
    EXPECT_EQ(assigned.GetResultPointer(0), y->Data() + 1);
    double* outside = assigned.GetResultPointer(4);
    EXPECT_NE(outside, nullptr);
    EXPECT_TRUE(outside < y->Data() || outside >= y->Data() + 5);
    *outside = 7.0;
    EXPECT_EQ(assigned.ResultValue(), 7.0);

    RPNequation plain;
    plain.Compile("X + 1", 0);
    ASSERT_TRUE(plain.PrepareEvaluation(true));
    double* single = plain.GetResultPointer(1);
    EXPECT_EQ(single, plain.GetResultPointer(3));
    *single = plain.Evaluate(1);
    EXPECT_EQ(plain.ResultValue(), 3.0);
}

TEST_F(RPNequationServicesTest, NumericDerivativeByCoefficientName) {
    auto* c = static_cast<coefficient*>(FindPageObject("C", 43));
    ASSERT_NE(c, nullptr);
    *c->ElementAt(0, 0) = 0.4;
    *c->ElementAt(0, 1) = 1.7;
    RPNequation eq;
    eq.Compile("C(1)*X^2 + EXP(C(2)*X)/C(1)", 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    constexpr double r = 6.055454452393343e-06, m = 1.4901161193847656e-08;
    // R: c1 <- 0.4; c2 <- 1.7; x <- 2; f <- quote(c1*x^2 + exp(c2*x)/c1)
    //    print(eval(D(f, "c1")), digits = 17); print(eval(D(f, "c2")), digits = 17)
    const struct {
        const char* name;
        bool centralOnly;
        double expected;
    } rows[] = {
        {"C(1)", false, -183.27562529623128},
        {"c(2)", false, 149.82050023698505},
        {"C( 2 )", true, 149.82050023698505},
    };
    for (const auto& row : rows) {
        const double d = eq.NumericDerivativeByName(row.name, 1, r, m, row.centralOnly);
        ASSERT_EQ(ErrorCode(), 0) << row.name;
        EXPECT_NEAR(d, row.expected, 1e-7 * std::fabs(row.expected)) << row.name;
    }
    EXPECT_EQ(*c->ElementAt(0, 1), 1.7);  // restored
    for (const char* missing : {"C(3)", "X(1)", "C"}) {
        EXPECT_TRUE(IsNA(eq.NumericDerivativeByName(missing, 1, r, m, false))) << missing;
        EXPECT_EQ(ErrorCode(), kErrorCannotComputeDerivative) << missing;
        ClearError();
    }
}

}  // namespace
