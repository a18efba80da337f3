// Nonlinear least squares and nonlinear two-stage least squares of a
// formula specification: the iterative optimiser minimises the sum of
// squared residuals by Marquardt steps on numeric derivatives of the
// formula, projected on the instruments for two-stage estimation.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/equation_handler.h"
#include "estimation/equation/iterative_optimizer.h"
#include "estimation/equation/method_codes.h"
#include "estimation/equation/option_records.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// The model of one run: residuals e_t = y_t - f(t, b) over the rows and
// the derivative columns df/db_j by differences.
class NonlinearModel : public OptimizerClient {
public:
    // The formula and data are held by reference and must outlive the model. The parameters are
    // pointers into the coefficient vectors, so a value written through them is what the next
    // evaluation of the formula sees. A constructor cannot return failure, so the caller must
    // check for a pending error afterwards.
    NonlinearModel(RPNequation& formula, const NonlinearFitData& data, std::vector<double*> parameters,
                   int method, bool accurate)
        : formula_(formula), data_(data), parameters_(std::move(parameters)), method_(method), accurate_(accurate) {
        const size_t n = data_.rows.size();
        residuals_.assign(n, 0.0);
        columns_.assign(parameters_.size(), std::vector<double>(n, 0.0));
        PrepareProjection();
    }

    std::vector<double*> Parameters() override { return parameters_; }
    int MethodCode() const override { return method_; }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }

    // The sum of squared residuals at the current parameters; NA when the
    // formula is missing on a row (no error: the optimiser decides).
    double Residuals(std::vector<double>& e) {
        // An early return leaves e partly overwritten, so its contents count only when the result
        // is not NA.
        double ssr = 0.0;
        for (size_t r = 0; r < data_.rows.size(); ++r) {
            const double f = formula_.Evaluate(data_.rows[r]);
            if (ErrorPending()) return NA;
            if (IsMissing(f)) return NA;
            e[r] = data_.dependent[r] - f;
            ssr += e[r] * e[r];
        }
        return ssr;
    }

    // Yields the fit in two forms: the negated sum through the pointer, where larger is better,
    // and the plain sum as the return value. It also refreshes residuals_ at the current
    // parameters.
    double Objective(double* value) {
        const double ssr = Residuals(residuals_);
        *value = IsMissing(ssr) ? NA : -ssr;
        return ssr;
    }

    // Central differences with h = eps^(1/3) (|b| + eps^(1/3)) for the
    // accurate form, forward differences with eps^(1/2) for the fast one.
    bool Derivatives() {
        const double root = accurate_ ? std::cbrt(DBL_EPSILON) : std::sqrt(DBL_EPSILON);
        const size_t n = data_.rows.size();
        // This evaluation is the base point of the forward differences and leaves residuals_
        // matching the unshifted parameters, which Fill then uses.
        if (IsMissing(Residuals(residuals_))) return false;
        std::vector<double> up(n), down(n);
        for (size_t j = 0; j < parameters_.size(); ++j) {
            double& b = *parameters_[j];
            const double saved = b;
            // The step grows with the parameter, and the added root keeps it above zero when the
            // parameter is 0. In the accurate form root is about 6.06e-6, so b = 2 gives h of
            // about 1.2e-5.
            const double h = root * (std::fabs(saved) + root);
            b = saved + h;
            // The step is measured back from the stored value, because saved + h is rounded and
            // the divisor must be the distance really moved.
            const double hUp = b - saved;
            const bool upOk = !IsMissing(Residuals(up));
            double hDown = 0.0;
            bool downOk = true;
            if (accurate_) {
                b = saved - h;
                hDown = saved - b;
                downOk = !IsMissing(Residuals(down));
            } else {
                // With the base residuals as the lower point and hDown at 0, the quotient below
                // becomes a forward difference without a separate formula.
                down = residuals_;
            }
            // Restored before the failure test, so that a failed evaluation never leaves a shifted
            // coefficient behind.
            b = saved;
            if (!upOk || !downOk) return false;
            // e = y - f, so df/db = -(de/db).
            for (size_t r = 0; r < n; ++r) columns_[j][r] = -(up[r] - down[r]) / (hUp + hDown);
        }
        return true;
    }

    // The bordered cross products of the (projected) derivative columns
    // with the (projected) residuals.
    void Fill(BorderedMatrix& m) {
        if (!Derivatives()) {
            // A formula that cannot be evaluated at a trial point must not end the whole run. The
            // error is cleared and the failed flag reports it instead; m and estimation_ keep
            // their previous contents.
            ClearError();
            failed = true;
            return;
        }
        failed = false;
        std::vector<std::vector<double>> design(columns_.size() + 1);
        // Index 0 is the residual and index j + 1 the derivative for parameter j. The same shift
        // holds for the rows of m and for readers of Estimation.
        design[0] = residuals_;
        for (size_t j = 0; j < columns_.size(); ++j) design[j + 1] = columns_[j];
        // The residual copy is projected along with the derivatives, while residuals_ itself stays
        // unprojected; the second-stage sum later needs both.
        if (projected_)
            for (std::vector<double>& column : design) Project(column);
        for (size_t i = 0; i < design.size(); ++i)
            for (size_t j = 0; j <= i; ++j) {
                double sum = 0.0;
                for (size_t r = 0; r < design[i].size(); ++r) sum += design[i][r] * design[j][r];
                // Only the lower triangle is filled. With two parameters, m(0,0) is the residual
                // sum of squares, m(1,0) and m(2,0) are the cross products with the residuals, and
                // rows 1 to 2 hold the curvature block.
                m(static_cast<int>(i), static_cast<int>(j)) = sum;
            }
        estimation_ = std::move(design);
    }

    // The final (projected) derivative columns and the residuals, at the
    // current parameters.
    bool FinalDesign() {
        // Everything is computed afresh, because the last evaluation during the search need not
        // have been at the parameters finally kept.
        BorderedMatrix m;
        m.Resize(static_cast<int>(parameters_.size()) + 1);
        Fill(m);
        if (failed) return false;
        cross_ = m;
        return true;
    }

    const std::vector<std::vector<double>>& Estimation() const { return estimation_; }
    const BorderedMatrix& Cross() const { return cross_; }
    const std::vector<double>& Residual() const { return residuals_; }

    std::vector<std::string> messages;
    bool failed = false;
    IterativeOptimizer* optimizer = nullptr;

private:
    // Z (Z'Z)^-1 Z' v by the Cholesky factor of Z'Z.
    void PrepareProjection() {
        const int m = data_.instruments.columns;
        // Least squares skips the projection, and projected_ then stays false.
        if (method_ != kMethodTSLS || m == 0) return;
        zz_.Resize(m + 1);
        const int n = data_.instruments.rows;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) {
                double sum = 0.0;
                for (int r = 0; r < n; ++r) sum += data_.instruments(r, i) * data_.instruments(r, j);
                // Instruments are shifted by one so that the block starts at row 1, the same
                // layout as the bordered matrices; row 0 is not used.
                zz_(i + 1, j + 1) = sum;
            }
        if (!FactorCholesky(zz_, 1, m, 1e-13)) {
            SetError(kErrorNearSingular);
            return;
        }
        projected_ = true;
    }
    // Replaces v by its fitted values on the instruments. With a constant as the only instrument,
    // v = (1, 2, 6) becomes (3, 3, 3). The factor must exist, so callers test projected_ first.
    void Project(std::vector<double>& v) const {
        const int m = data_.instruments.columns, n = data_.instruments.rows;
        std::vector<double> c(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i) {
            double sum = 0.0;
            for (int r = 0; r < n; ++r) sum += data_.instruments(r, i) * v[static_cast<size_t>(r)];
            c[static_cast<size_t>(i)] = sum;
        }
        // Forward substitution with the lower factor, in place: entries below i already hold the
        // solution, and those from i on still hold Z'v.
        for (int i = 0; i < m; ++i) {
            double x = c[static_cast<size_t>(i)];
            for (int k = 0; k < i; ++k) x -= zz_(i + 1, k + 1) * c[static_cast<size_t>(k)];
            c[static_cast<size_t>(i)] = x / zz_(i + 1, i + 1);
        }
        for (int i = m - 1; i >= 0; --i) {
            double x = c[static_cast<size_t>(i)];
            // The transposed factor is read by swapping the indices, since just the lower triangle
            // is available.
            for (int k = i + 1; k < m; ++k) x -= zz_(k + 1, i + 1) * c[static_cast<size_t>(k)];
            c[static_cast<size_t>(i)] = x / zz_(i + 1, i + 1);
        }
        for (int r = 0; r < n; ++r) {
            double sum = 0.0;
            for (int i = 0; i < m; ++i) sum += data_.instruments(r, i) * c[static_cast<size_t>(i)];
            v[static_cast<size_t>(r)] = sum;
        }
    }

    RPNequation& formula_;
    const NonlinearFitData& data_;
    std::vector<double*> parameters_;
    int method_;
    bool accurate_;
    std::vector<double> residuals_;
    std::vector<std::vector<double>> columns_, estimation_;
    BorderedMatrix zz_, cross_;
    bool projected_ = false;
};

// The inverse of the curvature block of a bordered matrix, n x n row-major;
// empty when it is singular at the relative tolerance 1e-11.
std::vector<double> InverseCurvature(const BorderedMatrix& cross, int n) {
    // The factorisation overwrites its argument, so it works on a copy and the caller's cross
    // products survive.
    BorderedMatrix factor = cross;
    if (!FactorCholesky(factor, 1, n, 1e-11)) return {};
    std::vector<double> inverse(static_cast<size_t>(n * n)), x(static_cast<size_t>(n));
    // Each pass solves for one column of the inverse, with a unit vector on the right-hand side.
    // Row i of the solution goes to i * n + j, so with n = 2 the element (1,0) is at index 2.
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
    const int k = coefficientCount_;
    const int n = static_cast<int>(data.rows.size());
    std::vector<double*> parameters;
    for (const CoefficientSlot& slot : formulaCoefficients_) {
        // Each slot must refer to a matrix object, because the search needs the address of the
        // element. The estimates are therefore written straight into the user's coefficient
        // vectors.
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
    // Equality is allowed here; the error variance then has no degrees of freedom and is set to NA
    // further down.
    if (n < k) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    // Two-stage estimation needs at least as many instruments as coefficients, otherwise the
    // projected derivatives cannot have full rank.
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
    NonlinearModel model(*formula_, data, parameters, method, options.accurate);
    // Catches singular instruments found while the model was being constructed.
    if (ErrorPending()) return;
    IterativeOptimizer optimizer(
        model, [](OptimizerClient& c, double* value) { return static_cast<NonlinearModel&>(c).Objective(value); },
        [](OptimizerClient& c, BorderedMatrix& m) {
            auto& self = static_cast<NonlinearModel&>(c);
            self.Fill(m);
            // Passes the failure on to the optimiser, which cannot see it in the matrix.
            if (self.failed) self.optimizer->SetDerivativeFailure();
        },
        options.Iterations());
    // Must be set before the search starts, as the callback above uses this pointer when
    // derivatives fail.
    model.optimizer = &optimizer;
    optimizer.MinimizeSSR(1.0, 0.001, 0.001, method == kMethodTSLS);
    if (ErrorPending()) return;

    // The statistics and covariance at the final parameters.
    LinearFit fit;
    fit.coefficients.Allocate(k);
    for (int j = 0; j < k; ++j) fit.coefficients[j] = *parameters[static_cast<size_t>(j)];
    fit.covariance.Allocate(k);
    // Has to run before Residual, Cross and Estimation are read below, so that all three belong to
    // the final parameters. A failure has had its own error cleared, so a new one is set here.
    if (!model.FinalDesign()) {
        SetErrorWithChars(kErrorMissingData, "", "");
        return;
    }
    const std::vector<double>& e = model.Residual();
    fit.residuals.Allocate(n);
    double ssr = 0.0;
    for (int r = 0; r < n; ++r) {
        fit.residuals[r] = e[static_cast<size_t>(r)];
        // Uses the unprojected residuals, for two-stage estimation as well, so the error variance
        // refers to the structural equation.
        ssr += e[static_cast<size_t>(r)] * e[static_cast<size_t>(r)];
    }
    // An empty result means that the curvature is singular; the covariances then become NA while
    // the coefficients and residuals are still reported.
    const std::vector<double> inverse = InverseCurvature(model.Cross(), k);
    const std::vector<std::vector<double>>& design = model.Estimation();
    // With a sum of squares of 12, n = 10 and k = 4, the variance is 2.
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
                                // The + 1 steps over the residual in column 0 of the design. For
                                // two-stage estimation the derivatives are the projected ones, but
                                // er is the unprojected residual.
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
            // Column 0 is the projected residual, so d is what the projection leaves over. For e =
            // (1, 2, 6) and a constant as the only instrument, the projection is (3, 3, 3) and the
            // sum is 4 + 1 + 9 = 14.
            const double d = e[static_cast<size_t>(r)] - design[0][static_cast<size_t>(r)];
            secondStage += d * d;
        }
    }
    RegressionStatsInput input;
    input.dependent = data.dependent.data();
    // The input points into fit and data without copying, so both must stay unchanged until the
    // statistics are computed.
    input.residuals = fit.residuals.data;
    input.observations = &data.rows;
    input.rows = n;
    input.coefficientCount = k;
    input.interceptIndex = -1;
    input.method = method;
    input.secondStageSSR = secondStage;
    ComputeRegressionStats(fit.statistics, input);
    // Messages collected during the search come first and the covariance note follows. The
    // assignment replaces the list, so it has to precede the push_back.
    fit.notes = model.messages;
    if (options.robust && options.white)
        fit.notes.push_back("White Heteroskedasticity-Consistent Standard Errors & Covariance");
    FinishResults(fit, data.rows);
}
