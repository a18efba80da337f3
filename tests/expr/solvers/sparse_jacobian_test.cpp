// The bordered solve and the reduced Jacobian against numpy on random
// blocks, their failing rows, block extraction in list order and the
// derivative entries of the model Jacobian.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/formula_page.h"
#include "expr/solvers/sparse_jacobian.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_codes.h"

namespace {

struct BorderedCase {
    int n, f;
    std::vector<double> a, b, x, s;  // a and s row-major
};
const BorderedCase kCases[] = {
#include "bordered_solve_cases.inc"
};

// One simultaneous block holding the nonzeros of the row-major dense a.
std::unique_ptr<SparseJacobian> JacobianOf(int n, const std::vector<double>& a) {
    std::vector<std::vector<int>> refs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (a[static_cast<size_t>(i * n + j)] != 0) refs[static_cast<size_t>(i)].push_back(j);
    ModelIncidence graph = ModelIncidence::FromReferences(n, refs, false);
    auto jacobian = std::make_unique<SparseJacobian>(BuildBlockPattern(graph, {n}, {kPatternInside}));
    for (int i = 0; i < n; ++i)
        for (int e = jacobian->RowStart(i); e < jacobian->RowEnd(i); ++e)
            jacobian->Value(e) = a[static_cast<size_t>(i * n + jacobian->Column(e))];
    return jacobian;
}

std::vector<int> Identity(int n) {
    std::vector<int> list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)] = i;
    return list;
}

void ExpectClose(double got, double want) { EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))); }

TEST(BorderedSolveTest, EqualsNumpyOnRandomBlocks) {
    for (const BorderedCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " f " << c.f);
        auto jacobian = JacobianOf(c.n, c.a);
        SparseBlockMatrix block = ExtractBlock(*jacobian, Identity(c.n));
        std::vector<double> x = c.b, w;
        std::vector<int> pivots;
        ASSERT_EQ(SolveBorderedBlock(x.data(), block, c.f, w, pivots), 0);
        for (int k = 0; k < c.n; ++k) ExpectClose(x[static_cast<size_t>(k)], c.x[static_cast<size_t>(k)]);
        // The same system solved fully dense gives the same answer.
        x = c.b;
        ASSERT_EQ(SolveBorderedBlock(x.data(), block, c.n, w, pivots), 0);
        for (int k = 0; k < c.n; ++k) ExpectClose(x[static_cast<size_t>(k)], c.x[static_cast<size_t>(k)]);
        if (c.f == 0) continue;
        std::vector<double> s(static_cast<size_t>(c.f * c.f));
        ASSERT_EQ(ReducedBlockJacobian(s.data(), block, c.f, w), 0);
        for (int i = 0; i < c.f; ++i)
            for (int j = 0; j < c.f; ++j)  // s column-major, the reference row-major
                ExpectClose(s[static_cast<size_t>(i + j * c.f)], c.s[static_cast<size_t>(i * c.f + j)]);
    }
}

TEST(BorderedSolveTest, FailingRows) {
    const struct {
        const char* what;
        int n, f;
        std::vector<double> a;
        int row;
    } rows[] = {
        // LU of the whole block: the third pivot is exactly 0.
        {"singular dense block returns r + l", 3, 3, {1, 2, 3, 2, 4, 6, 1, 0, 1}, 3},
        // L = [2] solves; the border [[1, 2], [1, 2]] fails at its pivot 2.
        {"singular border returns r + l", 3, 2, {2, 0, 0, 1, 1, 2, 1, 1, 2}, 3},
        {"a diagonal missing from the pattern returns its row", 3, 1, {1, 0, 1, 1, 0, 1, 0, 1, 1}, 2},
        {"an entry right of the diagonal in L returns its row", 3, 1, {1, 1, 0, 0, 1, 1, 1, 0, 1}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto jacobian = JacobianOf(row.n, row.a);
        SparseBlockMatrix block = ExtractBlock(*jacobian, Identity(row.n));
        std::vector<double> x(static_cast<size_t>(row.n), 1.0), w;
        std::vector<int> pivots;
        EXPECT_EQ(SolveBorderedBlock(x.data(), block, row.f, w, pivots), row.row);
    }
    // A stored diagonal of exactly 0 fails like a missing one, in the
    // reduced Jacobian too.
    auto jacobian = JacobianOf(3, {1, 0, 1, 1, 5, 1, 0, 1, 1});
    jacobian->Value(jacobian->RowStart(1) + 1) = 0;
    SparseBlockMatrix block = ExtractBlock(*jacobian, Identity(3));
    std::vector<double> x(3, 1.0), w, s(1);
    std::vector<int> pivots;
    EXPECT_EQ(SolveBorderedBlock(x.data(), block, 1, w, pivots), 2);
    EXPECT_EQ(ReducedBlockJacobian(s.data(), block, 1, w), 2);
}

TEST(BorderedSolveTest, ExtractBlockFollowsTheList) {
    // Row i of the Jacobian holds 10 i + j in column j.
    std::vector<double> a = {0, 1, 2, 10, 11, 0, 20, 0, 22};
    auto jacobian = JacobianOf(3, a);
    SparseBlockMatrix block = ExtractBlock(*jacobian, {2, 0});
    EXPECT_EQ(block.rowStarts, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(block.columnIndex, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(block.values, (std::vector<double>{22, 20, 2}));
    EXPECT_FALSE(block.HasMissing());
    jacobian->Value(0) = NA;  // column 1 is not in the list
    EXPECT_FALSE(ExtractBlock(*jacobian, {2, 0}).HasMissing());
    jacobian->Value(1) = NA;
    EXPECT_TRUE(ExtractBlock(*jacobian, {2, 0}).HasMissing());
}

TEST(BorderedSolveTest, BlockPatternKeepsWhatTheFlagsAsk) {
    // Blocks {0}, {1, 2}, {3}; every row references every variable.
    std::vector<std::vector<int>> refs(4, {0, 1, 2, 3});
    ModelIncidence graph = ModelIncidence::FromReferences(4, refs, false);
    SparsePattern p = BuildBlockPattern(graph, {1, 2, 1}, {0, kPatternInside, kPatternBefore | kPatternAfter});
    EXPECT_EQ(*p.rowStarts, (std::vector<int>{0, 0, 2, 4, 7}));
    EXPECT_EQ(*p.columnIndex, (std::vector<int>{1, 2, 1, 2, 0, 1, 2}));
}

TEST(BorderedSolveTest, UnusableDerivativesLeaveEntriesNumeric) {
    FormulaTestPage page(4);
    page.AddSeries("Y", {1, 2, 3, 4});
    auto jacobian = JacobianOf(2, {1, 1, 1, 1});
    const struct {
        int classWord, flags;
        bool analytic;
    } rows[] = {
        {kPriorityObservations, 0, true},
        {kPriorityConstant, 0, true},
        {-1, 0, false},
        {kPriorityObservations | kMathClassNotDifferentiable, 0, false},
        {kPriorityObservations, kMathFlagFailed, false},
    };
    for (const auto& row : rows) {
        JacobianEntryFormula formula;
        formula.text = "2*Y";
        formula.classWord = row.classWord;
        formula.flags = row.flags;
        formula.formula = std::make_unique<RPNequation>();
        formula.formula->Compile("2*Y", 0);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(jacobian->AddDerivative(0, std::move(formula)), row.analytic);
        EXPECT_EQ(jacobian->AnalyticCount(), row.analytic ? 1 : 0);
        EXPECT_EQ(jacobian->Derivative(0) != nullptr, row.analytic);
    }
    // Analytic entries evaluate at their moment: the observation-dependent
    // one every iteration, the constant one at set-up.
    JacobianEntryFormula perObs, constant;
    perObs.text = constant.text = "x";
    perObs.classWord = kPriorityObservations;
    constant.classWord = kPriorityConstant;
    perObs.formula = std::make_unique<RPNequation>();
    perObs.formula->Compile("2*Y", 0);
    constant.formula = std::make_unique<RPNequation>();
    constant.formula->Compile("5", 0);
    ASSERT_TRUE(jacobian->AddDerivative(0, std::move(perObs)));
    ASSERT_TRUE(jacobian->AddDerivative(1, std::move(constant)));
    EXPECT_EQ(jacobian->AnalyticCount(), 2);
    EXPECT_FALSE(jacobian->RowNeedsNumeric(0));
    EXPECT_TRUE(jacobian->RowNeedsNumeric(1));
    jacobian->PrepareDerivatives(0, 1);
    jacobian->Value(0) = jacobian->Value(1) = NA;
    jacobian->EvaluateEntries(0, 1, 2, kDerivativeEachIteration, 0);
    EXPECT_EQ(jacobian->Value(0), 6);
    EXPECT_TRUE(IsMissing(jacobian->Value(1)));
    jacobian->EvaluateEntries(0, 1, 2, 0, kDerivativeAtStart | kDerivativeEachIteration);
    EXPECT_EQ(jacobian->Value(1), 5);
    jacobian->ClearDerivative(0);
    EXPECT_EQ(jacobian->AnalyticCount(), 1);
}

TEST(BorderedSolveTest, DerivativesFromTheirText) {
    FormulaTestPage page(4);
    page.AddSeries("Y", {1, 2, 3, 4});
    TestSeries* other = page.AddSeries("Y2", {10, 20, 30, 40});
    auto jacobian = JacobianOf(2, {1, 1, 1, 1});
    // The library's text is in its own case; words that mark the
    // derivative unusable leave the entry numeric without compiling it.
    EXPECT_TRUE(jacobian->AddDerivativeFromText(0, "2*y", kPriorityObservations, 0));
    EXPECT_FALSE(jacobian->AddDerivativeFromText(1, "2*(y", -1, 0));
    EXPECT_FALSE(jacobian->AddDerivativeFromText(1, "2*(y", kPriorityObservations, kMathFlagFailed));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(jacobian->AnalyticCount(), 1);
    // Evaluated without being prepared first: it binds itself.
    jacobian->EvaluateEntry(0, 2);
    EXPECT_EQ(jacobian->Value(0), 6);
    // A formula that does not compile reports 80 characters of its text.
    const std::string longText = "2*(Y" + std::string(100, ' ') + "+1";
    EXPECT_FALSE(jacobian->AddDerivativeFromText(1, longText, kPriorityObservations, 0));
    ASSERT_NE(ErrorCode(), 0);
    const std::string detail = CurrentError().detail.c_str();
    const std::string tail = " in \"" + longText.substr(0, 80) + "\"";
    ASSERT_GE(detail.size(), tail.size());
    EXPECT_EQ(detail.substr(detail.size() - tail.size()), tail);
    ClearError();
    EXPECT_EQ(jacobian->Derivative(1), nullptr);
    // The data behind a formula change (the model binds another scenario's
    // series): after the bindings are dropped it reads the new series.
    jacobian->Derivative(0)->series[0].object = other;
    jacobian->ResetDerivativeBindings(0, 1);
    jacobian->EvaluateEntry(0, 2);
    EXPECT_EQ(jacobian->Value(0), 60);
    jacobian->Derivative(0)->series[0].object = FindPageObject("Y", 0);
    jacobian->ResetDerivativeBindings(0, 0);
    jacobian->PrepareDerivatives(0, 1);
    jacobian->EvaluateEntry(0, 3);
    EXPECT_EQ(jacobian->Value(0), 8);
}

}  // namespace
