// Option words, numeric texts and check reports of the statistical layers.
#include "statlayers/option_words.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/one_shot_evaluation.h"

// Walks the text once, keeping a quote flag and a parenthesis depth, so that a comma ends an item
// just when both are clear. For example, h=.3, "a,b", f(1,2) gives three items. Quotes stay in the
// stored items; OptionWordValue takes them off later.
OptionWordList::OptionWordList(const char* text) {
    if (!text) return;
    std::string item;
    int depth = 0;
    bool quoted = false;
    // Blank items are skipped without using a slot, so "a,,b" fills slots 0 and 1. The count test
    // also keeps a long text from writing past the array.
    auto flush = [&] {
        size_t first = item.find_first_not_of(" \t");
        size_t last = item.find_last_not_of(" \t");
        // An all-blank item has no first position, and substr from npos would throw.
        std::string trimmed = first == std::string::npos ? "" : item.substr(first, last - first + 1);
        if (!trimmed.empty() && count_ < kOptionWordCount) items_[count_++] = trimmed.c_str();
        item.clear();
    };
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        // A stray ")" must not take the depth below zero, or the depth == 0 test would fail and
        // later commas would no longer split.
        if (!quoted && c == ')' && depth > 0) --depth;
        if (c == ',' && !quoted && depth == 0) {
            flush();
            continue;
        }
        item.push_back(c);
    }
    // The last item has no comma after it, so it is stored here.
    flush();
}

// The look-ups read the items in place rather than through temporaries:
// option text is read for every layer of every graph.
std::string OptionWordValue(const vstring* words, const char* key) {
    if (!words) return std::string();
    const size_t keyLength = std::strlen(key);
    for (int i = 0; i < kOptionWordCount; ++i) {
        const char* item = words[i].c_str();
        if (!*item) continue;
        const char* equals = std::strchr(item, '=');
        // The first "=" splits the item, so "a=b=c" has the value "b=c". Items without "=" or with
        // nothing before it are no pairs.
        if (!equals || equals == item) continue;
        // Lengths are compared first, since the text comparison covers just keyLength characters:
        // "degree=2" would otherwise match the key "deg".
        if (static_cast<size_t>(equals - item) != keyLength || CompareNoCase(item, key, static_cast<int>(keyLength)) != 0)
            continue;
        const char* begin = equals + 1;
        const char* end = begin + std::strlen(begin);
        while (begin < end && static_cast<unsigned char>(*begin) <= 32) ++begin;
        while (end > begin && static_cast<unsigned char>(end[-1]) <= 32) --end;
        // A pair of quotes needs two characters; without the length test a lone quote would count
        // as both ends. Blanks inside the quotes are kept, as trimming is already done.
        if (end - begin >= 2 && *begin == '"' && end[-1] == '"') {
            ++begin;
            --end;
        }
        return std::string(begin, end);
    }
    return std::string();
}

bool HasOptionWord(const vstring* words, const char* word) {
    if (!words) return false;
    for (int i = 0; i < kOptionWordCount; ++i) {
        const char* item = words[i].c_str();
        // The whole item must match: "robust=1" does not count as the word "robust".
        if (*item && CompareNoCase(item, word, INT_MAX) == 0) return true;
    }
    return false;
}

std::string OptionWordAt(const vstring* words, int i) {
    if (!words || i < 0 || i >= kOptionWordCount) return std::string();
    return words[i].c_str();
}

std::string LowerOptionText(const std::string& text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string UpperOptionText(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string CutOptionText(const std::string& text, size_t max) { return text.size() > max ? text.substr(0, max) : text; }

namespace {

// A plain number read directly (the value the evaluator gives it); false
// for any other text.
bool ReadPlainNumber(const char* text, double* value) {
    while (*text == ' ' || *text == '\t') ++text;
    // The first character decides: a digit, point or sign goes to strtod, anything else can just
    // be the NA text. *value is written only when the result is true.
    const char c = *text;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') {
        // Decimal digits with an optional exponent, nothing after them but
        // blanks; a value that overflows is no number.
        for (const char* p = text; *p; ++p)
            if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return false;
        char* end = nullptr;
        // strtod would also take hexadecimal, nan and infinity forms; the scan above has turned
        // those away, so they go to the evaluator instead.
        const double read = std::strtod(text, &end);
        // end stays at text for input such as "-" or ".", which holds no digits.
        if (end == text || !std::isfinite(read)) return false;
        while (*end == ' ' || *end == '\t') ++end;
        // Left-over text marks an expression: "0.5*2" stops at "*2" and is left for the evaluator.
        if (*end) return false;
        *value = read;
        return true;
    }
    if (!IsNumericText(text)) return false;
    *value = NA;  // "NA" in any letter case
    return true;
}

}  // namespace

double EvaluateOptionNumber(const std::string& text, bool clear) {
    if (ErrorPending() || text.empty()) return NA;
    double value;
    if (ReadPlainNumber(text.c_str(), &value)) return value;
    value = EvaluateTextAsNumber(UpperOptionText(text).c_str());
    // This cannot lose an older error, since the function returns at the top while one is pending.
    // It must come before the test below, which would otherwise see the evaluation's own error.
    if (clear) ClearError();
    return ErrorPending() ? NA : value;
}

int EvaluateOptionInteger(const std::string& text, bool clear) {
    if (ErrorPending() || text.empty()) return 0;
    // Short plain digits need no evaluation.
    const char* p = text.c_str();
    const char* digits = *p == '-' || *p == '+' ? p + 1 : p;
    size_t n = 0;
    while (digits[n] >= '0' && digits[n] <= '9') ++n;
    // At most nine digits convert directly, as 999999999 still fits an int while ten digits might
    // not. Text such as "4.7" or "2*3" stops the digit count early and is evaluated.
    if (n > 0 && n < 10 && digits[n] == 0) return std::atoi(p);
    const int value = EvaluateTextAsInteger(UpperOptionText(text).c_str());
    if (clear) ClearError();
    return ErrorPending() ? 0 : value;
}

bool EvaluatesToIntegerIn(const std::string& text, int low, int high) {
    const double value = EvaluateOptionNumber(text);
    if (IsMissing(value)) return false;
    // The comparison is done in double, so a value such as 3e9 is refused without an overflowing
    // cast. With limits 1 and 5, 5.9 floors to 5 and passes, while 0.9 floors to 0 and fails.
    const double whole = std::floor(value);
    return whole >= low && whole <= high;
}

// Blank text gives true with an empty list, so callers that need a number must test for that.
// After false the list may hold the words read before the failing one.
bool ReadPlainNumbers(const std::string& text, std::vector<double>* values) {
    values->clear();
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && static_cast<unsigned char>(text[at]) <= 32) ++at;
        size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > 32) ++end;
        if (end == at) break;
        const std::string word = text.substr(at, end - at);
        double value;
        if (!ReadPlainNumber(word.c_str(), &value) || IsMissing(value)) return false;
        values->push_back(value);
        at = end;
    }
    return true;
}

std::string FormatOptionNumber(double x) {
    // NA and negative zero go straight to the formatter; the whole-number branch would print
    // negative zero as "0".
    if (!IsMissing(x) && !(x == 0 && std::signbit(x))) {
        // Whole numbers of up to twelve digits print as their digits.
        if (x == std::floor(x) && std::fabs(x) < 1e12) return std::to_string(static_cast<long long>(x));
        // A value whose shortest form has at most twelve significant
        // digits needs no rounding, so the general form of twelve digits
        // is the formatter's text; others (where ties round away from
        // zero) go to the formatter.
        char buffer[64];
        const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, x);
        int significant = 0;
        bool leading = true;
        // Counts digits from the first nonzero one and stops at the exponent: 0.00125 has 3, 1e+15
        // has 1. The sum 0.1 + 0.2 needs 17 and so goes to the formatter.
        for (const char* p = buffer; p < shortest.ptr && *p != 'e'; ++p) {
            if (*p < '0' || *p > '9') continue;
            if (leading && *p == '0') continue;
            leading = false;
            ++significant;
        }
        if (significant <= 12) {
            const auto general = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 12);
            return std::string(buffer, general.ptr);
        }
    }
    return FormatValue(x, "g.12").c_str();
}
std::string FormatOptionNumber4(double x) { return FormatValue(x, "g.4").c_str(); }
std::string DecimalOptionText(long long n) { return std::to_string(n); }

std::string JoinOptionParts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out.push_back(',');
        out += part;
    }
    return out;
}

// Zero is the failed result of a check, so a check can end by returning this call. On the quiet
// road the error stays pending for the caller.
int ReportCheckFailure(bool quiet, const char* message, const std::string& detail) {
    if (quiet) {
        SetErrorWithChars(kErrorInvalidSpecification, "", detail.c_str());
    } else {
        const std::string text = std::string(message) + detail;
        ShowStatusText(text.c_str());
    }
    return 0;
}

double DefaultLayerConvergence() {
    const double value = GetProgramSettings().Convergence();
    // A setting of zero or below counts as not set.
    return value > 0 ? value : 0.0001;
}

// The reference is to a static string that changes when the setting does; copy it to keep the
// text. The start value -1 forces formatting on the first call, since the default is greater than
// zero.
const std::string& DefaultConvergenceText() {
    // Kept for the last value seen: every estimation record starts with it.
    static double last = -1;
    static std::string text;
    const double value = DefaultLayerConvergence();
    if (value != last) {
        last = value;
        text = FormatOptionNumber(value);
    }
    return text;
}

int DefaultLayerMaxIterations() {
    const int value = GetProgramSettings().Option(kKeyMaxIterations);
    return value > 0 ? value : 500;
}

// The masked bit is turned into a plain 0 or 1: options 6 gives 1, options 3 gives 0.
int DefaultLayerShowSettings() { return (GetProgramSettings().Option(kKeyEstimationOptions) & 4) ? 1 : 0; }

double ClampOptionConvergence(double x) {
    if (x >= 0.2) return 0.2;
    if (x <= 1e-24) return 1e-24;
    return x;
}
