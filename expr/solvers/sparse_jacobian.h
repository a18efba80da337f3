// The sparse Jacobian a model keeps for its simultaneous blocks (pattern,
// values and optional analytic derivative formulas), the matrix of one
// block in a solver's list order, and the two solves that use the block
// ordering: the bordered solve of the Newton step and the reduced Jacobian
// of the feedback variables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/solvers/block_decomposition.h"

class RPNequation;
struct JacobianEntryFormula;

// Compressed rows; the index arrays are shared with the Jacobian built on
// the pattern.
struct SparsePattern {
    int rows = 0;
    int columns = 0;
    std::shared_ptr<const std::vector<int>> rowStarts;    // rows + 1, the last = entry count
    std::shared_ptr<const std::vector<int>> columnIndex;  // ascending within a row
    int EntryCount() const { return rowStarts ? rowStarts->back() : 0; }
};

// Block flag bits of BuildBlockPattern: which entries of a block's rows the
// pattern keeps.
constexpr unsigned char kPatternInside = 0x1;  // columns inside the block
constexpr unsigned char kPatternBefore = 0x2;  // columns of earlier blocks
constexpr unsigned char kPatternAfter = 0x4;   // columns of later blocks

// The pattern of the block-ordered incidence (row and column p are
// position p of the order) that keeps, for each row of a block, the
// entries its block's flags ask for. Models pass kPatternInside for
// simultaneous blocks and 0 for recursive ones.
SparsePattern BuildBlockPattern(const ModelIncidence& ordered, const std::vector<int>& blockSizes,
                                const std::vector<unsigned char>& blockFlags);

// Evaluation moments of an entry's derivative formula (bits of its class
// byte): a formula without any of these bits is evaluated once per block
// set-up (it depends on no observation); kDerivativeAtStart ones once per
// block start; kDerivativeEachIteration ones at every iteration.
constexpr unsigned char kDerivativeAtStart = 0x01;
constexpr unsigned char kDerivativeEachIteration = 0x08;
constexpr unsigned char kDerivativeOwned = 0x80;

class SparseJacobian {
public:
    explicit SparseJacobian(const SparsePattern& pattern);
    ~SparseJacobian();
    SparseJacobian(const SparseJacobian&) = delete;
    SparseJacobian& operator=(const SparseJacobian&) = delete;

    int Rows() const { return pattern_.rows; }
    const SparsePattern& Pattern() const { return pattern_; }
    int RowStart(int row) const { return (*pattern_.rowStarts)[static_cast<size_t>(row)]; }
    int RowEnd(int row) const { return (*pattern_.rowStarts)[static_cast<size_t>(row) + 1]; }
    int Column(int entry) const { return (*pattern_.columnIndex)[static_cast<size_t>(entry)]; }
    // NA after creation.
    double& Value(int entry) { return values_[static_cast<size_t>(entry)]; }
    double Value(int entry) const { return values_[static_cast<size_t>(entry)]; }

    // Takes the analytic pass's formula for the entry: an expression that
    // failed, is unusable (negative class word) or holds a derivative the
    // library could not form leaves the entry numeric. Otherwise the
    // compiled formula becomes the entry's own, with the evaluation moment
    // of its class (coefficients and constants: set-up; anything read per
    // observation: every iteration). False when the entry stays numeric.
    // A formula given only by its text is compiled here
    // (AddDerivativeFromText).
    bool AddDerivative(int entry, JacobianEntryFormula&& formula);
    // The same for a derivative's text and its attribute words: the text is
    // compiled (CompileDerivativeText) unless the words mark it unusable.
    // False when the entry stays numeric; a compile error stays pending.
    bool AddDerivativeFromText(int entry, const std::string& text, int classWord, int flags);
    void ClearDerivative(int entry);
    RPNequation* Derivative(int entry) const { return derivatives_[static_cast<size_t>(entry)].get(); }
    unsigned char Flags(int entry) const { return flags_[static_cast<size_t>(entry)]; }
    int AnalyticCount() const { return analyticCount_; }
    bool RowNeedsNumeric(int row) const;

    // Binds every derivative formula of rows first..last to the page.
    void PrepareDerivatives(int firstRow, int lastRow);
    // Drops the data bindings of the derivative formulas of rows
    // first..last (their series were replaced or resized): each is bound
    // again by the next PrepareDerivatives, or before its next evaluation,
    // so that no formula reads a stale pointer.
    void ResetDerivativeBindings(int firstRow, int lastRow);
    void SelectDerivativeEvaluators(int row, bool checked);
    // value := the entry's formula at obs (errors cleared); an entry
    // without formula keeps its value.
    void EvaluateEntry(int entry, int obs);
    // The formula entries of rows first..last whose class byte has some bit
    // of with and none of without.
    void EvaluateEntries(int firstRow, int lastRow, int obs, unsigned char with, unsigned char without);

private:
    SparsePattern pattern_;
    std::vector<double> values_;
    std::vector<std::unique_ptr<RPNequation>> derivatives_;
    std::vector<unsigned char> flags_;
    // 1 for an entry whose formula must be bound before it is evaluated.
    std::vector<unsigned char> unbound_;
    int analyticCount_ = 0;
};

// The matrix of one solver list: row k is Jacobian row list[k], an entry of
// column c is kept when c is in the list, renumbered to c's index there;
// rows are sorted again when the list is not ascending.
struct SparseBlockMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<int> rowStarts;
    std::vector<int> columnIndex;
    std::vector<double> values;
    bool HasMissing() const;
};
SparseBlockMatrix ExtractBlock(const SparseJacobian& jacobian, const std::vector<int>& list);

// Writing the block as [[L, B], [C, D]] with L of order r = n - f (lower
// triangular after the feedback ordering), B r x f, C f x r, D f x f:
//
// SolveBorderedBlock solves A x = b in place (x holds b on entry, n
// values): L is eliminated by sparse forward substitution and only the
// f x f border D - C L^-1 B is factorised densely (LU with partial
// pivoting). Returns 0, or the 1-based row that failed: a row of L whose
// diagonal is missing or exactly 0, or that has an entry right of its
// diagonal inside L (the last such row when several fail; the caller may
// retry with f = n), or r + l for an exactly zero pivot in column l of the
// border. x is unspecified after a failure. W is work space (resized to
// n x (f + 1)), pivots f ints.
int SolveBorderedBlock(double* x, const SparseBlockMatrix& a, int f, std::vector<double>& w, std::vector<int>& pivots);

// S (f x f, column-major) := D - C L^-1 B. Returns 0, or the failing row of
// L as SolveBorderedBlock gives it.
int ReducedBlockJacobian(double* s, const SparseBlockMatrix& a, int f, std::vector<double>& w);
