// The ARCH option items of stored equations: how they read as a variance
// model, whether they fit the legacy record forms, and their conversion
// between the legacy letters and the keywords.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"

namespace {

// On failure *value is left untouched, so a caller keeps what it had. The whole trimmed text must
// be a decimal integer: " 12 " gives 12, while "12x" and blank text fail.
bool IntegerOf(const std::string& text, int* value) {
    const std::string t = TrimmedBlanks(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

// Key and value of an item, the key upper-cased; hasValue tells a
// keyword from a key with an (even empty) value.
void SplitItem(const std::string& item, std::string& key, std::string& value, bool& hasValue) {
    // Without a sign, find gives npos and substr(0, npos) takes the whole item, so a keyword ends
    // up as the key. Blanks around the sign do not matter: "arch m" aside, "backcast = 1" splits
    // into BACKCAST and 1.
    const size_t sign = item.find('=');
    hasValue = sign != std::string::npos;
    key = UpperAscii(TrimmedBlanks(item.substr(0, sign)));
    value = hasValue ? TrimmedBlanks(item.substr(sign + 1)) : std::string();
}

// Only the item is upper-cased, so word must be passed in capitals. An item with '=' never
// matches: "Z=1" is not the word Z.
bool HasWord(const EquationOptions& options, const char* word) {
    for (const std::string& item : options.items)
        if (item.find('=') == std::string::npos && UpperAscii(TrimmedBlanks(item)) == word) return true;
    return false;
}

// Packs the kept items to the front and empties the rest.
void Pack(EquationOptions& options, const std::vector<std::string>& kept) {
    // Entries past kEquationOptionCount are not stored, so a caller whose list can grow must check
    // the room first, as UpgradeArchOptions does.
    for (int i = 0; i < kEquationOptionCount; ++i)
        options.items[i] = i < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(i)] : std::string();
}

}  // namespace

// The reference arguments are written only when an item states them, so callers must seed them
// with the defaults. Items are read in order and a later one overrides an earlier one; with no
// model named the result is 0.
int Equation::ReadArchOptionsFromText(int& asymmetricOrder, int& thresholdOrder, int& garchOrder, int& archOrder,
                                      int& inMeanKind) const {
    int model = 0, value = 0;
    // The first two slots count by position: "2", "1", "EGARCH" gives ARCH order 2, GARCH order 1
    // and model 1. The loop below passes over bare integers because they match no key.
    if (!options.items[0].empty() && IntegerOf(options.items[0], &value)) archOrder = value;
    if (!options.items[1].empty() && IntegerOf(options.items[1], &value)) garchOrder = value;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        std::string key, text;
        bool hasValue = false;
        SplitItem(item, key, text, hasValue);
        if (hasValue) {
            const std::string upper = UpperAscii(text);
            if (key == "PARCH") model = 4;
            else if (key == "ASY" && IntegerOf(text, &value)) asymmetricOrder = value;
            else if (key == "THRSH" && IntegerOf(text, &value)) thresholdOrder = value;
            else if (key == "ARCHM") {
                if (upper == "STD" || upper == "SD") inMeanKind = 1;
                else if (upper == "VAR") inMeanKind = 2;
                else if (upper == "LOG") inMeanKind = 3;
            }
            continue;
        }
        if (key == "R" || key == "M") inMeanKind = 1;
        else if (key == "V") inMeanKind = 2;
        else if (key == "T") {
            // Resetting the model makes order matter: EGARCH then T reads as model 0, T then
            // EGARCH as model 1 with threshold order 1.
            thresholdOrder = 1;
            model = 0;
        } else if (key == "PARCH") model = 4;
        else if (key == "EGARCH" || key == "E") model = 1;
        else if (key == "NGARCH") model = 8;
        else if (key == "CGARCH" || key == "C") model = 2;
        else if (key == "A") {
            model = 2;
            thresholdOrder = 1;
        }
    }
    return model;
}

// The backcast must be one when Z is present, and absent or 0.7 when it is not. So Z with
// BACKCAST=1 fits, Z alone does not, and BACKCAST=0.5 never does.
bool Equation::ArchOptionsFitLegacyBackcast() const {
    if (HasWord(options, "INTEGRATED") || HasWord(options, "VT")) return false;
    bool present = false;
    double x = 0;
    for (const std::string& item : options.items) {
        std::string key, text;
        bool hasValue = false;
        SplitItem(item, key, text, hasValue);
        if (!hasValue || key != "BACKCAST") continue;
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        present = true;
        // Text that is not a number becomes -1, which lies outside both windows below and so makes
        // the options unfit. With several BACKCAST items the last one decides.
        x = *end == '\0' && !text.empty() ? v : -1;
    }
    const bool isDefault = present && x > 0.699999999999 && x < 0.7000000000009999;
    const bool isOne = present && x > 0.999999999999 && x <= 1;
    if (present && !isDefault && !isOne) return false;
    return HasWord(options, "Z") ? isOne : !isOne;
}

bool Equation::ArchFitsLegacyRecord() const {
    if (optionFormatStamp <= 4000) return true;
    if (!ArchOptionsFitLegacyBackcast() || fineMethod == kMethodArchStudentT ||
        fineMethod == kMethodArchGed)
        return false;
    // These seeds stand for orders the items leave out; DowngradeArchOptions uses the same ones,
    // so both see the same model.
    int asymmetric = 1, threshold = 0, garch = 1, arch = 1, kind = 0;
    const int model = ReadArchOptionsFromText(asymmetric, threshold, garch, arch, kind);
    switch (model) {
        // The letter T carries no order and reads back as 1, hence the limit on the threshold.
        // Kind 3, the LOG term, has no letter in DowngradeArchOptions.
        case 0: return threshold <= 1 && arch >= 1 && kind != 3;
        // ASY is dropped on conversion, so the asymmetric order must equal the ARCH order: "2",
        // "1", "EGARCH" leaves it at 1 against 2 and does not fit.
        case 1: return asymmetric == arch && arch >= 1 && kind != 3;
        case 2: return kind != 3;
        default: return false;
    }
}

void Equation::DowngradeArchOptions() {
    // The model and threshold are read from the full list before conversion, since one letter can
    // depend on two items: "1", "1", "CGARCH", "THRSH=1" becomes "1", "1", "A".
    int asymmetric = 1, threshold = 0, garch = 1, arch = 1, kind = 0;
    const int model = ReadArchOptionsFromText(asymmetric, threshold, garch, arch, kind);
    fineMethod = coarseMethod = kMethodArch;
    std::vector<std::string> kept;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        std::string key, text;
        bool hasValue = false;
        SplitItem(item, key, text, hasValue);
        if (hasValue) {
            if (key == "PARCH" || key == "NGARCH" || key == "TDIST" || key == "GED" || key == "ASY") continue;
            if (key == "THRSH") {
                // Under the component model the threshold is carried by the letter A instead, so
                // this item yields nothing there.
                if (model == 0) kept.push_back("T");
                continue;
            }
            if (key == "ARCHM") {
                const std::string upper = UpperAscii(text);
                if (upper == "STD" || upper == "SD") kept.push_back("M");
                else if (upper == "VAR") kept.push_back("V");
                continue;
            }
            kept.push_back(item);
            continue;
        }
        if (key == "TARCH") kept.push_back("T");
        else if (key == "EGARCH") kept.push_back("E");
        else if (key == "CGARCH") kept.push_back(threshold > 0 ? "A" : "C");
        else if (key != "PARCH" && key != "NGARCH") kept.push_back(item);
    }
    Pack(options, kept);
}

void Equation::UpgradeArchOptions() {
    int used = 0;
    // Counted beforehand because A turns into two items and needs a free slot; each split raises
    // the count, so the new list cannot outgrow the slots.
    for (const std::string& item : options.items)
        if (!item.empty()) ++used;
    std::vector<std::string> items;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        // Items with a value get no key here and so pass through unchanged.
        const std::string key = item.find('=') == std::string::npos ? UpperAscii(TrimmedBlanks(item)) : std::string();
        if (key == "T") items.push_back("THRSH=1");
        else if (key == "E") items.push_back("EGARCH");
        else if (key == "C") items.push_back("CGARCH");
        else if (key == "A" && used < kEquationOptionCount) {
            items.push_back("CGARCH");
            items.push_back("THRSH=1");
            ++used;
        } else if (key == "V") items.push_back("ARCHM=VAR");
        else if (key == "M") items.push_back("ARCHM=SD");
        // "A" in a full list stays as it is: it reads as the component
        // model with a threshold term, and no other item has to go.
        else items.push_back(item);
    }
    Pack(options, items);
}

void Equation::StripBackcastOptions() {
    std::vector<std::string> kept;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        std::string key, text;
        bool hasValue = false;
        SplitItem(item, key, text, hasValue);
        if (hasValue && key == "BACKCAST") continue;
        kept.push_back(item);
    }
    Pack(options, kept);
}

void Equation::RestoreZeroBackcastOption() {
    if (!HasWord(options, "Z")) return;
    int last = -1;
    for (int i = 0; i < kEquationOptionCount; ++i)
        if (!options.items[i].empty()) last = i;
    // Added after the last used slot, so earlier gaps stay and positions do not shift; when the
    // final slot is taken, nothing is added.
    if (last + 1 < kEquationOptionCount) options.items[last + 1] = "BACKCAST = 1";
}
