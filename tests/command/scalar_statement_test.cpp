// The compiled form of scalar statements against the evaluator: a
// statement that calls functions of numbers gives the evaluator's value to
// the bit wherever the evaluator gives one, and where the evaluator reports
// an error the compiled form hands the statement back with nothing changed.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "command/eval/scalar_statement.h"
#include "command/parser/parse_node.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "statement_fixture.h"

namespace {

using CompiledScalarStatement = StatementTest;

// Statements over !x; each runs at every argument of kCompiledArguments. Calls
// hand a statement back exactly when the evaluator reports an error; a
// power or a quotient also hands back some cases near one (a zero power,
// a zero divisor), which the evaluator may then compute.
struct StatementCase {
    const char* statement;
    bool handsBackOnlyErrors;
};
const StatementCase kCompiledStatements[] = {
    {"!r = @sqrt(!x) / 3", true},
    {"!r = log(!x + 1) * 2", true},
    {"!r = exp(-!x) + @abs(!x - 2)", true},
    {"!r = @floor(!x * 10) - @ceiling(!x * 10) + @round(!x * 7.5)", true},
    {"!r = @mod(!x * 13, 4)", true},
    {"!r = sin(!x) + cos(!x) + @tan(!x) + @atan(!x)", true},
    {"!r = @acos(!x / 4)", true},
    {"!r = @cnorm(-!x) + @dtdist(!x, 5) + @ctdist(!x, 3)", true},
    {"!r = @logx(!x, 2)", true},
    {"!r = @betainc(0.3, !x, 2)", true},
    {"!r = exp(!x * 1000)", true},
    {"!r = -@sqrt(@abs(!x)) ^ 2 + 1 / @exp(!x)", false},
};

// A root, a whole number, zero, a negative number (outside several
// domains), NA and a number whose exponential overflows.
const char* const kCompiledArguments[] = {"0.25", "2", "0", "-1.5", "na", "1e300"};

uint64_t BitsOf(double x) { return std::bit_cast<uint64_t>(x); }

TEST_F(CompiledScalarStatement, FunctionCallsGiveTheEvaluatorsValueOrHandTheStatementBack) {
    for (const StatementCase& c : kCompiledStatements) {
        const char* statement = c.statement;
        for (const char* argument : kCompiledArguments) {
            const std::string where = std::string(statement) + " at !x = " + argument;
            ASSERT_EQ(Run((std::string("!x = ") + argument).c_str()), 0) << where;
            // The evaluator alone: no kept form.
            ASSERT_EQ(Run("!r = 0"), 0);
            const int evaluatorError = Run(statement);
            const double evaluated = Number("!r");

            ASSERT_EQ(Run("!r = 0"), 0);
            ParseTree tree = context_.ParseLine(vstring(statement));
            ASSERT_TRUE(tree) << where;
            ScalarStatement compiled;
            ASSERT_TRUE(compiled.Compile(*tree)) << where;
            const bool ran = compiled.Run(false);
            EXPECT_EQ(ErrorCode(), 0) << where;
            ClearError();
            if (evaluatorError != 0) {
                EXPECT_FALSE(ran) << where << " (evaluator error " << evaluatorError << ")";
            } else if (c.handsBackOnlyErrors) {
                EXPECT_TRUE(ran) << where;
            }
            if (ran) {
                EXPECT_EQ(BitsOf(Number("!r")), BitsOf(evaluated)) << where;
            } else {
                EXPECT_EQ(Number("!r"), 0) << where << ": a statement handed back changes nothing";
            }
        }
    }
}

TEST_F(CompiledScalarStatement, LeavesDrawsWrongCountsAndStatisticsToTheEvaluator) {
    ASSERT_EQ(Run("!x = 2"), 0);
    ASSERT_EQ(Run("!r = 0"), 0);
    // A draw must not run twice when the statement is handed back; counts
    // and statistics of objects are the evaluator's errors and values.
    for (const char* statement : {"!r = @rnd", "!r = @nrnd * 2", "!r = @runif(0, !x)", "!r = @mod(!x)",
                                  "!r = @sqrt(!x, 2)", "!r = @mean(!x)", "!r = @sqrt(@rnd)"}) {
        ParseTree tree = context_.ParseLine(vstring(statement));
        ClearError();
        if (!tree) continue;
        ScalarStatement compiled;
        EXPECT_FALSE(compiled.Compile(*tree)) << statement;
    }
    // The arithmetic the form took before still compiles beside calls.
    ParseTree tree = context_.ParseLine(vstring("!r = (!x + 1) ^ 0.5 * @sqrt(!x)"));
    ASSERT_TRUE(tree);
    ScalarStatement compiled;
    EXPECT_TRUE(compiled.Compile(*tree));
}

}  // namespace
