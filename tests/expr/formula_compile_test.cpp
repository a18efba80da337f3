// The formula compiler and scanner: the code it emits, the errors of bad text
// with their messages, the nesting and stack limits, and the fusion pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "tests/expr/formula_page.h"

namespace {

// Fixture for compiling formulas against a page of four observations that holds series, a scalar,
// a vector and a matrix, so that a name can resolve to different kinds of object. X, Y and Z hold
// the same numbers: observation t, counted from 0, reads t + 1 from whichever is named.
class FormulaCompile : public ::testing::Test {
protected:
    void SetUp() override {
        // The pending error is shared by the whole process, so one left by an earlier test would
        // make the helpers below give up before they look at any code.
        ClearError();
        // The pointer is kept so that a test can check that compiling left the stored values
        // alone.
        x = page.AddSeries("X", {1, 2, 3, 4});
        page.AddSeries("Y", {1, 2, 3, 4});
        page.AddSeries("Z", {1, 2, 3, 4});
        page.Add(Scalar::ConstructValue(2.5), "S");
        Vector* v = page.Add(new Vector(3, 0, 1), "V");
        // Data() counts from 0 and formulas count from 1, so this element is V(2) in a formula.
        v->Data()[1] = 7;
        // Gives the name M something that exists but cannot be read with one index, as the row
        // M(1) of the error table needs.
        page.Add(new Matrix(2, 2, 0), "M");
    }
    void TearDown() override { ClearError(); }

    // The opcodes of the compiled body, operand words left out.
    std::vector<int32_t> Opcodes(const char* text, int optimise) {
        RPNequation eq;
        // The result decides the kind here because some tables hold formulas whose result is a
        // string, such as "A" + "B".
        eq.Compile(text, kCompileResultDecidesKind, optimise);
        std::vector<int32_t> ops;
        // A failed compile gives an empty list and leaves the error set, so the caller can print
        // its code beside the mismatch.
        if (ErrorPending()) return ops;
        // code[0] is the index of the last word in use, hence the <=. The step skips an opcode
        // with its operands; landing on an operand word would read data as an instruction. A lone
        // constant is an opcode and two words of double, so the walk goes from the header to
        // header + 3, where it finds OP_END.
        for (int pc = kCodeHeaderWords; pc <= eq.code[0]; pc += 1 + OperandWordCount(eq.code[pc]))
            ops.push_back(eq.code[pc]);
        return ops;
    }
    double ValueAt(const char* text, int obs) {
        RPNequation eq;
        eq.Compile(text, 0);
        // -999 is a result no test here expects, so a formula that fails to compile or prepare
        // shows up as a wrong value. A compile error stays set for the caller.
        if (ErrorPending() || !eq.PrepareEvaluation(true)) return -999;
        // Takes the mode with range tests whether or not the formula has a lag, so a reference
        // beyond the page's ends is checked.
        eq.SelectEvaluator(true);
        return eq.Evaluate(obs);
    }

    FormulaTestPage page{4};
    TestSeries* x = nullptr;
};

// Compiled with fusion off, so the list shows the parser's own order. In -X^2 the power comes
// before the negation, which makes it -(X^2). Comparing with NA or with an empty string selects
// opcodes of its own in place of the plain equality, and a + between strings becomes a
// concatenation.
TEST_F(FormulaCompile, PostfixOrderFollowsPrecedence) {
    struct Row {
        const char* text;
        std::vector<int32_t> ops;
    } rows[] = {
        {"X+Y*Z-X", {OP_PUSH_SERIES, OP_PUSH_SERIES, OP_PUSH_SERIES, OP_MUL, OP_ADD, OP_PUSH_SERIES, OP_SUB, OP_END}},
        {"-X^2", {OP_PUSH_SERIES, OP_PUSH_CONST, OP_POW, OP_NEG, OP_END}},
        {"X-Y-Z", {OP_PUSH_SERIES, OP_PUSH_SERIES, OP_SUB, OP_PUSH_SERIES, OP_SUB, OP_END}},
        {"+X", {OP_PUSH_SERIES, OP_END}},
        {"X + + Y", {OP_PUSH_SERIES, OP_PUSH_SERIES, OP_ADD, OP_END}},
        {"X = NA", {OP_PUSH_SERIES, OP_PUSH_CONST, OP_EQNA, OP_END}},
        {"NA <> X", {OP_PUSH_CONST, OP_PUSH_SERIES, OP_NEQNA, OP_END}},
        {"X = Y", {OP_PUSH_SERIES, OP_PUSH_SERIES, OP_EQ, OP_END}},
        {"\"A\" = \"\"", {OP_PUSH_STRING, OP_PUSH_STRING, OP_SEQNA, OP_END}},
        {"\"A\" + \"B\"", {OP_PUSH_STRING, OP_PUSH_STRING, OP_CONCAT, OP_END}},
        {"@RECODE(X>0, \"A\"+\"B\", \"C\")",
         {OP_PUSH_SERIES, OP_PUSH_CONST, OP_GT, OP_PUSH_STRING, OP_PUSH_STRING, OP_CONCAT, OP_PUSH_STRING, OP_SRECODE,
          OP_END}},
        {"@IIF(X, 1, 2)", {OP_PUSH_SERIES, OP_PUSH_CONST, OP_PUSH_CONST, OP_RECODE, OP_END}},
        {"@SQRT(X) 'a comment", {OP_PUSH_SERIES, OP_SQR, OP_END}},
        {"S + V(2)", {OP_PUSH_CONST, OP_PUSH_CONST, OP_ADD, OP_END}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Opcodes(row.text, 0), row.ops) << row.text << " error " << ErrorCode();
        // Without this, one row that fails to compile would make the following rows return empty
        // lists too.
        ClearError();
    }
    // Scalars and vector elements are bound by value when compiled.
    EXPECT_DOUBLE_EQ(ValueAt("S + V(2)", 0), 9.5);
}

// The same walk with fusion on. X+Y*Z unfused is three pushes, a multiply and an add; fused, the
// last push, the multiply and the add become one instruction that names Z. The row 1-3 shows that
// a subtraction of two constants is left for evaluation, and the two ways to write a log ratio
// give different instructions.
TEST_F(FormulaCompile, FusionRewritesFrequentSequences) {
    struct Row {
        const char* text;
        std::vector<int32_t> ops;
    } rows[] = {
        {"LOG(X/Y)", {OP_PUSH_LOG_RATIO, OP_END}},
        {"LOG(X)-LOG(Y)", {OP_PUSH_LOG_RATIO_SAFE, OP_END}},
        {"LOG(X)+0.5*X(-1)", {OP_PUSH_LOG_SERIES, OP_PUSH_CONST, OP_MULADD_SERIES, OP_END}},
        {"X+Y*Z", {OP_PUSH_SERIES, OP_PUSH_SERIES, OP_MULADD_SERIES, OP_END}},
        {"Y*3+1", {OP_PUSH_SERIES, OP_MUL_CONST, OP_PUSH_CONST, OP_ADD, OP_END}},
        {"1-3", {OP_PUSH_CONST, OP_PUSH_CONST, OP_SUB, OP_END}},
        {"(X*Y)+(Z*2)*Y", {OP_PUSH_SERIES, OP_MUL_SERIES, OP_PUSH_SERIES, OP_MUL_CONST, OP_MULADD_SERIES, OP_END}},
    };
    for (const Row& row : rows) EXPECT_EQ(Opcodes(row.text, 1), row.ops) << row.text;
    // -3 becomes a negative literal.
    RPNequation eq;
    // The minus sign is absorbed into the constant, so no OP_NEG follows the push.
    eq.Compile("-3", 0);
    ASSERT_EQ(eq.code[kCodeHeaderWords], OP_PUSH_CONST);
    EXPECT_EQ(ReadInlineDouble(&eq.code[kCodeHeaderWords + 1]), -3.0);
    // The push sits at the header's end, its double fills the next two words, and OP_END is the
    // third word after the push. code[0] points at that OP_END.
    EXPECT_EQ(eq.code[0], kCodeHeaderWords + 3);
    // code[1] holds the total length of the code vector, which is a count and not an index like
    // code[0].
    EXPECT_EQ(eq.code[1], static_cast<int32_t>(eq.code.size()));
}

// Checks the code, the subject and the detail, because the message is built from them. An empty
// string in a row demands that the field is empty, so text left over from another error would fail
// the row.
TEST_F(FormulaCompile, BadTextGivesTheErrorWithItsText) {
    // One character past the limit of 200, the shortest word that must be refused.
    std::string longWord(201, 'A');
    struct Row {
        std::string text;
        int code;
        const char* subject;
        const char* detail;
    } rows[] = {
        {"(X", kErrorUnmatchedParenthesis, "", ""},
        {"(X, Y)", kErrorSyntax, "", ""},
        {"X)", kErrorSyntax, "", ""},
        {"X * / Y", kErrorSyntax, "", ""},
        {"X Y", kErrorSyntax, "", ""},
        {"LOG X", kErrorArgumentCount, "", "LOG function"},
        {"@TDIST(1)", kErrorArgumentCount, "", "@TDIST function"},
        {"@RECODE(X, 1)", kErrorArgumentCount, "", "@RECODE function"},
        {"NOSUCH + 1", kErrorNotDefined, "NOSUCH", ""},
        {"X + \"A\"", kErrorNumericOperatorOnString, "", ""},
        {"LOG(\"A\")", kErrorStringToNumericArgument, "", "LOG function"},
        {"@LEN(X)", kErrorNumericToStringArgument, "", "@LEN function"},
        {"@RECODE(X > 0, X, \"A\")", kErrorBadArgumentIn, "", "@RECODE function"},
        {"\"AB", kErrorUnmatchedQuotes, "", ""},
        {longWord, kErrorSyntax, "", "- a word of 201 characters (a formula takes words of at most 200 characters)"},
        {"\"" + std::string(250, 'X') + "\"", kErrorSyntax, "",
         "- a text in quotes of 250 characters (a formula takes words of at most 200 characters, quotes included)"},
        {"S(1)", kErrorIllegalLagOrIndex, "", "for scalar S"},
        {"M(1)", kErrorIllegalLagOrIndex, "", "for matrix M"},
        {"X(1,2)", kErrorIllegalLagOrIndex, "", "for series X"},
        {"X(,)", kErrorIllegalLagOrIndex, "", "X(,)"},
        {"V(0)", kErrorNotValidIndex, "0", "vector-series-coefficient V"},
        {"@COEF(0)", kErrorNotValidIndex, "", "for @COEF"},
        {"@NOSUCHFUNCTION(X)", kErrorNotAFormulaFunction, "@NOSUCHFUNCTION", ""},
    };
    for (const Row& row : rows) {
        // A new equation for each row keeps the outcome of one bad text from reaching the next.
        RPNequation eq;
        eq.Compile(row.text.c_str(), 0);
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        EXPECT_STREQ(CurrentError().subject.c_str(), row.subject) << row.text;
        EXPECT_STREQ(CurrentError().detail.c_str(), row.detail) << row.text;
        // The next row has to start without an error, or its result could be this row's.
        ClearError();
    }
    // The message of a wrong argument count reads as one sentence.
    RPNequation eq;
    eq.Compile("LOG X", 0);
    EXPECT_STREQ(GetErrorMessage().c_str(), "Incorrect number of arguments for LOG function");
}

// A formula nested or chained past the parser's fixed tables is refused with
// error 12, never written past them; one within them compiles and runs.
TEST_F(FormulaCompile, NestingAndStackLimitsGiveAnError) {
    // Builds X inside the given number of parenthesis pairs: nested(2) is ((X)).
    auto nested = [](int depth) { return std::string(depth, '(') + "X" + std::string(depth, ')'); };
    // 29 pairs are the deepest that compile, and the table below starts with 30. Observation 2 of
    // X is 3.
    EXPECT_DOUBLE_EQ(ValueAt(nested(29).c_str(), 2), 3.0);
    EXPECT_EQ(ErrorCode(), 0);
    struct Row {
        std::string text;
        int code;
    } rows[] = {
        {nested(30), kErrorEquationTooComplex},
        {nested(1000), kErrorEquationTooComplex},
        {std::string(1000, '(') + "X", kErrorEquationTooComplex},
        // Each unary minus waits on the operator stack.
        {std::string(100, '-') + "X", kErrorEquationTooComplex},
        {std::string(100000, '-') + "X", kErrorEquationTooComplex},
        // A three-argument function opens two depths more than its "(".
        {std::string(27, '(') + "@RECODE(1,2,3)" + std::string(27, ')'), kErrorEquationTooComplex},
    };
    for (const Row& row : rows) {
        RPNequation eq;
        eq.Compile(row.text.c_str(), 0);
        // Cuts the printed text, since one row is more than 100,000 characters long.
        EXPECT_EQ(ErrorCode(), row.code) << row.text.substr(0, 40);
        ClearError();
    }
    // The accepted side of the last row above: 26 parentheses, the function's own and its two
    // extra depths make 29, where 27 make 30. The condition 1 is true, so the result is X at
    // observation 1, which is 2.
    EXPECT_DOUBLE_EQ(ValueAt((std::string(26, '(') + "@RECODE(1,X,3)" + std::string(26, ')')).c_str(), 1), 2.0);
    // 98 unary minus signs fit the operator stack (one place is the end's).
    EXPECT_DOUBLE_EQ(ValueAt((std::string(98, '-') + "X").c_str(), 1), 2.0);
    // A long formula that never nests is no error: X+X+...+X, 100,000 characters.
    std::string sum = "X";
    while (sum.size() < 100000) sum += "+X";
    // A sum of n terms has 2n - 1 characters. The loop stops at 100,001, so there are 50,001 terms
    // and the value at observation 3 is 4 * 50,001 = 200,004.
    const double terms = static_cast<double>((sum.size() + 1) / 2);
    EXPECT_DOUBLE_EQ(ValueAt(sum.c_str(), 3), 4.0 * terms);
    EXPECT_EQ(ErrorCode(), 0);
}

// Which formulas are nonlinear in their coefficients, fused or not.
TEST_F(FormulaCompile, NonlinearityInTheCoefficients) {
    // The linear rows are sums in which a term holds at most one coefficient, multiplied by data.
    // A coefficient in a divisor, a power or a function argument is nonlinear, and so is a product
    // of two: the last row multiplies out to a term C(2)*C(3)*Y.
    struct Row {
        const char* text;
        bool nonlinear;
    } rows[] = {
        {"C(1) + C(2)*X", false},
        {"C(1)*X + C(2)*X(-1)/Y", false},
        {"-C(1)*X + EXP(X)*C(2)", false},
        {"X + Y", false},
        {"X/C(1)", true},
        {"C(1)*C(2)*X", true},
        {"LOG(C(1)) + X", true},
        {"X^C(1)", true},
        {"C(1)^2", true},
        {"@RECODE(X > 0, C(1), 0)", true},
        {"C(1) + C(2)*(X + C(3)*Y)", true},
    };
    for (const Row& row : rows) {
        // Fusion replaces instructions, and the answer must not depend on whether it ran.
        for (int optimise = 0; optimise <= 1; ++optimise) {
            RPNequation eq;
            eq.Compile(row.text, 0, optimise);
            ASSERT_EQ(ErrorCode(), 0) << row.text;
            EXPECT_EQ(eq.IsNonlinear(), row.nonlinear) << row.text << (optimise ? " fused" : " unfused");
        }
    }
}

// The text after "@ " is kept apart; the formula before it compiles alone.
// @COEF(i, start) stores its start value, which may be an expression.
TEST_F(FormulaCompile, ParameterReferencesStoreTheirStartValues) {
    RPNequation eq;
    // Index 2 is skipped on purpose: the store must still reach up to index 3.
    eq.Compile("@COEF(1) + @COEF(3, 2*0.25) * X", 0);
    ASSERT_EQ(ErrorCode(), 0);
    // Sized by the highest index used, not by the number of references. @COEF(i) lives at element
    // i - 1. This is an ASSERT because the lines below read elements 0 and 2.
    ASSERT_EQ(eq.scalarValues.size(), 3u);
    // A reference without a start value leaves its element missing instead of zero.
    EXPECT_TRUE(IsMissing(eq.scalarValues[0]));
    // The start expression 2*0.25 has been worked out by the time Compile returns.
    EXPECT_EQ(eq.scalarValues[2], 0.5);
}

TEST_F(FormulaCompile, TrailingTextIsKeptApart) {
    RPNequation eq;
    // The separator is an @ followed by a blank. An @ directly before a name, as in @LEN, belongs
    // to a function.
    eq.Compile("X + Y @ Z C", 0);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(eq.trailingText.c_str(), "Z C");
    EXPECT_STREQ(eq.text.c_str(), "X + Y");
    // An @ inside quotes does not split the text. The same equation is compiled again, so this
    // also checks that "Z C" from the first formula is gone.
    eq.Compile("\"A @ B\" + \"C\"", kCompileResultDecidesKind);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(eq.trailingText.IsEmpty());
    EXPECT_TRUE(RPNequation::IsValidFormula("X * 2", false));
    // The last argument says whether the error is reported: with false the answer comes back and
    // no error stays set, with true the syntax error remains for the caller.
    EXPECT_FALSE(RPNequation::IsValidFormula("X *", false));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(RPNequation::IsValidFormula("X *", true));
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
}

TEST_F(FormulaCompile, EmptyTextAfterItsCommentCompilesNothing) {
    RPNequation eq;
    eq.Compile("X+1", 0);
    // A copy, since the second Compile works on the same equation.
    std::vector<int32_t> before = eq.code;
    eq.Compile("   ' only a comment", 0);
    EXPECT_EQ(ErrorCode(), 0);
    // Text that is blank once its comment is removed is no error, and the equation keeps the code
    // of X+1.
    EXPECT_EQ(eq.code, before);
}

// Reading obj.member only asks the object for the member: no object is made,
// none changes.
TEST_F(FormulaCompile, DataMemberIsReadWithoutSideEffects) {
    const int objects = page.ObjectCount();
    const double stored = x->Data()[0];
    // The name of X has one character, so the formula gives 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(ValueAt("@LEN(X.@NAME) + 1", 0), 2.0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(page.ObjectCount(), objects);
    EXPECT_EQ(x->Data()[0], stored);
    RPNequation eq;
    eq.Compile("NOSUCH.@NAME", 0);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    EXPECT_STREQ(CurrentError().subject.c_str(), "NOSUCH");
    ClearError();
    // Here the object exists and its member does not, which has an error code different from that
    // of an unknown object.
    eq.Compile("X.@NOMEMBER", 0);
    EXPECT_EQ(ErrorCode(), kErrorNotAMember);
}

// ARMA terms as an estimator makes them from a bracket: the text it was
// given and a term vector the test sets.
class BracketTerms : public EquationArmaTerms {
public:
    // Puts back the state without a vector, in which the bracket counts as 0 in the formula.
    void ReleaseInnovations() override { terms_ = TermVector(); }
    // Reports success without computing, so the terms a test has set stay as they are.
    bool ComputeInnovations(const ObservationSample*, int) override { return true; }
    // No coefficients are offered, so GetCoefficient below has nothing to give but a null vector.
    int CoefficientCount() const override { return 0; }
    void GetCoefficient(int, nobject** vector, int* element) const override {
        *vector = nullptr;
        *element = 0;
    }
    // first and last are observations, both included, and values[0] belongs to first: with 1, 2
    // and {0.25, -0.5}, observation 2 gets -0.5.
    void SetTerms(int first, int last, const double* values) { terms_ = {first, last, values}; }
};

// RecordBracket has no parameter for test data, so what it saw and how it should fail pass through
// this global. It outlives a test, and the tests that use it assign a fresh record before they
// compile.
struct BracketRecord {
    std::vector<std::string> texts;
    std::vector<bool> backcasts;
    // An error code the maker should raise; 0 lets it succeed.
    int failWith = 0;
} bracketRecord;

// Stands in for an estimator's maker: notes the bracket's text and backcast flag, then returns
// terms, or sets an error and returns null. The call is noted before the failure, so a failing
// call is recorded as well.
std::unique_ptr<EquationArmaTerms> RecordBracket(RPNequation&, const char* bracket, bool backcast) {
    bracketRecord.texts.push_back(bracket);
    bracketRecord.backcasts.push_back(backcast);
    if (bracketRecord.failWith) {
        SetError(bracketRecord.failWith);
        return nullptr;
    }
    return std::make_unique<BracketTerms>();
}

TEST_F(FormulaCompile, ArmaBracketBecomesTheTermsOperand) {
    struct Row {
        const char* text;
        std::vector<int32_t> ops;
        const char* bracket;
        bool backcast;
    } rows[] = {
        {"X + [AR(1)=C(3), MA(2)=0.5]", {OP_PUSH_SERIES, OP_PUSH_ARMA, OP_ADD, OP_END}, "AR(1)=C(3), MA(2)=0.5", false},
        // The bracket is an operand like any other, wherever it stands.
        {"[MA(1)=C(2)]*2 - X", {OP_PUSH_ARMA, OP_PUSH_CONST, OP_MUL, OP_PUSH_SERIES, OP_SUB, OP_END}, "MA(1)=C(2)",
         false},
        // BACKCAST anywhere in the text, in any case, backcasts.
        {"X + [MA(1)=C(2), backcast=1]", {OP_PUSH_SERIES, OP_PUSH_ARMA, OP_ADD, OP_END}, "MA(1)=C(2), backcast=1",
         true},
    };
    for (const Row& row : rows) {
        // The checks below compare the whole record with one entry, so calls from an earlier row
        // must be gone.
        bracketRecord = BracketRecord();
        RPNequation eq;
        // Has to be set before Compile, which calls the maker when it reaches the bracket.
        eq.armaMaker = &RecordBracket;
        eq.Compile(row.text, kCompileResultDecidesKind, 0);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        std::vector<int32_t> ops;
        // The walk of Opcodes, repeated because that helper makes its own equation and gives it no
        // maker.
        for (int pc = kCodeHeaderWords; pc <= eq.code[0]; pc += 1 + OperandWordCount(eq.code[pc]))
            ops.push_back(eq.code[pc]);
        EXPECT_EQ(ops, row.ops) << row.text;
        EXPECT_TRUE(eq.HasArmaTerms()) << row.text;
        // A vector of one element: the maker is called once for a compile, with the text between
        // the brackets in the case it was written.
        EXPECT_EQ(bracketRecord.texts, std::vector<std::string>{row.bracket}) << row.text;
        EXPECT_EQ(bracketRecord.backcasts, std::vector<bool>{row.backcast}) << row.text;
    }
}

TEST_F(FormulaCompile, ArmaBracketErrors) {
    struct Row {
        const char* text;
        bool maker;
        int failWith;
        int code;
    } rows[] = {
        // No estimator gave the formula a maker (a series assignment).
        {"X + [AR(1)=0.5]", false, 0, kErrorArmaNotAllowed},
        {"X + [AR(1)=0.5", true, 0, kErrorUnmatchedBrackets},
        {"X + [AR(1)=0.5] + [MA(1)=0.5]", true, 0, kErrorSyntax},
        // The maker's own error stands.
        {"X + [AR(0)=0.5]", true, kErrorNonPositiveArmaTerm, kErrorNonPositiveArmaTerm},
    };
    for (const Row& row : rows) {
        bracketRecord = BracketRecord();
        bracketRecord.failWith = row.failWith;
        RPNequation eq;
        // A row without a maker leaves the member as constructed, which is what makes the bracket
        // not allowed.
        if (row.maker) eq.armaMaker = &RecordBracket;
        eq.Compile(row.text, 0);
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        // Holds for the row with two brackets as well: although the first one is well formed, no
        // terms remain after the error.
        EXPECT_FALSE(eq.HasArmaTerms()) << row.text;
        ClearError();
    }
}

TEST_F(FormulaCompile, ArmaOperandReadsTheTermVector) {
    // What an earlier test in this process left (a maker told to fail) goes.
    bracketRecord = BracketRecord();
    RPNequation eq;
    eq.armaMaker = &RecordBracket;
    eq.Compile("X + [AR(1)=0.5]", 0);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    // The cast is valid because RecordBracket makes BracketTerms. The pointer is not used after
    // the second Compile, which replaces the terms.
    auto* terms = static_cast<BracketTerms*>(eq.arma.get());
    // No vector yet: the term is 0 (X is 1, 2, 3, 4).
    for (int t = 0; t < 4; ++t) EXPECT_EQ(eq.Evaluate(t), t + 1.0) << t;
    // Observations 1 and 2 have a term; the others are outside its range.
    const double values[] = {0.25, -0.5};
    terms->SetTerms(1, 2, values);
    // Once a vector is set, an observation outside its range is missing, unlike the 0 that stands
    // while there is none.
    EXPECT_TRUE(IsMissing(eq.Evaluate(0)));
    // X is 2 here and the term 0.25; at the next observation 3 - 0.5 gives 2.5.
    EXPECT_EQ(eq.Evaluate(1), 2.25);
    EXPECT_EQ(eq.Evaluate(2), 2.5);
    EXPECT_TRUE(IsMissing(eq.Evaluate(3)));
    // Compiled again, the formula reads its bracket again with the maker
    // it kept.
    eq.Compile("X - [MA(1)=0.5]", 0);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(eq.HasArmaTerms());
}

TEST(FormulaScanner, WordsAndNumbers) {
    // The expected word is the normalised form: blanks inside a number are dropped, and a D
    // exponent or a small e becomes E. Doubled quotes stay doubled in a quoted word, and of <= the
    // scanner returns the first character alone.
    struct Row {
        const char* text;
        const char* word;
    } rows[] = {
        {"1.5 E - 3+X", "1.5E-3"},   {"1.5D-3", "1.5E-3"},   {"1.5e-3", "1.5E-3"}, {"15E-4", "15E-4"},
        {"  LOG(X)", "LOG"},         {"\"A\"\"B\" + 1", "\"A\"\"B\""}, {"X@ ", "X"}, {"' comment", ""},
        {"<=", "<"},                 {"1.E5", "1.E5"},
    };
    for (const Row& row : rows) {
        command cursor(row.text);
        vstring word;
        ReadFormulaToken(cursor, word);
        EXPECT_STREQ(word.c_str(), row.word) << row.text;
    }
    // A number needs a digit, at most one point and, after an E, the exponent's digits; the
    // refused texts below each break one of these.
    EXPECT_TRUE(IsNumberText("1.5E-3"));
    EXPECT_TRUE(IsNumberText("1.E5"));
    EXPECT_FALSE(IsNumberText("."));
    EXPECT_FALSE(IsNumberText("1.5E"));
    EXPECT_FALSE(IsNumberText("E5"));
    EXPECT_FALSE(IsNumberText("1.2.3"));
    command open("\"AB");
    vstring word;
    ReadFormulaToken(open, word);
    EXPECT_EQ(ErrorCode(), kErrorUnmatchedQuotes);
    // This test has no fixture to clear the error at its end.
    ClearError();
}

// Token numbers are the rows of the names in the opcode table; the numbers
// below are the instruction numbers of the same functions.
TEST(FormulaScanner, FunctionTablePositions) {
    // The flag at tells whether the name was written with an @. It is part of the lookup: ATAN
    // with it is a function, and without it gives 0, the answer for no function.
    struct Row {
        const char* name;
        bool at;
        int32_t token;
    } rows[] = {
        {"LOG", false, 25054}, {"COS", true, 25059}, {"SQRT", true, 25060}, {"ATAN", true, 25070},
        {"ROUND", true, 25076}, {"LOG10", true, 25106}, {"VAL", true, 25109}, {"RSUMSQ", true, 25141},
        {"EQNA", true, 25174}, {"NAN", true, 25195}, {"LOGX", true, 25215}, {"MID", true, 25218},
        {"MNAS", true, 25260}, {"FDIST", true, 25265}, {"RECODE", true, 25292}, {"IIF", true, 25294},
        {"REPLACE", true, 25310}, {"NPER", true, 25325}, {"BETAINCDER", true, 25327}, {"NPER5", true, 25340},
        {"OBS", true, 25342}, {"RANKS", true, 25417}, {"RNORM", true, 25043}, {"ENDDATE", true, 25025},
        {"ATAN", false, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(LookupFunctionName(row.name, row.at), row.token) << row.name;
    EXPECT_STREQ(TokenDisplayName(25054), "LOG");
    EXPECT_STREQ(TokenDisplayName(25292), "@RECODE");
    EXPECT_STREQ(TokenDisplayName(25148), "");
    // The argument count can change the token: MID is 25218 by name and becomes 25301 when called
    // with three arguments.
    EXPECT_EQ(CheckArity(25218, 3), 25301);
    EXPECT_EQ(CheckArity(25321, 5), 25336);
    EXPECT_EQ(ErrorCode(), 0);
}

}  // namespace

namespace {

// A lag or index text is read whole: a number outside int is no integer
// (a cut to 32 bits read 4294967297 as 1 and 99999999999999999999 as -1),
// and a lag past the largest page is no lag.
TEST(FormulaInteger, ReadsTheWholeNumberOrNothing) {
    // value is compared where integer is true; in the other rows it is a filler. The flag lag has
    // its own column because a text can be a valid integer and still be too large for a lag.
    struct Case {
        const char* text;
        bool integer;
        int value;
        bool lag;
    };
    // The rows stand on both sides of the limits: 15000000 in size is still a lag and 15000001 is
    // not, and 2147483647 fits an int where 2147483648 does not. The smallest int is written as a
    // subtraction because its digits without the sign do not fit an int.
    const Case cases[] = {
        {"12", true, 12, true},
        {" + 3 ", true, 3, true},
        {"-15000000", true, -15000000, true},
        {"15000001", true, 15000001, false},
        {"2147483647", true, 2147483647, false},
        {"-2147483648", true, -2147483647 - 1, false},
        {"2147483648", false, 0, false},
        {"4294967297", false, 0, false},
        {"-4294967297", false, 0, false},
        {"99999999999999999999", false, 0, false},
        {"1e3", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        int value = 0, lag = 0;
        EXPECT_EQ(ParseFormulaInteger(vstring(c.text), &value), c.integer) << c.text;
        if (c.integer) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        // Parsed into a variable of its own, so the lag reader cannot pass by means of what the
        // integer reader stored.
        EXPECT_EQ(ParseFormulaLag(vstring(c.text), &lag), c.lag) << c.text;
    }
}

}  // namespace
