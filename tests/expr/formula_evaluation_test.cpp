// Evaluation over a sample into a target series, the interpreter's end rules
// and its refusal of unsound code, and the IF conditions of sample text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "data/samples/fake_page.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/expr_startup.h"
#include "numerics/random/rnd_gen.h"
#include "platform/event_queue.h"
#include "tests/expr/formula_page.h"

namespace {

class FormulaEvaluation : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// log(x) + 0.5 x(-1) on X = {1, -1, 2, 0, 3}:
//   python3 -c "import math; print(repr(math.log(2)-0.5), repr(math.log(3)+0.0))"
//   0.1931471805599453 1.0986122886681098
TEST_F(FormulaEvaluation, AssignmentFillsTheTargetAndReportsMissingData) {
    FormulaTestPage page(5);
    page.AddSeries("X", {1, -1, 2, 0, 3});
    TestSeries* y = page.AddSeries("Y", {9, 9, 9, 9, 9});
    RPNequation eq;
    EXPECT_EQ(eq.Assign("Y=LOG(X)+0.5*X(-1)", nullptr), y);
    EXPECT_EQ(ErrorCode(), kErrorLogNonPositive);
    EXPECT_STREQ(CurrentError().detail.c_str(), "- Missing data generated");
    EXPECT_STREQ(GetErrorMessage().c_str(), "Log of non positive number - Missing data generated");
    ClearError();
    // The first observation has no lag; LOG(-1) and LOG(0) give NA.
    EXPECT_TRUE(IsMissing(y->Data()[0]));
    EXPECT_TRUE(IsMissing(y->Data()[1]));
    EXPECT_NEAR(y->Data()[2], 0.1931471805599453, 1e-15);
    EXPECT_TRUE(IsMissing(y->Data()[3]));
    EXPECT_NEAR(y->Data()[4], 1.0986122886681098, 1e-15);
    EXPECT_EQ(eq.checkFlag, 1);
}

// A break during a long assignment (an interrupt already waiting when the
// run starts) is seen inside the run: the target keeps its old values and
// the statement reports the break, both on the block road and one by one.
TEST_F(FormulaEvaluation, BreakInALongAssignmentLeavesTheTargetUnchanged) {
    const int n = 100000;
    for (const char* formula : {"Y = X * 2", "Y = Y(-1) + X", "Y = NRND"}) {
        SCOPED_TRACE(formula);
        FormulaTestPage page(n);
        page.AddSeries("X", std::vector<double>(n, 3.0));
        TestSeries* y = page.AddSeries("Y", std::vector<double>(n, 1.0));
        platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyEscape, 0});
        RPNequation eq;
        eq.Assign(formula, nullptr);
        EXPECT_EQ(ErrorCode(), kErrorUserBreak);
        EXPECT_STREQ(GetErrorMessage().c_str(), "User Break");
        ClearError();
        EXPECT_EQ(std::count(y->Data(), y->Data() + n, 1.0), n);
        platform::Event left;
        while (platform::TakeEvent(&left)) {
        }
    }
}

// A target that is NA all through (a series just made) keeps nothing
// before a long run: a break partway through still leaves it all NA, on
// the block road and through the range entry's recursion.
TEST_F(FormulaEvaluation, BreakInALongAssignmentToASeriesOfNALeavesItNA) {
    const int n = 100000;
    for (const char* formula : {"Y = X * 2", "Y = Y(-1) + X", "Y = NRND"}) {
        SCOPED_TRACE(formula);
        FormulaTestPage page(n);
        page.AddSeries("X", std::vector<double>(n, 3.0));
        TestSeries* y = page.AddSeries("Y", std::vector<double>(n, NA));
        static int looks;
        looks = 0;
        platform::SetEventSource([] {
            if (++looks == 3) platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyEscape, 0});
        });
        RPNequation eq;
        eq.Assign(formula, nullptr);
        platform::SetEventSource(nullptr);
        EXPECT_EQ(ErrorCode(), kErrorUserBreak);
        ClearError();
        EXPECT_EQ(std::count_if(y->Data(), y->Data() + n, [](double x) { return IsMissing(x); }), n);
        platform::Event left;
        while (platform::TakeEvent(&left)) {
        }
    }
}

// A lone normal draw takes its deviates a batch at a time: over a sample
// with gaps, the draws one observation at a time give the same numbers, in
// the same order, and the generator goes on from the same place.
TEST_F(FormulaEvaluation, ALoneNormalDrawIsTheDrawsOneByOne) {
    const int n = 50000;
    FormulaTestPage page(n);
    page.AddSeries("ZERO", std::vector<double>(n, 0.0));
    TestSeries* batched = page.AddSeries("Y", std::vector<double>(n, 7.0));
    TestSeries* single = page.AddSeries("Z", std::vector<double>(n, 7.0));
    page.SetSample("2 20000 20006 49999");
    CurrentRndGen().Seed(99);
    RPNequation first, second;
    first.Assign("Y = NRND", nullptr);
    const double nextAfterBatch = CurrentRndGen().Normal();
    CurrentRndGen().Seed(99);
    second.Assign("Z = NRND + ZERO", nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(CurrentRndGen().Normal(), nextAfterBatch);
    EXPECT_EQ(batched->Data()[0], 7.0);
    EXPECT_EQ(batched->Data()[20002], 7.0);
    for (int t = 0; t < n; ++t) ASSERT_EQ(batched->Data()[t], single->Data()[t]) << "observation " << t;
}

// Every observation but one, asking for a break when observation 40000 is
// looked at: the break comes at a later check, after the stretches up to
// it have been written.
class BreakingSample : public ObservationSample {
public:
    // With gap < 0 the sample is observations 1 ... n - 1 without gaps; the
    // run then asks the sample nothing observation by observation, and the
    // break is pressed when the run looks for it the third time, after the
    // first looks let stretches of the target be written.
    BreakingSample(int n, int gap) : n_(n), gap_(gap) {
        if (gap_ >= 0) return;
        looks_ = 0;
        platform::SetEventSource([] {
            if (++looks_ == 3) platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyEscape, 0});
        });
    }
    ~BreakingSample() {
        if (gap_ < 0) platform::SetEventSource(nullptr);
    }
    int FirstIncluded() const override { return first(); }
    int LastIncluded() const override { return n_ - 1; }
    int GapCount() const override { return gap_ < 0 ? 0 : 1; }
    int IncludedCount() const override { return n_ - first() - (gap_ < 0 ? 0 : 1); }
    bool IsIncluded(int obs) const override {
        if (obs == 40000 && !posted_ && gap_ >= 0) {
            posted_ = true;
            platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyEscape, 0});
        }
        return obs >= first() && obs < n_ && obs != gap_;
    }
    void GetBounds(int, int* first, int* last) const override {
        *first = this->first();
        *last = n_ - 1;
    }

private:
    int first() const { return gap_ < 0 ? 1 : 0; }
    int n_;
    int gap_;
    mutable bool posted_ = false;
    static inline int looks_ = 0;
};

// A break that comes partway through a long assignment puts back every
// observation written before it, on each road: generated code's range
// entry (a recursion over a sample without gaps keeping the values in the
// range entry itself), the block interpreter and one by one.
TEST_F(FormulaEvaluation, BreakPartwayThroughAnAssignmentPutsBackWhatWasWritten) {
    const int n = 100000;
    // Generated code in packed lanes (written by the compiler) and without
    // (written straight through the assembler), and the interpreter.
    for (int lanes : {4, 1, 0})
        for (const char* formula : {"Y = X * 2", "Y = Y(-1) + X"})
            for (int gap : {7, -1}) {
                SCOPED_TRACE(std::string(formula) + " lanes " + std::to_string(lanes) + " gap " + std::to_string(gap));
                SetNativeCodeEnabled(lanes > 0);
                SetNativePackedLanes(lanes > 0 ? lanes : 4);
                FormulaTestPage page(n);
                page.AddSeries("X", std::vector<double>(n, 3.0));
                std::vector<double> earlier(n);
                for (int i = 0; i < n; ++i) earlier[i] = i * 0.25 - 7;
                TestSeries* y = page.AddSeries("Y", earlier);
                const BreakingSample sample(n, gap);
                RPNequation eq;
                eq.Assign(formula, &sample);
                EXPECT_EQ(ErrorCode(), kErrorUserBreak);
                ClearError();
                EXPECT_EQ(std::vector<double>(y->Data(), y->Data() + n), earlier);
                platform::Event left;
                while (platform::TakeEvent(&left)) {
                }
                // Without the break the same run writes past the break's place.
                eq.Assign(formula, &sample);
                EXPECT_EQ(ErrorCode(), 0);
                const int from = gap < 0 ? 0 : 7;
                EXPECT_EQ(y->Data()[45000], formula[4] == 'X' ? 6.0 : earlier[from] + 3.0 * (45000 - from));
            }
    SetNativeCodeEnabled(true);
    SetNativePackedLanes(4);
}

TEST_F(FormulaEvaluation, SampleLimitsTheObservationsWritten) {
    FormulaTestPage page(6);
    page.AddSeries("X", {1, 2, 3, 4, 5, 6});
    TestSeries* y = page.AddSeries("Y", {0, 0, 0, 0, 0, 0});
    TestSample middle(2, 4, {0, 0, 1, 0, 1, 0});
    RPNequation eq;
    eq.Assign("Y = X(-1) * 10", &middle);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(std::vector<double>(y->Data(), y->Data() + 6), (std::vector<double>{0, 0, 20, 0, 40, 0}));
    // The sample with its lag stays inside the page: no range tests needed.
    EXPECT_EQ(eq.checkFlag, 0);
    // A lag reaching before the page's start gives NA, never a read before
    // the series.
    eq.Assign("Y = X(-3)", nullptr);
    EXPECT_EQ(eq.checkFlag, 1);
    EXPECT_TRUE(IsMissing(y->Data()[0]) && IsMissing(y->Data()[2]));
    EXPECT_EQ(y->Data()[3], 1);
    EXPECT_EQ(y->Data()[5], 3);
    // A lead of the target narrows the range so that Y(1) stays in the page.
    y->Data()[0] = 77;
    eq.Assign("Y(1) = X", nullptr);
    EXPECT_EQ(y->Data()[0], 77);
    EXPECT_EQ(y->Data()[1], 1);
    EXPECT_EQ(y->Data()[5], 5);
}

// 300 observations span several blocks of the interpreter; every third is
// outside the sample, and a zero divisor in the second block sends that
// block through the one-by-one road.
TEST_F(FormulaEvaluation, LongSamplesRunByBlocksWithTheSameValues) {
    const int n = 300;
    FormulaTestPage page(n);
    std::vector<double> values(n);
    std::vector<unsigned char> included(n);
    for (int i = 0; i < n; ++i) {
        values[i] = i == 151 ? 0 : 1 + i % 7;
        included[i] = i % 3 != 0;
    }
    page.AddSeries("X", values);
    TestSeries* y = page.AddSeries("Y", std::vector<double>(n, -5));
    TestSample sample(0, n - 1, included);
    RPNequation eq;
    eq.Assign("Y = 2*X(-1) + 1/X", &sample);
    EXPECT_EQ(ErrorCode(), kErrorDivisionByZero);
    ClearError();
    for (int i = 0; i < n; ++i) {
        double want = i % 3 == 0 ? -5 : (i == 0 || i == 151 ? NA : 2 * values[i - 1] + 1 / values[i]);
        if (IsMissing(want)) EXPECT_TRUE(IsMissing(y->Data()[i])) << i;
        else EXPECT_EQ(y->Data()[i], want) << i;
    }
}

// Residuals of Y = 2*X(-1) over the page, Y = {1, 2, 5, NA, 9,
// 11}, X = {0.5, 1, 2, 3, NA, 5}:
//   python3 -c "y=[1,2,5,None,9,11]; x=[.5,1,2,3,None,5]; print([None if y[t] is None or x[t-1] is None else y[t]-2*x[t-1] for t in range(1,6)])"
//   [1.0, 3.0, None, 3.0, None]
TEST_F(FormulaEvaluation, ResidualsAreTheTargetLessTheFormula) {
    FormulaTestPage page(6);
    page.AddSeries("Y", {1, 2, 5, NA, 9, 11});
    page.AddSeries("X", {0.5, 1, 2, 3, NA, 5});
    TestSeries* out = page.AddSeries("E", {7, 7, 7, 7, 7, 7});
    RPNequation eq;
    eq.Compile("Y = 2*X(-1)", 0x9000);
    ASSERT_EQ(ErrorCode(), 0);
    TestSample sample(0, 5);
    eq.ComputeResiduals(out, &sample);
    EXPECT_EQ(ErrorCode(), 0);
    const double want[] = {NA, 1.0, 3.0, NA, 3.0, NA};
    for (int obs = 0; obs < 6; ++obs) {
        if (IsMissing(want[obs])) EXPECT_TRUE(IsMissing(out->Data()[obs])) << obs;
        else EXPECT_DOUBLE_EQ(out->Data()[obs], want[obs]) << obs;
    }
}

// A coefficient target is set once, at the first observation at which every
// lag exists: C(2) = 2*X(-1) + X(1) reads X(0) and X(2) at observation 1.
TEST_F(FormulaEvaluation, CoefficientTargetsAreSetOnce) {
    FormulaTestPage page(4);
    page.AddSeries("X", {-1, 2, 3, 4});
    nvMatrix* c = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
    ASSERT_NE(c, nullptr);
    c->Data()[0] = 7;
    RPNequation eq;
    EXPECT_EQ(eq.Assign("C(2) = 2*X(-1) + X(1)", nullptr), c);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(c->Data()[1], 1.0);
    EXPECT_EQ(c->Data()[0], 7.0);
    RPNequation failing;
    failing.Assign("C(1) = LOG(X)", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorLogNonPositive);
    EXPECT_TRUE(IsMissing(c->Data()[0]));
    ClearError();
    RPNequation outside;
    outside.Assign("C(0) = 1", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
}

TEST_F(FormulaEvaluation, BadTextLeavesTheTargetUntouched) {
    FormulaTestPage page(3);
    page.AddSeries("X", {1, 2, 3});
    TestSeries* y = page.AddSeries("Y", {7, 8, 9});
    struct Row {
        const char* text;
        int code;
    } rows[] = {
        {"Y = (X", kErrorUnmatchedParenthesis},
        {"Y = LOG X", kErrorArgumentCount},
        {"Y = NOSUCH * 2", kErrorNotDefined},
        {"Y = \"A\"", kErrorStringToNumeric},
        {"Y X", kErrorSyntax},
    };
    for (const Row& row : rows) {
        RPNequation eq;
        EXPECT_EQ(eq.Assign(row.text, nullptr), nullptr) << row.text;
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        ClearError();
        EXPECT_EQ(std::vector<double>(y->Data(), y->Data() + 3), (std::vector<double>{7, 8, 9})) << row.text;
    }
}

// Two cross-sections of three observations: lags and leads stop at their ends.
TEST_F(FormulaEvaluation, LagsStopAtCrossSectionEnds) {
    FormulaTestPage page(6, {0, 3});
    page.AddSeries("X", {1, 2, 3, 4, 5, 6});
    TestSeries* y = page.AddSeries("Y", {0, 0, 0, 0, 0, 0});
    RPNequation eq;
    eq.Assign("Y = X(-1) + X(1)", nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(eq.checkFlag, 1);
    const double* v = y->Data();
    EXPECT_TRUE(IsMissing(v[0]));
    EXPECT_EQ(v[1], 4);
    EXPECT_TRUE(IsMissing(v[2]));
    EXPECT_TRUE(IsMissing(v[3]));
    EXPECT_EQ(v[4], 10);
    EXPECT_TRUE(IsMissing(v[5]));
}

TEST_F(FormulaEvaluation, EndOfEvaluationRules) {
    FormulaTestPage page(2);
    page.AddSeries("X", {-1, 2});
    struct Row {
        const char* text;
        double value;  // NA: missing
        int errorAfter;
    } rows[] = {
        {"@RECODE(X > 0, LOG(X), 0)", 0, 0},   // the unused branch's error does not survive
        {"LOG(X)", NA, kErrorLogNonPositive},
        {"1E308 * 10", NA, kErrorMathOverflow},
        {"X / 0", NA, kErrorDivisionByZero},
        {"@NAN(LOG(X), 5)", 5, 0},
        {"X ^ 0.5", NA, kErrorNegativeToNonInteger},
        {"@LOGX(8, 0.5)", NA, kErrorInvalidArgument},
        {"(1E308 * 10 > 0) + X * 0", NA, 0},
    };
    for (const Row& row : rows) {
        RPNequation eq;
        eq.Compile(row.text, 0);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        double value = eq.Evaluate(0);
        if (IsMissing(row.value)) {
            EXPECT_TRUE(IsMissing(value)) << row.text;
            // NA results carry the one NA pattern.
            EXPECT_EQ(DoubleBits(value), kNABits) << row.text;
        } else {
            EXPECT_EQ(value, row.value) << row.text;
        }
        EXPECT_EQ(ErrorCode(), row.errorAfter) << row.text;
        ClearError();
    }
    // With an error pending nothing runs.
    RPNequation eq;
    eq.Compile("X + 1", 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    SetError(kErrorSyntax);
    EXPECT_TRUE(IsMissing(eq.Evaluate(1)));
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
}

// Code that would leave the evaluation stack or name a slot the equation does
// not have is refused before it runs, whoever wrote it.
TEST_F(FormulaEvaluation, UnsoundCodeIsRefusedBeforeItRuns) {
    FormulaTestPage page(2);
    page.AddSeries("X", {1, 2});
    auto withBody = [](std::vector<int32_t> body) {
        std::vector<int32_t> code(kCodeHeaderWords, 0);
        code.insert(code.end(), body.begin(), body.end());
        code[0] = static_cast<int32_t>(code.size());
        code.push_back(OP_END);
        code.push_back(0);
        code.push_back(0);
        code[1] = static_cast<int32_t>(code.size());
        return code;
    };
    std::vector<int32_t> deep;
    for (int i = 0; i < kEvaluationStackCells + 1; ++i) deep.insert(deep.end(), {OP_PUSH_CONST, 0, 0});
    std::vector<int32_t> full;
    for (int i = 0; i < kEvaluationStackCells; ++i) full.insert(full.end(), {OP_PUSH_CONST, 0, 0});
    struct Row {
        const char* what;
        std::vector<int32_t> code;
        bool accepted;
    } rows[] = {
        {"206 pushes", withBody(deep), false},
        {"205 pushes", withBody(full), true},
        {"pop of an empty stack", withBody({OP_ADD}), false},
        {"no result", withBody({}), false},
        {"invalid opcode", withBody({OP_PUSH_CONST, 0, 0, 25026}), false},
        {"series slot 3 of 1", withBody({OP_PUSH_SERIES, 3}), false},
        {"string constant 0 of 0", withBody({OP_PUSH_STRING, 0}), false},
        {"register 10", withBody({OP_PUSH_TEMP, 10}), false},
    };
    for (const Row& row : rows) {
        RPNequation eq;
        eq.Compile("X", 0);
        eq.code = row.code;
        EXPECT_EQ(eq.PrepareEvaluation(true), row.accepted) << row.what;
        EXPECT_EQ(ErrorCode(), row.accepted ? 0 : kErrorInternal) << row.what;
        ClearError();
    }
}

// 29 string literals are all held on the stack before they are joined: more
// than the 24 ring strings, so the ring is enlarged for the formula.
TEST_F(FormulaEvaluation, StringsHeldBeyondTheRingStayIntact) {
    FormulaTestPage page(1);
    page.AddSeries("X", {1});
    std::string text, expected;
    for (int i = 0; i < 29; ++i) {
        char letter = static_cast<char>('A' + i % 26);
        expected.push_back(letter);
        text += std::string("\"") + letter + "\"";
        if (i < 28) text += "+(";
    }
    text += std::string(28, ')');
    RPNequation eq;
    eq.Compile((text + " = \"" + expected + "\"").c_str(), 0);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    EXPECT_EQ(eq.Evaluate(0), 1.0);
    eq.Compile(("@LEN(" + text + ")").c_str(), 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    EXPECT_EQ(eq.Evaluate(0), 29.0);
}

// Annual data 1980-2000; X is the year's last digit.
TEST_F(FormulaEvaluation, SampleTextConditionsCompileThroughTheHook) {
    StartExpr();
    FakeSamplePage samples(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    FormulaTestPage page(21);
    std::vector<double> digits;
    for (int i = 0; i < 21; ++i) digits.push_back(i % 10);
    page.AddSeries("X", digits);

    sample s(samples.Page(), -1, nullptr);
    s.SetFromText("1985 1999 IF X > 6 OR X(-1) = 0", 0, true);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    // 1987-1989, 1991, 1997-1999: the digits 7, 8, 9 and the years after a 0.
    EXPECT_EQ(s.included, 7);
    EXPECT_EQ(s.first, 7);
    EXPECT_EQ(s.last, 19);
    EXPECT_EQ(s.Mask()[11], 1);
    EXPECT_EQ(s.Mask()[12], 0);

    struct Row {
        const char* text;
        const char* detail;
    } rows[] = {
        {"1990 1995 IF (X > 1", "Unmatched parenthesis"},
        {"1990 1995 IF X > ", "Syntax error"},
        {"1990 1995 IF NOSUCH > 1", "NOSUCH is not defined"},
    };
    for (const Row& row : rows) {
        sample kept(samples.Page(), -1, nullptr);
        kept.SetFromText("1990 1995", 0, true);
        ASSERT_EQ(ErrorCode(), 0);
        kept.SetFromText(row.text, 0, true);
        EXPECT_NE(ErrorCode(), 0) << row.text;
        EXPECT_NE(std::strstr(GetErrorMessage().c_str(), row.detail), nullptr)
            << row.text << ": " << GetErrorMessage().c_str();
        ClearError();
        EXPECT_STREQ(kept.text.c_str(), "1990 1995") << row.text;
        EXPECT_EQ(kept.first, 10);
        EXPECT_EQ(kept.included, 6);
    }
}

}  // namespace
