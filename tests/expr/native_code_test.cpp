// Generated machine code against the interpreter, the reference: a table of
// formulas over seeded data with NA, signed zeros, negatives, huge values and
// infinities must give the interpreter's bits, error code, subject and
// detail at every observation through the checking and main entries, and
// the same target and error when assigned over the page (the range entry);
// the code's pages are never writable and executable, and are released.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/vector_math.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "matrix/objects/scalar.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "tests/expr/formula_page.h"

namespace {

// More than an assignment translates its formula for at once.
constexpr int kObservations = 4500;

// Every inline instruction and expansion, every kind of body (numeric,
// numeric deciding NA itself, texts, references, windows, whole-sample
// statistics), texts as results, temporaries, a sum of nine products nested
// to the right, lags past both ends and overflow on the way to a result.
const char* const kFormulas[] = {
    "X+Y*Z",
    "X-Y-Z",
    "Y-X*Z",
    "X*Y/Z",
    "(X-Y)^2/ABS(Z)",
    "X^2",
    "X^3",
    "X^Y",
    "Y^0.5",
    "-X+0",
    "ABS(Y)",
    "1/X",
    "X/Y",
    "Y/X(-1)",
    "2/Y+X/Z",
    "X/4+Y/-0.5-Z/3",
    "LOG(X)",
    "LOG(X)+0.5*X(-1)",
    "LOG(X/Y)",
    "LOG(X)-LOG(Y)",
    "SQR(Y)",
    "EXP(X)",
    "EXP(Y*400)",
    "X*1E308*10",
    "X*1E308*10>0",
    "X=Y",
    "X<>Y",
    "X>Y",
    "X<Y",
    "X>=Z",
    "X<=Z",
    "X>0 AND Y>0",
    "X>0 OR Y>0",
    "X AND Y",
    "X OR Y",
    "NOT X",
    "NOT (Y>0)",
    "@EQNA(X, Y)",
    "@NEQNA(X, Z)",
    "@RECODE(X>Y, X, Z)",
    "@RECODE(X>0, LOG(X), 1/Y)",
    "@NAN(LOG(X), 5)",
    "@NAN(X/Y, Z)",
    "@ISNA(X/Y)",
    "@INV(X)",
    "@LOG10(X)",
    "@LOGX(X, Y)",
    "@LOGX(Y, 0.5)",
    "X(-1)+X(2)",
    "X(-3)*Z(1)-Y(-1)",
    "3*X+C(1)*Y",
    "C(1)+C(2)*X+C(3)*Y",
    "SC*X+SC",
    "X*Y+(X*Z+(Y*Z+(X*X+(Y*Y+(Z*Z+(X*Y+(Y*Z+(X*Z+Y))))))))",
    // Twenty values deep, calls among them: more values than registers.
    "X+(Y*(Z-(LOG(X)/(Y+(Z*(EXP(Y)-(X+(Y(-1)*(Z/(X+(SQR(X)-(Y*(Z+(X/(Y-(Z*(X(1)+(Y-(Z*(X*Y))))))))))))))))))))",
    // Nineteen values deep without calls: the quick loop's sum among them.
    "X+(Y*(Z-(X/(Y+(Z*(X-(Y+(Z/(X+(Y-(Z*(X+(Y/(Z-(X*(Y+(Z-(X*Y>0))))))))))))))))))",
    "1+X*(-0.5+X*(0.25+X*(-0.125+X*(0.0625+X*(-0.03125+X*(0.015625+X*(-0.0078125+X*(0.00390625+X*(-0.001953125)))))))))",
    "@SIN(X)+@COS(Y)",
    "@ATAN(X)-@FLOOR(Y)+@CEILING(Z)",
    "@ROUND(Y*10)/10",
    "@MOD(X, Y)",
    "@CNORM(Y)+@DNORM(Z)",
    "@QNORM(X/1000)",
    "@GAMMA(X)",
    "@ERF(Y)",
    "@CTDIST(Y, 5)",
    "@PCH(X)",
    "@MOVAV(X, 3)",
    "@MOVSUM(X*Y, 20)",
    "@MEAN(X)+X",
    "@CUMSUM(Y)",
    "@OBSNUM+X",
    "@TREND",
    "@LEN(A)+X",
    "@VAL(A)*2",
    "A = \"b\"",
    "A < \"c\"",
    "@RSUM(G)",
    "G(2)*X",
    "S*X",
    "X(I)",
    "@IIF(X>1, Y, Z)",
    "@DATEDIFF(X, Y, \"d\")",
};

// Formulas whose result is text.
const char* const kTextFormulas[] = {
    "A + \"-\" + A(-1)",
    "@RECODE(X > 0, A, \"none\")",
    "@STR(X)",
    "@UPPER(A) + @LEFT(A, 1)",
    "@MID(A, 2)",
};

// One evaluation's result and the error it leaves.
struct Outcome {
    uint64_t bits = 0;
    int code = 0;
    std::string subject, detail, text;
    bool operator==(const Outcome& o) const {
        return bits == o.bits && code == o.code && subject == o.subject && detail == o.detail && text == o.text;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "bits " << std::hex << o.bits << std::dec << " error " << o.code << " \"" << o.subject << "\" \""
               << o.detail << "\" text \"" << o.text << "\"";
}

Outcome Observe(RPNEvaluator evaluator, RPNequation& eq, int obs) {
    ClearError();
    Outcome o;
    o.bits = DoubleBits(evaluator(&eq, obs));
    o.code = ErrorCode();
    o.subject = CurrentError().subject.c_str();
    o.detail = CurrentError().detail.c_str();
    if (eq.targetKind == kTargetAlphaSeries && o.code == 0) o.text = LastStringResult().c_str();
    ClearError();
    return o;
}

class NativeFormulaCode : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        SetNativeCodeEnabled(true);
        // The generated code calls the one-value functions; the block
        // interpreter's vector forms, which may differ from them in the
        // last bits, are off so that the two compare to the bit.
        previousVectorWidth = LimitVectorMathWidth(1);
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal;
        std::uniform_real_distribution<double> uniform(0.1, 3.0);
        std::vector<double> x(kObservations), y(kObservations), z(kObservations), lagIndex(kObservations);
        for (int i = 0; i < kObservations; ++i) {
            x[i] = uniform(generator);
            y[i] = normal(generator);
            z[i] = std::floor(normal(generator) * 3);
            lagIndex[i] = static_cast<double>(static_cast<int>(generator() % 7) - 3);
        }
        // The special values, each at a few places and in each series.
        const double inf = std::numeric_limits<double>::infinity();
        const double specials[] = {NA, 0.0, -0.0, -2.5, 1e308, -1e308, inf, -inf, 1e-308, 1.0};
        for (int k = 0; k < 10; ++k) {
            x[static_cast<size_t>(17 + 23 * k)] = specials[k];
            y[static_cast<size_t>(11 + 29 * k)] = specials[k];
            z[static_cast<size_t>(5 + 31 * k)] = specials[k];
        }
        y[17] = 0.0;  // X/Y with both special
        lagIndex[40] = NA;
        page.AddSeries("X", x);
        page.AddSeries("Y", y);
        page.AddSeries("Z", z);
        page.AddSeries("I", lagIndex);
        r = page.AddSeries("R", {});
        a = page.Add(new seriesAlpha(1), "A");
        const char* texts[] = {"b", "a", "", "d", "ab", "3.5", "c", "x1"};
        for (int i = 0; i < kObservations; ++i) a->SetText(i, texts[i % 8], 1);
        t = page.Add(new seriesAlpha(1), "T");
        page.Add(Scalar::ConstructValue(-1.75), "SC");
        group = page.Add(new series_list(30), "G");
        for (const char* member : {"X", "Y(-1)", "Z"}) group->AddSeriesName(member, true);
        page.Add(new sample(GetCurrentPage(), "50 250"), "S");
        auto* c = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
        ASSERT_NE(c, nullptr);
        c->Data()[0] = -1.25;
        c->Data()[1] = 0.5;
        c->Data()[2] = 3.0;
        ASSERT_EQ(ErrorCode(), 0);
    }
    void TearDown() override {
        ClearError();
        SetNativeCodeEnabled(true);
        SetNativePackedLanes(4);
        LimitVectorMathWidth(previousVectorWidth);
        if (GetCurrentPageAccess().RemoveObject(GetCurrentPage(), group)) delete group;
    }

    // Compiles and binds the formula with its generated code, or fails.
    void Prepare(RPNequation& eq, const char* text) {
        eq.Compile(text, kCompileResultDecidesKind);
        const int code = ErrorCode();
        const std::string message = GetErrorMessage().c_str();
        ClearError();
        ASSERT_EQ(code, 0) << message;
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        ASSERT_TRUE(eq.TranslateNativeCode()) << "no code generated";
    }

    // Every observation by one evaluator, in order, from a fresh binding
    // (moving windows slide from one observation to the next).
    std::vector<Outcome> RunAll(RPNequation& eq, bool checked, bool useNative) {
        eq.PrepareEvaluation(true);
        eq.SelectEvaluator(checked);
        std::vector<Outcome> out;
        for (int obs = 0; obs < kObservations; ++obs) {
            if (!checked && !eq.ObsWithinBounds(obs)) {
                out.push_back(Outcome());
                continue;
            }
            RPNEvaluator evaluator = useNative ? (checked ? eq.native->checking : eq.native->main) : RPNEvaluate;
            out.push_back(Observe(evaluator, eq, obs));
        }
        return out;
    }

    // Both entries of the translated code against the interpreter, every
    // observation.
    void CompareRuns(RPNequation& eq) {
        for (bool checked : {true, false}) {
            SCOPED_TRACE(checked ? "checking entry" : "main entry");
            std::vector<Outcome> reference = RunAll(eq, checked, false);
            std::vector<Outcome> native = RunAll(eq, checked, true);
            for (int obs = 0; obs < kObservations; ++obs)
                ASSERT_EQ(native[static_cast<size_t>(obs)], reference[static_cast<size_t>(obs)]) << "obs " << obs;
        }
    }

    void CompareEntries(const char* text) {
        SCOPED_TRACE(text);
        RPNequation eq;
        Prepare(eq, text);
        if (HasFatalFailure()) return;
        CompareRuns(eq);
    }

    // The assignment over the whole page with and without generated code:
    // the target's bits (or texts) and the error reported.
    void CompareAssignments(const char* target, const char* text) {
        const std::string statement = std::string(target) + " = " + text;
        SCOPED_TRACE(statement);
        std::vector<Outcome> results[2];
        for (int enabled = 0; enabled < 2; ++enabled) {
            SetNativeCodeEnabled(enabled == 1);
            for (int obs = 0; obs < kObservations; ++obs) r->Data()[obs] = 1 + obs % 5;
            ClearError();
            RPNequation eq;
            eq.Assign(statement.c_str(), nullptr);
            Outcome error;
            error.code = ErrorCode();
            error.subject = CurrentError().subject.c_str();
            error.detail = CurrentError().detail.c_str();
            if (enabled == 1 && error.code == 0) {
                EXPECT_NE(eq.native, nullptr);
            }
            ClearError();
            results[enabled].push_back(error);
            for (int obs = 0; obs < kObservations; ++obs) {
                Outcome o;
                if (target[0] == 'R') o.bits = DoubleBits(r->Data()[obs]);
                else o.text = t->GetText(obs);
                results[enabled].push_back(o);
            }
        }
        SetNativeCodeEnabled(true);
        ASSERT_EQ(results[1].size(), results[0].size());
        EXPECT_EQ(results[1][0], results[0][0]) << "the error reported";
        for (size_t i = 1; i < results[0].size(); ++i)
            ASSERT_EQ(results[1][i], results[0][i]) << "obs " << i - 1;
    }

    FormulaTestPage page{kObservations};
    TestSeries* r = nullptr;
    seriesAlpha* a = nullptr;
    seriesAlpha* t = nullptr;
    series_list* group = nullptr;
    int previousVectorWidth = 8;
};

TEST_F(NativeFormulaCode, EveryEntryGivesTheInterpretersBitsAndErrors) {
    for (const char* text : kFormulas) CompareEntries(text);
    for (const char* text : kTextFormulas) CompareEntries(text);
}

TEST_F(NativeFormulaCode, AssignmentsGiveTheInterpretersTargetAndError) {
    for (const char* text : kFormulas) CompareAssignments("R", text);
    for (const char* text : kTextFormulas) CompareAssignments("T", text);
    // The target read on the right: each observation reads what the ones
    // before it stored (packed and scalar bodies, an error and the NA it
    // leaves carried on, a lag of two, the value one back read twice and in
    // products and sums fused with it).
    for (const char* text : {"X + 0.5*R(-1)", "LOG(X) + 0*R(-1)", "X/Z + 0.5*R(-1)", "R(-2)*0.5 + X*Y",
                             "Y*R(-1) + X", "R(-1)*R(-1)/8 - X/Z", "X*Y + R(-1)/2 + R(-2)"})
        CompareAssignments("R", text);
}

// A recursion's range entry storing somewhere else than its target (as a
// caller with a buffer of its own does) reads the target's values, not the
// results it stores; storing into the target it reads the results.
TEST_F(NativeFormulaCode, ARecursionsRangeEntryReadsWhereItsTargetIs) {
    RPNequation eq;
    eq.Compile("R = X + 0.5*R(-1)", kCompileAssignment);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(false);
    ASSERT_TRUE(eq.TranslateNativeCode());
    ASSERT_NE(eq.native->range, nullptr);
    const double* x = nullptr;
    for (const SeriesSlot& slot : eq.series)
        if (slot.object != eq.series[0].object) x = slot.data;
    ASSERT_NE(x, nullptr);
    for (int obs = 0; obs < kObservations; ++obs) r->Data()[obs] = 1 + obs % 5;
    eq.native->bindings.sequential = 1;
    // After the data's special values: every observation gives a number.
    const int first = 400, last = kObservations - 1;
    std::vector<double> elsewhere(kObservations, 7.0);
    ASSERT_EQ(eq.native->range(&eq, first, last, elsewhere.data() + first), last + 1);
    double* target = r->Data();
    ASSERT_EQ(eq.native->range(&eq, first, last, target + first), last + 1);
    eq.native->bindings.sequential = 0;
    ClearError();
    double before = target[first - 1];
    for (int obs = first; obs <= last; ++obs) {
        const double read = 1 + (obs - 1) % 5;
        ASSERT_EQ(DoubleBits(elsewhere[static_cast<size_t>(obs)]), DoubleBits(x[obs] + 0.5 * read))
            << "elsewhere, obs " << obs;
        ASSERT_EQ(DoubleBits(target[obs]), DoubleBits(x[obs] + 0.5 * before)) << "into the target, obs " << obs;
        before = target[obs];
    }
}

// The range entry runs the elementary formulas and only them; it stops after
// an observation that leaves an error, and the caller goes on after it.
TEST_F(NativeFormulaCode, TheRangeEntryStopsAfterAnObservationThatFails) {
    RPNequation eq;
    Prepare(eq, "1/X");
    ASSERT_NE(eq.native->range, nullptr);
    eq.SelectEvaluator(false);
    std::vector<double> out(kObservations, 7.0);
    // X is 0 at observation 17 + 23 = 40 and -0 at 63.
    EXPECT_EQ(eq.native->range(&eq, 0, kObservations - 1, out.data()), 41);
    EXPECT_EQ(ErrorCode(), kErrorDivisionByZero);
    EXPECT_TRUE(IsMissing(out[40]));
    EXPECT_EQ(out[41], 7.0);
    ClearError();
    EXPECT_EQ(eq.native->range(&eq, 41, kObservations - 1, out.data() + 41), 64);
    ClearError();

    RPNequation text;
    Prepare(text, "@LEN(A)+X");
    EXPECT_EQ(text.native->range, nullptr);
}

// The range entry, packed two or four observations at a time or not at all,
// against the interpreter over runs of odd and even lengths that start and
// end anywhere up to the first and the last observation the lags allow: the
// bits of every observation, where each call stops and the error it leaves.
// A run goes on after the observation that stopped it, as an assignment
// does. The data's NA, zeros and infinities fall inside packed groups. Told
// to take the observations one at a time in order (as for a recursion),
// the entry runs every observation through its scalar loop, whose quick
// body leaves the observations with a value that is not a number to the
// full rules.
TEST_F(NativeFormulaCode, TheRangeEntryGivesTheInterpretersBitsInEveryWidth) {
    struct Run {
        int first, last;
    };
    std::mt19937 generator(116);
    for (int sequential : {0, 1})
    for (int lanes : {1, 2, 4}) {
        SCOPED_TRACE("lanes " + std::to_string(lanes) + (sequential ? ", one at a time" : ""));
        SetNativePackedLanes(lanes);
        for (const char* text : kFormulas) {
            SCOPED_TRACE(text);
            RPNequation eq;
            Prepare(eq, text);
            if (HasFatalFailure()) return;
            if (!eq.native->range) continue;
            const std::string formula = text;
            if (formula == "(X-Y)^2/ABS(Z)" || formula == "@RECODE(X>Y, X, Z)" || formula == "X/4+Y/-0.5-Z/3") {
                // The formulas the packed form is for take it in each width
                // the processor has (SSE2 always, AVX2 where it is).
                if (lanes < 4) {
                    EXPECT_EQ(eq.native->packedLanes, lanes);
                } else {
                    EXPECT_GE(eq.native->packedLanes, 2);
                }
            }
            eq.SelectEvaluator(false);
            eq.native->bindings.sequential = sequential;
            const int low = std::max(0, -eq.native->smallestLag);
            const int high = kObservations - 1 - std::max(0, eq.native->largestLag);
            std::vector<Run> runs = {{low, high}, {low, low}, {low, low + 2}, {low + 1, low + 4},
                                     {high - 6, high}, {high - 3, high}, {high, high}};
            for (int k = 0; k < 40; ++k) {
                const int first = low + static_cast<int>(generator() % static_cast<unsigned>(high - low - 50));
                runs.push_back({first, first + static_cast<int>(generator() % 41)});
            }
            std::vector<double> out(kObservations);
            for (const Run& run : runs) {
                SCOPED_TRACE("run " + std::to_string(run.first) + " to " + std::to_string(run.last));
                std::fill(out.begin(), out.end(), 7.0);
                for (int next = run.first; next <= run.last;) {
                    // The interpreter from next up to the first observation
                    // that leaves an error.
                    ClearError();
                    int stop = next;
                    std::vector<uint64_t> expected;
                    Outcome error;
                    while (stop <= run.last) {
                        expected.push_back(DoubleBits(RPNEvaluate(&eq, stop++)));
                        if (ErrorPending()) break;
                    }
                    error.code = ErrorCode();
                    error.subject = CurrentError().subject.c_str();
                    error.detail = CurrentError().detail.c_str();
                    ClearError();
                    const int returned = eq.native->range(&eq, next, run.last, out.data() + next);
                    Outcome left;
                    left.code = ErrorCode();
                    left.subject = CurrentError().subject.c_str();
                    left.detail = CurrentError().detail.c_str();
                    ClearError();
                    ASSERT_EQ(returned, stop) << "from " << next;
                    ASSERT_EQ(left, error) << "from " << next;
                    for (int obs = next; obs < stop; ++obs)
                        ASSERT_EQ(DoubleBits(out[static_cast<size_t>(obs)]), expected[static_cast<size_t>(obs - next)])
                            << "obs " << obs;
                    if (stop <= run.last) {
                        ASSERT_EQ(out[static_cast<size_t>(stop)], 7.0) << "written past the stop";
                    }
                    next = stop;
                }
            }
        }
    }
}

// Calls whose operands are coefficients, scalars and constants alone are
// remembered by the generated code from one observation to the next. As the
// coefficients change between passes over the page (to signed zeros, values
// whose logarithm or power fails, an overflow, NA, and back), one
// translation still gives the interpreter's bits and errors at every
// observation through each entry. The last formula has more such calls
// than the code remembers; the others are computed at each observation.
TEST_F(NativeFormulaCode, CallsOfCoefficientsAloneFollowTheirChanges) {
    const char* const formulas[] = {
        "LOG(@DNORM((Y - C(1) - C(2)*X)/C(3))) - LOG(C(3))",
        "X*EXP(C(1)*2) + SQR(C(3))",
        "SQR(C(2))*X",
        "(C(1) + C(2))^C(3)/X",
        "Y/SQR(SC) + EXP(C(3)*300)",
        "@NAN(LOG(C(1)), X)",
        "EXP(-C(2)) + LOG(X)*C(3) + LOG(ABS(C(1))/2)",
        // A text call: written by the compiler, with no range entry.
        "@LEN(A) + SQR(C(2)) + C(1)^C(3)",
        "LOG(C(3))+LOG(C(3)+1)+LOG(C(3)+2)+LOG(C(3)+3)+LOG(C(3)+4)+LOG(C(3)+5)+LOG(C(3)+6)+LOG(C(3)+7)+"
        "LOG(C(3)+8)+X",
    };
    const double passes[][3] = {{-1.25, 0.5, 3.0}, {-1.25, 0.5, 2.0}, {0.0, -0.0, 1e-300}, {-0.0, 0.0, 2.0},
                                {2.0, 0.5, -3.0},  {NA, 1.0, NA},     {-1.25, 0.5, 3.0}};
    auto* c = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
    ASSERT_NE(c, nullptr);
    for (const char* text : formulas) {
        SCOPED_TRACE(text);
        RPNequation eq;
        Prepare(eq, text);
        if (HasFatalFailure()) return;
        const NativeCode* code = eq.native.get();
        for (const auto& pass : passes) {
            SCOPED_TRACE("C = " + std::to_string(pass[0]) + ", " + std::to_string(pass[1]) + ", " +
                         std::to_string(pass[2]));
            std::copy(pass, pass + 3, c->Data());
            for (bool checked : {true, false}) {
                std::vector<Outcome> reference = RunAll(eq, checked, false);
                std::vector<Outcome> native = RunAll(eq, checked, true);
                ASSERT_EQ(eq.native.get(), code) << "translated again";
                for (int obs = 0; obs < kObservations; ++obs)
                    ASSERT_EQ(native[static_cast<size_t>(obs)], reference[static_cast<size_t>(obs)])
                        << (checked ? "checking" : "main") << " entry, obs " << obs;
            }
            // The range entry over the page, going on after each observation
            // that leaves an error, as an assignment does.
            if (!code->range) continue;
            eq.SelectEvaluator(false);
            const int last = kObservations - 1;
            std::vector<double> out(kObservations, 7.0);
            for (int next = 0; next <= last;) {
                ClearError();
                int stop = next;
                std::vector<uint64_t> expected;
                while (stop <= last) {
                    expected.push_back(DoubleBits(RPNEvaluate(&eq, stop++)));
                    if (ErrorPending()) break;
                }
                const int code = ErrorCode();
                ClearError();
                ASSERT_EQ(eq.native->range(&eq, next, last, out.data() + next), stop) << "from " << next;
                ASSERT_EQ(ErrorCode(), code) << "from " << next;
                ClearError();
                for (int obs = next; obs < stop; ++obs)
                    ASSERT_EQ(DoubleBits(out[static_cast<size_t>(obs)]), expected[static_cast<size_t>(obs - next)])
                        << "range entry, obs " << obs;
                next = stop;
            }
        }
    }
    // The code leaves the x87 registers free: extended-precision arithmetic
    // after it still gives numbers, not NaN.
    volatile long double half = 0.5L;
    EXPECT_EQ(static_cast<double>(half * 3), 1.5);
}

// An equation list evaluating one equation over a sample into its dependent
// series (as the likelihood object does, pass after pass) runs each stretch
// of included observations through the range entry once the formula is
// translated. With
// and without generated code: the same bits in the target, the same
// observation where an error stops the pass (later values left as they
// were), the same error. Lags past the end of the page, a division by zero
// late in the pass, a target at a lead, formulas that read their target
// (each observation the value stored before it: at two lags, through a
// division by zero, at a lead, with NA in the data), one without a range
// entry, a sample with gaps.
TEST_F(NativeFormulaCode, EquationListsGiveTheInterpretersTargetsThroughTheRangeEntry) {
    const char* const equations[] = {
        "R = LOG(@DNORM((Y - C(1) - C(2)*X)/C(3))) - LOG(C(3))",
        "R = X(-2)*Y + Z(3)",
        "R = X*Y + 1/(@OBSNUM - 3000)",
        "R(1) = X/4 - LOG(X)",
        "R = X + 0.5*R(-1)",
        "R = 0.5*R(-1) - R(-2)/8 + 1/(@OBSNUM - 3000)",
        "R(1) = LOG(X) + Y*R",
        "R(1) = X/Z - Y*R",
        "R = @RECODE(X > Y, X, Z) + 0*R(-1)",
        "R = @LEN(A) + X",
    };
    std::vector<unsigned char> gaps(kObservations, 1);
    for (int obs = 0; obs < kObservations; ++obs)
        if (obs % 997 < 3 || (obs > 2000 && obs < 2100)) gaps[static_cast<size_t>(obs)] = 0;
    // After the data's special values: a pass that ends early never
    // translates its formula.
    const TestSample samples[] = {TestSample(400, kObservations - 1), TestSample(405, kObservations - 20, gaps)};
    for (const char* text : equations) {
        SCOPED_TRACE(text);
        for (const TestSample& sample : samples) {
            SCOPED_TRACE("sample from " + std::to_string(sample.FirstIncluded()));
            std::vector<Outcome> results[2];
            for (int enabled = 0; enabled < 2; ++enabled) {
                SetNativeCodeEnabled(enabled == 1);
                for (int obs = 0; obs < kObservations; ++obs) r->Data()[obs] = 1 + obs % 5;
                RPNModel model;
                model.SetText(text);
                model.ParseAndCheck(kSystemEquationFlags, nullptr);
                ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
                // The first pass translates the formula (at its start where
                // a stretch is long, else on its way); the second starts
                // with the code.
                model.Equations().EvaluateSample(&sample, true);
                ClearError();
                for (int obs = 0; obs < kObservations; ++obs) r->Data()[obs] = 1 + obs % 5;
                model.Equations().EvaluateSample(&sample, true);
                Outcome error;
                error.code = ErrorCode();
                error.subject = CurrentError().subject.c_str();
                error.detail = CurrentError().detail.c_str();
                ClearError();
                results[enabled].push_back(error);
                for (int obs = 0; obs < kObservations; ++obs) {
                    Outcome o;
                    o.bits = DoubleBits(r->Data()[obs]);
                    results[enabled].push_back(o);
                }
            }
            SetNativeCodeEnabled(true);
            EXPECT_EQ(results[1][0], results[0][0]) << "the error";
            for (size_t i = 1; i < results[0].size(); ++i)
                ASSERT_EQ(results[1][i], results[0][i]) << "obs " << i - 1;
        }
    }
}

// Model equations with an add factor of either kind, switched on and off,
// with and without the shift of the right side: the checking and main
// entries give the interpreter's bits at every observation (the factor has
// NA among its values and is shorter than the page).
TEST_F(NativeFormulaCode, AddFactorsOnAndOffGiveTheInterpretersBits) {
    std::vector<double> factor(kObservations - 100);
    for (size_t i = 0; i < factor.size(); ++i) factor[i] = i % 9 == 4 ? NA : 0.125 * static_cast<double>(i % 7) - 0.3;
    nobject* f = page.AddSeries("F", factor);
    const double shift = -0.625;
    const struct {
        const char* text;
        int kind;
    } rows[] = {{"R = X*Z + Y", 1}, {"R = X*Z + Y", 2}, {"LOG(R) = X + Y(-1)", 1}, {"R/X = Z", 2}};
    for (const auto& row : rows) {
        for (int on : {1, 0}) {
            for (const double* shiftValue : {static_cast<const double*>(nullptr), &shift}) {
                SCOPED_TRACE(std::string(row.text) + " kind " + std::to_string(row.kind) + (on ? " on" : " off") +
                             (shiftValue ? " shifted" : ""));
                RPNequation eq;
                eq.addFactorSeries[row.kind - 1] = f;
                eq.Compile(row.text, kCompileAssignment | kCompileNormalise | kCompileAddFactor);
                ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
                eq.addFactorsOn = on;
                eq.addFactorShift = shiftValue;
                ASSERT_TRUE(eq.PrepareEvaluation(true));
                eq.SelectEvaluator(true);
                ASSERT_TRUE(eq.TranslateNativeCode());
                CompareRuns(eq);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// ARMA terms whose term vector covers observations 100 to 3999, its
// values a closed formula of the observation.
class RangeTerms : public EquationArmaTerms {
public:
    RangeTerms() {
        for (int t = 100; t < 4000; ++t) values_.push_back(0.001 * (t % 37) - 0.0125);
        terms_ = {100, 3999, values_.data()};
    }
    void ReleaseInnovations() override {}
    bool ComputeInnovations(const ObservationSample*, int) override { return true; }
    int CoefficientCount() const override { return 0; }
    void GetCoefficient(int, nobject** vector, int* element) const override {
        *vector = nullptr;
        *element = 0;
    }

private:
    std::vector<double> values_;
};

std::unique_ptr<EquationArmaTerms> MakeRangeTerms(RPNequation&, const char*, bool) {
    return std::make_unique<RangeTerms>();
}

// The bracket's operand in generated code: the interpreter's bits at every
// observation, NA outside the term vector's range.
TEST_F(NativeFormulaCode, ArmaTermsGiveTheInterpretersBits) {
    for (const char* text : {"R = X*[AR(1)=0.5] + Y", "R = LOG(X) - [MA(1)=C(1)]"}) {
        SCOPED_TRACE(text);
        RPNequation eq;
        eq.armaMaker = &MakeRangeTerms;
        eq.Compile(text, kCompileAssignment);
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        ASSERT_TRUE(eq.TranslateNativeCode());
        CompareRuns(eq);
        if (HasFatalFailure()) return;
    }
}

TEST_F(NativeFormulaCode, EdgeCasesFollowTheInterpretersRules) {
    struct Edge {
        const char* text;
        int obs;
        uint64_t bits;
        int code;
    };
    const uint64_t kNA = DoubleBits(NA);
    const Edge edges[] = {
        // X at 0 is a positive number (uniform on 0.1 to 3).
        {"1/(X*0)", 0, kNA, kErrorDivisionByZero},
        {"EXP(X*0+1000)", 0, kNA, kErrorMathOverflow},
        {"@NAN(LOG(X*0), 5)", 0, DoubleBits(5.0), 0},
        // An infinite intermediate counts as NA, as in the interpreter.
        {"X*0+1E308*10 > 0", 0, kNA, 0},
        // A lag before the first observation, through the checking entry.
        {"X(-1)", 0, kNA, 0},
        {"@NAN(X(-1), 2)", 0, DoubleBits(2.0), 0},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.text);
        RPNequation eq;
        Prepare(eq, e.text);
        if (HasFatalFailure()) return;
        Outcome o = Observe(eq.native->checking, eq, e.obs);
        EXPECT_EQ(o.bits, e.bits);
        EXPECT_EQ(o.code, e.code);
    }
}

TEST_F(NativeFormulaCode, ATextResultIsThePackedReferenceOfItsString) {
    RPNequation eq;
    Prepare(eq, "A + \"!\"");
    ClearError();
    const double packed = eq.native->checking(&eq, 3);
    ASSERT_EQ(ErrorCode(), 0);
    const uint64_t bits = DoubleBits(packed);
    EXPECT_EQ(bits >> 32, 0x7FF80000u);
    EXPECT_STREQ(LastStringResult().c_str(), "d!");
    EXPECT_EQ(&FormulaStringAt(static_cast<uint32_t>(bits & 0xFFFFFFFFu)), &LastStringResult());
}

TEST_F(NativeFormulaCode, ATranslationWithAnErrorPendingKeepsNoCode) {
    RPNequation eq;
    eq.Compile("X+1", kCompileResultDecidesKind);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    eq.ReleaseNativeCode();
    const int before = LiveNativeCodeBlocks();
    SetError(kErrorDivisionByZero);
    EXPECT_EQ(GenerateNativeCode(eq), nullptr);
    EXPECT_FALSE(eq.TranslateNativeCode());
    EXPECT_EQ(eq.native, nullptr);
    EXPECT_EQ(LiveNativeCodeBlocks(), before);
    ClearError();
    // The next translation keeps its code.
    EXPECT_TRUE(eq.TranslateNativeCode());
    EXPECT_EQ(eq.evaluator, eq.native->checking);
}

// A selected formula is evaluated by the interpreter until it has been
// evaluated a thousand times, then by its generated code, with the same
// values throughout.
TEST_F(NativeFormulaCode, AFormulaIsTranslatedAfterAThousandEvaluations) {
    RPNequation eq;
    eq.Compile("LOG(X)*Y+X(-1)", kCompileResultDecidesKind);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    int evaluations = 0;
    for (; evaluations < 5000 && !eq.native; ++evaluations) {
        const int obs = evaluations % kObservations;
        const Outcome reference = Observe(RPNEvaluate, eq, obs);
        ASSERT_EQ(Observe(eq.evaluator, eq, obs), reference) << "evaluation " << evaluations;
    }
    EXPECT_EQ(evaluations, 1024);
    ASSERT_NE(eq.native, nullptr);
    EXPECT_EQ(eq.evaluator, eq.native->checking);
}

// The subexpression registers: a value stored once and read back twice
// within one evaluation, and a register that an earlier evaluation left
// (register 4 is read before this evaluation stores it). No formula text
// spells them yet, so the code is written by hand around X's load.
TEST_F(NativeFormulaCode, SubexpressionRegistersHoldTheirValues) {
    RPNequation eq;
    eq.Compile("X", kCompileResultDecidesKind);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(eq.code[kCodeHeaderWords], OP_PUSH_SERIES);
    const int32_t slot = eq.code[kCodeHeaderWords + 1];
    const int32_t trailer[2] = {eq.code[eq.code[0] + 1], eq.code[eq.code[0] + 2]};
    std::vector<int32_t> code(kCodeHeaderWords, 0);
    auto constant = [&code](double value) {
        code.push_back(OP_PUSH_CONST);
        code.push_back(0);
        code.push_back(0);
        WriteInlineDouble(&code[code.size() - 2], value);
    };
    // (x -> 3) * r3 + 1 / r3 + r4, then x + 1 -> 4.
    for (int32_t word : {int32_t(OP_PUSH_SERIES), slot, int32_t(OP_STORE_TEMP), 3, int32_t(OP_PUSH_TEMP), 3,
                         int32_t(OP_PUSH_TEMP), 3, int32_t(OP_MUL)})
        code.push_back(word);
    constant(1.0);
    for (int32_t word : {int32_t(OP_PUSH_TEMP), 3, int32_t(OP_DIV), int32_t(OP_ADD), int32_t(OP_PUSH_TEMP), 4,
                         int32_t(OP_ADD), int32_t(OP_PUSH_SERIES), slot})
        code.push_back(word);
    constant(1.0);
    for (int32_t word : {int32_t(OP_ADD), int32_t(OP_STORE_TEMP), 4, int32_t(OP_PUSH_TEMP), 3})
        code.push_back(word);
    code[0] = static_cast<int32_t>(code.size());
    code.push_back(OP_END);
    code.push_back(trailer[0]);
    code.push_back(trailer[1]);
    code[1] = static_cast<int32_t>(code.size());
    eq.code = code;
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    ASSERT_TRUE(eq.TranslateNativeCode());
    // Each evaluator runs every observation from the same registers.
    std::vector<Outcome> results[2];
    for (int native = 0; native < 2; ++native) {
        for (int k = 0; k < 10; ++k) FormulaTemporaryRegisters()[k] = 0.25;
        for (int obs = 0; obs < kObservations; ++obs)
            results[native].push_back(Observe(native ? eq.native->checking : RPNEvaluate, eq, obs));
    }
    // The register read before its store: X(0) + 1 of the observation before.
    auto* x = dynamic_cast<nvMatrix*>(FindPageObject("X", 0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(FormulaTemporaryRegisters()[4], x->Data()[kObservations - 1] + 1);
    for (int obs = 0; obs < kObservations; ++obs)
        ASSERT_EQ(results[1][static_cast<size_t>(obs)], results[0][static_cast<size_t>(obs)]) << "obs " << obs;
}

TEST_F(NativeFormulaCode, AnInstructionWithoutABodyIsAnInvalidOpcode) {
    RPNequation eq;
    eq.Compile("X+1", kCompileResultDecidesKind);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.ReleaseNativeCode();
    // 25026 is no instruction.
    eq.code[kCodeHeaderWords] = 25026;
    EXPECT_EQ(GenerateNativeCode(eq), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_STREQ(CurrentError().detail.c_str(), "invalid opcode");
    ClearError();
}

TEST_F(NativeFormulaCode, TheOptionOffKeepsTheInterpreter) {
    SetNativeCodeEnabled(false);
    RPNequation eq;
    eq.Compile("X+1", kCompileResultDecidesKind);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    EXPECT_EQ(eq.native, nullptr);
    EXPECT_EQ(eq.evaluator, &RPNEvaluate);
}

// No mapping of the process is writable and executable while ten thousand
// formulas hold code, and every block is released with its formula.
TEST_F(NativeFormulaCode, CodePagesAreNeverWritableAndExecutable) {
    const int before = LiveNativeCodeBlocks();
    {
        std::vector<std::unique_ptr<RPNequation>> formulas;
        for (int i = 0; i < 10000; ++i) {
            auto eq = std::make_unique<RPNequation>();
            // Every other formula has no packed form: both ways of writing code.
            const std::string text = (i % 2 ? "X*" : "LOG(X)*") + std::to_string(i) + "+Y(-" + std::to_string(i % 7) + ")";
            eq->Compile(text.c_str(), kCompileResultDecidesKind);
            ASSERT_TRUE(eq->PrepareEvaluation(true));
            eq->SelectEvaluator(true);
            ASSERT_TRUE(eq->TranslateNativeCode());
            formulas.push_back(std::move(eq));
        }
        EXPECT_EQ(LiveNativeCodeBlocks(), before + 10000);
        std::ifstream maps("/proc/self/maps");
        std::string line;
        int lines = 0;
        while (std::getline(maps, line)) {
            ++lines;
            const std::string perms = line.substr(line.find(' ') + 1, 4);
            EXPECT_FALSE(perms[1] == 'w' && perms[2] == 'x') << line;
        }
        EXPECT_GT(lines, 0);
    }
    EXPECT_EQ(LiveNativeCodeBlocks(), before);
}

// A hundred thousand translations and releases leave no block behind (the
// sanitizer build checks the heap).
TEST_F(NativeFormulaCode, TranslationsAndReleasesLeakNothing) {
    // A formula with general calls, one with a packed form and one without.
    RPNequation formulas[3];
    const char* const texts[] = {"LOG(X)+@MOVAV(Y, 3)*@LEN(A(-1))+C(1)", "X*Y-Z(-1)/4", "LOG(X)+Y/Z-C(1)"};
    for (int k = 0; k < 3; ++k) {
        formulas[k].Compile(texts[k], kCompileResultDecidesKind);
        ASSERT_EQ(ErrorCode(), 0);
        ASSERT_TRUE(formulas[k].PrepareEvaluation(true));
        formulas[k].ReleaseNativeCode();
    }
    const int before = LiveNativeCodeBlocks();
    for (int i = 0; i < 100000; ++i) {
        std::unique_ptr<NativeCode> code = GenerateNativeCode(formulas[i % 3]);
        ASSERT_NE(code, nullptr);
    }
    EXPECT_EQ(LiveNativeCodeBlocks(), before);
}

// The code reads its constants from its own block: with the formula's code
// overwritten after the translation, every entry still gives the values of
// the code it was made from.
TEST_F(NativeFormulaCode, TheCodeKeepsItsOwnConstants) {
    for (const char* text : {"X*2.5+1.25/Y-0.75", "LOG(X)*2.5+1.25/Y-0.75"}) {
        SCOPED_TRACE(text);
        RPNequation eq;
        Prepare(eq, text);
        if (HasFatalFailure()) return;
        eq.SelectEvaluator(false);
        std::vector<Outcome> reference;
        for (int obs = 0; obs < 200; ++obs) reference.push_back(Observe(RPNEvaluate, eq, obs));
        const std::vector<int32_t> code = eq.code;
        std::fill(eq.code.begin() + kCodeHeaderWords, eq.code.begin() + eq.code[0], 0x7FF00001);
        std::vector<double> ranged(200, 0.0);
        ASSERT_NE(eq.native->range, nullptr);
        // Each call stops after an observation that fails (Y is 0 at 17).
        for (int next = 0; next < 200; ClearError()) next = eq.native->range(&eq, next, 199, ranged.data() + next);
        for (int obs = 0; obs < 200; ++obs) {
            ASSERT_EQ(Observe(eq.native->main, eq, obs), reference[static_cast<size_t>(obs)]) << "obs " << obs;
            ASSERT_EQ(DoubleBits(ranged[static_cast<size_t>(obs)]), reference[static_cast<size_t>(obs)].bits) << "obs " << obs;
        }
        eq.code = code;
    }
}

// Translations share the generator's memory: a formula long enough that its
// translation hands that memory back, then short ones, all give the
// interpreter's values (the sanitizer build sees a block used after it
// was given back).
TEST_F(NativeFormulaCode, ALongFormulaBetweenShortOnesKeepsEveryTranslationSound) {
    std::string longText;
    for (int term = 0; term < 12000; ++term)
        longText += (term ? "+" : "") + std::string("Z(-") + std::to_string(term % 5) + ")/3.5";
    for (const char* text : {"X*Y-1", longText.c_str(), "X/Y+Z", "LOG(X)*Y"}) {
        SCOPED_TRACE(std::string(text).substr(0, 20));
        RPNequation eq;
        Prepare(eq, text);
        if (HasFatalFailure()) return;
        for (int obs = 0; obs < 200; ++obs) {
            const Outcome reference = Observe(RPNEvaluate, eq, obs);
            ASSERT_EQ(Observe(eq.native->checking, eq, obs), reference) << "obs " << obs;
        }
    }
}

// On a page of three cross-sections a lag that crosses a section's end is
// NA through the checking entry, and every observation agrees with the
// interpreter.
TEST(NativeCodePanel, ALagAcrossACrossSectionIsNA) {
    ClearError();
    SetNativeCodeEnabled(true);
    FormulaTestPage panel(12, {0, 4, 8});
    panel.AddSeries("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (const char* text : {"X(-1)", "X(1)-X(-2)", "@NAN(X(-1), 0)+X"}) {
        SCOPED_TRACE(text);
        RPNequation eq;
        eq.Compile(text, kCompileResultDecidesKind);
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        ASSERT_TRUE(eq.TranslateNativeCode());
        ASSERT_EQ(eq.panelPage, 1);
        for (int obs = 0; obs < 12; ++obs) {
            const Outcome reference = Observe(RPNEvaluate, eq, obs);
            ASSERT_EQ(Observe(eq.native->checking, eq, obs), reference) << "obs " << obs;
        }
    }
    RPNequation eq;
    eq.Compile("X(-1)", kCompileResultDecidesKind);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    EXPECT_TRUE(IsMissing(eq.Evaluate(4)));
    EXPECT_EQ(eq.Evaluate(5), 5.0);
}

}  // namespace
