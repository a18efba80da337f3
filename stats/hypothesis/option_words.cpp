// Option-list lookups and option values as expressions.
#include "stats/hypothesis/option_words.h"

#include <cctype>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "expr/eval/one_shot_evaluation.h"

// Splits each option at its first "=" into an upper-cased key and a value left as typed, and the
// list lookups go through that split for every item they look at. Since only the list's side is
// upper-cased, callers must pass their word or letter in capitals. A null list acts as an empty
// one in the lookups. OptionNumber turns a value text into a number, directly when it is plain and
// by the expression evaluator otherwise.
void SplitOption(const OptionList& options, int i, std::string* key, std::string* value, bool* hasValue) {
    const std::string text = options.items[i].c_str() ? options.items[i].c_str() : "";
    const size_t equals = text.find('=');
    *hasValue = equals != std::string::npos;
    *key = text.substr(0, equals);
    *value = *hasValue ? text.substr(equals + 1) : std::string();
    for (char& c : *key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!key->empty() && key->back() == ' ') key->pop_back();
    while (!value->empty() && value->front() == ' ') value->erase(value->begin());
}

bool HasOptionWord(const OptionList* options, const char* word) {
    if (!options) return false;
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        if (!hasValue && key == word) return true;
    }
    return false;
}

std::string LetterOptionValue(const OptionList* options, char letter) {
    if (!options) return std::string();
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        // Only the first letter counts, so 'M' is met by MEAN=3 as well as MED=3, and the earlier
        // one in the list wins.
        if (hasValue && !key.empty() && key[0] == letter) return value;
    }
    return std::string();
}

std::string UpperOutsideQuotes(std::string text) {
    bool quoted = false;
    for (char& c : text) {
        if (c == '"') quoted = !quoted;
        // Text in quotes keeps its case: x+"ab" becomes X+"ab".
        if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool IsPlainNumber(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const char* start = text.c_str() + first;
    char* end = nullptr;
    std::strtod(start, &end);
    if (end == start) return false;
    while (*end == ' ') ++end;
    // Only spaces may follow the number: "5 " is plain, while "5+1" stops at the plus sign and is
    // left to the evaluator.
    return *end == '\0';
}

double OptionNumber(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return NA;
    if (IsPlainNumber(text)) return std::strtod(text.c_str(), nullptr);
    const double value = EvaluateTextAsNumber(UpperOutsideQuotes(text).c_str());
    // A user break stays pending, so that the caller can still see it and stop.
    if (ErrorPending() && ErrorCode() != kErrorUserBreak) {
        ClearError();
        return NA;
    }
    return value;
}
