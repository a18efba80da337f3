// The effects tests of an estimated pool: the redundant fixed effects test
// (the pool without the tested fixed effects) and the correlated random
// effects Hausman test (the pool with the tested random effects made
// fixed), each test pool estimated over the same cross-sections and sample
// and compared through the panel tests' statistics and tables.
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/equation.h"
#include "estimation/panel/panel_effects_tests.h"
#include "estimation/panel/panel_options.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/pool/pool_options.h"
#include "estimation/pool/pool_spec_parts.h"

namespace {

// Clears every option item whose name (the text before "=") is the key;
// returns whether one was cleared.
bool ClearOption(EquationOptions& options, const char* key) {
    bool cleared = false;
    for (std::string& item : options.items) {
        const std::string upper = UpperAscii(TrimmedBlanks(item));
        if (upper.substr(0, upper.find('=')) != key) continue;
        item.clear();
        cleared = true;
    }
    return cleared;
}

// Rewrites every item KEY=R as KEY=F; returns whether one changed.
bool RandomToFixed(EquationOptions& options, const char* key) {
    bool changed = false;
    const std::string random = std::string(key) + "=R";
    for (std::string& item : options.items) {
        if (UpperAscii(TrimmedBlanks(item)) != random) continue;
        item = std::string(key) + "=F";
        changed = true;
    }
    return changed;
}

}  // namespace

void Pool::EstimateTestPool(Pool& target) {
    if (ErrorPending()) return;
    // Over the cross-sections and sample of the estimates, with the tested
    // pool's estimates standing in the coefficient objects, which get their
    // own values back afterwards.
    target.identifierText = estimationIdentifierText.empty() ? identifierText : estimationIdentifierText;
    if (estimates) target.sampleText = estimates->sampleText;
    SavedCoefficients saved;
    UpdateCoefs(1, &saved);
    if (!ErrorPending()) EstimatePool(target);
    Equation::RestoreCoefs(saved);
}

std::unique_ptr<Pool> Pool::EstimateFixedEffectsCounterpart(int which) {
    if (ErrorPending()) return nullptr;
    auto target = std::make_unique<Pool>();
    CopyInto(*target);
    if (ErrorPending()) return nullptr;
    PoolSpecParts parts;
    parts.Parse(specification, true, false);
    std::string common = "C ";
    for (const std::string& word : PoolWords(parts.commonRegressors))
        if (UpperAscii(word) != "C") common += word + " ";
    parts.commonRegressors = common;
    BuildPoolSpecification(*target, parts);
    target->effectsCase = 0;
    target->weightingType = 0;
    // Every effect asked for is made fixed; only when none of them is
    // random is there nothing to compare.
    bool changed = false;
    if (which & 1) changed = RandomToFixed(target->options, "CX") || changed;
    if (which & 2) changed = RandomToFixed(target->options, "PER") || changed;
    if (!changed) {
        SetError(kErrorNoSuchEffects);
        return nullptr;
    }
    EstimateTestPool(*target);
    if (ErrorPending()) return nullptr;
    return target;
}

viewObject* Pool::ViewRandomEffectsTest() {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    PoolEqTran record(*this);
    record.ParseOptions(&options);
    if (ErrorPending()) return nullptr;
    const bool cross = record.crossEffect == kCrossRandom, period = record.periodEffect == kPeriodRandom;
    if (!cross && !period) {
        SetErrorWithChars(kErrorTestNeedsEstimation, "", "random effects. \n\nPlease re-estimate pool equation.");
        return nullptr;
    }
    return CorrelatedRandomEffectsTable(*this, "Pool", cross, period, record.covarianceMethod != 0,
                                        [this](int which) -> std::unique_ptr<Equation> {
                                            return EstimateFixedEffectsCounterpart(which);
                                        });
}

std::unique_ptr<Pool> Pool::EstimateWithoutEffects(int bits) {
    if (ErrorPending()) return nullptr;
    auto target = std::make_unique<Pool>();
    CopyInto(*target);
    if (ErrorPending()) return nullptr;
    PoolSpecParts parts;
    parts.Parse(specification, true, false);
    if (PoolWords(parts.commonRegressors).empty() && PoolWords(parts.crossSectionRegressors).empty() &&
        PoolWords(parts.periodRegressors).empty())
        parts.commonRegressors = "C ";
    BuildPoolSpecification(*target, parts);
    target->effectsCase = 0;
    target->weightingType = 0;
    bool cleared = false;
    if (bits & 1) cleared = ClearOption(target->options, "CX") || cleared;
    if (bits & 2) cleared = ClearOption(target->options, "PER") || cleared;
    if (!cleared) {
        SetError(kErrorNoSuchEffects);
        return nullptr;
    }
    EstimateTestPool(*target);
    if (ErrorPending()) return nullptr;
    return target;
}

viewObject* Pool::ViewFixedEffectsTest() {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    if (coarseMethod == kMethodTSLS) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    PoolEqTran record(*this);
    record.ParseOptions(&options);
    if (ErrorPending()) return nullptr;
    const bool cross = record.crossEffect == kCrossFixed, period = record.periodEffect == kPeriodFixed;
    if (!cross && !period) {
        SetErrorWithChars(kErrorTestNeedsEstimation, "", "fixed effects. \n\nPlease re-estimate pool equation.");
        return nullptr;
    }
    return RedundantFixedEffectsTable(*this, "Pool", cross, period, [this](int bits) -> std::unique_ptr<Equation> {
        return EstimateWithoutEffects(bits);
    });
}
