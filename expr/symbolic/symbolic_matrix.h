// SymbolicMatrix, a matrix, vector or symmetric matrix whose cells are
// unset, constants or formulas compiled from symbolic expressions, with the
// current value of every cell: the Jacobians of systems and models and the
// formula matrices of the estimation framework (analytic derivatives of a
// specification, restriction matrices).
#pragma once

#include <memory>
#include <vector>

#include "core/text/vstring.h"
#include "expr/symbolic/math_expr.h"

class RPNEquationList;
class nobject;

class SymbolicMatrix {
public:
    enum class Shape { kGeneral, kVector, kSymmetric };

    // Cell codes: an unset cell, a constant (its value is in the values),
    // otherwise the number of the cell's formula.
    static constexpr int kUnsetCell = -2;
    static constexpr int kConstantCell = -1;
    // Cell kinds reported to callers: unset, constant, otherwise the
    // formula's priority class (symbolic_codes.h).
    static constexpr int kKindUnset = 0;
    static constexpr int kKindConstant = 2;
    // The cell-code block every matrix starts with, zeroed, before it has a
    // size.
    static constexpr int kInitialCodeBlock = 100;

    // A rows x columns general matrix, every cell unset with an NA value.
    // The owner (not owned; may be null) is the object whose variables the
    // cell formulas refer to and must outlive the matrix.
    SymbolicMatrix(int columns, int rows, nobject* owner);
    ~SymbolicMatrix();
    SymbolicMatrix(const SymbolicMatrix&) = delete;
    SymbolicMatrix& operator=(const SymbolicMatrix&) = delete;

    // The forms of the estimation framework (owned by the caller): an empty
    // general matrix or vector (no cell, a zeroed code block of 100), and a
    // symmetric matrix of order n or a vector of n cells, reset.
    static SymbolicMatrix* ConstructGeneral(nobject* context);
    static SymbolicMatrix* ConstructVector(nobject* context);
    static SymbolicMatrix* ConstructSymmetric(int n, nobject* context);
    static SymbolicMatrix* ConstructVectorSized(int n, nobject* context);

    // --- shape ---------------------------------------------------------------------------
    // Each sets the shape, sizes the cell codes (keeping the block's
    // existing entries, zeroing new ones) and clears.
    void Resize(int columns, int rows);
    void ResizeSymmetric(int n);
    void ResizeVector(int n);
    // Deletes the formulas, fills the values with NA and every code with
    // kUnsetCell.
    void Clear();
    void Reset() { Clear(); }
    // Clears, then every value is x and every cell constant (unset for NA).
    void ClearTo(double x);
    // Transposes a general matrix: values, codes and formula positions.
    void Transpose();

    Shape GetShape() const { return shape_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int CellCount() const { return static_cast<int>(values_.size()); }
    // The cell of (column, row): row-major for a general matrix, the packed
    // lower triangle for a symmetric one (either order of i and j), the
    // index for a vector (row 0).
    int CellIndex(int column, int row) const;
    // The code block, which keeps the capacity it was given.
    const std::vector<int>& CellCodes() const { return codes_; }

    // --- setting cells (the cell is an index from CellIndex) ---------------------------
    // Error 711 "Invalid or duplicate specification" when the cell is set;
    // else stores x (unset again for NA). Returns whether x is not NA.
    bool SetCellValue(double x, int cell);
    // Error 711 when the cell is unset; a formula cell loses its formula.
    bool ReplaceCellValue(double x, int cell);
    bool SetOrReplaceCellValue(double x, int cell);
    // Error 711 when set. A number becomes a constant; an expression of
    // priority class constant is evaluated once into a constant; class
    // undefined leaves the cell unset with NA; an error expression or one
    // whose derivative could not be formed leaves it unset (for a numeric
    // derivative); any other becomes a formula cell evaluated at the
    // evaluation point plus offset.
    void SetCellFromExpr(mathexpr expression, int cell, int offset);
    // Error 711 when set; an empty text sets NA; otherwise the text parsed
    // with the table, simplified and set as SetCellFromExpr sets it.
    void SetCellFromText(const char* text, int cell, mathsymtable table, int offset);
    // The upper-cased text evaluated as a number, set as a constant.
    void SetConstantText(const char* text, int cell);
    // Every unset cell gets the constant x.
    void FillUnset(double x);

    // --- reading ----------------------------------------------------------------------------
    double* GetValuePointer(int column, int row) { return &values_[static_cast<size_t>(CellIndex(column, row))]; }
    double Value(int cell) const { return values_[static_cast<size_t>(cell)]; }
    int GetCellKind(int cell) const;
    // The formula's text, or the value with 12 significant digits ("NA").
    vstring GetCellText(int cell) const;
    bool IsComplete() const;
    // No cell of row k (which = 1) or of column k is unset.
    bool IsLineComplete(int k, int which) const;
    bool UsesRandom() const;
    bool AllFormulasConstant() const;
    bool IsAllConstant() const;
    bool CellsConstant(const std::vector<int>& cells) const;
    // Whether every cell of the column is set and of kind constant or
    // coefficients only: a Jacobian column whose values do not change from
    // one observation to the next, so that a solver evaluates it once. The
    // second: whether every column is so (true for a matrix of no column).
    bool IsColumnConstant(int column) const;
    bool AllColumnsConstant() const;
    int FormulaCount() const;
    // The distinct symbols that the formula cells read, sorted by text, as
    // a brace list ("{C(1), X, X(-1)}"); "{}" without formulas, empty while
    // an error is pending.
    vstring GetSymbolListText(mathsymtable table) const;

    // --- evaluation: errors of single formulas are cleared after the pass and
    // leave NA in their cells ---------------------------------------------------------
    // Every formula at its offset.
    void EvaluateAll();
    // The formulas of priority class coefficients only; whether there were
    // any.
    bool EvaluateCoefCells();
    // Every formula but the constant ones (and for t > 0 the coefficient
    // ones) at t plus its offset; whether any was evaluated.
    bool EvaluateAt(int t);

    // --- symbolic operations ------------------------------------------------------------
    // Clears the result; for every set cell (column c, row i) the cell's
    // derivatives with respect to the variables go to result cells
    // (position, j), j the variable's number, position c + i x columns when
    // stacked, else i + c x rows; the result's unset cells become NA.
    void DerivativeMatrix(mathexpr variables, SymbolicMatrix& result, mathsymtable table, bool stacked);
    // The same with the linear coefficients; a cell nonlinear in the
    // variables is error 714 "Specification is nonlinear".
    void LinearCoefficients(mathexpr variables, SymbolicMatrix& result, mathsymtable table, bool stacked);
    // result := a b (a or b transposed when asked), cell by cell as the
    // simplified text of the sum of the factor products; factors whose
    // text is "0" are left out.
    static void Product(SymbolicMatrix& a, SymbolicMatrix& b, SymbolicMatrix& result, mathsymtable table,
                        bool transposeA, bool transposeB);
    // The symmetric result := B A B' for this n x n matrix A and an m x n
    // matrix b (with transpose, B' A B for an n x m matrix b), formed
    // symbolically as two products through work matrices; the result is
    // made a symmetric matrix of order m and gets the lower triangle.
    void CongruenceProduct(SymbolicMatrix& b, SymbolicMatrix& result, mathsymtable table, bool transpose);

private:
    void SetShape(Shape shape, int columns, int rows, int cells);
    void RemoveFormula(int number);
    void Differentiate(mathexpr variables, SymbolicMatrix& result, mathsymtable table, bool stacked, bool linear);
    void EvaluateFormula(int number, int t);

    nobject* owner_;
    Shape shape_ = Shape::kGeneral;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> values_;
    std::vector<int> codes_;
    std::unique_ptr<RPNEquationList> formulas_;
    // Per formula, in the order the formulas were added: its cell, its
    // priority class and its observation offset.
    std::vector<int> formulaCells_;
    std::vector<int> formulaPriorities_;
    std::vector<int> formulaOffsets_;
};

// The priority class of a formula text parsed with the table and
// simplified: kPriorityUndefined while an error is pending, without a
// current page, and for the text "NA".
int GetFormulaPriority(const char* text, mathsymtable table);
