// The scan of a state-space object's text: which lines are signal and state
// equations, named errors and covariance statements, and the name lists and
// counts the compiler and the record read.
#include <algorithm>
#include <cctype>

#include "core/text/current_error.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"

namespace {

// Turns the specification text into the lists and counts that describe a state-space model.
// ParseSpecification clears them and then walks the lines once, sorting out signal, state, named
// error, covariance and prior lines and taking equations apart with the shared splitter. An error
// stops the walk and stays pending, with the lists filled as far as the walk came. The lookups at
// the end search those lists, so they need a completed parse.
void LineError(int code, const char* lead, const std::string& line) {
    SetErrorWithChars(code, "", (std::string(lead) + QuoteLine(line)).c_str());
}

// A letter or underscore, then letters, digits or underscores; an empty text is refused. LOG(Y)
// fails at the parenthesis, which is how the scan recognises an expression signal.
bool IsPlainName(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::vector<std::string> Distinct(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& word : words)
        if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
    return out;
}

}  // namespace

std::vector<std::string> StateSpace::Lines() const { return SplitSpecLines(text); }

// Also resets k and coefficientNames, which the scan below does not fill again. The text itself is
// kept.
void StateSpace::ClearSpecification() {
    k = nevar = m = n = nnamed = nename = ninline = 0;
    duplicateSignal = expressionSignal = 0;
    equationNames.clear();
    signalNames.clear();
    stateNames.clear();
    laggedStateNames.clear();
    namedErrors.clear();
    coefficientNames.clear();
    priorMeanName.clear();
    priorVarianceName.clear();
    lineKinds.clear();
    lineNumbers.clear();
    signalStatements.clear();
    stateStatements.clear();
    evarStatements.clear();
    signalLines.clear();
    stateLines.clear();
    evarLines.clear();
}

void StateSpace::ParseSpecification() {
    if (ErrorPending()) return;
    ClearSpecification();
    ScanSpecificationLines();
}

// Parses the text in a scratch object, so the lists of this one stay as they are; an error from
// that parse does stay pending.
std::vector<std::string> StateSpace::ScannedSignalNames() const {
    StateSpace scratch;
    scratch.text = text;
    scratch.ParseSpecification();
    return scratch.signalNames;
}

void StateSpace::ScanSpecificationLines() {
    const std::vector<std::string> lines = Lines();
    if (lines.empty()) {
        SetError(kErrorNoEquations);
        return;
    }
    // The number counts from 0 over all lines of the text, blank and comment lines included, so
    // the stored line numbers index Lines() directly.
    for (size_t number = 0; number < lines.size() && !ErrorPending(); ++number) {
        const std::string upper = UpperOutsideQuotes(lines[number]);
        std::string rest;
        const std::string word = FirstSpecWord(upper, &rest);
        if (!IsSpecificationEquationLine(word)) continue;
        if (word == "@MPRIOR" || word == "@VPRIOR") {
            (word == "@MPRIOR" ? priorMeanName : priorVarianceName) = FirstSpecWord(rest, nullptr);
            continue;
        }
        int kind = kSSLineSignal;
        std::string statement = TrimSpecText(upper);
        const bool keyword = word == "@STATE" || word == "@ENAME" || word == "@EVAR" || word == "@SIGNAL";
        if (keyword) {
            if (rest.empty()) {
                LineError(kErrorSyntax, "in ", lines[number]);
                return;
            }
            statement = rest;
            kind = word == "@STATE" ? kSSLineState : word == "@ENAME" ? kSSLineEname
                 : word == "@EVAR"  ? kSSLineEvar : kSSLineSignal;
        }
        if (kind == kSSLineEname) {
            std::string remaining = statement;
            while (!remaining.empty()) {
                std::string after;
                // The line @ENAME E1 E2 adds two names but raises nename by one.
                namedErrors.push_back(FirstSpecWord(remaining, &after));
                remaining = after;
            }
            ++nename;
            lineKinds.push_back(kind);
            lineNumbers.push_back(static_cast<int>(number));
            continue;
        }
        std::string left, right, bracket, after;
        SplitSpecificationLine(statement, left, right, bracket, after);
        if (ErrorPending()) return;
        if (left.empty()) {
            LineError(kErrorSyntax, "in ", lines[number]);
            return;
        }
        lineKinds.push_back(kind);
        lineNumbers.push_back(static_cast<int>(number));
        if (kind == kSSLineSignal) {
            ++n;
            signalNames.push_back(left);
            signalStatements.push_back(statement);
            signalLines.push_back(lines[number]);
        } else if (kind == kSSLineState) {
            ++m;
            stateNames.push_back(left);
            laggedStateNames.push_back(left + "(-1)");
            stateStatements.push_back(statement);
            stateLines.push_back(lines[number]);
        } else {
            ++nevar;
            evarStatements.push_back(statement);
            evarLines.push_back(lines[number]);
        }
        if (!bracket.empty() && kind != kSSLineEvar) {
            std::string name, variance;
            ParseErrorTerm(bracket, name, variance);
            if (ErrorPending()) return;
            // A named term counts under its name even when it has a variance: [ENAME = E1, VAR =
            // 2] adds E1, while [VAR = 2] raises ninline.
            if (!name.empty()) namedErrors.push_back(name);
            else if (!variance.empty()) ++ninline;
        }
    }
    if (ErrorPending()) return;
    if (n == 0) {
        SetErrorWithChars(kErrorIllegalSpecification, "", "- no signal equations");
        return;
    }
    if (m == 0) {
        SetErrorWithChars(kErrorIllegalSpecification, "", "- no state equations");
        return;
    }
    equationNames = stateNames;
    equationNames.insert(equationNames.end(), signalNames.begin(), signalNames.end());
    for (const std::string& name : signalNames)
        if (!IsPlainName(name)) expressionSignal = 1;
    // n counts lines, so two lines for Y give n = 2 against one distinct name and set the flag.
    duplicateSignal = static_cast<int>(Distinct(signalNames).size()) != n ? 1 : 0;
    // An error named both in an @ENAME line and in a bracket counts once. Its first appearance
    // fixes its position, which is what FindNamedError returns.
    namedErrors = Distinct(namedErrors);
    nnamed = static_cast<int>(namedErrors.size());
}

int StateSpace::GetSignalLine(int i) const {
    if (ErrorPending()) return -1;
    int count = 0;
    for (size_t q = 0; q < lineKinds.size(); ++q)
        if (lineKinds[q] == kSSLineSignal && count++ == i) return lineNumbers[q];
    return -1;
}

int StateSpace::GetStateLine(int i) const {
    if (ErrorPending()) return -1;
    int count = 0;
    for (size_t q = 0; q < lineKinds.size(); ++q)
        if (lineKinds[q] == kSSLineState && count++ == i) return lineNumbers[q];
    return -1;
}

// Here i counts @EVAR lines in text order, the order of evarStatements.
int StateSpace::GetVarianceLine(int i) const {
    if (ErrorPending()) return -1;
    int count = 0;
    for (size_t q = 0; q < lineKinds.size(); ++q)
        if (lineKinds[q] == kSSLineEvar && count++ == i) return lineNumbers[q];
    return -1;
}

// The comparison is exact and the scan stores names upper-cased, so the name has to be passed in
// upper case.
int StateSpace::FindNamedError(const std::string& name) const {
    for (size_t q = 0; q < namedErrors.size(); ++q)
        if (namedErrors[q] == name) return static_cast<int>(q);
    return -1;
}
