// The cells, evaluation and symbolic operations of SymbolicMatrix.
#include "expr/symbolic/symbolic_matrix.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "expr/eval/one_shot_evaluation.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_codes.h"

// Holds a matrix whose cells are each unset, a number or a formula, and builds, differentiates,
// multiplies and evaluates such matrices. One code per cell ties the state together: kUnsetCell,
// kConstantCell, or a number from 0 up that indexes the formula list and the parallel arrays of
// cells, priorities and offsets. Setters write only to unset cells, and expressions pass through
// SetCellFromExpr, which decides between number, formula and unset. The symbolic operations read
// cells back as text and store their results through the same setters. Formula cells hold NA until
// one of the evaluation methods writes their value.
SymbolicMatrix::SymbolicMatrix(int columns, int rows, nobject* owner)
    : owner_(owner), codes_(kInitialCodeBlock, 0), formulas_(std::make_unique<RPNEquationList>()) {
    formulas_->SetModelVariableList(owner);
    formulaCells_.reserve(30);
    formulaPriorities_.reserve(30);
    formulaOffsets_.reserve(30);
    if (columns > 0 || rows > 0) Resize(columns, rows);
}

SymbolicMatrix::~SymbolicMatrix() = default;

// The caller owns the returned matrix, as with the other Construct functions.
SymbolicMatrix* SymbolicMatrix::ConstructGeneral(nobject* context) { return new SymbolicMatrix(0, 0, context); }

SymbolicMatrix* SymbolicMatrix::ConstructVector(nobject* context) {
    auto* m = new SymbolicMatrix(0, 0, context);
    // Only the shape is set here: the matrix has no cells until it is resized.
    m->shape_ = Shape::kVector;
    return m;
}

SymbolicMatrix* SymbolicMatrix::ConstructSymmetric(int n, nobject* context) {
    auto* m = new SymbolicMatrix(0, 0, context);
    m->ResizeSymmetric(n);
    return m;
}

SymbolicMatrix* SymbolicMatrix::ConstructVectorSized(int n, nobject* context) {
    auto* m = new SymbolicMatrix(0, 0, context);
    m->ResizeVector(n);
    return m;
}

void SymbolicMatrix::SetShape(Shape shape, int columns, int rows, int cells) {
    shape_ = shape;
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    cells = std::max(cells, 0);
    // Must come before Clear, which takes the number of codes to reset from the size of values_.
    // The code block may be longer than the matrix, so its own size says nothing about the cell
    // count.
    values_.assign(static_cast<size_t>(cells), NA);
    // The block keeps its entries and capacity; new entries start at 0.
    if (static_cast<int>(codes_.size()) < cells) codes_.resize(static_cast<size_t>(cells), 0);
    Clear();
}

void SymbolicMatrix::Resize(int columns, int rows) { SetShape(Shape::kGeneral, columns, rows, columns * rows); }
// Stores one triangle with its diagonal: n = 3 needs 3 * 4 / 2 = 6 cells.
void SymbolicMatrix::ResizeSymmetric(int n) { SetShape(Shape::kSymmetric, n, n, n * (n + 1) / 2); }
// A vector counts as one row of n columns, which matters to loops over Rows and Columns.
void SymbolicMatrix::ResizeVector(int n) { SetShape(Shape::kVector, n, 1, n); }

void SymbolicMatrix::Clear() {
    formulas_->Clear();
    formulaCells_.clear();
    formulaPriorities_.clear();
    formulaOffsets_.clear();
    std::fill(values_.begin(), values_.end(), NA);
    // Codes past the last cell are left alone; they may be stale, but a later resize that brings
    // them into use resets them here.
    std::fill(codes_.begin(), codes_.begin() + static_cast<long>(values_.size()), kUnsetCell);
}

void SymbolicMatrix::ClearTo(double x) {
    Clear();
    std::fill(values_.begin(), values_.end(), x);
    // With NA the cells stay unset, as Clear left them, so they can still be given a value or
    // formula.
    if (!IsMissing(x)) std::fill(codes_.begin(), codes_.begin() + static_cast<long>(values_.size()), kConstantCell);
}

void SymbolicMatrix::Transpose() {
    if (shape_ != Shape::kGeneral) return;
    std::vector<double> values(values_.size());
    // Copies the whole block, not just the cells in use, so that the swap below keeps its length.
    std::vector<int> codes(codes_);
    std::vector<int> newCell(values_.size());
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            // Cells run row by row, and the new row length is rows_. With 2 rows and 3 columns,
            // row 1 column 0 moves from cell 3 to cell 0 * 2 + 1 = 1.
            int from = r * columns_ + c, to = c * rows_ + r;
            values[static_cast<size_t>(to)] = values_[static_cast<size_t>(from)];
            codes[static_cast<size_t>(to)] = codes_[static_cast<size_t>(from)];
            newCell[static_cast<size_t>(from)] = to;
        }
    // Formulas keep their numbers but must learn their new cells, or evaluation would write values
    // to the old positions.
    for (int& cell : formulaCells_) cell = newCell[static_cast<size_t>(cell)];
    values_.swap(values);
    codes_.swap(codes);
    std::swap(rows_, columns_);
}

int SymbolicMatrix::CellIndex(int column, int row) const {
    switch (shape_) {
    // Either index may carry the position as long as the other is 0, so (4, 0) and (0, 4) both
    // give cell 4.
    case Shape::kVector: return column + row;
    case Shape::kSymmetric: {
        // Ordering the pair makes both halves share a cell: column 0, row 2 and column 2, row 0
        // both give 2 * 3 / 2 + 0 = 3.
        int i = std::max(column, row), j = std::min(column, row);
        return i * (i + 1) / 2 + j;
    }
    default: return row * columns_ + column;
    }
}

bool SymbolicMatrix::SetCellValue(double x, int cell) {
    if (ErrorPending()) return false;
    // A filled cell is never overwritten silently; changing one goes through ReplaceCellValue.
    if (codes_[static_cast<size_t>(cell)] != kUnsetCell) {
        SetError(kErrorDuplicateSpecification);
        return false;
    }
    values_[static_cast<size_t>(cell)] = x;
    // A missing constant counts as unset, so that later steps (numeric
    // derivatives, filling) treat it as missing.
    codes_[static_cast<size_t>(cell)] = IsMissing(x) ? kUnsetCell : kConstantCell;
    // False can also mean that x was missing, with no error raised.
    return !IsMissing(x);
}

void SymbolicMatrix::RemoveFormula(int number) {
    // Numbers must stay dense, as they index all the parallel arrays. With four formulas, removing
    // number 1 turns number 3 into number 1. The code of the removed formula's own cell is not
    // touched, so the caller has to reset it.
    int last = FormulaCount() - 1;
    if (number != last) {
        // The last formula takes the removed one's number.
        codes_[static_cast<size_t>(formulaCells_[static_cast<size_t>(last)])] = number;
        formulaCells_[static_cast<size_t>(number)] = formulaCells_[static_cast<size_t>(last)];
        formulaPriorities_[static_cast<size_t>(number)] = formulaPriorities_[static_cast<size_t>(last)];
        formulaOffsets_[static_cast<size_t>(number)] = formulaOffsets_[static_cast<size_t>(last)];
    }
    // The list has to drop its equation by the same swap with the last one, or its numbers would
    // no longer match the arrays.
    formulas_->RemoveBySwap(number);
    formulaCells_.pop_back();
    formulaPriorities_.pop_back();
    formulaOffsets_.pop_back();
}

bool SymbolicMatrix::ReplaceCellValue(double x, int cell) {
    if (ErrorPending()) return false;
    int code = codes_[static_cast<size_t>(cell)];
    if (code == kUnsetCell) {
        SetError(kErrorDuplicateSpecification);
        return false;
    }
    if (code >= 0) RemoveFormula(code);
    // SetCellValue refuses a cell that is not unset. If x is missing, the cell ends up unset and
    // its former content is gone.
    codes_[static_cast<size_t>(cell)] = kUnsetCell;
    return SetCellValue(x, cell);
}

bool SymbolicMatrix::SetOrReplaceCellValue(double x, int cell) {
    return codes_[static_cast<size_t>(cell)] == kUnsetCell ? SetCellValue(x, cell) : ReplaceCellValue(x, cell);
}

void SymbolicMatrix::SetCellFromExpr(mathexpr expression, int cell, int offset) {
    if (ErrorPending()) return;
    if (codes_[static_cast<size_t>(cell)] != kUnsetCell) {
        SetError(kErrorDuplicateSpecification);
        return;
    }
    // Starts from the values of a failed expression, so only attributes actually reported can let
    // the cell be filled.
    int size = 0, classWord = -1, flags = kMathFlagFailed;
    mathexpr_get_attributes(expression, &size, &classWord, &flags);
    // Without an analytic value the cell stays unset: a numeric derivative
    // fills it, never a wrong formula.
    if (mathexpr_is_error(expression) || classWord < 0 || (classWord & kMathClassNotDifferentiable) ||
        (flags & kMathFlagFailed))
        return;
    if (mathexpr_is_numeric(expression)) {
        SetCellValue(mathexpr_as_number(expression), cell);
        return;
    }
    int priority = mathexpr_get_priority(expression);
    if (priority == kPriorityUndefined) {
        values_[static_cast<size_t>(cell)] = NA;
        return;
    }
    std::string text;
    if (!MathExprTextOf(expression, text)) return;
    // A constant such as a scalar's value is computed once, now, and stored as a number; later
    // changes to that scalar do not reach the cell.
    if (priority == kPriorityConstant) {
        SetCellValue(EvaluateTextAsNumber(text.c_str()), cell);
        return;
    }
    RPNequation* formula = formulas_->AddEquation(vstring(text.c_str()), kEquationNoEqualsNeeded);
    // The cell's code and the arrays are still untouched here, so a rejected formula leaves the
    // cell unset.
    if (!formula) return;
    // The count is taken before the arrays grow, so it is the new formula's index: with two
    // formulas present the code is 2. Moving this below the push_back calls would make it one too
    // high.
    codes_[static_cast<size_t>(cell)] = FormulaCount();
    formulaCells_.push_back(cell);
    formulaPriorities_.push_back(priority);
    formulaOffsets_.push_back(offset);
    values_[static_cast<size_t>(cell)] = NA;
}

void SymbolicMatrix::SetCellFromText(const char* text, int cell, mathsymtable table, int offset) {
    if (ErrorPending()) return;
    if (codes_[static_cast<size_t>(cell)] != kUnsetCell) {
        SetError(kErrorDuplicateSpecification);
        return;
    }
    if (!text || !*text) {
        // Empty text leaves the cell unset, since a missing value is not stored as a constant.
        SetCellValue(NA, cell);
        return;
    }
    mathexpr e = mathexpr_create(table, text);
    mathexpr_evaluate(e, kMathSimplify);
    // The expression is only borrowed by the call; this function created it and destroys it
    // afterwards.
    SetCellFromExpr(e, cell, offset);
    mathexpr_destroy(e);
}

void SymbolicMatrix::SetConstantText(const char* text, int cell) {
    if (ErrorPending()) return;
    vstring upper(text);
    upper.MakeUpperAll();
    SetCellValue(EvaluateTextAsNumber(upper.c_str()), cell);
}

void SymbolicMatrix::FillUnset(double x) {
    for (int cell = 0; cell < CellCount(); ++cell)
        if (codes_[static_cast<size_t>(cell)] == kUnsetCell) {
            values_[static_cast<size_t>(cell)] = x;
            // Filling with NA rewrites the value but leaves the cell unset, so IsComplete still
            // reports false.
            codes_[static_cast<size_t>(cell)] = IsMissing(x) ? kUnsetCell : kConstantCell;
        }
}

int SymbolicMatrix::FormulaCount() const { return static_cast<int>(formulaCells_.size()); }

int SymbolicMatrix::GetCellKind(int cell) const {
    int code = codes_[static_cast<size_t>(cell)];
    if (code == kUnsetCell) return kKindUnset;
    if (code == kConstantCell) return kKindConstant;
    // For a formula the kind is its priority class, so callers compare the result with both the
    // kKind and the kPriority names.
    return formulaPriorities_[static_cast<size_t>(code)];
}

vstring SymbolicMatrix::GetCellText(int cell) const {
    int code = codes_[static_cast<size_t>(cell)];
    if (code >= 0) return vstring(formulas_->At(code)->text.c_str());
    double v = values_[static_cast<size_t>(cell)];
    if (IsMissing(v)) return vstring("NA");
    char buffer[40];
    // Constants turn into text with 12 significant digits, so symbolic operations that reparse it
    // work with the rounded number. A whole zero gives "0", the form Product looks for.
    std::snprintf(buffer, sizeof buffer, "%.12g", v);
    return vstring(buffer);
}

bool SymbolicMatrix::IsComplete() const {
    for (int cell = 0; cell < CellCount(); ++cell)
        if (codes_[static_cast<size_t>(cell)] == kUnsetCell) return false;
    return true;
}

bool SymbolicMatrix::IsLineComplete(int k, int which) const {
    // With which equal to 1, k is a row and its columns are scanned; with any other value k is a
    // column.
    int count = which == 1 ? columns_ : rows_;
    for (int i = 0; i < count; ++i) {
        int cell = which == 1 ? CellIndex(i, k) : CellIndex(k, i);
        if (codes_[static_cast<size_t>(cell)] == kUnsetCell) return false;
    }
    return true;
}

bool SymbolicMatrix::UsesRandom() const {
    return std::count(formulaPriorities_.begin(), formulaPriorities_.end(), kPriorityRandom) > 0;
}

bool SymbolicMatrix::AllFormulasConstant() const {
    // Looks at formulas alone: with none the answer is true, even if cells are unset.
    return std::all_of(formulaPriorities_.begin(), formulaPriorities_.end(),
                       [](int p) { return p == kPriorityConstant; });
}

bool SymbolicMatrix::IsAllConstant() const {
    // Also accepts formulas that read coefficients, so the values are the same at every
    // observation but can change with the coefficients. Unset cells are not noticed, unlike in
    // CellsConstant.
    return std::all_of(formulaPriorities_.begin(), formulaPriorities_.end(),
                       [](int p) { return p == kPriorityConstant || p == kPriorityCoefficients; });
}

bool SymbolicMatrix::CellsConstant(const std::vector<int>& cells) const {
    for (int cell : cells) {
        int code = codes_[static_cast<size_t>(cell)];
        if (code == kUnsetCell) return false;
        if (code >= 0 && formulaPriorities_[static_cast<size_t>(code)] != kPriorityConstant &&
            formulaPriorities_[static_cast<size_t>(code)] != kPriorityCoefficients)
            return false;
    }
    return true;
}

bool SymbolicMatrix::IsColumnConstant(int column) const {
    for (int row = 0; row < rows_; ++row) {
        const int kind = GetCellKind(CellIndex(column, row));
        // An unset cell makes the column fail, as do random and observation formulas.
        if (kind != kKindConstant && kind != kPriorityCoefficients) return false;
    }
    return true;
}

bool SymbolicMatrix::AllColumnsConstant() const {
    for (int column = 0; column < columns_; ++column)
        if (!IsColumnConstant(column)) return false;
    return true;
}

void SymbolicMatrix::EvaluateFormula(int number, int t) {
    RPNequation* formula = formulas_->At(number);
    // The cell is written even when preparation fails, so it turns NA instead of keeping the value
    // of an earlier observation.
    double value = NA;
    if (formula->PrepareEvaluation(false)) {
        formula->SelectEvaluator(true);
        value = formula->Evaluate(t);
    }
    values_[static_cast<size_t>(formulaCells_[static_cast<size_t>(number)])] = value;
}

void SymbolicMatrix::EvaluateAll() {
    // Each formula is evaluated at its own offset, which amounts to observation 0 shifted by that
    // offset.
    for (int k = 0; k < FormulaCount(); ++k) EvaluateFormula(k, formulaOffsets_[static_cast<size_t>(k)]);
    // Evaluation errors do not reach the caller; a formula that could not be prepared shows only
    // as NA in its cell.
    ClearError();
}

bool SymbolicMatrix::EvaluateCoefCells() {
    bool any = false;
    // To be called again after the coefficients change when observations above 0 are evaluated,
    // because EvaluateAt skips these cells there.
    for (int k = 0; k < FormulaCount(); ++k)
        if (formulaPriorities_[static_cast<size_t>(k)] == kPriorityCoefficients) {
            EvaluateFormula(k, formulaOffsets_[static_cast<size_t>(k)]);
            any = true;
        }
    ClearError();
    return any;
}

bool SymbolicMatrix::EvaluateAt(int t) {
    bool any = false;
    for (int k = 0; k < FormulaCount(); ++k) {
        int priority = formulaPriorities_[static_cast<size_t>(k)];
        // Constant formulas never change, and coefficient formulas only with
        // the coefficients: evaluating them at the first observation serves
        // every other.
        if (priority == kPriorityConstant || (t > 0 && priority == kPriorityCoefficients)) continue;
        // The offset shifts the observation: a formula stored with offset -1 is evaluated at 4
        // when t is 5.
        EvaluateFormula(k, t + formulaOffsets_[static_cast<size_t>(k)]);
        any = true;
    }
    ClearError();
    return any;
}

void SymbolicMatrix::Differentiate(mathexpr variables, SymbolicMatrix& result, mathsymtable table, bool stacked,
                                   bool linear) {
    if (ErrorPending()) return;
    // The result must be another matrix than this one, whose cells would otherwise be lost before
    // they are read. It must also have its size already, one row per variable and one column per
    // cell.
    result.Clear();
    for (int i = 0; i < rows_ && !ErrorPending(); ++i)
        for (int c = 0; c < columns_ && !ErrorPending(); ++c) {
            // Both halves share their cells, so the second visit would try to fill the same
            // derivative again.
            if (shape_ == Shape::kSymmetric && c > i) continue;
            int cell = CellIndex(c, i);
            if (codes_[static_cast<size_t>(cell)] == kUnsetCell) continue;
            vstring text = GetCellText(cell);
            mathexpr e = mathexpr_create(table, text.c_str());
            if (linear && !mathexpr_is_linear(e, variables)) {
                mathexpr_destroy(e);
                SetErrorWithChars(kErrorNonlinearSpecification, "Specification ", nullptr);
                // Cells stored before the nonlinear one was met remain in the result; the pending
                // error tells the caller not to use them.
                return;
            }
            mathexpr d = linear ? mathexpr_lincoefs(e, variables) : mathexpr_deriv(e, variables);
            // Stacked counts cells along the rows, otherwise down the columns. In a 2 by 3 matrix,
            // row 1 column 0 goes to result column 0 + 1 * 3 = 3 when stacked and to 1 + 0 * 2 = 1
            // when not.
            int position = stacked ? c + i * columns_ : i + c * rows_;
            int code = codes_[static_cast<size_t>(cell)];
            // A derivative inherits the offset of the formula it came from, so both are evaluated
            // at the same observation.
            int offset = code >= 0 ? formulaOffsets_[static_cast<size_t>(code)] : 0;
            int j = 0;
            for (mathexpr child = mathexpr_first_child(d); child && !ErrorPending(); mathexpr_next_child(&child), ++j)
                if (j < result.Rows() && position < result.Columns())
                    result.SetCellFromExpr(child, result.CellIndex(position, j), offset);
            mathexpr_destroy(d);
            mathexpr_destroy(e);
        }
    result.FillUnset(NA);
}

void SymbolicMatrix::DerivativeMatrix(mathexpr variables, SymbolicMatrix& result, mathsymtable table, bool stacked) {
    Differentiate(variables, result, table, stacked, false);
}

void SymbolicMatrix::LinearCoefficients(mathexpr variables, SymbolicMatrix& result, mathsymtable table,
                                        bool stacked) {
    Differentiate(variables, result, table, stacked, true);
}

void SymbolicMatrix::Product(SymbolicMatrix& a, SymbolicMatrix& b, SymbolicMatrix& result, mathsymtable table,
                             bool transposeA, bool transposeB) {
    if (ErrorPending()) return;
    // Factor texts by (row, column) of the factor as it enters the product.
    auto text = [](SymbolicMatrix& m, bool transpose, int row, int column) {
        return m.GetCellText(transpose ? m.CellIndex(row, column) : m.CellIndex(column, row));
    };
    int inner = transposeA ? a.Rows() : a.Columns();
    // The loops follow the size of result, which the caller sets beforehand; its cells must be
    // unset, or storing a sum raises an error.
    for (int i = 0; i < result.Rows() && !ErrorPending(); ++i)
        for (int j = 0; j < result.Columns() && !ErrorPending(); ++j) {
            std::string sum = "0";
            for (int k = 0; k < inner; ++k) {
                vstring left = text(a, transposeA, i, k);
                vstring right = text(b, transposeB, k, j);
                // Terms with a zero factor are left out, which keeps the sums short and also means
                // that zero times an unset cell counts as zero. An unset cell's text is "NA", so
                // in a remaining term it makes the whole sum undefined.
                if (std::string(left.c_str()) == "0" || std::string(right.c_str()) == "0") continue;
                // The parentheses keep each factor whole: X+1 times -2 becomes "0+(X+1)*(-2)".
                sum += "+(";
                sum += left.c_str();
                sum += ")*(";
                sum += right.c_str();
                sum += ")";
            }
            result.SetCellFromText(sum.c_str(), result.CellIndex(j, i), table, 0);
        }
}

void SymbolicMatrix::CongruenceProduct(SymbolicMatrix& b, SymbolicMatrix& result, mathsymtable table,
                                       bool transpose) {
    if (ErrorPending()) return;
    int n = rows_;
    int m = transpose ? b.Columns() : b.Rows();
    // A b' (n x m), then b (A b') (m x m); with transpose A b, then b' (A b).
    SymbolicMatrix right(m, n, nullptr), whole(m, m, nullptr);
    // Only one of the two products transposes b: this one when transpose is false, the next one
    // when it is true. The inner dimension is n in both.
    Product(*this, b, right, table, false, !transpose);
    Product(b, right, whole, table, transpose, false);
    if (ErrorPending()) return;
    // The result is resized only after both products are done, since resizing clears its cells.
    result.ResizeSymmetric(m);
    for (int i = 0; i < m && !ErrorPending(); ++i)
        for (int j = 0; j <= i && !ErrorPending(); ++j) {
            int cell = whole.CellIndex(j, i);
            // An unset product cell (a factor the library could not read)
            // stays unset.
            if (whole.GetCellKind(cell) == kKindUnset) continue;
            vstring text = whole.GetCellText(cell);
            result.SetCellFromText(text.c_str(), result.CellIndex(j, i), table, 0);
        }
}

vstring SymbolicMatrix::GetSymbolListText(mathsymtable table) const {
    if (ErrorPending()) return vstring();
    std::string list = "{";
    for (int k = 0; k < FormulaCount(); ++k) {
        if (k) list += ", ";
        list += formulas_->At(k)->text.c_str();
    }
    list += "}";
    mathexpr formulas = mathexpr_create(table, list.c_str());
    mathexpr symbols = mathexpr_symlist(formulas);
    mathexpr distinct = mathexpr_distinct(symbols);
    mathexpr sorted = mathexpr_sort(distinct);
    std::string text;
    // If the list does not parse, the returned text is empty. The handles are released either way.
    if (!mathexpr_is_error(formulas)) MathExprTextOf(sorted, text);
    for (mathexpr e : {sorted, distinct, symbols, formulas}) mathexpr_destroy(e);
    return vstring(text.c_str());
}

int GetFormulaPriority(const char* text, mathsymtable table) {
    // Text that is exactly "NA" is undefined without being parsed, and so is any text while there
    // is no current page.
    if (ErrorPending() || !GetCurrentPage() || !text || std::string(text) == "NA") return kPriorityUndefined;
    mathexpr e = mathexpr_create(table, text);
    // Simplifying first can lower the class: in X-X the series may cancel, leaving a constant.
    mathexpr_evaluate(e, kMathSimplify);
    int priority = mathexpr_get_priority(e);
    mathexpr_destroy(e);
    return priority;
}
