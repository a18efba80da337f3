// The effects tests of an estimated pool: the redundant fixed effects test
// (the pool without the tested fixed effects) and the correlated random
// effects Hausman test (the pool with the tested random effects made
// fixed), each test pool estimated over the same cross-sections and sample
// and compared through the panel tests' statistics and tables.
#include <functional>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "output/table/dense_table.h"
#include "estimation/panel/panel_effects_tests.h"
#include "estimation/panel/panel_options.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_dialog_records.h"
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

// A copy of the pool with the specification of the parts, no stored
// effects or weighting and its options rewritten by edit, estimated as a
// test pool; 1738 when edit changed no option. Null with the error pending.
std::unique_ptr<Pool> EstimateRewrittenPool(Pool& pool, const PoolSpecParts& parts,
                                            const std::function<bool(EquationOptions&)>& edit,
                                            bool dropCollinear = false) {
    if (ErrorPending()) return nullptr;
    auto target = std::make_unique<Pool>();
    pool.CopyInto(*target);
    if (ErrorPending()) return nullptr;
    // The test pool substitutes the pool's @INGRP calls: it needs its groups.
    target->groups = pool.groups;
    target->dropCollinear = dropCollinear;
    BuildPoolSpecification(*target, parts);
    target->effectsCase = 0;
    target->weightingType = 0;
    if (!edit(target->options)) {
        SetError(kErrorNoSuchEffects);
        return nullptr;
    }
    pool.EstimateTestPool(*target);
    if (ErrorPending()) return nullptr;
    return target;
}

// The effect options of an estimated pool; false with error 53 without
// estimates or another error pending.
bool ReadEstimatedEffects(const Pool& pool, PoolEqTran& record) {
    if (ErrorPending()) return false;
    if (!pool.estimated || !pool.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    record.LoadFromPool(pool);
    record.ParseOptions(&pool.options);
    return !ErrorPending();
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
    PoolSpecParts parts;
    parts.Parse(specification, true, false);
    std::string common = "C ";
    for (const std::string& word : PoolWords(parts.commonRegressors))
        if (UpperAscii(word) != "C") common += word + " ";
    parts.commonRegressors = common;
    // Every effect asked for is made fixed; only when none of them is
    // random is there nothing to compare.
    // Regressors that the fixed effects absorb leave the counterpart, so
    // that the comparison covers the others.
    return EstimateRewrittenPool(
        *this, parts,
        [which](EquationOptions& items) {
            bool changed = false;
            if (which & 1) changed = RandomToFixed(items, "CX") || changed;
            if (which & 2) changed = RandomToFixed(items, "PER") || changed;
            return changed;
        },
        true);
}

viewObject* Pool::ViewRandomEffectsTest() {
    PoolEqTran record;
    if (!ReadEstimatedEffects(*this, record)) return nullptr;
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
    PoolSpecParts parts;
    parts.Parse(specification, true, false);
    if (PoolWords(parts.commonRegressors).empty() && PoolWords(parts.crossSectionRegressors).empty() &&
        PoolWords(parts.periodRegressors).empty())
        parts.commonRegressors = "C ";
    return EstimateRewrittenPool(*this, parts, [bits](EquationOptions& items) {
        bool cleared = false;
        if (bits & 1) cleared = ClearOption(items, "CX") || cleared;
        if (bits & 2) cleared = ClearOption(items, "PER") || cleared;
        return cleared;
    });
}

viewObject* Pool::ViewFixedEffectsTest() {
    PoolEqTran record;
    if (!ReadEstimatedEffects(*this, record)) return nullptr;
    if (coarseMethod == kMethodTSLS) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    const bool cross = record.crossEffect == kCrossFixed, period = record.periodEffect == kPeriodFixed;
    if (!cross && !period) {
        SetErrorWithChars(kErrorTestNeedsEstimation, "", "fixed effects. \n\nPlease re-estimate pool equation.");
        return nullptr;
    }
    return RedundantFixedEffectsTable(*this, "Pool", cross, period, [this](int bits) -> std::unique_ptr<Equation> {
        return EstimateWithoutEffects(bits);
    });
}

namespace {

// The words of a specification part, upper case, blank-joined with a
// trailing blank (empty for none).
std::string PartText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += word + " ";
    return text;
}

std::string ArText(const std::vector<int>& lags) {
    std::string text;
    for (int lag : lags) text += "AR(" + std::to_string(lag) + ") ";
    return text;
}

// A test pool of the pool with the specification text, estimated over the
// pool's cross-sections and sample; null with the error pending.
std::unique_ptr<Pool> EstimateVariant(Pool& pool, const std::string& specification) {
    if (ErrorPending()) return nullptr;
    auto target = std::make_unique<Pool>();
    pool.CopyInto(*target);
    if (ErrorPending()) return nullptr;
    target->groups = pool.groups;
    PoolSpecParts parts;
    parts.Parse(specification, true, false);
    BuildPoolSpecification(*target, parts);
    // A weighted pool is compared under its own weights.
    if (pool.weightingType != 0) {
        ClearOption(target->options, "ITER");
        for (std::string& item : target->options.items)
            if (TrimmedBlanks(item).empty()) {
                item = "ITER=NONE";
                break;
            }
    }
    target->effectsCase = 0;
    target->weightingType = 0;
    pool.EstimateTestPool(*target);
    if (ErrorPending()) return nullptr;
    return target;
}

// The instrument sections of the handler's words.
std::string InstrumentText(const PoolWordLists& w) {
    std::string text;
    if (!w.commonInstruments.empty()) text += "@INST " + PartText(w.commonInstruments);
    if (!w.crossSectionInstruments.empty()) text += "@CXINST " + PartText(w.crossSectionInstruments);
    if (!w.periodInstruments.empty()) text += "@PERINST " + PartText(w.periodInstruments);
    return text;
}

// Removes the first blank-delimited occurrence of the word from the
// padded text; false when it is not there.
bool RemoveWord(std::string& padded, const std::string& word) {
    const size_t at = padded.find(" " + word + " ");
    if (at == std::string::npos) return false;
    padded.erase(at, word.size() + 1);
    return true;
}

}  // namespace

viewObject* Pool::ViewOmittedVariablesTest(const std::string& text) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    if (specification.find('=') != std::string::npos) {
        SetError(kErrorListSpecificationRequired);
        return nullptr;
    }
    // Without a text the dialog asks for the three kinds of test variables;
    // where none may be shown the test pool is the pool itself.
    PoolSpecParts test;
    if (!TrimmedBlanks(text).empty()) {
        test.Parse(text, false, true);
    } else {
        PoolOmittedBuffers buffers;
        if (HasDialog("POOL_TEST_OMIT") && CanShowDialog()) {
            if (RunDialog("POOL_TEST_OMIT", buffers) != kDialogOk) {
                SetError(kErrorSilent);
                return nullptr;
            }
            test.commonRegressors = UpperAscii(TrimmedBlanks(buffers.common));
            test.crossSectionRegressors = UpperAscii(TrimmedBlanks(buffers.crossSection));
            test.periodRegressors = UpperAscii(TrimmedBlanks(buffers.period));
        }
    }
    PoolSpecParts own;
    own.Parse(specification, true, false);
    if (ErrorPending()) return nullptr;
    auto nonEmpty = [](const std::string& part) { return !PoolWords(part).empty(); };
    std::string spec = own.dependent + " ";
    if (nonEmpty(own.commonRegressors)) spec += own.commonRegressors + " ";
    if (nonEmpty(test.commonRegressors)) spec += test.commonRegressors + " ";
    if (nonEmpty(own.crossSectionRegressors) || nonEmpty(test.crossSectionRegressors))
        spec += "@cxreg " + own.crossSectionRegressors + " " + test.crossSectionRegressors + " ";
    if (nonEmpty(own.periodRegressors) || nonEmpty(test.periodRegressors))
        spec += "@perreg " + own.periodRegressors + " " + test.periodRegressors + " ";
    if (nonEmpty(own.commonInstruments)) spec += "@inst " + own.commonInstruments + " ";
    if (nonEmpty(own.crossSectionInstruments)) spec += "@cxinst " + own.crossSectionInstruments + " ";
    if (nonEmpty(own.periodInstruments)) spec += "@perinst " + own.periodInstruments + " ";
    std::unique_ptr<Pool> unrestricted = EstimateVariant(*this, spec);
    if (!unrestricted) return nullptr;
    if (unrestricted->GetParameterCount() == GetParameterCount()) {
        SetErrorWithChars(kErrorIllegalVariableList, "",
                          "for addition. Test equation does not have relevant omitted variables.");
        return nullptr;
    }
    return ReportNestedModelTest(*unrestricted, *unrestricted, *this, "Omitted Variables: " + TrimmedBlanks(text),
                                 false);
}

viewObject* Pool::ViewRedundantVariablesTest(const std::string& text) {
    if (ErrorPending()) return nullptr;
    // The pool's own state, as its other views name it.
    if (!estimated || !estimates) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Pool", "");
        return nullptr;
    }
    const std::vector<std::string> tested = PoolWords(UpperAscii(text));
    if (tested.empty()) return nullptr;
    PoolHandler handler(*this, true);
    if (!handler.Prepare()) return nullptr;
    const PoolWordLists& w = handler.Words();
    std::string common = " " + PartText(w.common), cross = " " + PartText(w.crossSection),
                period = " " + PartText(w.period), commonAr = " " + ArText(w.commonAr),
                crossAr = " " + ArText(w.crossSectionAr);
    for (const std::string& word : tested) {
        const bool ar = word.substr(0, word.find('(')) == "AR";
        const bool removed = ar ? RemoveWord(commonAr, word) || RemoveWord(crossAr, word)
                                : RemoveWord(common, word) || RemoveWord(cross, word) || RemoveWord(period, word);
        if (!removed) {
            SetErrorWithChars(kErrorNotInEquation, (" " + word + " ").c_str(), "");
            return nullptr;
        }
    }
    std::string spec = w.dependent + " " + common + " " + commonAr + " ";
    if (!PoolWords(cross).empty() || !PoolWords(crossAr).empty()) spec += "@CXREG " + cross + " " + crossAr + " ";
    if (!PoolWords(period).empty()) spec += "@PERREG " + period + " ";
    spec += InstrumentText(w);
    std::unique_ptr<Pool> restricted = EstimateVariant(*this, spec);
    if (!restricted) return nullptr;
    if (restricted->GetParameterCount() == GetParameterCount()) {
        SetErrorWithChars(kErrorIllegalVariableList, "", "for exclusion. Test equation does not have relevant restrictions.");
        return nullptr;
    }
    return ReportNestedModelTest(*restricted, *this, *restricted, "Redundant Variables: " + TrimmedBlanks(text), false);
}
