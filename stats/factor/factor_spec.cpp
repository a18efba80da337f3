// Parsing, printing and validation of the factor analysis option record.
#include "stats/factor/factor_spec.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_option_text.h"

namespace factor_text {

// The value of the option named (without regard to case); present tells
// whether it was there at all.
std::string Value(const OptionList* options, const char* name, bool* present) {
    // The flag is cleared before anything else, so a caller can reuse one variable for several
    // lookups, and a null list simply reads as "not there".
    if (present) *present = false;
    if (!options) return std::string();
    for (int i = 0; i < OptionList::kMaxOptions; ++i) {
        const std::string item = options->items[i].c_str();
        // Empty slots are skipped and do not end the scan, so an option after a gap is still
        // found. The first item with the name wins; a later duplicate is ignored.
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        // Without an '=' eq is npos and substr takes the whole item as the name, so a bare
        // "rescale" sets present and returns an empty text. " conv = .01 " is split at the '='
        // into the name "conv" and the value ".01".
        if (UpperAscii(TrimmedBlanks(item.substr(0, eq))) != UpperAscii(name)) continue;
        if (present) *present = true;
        return eq == std::string::npos ? std::string() : TrimmedBlanks(item.substr(eq + 1));
    }
    return std::string();
}

// An option value as the record keeps it: in the display case, cut to the
// buffer.
std::string CaseAdjusted(const std::string& value, size_t size) {
    // The case setting is applied through a vstring, so the text makes a round trip. One place of
    // size is held back: 512 keeps at most 511 characters. Size must be at least 1, since size - 1
    // is unsigned.
    vstring text(value.c_str());
    text.ApplyCaseSetting();
    std::string out = text.c_str();
    if (out.size() > size - 1) out.resize(size - 1);
    return out;
}

// Evaluates a numeric expression, with NA as the only sign of failure. An error that was pending
// before the call is left untouched, while one raised by this evaluation is cleared, so callers
// may probe a text without leaving an error behind.
double Evaluate(const std::string& text) {
    if (ErrorPending()) return NA;
    const double value = EvaluateExpressionAsNumber(UpperAscii(text).c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

// The index grows even when the item is dropped, so the result counts the items wanted and can
// pass kMaxOptions. Callers must not use it as the number of filled entries without capping it.
int Put(std::string* items, int index, const std::string& item) {
    if (index < FactAnalysisTransfer::kMaxOptions) items[index] = item;
    return index + 1;
}

// Twelve significant digits with trailing zeros dropped: the default tolerance 0.0001 becomes
// "0.0001" and 500.0 becomes "500".
std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

}  // namespace factor_text

using namespace factor_text;

namespace {

// Each keyword's position is its method code, so the order must match kMethodLabels and the
// kFactor codes. A new method needs an entry in both tables and wider bounds in the lookups that
// use them.
const char* const kMethodKeywords[] = {"ml", "gls", "uls", "pf", "ipf", "pace", "pc"};
const char* const kMethodLabels[] = {"Maximum likelihood", "Generalized least squares", "Unweighted least squares",
                                     "Principal factors", "Iterated principal factors", "Partitioned (PACE)",
                                     "Principal components"};
// The position is the prior code stored in the record; position 0, "smc", is the default that
// FormatOptions leaves out.
const char* const kPriorKeywords[] = {"smc", "max", "pace", "frac", "random", "user"};
const char* const kPriorLabels[] = {"Squared multiple correlation", "Max absolute correlation", "Partitioned (PACE)",
                                    "Fraction of diagonals", "Random diagonal fractions", "User-specified uniqueness"};
const char* const kHeywoodKeywords[] = {"final", "last", "zero", "ignore"};
// "parallel" stands twice because the mean and the quantile rule share one keyword. A search from
// the front always stops at the first, index 5, and ParseOptions then tells the two apart by the
// pquant option.
const char* const kRuleKeywords[] = {"kaiser", "mineigen", "varfrac", "map", "bstick", "parallel", "parallel", "scree",
                                     "user"};
const char* const kRuleLabels[] = {"Kaiser-Guttman",
                                   "Minimum eigenvalue",
                                   "Fraction of total variance",
                                   "Minimum average partial",
                                   "Broken stick",
                                   "Parallel analysis (mean)",
                                   "Parallel analysis (quantile)",
                                   "Standard-error scree",
                                   "User-specified"};

// A setting of zero or less counts as unset and gives 500. FormatOptions compares with this same
// function, so what is printed depends on the settings in force at that time.
int DefaultIterations() {
    const int value = GetProgramSettings().Option(kKeyMaxIterations);
    return value > 0 ? value : 500;
}
double DefaultConvergence() {
    const double value = GetProgramSettings().Convergence();
    return value > 0 ? value : 0.0001;
}
// The bit test is reduced to 0 or 1 so that the result can be compared directly with showOptions,
// which holds the same two values.
int DefaultShowOptions() { return (GetProgramSettings().Option(kKeyEstimationOptions) & 4) ? 1 : 0; }

std::string OptionText(const OptionList* options, int i) { return options ? options->items[i].c_str() : ""; }

}  // namespace

// --- the number-of-factors rule ---

void FactCountTran::Init() {
    // These texts must agree with the literals in FormatOptions, which leaves an option out when
    // it equals its default. The random member is not reset here; the record's constructors
    // initialize it separately.
    rule = kCountMAP;
    eigenvalueLimit = "1";
    varianceFraction = ".5";
    replications = "100";
    quantile = ".95";
    userCount = "1";
    unreduced = 0;
}

void FactCountTran::ParseOptions(const OptionList* options) {
    if (ErrorPending() || !options) return;
    const std::string n = Value(options, "n");
    // A rule keyword is tried first, then a number: "n=map" selects a rule, while "n=3" matches no
    // keyword, evaluates to 3 and becomes the user rule with userCount "3". A text that is neither
    // leaves the rule as it was.
    if (!n.empty()) {
        bool matched = false;
        for (int i = 0; i < 9 && !matched; ++i)
            if (LowerAscii(n) == kRuleKeywords[i]) {
                rule = i;
                matched = true;
            }
        if (!matched && !IsMissing(Evaluate(n))) {
            rule = kCountUser;
            userCount = CaseAdjusted(n, 512);
        }
    }
    // Only the options of the chosen rule are read, so the rule has to be settled first. An
    // eiglimit given with another rule is ignored.
    if (rule == kCountMinEigen) {
        const std::string v = Value(options, "eiglimit");
        if (!v.empty()) eigenvalueLimit = CaseAdjusted(v, 512);
    } else if (rule == kCountVarFrac) {
        const std::string v = Value(options, "varlimit");
        if (!v.empty()) varianceFraction = CaseAdjusted(v, 512);
    } else if (rule == kCountParallelMean || rule == kCountParallelQuantile) {
        const std::string reps = Value(options, "pnreps");
        if (!reps.empty()) replications = CaseAdjusted(reps, 512);
        // The presence of a pquant value alone decides between the two parallel rules, whichever
        // of them was set before.
        const std::string q = Value(options, "pquant");
        if (!q.empty()) {
            quantile = CaseAdjusted(q, 512);
            rule = kCountParallelQuantile;
        } else {
            rule = kCountParallelMean;
        }
        // The seed options are parsed from an array of plain strings, so the list is copied slot
        // by slot with the gaps kept.
        std::string items[OptionList::kMaxOptions];
        for (int i = 0; i < OptionList::kMaxOptions; ++i) items[i] = OptionText(options, i);
        random.ParseOptions(items, OptionList::kMaxOptions, "p");
        bool present = false;
        // porig is a bare flag: its presence counts and a value is ignored. Unlike rescale in the
        // record, it is set back to 0 when absent.
        Value(options, "porig", &present);
        unreduced = present ? 1 : 0;
    }
}

int FactCountTran::FormatOptions(std::string* items, int index) const {
    // MAP is the rule Init sets, so nothing needs to be written for it.
    if (rule == kCountMAP) return index;
    // The user rule writes its text in place of a keyword, "n=3" and not "n=user", because
    // ParseOptions recovers the count from exactly that form.
    index = Put(items, index, "n=" + std::string(rule == kCountUser ? userCount : kRuleKeywords[rule]));
    // The comparison is by text, not by value: "1.0" is written out although it equals the default
    // "1".
    if (rule == kCountMinEigen && !eigenvalueLimit.empty() && TrimmedBlanks(eigenvalueLimit) != "1")
        index = Put(items, index, "eiglimit=" + eigenvalueLimit);
    if (rule == kCountVarFrac && !varianceFraction.empty() && TrimmedBlanks(varianceFraction) != ".5")
        index = Put(items, index, "varlimit=" + varianceFraction);
    if (rule == kCountParallelMean || rule == kCountParallelQuantile) {
        if (!replications.empty() && TrimmedBlanks(replications) != "100") index = Put(items, index, "pnreps=" + replications);
        // Written even when it is the default .95, because without pquant the parsed record would
        // come back as the mean rule.
        if (rule == kCountParallelQuantile) index = Put(items, index, "pquant=" + quantile);
        // The seed options are collected in a local array first and then passed through Put, so
        // they obey the same limit on the item count as the others.
        std::string written[2];
        const int used = random.FormatOptions(written, 2, "P", 0);
        for (int i = 0; i < used && i < 2; ++i) index = Put(items, index, written[i]);
        if (unreduced) index = Put(items, index, "porig");
    }
    return index;
}

double FactCountTran::GetValue() const {
    switch (rule) {
        case kCountMinEigen: return Evaluate(eigenvalueLimit);
        case kCountVarFrac: return Evaluate(varianceFraction);
        case kCountUser: return Evaluate(userCount);
        case kCountParallelQuantile: return Evaluate(quantile);
        default: return NA;
    }
}

int FactCountTran::GetReplications() const {
    if (ErrorPending()) return -1;
    const double value = Evaluate(replications);
    // The text must give a whole number: "100" passes and "100.5" gives -1. The size check comes
    // before the cast, since converting a double outside the range of int is undefined.
    if (IsMissing(value) || value != std::floor(value) || std::fabs(value) > 2147483647.0) return -1;
    return static_cast<int>(value);
}

const char* FactCountTran::Label() const { return kRuleLabels[rule >= 0 && rule < 9 ? rule : kCountMAP]; }

std::string FactCountTran::Describe() const {
    std::string text = Label();
    switch (rule) {
        case kCountMinEigen: return text + " = " + (eigenvalueLimit.empty() ? std::string("1") : eigenvalueLimit);
        case kCountVarFrac: return text + " = " + (varianceFraction.empty() ? std::string(".5") : varianceFraction);
        case kCountParallelMean:
        case kCountParallelQuantile: {
            // The first 17 characters are "Parallel analysis"; the cut drops "(mean)" or
            // "(quantile)" from the label, as the quantile is listed among the details. Changing
            // these labels means changing the 17 as well.
            text = text.substr(0, 17) + " (nreps=" + (replications.empty() ? std::string("100") : replications);
            if (unreduced) text += ", original";
            text += ", rng=" + std::string(random.GeneratorKeyword());
            if (rule == kCountParallelQuantile) text += ", quant=" + quantile;
            return text + ", seed=" + random.seedText + ")";
        }
        default: return text;
    }
}

bool FactCountTran::Validate(bool commandMode, std::string* status) const {
    // One failure path for both modes: a command gets the error set with the detail, a dialog gets
    // a full sentence in status. Status must therefore point to a string whenever commandMode is
    // false.
    auto fail = [&](const char* detail) {
        if (commandMode) SetErrorWithChars(kErrorIllegalSpecification, "", detail);
        else *status = std::string("Please enter a valid value ") + detail;
        return false;
    };
    switch (rule) {
        case kCountMinEigen:
            if (IsMissing(GetValue())) return fail("for the minimum eigenvalue.");
            return true;
        case kCountVarFrac: {
            const double v = GetValue();
            if (IsMissing(v) || v < 0 || v > 1)
                return fail("for the fraction of the total variance (must be >= 0 and <= 1).");
            return true;
        }
        case kCountParallelMean:
        case kCountParallelQuantile: {
            const int reps = GetReplications();
            if (reps < 1 || reps > 10000)
                return fail("for the number of parallel analysis evaluations (must be greater than 0 and less than "
                            "10000).");
            if (rule == kCountParallelQuantile) {
                const double q = GetValue();
                if (IsMissing(q) || q <= 0 || q >= 1)
                    return fail("for the parallel analysis quantile (must be greater than 0 and less than 1).");
            }
            if (!random.ValidateSeed(commandMode)) {
                if (!commandMode) *status = "Please enter a valid integer value for the random number seed.";
                return false;
            }
            return true;
        }
        case kCountUser: {
            const double v = GetValue();
            // The floor is tested, so -0.5 becomes -1 and is refused while 0.5 becomes 0 and
            // passes. A text that gives NA is not refused here.
            if (!IsMissing(v) && std::floor(v) < 0) return fail("for the user-specified number of factors.");
            return true;
        }
        default: return true;
    }
}

// --- the iteration options ---

void FactIterTran::Init(const OptionList* options) {
    // The defaults are stored as texts, like typed values, and the options are laid over them. A
    // null list keeps the defaults.
    maxIterations = std::to_string(DefaultIterations());
    convergence = G12(DefaultConvergence());
    showOptions = DefaultShowOptions();
    ParseOptions(options);
}

void FactIterTran::ParseOptions(const OptionList* options) {
    if (ErrorPending() || !options) return;
    // The synonyms are tried in this order and the first with a value wins, whatever their order
    // in the list: with "conv=.01" and "c=.001" the tolerance is ".001".
    for (const char* name : {"c", "convergence", "converge", "conv"}) {
        const std::string v = Value(options, name);
        if (!v.empty()) {
            convergence = CaseAdjusted(v, 1024);
            break;
        }
    }
    for (const char* name : {"m", "maxit", "maxiter", "maxiters"}) {
        const std::string v = Value(options, name);
        if (!v.empty()) {
            maxIterations = CaseAdjusted(v, 1024);
            break;
        }
    }
    bool present = false;
    Value(options, "showopts", &present);
    if (!present) Value(options, "+showopts", &present);
    if (present) showOptions = 1;
    // Value resets present on entry, so this lookup does not depend on the one before. Being last,
    // "-showopts" wins when both forms are given.
    Value(options, "-showopts", &present);
    if (present) showOptions = 0;
}

double FactIterTran::GetConvergence() const {
    if (ErrorPending()) return NA;
    const double value = Evaluate(convergence);
    // Written as !(value > 0) so that zero, negative values and a NaN all take the smallest
    // tolerance.
    if (IsMissing(value) || !(value > 0)) return 1e-24;
    return std::min(std::max(value, 1e-24), 0.2);
}

int FactIterTran::GetMaxIterations() const {
    if (ErrorPending()) return -1;
    const double value = Evaluate(maxIterations);
    if (IsMissing(value) || std::fabs(value) > 2147483647.0) return -1;
    return static_cast<int>(std::floor(value));
}

int FactIterTran::FormatOptions(std::string* items, int index) const {
    const double tolerance = GetConvergence();
    // The comparison is by value, so another spelling of the default tolerance is not printed.
    // When it differs, the text is written as entered, not the clamped number.
    if (!IsMissing(tolerance) && tolerance != DefaultConvergence()) index = Put(items, index, "conv=" + convergence);
    const int iterations = GetMaxIterations();
    if (iterations > 0 && iterations != DefaultIterations()) index = Put(items, index, "maxit=" + maxIterations);
    if (showOptions != DefaultShowOptions()) index = Put(items, index, showOptions ? "showopts" : "-showopts");
    return index;
}

bool FactIterTran::Validate(bool commandMode, std::string* status) const {
    // A text that does not evaluate gives -1 and so fails the same test as zero or a negative
    // count; "0.5" fails too, as it is floored to 0.
    if (GetMaxIterations() > 0) return true;
    if (commandMode) SetErrorWithChars(kErrorIllegalSpecification, "", "for the maximum number of iterations.");
    else *status = "Please enter a valid value for the maximum number of iterations.";
    return false;
}

// --- the record ---

FactAnalysisTransfer::FactAnalysisTransfer(const char* sourceText, const OptionList* options, const char* sampleText)
    : covariance(sourceText, options, 1, "cov", true) {
    // The defaults have to be in place before ParseOptions, which only overwrites what the list
    // names. The covariance part has already taken the same list in the initializer.
    count.random.Init();
    count.Init();
    iteration.Init(nullptr);
    source = sourceText ? sourceText : "";
    SetDefaults();
    ParseOptions(options);
    if (sampleText && *sampleText) covariance.SetSample(sampleText);
}

FactAnalysisTransfer::FactAnalysisTransfer(const std::string& sourceText, const std::string* options,
                                           const std::string& sampleText, int storedMethod)
    : covariance(sourceText.c_str(), nullptr, 1, "cov", false) {
    OptionList list;
    // The stored options end at the first empty string or after kMaxOptions entries, so the array
    // must hold that many strings or an empty one earlier.
    for (int i = 0; i < kMaxOptions && !options[i].empty(); ++i) list.Add(options[i].c_str());
    covariance.ParseOptions(sourceText.c_str(), &list);
    count.random.Init();
    count.Init();
    iteration.Init(nullptr);
    source = sourceText;
    SetDefaults();
    SetMethod(storedMethod);
    ParseOptions(&list);
    // Set even when empty, unlike in the constructor above, where an empty sample text leaves the
    // covariance input's sample alone.
    covariance.SetSample(sampleText.c_str());
}

void FactAnalysisTransfer::SetDefaults() {
    method = 0;
    prior = 0;
    priorFraction = ".5";
    priorUnique = "C";
    heywood = 0;
    rescale = 0;
}

bool FactAnalysisTransfer::SetMethodFromKeyword(const char* word) {
    const std::string text = LowerAscii(word ? word : "");
    // The bound of 6 stops before "pc", so that word returns false and leaves the method
    // unchanged.
    for (int i = 0; i < 6; ++i)
        if (text == kMethodKeywords[i]) {
            method = i;
            return true;
        }
    return false;
}

bool FactAnalysisTransfer::SetMethod(int index) {
    // Only -1, the mark for "no stored method", is refused; other values are stored without a
    // range check, so the caller must pass a method code.
    if (index == -1) return false;
    method = index;
    return true;
}

void FactAnalysisTransfer::ParseOptions(const OptionList* options) {
    if (ErrorPending() || !options) return;
    count.ParseOptions(options);
    iteration.ParseOptions(options);
    const std::string priors = LowerAscii(Value(options, "priors"));
    // A missing priors option gives an empty text that matches no keyword, so the earlier prior
    // stays. The heywood loop below relies on the same.
    for (int i = 0; i < 6; ++i)
        if (priors == kPriorKeywords[i]) prior = i;
    if (prior == kPriorFraction) {
        const std::string v = Value(options, "priorfrac");
        if (!v.empty()) priorFraction = CaseAdjusted(v, 1024);
    }
    if (prior == kPriorUser) {
        const std::string v = Value(options, "priorunique");
        if (!v.empty()) priorUnique = CaseAdjusted(v, 1024);
    }
    const std::string h = LowerAscii(Value(options, "heywood"));
    for (int i = 0; i < 4; ++i)
        if (h == kHeywoodKeywords[i]) heywood = i;
    bool present = false;
    Value(options, "rescale", &present);
    if (present) rescale = 1;
}

int FactAnalysisTransfer::FormatOptions(std::string* items, int index) const {
    // The covariance options come first and go through Put, so all parts share one running index
    // and one limit.
    OptionList covarianceOptions;
    covariance.PrintOptions(covarianceOptions);
    for (int i = 0; i < covarianceOptions.count; ++i) index = Put(items, index, covarianceOptions.items[i].c_str());
    index = count.FormatOptions(items, index);
    if (prior != 0) {
        index = Put(items, index, "priors=" + std::string(kPriorKeywords[prior]));
        // The fraction is compared as a number, so another spelling of .5 is left out and parsing
        // restores the default.
        if (prior == kPriorFraction && GetPriorFraction() != 0.5) index = Put(items, index, "priorfrac=" + priorFraction);
        if (prior == kPriorUser && !priorUnique.empty()) index = Put(items, index, "priorunique=" + priorUnique);
    }
    // Heywood, rescale and the iteration options are written only for methods that use them. The
    // record keeps their values for other methods, but they do not reach the printed list.
    if (method == kFactorIPF && heywood != 0) index = Put(items, index, "heywood=" + std::string(kHeywoodKeywords[heywood]));
    const bool iterative = method == kFactorML || method == kFactorGLS || method == kFactorULS;
    if ((iterative || method == kFactorPACE) && rescale) index = Put(items, index, "rescale");
    if (iterative || method == kFactorIPF) index = iteration.FormatOptions(items, index);
    return index;
}

bool FactAnalysisTransfer::Fail(bool commandMode, const char* detail, const char* prefix) {
    if (commandMode) SetErrorWithChars(kErrorIllegalSpecification, "", detail);
    else status_ = std::string(prefix) + detail;
    return false;
}

bool FactAnalysisTransfer::Validate(bool commandMode) {
    if (ErrorPending()) return false;
    // The checks stop at the first failure, in the order covariance, factor rule, iterations,
    // priors. The status is cleared first so that no message from an earlier call remains.
    status_.clear();
    if (!covariance.Validate(commandMode)) {
        status_ = covariance.StatusText();
        return false;
    }
    if (!count.Validate(commandMode, &status_)) return false;
    if ((method == kFactorML || method == kFactorGLS || method == kFactorULS || method == kFactorIPF) &&
        !iteration.Validate(commandMode, &status_))
        return false;
    if (prior == kPriorFraction) {
        const double f = GetPriorFraction();
        if (IsMissing(f) || f < 0 || f > 1)
            return Fail(commandMode, "for the uniqueness fraction of the diagonal (must be >= 0 and <= 1).",
                        "Please enter a valid value ");
    }
    if (prior == kPriorUser && TrimmedBlanks(priorUnique).empty())
        return Fail(commandMode, "for the user-specified prior communality.", "Please enter a vector name ");
    // This check spans two parts of the record, so neither part can make it alone: PACE priors
    // with parallel analysis need porig, which sets unreduced.
    if (prior == kPriorPace && (count.rule == kCountParallelMean || count.rule == kCountParallelQuantile) &&
        !count.unreduced)
        return Fail(commandMode,
                    "for initial communalities. You may not use PACE initialization with reduced matrix parallel "
                    "analysis.",
                    "Illegal specification ");
    return true;
}

double FactAnalysisTransfer::GetPriorFraction() const {
    if (ErrorPending()) return NA;
    return Evaluate(priorFraction);
}

int FactAnalysisTransfer::GetIterationLimit() const {
    // The methods listed here are the iterative ones, the same four for which Validate checks the
    // iteration options; the others count as a single pass.
    if (method == kFactorML || method == kFactorGLS || method == kFactorULS || method == kFactorIPF)
        return iteration.GetMaxIterations();
    return 1;
}

const char* FactAnalysisTransfer::MethodKeyword(int index) { return index >= 0 && index < 7 ? kMethodKeywords[index] : ""; }
const char* FactAnalysisTransfer::MethodLabel(int index) { return index >= 0 && index < 7 ? kMethodLabels[index] : ""; }
const char* FactAnalysisTransfer::PriorLabel(int index) { return index >= 0 && index < 6 ? kPriorLabels[index] : ""; }
