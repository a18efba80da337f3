// Statements evaluated on the smallest page: scalar arithmetic and logic
// with NA, declarations, assignments, element references, texts, matrix
// operators and the messages for operands of the wrong kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/eval/statement_evaluator.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "command/program/program_variables.h"
#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "statement_fixture.h"

namespace {

class StatementEvaluation : public StatementTest {
protected:
    // Null both when the name is not on the page and when it belongs to an object of another type.
    Matrix* MatrixNamed(const char* name) { return dynamic_cast<Matrix*>(Find(name)); }
};

// One expression, assigned to !x, with the number or the error it must give.
struct ValueCase {
    const char* expression;
    double value;  // NA: missing; ignored when error is set
    int error;
};

// Values by hand and from Python: (2**3)**2, 1-2-3, 0-2**2, 3*(-2)**2.
const ValueCase kScalarCases[] = {
    {"2^3^2", 64, 0},
    {"1 - 2 - 3", -4, 0},
    {"-2^2", -4, 0},
    {"3 * -2^2", 12, 0},
    {"7 / 2", 3.5, 0},
    {"-(3)", -3, 0},
    {"1 / 0", NA, kErrorDivisionByZero},
    {"1e300 * 1e300", NA, kErrorMathOverflow},
    {"2 ^ na", NA, 0},
    {"na ^ 2", NA, 0},
    {"1 + na > 0", NA, 0},
    {"na or 1", 1, 0},
    {"na and 0", NA, 0},
    {"0 or na", NA, 0},
    {"1 and 2", 1, 0},
    {"0 or 0", 0, 0},
    {"not 0", 1, 0},
    {"not na", NA, 0},
    {"2 >= 2", 1, 0},
    {"2 <> 2", 0, 0},
    {"1 = na", 0, 0},
    {"na = na", 1, 0},
    {"@isna(na)", 1, 0},
    {"@eqna(na, na)", 1, 0},
    {"@neqna(na, 1)", 1, 0},
    {"@eqna(na)", NA, kErrorMoreArguments},
    {"@isna(1, 2)", NA, kErrorTooManyArguments},
    // A scalar and a numeric text are numbers; a non-numeric text is not.
    {"\"2\" + 1", 3, 0},
    {"1 + \"x\"", NA, kErrorAddedTo},
    // Texts compare in the user's collation; = compares byte for byte.
    {"\"abc\" < \"abd\"", 1, 0},
    {"\"\" < \"a\"", 0, 0},
    {"\"A\" = \"a\"", 0, 0},
    {"\"a\" < \"B\"", 1, 0},
    {"\"\" = \"\"", 1, 0},
    {"!undefined + 1", NA, kErrorNotDefined},
    // A number is no matrix: the statistics refuse it.
    {"@sum(1)", NA, kErrorSentToFunction},
};

// Powers group from the left: 2^3^2 is 8^2, or 64. A minus at the start applies after the power,
// so -2^2 is -4, but after an operator it belongs to the number: 3 * -2^2 is 3 * 4, or 12. An
// equality with NA answers 0 or 1, while an ordering with NA stays missing. OR gives 1 as soon as
// one side is true, but "na and 0" is NA.
TEST_F(StatementEvaluation, ScalarExpressions) {
    for (const ValueCase& c : kScalarCases) {
        std::string line = std::string("!x = ") + c.expression;
        // A value no row expects, so a statement that failed to assign is not hidden by the result
        // of the row before.
        context_.Variables().SetControlVariable("!X", -12345);
        int error = Run(line.c_str());
        EXPECT_EQ(error, c.error) << c.expression;
        // After an error there is no result to compare.
        if (c.error != 0) continue;
        double x = Number("!X");
        // Missing values are told by IsMissing and not by equality with the expected number.
        if (IsMissing(c.value)) EXPECT_TRUE(IsMissing(x)) << c.expression << " gave " << x;
        else EXPECT_DOUBLE_EQ(x, c.value) << c.expression;
    }
}

// The first = assigns and the second compares. The same comparison gives 0 in the normal mode,
// where the bytes decide.
TEST_F(StatementEvaluation, TextsCompareUpperCasedInCompatibilityMode) {
    SetSubstitutionCompatibility(true);
    EXPECT_EQ(Run("!x = \"A\" = \"a\""), 0);
    // Switched back before the check, since the mode is shared with the other tests.
    SetSubstitutionCompatibility(false);
    EXPECT_EQ(Number("!X"), 1);
}

TEST_F(StatementEvaluation, ControlVariablesMustBeAssignedBeforeUse) {
    // Naming !i on the right does not create it with a zero; it has to be assigned first.
    EXPECT_EQ(Run("!j = !i"), kErrorNotDefined);
    EXPECT_EQ(Run("!i = 1"), 0);
    EXPECT_EQ(Run("!j = !i + 1"), 0);
    EXPECT_EQ(Number("!J"), 2);
    // No workfile is needed for program variables.
    SetCurrentWorkfile(nullptr);
    EXPECT_EQ(Run("!k = !j * 2"), 0);
    EXPECT_EQ(Number("!K"), 4);
    // Unlike !k, a scalar is an object stored in the workfile, so without one it cannot be made.
    EXPECT_EQ(Run("scalar s = 1"), kErrorNoWorkfile);
}

// Between two texts + joins, even when both look like numbers: "1" and "2" give "12". The other
// operators have no meaning for two texts, and a number is not turned into text on assignment.
TEST_F(StatementEvaluation, StringVariablesJoinAndCopy) {
    EXPECT_EQ(Run("%a = \"1\""), 0);
    EXPECT_EQ(Run("%b = %a + \"2\""), 0);
    EXPECT_EQ(Text("%B"), "12");
    // The statement itself reads %c = "say ""hi""": a doubled quote inside a text stands for one
    // quote.
    EXPECT_EQ(Run("%c = \"say \"\"hi\"\"\""), 0);
    EXPECT_EQ(Text("%C"), "say \"hi\"");
    EXPECT_EQ(Run("!x = %a * \"2\""), kErrorMultipliedBy);
    EXPECT_EQ(Run("%d = 1"), kErrorAssignedTo);
    EXPECT_EQ(Run("!x = %a(1)"), kErrorStringElements);
}

// Statements count from 1 with the row first, while At counts from 0: m(1,2) is row 0, column 1.
// New elements start at 0.
TEST_F(StatementEvaluation, DeclarationsCreateAndSizeRowsFirst) {
    EXPECT_EQ(Run("matrix(2,3) m"), 0);
    Matrix* m = MatrixNamed("M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRowCount(), 2);
    EXPECT_EQ(m->GetColumnCount(), 3);
    EXPECT_EQ(Run("m(1,2) = 5"), 0);
    EXPECT_EQ(At("M", 0, 1), 5);
    EXPECT_EQ(At("M", 1, 0), 0);
    EXPECT_EQ(Run("vector(3) v"), 0);
    EXPECT_EQ(Run("v(2) = 7"), 0);
    EXPECT_EQ(At("V", 1, 0), 7);
    EXPECT_EQ(At("V", 0, 0), 0);
    EXPECT_EQ(Run("rowvector(4) r"), 0);
    // The single size of a row vector is its number of columns. The cast goes to the common base,
    // because the object is not a Matrix.
    EXPECT_EQ(dynamic_cast<nvMatrix*>(Find("R"))->GetColumnCount(), 4);
    // A symmetric matrix is square: the first size gives both, and the 5 is not used.
    EXPECT_EQ(Run("sym(3,5) s"), 0);
    EXPECT_EQ(dynamic_cast<nvMatrix*>(Find("S"))->GetRowCount(), 3);
    EXPECT_EQ(dynamic_cast<nvMatrix*>(Find("S"))->GetColumnCount(), 3);
    // A value in the declaration fills all elements, not just the first.
    EXPECT_EQ(Run("coef(2) c2 = 1.5"), 0);
    EXPECT_EQ(At("C2", 1, 0), 1.5);
    EXPECT_EQ(Run("matrix(0,2) z"), kErrorNonPositive);
    EXPECT_EQ(Find("Z"), nullptr);  // a refused declaration leaves nothing
    // An existing object keeps its size when new sizes are refused.
    EXPECT_EQ(Run("matrix(2,-1) m"), kErrorNonPositive);
    // The first size, 2, was acceptable, but the sizes are refused together and m stays as it was.
    EXPECT_EQ(MatrixNamed("M")->GetColumnCount(), 3);
}

// A second declaration works on the object that is there instead of replacing it, so pointers to
// it stay good. Shrinking from 3 by 3 to 2 by 2 keeps the remaining elements, and a declaration
// without sizes changes none.
TEST_F(StatementEvaluation, RedeclaringAnExistingMatrixResizesItKeepingItsElements) {
    ASSERT_EQ(Run("matrix(3,3) m = 2"), 0);
    Matrix* before = MatrixNamed("M");
    EXPECT_EQ(Run("matrix(2,2) m"), 0);
    // The same address proves that the object was resized and not made anew.
    EXPECT_EQ(MatrixNamed("M"), before);
    EXPECT_EQ(before->GetRowCount(), 2);
    EXPECT_EQ(before->GetColumnCount(), 2);
    EXPECT_EQ(At("M", 1, 1), 2);
    EXPECT_EQ(Run("matrix m"), 0);
    EXPECT_EQ(before->GetRowCount(), 2);
}

// Calls the two functions behind a declaration directly, because swapped rows and columns would go
// unseen in a square matrix; the sizes 2 by 5 and 4 by 3 show the order.
TEST_F(StatementEvaluation, TheDeclarationBoundaryTakesRowsFirst) {
    nobject* made = ConstructDeclaredObject(1406, 2, 5);
    auto* m = dynamic_cast<Matrix*>(made);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRowCount(), 2);
    EXPECT_EQ(m->GetColumnCount(), 5);
    EXPECT_TRUE(ResizeDeclaredObject(*m, 4, 3));
    EXPECT_EQ(m->GetRowCount(), 4);
    EXPECT_EQ(m->GetColumnCount(), 3);
    // The object was not stored under a name, so the test owns it.
    delete made;
}

TEST_F(StatementEvaluation, NamesAndTheirTypes) {
    EXPECT_EQ(Run("scalar s = 1"), 0);
    // A declaration may repeat the type of an existing name but not change it.
    EXPECT_EQ(Run("vector s"), kErrorDifferentType);
    // The value is the target itself. The sum below, 1 + 1, shows that s kept its number.
    EXPECT_EQ(Run("s = s"), 0);
    EXPECT_EQ(Run("s = s + 1"), 0);
    EXPECT_EQ(Number("S"), 2);
    // The value is evaluated before the object is made.
    EXPECT_EQ(Run("scalar t = q"), kErrorNotDefined);
    EXPECT_EQ(Find("T"), nullptr);  // the value failed: nothing was created
    // Assignment creates program variables such as !i, but not objects: a plain name has to be
    // declared.
    EXPECT_EQ(Run("q = 1"), kErrorUndefinedOrIllegalCommand);
    EXPECT_EQ(Run("!i = 1"), 0);
    EXPECT_EQ(Run("scalar !i = 1"), kErrorIllegalName);
    EXPECT_EQ(Run("vector(2) v"), 0);
    // A missing index and one past the end have errors of their own.
    EXPECT_EQ(Run("v(na) = 1"), kErrorNAIndex);
    EXPECT_EQ(Run("v(3) = 1"), kErrorNotValidIndex);
    EXPECT_EQ(Run("s(1) = 1"), kErrorNoElementReference);
    EXPECT_EQ(Run("!x = v(2,1,3)"), kErrorSyntax);
}

TEST_F(StatementEvaluation, GroupMembersAndAlphaObservationsByIndex) {
    page_.reset();
    // Four observations, so 5 is the first index outside.
    page_.emplace(4);
    auto* x = new series("X", 1, 1, kSeriesStored);
    auto* z = new series("Z", 1, 1, kSeriesStored);
    for (int obs = 0; obs < 4; ++obs) {
        x->SetValue(obs, obs + 1);
        z->SetValue(obs, 10 * (obs + 1));
    }
    auto* g = new series_list(30);
    // The order in the text is the order of the members: X is the first and Z the second.
    g->AddItems("X Z", false, false, kItemExpressions, false, nullptr);
    g->StoreUnderName("G", false, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    // One index is a member series, two are observation and member.
    auto member = [&](const char* line) {
        ParseTree tree = context_.ParseLine(line);
        EXPECT_NE(tree, nullptr) << line;
        // The cast gives both returns of the lambda the same type, which the deduction of its
        // result needs.
        if (!tree || !tree->Child(0)) return static_cast<object*>(nullptr);
        StatementEvaluator evaluator(&context_.Variables());
        EvalResult value = evaluator.Evaluate(*tree->Child(0));
        // The value is the series itself and not a copy; the evaluator must not mark it as one to
        // be deleted.
        EXPECT_FALSE(value.owned);
        return value.value;
    };
    EXPECT_EQ(member("= g(2)"), z);
    EXPECT_EQ(member("= g(1)"), x);
    EXPECT_EQ(member("= g(3)"), nullptr);
    // A member that does not exist has a different error from an observation that does not exist,
    // which is checked with g(5, 1) below.
    EXPECT_EQ(ErrorCode(), kErrorBadIndex);
    ClearError();
    // Third observation of the second member: Z holds 10, 20, 30 and 40, so the value is 30.
    EXPECT_EQ(Run("!v = g(3, 2)"), 0);
    EXPECT_EQ(Number("!V"), 30);
    EXPECT_EQ(Run("!v = g(5, 1)"), kErrorNotValidIndex);
    // The group goes before the series it refers to.
    delete g;

    auto* a = new seriesAlpha(10, "A", 1, 1);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Run("a(2) = \"b\""), 0);
    // The first observation was not set and reads as empty text, which leaves "b/".
    EXPECT_EQ(Run("%t = a(2) + \"/\" + a(1)"), 0);
    EXPECT_EQ(Text("%T"), "b/");
    // GetText counts from 0, so this is the observation the statement calls a(2).
    EXPECT_STREQ(a->GetText(1).c_str(), "b");
    EXPECT_EQ(Run("a(5) = \"x\""), kErrorNotValidIndex);
    // A number is refused rather than written as text, as with string variables.
    EXPECT_EQ(Run("a(1) = 5"), kErrorNotConvertibleToString);
    EXPECT_EQ(Run("%t = a(na)"), kErrorNAIndex);
    // Without the output layer a table statement says what is missing.
    EXPECT_EQ(Run("table(2,2) t"), kErrorNotAvailableYet);
    EXPECT_EQ(Find("T"), nullptr);
}

// The flag blocks every way of writing tried here: the value of a scalar, one element, and a whole
// vector. The values afterwards show that nothing was stored before the refusal.
TEST_F(StatementEvaluation, ObjectsHiddenFromListsRefuseAssignment) {
    ASSERT_EQ(Run("scalar s = 1"), 0);
    ASSERT_EQ(Run("vector(2) v"), 0);
    // The bit is set on the objects themselves, after both were declared and given their values.
    for (const char* name : {"S", "V"}) Find(name)->SetFlagByte(kDisplayFlagByte, 0x04);
    EXPECT_EQ(Run("s = 2"), kErrorCannotModify);
    EXPECT_EQ(Run("v(1) = 2"), kErrorCannotModify);
    EXPECT_EQ(Run("v = 3"), kErrorCannotModify);
    EXPECT_EQ(Number("S"), 1);
    EXPECT_EQ(At("V", 0, 0), 0);
    // Reading them is still allowed.
    EXPECT_EQ(Run("!x = s + v(1)"), 0);
    // s is still 1 and v(1) still 0, so the sum is 1.
    EXPECT_EQ(Number("!X"), 1);
}

// The name is built from %N both where an object is declared and where it is read: x{%n} is x2 in
// each.
TEST_F(StatementEvaluation, ReplacementNamesSubstituteBeforeTheLookup) {
    context_.Variables().SetStringVariable("%N", "2");
    EXPECT_EQ(Run("scalar x{%n} = 5"), 0);
    EXPECT_EQ(Number("X2"), 5);
    EXPECT_EQ(Run("!y = x{%n} + 1"), 0);
    EXPECT_EQ(Number("!Y"), 6);
}

// Comparing a whole matrix gives one number, not a matrix of results. With a number, = asks
// whether all elements equal it.
TEST_F(StatementEvaluation, MatrixOperators) {
    ASSERT_EQ(Run("matrix(2,2) m = 0"), 0);
    EXPECT_EQ(Run("!x = m = 0"), 0);
    EXPECT_EQ(Number("!X"), 1);
    EXPECT_EQ(Run("!x = m <> 0"), 0);
    EXPECT_EQ(Number("!X"), 0);
    EXPECT_EQ(Run("matrix(2,3) w = 0"), 0);
    // Matrices of different sizes are unequal and not an error, although all elements of both are
    // 0.
    EXPECT_EQ(Run("!x = m = w"), 0);
    EXPECT_EQ(Number("!X"), 0);
    EXPECT_EQ(Run("m(1,1) = 1"), 0);
    EXPECT_EQ(Run("m(2,1) = 3"), 0);
    EXPECT_EQ(Run("matrix p = 2 * m"), 0);
    EXPECT_EQ(At("P", 1, 0), 6);
    EXPECT_EQ(Run("matrix q = m * 2 + m"), 0);
    // m * 2 + m gives 3 * 2 + 3, or 9, in the second row.
    EXPECT_EQ(At("Q", 1, 0), 9);
    EXPECT_EQ(Run("matrix r = m * m"), 0);  // [[1,0],[3,0]]^2 = [[1,0],[3,0]]
    EXPECT_EQ(At("R", 1, 0), 3);
    EXPECT_EQ(Run("matrix n = -m"), 0);
    EXPECT_EQ(At("N", 1, 0), -3);
    EXPECT_EQ(Run("!x = not m"), kErrorLogicalOnObject);
    EXPECT_EQ(Run("!x = @convert(!x)"), kErrorNotValidForConvert);
}

// An expression that fails and the two operand names its message is filled with.
struct MismatchCase {
    const char* expression;
    int error;
    // Begins the message, hence the capital. It is the operand the verb speaks about: for m - "a"
    // the text is subtracted from the matrix, so the right operand comes first, while in 2 / m it
    // is the left.
    const char* subject;
    const char* detail;
};

const MismatchCase kMismatchCases[] = {
    {"m - \"a\"", kErrorSubtractedFrom, "String", "matrix"},
    {"2 + m", kErrorAddedTo, "Scalar", "matrix"},
    {"2 / m", kErrorDividedBy, "Scalar", "matrix"},
    {"m ^ 2", kErrorRaisedTo, "Matrix", "scalar"},
    {"\"1\" * \"2\"", kErrorMultipliedBy, "String", "string"},
};

TEST_F(StatementEvaluation, OperandsOfTheWrongKindAreNamedInTheMessage) {
    ASSERT_EQ(Run("matrix(2,2) m = 1"), 0);
    for (const MismatchCase& c : kMismatchCases) {
        std::string line = std::string("matrix t = ") + c.expression;
        // Runs on the context itself, because the names of the operands are read from the error
        // record and not just its code.
        context_.Run(vstring(line.c_str()), nullptr);
        EXPECT_EQ(ErrorCode(), c.error) << c.expression;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.expression;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.expression;
        // The next row must not find the record of this one.
        ClearError();
    }
}

// The same tree is evaluated three times, as a line in a loop would be. The first pass may change
// it, so the second shows that the changed tree still works, and the pass with !Y at 4 shows that
// the comparison was kept and not its answer.
TEST_F(StatementEvaluation, AnEqualityWithNAIsRewrittenIntoTheTreeOnce) {
    ParseTree tree = context_.ParseLine(vstring("!x = !y = na"));
    ASSERT_TRUE(tree);
    context_.Variables().SetControlVariable("!Y", NA);
    for (int pass = 0; pass < 2; ++pass) {
        context_.Evaluate(*tree);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(Number("!X"), 1);
    }
    context_.Variables().SetControlVariable("!Y", 4);
    context_.Evaluate(*tree);
    EXPECT_EQ(Number("!X"), 0);
}

// n terms joined by an operator, term(k) giving the k-th (from 1).
template <typename Term>
std::string Chain(int n, const char* op, Term term) {
    // The first term stands without an operator, so a chain of n terms holds n - 1 operators.
    std::string text = term(1);
    for (int k = 2; k <= n; ++k) text += op + term(k);
    return text;
}

std::string Ones(int) { return "1"; }
std::string Counting(int k) { return std::to_string(k); }

// Nested n deep: wrap(inner) around a start text, n times.
template <typename Wrap>
std::string Nested(int n, std::string start, Wrap wrap) {
    // Two rounds of adding "+1" in parentheses turn "1" into "((1+1)+1)", so the innermost part is
    // the start text.
    for (int i = 0; i < n; ++i) start = wrap(start);
    return start;
}

struct LongCase {
    std::string expression;
    double value;
};

// Every operand that waits while another is evaluated outlives any number
// of scalar results taken meanwhile. Values from Python:
//   python3 -c "from functools import reduce; import math; print(reduce(lambda a,b:a*b,[1.01]*200),
//     math.factorial(20), 1-sum(range(2,101)), reduce(lambda a,b:a/b,[1e6]+[2]*20))"
//   python3 -c "print(30 % (26 - 19))"
//   python3 -c "x=1
//   for i in range(30): x=1+2*x
//   print(x)"
std::vector<LongCase> LongCases() {
    // The chains of 16 and 17 terms stand on both sides of the sixteen slots of the scalar ring,
    // and longer ones go round it several times. An operand left in a slot while the other side is
    // evaluated would be overwritten and give a wrong number, not an error. The nested 1+2*(...)
    // doubles and adds one 30 times, which gives 2^31 - 1.
    return {
        {"0+" + Chain(9, "+", Ones), 9},
        {Chain(2, "+", Ones), 2},
        {Chain(16, "+", Ones), 16},
        {Chain(17, "+", Ones), 17},
        {Chain(10, "+", Counting), 55},
        {Chain(200, "+", Counting), 20100},
        {Chain(200, "*", [](int) { return std::string("1.01"); }), 7.316017851829951},
        {Chain(20, "*", Counting), 2432902008176640000.0},
        {Chain(100, "-", Counting), -5048},
        {"1e6/" + Chain(20, "/", [](int) { return std::string("2"); }), 0.95367431640625},
        // Parentheses 120 deep, opening on the left and on the right.
        {Nested(120, "1", [](const std::string& in) { return "(" + in + "+1)"; }), 121},
        {Nested(120, "1", [](const std::string& in) { return "1+(" + in + ")"; }), 121},
        {Nested(30, "1", [](const std::string& in) { return "1+2*(" + in + ")"; }), 2147483647},
        {"-(" + Chain(40, "+", Ones) + ")", -40},
        // Comparisons and function arguments wait for long operands too.
        {Chain(20, "+", Ones) + " = 20", 1},
        {"20 = " + Chain(20, "+", Ones), 1},
        {"19 < " + Chain(20, "+", Ones) + " and " + Chain(20, "+", Ones) + " < 21", 1},
        {"@mod(" + Chain(30, "+", Ones) + ", " + Chain(20, "-", [](int k) { return std::string(k == 1 ? "26" : "1"); }) + ")", 2},
    };
}

TEST_F(StatementEvaluation, LongAndDeepExpressionsKeepTheirOperands) {
    for (const LongCase& c : LongCases()) {
        std::string line = "!x = " + c.expression;
        // The report shows the first 80 characters, since these lines run to hundreds.
        ASSERT_EQ(Run(line.c_str()), 0) << line.substr(0, 80);
        EXPECT_DOUBLE_EQ(Number("!X"), c.value) << line.substr(0, 80);
    }
    // A scalar object and a matrix element take the value whole; the index
    // of an element is evaluated after the value.
    ASSERT_EQ(Run(("scalar s = 0+" + Chain(9, "+", Ones)).c_str()), 0);
    EXPECT_EQ(Number("S"), 9);
    ASSERT_EQ(Run("matrix(2,2) m"), 0);
    // The index is 2 plus nineteen zeros, so it takes more results than the ring holds while the
    // value 5 is waiting to be stored.
    ASSERT_EQ(Run(("m(" + Chain(20, "+", [](int k) { return std::string(k == 1 ? "2" : "0"); }) + ", 1) = 5").c_str()), 0);
    EXPECT_EQ(At("M", 1, 0), 5);
    // Reads the element through an equally long index: 5 + 1 is 6.
    ASSERT_EQ(Run(("!x = m(" + Chain(20, "+", [](int k) { return std::string(k == 1 ? "2" : "0"); }) + ", 1) + 1").c_str()), 0);
    EXPECT_EQ(Number("!X"), 6);
}

TEST_F(StatementEvaluation, ConditionsAreExpressionsWhateverTheyBeginWith) {
    // What IF, WHILE and the FOR bounds evaluate: the rules of a statement's
    // first word do not apply, so a leading @-function is a call.
    context_.Variables().SetControlVariable("!K", -1);
    // With !K at -1, @abs(!k) is 1 and below 2, while @abs(!k - 2) is 3 and is not.
    const struct {
        const char* condition;
        double value;
    } cases[] = {
        {"@isna(na)", 1},
        {"@abs(!k) < 2", 1},
        {"@abs(!k - 2) < 2", 0},
        {"@isna(!k) or @abs(!k) = 1", 1},
        {"!k = -1", 1},
        {"not @isna(!k)", 1},
    };
    for (const auto& c : cases) {
        // A value no condition gives, so a call that reports success without writing its result is
        // noticed.
        double value = -12345;
        // Here "!k = -1" is a comparison and gives 1; run as a statement it would be an
        // assignment.
        EXPECT_TRUE(context_.EvaluateNumber(vstring(c.condition), &value)) << c.condition;
        EXPECT_EQ(value, c.value) << c.condition;
        ClearError();
    }
}

// A scalar taken from the ring is valid for the next fifteen calls. The sixteenth hands out the
// same slot with a new value, so anything that must live longer needs a copy.
TEST_F(StatementEvaluation, TheScalarRingHoldsSixteenValues) {
    Scalar* first = ScalarRing::Next(1);
    // Fifteen calls go through the other slots, wherever in the ring the first one happened to be.
    for (int i = 0; i < ScalarRing::kSize - 1; ++i) EXPECT_NE(ScalarRing::Next(2), first);
    EXPECT_EQ(ScalarRing::Next(3), first);
    // The slot now holds 3 and not 1: membership goes by the address, not by the value.
    EXPECT_TRUE(ScalarRing::Contains(first));
}

}  // namespace
