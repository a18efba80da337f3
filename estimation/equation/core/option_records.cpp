// Parsing and formatting of the estimation option records.

#include "estimation/equation/core/option_records.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "expr/eval/rpn_equation.h"
#include "numerics/kernels/kernel_functions.h"
#include "workfile/pages/workfile.h"

// Tries the text as a plain number first and as a formula second: "0.25" returns at once, while
// "1/4" stops strtod at the slash and is compiled. Failure gives NA and leaves no new error
// pending, so callers test with IsMissing alone.
double EvalNumberText(const std::string& text) {
    // strtod would report an empty text as fully read with value 0, and a missing option would
    // then pass for a zero.
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end && *end == '\0') return value;
    // A scalar's name or a formula ("1/4", "TOL*10"): evaluated at the
    // page's first observation; what does not evaluate is no number. A
    // number text reads the same whatever the error state.
    if (ErrorPending() || !ActivePageOf(GetCurrentWorkfile())) return NA;
    std::string upper = text;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    RPNequation formula;
    formula.Compile(upper.c_str(), 0);
    // Each step runs only if the one before raised no error, and preparation has to come before
    // Evaluate.
    if (!ErrorPending()) formula.PrepareEvaluation(true);
    const double evaluated = ErrorPending() ? NA : formula.Evaluate(0);
    if (ErrorPending()) {
        // The function has already returned if an error was pending on entry, so the error cleared
        // here can only come from this formula.
        ClearError();
        return NA;
    }
    return evaluated;
}

namespace {

// Twelve significant digits without trailing zeros: 0.0001 gives "0.0001" and 0.00001 gives
// "1e-05".
std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// A number text, or the value of an expression text on the active page.
double NumberText(const std::string& text) { return EvalNumberText(text); }

// The item whose key (compared without regard to case) is the name: its
// index, -1 when none; value receives what follows "=".
int FindItem(const EquationOptions& options, const std::string& name, std::string* value, bool* hasValue) {
    // The first match ends the search and later duplicates are ignored. Either output pointer may
    // be null, and both targets keep their contents when nothing is found.
    for (int i = 0; i < kEquationOptionCount; ++i) {
        const std::string& item = options.items[i];
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        // With no "=", eq is npos and substr returns the whole item, so a bare keyword is its own
        // key.
        const std::string key = item.substr(0, eq);
        if (UpperAscii(key) != UpperAscii(name)) continue;
        if (value) *value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (hasValue) *hasValue = eq != std::string::npos;
        return i;
    }
    return -1;
}

// Judges the first item with that key alone: if "R=5" stands before "R", the answer is false.
bool Bare(const EquationOptions& options, const char* name) {
    bool hasValue = false;
    return FindItem(options, name, nullptr, &hasValue) >= 0 && !hasValue;
}

std::string ValueOf(const EquationOptions& options, std::initializer_list<const char*> names, bool* present) {
    // Priority follows the order of the names, not of the items: for {"C", "CONV"} the items
    // CONV=0.01, C=0.001 give 0.001. A bare item is passed over for the next name, while "C="
    // counts as present with an empty value.
    for (const char* name : names) {
        std::string value;
        bool hasValue = false;
        if (FindItem(options, name, &value, &hasValue) >= 0 && hasValue) {
            *present = true;
            return value;
        }
    }
    *present = false;
    return {};
}

// The index advances even when the array is full and nothing is stored, so callers can chain calls
// without checking; a result above kEquationOptionCount shows that items did not fit.
int Put(EquationOptions& options, int index, const std::string& item) {
    if (index < kEquationOptionCount) options.items[index] = item;
    return index + 1;
}

}  // namespace

EstimationDefaults UserEstimationDefaults() {
    EstimationDefaults defaults;
    const ProgramSettings& settings = GetProgramSettings();
    // A setting that is zero or negative counts as not set and leaves the default of the record.
    if (settings.Option(kKeyMaxIterations) > 0) defaults.maxIterations = settings.Option(kKeyMaxIterations);
    if (settings.Convergence() > 0.0) defaults.tolerance = settings.Convergence();
    // Keeps the three low bits that ParseIterationOptions unpacks: 1 for fast derivatives, 2 for
    // numeric only, 4 for showing the options.
    defaults.derivativeBits = settings.Option(kKeyEstimationOptions) & 7;
    return defaults;
}

void EqOptionsTran::Reset() {
    robust = weighted = false;
    weightSeries.clear();
    marquardt = true;
    bhhh = newtonRaphson = glm = neweyWest = false;
    // Set although robust is off: white is the covariance that applies once robust is switched on
    // without another choice.
    white = true;
    backcast = true;
    startingValues = 0;
    // Held as tenths of one minus the BACKCAST value, so 3 corresponds to BACKCAST=0.7.
    presampleVariance = 3;
    // A null list loads the defaults into the iteration fields and their texts without reading an
    // item.
    ParseIterationOptions(nullptr);
}

void EqOptionsTran::LoadFromEquation(const EquationOptions& options, int coarseMethod) {
    Reset();
    // Must stand between the two calls: Reset would put it back to 0, and an S item read by
    // ParseOptions has to override it. FormatOptions treats the same 4 as the quantile default and
    // leaves it out, so the two must agree.
    if (coarseMethod == kMethodQuantile) startingValues = 4;
    ParseOptions(options, coarseMethod);
}

void EqOptionsTran::ParseIterationOptions(const EquationOptions* options) {
    if (ErrorPending()) return;
    // The defaults go in first, so an item that is absent or cannot be read leaves them in force.
    iterations_ = {defaults_.maxIterations, defaults_.tolerance};
    fast = (defaults_.derivativeBits & 1) != 0;
    accurate = !fast;
    numericOnly = (defaults_.derivativeBits & 2) != 0;
    display = (defaults_.derivativeBits & 4) != 0;
    if (options) {
        if (Bare(*options, "B")) {
            bhhh = true;
            marquardt = newtonRaphson = false;
        }
        bool present = false;
        const std::string convergence = ValueOf(*options, {"C", "CONVERGENCE", "CONVERGE", "CONV"}, &present);
        const double tolerance = NumberText(convergence);
        // Limits the tolerance to 1e-24 through 0.2: C=0.5 becomes 0.2 and C=0 becomes 1e-24, so
        // zero is never used as the criterion.
        if (present && !IsMissing(tolerance)) iterations_.tolerance = std::fmin(0.2, std::fmax(1e-24, tolerance));
        const std::string iterations = ValueOf(*options, {"M", "MAXIT", "MAXITER", "MAXITERS"}, &present);
        const double count = NumberText(iterations);
        // The upper bound is the largest 32-bit int, which keeps the cast defined. M=50.7 gives
        // 50; M=0.5 is below 1 and leaves the default.
        if (present && !IsMissing(count) && count >= 1.0 && count <= 2147483647.0)
            iterations_.maxIterations = static_cast<int>(count);
        for (const std::string& item : options->items) {
            const size_t eq = item.find('=');
            if (eq != std::string::npos) {
                if (UpperAscii(item.substr(0, eq)) != "DERIV") continue;
                const std::string value = UpperAscii(item.substr(eq + 1));
                // The first letter picks fast or accurate, the second numeric or analytic, and a
                // missing letter leaves its setting alone: DERIV=FN turns on both fast and
                // numericOnly, DERIV=A changes only the first pair.
                if (!value.empty() && value[0] == 'F') fast = true, accurate = false;
                if (!value.empty() && value[0] == 'A') accurate = true, fast = false;
                if (value.size() > 1 && value[1] == 'N') numericOnly = true;
                if (value.size() > 1 && value[1] == 'A') numericOnly = false;
            } else {
                const std::string word = UpperAscii(item);
                if (word == "SHOWOPTS" || word == "+SHOWOPTS") display = true;
                if (word == "-SHOWOPTS") display = false;
            }
        }
    }
    // The texts are rebuilt from the values in force after limiting, so C=0.5 shows as "0.2".
    // FormatIterationOptions reads these texts and not iterations_.
    maxIterationsText = std::to_string(iterations_.maxIterations);
    convergenceText = G12(iterations_.tolerance);
}

// Applies the items on top of the current state and resets nothing itself; LoadFromEquation calls
// Reset first so that settings of an earlier equation do not linger.
void EqOptionsTran::ParseOptions(const EquationOptions& options, int coarseMethod) {
    if (ErrorPending()) return;
    ParseIterationOptions(&options);
    std::string value;
    bool hasValue = false;
    if (FindItem(options, "S", &value, &hasValue) >= 0) {
        if (!hasValue) {
            // A bare S is a choice of its own, the last entry of kStart in FormatOptions.
            startingValues = 5;
        } else {
            double x = static_cast<float>(NumberText(value));
            if (IsMissing(x) || x < 0.0 || x > 1.0) x = 1.0;
            // Sorts the multiplier into the choices 1, 0.8, 0.5, 0.3 and 0 in the order of kStart,
            // so S=0.6 becomes choice 2 and is written back as S=0.5. A value outside 0 to 1
            // counts as 1.
            startingValues = x > 0.9 ? 0 : x > 0.7 ? 1 : x > 0.4 ? 2 : x > 0.1 ? 3 : 4;
        }
    }
    const bool stepwise = coarseMethod == kMethodStepwise;
    for (const std::string& item : options.items) {
        const std::string word = UpperAscii(item);
        // H, N and G each clear the other two, so the last accepted one holds. The whole item is
        // compared, which keeps keyed items such as "N=5" out.
        if (word == "H" && !stepwise) robust = white = true, neweyWest = glm = false;
        if (word == "N" && !stepwise && coarseMethod != kMethodGMM) robust = neweyWest = true, white = glm = false;
        if (word == "G" && coarseMethod == kMethodCount) robust = glm = true, white = neweyWest = false;
    }
    // ParseIterationOptions has already handled B, so for these families a bare R overrules it.
    // The range covers the adjacent codes censored to binary.
    if (Bare(options, "R") && coarseMethod >= kMethodCensored && coarseMethod <= kMethodBinary) {
        newtonRaphson = true;
        marquardt = bhhh = false;
    }
    if (Bare(options, "Z")) backcast = false;
    if (FindItem(options, "BACKCAST", &value, &hasValue) >= 0 && hasValue) {
        const double x = NumberText(value);
        // BACKCAST=0.7 gives 10 - 7 = 3 and BACKCAST=1 gives 0. The small addition keeps a result
        // that rounding puts just under a whole number from being cut to the one below.
        if (!IsMissing(x)) presampleVariance = static_cast<int>(std::trunc(10.0 - 10.0 * x + 1e-9));
    }
    bool present = false;
    std::string weight = ValueOf(options, {"WEIGHT", "W"}, &present);
    // An empty W= leaves the estimation unweighted; a longer text is cut to 127 characters.
    if (!weight.empty()) {
        weighted = true;
        weightSeries = weight.substr(0, 127);
    }
}

// Writes from the given slot on and returns the next free one. The count, tolerance and display
// items appear only where they differ from defaults_, while DERIV is written in every case.
int EqOptionsTran::FormatIterationOptions(EquationOptions& options, int index) const {
    // An emptied text asks for the default and writes nothing.
    const double count = NumberText(maxIterationsText);
    // An unreadable count is compared as 0, which differs from a positive default, so its text is
    // kept in the list instead of vanishing.
    if (!maxIterationsText.empty() && (IsMissing(count) ? 0.0 : std::trunc(count)) != defaults_.maxIterations)
        index = Put(options, index, "M=" + maxIterationsText);
    const double tolerance = NumberText(convergenceText);
    // Within 0.01 percent of the default counts as equal, since a text of twelve digits need not
    // give back the exact value: with a default of 0.0001, 0.000100001 is left out and 0.0002 is
    // written. The negated test also writes the text when the comparison fails for NaN.
    if (!convergenceText.empty() &&
        !(tolerance >= 0.9999 * defaults_.tolerance && tolerance <= 1.0001 * defaults_.tolerance))
        index = Put(options, index, "C=" + convergenceText);
    index = Put(options, index, std::string("DERIV=") + (fast ? "F" : "A") + (numericOnly ? "N" : "A"));
    // Both signs are needed, because the item must be able to switch off a display that the
    // defaults turn on.
    if (display != ((defaults_.derivativeBits & 4) != 0)) index = Put(options, index, display ? "+SHOWOPTS" : "-SHOWOPTS");
    return index;
}

// Covers the settings outside the iteration controls, which FormatIterationOptions writes. Each
// item has a form ParseOptions or ParseIterationOptions reads back.
int EqOptionsTran::FormatOptions(EquationOptions& options, int index, int coarseMethod) const {
    // Indexed by startingValues, which must therefore stay within 0 to 5; the order has to match
    // the thresholds in ParseOptions.
    static const char* const kStart[] = {"S=1", "S=0.8", "S=0.5", "S=0.3", "S=0", "S"};
    const int defaultStart = coarseMethod == kMethodQuantile ? 4 : 0;
    if (startingValues != defaultStart) index = Put(options, index, kStart[startingValues]);
    // GMM gets no covariance item here. White is the remaining case, written when robust is set
    // and neither of the others is.
    if (robust && coarseMethod != kMethodGMM) index = Put(options, index, neweyWest ? "N" : glm ? "G" : "H");
    // Weighted without a series is no weighting.
    if (weighted && !weightSeries.empty()) index = Put(options, index, "W=" + UpperAscii(weightSeries));
    // One algorithm item at most; Marquardt has none, because it is what Reset assumes.
    if (bhhh) index = Put(options, index, "B");
    else if (newtonRaphson) index = Put(options, index, "R");
    if (!backcast && (coarseMethod == kMethodLS || coarseMethod == kMethodTSLS || coarseMethod == kMethodArch))
        index = Put(options, index, "Z");
    // Written for every ARCH equation, default included. The digit after "0." is 10 minus the
    // stored tenths: 3 gives 0.7 and 10 gives 0.0, while 0 needs its own case because it would
    // give "0.10". BACKCAST=0.75 is stored as 2 and comes back as 0.8.
    if (coarseMethod == kMethodArch)
        index = Put(options, index, presampleVariance == 0 ? std::string("BACKCAST=1")
                                                           : "BACKCAST=0." + std::to_string(10 - presampleVariance));
    return index;
}

namespace {

// In this table and the three after it the position of a word is the stored choice, used as an
// index again when formatting, so the order must follow the enumerators. The words are lower case
// because Choose lowers the value before comparing.
const char* const kBootstrapKeywords[] = {"resid", "pair", "mcmb", "mcmba"};
const char* const kCovarianceKeywords[] = {"iid", "sandwich", "boot"};
const char* const kSparsityKeywords[] = {"fit", "kernel", "resid"};
const char* const kBandwidthKeywords[] = {"hs", "bf", "ch", "user"};

// The index of the item's lower-cased value among the keywords; the
// current choice when the item is absent or names none of them.
template <size_t N>
int Choose(const EquationOptions& options, const char* key, const char* const (&keywords)[N], int current) {
    std::string value;
    bool hasValue = false;
    // A bare key without "=" is treated like an absent item.
    if (FindItem(options, key, &value, &hasValue) < 0 || !hasValue) return current;
    const std::string word = LowerAscii(value);
    for (size_t i = 0; i < N; ++i)
        if (word == keywords[i]) return static_cast<int>(i);
    return current;
}

// The integer value of a text (0 for none).
long long IntegerText(const std::string& text) {
    // The fraction is dropped towards zero, so "99.9" gives 99, and an expression such as "50*2"
    // gives 100.
    const double value = NumberText(text);
    return IsMissing(value) ? 0 : static_cast<long long>(std::trunc(value));
}

// The dialog's complaint: the status line, when status output is allowed.
void StatusComplaint(const std::string& detail) { ShowStatusText(("Please enter a valid value " + detail).c_str()); }

}  // namespace

// These defaults are the values FormatOptions leaves out; changing the 100 here without the one
// there would lose the replications on a round trip.
void BootstrapOptions::Init(int defaultGenerator) {
    method = kPair;
    replicationsText = "100";
    observationsText.clear();
    outputName.clear();
    seed.Init(defaultGenerator);
}

void BootstrapOptions::ParseOptions(const EquationOptions& options) {
    if (ErrorPending()) return;
    // The method is settled first, since the sample size below is read for the pairs bootstrap
    // alone.
    method = Choose(options, "btmethod", kBootstrapKeywords, method);
    std::string value;
    bool hasValue = false;
    if (FindItem(options, "btreps", &value, &hasValue) >= 0 && hasValue) replicationsText = value.substr(0, 255);
    if (method == kPair && FindItem(options, "btobs", &value, &hasValue) >= 0 && hasValue)
        observationsText = value.substr(0, 255);
    if (FindItem(options, "btout", &value, &hasValue) >= 0 && hasValue) outputName = value.substr(0, 24);
    seed.ParseOptions(options.items, kEquationOptionCount, "bt");
}

int BootstrapOptions::GetReplications() const {
    // Any text yields a usable count: an unreadable one or 0 becomes 1, and 200000 becomes 100000.
    return static_cast<int>(std::clamp<long long>(IntegerText(replicationsText), 1, 100000));
}

int BootstrapOptions::GetSampleSize(int n, int k) const {
    if (method != kPair || observationsText.empty()) return n;
    // Holds the size between k and n: with n = 100 and k = 3, "50" gives 50, "2" gives 3 and "500"
    // gives 100. The outer min lets n win should k exceed it.
    return static_cast<int>(std::min<long long>(n, std::max<long long>(k, IntegerText(observationsText))));
}

// In a command a failure raises an error, otherwise it goes to the status line; the result is
// false in both cases.
bool BootstrapOptions::Validate(bool command) const {
    // An empty text is valid and means the full sample, as in GetSampleSize. An unreadable one
    // evaluates to 0 and is rejected with the non-positive sizes.
    if (method == kPair && !observationsText.empty() && IntegerText(observationsText) <= 0) {
        const char* detail = "for the number of bootstrap observations.";
        if (command) SetErrorWithChars(kErrorIllegalSpecification, "", detail);
        else StatusComplaint(detail);
        return false;
    }
    return seed.ValidateSeed(command);
}

int BootstrapOptions::FormatOptions(EquationOptions& options, int index) const {
    if (method != kPair) index = Put(options, index, "BTMETHOD=" + UpperAscii(kBootstrapKeywords[method]));
    // The numbers are compared but the text is written, so "50*2" is left out as equal to 100 and
    // "200000" is stored unlimited, to be limited again when read.
    if (GetReplications() != 100) index = Put(options, index, "BTREPS=" + UpperAscii(replicationsText));
    // The seed's items take their place in the same list, so its returned index must be carried on
    // to the next Put.
    index = seed.FormatOptions(options.items, kEquationOptionCount, "BT", index);
    if (method == kPair && !observationsText.empty()) index = Put(options, index, "BTOBS=" + UpperAscii(observationsText));
    if (!outputName.empty()) index = Put(options, index, "BTOUT=" + UpperAscii(outputName));
    return index;
}

// Sets the state that an empty option list stands for. FormatOptions omits these same values, so a
// default changed here has to change there too.
void QregOptionsTran::Init(int defaultGenerator) {
    quantileText = "0.5";
    covariance = kSandwich;
    sparsity = kKernel;
    bandwidth = kHallSheather;
    bandwidthSizeText = "0.05";
    userBandwidthText.clear();
    kernel = 0;
    quantileDefinition = 0;
    bootstrap.Init(defaultGenerator);
}

void QregOptionsTran::LoadFromEquation(const EquationOptions& options) {
    // Starts from the defaults, so nothing of a previously loaded equation survives.
    Init();
    ParseOptions(options);
}

// The order of reading matters: the covariance limits the sparsity choice, and the sparsity
// decides whether the K and Q items are read at all.
void QregOptionsTran::ParseOptions(const EquationOptions& options) {
    if (ErrorPending()) return;
    std::string value;
    bool hasValue = false;
    if (FindItem(options, "QUANT", &value, &hasValue) >= 0 && !value.empty()) quantileText = LowerAscii(value).substr(0, 255);
    covariance = Choose(options, "COV", kCovarianceKeywords, covariance);
    const int chosen = Choose(options, "SPMETHOD", kSparsityKeywords, sparsity);
    // The residual Siddiqui estimate does not go with the sandwich.
    if (!(chosen == kSiddiquiResidual && covariance == kSandwich)) sparsity = chosen;
    if (sparsity == kKernel && FindItem(options, "K", &value, &hasValue) >= 0 && hasValue) {
        const int chosenKernel = KernelFromKey(value);
        // A negative result means the key was not recognised, and the present kernel stays.
        if (chosenKernel >= 0) kernel = chosenKernel;
    }
    if (sparsity != kSiddiquiFitted && FindItem(options, "Q", &value, &hasValue) >= 0 && hasValue) {
        QuantileMethodSpec definition;
        // Starts from the current choice, so that it is what remains if Parse leaves the field
        // alone.
        definition.choice = quantileDefinition;
        definition.Parse(value);
        quantileDefinition = definition.choice;
    }
    bandwidth = Choose(options, "BWMETHOD", kBandwidthKeywords, bandwidth);
    // The bandwidth texts are stored as given, up to 255 characters; ValidateQregOptions checks
    // their values later.
    if (FindItem(options, "BW", &value, &hasValue) >= 0 && hasValue) userBandwidthText = value.substr(0, 255);
    if (FindItem(options, "BWSIZE", &value, &hasValue) >= 0 && hasValue) bandwidthSizeText = value.substr(0, 255);
    // With another covariance the BT items are skipped and the bootstrap record keeps what Init
    // gave it.
    if (covariance == kBootstrap) bootstrap.ParseOptions(options);
}

int QregOptionsTran::FormatOptions(EquationOptions& options, int index) const {
    const double quantile = NumberText(quantileText);
    // Compared as a number, so "0.50" and "1/2" are omitted like "0.5". A text without a value is
    // written, which keeps it for ValidateQregOptions to reject after reloading.
    if (IsMissing(quantile) || quantile != 0.5) index = Put(options, index, "QUANT=" + UpperAscii(quantileText));
    if (covariance != kSandwich) index = Put(options, index, "COV=" + UpperAscii(kCovarianceKeywords[covariance]));
    if (sparsity != kKernel) index = Put(options, index, "SPMETHOD=" + UpperAscii(kSparsityKeywords[sparsity]));
    // The conditions on K and Q mirror those in ParseOptions, so no item is written that reading
    // would ignore.
    if (sparsity == kKernel && kernel != 0) index = Put(options, index, std::string("K=") + UpperAscii(KernelKey(kernel)));
    if (sparsity != kSiddiquiFitted && quantileDefinition != 0) {
        QuantileMethodSpec definition;
        definition.choice = quantileDefinition;
        // No key is added here: the code is stored as the complete item.
        index = Put(options, index, UpperAscii(definition.GetCode()));
    }
    if (bandwidth != kHallSheather) {
        index = Put(options, index, "BWMETHOD=" + UpperAscii(kBandwidthKeywords[bandwidth]));
        if (bandwidth == kUserBandwidth) index = Put(options, index, "BW=" + UpperAscii(userBandwidthText));
    }
    // The size parameter belongs to these two bandwidth methods alone, so for the others a changed
    // text is not written.
    if (bandwidth == kHallSheather || bandwidth == kChamberlain) {
        const double size = NumberText(bandwidthSizeText);
        if (IsMissing(size) || size != 0.05) index = Put(options, index, "BWSIZE=" + UpperAscii(bandwidthSizeText));
    }
    if (covariance == kBootstrap) index = bootstrap.FormatOptions(options, index);
    return index;
}

// Stops at the first failure, so one complaint is reported at a time, and checks only the settings
// that the chosen methods use.
bool ValidateQregOptions(const QregOptionsTran& options, bool command) {
    const double quantile = NumberText(options.quantileText);
    // Both ends are excluded: 0 and 1 fail, 0.01 passes. A formula such as "1/4" is accepted
    // through its value.
    if (IsMissing(quantile) || !(quantile > 0.0 && quantile < 1.0)) {
        if (command) SetErrorWithChars(kErrorMustBeBetweenZeroAndOne, "Quantile value", "");
        else StatusComplaint("for the quantile (must be greater than 0 and less than 1).");
        return false;
    }
    if (options.bandwidth == QregOptionsTran::kHallSheather || options.bandwidth == QregOptionsTran::kChamberlain) {
        const double size = NumberText(options.bandwidthSizeText);
        if (IsMissing(size) || !(size > 0.0 && size < 1.0)) {
            if (command) SetErrorWithChars(kErrorMustBeBetweenZeroAndOne, "Size parameter for bandwidth selection", "");
            else StatusComplaint("the size parameter (must be greater than 0 and less than 1).");
            return false;
        }
    }
    if (options.bandwidth == QregOptionsTran::kUserBandwidth) {
        const double width = NumberText(options.userBandwidthText);
        // There is no upper limit here, unlike the size parameter; zero, negative and unreadable
        // widths fail.
        if (IsMissing(width) || !(width > 0.0)) {
            const char* detail = "for the bandwidth (must be greater than 0).";
            if (command) SetErrorWithChars(kErrorIllegalSpecification, "", detail);
            else StatusComplaint(detail);
            return false;
        }
    }
    // The bootstrap settings are examined only when that covariance is chosen; otherwise their
    // contents cannot make the options invalid.
    return options.covariance != QregOptionsTran::kBootstrap || options.bootstrap.Validate(command);
}
