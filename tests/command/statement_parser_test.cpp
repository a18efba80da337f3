// The scanner and parser together: each line gives its tree or its error.
#include <gtest/gtest.h>

#include <string>

#include "command/parser/parse_allocation.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "statement_fixture.h"

namespace {

class StatementParser : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        Scalar::ConstructValue(1)->Rename("X", 1, 1);
        (new Matrix(2, 2))->Rename("M", 1, 1);
        ASSERT_EQ(ErrorCode(), 0);
    }
};

struct TreeCase {
    const char* line;
    const char* tree;  // or "error N"
};

// 1575 is @SUM and 1321 @DATE in the function identifiers.
const TreeCase kTreeCases[] = {
    {"", "(290)"},
    {"   ' only a comment", "(290)"},
    {"  @ anything at all", "(290)"},
    // Two-operand operators group from the left, ^ included.
    {"x = 2^3^2", "(= X= (^ (^ 2 3) 2))"},
    {"x = 1 - 2 - 3", "(= X= (- (- 1 2) 3))"},
    {"x = 1 + 2 * 3 > 4", "(= X= (273 (+ 1 (* 2 3)) 4))"},
    {"x = a or b and c", "(= X= (275 A (276 B C)))"},
    {"x = not a = b", "(= X= (271 (277 A) B))"},
    {"x = a < b <> c", "(= X= (272 (274 A B) C))"},
    // One-operand signs bind tighter than ^, except that a minus after "="
    // or "(" before a power is read as 0 minus the power.
    {"x = 3 * -2^2", "(= X= (* 3 (^ (1550 2) 2)))"},
    {"x = -2^2", "(= X= (- 0 (^ 2 2)))"},
    {"x = (-x^2)", "(= X= (- 0 (^ X 2)))"},
    {"x = -x(2)", "(= X= (1550 (259 X 2)))"},
    {"x = +x", "(= X= X)"},
    {"x = (1 + 2)(1)", "(= X= (259 (+ 1 2) 1))"},
    {"x = m(1, 2) + m(2)", "(= X= (+ (259 M 1 2) (259 M 2)))"},
    {"x = na + 1", "(= X= (+ NA 1))"},
    {"x = name + 1.5e2", "(= X= (+ NAME 150))"},
    {"x = \"say \"\"hi\"\"\"", "(= X= \"say \"hi\"\")"},
    {"x = @sum(a, b, c)", "(= X= (1575 A B C))"},
    {"x = @sum(a)", "(= X= (1575 A))"},
    {"x = @date", "(= X= (1321))"},
    {"x = eq1.@se(2)", "(= X= (263 @SE EQ1 2))"},
    {"x = eq1.@se", "(= X= (263 @SE EQ1))"},
    {"x = eq1.@coefs(2)", "(= X= (259 (264 @COEFS EQ1) 2))"},
    {"x = eq1.c(2)", "(= X= (263 C EQ1 2))"},
    {"x = @r2", "(= X= (263 @R2))"},
    // A page-qualified name is one name, also in an element reference and
    // with a replacement group; "::" takes only a name part after it.
    {"x = @sum(q::y) + 1", "(= X= (+ (1575 Q::Y) 1))"},
    {"x = q::y(2) * 2", "(= X= (* (259 Q::Y 2) 2))"},
    {"x = {%p}::y", "(= X= {%P}::Y)"},
    // Declarations and assignments.
    {"matrix(2,3) m2 = 0", "(= (279 M2=:1406 2 3) 0)"},
    {"matrix(3,3) m3", "(279 M3=:1406 3 3)"},
    {"vector v", "V=:1402"},
    {"sym(3) s", "(279 S=:1418 3)"},
    {"matrix(2) = 5", "(= MATRIX= 5 2)"},
    {"m(1,2) = 5", "(= M= 5 1 2)"},
    {"m(2) = x", "(= M= X 2)"},
    {"x", "X="},
    {"!i = 1", "(= !I= 1)"},
    {"%s = \"a\"", "(= %S= \"a\")"},
    {"= 1 + 2", "(267 (+ 1 2))"},
    // Flow statements.
    {"for !i = 1 to 10 step 2", "(282 !I 1 10 2)"},
    {"for !i = 1 to 10", "(282 !I 1 10)"},
    {"for %s %t a b c", "(282 \"%s %t\" \"a b c\")"},
    {"if x > 1 then", "(283 (273 X 1))"},
    {"while !i < 3", "(289 (274 !I 3))"},
    {"call sub(1, x)", "(281 SUB 1 X)"},
    {"call sub", "(281 SUB)"},
    {"else", "(1201)"},
    {"next", "(1206)"},
    // Errors.
    {"if x > 1", "error 14"},
    {"x = (1 + 2", "error 23"},
    {"x = 1 + 2)", "error 14"},
    {"x = m(1, 2, 3)", "error 14"},
    {"m(1, 2, 3) = 4", "error 14"},
    {"x = y;", "error 14"},
    {"x = 1.", "error 14"},
    {"x = rnd", "error 14"},
    {"x = \"open", "error 102"},
    {"y = 1", "error 169"},
    {"x = 1 +", "error 14"},
    {"x = m.", "error 14"},
    {"x = q::2", "error 14"},
    {"x = q:y", "error 14"},
    {"x = q::y::z", "error 14"},
};

TEST_F(StatementParser, LinesGiveTheirTreesOrErrors) {
    for (const TreeCase& c : kTreeCases) EXPECT_EQ(Tree(c.line), c.tree) << c.line;
}

TEST_F(StatementParser, TheLineLimitIsTwoThousandAndFortyEightCharacters) {
    std::string line = "x = 1";
    line += std::string(2048 - line.size(), ' ');
    EXPECT_EQ(Tree(line.c_str()), "(= X= 1)");
    line += ' ';
    EXPECT_EQ(Tree(line.c_str()), "error 242");
    std::string huge = "x = " + std::string(1000000, '1');
    EXPECT_EQ(Tree(huge.c_str()), "error 242");
}

TEST_F(StatementParser, NestingDeeperThanTheParserStackIsAnError) {
    auto nested = [](int depth) {
        return "x = " + std::string(static_cast<size_t>(depth), '(') + "1" + std::string(static_cast<size_t>(depth), ')');
    };
    EXPECT_EQ(Tree(nested(150).c_str()), "(= X= 1)");
    EXPECT_EQ(Tree(nested(151).c_str()), "error 14");
    EXPECT_EQ(Tree(("x = " + std::string(151, '-') + "1").c_str()), "error 14");
}

TEST_F(StatementParser, RunningOutOfMemoryIsErrorFourAtEveryStep) {
    // Every allocation of the scan and the parse, the first to the last,
    // fails in turn: each gives error 4 and no tree.
    const char* line = "matrix(2,3) m9 = @sum(x, \"a\") + 1";
    int failures = 0;
    for (int step = 1; step < 200; ++step) {
        FailParseAllocationsAfter(step);
        std::string tree = Tree(line);
        bool failed = tree == "error 4";
        FailParseAllocationsAfter(0);
        if (!failed) {
            EXPECT_EQ(tree, "(= (279 M9=:1406 2 3) (+ (1575 X \"a\") 1))") << step;
            break;
        }
        ++failures;
    }
    EXPECT_GT(failures, 5);
    EXPECT_EQ(Tree(line), "(= (279 M9=:1406 2 3) (+ (1575 X \"a\") 1))");
}

}  // namespace
