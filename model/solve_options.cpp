// The solve options: their copy, the SOLVE and STOCHASTIC option letters
// with their ranges, the rounding settings and the output-name suffixes.
#include "model/solve_options.h"

#include <cctype>
#include <cstdlib>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"

// Turns SOLVE and STOCHASTIC option items into fields of a ModelSolveSpec, and derives the
// rounding settings and series suffixes. Both parsers split an item with SplitOption, choose by
// the first letter of its name (CU and STRUCT apart) and write straight into the spec, so options
// read before a bad one stay applied when false comes back. ParseSolveOptions holds A= and S= back
// until its loop ends, because the tracking flags depend on both. CopyTo assigns the whole spec
// and then gives the target four of its own fields back.
void ModelSolveSpec::CopyTo(ModelSolveSpec& target) const {
    // The four kept values are saved before the whole-struct assignment, which overwrites them. A
    // field added to the struct is thus copied unless it is saved and restored here as well.
    const int keptStructural = target.structural, keptReplace = target.replacePage, keptBootstrap = target.bootstrap;
    const std::string keptPage = target.repetitionPage;
    target = *this;
    target.structural = keptStructural;
    target.replacePage = keptReplace;
    target.bootstrap = keptBootstrap;
    target.repetitionPage = keptPage;
}

namespace {

// A number option's value; false when the text is not a whole number.
bool ReadNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // Trailing text refuses the number: "0.95x" leaves end on the x. Fractions and exponents pass,
    // and so does "NAN", which is why callers test that a value lies inside its range instead of
    // testing that it lies outside.
    return end && *end == '\0';
}

bool ReadInteger(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    // Base 10 is fixed, so "010" reads as 10. A number too large for long comes back as the
    // largest long and still counts as read; the callers' own limits deal with it.
    return end && *end == '\0';
}

// T or F as 1 or 0; -1 for anything else.
int TrueFalse(const std::string& value) {
    // Looks at the first letter alone and expects upper case, so callers pass text through
    // UpperAscii first; "TRUE" and "T" both give 1.
    if (value.empty()) return -1;
    if (value[0] == 'T') return 1;
    if (value[0] == 'F') return 0;
    return -1;
}

std::string Unquoted(std::string text) {
    text = TrimmedBlanks(text);
    // The size test keeps a lone quote mark from being taken as both ends of a pair. Blanks are
    // trimmed again afterwards, so quoted text loses its inner margin too.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return TrimmedBlanks(text);
}

// The whole text stays as typed for use in an error message. An item such as "N=" has an empty
// value and counts as having none, the same as a plain "N".
struct OptionParts {
    std::string whole, name, value;  // name and value upper-cased
    bool hasValue = false;
};

OptionParts SplitOption(const vstring& item) {
    OptionParts parts;
    parts.whole = TrimmedBlanks(item.c_str());
    // The split is at the first equals sign, so "P=a=b" gives the name P and the value "a=b".
    const size_t equals = parts.whole.find('=');
    if (equals == std::string::npos) {
        parts.name = UpperAscii(parts.whole);
        return parts;
    }
    parts.name = UpperAscii(TrimmedBlanks(parts.whole.substr(0, equals)));
    // The value keeps its typed case here. The parsers upper-case a copy for comparing, while page
    // and sample texts are taken from this one.
    parts.value = TrimmedBlanks(parts.whole.substr(equals + 1));
    parts.hasValue = !parts.value.empty();
    return parts;
}

// Returns false in all cases, so that a parser can set the error and leave in one statement.
bool BadOption(const std::string& text) {
    SetErrorWithChars(kErrorBadSolveOption, "", text.c_str());
    return false;
}

}  // namespace

bool ParseSolveOptions(ModelSolveSpec& spec, const OptionList& options) {
    if (ErrorPending()) return false;
    // Both are gathered during the loop and applied after it, which makes their order in the
    // option list irrelevant; when one is repeated, the last one counts.
    int alternate = -1;    // A=: -1 not given
    char simulation = 0;   // S=: 0 not given
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const OptionParts option = SplitOption(options.items[i]);
        if (option.name.empty()) continue;
        const char c = option.name[0];
        // A letter can mean something else without a value: a plain S asks for the structural
        // solve, while S= chooses the simulation kind. Letters not listed here are passed over
        // without an error.
        if (!option.hasValue) {
            switch (c) {
                case 'D': spec.dynamic = 1; spec.interactions = 1; break;
                case 'T': spec.dynamic = 0; spec.interactions = 1; break;
                case 'F': spec.dynamic = 0; spec.interactions = 0; break;
                case 'E': spec.solver = 0; spec.extendedSearch = 1; break;
                case 'N': spec.stopOnMissing = 1; break;
                case 'S': spec.structural = 1; break;
                default: break;
            }
            continue;
        }
        const std::string value = UpperAscii(option.value);
        const char w = value[0];
        double number = 0;
        long whole = 0;
        // CU and STRUCT are matched by full name before the letter switch, where their first
        // letters would lead to the convergence and simulation cases.
        if (option.name == "CU") {
            const int flag = TrueFalse(value);
            if (flag < 0) return BadOption(option.whole);
            spec.coefficientUncertainty = flag;
        } else if (option.name == "STRUCT") {
            const int flag = TrueFalse(value);
            if (flag < 0) return BadOption(option.whole);
            spec.structural = flag;
        } else {
            switch (c) {
                case 'A': {
                    const int flag = TrueFalse(value);
                    if (flag < 0) return BadOption(option.whole);
                    alternate = flag;
                    break;
                }
                case 'B':
                    if (!ReadNumber(value, &number) || !(number > 0.0001 && number < 0.9999))
                        return BadOption(option.whole);
                    // The option gives the confidence level and the spec stores what lies outside
                    // it: B=0.95 stores 0.05.
                    spec.tailProbability = 1 - number;
                    break;
                case 'C':
                    if (!ReadNumber(value, &number)) return BadOption(option.whole);
                    // Written as a negated range so that NaN, which fails both comparisons, is
                    // refused. The value 0.2 itself is refused, 1e-15 is accepted.
                    if (!(number >= 1e-15 && number < 0.2)) {
                        SetError(kErrorConvergenceRange);
                        return false;
                    }
                    spec.convergence = number;
                    break;
                case 'D':
                    if (w == 'D') spec.dynamic = 1, spec.interactions = 1;
                    else if (w == 'S' || w == 'T') spec.dynamic = 0, spec.interactions = 1;
                    else if (w == 'F') spec.dynamic = 0, spec.interactions = 0;
                    else return BadOption(option.whole);
                    break;
                case 'E': case 'F': case 'N': case 'V': {
                    const int flag = TrueFalse(value);
                    if (flag < 0) return BadOption(option.whole);
                    if (c == 'E') spec.initExcludedFromActuals = flag;
                    else if (c == 'F') spec.minimumFeedbackOrder = flag;
                    else if (c == 'N') spec.stopOnMissing = flag;
                    else spec.detailedMessages = flag;
                    break;
                }
                case 'G':
                    if (w == 'N') {
                        // Turning rounding off leaves significantDigits as it was, so the earlier
                        // number is still there if digitsOn is set again.
                        spec.digitsOn = 0;
                    } else if (std::isdigit(static_cast<unsigned char>(w)) && ReadInteger(value, &whole) && whole > 0) {
                        spec.digitsOn = 1;
                        spec.significantDigits = static_cast<int>(whole);
                    } else {
                        return BadOption(option.whole);
                    }
                    break;
                case 'I':
                    if (w == 'A') spec.startFromActuals = 1;
                    else if (w == 'P') spec.startFromActuals = 0;
                    else return BadOption(option.whole);
                    break;
                case 'J':
                    if (w == 'A') spec.analyticDerivatives = 1;
                    else if (w == 'N') spec.analyticDerivatives = 0;
                    else return BadOption(option.whole);
                    break;
                case 'M':
                    if (!ReadInteger(value, &whole)) return BadOption(option.whole);
                    if (whole < 1) {
                        SetError(kErrorIterationsRange);
                        return false;
                    }
                    // Where long is wider than int, the cap prevents a narrowing that could turn a
                    // large count negative: 99999999999 becomes 2147483647.
                    spec.maxIterations = static_cast<int>(whole > 2147483647L ? 2147483647L : whole);
                    break;
                case 'O':
                    // The letters pair a solver with the extended search: G and E are solver 0
                    // without and with it, N and M solver 1 likewise. B leaves extendedSearch at
                    // its present value.
                    if (w == 'B') spec.solver = 2;
                    else if (w == 'G') spec.solver = 0, spec.extendedSearch = 0;
                    else if (w == 'E') spec.solver = 0, spec.extendedSearch = 1;
                    else if (w == 'N') spec.solver = 1, spec.extendedSearch = 0;
                    else if (w == 'M') spec.solver = 1, spec.extendedSearch = 1;
                    else return BadOption(option.whole);
                    break;
                case 'R':
                    if (!ReadInteger(value, &whole) || whole < 1) return BadOption(option.whole);
                    spec.repetitions = static_cast<int>(whole > 2147483647L ? 2147483647L : whole);
                    break;
                case 'S': simulation = w; break;
                case 'T':
                    if (w == 'U') spec.terminalCondition = 0;
                    else if (w == 'L') spec.terminalCondition = 1;
                    else if (w == 'D') spec.terminalCondition = 2;
                    else if (w == 'G') spec.terminalCondition = 3;
                    else return BadOption(option.whole);
                    break;
                case 'Z':
                    if (w == 'N') {
                        spec.zeroOn = 0;
                    } else if (ReadNumber(value, &number) && number > 1e-150 && number < 0.1) {
                        spec.zeroOn = 1;
                        spec.zeroThreshold = number;
                    } else {
                        return BadOption(option.whole);
                    }
                    break;
                default: break;
            }
        }
    }
    // With neither option given the tracking flags stay untouched, even for a spec that is already
    // stochastic.
    if (alternate < 0 && simulation == 0) return true;
    if (alternate >= 0) spec.track[3] = alternate;
    if (simulation != 0) spec.stochastic = simulation == 'D' ? 0 : 1;
    // For a deterministic solve just flag 3 can have changed; the statistics flags keep their
    // values.
    if (!spec.stochastic) return true;
    char letter = simulation;
    // When A= came without S=, the kind is read back from the present flags: deviation and bounds
    // give A, deviation alone S, bounds alone B, neither M. The flags of the other groups can then
    // be rebuilt without changing the active one.
    if (letter == 0) letter = spec.track[1] && spec.track[2] ? 'A' : spec.track[1] ? 'S' : spec.track[2] ? 'B' : 'M';
    const int deviation = letter == 'S' || letter == 'A';
    const int bounds = letter == 'A' || letter == 'B';
    spec.track[1] = deviation;
    spec.track[2] = bounds;
    // Deviations between scenarios need the alternate, so group 2 follows flag 3. S=B with A=T
    // gives the flags 1,0,1, 1,0,1, 1,0,1; with A=F the last six are 0.
    spec.track[6] = spec.track[3];
    for (int g = 1; g <= 2; ++g) {
        spec.track[3 * g + 1] = spec.track[3] ? deviation : 0;
        spec.track[3 * g + 2] = spec.track[3] ? bounds : 0;
    }
    return true;
}

bool ParseStochasticOptions(ModelSolveSpec& spec, const OptionList& options) {
    if (ErrorPending()) return false;
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const OptionParts option = SplitOption(options.items[i]);
        // Unlike in SOLVE, an option without a value has no meaning here and is skipped.
        if (option.name.empty() || !option.hasValue) continue;
        const std::string value = UpperAscii(option.value);
        double number = 0;
        long whole = 0;
        switch (option.name[0]) {
            case 'B':
                if (!ReadNumber(value, &number) || !(number > 0.0001 && number < 0.9999)) return BadOption(option.whole);
                spec.tailProbability = 1 - number;
                break;
            case 'C': case 'D': case 'V': {
                const int flag = TrueFalse(value);
                if (flag < 0) return BadOption(option.whole);
                if (option.name[0] == 'C') spec.coefficientUncertainty = flag;
                else if (option.name[0] == 'D') spec.diagonalCovariance = flag;
                else spec.scaleToInnovationSD = flag;
                break;
            }
            case 'F':
                // Zero is allowed and means that no share of failures is tolerated by this
                // setting; 0.9 is already refused.
                if (!ReadNumber(value, &number) || !(number >= 0 && number < 0.9)) return BadOption(option.whole);
                spec.failureFraction = number;
                break;
            case 'I':
                // Another letter leaves the setting alone without an error.
                if (value[0] == 'B') spec.bootstrap = 1;
                else if (value[0] == 'N') spec.bootstrap = 0;
                break;
            case 'M':
                if (!ReadNumber(value, &number) || !(number > 0 && number < 100000)) return BadOption(option.whole);
                spec.covarianceMultiplier = number;
                break;
            // Taken from option.value and not from the upper-cased copy, so the page name keeps
            // its case.
            case 'P': spec.repetitionPage = Unquoted(option.value); break;
            case 'R':
                if (!ReadInteger(value, &whole) || whole < 1) return BadOption(option.whole);
                spec.repetitions = static_cast<int>(whole > 2147483647L ? 2147483647L : whole);
                break;
            case 'S': spec.innovationSample = Unquoted(option.value); break;
            default: break;
        }
    }
    return true;
}

std::string ScenarioSlotSuffix(int slot, const std::string& active, const std::string& alternate) {
    if (slot == 18 || slot == 19) return std::string();
    // Slot 8 is group 1, statistic 2: the alternate suffix followed by S.
    const int group = slot / 6, statistic = slot % 6;
    std::string base;
    if (group == 0) base = active;
    else if (group == 1) base = alternate;
    else if (!alternate.empty()) base = (active.empty() ? std::string("_AC") : active) + alternate;
    else base = active + "AC";
    // An empty suffix stays empty for the statistics too, so slot 1 without an active suffix does
    // not return a bare "M".
    if (base.empty()) return base;
    static const char* const kLetters[6] = {"", "M", "S", "H", "L", ""};
    return base + kLetters[statistic];
}

bool GetRoundingSettings(const ModelSolveSpec& spec, int* digits, double* threshold) {
    *digits = spec.digitsOn ? spec.significantDigits : -1;
    *threshold = spec.zeroOn ? spec.zeroThreshold : 1e-150;
    // Both outputs are written whatever the result, so a caller may use them without testing it.
    return spec.digitsOn || spec.zeroOn;
}
