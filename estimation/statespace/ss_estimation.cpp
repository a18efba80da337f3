// Maximum-likelihood estimation of a state-space object: the initial
// conditions of each evaluation, the filter's log likelihood handed to the
// shared optimiser with numeric derivatives by observation, and the results
// stored in the object.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <ctime>

#include "core/numbers/na.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_score.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/state_space.h"

namespace {

// Six significant digits with no trailing zeros: 0.0001 prints as 0.0001 and 1234567 as
// 1.23457e+06.
std::string Format(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

}  // namespace

// Sets the filter's starting mean and variance for the current coefficient values. Each prior
// replaces its model counterpart independently, so with only a prior mean the model still supplies
// the variance. It has to run again after any coefficient change, which is why LogLikelihood calls
// it on every evaluation.
void SSHandler::ApplyInitialConditions() {
    if (ErrorPending() || !model) return;
    if (!hasPriorMean_ || !hasPriorVariance_) {
        // A model of constants has one default; others follow the
        // coefficients.
        if (!prepared_ || model->d->FormulaCount() + model->T->FormulaCount() + model->Q->FormulaCount() +
                                  model->H->FormulaCount() + model->Z->FormulaCount() + model->c->FormulaCount() +
                                  model->G->FormulaCount() >
                              0)
            model->PrepareInitialState(true);
        // Only a model whose seven formula counts are all zero benefits from this flag; with one
        // formula present, the initial state is prepared on every call.
        prepared_ = true;
    }
    initialMean = hasPriorMean_ ? priorMean_ : model->a0;
    initialVariance = hasPriorVariance_ ? priorVariance_ : model->P0;
    filter->SetInitialConditions(initialMean, initialVariance);
}

// Callers here read entry t + 1 of the contributions as observation t. An error raised inside the
// filter is not turned into NA at this point, so callers test ErrorPending themselves.
double SSHandler::LogLikelihood(std::vector<double>* contributions) {
    if (ErrorPending()) return NA;
    ApplyInitialConditions();
    if (ErrorPending()) return NA;
    return filter->LogLikelihood(contributions);
}

// Differentiates each observation's log likelihood by one coefficient, moving the coefficient in
// place and rerunning the filter. In fast mode c0 must arrive holding the contributions at the
// unmoved coefficients and is only read; otherwise c0 is scratch space and c2 is used as well.
void SSHandler::NumericDerivative(int index, bool fast, std::vector<double>& out, std::vector<double>& c0,
                                  std::vector<double>& c1, std::vector<double>& c2, bool zeroNA) {
    double& coefficient = *coefficients_[static_cast<size_t>(index)];
    const double b = coefficient;
    // The step is relative with a floor: a coefficient of 2 gives 2e-6, and a coefficient of 0
    // still gets 1e-9 instead of a zero divisor.
    double h = std::fmax(1e-6 * std::fabs(b), 1e-9);
    // Close to convergence the step follows the optimiser's own last move, at half its size but no
    // less than a tenth of the default. With b = 2 and a last move of 0.001, h becomes max(2e-7,
    // 5e-4) = 5e-4.
    if (optimizer && optimizer->Iteration() > 2 && optimizer->ConvergenceMeasure() < 0.2 &&
        static_cast<int>(optimizer->Step().size()) > index)
        h = std::fmax(0.1 * h, 0.5 * std::fabs(optimizer->Step()[static_cast<size_t>(index)]));
    const int T = observations;
    coefficient = b + h;
    LogLikelihood(&c1);
    if (fast) {
        for (int t = 0; t < T; ++t)
            out[static_cast<size_t>(t)] = (c1[static_cast<size_t>(t) + 1] - c0[static_cast<size_t>(t) + 1]) / h;
    } else {
        coefficient = b - h;
        LogLikelihood(&c0);
        // The wide difference is saved now because the half-step passes below overwrite both c1
        // and c0.
        for (int t = 0; t <= T; ++t) c2[static_cast<size_t>(t)] = c1[static_cast<size_t>(t)] - c0[static_cast<size_t>(t)];
        coefficient = b + h / 2;
        LogLikelihood(&c1);
        coefficient = b - h / 2;
        LogLikelihood(&c0);
        for (int t = 0; t < T; ++t) {
            const size_t e = static_cast<size_t>(t) + 1;
            // Richardson extrapolation: four times the half-step central difference minus the
            // full-step one, divided by three, which cancels the h squared error. For b cubed at b
            // = 1 with h = 0.1 the two are 3.0025 and 3.01, giving (12.01 - 3.01) / 3 = 3.
            out[static_cast<size_t>(t)] = (4.0 * (c1[e] - c0[e]) / h - c2[e] / (2.0 * h)) / 3.0;
        }
    }
    // Only the coefficient is restored; the filter and the initial conditions still belong to the
    // last moved value until another evaluation is made.
    coefficient = b;
    for (int t = 0; t < T; ++t) {
        double& value = out[static_cast<size_t>(t)];
        // An observation with all n signals missing gets a zero derivative whatever zeroNA says;
        // that flag covers missing values elsewhere.
        if (filter->MissingAt(t) == n) value = 0.0;
        else if (zeroNA && IsMissing(value)) value = 0.0;
    }
}

// Fills dest with one row per observation and one column per coefficient, so with k = 3 the
// derivative of observation 2 by coefficient 1 is at 2 * 3 + 1 = 7.
bool SSHandler::GradientsByObservation(std::vector<double>& dest, bool zeroNA) {
    if (ErrorPending()) return false;
    const int T = observations;
    dest.assign(static_cast<size_t>(T) * static_cast<size_t>(k), 0.0);
    std::vector<double> c0, c1, c2(static_cast<size_t>(T) + 1), column(static_cast<size_t>(T));
    const bool fast = object.fastDerivatives != 0;
    // One baseline serves every coefficient, so fast mode needs one further pass for each of them
    // where the accurate formula needs four.
    if (fast) LogLikelihood(&c0);
    for (int i = 0; i < k && !ErrorPending(); ++i) {
        // The NA fill keeps values of the previous coefficient from passing as results where an
        // evaluation writes nothing. In fast mode c0 is the shared baseline and must not be reset.
        if (!fast) c0.assign(static_cast<size_t>(T) + 1, NA);
        c1.assign(static_cast<size_t>(T) + 1, NA);
        NumericDerivative(i, fast, column, c0, c1, c2, zeroNA);
        for (int t = 0; t < T; ++t) dest[static_cast<size_t>(t) * k + i] = column[static_cast<size_t>(t)];
    }
    // The filter is left at the current coefficients.
    LogLikelihood(nullptr);
    return !ErrorPending();
}

bool SSHandler::HasAnalyticGradients() const { return derivatives && derivatives->Available(); }

// Derivatives of the initial mean and variance, stored as one block per coefficient: m values in
// da0, m by m in dP0. Blocks stay zero where a prior fixes the quantity. A false return makes
// FillGradient turn to numeric derivatives.
bool SSHandler::InitialConditionDerivatives(std::vector<double>& da0, std::vector<double>& dP0) {
    const size_t mm = static_cast<size_t>(m) * static_cast<size_t>(m);
    da0.assign(static_cast<size_t>(k) * static_cast<size_t>(m), 0.0);
    dP0.assign(static_cast<size_t>(k) * mm, 0.0);
    // A missing value on the diagonal of the initial variance marks that state as diffuse.
    bool diffuse = false;
    for (int i = 0; i < m; ++i)
        if (IsMissing(initialVariance[static_cast<size_t>(i * m + i)])) diffuse = true;
    // With both priors given the model is not evaluated before the filter
    // reads its variances for the diffuse scale, so that scale follows the
    // previous evaluation: only the numeric derivatives reproduce that.
    if (hasPriorMean_ && hasPriorVariance_ && diffuse) return false;
    const bool readsObservations = model->TransitionReadsObservations();
    const bool mean = !hasPriorMean_ && !readsObservations;
    const bool variance = !hasPriorVariance_ && !diffuse && !readsObservations;
    // A diffuse state's variance is 10^6 max(1, diagonal of Q and H), the
    // first largest element winning.
    int kappaMatrix = 0, kappaIndex = -1;
    if (diffuse) {
        // If no diagonal element exceeds 1, the scale is the constant 1, kappaIndex stays -1 and
        // the diffuse variances have zero derivatives. With diagonals 2 and 5 in Q and 5 in H, the
        // strict comparison keeps element 1 of Q.
        double kappa = 1.0;
        for (int i = 0; i < m; ++i) {
            const double x = model->Qv[static_cast<size_t>(i * m + i)];
            if (!IsMissing(x) && x > kappa) kappa = x, kappaMatrix = 0, kappaIndex = i;
        }
        for (int i = 0; i < n; ++i) {
            const double x = model->Hv[static_cast<size_t>(i * n + i)];
            if (!IsMissing(x) && x > kappa) kappa = x, kappaMatrix = 1, kappaIndex = i;
        }
    }
    const std::vector<double>& a0 = filter->InitialMean();
    const std::vector<double>& P0 = filter->InitialVariance();
    for (int j = 0; j < k; ++j) {
        double* da = da0.data() + static_cast<size_t>(j) * static_cast<size_t>(m);
        double* dP = dP0.data() + static_cast<size_t>(j) * mm;
        // (I - T) that cannot be solved leaves the mean at 0, as the model does.
        if (mean && !StationaryInitialDerivatives(*model, *derivatives, j, a0, P0, true, false, da, dP))
            for (int i = 0; i < m; ++i) da[i] = 0.0;
        // Unlike the mean, a variance that cannot be differentiated has no fallback value here, so
        // the whole analytic attempt is given up.
        if (variance && !StationaryInitialDerivatives(*model, *derivatives, j, a0, P0, false, true, da, dP))
            return false;
        if (diffuse && kappaIndex >= 0) {
            // The scale moves with the single element that set it. If that element's derivative is
            // 4, each diffuse diagonal entry of dP becomes 4e6.
            const double dkappa =
                kappaMatrix == 0 ? derivatives->dQ[static_cast<size_t>(j) * mm + static_cast<size_t>(kappaIndex * m + kappaIndex)]
                                 : derivatives->dH[static_cast<size_t>(j) * static_cast<size_t>(n * n) +
                                                   static_cast<size_t>(kappaIndex * n + kappaIndex)];
            for (int i = 0; i < m; ++i)
                if (IsMissing(initialVariance[static_cast<size_t>(i * m + i)])) dP[i * m + i] = 1e6 * dkappa;
        }
    }
    return true;
}

// Tries the analytic scores and reports false when they cannot be had. Errors met on the way are
// cleared so that the numeric route can still run, except a user break, which stays pending and
// stops the caller. After a false return the contents of dest must not be used.
bool SSHandler::AnalyticGradientsByObservation(std::vector<double>& dest) {
    if (ErrorPending() || !HasAnalyticGradients()) return false;
    ApplyInitialConditions();
    if (ErrorPending()) {
        ClearErrorExceptBreak();
        return false;
    }
    // The system at the first observation, as the filter's pass starts.
    model->EvaluateAt(0);
    std::vector<double> da0, dP0;
    // The order matters: InitialConditionDerivatives reads dQ and dH, so the derivatives have to
    // be evaluated at the first observation before it is called.
    bool ok = derivatives->EvaluateAt(0) && InitialConditionDerivatives(da0, dP0) &&
              ComputeLikelihoodScores(*filter, *derivatives, da0, dP0, dest);
    if (ErrorPending()) {
        ClearErrorExceptBreak();
        ok = false;
    }
    // One infinite or NaN score rejects the whole set, since it would spoil the sums built from
    // it.
    if (ok)
        for (double x : dest)
            if (!std::isfinite(x)) ok = false;
    return ok;
}

// Builds the optimiser's bordered matrix from the scores: the valid count in the corner, the
// gradient down column 0, and the lower triangle of the scores' cross products. A single
// observation with scores 2 and 3 gives gradient 2, 3 and products 4, 6, 9.
void SSHandler::FillGradient(BorderedMatrix& matrix) {
    std::vector<double> scores;
    // An error still pending after the analytic attempt is a break, so the numeric passes are
    // skipped.
    if (!AnalyticGradientsByObservation(scores) && (ErrorPending() || !GradientsByObservation(scores, true))) {
        // An evaluation failure is passed to the optimiser as a derivative failure in place of a
        // pending error. Other errors stay pending for Estimate to see.
        if (optimizer && IsEvaluationFailure(ErrorCode())) {
            ClearError();
            optimizer->SetDerivativeFailure();
        }
        return;
    }
    const int T = observations;
    matrix(0, 0) = filter->validCount;
    for (int i = 0; i < k; ++i) {
        double sum = 0.0;
        for (int t = 0; t < T; ++t) sum += scores[static_cast<size_t>(t) * k + i];
        matrix(i + 1, 0) = sum;
        for (int j = 0; j <= i; ++j) {
            double dot = 0.0;
            for (int t = 0; t < T; ++t) dot += scores[static_cast<size_t>(t) * k + i] * scores[static_cast<size_t>(t) * k + j];
            matrix(i + 1, j + 1) = dot;
        }
    }
}

// Filters once at the start values and stores those results, which is all a model without
// coefficients needs. Otherwise it then optimises and stores again at the final coefficients.
void SSHandler::Estimate() {
    if (ErrorPending() || !ready_) return;
    StateSpace& ss = object;
    ss.ClearEstimates();
    ss.k = k;
    ss.nobs = observations;
    // Start values from the PARAM lines.
    for (const std::string& line : ss.Lines()) {
        std::string rest;
        std::string word = line;
        // Upper-casing makes the keyword match in any case, and the statement handed to the parser
        // is upper case too. The cast to unsigned char is needed because toupper is undefined for
        // negative values.
        for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const size_t blank = word.find_first_of(" \t");
        const std::string first = word.substr(0, blank);
        if (first != "PARAM" && first != "@PARAM") continue;
        // A line holding only the keyword has no blank; starting at word.size() then yields an
        // empty statement, where npos would make substr throw.
        command statement(word.substr(blank == std::string::npos ? word.size() : blank).c_str());
        ParseParamStatement(statement);
        if (ErrorPending()) return;
    }
    ApplyInitialConditions();
    if (ErrorPending()) return;
    filter->EnsureOutputs(kFilterPredErr | kFilterPredErrCovInv);
    if (ErrorPending()) return;
    // Results come before the header because ReportHeader prints the filter's valid and partial
    // counts, which need a completed pass.
    StoreResults();
    ReportHeader();
    if (ErrorPending() || k < 1) return;
    if (observations < k) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    IterationSettings settings;
    settings.maxIterations = ss.maxIterations;
    settings.tolerance = ss.convergence;
    IterativeOptimizer run(
        *this,
        [](OptimizerClient& client, double* value) {
            // The callbacks capture nothing and reach the handler through the client argument, so
            // the cast relies on the optimiser being built with this object.
            auto& handler = static_cast<SSHandler&>(client);
            const double logL = handler.LogLikelihood(nullptr);
            *value = ErrorPending() ? NA : logL;
            return *value;
        },
        [](OptimizerClient& client, BorderedMatrix& matrix) { static_cast<SSHandler&>(client).FillGradient(matrix); },
        settings);
    // FillGradient and NumericDerivative consult this pointer during the run. It refers to a local
    // object, so it is reset as soon as the run ends.
    optimizer = &run;
    if (ss.bhhh) run.RunLineSearch(0.5);
    else run.RunMarquardt(0.01, 0.01);
    optimizer = nullptr;
    if (ErrorPending()) return;
    // Copied before StoreResults, which reads this member, and before run goes out of scope.
    coefficientCovariance = run.Covariance();
    // The initial conditions and outputs are rebuilt so that everything stored belongs to the
    // coefficients the optimiser settled on, not to a trial point.
    ApplyInitialConditions();
    filter->EnsureOutputs(kFilterPredErr | kFilterPredErrCovInv);
    if (ErrorPending()) return;
    StoreResults();
}

void SSHandler::StoreResults() {
    if (ErrorPending()) return;
    StateSpace& ss = object;
    ss.estimated = 1;
    ss.estimationTime = static_cast<uint32_t>(std::time(nullptr));
    ss.initialState.Reset(m, 1, NA);
    ss.initialStateVariance.Reset(m, m, NA);
    for (int i = 0; i < m; ++i) {
        ss.initialState(i, 0) = initialMean[static_cast<size_t>(i)];
        for (int j = 0; j < m; ++j) ss.initialStateVariance(i, j) = initialVariance[static_cast<size_t>(i * m + j)];
    }
    filter->EnsureOutputs(kFilterPredErr | kFilterPredErrCovInv | kFilterPredState | kFilterPredStateCov |
                          kFilterPredErrStd);
    if (ErrorPending()) return;
    // The state outputs have one row beyond the sample, and that row, the prediction for the
    // period after the last observation, is stored as the final state. With 10 observations and m
    // = 2 it starts at element 20. Covariance rows hold only a packed triangle, 6 values for m =
    // 3.
    const double* predicted = filter->Output(kFilterPredState) + static_cast<size_t>(observations) * m;
    const double* variance = filter->Output(kFilterPredStateCov) + static_cast<size_t>(observations) * (m * (m + 1) / 2);
    ss.finalState.Reset(m, 1, NA);
    ss.finalStateVariance.Reset(m, m, NA);
    for (int i = 0; i < m; ++i) {
        ss.finalState(i, 0) = predicted[i];
        for (int j = 0; j <= i; ++j)
            ss.finalStateVariance(i, j) = ss.finalStateVariance(j, i) = variance[PackedSymmetricIndex(m, i, j)];
    }
    ss.logLikelihood = filter->LogLikelihood(nullptr);
    // The filter's lowest possible value stands for a likelihood that could not be computed and is
    // stored as NA.
    if (ss.logLikelihood == -DBL_MAX) ss.logLikelihood = NA;
    ss.nused = filter->validCount;
    ss.npartial = filter->partialCount;
    ss.ndiffuse = filter->diffuseCount;
    // The residual covariance of the raw innovations, each pair over the
    // observations where both signals were seen.
    const double* v = filter->Output(kFilterPredErr);
    ss.residualCovariance.Reset(n, n, NA);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            // Cross products are averaged without removing a mean or correcting for degrees of
            // freedom. For innovation pairs (1, 2), (NA, 3) and (3, 4) the covariance is (2 + 12)
            // / 2 = 7, while the second signal's variance uses all three rows.
            double sum = 0.0;
            int count = 0;
            for (int t = 0; t < observations; ++t) {
                const double a = v[static_cast<size_t>(t) * n + i], b = v[static_cast<size_t>(t) * n + j];
                if (IsMissing(a) || IsMissing(b)) continue;
                sum += a * b;
                ++count;
            }
            ss.residualCovariance(i, j) = ss.residualCovariance(j, i) = count > 0 ? sum / count : NA;
        }
    ss.k = k;
    ss.nobs = observations;
    if (k > 0) {
        ss.coefficients.Reset(k, 1, NA);
        ss.coefficientCovariance.Reset(k, k, NA);
        for (int i = 0; i < k; ++i) ss.coefficients(i, 0) = *coefficients_[static_cast<size_t>(i)];
        // Until the optimiser has delivered a k by k covariance the size differs, and the stored
        // matrix stays NA.
        if (static_cast<int>(coefficientCovariance.size()) == k * k)
            for (int i = 0; i < k; ++i)
                for (int j = 0; j <= i; ++j)
                    ss.coefficientCovariance(i, j) = ss.coefficientCovariance(j, i) =
                        coefficientCovariance[static_cast<size_t>(i * k + j)];
    }
    ComputeSignalStatistics();
}

void SSHandler::ComputeSignalStatistics() {
    StateSpace& ss = object;
    // One row per signal; columns not assigned below remain NA.
    ss.statistics.Reset(n, 20, NA);
    const double* standardized = filter->Output(kFilterPredErrStd);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0, squares = 0.0, ssr = 0.0;
        int count = 0;
        for (int t = 0; t < observations; ++t) {
            const double y = data[static_cast<size_t>(t) * n + i];
            if (IsMissing(y)) continue;
            sum += y;
            ++count;
            // The residual sum counts only observations where the signal itself was seen, and it
            // stays 0 if the filter offers no standardised errors.
            const double e = standardized ? standardized[static_cast<size_t>(t) * n + i] : NA;
            if (!IsMissing(e)) ssr += e * e;
        }
        const double mean = count > 0 ? sum / count : NA;
        for (int t = 0; t < observations; ++t) {
            const double y = data[static_cast<size_t>(t) * n + i];
            // The mean is NA only when every value is missing, and then this test skips every row,
            // so NA never enters the sum.
            if (!IsMissing(y)) squares += (y - mean) * (y - mean);
        }
        ss.statistics(i, 1) = mean;
        // The sample deviation divides by count - 1, so a single value gives NA. Values 1 and 3
        // give the square root of 2.
        ss.statistics(i, 3) = count > 1 ? std::sqrt(squares / (count - 1)) : NA;
        ss.statistics(i, 6) = ssr;
        ss.statistics(i, 16) = count;
        int used = 0;
        // Counts the coefficients that appear in this signal's symbols. The break leaves the inner
        // loop only, so a coefficient named twice counts once.
        for (const std::string& name : ss.coefficientNames)
            for (const std::string& symbol : signalSymbols[static_cast<size_t>(i)])
                if (symbol == name) {
                    ++used;
                    break;
                }
        ss.statistics(i, 15) = used;
    }
}

// Starts the message list afresh. The counts come from the filter's latest pass, and the lines for
// valid and partial observations appear only when some data are missing from the pass.
void SSHandler::ReportHeader() {
    StateSpace& ss = object;
    ss.messages.clear();
    ReportMessage(k < 1 ? "Method: Kalman filter"
                        : std::string("Method: Maximum likelihood ") + (ss.bhhh ? "(BHHH)" : "(Marquardt)"));
    ReportMessage("Sample: " + ss.sampleText);
    ReportMessage("Included observations: " + std::to_string(observations));
    if (filter->validCount < observations) ReportMessage("Valid observations: " + std::to_string(filter->validCount));
    if (filter->partialCount > 0) ReportMessage("Partial observations: " + std::to_string(filter->partialCount));
    if (k > 0 && ss.showOptions) {
        ReportMessage("Estimation settings: tol=" + Format(ss.convergence) + ", derivs=" +
                      (HasAnalyticGradients() ? "analytic" : ss.fastDerivatives ? "fast numeric" : "accurate numeric"));
        // These are still the start values, because Estimate calls this before the optimiser moves
        // the coefficients.
        std::string values = "Initial Values: ";
        for (int i = 0; i < k; ++i)
            values += (i ? ", " : "") + ss.coefficientNames[static_cast<size_t>(i)] + "=" + Format(*coefficients_[static_cast<size_t>(i)]);
        ReportMessage(values);
    }
    if (!ss.priorMeanName.empty()) ReportMessage("User prior mean: " + ss.priorMeanName);
    if (!ss.priorVarianceName.empty()) ReportMessage("User prior variance: " + ss.priorVarianceName);
}
