// Parsing and formatting of the estimation option records.

#include "estimation/equation/option_records.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"

namespace {

// Turns option items, texts of the form KEY or KEY=value held in a fixed array, into estimation
// settings and back again. Parsing looks items up without regard to case and leaves the record
// untouched while an error is pending. The iteration settings start from the stored defaults,
// which formatting later uses as the baseline for leaving out unchanged values. Formatting threads
// a running index through its calls: it takes the next slot and returns the one after it. The
// random number seed and generator follow the same parse and format pattern, with a caller's
// prefix before their keys.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Twelve significant digits without trailing zeros: 0.0001 gives "0.0001" and 1e-24 gives "1e-24".
// The longest such text fits well within 40 characters.
std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// A number text, NA when it is none.
double NumberText(const std::string& text) {
    // Without this test strtod would leave end on the terminator of an empty text and the result
    // would be 0 instead of NA.
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "12abc" and "12 " give NA.
    return end && *end == '\0' ? value : NA;
}

// The item whose key (compared without regard to case) is the name: its
// index, -1 when none; value receives what follows "=".
int FindItem(const EquationOptions& options, const std::string& name, std::string* value, bool* hasValue) {
    for (int i = 0; i < kEquationOptionCount; ++i) {
        const std::string& item = options.items[i];
        if (item.empty()) continue;
        // Without "=" eq is npos, so the substr below takes the whole item as the key.
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        if (Upper(key) != Upper(name)) continue;
        if (value) *value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (hasValue) *hasValue = eq != std::string::npos;
        // The first match wins when a key is repeated. When nothing matches, value and hasValue
        // keep what the caller put there, so callers test the index before using them.
        return i;
    }
    return -1;
}

// True for "B" but not for "B=1" or "B=", so a one-letter switch is not confused with a key that
// carries a value.
bool Bare(const EquationOptions& options, const char* name) {
    bool hasValue = false;
    return FindItem(options, name, nullptr, &hasValue) >= 0 && !hasValue;
}

// The order of names decides, not the order of the items: with "CONV=0.01" before "C=0.001" the
// result is "0.001". Bare items are passed over, and "C=" counts as present with an empty value.
std::string ValueOf(const EquationOptions& options, std::initializer_list<const char*> names, bool* present) {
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

int Put(EquationOptions& options, int index, const std::string& item) {
    // A full array drops the item, but the index still advances, so a returned index above
    // kEquationOptionCount tells that something did not fit.
    if (index < kEquationOptionCount) options.items[index] = item;
    return index + 1;
}

}  // namespace

EstimationDefaults UserEstimationDefaults() {
    EstimationDefaults defaults;
    const ProgramSettings& settings = GetProgramSettings();
    // Settings that are zero or negative count as unset and leave the values the record was
    // constructed with.
    if (settings.Option(kKeyMaxIterations) > 0) defaults.maxIterations = settings.Option(kKeyMaxIterations);
    if (settings.Convergence() > 0.0) defaults.tolerance = settings.Convergence();
    // Three bits are kept: 1 is fast derivatives, 2 numeric derivatives and 4 the display of
    // options. A setting of 5 means fast with display.
    defaults.derivativeBits = settings.Option(kKeyEstimationOptions) & 7;
    return defaults;
}

// Puts the method flags back before taking the iteration defaults. Parsing changes those flags
// just where an item asks for it, so a reused record needs this call first to lose earlier
// choices.
void EqOptionsTran::Reset() {
    robust = weighted = false;
    weightSeries.clear();
    marquardt = true;
    bhhh = newtonRaphson = glm = neweyWest = false;
    white = true;
    backcast = true;
    startingValues = 0;
    presampleVariance = 3;
    ParseIterationOptions(nullptr);
}

void EqOptionsTran::ParseIterationOptions(const EquationOptions* options) {
    if (ErrorPending()) return;
    // Starting again from the defaults keeps limits from an earlier parse out of this one. With a
    // null options pointer the defaults are the whole result.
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
        // The tolerance is clamped to the range 1e-24 to 0.2: "C=0.5" gives 0.2 and "C=0" gives
        // 1e-24. A text that is no number leaves the default.
        if (present && !IsMissing(tolerance)) iterations_.tolerance = std::fmin(0.2, std::fmax(1e-24, tolerance));
        const std::string iterations = ValueOf(*options, {"M", "MAXIT", "MAXITER", "MAXITERS"}, &present);
        const double count = NumberText(iterations);
        // The range is tested before the cast because converting a double beyond the int range is
        // undefined. "M=0" keeps the default and "M=250.9" gives 250.
        if (present && !IsMissing(count) && count >= 1.0 && count <= 2147483647.0)
            iterations_.maxIterations = static_cast<int>(count);
        // Walks the items in order, so here the last of several DERIV or SHOWOPTS items wins,
        // unlike the first match that FindItem returns.
        for (const std::string& item : options->items) {
            const size_t eq = item.find('=');
            if (eq != std::string::npos) {
                if (Upper(item.substr(0, eq)) != "DERIV") continue;
                const std::string value = Upper(item.substr(eq + 1));
                // The first letter picks fast or accurate and the second numeric or not,
                // independently: "FN" is fast and numeric, while "F" alone leaves numericOnly at
                // its default.
                if (!value.empty() && value[0] == 'F') fast = true, accurate = false;
                if (!value.empty() && value[0] == 'A') accurate = true, fast = false;
                if (value.size() > 1 && value[1] == 'N') numericOnly = true;
                if (value.size() > 1 && value[1] == 'A') numericOnly = false;
            } else {
                const std::string word = Upper(item);
                if (word == "SHOWOPTS" || word == "+SHOWOPTS") display = true;
                if (word == "-SHOWOPTS") display = false;
            }
        }
    }
    // These texts are what FormatIterationOptions reads, so they must be renewed whenever the
    // numbers change here.
    maxIterationsText = std::to_string(iterations_.maxIterations);
    convergenceText = G12(iterations_.tolerance);
}

void EqOptionsTran::ParseOptions(const EquationOptions& options, int coarseMethod) {
    if (ErrorPending()) return;
    // Must come first: it handles "B", and a bare "R" below can then override it, so with both
    // given Newton-Raphson wins.
    ParseIterationOptions(&options);
    std::string value;
    bool hasValue = false;
    if (FindItem(options, "S", &value, &hasValue) >= 0) {
        if (!hasValue) {
            startingValues = 5;
        } else {
            double x = static_cast<float>(NumberText(value));
            if (IsMissing(x) || x < 0.0 || x > 1.0) x = 1.0;
            // Maps the fraction to an index of kStart in FormatOptions: 1 gives 0, 0.8 gives 1,
            // 0.5 gives 2, 0.3 gives 3 and 0 gives 4. A bare "S" has its own index, 5.
            startingValues = x > 0.9 ? 0 : x > 0.7 ? 1 : x > 0.4 ? 2 : x > 0.1 ? 3 : 4;
        }
    }
    const bool stepwise = coarseMethod == kMethodStepwise;
    for (const std::string& item : options.items) {
        const std::string word = Upper(item);
        // The comma operator keeps both assignments under the one condition. The covariance kinds
        // exclude one another, so a later H, N or G replaces an earlier one.
        if (word == "H" && !stepwise) robust = white = true, neweyWest = glm = false;
        if (word == "N" && !stepwise && coarseMethod != kMethodGMM) robust = neweyWest = true, white = glm = false;
        if (word == "G" && coarseMethod == kMethodCount) robust = glm = true, white = neweyWest = false;
    }
    // The range test relies on the order of the method constants; one inserted between these two
    // would accept "R" as well.
    if (Bare(options, "R") && coarseMethod >= kMethodCensored && coarseMethod <= kMethodBinary) {
        newtonRaphson = true;
        marquardt = bhhh = false;
    }
    if (Bare(options, "Z")) backcast = false;
    if (FindItem(options, "BACKCAST", &value, &hasValue) >= 0 && hasValue) {
        const double x = NumberText(value);
        // Stored in tenths away from one: 0.7 gives 3, and 0.75 gives 2.5, cut to 2. The small
        // addend keeps rounding just below a whole number from losing a tenth.
        if (!IsMissing(x)) presampleVariance = static_cast<int>(std::trunc(10.0 - 10.0 * x + 1e-9));
    }
    bool present = false;
    std::string weight = ValueOf(options, {"WEIGHT", "W"}, &present);
    if (!weight.empty()) {
        weighted = true;
        weightSeries = weight.substr(0, 127);
    }
}

int EqOptionsTran::FormatIterationOptions(EquationOptions& options, int index) const {
    if (static_cast<int>(NumberText(maxIterationsText)) != defaults_.maxIterations)
        index = Put(options, index, "M=" + maxIterationsText);
    const double tolerance = NumberText(convergenceText);
    // A relative band of 0.01 percent, so that a tolerance that went through text still counts as
    // the default and is not written.
    if (!(tolerance >= 0.9999 * defaults_.tolerance && tolerance <= 1.0001 * defaults_.tolerance))
        index = Put(options, index, "C=" + convergenceText);
    index = Put(options, index, std::string("DERIV=") + (fast ? "F" : "A") + (numericOnly ? "N" : "A"));
    if (display != ((defaults_.derivativeBits & 4) != 0)) index = Put(options, index, display ? "+SHOWOPTS" : "-SHOWOPTS");
    return index;
}

int EqOptionsTran::FormatOptions(EquationOptions& options, int index, int coarseMethod) const {
    static const char* const kStart[] = {"S=1", "S=0.8", "S=0.5", "S=0.3", "S=0", "S"};
    const int defaultStart = coarseMethod == kMethodQuantile ? 4 : 0;
    // startingValues must lie within 0 to 5, the bounds of kStart. Quantile regression has S=0 as
    // its default and so writes "S=1" for index 0.
    if (startingValues != defaultStart) index = Put(options, index, kStart[startingValues]);
    if (robust && coarseMethod != kMethodGMM) index = Put(options, index, neweyWest ? "N" : glm ? "G" : "H");
    if (weighted) index = Put(options, index, "W=" + Upper(weightSeries));
    // Marquardt, which Reset selects, writes no item.
    if (bhhh) index = Put(options, index, "B");
    else if (newtonRaphson) index = Put(options, index, "R");
    if (!backcast && (coarseMethod == kMethodLS || coarseMethod == kMethodTSLS || coarseMethod == kMethodArch))
        index = Put(options, index, "Z");
    // Reverses the tenths of ParseOptions: 3 is written as "BACKCAST=0.7" and 0 as "BACKCAST=1".
    if (coarseMethod == kMethodArch)
        index = Put(options, index, presampleVariance == 0 ? std::string("BACKCAST=1")
                                                           : "BACKCAST=0." + std::to_string(10 - presampleVariance));
    return index;
}

namespace {
// The position of a keyword is the generator number, used both for parsing and formatting, so
// reordering the list changes what stored numbers mean.
const char* const kGeneratorKeywords[] = {"kn4", "mt4", "le", "kn", "mt"};
}

void RngSeedOptions::Init(int defaultGenerator) {
    generator = defaultGenerator;
    seedText.clear();
}

void RngSeedOptions::ParseOptions(const EquationOptions& options, const std::string& prefix) {
    if (ErrorPending()) return;
    std::string value;
    bool hasValue = false;
    if (FindItem(options, prefix + "seed", &value, &hasValue) >= 0 && !value.empty()) seedText = Lower(value).substr(0, 10);
    // An unknown keyword, or a bare item, matches nothing and leaves the generator as it was.
    if (FindItem(options, prefix + "rng", &value, &hasValue) >= 0) {
        const std::string keyword = Lower(value);
        for (int i = 0; i < 5; ++i)
            if (keyword == kGeneratorKeywords[i]) generator = i;
    }
}

// The text is read in full: a value outside the 32-bit range is refused
// (-1) rather than wrapped into some other seed.
long long RngSeedOptions::GetSeed() const {
    if (seedText.empty()) return kNoSeed;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(seedText.c_str(), &end, 10);
    if (errno == ERANGE || end == seedText.c_str() || *end != '\0' || value > 2147483647LL || value < -2147483647LL)
        return -1;
    // The sign is dropped, so "-5" and "5" give the same seed. The lower limit tested above is
    // -2147483647, whose negation still fits in 31 bits.
    return value < 0 ? -value : value;
}

void RngSeedOptions::EnsureSeed(long long (*draw)()) {
    if (GetSeed() == kNoSeed) seedText = std::to_string(draw());
}

// An empty text is accepted because EnsureSeed can fill it later. The error is raised just for
// commands; other callers get the result alone.
bool RngSeedOptions::ValidateSeed(bool command) const {
    if (seedText.empty()) return true;
    const long long seed = GetSeed();
    if (seed >= 0) return true;
    if (command) SetErrorWithChars(kErrorIllegalSpecification, "", "for the random number seed.");
    return false;
}

int RngSeedOptions::FormatOptions(EquationOptions& options, const std::string& prefix, int index) const {
    // A seed that GetSeed refuses is left out, while the generator is written in either case.
    if (!seedText.empty() && GetSeed() >= 0) index = Put(options, index, Upper(prefix) + "SEED=" + Upper(seedText));
    return Put(options, index, Upper(prefix) + "RNG=" + Upper(kGeneratorKeywords[generator]));
}
