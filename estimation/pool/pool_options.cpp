// The pool estimation option record and its storing into the pool.
#include "estimation/pool/pool_options.h"

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_series_lists.h"
#include "estimation/pool/pool_spec_parts.h"

namespace {

std::string WithoutC(const std::string& text) {
    std::string kept;
    for (const std::string& word : PoolWords(text))
        if (UpperAscii(word) != "C") kept += word + " ";
    return kept;
}

}  // namespace

PoolEqTran::PoolEqTran() { ClearTexts(); }

PoolEqTran::PoolEqTran(const Pool& pool) {
    ClearTexts();
    if (pool.coarseMethod != kMethodLS && pool.coarseMethod != kMethodTSLS && pool.coarseMethod != kMethodPoolToSystem) {
        SetErrorWithChars(kErrorInternal, "", "- a pool estimated by another method");
        return;
    }
    LoadFromPool(pool);
}

void PoolEqTran::ClearTexts() {
    dependent.clear();
    commonRegressors.clear();
    crossSectionRegressors.clear();
    periodRegressors.clear();
    commonInstruments.clear();
    crossSectionInstruments.clear();
    periodInstruments.clear();
    crossSectionFixedEffects = 0;
    dependentTransformation = 0;
}

void PoolEqTran::SetEffectsFromCase(int effectsCase) {
    static const int kEffects[9][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 2}, {2, 1}, {1, 2}};
    const bool known = effectsCase >= 0 && effectsCase <= 8;
    crossEffect = known ? kEffects[effectsCase][0] : 0;
    periodEffect = known ? kEffects[effectsCase][1] : 0;
    if (crossEffect != 0) crossSectionFixedEffects = 1;
}

void PoolEqTran::LoadFromPool(const Pool& pool) {
    if (ErrorPending()) return;
    pool_ = &pool;
    method = pool.coarseMethod == kMethodTSLS || pool.coarseMethod == kMethodPoolToSystem ? kPanelTSLS : kPanelLS;
    PoolSpecParts parts;
    parts.Parse(pool.specification, true, false);
    dependent = parts.dependent;
    commonRegressors = parts.commonRegressors;
    crossSectionRegressors = parts.crossSectionRegressors;
    periodRegressors = parts.periodRegressors;
    commonInstruments = parts.commonInstruments;
    crossSectionInstruments = parts.crossSectionInstruments;
    periodInstruments = parts.periodInstruments;
    sampleText = pool.sampleText;
    SetEffectsFromCase(pool.effectsCase);
    keepWeights = 0;
    glsWeights = pool.weightingType >= 1 && pool.weightingType <= 4 ? pool.weightingType : 0;
}

void PoolEqTran::ParseOptions(const EquationOptions* options) {
    if (ErrorPending() || !options) return;
    TsCxEqTran::ParseOptions(options);
    if (ErrorPending()) return;
    crossSectionFixedEffects = crossEffect != 0 ? 1 : 0;
    bool constant = false, none = false;
    for (const std::string& item : options->items) {
        const std::string upper = UpperAscii(item);
        constant = constant || upper == "C";
        none = none || upper == "N";
    }
    if (constant) commonRegressors = "C " + WithoutC(commonRegressors);
    else if (none) commonRegressors = WithoutC(commonRegressors);
}

bool PoolEqTran::HasARTerms() const {
    std::string joined;
    for (const std::string* text : {&commonRegressors, &crossSectionRegressors, &periodRegressors}) {
        for (const std::string& word : PoolWords(*text)) {
            // A group name stands for its members; words with "?" stay.
            const int group = pool_ && word.find('?') == std::string::npos ? pool_->FindGroup(word) : -1;
            joined += (group >= 0 ? pool_->Groups()[static_cast<size_t>(group)].members : word) + " ";
        }
    }
    for (const std::string& word : PoolWords(UpperAscii(joined)))
        if (word.substr(0, word.find('(')) == "AR") return true;
    return false;
}

bool PoolEqTran::HasSpecification() const {
    return !PoolWords(dependent).empty() &&
           (!PoolWords(commonRegressors).empty() || !PoolWords(crossSectionRegressors).empty() ||
            !PoolWords(periodRegressors).empty());
}

void StoreEstimationOptions(Pool& pool, PoolEqTran& record, bool show) {
    if (ErrorPending()) return;
    PoolSpecParts parts;
    parts.dependent = record.dependent;
    parts.commonRegressors = record.commonRegressors;
    parts.crossSectionRegressors = record.crossSectionRegressors;
    parts.periodRegressors = record.periodRegressors;
    parts.commonInstruments = record.commonInstruments;
    parts.crossSectionInstruments = record.crossSectionInstruments;
    parts.periodInstruments = record.periodInstruments;
    BuildPoolSpecification(pool, parts);
    pool.sampleText = UpperAsciiOutsideQuotes(record.sampleText);
    const int effectsCase = record.GetEffectsCase();
    if (ErrorPending()) return;
    pool.effectsCase = effectsCase;
    pool.weightingType = record.GetWeightType();
    if (pool.coarseMethod != kMethodPoolToSystem)
        pool.fineMethod = pool.coarseMethod = record.method == kPanelTSLS ? kMethodTSLS : kMethodLS;
    record.PrintOptions(pool.options, show);
}
