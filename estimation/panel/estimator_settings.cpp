// The estimator settings: derivation from the options, the predicates'
// case tables, the display names and the validation of a combination.

#include "estimation/panel/estimator_settings.h"

#include "core/text/current_error.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_sample_structure.h"

namespace {

// Fixed and random bits of the effects cases 0-12.
const int kFixedBits[13] = {0, 1, 0, 2, 0, 3, 0, 2, 1, 0, 0, 0, 0};
// In both tables bit 1 is the cross-section dimension and bit 2 the period dimension. Case 7 reads
// fixed 2 and random 1, so its periods are fixed and its cross-sections random; case 8 is the
// reverse. No case has the same bit in both tables, and cases 9-12 have none at all.
const int kRandomBits[13] = {0, 0, 1, 0, 2, 0, 3, 1, 2, 0, 0, 0, 0};

// Takes the option-derived fields from a fresh panel record over the list.
void TakeOptions(TsCxEstimatorSettings& settings, const EquationOptions& options) {
    // The options are parsed into a local record first, so a parse error leaves the option-derived
    // fields as they were. The case, and whatever the caller stored before this call, has already
    // changed by then.
    PanelEqTran record(kMethodLS);
    record.ParseOptions(&options);
    if (ErrorPending()) return;
    settings.covarianceMethod = record.covarianceMethod;
    settings.iterationMode = record.GetIterationMode();
    settings.randomMethod = record.randomMethod;
    settings.noIteration = record.noIteration;
    settings.reserved = record.reserved;
    // The sense is inverted here: the record holds a "no correction" flag, the settings a
    // "correct" flag.
    settings.dfCorrection = record.noDfCorrection ? 0 : 1;
}

}  // namespace

void TsCxEstimatorSettings::SetCase(int caseCode, int weightTypeCode, int gmmWeightingCode) {
    if (ErrorPending()) return;
    // The range test must come before the table lookups, which have exactly 13 entries. A refused
    // code leaves all fields at their former values.
    if (caseCode < 0 || caseCode > 12) {
        SetError(kErrorInternal);
        return;
    }
    effectsCase = caseCode;
    weightType = weightTypeCode;
    gmmWeighting = gmmWeightingCode;
    fixedBits = kFixedBits[caseCode];
    randomBits = kRandomBits[caseCode];
}

void TsCxEstimatorSettings::SetEffectsCase(const TsCxEstimatorSettings& templateSettings, int caseCode,
                                           int weightTypeCode, int gmmWeightingCode) {
    if (ErrorPending()) return;
    SetCase(caseCode, weightTypeCode, gmmWeightingCode);
    if (ErrorPending()) return;
    covarianceMethod = templateSettings.covarianceMethod;
    // This replaces the value SetCase has just stored, so gmmWeightingCode has no lasting effect.
    // The weight type is not copied and stays the argument's.
    gmmWeighting = templateSettings.gmmWeighting;
    iterationMode = templateSettings.iterationMode;
    randomMethod = templateSettings.randomMethod;
    shape = templateSettings.shape;
    balanced = templateSettings.balanced;
    pcse = templateSettings.pcse;
    dfCorrection = templateSettings.dfCorrection;
    noIteration = templateSettings.noIteration;
    reserved = templateSettings.reserved;
}

void TsCxEstimatorSettings::SetFromPanelOptions(const PanelSampleStructure& structure, int caseCode,
                                                int weightTypeCode, int gmmWeightingCode,
                                                const EquationOptions& options) {
    if (ErrorPending()) return;
    SetCase(caseCode, weightTypeCode, gmmWeightingCode);
    if (ErrorPending()) return;
    // One factor is widened before multiplying so that the product cannot overflow an int. With 10
    // cross-sections and 20 periods there are 200 cells: 200 observations give balanced 1, 199
    // give 0.
    const int64_t cells = static_cast<int64_t>(structure.CrossSectionCount()) * structure.PeriodCount();
    balanced = cells == structure.ObservationCount() ? 1 : 0;
    // Equal counts give 1; 10 cross-sections with 20 periods give 2.
    shape = structure.CrossSectionCount() < structure.PeriodCount() ? 2 : 1;
    TakeOptions(*this, options);
}

int TsCxEstimatorSettings::SetFromOptionText(bool poolBalanced, int poolCrossSections, int poolPeriods,
                                             int caseCode, int weightTypeCode, int gmmWeightingCode,
                                             const EquationOptions& options) {
    if (ErrorPending()) return 0;
    SetCase(caseCode, weightTypeCode, gmmWeightingCode);
    if (ErrorPending()) return 0;
    balanced = poolBalanced ? 1 : 0;
    // The two pool counts serve only this comparison; balance is taken from the caller's flag and
    // not recomputed from them.
    shape = poolCrossSections < poolPeriods ? 2 : 1;
    TakeOptions(*this, options);
    // A return of 0 means either a pending error or options that switch the correction off, so a
    // caller must look at the error state to tell them apart.
    return ErrorPending() ? 0 : dfCorrection;
}

// Reduces a case to its fixed part, expressed as a pure fixed effects case. Case 7 has fixed bits
// 2, which is case 3; case 8 has fixed bit 1, which is case 1. Pure random and differenced cases
// give 0.
int TsCxEstimatorSettings::FixedEffectsCase() const {
    switch (effectsCase) {
        case 1: case 3: case 5: return effectsCase;
        case 7: return 3;
        case 8: return 1;
        default: return 0;
    }
}

std::string TsCxEstimatorSettings::RandomMethodName(int code) {
    static const char* const kNames[] = {"Swamy and Arora", "Wallace and Hussain", "Wansbeek and Kapteyn",
                                         "Henderson-Fuller-Battese", "Wooldridge"};
    // The comma expression sets the error and then yields the empty text. The upper bound must
    // follow the length of kNames, as in the two functions below.
    if (code < 0 || code > 4) return SetError(kErrorInternal), std::string();
    return kNames[code];
}

std::string TsCxEstimatorSettings::CovarianceMethodName(int code) {
    static const char* const kNames[] = {"Ordinary", "White cross-section", "White period", "White diagonal",
                                         "Cross-section SUR (PCSE)", "Cross-section weights (PCSE)",
                                         "Period SUR (PCSE)", "Period weights (PCSE)"};
    if (code < 0 || code > 7) return SetError(kErrorInternal), std::string();
    return kNames[code];
}

std::string TsCxEstimatorSettings::GmmWeightName(int code) {
    static const char* const kNames[] = {"2SLS", "White cross-section", "White period", "White diagonal",
                                         "Cross-section SUR", "Cross-section weights", "Period SUR",
                                         "Period weights", "Difference specification", "User specified"};
    if (code < 0 || code > 9) return SetError(kErrorInternal), std::string();
    return kNames[code];
}

// The tests form one chain, so the first that matches decides the message and later conflicts go
// unreported. A null subject at the end means accepted; a refusal whose message needs no subject
// therefore uses an empty text, never null.
bool TsCxEstimatorSettings::Validate(bool report) const {
    const char* subject = nullptr;
    const char* detail = "";
    int code = kErrorNotAllowed;
    // Case 6, random in both dimensions, is caught by the randomBits term and not by its case
    // number.
    const bool anyRandom = effectsCase == 2 || effectsCase == 4 || effectsCase == 7 || effectsCase == 8 ||
                           randomBits == 3;
    // Bits set by SetCase cannot overlap; the test matters for settings whose public fields were
    // assigned directly.
    if ((fixedBits & randomBits) != 0) {
        code = kErrorIllegalSpecification, subject = "";
        detail = "cannot specify both fixed and random effects for the same component";
    } else if (anyRandom && HasGlsWeights()) {
        code = kErrorRandomEffectsNotEstimable, subject = "", detail = "in models containing weights";
    } else if ((randomBits == 3 || HasMixedEffects()) && !balanced) {
        subject = randomBits == 3 ? "Two-way random effects" : "Mixed fixed and random effects";
        detail = "with unbalanced data";
    } else if (weightType == kWeightCrossSur && (covarianceMethod == 2 || covarianceMethod == 6)) {
        // Covariance codes 2 and 6 are the White period and Period SUR methods, which work along
        // the other dimension than the weights. The period SUR branch mirrors this with codes 1
        // and 4.
        subject = "Selected robust covariance method", detail = "for cross-section SUR estimation";
    } else if (weightType == kWeightPeriodSur && (covarianceMethod == 1 || covarianceMethod == 4)) {
        subject = "Selected robust covariance method", detail = "for period SUR estimation";
    } else if (!balanced && weightType == kWeightCrossSur && (fixedBits & 1)) {
        subject = "Cross-section effects with cross-section SUR", detail = "with unbalanced data";
    } else if (!balanced && weightType == kWeightPeriodSur && (fixedBits & 2)) {
        subject = "Period effects with period SUR", detail = "with unbalanced data";
    } else if ((fixedBits & 1) && (weightType == 3 || weightType == 4)) {
        subject = "Cross-section effects with period GLS weights";
    } else if ((fixedBits & 2) && (weightType == 1 || weightType == 2)) {
        subject = "Period effects with cross-section GLS weights";
    } else if (weightType == kWeightCrossSur && (gmmWeighting == 2 || gmmWeighting == 6)) {
        // GMM codes 2 and 6 are White period and Period SUR, the counterparts of the covariance
        // codes refused above.
        subject = "Selected GMM weighting method", detail = "for cross-section SUR estimation";
    } else if (weightType == kWeightPeriodSur && (gmmWeighting == 1 || gmmWeighting == 4)) {
        subject = "Selected GMM weighting method", detail = "for period SUR estimation";
    } else if (effectsCase == 9 && gmmWeighting != 0 && gmmWeighting != 2 && gmmWeighting != 8) {
        // Case 9 accepts only 2SLS (0), White period (2) and the difference specification (8).
        subject = "Selected GMM weighting method", detail = "with differenced cross-section effects";
    }
    if (!subject) return true;
    // Without report no error is set, and one already pending stays untouched.
    if (report) SetErrorWithChars(code, subject, detail);
    return false;
}
