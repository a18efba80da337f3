// The linear panel estimator's run: construction and the counts of the
// fit, the residual holder, the solves over the settings' transformation
// and the weight iteration between them.

#include "estimation/panel/panel_estimator.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/dense/factorisations.h"

namespace {

// Estimates a linear panel equation by least squares or instrumental variables, with fixed
// effects, random effects and weights applied through transform specs. The constructor takes the
// counts and, when asked, sizes the results and weights. Estimate then computes the effects means
// and runs the weight iteration, in which each round turns the current coefficients into
// residuals, the residuals into weights and the weights into a new solve. Statistics, covariance
// and effects come last. Data, results and weights are held by reference, so they must outlive the
// estimator.
constexpr double kEpsilon = 2.220446049250313e-16;

}  // namespace

// The vector reads and writes the buffer in place, so values_ must be initialised before vector_
// and must not be resized later. An empty page still gets one element, so there is a valid
// address.
PanelLsResids::PanelLsResids(const PanelSampleStructure& structure, const TsCxEstimatorSettings& settings)
    : values_(static_cast<size_t>(std::max(1, structure.PageLength())), 0.0),
      vector_(std::make_unique<PanelEstVector>(values_.data(), &structure)) {
    vector_->SetWritableRows({values_.data()});
    vector_->Prepare(settings.GetTransformation());
    ResetMeans(settings);
}

// Sizes the means for one column and the present effects; the iteration calls it before computing
// the means of new residuals.
void PanelLsResids::ResetMeans(const TsCxEstimatorSettings& settings) {
    const PanelSampleStructure& s = vector_->Structure();
    vector_->means.Allocate(settings.fixedBits | settings.randomBits, s.CrossSectionCount(), s.PeriodCount(), 1);
}

// Gives the weights a neutral start for the first solve. Status becomes 0 only at the end, so an
// allocation failure does not mark the record as ready.
bool RandomEffectsComponents::Prepare(int weightType, int crossSections, int periods, bool balancedSample) {
    Clear();
    if (ErrorPending()) return false;
    auto fill = [](RealVector& v, int n, double value) {
        if (!v.Allocate(std::max(0, n))) return false;
        v.Fill(value);
        return true;
    };
    switch (weightType) {
        case kWeightCrossRandom: case kWeightPeriodRandom: case kWeightTwoWayRandom:
            // Only an unbalanced sample gets a theta for each group. One-way weights fill the
            // vector of their own dimension and two-way weights fill both.
            if (!balancedSample) {
                if (weightType != kWeightPeriodRandom && !fill(crossThetas, crossSections, 0.0)) return false;
                if (weightType != kWeightCrossRandom && !fill(periodThetas, periods, 0.0)) return false;
            }
            break;
        case kWeightCrossDiagonal: case kWeightPeriodDiagonal: {
            dimension = weightType == kWeightCrossDiagonal ? 1 : 2;
            const int n = dimension == 1 ? crossSections : periods;
            // Unit weights until the first residuals are in: the first
            // solve is the unweighted one.
            if (!fill(groupVariances, n, 1.0) || !fill(weights, n, 1.0)) return false;
            break;
        }
        case kWeightCrossSur: case kWeightPeriodSur: {
            dimension = weightType == kWeightCrossSur ? 1 : 2;
            const int n = dimension == 1 ? crossSections : periods;
            if (!surCovariance.Allocate(n)) return false;
            surCovariance.Fill(0.0);
            // The identity matrix stands for no correlation and equal variances, so SUR also
            // starts unweighted.
            for (int i = 0; i < n; ++i) *surCovariance.At(i, i) = 1.0;
            break;
        }
        default: break;
    }
    status = 0;
    return true;
}

// Counts 8 bytes per stored double in the parts that DropDetail releases; the 64-bit cast keeps
// the sum from overflowing an int.
int64_t RandomEffectsComponents::DetailBytes() const {
    return 8 * (static_cast<int64_t>(crossThetas.length) + periodThetas.length + groupVariances.length +
                surCovariance.ElementCount());
}

// Status 2 records that the detail is gone: PrepareWeights then refuses to reuse the record as
// pre-specified weights.
void RandomEffectsComponents::DropDetail() {
    status = 1;
    crossThetas = RealVector();
    periodThetas = RealVector();
    groupVariances = RealVector();
    surCovariance = PackedSymMatrix();
    status = 2;
}

// With prepare clear, the results, weights and instrument weighting stay as the caller passes them
// and only the counts and the work matrix are set up.
PanelEstimatorBase::PanelEstimatorBase(PanelEstData& data, const TsCxEstimatorSettings& settings,
                                       PanelFitResults& results, RandomEffectsComponents& weights,
                                       PackedSymMatrix& instrumentWeighting, bool prepare)
    : data_(data), settings_(settings), results_(results), weights_(weights),
      instrumentWeighting_(instrumentWeighting) {
    if (ErrorPending()) return;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int n = s.CrossSectionCount(), t = s.PeriodCount();
    k_ = data_.regressors->ColumnCount();
    fixedCount_ = ((settings_.fixedBits & 1) ? n : 0) + ((settings_.fixedBits & 2) ? t : 0);
    randomCount_ = ((settings_.randomBits & 1) ? n : 0) + ((settings_.randomBits & 2) ? t : 0);
    // Each fixed dimension costs one parameter less than its groups. With 3 regressors, 10
    // cross-sections and 5 periods both fixed, this is 3 + 15 - 2 = 16.
    kEff_ = k_ + fixedCount_ - ((settings_.fixedBits & 1) ? 1 : 0) - ((settings_.fixedBits & 2) ? 1 : 0);
    // Differencing uses up one observation per cross-section: 50 observations over 10
    // cross-sections leave 40.
    nEff_ = s.ObservationCount() - (settings_.IsDifferenced() ? n : 0);
    if (data_.instruments) {
        const int m = data_.instruments->ColumnCount();
        if (prepare && !instrumentWeighting_.Allocate(m)) return;
        if (prepare) instrumentWeighting_.Fill(0.0);
        if (!work_.Allocate(k_, m)) return;
    }
    if (prepare) PrepareResults();
}

void PanelEstimatorBase::PrepareResults() {
    if (ErrorPending()) return;
    const int effects = fixedCount_ + randomCount_;
    // Effects arrays are allocated only when there are effects; Estimate looks at their length to
    // decide whether to compute them.
    if (effects > 0) {
        if (!results_.effects.Allocate(effects) || !results_.effectsSecond.Allocate(effects)) return;
        results_.effects.Fill(0.0);
        results_.effectsSecond.Fill(0.0);
    }
    PrepareWeights();
    if (ErrorPending()) return;
    if (!results_.coefficients.Allocate(k_) || !results_.covariance.Allocate(k_) ||
        !results_.inverseMoments.Allocate(k_))
        return;
    results_.k = kEff_;
    results_.n = nEff_;
}

void PanelEstimatorBase::PrepareWeights() {
    if (ErrorPending()) return;
    data_.AllocateMeans(settings_.fixedBits | settings_.randomBits);
    if (settings_.noIteration) {
        // Pre-specified weights: the stored record, unchanged.
        if (weights_.status == 2) SetError(kErrorGlsWeightsNotSaved);
        return;
    }
    const PanelSampleStructure& s = data_.dependent->Structure();
    weights_.Prepare(settings_.weightType, s.CrossSectionCount(), s.PeriodCount(), settings_.balanced != 0);
}

// Resets the spec before adding the parts asked for, so nothing carries over from an earlier use.
void PanelEstimatorBase::SetupSpec(PanelTransformSpec& spec, const PanelMeans& means,
                                   const TsCxEstimatorSettings& settings, bool withFixed, bool addOverall,
                                   bool withWeights) {
    spec.Reset();
    if (withFixed) spec.SetupFixedEffects(settings, means, addOverall);
    if (withWeights) spec.SetupRandomEffectsAndWeights(settings, means, weights_, false);
}

int PanelEstimatorBase::Solve(const TsCxEstimatorSettings& settings, RealVector& b, PackedSymMatrix& inverse) {
    if (ErrorPending()) return 0;
    const bool weighted = settings.weightType != kWeightNone;
    PanelTransformSpec ySpec, xSpec, zSpec;
    // Each matrix gets its own spec because each is transformed with its own means, while settings
    // and weights are common to all.
    SetupSpec(ySpec, data_.dependent->means, settings, true, true, weighted);
    SetupSpec(xSpec, data_.regressors->means, settings, true, true, weighted);
    if (!data_.instruments) return data_.SolveLeastSquares(b, inverse, &ySpec, &xSpec);
    SetupSpec(zSpec, data_.instruments->means, settings, true, true, weighted);
    RealMatrix zx;
    const int kept = data_.SolveInstrumental(b, inverse, zx, instrumentWeighting_, &ySpec, &xSpec, &zSpec);
    // Keeps X'Z, one row per regressor and one column per instrument, matching the size the
    // constructor gave work_.
    if (kept > 0) work_ = RealMatrix::TransposeOf(zx);
    return kept;
}

void PanelEstimatorBase::ComputeResiduals(PanelLsResids& resids, const RealVector& b) {
    if (ErrorPending()) return;
    // Differenced data take a separate path; the code below works on the variables as they stand.
    if (data_.dependent->DifferenceMode()) {
        ComputeTransformedResiduals(resids, b);
        return;
    }
    const PanelSampleStructure& s = data_.dependent->Structure();
    RealMatrix negated, result;
    if (!negated.Allocate(1, k_) || !result.Allocate(1, std::max(1, s.PageLength()))) return;
    // Negated coefficients let one product-and-add call give y - Xb: with y = 5, x = 2 and b = 1.5
    // the residual is 5 - 3 = 2. No specs are passed, so the group effects are still in the
    // residuals.
    for (int j = 0; j < k_; ++j) negated(0, j) = -b[j];
    data_.regressors->AddProductByObservation(negated, *data_.dependent, result, nullptr, nullptr);
    if (ErrorPending()) return;
    double* values = resids.Values();
    for (int o = 0; o < s.PageLength(); ++o) values[o] = result(0, o);
}

// The coefficients passed in are not used, since the iteration starts from its own unweighted
// solve. Failing to converge is no failure: the result is still true, with converged set to 0.
bool PanelEstimatorLS::Estimate(const RealVector&, const std::vector<int>* positions) {
    if (ErrorPending()) return false;
    PanelLsResids resids(data_.dependent->Structure(), settings_);
    // The means must be in place before IterateWeights, because Solve builds its specs from them.
    data_.ComputeAllEffectsMeans(settings_);
    int iterations = 0;
    const bool converged = IterateWeights(results_.coefficients, results_.inverseMoments, iterations);
    // IterateWeights also returns false when it merely did not converge, so the pending error is
    // tested here.
    if (ErrorPending()) return false;
    results_.report = settings_.IteratesWeights() ? 1 : 0;
    results_.ended = 1;
    results_.converged = converged ? 1 : 0;
    results_.weightIterations = iterations;
    if (results_.report)
        results_.message = std::string("Convergence ") + (converged ? "" : "not ") + "achieved after " +
                           std::to_string(iterations) + " weight iterations";
    // The iteration has its own residual holder, so this one is still zero here. The covariance
    // and effects calls below receive the same holder after the statistics.
    ComputeStatistics(settings_, results_.coefficients, resids, results_.inverseMoments, results_, true, positions);
    ComputeCoefCovariance(results_.covariance, results_.inverseMoments, resids);
    if (results_.effects.length > 0) ComputeEffects(results_.effects, resids);
    if (ErrorPending()) return false;
    if (positions || data_.dropCollinear) {
        // A coefficient counts when it is listed and its regressor was not
        // dropped as collinear by the last solve.
        std::vector<char> listed(static_cast<size_t>(k_), positions ? 0 : 1);
        if (positions)
            for (int p : *positions)
                if (p >= 0 && p < k_) listed[static_cast<size_t>(p)] = 1;
        if (data_.dropCollinear) {
            std::vector<char> solved(static_cast<size_t>(k_), 0);
            for (int p : data_.kept)
                if (p >= 0 && p < k_) solved[static_cast<size_t>(p)] = 1;
            // Both conditions must hold. With 4 regressors, positions {0, 2} and kept {0, 1, 3},
            // only coefficient 0 keeps its value.
            for (int j = 0; j < k_; ++j) listed[static_cast<size_t>(j)] &= solved[static_cast<size_t>(j)];
        }
        for (int j = 0; j < k_; ++j) {
            if (listed[static_cast<size_t>(j)]) continue;
            // NA is written last, after the statistics and effects have used the numeric
            // coefficients.
            results_.coefficients[j] = NA;
            for (int i = 0; i < k_; ++i) results_.covariance(i, j) = NA;
        }
    }
    return true;
}

bool PanelEstimatorLS::IterateWeights(RealVector& b, PackedSymMatrix& inverse, int& iterations) {
    if (ErrorPending()) return false;
    b.Fill(0.0);
    inverse.Fill(0.0);
    iterations = 0;
    if (PumpMessages()) return false;
    // The constructor left the weighting at zero, which would make the normal equations zero too,
    // so it must be set before the first solve.
    if (data_.instruments && !PrepareInstrumentWeighting()) return false;
    if (Solve(settings_, b, inverse) <= 0) return false;
    const bool loops = settings_.HasGlsWeights() || settings_.randomBits != 0 || settings_.HasEstimatedGmmWeights();
    // Without weights to estimate, the first solve is final and counts as converged after 0
    // iterations.
    if (!loops) return true;
    PanelLsResids resids(data_.dependent->Structure(), settings_);
    RealVector previous;
    if (!previous.Allocate(k_)) return false;
    bool converged = false;
    // Settings that do not iterate still get one round: weights from the first residuals, then one
    // solve with them.
    const int limit = settings_.IteratesWeights() ? std::max(1, iteration.maxIterations) : 1;
    while (iterations < limit && !converged && weights_.status == 0) {
        if (PumpMessages()) return false;
        // Solve overwrites b, so the old values are saved for the convergence test.
        previous.CopyFrom(b);
        ComputeResiduals(resids, b);
        // The means must belong to the current residuals before the weights are computed from
        // them.
        resids.ResetMeans(settings_);
        resids.Vector().ComputeEffectsMeans(settings_, resids.Vector().means);
        // Pre-specified weights are left as they are, and so is the instrument weighting.
        if (!settings_.noIteration) ComputeWeights(resids, inverse);
        if (data_.instruments && !settings_.noIteration)
            ComputeInstrumentWeighting(settings_.gmmWeighting, resids);
        if (ErrorPending()) return false;
        if (Solve(settings_, b, inverse) <= 0) return false;
        ++iterations;
        double change = 0.0;
        for (int j = 0; j < k_; ++j) {
            const double p = previous[j], c = b[j];
            // Measures a relative change, with a floor of 0.1 so that coefficients near zero do
            // not hold up convergence. From 1 to 1.02 it is 0.04 / 2.02, about 0.02; from 0 to
            // 0.001 it is 0.002 / 0.1 = 0.02. The largest change over the coefficients decides.
            change = std::max(change, 2.0 * std::fabs(c - p) / std::max(0.1, std::fabs(p) + std::fabs(c)));
        }
        converged = change < iteration.tolerance;
    }
    return converged;
}
