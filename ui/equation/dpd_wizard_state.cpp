// The dynamic panel data wizard's record: reading the dialog's texts,
// the shown specification and the texts and option codes it writes back.
#include "ui/equation/dpd_wizard_state.h"

#include <vector>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "expr/compiler/formula_text_rewriter.h"

namespace {

// The name part of a word: upper-cased, its trailing argument group cut.
std::string NamePart(const std::string& word) {
    std::string upper = UpperAscii(word);
    const size_t open = upper.find('(');
    // "gdp(-1)" gives "GDP", so a series and its lags share one name part and can be compared.
    return open == std::string::npos ? upper : upper.substr(0, open);
}

void Append(std::string& list, const std::string& word) {
    if (!list.empty()) list += ' ';
    list += word;
}

// The text lagged by lag periods through the formula rewriter (series
// names not found on the page count as series).
std::string Lagged(const std::string& text, int lag) {
    vstring out;
    SavedError kept;
    // The lag is passed with its sign turned: lag 2 becomes an offset of -2.
    FormulaTextRewriter::Rewrite(text.c_str(), out, -lag, 0, 0, 0, 1, nullptr);
    // An error of the rewrite must not stay pending, because ApplyToOptions would take it as a
    // reason to change nothing.
    if (ErrorPending()) ClearError();
    return out.c_str();
}

}  // namespace

std::string RemoveDuplicateWords(const std::string& text) {
    // Words end at blanks outside quotes and brackets; blanks outside
    // quotes leave the word, letters outside quotes are upper-cased.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    int depth = 0;
    // The added blank closes the last word, which would otherwise never be stored.
    for (char c : text + " ") {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        // A closing bracket without an opening one leaves depth at 0, so later blanks still end
        // words.
        if (!quoted && c == ')' && depth > 0) --depth;
        // A blank inside brackets is dropped without ending the word: "@dyn(y, -2)" becomes
        // "@DYN(Y,-2)".
        if (!quoted && c == ' ') {
            if (depth == 0 && !word.empty()) {
                words.push_back(word);
                word.clear();
            }
            continue;
        }
        word += quoted ? c : UpperAscii(std::string(1, c))[0];
    }
    std::vector<std::string> kept;
    for (const std::string& w : words) {
        bool seen = false;
        // Words are compared after upper-casing, and the first of equals keeps its place: "y x Y"
        // becomes "Y X".
        for (const std::string& k : kept) seen = seen || k == w;
        if (!seen) kept.push_back(w);
    }
    std::string result;
    for (const std::string& w : kept) Append(result, w);
    return result;
}

DpdWizardState::DpdWizardState(const PanelEstTran& options, const std::string& specification,
                               const std::string& instruments) {
    periodDummies = options.periodEffect == kPeriodFixed ? 1 : 0;
    transformPeriodDummies = options.levelPeriod ? 0 : 1;
    transformation = options.crossEffect == kCrossOrthogonal ? 1 : 0;
    std::string base;
    // The blank test ensures that words[0] exists. A specification with an assignment sign is not
    // split, so dependent, regressors and base stay empty.
    if (!TrimmedBlanks(specification).empty() && SpecificationAssignmentSign(specification) == std::string::npos) {
        const std::vector<std::string> words = SpecificationWords(specification);
        dependent = words[0];
        base = NamePart(words[0]);
        // Lags of the dependent variable are left out, because BuildSpecification writes them from
        // lagCount: "GDP GDP(-1) INV" leaves INV as the only regressor.
        for (size_t i = 1; i < words.size(); ++i)
            if (NamePart(words[i]) != base) Append(regressors, words[i]);
    }
    for (const std::string& raw : SpecificationWords(instruments)) {
        const std::string word = UpperAscii(raw);
        if (word.compare(0, 5, "@DYN(") == 0) {
            Append(gmmInstruments, word);
        } else if (word.compare(0, 5, "@LEV(") == 0) {
            // Takes off the wrapper of five characters in front and one behind: "@LEV(X)" has 7,
            // so one character, X, is kept. An empty "@LEV()" has 6 and is skipped.
            if (word.size() > 6) Append(untransformedInstruments, word.substr(5, word.size() - 6));
        } else if (NamePart(word) != base) {
            Append(transformedInstruments, word);
        }
    }
}

// Puts the dependent variable first, then its lags from 1 to lagCount, then the regressors. A
// regressor that repeats one of the lags is dropped by RemoveDuplicateWords, which also
// upper-cases the text.
std::string DpdWizardState::BuildSpecification() const {
    std::string text = dependent;
    for (int lag = 1; lag <= lagCount; ++lag) Append(text, Lagged(dependent, lag));
    if (!regressors.empty()) Append(text, regressors);
    return RemoveDuplicateWords(text);
}

void DpdWizardState::DefaultGmmInstruments() {
    // Fills in only an empty field, so instruments the user typed are kept. For GDP it gives
    // "@dyn(GDP,-2)".
    if (gmmInstruments.empty()) gmmInstruments = "@dyn(" + dependent + ",-2)";
}

void DpdWizardState::ApplyToOptions(PanelEstTran& options, std::string& specification,
                                    std::string& instruments) const {
    // Nothing is written unless result is 1 and no error is pending.
    if (result != 1 || ErrorPending()) return;
    // Held in a local until both option switches below have passed, so an unknown code returns
    // with specification and instruments untouched.
    const std::string built = BuildSpecification();
    options.crossEffect = transformation == 1 ? kCrossOrthogonal : kCrossFirstDifference;
    options.periodEffect = periodDummies ? kPeriodFixed : kPeriodNone;
    // The inverse of the constructor's reading, except that without period dummies it is 0
    // whatever transformPeriodDummies says.
    options.levelPeriod = periodDummies && !transformPeriodDummies ? 1 : 0;
    switch (gmmWeights) {
        case 0: options.gmmWeighting = transformation == 0 ? kGmmDifferenceWeighting : 0; break;
        case 1: options.gmmWeighting = 6; break;
        case 2: options.gmmWeighting = 2; break;
        default: SetError(kErrorInternal); return;
    }
    switch (standardErrors) {
        case 0: options.covarianceMethod = 0; break;
        case 1: options.covarianceMethod = 6; break;
        case 2: options.covarianceMethod = 2; break;
        default: SetError(kErrorInternal); return;
    }
    std::string text = gmmInstruments + " " + transformedInstruments + " ";
    // Puts back the wrapper the constructor took off, word by word: "X Z" becomes "@lev(X) @lev(Z)
    // ".
    for (const std::string& word : SpecificationWords(untransformedInstruments)) text += "@lev(" + word + ") ";
    instruments = text;
    specification = built;
    // All four are cleared first, so exactly one iteration option is set afterwards.
    options.iterateOneCoefficients = options.iterateSimultaneous = options.iterateSequential = options.iterateOneBoth = 0;
    if (gmmIterations == 2) options.iterateSequential = 1;
    else options.iterateOneBoth = 1;
}
