// The engine behind the series layer: formula series computed by the
// compiler and interpreter, and assignments into page series.
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "support/series_test_page.h"
#include "expr/eval/rpn_equation.h"
#include "expr/expr_startup.h"

namespace {

// X = 1, 2, 3, 4; values by
//   python3 -c "import math; print([repr(math.log(k)+k-1) for k in (2,3,4)])"
TEST(FormulaSeriesEngine, FormulaSeriesComputeThroughTheEngine) {
    StartExpr();
    ClearError();
    SeriesTestPage page(4);
    series* x = new series("X", 1, 1, kSeriesStored);
    series* y = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 4; ++i) x->SetValue(i, i + 1);
    y->SetFormula("log(x) + x(-1)");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_TRUE(IsMissing(y->Value(0)));
    EXPECT_NEAR(y->Value(1), 1.6931471805599454, 1e-15);
    EXPECT_NEAR(y->Value(2), 3.09861228866811, 1e-15);
    EXPECT_NEAR(y->Value(3), 4.386294361119891, 1e-15);
    // A source that changes is read again.
    x->SetValue(3, 10.0);
    x->MarkModified();
    x->RecalculateDependents(-1, true);
    EXPECT_NEAR(y->Value(3), std::log(10.0) + 3, 1e-15);

    series* z = new series("Z", 1, 1, kSeriesStored);
    RPNequation eq;
    EXPECT_EQ(eq.Assign("Z = X*2 + 1", nullptr), z);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(z->Value(0), 3.0);
    EXPECT_EQ(z->Value(3), 21.0);

    // An assignment into a source recomputes the formula series at once,
    // and its own warning survives: Y = log(X) + X(-1) with X = 3, 1, -1, -3.
    //   python3 -c "import math; print(repr(math.log(1)+3))"
    eq.Assign("X = 3 - 2*@OBSNUM + 2", nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_NEAR(y->Value(1), 3.0, 1e-15);
    EXPECT_TRUE(IsMissing(y->Value(2)));
    eq.Assign("X = LOG(X)", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorLogNonPositive);
    ClearError();
}

// A formula series over a long moving average of an expression, whose
// values the binding computes apart, follows the series inside the
// expression. X = 1 ... 20, then X(16) = 100; values by
//   python3 -c "x=list(range(1,21)); print(sum(2*v for v in x[0:16])/16); x[15]=100; print(sum(2*v for v in x[0:16])/16)"
TEST(FormulaSeriesEngine, LongWindowOfAnExpressionFollowsItsSources) {
    StartExpr();
    ClearError();
    SeriesTestPage page(20);
    series* x = new series("X", 1, 1, kSeriesStored);
    series* y = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 20; ++i) x->SetValue(i, i + 1);
    y->SetFormula("@movav(x*2, 16)");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_TRUE(IsMissing(y->Value(14)));
    EXPECT_EQ(y->Value(15), 17.0);
    x->SetValue(15, 100.0);
    x->MarkModified();
    x->RecalculateDependents(-1, true);
    EXPECT_NEAR(y->Value(15), 27.5, 1e-13);
}

// Sections of two observations: the lag is NA at each section's start.
TEST(FormulaSeriesEngine, LagsOnASectionedPageStopAtTheirEnds) {
    StartExpr();
    ClearError();
    SeriesTestPage page(6);
    page.SetSectionLength(2);
    series* x = new series("X", 1, 1, kSeriesStored);
    series* y = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 6; ++i) x->SetValue(i, i + 1);
    RPNequation eq;
    eq.Assign("Y = X(-1)", nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0) EXPECT_TRUE(IsMissing(y->Value(i))) << i;
        else EXPECT_EQ(y->Value(i), i) << i;
    }
}

}  // namespace
