// The option record of a factor rotation: the type, one of the 22 criteria
// with its parameters (or the name of a target matrix), the row weighting,
// the iteration options and the starting rotation (unrotated, random
// starts with their generator and seed, a user matrix or the previous
// rotation). Parsed from option items, validated for a command (errors
// 1317 and 1912) or a dialog (a status text), printed back for storage and
// described for the rotation output.
#pragma once

#include <string>

#include "matrix/dense/dense_views.h"
#include "numerics/random/rng_seed_options.h"
#include "stats/factor/factor_spec.h"

struct OptionList;

enum FactorRotationStart { kStartUnrotated = 0, kStartRandom = 1, kStartUser = 2, kStartPrevious = 3 };

class FactRotateTran {
public:
    static constexpr int kMaxStarts = 10000;

    int type = 0;  // 0 orthogonal, 1 oblique
    int method = 21;
    int weights = 0;
    std::string parameter, target, preParameter;
    FactIterTran iteration;
    int start = kStartUnrotated;
    int randomType = 0;
    std::string starts = "25";
    std::string startMatrix;
    RngSeedOptions random;
    bool previousAvailable = false;
    int factors = 0, variables = 0;

    FactRotateTran(int m, int p, bool previous, const OptionList* options);

    void SetDefaults(int m, int p);
    void ParseOptions(const OptionList* options);
    // Fills items[first..] (20 in all) and returns the next index.
    int FormatOptions(std::string* items, int first) const;
    // The options, lower-cased and joined by ", " (the stored history).
    std::string OptionSummary() const;
    bool Validate(bool commandMode);
    const std::string& StatusText() const { return status_; }

    int ParameterCount() const;
    std::string ParameterLabel(int i) const;
    static const char* DefaultParameter(int method);
    void SetDefaultParameters(int method);
    // The criterion's values; for the target the p x m matrix named (error
    // 16 for another shape) in column-major order. Empty for a criterion
    // without parameters or with an error pending.
    RealVector GetParameterVector() const;
    // The number of random starts, 1 for other starts, -1 on an error.
    int GetStarts() const;
    bool IsAllowed(int criterion, int forType) const;

    std::string TypeText() const;
    std::string MethodText(bool withValues) const;
    std::string StartText() const;

    static const char* MethodKeyword(int index);
    static const char* MethodLabel(int index);
    static const char* WeightLabel(int index);

private:
    std::string status_;
    bool Fail(bool commandMode, int code, const std::string& detail, const std::string& dialogText);
};
