// Parsing and checking the unit-root options.
#include "stats/unit_root/unit_root_options.h"

#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"

namespace {

// A plain number (leading blanks allowed); "NA" is a number too.
bool NumberOf(const std::string& text, double* value) {
    const std::string t = TrimmedBlanks(text, kSpacesAndTabs);
    if (t.empty()) return false;
    // Tested before strtod so that the program's own NA is stored. Callers that need a real value
    // must test for it, as IntegerOf does.
    if (UpperAscii(t) == "NA") {
        *value = NA;
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up: "12x" is not a number and goes on to be read as a word.
    if (end == t.c_str() || *end != '\0') return false;
    *value = v;
    return true;
}

bool IntegerOf(const std::string& text, int* value) {
    double v = 0;
    // On failure the target keeps its value. A fraction is cut off, so "2.9" gives 2.
    if (!NumberOf(text, &v) || IsNA(v)) return false;
    *value = static_cast<int>(v);
    return true;
}

void Unrecognised(const std::string& option) {
    SetErrorWithChars(kErrorUnrecognizedOptionFor, option.c_str(), "UROOT");
}

bool IsSpectralAr(int method) { return method >= kLrvSpectralOls && method <= kLrvSpectralGlsDetrended; }

bool BareWord(UnitRootTest& test, const std::string& word) {
    // The words are in capitals, and the caller must pass the option in capitals to match. Several
    // words share a value, such as PP and H.
    static const struct {
        const char* word;
        int type;  // 1 test type, 2 deterministic terms
        int value;
    } kWords[] = {{"ADF", 1, kUrootAdf},   {"PP", 1, kUrootPp},     {"H", 1, kUrootPp},
                  {"KPSS", 1, kUrootKpss}, {"DFGLS", 1, kUrootDfGls}, {"ERS", 1, kUrootErs},
                  {"NP", 1, kUrootNgPerron}, {"NGP", 1, kUrootNgPerron}, {"C", 2, 1},
                  {"CONST", 2, 1},         {"T", 2, 2},             {"TREND", 2, 2},
                  {"N", 2, 0},             {"NONE", 2, 0}};
    for (const auto& entry : kWords)
        if (word == entry.word) {
            (entry.type == 1 ? test.testType : test.exogenous) = entry.value;
            return true;
        }
    return false;
}

bool KeyValue(UnitRootTest& test, const std::string& key, const std::string& rawValue) {
    // Values match without regard to case. A false return, for an unknown key or a value that does
    // not fit, makes the parser report the whole option as unrecognised.
    const std::string value = UpperAscii(rawValue);
    if (key == "EXOG") {
        if (value == "N" || value == "NONE") test.exogenous = 0;
        else if (value == "C" || value == "CONST") test.exogenous = 1;
        else if (value == "T" || value == "TREND") test.exogenous = 2;
        else return false;
        return true;
    }
    if (key == "I1") return IntegerOf(value, &test.integratedSeries);
    if (key == "MINLAG") return IntegerOf(value, &test.minLag);
    if (key == "MAXLAG") return IntegerOf(value, &test.maxLag);
    if (key == "LAG") return IntegerOf(value, &test.lag);
    if (key == "DIF" || key == "D") {
        // Converted without a check; the checks refuse a bad order.
        test.differences = std::atoi(value.c_str());
        return true;
    }
    if (key == "HAC") {
        static const struct {
            const char* word;
            int method;
        } kMethods[] = {{"BT", kLrvBartlett},  {"PR", kLrvParzen},          {"QS", kLrvQuadraticSpectral},
                        {"AR", kLrvSpectralOlsDetrended}, {"ARDT", kLrvSpectralOls}, {"ARGLS", kLrvSpectralGlsDetrended}};
        for (const auto& entry : kMethods)
            if (value == entry.word) {
                test.spectralMethod = entry.method;
                return true;
            }
        return false;
    }
    if (key == "INFO") {
        static const struct {
            const char* word;
            int criterion;
        } kCriteria[] = {{"AIC", 1}, {"SIC", 2}, {"SC", 2}, {"BIC", 2}, {"HQC", 3}, {"HQ", 3},
                         {"MAIC", 4}, {"MSIC", 5}, {"MSC", 5}, {"MHQC", 6}, {"MHQ", 6}};
        for (const auto& entry : kCriteria)
            if (value == entry.word) {
                test.criterion = entry.criterion;
                return true;
            }
        return false;
    }
    if (key == "B" || key == "BAND") {
        double number = 0;
        // The number is tried first, and "NA" counts as one, so it is stored as the bandwidth. A
        // number leaves bandwidthMethod alone here; the validation sets it to fixed when the value
        // is 0 or more.
        if (NumberOf(value, &number)) test.bandwidth = number;
        else if (value == "A") test.bandwidthMethod = kBandwidthAndrews;
        else if (value == "NW") test.bandwidthMethod = kBandwidthNeweyWest;
        else return false;
        return true;
    }
    if (key == "SAVE") {
        test.saveName = UpperAscii(TrimmedBlanks(rawValue, kSpacesAndTabs));
        // An empty name is refused, so "SAVE=" is reported as unrecognised.
        return !test.saveName.empty();
    }
    return false;
}

}  // namespace

int ParseUnitRootOptions(UnitRootTest& test, const std::vector<std::string>& options) {
    if (ErrorPending()) return -1;
    test.ResetOptions();
    // A bare number is kept until all options are read, because its meaning depends on the test,
    // which may be named after it: {"4", "PP"} sets a bandwidth of 4 and {"4", "ADF"} a lag of 4.
    // The last of several bare numbers counts.
    double bare = NA;
    bool bareGiven = false;
    // At most 20 options are read, and the first blank one ends the list. A later option overrides
    // an earlier one for the same field.
    for (size_t i = 0; i < options.size() && i < 20; ++i) {
        const std::string option = TrimmedBlanks(options[i], kSpacesAndTabs);
        if (option.empty()) break;
        double number = 0;
        if (NumberOf(option, &number)) {
            bare = number;
            bareGiven = true;
            continue;
        }
        // Only the first '=' separates key and value; a further one stays in the value.
        const size_t equals = option.find('=');
        const bool known = equals == std::string::npos
                               ? BareWord(test, UpperAscii(option))
                               : KeyValue(test, UpperAscii(TrimmedBlanks(option.substr(0, equals), kSpacesAndTabs)), TrimmedBlanks(option.substr(equals + 1), kSpacesAndTabs));
        if (!known) {
            Unrecognised(option);
            return -1;
        }
    }
    // The test's own default long-run variance.
    if (test.spectralMethod == kLrvDefault)
        test.spectralMethod = test.testType == kUrootErs         ? kLrvSpectralOls
                              : test.testType == kUrootNgPerron ? kLrvSpectralGlsDetrended
                                                                 : kLrvBartlett;
    // Only the two lag tests read a bare number as a lag; for the others it is a bandwidth. An
    // explicit LAG= or B= of 0 or more takes precedence over it.
    const bool lagTest = test.testType == kUrootAdf || test.testType == kUrootDfGls;
    if (bareGiven && !IsNA(bare) && bare >= 0) {
        if (lagTest && test.lag < 0) test.lag = static_cast<int>(bare);
        else if (!lagTest && test.bandwidth < 0) test.bandwidth = bare;
    }
    // An autoregressive estimate takes its lag length through the bandwidth field. With {"ERS",
    // "LAG=3"} the default method is autoregressive, so bandwidth becomes 3 and the validation
    // marks it fixed. The default must be resolved before this test.
    if (test.lag >= 0 && IsSpectralAr(test.spectralMethod)) test.bandwidth = test.lag;
    // Comes after the line above, so that a lag just moved into the bandwidth is not replaced by
    // automatic selection.
    if (test.bandwidth == -1 && IsSpectralAr(test.spectralMethod)) test.bandwidthMethod = kBandwidthSpectralLag;
    return ValidateUnitRootOptions(test);
}

int ValidateUnitRootOptions(UnitRootTest& test) {
    if (test.integratedSeries < 1 || test.integratedSeries > 12) {
        SetError(kErrorIntegratedSeriesCount);
        return -1;
    }
    // A count of several series applies to ADF alone; for other tests it is set back to 1 without
    // an error, after the range check has passed.
    if (test.integratedSeries > 1 && test.testType != kUrootAdf) test.integratedSeries = 1;
    if (test.differences < 0 || test.differences > 2) {
        SetError(kErrorInvalidDifferenceOrder);
        return -1;
    }
    // A fixed lag or bandwidth switches off the automatic choice. This precedes the checks below,
    // so a fixed bandwidth is not refused together with an autoregressive method.
    if (test.lag >= 0) test.criterion = 0;
    if (test.bandwidth >= 0) test.bandwidthMethod = kBandwidthFixed;
    // The untouched pair 0 and -1 means no range was given and is exempt. Once one bound is set
    // the pair must be in order: MINLAG=2 alone leaves the maximum at -1 and is an error, while
    // MAXLAG=8 alone passes.
    if (test.lag < 0 && (test.minLag != 0 || test.maxLag != -1) && test.maxLag < test.minLag) {
        SetError(kErrorInvalidLagRange);
        return -1;
    }
    // Choosing a lag length makes sense only for an autoregression, so a kernel is replaced here
    // instead of being refused.
    if (test.bandwidthMethod == kBandwidthSpectralLag && !IsSpectralAr(test.spectralMethod))
        test.spectralMethod = kLrvSpectralGlsDetrended;
    // Andrews and Newey-West select bandwidths for kernels, so pairing either with an
    // autoregression is an error.
    if ((test.bandwidthMethod == kBandwidthAndrews || test.bandwidthMethod == kBandwidthNeweyWest) &&
        IsSpectralAr(test.spectralMethod)) {
        SetError(kErrorSpectralWithBandwidth);
        return -1;
    }
    if (test.bandwidthMethod == 3 && test.testType != kUrootDfGls && test.testType != kUrootErs) {
        SetError(kErrorAutoDlOnlyDfGls);
        return -1;
    }
    // Indexed by the distance of the test type from kUrootKpss, so the order must follow the test
    // codes from there upward. These tests need a constant or a trend; N or NONE is refused with
    // the test's name as detail.
    static const char* const kDetails[] = {"KPSS test.", "DF-GLS test.", "ERS test.", "Ng-Perron test."};
    if (test.testType >= kUrootKpss && test.exogenous != 1 && test.exogenous != 2) {
        SetErrorWithChars(kErrorOnlyConstantOrTrend, "", kDetails[test.testType - kUrootKpss]);
        return -1;
    }
    return 0;
}
