// The line splitter and the readers of error terms and covariance targets.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "estimation/statespace/ss_specification.h"

namespace {

// Runs the specification parsers over tables of short inputs, with no workfile or model behind
// them. Splitting a line into its parts, telling equation lines from other statements, and reading
// error terms and covariance targets are each tested alone. The parsers report failure through the
// shared current error, so the tests clear it between cases that may fail.
struct SplitCase {
    const char* line;
    const char* left;
    const char* right;
    const char* bracket;
    const char* after;
    int error;
    const char* detail;
};

TEST(SSSpecificationTest, SplitsLines) {
    // A bracket may follow the equals sign directly, leaving the right side empty, but after an
    // expression it needs a plus sign. An empty bracket is refused with the same 702, and
    // unmatched closing brackets give 701.
    const SplitCase cases[] = {
        {"X = A + B + [VAR = 1] @ Z", "X", "A + B", "VAR = 1", "Z", 0, ""},
        {"X = [1]", "X", "", "1", "", 0, ""},
        {"Y = C(1) + SV1", "Y", "C(1) + SV1", "", "", 0, ""},
        {"Y = A + B]]", "", "", "", "", 701, "in \"Y = A + B]]\""},
        {"Y = A [B]", "", "", "", "", 702, "in \"Y = A [B]\""},
        {"Y = A + []", "", "", "", "", 702, "in \"Y = A + []\""},
    };
    for (const SplitCase& c : cases) {
        ClearError();
        std::string left, right, bracket, after;
        SplitSpecificationLine(c.line, left, right, bracket, after);
        EXPECT_EQ(ErrorCode(), c.error) << c.line;
        // For a refused line only the code and detail are checked, not the output strings.
        if (c.error) {
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.line;
            continue;
        }
        EXPECT_EQ(left, c.left) << c.line;
        EXPECT_EQ(right, c.right) << c.line;
        EXPECT_EQ(bracket, c.bracket) << c.line;
        EXPECT_EQ(after, c.after) << c.line;
    }
    ClearError();
}

TEST(SSSpecificationTest, FiltersModelLines) {
    for (const char* word : {"", "INST", "PARAM", "@PARAM", "ASSIGN", "@TRACE", "@", "'C", "@LOGL", "@TEMP"})
        EXPECT_EQ(IsSpecificationEquationLine(word), 0) << word;
    for (const char* word : {"@SIGNAL", "@STATE", "Y", "@EVAR"}) EXPECT_EQ(IsSpecificationEquationLine(word), 1) << word;
}

TEST(SSSpecificationTest, ReadsErrorTerms) {
    // A term without a keyword is the variance itself, keywords match in either case, and the last
    // of two variances wins.
    const struct {
        const char* term;
        const char* name;
        const char* variance;
    } cases[] = {
        {"VAR = EXP(C(2))", "", "EXP(C(2))"},
        {"EXP(C(2))", "", "EXP(C(2))"},
        {"ENAME = E1, VAR = EXP(C(2))", "E1", "EXP(C(2))"},
        {"var = 1, var = 2", "", "2"},
    };
    for (const auto& c : cases) {
        std::string name, variance;
        ParseErrorTerm(c.term, name, variance);
        EXPECT_FALSE(ErrorPending()) << c.term;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(variance, c.variance);
    }
    std::string name, variance;
    // An unknown keyword before the equals sign is an error and is not taken as a variance
    // expression.
    ParseErrorTerm("SIGMA = 1", name, variance);
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
    ClearError();
}

TEST(SSSpecificationTest, ReadsCovarianceTargets) {
    const std::vector<std::string> errors = {"E1", "E2"};
    // i and j are zero-based positions in errors, so COV(E1, E2) gives 0 and 1 and a variance
    // gives the same index twice. E3 is well formed but not in the list, hence a different code
    // from the syntax errors.
    const struct {
        const char* target;
        int error;
        int i, j;
    } cases[] = {
        {"VAR(E1)", 0, 0, 0}, {"COV(E1, E2)", 0, 0, 1}, {"COV(E1)", kErrorSyntax, -1, -1},
        {"VAR(E3)", kErrorDuplicateSpecification, -1, -1}, {"SD(E1)", kErrorSyntax, -1, -1}, {"E1", kErrorSyntax, -1, -1},
    };
    for (const auto& c : cases) {
        int i = -1, j = -1;
        ParseCovarianceTarget(c.target, std::string("@EVAR ") + c.target + " = 1", errors, i, j);
        EXPECT_EQ(ErrorCode(), c.error) << c.target;
        if (!c.error) {
            EXPECT_EQ(i, c.i);
            EXPECT_EQ(j, c.j);
        }
        ClearError();
    }
}

}  // namespace
