// The admissibility check of a panel specification and the driver of one
// linear panel estimation.

#include "estimation/panel/panel_driver.h"

#include <string>

#include "core/text/current_error.h"
#include "core/numbers/na.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"

namespace {

// Screens a panel specification against its settings, runs one linear estimation and sheds bulky
// weight records afterwards. CheckPanelSpecification stops at the first inadmissible combination
// and leaves through Refuse, which words the error. EstimateLinearPanel does not call that check
// itself; it lets one estimator fill the results and weights, then reuses it for the unweighted
// statistics. All steps share the global pending error: one that is already set ends the check or
// the estimation before any work.
const char kExplicitText[] =
    "specifications involving an explicit equation. You must specify your equation as a dependent variable "
    "followed by a list of regressors";

// Returns false so that a caller can refuse in one statement. Without report the error is set and
// then cleared, leaving no trace.
bool Refuse(int code, const std::string& subject, const std::string& detail, bool report) {
    SetErrorWithChars(code, subject.c_str(), detail.c_str());
    if (!report) ClearError();
    return false;
}

}  // namespace

bool CheckPanelSpecification(const TsCxEstimatorSettings& settings, const PanelSampleStructure& structure,
                             const PanelSpecificationFlags& flags, bool report) {
    // An earlier error stays pending even without report; going on would let Refuse overwrite or
    // clear it.
    if (ErrorPending()) return false;
    if (!settings.Validate(report)) return false;
    const bool random = settings.randomBits != 0;
    if (random && (flags.isExplicit || flags.hasArTerms))
        return Refuse(kErrorRandomEffectsNotEstimable, "",
                      std::string("in ") + (flags.isExplicit ? kExplicitText : "specifications containing AR terms") +
                          ".",
                      report);
    const int n = structure.CrossSectionCount(), t = structure.PeriodCount();
    // The cross-section residual covariance is n by n and is estimated from t periods, so it is
    // singular when t < n. With n = 20, t = 12 is refused and t = 20 passes; period SUR below
    // mirrors this.
    if (settings.weightType == kWeightCrossSur && t < n)
        return Refuse(kErrorInsufficientObservations, "",
                      "for cross-section SUR estimation (number of periods must equal or exceed number of "
                      "cross-sections).",
                      report);
    if (settings.weightType == kWeightPeriodSur && n < t)
        return Refuse(kErrorInsufficientObservations, "",
                      "for period SUR estimation (number of cross-sections must equal or exceed number of "
                      "periods).",
                      report);
    if (flags.hasArTerms) {
        // Later matches overwrite earlier ones, so the message names the last conflict: period
        // weights together with differencing report the differencing.
        const char* match = nullptr;
        if (settings.HasPeriodWeights()) match = "period weights";
        if (settings.fixedBits & 2) match = "period fixed effects";
        if (random) match = "random effects";
        if (settings.IsDifferenced()) match = "first difference or orthogonal deviation models";
        if (match) return Refuse(kErrorNotAllowed, "AR terms", std::string("with ") + match + ".", report);
    }
    if (settings.IsDifferenced()) {
        // The last match wins here too, so an explicit equation outranks the other conflicts in
        // the message.
        const char* match = nullptr;
        if (settings.HasGlsWeights()) match = "GLS specification";
        if (settings.gmmWeighting == 1 || settings.gmmWeighting == 4) match = "cross-section system weights";
        if (settings.covarianceMethod == 1 || settings.covarianceMethod == 4)
            match = "cross-section covariance robust standard errors";
        if (flags.isExplicit) match = kExplicitText;
        if (match) {
            const char* subject = settings.effectsCase == 9 || settings.effectsCase == 11
                                      ? "First difference transformation"
                                      : "Orthogonal deviation transformation";
            return Refuse(kErrorNotAllowed, subject, std::string("with ") + match + ".", report);
        }
    }
    if (flags.isExplicit && !settings.balanced && (settings.fixedBits == 3 || settings.randomBits == 3))
        return Refuse(kErrorNotAllowed, "Explicit two-way fixed effects specifications", "with unbalanced data.",
                      report);
    // Effects are normalized against the intercept; without a constant their common level cannot
    // be separated.
    if ((settings.fixedBits || settings.randomBits) && !flags.hasConstant)
        return Refuse(kErrorUnableToNormalize, "Cannot find constant equivalent in equation specification.",
                      "effects estimates.", report);
    return true;
}

bool TrimPanelWeights(RandomEffectsComponents& weights, PackedSymMatrix& instrumentWeighting) {
    // Packed elements count 8 bytes each. With no detail, 6400 elements make exactly 51200 bytes
    // and stay; 6401 are dropped.
    const int64_t bytes = weights.DetailBytes() + 8 * instrumentWeighting.ElementCount();
    if (bytes <= 51200) return false;
    weights.DropDetail();
    instrumentWeighting = PackedSymMatrix();
    return true;
}

bool EstimateLinearPanel(PanelEstData& data, const TsCxEstimatorSettings& settings, const IterationSettings& iteration,
                         RandomEffectsComponents& weights, PackedSymMatrix& instrumentWeighting,
                         PanelFitResults& results, PanelFitResults* unweighted, const std::vector<int>* positions) {
    if (ErrorPending()) return false;
    bool ok = false;
    {
        // The inner block ends the estimator's life before the failure path clears the weight
        // records it was given.
        PanelEstimatorLS estimator(data, settings, results, weights, instrumentWeighting, true);
        estimator.iteration = iteration;
        ok = !ErrorPending() && estimator.Estimate(RealVector(), positions);
        // Without a weight type, unweighted is left untouched, even when it is supplied.
        if (ok && unweighted && settings.weightType != kWeightNone) {
            PanelLsResids resids(data.dependent->Structure(), settings);
            // Dropped regressors are NA in the results but took no part
            // in the fit.
            RealVector b;
            if (!b.Allocate(results.coefficients.length)) return false;
            for (int j = 0; j < b.length; ++j) b[j] = IsMissing(results.coefficients[j]) ? 0.0 : results.coefficients[j];
            // Nothing is refitted: the weighted fit's coefficients and inverse moments are
            // evaluated again. An error here fails the whole run, so the weights are discarded as
            // well.
            estimator.ComputeStatistics(settings, b, resids, results.inverseMoments, *unweighted, false, positions);
            ok = !ErrorPending();
        }
    }
    if (!ok) {
        weights.Clear();
        instrumentWeighting = PackedSymMatrix();
        return false;
    }
    return true;
}
