// Element-wise distribution functions through a stand-in evaluator: the
// argument layouts of both modes, storage order, shape errors, and the
// beta derivative, which matrix code computes itself.
#include "matrix/functions/element_functions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/functions/distribution_functions.h"

namespace {

// A fake evaluator whose results show the code and the arguments it got:
// code * 1000 + arguments weighted 100, 10, 1, 0.1; draws count up.
double drawCount = 0.0;
// There is no argument to echo, so the result carries a running number instead: after a reset, the
// first draw with code 1 is 1001 and the second 1002.
double Eval0(int code) { return code * 1000 + (drawCount += 1.0); }
double Eval1(int code, double a) { return code * 1000 + 100 * a; }
double Eval2(int code, double a, double b) { return code * 1000 + 100 * a + 10 * b; }
double Eval3(int code, double a, double b, double c) { return code * 1000 + 100 * a + 10 * b + c; }
double Eval4(int code, double a, double b, double c, double d) {
    return code * 1000 + 100 * a + 10 * b + c + 0.1 * d;
}

class ElementFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        drawCount = 0.0;
        DistributionFunctionTable table;
        table.Eval0 = Eval0;
        table.Eval1 = Eval1;
        table.Eval2 = Eval2;
        table.Eval3 = Eval3;
        table.Eval4 = Eval4;
        functions_.emplace(table);
    }
    void TearDown() override {
        functions_.reset();
        ClearError();
    }
    std::optional<DistributionFunctionStandIn> functions_;
};

// Mode 1 passes the target's old element as the first argument and shifts the others back by one;
// mode 0 leaves it out. For MN1 the arguments are 5, 1, 3, 9 in mode 1, giving 1513.9, and 1, 3, 9
// in mode 0, giving 1139.
TEST_F(ElementFunctionsTest, BothModesOfEveryLayout) {
    std::vector<double> mValues = {1, 2}, nValues = {3, 4};
    MatrixElements m = MatrixElements::Full(mValues.data(), 2, 1, 42);
    MatrixElements n = MatrixElements::Full(nValues.data(), 2, 1, 42);
    struct Case {
        const char* layout;
        int mode;
        double expected0;  // element 0 starts at 5
    } cases[] = {
        {"0", 1, 1000 + 500},              {"0", 0, 1000 + 1},
        {"1", 1, 1000 + 500 + 70},         {"1", 0, 1000 + 700},
        {"2", 1, 1000 + 500 + 70 + 8},     {"2", 0, 1000 + 700 + 80},
        {"M", 1, 1000 + 500 + 10},         {"M", 0, 1000 + 100},
        {"M1", 1, 1000 + 500 + 10 + 8},    {"M1", 0, 1000 + 100 + 80},
        {"M2", 1, 1000 + 500 + 10 + 8 + 0.9}, {"M2", 0, 1000 + 100 + 80 + 9},
        {"MN", 1, 1000 + 500 + 10 + 3},    {"MN", 0, 1000 + 100 + 30},
        {"MN1", 1, 1000 + 500 + 10 + 3 + 0.9}, {"MN1", 0, 1000 + 100 + 30 + 9},
    };
    for (const Case& c : cases) {
        // The target is overwritten in place, so each case needs a fresh 5 and 6; otherwise mode 1
        // would read the result of the case before.
        std::vector<double> values = {5, 6};
        MatrixElements target = MatrixElements::Full(values.data(), 2, 1, 42);
        std::string layout = c.layout;
        // Only layout 0 in mode 0 draws, and its expected 1001 holds only if the count starts
        // again at zero.
        drawCount = 0.0;
        if (layout == "0") ElementFunctions::ApplyFunction0(target, c.mode, 1);
        if (layout == "1") ElementFunctions::ApplyFunction1(target, c.mode, 7, 1);
        if (layout == "2") ElementFunctions::ApplyFunction2(target, c.mode, 7, 8, 1);
        if (layout == "M") ElementFunctions::ApplyFunctionM(target, c.mode, m, 1);
        if (layout == "M1") ElementFunctions::ApplyFunctionM1(target, c.mode, m, 8, 1);
        if (layout == "M2") ElementFunctions::ApplyFunctionM2(target, c.mode, m, 8, 9, 1);
        if (layout == "MN") ElementFunctions::ApplyFunctionMN(target, c.mode, m, n, 1);
        if (layout == "MN1") ElementFunctions::ApplyFunctionMN1(target, c.mode, m, n, 9, 1);
        // The tolerance is needed because the weight 0.1 has no exact binary form; 0.1 * 9 need
        // not equal 0.9 to the last bit.
        EXPECT_NEAR(values[0], c.expected0, 1e-9) << layout << " mode " << c.mode;
    }
}

TEST_F(ElementFunctionsTest, DrawsFillInStorageOrder) {
    std::vector<double> values(6, 0.0);
    // The k-th stored element must get draw k + 1. As storage runs down the columns, the third
    // draw, 2003, belongs to row 0 of column 1, so a loop along the rows would fail here.
    ElementFunctions::ApplyFunction0(MatrixElements::Full(values.data(), 2, 3), 0, 2);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(values[k], 2000 + k + 1);
}

TEST_F(ElementFunctionsTest, MismatchedShapesChangeNothing) {
    std::vector<double> values = {1, 2, 3, 4}, wide(6, 1.0);
    MatrixElements target = MatrixElements::Full(values.data(), 2, 2);
    // The shapes have to be compared before the first write: the rows agree and only the columns
    // differ, so a late check would leave part of the target changed.
    ElementFunctions::ApplyFunctionM(target, 1, MatrixElements::Full(wide.data(), 2, 3), 1);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(ElementFunctionsTest, BetaDerivativeTakesTheIntegerPartAndOnlyItsCode) {
    // The derivatives in x of I_x(2, 3): the density f(x) = 12 x (1 - x)^2
    // (type 1) and f'(x) = 12 (1 - x)(1 - 3x) (type 4); at x = 0.5 they are
    // 1.5 and -3 (R: dbeta(0.5, 2, 3)).
    std::vector<double> values = {0.5};
    MatrixElements target = MatrixElements::Full(values.data(), 1, 1);
    // The type 1.7 is cut to 1, not rounded to 2, and 4.9 below is cut to 4. The result replaces x
    // in the target, which is why 0.5 is stored again before the second call.
    ElementFunctions::ApplyBetaIncDer(target, 2, 3, 1.7, kBetaIncDerCode);
    EXPECT_NEAR(values[0], 1.5, 1e-14);
    values[0] = 0.5;
    ElementFunctions::ApplyBetaIncDer(target, 2, 3, 4.9, kBetaIncDerCode);
    EXPECT_NEAR(values[0], -3.0, 1e-13);

    values[0] = 7.3;
    // The type is one that worked above, so only the code can be the reason for the refusal. The
    // error detail names that code, and 7.3 must stay as it was.
    ElementFunctions::ApplyBetaIncDer(target, 2, 3, 1.7, 700);
    EXPECT_EQ(ErrorCode(), kErrorBadDistribution);
    EXPECT_STREQ(CurrentError().detail.c_str(), "distribution 700");
    EXPECT_EQ(values[0], 7.3);
    ClearError();

    // The four-matrix form goes through the evaluator by code.
    std::vector<double> m = {1}, n = {2}, o = {3};
    // The target still holds the 7.3 that the refused call left alone. It goes in as the first
    // argument, followed by 1, 2 and 3, so the weights give 730 + 10 + 2 + 0.3 on top of the
    // code's 711000.
    ElementFunctions::ApplyBetaIncDerMMM(target, MatrixElements::Full(m.data(), 1, 1),
                                         MatrixElements::Full(n.data(), 1, 1), MatrixElements::Full(o.data(), 1, 1),
                                         kBetaIncDerCode);
    EXPECT_NEAR(values[0], 711000 + 730 + 10 + 2 + 0.3, 1e-9);
}

// A stand-in's missing entry gives NA; when a nested stand-in ends, the one
// around it evaluates again.
TEST_F(ElementFunctionsTest, AMissingEntryIsNAAndTheOuterTableComesBack) {
    std::vector<double> values = {1, 2};
    {
        DistributionFunctionStandIn empty{DistributionFunctionTable()};
        ElementFunctions::ApplyFunction1(MatrixElements::Full(values.data(), 2, 1), 1, 3, 1);
        EXPECT_TRUE(IsMissing(values[0]) && IsMissing(values[1]));
    }
    // Both elements are NA after the first call, and mode 1 reads them as arguments, so they must
    // be refilled.
    values = {1, 2};
    ElementFunctions::ApplyFunction1(MatrixElements::Full(values.data(), 2, 1), 1, 3, 1);
    EXPECT_EQ(values[0], 1000 + 100 + 30);
    EXPECT_EQ(values[1], 1000 + 200 + 30);
}

}  // namespace
