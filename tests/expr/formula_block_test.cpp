// The block interpreter against the per-observation interpreter: a table of
// formulas assigned over a page of several blocks (a block at a time, a
// failing block one observation at a time) must give the bits and the error
// that the same fused code gives when evaluated observation by observation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/vector_math.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "tests/expr/formula_page.h"

namespace {

constexpr int kObservations = 300;

// Formulas of every block instruction, with NA, division by zero, domain
// errors, overflow, lags and leads beyond the page, integer and other
// powers, comparisons and the logical words.
struct BlockCase {
    const char* text;
    // Whether the code has a block form; the log ratios are fused into
    // instructions that have none and run one observation at a time.
    bool blockForm;
};

const BlockCase kFormulas[] = {
    {"X+Y*Z", true},
    {"X-Y-Z", true},
    {"(X-Y)^2/ABS(Z)", true},
    {"X^2", true},
    {"X^3", true},
    {"X^-2", true},
    {"Z^0.5", true},
    {"X^Y", true},
    {"-X(-1)^2+Y", true},
    {"X/Y", true},
    {"Y/X", true},
    {"1/Z", true},
    {"2/Y+X/Z", true},
    {"LOG(X)", true},
    {"LOG(X)+0.5*X(-1)", true},
    {"LOG(X/Y)", false},
    {"LOG(X)-LOG(Y)", false},
    {"SQR(Z)", true},
    {"EXP(X)", true},
    {"X*1E307", true},
    {"X(-1)+X(2)", true},
    {"X(-3)*Z(1)-Y(-1)", true},
    {"3*X+C(1)*Y", true},
    {"2*X*Y+Z", true},
    {"1+X*(0.5+X*(-0.25+X*0.125))", true},
    {"X>Y", true},
    {"X>=Z", true},
    {"X<Y", true},
    {"X<=Y", true},
    {"X=Y", true},
    {"X<>Y", true},
    {"X=NA", true},
    {"X>1 AND Y<0", true},
    {"X>1 OR Y<0", true},
    {"NOT X>1", true},
    {"NOT (Y>0)", true},
    {"@RECODE(X>Y, X, Z)", true},
    {"@RECODE(X>0, LOG(X), 0)", true},
    {"@NAN(X, Y)", true},
    {"@NAN(LOG(X), -1)", true},
    {"@ISNA(X/Y)", true},
    {"@EQNA(X, Y)+@NEQNA(Y, Z)", true},
    {"ABS(Y)-SQR(ABS(X))", true},
    // The normal distribution function over a whole block, with NA and
    // overflowing arguments.
    {"@CNORM(X*Y)", true},
    {"@CNORM(Y)-@CNORM(-Z)", true},
    // The functions whose floating-point flags are tested once a block:
    // domain errors (@ASIN and @ACOS of -2, @LOG10 of -3), a pole (@LOG10
    // of 0), infinite and NA arguments, results that underflow without
    // becoming zero, and ordinary values.
    {"SIN(X)+COS(Y)", true},
    {"SIN(X*1E307)", true},
    {"SIN(X*1E-320)", true},
    {"@TAN(Y)-@ATAN(X*1E307)", true},
    {"@ASIN(Z/4-1)", true},
    {"@ACOS(Z/4-1)+@ATAN(Y)", true},
    {"@LOG10(X)", true},
    {"@LOG10(Z)*COS(X(-1))", true},
    // @GAMMA: arguments at and below zero, one whose value overflows
    // (800), ones past log Gamma's range (X*1E306), NA.
    {"@GAMMA(X)", true},
    {"@GAMMA(Z)+@GAMMA(X*1E306)", true},
    // The target read on the right: a failing block must not leave partial
    // results where the observations run again read it.
    {"X/Y+R", true},
    {"R*LOG(X)", true},
};

// The first block holds NA; the second zeros, negatives and values whose
// exponential or product overflows; the last only NA and values at which no
// formula of the table fails, so that it runs as one block.
class FormulaBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        // The block form of the elementary functions through the vector
        // forms differs from the one-value functions in the last bits: off,
        // so that the block machinery compares to the bit; the test of the
        // vector forms turns them on.
        previousVectorWidth = LimitVectorMathWidth(1);
        std::vector<double> x(kObservations), y(kObservations), z(kObservations);
        for (int i = 0; i < kObservations; ++i) {
            x[i] = 0.5 + (i * 37 % 101) / 50.0;
            y[i] = (i * 53 % 97 - 48.5) / 20.0;
            z[i] = 1 + (i * 29 % 89) / 30.0;
        }
        x[40] = NA;
        y[90] = NA;
        x[130] = 0;
        x[140] = -3;
        y[150] = 0;
        z[160] = 0;
        z[170] = -4;
        x[180] = 800;
        x[190] = 1e308;
        x[270] = NA;
        z[290] = NA;
        xSeries = page.AddSeries("X", x);
        page.AddSeries("Y", y);
        page.AddSeries("Z", z);
        r = page.AddSeries("R", {});
        auto* c = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
        ASSERT_NE(c, nullptr);
        c->Data()[0] = -1.25;
    }
    void TearDown() override {
        ClearError();
        LimitVectorMathWidth(previousVectorWidth);
    }
    FormulaTestPage page{kObservations};
    TestSeries* r = nullptr;
    TestSeries* xSeries = nullptr;
    int previousVectorWidth = 8;
};

// The per-observation values of the same code, and the error an evaluation
// over the sample reports: the first observation's code, or error 65 when
// two observations raise different ones.
struct PlainRun {
    std::vector<double> values;
    int code = 0;
};

// The mode an assignment over the whole page takes: the range tests only when
// a lag or lead reaches past its ends (the per-observation interpreter's two
// modes may differ in the errors they raise).
void SelectPageMode(RPNequation& eq) { eq.SelectEvaluator(eq.smallestLag < 0 || eq.largestLag > 0); }

PlainRun EvaluatePlain(const char* text) {
    PlainRun run;
    RPNequation eq;
    eq.Compile(text, 0, 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(eq.PrepareEvaluation(true));
    SelectPageMode(eq);
    for (int obs = 0; obs < kObservations; ++obs) {
        ClearError();
        run.values.push_back(eq.Evaluate(obs));
        int code = ErrorCode();
        if (code != 0 && run.code == 0) run.code = code;
        else if (code != 0 && code != run.code) run.code = kErrorOverflowOrIllegalCall;
    }
    ClearError();
    return run;
}

TEST_F(FormulaBlocks, AssignedValuesAndErrorsMatchThePlainInterpreter) {
    for (const BlockCase& c : kFormulas) {
        const char* text = c.text;
        SCOPED_TRACE(text);
        for (int obs = 0; obs < kObservations; ++obs) r->Data()[obs] = 1 + obs % 5;
        PlainRun plain = EvaluatePlain(text);
        RPNequation eq;
        eq.Assign((std::string("R = ") + text).c_str(), nullptr);
        EXPECT_EQ(ErrorCode(), plain.code);
        ClearError();
        for (int obs = 0; obs < kObservations; ++obs)
            ASSERT_EQ(DoubleBits(r->Data()[obs]), DoubleBits(plain.values[obs])) << "obs " << obs;
    }
}

// The block form itself: a block that runs gives the plain bits at every
// observation, none of which raises an error. The last block of the page
// runs for every formula of the table.
TEST_F(FormulaBlocks, ABlockRunsOnlyWhereNoObservationFails) {
    for (const BlockCase& c : kFormulas) {
        const char* text = c.text;
        SCOPED_TRACE(text);
        PlainRun plain = EvaluatePlain(text);
        std::vector<bool> fails(kObservations);
        {
            RPNequation eq;
            eq.Compile(text, 0, 1);
            ASSERT_TRUE(eq.PrepareEvaluation(true));
            SelectPageMode(eq);
            for (int obs = 0; obs < kObservations; ++obs) {
                ClearError();
                eq.Evaluate(obs);
                fails[obs] = ErrorPending();
            }
            ClearError();
        }
        RPNequation eq;
        eq.Compile(text, 0, 1);
        ASSERT_EQ(ErrorCode(), 0);
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        SelectPageMode(eq);
        ASSERT_EQ(IsBlockEvaluable(&eq), c.blockForm);
        if (!c.blockForm) continue;
        for (int first = 0; first < kObservations; first += kBlockObservations) {
            const int count = std::min(kBlockObservations, kObservations - first);
            std::vector<double> out(count, 7.0);
            const bool ran = RPNEvaluateBlock(&eq, first, count, out.data());
            EXPECT_EQ(ErrorCode(), 0);
            if (first + count == kObservations) {
                EXPECT_TRUE(ran) << "last block";
            }
            for (int i = 0; i < count; ++i) {
                if (!ran) continue;
                EXPECT_FALSE(fails[first + i]) << "obs " << first + i;
                ASSERT_EQ(DoubleBits(out[i]), DoubleBits(plain.values[first + i])) << "obs " << first + i;
            }
        }
    }
}

// A block may write its results over data the formula reads at the same
// observations; one that fails (a zero divisor at observation 150) must leave
// them as they were for the observations run again one by one.
TEST_F(FormulaBlocks, AFailingBlockLeavesTheDataItReads) {
    RPNequation eq;
    eq.Compile("X/Y+1", 0, 1);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    SelectPageMode(eq);
    double* block = xSeries->Data() + kBlockObservations;
    const std::vector<double> before(block, block + kBlockObservations);
    EXPECT_FALSE(RPNEvaluateBlock(&eq, kBlockObservations, kBlockObservations, block));
    for (int i = 0; i < kBlockObservations; ++i)
        ASSERT_EQ(DoubleBits(block[i]), DoubleBits(before[i])) << "obs " << kBlockObservations + i;
}

// With the vector forms on, a formula of one elementary function gives
// the per-observation values within 4 units in the last place, NA where
// they are NA, and the same error: the blocks with a domain error, a pole,
// an infinite argument or an overflow go one observation at a time.
TEST_F(FormulaBlocks, TheVectorFormsAgreeWithThePlainInterpreterWithinFourUlp) {
    LimitVectorMathWidth(8);
    if (VectorMathWidth() < 4) GTEST_SKIP() << "no vector form on this processor";
    const char* const kElementary[] = {
        "SIN(3*X)", "COS(Y)", "@TAN(Y)", "SIN(X*1E307)", "@ASIN(Z/4-1)", "@ACOS(Z/4-1)",
        "@ATAN(Y*X)", "@LOG10(Z)", "LOG(X)", "EXP(3*Y)", "EXP(X)",
    };
    // LOG and EXP keep the one-value functions' bits: the likelihoods made
    // of them print the same whatever the block size.
    auto exact = [](const std::string& text) { return text.rfind("LOG(", 0) == 0 || text.rfind("EXP(", 0) == 0; };
    auto ordered = [](double x) {
        const int64_t bits = static_cast<int64_t>(DoubleBits(x));
        return bits < 0 ? -(bits & 0x7FFFFFFFFFFFFFFF) : bits;
    };
    int differing = 0;
    for (const char* text : kElementary) {
        SCOPED_TRACE(text);
        PlainRun plain = EvaluatePlain(text);
        RPNequation eq;
        eq.Assign((std::string("R = ") + text).c_str(), nullptr);
        EXPECT_EQ(ErrorCode(), plain.code);
        ClearError();
        for (int obs = 0; obs < kObservations; ++obs) {
            const double v = r->Data()[obs], p = plain.values[obs];
            if (IsNA(p)) {
                ASSERT_TRUE(IsNA(v)) << "obs " << obs;
                continue;
            }
            const int64_t d = ordered(v) - ordered(p);
            ASSERT_LE(d < 0 ? -d : d, exact(text) ? 0 : 4) << "obs " << obs << ": " << v << " against " << p;
            differing += d != 0;
        }
    }
    // The vector forms did run: some of their results differ in the last
    // bit from the one-value functions'.
    EXPECT_GT(differing, 0);
}

}  // namespace
