// The block pattern, the Jacobian's derivative entries and the bordered
// solves: sparse forward substitution through the triangular part, dense
// LAPACK only on the feedback border.
#include "expr/solvers/sparse_jacobian.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_codes.h"
#include "matrix/dense/lapack_blas.h"

// Holds the derivatives of a model's equations in sparse rows and solves the linear systems of its
// simultaneous blocks. BuildBlockPattern chooses the entries to keep, SparseJacobian attaches
// formulas to entries and evaluates them, ExtractBlock copies chosen rows and columns into a small
// matrix, and SolveBorderedBlock or ReducedBlockJacobian works on such a copy. The list given to
// ExtractBlock must put the feedback positions last, because both solvers need the rows before
// them to be lower triangular. An entry whose formula cannot be prepared becomes NA, which
// HasMissing lets a caller detect before solving.
SparsePattern BuildBlockPattern(const ModelIncidence& ordered, const std::vector<int>& blockSizes,
                                const std::vector<unsigned char>& blockFlags) {
    assert(blockSizes.size() == blockFlags.size() && "one flag byte per block");
    auto starts = std::make_shared<std::vector<int>>(static_cast<size_t>(ordered.rows) + 1, 0);
    auto columns = std::make_shared<std::vector<int>>();
    // Two passes: count, then fill.
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes walk the rows alike, so the count of the first is the exact size the second
        // fills. The block sizes must add up to ordered.rows; rows beyond their sum would keep a
        // start of 0.
        int count = 0, first = 0;
        for (size_t b = 0; b < blockSizes.size(); ++b) {
            int end = first + blockSizes[b];
            unsigned char flags = blockFlags[b];
            for (int row = first; row < end; ++row) {
                (*starts)[static_cast<size_t>(row)] = count;
                for (int p = ordered.rowStarts[static_cast<size_t>(row)]; p < ordered.rowStarts[static_cast<size_t>(row) + 1]; ++p) {
                    int c = ordered.columnIndex[static_cast<size_t>(p)];
                    // For a block of rows 1 and 2, column 0 lies before, columns 1 and 2 inside
                    // and column 3 after; an entry stays only when the block's flag byte has the
                    // matching bit.
                    unsigned char where = c < first ? kPatternBefore : c < end ? kPatternInside : kPatternAfter;
                    if (!(flags & where)) continue;
                    if (pass == 1) (*columns)[static_cast<size_t>(count)] = c;
                    ++count;
                }
            }
            first = end;
        }
        (*starts)[static_cast<size_t>(ordered.rows)] = count;
        if (pass == 0) columns->resize(static_cast<size_t>(count));
    }
    SparsePattern pattern;
    pattern.rows = ordered.rows;
    pattern.columns = ordered.columns;
    pattern.rowStarts = starts;
    pattern.columnIndex = columns;
    return pattern;
}

// Values begin as NA, so an entry not yet filled shows as missing and not as a zero derivative.
SparseJacobian::SparseJacobian(const SparsePattern& pattern)
    : pattern_(pattern),
      values_(static_cast<size_t>(pattern.EntryCount()), NA),
      derivatives_(static_cast<size_t>(pattern.EntryCount())),
      flags_(static_cast<size_t>(pattern.EntryCount()), 0),
      unbound_(static_cast<size_t>(pattern.EntryCount()), 0) {}

SparseJacobian::~SparseJacobian() = default;

bool SparseJacobian::AddDerivativeFromText(int entry, const std::string& text, int classWord, int flags) {
    JacobianEntryFormula formula;
    formula.text = text;
    formula.classWord = classWord;
    formula.flags = flags;
    return AddDerivative(entry, std::move(formula));
}

// The entry's earlier formula is dropped first, even when the new one is then refused. A false
// return leaves the entry without a formula, so RowNeedsNumeric reports its row.
bool SparseJacobian::AddDerivative(int entry, JacobianEntryFormula&& formula) {
    ClearDerivative(entry);
    const bool usable = !formula.text.empty() && formula.classWord >= 0 && !(formula.flags & kMathFlagFailed) &&
                        !(formula.classWord & kMathClassNotDifferentiable);
    // Compiles only when the caller brought no compiled formula, and skips text already marked as
    // failed or not differentiable.
    if (usable && !formula.formula) formula.formula = CompileDerivativeText(formula.text);
    if (!formula.formula || formula.classWord < 0 || (formula.flags & kMathFlagFailed) ||
        (formula.classWord & kMathClassNotDifferentiable))
        return false;
    int priority = formula.classWord & kMathClassPriorityMask;
    // Formulas of priority kPriorityObservations or higher, and random ones, are marked for
    // evaluation in each iteration; the rest carry no such bit, so EvaluateEntries can pass them
    // over.
    unsigned char moment = priority >= kPriorityObservations || priority == kPriorityRandom ? kDerivativeEachIteration : 0;
    derivatives_[static_cast<size_t>(entry)] = std::move(formula.formula);
    flags_[static_cast<size_t>(entry)] = static_cast<unsigned char>(kDerivativeOwned | moment);
    unbound_[static_cast<size_t>(entry)] = 1;
    ++analyticCount_;
    return true;
}

void SparseJacobian::ClearDerivative(int entry) {
    // The count is adjusted before the reset, while the pointer still tells whether a formula was
    // there. The entry's value is left as it was.
    if (derivatives_[static_cast<size_t>(entry)]) --analyticCount_;
    derivatives_[static_cast<size_t>(entry)].reset();
    flags_[static_cast<size_t>(entry)] = 0;
    unbound_[static_cast<size_t>(entry)] = 0;
}

bool SparseJacobian::RowNeedsNumeric(int row) const {
    for (int e = RowStart(row); e < RowEnd(row); ++e)
        if (!derivatives_[static_cast<size_t>(e)]) return true;
    return false;
}

// Binds the formulas of firstRow to lastRow, both included, ahead of evaluation. An entry whose
// preparation fails stays unbound, so EvaluateEntry tries it again.
void SparseJacobian::PrepareDerivatives(int firstRow, int lastRow) {
    for (int e = RowStart(firstRow); e < RowEnd(lastRow) && !ErrorPending(); ++e)
        if (derivatives_[static_cast<size_t>(e)] && derivatives_[static_cast<size_t>(e)]->PrepareEvaluation(false))
            unbound_[static_cast<size_t>(e)] = 0;
}

// Drops the series pointers held by the formulas and marks them unbound, so the next evaluation
// prepares them afresh and does not read through old pointers.
void SparseJacobian::ResetDerivativeBindings(int firstRow, int lastRow) {
    for (int e = RowStart(firstRow); e < RowEnd(lastRow); ++e) {
        RPNequation* formula = derivatives_[static_cast<size_t>(e)].get();
        if (!formula) continue;
        for (SeriesSlot& slot : formula->series) {
            slot.data = nullptr;
            slot.texts = nullptr;
            slot.length = 0;
        }
        formula->observationLimit = 0;
        unbound_[static_cast<size_t>(e)] = 1;
    }
}

void SparseJacobian::SelectDerivativeEvaluators(int row, bool checked) {
    for (int e = RowStart(row); e < RowEnd(row); ++e)
        if (derivatives_[static_cast<size_t>(e)]) derivatives_[static_cast<size_t>(e)]->SelectEvaluator(checked);
}

// Without a formula the stored value stays, which keeps a numerically computed derivative intact.
// A failed preparation shows as NA and not as a pending error, and the entry stays unbound for
// another try at the next call.
void SparseJacobian::EvaluateEntry(int entry, int obs) {
    RPNequation* formula = derivatives_[static_cast<size_t>(entry)].get();
    if (!formula) return;
    if (unbound_[static_cast<size_t>(entry)]) {
        if (!formula->PrepareEvaluation(false)) {
            values_[static_cast<size_t>(entry)] = NA;
            ClearError();
            return;
        }
        unbound_[static_cast<size_t>(entry)] = 0;
    }
    values_[static_cast<size_t>(entry)] = formula->Evaluate(obs);
    ClearError();
}

// Selects by the low six flag bits: a zero "with" accepts every entry that has a formula,
// otherwise one shared bit is enough, and a bit shared with "without" always excludes. For a
// moment of 2, with = 2 and without = 0 evaluates the entry, while with = 0 and without = 2 skips
// it.
void SparseJacobian::EvaluateEntries(int firstRow, int lastRow, int obs, unsigned char with, unsigned char without) {
    for (int e = RowStart(firstRow); e < RowEnd(lastRow); ++e) {
        if (!derivatives_[static_cast<size_t>(e)]) continue;
        unsigned char moment = flags_[static_cast<size_t>(e)] & 0x3F;
        bool selected = with ? (moment & with) != 0 : true;
        if (selected && !(moment & without)) EvaluateEntry(e, obs);
    }
}

bool SparseBlockMatrix::HasMissing() const {
    return std::any_of(values.begin(), values.end(), [](double v) { return IsMissing(v); });
}

// Row and column k of the result stand for position list[k]. With list {5, 2, 7}, Jacobian column
// 2 becomes column 1 and column 3 is dropped. The values are copied, so later evaluations do not
// change the block.
SparseBlockMatrix ExtractBlock(const SparseJacobian& jacobian, const std::vector<int>& list) {
    SparseBlockMatrix block;
    block.rows = block.columns = static_cast<int>(list.size());
    block.rowStarts.assign(list.size() + 1, 0);
    std::vector<int> where(static_cast<size_t>(jacobian.Pattern().columns), -1);
    for (size_t k = 0; k < list.size(); ++k) where[static_cast<size_t>(list[k])] = static_cast<int>(k);
    bool ascending = std::is_sorted(list.begin(), list.end());
    std::vector<int> keys;
    std::vector<double> held;
    for (size_t k = 0; k < list.size(); ++k) {
        size_t begin = block.columnIndex.size();
        for (int e = jacobian.RowStart(list[k]); e < jacobian.RowEnd(list[k]); ++e) {
            int local = where[static_cast<size_t>(jacobian.Column(e))];
            if (local < 0) continue;
            block.columnIndex.push_back(local);
            block.values.push_back(jacobian.Value(e));
        }
        // Renumbering by an unsorted list can upset the column order: with list {5, 2, 7}, stored
        // columns 2 and 5 become 1 and 0 and are sorted back to 0 and 1, their values moving
        // along.
        if (!ascending) {
            size_t count = block.columnIndex.size() - begin;
            std::vector<size_t> byColumn(count);
            std::iota(byColumn.begin(), byColumn.end(), 0);
            std::sort(byColumn.begin(), byColumn.end(), [&](size_t a, size_t b) {
                return block.columnIndex[begin + a] < block.columnIndex[begin + b];
            });
            // The copies are needed because the loop below overwrites places it still has to read.
            keys.assign(block.columnIndex.begin() + static_cast<long>(begin), block.columnIndex.end());
            held.assign(block.values.begin() + static_cast<long>(begin), block.values.end());
            for (size_t q = 0; q < count; ++q) {
                block.columnIndex[begin + q] = keys[byColumn[q]];
                block.values[begin + q] = held[byColumn[q]];
            }
        }
        block.rowStarts[k + 1] = static_cast<int>(block.columnIndex.size());
    }
    return block;
}

namespace {

// Forward substitution L X = X over the first r rows of the column-major X
// (leading dimension ld, columns columns): row k subtracts the multiples of
// the rows already solved named by its entries left of the diagonal, then
// divides by its diagonal. Returns 0 or the last failing row (1-based).
int ForwardSubstitute(const SparseBlockMatrix& a, int r, double* x, int ld, int columns) {
    int failing = 0;
    // If row 1 has entries 2 and 4 and X holds 3 and 10, row 0 being solved, row 1 becomes (10 - 2
    // * 3) / 4 = 1.
    for (int k = 0; k < r; ++k) {
        double diagonal = 0;
        bool hasDiagonal = false, aboveDiagonal = false;
        for (int p = a.rowStarts[static_cast<size_t>(k)]; p < a.rowStarts[static_cast<size_t>(k) + 1]; ++p) {
            int c = a.columnIndex[static_cast<size_t>(p)];
            double v = a.values[static_cast<size_t>(p)];
            if (c < k) {
                for (int j = 0; j < columns; ++j)
                    x[k + static_cast<long>(j) * ld] -= v * x[c + static_cast<long>(j) * ld];
            } else if (c == k) {
                diagonal = v;
                hasDiagonal = true;
            } else if (c < r) {
                aboveDiagonal = true;
            }
        }
        // An entry between the diagonal and column r would need a row not yet solved, so it fails
        // the row just as a missing or zero diagonal does. Columns from r on belong to the border
        // and do not count here. After a failure X is not a solution, only the returned row number
        // matters.
        if (!hasDiagonal || diagonal == 0 || aboveDiagonal) {
            failing = k + 1;
            continue;
        }
        for (int j = 0; j < columns; ++j) x[k + static_cast<long>(j) * ld] /= diagonal;
    }
    return failing;
}

// The first f columns of the r x (f + 1) part of X at x (leading dimension
// ld) := B; the last := b1 when b1 is given.
void FillBorder(const SparseBlockMatrix& a, int r, int f, const double* b1, double* x, int ld) {
    // Cleared first because the sparse rows name only the entries that are present.
    for (int j = 0; j < f; ++j)
        for (int k = 0; k < r; ++k) x[k + static_cast<long>(j) * ld] = 0;
    for (int k = 0; k < r; ++k) {
        for (int p = a.rowStarts[static_cast<size_t>(k)]; p < a.rowStarts[static_cast<size_t>(k) + 1]; ++p) {
            int c = a.columnIndex[static_cast<size_t>(p)];
            if (c >= r) x[k + static_cast<long>(c - r) * ld] = a.values[static_cast<size_t>(p)];
        }
        if (b1) x[k + static_cast<long>(f) * ld] = b1[k];
    }
}

// Rows r..n-1 of y (leading dimension ldy) over `columns` columns :=
// [D | b2] - C X, with X the solved first r rows at x (leading dimension
// ldx).
void BorderRows(const SparseBlockMatrix& a, int r, int f, const double* b2, const double* x, int ldx, double* y,
                int ldy, int columns) {
    for (int i = 0; i < f; ++i) {
        for (int j = 0; j < columns; ++j) y[i + static_cast<long>(j) * ldy] = 0;
        if (b2 && columns > f) y[i + static_cast<long>(f) * ldy] = b2[i];
        int row = r + i;
        for (int p = a.rowStarts[static_cast<size_t>(row)]; p < a.rowStarts[static_cast<size_t>(row) + 1]; ++p) {
            int c = a.columnIndex[static_cast<size_t>(p)];
            double v = a.values[static_cast<size_t>(p)];
            if (c < r) {
                // With a right-hand side carried along, columns is f + 1, so D - C X and b2 - C X
                // come out of the same loop.
                for (int j = 0; j < columns; ++j) y[i + static_cast<long>(j) * ldy] -= v * x[c + static_cast<long>(j) * ldx];
            } else {
                y[i + static_cast<long>(c - r) * ldy] += v;
            }
        }
    }
}

}  // namespace

// Splits the block into [L B; C D] with D of size f and eliminates the triangular part: (D - C
// L^-1 B) v = b2 - C L^-1 b1, then u = L^-1 b1 - L^-1 B v. x brings the right-hand side and takes
// the solution. For rows (2, 1) and (4, 5), f = 1 and x = (4, 14), the reduced equation is 3 v =
// 6, so v = 2 and u = 2 - 0.5 * 2 = 1.
int SolveBorderedBlock(double* x, const SparseBlockMatrix& a, int f, std::vector<double>& w, std::vector<int>& pivots) {
    const int n = a.rows;
    assert(f >= 0 && f <= n && "the feedback part lies inside the block");
    const int r = n - f;
    if (n == 0) return 0;
    // One column-major array of n by f + 1 holds everything: its first r rows become L^-1 [B |
    // b1], its last f rows the reduced system. That is why the LAPACK calls get n as leading
    // dimension.
    w.assign(static_cast<size_t>(n) * static_cast<size_t>(f + 1), 0.0);
    double* top = w.data();
    FillBorder(a, r, f, x, top, n);
    int failing = ForwardSubstitute(a, r, top, n, f + 1);
    if (failing) return failing;
    if (f > 0) {
        double* bottom = w.data() + r;
        BorderRows(a, r, f, x + r, top, n, bottom, n, f + 1);
        pivots.resize(static_cast<size_t>(f));
        int info = 0;
        dgetrf_(&f, &f, bottom, &n, pivots.data(), &info);
        // dgetrf numbers a zero pivot from 1 within the border, so adding r gives the row within
        // the block.
        if (info > 0) return r + info;
        double* y = bottom + static_cast<long>(f) * n;
        const int one = 1;
        dgetrs_("N", &f, &one, bottom, &n, pivots.data(), y, &n, &info, 1);
        if (r > 0) {
            const double minusOne = -1.0, plusOne = 1.0;
            dgemv_("N", &r, &f, &minusOne, top, &n, y, &one, &plusOne, top + static_cast<long>(f) * n, &one, 1);
        }
        // x is written only from here on, so after a failing return it still holds the right-hand
        // side.
        for (int i = 0; i < f; ++i) x[r + i] = y[i];
    }
    for (int k = 0; k < r; ++k) x[k] = top[k + static_cast<long>(f) * n];
    return 0;
}

// Stores D - C L^-1 B, the Jacobian of the feedback equations once the other variables are solved
// out, as an f by f column-major matrix in s. Rows (2, 1) and (4, 5) with f = 1 give 5 - 4 * 0.5 =
// 3. A nonzero return is the failing row, counted from 1, and leaves s untouched.
int ReducedBlockJacobian(double* s, const SparseBlockMatrix& a, int f, std::vector<double>& w) {
    const int n = a.rows;
    assert(f >= 0 && f <= n && "the feedback part lies inside the block");
    const int r = n - f;
    double* x = nullptr;
    if (r > 0) {
        w.assign(static_cast<size_t>(r) * static_cast<size_t>(std::max(f, 1)), 0.0);
        x = w.data();
        FillBorder(a, r, f, nullptr, x, r);
        int failing = ForwardSubstitute(a, r, x, r, f);
        if (failing) return failing;
    }
    // When r is 0, x is still null, but no column then lies left of r, so it is not read and s
    // receives D itself.
    BorderRows(a, r, f, nullptr, x, r, s, f, f);
    return 0;
}
