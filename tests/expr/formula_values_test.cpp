// Formula values over a small page against an independent evaluation of the
// same formulas with numpy (the NA rules are written out in the script).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "tests/expr/formula_page.h"

namespace {

// Checks formula values at eight observations against precomputed ones, by two roads that share
// one table. The first compiles each formula as it stands and evaluates it observation by
// observation; the second assigns it to the series R and reads what was stored. A row added to the
// table is therefore checked three times: unfused, fused and assigned. The fixture's X, Y and Z
// are the data the expected values were worked out from. Errors are state outside the equation, so
// both tests clear them between evaluations or rows.
struct FormulaCase {
    const char* text;
    // One value for each observation, NA where the result must be missing. The tests index it from
    // 0 to 7 without looking at its size, so a row needs exactly eight entries.
    std::vector<double> expected;
};

// Data: X = {1.5, -2, 0, 4, NA, 0.25, 3, 10}, Y = {2, 2, -1, NA, 5, 0.5, 3, -4},
// Z = {0.5, 1, 2, 0, -3, 4, NA, 1}. Expected values from
//   /usr/bin/python3 tests/expr/formula_values_reference.py
// (the script holds the NA rules and one numpy expression per formula).
const FormulaCase kCases[] = {
    {"X+Y*Z", {2.5, 0.0, -2.0, NA, NA, 2.25, NA, 6.0}},
    {"X-Y-Z", {-1.0, -5.0, -1.0, NA, NA, -4.25, NA, 13.0}},
    {"-X^2", {-2.25, -4.0, -0.0, -16.0, NA, -0.0625, -9.0, -100.0}},
    {"2^3^2+X*0", {64.0, 64.0, 64.0, 64.0, NA, 64.0, 64.0, 64.0}},
    {"(X+1)*(Y-1)/Z", {5.0, -1.0, -1.0, NA, NA, -0.15625, NA, -55.0}},
    {"LOG(X)", {0.4054651081081644, NA, NA, 1.3862943611198906, NA, -1.3862943611198906, 1.0986122886681096, 2.3025850929940455}},
    {"EXP(X/10)", {1.161834242728283, 0.8187307530779818, 1.0, 1.4918246976412703, NA, 1.0253151205244289, 1.3498588075760032, 2.718281828459045}},
    {"ABS(Y)-SQR(ABS(X))", {0.7752551286084111, 0.5857864376269049, 1.0, NA, NA, 0.0, 1.2679491924311228, 0.8377223398316205}},
    {"X>Y", {0.0, 0.0, 1.0, NA, NA, 0.0, 0.0, 1.0}},
    {"X>=Z", {1.0, 0.0, 0.0, 1.0, NA, 0.0, NA, 1.0}},
    {"X<>Y", {1.0, 1.0, 1.0, NA, NA, 1.0, 0.0, 1.0}},
    {"X = NA", {0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}},
    {"NA=X", {0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}},
    {"X<>NA", {1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0}},
    {"X>1 AND Y>1", {1.0, 0.0, 0.0, NA, NA, 0.0, 1.0, 0.0}},
    {"X>1 OR Y>1", {1.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0, 1.0}},
    {"NOT X>1", {0.0, 0.0, 0.0, 0.0, NA, 0.0, 0.0, 0.0}},
    {"NOT (X>1)", {0.0, 1.0, 1.0, 0.0, NA, 1.0, 0.0, 0.0}},
    {"X(-1)+X(1)", {NA, 1.5, 2.0, NA, 4.25, NA, 10.25, NA}},
    {"LOG(X(-1)/Y(-1))", {NA, -0.2876820724517809, NA, NA, NA, NA, -0.6931471805599453, 0.0}},
    {"LOG(X(-1))-LOG(Y(-1))", {NA, -0.2876820724517809, NA, NA, NA, NA, -0.6931471805599453, 0.0}},
    {"@RECODE(X>0, LOG(X), 0)", {0.4054651081081644, 0.0, 0.0, 1.3862943611198906, NA, -1.3862943611198906, 1.0986122886681096, 2.3025850929940455}},
    {"@NAN(X, -1)", {1.5, -2.0, 0.0, 4.0, -1.0, 0.25, 3.0, 10.0}},
    {"@ISNA(X+Y)", {0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0}},
    {"@ROUND(X*Y)", {3.0, -4.0, 0.0, NA, NA, 0.0, 9.0, -40.0}},
    {"@INV(Z)", {2.0, 1.0, 0.5, NA, -0.3333333333333333, 0.25, NA, 1.0}},
    {"@ATAN(X)+@FLOOR(Y)", {2.982793723247329, 0.8928512822059096, -1.0, NA, NA, 0.24497866312686414, 4.249045772398254, -2.5288723256962653}},
    {"@MOD(X*4, 3)", {0.0, -2.0, 0.0, 1.0, NA, 1.0, 0.0, 1.0}},
    {"@LOGX(X, 2)", {0.5849625007211562, NA, NA, 2.0, NA, -2.0, 1.584962500721156, 3.321928094887362}},
    {"-X(-1)^2+Y", {NA, -0.25, -5.0, NA, -11.0, NA, 2.9375, -13.0}},
    {"3*X-2*Y/Z+1", {-2.5, -9.0, 2.0, NA, NA, 1.5, NA, 39.0}},
    {"X/Y/Z", {1.5, -1.0, -0.0, NA, NA, 0.125, NA, -2.5}},
    {"@CNORM(X)", {0.9331927987311419, 0.022750131948179195, 0.5, 0.9999683287581669, NA, 0.5987063256829237, 0.9986501019683699, 1.0}},
    {"X*(Y+Z*(X+Y*(Z+1)))", {6.375, -8.0, -0.0, NA, NA, 2.875, NA, -20.0}},
    {"@RECODE(X>Y, X, Y)*2", {4.0, 4.0, 0.0, NA, NA, 1.0, 6.0, 20.0}},
    {"1E308*10*(X-X+1)", {NA, NA, NA, NA, NA, NA, NA, NA}},
    {"X^0.5", {1.224744871391589, NA, 0.0, 2.0, NA, 0.5, 1.7320508075688772, 3.162277660168379}},
    {"(X>0)+(Y<0)*2", {1.0, 0.0, 2.0, NA, NA, 1.0, 1.0, 3.0}},
    {"X(-2)*X(2)-Z(-1)", {NA, NA, NA, -2.5, 0.0, 43.0, NA, NA}},
    {"@LAG(X*Y, 1)", {NA, 3.0, -4.0, -0.0, NA, NA, 0.125, 9.0}},
    {"D(X+Y)", {NA, -3.5, -1.0, NA, NA, NA, 5.25, 0.0}},
    {"DLOG(ABS(X)+1)", {NA, 0.18232155679395456, -1.0986122886681096, 1.6094379124341003, NA, NA, 1.1631508098056809, 1.01160091167848}},
    {"@LEN(\"AB\"+\"C\")+X*0", {3.0, 3.0, 3.0, 3.0, NA, 3.0, 3.0, 3.0}},
    {"(\"AB\"<\"B\")+X*0", {1.0, 1.0, 1.0, 1.0, NA, 1.0, 1.0, 1.0}},
    {"(\"\"=\"\")+(\"A\"=\"\")*2+X*0", {1.0, 1.0, 1.0, 1.0, NA, 1.0, 1.0, 1.0}},
    {"(\"abc\"=\"ABC\")+(@UPPER(\"abc\")=\"ABC\")*2+X*0", {2.0, 2.0, 2.0, 2.0, NA, 2.0, 2.0, 2.0}},
};

class FormulaValues : public ::testing::Test {
protected:
    // The error is cleared first because the tests assert on ErrorCode() and one left by an
    // earlier test would fail them. The values repeat the data the table was computed from:
    // changing one means computing the expected columns again.
    void SetUp() override {
        ClearError();
        page.AddSeries("X", {1.5, -2, 0, 4, NA, 0.25, 3, 10});
        page.AddSeries("Y", {2, 2, -1, NA, 5, 0.5, 3, -4});
        page.AddSeries("Z", {0.5, 1, 2, 0, -3, 4, NA, 1});
        r = page.AddSeries("R", {});
    }
    void TearDown() override { ClearError(); }
    // Eight observations, the bound written out in both tests' loops and the length of each
    // expected row.
    FormulaTestPage page{8};
    // The target of the assignment test. It is added without values, and the test reads the
    // results straight from its data.
    TestSeries* r = nullptr;
};

// Each formula is compiled both fused and unfused and evaluated in checked
// mode at every observation; an error an observation leaves behind is
// cleared before the next, as the evaluation over a sample does.
TEST_F(FormulaValues, TableAgainstNumpy) {
    for (const FormulaCase& c : kCases) {
        for (int optimise = 0; optimise <= 1; ++optimise) {
            SCOPED_TRACE(testing::Message() << c.text << (optimise ? " fused" : " unfused"));
            RPNequation eq;
            eq.Compile(c.text, 0, optimise);
            ASSERT_EQ(ErrorCode(), 0) << CurrentError().detail.c_str();
            // Binding comes before the choice of evaluator. The checked one is needed since lags
            // reach outside the page: X(-2)*X(2)-Z(-1) has no value at observations 0, 1, 6 and 7,
            // while observation 3 gives -2 * 0.25 - 2 = -2.5.
            ASSERT_TRUE(eq.PrepareEvaluation(true));
            eq.SelectEvaluator(true);
            for (int obs = 0; obs < 8; ++obs) {
                double value = eq.Evaluate(obs);
                ClearError();
                double want = c.expected[obs];
                if (IsMissing(want)) {
                    EXPECT_TRUE(IsMissing(value)) << "obs " << obs << " gave " << value;
                } else {
                    // The tolerance is relative above 1 and absolute below: -100 may be off by
                    // 1e-11, 0.25 by 1e-13. Zeros of either sign compare equal here, so the -0.0
                    // entries do not test the sign.
                    EXPECT_NEAR(value, want, 1e-13 * std::max(1.0, std::fabs(want))) << "obs " << obs;
                }
            }
        }
    }
}

// The same table through the assignment road, where observations run a
// block at a time and a block that meets an error runs one by one.
TEST_F(FormulaValues, AssignedOverThePage) {
    for (const FormulaCase& c : kCases) {
        SCOPED_TRACE(c.text);
        // Only the first equal sign assigns. The row "X = NA" becomes "R = X = NA", whose second
        // sign compares, giving 1 at observation 4 and 0 elsewhere.
        std::string text = std::string("R = ") + c.text;
        RPNequation eq;
        eq.Assign(text.c_str(), nullptr);
        // Kept before ClearError() wipes it, since the assertion below needs it.
        int code = ErrorCode();
        ClearError();
        // An observation that fails does not spoil the row: its target is NA, the others are still
        // stored, and the error remains after the assignment. LOG(X) meets -2 at observation 1,
        // for example. These arithmetic errors are accepted; another code, such as a syntax error,
        // stops the test.
        ASSERT_TRUE(code == 0 || code == kErrorLogNonPositive || code == kErrorDivisionByZero ||
                    code == kErrorMathOverflow || code == kErrorNegativeToNonInteger ||
                    code == kErrorOverflowOrIllegalCall)
            << code;
        for (int obs = 0; obs < 8; ++obs) {
            double want = c.expected[obs], value = r->Data()[obs];
            // Stricter than the test above: a stored missing value must have the exact bits of NA,
            // so an infinity left by 1E308*10 would fail here.
            if (IsMissing(want)) EXPECT_EQ(DoubleBits(value), kNABits) << "obs " << obs;
            else EXPECT_NEAR(value, want, 1e-13 * std::max(1.0, std::fabs(want))) << "obs " << obs;
        }
    }
}

}  // namespace
