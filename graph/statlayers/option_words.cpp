// Option words, numeric texts and check reports of the statistical layers.
#include "graph/statlayers/option_words.h"

#include <cctype>
#include <cstdlib>

#include "command/option_lists.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/one_shot_evaluation.h"

// Splits at commas outside quotes and parentheses, which themselves stay in the words: a, b(1,2),
// "x,y" gives three words.
OptionWordList::OptionWordList(const char* text) {
    if (!text) return;
    std::string item;
    int depth = 0;
    bool quoted = false;
    // Blank items take no slot, so "a,,b" fills two neighbouring ones. Words beyond
    // `kOptionWordCount` are dropped.
    auto flush = [&] {
        size_t first = item.find_first_not_of(" \t");
        size_t last = item.find_last_not_of(" \t");
        std::string trimmed = first == std::string::npos ? "" : item.substr(first, last - first + 1);
        if (!trimmed.empty() && count_ < kOptionWordCount) items_[count_++] = trimmed.c_str();
        item.clear();
    };
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        // An unmatched closing parenthesis leaves the depth at 0, so "a),b" still splits in two.
        // An unclosed parenthesis or quote keeps the rest of the text in one word.
        if (!quoted && c == ')' && depth > 0) --depth;
        if (c == ',' && !quoted && depth == 0) {
            flush();
            continue;
        }
        item.push_back(c);
    }
    // The last word has no comma behind it to trigger the flush.
    flush();
}

std::string OptionWordValue(const vstring* words, const char* key) {
    if (!words) return std::string();
    // The full array length is passed on, so `words` must point to `kOptionWordCount` elements,
    // not just to the filled ones.
    return GetOptionValueInList(key, words, kOptionWordCount).c_str();
}

bool HasOptionWord(const vstring* words, const char* word) {
    return words && IsOptionInList(word, words, kOptionWordCount) != 0;
}

std::string OptionWordAt(const vstring* words, int i) {
    if (!words || i < 0 || i >= kOptionWordCount) return std::string();
    return words[i].c_str();
}

std::string LowerOptionText(const std::string& text) {
    std::string out(text);
    // The cast to unsigned char is needed because `tolower` is undefined for negative values,
    // which plain char can give for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string UpperOptionText(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string CutOptionText(const std::string& text, size_t max) { return text.size() > max ? text.substr(0, max) : text; }

double EvaluateOptionNumber(const std::string& text, bool clear) {
    // An error already pending returns before the evaluation, so `clear` can never erase an error
    // raised earlier by someone else.
    if (ErrorPending() || text.empty()) return NA;
    const std::string upper = UpperOptionText(text);
    // A plain number needs no expression: read it directly (the same
    // value the evaluator would give).
    if (IsNumericText(upper.c_str())) {
        const char* start = upper.c_str();
        while (*start == ' ' || *start == '\t') ++start;
        // `strtod` would read "NA" as 0, so it is caught first; the text is in upper case by now,
        // so "na" matches too.
        if (start[0] == 'N' && start[1] == 'A') return NA;
        return std::strtod(start, nullptr);
    }
    const double value = EvaluateTextAsNumber(upper.c_str());
    // With `clear` the evaluation's own error is gone before the test below, and the evaluator's
    // value is returned as it is. Without it the error stays pending and the result is NA.
    if (clear) ClearError();
    return ErrorPending() ? NA : value;
}

int EvaluateOptionInteger(const std::string& text, bool clear) {
    // Empty text and failures give 0 here, which a caller cannot tell from a real zero without
    // looking at the pending error.
    if (ErrorPending() || text.empty()) return 0;
    const int value = EvaluateTextAsInteger(UpperOptionText(text).c_str());
    if (clear) ClearError();
    return ErrorPending() ? 0 : value;
}

std::string FormatOptionNumber(double x) { return FormatValue(x, "g.12").c_str(); }
std::string FormatOptionNumber4(double x) { return FormatValue(x, "g.4").c_str(); }
std::string DecimalOptionText(long long n) { return std::to_string(n); }

std::string JoinOptionParts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        // Empty parts leave no stray comma: "a", "", "b" becomes "a,b".
        if (part.empty()) continue;
        if (!out.empty()) out.push_back(',');
        out += part;
    }
    return out;
}

// The quiet form sets an error that carries only `detail`; the other shows message and detail as
// status text. Both return 0, so a failing check can return this call directly.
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
    return value > 0 ? value : 0.0001;
}

int DefaultLayerMaxIterations() {
    const int value = GetProgramSettings().Option(kKeyMaxIterations);
    return value > 0 ? value : 500;
}

int DefaultLayerShowSettings() { return (GetProgramSettings().Option(kKeyEstimationOptions) & 4) ? 1 : 0; }

// Limits the value to 1e-24 through 0.2: 0.5 becomes 0.2, and zero or a negative number becomes
// 1e-24. A NaN fails both comparisons and comes back unchanged.
double ClampOptionConvergence(double x) {
    if (x >= 0.2) return 0.2;
    if (x <= 1e-24) return 1e-24;
    return x;
}
