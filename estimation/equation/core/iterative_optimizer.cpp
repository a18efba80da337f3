// The iterative maximiser: start checks, Marquardt and line-search
// iterations on the bordered cross-product matrix, the undamped step and
// the stop test, and the final report with the covariance.

#include "estimation/equation/core/iterative_optimizer.h"

#include "core/objects/program_objects_access.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// The value of a trial that could not be evaluated.
constexpr double kFailedValue = -1e200;

// A gain below this share of the objective is lost in the objective's own
// rounding (sums of many terms carry a few hundred ulps).
constexpr double kRoundingShare = 1000.0 * DBL_EPSILON;

std::string Significant(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace

void BorderedMatrix::Resize(int order) {
    assert(order >= 1 && "a bordered matrix holds at least its border");
    order_ = order;
    values_.assign(static_cast<size_t>(order) * static_cast<size_t>(order + 1) / 2, 0.0);
}

void BorderedMatrix::Fill(double value) {
    for (double& x : values_) x = value;
}

double OptimizerClient::ParameterScale(double newValue, double oldValue, int index) const {
    (void)index;
    return std::fmax(0.5, (std::fabs(newValue) + std::fabs(oldValue)) / 2.0);
}

int OptimizerClient::PumpMessages() { return ::PumpMessages(); }
void OptimizerClient::ShowStatus(const std::string& text) {
    // The iteration lines pass; the empty message at the end clears them.
    if (text.empty()) ShowStatusText("");
    else ShowPassingStatusText(text.c_str());
}

bool IsEvaluationFailure(int code) {
    switch (code) {
        case kErrorNearSingular:
        case kErrorMissingData:
        case kErrorMissingValue:
        case kErrorObjectiveNA:
        case kErrorMathOverflow:
        case kErrorIllegalFunctionCall:
        case kErrorLossOfPrecision:
        case kErrorLogNonPositive:
        case kErrorOverflowOrIllegalCall:
        case kErrorDivisionByZero:
        case kErrorSqrtOfNegative:
        case kErrorFunctionArgumentRange:
            return true;
        default:
            return false;
    }
}

// Column-oriented Cholesky on the packed lower triangle, L overwriting the
// lower part: L_jj = sqrt(a_jj - sum_k L_jk^2), L_ij = (a_ij - sum_k L_ik
// L_jk) / L_jj. The pivot before the square root is compared with the
// tolerance times the original a_jj, so a column that is nearly a
// combination of the earlier ones fails whatever its scale.
bool FactorCholesky(BorderedMatrix& a, int first, int n, double tolerance) {
    for (int j = 0; j < n; ++j) {
        const int J = first + j;
        const double diagonal = a(J, J);
        double pivot = diagonal;
        for (int k = 0; k < j; ++k) pivot -= a(J, first + k) * a(J, first + k);
        if (!(pivot > 0.0) || !(pivot > tolerance * diagonal) || IsMissing(pivot)) return false;
        const double root = std::sqrt(pivot);
        a(J, J) = root;
        for (int i = j + 1; i < n; ++i) {
            const int I = first + i;
            double x = a(I, J);
            for (int k = 0; k < j; ++k) x -= a(I, first + k) * a(J, first + k);
            a(I, J) = x / root;
        }
    }
    return true;
}

void SolveWithCholeskyFactor(const BorderedMatrix& a, int first, int n, double* x) {
    for (int i = 0; i < n; ++i) {
        double v = x[i];
        for (int k = 0; k < i; ++k) v -= a(first + i, first + k) * x[k];
        x[i] = v / a(first + i, first + i);
    }
    for (int i = n - 1; i >= 0; --i) {
        double v = x[i];
        for (int k = i + 1; k < n; ++k) v -= a(first + k, first + i) * x[k];
        x[i] = v / a(first + i, first + i);
    }
}

IterativeOptimizer::IterativeOptimizer(OptimizerClient& client, ObjectiveFunction objective,
                                       DerivativeFunction derivatives, IterationSettings settings)
    : client_(client), objective_(std::move(objective)), derivatives_(std::move(derivatives)), settings_(settings) {
    parameters_ = client_.Parameters();
    n_ = static_cast<int>(parameters_.size());
    bordered_.Resize(n_ + 1);
    copy_.Resize(n_ + 1);
    undampedFactor_.Resize(n_ + 1);
    base_.assign(static_cast<size_t>(n_), 0.0);
    lastAccepted_ = step_ = weights_ = undamped_ = base_;
}

bool IterativeOptimizer::Pump() { return client_.PumpMessages() != 0 || ErrorPending(); }

void IterativeOptimizer::SetParameters(const std::vector<double>& values) {
    for (int i = 0; i < n_; ++i) *parameters_[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
}

void IterativeOptimizer::Evaluate() {
    if (ErrorPending()) {
        current_ = kFailedValue;
        return;
    }
    double value = NA;
    shown_ = objective_(client_, &value);
    current_ = ErrorPending() || IsMissing(value) ? kFailedValue : std::fmax(value, kFailedValue);
}

bool IterativeOptimizer::Start() {
    for (double* p : parameters_)
        if (IsMissing(*p)) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return false;
        }
    double value = NA;
    shown_ = objective_(client_, &value);
    if (!ErrorPending() && IsMissing(value)) SetError(kErrorObjectiveNA);
    if (ErrorPending()) return false;
    current_ = best_ = std::fmax(value, kFailedValue);
    for (int i = 0; i < n_; ++i) lastAccepted_[static_cast<size_t>(i)] = *parameters_[static_cast<size_t>(i)];
    return true;
}

void IterativeOptimizer::ComputeHessian() {
    saved_ = 0.0;
    noProbe_ = false;
    derivativeFailure_ = false;
    for (int i = 0; i < n_; ++i) base_[static_cast<size_t>(i)] = *parameters_[static_cast<size_t>(i)];
    bordered_.Fill(0.0);
    derivatives_(client_, bordered_);
    ++derivativeCalls_;
    if (ErrorPending()) return;
    copy_.Values() = bordered_.Values();
    if (!derivativeFailure_)
        for (int i = 0; i < n_; ++i) {
            const double c = bordered_(i + 1, i + 1);
            const double h = c > 0.0 && !IsMissing(c) ? std::sqrt(c) : 0.0;
            weights_[static_cast<size_t>(i)] = std::fmax(weights_[static_cast<size_t>(i)], h);
        }
    scaleTerm_ = 0.0001 / std::fmax(1.0, 10.0 * iteration_ - 10.0);
    if (!FactorCholesky(bordered_, 1, n_, 1e-6)) {
        ++singularCount_;
        previousConverged_ = false;
        lambda_ = std::fmax(lambda_, 1e-10);
    } else {
        singularCount_ = 0;
    }
    RestoreBordered();
    baseObjective_ = best_;
    MeasureUndampedStep();
    reference_ = best_;
    if (alwaysAccept_) {
        best_ = kFailedValue;
    } else if (iteration_ == 1 && client_.MethodCode() == 2) {
        Evaluate();
        best_ = current_;
    }
}

// Every diagonal element H_ii becomes (1 + lambda) H_ii + lambda b cbar^2,
// cbar the mean of sqrt(H_ii) over the positive elements (the border's
// included) divided by the order.
void IterativeOptimizer::AdjustDiagonal() {
    const int m = n_ + 1;
    double sum = 0.0;
    for (int i = 0; i < m; ++i)
        if (bordered_(i, i) > 0.0) sum += std::sqrt(bordered_(i, i));
    const double cbar = sum / m;
    for (int i = 0; i < m; ++i) bordered_(i, i) = (1.0 + lambda_) * bordered_(i, i) + lambda_ * scaleTerm_ * cbar * cbar;
}

void IterativeOptimizer::SolveStep() {
    if (lambda_ != 0.0) AdjustDiagonal();
    if (!FactorCholesky(bordered_, 1, n_, 1e-13)) {
        SetError(kErrorNearSingular);
        return;
    }
    // L y = g, then L' s = y.
    for (int i = 0; i < n_; ++i) {
        double x = bordered_(i + 1, 0);
        for (int k = 0; k < i; ++k) x -= bordered_(i + 1, k + 1) * step_[static_cast<size_t>(k)];
        step_[static_cast<size_t>(i)] = x / bordered_(i + 1, i + 1);
    }
    for (int i = n_ - 1; i >= 0; --i) {
        double x = step_[static_cast<size_t>(i)];
        for (int k = i + 1; k < n_; ++k) x -= bordered_(k + 1, i + 1) * step_[static_cast<size_t>(k)];
        step_[static_cast<size_t>(i)] = x / bordered_(i + 1, i + 1);
    }
}

// c = max(max_i |s_i| / scale_i, sqrt(sum (s_i w_i)^2 / sum (x_i w_i)^2)),
// always from the full step, x_i = x0_i + t s_i the point of length t. The
// second term is 0 when the weighted parameters are all zero (the first
// then measures the step), so the measure is a number at a zero start.
double IterativeOptimizer::StepMeasure(const std::vector<double>& step, double length) const {
    double largest = 0.0, stepSum = 0.0, pointSum = 0.0;
    for (int i = 0; i < n_; ++i) {
        const size_t u = static_cast<size_t>(i);
        const double x = base_[u] + length * step[u];
        largest = std::fmax(largest, std::fabs(step[u]) / client_.ParameterScale(x, base_[u], i));
        stepSum += (step[u] * weights_[u]) * (step[u] * weights_[u]);
        pointSum += (x * weights_[u]) * (x * weights_[u]);
    }
    const double relative = pointSum > 0.0 ? std::sqrt(stepSum / pointSum) : 0.0;
    return std::fmax(largest, relative);
}

void IterativeOptimizer::TryStep(double length) {
    for (int i = 0; i < n_; ++i) {
        const size_t u = static_cast<size_t>(i);
        *parameters_[u] = base_[u] + length * step_[u];
    }
    measure_ = StepMeasure(step_, length);
}

// C s = g on the unadjusted curvature of the copy, by a Cholesky
// factorisation that passes over a column whose pivot is lost to rounding
// (relative tolerance 1e-13, the step solve's): a coefficient the data do
// not tell apart from the others then keeps its value and the rest solve
// their own block, so that a model with a singular curvature can still be
// seen to have converged.
void IterativeOptimizer::MeasureUndampedStep() {
    BorderedMatrix& factor = undampedFactor_;
    factor.Values() = copy_.Values();
    std::vector<char>& kept = kept_;
    kept.assign(static_cast<size_t>(n_), 1);
    for (int j = 0; j < n_; ++j) {
        const int J = j + 1;
        const double diagonal = factor(J, J);
        double pivot = diagonal;
        for (int k = 0; k < j; ++k) pivot -= factor(J, k + 1) * factor(J, k + 1);
        if (!(pivot > 0.0) || !(pivot > 1e-13 * diagonal) || IsMissing(pivot)) {
            kept[static_cast<size_t>(j)] = 0;
            for (int i = j; i < n_; ++i) factor(i + 1, J) = 0.0;
            continue;
        }
        const double root = std::sqrt(pivot);
        factor(J, J) = root;
        for (int i = j + 1; i < n_; ++i) {
            double x = factor(i + 1, J);
            for (int k = 0; k < j; ++k) x -= factor(i + 1, k + 1) * factor(J, k + 1);
            factor(i + 1, J) = x / root;
        }
    }
    std::vector<double>& s = undamped_;
    for (int i = 0; i < n_; ++i) {
        const size_t u = static_cast<size_t>(i);
        s[u] = 0.0;
        if (!kept[u]) continue;
        double x = factor(i + 1, 0);
        for (int k = 0; k < i; ++k) x -= factor(i + 1, k + 1) * s[static_cast<size_t>(k)];
        s[u] = x / factor(i + 1, i + 1);
    }
    for (int i = n_ - 1; i >= 0; --i) {
        const size_t u = static_cast<size_t>(i);
        if (!kept[u]) continue;
        double x = s[u];
        for (int k = i + 1; k < n_; ++k) x -= factor(k + 1, i + 1) * s[static_cast<size_t>(k)];
        s[u] = x / factor(i + 1, i + 1);
    }
    double gain = 0.0;
    for (int i = 0; i < n_; ++i) gain += copy_(i + 1, 0) * s[static_cast<size_t>(i)];
    undampedMeasure_ = StepMeasure(s, 1.0);
    undampedGain_ = std::fabs(gain);
    // A curvature or direction that is not a number proves nothing.
    if (!std::isfinite(undampedMeasure_) || IsMissing(undampedMeasure_)) undampedMeasure_ = HUGE_VAL;
    if (!std::isfinite(undampedGain_) || IsMissing(undampedGain_)) undampedGain_ = HUGE_VAL;
}

bool IterativeOptimizer::HandleEvalError() {
    const int code = ErrorCode();
    if (code > 1) {
        if (!IsEvaluationFailure(code)) return true;
        scaleTerm_ = code == kErrorNearSingular ? std::fmax(10.0 * scaleTerm_, 0.01) : 0.001;
        current_ = kFailedValue;
        ClearError();
        lambda_ = std::fmax(10.0 * lambda_, 0.1);
        noProbe_ = true;
        stepLength_ *= 0.1;
        probeThreshold_ = std::fmax(probeThreshold_, std::fmin(10.0 * probeThreshold_, 0.1));
    }
    return Pump();
}

bool IterativeOptimizer::AcceptStep() {
    failed_ = false;
    if (!noProbe_ && lambda_ > probeThreshold_ && current_ > reference_) {
        saved_ = lambda_;
        reference_ = current_;
        lambda_ *= 0.1;
        return true;
    }
    lambda_ *= acceptFactor_;
    acceptFactor_ *= 0.9;
    best_ = current_;
    if ((singularCount_ > 1 || lambda_ < 0.0001) && !alwaysAccept_) {
        // Longer steps along the same direction while they keep improving.
        double bestLength = 1.0, previous = current_;
        for (int trial = 1; trial <= 15; ++trial) {
            const double length = trial == 1 ? 1.2 : std::pow(std::sqrt(2.0), trial - 1);
            if (Pump()) return false;
            TryStep(length);
            Evaluate();
            if (ErrorPending() || trial == 15) break;
            // Stop at the first longer step that falls, by however little:
            // near convergence along a Newton direction every longer step
            // falls by less than any tolerance, and the remaining trials
            // would only spend evaluations.
            if (!(current_ >= previous)) break;
            if (current_ > best_) {
                bestLength = length;
                best_ = current_ + 1e-17 * (best_ - current_);
            }
            previous = current_;
        }
        if (ErrorPending()) {
            if (!IsEvaluationFailure(ErrorCode())) return false;
            ClearError();
        }
        TryStep(bestLength);
        Evaluate();
        best_ = current_;
    }
    return false;
}

bool IterativeOptimizer::RejectStep() {
    if (saved_ != 0.0) {
        // The probe with the smaller adjustment failed: solve again with the
        // adjustment that had improved, and take that step.
        noProbe_ = true;
        lambda_ = saved_;
        saved_ = 0.0;
        best_ = kFailedValue;
        return true;
    }
    failed_ = true;
    if (lambda_ < 100.0) {
        noProbe_ = true;
        lambda_ = 10.0 * lambda_ > 0.001 ? 100.0 * lambda_ : 0.001;
        acceptFactor_ = 0.2;
        return true;
    }
    return false;
}

void IterativeOptimizer::EndIteration(const std::string& extra) {
    if (!ErrorPending()) {
        if (failed_) {
            SetParameters(lastAccepted_);
            Evaluate();
        } else {
            for (int i = 0; i < n_; ++i) lastAccepted_[static_cast<size_t>(i)] = *parameters_[static_cast<size_t>(i)];
            client_.ShowStatus("Iteration " + std::to_string(iteration_) + "   " + objectiveName_ + " =" +
                               Significant(shown_, 10) + "  " + extra);
        }
    }
    const bool convergedNow = measure_ < settings_.tolerance;
    ++iteration_;
    // The undamped step from the iteration's base point (to which a failed
    // iteration has returned): the gain it promises is below the tolerance
    // of the objective, and the step itself is below the tolerance, or its
    // gain is below the objective's rounding, where the coefficients are as
    // settled as the objective can tell.
    const double objective = std::fabs(baseObjective_);
    const bool settled = undampedGain_ <= settings_.tolerance * objective &&
                         (undampedMeasure_ < settings_.tolerance || undampedGain_ <= kRoundingShare * objective);
    const bool stepSmall = (convergedNow && previousConverged_) || 10.0 * measure_ < settings_.tolerance;
    converged_ = !derivativeFailure_ && settled && (stepSmall || failed_);
    if (iteration_ > settings_.maxIterations || converged_ || failed_ || Pump()) continue_ = false;
    previousConverged_ = convergedNow;
}

void IterativeOptimizer::ReportResult() {
    if (ErrorPending()) return;
    std::string message;
    if (failed_ && derivativeFailure_) {
        message = "Failure to improve " + objectiveName_;
        result_ = 2;
    } else if (converged_) {
        message = "Convergence achieved";
        result_ = 0;
    } else if (failed_) {
        message = "Failure to improve " + objectiveName_;
        result_ = 2;
    } else {
        message = "Convergence not achieved";
    }
    const int count = iteration_ - 1;
    message += " after " + std::to_string(count) + " iteration" + (count >= 2 ? "s" : "");
    finalMessage_ = message;
    client_.ReportMessage(message);
    if (derivativeFailure_) {
        covariance_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), NA);
        client_.ReportMessage("Unable to evaluate derivatives at current parameter values");
    } else if (!InvertCurvature()) {
        client_.ReportMessage("WARNING: Singular covariance - coefficients are not unique");
        if (result_ == 0) result_ = 1;
    }
    client_.ShowStatus("");
}

bool IterativeOptimizer::InvertCurvature() {
    covariance_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), NA);
    BorderedMatrix factor = copy_;
    if (!FactorCholesky(factor, 1, n_, 1e-11)) return false;
    // Columns of the inverse from L L' x = e_j.
    std::vector<double> x(static_cast<size_t>(n_));
    for (int j = 0; j < n_; ++j) {
        for (int i = 0; i < n_; ++i) {
            double v = i == j ? 1.0 : 0.0;
            for (int k = 0; k < i; ++k) v -= factor(i + 1, k + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / factor(i + 1, i + 1);
        }
        for (int i = n_ - 1; i >= 0; --i) {
            double v = x[static_cast<size_t>(i)];
            for (int k = i + 1; k < n_; ++k) v -= factor(k + 1, i + 1) * x[static_cast<size_t>(k)];
            x[static_cast<size_t>(i)] = v / factor(i + 1, i + 1);
        }
        for (int i = 0; i < n_; ++i) covariance_[static_cast<size_t>(i * n_ + j)] = x[static_cast<size_t>(i)];
    }
    return true;
}

std::string IterativeOptimizer::TraceValues(const std::vector<double>& values) const {
    std::string line;
    for (double v : values) line += Significant(v, 12) + "\t";
    return line;
}

void IterativeOptimizer::RunMarquardtTraced(double lambda0, double probeThreshold, int period, bool trace,
                                            bool quiet) {
    assert(period >= 1 && "the trace period counts iterations from 1");
    lambda_ = lambda0;
    probeThreshold_ = probeThreshold;
    if (!Start()) return;
    if (trace) {
        TraceLine("LogLikelihood Maximization by Marquardt");
        TraceLine("Convergence criterion: " + Significant(settings_.tolerance, 12));
        TraceLine("Initial diagonal adjustment: " + Significant(lambda_, 12));
        TraceLine("Maximum number of iterations: " + std::to_string(settings_.maxIterations));
        std::vector<double> start(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) start[static_cast<size_t>(i)] = *parameters_[static_cast<size_t>(i)];
        TraceLine("Starting values for free params: ");
        TraceLine(TraceValues(start));
        TraceLine("Objective function at starting values: " + Significant(current_, 12));
    }
    while (continue_) {
        ComputeHessian();
        if (ErrorPending()) return;
        while (!ErrorPending()) {
            SolveStep();
            TryStep(1.0);
            Evaluate();
            if (HandleEvalError()) return;
            if (!(current_ >= best_ && current_ > kFailedValue ? AcceptStep() : RejectStep())) break;
            RestoreBordered();
        }
        const int done = iteration_;
        EndIteration("");
        if (trace && done % period == 0) {
            TraceLine("");
            TraceLine("Iteration: " + std::to_string(done));
            TraceLine("Change in params: ");
            TraceLine(TraceValues(step_));
            TraceLine("Diagonal adjustment: " + Significant(lambda_, 12));
            TraceLine("Objective function: " + Significant(current_, 12));
        }
    }
    EndTrace(trace, quiet);
}

void IterativeOptimizer::EndTrace(bool trace, bool quiet) {
    if (ErrorPending()) return;
    std::string message = converged_ ? "Convergence achieved"
                          : failed_  ? "Failure to improve " + objectiveName_
                                     : "Convergence NOT achieved";
    const int count = iteration_ - 1;
    message += " after " + std::to_string(count) + " iteration" + (count >= 2 ? "s" : "");
    finalMessage_ = message;
    client_.ReportMessage(message);
    if (converged_) result_ = 0;
    else if (failed_) result_ = 2;
    const bool singular = !InvertCurvature();
    if (singular) {
        client_.ReportMessage("WARNING: Singular covariance - coefficients are not unique");
        if (result_ == 0) result_ = 1;
        if (!quiet) SetErrorWithChars(kErrorMessageInSubject, "Hessian matrix is near singular at final iteration parameter values.", "");
    }
    if (trace) {
        trace_ += "\n" + message + "\r\n";
        TraceLine("Final change in params: ");
        TraceLine(TraceValues(step_));
        std::vector<double> final(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) final[static_cast<size_t>(i)] = *parameters_[static_cast<size_t>(i)];
        TraceLine("Final parameter values: ");
        TraceLine(TraceValues(final));
        TraceLine("Final diagonal adjustment: " + Significant(lambda_, 12));
        TraceLine("Final objective function: " + Significant(current_, 12));
        if (singular) TraceLine("WARNING: final Hessian singular without diagonal adjustment!");
    }
    client_.ShowStatus("");
}

int IterativeOptimizer::RunMarquardt(double lambda0, double probeThreshold) {
    lambda_ = lambda0;
    probeThreshold_ = probeThreshold;
    if (!Start()) return result_;
    while (continue_) {
        ComputeHessian();
        if (ErrorPending()) return result_;
        while (!ErrorPending()) {
            SolveStep();
            TryStep(1.0);
            Evaluate();
            if (HandleEvalError()) return result_;
            // A failed trial never wins by equality with a failed best.
            const bool improved = current_ > best_ ||
                                  (current_ == best_ && !derivativeFailure_ && current_ > kFailedValue);
            if (!(improved ? AcceptStep() : RejectStep())) break;
            RestoreBordered();
        }
        EndIteration("");
    }
    ReportResult();
    return result_;
}

int IterativeOptimizer::MinimizeSSR(double lambda0, double b0, double probeThreshold, bool alwaysAccept) {
    lambda_ = lambda0;
    scaleTerm_ = b0;
    alwaysAccept_ = alwaysAccept;
    objectiveName_ = "SSR";
    return RunMarquardt(lambda0, probeThreshold);
}

void IterativeOptimizer::SearchStepLength() {
    while (!ErrorPending()) {
        failed_ = false;
        TryStep(stepLength_);
        Evaluate();
        if (alwaysAccept_) return;
        if (HandleEvalError()) return;
        if (current_ < best_) {
            noProbe_ = true;
            if (saved_ != 0.0) {
                stepLength_ = saved_;
                saved_ = 0.0;
                best_ = kFailedValue;
                continue;
            }
            if (stepLength_ > 0.001) {
                stepLength_ *= 0.2;
                continue;
            }
            failed_ = true;
            return;
        }
        best_ = current_;
        saved_ = stepLength_;
        if (noProbe_ || iteration_ == 1 || !(measure_ > settings_.tolerance)) return;
        double limit = 1.0;
        if (measure_ < 0.05) limit = iteration_ > 30 && measure_ < 0.02 ? 3.0 : 2.0;
        if (stepLength_ < limit) {
            stepLength_ *= 2.0;
            continue;
        }
        return;
    }
}

int IterativeOptimizer::RunLineSearch(double t0) {
    stepLength_ = t0;
    if (!Start()) return result_;
    while (continue_) {
        ComputeHessian();
        if (ErrorPending()) return result_;
        SolveStep();
        if (ErrorPending() && IsEvaluationFailure(ErrorCode())) {
            // A near-singular curvature: recover as from a failed trial.
            if (HandleEvalError()) return result_;
            RestoreBordered();
            SolveStep();
            if (ErrorPending()) ClearError();
        }
        SearchStepLength();
        if (ErrorPending()) return result_;
        char extra[32];
        std::snprintf(extra, sizeof extra, "Step =%7.4f", stepLength_);
        EndIteration(extra);
        stepLength_ = std::fmin(1.0, std::fmax(0.1, 2.0 * stepLength_));
    }
    ReportResult();
    return result_;
}
