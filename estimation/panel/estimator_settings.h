// TsCxEstimatorSettings, the fourteen integers every panel and pool
// estimator operation receives: the effects case, the weighting, covariance
// and GMM codes and a few flags, derived once per estimation from a parsed
// option record and the shape of the sample, with the predicates that
// choose the estimators' branches and the check of the combination.
#pragma once

#include <string>

#include "estimation/equation/core/method_codes.h"

class PanelSampleStructure;

// Weight types past the GLS codes 0-4.
enum PanelWeightTypeCode {
    kWeightNone = 0,
    kWeightCrossDiagonal = 1,
    kWeightCrossSur = 2,
    kWeightPeriodDiagonal = 3,
    kWeightPeriodSur = 4,
    kWeightCrossRandom = 5,
    kWeightPeriodRandom = 6,
    kWeightTwoWayRandom = 7,
};

class TsCxEstimatorSettings {
public:
    void Reset() { *this = TsCxEstimatorSettings(); }
    // Stores the three and derives the effect bits; nothing while an error
    // is pending.
    void SetCase(int effectsCase, int weightTypeCode, int gmmWeightingCode);
    // SetCase, then every other field from the template, its GMM weighting
    // included.
    void SetEffectsCase(const TsCxEstimatorSettings& templateSettings, int effectsCase, int weightTypeCode,
                        int gmmWeightingCode);
    // SetCase; balanced and shape from the sample; the covariance method,
    // iteration mode, random component method, no-iteration and reserved
    // flags and the d.f. correction from the options parsed by a fresh
    // panel record.
    void SetFromPanelOptions(const PanelSampleStructure& structure, int effectsCase, int weightTypeCode,
                             int gmmWeightingCode, const EquationOptions& options);
    void InitFromPanelOptions(const PanelSampleStructure& structure, int effectsCase, int weightTypeCode,
                              int gmmWeightingCode, const EquationOptions& options) {
        Reset();
        SetFromPanelOptions(structure, effectsCase, weightTypeCode, gmmWeightingCode, options);
    }
    // The pool form: balanced and the counts come from the pool; returns
    // the d.f.-correction flag (0 while an error is pending).
    int SetFromOptionText(bool poolBalanced, int poolCrossSections, int poolPeriods, int effectsCase,
                          int weightTypeCode, int gmmWeightingCode, const EquationOptions& options);

    // ---- predicates ----
    bool HasFixedEffects() const { return fixedBits != 0; }
    bool HasTwoWayFixedEffects() const { return fixedBits == 3; }
    bool HasRandomEffectsOnly() const { return effectsCase == 2 || effectsCase == 4 || randomBits == 3; }
    bool HasMixedEffects() const { return effectsCase == 7 || effectsCase == 8; }
    bool IsDifferenced() const { return effectsCase >= 9 && effectsCase <= 12; }
    bool IsDifferencedWithPeriodFixed() const { return effectsCase == 11 || effectsCase == 12; }
    int GetTransformation() const {
        return effectsCase == 9 || effectsCase == 11 ? 1 : effectsCase == 10 || effectsCase == 12 ? 2 : 0;
    }
    int FixedEffectsCase() const;
    bool HasGlsWeights() const { return weightType >= 1 && weightType <= 4; }
    bool HasPeriodWeights() const { return weightType == 3 || weightType == 4 || weightType == 6; }
    bool HasEstimatedGmmWeights() const { return gmmWeighting != 0 && gmmWeighting != 8 && gmmWeighting != 9; }
    bool IteratesWeights() const {
        return (HasGlsWeights() || HasEstimatedGmmWeights()) && (iterationMode == 1 || iterationMode == 2);
    }
    bool IsUnbalancedTwoWay() const { return !balanced && (randomBits == 3 || fixedBits == 3); }

    // ---- display names (error 500 and an empty text for another code) ----
    static std::string RandomMethodName(int code);
    static std::string CovarianceMethodName(int code);
    static std::string GmmWeightName(int code);

    // True when the combination may be estimated. A refused one sets its
    // error; without report the error is cleared again, so the call only
    // tests. The settings never change.
    bool Validate(bool report) const;

    int effectsCase = 0;
    int weightType = 0;
    int covarianceMethod = 0;
    int gmmWeighting = 0;
    int iterationMode = 0;
    int fixedBits = 0;
    int randomBits = 0;
    int randomMethod = 0;
    // 2 when there are fewer cross-sections than periods: the dimension
    // absorbed by plain group means in two-way computations is the larger.
    int shape = 1;
    int balanced = 1;
    int pcse = 1;
    int dfCorrection = 1;
    int noIteration = 0;
    int reserved = 0;
};
