// The symbolic library's classes, its refusals and its handles: priority
// classes and the identifier classifier, derivatives it cannot form, texts
// too long or too deep, dead handles and the text size protocol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/specification_text.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/expr_startup.h"
#include "expr/formula_page.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_codes.h"

namespace {

// Fixture for the expression library: a page of four observations with a series X and two set
// elements of C, plus a symbol table that classes names with JacobianIdentifierClass. Every
// expected number in these tests comes from X = {1.5, -2, 3, 0.5}, C(1) = 0.5 and C(2) = 1.3, with
// observations counted from 0, so changing a value here breaks the worked results below.
class MathExprTest : public ::testing::Test {
protected:
    MathExprTest() : page_(4) {
        page_.AddSeries("X", {1.5, -2, 3, 0.5});
        auto* c = static_cast<coefficient*>(FindPageObject("C", 43));
        *c->ElementAt(0, 0) = 0.5;
        *c->ElementAt(0, 1) = 1.3;
        table_ = mathsymtable_create(JacobianIdentifierClass, 1);
        // Taken after the table is made, so whatever the table itself adds is already in the
        // baseline. A test that ends by comparing with live_ must have destroyed each expression
        // it owns, but not table_.
        live_ = MathExprLiveHandles();
    }
    ~MathExprTest() override { mathsymtable_destroy(table_); }

    // Checks an expression by a second route: it is printed, the text is compiled by the formula
    // compiler, and that equation is evaluated at obs. A wrong print therefore shows up as a wrong
    // value. The order is Compile, PrepareEvaluation, SelectEvaluator, Evaluate; a pending error
    // or a failed preparation gives NA instead of a number.
    double EvaluateText(mathexpr e, int obs) {
        std::string text;
        EXPECT_TRUE(MathExprTextOf(e, text));
        RPNequation eq;
        eq.Compile(text.c_str(), 0);
        EXPECT_EQ(ErrorCode(), 0) << text;
        if (ErrorPending() || !eq.PrepareEvaluation(true)) return NA;
        eq.SelectEvaluator(true);
        return eq.Evaluate(obs);
    }

    FormulaTestPage page_;
    mathsymtable table_ = nullptr;
    int live_ = 0;
};

// Where a formula mixes classes one of them wins. C(1) + NA is undefined although it reads a
// coefficient, X(-1) + C(1) counts as observations, and a random draw outranks both coefficients
// and series.
TEST_F(MathExprTest, PriorityClassesFollowWhatTheFormulaReads) {
    const struct {
        const char* text;
        int priority;
    } rows[] = {
        {"3 + 4/7", kPriorityConstant},
        {"\"abc\"", kPriorityConstant},
        {"NA", kPriorityUndefined},
        {"C(1) + NA", kPriorityUndefined},
        {"C(1)*2 + EXP(C(2))", kPriorityCoefficients},
        {"@coef(1)^2", kPriorityCoefficients},
        {"X(-1) + C(1)", kPriorityObservations},
        {"@YEAR + 1", kPriorityObservations},
        {"NRND*C(1)", kPriorityRandom},
        {"@RUNIF(0, 1) + X", kPriorityRandom},
    };
    for (const auto& row : rows) {
        mathexpr e = mathexpr_create(table_, row.text);
        EXPECT_EQ(mathexpr_is_error(e), 0) << row.text;
        EXPECT_EQ(mathexpr_get_priority(e), row.priority) << row.text;
        mathexpr_destroy(e);
    }
}

// The two classifiers part on names the page does not hold: for NOSUCH and @trend the Jacobian one
// answers 44, as for a series, while the object one answers 199.
TEST_F(MathExprTest, ClassifierIgnoresCaseAndLooksNamesUpInThePage) {
    const struct {
        const char* name;
        int jacobianClass;
        int objectClass;
    } rows[] = {
        {"@coef", 43, 43}, {"@year", 44, 44}, {"@Obsnum", 44, 44}, {"@trend", 44, 199},
        {"c", 43, 43},     {"x", 44, 44},     {"NOSUCH", 44, 199},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(JacobianIdentifierClass(row.name), row.jacobianClass) << row.name;
        EXPECT_EQ(ObjectIdentifierClass(row.name), row.objectClass) << row.name;
    }
    // X was classed 44 in the loop above; with an error pending the same call gives 199, so a
    // caller must clear old errors before it classifies names.
    SetError(kErrorSyntax);
    EXPECT_EQ(JacobianIdentifierClass("X"), 199);
    ClearError();
}

// Steps, comparisons and functions outside the derivative table mark the
// derivative instead of giving a value; where they do not move with the
// variable, the derivative is an ordinary one.
TEST_F(MathExprTest, DerivativesItCannotFormAreMarkedNeverWrong) {
    const struct {
        const char* text;
        bool marked;
        double valueAtObs1;  // d/dC(1) at observation 1 (X = -2) when not marked
    } rows[] = {
        {"@RECODE(X > 0, C(1), C(2))", true, 0},
        {"C(2)*(X > C(1))", true, 0},
        {"ABS(C(1) - X)", true, 0},
        {"D(C(1)*X)", true, 0},
        {"@RECODE(X > 0, 3, 2)*C(1)", false, 2},
        {"(X > 0) + C(1)*X", false, -2},
    };
    mathexpr variable = mathexpr_create(table_, "C(1)");
    for (const auto& row : rows) {
        mathexpr e = mathexpr_create(table_, row.text);
        ASSERT_EQ(mathexpr_is_error(e), 0) << row.text;
        // The result is a vector with one child per variable, even for the single variable C(1),
        // so the derivative itself has to be fetched as the first child.
        mathexpr d = mathexpr_deriv(e, variable);
        mathexpr child = mathexpr_first_child(d);
        int size = 0, classWord = 0, flags = 0;
        ASSERT_TRUE(mathexpr_get_attributes(child, &size, &classWord, &flags));
        // The mark is a bit in the class word of the derivative. The expression being
        // differentiated is no error expression, so testing mathexpr_is_error on it would not
        // reveal the refusal.
        EXPECT_EQ((classWord & kMathClassNotDifferentiable) != 0, row.marked) << row.text;
        if (!row.marked) {
            // At observation 1, X is -2: X > 0 is false, so @RECODE(X > 0, 3, 2)*C(1) has the
            // derivative 2, and (X > 0) + C(1)*X has the derivative X = -2.
            EXPECT_DOUBLE_EQ(EvaluateText(child, 1), row.valueAtObs1) << row.text;
        }
        // Destroying the vector also ends its child, which is why child gets no destroy call of
        // its own.
        mathexpr_destroy(d);
        mathexpr_destroy(e);
    }
    mathexpr_destroy(variable);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A text that cannot be parsed still yields a handle, one that carries the error code. The limits
// hold for nested parentheses, nested calls, chains of signs and powers, and sheer length alike,
// and each ends in an error code rather than in exhausted recursion.
TEST_F(MathExprTest, MalformedTooDeepOrTooLongTextsGiveErrorExpressions) {
    const struct {
        std::string text;
        int error;
    } rows[] = {
        {"C(1) +", kErrorSyntax},
        {"(C(1) + X", kErrorUnmatchedParenthesis},
        {"LOG(X, 2, 3, 4)", kErrorArgumentCount},
        {Repeat("(", 1000) + "X" + Repeat(")", 1000), kErrorEquationTooComplex},
        {Repeat("EXP(", 1000) + "X" + Repeat(")", 1000), kErrorEquationTooComplex},
        {Repeat("-", 1000) + "X", kErrorEquationTooComplex},
        {"X" + Repeat("^X", 5000), kErrorEquationTooComplex},
        {"X" + Repeat("+X", 50000), kErrorEquationTooComplex},
    };
    for (const auto& row : rows) {
        mathexpr e = mathexpr_create(table_, row.text.c_str());
        // The message shows the first 40 characters, because the longest row is 100,001 characters
        // long.
        EXPECT_EQ(mathexpr_is_error(e), row.error) << row.text.substr(0, 40);
        int size = 0, classWord = 0, flags = 0;
        mathexpr_get_attributes(e, &size, &classWord, &flags);
        EXPECT_LT(classWord, 0);
        EXPECT_EQ(flags & kMathFlagFailed, kMathFlagFailed);
        // Error expressions are owned like others; leaving one out here would make the live count
        // at the end of the test differ.
        mathexpr_destroy(e);
    }
    // A caller's pending error is neither read nor lost by a parse.
    SetError(kErrorMissingValue);
    mathexpr e = mathexpr_create(table_, "X + 1");
    EXPECT_EQ(mathexpr_is_error(e), 0);
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    ClearError();
    mathexpr_destroy(e);
    EXPECT_EQ(MathExprLiveHandles(), live_);
}

TEST_F(MathExprTest, LongFlatSumsParseAndPrintBackTheSameValue) {
    // 5,000 terms: the sum stays flat, so nothing recurses 5,000 deep.
    std::string text = "C(1)";
    // Even i adds -0.5*X(-1) and odd i adds X, so each occurs 2,500 times. The coefficient of X is
    // then 2500 and that of X(-1) is -0.5 * 2500 = -1250.
    for (int i = 0; i < 5000; ++i) text += i % 2 ? "+X" : "-0.5*X(-1)";
    mathexpr e = mathexpr_create(table_, text.c_str());
    ASSERT_EQ(mathexpr_is_error(e), 0);
    // The formula compiler's own stack limit refuses a text this long, so
    // the sum is checked through its derivatives.
    mathexpr x = mathexpr_create(table_, "{X, X(-1)}");
    mathexpr d = mathexpr_deriv(e, x);
    mathexpr child = mathexpr_first_child(d);
    // Reading the child as a number works because the like terms have been gathered into one
    // constant. X and X(-1) count as different variables, and the children follow the order of the
    // variable list.
    EXPECT_DOUBLE_EQ(mathexpr_as_number(child), 2500);
    mathexpr_next_child(&child);
    EXPECT_DOUBLE_EQ(mathexpr_as_number(child), -1250);
    mathexpr_destroy(d);
    mathexpr_destroy(x);
    mathexpr_destroy(e);
}

TEST_F(MathExprTest, TextReportsTheSizeItNeedsAndNeverOverruns) {
    mathexpr e = mathexpr_create(table_, "C(1) + C(2)*X(-1) + @CNORM(X)");
    std::string full;
    ASSERT_TRUE(MathExprTextOf(e, full));
    char buffer[16];
    // The buffer has 16 bytes but the call is told 8. The fill makes a write into the upper half
    // visible.
    std::memset(buffer, 'z', sizeof buffer);
    int need = mathexpr_as_text(e, buffer, 8);
    EXPECT_EQ(need, static_cast<int>(full.size()) + 1);
    // A buffer that is too small gets an empty string, not a cut-off text. The return value still
    // tells the full size, terminator included, so a caller can allocate and ask again.
    EXPECT_EQ(buffer[0], 0);
    for (int i = 8; i < 16; ++i) EXPECT_EQ(buffer[i], 'z');
    std::vector<char> exact(static_cast<size_t>(need));
    EXPECT_EQ(mathexpr_as_text(e, exact.data(), need), need);
    EXPECT_EQ(std::string(exact.data()), full);
    mathexpr_destroy(e);
}

// A handle stays recognisable as dead after its expression is gone. The new vector is created
// straight after the destroy so that it may take the freed place, and the old handles must not
// reach it.
TEST_F(MathExprTest, DestroyedHandlesAreRefusedEvenWhenTheirSlotIsReused) {
    mathexpr vector = mathexpr_create(table_, "{C(1), X}");
    mathexpr child = mathexpr_first_child(vector);
    ASSERT_TRUE(mathexpr_is_symbol(child));
    mathexpr_destroy(child);  // a child belongs to its vector
    EXPECT_TRUE(mathexpr_is_symbol(child));
    // This ends both handles: the vector's own and that of the child taken from it.
    mathexpr_destroy(vector);
    mathexpr reused = mathexpr_create(table_, "{X, X}");
    for (mathexpr dead : {vector, child}) {
        EXPECT_NE(mathexpr_is_error(dead), 0);
        EXPECT_EQ(mathexpr_as_text(dead, nullptr, 0), 0);
        EXPECT_EQ(mathexpr_get_attributes(dead, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(mathexpr_deriv(dead, reused), nullptr);
        EXPECT_EQ(mathexpr_first_child(dead), nullptr);
    }
    mathexpr_destroy(vector);  // a second destroy does nothing
    EXPECT_EQ(mathexpr_child_count(reused), 2);
    mathexpr_destroy(reused);
    // Symbol table handles follow the same rule. On a dead table create gives null, not an error
    // expression, and add gives 0.
    mathsymtable dead = mathsymtable_create(nullptr, 1);
    mathsymtable_destroy(dead);
    EXPECT_EQ(mathexpr_create(dead, "X"), nullptr);
    EXPECT_EQ(mathsymtable_add(dead, "X", 44), 0);
    EXPECT_EQ(MathExprLiveHandles(), live_);
}

TEST_F(MathExprTest, ImplicitEquationsAndLinearity) {
    mathexpr variables = mathexpr_create(table_, "{C(1), C(2)}");
    // The parse flag admits the "=". The equation is then rewritten in place as left minus right,
    // which is the form the linearity calls below work on.
    mathexpr e = mathexpr_create_ex(table_, "LOG(X) = C(1) + C(2)*X(-1)", kMathParseImplicit);
    ASSERT_EQ(mathexpr_is_error(e), 0);
    ASSERT_TRUE(mathexpr_make_implicit(e));
    // LOG(3) - (0.5 + 1.3 * -2) at observation 2.
    EXPECT_NEAR(EvaluateText(e, 2), std::log(3.0) - (0.5 - 2.6), 1e-15);
    EXPECT_TRUE(mathexpr_is_linear(e, variables));
    // One coefficient per variable comes back, in the order of the variable list, so the second
    // child belongs to C(2). The right side was subtracted, hence -X(-1), which is 2 where X(-1)
    // is -2.
    mathexpr coefficients = mathexpr_lincoefs(e, variables);
    mathexpr second = mathexpr_first_child(coefficients);
    mathexpr_next_child(&second);
    EXPECT_DOUBLE_EQ(EvaluateText(second, 2), 2);  // -X(-1) at observation 2
    mathexpr nonlinear = mathexpr_create(table_, "C(1)*EXP(C(2)*X)");
    EXPECT_FALSE(mathexpr_is_linear(nonlinear, variables));
    for (mathexpr h : {variables, e, coefficients, nonlinear}) mathexpr_destroy(h);
}


// The set, copy and range operations, and texts through the text layer,
// which StartExpr connects to the library.
class MathExprSetTest : public MathExprTest {
public:
    // The base class has already recorded live_ when this runs, so a handle kept by StartExpr
    // would show in the counts.
    MathExprSetTest() { StartExpr(); }
    // Values of the vector's children at obs, in order. mathexpr_next_child moves the handle on in
    // place and leaves null after the last child, which ends the loop; an empty vector gives an
    // empty result.
    std::vector<double> Values(mathexpr vector, int obs) {
        std::vector<double> out;
        for (mathexpr child = mathexpr_first_child(vector); child; mathexpr_next_child(&child))
            out.push_back(EvaluateText(child, obs));
        return out;
    }
};

// Observation 2: X = 3, X(-1) = -2, C(1) = 0.5, C(2) = 1.3.
TEST_F(MathExprSetTest, SetOperationsKeepOrderAndTellElementsApartByWhatTheyAre) {
    // The repeated X and the lower-case x are deliberate. Operations keep duplicates and the order
    // of the first operand, so the intersection of a and b is X, C(1), X, or 3, 0.5, 3. X and
    // X(-1) are different elements, which leaves X(-1) = -2 as the complement.
    mathexpr a = mathexpr_create(table_, "{X, C(1), X(-1), X}");
    mathexpr b = mathexpr_create(table_, "{C(2), x, C(1)}");
    mathexpr single = mathexpr_create(table_, "C(2)");
    const struct {
        const char* what;
        mathexpr result;
        std::vector<double> values;
    } rows[] = {
        {"join", mathexpr_join(a, b), {3, 0.5, -2, 3, 1.3, 3, 0.5}},
        {"join of a single expression", mathexpr_join(single, a), {1.3, 3, 0.5, -2, 3}},
        {"intersection", mathexpr_intersection(a, b), {3, 0.5, 3}},
        {"complement", mathexpr_complement(a, b), {-2}},
        {"complement of nothing", mathexpr_complement(single, b), {}},
        {"intersection with a single expression", mathexpr_intersection(b, single), {1.3}},
    };
    for (const auto& row : rows) {
        // An empty set is still a vector handle with no children; null is what a dead operand
        // gives, as the join after the loop shows.
        ASSERT_NE(row.result, nullptr) << row.what;
        EXPECT_EQ(mathexpr_child_count(row.result), static_cast<int>(row.values.size())) << row.what;
        EXPECT_EQ(Values(row.result, 2), row.values) << row.what;
        mathexpr_destroy(row.result);
    }
    mathexpr_destroy(single);
    EXPECT_EQ(mathexpr_join(a, single), nullptr);  // single is dead
    for (mathexpr h : {a, b}) mathexpr_destroy(h);
    EXPECT_EQ(MathExprLiveHandles(), live_);
}

TEST_F(MathExprSetTest, ChildrenCombineBackIntoTheirExpression) {
    const struct {
        const char* text;
        bool sum;  // the children add up to the expression (else multiply)
        int count;
    } rows[] = {
        {"C(1) - X*C(2) + X(-1)", true, 3},
        {"X/C(2)*X(-1)", false, 3},
        {"C(2)^X", false, 2},
        {"@CNORM(X)", false, 1},
    };
    for (const auto& row : rows) {
        mathexpr e = mathexpr_create(table_, row.text);
        mathexpr children = mathexpr_get_children(e);
        ASSERT_EQ(mathexpr_child_count(children), row.count) << row.text;
        // Powers and single-argument functions are left out here, since adding or multiplying
        // their children does not give the expression back.
        if (std::string(row.text).find('^') == std::string::npos && row.count > 1) {
            std::vector<double> parts = Values(children, 2);
            // The neutral element of the operation. For C(1) - X*C(2) + X(-1) the parts are 0.5,
            // -3.9 and -2, adding up to -5.4: a minus sign travels with its child, just as a
            // divisor comes as a reciprocal factor.
            double combined = row.sum ? 0 : 1;
            for (double v : parts) combined = row.sum ? combined + v : combined * v;
            EXPECT_NEAR(combined, EvaluateText(e, 2), 1e-14) << row.text;
        }
        mathexpr_destroy(children);
        mathexpr_destroy(e);
    }
    // A power's base and exponent; nothing below a symbol.
    mathexpr power = mathexpr_create(table_, "C(2)^X");
    mathexpr parts = mathexpr_get_children(power);
    EXPECT_EQ(Values(parts, 2), (std::vector<double>{1.3, 3}));
    mathexpr symbol = mathexpr_create(table_, "X");
    mathexpr none = mathexpr_get_children(symbol);
    EXPECT_EQ(mathexpr_child_count(none), 0);
    for (mathexpr h : {power, parts, symbol, none}) mathexpr_destroy(h);
    EXPECT_EQ(MathExprLiveHandles(), live_);
}

TEST_F(MathExprSetTest, AssignGivesTheTargetACopyThatOutlivesTheSource) {
    mathexpr target = mathexpr_create(table_, "X");
    mathexpr source = mathexpr_create(table_, "C(1)*X + 1");
    // The target keeps its handle and changes its content. Since it holds a copy, destroying the
    // source leaves 0.5 * 3 + 1 = 2.5 to be evaluated.
    ASSERT_EQ(mathexpr_assign(target, source), 1);
    mathexpr_destroy(source);
    EXPECT_DOUBLE_EQ(EvaluateText(target, 2), 2.5);
    EXPECT_EQ(mathexpr_assign(target, source), 0);  // a dead source
    mathexpr vector = mathexpr_create(table_, "{X, C(1)}");
    EXPECT_EQ(mathexpr_assign(mathexpr_first_child(vector), target), 0);  // a child is not owned
    EXPECT_DOUBLE_EQ(EvaluateText(mathexpr_first_child(vector), 2), 3);
    for (mathexpr h : {target, vector}) mathexpr_destroy(h);
    EXPECT_EQ(MathExprLiveHandles(), live_);
}

TEST_F(MathExprSetTest, IndexRangesOfNumbersAndPairs) {
    mathexpr ranges = mathexpr_create(table_, "{4, {2, 7}, 2.5, {1, 2, 3}, X}");
    mathexpr number = mathexpr_create(table_, "-3");
    // An element gives a range if it is a whole number n, read as n to n, or a list of two
    // numbers. A fraction, a list of three, a symbol and an index outside 0 to 4 fail, and both
    // outputs then read -1. A lone number behaves as a list with one element, so index 0 works and
    // index 1 does not.
    const struct {
        mathexpr expression;
        int index;
        int ok, first, last;
    } rows[] = {
        {ranges, 0, 1, 4, 4},  {ranges, 1, 1, 2, 7},  {ranges, 2, 0, -1, -1}, {ranges, 3, 0, -1, -1},
        {ranges, 4, 0, -1, -1}, {ranges, 5, 0, -1, -1}, {ranges, -1, 0, -1, -1}, {number, 0, 1, -3, -3},
        {number, 1, 0, -1, -1},
    };
    for (const auto& row : rows) {
        int first = -1, last = -1;
        EXPECT_EQ(mathexpr_irange1d(row.expression, row.index, &first, &last), row.ok) << row.index;
        EXPECT_EQ(first, row.first) << row.index;
        EXPECT_EQ(last, row.last) << row.index;
    }
    for (mathexpr h : {ranges, number}) mathexpr_destroy(h);
    // Brace lists nest as deep as parentheses do, and no deeper.
    mathexpr deep = mathexpr_create(table_, (Repeat("{", 1000) + "1" + Repeat("}", 1000)).c_str());
    EXPECT_EQ(mathexpr_is_error(deep), kErrorEquationTooComplex);
    mathexpr_destroy(deep);
}

// Texts of any length come back whole through the scratch buffer of the
// text layer: one that fits, one that grows the buffer, and one past the
// buffer's largest size.
TEST_F(MathExprSetTest, ExpressionTextOfAnyLengthThroughTheTextLayer) {
    mathexpr small = mathexpr_create(table_, "C(1)*X(-1) + @CNORM(X)");
    EXPECT_NEAR(EvaluateText(small, 2), 0.5 * -2 + 0.99865010196837, 1e-12);
    std::string viaLayer(MathExprText(small, 0).c_str());
    std::string direct;
    ASSERT_TRUE(MathExprTextOf(small, direct));
    EXPECT_EQ(viaLayer, direct);
    mathexpr_destroy(small);
    mathexpr vector = mathexpr_create(table_, "{X(-1), C(1), X}");
    // Each pass joins the vector with itself, so three elements become 3 * 2^14 = 49,152 at pass
    // 13 and 3 * 2^17 = 393,216 at pass 16. Those two passes are checked because their texts
    // exceed 65,536 and 1,048,576 bytes.
    for (int doubling = 0; doubling < 17; ++doubling) {
        mathexpr longer = mathexpr_join(vector, vector);
        // The old vector can go at once because the joined one holds its own elements; without
        // this each pass would leave a handle behind.
        mathexpr_destroy(vector);
        vector = longer;
        int need = mathexpr_as_text(vector, nullptr, 0);
        if (doubling == 13 || doubling == 16) {
            ASSERT_GT(need, doubling == 13 ? 65536 : 1048576);
            vstring& text = MathExprText(vector, 1);
            EXPECT_EQ(ErrorCode(), 0);
            // The needed size counts the terminator and Length does not, hence the difference of
            // one.
            EXPECT_EQ(text.Length(), need - 1);
            ASSERT_TRUE(MathExprTextOf(vector, direct));
            EXPECT_EQ(std::string(text.c_str()), direct);
        }
    }
    mathexpr_destroy(vector);
    // A destroyed expression has no text and raises nothing.
    EXPECT_EQ(MathExprText(vector, 0).Length(), 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(MathExprLiveHandles(), live_);
}

}  // namespace
