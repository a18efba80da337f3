// @-functions and statement procedures called from statements: arguments
// reach the function table as numbers, texts and the page's objects, and
// results come back as scalars, texts and new matrix objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "command/parser/program_variable.h"
#include "command/program/program_variables.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "statement_fixture.h"

namespace {

class StatementFunctions : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        // A = [[4, 1], [2, 3]], V = (1, -2, 0.5)'
        for (const char* line : {"matrix(2, 2) a", "a(1, 1) = 4", "a(1, 2) = 1", "a(2, 1) = 2", "a(2, 2) = 3",
                                 "vector(3) v", "v(1) = 1", "v(2) = -2", "v(3) = 0.5"})
            ASSERT_EQ(Run(line), 0) << line;
    }
};

TEST_F(StatementFunctions, ScalarValuedCallsMatchPython) {
    struct Case {
        const char* expression;
        double value;
    } cases[] = {
        // math.sqrt(2); scipy.stats.norm.cdf(1.5); scipy.stats.chi2.ppf(0.95, 3)
        {"@sqrt(2)", 1.4142135623730951},
        {"@cnorm(1.5)", 0.9331927987311419},
        {"@qchisq(0.95, 3)", 7.814727903251179},
        // scipy.stats.beta.cdf(0.3, 2, 5); scipy.special.gammaln(10.5)
        {"@cbeta(0.3, 2, 5)", 0.5798250000000003},
        {"@gammalog(10.5)", 13.940625219403763},
        // After a number, a numeric text is a number too; an argument may
        // be any expression.
        {"@epow(2, \"3\")", 8},
        {"@sqrt(@abs(-16)) + 1", 5},
        // np.linalg.det(A), np.trace(A), A.mean(), np.std(A, ddof=1)
        {"@det(a)", 10.000000000000002},
        {"@trace(a)", 7},
        {"@mean(a)", 2.5},
        {"@stdev(a)", 1.2909944487358056},
        // a(2) is no lag of a matrix: the statistic covers all of it.
        {"@mean(a(2))", 2.5},
        // np.linalg.inv(A).sum(); np.ones(3).sum(); a row vector has 1 row
        {"@sum(@inverse(a))", 0.4},
        {"@sum(@ones(3))", 3},
        {"@rows(@transpose(@ones(3)))", 1},
        {"@columns(@transpose(v))", 3},
        // np.dot(v, v); np.abs(v).max(); np.sort(v)[0]
        {"@inner(v)", 5.25},
        {"@max(@abs(v))", 2},
        {"@min(@sort(v))", -2},
        {"@sum(@columnextract(a, 2))", 4},
        {"@len(\"abcd\")", 4},
        {"@instr(\"abcabc\", \"bc\", 2)", 5},
        {"@val(\"2.5\") * 2", 5},
    };
    for (const Case& c : cases) {
        std::string line = std::string("!x = ") + c.expression;
        ASSERT_EQ(Run(line.c_str()), 0) << c.expression;
        EXPECT_NEAR(Number("!X"), c.value, 1e-13 * std::fabs(c.value) + 1e-15) << c.expression;
    }
}

TEST_F(StatementFunctions, TextResultsAndTextArguments) {
    struct Case {
        const char* expression;
        const char* text;
    } cases[] = {
        {"@upper(\"abc\")", "ABC"},
        {"@left(\"abc\")", "abc"},
        {"@mid(\"abcdef\", 0, 2)", "ab"},
        {"@replace(\"aaa\", \"a\", \"b\", 2)", "bba"},
        {"@str(3) + @trim(\"  x \")", "3x"},
    };
    for (const Case& c : cases) {
        std::string line = std::string("%s = ") + c.expression;
        ASSERT_EQ(Run(line.c_str()), 0) << c.expression;
        EXPECT_EQ(Text("%S"), c.text) << c.expression;
    }
    // A string variable is a text argument.
    ASSERT_EQ(Run("%t = \"hello\""), 0);
    ASSERT_EQ(Run("!x = @len(%t)"), 0);
    EXPECT_EQ(Number("!X"), 5);
}

TEST_F(StatementFunctions, MatrixResultsAreStoredAndArgumentsStayUnchanged) {
    ASSERT_EQ(Run("matrix b = @inverse(a)"), 0);
    // np.linalg.inv([[4, 1], [2, 3]]) = [[0.3, -0.1], [-0.2, 0.4]]
    const double inverse[2][2] = {{0.3, -0.1}, {-0.2, 0.4}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(At("B", i, j), inverse[i][j], 1e-15);
    // @TRANSPOSE of a named matrix works on a copy.
    ASSERT_EQ(Run("matrix t = @transpose(a)"), 0);
    EXPECT_EQ(At("T", 0, 1), 2);
    EXPECT_EQ(At("A", 0, 1), 1);
    ASSERT_EQ(Run("vector w = @abs(v)"), 0);
    EXPECT_EQ(At("W", 1, 0), 2);
    EXPECT_EQ(At("V", 1, 0), -2);
}

TEST_F(StatementFunctions, StatementProceduresChangeTheirTarget) {
    ASSERT_EQ(Run("rowvector(2) r"), 0);
    ASSERT_EQ(Run("r(1) = 7"), 0);
    ASSERT_EQ(Run("r(2) = 8"), 0);
    ASSERT_EQ(Run("rowplace(a, r, 2)"), 0);
    EXPECT_EQ(At("A", 1, 0), 7);
    EXPECT_EQ(At("A", 1, 1), 8);
    EXPECT_EQ(At("A", 0, 0), 4);
    // Every element gets its own draw from [0, 1).
    ASSERT_EQ(Run("matrix(3, 4) u"), 0);
    ASSERT_EQ(Run("runif(u, 0, 1)"), 0);
    ASSERT_EQ(Run("!x = @min(u) >= 0 and @max(u) < 1 and @min(u) < @max(u)"), 0);
    EXPECT_EQ(Number("!X"), 1);
    // A control variable is a scalar target.
    ASSERT_EQ(Run("!d = 5"), 0);
    ASSERT_EQ(Run("runif(!d, 10, 11)"), 0);
    EXPECT_GE(Number("!D"), 10);
    EXPECT_LT(Number("!D"), 11);
}

TEST_F(StatementFunctions, ErrorsOfCallsThroughStatements) {
    struct Case {
        const char* expression;
        int error;
    } cases[] = {
        // Counts are checked before the arguments are evaluated.
        {"@cnorm(1, 2)", kErrorTooManyArguments},
        {"@cnorm(undefined, 2)", kErrorTooManyArguments},
        {"@dateadd(1, 2)", kErrorMoreArguments},
        // A text is no number to apply a function to, element by element.
        {"@abs(\"-2\")", kErrorSentToFunction},
        {"@quantile(v)", kErrorMoreArguments},
        {"@mean(1)", kErrorSentToFunction},
        {"@mean(\"a\")", kErrorSentToFunction},
        {"@mean(undefined)", kErrorNotDefined},
        {"@columnextract(a, 5)", kErrorIndexOutOfRange},
        {"@inverse(\"x\")", kErrorInverseRequiresMatrix},
        {"@sqrt(-1)", kErrorLogOrSqrtOfNegative},
        {"@acos(2)", kErrorArgumentOutOfRange},
        {"@len(a)", kErrorInvalidArgument},
        {"@permute(\"x\")", kErrorMessageInSubject},
    };
    for (const Case& c : cases) {
        std::string line = std::string("!x = ") + c.expression;
        EXPECT_EQ(Run(line.c_str()), c.error) << c.expression;
    }
    // A failed call leaves the target as it was.
    ASSERT_EQ(Run("!y = 1"), 0);
    EXPECT_EQ(Run("!y = @det(\"s\")"), kErrorSentToFunction);
    EXPECT_EQ(Number("!Y"), 1);
}

}  // namespace
