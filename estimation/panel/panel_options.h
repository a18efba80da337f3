// The option record of panel equations and pool estimations: the option
// items of an estimation command parsed into codes, and the codes printed
// back as option items in their canonical order.
#pragma once

#include <string>

#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"

// The longest coefficient name and iteration text the record holds; a
// longer one is refused (error 713), never cut.
constexpr int kPanelCoefNameLimit = 31;
constexpr int kPanelIterationTextLimit = 15;

enum PanelCrossEffectCode { kCrossNone = 0, kCrossFixed = 1, kCrossRandom = 2, kCrossFirstDifference = 3, kCrossOrthogonal = 4 };
enum PanelPeriodEffectCode { kPeriodNone = 0, kPeriodFixed = 1, kPeriodRandom = 2 };
enum PanelGlsWeightCode { kGlsNone = 0, kGlsCrossDiagonal = 1, kGlsCrossSur = 2, kGlsPeriodDiagonal = 3, kGlsPeriodSur = 4 };
// The method field: least squares, two-stage least squares, GMM.
enum PanelMethodCode { kPanelLS = 0, kPanelTSLS = 1, kPanelGMM = 2 };
// GMM weightings past the seven estimated ones.
constexpr int kGmmDifferenceWeighting = 8;
constexpr int kGmmUserWeighting = 9;

class TsCxEqTran {
public:
    explicit TsCxEqTran(EstimationDefaults defaults = UserEstimationDefaults());
    virtual ~TsCxEqTran() = default;
    TsCxEqTran(const TsCxEqTran&) = default;
    TsCxEqTran& operator=(const TsCxEqTran&) = default;

    // Nothing while an error is pending or without a list. A coefficient
    // name over 31 characters or an iteration text over 15 sets error 713
    // naming the item and leaves the field as it was.
    virtual void ParseOptions(const EquationOptions* options);
    // Rewrites the 20 items in place: the items the record does not own
    // first, in their order, then the record's own; returns the count. With
    // manage the show-options items are the record's too. More than 20
    // items set error 216 and leave the list as it was (result 0); 0 too
    // while an error is pending.
    virtual int PrintOptions(EquationOptions& options, bool manage);
    // False, with "Please enter a coefficient name" in the status bar, for
    // an empty name.
    virtual bool CheckCoefName() const;
    virtual bool HasARTerms() const { return false; }
    virtual bool IsFormulaSpecification() const { return false; }

    // The effects case 0-12 from the two effect fields: error 713 "for
    // effects" for differences with period random effects, 500 for a field
    // out of its range; 0 then.
    int GetEffectsCase() const;
    // 0-4 the GLS weights; with a random effect 5, 6 or 7 by the case.
    int GetWeightType() const;
    int GetIterationMode() const;
    bool UsesWeightIteration() const;
    // 1 first differences, 2 orthogonal deviations, else 0.
    int GetTransformation() const;
    bool IsCustomCoefName() const { return coefName != "C"; }
    std::string CoefOptionText() const;
    std::string RanCalcOptionText() const;
    // Covariance and GMM codes 1-7 as keywords; 0 is "2SLS" under first
    // differences and empty otherwise; 8 and 9 are empty.
    std::string WeightMethodKeyword(int code) const;
    std::string CovOptionText() const { return "COV=" + WeightMethodKeyword(covarianceMethod); }
    std::string GmmOptionText() const { return "GMM=" + WeightMethodKeyword(gmmWeighting); }

    // The default GMM weighting: 8 under first differences, else 0.
    int DefaultGmmWeighting() const { return crossEffect == kCrossFirstDifference ? kGmmDifferenceWeighting : 0; }

    int balanced = 0;
    int method = kPanelLS;
    int crossEffect = kCrossNone;
    int periodEffect = kPeriodNone;
    int glsWeights = kGlsNone;
    int randomMethod = 0;
    int covarianceMethod = 0;
    int gmmWeighting = 0;
    int keepWeights = 0;
    int noIteration = 0;
    int reserved = 0;
    int noDfCorrection = 0;
    int laggedRegressorInstruments = 1;
    double startMultiplier = 1.0;
    int startChoice = 0;
    std::string maxIterationsText;
    std::string convergenceText;
    // Exactly one set: ONEC, SIM, SEQ, ONEB.
    int iterateOneCoefficients = 1, iterateSimultaneous = 0, iterateSequential = 0, iterateOneBoth = 0;
    int showOptions = 0, numericDerivatives = 0, accurateDerivatives = 1, fastDerivatives = 0;
    std::string coefName = "C";

protected:
    EstimationDefaults defaults_;
};

// The panel equation's record: the GMM effects and weightings and LEVELPER.
class PanelEqTran : public TsCxEqTran {
public:
    // methodCode is the equation's method: LS, TSLS or GMM give 0, 1, 2,
    // any other 0.
    explicit PanelEqTran(int methodCode, EstimationDefaults defaults = UserEstimationDefaults());
    void ParseOptions(const EquationOptions* options) override;
    int PrintOptions(EquationOptions& options, bool manage) override;

    int levelPeriod = 0;
};

// The record behind the estimation dialog, which also sees the typed
// specification (owned by the dialog; it must outlive the record).
class PanelEstTran : public PanelEqTran {
public:
    PanelEstTran(int methodCode, const std::string* specification,
                 EstimationDefaults defaults = UserEstimationDefaults())
        : PanelEqTran(methodCode, defaults), specification_(specification) {}
    // A formula: "AR" in the upper-cased text from its first "[" on; a
    // list: a word, without its parenthesised arguments, that is "AR".
    bool HasARTerms() const override;
    // An "=" that separates a target from an expression.
    bool IsFormulaSpecification() const override;

private:
    const std::string* specification_;
};

// The choice texts of the option page's lists.
extern const char* const kPanelEffectChoices[5];
extern const char* const kPanelGlsWeightChoices[5];
extern const char* const kPanelGmmWeightChoices[10];
extern const char* const kPanelCovarianceChoices[8];
extern const char* const kPanelStartChoices[6];

class var_list;

// Adds count coefficient items of the option record's coefficient vector to
// a coefficient list (member kind 43): C(1) ... C(count) of the default vector (error 19 ": too many
// parameters for default coefficient vector" when it has too few), or
// name(1) ... name(count) of a coefficient vector of the current page,
// made when absent and enlarged when shorter; a page object of the name
// that is no coefficient vector gives error 83 and adds nothing.
void BindCoefficientVector(var_list& list, const std::string& name, int count);
