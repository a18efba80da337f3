// The equation estimation sheet's option items: the method settings of a
// run read from the equation's items and written back, and the general
// options record of the least-squares options page.
#include "ui/equation_dialog_items.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/method_codes.h"

namespace eq_dialog {

// Turns the option items of an equation into the values the estimation sheet edits, and the edited
// values back into items. ReadMethodOptionsForDialog fills the one settings record of the process
// and EqDialogOptions::Load the general options record; WriteOptionsFromDialog later builds a new
// list from both and overwrites the equation's item slots. The same letter can stand for different
// options under different methods, so the coarse method often decides how an item is read or
// written. Read the settings before writing them, or the method items come from the defaults or an
// earlier run.
EqDialogSettings& Settings() {
    static EqDialogSettings settings;
    return settings;
}

std::string KeyOf(const std::string& item) { return UpperAscii(item.substr(0, item.find('='))); }

std::string ValueOf(const std::string& item) {
    const size_t sign = item.find('=');
    return sign == std::string::npos ? std::string() : item.substr(sign + 1);
}

std::string DisplayCase(const std::string& text, size_t limit) {
    vstring shown(text.substr(0, limit).c_str());
    shown.ApplyCaseSetting();
    return shown.c_str();
}

bool ParseInteger(const std::string& text, int* value) {
    const std::string trimmed = TrimmedBlanks(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(trimmed.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" and "3.5" are refused here, and
    // *value then keeps what the caller put in it.
    if (*end != '\0') return false;
    *value = static_cast<int>(parsed);
    return true;
}

double EvaluatedOrNA(const std::string& text) {
    const double value = EvaluateAsNumber(text.c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// Starting from a fresh record keeps an earlier run's settings out of this one. Items are taken in
// slot order, so when two set the same value the later one wins.
void ReadMethodOptionsForDialog(const Equation& equation) {
    EqDialogSettings& settings = Settings();
    settings = EqDialogSettings{};
    const int coarse = equation.coarseMethod;
    for (const std::string& item : equation.options.items) {
        if (item.empty()) continue;
        const char first = UpperAscii(item[0]);
        const std::string value = ValueOf(item);
        if (item.find('=') != std::string::npos) {
            if (value.empty()) continue;
            if (first == 'B') {
                const std::string upper = UpperAscii(value);
                int bandwidth = 0;
                // "B=A" gives kind 1 and "B=V" kind 2; any other value means a fixed bandwidth.
                // "B=5" stores 5, "B=-3" is raised to 0, and a text that is no integer stores -1,
                // for which no bandwidth item is written back.
                settings.gmmBandwidthKind = upper == "A" ? 1 : upper == "V" ? 2 : 0;
                if (settings.gmmBandwidthKind == 0)
                    settings.gmmFixedBandwidth = ParseInteger(value, &bandwidth) ? std::max(bandwidth, 0) : -1;
            } else if (first == 'L') {
                settings.censorLeft = value;
            } else if (first == 'R') {
                settings.censorRight = value;
            } else if (first == 'V') {
                const double variance = EvaluatedOrNA(value);
                if (!IsMissing(variance)) settings.countVariance = variance;
            }
            continue;
        }
        // NOEXINST has to be tested before the plain "N" of GMM, since both start with the same
        // letter and would otherwise switch on prewhitening. For other methods "N" is left alone
        // here, because EqDialogOptions::Load reads it as robust covariance.
        if (first == 'I') settings.censorIndicator = 1;
        else if (first == 'N' && KeyOf(item) == "NOEXINST") settings.includeLagged = 0;
        else if (first == 'N' && coarse == kMethodGMM) settings.gmmPrewhiten = 1;
        else if (first == 'Q') settings.gmmQuadratic = 1;
        else if (first == 'T' && coarse == kMethodCensored) settings.truncated = 1;
        else if (first == 'W') settings.gmmCrossSection = 1;
    }
}

}  // namespace eq_dialog

using namespace eq_dialog;

namespace {

// The value of the first item whose key is one of the names; empty when none.
std::string FirstValue(const EquationOptions& options, std::initializer_list<const char*> names) {
    // The names form the outer loop, so an earlier name beats a later one wherever their items
    // stand. The names must be in upper case to match KeyOf.
    for (const char* name : names)
        for (const std::string& item : options.items)
            if (!item.empty() && item.find('=') != std::string::npos && KeyOf(item) == name) return ValueOf(item);
    return std::string();
}

// Whether the dialog writes the item itself for the method (so the old
// item gives way to what the pages hold).
bool IsMethodItem(const std::string& item, int coarse) {
    // The tests mirror what WriteMethodOptions can produce; an item written there but not
    // recognised here could be kept as well and appear twice.
    const std::string key = KeyOf(item);
    if (key == "NOEXINST") return true;
    const bool withValue = !ValueOf(item).empty();
    const char first = key.empty() ? '\0' : key[0];
    switch (coarse) {
        case kMethodGMM: return withValue ? first == 'B' : (first == 'W' || first == 'Q' || first == 'N');
        case kMethodCensored: return withValue ? (first == 'L' || first == 'R') : (first == 'I' || first == 'T');
        case kMethodCount: return withValue && first == 'V';
        default: return false;
    }
}

// The method items, in their order.
void WriteMethodOptions(int coarse, std::vector<std::string>& items) {
    const EqDialogSettings& settings = Settings();
    if (settings.includeLagged == 0 && (coarse == kMethodTSLS || coarse == kMethodGMM)) items.push_back("NOEXINST");
    if (coarse == kMethodGMM) {
        // Cross-section weighting uses no kernel, bandwidth or prewhitening, so those settings are
        // not written and do not survive into the next run.
        if (settings.gmmCrossSection) {
            items.push_back("W");
        } else {
            if (settings.gmmQuadratic) items.push_back("Q");
            if (settings.gmmBandwidthKind == 1) items.push_back("B=A");
            else if (settings.gmmBandwidthKind == 2) items.push_back("B=V");
            else if (settings.gmmFixedBandwidth >= 0)
                items.push_back("B=" + std::to_string(settings.gmmFixedBandwidth));
            if (settings.gmmPrewhiten) items.push_back("N");
        }
    } else if (coarse == kMethodCensored) {
        // A left point of "0" with no right point is the default and needs no item. With "0" and
        // "100" both are written, as "L=0" and "R=100".
        if (settings.censorLeft != "0" || !settings.censorRight.empty()) {
            if (!settings.censorLeft.empty()) items.push_back("L=" + settings.censorLeft);
            if (!settings.censorRight.empty()) items.push_back("R=" + settings.censorRight);
        }
        if (settings.censorIndicator) items.push_back("I");
        if (settings.truncated) items.push_back("T");
    } else if (coarse == kMethodCount && settings.countVariance != 1) {
        // A variance of 1 is the default of the settings record, so leaving the item out reads
        // back as the same value.
        items.push_back("V=" + G12(settings.countVariance));
    }
}

// The keys of the general options that the least-squares options page
// does not edit yet (MA backcasting, derivatives, the
// algorithm, the presample variance, the display of settings): their items
// are kept as they were.
bool IsKeptGeneralKey(const std::string& key) {
    static const char* const kKeys[] = {"Z", "DERIV", "B", "R", "G", "BACKCAST", "SHOWOPTS", "+SHOWOPTS",
                                        "-SHOWOPTS"};
    for (const char* known : kKeys)
        if (key == known) return true;
    return false;
}

}  // namespace

namespace eq_dialog {

void WriteOptionsFromDialog(Equation& equation, const EqDialogOptions& record, bool pagesBuilt) {
    const int coarse = equation.coarseMethod;
    // These methods have no distribution to choose, so the fine code simply follows the coarse
    // one; for the others the fine code is left as it stands.
    if (coarse == kMethodLS || coarse == kMethodTSLS || coarse == kMethodGMM) equation.fineMethod = coarse;
    // The new list is collected apart from the equation, because the old items are still read
    // below before their slots are overwritten.
    std::vector<std::string> items;
    WriteMethodOptions(coarse, items);
    if (pagesBuilt) {
        if (record.robust) items.push_back(record.neweyWest ? "N" : "H");
        if (record.weighted && !TrimmedBlanks(record.weight).empty())
            items.push_back("W=" + UpperAscii(TrimmedBlanks(record.weight)));
        if (!TrimmedBlanks(record.maxIterations).empty()) items.push_back("M=" + TrimmedBlanks(record.maxIterations));
        if (!TrimmedBlanks(record.convergence).empty()) items.push_back("C=" + TrimmedBlanks(record.convergence));
        static const char* const kStartingItems[] = {"S=1", "S=0.8", "S=0.5", "S=0.3", "S=0", "S"};
        // Index 0 is the default and writes nothing. The others read back to the same index: 2
        // writes "S=0.5", which Load places above 0.4 and so at 2 again.
        if (record.startingValues > 0 && record.startingValues <= 5)
            items.push_back(kStartingItems[record.startingValues]);
    }
    for (const std::string& item : equation.options.items) {
        // The method test comes before the general keys because they share letters: "B=5" is
        // replaced by the page's bandwidth under GMM, but kept as a general option under least
        // squares.
        if (item.empty() || IsMethodItem(item, coarse)) continue;
        if (!pagesBuilt || IsKeptGeneralKey(KeyOf(item))) items.push_back(item);
    }
    // Slots past the end of the list are blanked so that no old item lingers, and entries beyond
    // kEquationOptionCount are not stored.
    for (int i = 0; i < kEquationOptionCount; ++i)
        equation.options.items[i] = static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : "";
}

}  // namespace eq_dialog

void EqDialogOptions::Load(const Equation& equation) {
    *this = EqDialogOptions{};
    // If both "H" and "N" are present the last one decides, and white and neweyWest are always set
    // as opposites. Under GMM "N" means prewhitening and is skipped.
    for (const std::string& item : equation.options.items) {
        if (item.empty() || item.find('=') != std::string::npos) continue;
        const std::string key = UpperAscii(item);
        if (key == "H") {
            robust = 1;
            white = 1;
            neweyWest = 0;
        } else if (key == "N" && equation.coarseMethod != kMethodGMM) {
            robust = 1;
            neweyWest = 1;
            white = 0;
        }
    }
    startingValues = equation.coarseMethod == kMethodQuantile ? 4 : 0;
    for (const std::string& item : equation.options.items) {
        if (KeyOf(item) != "S") continue;
        if (item.find('=') == std::string::npos) {
            startingValues = 5;
            continue;
        }
        // Read in single precision, as the option always was.
        char* end = nullptr;
        const std::string text = TrimmedBlanks(ValueOf(item));
        // Precision matters at the limits: "S=0.9" read as float equals 0.9f and gives index 1,
        // while as a double it would lie just above 0.9f and give index 0. "S=NA" and "S=1.5" both
        // become 1, hence index 0.
        float x = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0' || x < 0 || x > 1) x = 1;
        startingValues = x > 0.9f ? 0 : x > 0.7f ? 1 : x > 0.4f ? 2 : x > 0.1f ? 3 : 4;
    }
    weight = FirstValue(equation.options, {"WEIGHT"});
    if (weight.empty()) weight = FirstValue(equation.options, {"W"});
    weight = weight.substr(0, kWeightLength);
    // The check box has no item of its own; a weight text is what marks the equation as weighted.
    weighted = weight.empty() ? 0 : 1;
    maxIterations = FirstValue(equation.options, {"M", "MAXIT", "MAXITER", "MAXITERS"}).substr(0, kIterationTextLength);
    convergence =
        FirstValue(equation.options, {"C", "CONVERGENCE", "CONVERGE", "CONV"}).substr(0, kIterationTextLength);
}
