// Reading the terms of panel GMM specifications and building the samples
// of differenced ones.

#include "estimation/panel/panel_gmm_terms.h"

#include <cerrno>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/panel/panel_handler.h"

namespace {

// Turns the upper-cased words of a specification into term records, and separately derives the two
// row lists that differencing needs. Each word passes through a fixed chain of tests: the @LEV
// wrapper is stripped first, so whatever it held meets the same later tests as a bare word.
// Dynamic words go on through argument splitting and bound reading to a lag window. A failure
// anywhere sets the pending error and ends the parse with false.
bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }
bool EndsWithParen(const std::string& text) { return !text.empty() && text.back() == ')'; }

// The arguments of "NAME(a, b, ...)" split at depth-0 commas.
std::vector<std::string> Arguments(const std::string& word) {
    // The closing parenthesis is cut off unseen, so callers check EndsWithParen first.
    // "@DYN(LOG(X),-2,-4)" gives "LOG(X)", "-2" and "-4", the inner parentheses keeping their
    // depth above 0.
    std::vector<std::string> out;
    const size_t open = word.find('(');
    if (open == std::string::npos) return out;
    std::string inside = word.substr(open + 1, word.size() - open - 2), current;
    int depth = 0;
    for (char c : inside) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(TrimmedBlanks(current, kSpacesAndTabs));
            current.clear();
            continue;
        }
        current += c;
    }
    // The last argument has no comma after it; "@DYN()" therefore yields one empty argument, not
    // none.
    out.push_back(TrimmedBlanks(current, kSpacesAndTabs));
    return out;
}

// A window bound: the infinities or an integer; false with error 3.
bool Bound(const std::string& text, int& value) {
    if (text == "-INF") value = kLagMinusInfinity;
    else if (text == "INF" || text == "+INF") value = kLagPlusInfinity;
    else {
        char* end = nullptr;
        // strtol reports overflow only through errno and never clears it, so a stale value would
        // reject a good number.
        errno = 0;
        const long parsed = std::strtol(text.c_str(), &end, 10);
        // The two extreme integers are refused as numbers because they stand for the infinities.
        if (text.empty() || *end != '\0' || errno != 0 || parsed <= kLagMinusInfinity || parsed >= kLagPlusInfinity) {
            SetErrorWithChars(kErrorIllegalVariableList, "", (": '" + text + "' is not a lag in @DYN").c_str());
            return false;
        }
        value = static_cast<int>(parsed);
    }
    return true;
}

// Offsets are negative for lags. "@DYN(X,-3)" gives minus infinity to -3, and "@DYN(X,,-5)" gives
// -5 to -2.
bool DynamicWindow(const std::vector<std::string>& args, PanelTerm& term) {
    term.text = args.empty() ? "" : args[0];
    const bool first = args.size() > 1 && !args[1].empty();
    // A third argument of "-INF" counts as absent, since the open lower end is already the
    // default; the second argument then sets the upper end.
    const bool second = args.size() > 2 && !args[2].empty() && args[2] != "-INF";
    term.lagStart = kLagMinusInfinity;
    term.lagEnd = -2;
    if (!first && !second) return true;
    if (!second) return Bound(args[1], term.lagEnd);
    const std::string& from = first ? args[1] : "-2";
    if (args[2] == "INF" || args[2] == "+INF") {
        term.lagEnd = kLagPlusInfinity;
        return Bound(from, term.lagStart);
    }
    int a = 0, b = 0;
    if (!Bound(from, a) || !Bound(args[2], b)) return false;
    // The bounds may come in either order: "-2,-4" and "-4,-2" both give -4 to -2.
    term.lagStart = std::min(a, b);
    term.lagEnd = std::max(a, b);
    return true;
}

}  // namespace

// The list is emptied even when an error is already pending; after a failure midway it still holds
// the terms read before the bad word.
bool ParsePanelTerms(const std::string& text, bool instruments, std::vector<PanelTerm>& terms) {
    terms.clear();
    if (ErrorPending()) return false;
    for (std::string word : SpecificationWords(text)) {
        PanelTerm term;
        if (StartsWith(word, "@LEV(") && EndsWithParen(word)) {
            // Drops the five characters of "@LEV(" and the final parenthesis.
            word = word.substr(5, word.size() - 6);
            term.levels = true;
        }
        if (StartsWith(word, "@CROSS") && EndsWithParen(word)) {
            SetErrorWithChars(kErrorIllegalVariableList, "", ": '@CROSS' keyword not recognized");
            return false;
        }
        if (StartsWith(word, "@PER") && !StartsWith(word, "@PERIOD") && EndsWithParen(word)) {
            SetErrorWithChars(kErrorIllegalVariableList, "", ": '@PER' keyword not recognized");
            return false;
        }
        if (StartsWith(word, "@DYN") && EndsWithParen(word)) {
            // Lagged levels, whatever the transformation of the rest.
            term.dynamic = term.levels = true;
            if (!DynamicWindow(Arguments(word), term)) return false;
            terms.push_back(term);
            continue;
        }
        if (StartsWith(word, "@SYSPER")) {
            term.text.assign(1, 'C');
            term.periodDummy = true;
            terms.push_back(term);
            continue;
        }
        // Without a parenthesis the head is the whole word, so a series such as ARMS passes while
        // "AR(1)" is refused.
        const std::string head = word.substr(0, word.find('('));
        if (instruments && (head == "AR" || head == "MA" || head == "SAR" || head == "SMA")) {
            SetErrorWithChars(kErrorArmaNotAllowed, "", "in instrument lists");
            return false;
        }
        term.text = word;
        terms.push_back(term);
    }
    return true;
}

void DifferencedSampleRows(const std::vector<int>& rows, const std::vector<int>& crossKeys,
                           const std::vector<const std::vector<double>*>& checked, const std::vector<int>& shifts,
                           std::vector<int>& extended, std::vector<int>& estimation) {
    extended.clear();
    estimation.clear();
    const int count = static_cast<int>(crossKeys.size());
    auto available = [&](int t) {
        for (size_t j = 0; j < checked.size(); ++j) {
            // The range test must precede the key lookup, which would otherwise index outside the
            // page.
            const int from = t + shifts[j];
            if (from < 0 || from >= count || crossKeys[static_cast<size_t>(from)] != crossKeys[static_cast<size_t>(t)])
                return false;
            if (IsMissing((*checked[j])[static_cast<size_t>(t)])) return false;
        }
        return true;
    };
    // With keys 1,1,1,2,2 and rows 1,2,4, extended becomes 0,1,2,3,4 and estimation 1,2,4. With
    // rows 0,1,3,4 no earlier observation qualifies, so extended equals rows and estimation is
    // 1,4.
    for (size_t q = 0; q < rows.size(); ++q) {
        const int t = rows[q];
        const bool first = q == 0 || crossKeys[static_cast<size_t>(rows[q - 1])] != crossKeys[static_cast<size_t>(t)];
        if (first) {
            const int before = t - 1;
            const bool keepBefore =
                before >= 0 && crossKeys[static_cast<size_t>(before)] == crossKeys[static_cast<size_t>(t)] &&
                available(before);
            if (keepBefore) {
                extended.push_back(before);
                estimation.push_back(t);
            }
            extended.push_back(t);
            continue;
        }
        extended.push_back(t);
        estimation.push_back(t);
    }
}
