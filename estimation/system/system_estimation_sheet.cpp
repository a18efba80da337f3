// The System Estimation sheet's record: filled from a system, written back
// on OK, and the ARCH orders re-read from their edits.
#include "estimation/system/system_estimation_sheet.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/system/system.h"

namespace {

// Text too long for the field is cut to N - 1 characters and the field is always terminated:
// "12345" in a field of four becomes "123".
template <size_t N>
void Copy(char (&field)[N], const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Accepts digits with an optional sign and nothing else, so "NW", "1.5", a lone "-" and empty text
// are refused. *value is written on success only, which lets callers preset a default.
bool WholeNumber(const std::string& text, int* value) {
    size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (at >= text.size()) return false;
    for (size_t i = at; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    *value = std::atoi(text.c_str());
    return true;
}

// NAME(a, b): the name and the arguments.
std::string SplitTerm(const std::string& word, std::vector<std::string>* arguments) {
    const size_t open = word.find('(');
    if (open == std::string::npos) return word;
    const size_t close = word.rfind(')');
    // Without a closing parenthesis, the rest of the word counts as the arguments.
    std::string inside = word.substr(open + 1, (close == std::string::npos ? word.size() : close) - open - 1);
    size_t from = 0;
    // The test includes the end position so that empty arguments keep their place: "ARCH(1,)"
    // gives "1" and an empty text. Callers read the arguments by position.
    while (from <= inside.size()) {
        size_t comma = inside.find(',', from);
        if (comma == std::string::npos) comma = inside.size();
        std::string piece = inside.substr(from, comma - from);
        while (!piece.empty() && piece.front() == ' ') piece.erase(piece.begin());
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        arguments->push_back(piece);
        from = comma + 1;
    }
    return word.substr(0, open);
}

// Splits at blanks outside parentheses, so "ARCH(1, INDEF)" stays one word; SplitTerm trims the
// blank later.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        // A surplus closing parenthesis must not make the depth negative, or the blanks after it
        // would no longer separate words.
        if (c == ')' && depth > 0) --depth;
        if (c == ' ' && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Rebuilds the record's ARCH terms and the edits shown for them from the specification text. The
// first word chooses the model, and the later ones each add a term.
void ReadArchText(const std::string& source, SysEstimationDialogData& data) {
    MVArchOptions& terms = data.terms;
    terms = MVArchOptions();
    // A copy is upper-cased; the system's own text keeps its case.
    const std::vector<std::string> words =
        Words(UpperAscii(source.empty() ? "@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)" : source));
    const std::string first = words.empty() ? std::string() : words[0];
    // @DIAGVECH and unknown first words both give model 0.
    data.archModel = first == "@CCC" ? 1 : first == "@DIAGBEKK" ? 2 : 0;
    terms.model = static_cast<uint32_t>(data.archModel);
    const bool ccc = data.archModel == 1, bekk = data.archModel == 2;
    // A specification of the model word alone gets a constant and first-order ARCH and GARCH
    // terms. The loop below then has nothing to read.
    if (words.size() < 2) {
        terms.AddTerm(MVArchOptions::kConstant, "INDEF", 0, "");
        terms.AddTerm(MVArchOptions::kArch, "RANK1", 1, "");
        terms.AddTerm(MVArchOptions::kGarch, "RANK1", 1, "");
    }
    for (size_t w = 1; w < words.size(); ++w) {
        std::vector<std::string> arguments;
        const std::string name = SplitTerm(words[w], &arguments);
        int lag = 0;
        std::string text, kind;
        // The first argument is either a lag or a name: "ARCH(1,INDEF)" gives lag 1, while
        // "EXOG(X,INDIV)" leaves the lag at 0 and gives the text X.
        if (!arguments.empty() && !WholeNumber(arguments[0], &lag)) text = arguments[0];
        if (arguments.size() > 1) kind = arguments[1];
        const bool lagTerm = name == "ARCH" || name == "GARCH" || name == "TARCH" || name == "THR";
        // A kind that is missing or blank takes the model's default. For example, GARCH(1) becomes
        // SCALAR under @CCC and INDEF under @DIAGVECH.
        if (kind.empty()) {
            if (ccc) kind = name == "EXOG" ? "INDIV" : "SCALAR";
            else kind = bekk && lagTerm ? "DIAG" : "INDEF";
        }
        if (lagTerm) {
            const int type = name == "ARCH" ? MVArchOptions::kArch : name == "GARCH" ? MVArchOptions::kGarch
                                                                                    : MVArchOptions::kTarch;
            // Under @DIAGBEKK lag terms are added as RANK1 whatever kind was written.
            terms.AddTerm(type, bekk ? "RANK1" : kind, lag, "");
        } else if (name == "CONST" || name == "C") {
            // For the constant, the first argument is its kind and not a lag, so it is taken as
            // written.
            terms.AddTerm(MVArchOptions::kConstant,
                          !arguments.empty() ? arguments[0] : ccc ? "SCALAR" : "INDEF", 0, "");
        } else if (name == "EXOG") {
            terms.AddTerm(MVArchOptions::kExogenous, kind, 0, text);
        }
    }
    terms.FillMissingLags();
    // An absent constant is recorded as an explicit NONE term, so the record has a constant entry
    // either way.
    if (!terms.constantPresent) terms.AddTerm(MVArchOptions::kConstant, "NONE", 0, "");
    // The edits are written from the finished terms because ReadArchOrders compares the two; a
    // mismatch would count as a user's change.
    Copy(data.archOrder, std::to_string(terms.highestArch));
    Copy(data.garchOrder, std::to_string(terms.highestGarch));
    Copy(data.tarchOrder, std::to_string(terms.highestTarch));
    Copy(data.varianceRegressors, terms.names);
}

}  // namespace

// ApplyEstimationDialog is the counterpart, and the two must agree on choice numbers and option
// words. A setting that one writes and the other does not read would be lost when the sheet is
// opened again.
void FillEstimationDialog(System& system, SysEstimationDialogData& data) {
    if (ErrorPending()) return;
    // Indexed by method code. The -1 stands at GMM's place, which is handled apart because GMM has
    // two choices: 7 with the White covariance and 8 without.
    static const int kChoiceOfMethod[] = {0, 1, 2, 3, 4, 5, -1, 6, 9};
    // Guards the table index below.
    if (system.methodCode < 0 || system.methodCode > kSystemARCH) {
        SetError(kErrorInternal);
        return;
    }
    data.methodChoice = system.methodCode == kSystemGMM ? (system.whiteCovariance ? 7 : 8)
                                                        : kChoiceOfMethod[system.methodCode];
    Copy(data.sampleText, system.sampleText.empty() ? CurrentPageSampleText() : system.sampleText);
    data.identityWeighting = system.iterationMode == kIterateIdentity ? 1 : 0;
    data.prewhiten = system.prewhiten;
    data.bartlett = system.kernel == 0;
    data.quadratic = system.kernel == 1;
    data.fixedBandwidth = system.bandwidthMethod == 0;
    data.andrews = system.bandwidthMethod == 1;
    data.variableNeweyWest = system.bandwidthMethod == 2;
    // A negative bandwidth is shown as NW. ApplyEstimationDialog finds no whole number in that
    // text and stores -1 again.
    Copy(data.bandwidthText, system.fixedBandwidth < 0 ? std::string("NW") : std::to_string(system.fixedBandwidth));
    data.simultaneous = system.iterationMode == kIterateSimultaneous;
    data.sequential = system.iterationMode == kIterateSequential;
    data.updateOnce = system.iterationMode == kIterateOneCoefStep;
    data.iterateToConvergence = !(data.simultaneous || data.sequential || data.updateOnce);
    EquationOptions items;
    for (int i = 0; i < System::kOptionCount && i < kEquationOptionCount; ++i) items.items[i] = system.options[i];
    data.iteration.Reset();
    data.iteration.ParseIterationOptions(&items);
    data.addLaggedRegressors = 1;
    for (const std::string& option : system.options)
        if (UpperAscii(option) == "NOEXINST") data.addLaggedRegressors = 0;
    // Identity weighting is offered for GMM alone, so another method falls back to the one-step
    // mode. This changes the system as well as the record.
    if (system.methodCode != kSystemGMM && system.iterationMode == kIterateIdentity) {
        system.iterationMode = kIterateOneStep;
        data.identityWeighting = 0;
        data.iterateToConvergence = 1;
    }
    ReadArchText(system.archSpecText, data);
    // These defaults are set before the options are read, so an option missing from the system
    // shows its default. Presample choice 3 corresponds to BACKCAST=0.7.
    data.integrated = 0;
    data.distribution = 0;
    data.startingChoice = 0;
    data.bollerslevWooldridge = 0;
    data.presampleChoice = 3;
    Copy(data.coefName, "C");
    for (const std::string& option : system.options) {
        const std::string upper = UpperAscii(option);
        const size_t sign = upper.find('=');
        if (sign != std::string::npos) {
            // The key is compared in upper case, but the value is cut from the original option so
            // that a coefficient name keeps its case.
            const std::string key = upper.substr(0, sign), value = option.substr(sign + 1);
            char* end = nullptr;
            const double x = std::strtod(value.c_str(), &end);
            // The value counts only if the whole text is a number. BACKCAST=0.7 gives 10 - 7 = 3,
            // and BACKCAST=1 gives 0. The small addition keeps a result just below a whole number
            // from being truncated to the one before.
            if (key == "BACKCAST" && end && *end == '\0' && !value.empty())
                data.presampleChoice = static_cast<int>(10.0 - 10.0 * x + 1e-9);
            if (key == "COEF") Copy(data.coefName, value);
            continue;
        }
        if (upper == "S") data.startingChoice = 1;
        if (upper == "FLEXM") data.startingChoice = 2;
        if (upper == "H") data.bollerslevWooldridge = 1;
        if (upper == "TDIST") data.distribution = 1;
    }
    // The t distribution excludes this covariance choice whatever the order of the options;
    // ApplyEstimationDialog likewise writes no H beside TDIST.
    if (data.distribution == 1) data.bollerslevWooldridge = 0;
}

void ApplyEstimationDialog(System& system, const SysEstimationDialogData& data) {
    if (ErrorPending()) return;
    // Turns the sheet's choice back into a method code. Choices 7 and 8 both give GMM's code, so
    // the difference between them goes into whiteCovariance.
    static const int kMethodOfChoice[] = {0, 1, 2, 3, 4, 5, 7, 6, 6, 8};
    // A choice outside the table falls back to the first method.
    const int choice = data.methodChoice >= 0 && data.methodChoice <= 9 ? data.methodChoice : 0;
    system.methodCode = kMethodOfChoice[choice];
    if (choice == 7 || choice == 8) system.whiteCovariance = choice == 7 ? 1 : 0;
    system.sampleText = data.sampleText;
    system.prewhiten = data.prewhiten;
    system.kernel = data.quadratic ? 1 : 0;
    system.bandwidthMethod = data.andrews ? 1 : data.variableNeweyWest ? 2 : 0;
    int bandwidth = 0;
    // A whole number is raised to at least 0, so "-3" becomes 0 and cannot be mistaken for the -1
    // that stands for NW.
    system.fixedBandwidth = WholeNumber(data.bandwidthText, &bandwidth) ? std::max(0, bandwidth) : -1;
    if (data.simultaneous) system.iterationMode = kIterateSimultaneous;
    else if (data.sequential) system.iterationMode = kIterateSequential;
    else if (data.updateOnce) system.iterationMode = kIterateOneCoefStep;
    else if (data.iterateToConvergence) system.iterationMode = kIterateOneStep;
    // Comes after the chain above so that identity weighting overrides the iteration choice, and
    // it needs the method code already set.
    if (data.identityWeighting && system.methodCode == kSystemGMM) system.iterationMode = kIterateIdentity;
    EquationOptions items;
    int at = data.iteration.FormatIterationOptions(items, 0);
    std::vector<std::string> written;
    for (int i = 0; i < at && i < kEquationOptionCount; ++i)
        if (!items.items[i].empty()) written.push_back(items.items[i]);
    if (data.iteration.bhhh) written.push_back("B");
    if (!data.addLaggedRegressors) written.push_back("NOEXINST");
    // The ARCH settings are written for this choice alone; another method leaves the system's ARCH
    // specification as it was.
    if (choice == 9) {
        MVArchOptions terms = data.terms;
        terms.model = static_cast<uint32_t>(data.archModel);
        system.archSpecText = terms.SpecificationText();
        // Choice 3 writes BACKCAST=0.7. Choice 0 is written apart, since the general form would
        // yield 0.10 instead of 1.
        written.push_back(data.presampleChoice == 0 ? std::string("BACKCAST=1")
                                                    : "BACKCAST=0." + std::to_string(10 - data.presampleChoice));
        const std::string name = data.coefName;
        // C is the default that FillEstimationDialog assumes, so it needs no option.
        if (!name.empty() && UpperAscii(name) != "C") written.push_back("COEF=" + name);
        if (data.startingChoice == 1) written.push_back("S");
        if (data.startingChoice == 2) written.push_back("FLEXM");
        if (data.distribution == 1) written.push_back("TDIST");
        else if (data.bollerslevWooldridge) written.push_back("H");
    }
    // Slots beyond the new options are emptied, or settings from an earlier estimation would
    // remain in force. Options beyond kOptionCount are dropped.
    for (int i = 0; i < System::kOptionCount; ++i)
        system.options[i] = static_cast<size_t>(i) < written.size() ? written[static_cast<size_t>(i)] : std::string();
}

// Brings the terms into line with the edits of the orders and the variance regressors. True means
// that the terms changed, so whatever shows them is out of date.
bool ReadArchOrders(SysEstimationDialogData& data) {
    if (ErrorPending()) return false;
    MVArchOptions& terms = data.terms;
    // The kind given to newly added lags, matching the model's default in ReadArchText.
    const char* word = data.archModel == 0 ? "INDEF" : data.archModel == 1 ? "SCALAR" : "DIAG";
    bool changed = false;
    struct Edit {
        char* text;
        int type;
        int highest;
    };
    Edit edits[] = {{data.archOrder, MVArchOptions::kArch, terms.highestArch},
                    {data.garchOrder, MVArchOptions::kGarch, terms.highestGarch},
                    {data.tarchOrder, MVArchOptions::kTarch, terms.highestTarch}};
    for (Edit& edit : edits) {
        int order = 0;
        // Empty or unfinished input is passed over, and the terms keep their order until the edit
        // holds a usable number.
        if (!WholeNumber(edit.text, &order) || order < 0) continue;
        if (order >= 10) {
            // Nine lags at most: the edit is corrected and read next time.
            std::strcpy(edit.text, "9");
            continue;
        }
        // With a highest GARCH lag of 1, an edit of 3 raises the order through SetOrder and an
        // edit of 0 cuts it through TruncateTerms. An equal order leaves the terms alone, which
        // keeps their individual kinds.
        if (order > edit.highest) {
            terms.SetOrder(edit.type, order, word);
            changed = true;
        } else if (order < edit.highest) {
            terms.TruncateTerms(edit.type, order);
            changed = true;
        }
    }
    // Case is ignored, so retyping the same names in lower case is no change.
    if (UpperAscii(data.varianceRegressors) != UpperAscii(terms.names)) {
        if (ErrorCode() == 23) ClearError();
        terms.SetExogenous(data.varianceRegressors);
        changed = true;
    }
    return changed;
}

// The sheet edits a separate record, and its choices reach the system on OK alone. False covers a
// missing sheet, a cancelled one and a pending error.
bool System::EditEstimationOptions() {
    if (ErrorPending()) return false;
    if (!HasDialog("System Estimation")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The System Estimation sheet", "");
        return false;
    }
    // The record is large (its texts are fixed buffers): it lives on the
    // heap for the time of the sheet.
    auto data = std::make_unique<SysEstimationDialogData>();
    FillEstimationDialog(*this, *data);
    if (ErrorPending()) return false;
    data->system = this;
    if (RunSheet("System Estimation", *data) != kDialogOk || ErrorPending()) return false;
    ApplyEstimationDialog(*this, *data);
    return !ErrorPending();
}

// Repeats sheet and estimation until an estimation succeeds or the user gives up. Each new sheet
// is filled from the settings that just failed, so the user can correct them.
bool System::EstimateWithDialog() {
    if (ErrorPending()) return false;
    // What the system was before the first sheet, put back when the user
    // gives up after a failed estimation.
    System kept(1, nullptr);
    kept.TakeSettingsAndResults(*this);
    bool failed = false;
    for (;;) {
        if (!EditEstimationOptions()) {
            // Before a failed attempt no choice has been applied, so there is nothing to put back.
            // Afterwards the system holds the failed settings, and the kept state replaces them.
            if (failed) {
                SavedError saved;
                TakeSettingsAndResults(kept);
            }
            return false;
        }
        if (EstimateWithStoredSettings()) return true;
        // The failure is shown and the sheet opens again over the settings
        // that failed, which the system still holds.
        failed = true;
        ShowError();
    }
}
