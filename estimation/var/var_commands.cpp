// The VAR estimation procedures LS, EST and EC with their rollback, their
// options, the specification dialog's record, and the VAR declaration.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "output/commands/view_commands.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/var.h"
#include "estimation/var/var_commands.h"
#include "estimation/var/var_spec_dialog_record.h"
#include "estimation/var/var_text.h"
#include "output/table/table.h"
#include "workfile/pages/workfile.h"

namespace {

bool IsIntegerWord(const std::string& word) {
    size_t at = word.size() > 1 && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (at >= word.size()) return false;
    for (size_t i = at; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

bool IsNumberText(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

std::string JoinWords(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) {
        if (!text.empty()) text.push_back(' ');
        text.append(words[i]);
    }
    return text;
}

int DefaultIterations() { return 500; }
double DefaultConvergence() { return 0.0001; }

void CopyText(char* buffer, size_t size, const std::string& text) {
    std::snprintf(buffer, size, "%s", text.c_str());
}

// The restore half of a backup: the VAR's state moves back, the pending
// error kept.
struct Backup {
    VAR backup;
    int trendCase = 0, rank = 1, impose = 0, iterations = 0;
    double convergence = 0;
    std::unique_ptr<std::string> restrictions;
    std::unique_ptr<JohansenSpec> cointegration;

    explicit Backup(VAR& var) {
        var.TakeOver(backup);
        if (var.cointegrationSpec) cointegration = std::make_unique<JohansenSpec>(*var.cointegrationSpec);
        trendCase = var.trendCase;
        rank = var.rank;
        impose = var.imposeRestrictions;
        iterations = var.restrictionIterations;
        convergence = var.restrictionConvergence;
    }
    void Restore(VAR& var) {
        const int code = ErrorCode();
        const vstring subject(CurrentError().subject), detail(CurrentError().detail);
        ClearError();
        backup.TakeOver(var);
        var.cointegrationSpec = std::move(cointegration);
        var.imposeRestrictions = impose;
        var.restrictionIterations = iterations;
        var.restrictionConvergence = convergence;
        if (code != 0) SetErrorWithText(code, subject, detail);
    }
};

// The VAR a command names: false with the error set when the name is not
// one an object may take or holds another type; existing stays null when
// the name is free.
bool FindNamedVar(const std::string& name, VAR*& existing) {
    if (CheckObjectName(name.c_str(), true) != 0) return false;
    nobject* found = FindPageObject(name.c_str(), 0);
    if (!found) return true;
    existing = dynamic_cast<VAR*>(found);
    if (!existing) SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
    return existing != nullptr;
}

// VAR NAME[.METHOD(options) specification]: the VAR of the name (made
// when missing, refused when the name holds another type), estimated by
// the method when one is given; its output is printed.
void DeclareVar(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    const std::string method = processor.sourceName.c_str();
    VAR* existing = nullptr;
    if (!name.empty() && !FindNamedVar(name, existing)) return;
    std::unique_ptr<VAR> made;
    if (!existing) made = std::make_unique<VAR>();
    VAR& var = existing ? *existing : *made;
    if (!method.empty()) {
        int code = var.ViewCodeFromWord(method.c_str());
        if (code != kVarProcLS && code != kVarProcEC) {
            if (code >= 0) SetErrorWithChars(kErrorNotSupported, method.c_str(), "");
            return;
        }
        OptionList options;
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
            if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
        var.EstimateByProc(code == kVarProcEC ? 1 : 0, processor.typedArguments.GetRest().Trimmed().c_str(), &options);
        if (ErrorPending()) return;
    }
    if (made) {
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    processor.target = &var;
    if (!method.empty() && var.estimated) ShowCommandOutput(var, var.MakeOutputTable());
}

// The untitled VAR of the last VAREST whose output no window took (a
// terminal or a batch run shows none): it lives until the next one
// replaces it, so that its output stays reachable as the equation's does.
std::unique_ptr<VAR>& UntitledVar() {
    static std::unique_ptr<VAR>* holder = new std::unique_ptr<VAR>;
    return *holder;
}

// VAREST(options) lags series [@ exogenous]: an untitled VAR estimated
// from the argument text, a vector error correction model when the option
// METHOD is EC. "?" as the first option asks for the specification sheet,
// prefilled with the text (a group's VAR view and the workfile window's
// Open as VAR issue it). A named VAR (the name a caller left in the
// record) must be one already or be new; it is estimated only when a
// window shows it or the method asks for it, otherwise only declared.
void EstimateVarCommand(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string name = processor.objectName.c_str();
    bool dialogUsed = false;
    VAR* existing = nullptr;
    if (!name.empty()) {
        if (!FindNamedVar(name, existing)) return;
        if (existing && GetObjectWindowAccess().WindowOf && GetObjectWindowAccess().WindowOf(existing)) dialogUsed = true;
    }
    const std::string method = UpperVarText(processor.GetOptionValue("METHOD").c_str());
    const bool errorCorrection = method == "EC";
    std::unique_ptr<VAR> made;
    if (!existing) made = std::make_unique<VAR>();
    VAR& var = existing ? *existing : *made;
    if (dialogUsed || errorCorrection || name.empty()) {
        OptionList options;
        for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
            if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
        const bool given =
            var.EstimateByProc(errorCorrection ? 1 : 0, processor.typedArguments.GetRest().Trimmed().c_str(), &options);
        // A cancelled sheet leaves nothing to show and no error.
        if (ErrorPending() || (!given && !var.estimated)) return;
    }
    if (made && !name.empty()) {
        nobject* stored = FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
        if (!stored || ErrorPending()) return;
    }
    processor.target = &var;
    if (!var.estimated) return;
    if (made) {
        // The untitled VAR goes to its window, or is kept as the last one.
        if (ShowCommandOutput(*made, made->MakeOutputTable())) (void)made.release();
        else UntitledVar() = std::move(made);
        return;
    }
    ShowCommandOutput(var, var.MakeOutputTable());
}

}  // namespace

void RegisterVarDeclaration() { RegisterDeclaration(kDeclarationVar, &DeclareVar); }

void RegisterVarEstimationCommand() { RegisterCommandHandler(kHandlerEstimateVar, &EstimateVarCommand); }

bool CheckCointegratingRank(int rank, int seriesCount) {
    if (rank >= 1 && rank < seriesCount) return true;
    SetError(kErrorCointegratingRank);
    return false;
}

void VAR::ParseEstimationOptions(int* trend, int* rankValue, const OptionList* options, std::string* exogenous) {
    if (options && options->count > 0) {
        imposeRestrictions = 0;
        for (int i = 0; i < OptionList::kMaxOptions; ++i) {
            const std::string item = UpperVarText(options->items[i].c_str());
            if (item.empty()) continue;
            if (item == "A") *trend = 3;
            else if (item == "B") *trend = 4;
            else if (item == "D") *trend = 1;
            else if (item == "E") *trend = 2;
            else if (IsNumberText(item)) *rankValue = static_cast<int>(std::strtod(item.c_str(), nullptr));
            else if (item == "NOCONST") *exogenous = WithoutConstantWord(*exogenous);
            else if (item == "RESTRICT") {
                if (cointegrationRestrictions) imposeRestrictions = 1;
            } else if (item.find('=') != std::string::npos) {
                std::string key = item.substr(0, item.find('='));
                const std::string value = item.substr(item.find('=') + 1);
                key.erase(key.find_last_not_of(' ') + 1);
                if (key == "MAXITER" || key == "M") {
                    // Kept in a 16-bit field of the cointegration record.
                    if (!ReadIterationLimit(value, &restrictionIterations)) return;
                }
                else if (key == "CVG" || key == "C") restrictionConvergence = std::strtod(value.c_str(), nullptr);
            }
        }
    }
    if (*trend > 4) *trend = 0;
    if (*rankValue < 1) *rankValue = 1;
    if (restrictionIterations < 1) restrictionIterations = DefaultIterations();
    if (!(restrictionConvergence > 0)) restrictionConvergence = DefaultConvergence();
}

bool VAR::EstimateByProc(int kind, const std::string& arguments, const OptionList* options) {
    if (ErrorPending()) return false;
    std::string lags, endogenous, exogenous;
    bool given = true;
    const std::vector<std::string> words = SplitVarWords(arguments);
    // The exogenous terms follow a lone "@"; without one the constant.
    size_t at = words.size();
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == "@") {
            at = i;
            break;
        }
    exogenous = at < words.size() ? JoinWords(words, at + 1, words.size()) : std::string(1, 'C');
    size_t word = 0;
    while (word < at && IsIntegerWord(words[word])) {
        lags += words[word++] + " ";
        if (word >= at || !IsIntegerWord(words[word])) {
            SetError(kErrorIllegalLag);
            return given;
        }
        lags += words[word++] + " ";
    }
    if (!lags.empty()) lags.pop_back();
    if (lags.empty()) {
        given = false;
        if (IsProgramRunning()) SetError(kErrorNoLagSpecification);
    }
    if (ErrorPending()) return given;
    endogenous = JoinWords(words, word, at);
    {
        series_list group(30);
        group.AddItems(endogenous.c_str(), false, false, 1, false, nullptr);
        if (ErrorPending()) {
            if (IsProgramRunning()) return false;
            ShowError();
            given = false;
        } else if (group.Count() == 0) {
            given = false;
            if (IsProgramRunning()) {
                SetError(kErrorNoEndogenousVariables);
                return false;
            }
        }
    }
    Backup backup(*this);
    int trend = 0, rankValue = 1;
    if (options && options->count > 0 && std::strcmp(options->items[0].c_str(), "?") == 0) given = false;
    else ParseEstimationOptions(&trend, &rankValue, options, &exogenous);
    if (given) {
        // The command holds the cointegrating rank to what the dialog
        // allows, so no VEC is estimated with a rank it cannot have.
        if (kind == 1) {
            const int count = static_cast<int>(SplitVarWords(endogenous).size());
            if (count < 2) SetErrorWithChars(kErrorMessageInSubject, "VEC specification requires at least 2 series.", "");
            else CheckCointegratingRank(rankValue, count);
        }
        if (!ErrorPending()) SetSpec(endogenous, lags, kind, &exogenous, trend, rankValue, nullptr);
    } else {
        type = kind;
        if (!endogenous.empty()) endogenousText = endogenous;
        if (!exogenous.empty()) exogenousText = exogenous;
        given = RunSpecDialog();
    }
    if (given && !ErrorPending()) {
        Estimate();
        if (!ErrorPending()) {
            if (ObjectHeader* header = Header()) header->lastViewCode = kVarViewOutput;
            return given;
        }
    }
    backup.Restore(*this);
    return given;
}

bool VAR::EstimateInteractive() {
    if (ErrorPending()) return false;
    Backup backup(*this);
    for (;;) {
        if (!RunSpecDialog()) {
            backup.Restore(*this);
            return false;
        }
        Estimate();
        if (!ErrorPending()) {
            if (ObjectHeader* header = Header()) header->lastViewCode = kVarViewOutput;
            return true;
        }
        // The failed specification stays for the sheet to show again.
        ShowError();
    }
}

bool VAR::RunSpecDialog() {
    if (ErrorPending()) return false;
    if (!HasDialog("VAR Specification")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The VAR specification dialog", "");
        return false;
    }
    VarSpecDialogRecord record;
    FillSpecDialogRecord(*this, record);
    record.var = this;
    for (;;) {
        if (RunSheet("VAR Specification", record) != kDialogOk) return false;
        if (ValidateSpecDialogRecord(record)) return ApplySpecDialogRecord(*this, record);
        ShowError();
    }
}

void FillSpecDialogRecord(const VAR& var, VarSpecDialogRecord& record) {
    record = VarSpecDialogRecord();
    record.unrestrictedVar = var.type == 1 ? 0 : 1;
    record.vectorErrorCorrection = var.type == 1 ? 1 : 0;
    CopyText(record.endogenous, sizeof record.endogenous, var.endogenousText);
    CopyText(record.exogenous, sizeof record.exogenous,
             var.type == 1 ? WithoutConstantWord(var.exogenousText) : var.exogenousText);
    CopyText(record.lags, sizeof record.lags, var.lagText);
    CopyText(record.sample, sizeof record.sample, var.sampleText);
    const int radio = var.trendCase == 3 ? 0 : var.trendCase == 4 ? 1 : var.trendCase == 1 ? 3 : var.trendCase == 2 ? 4 : 2;
    record.trendCase[radio] = 1;
    record.imposeRestrictions = var.imposeRestrictions;
    char number[32];
    std::snprintf(number, sizeof number, "%d", var.restrictionIterations > 0 ? var.restrictionIterations : DefaultIterations());
    CopyText(record.maximumIterations, sizeof record.maximumIterations, number);
    std::snprintf(number, sizeof number, "%.12g", var.restrictionConvergence > 0 ? var.restrictionConvergence : DefaultConvergence());
    CopyText(record.convergence, sizeof record.convergence, number);
    std::snprintf(number, sizeof number, "%d", var.rank);
    CopyText(record.rank, sizeof record.rank, number);
    if (var.cointegrationRestrictions)
        CopyText(record.restrictions, sizeof record.restrictions, *var.cointegrationRestrictions);
}

bool ValidateSpecDialogRecord(const VarSpecDialogRecord& record) {
    if (!record.vectorErrorCorrection) return true;
    int limit = 0;
    if (!ReadIterationLimit(record.maximumIterations, &limit)) return false;
    const int count = static_cast<int>(SplitVarWords(record.endogenous).size());
    if (count < 2) {
        SetErrorWithChars(kErrorMessageInSubject, "VEC specification requires at least 2 series.", "");
        return false;
    }
    return CheckCointegratingRank(std::atoi(record.rank), count);
}

bool ApplySpecDialogRecord(VAR& var, const VarSpecDialogRecord& record) {
    const bool vec = record.vectorErrorCorrection != 0;
    const std::string endogenous = UpperVarText(record.endogenous);
    std::string exogenous = UpperVarText(record.exogenous);
    const std::string sample = UpperVarText(record.sample);
    if (vec) {
        exogenous = WithoutConstantWord(exogenous);
        var.trendCase = record.trendCase[0] ? 3 : record.trendCase[1] ? 4 : record.trendCase[3] ? 1
                      : record.trendCase[4] ? 2 : 0;
        var.rank = std::atoi(record.rank);
        var.imposeRestrictions = record.imposeRestrictions;
        var.cointegrationRestrictions = std::make_unique<std::string>(record.restrictions);
        var.restrictionIterations = std::atoi(record.maximumIterations);
        var.restrictionConvergence = std::strtod(record.convergence, nullptr);
    }
    var.SetSpec(endogenous, record.lags, vec ? 1 : 0, &exogenous, var.trendCase, var.rank, &sample);
    return !ErrorPending();
}
