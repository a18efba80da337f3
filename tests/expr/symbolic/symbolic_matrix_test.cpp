// SymbolicMatrix: setting and replacing cells, the cell kinds, evaluation
// by priority class, the shapes of the constructors, and the symbolic
// derivative, linear-coefficient and product operations, all checked by the
// values the cells give.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "expr/formula_page.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"

namespace {

class SymbolicMatrixTest : public ::testing::Test {
protected:
    SymbolicMatrixTest() : page_(8) {
        page_.AddSeries("X", {1, 2, 3, 4, 5, 6, 7, 8});
        c_ = static_cast<coefficient*>(FindPageObject("C", 43));
        *c_->ElementAt(0, 0) = 2;
        *c_->ElementAt(0, 1) = 3;
        table_ = mathsymtable_create(JacobianIdentifierClass, 1);
    }
    ~SymbolicMatrixTest() override {
        ClearError();
        mathsymtable_destroy(table_);
    }

    FormulaTestPage page_;
    coefficient* c_ = nullptr;
    mathsymtable table_ = nullptr;
};

TEST_F(SymbolicMatrixTest, ACellIsSetOnceAndAMissingValueLeavesItUnset) {
    SymbolicMatrix m(2, 1, nullptr);
    EXPECT_FALSE(m.SetCellValue(NA, 0));
    EXPECT_EQ(m.GetCellKind(0), SymbolicMatrix::kKindUnset);
    EXPECT_TRUE(m.SetCellValue(5, 0));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(m.SetCellValue(5, 0));
    EXPECT_EQ(ErrorCode(), kErrorDuplicateSpecification);
    ClearError();
    // Replacing needs a set cell.
    EXPECT_FALSE(m.ReplaceCellValue(1, 1));
    EXPECT_EQ(ErrorCode(), kErrorDuplicateSpecification);
    ClearError();
    EXPECT_TRUE(m.SetOrReplaceCellValue(7, 0));
    EXPECT_EQ(m.Value(0), 7);
}

TEST_F(SymbolicMatrixTest, ReplacingFormulasRenumbersTheOthers) {
    SymbolicMatrix m(3, 1, nullptr);
    m.SetCellFromText("C(1)*X", 0, table_, 0);
    m.SetCellFromText("C(2)*X", 1, table_, 0);
    m.SetCellFromText("X + 1", 2, table_, 0);
    ASSERT_EQ(m.FormulaCount(), 3);
    // The first formula goes; the last takes its number and still answers
    // for its own cell.
    EXPECT_TRUE(m.ReplaceCellValue(9, 0));
    EXPECT_EQ(m.FormulaCount(), 2);
    EXPECT_EQ(m.GetCellKind(0), SymbolicMatrix::kKindConstant);
    m.EvaluateAt(3);
    EXPECT_EQ(m.Value(0), 9);
    EXPECT_EQ(m.Value(1), 12);
    EXPECT_EQ(m.Value(2), 5);
    SymbolicMatrix single(1, 1, nullptr);
    single.SetCellFromText("C(1)*X", 0, table_, 0);
    EXPECT_TRUE(single.ReplaceCellValue(4, 0));
    EXPECT_EQ(single.FormulaCount(), 0);
    EXPECT_EQ(single.GetCellKind(0), SymbolicMatrix::kKindConstant);
}

TEST_F(SymbolicMatrixTest, CellsFromTextTakeTheKindOfTheirPriority) {
    const struct {
        const char* text;
        int kind;
        const char* cellText;  // for constants: the value in 12 digits
    } rows[] = {
        {"1/3", SymbolicMatrix::kKindConstant, "0.333333333333"},
        {"2^10 - 24", SymbolicMatrix::kKindConstant, "1000"},
        {"", SymbolicMatrix::kKindUnset, "NA"},
        {"NA", SymbolicMatrix::kKindUnset, "NA"},
        {"C(1)^2", kPriorityCoefficients, nullptr},
        {"C(1)*X(-1)", kPriorityObservations, nullptr},
        {"NRND + C(1)", kPriorityRandom, nullptr},
        {"ABS(", SymbolicMatrix::kKindUnset, "NA"},
    };
    for (const auto& row : rows) {
        SymbolicMatrix m(1, 1, nullptr);
        m.SetCellFromText(row.text, 0, table_, 0);
        EXPECT_EQ(ErrorCode(), 0) << row.text;
        EXPECT_EQ(m.GetCellKind(0), row.kind) << row.text;
        if (row.cellText) {
            EXPECT_STREQ(m.GetCellText(0).c_str(), row.cellText) << row.text;
        }
    }
}

TEST_F(SymbolicMatrixTest, FormulaPriorityOfATextNeedsAPageAndNoPendingError) {
    EXPECT_EQ(GetFormulaPriority("C(1)*2", table_), kPriorityCoefficients);
    EXPECT_EQ(GetFormulaPriority("X*0 + 1", table_), kPriorityConstant);  // x*0 is 0
    EXPECT_EQ(GetFormulaPriority("NA", table_), kPriorityUndefined);
    SetError(kErrorSyntax);
    EXPECT_EQ(GetFormulaPriority("C(1)*2", table_), kPriorityUndefined);
    ClearError();
}

TEST_F(SymbolicMatrixTest, EvaluationSkipsCoefficientCellsAfterTheFirstObservation) {
    SymbolicMatrix m(3, 1, nullptr);
    m.SetCellFromText("C(1)*C(2)", 0, table_, 0);
    m.SetCellFromText("C(1)*X", 1, table_, 0);
    m.SetCellFromText("C(2)*X", 2, table_, -1);  // read one observation earlier
    EXPECT_FALSE(m.IsAllConstant());
    EXPECT_TRUE(m.EvaluateAt(5));
    EXPECT_TRUE(IsMissing(m.Value(0)));
    EXPECT_EQ(m.Value(1), 12);
    EXPECT_EQ(m.Value(2), 15);
    EXPECT_TRUE(m.EvaluateAt(0));
    EXPECT_EQ(m.Value(0), 6);
    EXPECT_TRUE(IsMissing(m.Value(2)));  // observation -1 does not exist
    EXPECT_EQ(ErrorCode(), 0);
    *c_->ElementAt(0, 0) = 5;
    EXPECT_TRUE(m.EvaluateCoefCells());
    EXPECT_EQ(m.Value(0), 15);
}

// A column is constant when every cell is a number or reads coefficients
// only; an unset cell, a series or a random draw makes it vary.
TEST_F(SymbolicMatrixTest, ColumnsOfConstantsAndCoefficientFormulas) {
    const struct {
        const char* cells[2];  // the column's two rows; null: left unset
        bool constant;
    } rows[] = {
        {{"1/3", "C(1)^2"}, true},
        {{"C(1)*C(2)", "4"}, true},
        {{"C(1)", "C(2)*X"}, false},
        {{"2", nullptr}, false},
        {{"NRND", "1"}, false},
    };
    const int n = static_cast<int>(sizeof rows / sizeof rows[0]);
    SymbolicMatrix m(n, 2, nullptr);
    for (int column = 0; column < n; ++column)
        for (int row = 0; row < 2; ++row)
            if (const char* text = rows[column].cells[row]) m.SetCellFromText(text, m.CellIndex(column, row), table_, 0);
    ASSERT_EQ(ErrorCode(), 0);
    for (int column = 0; column < n; ++column) EXPECT_EQ(m.IsColumnConstant(column), rows[column].constant) << column;
    EXPECT_FALSE(m.AllColumnsConstant());
    SymbolicMatrix firstTwo(2, 2, nullptr);
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row)
            firstTwo.SetCellFromText(rows[column].cells[row], firstTwo.CellIndex(column, row), table_, 0);
    EXPECT_TRUE(firstTwo.AllColumnsConstant());
}

TEST_F(SymbolicMatrixTest, ConstructorsGiveTheirShapes) {
    std::unique_ptr<SymbolicMatrix> symmetric(SymbolicMatrix::ConstructSymmetric(3, nullptr));
    EXPECT_EQ(symmetric->CellCount(), 6);
    for (int cell = 0; cell < 6; ++cell) {
        EXPECT_EQ(symmetric->GetCellKind(cell), SymbolicMatrix::kKindUnset);
        EXPECT_EQ(symmetric->CellCodes()[static_cast<size_t>(cell)], SymbolicMatrix::kUnsetCell);
        EXPECT_TRUE(IsMissing(symmetric->Value(cell)));
    }
    EXPECT_EQ(symmetric->CellIndex(0, 2), symmetric->CellIndex(2, 0));
    for (SymbolicMatrix* empty : {SymbolicMatrix::ConstructVector(nullptr), SymbolicMatrix::ConstructGeneral(nullptr)}) {
        EXPECT_EQ(empty->CellCount(), 0);
        ASSERT_EQ(empty->CellCodes().size(), 100u);
        for (int code : empty->CellCodes()) EXPECT_EQ(code, 0);
        delete empty;
    }
    std::unique_ptr<SymbolicMatrix> vector(SymbolicMatrix::ConstructVectorSized(4, nullptr));
    EXPECT_EQ(vector->CellCount(), 4);
    EXPECT_FALSE(vector->IsComplete());
    vector->FillUnset(1);
    EXPECT_TRUE(vector->IsComplete());
}

TEST_F(SymbolicMatrixTest, DestroyingAMatrixFreesItsFormulas) {
    // Run under the sanitizer build, a formula left behind is a leak.
    auto* m = SymbolicMatrix::ConstructSymmetric(2, nullptr);
    m->SetCellFromText("C(1)*X", 0, table_, 0);
    m->SetCellFromText("EXP(C(2)*X)", 2, table_, 0);
    EXPECT_EQ(m->FormulaCount(), 2);
    delete m;
}

TEST_F(SymbolicMatrixTest, ProductWithAZeroFactorIsTheConstantZero) {
    SymbolicMatrix a(1, 1, nullptr), b(1, 1, nullptr), result(1, 1, nullptr);
    a.SetCellFromText("C(1)*X", 0, table_, 0);
    b.SetCellValue(0, 0);
    SymbolicMatrix::Product(a, b, result, table_, false, false);
    EXPECT_EQ(result.GetCellKind(0), SymbolicMatrix::kKindConstant);
    EXPECT_EQ(result.Value(0), 0);
    // A 2 x 1 by 1 x 2 product of formulas, checked at observation 2.
    SymbolicMatrix column(1, 2, nullptr), row(2, 1, nullptr), outer(2, 2, nullptr);
    column.SetCellFromText("C(1)", column.CellIndex(0, 0), table_, 0);
    column.SetCellFromText("X", column.CellIndex(0, 1), table_, 0);
    row.SetCellFromText("X", row.CellIndex(0, 0), table_, 0);
    row.SetCellFromText("C(2) + 1", row.CellIndex(1, 0), table_, 0);
    SymbolicMatrix::Product(column, row, outer, table_, false, false);
    // Coefficient-only cells are evaluated once; the others per observation.
    EXPECT_TRUE(outer.EvaluateCoefCells());
    outer.EvaluateAt(2);
    EXPECT_EQ(*outer.GetValuePointer(0, 0), 6);   // C(1) X
    EXPECT_EQ(*outer.GetValuePointer(1, 0), 8);   // C(1) (C(2) + 1)
    EXPECT_EQ(*outer.GetValuePointer(0, 1), 9);   // X X
    EXPECT_EQ(*outer.GetValuePointer(1, 1), 12);  // X (C(2) + 1)
}

TEST_F(SymbolicMatrixTest, DerivativeMatrixAndLinearCoefficients) {
    SymbolicMatrix f(2, 1, nullptr);
    f.SetCellFromText("C(1)*X + C(2)^2", 0, table_, 0);
    f.SetCellFromText("C(1)*C(2)*X", 1, table_, 0);
    mathexpr variables = mathexpr_create(table_, "{C(1), C(2)}");
    SymbolicMatrix d(2, 2, nullptr);
    f.DerivativeMatrix(variables, d, table_, true);
    d.EvaluateCoefCells();
    d.EvaluateAt(3);  // X = 4
    EXPECT_EQ(*d.GetValuePointer(0, 0), 4);   // d f1 / d C(1)
    EXPECT_EQ(*d.GetValuePointer(0, 1), 6);   // d f1 / d C(2) = 2 C(2)
    EXPECT_EQ(*d.GetValuePointer(1, 0), 12);  // C(2) X
    EXPECT_EQ(*d.GetValuePointer(1, 1), 8);   // C(1) X
    SymbolicMatrix linear(2, 2, nullptr);
    f.LinearCoefficients(variables, linear, table_, true);
    EXPECT_EQ(ErrorCode(), kErrorNonlinearSpecification);
    ClearError();
    SymbolicMatrix g(1, 1, nullptr);
    g.SetCellFromText("3*C(1) - X*C(2)", 0, table_, 0);
    SymbolicMatrix coefficients(1, 2, nullptr);
    g.LinearCoefficients(variables, coefficients, table_, true);
    coefficients.EvaluateCoefCells();
    coefficients.EvaluateAt(1);
    EXPECT_EQ(*coefficients.GetValuePointer(0, 0), 3);
    EXPECT_EQ(*coefficients.GetValuePointer(0, 1), -2);
    // A step in the variables leaves the derivative cells unset (for numeric
    // derivatives) instead of giving them a formula.
    SymbolicMatrix step(1, 1, nullptr);
    step.SetCellFromText("@RECODE(X > 2, C(1), C(2)*X)", 0, table_, 0);
    SymbolicMatrix stepDerivative(1, 2, nullptr);
    step.DerivativeMatrix(variables, stepDerivative, table_, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(stepDerivative.GetCellKind(0), SymbolicMatrix::kKindUnset);
    EXPECT_EQ(stepDerivative.GetCellKind(1), SymbolicMatrix::kKindUnset);
    EXPECT_EQ(stepDerivative.FormulaCount(), 0);
    mathexpr_destroy(variables);
}

TEST_F(SymbolicMatrixTest, TransposeMovesValuesCodesAndFormulas) {
    SymbolicMatrix m(2, 1, nullptr);
    m.SetCellValue(4, m.CellIndex(0, 0));
    m.SetCellFromText("C(1)*X", m.CellIndex(1, 0), table_, 0);
    m.Transpose();
    ASSERT_EQ(m.Rows(), 2);
    m.EvaluateAt(0);
    EXPECT_EQ(*m.GetValuePointer(0, 0), 4);
    EXPECT_EQ(*m.GetValuePointer(0, 1), 2);
    EXPECT_TRUE(m.IsLineComplete(0, 0));
}


TEST_F(SymbolicMatrixTest, SymbolListOfTheFormulaCells) {
    SymbolicMatrix m(3, 1, nullptr);
    m.SetCellFromText("X(-1)*C(1) + C(2)", 0, table_, 0);
    m.SetCellFromText("C(1)*X", 1, table_, 0);
    m.SetCellValue(4, 2);
    vstring text = m.GetSymbolListText(table_);
    mathexpr symbols = mathexpr_create(table_, text.c_str());
    ASSERT_EQ(mathexpr_child_count(symbols), 4) << text.c_str();
    // Sorted by text: C(1), C(2), X, X(-1); at observation 3, X = 4.
    const double expected[] = {2, 3, 4, 3};
    int k = 0;
    for (mathexpr child = mathexpr_first_child(symbols); child; mathexpr_next_child(&child), ++k) {
        EXPECT_TRUE(mathexpr_is_symbol(child));
        SymbolicMatrix cell(1, 1, nullptr);
        std::string childText;
        ASSERT_TRUE(MathExprTextOf(child, childText));
        cell.SetCellFromText(childText.c_str(), 0, table_, 0);
        cell.EvaluateAt(0);
        cell.EvaluateAt(3);
        EXPECT_EQ(cell.Value(0), expected[k]) << childText;
    }
    mathexpr_destroy(symbols);
    SymbolicMatrix none(1, 1, nullptr);
    mathexpr empty = mathexpr_create(table_, none.GetSymbolListText(table_).c_str());
    EXPECT_EQ(mathexpr_child_count(empty), 0);
    mathexpr_destroy(empty);
}

// B A B' formed symbolically equals the product of the evaluated matrices.
TEST_F(SymbolicMatrixTest, CongruenceProductEqualsTheNumericProduct) {
    // A symmetric 2 x 2 [[C(1), X], [X, 1]]; at observation 3, X = 4.
    SymbolicMatrix a(2, 2, nullptr);
    a.SetCellFromText("C(1)", a.CellIndex(0, 0), table_, 0);
    a.SetCellFromText("X", a.CellIndex(1, 0), table_, 0);
    a.SetCellFromText("X", a.CellIndex(0, 1), table_, 0);
    a.SetCellValue(1, a.CellIndex(1, 1));
    const double av[2][2] = {{2, 4}, {4, 1}};
    const struct {
        int rows, columns;
        const char* cells[6];  // row-major
        double values[6];
        bool transpose;
    } rows[] = {
        {1, 2, {"C(2)", "2"}, {3, 2}, false},
        {3, 2, {"1", "X", "C(1)", "0", "X*C(2)", "X - 1"}, {1, 4, 2, 0, 12, 3}, false},
        {2, 3, {"1", "C(1)", "X*C(2)", "X", "0", "X - 1"}, {1, 2, 12, 4, 0, 3}, true},
    };
    for (const auto& row : rows) {
        SymbolicMatrix b(row.columns, row.rows, nullptr);
        for (int i = 0; i < row.rows; ++i)
            for (int j = 0; j < row.columns; ++j)
                b.SetCellFromText(row.cells[i * row.columns + j], b.CellIndex(j, i), table_, 0);
        SymbolicMatrix result(1, 1, nullptr);
        a.CongruenceProduct(b, result, table_, row.transpose);
        ASSERT_EQ(ErrorCode(), 0);
        int m = row.transpose ? row.columns : row.rows;
        ASSERT_EQ(result.GetShape(), SymbolicMatrix::Shape::kSymmetric);
        ASSERT_EQ(result.Rows(), m);
        EXPECT_TRUE(result.IsComplete());
        result.EvaluateAt(0);
        result.EvaluateAt(3);
        // B as it enters the product, m x 2.
        auto bAt = [&](int i, int k) {
            return row.transpose ? row.values[k * row.columns + i] : row.values[i * row.columns + k];
        };
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double expected = 0;
                for (int k = 0; k < 2; ++k)
                    for (int l = 0; l < 2; ++l) expected += bAt(i, k) * av[k][l] * bAt(j, l);
                EXPECT_DOUBLE_EQ(*result.GetValuePointer(j, i), expected) << m << " " << i << " " << j;
            }
    }
}

}  // namespace
