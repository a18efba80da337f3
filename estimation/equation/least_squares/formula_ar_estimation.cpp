// Least squares and two-stage least squares of a formula specification with
// AR terms, Y = f(b) + [AR(1)=C(k), ...]: the AR terms filter the formula's
// residuals r = y - f(b) into u_t = r_t - sum_s phi_s r_(t - lag_s), whose
// sum of squares the nonlinear estimator minimises over b and phi; the
// rows are those whose AR lags have data, and the inverted AR roots go with
// the estimates.
#include <algorithm>
#include <numeric>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/dense/storage.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// The cells of coefficient slots, in order; null where a slot is no
// coefficient vector.
std::vector<double*> SlotCells(const std::vector<CoefficientSlot>& slots) {
    std::vector<double*> cells;
    for (const CoefficientSlot& slot : slots) {
        auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
        cells.push_back(vector ? vector->Data() + slot.element : nullptr);
    }
    return cells;
}

}  // namespace

bool EqHandler::PrepareFormulaArData() {
    if (ErrorPending()) return false;
    sample estimationSample(page_, sampleText_.c_str());
    if (ErrorPending()) return false;
    nonlinear_.reset();
    LinearFitData linear;
    std::vector<int> linearRows;
    if (PrepareFormulaData(linear, linearRows, estimationSample)) {
        // A formula linear in its coefficients is estimated by the same
        // iterations (phi times the formula is not linear): its rows,
        // dependent values, instruments and weights in that form.
        auto data = std::make_unique<NonlinearFitData>();
        const DesignColumns z = linear.Design();
        const int n = static_cast<int>(linearRows.size());
        data->rows = linearRows;
        data->dependent.resize(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            data->dependent[static_cast<size_t>(r)] =
                z(r, 0) + (linear.offset.empty() ? 0.0 : linear.offset[static_cast<size_t>(r)]);
        if (linear.weights.length > 0)
            for (int r = 0; r < n; ++r) data->weights.push_back(linear.weights[r]);
        if (linear.instruments.columns > 0) {
            data->instruments = linear.instruments.Clone();
            for (int j = 0; j < data->instruments.columns && !data->weights.empty(); ++j)
                for (int r = 0; r < n; ++r) data->instruments(r, j) *= data->weights[static_cast<size_t>(r)];
        }
        nonlinear_ = std::move(data);
    } else if (!nonlinear_ || ErrorPending()) {
        return false;
    }

    // The dependent variable and the formula at the current coefficients
    // over the page: a row stays when every AR lag of it has both.
    const int count = page_->ObservationCount();
    std::vector<int> every(static_cast<size_t>(count));
    std::iota(every.begin(), every.end(), 0);
    std::vector<double> dependent(static_cast<size_t>(count), NA), fitted(static_cast<size_t>(count), NA);
    EvaluateFormulaAtRows(*dependentFormula_, every, dependent.data());
    EvaluateFormulaAtRows(*formula_, every, fitted.data());
    if (ErrorPending()) {
        if (!IsEvaluationFailure(ErrorCode())) return false;
        ClearError();
    }
    auto present = [&](int t) {
        return t >= 0 && !IsMissing(dependent[static_cast<size_t>(t)]) && !IsMissing(fitted[static_cast<size_t>(t)]);
    };
    NonlinearFitData& data = *nonlinear_;
    const int m = data.instruments.columns;
    std::vector<int> kept;
    for (size_t r = 0; r < data.rows.size(); ++r) {
        bool lagged = true;
        for (int lag : formulaArLags_) lagged = lagged && present(data.rows[r] - lag);
        if (lagged) kept.push_back(static_cast<int>(r));
    }
    const int n = static_cast<int>(kept.size());
    RealMatrix instruments;
    if (m > 0 && n > 0) {
        if (!instruments.Allocate(n, m, CrtMatrixAllocator)) return false;
        for (int j = 0; j < m; ++j)
            for (int r = 0; r < n; ++r) instruments(r, j) = data.instruments(kept[static_cast<size_t>(r)], j);
    }
    std::vector<int> rows;
    std::vector<double> values, weights;
    for (int r : kept) {
        rows.push_back(data.rows[static_cast<size_t>(r)]);
        values.push_back(data.dependent[static_cast<size_t>(r)]);
        if (!data.weights.empty()) weights.push_back(data.weights[static_cast<size_t>(r)]);
    }
    data.rows = std::move(rows);
    data.dependent = std::move(values);
    data.weights = std::move(weights);
    data.instruments = instruments;

    // The rows and their lags, ascending, and each row's positions in them.
    data.arLags = formulaArLags_;
    data.evaluationRows = data.rows;
    for (int t : data.rows)
        for (int lag : formulaArLags_) data.evaluationRows.push_back(t - lag);
    std::sort(data.evaluationRows.begin(), data.evaluationRows.end());
    data.evaluationRows.erase(std::unique(data.evaluationRows.begin(), data.evaluationRows.end()),
                              data.evaluationRows.end());
    data.evaluationDependent.clear();
    for (int t : data.evaluationRows) data.evaluationDependent.push_back(dependent[static_cast<size_t>(t)]);
    auto position = [&](int t) {
        return static_cast<int>(std::lower_bound(data.evaluationRows.begin(), data.evaluationRows.end(), t) -
                                data.evaluationRows.begin());
    };
    data.positions.clear();
    for (int t : data.rows) {
        data.positions.push_back(position(t));
        for (int lag : formulaArLags_) data.positions.push_back(position(t - lag));
    }
    if (data.rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    return true;
}

std::vector<double*> EqHandler::FormulaArCells() const { return SlotCells(formulaArSlots_); }

void EqHandler::EstimateFormulaAr() {
    if (!PrepareFormulaArData()) return;
    EstimateNonlinear(*nonlinear_);
    if (ErrorPending() || !equation_.estimates) return;
    StoreFormulaArRoots(coefficientCount_);
}

void EqHandler::StoreFormulaArRoots(int first) {
    if (ErrorPending() || !equation_.estimates) return;
    ARMAstruct arma(1);
    int lags[100] = {};
    const int p = static_cast<int>(formulaArLags_.size());
    std::copy(formulaArLags_.begin(), formulaArLags_.end(), lags);
    if (!arma.SetTerms(p, 0, 0, 0, lags, coefficientCount_)) {
        ClearError();
        return;
    }
    for (int i = 0; i < p; ++i)
        arma.coefficients[static_cast<size_t>(i)] =
            equation_.estimates->coefficients[static_cast<size_t>(first + i)];
    ArmaRootsTable roots;
    if (ComputeArmaRoots(arma, false, roots))
        for (int row = 0; row < 4; ++row) equation_.estimates->rootRows[row] = roots.rows[row];
}

bool EqHandler::FormulaArResiduals(std::vector<double>& residuals, std::vector<double>* structural) {
    if (ErrorPending()) return false;
    // The estimates go into the coefficient cells for the time of the
    // evaluation, and the cells get their values back in every case.
    std::vector<CoefficientSlot> slots = formulaCoefficients_;
    slots.insert(slots.end(), formulaArSlots_.begin(), formulaArSlots_.end());
    const std::vector<double*> cells = SlotCells(slots);
    const std::vector<double>& b = equation_.estimates->coefficients;
    if (b.size() < cells.size() || std::find(cells.begin(), cells.end(), nullptr) != cells.end()) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    std::vector<double> saved;
    for (size_t j = 0; j < cells.size(); ++j) {
        saved.push_back(*cells[j]);
        *cells[j] = b[j];
    }
    bool ok = PrepareFormulaArData();
    residuals.assign(static_cast<size_t>(page_->ObservationCount()), NA);
    if (structural) structural->assign(residuals.size(), NA);
    if (ok) {
        const NonlinearFitData& data = *nonlinear_;
        std::vector<double> f(data.evaluationRows.size(), NA);
        EvaluateFormulaAtRows(*formula_, data.evaluationRows, f.data());
        const size_t p = data.arLags.size();
        for (size_t r = 0; r < data.rows.size(); ++r) {
            const int* at = data.positions.data() + r * (p + 1);
            double u = data.dependent[r] - f[static_cast<size_t>(at[0])];
            if (structural) (*structural)[static_cast<size_t>(data.rows[r])] = u;
            for (size_t s = 0; s < p; ++s) {
                const size_t lagged = static_cast<size_t>(at[1 + s]);
                u -= b[static_cast<size_t>(coefficientCount_) + s] * (data.evaluationDependent[lagged] - f[lagged]);
            }
            residuals[static_cast<size_t>(data.rows[r])] = u;
        }
        ok = !ErrorPending();
    }
    for (size_t j = 0; j < cells.size(); ++j) *cells[j] = saved[j];
    return ok;
}
