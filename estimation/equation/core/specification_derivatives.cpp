// Analytic derivatives of a specification through the symbolic library, and
// the evaluation of formulas over the rows of an estimation.
#include "estimation/equation/core/specification_derivatives.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"

// Every handle made while the derivatives are built, released on leaving.
struct SpecificationDerivatives::Handles {
    mathsymtable table = nullptr;
    std::vector<mathexpr> expressions;
    // Takes error expressions as well as good ones, so a handle can be wrapped at creation and
    // tested afterwards, and each early return still releases it.
    mathexpr Keep(mathexpr e) {
        expressions.push_back(e);
        return e;
    }
    // The expressions go before the table because they were created against it.
    ~Handles() {
        for (mathexpr e : expressions) mathexpr_destroy(e);
        if (table) mathsymtable_destroy(table);
    }
};

namespace {

using Handles = SpecificationDerivatives::Handles;

// Accepts null because an empty left side has no expression.
bool UsesRandom(mathexpr e) { return e && !mathexpr_is_error(e) && mathexpr_get_priority(e) == kPriorityRandom; }

std::string NumberText(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

SpecificationDerivatives::SpecificationDerivatives() = default;
SpecificationDerivatives::~SpecificationDerivatives() = default;

// Index i means names[i] in every array here. Each derivative starts as numeric and changes only
// once its replacement is ready, so an early return or a refused cell leaves that coefficient to
// differences. A pending error on entry leaves the earlier results untouched.
void SpecificationDerivatives::Build(const std::string& left, const std::string& right,
                                     const std::vector<std::string>& names, bool analytic, bool second) {
    if (ErrorPending()) return;
    const size_t n = names.size();
    kinds_.assign(n, DerivativeCellKind::kNumeric);
    constants_.assign(n, NA);
    compiled_.clear();
    compiled_.resize(n);
    // The symmetric matrix is kept as a packed lower triangle, row by row: three coefficients need
    // 3 * 4 / 2 = 6 texts.
    secondTexts_.assign(second ? n * (n + 1) / 2 : 0, "NA");
    marks_.assign(n, 0);
    markedCount_ = 0;
    hasSecond_ = second;
    cells_.reset(SymbolicMatrix::ConstructVectorSized(static_cast<int>(n), nullptr));
    if (n == 0) return;

    Handles h;
    h.table = mathsymtable_create(JacobianIdentifierClass, 1);
    std::string list = "{";
    for (size_t i = 0; i < n; ++i) list += (i ? ", " : "") + names[i];
    list += "}";
    mathexpr variables = h.Keep(mathexpr_create(h.table, list.c_str()));
    // Each name must come out as exactly one child, or the derivatives would no longer line up
    // with the coefficient indexes.
    if (mathexpr_is_error(variables) || mathexpr_child_count(variables) != static_cast<int>(n)) {
        SetError(kErrorSyntax);
        return;
    }
    mathexpr rightSide = h.Keep(mathexpr_create(h.table, right.c_str()));
    if (ErrorPending()) return;
    // The left side is read only for the check on random functions; the derivatives are those of
    // the right side alone.
    mathexpr leftSide = left.empty() ? nullptr : h.Keep(mathexpr_create(h.table, left.c_str()));
    if (ErrorPending()) return;
    if (UsesRandom(leftSide) || UsesRandom(rightSide)) {
        SetErrorWithChars(kErrorRandomNotAllowed, "", "in equation specification");
        return;
    }
    // A right side the library cannot read is differentiated numerically.
    if (mathexpr_is_error(rightSide)) return;
    mathexpr derivatives = h.Keep(mathexpr_deriv(rightSide, variables));
    if (mathexpr_is_error(derivatives)) {
        // Without first derivatives there are no second ones either.
        if (second) std::fill(marks_.begin(), marks_.end(), 1);
        markedCount_ = second ? static_cast<int>(n) : 0;
        return;
    }
    // This does not depend on analytic: second derivatives are formed from the symbolic first ones
    // even when the first ones are to be taken numerically.
    if (second) BuildSecond(h, derivatives, variables);
    int i = 0;
    for (mathexpr child = mathexpr_first_child(derivatives); child && i < static_cast<int>(n);
         mathexpr_next_child(&child), ++i) {
        // Without analytic, only derivatives that are plain numbers are kept. For C(1)+C(2)*X, the
        // derivative 1 for C(1) is stored as a constant, while X for C(2) is left to differences.
        if (!analytic && !mathexpr_is_numeric(child)) continue;
        cells_->SetCellFromExpr(child, i, 0);
        // A derivative the compiler refuses is left to differences.
        if (ErrorPending()) {
            ClearError();
            continue;
        }
        const size_t u = static_cast<size_t>(i);
        const int kind = cells_->GetCellKind(i);
        if (kind == SymbolicMatrix::kKindUnset) continue;
        if (kind == SymbolicMatrix::kKindConstant) {
            constants_[u] = cells_->Value(i);
            // A constant that evaluates to NA is no use as a derivative, so the coefficient stays
            // numeric.
            kinds_[u] = IsMissing(constants_[u]) ? DerivativeCellKind::kNumeric : DerivativeCellKind::kConstant;
            continue;
        }
        auto formula = std::make_unique<RPNequation>();
        formula->Compile(cells_->GetCellText(i).c_str(), 0);
        if (!ErrorPending()) formula->PrepareEvaluation(true);
        // The kind is still numeric here, and clearing the error lets the remaining cells be
        // compiled.
        if (ErrorPending()) {
            ClearError();
            continue;
        }
        formula->SelectEvaluator(true);
        const bool readsCoefficients = !formula->coefficients.empty();
        // A formula of coefficients alone has one value for all rows and is evaluated once per
        // column. Of the others, those that read no coefficient are set apart from those that must
        // follow the coefficient values.
        if (kind == kPriorityCoefficients) kinds_[u] = DerivativeCellKind::kCoefficients;
        else kinds_[u] = readsCoefficients ? DerivativeCellKind::kFull : DerivativeCellKind::kObservations;
        // Every kind other than numeric and constant has a formula here; Text and EvaluateColumn
        // dereference it without a test.
        compiled_[u] = std::move(formula);
    }
}

// Differentiates each first derivative by the whole variable list, then reads only the cells up to
// the diagonal. Build must have sized the marks and texts already.
void SpecificationDerivatives::BuildSecond(Handles& h, mathexpr derivatives, mathexpr variables) {
    const size_t n = marks_.size();
    mathexpr first = mathexpr_first_child(derivatives);
    for (size_t i = 0; i < n; ++i) {
        mathexpr row = first ? h.Keep(mathexpr_deriv(first, variables)) : nullptr;
        mathexpr cell = row && !mathexpr_is_error(row) ? mathexpr_first_child(row) : nullptr;
        for (size_t j = 0; j <= i; ++j) {
            // The class word starts at -1 so that a cell whose attributes were never filled in
            // fails the test below.
            int size = 0, classWord = -1, flags = 0;
            if (cell) mathexpr_get_attributes(cell, &size, &classWord, &flags);
            std::string text;
            // A derivative the library could not form, or one with no
            // value, is left to differences.
            const bool usable = cell && !mathexpr_is_error(cell) && classWord >= 0 &&
                                (classWord & kMathClassNotDifferentiable) == 0 &&
                                mathexpr_get_priority(cell) != kPriorityUndefined && MathExprTextOf(cell, text);
            if (usable) {
                for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // The stored text is minus the second derivative of the right side, so x^2 becomes
                // -(X^2). Row 2, column 1 goes to position 2 * 3 / 2 + 1 = 4.
                secondTexts_[i * (i + 1) / 2 + j] = "-(" + text + ")";
            } else {
                // A failed pair marks both its coefficients and keeps the text "NA": failure at
                // row 2, column 0 marks 2 and 0 but not 1.
                marks_[i] = marks_[j] = 1;
            }
            if (cell) mathexpr_next_child(&cell);
        }
        markedCount_ = static_cast<int>(std::count(marks_.begin(), marks_.end(), 1));
        if (first) mathexpr_next_child(&first);
    }
}

// The matrix is symmetric, so the indexes may come in either order: (0, 2) is read as (2, 0), at
// position 3.
std::string SpecificationDerivatives::SecondText(int i, int j) const {
    if (!hasSecond_) return "NA";
    if (j > i) std::swap(i, j);
    return secondTexts_[static_cast<size_t>(i) * static_cast<size_t>(i + 1) / 2 + static_cast<size_t>(j)];
}

bool SpecificationDerivatives::AnyNumeric() const {
    return std::find(kinds_.begin(), kinds_.end(), DerivativeCellKind::kNumeric) != kinds_.end();
}

std::string SpecificationDerivatives::Text(int i) const {
    const size_t u = static_cast<size_t>(i);
    switch (kinds_[u]) {
        case DerivativeCellKind::kNumeric: return "NA";
        case DerivativeCellKind::kConstant: return NumberText(constants_[u]);
        default: return compiled_[u]->text.c_str();
    }
}

// False has two meanings, which the caller tells apart by the pending error: with none on entry or
// raised here, the derivative is numeric and must come from differences. Out needs room for one
// value per row.
bool SpecificationDerivatives::EvaluateColumn(int i, const std::vector<int>& rows, double* out) {
    if (ErrorPending()) return false;
    const size_t u = static_cast<size_t>(i);
    switch (kinds_[u]) {
        case DerivativeCellKind::kNumeric: return false;
        case DerivativeCellKind::kConstant:
            std::fill(out, out + rows.size(), constants_[u]);
            return true;
        case DerivativeCellKind::kCoefficients: {
            if (rows.empty()) return true;
            // The value does not vary by row, but it does depend on the current coefficients, so
            // the column must be evaluated again after they change.
            const double value = compiled_[u]->Evaluate(rows.front());
            if (ErrorPending()) return false;
            std::fill(out, out + rows.size(), value);
            return true;
        }
        default: return EvaluateFormulaAtRows(*compiled_[u], rows, out);
    }
}

// Results go to out by position in rows, not by observation number. Rows 3, 4, 5, 9, 10 form the
// runs 3-5 and 9-10, written to out[0..2] and out[3..4]. On failure, entries already written
// remain.
bool EvaluateFormulaAtRows(RPNequation& formula, const std::vector<int>& rows, double* out) {
    if (ErrorPending()) return false;
    const size_t n = rows.size();
    if (n == 0) return true;
    // A lone coefficient reads no observation: its value (or its error) at
    // the first row is the one at every row.
    if (formula.IsCoefficientOnly()) {
        out[0] = formula.Evaluate(rows.front());
        if (ErrorPending()) return false;
        std::fill(out + 1, out + n, out[0]);
        return true;
    }
    int smallest = 0, largest = 0;
    formula.ScanLagRange(&smallest, &largest);
    // Block evaluation stands in for the interpreter only, so a formula with another evaluator, or
    // one on a panel page, takes the run path below.
    const bool blocks = formula.blockEvaluable && formula.evaluator == RPNEvaluate && !formula.panelPage;
    size_t r = 0;
    while (r < n) {
        // A run of consecutive observations.
        size_t end = r + 1;
        while (end < n && rows[end] == rows[end - 1] + 1) ++end;
        const int first = rows[r];
        const int last = rows[end - 1];
        if (!blocks) {
            // Generated code with a range entry takes the run in one loop;
            // otherwise the run goes one observation at a time, stopping at
            // the first that leaves an error. Out is no series the formula
            // reads.
            EvaluateFormulaRun(formula, first, last, out + r);
            if (ErrorPending()) return false;
            r = end;
            continue;
        }
        // Checking the two ends covers the whole run: the first observation with the deepest lag
        // and the last with the furthest lead. With X(-1), a run that starts at the page's first
        // observation fails and is evaluated singly. The bounds include 0 so that the observation
        // itself is checked too.
        const bool inRange = ObsOffsetInRange(&formula, first, std::min(smallest, 0)) &&
                             ObsOffsetInRange(&formula, last, std::max(largest, 0));
        for (size_t from = r; from < end;) {
            const int count = static_cast<int>(std::min<size_t>(kBlockObservations, end - from));
            // A refused block is evaluated again one observation at a time, overwriting whatever
            // the block left in out.
            if (!inRange || !RPNEvaluateBlock(&formula, rows[from], count, out + from)) {
                for (size_t k = from; k < from + static_cast<size_t>(count); ++k) {
                    out[k] = formula.Evaluate(rows[k]);
                    if (ErrorPending()) return false;
                }
            }
            from += static_cast<size_t>(count);
        }
        r = end;
    }
    return true;
}

// Central differences, (f(c + h) - f(c - h)) / 2h. The coefficient must be the very variable the
// formula reads, and h must not be zero. False may come without a pending error, when a value is
// missing at a shifted point; out may then be partly written.
bool NumericDerivativeColumn(RPNequation& formula, double& coefficient, const std::vector<int>& rows, double h,
                             bool extrapolate, double* out) {
    const size_t n = rows.size();
    const double saved = coefficient;
    std::vector<double> up(n), down(n);
    auto difference = [&](double step, double* target) {
        coefficient = saved + step;
        bool ok = EvaluateFormulaAtRows(formula, rows, up.data());
        coefficient = saved - step;
        ok = ok && EvaluateFormulaAtRows(formula, rows, down.data());
        // Restored before the result is tested, so a failed evaluation cannot leave the
        // coefficient shifted.
        coefficient = saved;
        if (!ok) return false;
        for (size_t r = 0; r < n; ++r) {
            if (IsMissing(up[r]) || IsMissing(down[r])) return false;
            target[r] = (up[r] - down[r]) / (2.0 * step);
        }
        return true;
    };
    if (!difference(h, out)) return false;
    if (!extrapolate) return true;
    std::vector<double> half(n);
    if (!difference(0.5 * h, half.data())) return false;
    // Combining steps h and h / 2 cancels the error term in h squared. For c^3 at c = 1 with h =
    // 0.1, the differences are 3.01 and 3.0025, and (4 * 3.0025 - 3.01) / 3 = 3.
    for (size_t r = 0; r < n; ++r) out[r] = (4.0 * half[r] - out[r]) / 3.0;
    return true;
}

std::string DisplayDerivativeText(const std::string& text, bool negate) {
    // The parentheses make the minus apply to the whole text: a+b becomes -(a+b), not -a+b. This
    // form is also what is shown if the library cannot read or simplify it.
    const std::string written = negate ? "-(" + text + ")" : text;
    std::string shown = written;
    Handles h;
    h.table = mathsymtable_create(JacobianIdentifierClass, 1);
    mathexpr e = h.Keep(mathexpr_create(h.table, written.c_str()));
    if (!mathexpr_is_error(e)) {
        mathexpr_evaluate(e, kMathSimplify);
        std::string simplified;
        if (MathExprTextOf(e, simplified)) shown = simplified;
    }
    // One pair of parentheses around the whole says nothing.
    if (shown.size() >= 2 && shown.front() == '(' && shown.back() == ')') {
        int depth = 0;
        bool enclosing = true;
        // The scan stops before the last character, where the depth of an enclosed text returns to
        // 0. In (a+b) the depth stays at 1, so the pair is dropped; in (a)*(b) it reaches 0 after
        // the first factor, so both pairs stay.
        for (size_t i = 0; i + 1 < shown.size() && enclosing; ++i) {
            depth += shown[i] == '(' ? 1 : shown[i] == ')' ? -1 : 0;
            enclosing = depth > 0;
        }
        if (enclosing) shown = shown.substr(1, shown.size() - 2);
    }
    for (char& c : shown) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return shown;
}
