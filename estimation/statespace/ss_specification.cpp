// The line splitter, the model-line filter and the readers of error terms
// and covariance targets of state-space specifications.
#include "estimation/statespace/ss_specification.h"

#include <cctype>

#include "core/text/current_error.h"

namespace {

// Takes the text of a specification apart into lines, words, equation sides, error terms and
// covariance targets. The functions keep no state between calls; the ones that parse equations,
// error terms and targets report bad input through the pending error and leave the work undone
// while one is pending. SplitSpecificationLine yields the bracketed term that ParseErrorTerm
// reads, and both rely on FindAssignmentSign for the "=" that counts. A blank is any character up
// to code 32, so tabs and line ends are trimmed too.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

void SetLineError(int code, const char* lead, const std::string& line) {
    SetErrorWithChars(code, "", (std::string(lead) + QuoteLine(line)).c_str());
}

}  // namespace

// The result has the same length as the input. Each quote toggles the state, so after an unclosed
// quote the rest stays as typed: y "ab" z gives Y "ab" Z.
std::string UpperOutsideQuotes(const std::string& text) {
    std::string out(text);
    bool quoted = false;
    for (char& c : out) {
        if (c == '"') quoted = !quoted;
        else if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string QuoteLine(const std::string& line) { return "\"" + UpperOutsideQuotes(TrimSpecText(line)) + "\""; }

std::string TrimSpecText(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string FirstSpecWord(const std::string& text, std::string* rest) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    // This is written before the word is taken from text, so rest must not point at the same
    // string as text; the loops here pass a separate string and copy it back.
    if (rest) *rest = TrimSpecText(text.substr(end));
    return text.substr(at, end - at);
}

std::vector<std::string> SplitSpecWords(const std::string& text) {
    std::vector<std::string> words;
    std::string rest = text;
    while (!TrimSpecText(rest).empty()) {
        std::string after;
        words.push_back(FirstSpecWord(rest, &after));
        rest = after;
    }
    return words;
}

// Empty lines are kept so that line numbers hold: A, CR LF, CR LF, B gives three lines. A line end
// at the very end adds no further line, and an empty text gives none.
std::vector<std::string> SplitSpecLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// An "=" counts at bracket depth 0, so LOG(X=1) = Y splits at the second one, and the one in [VAR
// = 1] is passed over.
size_t FindAssignmentSign(const std::string& text) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[' || c == '{') ++depth;
        else if (c == ')' || c == ']' || c == '}') --depth;
        else if (c == '=' && depth == 0) {
            // Comparisons <=, >= and <> are no assignment.
            const char before = i > 0 ? text[i - 1] : ' ';
            const char after = i + 1 < text.size() ? text[i + 1] : ' ';
            if (before == '<' || before == '>' || before == '!' || after == '=') continue;
            return i;
        }
    }
    return std::string::npos;
}

void SplitSpecificationLine(const std::string& line, std::string& left, std::string& right, std::string& bracket,
                            std::string& after) {
    if (ErrorPending()) return;
    left.clear();
    bracket.clear();
    after.clear();
    right = line;
    const size_t at = right.find("@ ");
    // The part after "@ " is cut off before the search for "=", so a sign in it cannot be taken
    // for the assignment.
    if (at != std::string::npos) {
        after = TrimSpecText(right.substr(at + 2));
        right = right.substr(0, at);
    }
    const size_t sign = FindAssignmentSign(right);
    if (sign != std::string::npos) {
        left = TrimSpecText(right.substr(0, sign));
        right = TrimSpecText(right.substr(sign + 1));
    }
    // The bracketed term: the last character of the right side (trailing
    // blanks are part of an untrimmed right side without "=").
    std::string trimmed = TrimSpecText(right);
    if (trimmed.empty() || trimmed.back() != ']') {
        return;
    }
    right = trimmed;
    // Signed positions let the backward search end at -1. For A + B + [VAR = 1], close is 16, open
    // is 8 and the plus sign is at 6, which leaves A + B as the right side.
    const long close = static_cast<long>(right.size()) - 1;
    long open = close - 1;
    int depth = 1;
    for (; open >= 0; --open) {
        if (right[static_cast<size_t>(open)] == ']') ++depth;
        else if (right[static_cast<size_t>(open)] == '[') --depth;
        if (depth == 0) break;
    }
    if (open < 0) {
        SetLineError(kErrorUnmatchedBrackets, "in ", line);
        return;
    }
    // An empty [] leaves bracket empty, which is refused below.
    if (close - open > 1) bracket = TrimSpecText(right.substr(static_cast<size_t>(open + 1), static_cast<size_t>(close - open - 1)));
    long before = open - 1;
    while (before >= 0 && IsBlank(right[static_cast<size_t>(before)])) --before;
    // The term has to stand alone or follow a plus sign: [1] and A + [1] pass, while A [1] and A -
    // [1] are errors.
    if (before >= 0 && right[static_cast<size_t>(before)] != '+') {
        SetLineError(kErrorBracketTermSyntax, "in ", line);
        return;
    }
    if (bracket.empty()) {
        SetLineError(kErrorBracketTermSyntax, "in ", line);
        return;
    }
    right = before <= 0 ? std::string() : TrimSpecText(right.substr(0, static_cast<size_t>(before)));
}

int IsSpecificationEquationLine(const std::string& firstWord) {
    if (firstWord.empty() || firstWord[0] == '\'') return 0;
    static const char* const kRefused[] = {"INST", "PARAM", "@PARAM", "ASSIGN", "@ASSIGN", "@TRACE", "@EXCLUDE",
                                           "@", "@LOGL", "@DERIV", "@DERIVSTEP", "@BYEQN", "@BYOBS", "@TEMP"};
    for (const char* word : kRefused)
        if (firstWord == word) return 0;
    return 1;
}

void ParseErrorTerm(const std::string& term, std::string& name, std::string& variance) {
    name.clear();
    variance.clear();
    if (ErrorPending()) return;
    const std::string upper = UpperOutsideQuotes(term);
    // Items separated by commas outside parentheses.
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    // Commas within parentheses stay in their item, so ENAME = E1, VAR = F(1, 2) gives two items,
    // not three.
    for (char c : upper) {
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            items.push_back(item);
            item.clear();
        } else {
            item.push_back(c);
        }
    }
    items.push_back(item);
    for (const std::string& raw : items) {
        const size_t sign = FindAssignmentSign(raw);
        if (sign == std::string::npos) {
            // An item without a key is the variance, as in [1]. A later item overwrites an earlier
            // one, so 1, VAR = 2 gives 2.
            variance = TrimSpecText(raw);
            continue;
        }
        const std::string key = TrimSpecText(raw.substr(0, sign));
        const std::string value = TrimSpecText(raw.substr(sign + 1));
        if (key == "VAR" || key == "@VAR" || key == "@EVAR") variance = value;
        else if (key == "ENAME" || key == "@ENAME") name = value;
        else {
            SetLineError(kErrorSyntax, "in ", term);
            return;
        }
    }
}

// With the named errors E1 and E2, VAR(E2) gives i = j = 1, and COV(E2, E1) gives 1 and 0: the
// order of the arguments is kept, not sorted. The target is upper-cased before the lookup, so the
// named errors have to be in upper case.
void ParseCovarianceTarget(const std::string& target, const std::string& line,
                           const std::vector<std::string>& namedErrors, int& i, int& j) {
    i = j = -1;
    if (ErrorPending()) return;
    const std::string text = TrimSpecText(UpperOutsideQuotes(target));
    const size_t open = text.find('(');
    // The call to back() is reached only when a "(" was found, so the text is not empty there.
    if (open == std::string::npos || text.back() != ')') {
        SetErrorWithChars(kErrorSyntax, "", QuoteLine(line).c_str());
        return;
    }
    const std::string word = TrimSpecText(text.substr(0, open));
    const std::string inside = text.substr(open + 1, text.size() - open - 2);
    std::vector<std::string> arguments;
    std::string argument;
    for (char c : inside) {
        if (c == ',') {
            arguments.push_back(TrimSpecText(argument));
            argument.clear();
        } else {
            argument.push_back(c);
        }
    }
    // The last argument has no comma after it. This push also makes arguments[0] exist for VAR(),
    // where it is empty and refused.
    arguments.push_back(TrimSpecText(argument));
    if ((word != "VAR" && word != "COV") || arguments[0].empty()) {
        SetLineError(kErrorSyntax, "in ", line);
        return;
    }
    auto position = [&](const std::string& name) {
        for (size_t k = 0; k < namedErrors.size(); ++k)
            if (namedErrors[k] == name) return static_cast<int>(k);
        return -1;
    };
    i = j = position(arguments[0]);
    if (word == "COV") {
        if (arguments.size() < 2 || arguments[1].empty()) {
            SetLineError(kErrorSyntax, "in ", line);
            return;
        }
        j = position(arguments[1]);
    }
    if (i < 0 || j < 0) SetErrorWithChars(kErrorDuplicateSpecification, "", QuoteLine(line).c_str());
}
