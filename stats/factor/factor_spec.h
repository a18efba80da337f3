// The option record of a factor analysis: the method, the number-of-factors
// rule with the options of parallel analysis, the priors, the Heywood
// handling, rescaling, the iteration options and the covariance input (a
// one-statistic covariance record that allows a user matrix). Built from
// a source text and an option list, validated for a command (error 713) or
// a dialog (status text), and printed back as option items.
#pragma once

#include <string>

#include "numerics/random/rng_seed_options.h"
#include "stats/covariance/covariance_spec.h"

struct OptionList;

// The number-of-factors rule (FactorCountRule codes of factor_estimator.h).
class FactCountTran {
public:
    int rule = 3;
    std::string eigenvalueLimit = "1", varianceFraction = ".5", replications = "100", quantile = ".95",
                userCount = "1";
    RngSeedOptions random;
    int unreduced = 0;

    void Init();
    void ParseOptions(const OptionList* options);
    // Writes from index first; returns the next index (nothing past 20).
    int FormatOptions(std::string* items, int first) const;
    bool Validate(bool commandMode, std::string* status) const;
    // The rule's parameter as a number (NA for a rule without one).
    double GetValue() const;
    // -1 when an error is pending or the text does not evaluate.
    int GetReplications() const;
    std::string Describe() const;
    const char* Label() const;
};

class FactIterTran {
public:
    std::string maxIterations, convergence;
    int showOptions = 0;

    void Init(const OptionList* options);
    void ParseOptions(const OptionList* options);
    int FormatOptions(std::string* items, int first) const;
    bool Validate(bool commandMode, std::string* status) const;
    // Clamped into [1e-24, 0.2]; a bad or missing value gives 1e-24.
    double GetConvergence() const;
    int GetMaxIterations() const;
};

class FactAnalysisTransfer {
public:
    static constexpr int kMaxOptions = 20;

    int method = 0, prior = 0, heywood = 0, rescale = 0;
    std::string priorFraction = ".5", priorUnique = "C";
    CovarSpecTran covariance;
    FactCountTran count;
    FactIterTran iteration;
    std::string source;

    FactAnalysisTransfer(const char* sourceText, const OptionList* options, const char* sampleText);
    // The stored specification of an object: source, options, sample and
    // the method of its last estimation (-1 keeps the default).
    FactAnalysisTransfer(const std::string& sourceText, const std::string* options, const std::string& sampleText,
                         int storedMethod);

    void SetDefaults();
    bool SetMethodFromKeyword(const char* word);
    bool SetMethod(int index);
    void ParseOptions(const OptionList* options);
    // Fills items[first..] (20 entries in all) and returns the next index;
    // options beyond the twentieth are dropped, never written past the end.
    int FormatOptions(std::string* items, int first) const;
    bool Validate(bool commandMode);
    // Whether a text of the covariance input (variables, partialling list,
    // column names of a user matrix) no longer fits the buffer the dialog
    // edits, so the sheet would lose its tail.
    bool IsTooLongForDialog() const { return covariance.IsTooLongForDialog() != 0; }
    double GetPriorFraction() const;
    int GetIterationLimit() const;
    const std::string& StatusText() const { return status_; }

    static const char* MethodKeyword(int index);
    static const char* MethodLabel(int index);
    static const char* PriorLabel(int index);

private:
    std::string status_;
    bool Fail(bool commandMode, const char* detail, const char* prefix);
};
