// The option record of pool estimation: the panel record's option codes
// with the pool's specification parts, and their storing back into the
// pool as canonical specification, sample, effects case, weighting type,
// method and option texts.
#pragma once

#include <string>

#include "estimation/panel/panel_options.h"

class Pool;

// The record sits in an inline namespace: its name reads as it is, but its
// symbols are its own. The system maker's settings record bears the same
// name, and without this the linker would resolve that record's inline
// constructor, wherever it is not inlined, to this class's constructor.
inline namespace pool_options {

class PoolEqTran : public TsCxEqTran {
public:
    PoolEqTran();
    // The pool's specification, sample, method, effects and weighting;
    // error 500 for a method other than LS, TSLS or a pool being made a
    // system.
    explicit PoolEqTran(const Pool& pool);

    void ClearTexts();
    // Cross-section and period effects of an effects case (1: fixed, 0;
    // 2: random, 0; 3: 0, fixed; 4: 0, random; 5 both fixed; 6 both random;
    // 7 random, fixed; 8 fixed, random; else none).
    void SetEffectsFromCase(int effectsCase);
    void LoadFromPool(const Pool& pool);
    // The panel record's reading, then the pool's: C makes the constant the
    // first common regressor, N removes it.
    void ParseOptions(const EquationOptions* options) override;
    // A word of the regressor texts, groups written out, whose name part is
    // AR.
    bool HasARTerms() const override;
    // A dependent variable and at least one regressor text.
    bool HasSpecification() const;

    std::string sampleText;
    std::string dependent;
    std::string commonRegressors;
    std::string crossSectionRegressors;
    std::string periodRegressors;
    std::string commonInstruments;
    std::string crossSectionInstruments;
    std::string periodInstruments;
    int crossSectionFixedEffects = 0;
    int dependentTransformation = 0;

private:
    const Pool* pool_ = nullptr;
};

}  // namespace pool_options

// Writes the record into the pool: canonical specification, sample text
// (upper case outside quotes), effects case, weighting type, the method
// (unless the pool is being made a system) and the option texts.
void StoreEstimationOptions(Pool& pool, PoolEqTran& record, bool show);
