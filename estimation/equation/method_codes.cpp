// Method codes, keywords, titles and option items of equations.
#include "estimation/equation/method_codes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"

namespace {

// Indexed directly by fine method code, so position matters: 16 is quantile regression and 27 the
// normal censored model. Empty strings hold the places of codes without a title, among them the
// coarse codes 12 to 15. A new title must not shift the others.
const char* const kTitles[41] = {
    "", "Least Squares", "Two-Stage Least Squares", "ML - Binary Logit", "ML - Binary Probit", "ML - ARCH",
    "Generalized Method of Moments", "GLS (Variance Components)", "Seemingly Unrelated Regression",
    "GLS (Cross Section Weights)", "Pooled Least Squares", "", "", "", "", "", "Quantile Regression",
    "Stepwise Regression", "", "", "", "", "", "", "", "", "ML - Binary Extreme Value",
    "ML - Censored Normal (TOBIT)", "ML - Censored Logistic", "ML - Censored Extreme Value", "ML - Ordered Probit",
    "ML - Ordered Logit", "ML - Ordered Extreme Value", "ML/QML - Poisson Count", "ML - Negative Binomial Count",
    "QML - Exponential Count", "QML - Normal Count", "QML - Negative Binomial Count", "ML - ARCH", "ML - ARCH",
    "ML - ARCH"};

// Splits at the first equals sign, so "QUANT=0.25" gives "QUANT", and an item without one is its
// own key.
std::string KeyOf(const std::string& item) {
    const size_t equals = item.find('=');
    return equals == std::string::npos ? item : item.substr(0, equals);
}

bool HasEquals(const std::string& item) { return item.find('=') != std::string::npos; }

// Text after the first equals sign. A bare "TDIST" and an unfinished "TDIST=" both give an empty
// string; callers that must tell them apart use HasEquals.
std::string ValueOf(const std::string& item) {
    const size_t equals = item.find('=');
    return equals == std::string::npos ? std::string() : item.substr(equals + 1);
}

// A number text in full; NA otherwise.
double NumberOf(const std::string& text) {
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed: "0.25" is accepted, while "0.25x" yields NA instead of
    // 0.25.
    return end && *end == '\0' ? value : NA;
}

// Accepts a signed decimal integer that fills the whole text, so "2" passes and "2.5" does not. On
// failure the output is left untouched, which lets the caller keep its default.
bool IsIntegerText(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

// Matches on the key alone, so both "B" and "B=1" count as B. The comparison is exact, including
// case.
bool EquationOptions::Has(const char* name) const {
    for (const std::string& item : items)
        if (!item.empty() && KeyOf(item) == name) return true;
    return false;
}

// The first item with the key wins. An absent key, a bare key and an empty value all return the
// same empty string.
std::string EquationOptions::Value(const char* name) const {
    for (const std::string& item : items)
        if (!item.empty() && KeyOf(item) == name) return ValueOf(item);
    return std::string();
}

// Folds the distribution variants into their family: 3, 4 and 26 become binary (15), 27 to 29
// censored (12), 30 to 32 ordered (13), 33 to 37 count (14) and 38 to 40 ARCH (5). Codes that are
// already coarse pass through unchanged, so applying it twice does no harm.
int FineToCoarseMethod(int fine) {
    if (fine == 3 || fine == 4 || fine == 26) return 15;
    if (fine >= 27 && fine <= 29) return 12;
    if (fine >= 30 && fine <= 32) return 13;
    if (fine >= 33 && fine <= 37) return 14;
    if (fine >= 38 && fine <= 40) return 5;
    return fine;
}

int ParseMethodKeyword(const char* keyword, const EquationOptions& options) {
    static const struct {
        const char* word;
        int code;
    } kKeywords[] = {{"LS", 1},      {"TSLS", 2},    {"ARCH", 5},     {"LOGIT", 3},    {"PROBIT", 4},
                     {"GMM", 6},     {"EXTREME", 26}, {"TOBIT", 12},  {"CENSORED", 12}, {"ORDERED", 13},
                     {"COUNT", 14},  {"BINARY", 15}, {"QREG", 16},    {"STEPLS", 17}};
    // An unmatched keyword leaves 0, which the resolver returns as it is.
    int code = 0;
    for (const auto& k : kKeywords) {
        if (std::strcmp(keyword, k.word) == 0) {
            code = k.code;
            break;
        }
    }
    // The table mixes coarse codes with fine ones. LOGIT is already 3 and comes back unchanged,
    // while TOBIT gives 12, which becomes 27, 28 or 29 depending on the D option.
    return ResolveFineMethod(code, options);
}

int ResolveFineMethod(int code, const EquationOptions& options) {
    if (code == 5) {
        // ARCH defaults to the normal distribution, 38. Both the bare form and the form with a
        // value, such as "TDIST=5", select the distribution; if several are present, the last one
        // wins.
        int fine = 38;
        for (const std::string& item : options.items) {
            if (HasEquals(item)) {
                if (KeyOf(item) == "TDIST") fine = 39;
                if (KeyOf(item) == "GED") fine = 40;
            }
            if (item == "TDIST") fine = 39;
            if (item == "GED") fine = 40;
        }
        return fine;
    }
    // Only the censored, ordered, count and binary families need a distribution letter; everything
    // else is already final.
    if (code < 12 || code > 15) return code;
    int letter = 0;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        if (item[0] == 'D') {
            const size_t equals = item.find('=');
            if (equals != std::string::npos && equals + 1 < item.size()) {
                // The position in this string plus one is the number tested in the switch below: N
                // is 1, L is 2, X is 3, B is 6 and E is 7. Reordering the letters would change the
                // models chosen. An unknown letter keeps the previous choice.
                const char* letters = "NLXGPBE";
                const char* at = std::strchr(letters, item[equals + 1]);
                if (at && *at) letter = static_cast<int>(at - letters) + 1;
            }
        } else if (item[0] == 'V') {
            // A fixed variance parameter turns a negative binomial count
            // model into its quasi-likelihood form, at once.
            const double value = NumberOf(ValueOf(item));
            // The letter must already be known at this point, so the order of items counts: "D=B"
            // followed by "V=2" returns 37.
            if (!IsMissing(value) && code == 14 && letter == 6) return 37;
        }
    }
    // Each family has its own default when no letter applies: 27 for censored, 30 for ordered, 33
    // (Poisson) for count and 4 (probit) for binary.
    switch (code) {
    case 12: return letter == 2 ? 28 : letter == 3 ? 29 : 27;
    case 13: return letter == 2 ? 31 : letter == 3 ? 32 : 30;
    case 14: return letter == 6 ? 34 : letter == 7 ? 35 : letter == 1 ? 36 : 33;
    default: return letter == 2 ? 3 : letter == 3 ? 26 : 4;
    }
}

// Rebuilds the command text from the codes. The distribution implied by the fine code comes first,
// then the non-empty options in slot order, so fine 31 with option "R" gives "ORDERED(D=L,R)".
std::string MethodKeyword(int fine, int coarse, const EquationOptions& options) {
    std::string suffix;
    switch (fine) {
    case 3: case 28: case 31: suffix = "D=L"; break;
    case 4: case 27: case 30: case 36: suffix = "D=N"; break;
    case 26: case 29: case 32: suffix = "D=X"; break;
    case 33: suffix = "D=P"; break;
    case 34: case 37: suffix = "D=B"; break;
    case 35: suffix = "D=E"; break;
    default: break;
    }
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        if (!suffix.empty()) suffix += ",";
        suffix += item;
    }
    if (!suffix.empty()) suffix = "(" + suffix + ")";
    const char* keyword = "";
    switch (coarse) {
    case 1: keyword = "LS"; break;
    case 2: keyword = "TSLS"; break;
    case 5: keyword = "ARCH"; break;
    case 6: keyword = "GMM"; break;
    case 7: case 8: case 9: case 10: keyword = "EST"; break;
    case 12: keyword = "CENSORED"; break;
    case 13: keyword = "ORDERED"; break;
    case 14: keyword = "COUNT"; break;
    case 15: keyword = "BINARY"; break;
    case 16: keyword = "QREG"; break;
    case 17: keyword = "STEPLS"; break;
    default: break;
    }
    return keyword + suffix;
}

// Takes both codes because the text applies to the ARCH family alone; other families get an empty
// string.
std::string ErrorDistributionText(int fine, int coarse) {
    if (coarse != 5) return std::string();
    if (fine == 39) return "Student's t distribution";
    if (fine == 40) return "Generalized error distribution (GED)";
    return "Normal distribution";
}

std::string MethodTitle(int fine, int coarse, const EquationOptions& options, bool withAlgorithm) {
    // ARCH titles return early and name the algorithm and distribution even when withAlgorithm is
    // false.
    if (fine >= 38 && fine <= 40)
        return std::string("ML - ARCH") + (options.Has("B") ? " (BHHH)" : " (Marquardt)") + " - " +
               ErrorDistributionText(fine, coarse);
    std::string title = fine >= 0 && fine <= 40 ? kTitles[fine] : "";
    if (!withAlgorithm) return title;
    if (coarse == 3 || coarse == 4 || (coarse >= 12 && coarse <= 15)) {
        // B is tested before R, so it wins when both are present.
        title += options.Has("B") ? " (BHHH)" : options.Has("R") ? " (Newton-Raphson)" : " (Quadratic hill climbing)";
    } else if (coarse == 16) {
        const std::string text = options.Value("QUANT");
        // No QUANT option means the median. A value that is not a number becomes NA and adds
        // nothing to the title, while 0.25 adds " (tau = 0.25)".
        const double tau = text.empty() ? 0.5 : NumberOf(text);
        if (!IsMissing(tau)) {
            if (tau == 0.5) {
                title += " (Median)";
            } else {
                char number[32];
                std::snprintf(number, sizeof number, "%.12g", tau);
                title += std::string(" (tau = ") + number + ")";
            }
        }
    }
    return title;
}

// Drops items with unusable values and closes the gaps. Bare items are kept unchecked, since only
// those with an equals sign carry a value to test.
void SanitizeOptions(EquationOptions& options) {
    std::vector<std::string> kept;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            kept.push_back(item);
            continue;
        }
        const std::string key = item.substr(0, equals), value = item.substr(equals + 1);
        bool keep;
        if (value.empty()) {
            // ARCHM is the one key that may stand with an empty value; "C=" or "M=" is removed.
            keep = key == "ARCHM";
        } else if (key == "C") {
            const double c = NumberOf(value);
            // C must be a complete positive number, so "C=0" and "C=abc" both go.
            keep = !IsMissing(c) && c > 0;
        } else if (key == "M") {
            keep = std::atoi(value.c_str()) > 0;
        } else {
            keep = true;
        }
        if (keep) kept.push_back(item);
    }
    // Rewrites every slot, blanking those behind the kept items so that no stale option survives.
    for (int i = 0; i < kEquationOptionCount; ++i)
        options.items[i] = i < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(i)] : std::string();
}

std::string FixedDistributionParameterNote(const EquationOptions& options) {
    std::string note;
    for (const std::string& item : options.items) {
        if (!HasEquals(item)) continue;
        const std::string value = ValueOf(item);
        // A value that is not numeric gives no note. Otherwise the text is quoted as typed, so
        // "TDIST=5" ends the note with "fixed at 5".
        if (IsMissing(NumberOf(value))) continue;
        if (KeyOf(item) == "TDIST") note = "t-distribution degree of freedom parameter fixed at " + value;
        if (KeyOf(item) == "GED") note = "GED parameter fixed at " + value;
    }
    return note;
}

// Settles the two ARCH orders, then lays the options out again with the orders in front. Each
// order comes from the same slot of options, else from that slot of own, else it is 1. With
// options "2", "TDIST" and own "1", "1", code 39 yields "2", "1", "TDIST".
void NormalizeArchOrders(EquationOptions& options, const EquationOptions& own, int code, int coarse) {
    int orders[2] = {1, 1};
    for (int i = 0; i < 2; ++i) {
        int value = 0;
        if (IsIntegerText(options.items[i], &value)) {
            orders[i] = value;
            // The slot is emptied so that the order is not carried into the rest and written
            // twice.
            options.items[i].clear();
        } else if (IsIntegerText(own.items[i], &value)) {
            orders[i] = value;
        }
    }
    std::vector<std::string> rest;
    for (const std::string& item : options.items)
        if (!item.empty()) rest.push_back(item);
    // A negative code means that none was given, and the coarse method decides instead.
    if (code < 0) code = coarse;
    // Code 40 writes its orders only when they differ from 1 and 1; the other ARCH codes write
    // them always. For the remaining methods, integers found in the first two slots are removed
    // and not written back.
    const bool withOrders = code == 5 || code == 38 || code == 39 || (code == 40 && !(orders[0] == 1 && orders[1] == 1));
    std::vector<std::string> result;
    if (withOrders) {
        result.push_back(std::to_string(orders[0]));
        result.push_back(std::to_string(orders[1]));
    }
    for (const std::string& item : rest) result.push_back(item);
    for (int i = 0; i < kEquationOptionCount; ++i)
        options.items[i] = i < static_cast<int>(result.size()) ? result[static_cast<size_t>(i)] : std::string();
}
