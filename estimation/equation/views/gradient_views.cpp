// The derivative and gradient views of a least-squares equation: the tables
// "Derivatives of the Equation Specification" and "Gradients of the
// Objective Function", their series as a spreadsheet or as line graphs,
// and MAKEDERIVS and MAKEGRADS, all from a handler rebuilt at the
// equation's coefficients.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/equation/quantile/quantile_process.h"
#include "expr/eval/rpn_equation.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/kinds/graph_kinds.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

// What the views read of one equation at its coefficients: the rows of the
// estimation, the derivatives of the specification, the design of the
// objective's gradient (weighted, projected on the instruments for
// two-stage least squares) and the weighted residuals.
struct EqHandler::DerivativeState {
    // Page observation index of each row; element r of every column and of the residuals belongs
    // to observation rows[r].
    std::vector<int> rows;
    // k columns over the rows: d f / d b_j.
    std::vector<std::vector<double>> derivatives;
    // Starts as a copy of the derivatives and is then weighted and projected in place, so it has
    // the same number of columns in the same order. The gradients read this, the derivative views
    // read the unweighted columns above.
    std::vector<std::vector<double>> design;
    // Weight times (dependent - fitted), over the same rows.
    std::vector<double> residuals;
    // Also selects how PrepareDerivativeState fills the columns: when true they are copied from
    // the design matrix, when false they have been evaluated from the formula.
    bool linear = true;
    bool weighted = false;
    // The derivative formulas shown by the derivative table.
    SpecificationDerivatives* cells = nullptr;
};

namespace {

constexpr uint32_t kRight = 2;
constexpr uint32_t kCentre = 4;

// The coefficient objects' elements hold the estimates while a view is
// built from an estimated equation, and get their values back after.
class EstimatesInPlace {
public:
    // Null estimates leave the objects untouched, so the view is then built at their current
    // values. Slots past the estimates, and slots whose object is not a matrix, are skipped.
    EstimatesInPlace(const std::vector<CoefficientSlot>& slots, const std::vector<double>* estimates) {
        if (!estimates) return;
        for (size_t j = 0; j < slots.size() && j < estimates->size(); ++j) {
            auto* vector = dynamic_cast<nvMatrix*>(slots[j].vector);
            if (!vector) continue;
            double* element = vector->Data() + slots[j].element;
            // The old value must be recorded before the next statement overwrites the element.
            kept_.push_back({element, *element});
            *element = (*estimates)[j];
        }
    }
    // Restoring in the destructor covers each early return of the function that holds the guard,
    // so a failed view does not leave the estimates in the user's coefficient objects.
    ~EstimatesInPlace() {
        for (const auto& [element, value] : kept_) *element = value;
    }
    // A copy would write the old values back a second time, possibly over a later change.
    EstimatesInPlace(const EstimatesInPlace&) = delete;
    EstimatesInPlace& operator=(const EstimatesInPlace&) = delete;

private:
    std::vector<std::pair<double*, double>> kept_;
};

// Replaces each column by its projection Z (Z'Z)^-1 Z' v on the instrument
// columns; false with error 15 when Z'Z is singular.
bool ProjectOnInstruments(const RealMatrix& z, std::vector<std::vector<double>>& columns) {
    const int m = z.columns, n = z.rows;
    // Without instruments the columns stay as they are, and that counts as success.
    if (m == 0) return true;
    // Indices 1 to m hold Z'Z; row and column 0 are not filled here, which is why the size is m +
    // 1 and the factoring starts at 1. Only the lower triangle is set.
    BorderedMatrix zz;
    zz.Resize(m + 1);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = 0.0;
            for (int r = 0; r < n; ++r) sum += z(r, i) * z(r, j);
            zz(i + 1, j + 1) = sum;
        }
    // Factored once in place and reused for each column, as Z'Z does not depend on the column
    // being projected.
    if (!FactorCholesky(zz, 1, m, 1e-13)) {
        SetError(kErrorNearSingular);
        return false;
    }
    std::vector<double> c(static_cast<size_t>(m));
    // Works column by column: c = Z'v, solve for the first-stage coefficients, then v = Z c. With
    // one instrument of ones and v = (1, 2, 6), c is 9, Z'Z is 3, the solution is 3 and v becomes
    // (3, 3, 3).
    for (std::vector<double>& v : columns) {
        for (int i = 0; i < m; ++i) {
            double sum = 0.0;
            for (int r = 0; r < n; ++r) sum += z(r, i) * v[static_cast<size_t>(r)];
            c[static_cast<size_t>(i)] = sum;
        }
        // Overwrites c with the solution; c is filled afresh for the next column.
        SolveWithCholeskyFactor(zz, 1, m, c.data());
        for (int r = 0; r < n; ++r) {
            double sum = 0.0;
            for (int i = 0; i < m; ++i) sum += z(r, i) * c[static_cast<size_t>(i)];
            v[static_cast<size_t>(r)] = sum;
        }
    }
    return true;
}

// The words of a text as lines of at most width characters.
std::vector<std::string> WrapWords(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        from = to + 1;
        // Runs of spaces produce empty words, so they collapse to a single space in the result.
        if (word.empty()) continue;
        // The 1 counts the joining space. At width 10, "alpha beta" is 5 + 1 + 4 = 10 and stays on
        // one line, and a following "gamma" starts another. A single word longer than the width
        // keeps a line of its own, unbroken.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // An empty text still yields one empty line, so callers get at least one.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// Writes into the first column and moves the caller's row on, so consecutive calls stack without
// the caller counting.
void Line(Table& table, int& row, const std::string& text) {
    table.SetTextCharsAndFlags(0, row, text.c_str(), 0);
    ++row;
}

// Moves row by as many lines as the text needs; later rows must therefore be placed from row and
// not at fixed positions.
void Wrapped(Table& table, int& row, const std::string& text) {
    for (const std::string& line : WrapWords(text, 72)) Line(table, row, line);
}

std::string EquationName(Equation& eq) {
    return eq.HasName() ? UpperAscii(eq.GetNameChars()) : std::string("Untitled");
}

// The coefficient references of the coefficient list text, in order.
std::vector<std::string> CoefficientReferences(const Equation& eq, int count) {
    // A missing list text counts as empty. The result is cut or padded with empty strings to
    // exactly count entries, so callers may index it by coefficient without a bounds check.
    std::vector<std::string> names = SplitLabelWords(eq.coefficientListText ? *eq.coefficientListText : "");
    names.resize(static_cast<size_t>(std::max(count, 0)));
    return names;
}

// The row labels of the coefficients: the output table's labels.
std::vector<std::string> CoefficientLabels(const Equation& eq, int count) {
    std::vector<std::string> labels;
    // The " * " passed as separator comes back as words of its own, which are dropped, and an "@"
    // ends the labels: "x * y @ z" gives X and Y.
    for (const std::string& word : SplitLabelWords(eq.CoefficientLabelText(" * ", false))) {
        if (word == "@") break;
        if (word != "*") labels.push_back(UpperAscii(word));
    }
    const std::vector<std::string> references = CoefficientReferences(eq, count);
    // Same length rule as the references. Padding with empty strings is what lets the loop below
    // put the coefficient reference wherever no label exists.
    labels.resize(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].empty()) labels[i] = references[i];
    return labels;
}

// The lines that say how the derivatives were taken.
void DerivativeLines(Table& table, int& row, const Equation& eq, const SpecificationDerivatives* cells,
                     bool linear) {
    EqOptionsTran options;
    options.ParseOptions(eq.options, eq.coarseMethod);
    const std::string speed = options.fast ? "fast" : "accurate";
    // The method of differentiation is described only when the DERIV option was given; the linear
    // line at the end does not depend on it.
    if (!eq.options.Value("DERIV").empty()) {
        if (!options.numericOnly) {
            Line(table, row, "Computed using analytic derivatives");
            // Without cells nothing shows that each derivative has a formula, so the numeric line
            // is printed in that case too.
            if (!cells || cells->AnyNumeric()) Line(table, row, "Use " + speed + " numeric derivatives where necessary");
        } else {
            Line(table, row, "Computed using " + speed + " numeric derivatives");
        }
    }
    if (linear) Line(table, row, "Equation specification is linear");
}

// The kinds of estimation the views cover: the least-squares family. The
// gradients name a GMM equation as the reason they refuse it. False with
// the error set otherwise.
bool CheckLeastSquaresViews(const Equation& eq, bool gradient) {
    // Must come before the general test, which would refuse GMM as well but without naming it. A
    // derivative request for a GMM equation gets the plain error.
    if (gradient && eq.coarseMethod == kMethodGMM) {
        SetErrorWithChars(kErrorNotWithThisMethod, "", "(GMM equation)");
        return false;
    }
    if (eq.coarseMethod == kMethodLS || eq.coarseMethod == kMethodTSLS ||
        eq.coarseMethod == kMethodListSpecification)
        return true;
    SetError(kErrorNotWithThisMethod);
    return false;
}

}  // namespace

// True means refused, with the error set, the reverse of the usual success result; callers stop on
// true.
bool EqHandler::RefuseFormulaArGradients() const {
    if (!formulaArma_) return false;
    SetErrorWithChars(kErrorNotWithThisMethod, "", "(ARMA equation specified by expression)");
    return true;
}

// Fills the state in two stages. One of three routes (a formula with AR terms, another formula, a
// list) supplies rows, derivatives, dependent and fitted values; linear cases leave the last three
// to a shared block that reads the design matrix. Then weighting and projection turn them into
// residuals and design. On false the state may be half filled and must not be used.
bool EqHandler::PrepareDerivativeState(DerivativeState& state) {
    if (ErrorPending()) return false;
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // Stops here because the later steps size their columns by this count and assume at least one
    // coefficient.
    if (coefficientCount_ == 0) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in regression portion of specification");
        return false;
    }
    // As with the formula refusal, true means the equation is not supported and the view ends.
    if (RefuseArmaEstimation()) return false;
    const int k = coefficientCount_;
    // Null for an equation that has not been estimated; the values now held by the coefficient
    // objects are used instead.
    const std::vector<double>* estimates =
        equation_.estimated && equation_.estimates ? &equation_.estimates->coefficients : nullptr;
    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);

    // Declared at function level because instruments may point into it and the weights are read
    // from it at the end.
    LinearFitData data;
    std::vector<int>& rows = state.rows;
    const RealMatrix* instruments = nullptr;
    state.derivatives.assign(static_cast<size_t>(k), {});
    std::vector<double> dependent, fitted;
    // The coefficients of a formula's AR terms follow its own while a view
    // is built; the cells get their values back when it is done.
    std::vector<CoefficientSlot> arSlots = formulaCoefficients_;
    // The AR slots go after the formula's own, matching the order of the estimates vector that
    // EstimatesInPlace walks by position.
    if (formulaArma_) arSlots.insert(arSlots.end(), formulaArSlots_.begin(), formulaArSlots_.end());
    // Lives to the end of the function, so the AR coefficients read through FormulaArCells and the
    // formula evaluations see the estimates. For other equations the slot list is empty and the
    // guard does nothing.
    EstimatesInPlace atArEstimates(formulaArma_ ? arSlots : std::vector<CoefficientSlot>{}, estimates);
    if (formulaArma_) {
        // AR terms filter the residuals r = y - f(b) into u_t = r_t -
        // sum_s phi_s r_(t - lag_s): the derivative of the fitted value
        // y - u with respect to b_j is the filtered derivative d_t - sum_s
        // phi_s d_(t - lag_s), with respect to phi_s the lagged residual.
        if (!PrepareFormulaArData()) return false;
        SpecificationDerivatives* cells = BuildAnalyticDerivatives(!options.numericOnly);
        if (!cells) return false;
        state.cells = cells;
        state.linear = false;
        const NonlinearFitData& ar = *nonlinear_;
        rows = ar.rows;
        if (ar.instruments.columns > 0) instruments = &ar.instruments;
        // The positions table has one record of p + 1 entries per estimation row: the row itself,
        // then its lag for each AR term. With p = 2, the record of row 3 starts at entry 9.
        const size_t n = rows.size(), p = ar.arLags.size(), stride = p + 1;
        // The entries of the positions table index this list, which also has to hold the lagged
        // observations. Raw, column and residual below therefore follow its length, not n.
        const std::vector<int>& evaluation = ar.evaluationRows;
        std::vector<double> raw(evaluation.size(), NA), column(evaluation.size(), NA), phi;
        // Read after the guard has placed the estimates, so phi holds estimated values when there
        // are any.
        for (double* cell : FormulaArCells()) phi.push_back(*cell);
        if (!EvaluateFormulaAtRows(*formula_, evaluation, raw.data())) return false;
        // Takes values over the evaluation rows and returns the filtered value of estimation row
        // r: a current value of 3, a lagged value of 2 and phi = 0.5 give 3 - 0.5 * 2 = 2.
        auto filtered = [&](const std::vector<double>& values, size_t r) {
            const int* at = ar.positions.data() + r * stride;
            double d = values[static_cast<size_t>(at[0])];
            for (size_t s = 0; s < p; ++s) d -= phi[s] * values[static_cast<size_t>(at[1 + s])];
            return d;
        };
        // The AR terms add p columns after the k of the formula. Users of the state must take the
        // count from the vector, not from coefficientCount_.
        state.derivatives.assign(static_cast<size_t>(k) + p, std::vector<double>(n, NA));
        for (int j = 0; j < k; ++j) {
            double* coefficient = dynamic_cast<nvMatrix*>(formulaCoefficients_[static_cast<size_t>(j)].vector)->Data() +
                                  formulaCoefficients_[static_cast<size_t>(j)].element;
            // A cell with a formula is evaluated directly; a numeric one is differenced around the
            // coefficient's present value. The step is relative with a floor: 2 gives 2e-5 and 0
            // gives 1e-9.
            const bool ok = cells->Kind(j) != DerivativeCellKind::kNumeric
                                ? cells->EvaluateColumn(j, evaluation, column.data())
                                : NumericDerivativeColumn(*formula_, *coefficient, evaluation,
                                                          std::fmax(std::fabs(*coefficient) * 1e-5, 1e-9),
                                                          !options.fast, column.data());
            for (size_t r = 0; ok && r < n; ++r) state.derivatives[static_cast<size_t>(j)][r] = filtered(column, r);
            // An evaluation can fail without setting an error; it is then reported as missing
            // data, so that the caller does not get a false without a reason.
            if (!ok) {
                if (!ErrorPending()) SetErrorWithChars(kErrorMissingData, "", "");
                return false;
            }
        }
        // The unfiltered residuals y - f(b) over the evaluation rows. They serve twice: lagged, as
        // the derivatives by the AR coefficients, and filtered, to obtain the fitted values.
        std::vector<double> residual(evaluation.size());
        for (size_t i = 0; i < evaluation.size(); ++i) residual[i] = ar.evaluationDependent[i] - raw[i];
        dependent = ar.dependent;
        fitted.resize(n);
        for (size_t r = 0; r < n; ++r) {
            const int* at = ar.positions.data() + r * stride;
            for (size_t s = 0; s < p; ++s)
                state.derivatives[static_cast<size_t>(k) + s][r] = residual[static_cast<size_t>(at[1 + s])];
            // Defined as y - u so that the shared code below, which forms dependent - fitted, gets
            // the filtered residual u back.
            fitted[r] = dependent[r] - filtered(residual, r);
        }
    } else if (formula_) {
        sample estimationSample(page_, sampleText_.c_str());
        if (ErrorPending()) return false;
        // False means either nonlinear or failed, which is why both the pending error and a
        // missing nonlinear_ are tested next.
        const bool linear = PrepareFormulaData(data, rows, estimationSample);
        if (ErrorPending()) return false;
        if (!linear && !nonlinear_) return false;
        state.linear = linear;
        SpecificationDerivatives* cells = BuildAnalyticDerivatives(!options.numericOnly);
        if (!cells) return false;
        state.cells = cells;
        // A formula linear in its coefficients needs no evaluation here; its columns come from the
        // design matrix in the shared block below.
        if (!linear) {
            rows = nonlinear_->rows;
            instruments = &nonlinear_->instruments;
            const size_t n = rows.size();
            // Must stand before the first evaluation, so that fitted values and derivatives belong
            // to the same coefficients. It ends with this block; the linear route reads the
            // estimates vector directly and needs no guard.
            EstimatesInPlace atEstimates(formulaCoefficients_, estimates);
            fitted.resize(n);
            if (!EvaluateFormulaAtRows(*formula_, rows, fitted.data())) return false;
            dependent = nonlinear_->dependent;
            for (int j = 0; j < k; ++j) {
                std::vector<double>& column = state.derivatives[static_cast<size_t>(j)];
                column.resize(n);
                double* coefficient =
                    dynamic_cast<nvMatrix*>(formulaCoefficients_[static_cast<size_t>(j)].vector)->Data() +
                    formulaCoefficients_[static_cast<size_t>(j)].element;
                // The same choice and step as for AR formulas, but evaluated straight at the
                // estimation rows, since nothing has to be lagged.
                const bool ok = cells->Kind(j) != DerivativeCellKind::kNumeric
                                    ? cells->EvaluateColumn(j, rows, column.data())
                                    : NumericDerivativeColumn(*formula_, *coefficient, rows,
                                                              std::fmax(std::fabs(*coefficient) * 1e-5, 1e-9),
                                                              !options.fast, column.data());
                if (!ok) {
                    if (!ErrorPending()) SetErrorWithChars(kErrorMissingData, "", "");
                    return false;
                }
            }
        }
    } else {
        if (!PrepareData(data, rows)) return false;
        // The derivatives of a list are its regressors; the formulas shown
        // are those of the estimation equation.
        formulaText_ = equation_.EstimationEquationText();
        // Only the right side is compiled, and only to learn which coefficients the equation text
        // reads. The regressor columns do not depend on the outcome.
        if (!formula_ && SpecificationAssignmentSign(formulaText_) != std::string::npos) {
            const size_t at = SpecificationAssignmentSign(formulaText_);
            auto right = std::make_unique<RPNequation>();
            right->Compile(formulaText_.substr(at + 1).c_str(), 0);
            if (!ErrorPending()) {
                // Keeps each coefficient once, in order of first appearance: C(1)+C(2)*X+C(1)*Z
                // yields two slots.
                for (const CoefficientSlot& slot : right->coefficients) {
                    bool seen = false;
                    for (const CoefficientSlot& known : formulaCoefficients_)
                        seen = seen || (known.vector == slot.vector && known.element == slot.element);
                    if (!seen) formulaCoefficients_.push_back(slot);
                }
                // The cells are matched to coefficients by position, so formulas are built only if
                // the text names exactly k of them. Otherwise cells stays null and the table shows
                // the entries as numeric.
                if (static_cast<int>(formulaCoefficients_.size()) == k)
                    state.cells = BuildAnalyticDerivatives(!options.numericOnly);
            }
            // Without the formulas the table shows the derivatives as
            // numeric; the columns are the regressors either way.
            if (ErrorPending() && ErrorCode() != kErrorRandomNotAllowed) ClearError();
            if (ErrorPending()) return false;
        }
        state.linear = true;
    }
    if (state.linear) {
        // Column 0 of the design is the dependent variable; regressor j is column j + 1.
        const DesignColumns z = data.Design();
        const size_t n = rows.size();
        // Coefficients come from the estimates, else from the slots of the formula, else from the
        // page's C. One that has no value in the chosen source stays NA.
        std::vector<double> b(static_cast<size_t>(k), NA);
        if (estimates) {
            for (size_t j = 0; j < b.size() && j < estimates->size(); ++j) b[j] = (*estimates)[j];
        } else if (!formulaCoefficients_.empty()) {
            for (size_t j = 0; j < formulaCoefficients_.size() && j < b.size(); ++j)
                if (auto* vector = dynamic_cast<nvMatrix*>(formulaCoefficients_[j].vector))
                    b[j] = vector->Data()[formulaCoefficients_[j].element];
        } else if (auto* c = dynamic_cast<coefficient*>(page_->FindObject("C", 0, false))) {
            // A list specification reads the page's C.
            for (int j = 0; j < k && j < c->GetRowCount(); ++j) b[static_cast<size_t>(j)] = *c->ElementAt(0, j);
        }
        dependent.resize(n);
        // Starts at zero because the loop adds one regressor at a time: b = (1, 2) and regressors
        // (1, 3) give 1 + 6 = 7.
        fitted.assign(n, 0.0);
        for (int j = 0; j < k; ++j) {
            std::vector<double>& column = state.derivatives[static_cast<size_t>(j)];
            column.resize(n);
            for (size_t r = 0; r < n; ++r) {
                column[r] = z(static_cast<int>(r), j + 1);
                fitted[r] += b[static_cast<size_t>(j)] * column[r];
            }
        }
        for (size_t r = 0; r < n; ++r) dependent[r] = z(static_cast<int>(r), 0);
        if (data.instruments.columns > 0) instruments = &data.instruments;
    }
    // Checked after all three routes, so the code below and the table's means can rely on at least
    // one row.
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // The weighted design and residuals, projected for two-stage least
    // squares on the weighted instruments.
    const size_t n = rows.size();
    // Weights exist only if the route above filled them; otherwise the lambda below returns 1 and
    // the same formulas serve both cases.
    state.weighted = data.weights.length > 0;
    auto weight = [&](size_t r) { return state.weighted ? data.weights[static_cast<int>(r)] : 1.0; };
    state.residuals.resize(n);
    // The weight multiplies the residual itself, not its square: weight 2, dependent 5 and fitted
    // 4 give 2. The design is scaled by the same weight, so their product carries it squared.
    for (size_t r = 0; r < n; ++r) state.residuals[r] = weight(r) * (dependent[r] - fitted[r]);
    // A copy, because the derivative views must go on showing the unweighted, unprojected columns.
    state.design = state.derivatives;
    for (std::vector<double>& column : state.design)
        for (size_t r = 0; r < n; ++r) column[r] *= weight(r);
    // Only the design is projected. The residuals keep the original regressors, as two-stage least
    // squares requires.
    if (equation_.coarseMethod == kMethodTSLS && instruments && instruments->columns > 0) {
        RealMatrix weightedInstruments;
        const RealMatrix* z = instruments;
        // Weighted instruments go into a separate matrix, so those held by the data or the handler
        // keep their values. Instruments must carry the same weights as the design for the
        // projection to match.
        if (state.weighted) {
            if (!weightedInstruments.Allocate(instruments->rows, instruments->columns, CrtMatrixAllocator)) return false;
            for (int i = 0; i < instruments->columns; ++i)
                for (int r = 0; r < instruments->rows; ++r)
                    weightedInstruments(r, i) = weight(static_cast<size_t>(r)) * (*instruments)(r, i);
            z = &weightedInstruments;
        }
        // Singular instruments end the view here with the error set by the projection.
        if (!ProjectOnInstruments(*z, state.design)) return false;
    }
    return true;
}

Table* EqHandler::ShowDerivatives() {
    if (ErrorPending()) return nullptr;
    Equation& eq = equation_;
    if (!CheckLeastSquaresViews(eq, false)) return nullptr;
    DerivativeState state;
    if (!PrepareDerivativeState(state)) return nullptr;
    // A formula's AR coefficients follow its own.
    const int k = static_cast<int>(state.derivatives.size());
    // Covers ARMA terms of a list as well as a formula with AR terms; it adds the asterisk in the
    // heading and the note at the foot together.
    const bool arma = HasArmaTerms() || formulaArma_;
    EqOptionsTran options;
    options.ParseOptions(eq.options, eq.coarseMethod);
    const std::string speed = options.fast ? "fast" : "accurate";

    // Needs both the request and cells that carry second derivatives; otherwise the section is
    // left out without an error.
    const bool second = SecondDerivativesRequested() && state.cells && state.cells->HasSecond();
    // The row count is an upper estimate: k rows, 40 for headings, and for second derivatives one
    // row per pair plus a heading and two rules. With k = 3 that is 43, or 43 + 6 + 3 = 52. The
    // surplus is hidden at the end.
    auto table = std::make_unique<DenseTable>(2, k + 40 + (second ? k * (k + 1) / 2 + 3 : 0), 100, 0);
    table->SetTitle(vstring("Derivatives of the Equation Specification"));
    table->SetColumnWidth(0, 150);
    int row = 0;
    Line(*table, row, "Derivatives of the Equation Specification");
    Line(*table, row, "Equation: " + EquationName(eq));
    Line(*table, row, "Method: " + eq.MethodTitleText(false));
    // For a list, PrepareDerivativeState has already stored the equation text in formulaText_, so
    // the specification printed here is the one the cells were built from.
    const std::string& text = formulaText_.empty() ? eq.EstimationEquationText() : formulaText_;
    // Without an assignment sign the whole text is the right side and left stays empty.
    const size_t at = SpecificationAssignmentSign(text);
    std::string left = at == std::string::npos ? std::string() : text.substr(0, at);
    std::string right = at == std::string::npos ? text : text.substr(at + 1);
    auto trim = [](std::string t) {
        const size_t first = t.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : t.substr(first, t.find_last_not_of(' ') - first + 1);
    };
    left = UpperAscii(trim(left));
    right = UpperAscii(trim(right));
    // A bracket of ARMA terms stands for the residual it filters.
    std::string resid = "RESID";
    // For Y=C(1)+C(2)*X+[AR(1)=C(3)], resid becomes [AR(1)=C(3)] and right becomes C(1)+C(2)*X
    // once the trailing plus is removed.
    const size_t open = right.rfind('[');
    if (open != std::string::npos && right.back() == ']') {
        resid = right.substr(open);
        right = trim(right.substr(0, open));
        while (!right.empty() && right.back() == '+') right = trim(right.substr(0, right.size() - 1));
    }
    // Written as the residual: Y=C(1)+C(2)*X prints RESID = Y - (C(1)+C(2)*X), and an expression
    // without a left side prints RESID = -(expression).
    Wrapped(*table, row,
            "Specification: " + resid + " = " + (left.empty() ? "-(" + right + ")" : left + " - (" + right + ")"));
    ++row;
    DerivativeLines(*table, row, eq, state.cells, state.linear);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Variable", kCentre);
    table->SetTextCharsAndFlags(1, row, arma ? " Derivative of Specification*" : " Derivative of Specification", 0);
    ++row;
    table->SetRowRule(row++);
    const std::vector<std::string> references = CoefficientReferences(eq, k);
    for (int i = 0; i < k; ++i) {
        table->SetTextCharsAndFlags(0, row, references[static_cast<size_t>(i)].c_str(), kCentre);
        // The formula does not read an AR coefficient: its derivative of
        // the formula is 0 (the note below says so).
        const bool own = state.cells && i < state.cells->Count();
        // Three cases: a coefficient with a cell follows that cell's kind, one past the cells
        // shows 0, and without any cells each row is marked numeric.
        const bool numeric = own ? state.cells->Kind(i) == DerivativeCellKind::kNumeric : !state.cells;
        const std::string shown = numeric ? "--- " + speed + " numeric ---"
                                          : own ? DisplayDerivativeText(state.cells->Text(i), true) : std::string("0");
        table->SetTextCharsAndFlags(1, row, shown.c_str(), 0);
        ++row;
    }
    table->SetRowRule(row++);
    if (second) {
        table->SetTextCharsAndFlags(0, row, "Coefficients", kCentre);
        table->SetTextCharsAndFlags(1, row, " Second Derivative of Specification", 0);
        ++row;
        table->SetRowRule(row++);
        // Second derivatives are symmetric, so only pairs with j <= i are listed: three
        // coefficients give six rows. The bound by Count() leaves out AR coefficients, which have
        // no cell.
        for (int i = 0; i < std::min(k, state.cells->Count()); ++i)
            for (int j = 0; j <= i; ++j) {
                const std::string label =
                    references[static_cast<size_t>(i)] + ", " + references[static_cast<size_t>(j)];
                // The text "NA" marks a pair without a formula and is replaced by the numeric
                // notice.
                const std::string cell = state.cells->SecondText(i, j);
                const std::string shown =
                    cell == "NA" ? "--- " + speed + " numeric ---" : UpperAscii(DisplayDerivativeText(cell, false));
                table->SetTextCharsAndFlags(0, row, label.c_str(), kCentre);
                table->SetTextCharsAndFlags(1, row, shown.c_str(), 0);
                ++row;
            }
        table->SetRowRule(row++);
    }
    if (arma) Line(*table, row, "*Note: derivative expressions do not account for ARMA components");
    // Row now stands just past the last line written, so this removes the surplus from the size
    // estimate.
    table->HideRowsFrom(row);
    // An error raised while filling the cells discards the table, as ownership passes to the
    // caller only in release().
    if (ErrorPending()) return nullptr;
    return table.release();
}

Table* EqHandler::ShowGradients() {
    if (ErrorPending()) return nullptr;
    Equation& eq = equation_;
    DerivativeState state;
    // The method's own gradients are tried before the least-squares check, which would refuse
    // binary, count, ordered, ARCH and censored equations.
    if (UsesMethodGradients()) {
        // The columns of the method's gradient stand for the design, the
        // residual factor 1 (the curvature is their outer product).
        std::vector<std::vector<double>> columns;
        if (!MethodGradientColumns(columns)) return nullptr;
        // The rows are recovered from the first column alone, so a method's columns must be
        // missing at the same observations.
        for (int t = 0; !columns.empty() && t < static_cast<int>(columns[0].size()); ++t)
            if (!IsMissing(columns[0][static_cast<size_t>(t)])) state.rows.push_back(t);
        state.design.assign(columns.size(), {});
        for (size_t j = 0; j < columns.size(); ++j)
            for (int t : state.rows) state.design[j].push_back(columns[j][static_cast<size_t>(t)]);
        // Makes the shared sum below reproduce the columns: -2 * g * (-0.5) = g.
        state.residuals.assign(state.rows.size(), -0.5);
        state.linear = false;
    } else {
        if (!CheckLeastSquaresViews(eq, true) || RefuseFormulaArGradients()) return nullptr;
        if (!PrepareDerivativeState(state)) return nullptr;
    }
    const int k = static_cast<int>(state.design.size());
    const size_t n = state.rows.size();
    // g_j = sum_t -2 g_tj e_t, with the weighted (projected) design and
    // residuals: the gradient of the weighted sum of squared residuals.
    std::vector<double> sums(static_cast<size_t>(k), 0.0);
    // A column (1, 2) with residuals (0.5, -1) gives -2 * (0.5 - 2) = 3. At a least-squares
    // optimum these sums are zero up to rounding.
    for (int j = 0; j < k; ++j) {
        double sum = 0.0;
        const std::vector<double>& column = state.design[static_cast<size_t>(j)];
        for (size_t r = 0; r < n; ++r) sum += -2.0 * column[r] * state.residuals[r];
        sums[static_cast<size_t>(j)] = sum;
    }
    // The Newton direction C^-1 g with the curvature C = G'G; NA when C
    // cannot be factored.
    std::vector<double> direction(static_cast<size_t>(k), NA);
    BorderedMatrix cross;
    // As in the projection, indices start at 1 and only the lower triangle is filled for the
    // factoring.
    cross.Resize(k + 1);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = 0.0;
            for (size_t r = 0; r < n; ++r)
                sum += state.design[static_cast<size_t>(i)][r] * state.design[static_cast<size_t>(j)][r];
            cross(i + 1, j + 1) = sum;
        }
    // Collinear columns do not stop the table: no error is set here, the sums and means are still
    // shown and the direction stays NA.
    if (FactorCholesky(cross, 1, k, 1e-13)) {
        // The solver works in place, so it gets a copy; sums is still needed for the table. With
        // one coefficient, C = 5 and g = 3 give 0.6.
        direction = sums;
        SolveWithCholeskyFactor(cross, 1, k, direction.data());
    }

    auto table = std::make_unique<DenseTable>(4, k + 40, 100, 0);
    table->SetTitle(vstring("Gradients of the Objective Function"));
    table->SetColumnWidth(0, 150);
    int row = 0;
    Line(*table, row, "Gradients of the Objective Function");
    Line(*table, row, std::string("Gradients evaluated at ") +
                          (eq.estimated && eq.estimates ? "estimated parameters" : "current parameters"));
    Line(*table, row, "Equation: " + EquationName(eq));
    Line(*table, row, "Method: " + eq.MethodTitleText(false));
    Wrapped(*table, row, "Specification: " + UpperAscii(eq.EstimationEquationText()));
    if (state.weighted) Line(*table, row, "Weighting series: " + UpperAscii(weightText_));
    if (eq.coarseMethod == kMethodTSLS && eq.instruments)
        Wrapped(*table, row, "Instrument list: " + UpperAscii(*eq.instruments));
    // Method gradients do not come from differentiating the specification, so lines about analytic
    // or numeric derivatives would not apply to them.
    if (!UsesMethodGradients()) DerivativeLines(*table, row, eq, state.cells, state.linear);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, eq.labelText ? "Variable" : "Coefficient", kCentre);
    table->SetTextCharsAndFlags(1, row, "Sum   ", kRight);
    table->SetTextCharsAndFlags(2, row, "Mean   ", kRight);
    table->SetTextCharsAndFlags(3, row, "Newton Dir.", kRight);
    ++row;
    table->SetRowRule(row++);
    // Exactly k entries, so labels[u] below is in range even when the equation supplies fewer
    // names.
    const std::vector<std::string> labels = CoefficientLabels(eq, k);
    for (int i = 0; i < k; ++i) {
        const size_t u = static_cast<size_t>(i);
        table->SetTextCharsAndFlags(0, row, labels[u].c_str(), kCentre);
        table->SetNumberSpecAndFlags(1, row, sums[u], -9, kRight);
        // The mean is over the estimation rows, not the page: a sum of 3 over 2 rows shows 1.5.
        table->SetNumberSpecAndFlags(2, row, sums[u] / static_cast<double>(n), -9, kRight);
        table->SetNumberSpecAndFlags(3, row, direction[u], -9, kRight);
        ++row;
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

bool EqHandler::MakeDerivColumns(bool gradient, std::vector<std::vector<double>>& columns) {
    if (ErrorPending()) return false;
    // These columns already have page length and NA outside the rows, so they are passed on
    // unchanged. A derivative request for the same equation goes on to the least-squares route.
    if (gradient && UsesMethodGradients()) return MethodGradientColumns(columns);
    // The AR formula refusal applies to gradients only; derivatives of such a formula are
    // available.
    if (!CheckLeastSquaresViews(equation_, gradient) || (gradient && RefuseFormulaArGradients())) return false;
    DerivativeState state;
    if (!PrepareDerivativeState(state)) return false;
    const int count = page_->ObservationCount();
    // Counts the AR columns too; design has the same number of columns, so either can be indexed
    // by j.
    const int k = static_cast<int>(state.derivatives.size());
    columns.assign(static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(count), NA));
    for (int j = 0; j < k; ++j) {
        std::vector<double>& out = columns[static_cast<size_t>(j)];
        for (size_t r = 0; r < state.rows.size(); ++r) {
            // The derivative of the residual, or the observation's part of
            // the gradient of the sum of squares.
            const double value = gradient ? -2.0 * state.design[static_cast<size_t>(j)][r] * state.residuals[r]
                                          : -state.derivatives[static_cast<size_t>(j)][r];
            // Moves from row numbering to page numbering: rows {4, 7} fill elements 4 and 7 and
            // leave the others NA. Added up over the page, a gradient column gives the Sum shown
            // by the gradient table.
            out[static_cast<size_t>(state.rows[r])] = value;
        }
    }
    return true;
}

// --- the equation's entries -------------------------------------------------------------------

Table* Equation::ShowGradientOrDerivativeTable(bool gradient) {
    if (ErrorPending()) return nullptr;
    // Checked before a handler is built, since the handler needs both the specification and the
    // sample.
    if (!HasSpecAndSample()) {
        SetError(kErrorIncompleteSpecification);
        return nullptr;
    }
    // Quantile regression's objective has no gradient, only one-sided
    // derivatives: its own table shows them.
    if (gradient && coarseMethod == kMethodQuantile) return ShowQregGradients(*this);
    // The panel routines are reached through function pointers that may be unset; the ordinary
    // handler then takes the equation.
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (gradient && panel.ShowPanelGradients && IsPanel()) return panel.ShowPanelGradients(*this);
    // Built afresh for each request and dropped on return, so the table must not depend on the
    // handler's data.
    EqHandler handler(*this);
    if (ErrorPending()) return nullptr;
    return gradient ? handler.ShowGradients() : handler.ShowDerivatives();
}

// Failure is signalled by an empty result together with the pending error; callers test the error
// and not the size.
std::vector<std::vector<double>> Equation::GradientOrDerivativeColumns(bool gradient) {
    std::vector<std::vector<double>> columns;
    if (ErrorPending()) return columns;
    if (!HasSpecAndSample()) {
        SetError(kErrorIncompleteSpecification);
        return columns;
    }
    // Unlike the table entry, this passes derivative requests of panel equations to the panel
    // routine as well.
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (panel.PanelGradientColumns && IsPanel()) {
        if (!panel.PanelGradientColumns(*this, gradient, columns)) columns.clear();
        return columns;
    }
    EqHandler handler(*this);
    // Clearing drops partly filled columns, so a failure cannot be mistaken for a result.
    if (ErrorPending() || !handler.MakeDerivColumns(gradient, columns)) columns.clear();
    return columns;
}

namespace {

constexpr uint32_t kLineGraphType = 16;

// One line graph per column over the observations from the first to the
// last where every column has a value, leaving out those in between where
// any is missing; dated as the page, the title above the whole. Null with
// the error pending.
Graph* DerivativeGraph(workfile& page, const std::vector<std::vector<double>>& columns,
                       const std::vector<std::string>& labels, const char* title) {
    const int count = page.ObservationCount();
    // One flag per page observation; 1 means every column has a value there, so all graphs share
    // the same gaps.
    std::vector<uint8_t> complete(static_cast<size_t>(count), 0);
    int first = -1, last = -1;
    for (int t = 0; t < count; ++t) {
        // Starting from false for an empty column list means no observation qualifies, and the
        // graph ends in the error below.
        bool present = !columns.empty();
        for (const std::vector<double>& column : columns)
            present = present && static_cast<size_t>(t) < column.size() && !IsMissing(column[static_cast<size_t>(t)]);
        if (!present) continue;
        complete[static_cast<size_t>(t)] = 1;
        if (first < 0) first = t;
        last = t;
    }
    if (first < 0) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // Both ends are included: first = 2 and last = 6 give a span of 5, and the mask takes flags 2
    // to 6.
    const int span = last - first + 1;
    GraphSampleMask mask;
    mask.included.assign(complete.begin() + first, complete.begin() + last + 1);
    std::vector<GraphSeriesColumn> list;
    // Each entry points into the caller's columns, shifted to first so that element 0 matches mask
    // element 0. The columns must stay alive while the graph is constructed.
    for (size_t j = 0; j < columns.size(); ++j)
        list.push_back({columns[j].data() + first, j < labels.size() ? labels[j] : std::string()});
    std::unique_ptr<Graph> graph(ConstructMultipleGraph(list, span, &mask, kLineGraphType, 0, true));
    if (!graph || ErrorPending()) return nullptr;
    // Supplies the frequency and period dates of the page; first and last are page indices and are
    // converted through it.
    sample dated(&page, -1, nullptr);
    if (ErrorPending()) return nullptr;
    DateMultipleMembers(graph.get(), dated.frequency,
                        std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(first),
                                                  dated.GetPeriodDate(last, true)));
    graph->AddText(title, 0, 1);
    if (ErrorPending()) return nullptr;
    return graph.release();
}

}  // namespace

// Both forms start from the same page-length columns; only the choice of observations differs, any
// value for the spreadsheet and all values for the graph.
viewObject* Equation::ShowDerivativeView(bool gradient, bool graph) {
    if (ErrorPending()) return nullptr;
    const std::vector<std::vector<double>> columns = GradientOrDerivativeColumns(gradient);
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    const int k = static_cast<int>(columns.size());
    const std::vector<std::string> labels = CoefficientLabels(*this, k);
    // The observations of the estimation: those where any column has a value.
    std::vector<int> shown;
    for (int t = 0; t < page->ObservationCount(); ++t)
        for (int j = 0; j < k; ++j)
            if (!IsMissing(columns[static_cast<size_t>(j)][static_cast<size_t>(t)])) {
                shown.push_back(t);
                // One value is enough; without the break an observation would be listed once per
                // coefficient.
                break;
            }
    const char* title = gradient ? "Gradients of the Objective Function" : "Derivatives of the Equation Specification";
    // Returned before the table is built; a null result carries the error set inside.
    if (graph) return DerivativeGraph(*page, columns, labels, title);
    // One extra column holds the observation labels, and two extra rows the headings and the rule,
    // so data row i stands at i + 2.
    auto table = std::make_unique<DenseTable>(k + 1, static_cast<int>(shown.size()) + 2, 110, 0);
    table->SetTitle(vstring(title));
    table->SetTextCharsAndFlags(0, 0, "obs", kCentre);
    for (int j = 0; j < k; ++j) table->SetTextCharsAndFlags(j + 1, 0, labels[static_cast<size_t>(j)].c_str(), kCentre);
    table->SetRowRule(1);
    for (size_t i = 0; i < shown.size(); ++i) {
        const int row = static_cast<int>(i) + 2;
        // shown[i] is the page index and i only the position in the table; the label and the
        // values must both use the former.
        table->SetTextCharsAndFlags(0, row, page->FormatObsLabel(shown[i]).c_str(), 0);
        for (int j = 0; j < k; ++j)
            table->SetNumberSpecAndFlags(j + 1, row, columns[static_cast<size_t>(j)][static_cast<size_t>(shown[i])], -9,
                                         kRight);
    }
    return table.release();
}

// Computes the columns first and checks the names next, so a failed computation or a bad name
// creates no series. Each column is then written to an existing or new series, and the group of
// those names is returned.
series_list* Equation::MakeDerivOrGradSeries(bool gradient, const std::string& names, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    const std::vector<std::vector<double>> columns = GradientOrDerivativeColumns(gradient);
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    const std::vector<std::string> words = SplitLabelWords(names);
    // A parenthesis in a name would be a lead or lag, which cannot be written to. The whole list
    // is refused, not just that name.
    for (const std::string& word : words)
        if (word.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorNotAllowed, "Leads and lags", "in output series list");
            return nullptr;
        }
    auto group = std::make_unique<series_list>(30);
    // Shared by the calls to MakeFreeName, so the search for the next free name can go on from the
    // previous one.
    int counter = 1;
    for (size_t j = 0; j < columns.size(); ++j) {
        // Names past the given ones are the page's next free "GRAD" or
        // "DERIV" names; given names past the coefficients are ignored.
        std::string name = j < words.size() ? UpperAscii(words[j])
                                            : page->MakeFreeName(gradient ? "GRAD" : "DERIV", &counter).c_str();
        auto* target = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
        // A name that is not found is normal here, so an error left by the lookup must not count
        // as a failure of the command.
        if (ErrorPending()) ClearError();
        if (!target) {
            auto made = std::make_unique<series>(kSeriesStored);
            if (ErrorPending()) return nullptr;
            // Ownership passes on with release(), so from here only the returned pointer is used.
            target = dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr,
                                                           nullptr, false));
            if (!target || ErrorPending()) return nullptr;
        }
        const std::vector<double>& values = columns[j];
        // An existing series is overwritten over the whole page, including NA outside the
        // estimation rows, so no old values remain beside the new ones. The double bound guards
        // against differing lengths.
        for (int t = 0; t < target->Count() && t < static_cast<int>(values.size()); ++t)
            target->SetValue(t, values[static_cast<size_t>(t)]);
        target->MarkModified();
        ListItemSettings settings;
        settings.duplicates = false;
        group->AddItem(name.c_str(), settings);
        if (ErrorPending()) return nullptr;
    }
    std::string groupName;
    // The options are scanned to the end, so the last N= wins: "n=grp" gives the name GRP. Without
    // one the name stays empty.
    for (int i = 0; i < options.count; ++i) {
        const std::string item = UpperAscii(options.items[i].c_str());
        if (item.compare(0, 2, "N=") == 0) groupName = item.substr(2);
    }
    // The last argument is true exactly when no name was given. The group is handed over by
    // release(), and the result is null if the object returned is not a series list.
    return dynamic_cast<series_list*>(
        FinishNewObject(group.release(), groupName.c_str(), false, true, nullptr, nullptr, groupName.empty()));
}
