// Gauss-Newton estimation of panel specifications that are nonlinear in
// their coefficients or carry AR terms, over the panel kernel: every step
// writes the linearised data (r(b) + G b on the derivatives G) into one
// data set and solves it with the settings' fixed effects and weights, so
// that the fixed effects are estimated with the coefficients at every step.
#include "estimation/panel/panel_nonlinear.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_sample_structure.h"

namespace {

double Scale(double a, double b) { return std::max(0.1, std::fabs(a) + std::fabs(b)); }

// The linearised data of one step and the data set over them; built
// before the estimator base that refers to them.
struct LinearisedRows {
    LinearisedRows(PanelIterativeSpec& s, const PanelSampleStructure& structure, const std::vector<double>& y,
                   const std::vector<std::vector<double>>* instruments)
        : spec(s), dependentValues(y) {
        const size_t length = static_cast<size_t>(std::max(1, structure.PageLength()));
        dependentValues.resize(length, 0.0);
        pseudo.assign(length, 0.0);
        residualRow.assign(length, 0.0);
        columns.assign(static_cast<size_t>(spec.CoefficientCount()), std::vector<double>(length, 0.0));
        std::vector<const double*> x;
        for (const std::vector<double>& column : columns) x.push_back(column.data());
        data.CreateDataMatrices(pseudo.data(), x, &structure);
        if (instruments && !instruments->empty()) {
            std::vector<const double*> z;
            for (const std::vector<double>& column : *instruments) z.push_back(column.data());
            data.CreateInstrumentMatrix(z, &structure);
        }
        data.SetDifferenceMode(0);
        if (!ErrorPending()) data.regressors->ColumnOrderByVariable(order);
    }

    PanelIterativeSpec& spec;
    // The instrument weighting the estimator base refers to, made before it.
    PackedSymMatrix instrumentWeighting;
    std::vector<double> dependentValues, pseudo, residualRow;
    std::vector<std::vector<double>> columns;
    PanelEstData data;
    std::vector<int> order;  // coefficient j is kernel column order[j]
};

class PanelEstimatorNLS : private LinearisedRows, public PanelEstimatorBase {
public:
    PanelEstimatorNLS(PanelIterativeSpec& spec, const PanelSampleStructure& structure, const std::vector<double>& y,
                      const std::vector<std::vector<double>>* instruments, const TsCxEstimatorSettings& settings,
                      PanelFitResults& results, RandomEffectsComponents& weights)
        : LinearisedRows(spec, structure, y, instruments),
          PanelEstimatorBase(data, settings, results, weights, instrumentWeighting, true),
          structure_(structure) {}

    bool Estimate(const RealVector&, const std::vector<int>*) override { return Internal(); }
    void ComputeStatistics(const TsCxEstimatorSettings& settings, const RealVector& b, PanelLsResids& resids,
                           const PackedSymMatrix&, PanelFitResults& results, bool weighted,
                           const std::vector<int>* positions) override {
        if (ErrorPending()) return;
        // The residuals of the linearised data at the estimates are r(b):
        // their fixed-effects sweep gives the fit's residuals.
        ComputeResiduals(resids, b);
        resids.ResetMeans(settings);
        resids.Vector().ComputeEffectsMeans(settings, resids.Vector().means);
        PanelEstVector dependent(dependentValues.data(), &structure_);
        dependent.Prepare(0);
        dependent.means.Allocate(settings.fixedBits | settings.randomBits, structure_.CrossSectionCount(),
                                 structure_.PeriodCount(), 1);
        dependent.ComputeEffectsMeans(settings, dependent.means);
        ComputeFitStatistics(settings, b, resids, dependent, results, weighted, positions);
        // The second stage of the last linearised regression is no
        // statistic of the specification.
        if (data.instruments) results.statistics[PanelFitResults::kFSumSquaredResiduals] = NA;
    }
    // Random effects never reach an iterative fit (the admissibility check
    // refuses them).
    bool EstimateOneWayComponents(PanelLsResids&, const PackedSymMatrix&) override { return Internal(); }
    bool EstimateTwoWayComponents(PanelLsResids&, const PackedSymMatrix&) override { return Internal(); }

    bool Run(std::vector<double>& b, PanelFitResults* unweighted, std::vector<double>& residuals);
    // The contributions of the request with the weights in place; b_ moves
    // to the request's coefficients.
    bool Gradients(PanelIterativeGradients& request);

private:
    static bool Internal() {
        SetError(kErrorInternal);
        return false;
    }
    // The linearised data at b_.
    bool FillRows();
    // One solve of the linearised data: the kernel's coefficients (the new
    // b in kernel order) and their moment inverse.
    bool SolveStep(RealVector& kernelB, PackedSymMatrix& inverse);
    // Steps until the coefficients settle (one step without iterate);
    // returns the converged flag.
    bool CoefficientPass(bool iterate, int& total);
    // The objective at b: the sum of squares of r(b) with the fixed
    // effects swept out and the current weights applied; NA where r cannot
    // be evaluated (the error cleared when it is an evaluation failure).
    double Objective(const std::vector<double>& b);
    // A full Gauss-Newton step can overshoot far from the estimates (and
    // then oscillate or leave the region where the specification is
    // defined): the step from b_ to next is halved until the objective no
    // longer rises, at most 30 times (then the full step stands).
    bool ControlStep(std::vector<double>& next);

    const PanelSampleStructure& structure_;
    // Set once the instrument weighting was estimated from residuals: the
    // steps keep it instead of the 2SLS weighting of the first stage.
    bool estimatedWeighting_ = false;
    std::vector<double> b_;
    // The divisors of the derivative columns of the last FillRows: kernel
    // coefficient j is b_j times scale_j.
    std::vector<double> scale_;
};

bool PanelEstimatorNLS::FillRows() {
    if (ErrorPending()) return false;
    if (!spec.FillResiduals(b_, residualRow) || !spec.FillDerivatives(b_, residualRow, columns)) {
        if (!ErrorPending()) SetError(kErrorInternal);
        return false;
    }
    const int* observations = nullptr;
    const int n = structure_.GetAllObs(&observations, nullptr);
    for (int q = 0; q < n; ++q) {
        const size_t t = static_cast<size_t>(observations[q]);
        double value = residualRow[t];
        for (size_t j = 0; j < columns.size(); ++j) value += columns[j][t] * b_[j];
        if (IsMissing(value)) {
            SetErrorWithChars(kErrorMissingData, "", "");
            return false;
        }
        pseudo[t] = value;
    }
    // Every derivative column by its root mean square: the step's moment
    // matrix then has unit diagonal, whatever the coefficients' scales.
    scale_.assign(columns.size(), 1.0);
    for (size_t j = 0; j < columns.size(); ++j) {
        double squares = 0.0;
        for (int q = 0; q < n; ++q) squares += columns[j][static_cast<size_t>(observations[q])] *
                                               columns[j][static_cast<size_t>(observations[q])];
        const double rms = n > 0 ? std::sqrt(squares / n) : 0.0;
        if (!(rms > 0.0) || !std::isfinite(rms)) continue;
        scale_[j] = rms;
        for (int q = 0; q < n; ++q) columns[j][static_cast<size_t>(observations[q])] /= rms;
    }
    return true;
}

bool PanelEstimatorNLS::SolveStep(RealVector& kernelB, PackedSymMatrix& inverse) {
    data.ComputeAllEffectsMeans(settings_);
    if (data.instruments && !estimatedWeighting_ && !PrepareInstrumentWeighting()) return false;
    return Solve(settings_, kernelB, inverse) > 0 && !ErrorPending();
}

double PanelEstimatorNLS::Objective(const std::vector<double>& b) {
    if (ErrorPending()) return NA;
    PanelLsResids resids(structure_, settings_);
    std::vector<double> r(residualRow.size(), 0.0);
    if (!spec.FillResiduals(b, r)) {
        if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
        return NA;
    }
    const int* observations = nullptr;
    const int n = structure_.GetAllObs(&observations, nullptr);
    for (int q = 0; q < n; ++q) {
        const double value = r[static_cast<size_t>(observations[q])];
        if (IsMissing(value)) return NA;
        resids.Values()[observations[q]] = value;
    }
    resids.ResetMeans(settings_);
    resids.Vector().ComputeEffectsMeans(settings_, resids.Vector().means);
    double squares = NA;
    resids.Vector().TransformedMeanAndSquares(settings_, weights_, true, true, false, nullptr, &squares);
    return ErrorPending() ? NA : squares;
}

bool PanelEstimatorNLS::ControlStep(std::vector<double>& next) {
    const double current = Objective(b_);
    if (ErrorPending()) return false;
    if (IsMissing(current)) return true;
    std::vector<double> trial = next;
    for (int halving = 0; halving < 30; ++halving) {
        const double value = Objective(trial);
        if (ErrorPending()) return false;
        if (!IsMissing(value) && value <= current * (1.0 + 1e-12)) {
            next = trial;
            return true;
        }
        for (size_t j = 0; j < trial.size(); ++j) trial[j] = b_[j] + 0.5 * (trial[j] - b_[j]);
    }
    return true;
}

bool PanelEstimatorNLS::CoefficientPass(bool iterate, int& total) {
    const int limit = iterate ? std::max(1, iteration.maxIterations) : 1;
    const int k = RegressorCount();
    RealVector kernelB;
    PackedSymMatrix inverse;
    if (!kernelB.Allocate(k) || !inverse.Allocate(k)) return false;
    bool converged = false;
    int count = 0;
    while (!converged && count < limit) {
        // A break keeps the coefficients of the last step; the error stays
        // pending for the caller.
        if (PumpMessages()) return false;
        if (!FillRows() || !SolveStep(kernelB, inverse)) return false;
        std::vector<double> next(static_cast<size_t>(k));
        for (int j = 0; j < k; ++j)
            next[static_cast<size_t>(j)] = kernelB[order[static_cast<size_t>(j)]] / scale_[static_cast<size_t>(j)];
        // The sum of squares is not the objective of an instrumental fit:
        // its steps stay whole.
        if (!spec.IsLinear() && !data.instruments && !ControlStep(next)) return false;
        double change = 0.0;
        for (int j = 0; j < k; ++j) {
            const double previous = b_[static_cast<size_t>(j)];
            change = std::max(change, std::fabs(next[static_cast<size_t>(j)] - previous) /
                                          Scale(next[static_cast<size_t>(j)], previous));
        }
        b_ = next;
        ++count;
        converged = change < iteration.tolerance;
        // A linear specification is solved by its first step.
        if (spec.IsLinear()) converged = true;
    }
    total += count;
    return converged;
}

bool PanelEstimatorNLS::Run(std::vector<double>& b, PanelFitResults* unweighted, std::vector<double>& residuals) {
    if (ErrorPending()) return false;
    const int k = RegressorCount();
    if (static_cast<int>(b.size()) != k) return Internal();
    b_ = b;
    const TsCxEstimatorSettings& s = settings_;
    const bool gls = s.HasGlsWeights();
    // A GMM weighting estimated from residuals is re-estimated between the
    // coefficient stages as GLS weights are, from the 2SLS first stage.
    const bool gmm = data.instruments && s.HasEstimatedGmmWeights();
    // With the simultaneous mode the first pass takes one step only: the
    // weights and coefficients then move together.
    int total = 0, weightIterations = 0;
    const bool first = CoefficientPass(!((gls || gmm) && s.iterationMode == 1), total);
    if (ErrorPending()) return false;
    bool converged = first;
    if (gls || gmm) {
        const bool sequential = s.iterationMode == 2 || s.iterationMode == 0;
        const int limit = s.IteratesWeights() ? std::max(1, iteration.maxIterations) : 1;
        bool settled = false, last = true;
        PanelLsResids resids(structure_, settings_);
        RealVector current;
        if (!current.Allocate(k)) return false;
        while (weightIterations < limit && !settled) {
            if (PumpMessages()) return false;
            const std::vector<double> previous = b_;
            if (!s.noIteration) {
                if (!FillRows()) return false;
                for (int j = 0; j < k; ++j)
                    current[order[static_cast<size_t>(j)]] = b_[static_cast<size_t>(j)] * scale_[static_cast<size_t>(j)];
                ComputeResiduals(resids, current);
                resids.ResetMeans(settings_);
                resids.Vector().ComputeEffectsMeans(settings_, resids.Vector().means);
                if (gls) ComputeWeights(resids, results_.inverseMoments);
                if (gmm && !ErrorPending()) {
                    // The moments' weighting from the residuals, transformed
                    // with the weights just estimated.
                    data.ComputeAllEffectsMeans(settings_);
                    if (ComputeInstrumentWeighting(s.gmmWeighting, resids) <= 0 && !ErrorPending())
                        SetError(kErrorInternal);
                    estimatedWeighting_ = true;
                }
                if (ErrorPending()) return false;
            }
            ++weightIterations;
            last = CoefficientPass(sequential, total);
            if (ErrorPending()) return false;
            double change = 0.0;
            for (int j = 0; j < k; ++j)
                change = std::max(change, 2.0 * std::fabs(b_[static_cast<size_t>(j)] - previous[static_cast<size_t>(j)]) /
                                              Scale(b_[static_cast<size_t>(j)], previous[static_cast<size_t>(j)]));
            settled = change < iteration.tolerance;
        }
        converged = s.IteratesWeights() && s.iterationMode == 1 ? settled : s.IteratesWeights() ? first && settled : first;
        if (sequential) converged = converged && last;
    }

    // The derivatives, moment inverse, statistics and covariance at the
    // estimates.
    RealVector kernelB;
    if (!kernelB.Allocate(k) || !FillRows() || !SolveStep(kernelB, results_.inverseMoments)) return false;
    for (int j = 0; j < k; ++j)
        kernelB[order[static_cast<size_t>(j)]] = b_[static_cast<size_t>(j)] * scale_[static_cast<size_t>(j)];
    PanelLsResids resids(structure_, settings_);
    ComputeStatistics(settings_, kernelB, resids, results_.inverseMoments, results_, true, nullptr);
    ComputeCoefCovariance(results_.covariance, results_.inverseMoments, resids);
    if (results_.effects.length > 0) ComputeEffects(results_.effects, resids);
    if (unweighted && s.weightType != kWeightNone) {
        PanelLsResids plain(structure_, settings_);
        ComputeStatistics(settings_, kernelB, plain, results_.inverseMoments, *unweighted, false, nullptr);
    }
    if (ErrorPending()) return false;

    // The fit's residuals: r(b) less the fixed effects of the case.
    const int* observations = nullptr;
    const int n = structure_.GetAllObs(&observations, nullptr);
    residuals.assign(static_cast<size_t>(std::max(1, structure_.PageLength())), NA);
    {
        std::vector<double> swept(residualRow.size(), 0.0);
        for (int q = 0; q < n; ++q) swept[static_cast<size_t>(observations[q])] = residualRow[static_cast<size_t>(observations[q])];
        if (settings_.fixedBits) {
            TsCxEstimatorSettings sweep;
            const int bits = settings_.fixedBits;
            sweep.InitFromPanelOptions(structure_, bits == 3 ? 5 : bits == 1 ? 1 : 3, 0, 0, EquationOptions{});
            PanelEstVector vector(swept.data(), &structure_);
            vector.Prepare(0);
            vector.means.Allocate(sweep.fixedBits, structure_.CrossSectionCount(), structure_.PeriodCount(), 1);
            vector.ComputeEffectsMeans(sweep, vector.means);
            PanelTransformSpec transform;
            transform.SetupFixedEffects(sweep, vector.means, false);
            RealMatrix out;
            if (ErrorPending() || !out.Allocate(1, static_cast<int64_t>(swept.size()))) return false;
            out.Fill(0.0);
            vector.WriteTransformed(out, &transform);
            if (ErrorPending()) return false;
            for (size_t t = 0; t < swept.size(); ++t) swept[t] = out(0, static_cast<int64_t>(t));
        }
        for (int q = 0; q < n; ++q) {
            const size_t t = static_cast<size_t>(observations[q]);
            residuals[t] = swept[t];
        }
    }

    // The effects in the specification's units.
    const double effectScale = spec.EffectScale(b_);
    if (results_.effects.length > 0) {
        if (effectScale == 0.0) {
            for (int i = 0; i < results_.effects.length; ++i) results_.effects[i] = NA;
        } else {
            for (int i = 0; i < results_.effects.length; ++i) results_.effects[i] /= effectScale;
        }
    }
    // Back to the specification's coefficient order.
    PackedSymMatrix covariance, inverse;
    if (!covariance.Allocate(k) || !inverse.Allocate(k)) return false;
    for (int a = 0; a < k; ++a) {
        results_.coefficients[a] = b_[static_cast<size_t>(a)];
        for (int c = 0; c <= a; ++c) {
            const int ka = order[static_cast<size_t>(a)], kc = order[static_cast<size_t>(c)];
            const double divisor = scale_[static_cast<size_t>(a)] * scale_[static_cast<size_t>(c)];
            covariance(a, c) = results_.covariance(ka, kc) / divisor;
            inverse(a, c) = results_.inverseMoments(ka, kc) / divisor;
        }
    }
    results_.covariance = std::move(covariance);
    results_.inverseMoments = std::move(inverse);
    const bool report = !spec.IsLinear() || s.IteratesWeights();
    results_.report = report ? 1 : 0;
    results_.ended = 1;
    results_.converged = converged ? 1 : 0;
    results_.coefficientIterations = total;
    results_.weightIterations = weightIterations;
    results_.message = report ? PanelIterativeConvergenceMessage(s, converged, total, weightIterations) : "";
    b = b_;
    return true;
}

bool PanelEstimatorNLS::Gradients(PanelIterativeGradients& request) {
    if (ErrorPending()) return false;
    const int k = RegressorCount();
    if (request.at) {
        if (static_cast<int>(request.at->size()) != k) return Internal();
        b_ = *request.at;
    }
    // The linearised data at b: their residuals y* - X*b are r(b), and
    // the derivative columns carry the scale of FillRows, undone below.
    RealVector kernelB;
    if (!kernelB.Allocate(k) || !FillRows()) return false;
    for (int j = 0; j < k; ++j)
        kernelB[order[static_cast<size_t>(j)]] = b_[static_cast<size_t>(j)] * scale_[static_cast<size_t>(j)];
    std::vector<std::vector<double>> kernel;
    if (!GradientContributions(kernelB, kernel, true)) return false;
    request.columns.assign(static_cast<size_t>(k), {});
    for (int j = 0; j < k; ++j) {
        std::vector<double>& column = request.columns[static_cast<size_t>(j)];
        column = std::move(kernel[static_cast<size_t>(order[static_cast<size_t>(j)])]);
        for (double& value : column) value *= scale_[static_cast<size_t>(j)];
    }
    return !ErrorPending();
}

}  // namespace

std::vector<std::string> PanelEstimationSettingsNotes(double tolerance, const std::string& derivatives,
                                                      const std::vector<std::string>& names,
                                                      const std::vector<double>& start) {
    auto number = [](double value) {
        if (IsMissing(value)) return std::string("NA");
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.8g", value);
        return std::string(buffer);
    };
    std::vector<std::string> notes;
    std::string line = "Estimation settings: tol=" + number(tolerance);
    if (!derivatives.empty()) line += ", derivs=" + derivatives;
    notes.push_back(line);
    if (names.empty()) return notes;
    std::string values = "Initial Values: ";
    for (size_t j = 0; j < names.size() && j < start.size(); ++j)
        values += (j > 0 ? ", " : "") + names[j] + "=" + number(start[j]);
    notes.push_back(values);
    return notes;
}

std::string PanelIterativeConvergenceMessage(const TsCxEstimatorSettings& settings, bool converged,
                                             int coefficientIterations, int weightIterations) {
    const int mode = settings.iterationMode;
    std::string text = mode == 3 ? "First-stage convergence " : "Convergence ";
    if (!converged) text += "not ";
    text += "achieved after " + std::to_string(coefficientIterations);
    if (settings.HasGlsWeights()) text += mode == 3 ? " coef" : mode == 1 ? "" : " total coef";
    text += coefficientIterations > 1 ? " iterations" : " iteration";
    if (settings.IteratesWeights() && mode != 1)
        text += " and " + std::to_string(weightIterations) + " weight iterations";
    return text;
}

bool EstimateIterativePanel(PanelIterativeSpec& spec, const PanelSampleStructure& structure,
                            const std::vector<double>& dependent, const TsCxEstimatorSettings& settings,
                            const IterationSettings& iteration, std::vector<double>& b,
                            RandomEffectsComponents& weights, PanelFitResults& results, PanelFitResults* unweighted,
                            std::vector<double>& residuals,
                            const std::vector<std::vector<double>>* instruments,
                            PanelIterativeGradients* gradients) {
    if (ErrorPending()) return false;
    bool ok = false;
    {
        PanelEstimatorNLS estimator(spec, structure, dependent, instruments, settings, results, weights);
        estimator.iteration = iteration;
        ok = !ErrorPending() && estimator.Run(b, unweighted, residuals);
        if (ok && gradients) ok = estimator.Gradients(*gradients);
    }
    if (!ok) weights.Clear();
    return ok && !ErrorPending();
}

bool PanelIterativeDerivatives(PanelIterativeSpec& spec, const PanelSampleStructure& structure, int fixedBits,
                               int arCount, const std::vector<double>& b, std::vector<std::vector<double>>& derivatives,
                               std::vector<std::vector<double>>& gradients) {
    derivatives.clear();
    gradients.clear();
    if (ErrorPending()) return false;
    const size_t length = static_cast<size_t>(std::max(1, structure.PageLength()));
    const size_t k = static_cast<size_t>(spec.CoefficientCount());
    if (b.size() != k) {
        SetError(kErrorInternal);
        return false;
    }
    const int* observations = nullptr;
    const int n = structure.GetAllObs(&observations, nullptr);
    std::vector<double> residuals(length, 0.0);
    derivatives.assign(k, std::vector<double>(length, 0.0));
    if (!spec.FillResiduals(b, residuals) || !spec.FillDerivatives(b, residuals, derivatives)) return false;
    // The swept values are read at the structure's observations only.
    auto sweep = [&](std::vector<double> values, std::vector<double>& out) {
        if (fixedBits != 0 && !SweepFixedEffects(structure, fixedBits, values)) return false;
        out = std::move(values);
        return true;
    };
    std::vector<double> e;
    if (!sweep(residuals, e)) return false;
    const double scale = spec.EffectScale(b);
    for (size_t j = k - std::min(k, static_cast<size_t>(arCount)); j < k && fixedBits != 0; ++j) {
        if (scale == 0.0) {
            SetError(kErrorInternal);
            return false;
        }
        for (int q = 0; q < n; ++q) {
            const size_t t = static_cast<size_t>(observations[q]);
            derivatives[j][t] -= (residuals[t] - e[t]) / scale;
        }
    }
    gradients.assign(k, std::vector<double>(length, 0.0));
    for (size_t j = 0; j < k; ++j) {
        std::vector<double> x;
        if (!sweep(derivatives[j], x)) return false;
        for (int q = 0; q < n; ++q) {
            const size_t t = static_cast<size_t>(observations[q]);
            gradients[j][t] = -2.0 * e[t] * x[t];
        }
    }
    // Off the observations the derivatives are not defined.
    std::vector<char> on(length, 0);
    for (int q = 0; q < n; ++q) on[static_cast<size_t>(observations[q])] = 1;
    for (std::vector<double>& column : derivatives)
        for (size_t t = 0; t < length; ++t)
            if (!on[t]) column[t] = NA;
    return true;
}
