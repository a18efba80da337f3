// The option records between an equation's option items and the
// structured values that the handler, the estimators and the estimation
// dialog use: the general estimation options with the iteration settings,
// and the random generator and seed choice.
#pragma once

#include <string>

#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/method_codes.h"
#include "numerics/random/rng_seed_options.h"

// The user's defaults from the settings store: iteration limit, tolerance,
// and the derivative bits (bit 0 fast rather than accurate, bit 1 numeric
// only, bit 2 display settings).
struct EstimationDefaults {
    int maxIterations = 500;
    double tolerance = 0.0001;
    int derivativeBits = 0;
};
EstimationDefaults UserEstimationDefaults();

class EqOptionsTran {
public:
    explicit EqOptionsTran(EstimationDefaults defaults = UserEstimationDefaults()) : defaults_(defaults) { Reset(); }
    void Reset();
    // Resets (starting values "Zero" for quantile regression, its default)
    // and parses the items: the record of an equation's options.
    void LoadFromEquation(const EquationOptions& options, int coarseMethod);
    // The user defaults, then "B", "C=" (clamped to [1e-24, 0.2]), "M=",
    // "DERIV=" and "SHOWOPTS"; null items give the defaults alone. Nothing
    // changes while an error is pending.
    void ParseIterationOptions(const EquationOptions* options);
    // The iteration options, then "S", "H", "N", "G", "R", "Z", "BACKCAST="
    // and "W=" / "WEIGHT=". coarseMethod decides which letters apply.
    void ParseOptions(const EquationOptions& options, int coarseMethod);
    // Writes the items from index first on; returns the next free index.
    int FormatIterationOptions(EquationOptions& options, int first) const;
    int FormatOptions(EquationOptions& options, int first, int coarseMethod) const;
    // The settings of one run, from the texts.
    IterationSettings Iterations() const { return iterations_; }

    bool robust = false, weighted = false;
    std::string weightSeries;
    std::string maxIterationsText, convergenceText;
    bool marquardt = true, bhhh = false, newtonRaphson = false, glm = false, white = true, neweyWest = false;
    bool backcast = true, numericOnly = false, accurate = true, fast = false, display = false;
    int startingValues = 0;  // 0-5
    int presampleVariance = 3;  // 0-9

private:
    EstimationDefaults defaults_;
    IterationSettings iterations_;
};

// The value of a number text, or of an expression text (upper-cased) at
// the first observation of the active page: a scalar's name, "1/4". An
// expression is NA when an error is pending on entry, without a page, or
// when it does not evaluate (that error is cleared).
double EvalNumberText(const std::string& text);

// The bootstrap of the quantile regression covariance.
class BootstrapOptions {
public:
    enum Method { kResidual = 0, kPair = 1, kMcmb = 2, kMcmbA = 3 };
    void Init(int defaultGenerator = 4);
    // "btmethod", "btreps" (255 characters), "btobs" (XY-pair only),
    // "btout" (24 characters), then the generator and seed with the
    // prefix "BT". Nothing changes while an error is pending.
    void ParseOptions(const EquationOptions& options);
    // The replications text's integer value, clamped into [1, 100000].
    int GetReplications() const;
    // For XY-pair with an observations text: min(n, max(k, its value));
    // otherwise n.
    int GetSampleSize(int n, int k) const;
    // A non-positive observation count for XY-pair, then the seed: error 713
    // for a command, false for a dialog.
    bool Validate(bool command) const;
    int FormatOptions(EquationOptions& options, int first) const;

    int method = kPair;
    std::string replicationsText = "100";
    std::string observationsText;
    std::string outputName;
    RngSeedOptions seed;
};

// The quantile regression options, with the kernel ("K=" key) and the
// quantile definition ("Q=" key) of the sparsity estimate.
class QregOptionsTran {
public:
    enum Covariance { kIid = 0, kSandwich = 1, kBootstrap = 2 };
    enum Sparsity { kSiddiquiFitted = 0, kKernel = 1, kSiddiquiResidual = 2 };
    enum Bandwidth { kHallSheather = 0, kBofinger = 1, kChamberlain = 2, kUserBandwidth = 3 };
    void Init(int defaultGenerator = 4);
    // Init, then ParseOptions of the equation's items.
    void LoadFromEquation(const EquationOptions& options);
    // "QUANT", "COV", "SPMETHOD" ("resid" ignored with the sandwich),
    // "BWMETHOD", "BW", "BWSIZE" and, with the bootstrap, its options.
    void ParseOptions(const EquationOptions& options);
    int FormatOptions(EquationOptions& options, int first) const;

    std::string quantileText = "0.5";
    int covariance = kSandwich;
    int sparsity = kKernel;
    int bandwidth = kHallSheather;
    std::string bandwidthSizeText = "0.05";
    std::string userBandwidthText;
    int kernel = 0;              // the kernel codes of numerics/kernels
    int quantileDefinition = 0;  // the core's quantile definitions
    BootstrapOptions bootstrap;
};

// The quantile strictly inside (0, 1) (error 1310 "must be between 0 and
// 1", subject "Quantile value"), the bandwidth size likewise for
// Hall-Sheather and Chamberlain, a positive user bandwidth (error 713),
// then the bootstrap's options. A dialog (command false) gets the status
// message and false instead of an error.
bool ValidateQregOptions(const QregOptionsTran& options, bool command);
