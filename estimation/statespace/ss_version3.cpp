// The translation of version 3 state-space specifications into the current
// language: random coefficients and identities rewritten, states that are
// used at longer lags given lag states of their own, and an error variance
// term appended to each equation.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/statespace/ss_record.h"
#include "estimation/statespace/ss_specification.h"

namespace {

// @ and ! count as name characters, so a match that starts right after one of them is the tail of
// a longer name and not a whole occurrence: C in @C(1) is passed over.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '!'; }

// Every whole occurrence of name followed by "(" integer ")": the integers.
std::vector<int> ArgumentsOf(const std::string& text, const std::string& name) {
    // The name must be given in upper case, because the search runs over the upper-cased text. For
    // SV1, the text SV1(-1)+2*SV1(-3) gives {-1, -3}, while XSV1(-1), or SV1 without a
    // parenthesis, gives nothing.
    std::vector<int> found;
    const std::string upper = UpperOutsideQuotes(text);
    for (size_t at = upper.find(name); at != std::string::npos; at = upper.find(name, at + 1)) {
        if (at > 0 && IsNameChar(upper[at - 1])) continue;
        size_t p = at + name.size();
        while (p < upper.size() && upper[p] == ' ') ++p;
        if (p >= upper.size() || upper[p] != '(') continue;
        char* end = nullptr;
        const long value = std::strtol(upper.c_str() + p + 1, &end, 10);
        if (end == upper.c_str() + p + 1) continue;
        while (*end == ' ') ++end;
        // The number must be the whole argument: for C(2+1) strtol stops at the plus sign, and the
        // occurrence is skipped.
        if (*end != ')') continue;
        found.push_back(static_cast<int>(value));
    }
    return found;
}

// Replaces whole occurrences of the text pattern (a name and its
// parenthesised lag) by the replacement.
std::string ReplaceWhole(const std::string& line, const std::string& pattern, const std::string& replacement) {
    std::string out;
    // Matches are found in the upper-cased copy but cut from line itself, so the rest keeps its
    // typed case; this needs both strings to have the same length.
    const std::string upper = UpperOutsideQuotes(line);
    size_t from = 0;
    for (size_t at = upper.find(pattern); at != std::string::npos; at = upper.find(pattern, at + pattern.size())) {
        if (at > 0 && IsNameChar(upper[at - 1])) continue;
        out += line.substr(from, at - from) + replacement;
        from = at + pattern.size();
    }
    return out + line.substr(from);
}

std::string ReplaceAll(std::string text, const std::string& pattern, const std::string& replacement) {
    // The search resumes after the inserted text, so a replacement that contains the pattern
    // cannot loop for ever.
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + replacement.size()))
        text.replace(at, pattern.size(), replacement);
    return text;
}

// One source line with what the passes of the translation need from it. Lines with statement set
// are rewritten; the others are copied through as they are.
struct OldLine {
    std::string text;
    std::string word;  // the first word, upper-cased
    std::string rest;  // the line without a keyword of the old language
    bool statement = false;
};

}  // namespace

std::string TranslateVersion3Spec(const std::string& oldText) {
    const std::vector<std::string> lines = SplitSpecLines(oldText);
    std::vector<OldLine> parsed;
    for (const std::string& line : lines) {
        OldLine item;
        item.text = line;
        std::string rest;
        item.word = FirstSpecWord(UpperOutsideQuotes(line), &rest);
        item.statement = IsSpecificationEquationLine(item.word) && item.word != "@MPRIOR" && item.word != "@VPRIOR";
        const bool keyword = item.word == "@STATE" || item.word == "@RCOEF" || item.word == "@IDENT" || item.word == "@IDENTITY";
        item.rest = keyword ? rest : TrimSpecText(UpperOutsideQuotes(line));
        parsed.push_back(item);
    }
    // The states and the largest coefficient index.
    std::vector<std::string> states;
    int largest = 0;
    for (const OldLine& line : parsed) {
        if (!line.statement) continue;
        std::string left, right, bracket, after;
        SplitSpecificationLine(line.rest, left, right, bracket, after);
        if (ErrorPending() || right.empty()) {
            // A line that cannot be split is passed over in this survey, and its error is cleared
            // so that it does not end the translation.
            ClearError();
            continue;
        }
        for (int index : ArgumentsOf(right, "C")) largest = std::max(largest, index);
        if (line.word == "@STATE") states.push_back(left);
        else if (line.word == "@RCOEF") states.push_back(TrimSpecText(right));
    }
    // The extra lags each state needs.
    std::vector<int> lags(states.size(), 0);
    for (const OldLine& line : parsed) {
        if (!line.statement || line.word == "@RCOEF") continue;
        std::string left, right, bracket, after;
        SplitSpecificationLine(line.rest, left, right, bracket, after);
        if (ErrorPending() || right.empty()) {
            ClearError();
            continue;
        }
        for (size_t i = 0; i < states.size(); ++i) {
            const std::vector<int> arguments = ArgumentsOf(right, states[i]);
            if (arguments.empty()) continue;
            const int lo = *std::min_element(arguments.begin(), arguments.end());
            // A state equation may itself use one lag, so its need is one less than in other
            // lines: SV1(-3) needs 2 lag states in a @STATE line and 3 in a signal line, and
            // SV1(-1) in a @STATE line needs none.
            const int need = line.word == "@STATE" ? -lo - 1 : -lo;
            lags[i] = std::max(lags[i], need);
        }
    }
    const int L = lags.empty() ? 0 : *std::max_element(lags.begin(), lags.end());
    // Lag 0 is the state itself; lag 2 of SV1 is named SV1_L2.
    auto grid = [&](size_t i, int j) { return j == 0 ? states[i] : states[i] + "_L" + std::to_string(j); };

    std::vector<std::string> out;
    out.emplace_back();
    out.emplace_back("' automatically translated state space specification");
    // New variance coefficients are numbered after the largest index found on the right-hand
    // sides: with C(1) and C(4) there the first one added is C(5), and with none it is C(1).
    int next = largest + 1;
    for (const OldLine& line : parsed) {
        if (!line.statement) {
            out.push_back(line.text);
            continue;
        }
        std::string text = line.text;
        const bool stateLine = line.word == "@STATE" || line.word == "@RCOEF";
        if (line.word == "@RCOEF") text = ReplaceAll(text, "@RCOEF", "@STATE");
        if (!stateLine) text = ReplaceAll(ReplaceAll(text, "@IDENTITY ", ""), "@IDENT ", "");
        if (L > 0)
            for (size_t i = 0; i < states.size(); ++i)
                for (int j = 1; j <= lags[i]; ++j) {
                    // In a state line SV1(-3) becomes SV1_L2(-1), elsewhere SV1(-2) becomes
                    // SV1_L2; both hold because SV1_L2 is SV1 two periods back.
                    if (stateLine)
                        text = ReplaceWhole(text, states[i] + "(-" + std::to_string(j + 1) + ")", grid(i, j) + "(-1)");
                    else
                        text = ReplaceWhole(text, states[i] + "(-" + std::to_string(j) + ")", grid(i, j));
                }
        // A random coefficient line names just its state, so its equation is completed here:
        // @RCOEF SV1 ends as @STATE SV1 = SV1(-1). Neither it nor an identity gets a variance
        // term.
        if (line.word == "@RCOEF") {
            text += " = " + TrimSpecText(line.rest) + "(-1)";
        } else if (line.word != "@IDENT" && line.word != "@IDENTITY") {
            text += " + [var=exp(C(" + std::to_string(next++) + "))]";
        }
        out.push_back(text);
    }
    if (L > 0) {
        out.emplace_back();
        out.emplace_back("' automatically generated state lag transformations");
        // The lag states form a chain, each one period behind the one before: @STATE SV1_L1 =
        // SV1(-1), then @STATE SV1_L2 = SV1_L1(-1).
        for (size_t i = 0; i < states.size(); ++i)
            for (int j = 1; j <= lags[i]; ++j) out.push_back("@STATE " + grid(i, j) + " = " + grid(i, j - 1) + "(-1)");
    }
    out.emplace_back();
    out.emplace_back("' original version 3 state space object");
    for (const std::string& line : lines) out.push_back("' " + line);
    std::string text;
    for (const std::string& line : out) text += line + "\r\n";
    return text;
}
