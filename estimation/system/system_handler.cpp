// The set-up of one system estimation: the specification's lines read into
// equations, PARAM and INST statements, the coefficient list, instruments,
// samples, the options and iteration limits, and the estimation header.
#include "estimation/system/system_handler.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/system.h"
#include "expr/compiler/formula_text_rewriter.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

// Turns a system's text and options into equations with coefficients, derivatives, instruments and
// data arrays, and runs the estimation on them. Estimate fixes the order: options,
// PrepareSpecification, PARAM values, SetupSamples, iteration limits, header, then the branch for
// the method; each step reads members that earlier ones filled. Coefficients are held as pointers
// into the workfile's vectors, so a value written there is the value the formulas are evaluated
// with. Steps report failure by returning false or by leaving an error pending, and the callers
// stop at the first one.
SystemEquation::SystemEquation() = default;
// Defined here, where RPNequation and SpecificationDerivatives are complete types, as deleting
// them through the unique_ptr members requires.
SystemEquation::~SystemEquation() = default;
// An equation owns its compiled formulas and can only be moved. Being noexcept, the move is also
// what a growing vector uses to relocate its elements.
SystemEquation::SystemEquation(SystemEquation&&) noexcept = default;
SystemEquation& SystemEquation::operator=(SystemEquation&&) noexcept = default;

namespace {

// The line without its comment: from the first single quote outside
// double quotes.
std::string WithoutComment(const std::string& line) {
    // For Y = C(1) 'note the result is "Y = C(1) ", whose last blank the caller trims. After a
    // double quote that is never closed, the rest of the line is kept, single quotes included.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '\'' && !quoted) return line.substr(0, i);
    }
    return line;
}

// The first "=" outside parentheses that is no part of "<=", ">=", "<>" or
// "==".
size_t AssignmentSign(const std::string& text) {
    // In LOG(Y)=C(1)+C(2)*(X=1) the result is position 6; the sign in the parentheses is at depth
    // 1. Square brackets are not tracked: the sign inside an AR bracket comes after the equation's
    // own, which is found first.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '=' && depth == 0 && (i == 0 || (text[i - 1] != '<' && text[i - 1] != '>')) &&
            (i + 1 == text.size() || text[i + 1] != '='))
            return i;
    }
    return std::string::npos;
}

// The "@" that starts an equation's instruments: outside parentheses and
// followed by a blank or the end (an @-function is not one).
size_t InstrumentSign(const std::string& text) {
    // In Y=C(1)*@TREND @ Z the first sign is followed by a letter and passed over; the second one
    // starts the instruments.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '@' && depth == 0 && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t')) return i;
    }
    return std::string::npos;
}

// Blank-separated words outside parentheses.
std::vector<std::string> SplitWords(const std::string& text) {
    // Commas separate as well, so "C(1) 0.5, X(-1)" gives C(1), 0.5 and X(-1). Runs of separators
    // yield no empty words, which lets callers read the first character of a word without a test.
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // An unmatched closing parenthesis makes the depth negative; words are still split then.
        if ((c == ' ' || c == '\t' || c == ',') && depth <= 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word.push_back(c);
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// A compiled formula evaluated in checked mode (lags before the page's
// start give NA); null with the error pending. One that is read only while
// the samples are set up (readOnce: the dependent sides, the instruments,
// the variance regressors) stays on the interpreter, whose blocks take
// those few passes for less than generating its code would cost.
std::unique_ptr<RPNequation> CompileFormula(const std::string& text, bool readOnce = false) {
    auto compiled = std::make_unique<RPNequation>();
    compiled->Compile(text.c_str(), 0);
    if (!ErrorPending()) compiled->PrepareEvaluation(true);
    // One check covers both compiling and preparing, and the half-built formula is freed on the
    // way out.
    if (ErrorPending()) return nullptr;
    compiled->SelectEvaluator(true);
    if (readOnce) compiled->ReleaseNativeCode();
    return compiled;
}

// Elements count from 0 and names from 1: element 0 of vector c is "C(1)". The cast to unsigned
// char is needed because toupper is undefined for negative values.
std::string SlotName(const CoefficientSlot& slot) {
    std::string name = slot.vector->GetNameChars();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + "(" + std::to_string(slot.element + 1) + ")";
}

// "-1" or "12": an integer with an optional sign.
bool IsIntegerText(const std::string& text, int* value) {
    // A sign alone is refused, as no digit follows it. When the text is refused, the caller's
    // value is left as it was.
    size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (at >= text.size()) return false;
    for (size_t i = at; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    *value = std::atoi(text.c_str());
    return true;
}

bool IsNumberText(const std::string& text, double* value) {
    // An empty text needs its own test: strtod would stop at the terminator, which looks like a
    // complete read. Elsewhere the terminator test refuses trailing characters, as in "1.5x".
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (!end || *end != '\0') return false;
    *value = v;
    return true;
}

std::string EightDigits(double value) {
    // Up to eight significant digits without trailing zeros: 0.0001 stays "0.0001" and a third
    // becomes "0.33333333".
    char text[40];
    std::snprintf(text, sizeof text, "%.8g", value);
    return text;
}

}  // namespace

// Gives code outside this file access to the file-local compiler, with the setting for formulas
// that are read only a few times.
std::unique_ptr<RPNequation> CompileSystemFormula(const std::string& text) { return CompileFormula(text, true); }

SysHandler::SysHandler(System& system, bool internal, bool allowIdentities)
    : system_(system), internal_(internal), allowIdentities_(allowIdentities), jStatistic_(NA) {
    // Mode and user defaults are taken first; ParseEstimationOptions later replaces those that the
    // system's options name.
    iterationMode_ = system.iterationMode;
    const EstimationDefaults defaults = UserEstimationDefaults();
    // Bit 0 selects fast numeric derivatives, bit 1 switches analytic ones off: 0 means accurate
    // and analytic, 3 means fast and numeric.
    fastDerivatives_ = (defaults.derivativeBits & 1) != 0;
    analyticDerivatives_ = (defaults.derivativeBits & 2) == 0;
    tolerance_ = defaults.tolerance;
    maxIterations_ = defaults.maxIterations;
    // May be null when there is no workfile; Estimate and PrepareForViews test it before any step
    // that uses the page.
    page_ = ActivePageOf(GetCurrentWorkfile());
}

SysHandler::~SysHandler() = default;

void SysHandler::ReportMessage(const std::string& line) {
    // Once the limit is reached further lines are dropped without an error.
    if (static_cast<int>(system_.results.notes.size()) < System::kMaxNotes) system_.results.notes.push_back(line);
}

// Returns true only if no error is pending at the end. Results are stored last, so a failure in an
// earlier step leaves without StoreResults.
bool SysHandler::Estimate() {
    if (ErrorPending()) return false;
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    ParseEstimationOptions();
    if (ErrorPending()) return false;
    if (!PrepareSpecification() || !ReadParamStatements() || !SetupSamples()) return false;
    // Has to follow the specification, since the limits depend on whether the system is linear and
    // has AR terms, and to precede the header, which prints "Iterative" according to them.
    SetIterationLimits();
    ReportEstimationHeader();
    if (system_.methodCode == kSystemFIML) {
        if (!EstimateFIML()) return false;
    } else if (system_.methodCode == kSystemARCH) {
        if (!EstimateArch()) return false;
    } else if (!RunWeightedIterations()) {
        return false;
    }
    ComputeEquationStatistics();
    if (ErrorPending()) return false;
    ScaleLeastSquaresCovariance();
    StoreResults();
    return !ErrorPending();
}

// --- options ------------------------------------------------------------------------------

void SysHandler::ParseEstimationOptions() {
    // Options that are absent or do not parse leave the present value alone, and unknown words are
    // ignored. Some settings are written to the system itself, which is why a view keeps copies of
    // them.
    const std::vector<std::string> words = system_.OptionWords();
    // Keys are matched whole: "C=" is the convergence, never "COEF=", and
    // "B=" the bandwidth, never "BACKCAST=".
    auto keyValue = [&](const char* key, std::string* value) {
        // The first word with the key wins. Blanks around the key and the value are trimmed.
        for (const std::string& word : words) {
            const size_t sign = word.find('=');
            if (sign == std::string::npos) continue;
            if (TrimmedBlanks(word.substr(0, sign), kSpacesTabsAndReturns) == key) {
                *value = TrimmedBlanks(word.substr(sign + 1), kSpacesTabsAndReturns);
                return true;
            }
        }
        return false;
    };
    auto has = [&](const char* whole) { return std::find(words.begin(), words.end(), whole) != words.end(); };
    std::string value;
    if (keyValue("L", &value)) {
        int n = 0;
        if (IsIntegerText(value, &n) && n > 0) preliminaryIterations_ = n;
    }
    double number = 0;
    // The tolerance is forced into the range 1e-24 to 0.2: C=0 gives 1e-24 and C=5 gives 0.2.
    if (keyValue("C", &value) && IsNumberText(value, &number) && !IsNA(number))
        tolerance_ = std::min(0.2, std::max(1e-24, number));
    // Read as a real number and cut to an integer, so M=100.7 allows 100 iterations, while M=0.5
    // becomes 0 and is ignored.
    if (keyValue("M", &value) && IsNumberText(value, &number) && static_cast<int>(number) > 0)
        maxIterations_ = static_cast<int>(number);
    if (keyValue("DERIV", &value)) {
        // An F anywhere means fast; analytic needs a leading A and not AN. Thus AF is fast and
        // analytic, AN accurate and numeric, FN fast and numeric.
        fastDerivatives_ = value.find('F') != std::string::npos;
        analyticDerivatives_ = value.find('A') == 0 && value != "AN";
        if (value == "AA") analyticDerivatives_ = true;
    }
    showOptions_ = has("SHOWOPTS");
    arLagInstruments_ = !has("NOEXINST");
    int mode = system_.iterationMode;
    if (has("I")) mode = kIterateSimultaneous;
    if (has("S")) mode = kIterateSequential;
    if (has("C")) mode = kIterateOneCoefStep;
    if (has("O")) mode = kIterateOneStep;
    if (has("E")) mode = kIterateIdentity;
    // Returns before the mode is stored, so a refused choice does not reach the system's iteration
    // mode.
    if (mode == kIterateIdentity && system_.methodCode != kSystemGMM) {
        SetError(kErrorGmmOnlyIteration);
        return;
    }
    system_.iterationMode = mode;
    iterationMode_ = mode;
    if (keyValue("B", &value)) {
        if (value == "A") system_.bandwidthMethod = 1;
        else if (value == "V") system_.bandwidthMethod = 2;
        else {
            // Method 0 takes a fixed bandwidth: B=4 gives 4, B=-3 is raised to 0, and a text that
            // is no integer gives -1. The bare word B has no sign and is not seen here; the header
            // reads it as BHHH.
            system_.bandwidthMethod = 0;
            int n = 0;
            system_.fixedBandwidth = IsIntegerText(value, &n) ? std::max(0, n) : -1;
        }
    }
    for (const std::string& word : words) {
        if (word.empty()) continue;
        // W and Q count as the first letter of a word, whereas N must stand alone. These flags are
        // only switched on here, so a value the system already has remains when the word is
        // absent.
        if (word[0] == 'W') system_.whiteCovariance = 1;
        if (word[0] == 'Q') system_.kernel = 1;
        if (word == "N") system_.prewhiten = 1;
    }
}

// The rules are applied in sequence, later ones overriding earlier ones, so their order matters.
// The starting point is two weight steps, each with up to maxIterations_ coefficient iterations.
void SysHandler::SetIterationLimits() {
    const int method = system_.methodCode;
    maxWeightSteps_ = 2;
    minWeightSteps_ = 2;
    maxCoefIterations_ = maxIterations_;
    if (iterationMode_ == kIterateIdentity) maxWeightSteps_ = minWeightSteps_ = 1;
    if (iterationMode_ == kIterateSimultaneous || iterationMode_ == kIterateSequential) maxWeightSteps_ = maxIterations_;
    // Here each weight step makes a single coefficient iteration and the outer loop does the
    // counting: nonlinear least squares with a limit of 500 gets 1 coefficient iteration in each
    // of up to 500 steps.
    if (iterationMode_ == kIterateSimultaneous || method == kSystemLS || method == kSystemTSLS ||
        method == kSystemFIML || method == kSystemARCH) {
        maxCoefIterations_ = 1;
        maxWeightSteps_ = maxIterations_;
    }
    // A linear problem with given weights is solved exactly in one step, and without estimated
    // weights one pass is the whole estimation. AR terms rule this out, because their coefficients
    // multiply the regression ones.
    if (isLinear_ && !hasArTerms_) {
        maxCoefIterations_ = 1;
        if (method == kSystemLS || method == kSystemTSLS) maxWeightSteps_ = minWeightSteps_ = 1;
    }
    // Keeps the range from being empty: a sequential weighted estimation with M=1 would have a
    // maximum of 1 and a minimum of 2, and gets 2. For ARCH the limit stays as given.
    if (method != kSystemARCH && maxWeightSteps_ < minWeightSteps_) maxWeightSteps_ = minWeightSteps_;
}

// --- the specification ---------------------------------------------------------------------

bool SysHandler::ReadLines() {
    // A null text is read as an empty one and ends in the error for no equations.
    const char* chars = system_.Text();
    const std::string text = chars ? chars : "";
    size_t from = 0;
    // The comparison includes the end so that a last line without a line break is read; from then
    // moves past the size and the loop stops.
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = TrimmedBlanks(WithoutComment(text.substr(from, end - from)), kSpacesTabsAndReturns);
        from = end + 1;
        if (line.empty()) continue;
        // The first word, in upper case, decides what kind of statement the line is. A line that
        // matches none of them is taken as an equation.
        const std::vector<std::string> words = SplitWords(UpperAsciiOutsideQuotes(line));
        const std::string first = words.empty() ? std::string() : words[0];
        if (first == "PARAM" || first == "@PARAM") {
            // Kept as text and applied later by ReadParamStatements, so that a view of an
            // estimated system can leave them out.
            paramLines_.push_back(UpperAsciiOutsideQuotes(line));
            continue;
        }
        if (first == "INST" || first == "@INST") {
            // Words from several such lines add up to one common list, used by the equations that
            // have no instruments of their own.
            for (size_t i = 1; i < words.size(); ++i) commonInstruments_.push_back(words[i]);
            continue;
        }
        if (first == "@STACKINST") {
            if (system_.methodCode == kSystemGMM) {
                SetError(kErrorStackInstGmm);
                return false;
            }
            // Parsed with the instruments, once the equations are counted.
            stackedStatements_.push_back(TrimmedBlanks(UpperAsciiOutsideQuotes(line).substr(std::string("@STACKINST").size()), kSpacesTabsAndReturns));
            continue;
        }
        SystemEquation equation;
        std::string body = line;
        // The instruments are cut off before the assignment sign is sought, so nothing in their
        // list can be taken for part of the equation.
        const size_t at = InstrumentSign(body);
        if (at != std::string::npos) {
            equation.instrumentText = TrimmedBlanks(UpperAsciiOutsideQuotes(body.substr(at + 1)), kSpacesTabsAndReturns);
            body = TrimmedBlanks(body.substr(0, at), kSpacesTabsAndReturns);
        }
        // The stored text is in upper case, except inside quotes, and still holds the AR bracket;
        // the derivatives view and the error messages use this full form.
        equation.text = UpperAsciiOutsideQuotes(body);
        const size_t sign = AssignmentSign(equation.text);
        if (sign == std::string::npos) {
            SetErrorWithChars(kErrorSyntax, "", ("in \"" + equation.text.substr(0, 80) + "\"").c_str());
            return false;
        }
        equation.left = TrimmedBlanks(equation.text.substr(0, sign), kSpacesTabsAndReturns);
        equation.right = TrimmedBlanks(equation.text.substr(sign + 1), kSpacesTabsAndReturns);
        // Both sides are required: "=C(1)" and "Y=" are syntax errors.
        if (equation.left.empty() || equation.right.empty()) {
            SetErrorWithChars(kErrorSyntax, "", ("in \"" + equation.text.substr(0, 80) + "\"").c_str());
            return false;
        }
        // From C(1)+C(2)*X+[AR(1)=C(3)] come lag 1, coefficient name C(3) and the right side
        // C(1)+C(2)*X, so the formula compiled as fitted has no AR part.
        if (const size_t open = equation.right.find('['); open != std::string::npos) {
            // Systems take AR terms only, each as AR(lag)=coefficient;
            // moving-average and seasonal AR terms are refused whatever else
            // the bracket holds.
            const size_t close = equation.right.find(']', open);
            const std::string terms = equation.right.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            std::vector<std::pair<int, std::string>> arTerms;
            // A bracket that is not closed, or any text after it, makes the equation malformed;
            // the error is raised below, after the terms have been looked at.
            bool malformed = close == std::string::npos || !TrimmedBlanks(equation.right.substr(close + 1), kSpacesTabsAndReturns).empty();
            size_t from = 0;
            // Terms are split at commas. An empty one, from "[]" or a trailing comma, has no sign
            // and counts as malformed.
            while (from <= terms.size()) {
                size_t comma = terms.find(',', from);
                if (comma == std::string::npos) comma = terms.size();
                const std::string term = TrimmedBlanks(terms.substr(from, comma - from), kSpacesTabsAndReturns);
                from = comma + 1;
                if (term.rfind("MA(", 0) == 0 || term.rfind("SMA(", 0) == 0 || term.rfind("SAR(", 0) == 0) {
                    SetError(kErrorSystemArmaTerms);
                    return false;
                }
                const size_t sign = term.find('=');
                const std::string key = TrimmedBlanks(term.substr(0, sign), kSpacesTabsAndReturns);
                int lag = 0;
                // The order of the tests matters: the prefix test shows that the key is not empty
                // before its last character is read, and that character is checked before the lag
                // is cut out. For "AR(12)" the cut is 6 - 4 = 2 characters from position 3, "12".
                if (sign == std::string::npos || key.rfind("AR(", 0) != 0 || key.back() != ')' ||
                    !IsIntegerText(TrimmedBlanks(key.substr(3, key.size() - 4), kSpacesTabsAndReturns), &lag) || lag < 1 ||
                    TrimmedBlanks(term.substr(sign + 1), kSpacesTabsAndReturns).empty()) {
                    malformed = true;
                    break;
                }
                arTerms.emplace_back(lag, TrimmedBlanks(term.substr(sign + 1), kSpacesTabsAndReturns));
            }
            std::string regression = TrimmedBlanks(equation.right.substr(0, open), kSpacesTabsAndReturns);
            // Removes the plus that joined the regression to the bracket, which would leave an
            // incomplete formula. A right side with nothing but the bracket is refused next.
            if (!regression.empty() && regression.back() == '+') regression = TrimmedBlanks(regression.substr(0, regression.size() - 1), kSpacesTabsAndReturns);
            if (malformed || regression.empty()) {
                SetErrorWithChars(kErrorSyntax, "", ("in \"" + equation.text.substr(0, 80) + "\"").c_str());
                return false;
            }
            // The two lists run in parallel: entry j of the names is the coefficient of entry j of
            // the lags.
            for (const auto& [lag, name] : arTerms) {
                equation.arLags.push_back(lag);
                equation.arCoefNames.push_back(name);
            }
            equation.right = regression;
        }
        equation.dependent = CompileFormula(equation.left, true);
        if (!equation.dependent) return false;
        // Unlike the dependent side, this one is compiled without readOnce, because it is
        // evaluated again as the coefficients change.
        equation.fitted = CompileFormula(equation.right);
        if (!equation.fitted) return false;
        equations_.push_back(std::move(equation));
    }
    if (equations_.empty()) {
        SetError(kErrorNoEquations);
        return false;
    }
    return true;
}

// Gives each distinct coefficient one position in the system, in order of first appearance. With
// C(1), C(2) in one equation and C(1), C(3) in the next, the list is C(1), C(2), C(3) and the
// equations hold {0, 1} and {0, 2}.
bool SysHandler::BuildCoefficientList() {
    for (SystemEquation& equation : equations_) {
        for (const CoefficientSlot& slot : equation.fitted->coefficients) {
            auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
            if (!vector) {
                SetError(kErrorInternal);
                return false;
            }
            int position = -1;
            // Two slots are the same coefficient when they share an address, whatever the formulas
            // look like.
            for (size_t c = 0; c < coefValues_.size(); ++c)
                if (coefValues_[c] == vector->Data() + slot.element) position = static_cast<int>(c);
            if (position < 0) {
                position = static_cast<int>(coefValues_.size());
                // The pointer goes straight into the vector's data and holds only while that data
                // stays in place.
                coefValues_.push_back(vector->Data() + slot.element);
                coefNames_.push_back(SlotName(slot));
            }
            // A coefficient that appears twice in one equation is listed once, so it has a single
            // derivative column.
            if (std::find(equation.coefficients.begin(), equation.coefficients.end(), position) ==
                equation.coefficients.end())
                equation.coefficients.push_back(position);
        }
    }
    // The AR coefficients after every regression coefficient.
    regressionCount_ = static_cast<int>(coefValues_.size());
    hasArTerms_ = false;
    for (SystemEquation& equation : equations_) {
        for (const std::string& name : equation.arCoefNames) {
            hasArTerms_ = true;
            // Compiled as the regression coefficients are, so that the
            // same names and errors hold; it must be one coefficient alone.
            const std::unique_ptr<RPNequation> compiled = CompileFormula(name);
            if (!compiled) return false;
            // The character test refuses expressions such as 2*C(3) or -C(3), which also contain
            // just one coefficient.
            auto* vector = compiled->coefficients.size() == 1 && name.find_first_of("+-*/^") == std::string::npos
                               ? dynamic_cast<nvMatrix*>(compiled->coefficients[0].vector)
                               : nullptr;
            if (!vector) {
                SetErrorWithChars(kErrorSyntax, "", ("in \"" + equation.text.substr(0, 80) + "\"").c_str());
                return false;
            }
            const CoefficientSlot& slot = compiled->coefficients[0];
            double* value = vector->Data() + slot.element;
            int position = -1;
            for (size_t c = 0; c < coefValues_.size(); ++c)
                if (coefValues_[c] == value) position = static_cast<int>(c);
            // Positions below regressionCount_ belong to the regression part. An AR coefficient
            // shared by the AR terms of two equations lies above that and is accepted.
            if (position >= 0 && position < regressionCount_) {
                // An AR coefficient that is also a regression coefficient.
                SetErrorWithChars(kErrorSyntax, "", ("in \"" + equation.text.substr(0, 80) + "\"").c_str());
                return false;
            }
            if (position < 0) {
                position = static_cast<int>(coefValues_.size());
                coefValues_.push_back(value);
                coefNames_.push_back(SlotName(slot));
            }
            // AR positions follow the regression ones, in the order of arLags. Code that loops up
            // to RegressionCount() relies on this.
            equation.coefficients.push_back(position);
        }
        if (equation.coefficients.empty() && !allowIdentities_) {
            SetErrorWithChars(kErrorInvalidSystemEquation, ("\"" + equation.text + "\"").c_str(),
                              "- identities not allowed");
            return false;
        }
    }
    return true;
}

// A word that names a group gives member i to equation i; a parenthesised
// list gives its argument i to equation i, or its first argument to every
// equation when the second is "*".
bool SysHandler::ParseStackedInstruments(const std::string& statement) {
    // Each word adds one column to every equation. With two equations, "(Z1,Z2) (X,*)" gives Z1, X
    // to the first and Z2, X to the second, and stackedCount_ becomes 2.
    const size_t m = equations_.size();
    // Sized on the first statement only; further statements append to the same lists.
    if (stackedWords_.size() != m) stackedWords_.assign(m, {});
    for (const std::string& word : SplitWords(statement)) {
        ++stackedCount_;
        if (word[0] != '(') {
            // A word with arguments, such as X(-1), cannot name a group, so it is not looked up
            // and ends in the error below.
            const bool arguments = word.find('(') != std::string::npos;
            auto* group = arguments ? nullptr : dynamic_cast<series_list*>(page_->FindObject(word.c_str(), 38, false));
            // An error raised by the lookup is dropped so that the message naming the word can
            // take its place.
            if (ErrorPending()) ClearError();
            if (!group) {
                SetErrorWithChars(kErrorBadStackInst, word.c_str(), "");
                return false;
            }
            // Member i goes to equation i, so the counts have to agree exactly.
            if (static_cast<size_t>(group->Count()) != m) {
                SetErrorWithChars(kErrorStackInstCount, word.c_str(), "");
                return false;
            }
            for (size_t i = 0; i < m; ++i)
                stackedWords_[i].push_back(UpperAsciiOutsideQuotes(group->GetMemberName(static_cast<int>(i)).c_str()));
            continue;
        }
        if (word.back() != ')') {
            SetErrorWithChars(kErrorBadStackInst, word.c_str(), "");
            return false;
        }
        // The arguments: commas outside inner parentheses.
        std::vector<std::string> arguments(1);
        int depth = 0;
        // Starts after the opening parenthesis and stops before the closing one. In "(X(-1),Z)"
        // the arguments are X(-1) and Z.
        for (size_t at = 1; at + 1 < word.size(); ++at) {
            const char c = word[at];
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) arguments.emplace_back();
            else arguments.back().push_back(c);
        }
        for (std::string& argument : arguments) argument = TrimmedBlanks(argument, kSpacesTabsAndReturns);
        if (arguments.size() > m) {
            SetErrorWithChars(kErrorStackInstCount, word.c_str(), "");
            return false;
        }
        const bool shared = arguments.size() >= 2 && arguments[1] == "*";
        for (size_t i = 0; i < m; ++i) {
            // Without "*" a list shorter than the number of equations gives an empty argument for
            // the rest, which is reported as a wrong count.
            const std::string argument = shared ? arguments[0] : i < arguments.size() ? arguments[i] : std::string();
            if (argument.empty()) {
                SetErrorWithChars(kErrorStackInstCount, word.c_str(), "");
                return false;
            }
            stackedWords_[i].push_back(argument);
        }
    }
    return true;
}

// Each list ends up as the stacked words, then the equation's own or the common ones, then the
// constant if it was not named, then the AR lag instruments.
bool SysHandler::BuildInstrumentLists() {
    for (const std::string& statement : stackedStatements_)
        if (!ParseStackedInstruments(statement)) return false;
    // Without stacked statements this makes one empty list for each equation, so the loops below
    // can index by equation.
    if (stackedWords_.size() != equations_.size()) stackedWords_.assign(equations_.size(), {});
    // Layout of the joint instrument set: stacked columns come first and are shared, then each
    // equation's remaining ones. With 2 stacked columns and equations of 5 and 4 instruments the
    // offsets are 2, 2 + 5 - 2 = 5 and 5 + 4 - 2 = 7.
    jointOffsets_.assign(equations_.size() + 1, stackedCount_);
    for (size_t e = 0; e < equations_.size(); ++e) {
        SystemEquation& equation = equations_[e];
        std::vector<std::string> words = SplitWords(equation.instrumentText);
        // An equation's own list replaces the common one and is not added to it.
        if (equation.instrumentText.empty()) {
            words = commonInstruments_;
            std::string text;
            for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
            equation.instrumentText = text;
        }
        // Put in front so that column j below stackedCount_ is stacked word j in every equation,
        // as the joint offsets assume. The equation's instrument text does not include them.
        words.insert(words.begin(), stackedWords_[e].begin(), stackedWords_[e].end());
        // Tested before the constant is added; afterwards the list could not be empty and a
        // missing one would go unnoticed.
        if (words.empty()) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
        // A constant instrument is always present.
        if (std::find(words.begin(), words.end(), "C") == words.end()) {
            words.push_back("C");
            equation.instrumentText += equation.instrumentText.empty() ? "C" : " C";
        }
        // A linear equation with AR terms is instrumented for its
        // quasi-differenced form too: the dependent variable and every
        // regressor (a derivative other than 0 or 1) lagged once more by
        // each AR lag.
        if (arLagInstruments_ && equation.linear && !equation.arLags.empty()) {
            // With Y=C(1)+C(2)*X+[AR(1)=C(3)] and derivative texts 1 and X, the bases are Y and X,
            // which adds Y(-1) and X(-1).
            std::vector<std::string> bases{equation.left};
            for (int c = 0; c < equation.RegressionCount(); ++c) {
                // A numeric derivative has no formula text that could be lagged.
                if (equation.derivatives->Kind(c) == DerivativeCellKind::kNumeric) continue;
                const std::string text = TrimmedBlanks(equation.derivatives->Text(c), kSpacesTabsAndReturns);
                if (!text.empty() && text != "0" && text != "1") bases.push_back(text);
            }
            for (int lag : equation.arLags)
                for (const std::string& base : bases) {
                    vstring shifted;
                    FormulaTextRewriter::Rewrite(base.c_str(), shifted, -lag, 0, 0, 0, 1, nullptr);
                    if (ErrorPending()) return false;
                    const std::string word = UpperAsciiOutsideQuotes(TrimmedBlanks(shifted.c_str(), kSpacesTabsAndReturns));
                    // A word already in the list is skipped, since a repeated column would make
                    // the instruments linearly dependent.
                    if (word.empty() || std::find(words.begin(), words.end(), word) != words.end()) continue;
                    words.push_back(word);
                    equation.instrumentText += " " + word;
                }
        }
        for (const std::string& word : words) {
            equation.instrumentWords.push_back(word);
            if (word == "C") {
                // A null entry stands for the constant. SetupSamples passes over it in the NA test
                // and leaves its column at 1.
                equation.instruments.push_back(nullptr);
                continue;
            }
            std::unique_ptr<RPNequation> compiled = CompileFormula(word, true);
            if (!compiled) return false;
            equation.instruments.push_back(std::move(compiled));
        }
        // The stacked columns are taken off because they are counted once, at the start of the
        // joint layout.
        jointOffsets_[e + 1] = jointOffsets_[e] + equation.InstrumentCount() - stackedCount_;
    }
    return true;
}

std::string SysHandler::DependentName(int e) const {
    // Gives the left side only when it is a plain name: GDP is returned as it is, while LOG(GDP)
    // or a text that begins with a digit gives an empty string.
    assert(e >= 0 && e < EquationCount() && "equation out of range");
    const std::string& left = equations_[static_cast<size_t>(e)].left;
    if (left.empty() || std::isdigit(static_cast<unsigned char>(left[0]))) return std::string();
    for (char c : left)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::string();
    return left;
}

bool SysHandler::PrepareSpecification() {
    const int method = system_.methodCode;
    usesInstruments_ = method == kSystemTSLS || method == kSystemWTSLS || method == kSystem3SLS || method == kSystemGMM;
    if (!ReadLines() || !BuildCoefficientList()) return false;
    // Checked after the coefficient list has been built, since that is where hasArTerms_ is set.
    if (hasArTerms_ && (method == kSystemFIML || method == kSystemARCH)) {
        SetError(kErrorArmaNotInProcedure);
        return false;
    }
    if (method == kSystemARCH && !PrepareArch()) return false;
    std::string names;
    for (size_t i = 0; i < equations_.size(); ++i) names += "Equation(" + std::to_string(i + 1) + ") ";
    system_.results.equationNames = names;
    system_.results.equationCount = static_cast<int>(equations_.size());
    // The derivatives of every equation with respect to its own
    // coefficients: formulas where the library forms them.
    isLinear_ = true;
    for (SystemEquation& equation : equations_) {
        std::vector<std::string> names;
        // Only regression coefficients are passed, in the equation's own order, so derivative cell
        // c belongs to equation.coefficients[c].
        for (int c = 0; c < equation.RegressionCount(); ++c)
            names.push_back(coefNames_[static_cast<size_t>(equation.coefficients[static_cast<size_t>(c)])]);
        equation.derivatives = std::make_unique<SpecificationDerivatives>();
        equation.derivatives->Build(equation.left, equation.right, names, analyticDerivatives_);
        if (ErrorPending()) return false;
        // Sized for the AR coefficients too. Their entries stay false, because those derivatives
        // are lagged residuals and move with the other coefficients.
        equation.derivativeFixed.assign(static_cast<size_t>(equation.CoefCount()), false);
        for (int c = 0; c < equation.RegressionCount(); ++c) {
            const DerivativeCellKind kind = equation.derivatives->Kind(c);
            // A constant or a plain series does not change with the coefficients. In Y=C(1)+C(2)*X
            // both cells are of that kind and the equation stays linear; in Y=C(1)*X^C(2) they are
            // not. A numeric cell also counts as nonlinear.
            equation.derivativeFixed[static_cast<size_t>(c)] =
                kind == DerivativeCellKind::kConstant || kind == DerivativeCellKind::kObservations;
            if (!equation.derivativeFixed[static_cast<size_t>(c)]) equation.linear = false;
        }
        if (!equation.linear) isLinear_ = false;
    }
    // After the derivatives: the AR lag instruments are made from them.
    return !usesInstruments_ || BuildInstrumentLists();
}

bool SysHandler::ReadParamStatements() {
    for (const std::string& line : paramLines_) {
        const std::vector<std::string> words = SplitWords(line);
        // The keyword is the first word and the rest must pair up: PARAM C(1) 0.5 C(2) 1 has five
        // words, and 5 - 1 is even.
        if ((words.size() - 1) % 2 != 0) {
            SetErrorWithChars(kErrorParam, "", line.c_str());
            return false;
        }
        for (size_t i = 1; i + 1 < words.size(); i += 2) {
            const std::string& name = words[i];
            const size_t open = name.find('(');
            int index = 0;
            double value = 0;
            nvMatrix* vector = nullptr;
            // The index is the text between the parentheses: for "C(2)", with the bracket at 1 and
            // a length of 4, it is one character from position 2.
            if (open != std::string::npos && name.back() == ')' &&
                IsIntegerText(name.substr(open + 1, name.size() - open - 2), &index))
                vector = dynamic_cast<nvMatrix*>(FindPageObject(name.substr(0, open).c_str(), 0));
            // Indices run from 1 to the vector's row count. One message covers an unknown vector,
            // an index out of range and a value that is no number.
            if (!vector || index < 1 || index > vector->GetRowCount() || !IsNumberText(words[i + 1], &value)) {
                SetErrorWithChars(kErrorParam, "", line.c_str());
                return false;
            }
            // Writes into the workfile's vector, the same memory that coefValues_ points to, so
            // the next evaluation uses the new value.
            vector->Data()[index - 1] = value;
        }
    }
    return true;
}

// Picks each equation's valid observations, merges them into one list of positions and allocates
// the data arrays. It evaluates the fitted sides at the current coefficient values, so PARAM
// values must be in place before it runs.
bool SysHandler::SetupSamples() {
    sample range(page_, system_.sampleText.c_str());
    if (ErrorPending()) return false;
    const int count = page_->ObservationCount();
    std::vector<int> sampleRows;
    for (int t = 0; t < count; ++t)
        if (range.IsIncluded(t)) sampleRows.push_back(t);
    const size_t n = sampleRows.size();
    std::vector<bool> used(static_cast<size_t>(count), false);
    std::vector<double> y(n), f(n), z(n);
    // FIML needs every equation at every position: the intersection.
    const bool intersect = system_.methodCode == kSystemFIML || system_.methodCode == kSystemARCH;
    // Starts all true, so for methods that skip the first pass it removes nothing.
    std::vector<bool> common(n, true);
    // FIML and ARCH run twice: pass 0 finds the observations valid in every equation, pass 1
    // assigns them. The other methods start at pass 1.
    for (int pass = intersect ? 0 : 1; pass < 2; ++pass) {
        for (SystemEquation& equation : equations_) {
            std::vector<bool> keep(n, true);
            if (n > 0) {
                EvaluateFormulaAtRows(*equation.dependent, sampleRows, y.data());
                if (ErrorPending()) return false;
                EvaluateFormulaAtRows(*equation.fitted, sampleRows, f.data());
                if (ErrorPending()) return false;
                // An observation is lost when either side is NA, which for the fitted side can
                // depend on the present coefficient values.
                for (size_t r = 0; r < n; ++r) keep[r] = !IsNA(y[r]) && !IsNA(f[r]);
                if (!equation.arLags.empty()) {
                    // The AR filter needs the raw residual at every lag: the
                    // lagged observation must be valid too (before the
                    // sample is allowed, as the lagged regressors are).
                    std::vector<int> all(static_cast<size_t>(count));
                    // Evaluated over the whole page, since a lag may reach observations that lie
                    // before the sample or were left out of it.
                    for (int t = 0; t < count; ++t) all[static_cast<size_t>(t)] = t;
                    std::vector<double> ya(static_cast<size_t>(count)), fa(static_cast<size_t>(count));
                    EvaluateFormulaAtRows(*equation.dependent, all, ya.data());
                    if (ErrorPending()) return false;
                    EvaluateFormulaAtRows(*equation.fitted, all, fa.data());
                    if (ErrorPending()) return false;
                    for (size_t r = 0; r < n; ++r)
                        for (int lag : equation.arLags) {
                            // With AR(1) and a sample that starts at row 10, row 9 must be valid.
                            // A negative row lies before the start of the page and drops the
                            // observation.
                            const int t = sampleRows[r] - lag;
                            if (t < 0 || IsNA(ya[static_cast<size_t>(t)]) || IsNA(fa[static_cast<size_t>(t)])) keep[r] = false;
                        }
                }
                for (const std::unique_ptr<RPNequation>& instrument : equation.instruments) {
                    if (!instrument) continue;
                    EvaluateFormulaAtRows(*instrument, sampleRows, z.data());
                    if (ErrorPending()) return false;
                    for (size_t r = 0; r < n; ++r) keep[r] = keep[r] && !IsNA(z[r]);
                }
            }
            if (pass == 0) {
                for (size_t r = 0; r < n; ++r) common[r] = common[r] && keep[r];
                continue;
            }
            for (size_t r = 0; r < n; ++r)
                if (keep[r] && common[r]) {
                    equation.rows.push_back(sampleRows[r]);
                    used[static_cast<size_t>(sampleRows[r])] = true;
                }
            if (equation.rows.empty()) {
                SetErrorWithChars(kErrorNoValidObservations, "", ("in equation \"" + equation.text + "\"").c_str());
                return false;
            }
            // The first equation's rows are complete by the time any other is compared with them.
            // A single difference in the sets makes the system unbalanced.
            if (equation.rows != equations_.front().rows) balanced_ = false;
        }
    }
    estimationRows_.clear();
    // Maps a page row to its place in the merged list, or -1 if no equation uses it: used rows 3,
    // 5, 6 become positions 0, 1, 2.
    std::vector<int> positionOf(static_cast<size_t>(count), -1);
    for (int t = 0; t < count; ++t)
        if (used[static_cast<size_t>(t)]) {
            positionOf[static_cast<size_t>(t)] = static_cast<int>(estimationRows_.size());
            estimationRows_.push_back(t);
        }
    const size_t positions = estimationRows_.size();
    // The inverse of each equation's positions, with -1 where it has no observation. For merged
    // rows 3, 5, 6, an equation with rows 5 and 6 has positions {1, 2} and slots {-1, 0, 1}.
    slots_.assign(equations_.size(), std::vector<int>(positions, -1));
    for (size_t i = 0; i < equations_.size(); ++i) {
        SystemEquation& equation = equations_[i];
        const int rows = equation.Count();
        equation.positions.resize(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const int p = positionOf[static_cast<size_t>(equation.rows[static_cast<size_t>(r)])];
            equation.positions[static_cast<size_t>(r)] = p;
            slots_[i][static_cast<size_t>(p)] = r;
        }
        equation.y.resize(static_cast<size_t>(rows));
        if (!EvaluateFormulaAtRows(*equation.dependent, equation.rows, equation.y.data()) && ErrorPending()) return false;
        equation.residuals.assign(static_cast<size_t>(rows), 0.0);
        if (!equation.arLags.empty()) {
            const int p = equation.ArCount();
            // The rows at which raw residuals are needed: the equation's own and all their lags,
            // sorted without repeats. Rows 5 and 6 with lag 1 give 4, 5, 6, so rowIndex is {1, 2}
            // and lagIndex {0, 1}.
            std::vector<int> widened = equation.rows;
            for (int row : equation.rows)
                for (int lag : equation.arLags) widened.push_back(row - lag);
            std::sort(widened.begin(), widened.end());
            widened.erase(std::unique(widened.begin(), widened.end()), widened.end());
            equation.arRows = widened;
            // The lower bound is an exact match here, because every row asked for was put into the
            // list above.
            auto indexOf = [&](int row) {
                return static_cast<int>(std::lower_bound(widened.begin(), widened.end(), row) - widened.begin());
            };
            equation.rowIndex.resize(static_cast<size_t>(rows));
            equation.lagIndex.resize(static_cast<size_t>(rows) * static_cast<size_t>(p));
            for (int r = 0; r < rows; ++r) {
                const int row = equation.rows[static_cast<size_t>(r)];
                equation.rowIndex[static_cast<size_t>(r)] = indexOf(row);
                for (int j = 0; j < p; ++j)
                    equation.lagIndex[static_cast<size_t>(r) * static_cast<size_t>(p) + static_cast<size_t>(j)] =
                        indexOf(row - equation.arLags[static_cast<size_t>(j)]);
            }
            equation.arY.resize(widened.size());
            if (!EvaluateFormulaAtRows(*equation.dependent, widened, equation.arY.data()) && ErrorPending()) return false;
            equation.rawResiduals.assign(widened.size(), 0.0);
        }
        // One column for each coefficient, AR ones included, zero until the derivatives are
        // computed.
        equation.x.assign(static_cast<size_t>(rows) * static_cast<size_t>(equation.CoefCount()), 0.0);
        if (usesInstruments_) {
            const int l = equation.InstrumentCount();
            // Filled with ones so that the constant, skipped in the loop, is already right.
            // Columns are contiguous: with 50 rows, instrument 2 starts at offset 100.
            equation.z.assign(static_cast<size_t>(rows) * static_cast<size_t>(l), 1.0);
            for (int j = 0; j < l; ++j) {
                if (!equation.instruments[static_cast<size_t>(j)]) continue;
                EvaluateFormulaAtRows(*equation.instruments[static_cast<size_t>(j)], equation.rows,
                                      equation.z.data() + static_cast<size_t>(j) * static_cast<size_t>(rows));
                if (ErrorPending()) return false;
            }
        }
    }
    return true;
}

// Reads the iteration limits and the sample rows, so it has to come after SetIterationLimits and
// SetupSamples.
void SysHandler::ReportEstimationHeader() {
    const int method = system_.methodCode;
    std::string line = "Estimation Method: ";
    // The default of two weight steps is not called iterative; three or more allowed steps are.
    if (maxWeightSteps_ >= 3 && method != kSystemGMM && method != kSystemFIML && method != kSystemARCH)
        line += "Iterative ";
    line += System::GetMethodName(method);
    if (method == kSystemFIML || method == kSystemARCH) {
        bool bhhh = false;
        for (const std::string& word : system_.OptionWords()) bhhh = bhhh || word == "B";
        line += bhhh ? " (BHHH)" : " (Marquardt)";
    }
    ReportMessage(line);
    // Shows the first and last observation used by any equation; gaps between them are not visible
    // in this line.
    if (!estimationRows_.empty())
        ReportMessage("Sample: " + page_->FormatObsLabel(estimationRows_.front()) + " " +
                      page_->FormatObsLabel(estimationRows_.back()));
    ReportMessage("Included observations: " + std::to_string(estimationRows_.size()));
    int total = 0;
    // Adds up the equations, whereas the line before counts each observation once: equations with
    // 50 and 48 of the same 50 observations give 98 here and 50 there.
    for (const SystemEquation& equation : equations_) total += equation.Count();
    ReportMessage(std::string("Total system (") + (balanced_ ? "balanced" : "unbalanced") + ") observations " +
                  std::to_string(total));
    if (usesInstruments_ && stackedCount_ > 0) {
        std::string line = "Stacked instruments:";
        for (int j = 0; j < stackedCount_; ++j) {
            // With at least two equations that all have the same word, the column is printed as
            // "(X,*)"; otherwise the words are listed by equation, as in "(Z1,Z2)". A group thus
            // appears as its members.
            bool same = equations_.size() >= 2;
            for (const std::vector<std::string>& words : stackedWords_)
                same = same && words[static_cast<size_t>(j)] == stackedWords_[0][static_cast<size_t>(j)];
            std::string names;
            if (same) {
                names = stackedWords_[0][static_cast<size_t>(j)] + ",*";
            } else {
                for (const std::vector<std::string>& words : stackedWords_)
                    names += (names.empty() ? "" : ",") + words[static_cast<size_t>(j)];
            }
            line += " (" + names + ")";
        }
        ReportMessage(line);
    }
    // The lines after the header are the ones a GMM equation takes over.
    system_.results.headerNoteCount = static_cast<int>(system_.results.notes.size());
    if (showOptions_) {
        std::string settings = "Estimation settings: tol=" + EightDigits(tolerance_) + ", derivs=";
        bool numeric = false;
        for (const SystemEquation& equation : equations_) numeric = numeric || equation.derivatives->AnyNumeric();
        const std::string prefix = fastDerivatives_ ? "fast " : "accurate ";
        // Numeric throughout gives "fast numeric" or "accurate numeric", a mixture gives "fast
        // mixed" or "accurate mixed", and "analytic" stands alone when no cell is numeric.
        settings += !analyticDerivatives_ ? prefix + "numeric" : numeric ? prefix + "mixed" : std::string("analytic");
        if (analyticDerivatives_ && isLinear_) settings += " (linear)";
        ReportMessage(settings);
        // Read through the coefficient pointers before the first iteration, so these are the
        // starting values, including those set by PARAM.
        std::string initial = "Initial Values: ";
        for (size_t c = 0; c < coefNames_.size(); ++c)
            initial += (c ? ", " : "") + coefNames_[c] + "=" + EightDigits(*coefValues_[c]);
        ReportMessage(initial);
    }
}
