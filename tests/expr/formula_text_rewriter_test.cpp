// The formula text rewriter: shifted lags, expanded formula series, group
// members and object values, on a small page of every kind of object.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "expr/compiler/formula_text_rewriter.h"
#include "expr/expr_startup.h"
#include "formula_page.h"

namespace {

class Rewriter : public ::testing::Test {
protected:
    void SetUp() override {
        StartExpr();
        ClearError();
        for (const char* name : {"X", "Y", "A", "B", "W"}) page.AddSeries(name, {1, 2, 3, 4, 5, 6});
        page.AddSeries("Z", {})->SetFormula("LOG(Y)");
        page.AddSeries("U", {})->SetFormula("A+B");
        page.AddSeries("N", {})->SetFormula("-A");
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        page.Add(Scalar::ConstructValue(-2), "S");
        page.Add(Scalar::ConstructValue(1.5), "T");
        Matrix* m = page.Add(new Matrix(2, 2, 0), "M");
        *m->ElementAt(1, 0) = 4;  // row 1, column 2
        // Named to sort after its members: the page deletes its objects from
        // the end of its sorted list, and a group must go before them.
        auto* group = page.Add(new series_list(), "ZG");
        group->AddItems("X W", false, false, kItemExpressions, false, nullptr);
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    }
    void TearDown() override { ClearError(); }

    FormulaTestPage page{6};
};

struct RewriteCase {
    const char* input;
    int shift;
    int expand;
    int objectValues;
    const char* expected;
    int result;
};

TEST_F(Rewriter, TableOfRewrites) {
    const RewriteCase cases[] = {
        // Lags move with the shift; a lag of 0 is not written.
        {"X(-2)+X+X(1)", -1, 0, 0, "X(-3)+X(-1)+X", 0},
        {"@TREND(1990)", -1, 0, 0, "@TREND(1990,-1)", 0},
        {"@TREND", -2, 0, 0, "@TREND(,-2)", 0},
        {"@OBSNUM(1)", -1, 0, 0, "@OBSNUM", 0},
        // Whole-sample statistics keep their inner lags; functions' own
        // arguments are shifted.
        {"@MEAN(X(-1))+@ABS(X)", -1, 0, 0, "@MEAN(X(-1))+@ABS(X(-1))", 0},
        {"LOG(X)*D(Y)", 2, 0, 0, "LOG(X(2))*D(Y(2))", 0},
        {"X(-1)", 0, 0, 0, "X(-1)", 0},
        // Formula series: bare when one call or alone in a sum, else in
        // parentheses; a leading sign after "+" takes its place.
        {"Z(-1)*2", 0, 1, 0, "LOG(Y(-1))*2", 1},
        {"U*2", 0, 1, 0, "(A+B)*2", 1},
        {"W+U", 0, 1, 0, "W+A+B", 1},
        {"W-U", 0, 1, 0, "W-(A+B)", 1},
        {"W+N", 0, 1, 0, "W-A", 1},
        {"U(-1)", -1, 1, 0, "A(-2)+B(-2)", 1},
        {"U*2", 0, 0, 0, "U*2", 0},
        // Object values; without the switch they stay as written.
        {"A - S", 0, 0, 1, "A + 2", 0},
        {"A*-S", 0, 0, 1, "A*2", 0},
        {"A+S", 0, 0, 1, "A-2", 0},
        {"S*A", 0, 0, 1, "-2*A", 0},
        {"A*T", 0, 0, 0, "A*T", 0},
        {"M(1,2)+M(3,3)", 0, 0, 1, "4+M(3,3)", 1},
        // Group elements become members, shifted.
        {"ZG(2)", 0, 0, 0, "W", 1},
        {"ZG(2)", -1, 0, 0, "W(-1)", 1},
        {"ZG(9)", 0, 0, 0, "ZG(9)", 0},
        // Logical words keep a blank in front.
        {"X>1 AND Y<2", 0, 0, 0, "X>1 AND Y<2", 0},
        // Text after a newline or "[" goes through unchanged.
        {"X(-1) [AR(1)=X(-1)]", -1, 0, 0, "X(-2) [AR(1)=X(-1)]", 0},
        {"X\nX(-1)", -1, 0, 0, "X(-1)\nX(-1)", 0},
        // Two parts separated by a blank line are rewritten apart.
        {"X\r\n\r\nY(-1)", -1, 0, 0, "X(-1)\r\n\r\nY(-2)", 0},
        // Names of no object keep their text unless they count as series.
        {"Q(-1)+\"X\"", -1, 0, 0, "Q(-1)+\"X\"", 0},
    };
    for (const RewriteCase& c : cases) {
        vstring out;
        int result = FormulaTextRewriter::Rewrite(c.input, out, c.shift, c.expand, c.objectValues, c.objectValues, 0,
                                                  nullptr);
        EXPECT_EQ(ErrorCode(), 0) << c.input;
        EXPECT_STREQ(out.c_str(), c.expected) << c.input;
        EXPECT_EQ(result, c.result) << c.input;
        ClearError();
    }
}

TEST_F(Rewriter, UnknownNamesAndQualifiedNamesCountAsSeriesWhenAsked) {
    vstring out;
    FormulaTextRewriter::Rewrite("Q(-1)+DB::V", out, -1, 0, 0, 0, 1, nullptr);
    EXPECT_STREQ(out.c_str(), "Q(-2)+DB::V(-1)");
    // A lag written as an expression keeps it and adds the shift.
    FormulaTextRewriter::Rewrite("X(T)", out, -1, 0, 0, 0, 0, nullptr);
    EXPECT_STREQ(out.c_str(), "X((T)+-1)");
}

TEST_F(Rewriter, RestrictionListLimitsTheExpansion) {
    objectList only;
    only.AddObject(FindPageObject("U", 0));
    vstring out;
    EXPECT_EQ(FormulaTextRewriter::Rewrite("Z+U", out, 0, 1, 0, 0, 0, &only), 1);
    EXPECT_STREQ(out.c_str(), "Z+A+B");
}

TEST_F(Rewriter, CoefficientsNeedBothSwitches) {
    coefficient* c = static_cast<coefficient*>(FindPageObject("C", 43));
    ASSERT_NE(c, nullptr);
    *c->ElementAt(0, 1) = 0.5;
    vstring out;
    FormulaTextRewriter::Rewrite("C(2)*X", out, 0, 0, 0, 1, 0, nullptr);
    EXPECT_STREQ(out.c_str(), "C(2)*X");
    EXPECT_EQ(FormulaTextRewriter::Rewrite("C(2)*X", out, 0, 0, 1, 1, 0, nullptr), 1);
    EXPECT_STREQ(out.c_str(), "0.5*X");
}

TEST_F(Rewriter, AnUnclosedQuoteEndsWithTheTextBuiltSoFar) {
    vstring out;
    EXPECT_EQ(FormulaTextRewriter::Rewrite("X(-1)+\"ab", out, -1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(ErrorCode(), 102);
    EXPECT_STREQ(out.c_str(), "X(-2)+");
}

}  // namespace
