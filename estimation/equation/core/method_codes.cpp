// Method codes, keywords, titles and option items of equations.
#include "estimation/equation/core/method_codes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/text_case.h"

namespace {

// The codes of the rows in their order.
constexpr int kMethodCodes[] = {
#define ESTIMATION_METHOD(code, name, keyword, title) code,
#include "estimation/equation/core/method_codes.def"
};
// Compares each code with the one before it at compile time, so equal neighbours fail as well as
// descending ones: rows 3, 4, 4 return false at the third.
constexpr bool MethodRowsAreSortedAndUnique() {
    for (size_t i = 1; i < sizeof kMethodCodes / sizeof kMethodCodes[0]; ++i)
        if (kMethodCodes[i - 1] >= kMethodCodes[i]) return false;
    return true;
}
// A code given twice would let the later row silently replace the earlier one's texts in the table
// below; here it stops the build instead.
static_assert(MethodRowsAreSortedAndUnique(), "method_codes.def: rows must be sorted by code, each code once");

// The defaults are empty strings and not null, so a code without a row can still be turned into a
// std::string by MethodKeyword and MethodTitle.
struct MethodTexts {
    const char* keyword = "";
    const char* title = "";
};

// The texts indexed by code, from the rows of method_codes.def.
constexpr int kLargestMethodCode = kMethodArchGed;
// The array sits in a struct because a function cannot return a bare array. kMethodArchGed must
// stay the largest code: a row above it would index past the end, which a constant expression does
// not compile.
struct MethodTextTable {
    MethodTexts texts[kLargestMethodCode + 1];
};
constexpr MethodTextTable MakeMethodTextTable() {
    MethodTextTable table{};
// Each row becomes one assignment at its own code; codes that no row names keep the empty texts
// from the initialisation above.
#define ESTIMATION_METHOD(code, name, keyword, title) table.texts[code] = {keyword, title};
#include "estimation/equation/core/method_codes.def"
    return table;
}
constexpr MethodTextTable kMethodTexts = MakeMethodTextTable();

// A negative code or one past the table gets the empty texts. Both possible results have static
// storage, so the reference stays valid for the whole run.
const MethodTexts& TextsOf(int code) {
    static constexpr MethodTexts kNone;
    return code >= 0 && code <= kLargestMethodCode ? kMethodTexts.texts[code] : kNone;
}

// The key without the blanks around it: "BACKCAST = 1" has the key
// BACKCAST and the value 1.
std::string KeyOf(const std::string& item) {
    // Only the first "=" separates, and an item without one is all key, which is how "B" and "B=1"
    // come to share the key B.
    const size_t equals = item.find('=');
    return TrimmedBlanks(equals == std::string::npos ? item : item.substr(0, equals));
}

bool HasEquals(const std::string& item) { return item.find('=') != std::string::npos; }

std::string ValueOf(const std::string& item) {
    // Empty both for an item without "=" and for one with nothing after it; a caller that must
    // tell them apart asks HasEquals. "A=B=C" has the value "B=C".
    const size_t equals = item.find('=');
    return equals == std::string::npos ? std::string() : TrimmedBlanks(item.substr(equals + 1));
}

// A number text in full; NA otherwise.
double NumberOf(const std::string& text) {
    // strtod consumes nothing of an empty text and still stops at its end, so without this test
    // the text would read as 0.
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up: "1e-4" is a number, "5x" and "1/4" are NA. Formulas are not
    // evaluated here, unlike in EvalNumberText.
    return end && *end == '\0' ? value : NA;
}

// Accepts a complete decimal integer and leaves *value alone when it returns false, so "2" is
// accepted while "2.5" and "B" are not.
bool IsIntegerText(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

// The comparison is case-sensitive, so the items must already be in the case of the name. "B" and
// "B=1" both count as having B.
bool EquationOptions::Has(const char* name) const {
    for (const std::string& item : items)
        if (!item.empty() && KeyOf(item) == name) return true;
    return false;
}

bool EquationOptions::HasBare(const char* name) const {
    for (const std::string& item : items)
        if (!item.empty() && !HasEquals(item) && KeyOf(item) == name) return true;
    return false;
}

// The first match decides even when its value is empty: "QUANT=" hides a later "QUANT=0.3". A bare
// keyword also gives the empty text.
std::string EquationOptions::Value(const char* name) const {
    for (const std::string& item : items)
        if (!item.empty() && KeyOf(item) == name) return ValueOf(item);
    return std::string();
}

// The range tests need the fine codes of a family to stay consecutive in method_codes.def. A
// coarse code falls in none of them and comes back unchanged, so applying the function twice does
// no harm.
int FineToCoarseMethod(int fine) {
    if (fine == kMethodLogit || fine == kMethodProbit || fine == kMethodExtreme) return kMethodBinary;
    if (fine >= kMethodCensoredNormal && fine <= kMethodCensoredExtreme) return kMethodCensored;
    if (fine >= kMethodOrderedProbit && fine <= kMethodOrderedExtreme) return kMethodOrdered;
    if (fine >= kMethodCountPoisson && fine <= kMethodCountNegativeBinomialQml) return kMethodCount;
    if (fine >= kMethodArchNormal && fine <= kMethodArchGed) return kMethodArch;
    return fine;
}

// The keyword must be in capitals, since strcmp is exact. The table gives a family or a finished
// code, and ResolveFineMethod refines the former: TOBIT with D=L becomes the censored logistic
// code, while LOGIT passes through as it is.
int ParseMethodKeyword(const char* keyword, const EquationOptions& options) {
    static const struct {
        const char* word;
        int code;
    } kKeywords[] = {{"LS", kMethodLS},           {"TSLS", kMethodTSLS},         {"ARCH", kMethodArch},
                     {"LOGIT", kMethodLogit},     {"PROBIT", kMethodProbit},     {"GMM", kMethodGMM},
                     {"EXTREME", kMethodExtreme}, {"TOBIT", kMethodCensored},    {"CENSORED", kMethodCensored},
                     {"ORDERED", kMethodOrdered}, {"COUNT", kMethodCount},       {"BINARY", kMethodBinary},
                     {"QREG", kMethodQuantile},   {"STEPLS", kMethodStepwise}};
    // An unknown keyword keeps 0, which lies outside the ranges ResolveFineMethod works on and is
    // therefore returned unchanged.
    int code = 0;
    for (const auto& k : kKeywords) {
        if (std::strcmp(keyword, k.word) == 0) {
            code = k.code;
            break;
        }
    }
    return ResolveFineMethod(code, options);
}

int ResolveFineMethod(int code, const EquationOptions& options) {
    if (code == kMethodArch) {
        // Normal errors hold unless an item says otherwise. The loop does not stop at a match, so
        // the last of several TDIST and GED items decides.
        int fine = kMethodArchNormal;
        for (const std::string& item : options.items) {
            // The keyed form, such as "TDIST=5", also fixes the parameter, which
            // FixedDistributionParameterNote reports; here only the key matters.
            if (HasEquals(item)) {
                if (KeyOf(item) == "TDIST") fine = kMethodArchStudentT;
                if (KeyOf(item) == "GED") fine = kMethodArchGed;
            }
            if (item == "TDIST") fine = kMethodArchStudentT;
            if (item == "GED") fine = kMethodArchGed;
        }
        return fine;
    }
    // The four families censored, ordered, count and binary have adjacent codes, 12 to 15;
    // everything else has no distribution to choose.
    if (code < kMethodCensored || code > kMethodBinary) return code;
    int letter = 0;
    for (const std::string& item : options.items) {
        if (item.empty()) continue;
        // Only the first letter of the key and the first letter of the value are looked at, so
        // DERIV= items come through here too. They change nothing because F and A are not among
        // the letters below; adding either would let DERIV pick a distribution.
        if (item[0] == 'D') {
            const size_t equals = item.find('=');
            if (equals != std::string::npos && equals + 1 < item.size()) {
                const char* letters = "NLXGPBE";
                const char* at = std::strchr(letters, item[equals + 1]);
                // strchr also finds the terminator when asked for a null character, hence the test
                // of *at. Letters count from 1, so L gives 2, X gives 3 and B gives 6, and 0 is
                // left to mean none chosen.
                if (at && *at) letter = static_cast<int>(at - letters) + 1;
            }
        } else if (item[0] == 'V') {
            // A fixed variance parameter turns a negative binomial count
            // model into its quasi-likelihood form, at once.
            const double value = NumberOf(ValueOf(item));
            // This returns before later items are read, and it needs the letter B to have been met
            // already: D=B followed by V=1 gives the quasi-likelihood code.
            if (!IsMissing(value) && code == kMethodCount && letter == 6) return kMethodCountNegativeBinomialQml;
        }
    }
    // A letter the family does not know falls to that family's default: D=P on an ordered model
    // gives ordered probit, D=L on a count model gives Poisson.
    switch (code) {
    case kMethodCensored:
        return letter == 2 ? kMethodCensoredLogistic : letter == 3 ? kMethodCensoredExtreme : kMethodCensoredNormal;
    case kMethodOrdered:
        return letter == 2 ? kMethodOrderedLogit : letter == 3 ? kMethodOrderedExtreme : kMethodOrderedProbit;
    case kMethodCount:
        return letter == 6   ? kMethodCountNegativeBinomial
               : letter == 7 ? kMethodCountExponential
               : letter == 1 ? kMethodCountNormal
                             : kMethodCountPoisson;
    default: return letter == 2 ? kMethodLogit : letter == 3 ? kMethodExtreme : kMethodProbit;
    }
}

// The distribution comes from the fine code and the keyword from the coarse one. Fine logit,
// coarse binary and the items D=L and M=100 give BINARY(D=L,M=100).
std::string MethodKeyword(int fine, int coarse, const EquationOptions& options) {
    std::string suffix;
    switch (fine) {
    case kMethodLogit: case kMethodCensoredLogistic: case kMethodOrderedLogit: suffix = "D=L"; break;
    case kMethodProbit: case kMethodCensoredNormal: case kMethodOrderedProbit: case kMethodCountNormal:
        suffix = "D=N";
        break;
    case kMethodExtreme: case kMethodCensoredExtreme: case kMethodOrderedExtreme: suffix = "D=X"; break;
    case kMethodCountPoisson: suffix = "D=P"; break;
    case kMethodCountNegativeBinomial: case kMethodCountNegativeBinomialQml: suffix = "D=B"; break;
    case kMethodCountExponential: suffix = "D=E"; break;
    // Without a distribution suffix the loop below keeps a D= item as written, since nothing else
    // would carry it.
    default: break;
    }
    for (const std::string& item : options.items) {
        // The distribution item is the suffix already.
        if (item.empty() || (!suffix.empty() && HasEquals(item) && KeyOf(item) == "D")) continue;
        // The comma goes in only once something precedes the item, so a list without a
        // distribution does not begin with one.
        if (!suffix.empty()) suffix += ",";
        suffix += item;
    }
    if (!suffix.empty()) suffix = "(" + suffix + ")";
    return TextsOf(coarse).keyword + suffix;
}

// Empty outside ARCH. The bare family code, like the normal fine code, gives the normal
// distribution.
std::string ErrorDistributionText(int fine, int coarse) {
    if (coarse != kMethodArch) return std::string();
    if (fine == kMethodArchStudentT) return "Student's t distribution";
    if (fine == kMethodArchGed) return "Generalized error distribution (GED)";
    return "Normal distribution";
}

std::string MethodTitle(int fine, int coarse, const EquationOptions& options, bool withAlgorithm) {
    // ARCH titles return before withAlgorithm is consulted, so their algorithm is shown either
    // way, as in "ML - ARCH (Marquardt) - Normal distribution".
    if (fine >= kMethodArchNormal && fine <= kMethodArchGed)
        return std::string("ML - ARCH") + (options.Has("B") ? " (BHHH)" : " (Marquardt)") + " - " +
               ErrorDistributionText(fine, coarse);
    std::string title = TextsOf(fine).title;
    if (!withAlgorithm) return title;
    if (coarse == kMethodLogit || coarse == kMethodProbit || (coarse >= kMethodCensored && coarse <= kMethodBinary)) {
        // B is tested first and so wins over R when both are present; with neither, the title
        // names quadratic hill climbing.
        title += options.Has("B") ? " (BHHH)" : options.HasBare("R") ? " (Newton-Raphson)" : " (Quadratic hill climbing)";
    } else if (coarse == kMethodQuantile) {
        const std::string text = options.Value("QUANT");
        // No QUANT value means the median. A text that is not a plain number gives NA and leaves
        // the title without a suffix; "0.25" gives " (tau = 0.25)".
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

// Collects the accepted items first and writes them back afterwards, so the packing cannot
// overwrite an item still to be read.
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
            keep = key == "ARCHM";
        } else if (key == "C") {
            const double c = NumberOf(value);
            // The text must be a plain number: C=1e-4 stays, while C=0, C=abc and a formula such
            // as C=TOL*10 are dropped.
            keep = !IsMissing(c) && c > 0;
        } else if (key == "M") {
            keep = std::atoi(value.c_str()) > 0;
        } else {
            keep = true;
        }
        if (keep) kept.push_back(item);
    }
    // Slots past the kept items are emptied, otherwise items moved forward would also remain in
    // their old places.
    for (int i = 0; i < kEquationOptionCount; ++i)
        options.items[i] = i < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(i)] : std::string();
}

std::string FixedDistributionParameterNote(const EquationOptions& options) {
    std::string note;
    // Items with a numeric value alone produce a note, and the last such item wins. The value is
    // quoted as written, so TDIST=5 ends in "fixed at 5".
    for (const std::string& item : options.items) {
        if (!HasEquals(item)) continue;
        const std::string value = ValueOf(item);
        if (IsMissing(NumberOf(value))) continue;
        if (KeyOf(item) == "TDIST") note = "t-distribution degree of freedom parameter fixed at " + value;
        if (KeyOf(item) == "GED") note = "GED parameter fixed at " + value;
    }
    return note;
}

void NormalizeArchOrders(EquationOptions& options, const EquationOptions& own, int code, int coarse) {
    // Each order is settled separately: the item in its slot, else the equation's own item in that
    // slot, else 1. With options {2, B} and own {1, 3} the orders are 2 and 3, and the list
    // becomes 2, 3, B.
    int orders[2] = {1, 1};
    for (int i = 0; i < 2; ++i) {
        int value = 0;
        if (IsIntegerText(options.items[i], &value)) {
            orders[i] = value;
            // Emptied so that the order is not collected again among the remaining items.
            options.items[i].clear();
        } else if (IsIntegerText(own.items[i], &value)) {
            orders[i] = value;
        }
    }
    std::vector<std::string> rest;
    for (const std::string& item : options.items)
        if (!item.empty()) rest.push_back(item);
    // A negative code means that the fine method is not given, and the coarse one decides whether
    // orders belong in the list.
    if (code < 0) code = coarse;
    // Every ARCH method keeps its orders in front, the GED(1,1) ones too.
    const bool withOrders = code == kMethodArch || code == kMethodArchNormal || code == kMethodArchStudentT ||
                            code == kMethodArchGed;
    std::vector<std::string> result;
    // For any other method the integers taken from the first two slots are left out, so {2, 3, B}
    // becomes {B}.
    if (withOrders) {
        result.push_back(std::to_string(orders[0]));
        result.push_back(std::to_string(orders[1]));
    }
    for (const std::string& item : rest) result.push_back(item);
    for (int i = 0; i < kEquationOptionCount; ++i)
        options.items[i] = i < static_cast<int>(result.size()) ? result[static_cast<size_t>(i)] : std::string();
}
