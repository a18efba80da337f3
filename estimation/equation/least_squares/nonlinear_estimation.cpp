// Nonlinear least squares and nonlinear two-stage least squares of a
// formula specification: the iterative optimiser minimises the sum of
// squared residuals by Marquardt steps on the derivatives of the formula
// (analytic where the symbolic library forms them, numeric otherwise),
// projected on the instruments for two-stage estimation.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "matrix/dense/storage.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// Work columns of a run come from the matrix allocator, whose large blocks
// are huge pages: the first touch of a column of 10^6 rows then costs a few
// page faults instead of two thousand.
template <class T>
struct WorkAllocator {
    using value_type = T;
    WorkAllocator() = default;
    template <class U>
    WorkAllocator(const WorkAllocator<U>&) {}
    T* allocate(size_t n) {
        void* block = CrtMatrixAllocator->Allocate(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t) { CrtMatrixAllocator->Free(p); }
    template <class U>
    bool operator==(const WorkAllocator<U>&) const { return true; }
};
using WorkColumn = std::vector<double, WorkAllocator<double>>;

// The model of one run: residuals e_t = y_t - f(t, b) over the rows and
// the derivative columns df/db_j, from the specification's derivative
// formulas where they exist and by central differences otherwise.
class NonlinearModel : public OptimizerClient {
public:
    NonlinearModel(RPNequation& formula, const NonlinearFitData& data, std::vector<double*> parameters,
                   int method, SpecificationDerivatives& derivatives, bool fast)
        : formula_(formula), data_(data), parameters_(std::move(parameters)), method_(method),
          derivatives_(derivatives), fast_(fast) {
        const size_t n = data_.rows.size();
        residuals_.assign(n, 0.0);
        fitted_.assign(n, 0.0);
        columns_.resize(parameters_.size());
        for (WorkColumn& column : columns_) column.resize(n);
        fixed_.assign(parameters_.size(), 0);
        lags_ = data_.arLags.size();
        formulaCount_ = parameters_.size() - lags_;
        if (lags_ > 0) {
            raw_.assign(data_.evaluationRows.size(), 0.0);
            rawColumn_.assign(data_.evaluationRows.size(), 0.0);
        }
        PrepareProjection();
    }

    std::vector<double*> Parameters() override { return parameters_; }
    int MethodCode() const override { return method_; }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }

    // The sum of squared residuals at the current parameters; NA when the
    // formula is missing on a row (no error: the optimiser decides).
    double Residuals(WorkColumn& e) {
        if (!Fitted(fitted_)) return NA;
        double ssr = 0.0;
        const size_t n = e.size();
        const double* w = data_.weights.empty() ? nullptr : data_.weights.data();
        for (size_t r = 0; r < n; ++r) {
            e[r] = data_.dependent[r] - fitted_[r];
            if (w) e[r] *= w[r];
            ssr += e[r] * e[r];
        }
        evaluatedAt_.resize(parameters_.size());
        for (size_t j = 0; j < parameters_.size(); ++j) evaluatedAt_[j] = *parameters_[j];
        return ssr;
    }

    double Objective(double* value) {
        const double ssr = Residuals(residuals_);
        *value = IsMissing(ssr) ? NA : -ssr;
        return ssr;
    }

    // The derivative columns at the current parameters. A formula column
    // that does not depend on the coefficients is computed once. A numeric
    // column takes central differences with h = max(|b| 1e-5, 1e-9), late
    // in the run (third iteration on, measure below 0.2) with
    // h = max(h / 10, |s| / 2) for the optimiser's last step s; the
    // accurate form adds a pass at h / 2 and extrapolates,
    // (4 D(h/2) - D(h)) / 3.
    bool Derivatives() {
        if (!AtEvaluatedPoint() && IsMissing(Residuals(residuals_))) return false;
        for (size_t j = 0; j < parameters_.size(); ++j) {
            WorkColumn& column = columns_[j];
            if (lags_ > 0) {
                if (!ArDerivativeColumn(j, column)) return false;
                Weigh(column);
                continue;
            }
            const DerivativeCellKind kind = derivatives_.Kind(static_cast<int>(j));
            if (kind != DerivativeCellKind::kNumeric) {
                if (fixed_[j]) continue;
                if (!derivatives_.EvaluateColumn(static_cast<int>(j), data_.rows, column.data())) return false;
                for (double x : column)
                    if (IsMissing(x)) return false;
                fixed_[j] = kind == DerivativeCellKind::kConstant || kind == DerivativeCellKind::kObservations;
                Weigh(column);
                continue;
            }
            double h = std::fmax(std::fabs(*parameters_[j]) * 1e-5, 1e-9);
            if (optimizer && optimizer->Iteration() > 2 && optimizer->ConvergenceMeasure() < 0.2)
                h = std::fmax(0.1 * h, 0.5 * std::fabs(optimizer->Step()[j]));
            if (!NumericDerivativeColumn(formula_, *parameters_[j], data_.rows, h, !fast_, column.data()))
                return false;
            Weigh(column);
        }
        return true;
    }

    // A weighted fit works on the weighted residuals and derivatives.
    void Weigh(WorkColumn& column) const {
        if (data_.weights.empty()) return;
        for (size_t r = 0; r < column.size(); ++r) column[r] *= data_.weights[r];
    }

    // The bordered cross products of the (projected) derivative columns
    // with the (projected) residuals.
    void Fill(BorderedMatrix& m) {
        if (!Derivatives()) {
            // Derivatives that cannot be evaluated here are the optimiser's
            // to handle; any other error (out of memory, a break) ends the
            // run with it pending.
            if (ErrorPending() && !IsEvaluationFailure(ErrorCode())) return;
            ClearError();
            failed = true;
            return;
        }
        failed = false;
        // The residuals and the columns in place, or their projections in
        // buffers kept for the run.
        const size_t k = columns_.size(), n = residuals_.size();
        estimation_.assign(k + 1, nullptr);
        if (projected_) {
            projections_.resize(k + 1);
            for (size_t i = 0; i <= k; ++i) {
                projections_[i] = i == 0 ? residuals_ : columns_[i - 1];
                Project(projections_[i]);
                estimation_[i] = projections_[i].data();
            }
        } else {
            estimation_[0] = residuals_.data();
            for (size_t j = 0; j < k; ++j) estimation_[j + 1] = columns_[j].data();
        }
        // All the cross products in one pass over the rows, a block of rows
        // at a time, so that each column is read once per iteration.
        constexpr size_t kBlock = 512;
        std::vector<double> sums((k + 1) * (k + 2) / 2, 0.0);
        for (size_t from = 0; from < n; from += kBlock) {
            const size_t to = std::min(n, from + kBlock);
            size_t cell = 0;
            for (size_t i = 0; i <= k; ++i)
                for (size_t j = 0; j <= i; ++j, ++cell) {
                    const double* a = estimation_[i];
                    const double* b = estimation_[j];
                    double sum = 0.0;
                    for (size_t r = from; r < to; ++r) sum += a[r] * b[r];
                    sums[cell] += sum;
                }
        }
        size_t cell = 0;
        for (size_t i = 0; i <= k; ++i)
            for (size_t j = 0; j <= i; ++j) m(static_cast<int>(i), static_cast<int>(j)) = sums[cell++];
    }

    // The final (projected) derivative columns and the residuals, at the
    // current parameters.
    bool FinalDesign() {
        BorderedMatrix m;
        m.Resize(static_cast<int>(parameters_.size()) + 1);
        Fill(m);
        if (failed) return false;
        cross_ = m;
        return true;
    }

    // The columns of the last derivative call: residuals, then derivatives
    // (projected for two-stage estimation); valid until the next call.
    const std::vector<const double*>& Estimation() const { return estimation_; }
    const BorderedMatrix& Cross() const { return cross_; }
    const WorkColumn& Residual() const { return residuals_; }

    std::vector<std::string> messages;
    bool failed = false;
    IterativeOptimizer* optimizer = nullptr;

private:
    // Z (Z'Z)^-1 Z' v by the Cholesky factor of Z'Z.
    void PrepareProjection() {
        const int m = data_.instruments.columns;
        if (method_ != kMethodTSLS || m == 0) return;
        zz_.Resize(m + 1);
        const int n = data_.instruments.rows;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double sum = 0.0;
                for (int r = 0; r < n; ++r) sum += data_.instruments(r, i) * data_.instruments(r, j);
                zz_(i + 1, j + 1) = sum;
            }
        if (!FactorCholesky(zz_, 1, m, 1e-13)) {
            SetError(kErrorNearSingular);
            return;
        }
        projected_ = true;
    }
    void Project(WorkColumn& v) const {
        const int m = data_.instruments.columns, n = data_.instruments.rows;
        std::vector<double> c(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i) {
            double sum = 0.0;
            for (int r = 0; r < n; ++r) sum += data_.instruments(r, i) * v[static_cast<size_t>(r)];
            c[static_cast<size_t>(i)] = sum;
        }
        for (int i = 0; i < m; ++i) {
            double x = c[static_cast<size_t>(i)];
            for (int k = 0; k < i; ++k) x -= zz_(i + 1, k + 1) * c[static_cast<size_t>(k)];
            c[static_cast<size_t>(i)] = x / zz_(i + 1, i + 1);
        }
        for (int i = m - 1; i >= 0; --i) {
            double x = c[static_cast<size_t>(i)];
            for (int k = i + 1; k < m; ++k) x -= zz_(k + 1, i + 1) * c[static_cast<size_t>(k)];
            c[static_cast<size_t>(i)] = x / zz_(i + 1, i + 1);
        }
        for (int r = 0; r < n; ++r) {
            double sum = 0.0;
            for (int i = 0; i < m; ++i) sum += data_.instruments(r, i) * c[static_cast<size_t>(i)];
            v[static_cast<size_t>(r)] = sum;
        }
    }

    // With AR terms the column of a formula coefficient is its derivative
    // filtered as the residuals are, d_t - sum_s phi_s d_(t - lag_s), and
    // the column of phi_s the lagged residual r_(t - lag_s) of the latest
    // evaluation.
    bool ArDerivativeColumn(size_t j, WorkColumn& column) {
        const size_t n = column.size(), stride = lags_ + 1;
        const int* at = data_.positions.data();
        if (j >= formulaCount_) {
            const size_t s = j - formulaCount_;
            for (size_t r = 0; r < n; ++r) {
                const size_t p = static_cast<size_t>(at[r * stride + 1 + s]);
                column[r] = data_.evaluationDependent[p] - raw_[p];
            }
            return true;
        }
        const DerivativeCellKind kind = derivatives_.Kind(static_cast<int>(j));
        if (kind != DerivativeCellKind::kNumeric) {
            if (!derivatives_.EvaluateColumn(static_cast<int>(j), data_.evaluationRows, rawColumn_.data())) return false;
        } else {
            double h = std::fmax(std::fabs(*parameters_[j]) * 1e-5, 1e-9);
            if (optimizer && optimizer->Iteration() > 2 && optimizer->ConvergenceMeasure() < 0.2)
                h = std::fmax(0.1 * h, 0.5 * std::fabs(optimizer->Step()[j]));
            if (!NumericDerivativeColumn(formula_, *parameters_[j], data_.evaluationRows, h, !fast_, rawColumn_.data()))
                return false;
        }
        for (size_t r = 0; r < n; ++r) {
            const int* row = at + r * stride;
            double d = rawColumn_[static_cast<size_t>(row[0])];
            for (size_t s = 0; s < lags_; ++s)
                d -= *parameters_[formulaCount_ + s] * rawColumn_[static_cast<size_t>(row[1 + s])];
            if (IsMissing(d)) return false;
            column[r] = d;
        }
        return true;
    }

    // The specification at the rows into out; false when it is missing on
    // one (or an error is pending). With AR terms out is y - u, the fitted
    // value of the filtered residuals: f_t + sum_s phi_s r_(t - lag_s).
    bool Fitted(WorkColumn& out) {
        if (lags_ > 0) {
            if (!EvaluateFormulaAtRows(formula_, data_.evaluationRows, raw_.data())) return false;
            for (double f : raw_)
                if (IsMissing(f)) return false;
            const size_t stride = lags_ + 1;
            for (size_t r = 0; r < out.size(); ++r) {
                const int* row = data_.positions.data() + r * stride;
                double f = raw_[static_cast<size_t>(row[0])];
                for (size_t s = 0; s < lags_; ++s) {
                    const size_t p = static_cast<size_t>(row[1 + s]);
                    f += *parameters_[formulaCount_ + s] * (data_.evaluationDependent[p] - raw_[p]);
                }
                out[r] = f;
            }
            return true;
        }
        if (!EvaluateFormulaAtRows(formula_, data_.rows, out.data())) return false;
        for (double f : out)
            if (IsMissing(f)) return false;
        return true;
    }
    bool AtEvaluatedPoint() const {
        if (evaluatedAt_.size() != parameters_.size()) return false;
        for (size_t j = 0; j < parameters_.size(); ++j)
            if (!(evaluatedAt_[j] == *parameters_[j])) return false;
        return true;
    }

    RPNequation& formula_;
    const NonlinearFitData& data_;
    std::vector<double*> parameters_;
    int method_;
    SpecificationDerivatives& derivatives_;
    bool fast_;
    WorkColumn residuals_, fitted_;
    // With AR terms: their number, the formula's coefficients before them,
    // and the formula and a derivative at the evaluation rows.
    size_t lags_ = 0, formulaCount_ = 0;
    std::vector<double> raw_, rawColumn_;
    std::vector<double> evaluatedAt_;
    std::vector<char> fixed_;
    std::vector<WorkColumn> columns_, projections_;
    std::vector<const double*> estimation_;
    BorderedMatrix zz_, cross_;
    bool projected_ = false;
};

// The inverse of the curvature block of a bordered matrix, n x n row-major;
// empty when it is singular at the relative tolerance 1e-11.
std::vector<double> InverseCurvature(const BorderedMatrix& cross, int n) {
    BorderedMatrix factor = cross;
    if (!FactorCholesky(factor, 1, n, 1e-11)) return {};
    std::vector<double> inverse(static_cast<size_t>(n * n)), x(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            double v = i == j ? 1.0 : 0.0;
            for (int k = 0; k < i; ++k) v -= factor(i + 1, k + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / factor(i + 1, i + 1);
        }
        for (int i = n - 1; i >= 0; --i) {
            double v = x[static_cast<size_t>(i)];
            for (int k = i + 1; k < n; ++k) v -= factor(k + 1, i + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / factor(i + 1, i + 1);
        }
        for (int i = 0; i < n; ++i) inverse[static_cast<size_t>(i * n + j)] = x[static_cast<size_t>(i)];
    }
    return inverse;
}

}  // namespace

void EqHandler::EstimateNonlinear(const NonlinearFitData& data) {
    if (ErrorPending()) return;
    // AR coefficients follow the formula's.
    const int k = coefficientCount_ + static_cast<int>(data.arLags.size());
    const int n = static_cast<int>(data.rows.size());
    std::vector<CoefficientSlot> slots = formulaCoefficients_;
    if (!data.arLags.empty()) slots.insert(slots.end(), formulaArSlots_.begin(), formulaArSlots_.end());
    std::vector<double*> parameters;
    for (const CoefficientSlot& slot : slots) {
        auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
        if (!vector) {
            SetError(kErrorInternal);
            return;
        }
        parameters.push_back(vector->Data() + slot.element);
        // A missing start leaves no rows; say what is missing instead.
        if (IsMissing(*parameters.back())) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return;
        }
    }
    if (n < k) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    if (equation_.coarseMethod == kMethodTSLS && data.instruments.columns < k) {
        SetError(kErrorOrderCondition);
        return;
    }
    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);
    // The HAC covariance of a nonlinear fit is not built; refuse rather
    // than print ordinary standard errors under its name.
    if (options.robust && options.neweyWest) {
        SetErrorWithChars(kErrorNotSupported, "Newey-West covariance", "with a nonlinear specification");
        return;
    }
    const int method = equation_.coarseMethod;
    SpecificationDerivatives* derivatives = BuildAnalyticDerivatives(!options.numericOnly);
    if (!derivatives) return;
    NonlinearModel model(*formula_, data, parameters, method, *derivatives, options.fast);
    if (ErrorPending()) return;
    IterativeOptimizer optimizer(
        model, [](OptimizerClient& c, double* value) { return static_cast<NonlinearModel&>(c).Objective(value); },
        [](OptimizerClient& c, BorderedMatrix& m) {
            auto& self = static_cast<NonlinearModel&>(c);
            self.Fill(m);
            if (self.failed) self.optimizer->SetDerivativeFailure();
        },
        options.Iterations());
    model.optimizer = &optimizer;
    optimizer.MinimizeSSR(1.0, 0.001, 0.001, method == kMethodTSLS);
    if (ErrorPending()) return;

    // The statistics and covariance at the final parameters.
    LinearFit fit;
    fit.coefficients.Allocate(k);
    for (int j = 0; j < k; ++j) fit.coefficients[j] = *parameters[static_cast<size_t>(j)];
    fit.covariance.Allocate(k);
    if (!model.FinalDesign()) {
        SetErrorWithChars(kErrorMissingData, "", "");
        return;
    }
    // The optimiser's residuals are weighted; the fit keeps the ordinary
    // ones, as a weighted list does.
    const WorkColumn& e = model.Residual();
    const bool weighted = !data.weights.empty();
    fit.residuals.Allocate(n);
    double ssr = 0.0;
    for (int r = 0; r < n; ++r) {
        fit.residuals[r] = weighted ? e[static_cast<size_t>(r)] / data.weights[static_cast<size_t>(r)] : e[static_cast<size_t>(r)];
        ssr += e[static_cast<size_t>(r)] * e[static_cast<size_t>(r)];
    }
    const std::vector<double> inverse = InverseCurvature(model.Cross(), k);
    const std::vector<const double*>& design = model.Estimation();
    const double s2 = n > k ? ssr / (n - k) : NA;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j) {
            double v = NA;
            if (!inverse.empty()) {
                if (options.robust && options.white) {
                    // (n / (n - k)) C^-1 (sum e_t^2 g_t g_t') C^-1 with the
                    // estimation matrix g of the final derivatives.
                    double sum = 0.0;
                    for (int a = 0; a < k; ++a)
                        for (int b = 0; b < k; ++b) {
                            double meat = 0.0;
                            for (int r = 0; r < n; ++r) {
                                const double er = e[static_cast<size_t>(r)];
                                meat += er * er * design[static_cast<size_t>(a + 1)][static_cast<size_t>(r)] *
                                        design[static_cast<size_t>(b + 1)][static_cast<size_t>(r)];
                            }
                            sum += inverse[static_cast<size_t>(i * k + a)] * meat * inverse[static_cast<size_t>(b * k + j)];
                        }
                    v = sum * n / (n - k);
                } else {
                    v = s2 * inverse[static_cast<size_t>(i * k + j)];
                }
            }
            fit.covariance(i, j) = v;
        }
    double secondStage = NA;
    if (method == kMethodTSLS) {
        // The part of the residuals that the instruments do not explain.
        secondStage = 0.0;
        for (int r = 0; r < n; ++r) {
            const double d = e[static_cast<size_t>(r)] - design[0][static_cast<size_t>(r)];
            secondStage += d * d;
        }
    }
    RegressionStatsInput input;
    input.dependent = data.dependent.data();
    input.residuals = fit.residuals.data;
    input.observations = &data.rows;
    input.rows = n;
    input.coefficientCount = k;
    input.interceptIndex = -1;
    input.method = method;
    input.secondStageSSR = secondStage;
    input.weights = weighted ? data.weights.data() : nullptr;
    ComputeRegressionStats(fit.statistics, input);
    fit.hasUnweighted = weighted;
    fit.unweightedStatistics.Clear();
    if (weighted) {
        input.weights = nullptr;
        input.unweightedSet = true;
        ComputeRegressionStats(fit.unweightedStatistics, input);
    }
    fit.notes = model.messages;
    if (options.robust && options.white)
        fit.notes.push_back("White Heteroskedasticity-Consistent Standard Errors & Covariance");
    const int formulaCount = coefficientCount_;
    coefficientCount_ = k;
    FinishResults(fit, data.rows);
    coefficientCount_ = formulaCount;
}

std::vector<std::string> EqHandler::CoefficientNames() const {
    std::vector<std::string> names;
    for (const CoefficientSlot& slot : formulaCoefficients_)
        names.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
    return names;
}

SpecificationDerivatives* EqHandler::BuildAnalyticDerivatives(bool analytic) {
    if (ErrorPending()) return nullptr;
    const bool second = SecondDerivativesRequested();
    if (derivatives_ && analyticDerivatives_ == analytic && (!second || derivatives_->HasSecond()))
        return derivatives_.get();
    const std::string& text = formulaText_.empty() ? equation_.specification : formulaText_;
    const size_t at = SpecificationAssignmentSign(text);
    if (at == std::string::npos) {
        SetError(kErrorInternal);
        return nullptr;
    }
    // Draws change from one evaluation to the next: no derivative exists.
    if ((formula_ && formula_->drawCount > 0) || (dependentFormula_ && dependentFormula_->drawCount > 0)) {
        SetErrorWithChars(kErrorRandomNotAllowed, "", "in equation specification");
        return nullptr;
    }
    auto made = std::make_unique<SpecificationDerivatives>();
    std::string right = text.substr(at + 1);
    // A bracket of ARMA terms is no part of the formula.
    const size_t open = right.rfind('[');
    if (open != std::string::npos) {
        right.resize(open);
        while (!right.empty() && (right.back() == ' ' || right.back() == '+')) right.pop_back();
    }
    made->Build(text.substr(0, at), right, CoefficientNames(), analytic, second);
    if (ErrorPending()) return nullptr;
    derivatives_ = std::move(made);
    analyticDerivatives_ = analytic;
    return derivatives_.get();
}
