// The views and procedures of a VAR by their codes, its menus, copies and
// the small procedures without a part of their own (residual series, the
// endogenous group, the restriction texts).
#include <cctype>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/make_model.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_system_access.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "output/commands/view_commands.h"
#include "output/table/table.h"
#include "workfile/pages/workfile.h"

namespace {

// Maps a VAR's view and procedure codes to the functions that build its tables, graphs, series and
// estimates. MakeView works from a code alone: it first replaces codes the VAR cannot show in its
// present state, then builds the view and passes code and view to FinishView. RunProc takes
// options and argument text as well, and writes back through its code pointer which view should
// follow. RunProcByCode is RunProc without options. Nearly every route depends on the estimated
// flag, so that flag and the structural results decide which codes, menus and copies are possible.
constexpr KeywordEntry kVarWords[] = {
#define VAR_WORD(keyword, code) {keyword, code},
#include "estimation/var/var_views.def"
    kEndOfKeywords,
};

// The letter must be given in upper case, since only the option's own first character is raised.
// With no options, or an empty first one, the character compared is 0 and no letter matches. The
// cast keeps toupper defined for characters above 127.
bool FirstOptionStartsWith(const OptionList& options, char letter) {
    const char* text = options.count > 0 ? options.items[0].c_str() : "";
    return text && std::toupper(static_cast<unsigned char>(text[0])) == letter;
}

// The views and procedures whose operations come with later parts of the
// system.
viewObject* NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, "");
    return nullptr;
}

// MAKESYSTEM through the system library's maker.
void MakeSystemOfVar(const VAR& var, const OptionList* options, bool byVariable) {
    const VarSystemAccess& access = GetVarSystemAccess();
    // The maker is a function pointer that may be unset. Without this test the call below would go
    // through a null pointer; with it the command ends in an error that names MAKESYSTEM.
    if (!access.MakeSystem) {
        NotAvailableYet("MAKESYSTEM");
        return;
    }
    access.MakeSystem(var, options, byVariable);
}

const char* LaterViewName(int) { return "This VAR view"; }

}  // namespace

// Joins the class code to the keyword table, which gets one entry for each VAR_WORD line of the
// .def file. As a free function it can be reached without a VAR at hand, and the method below
// returns the same object.
const ObjectClassInfo& VarClassInfo() { return *KindClassInfo(kClassVar, kVarWords); }

const ObjectClassInfo* VAR::GetClassInfo() const { return &VarClassInfo(); }

// The tests run from the most general state to the most special. Type 1 is decided before the
// structural results are looked at, so such a VAR gets menu 87 even if it holds structural
// estimates. Menu 86 needs a results object that really has estimates, not just one that exists.
int VAR::GetViewMenuIndex() const {
    if (!estimated) return 30;
    if (type == 1) return 87;
    return structuralResults && structuralResults->HasEstimates() ? 86 : 6;
}

// Follows the same order as the view menu, but structural results make no difference here.
int VAR::GetProcMenuIndex() const {
    if (!estimated) return 31;
    return type == 1 ? 88 : 7;
}

// Only stored codes below 13 are repeated. A last view of 9 comes back as 9, while 18 falls back
// to the output, or to the specification when nothing is estimated. Without a header the answer is
// 0.
int VAR::GetCurrentViewCode() const {
    const ObjectHeader* header = const_cast<VAR*>(this)->Header();
    if (!header) return 0;
    if (header->lastViewCode < 13) return header->lastViewCode;
    return estimated ? kVarViewOutput : kVarViewSpecification;
}

// The bare numbers are residual tests dispatched in MakeView: 18 portmanteau, 19 normality, 20
// correlogram, 21 serial correlation and 24 White. A new view that takes arguments has to be
// listed here as well as in the two switches.
int VAR::ViewTakesArguments(int viewCode) const {
    switch (viewCode) {
        case kVarViewImpulse: case kVarViewDecomposition: case kVarViewCointegration: case kVarViewLagLength:
        case kVarViewArRoots: case 18: case 19: case 20: case 21: case 24: case kVarViewGranger:
        case kVarViewLagExclusion: case kVarViewEndogenous:
            return 1;
        default: return 0;
    }
}

// A negative code asks for the current view. The code is settled first, then checked against the
// state of the VAR, and only then dispatched, so the cases below can rely on estimates where they
// need them.
viewObject* VAR::MakeView(int viewCode, int flag) {
    (void)flag;
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    // This comes before the checks so that a VAR without estimates, asked for its output, shows
    // its specification quietly instead of raising the error below.
    if (!estimated && viewCode == kVarViewOutput) viewCode = kVarViewSpecification;
    // An error left from earlier is shown first, and the specification takes the place of whatever
    // was asked for.
    if (ErrorPending()) {
        ShowError();
        viewCode = kVarViewSpecification;
    } else if (!estimated && viewCode != 0 && viewCode != 5 && viewCode != 8 && viewCode != 12 &&
               viewCode != kViewLabel) {
        // Reached without estimates for any code other than 0, 5, 8, 12 and the label. Code 18,
        // for example, shows this error and then the specification, because the residual tests
        // have nothing to work on.
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        ShowError();
        viewCode = kVarViewSpecification;
    } else if (viewCode == kVarViewStructural && (!structuralResults || !structuralResults->HasEstimates())) {
        // Ordinary estimates are not enough for the structural output: it also needs structural
        // results that hold estimates.
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Structural (Identified) VAR", "");
        ShowError();
        viewCode = kVarViewSpecification;
    }
    viewObject* view = nullptr;
    // Codes above 40 skip the switch and reach FinishView with a null view.
    if (viewCode <= 40) {
        switch (viewCode) {
            case kVarViewSpecification: view = MakeSpecificationText(); break;
            case kVarViewOutput: view = MakeOutputTable(); break;
            case kVarViewResidualCovariance: view = MakeResidualMatrixTable(false); break;
            case kVarViewResidualCorrelation: view = MakeResidualMatrixTable(true); break;
            case kVarViewLagLength: view = ShowLagOrderSelection(nullptr); break;
            case kVarViewImpulse: case kVarViewDecomposition:
                view = RunImpulseView(*this, "", nullptr, viewCode == kVarViewDecomposition ? 1 : 0);
                break;
            case kVarViewArRoots: view = ShowArRoots(nullptr, false); break;
            case kVarViewArRootsGraph: view = ShowArRoots(nullptr, true); break;
            case kVarViewResidualGraph: view = MakeResidualGraph(); break;
            case kVarViewEndogenous: view = ShowEndogenousTable(); break;
            case kVarViewEndogenousGraph: view = ShowEndogenousGraph(); break;
            case kVarViewCointegration:
                view = ShowCointegrationTest("", nullptr, true);
                // A restricted estimation that failed at some rank leaves the
                // rows before it: the error is shown and the view kept, as
                // the typed view keeps them.
                if (view && ErrorPending()) ShowError();
                // FinishView is given the code of the output or the specification, not that of the
                // test.
                viewCode = estimated ? kVarViewOutput : kVarViewSpecification;
                break;
            case 23:
                // The structural estimation from the menu asks for its
                // restrictions; the output follows when it succeeded.
                if (EstimateSVAR(nullptr) && structuralResults && structuralResults->HasEstimates()) {
                    view = MakeSVAROutput();
                    viewCode = kVarViewStructural;
                } else {
                    // When the structural estimation fails or is given up, the view stays null and
                    // FinishView receives the specification's code instead.
                    viewCode = kVarViewSpecification;
                }
                break;
            case kVarViewStructural: view = MakeSVAROutput(); break;
            case kVarViewGranger: view = RunLagTests(1, nullptr); break;
            case kVarViewCointegrationGraph: view = MakeCointegrationGraph(); break;
            case kVarViewMakeCoint: MakeCointegrationGroup(""); break;
            case kVarViewLagExclusion: view = RunLagTests(0, nullptr); break;
            // The cases that make objects rather than views leave the view null. With no names
            // given, each residual series gets a free name beginning with RESID.
            case 10: MakeResiduals("", OptionList{}); break;
            case 13: case 14:
                // The menu's two orders: by variable, by lag.
                MakeSystemOfVar(*this, nullptr, viewCode == 13);
                viewCode = kVarViewOutput;
                break;
            case 11: MakeModel(""); break;
            // Goes through RunProc with empty argument text, so the group is made without a name.
            case 12: RunProcByCode(kVarProcMakeEndogenous, ""); break;
            case 18: view = ShowPortmanteau(nullptr); break;
            case 19: view = ShowNormality(nullptr); break;
            case 20: view = ShowResidualCorrelogram(nullptr); break;
            case 21: view = ShowLmSerialCorrelation(nullptr); break;
            case 24: case 26: view = ShowWhiteHeteroskedasticity(nullptr, viewCode == 26); break;
            // These codes give no view and no error, unlike the unknown codes caught by the
            // default case.
            case 22: case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39:
                break;
            default: NotAvailableYet(LaterViewName(viewCode)); break;
        }
    }
    return FinishView(viewCode, view, nullptr, true);
}

// The code is copied to a local variable because RunProc may rewrite it. The caller does not see
// the rewritten value.
viewObject* VAR::RunProcByCode(int code, const std::string& arguments) {
    int value = code;
    return RunProc(&value, OptionList{}, vstring(arguments.c_str()));
}

// The code is both input and output. On return it names the view to show next, and -1 stands for
// the current view, as a negative code does on entry here and in MakeView. A null result therefore
// need not mean failure: the caller has to look at the pending error and at the code.
viewObject* VAR::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    const std::string text = arguments.c_str();
    // For tables that are returned once and are not to become the current view: the code then
    // leads back to the output, or to the current view when there are no estimates.
    auto afterView = [&]() { *code = estimated ? kVarViewOutput : -1; };
    switch (*code) {
        case kVarViewImpulse: case kVarViewDecomposition:
            // Without estimates this case returns without setting an error of its own; only the
            // code changes, to -1.
            if (!estimated) {
                *code = -1;
                return nullptr;
            }
            // An empty option list is passed as null, the same value MakeView passes, so a command
            // without options and the menu look alike to the function called.
            return RunImpulseView(*this, text, options.count > 0 ? &options : nullptr,
                                  *code == kVarViewDecomposition ? 1 : 0);
        case kVarViewCointegration:
            return ShowCointegrationTest(text, options.count > 0 ? &options : nullptr, true);
        case 18: case 19: case 20: case 21: case 24: case 26: {
            if (!estimated) {
                *code = -1;
                return nullptr;
            }
            const OptionList* given = options.count > 0 ? &options : nullptr;
            switch (*code) {
                case 18: return ShowPortmanteau(given);
                case 19: return ShowNormality(given);
                case 20: return ShowResidualCorrelogram(given);
                case 21: return ShowLmSerialCorrelation(given);
                default: return ShowWhiteHeteroskedasticity(given, *code == 26);
            }
        }
        case kVarViewEndogenous:
            // The window (or FREEZE) makes the view of the code.
            if (FirstOptionStartsWith(options, 'G')) *code = kVarViewEndogenousGraph;
            return nullptr;
        case kVarViewLagLength: {
            // The table is built before afterView runs, because afterView overwrites the code. The
            // lag tests below depend on the same order even more, since they read the code to
            // choose their test.
            Table* table = ShowLagOrderSelection(&options);
            afterView();
            return table;
        }
        case kVarViewArRoots: return ShowArRoots(&options, false);
        case kVarViewGranger: case kVarViewLagExclusion: {
            Table* table = RunLagTests(*code == kVarViewGranger ? 1 : 0, &options);
            afterView();
            return table;
        }
        case kVarProcLS: case kVarProcEC:
            EstimateByProc(*code == kVarProcEC ? 1 : 0, text, &options);
            // Both tests are needed: the estimated flag says whether the VAR has estimates, not
            // whether this run ended without an error.
            if (!estimated || ErrorPending()) return nullptr;
            *code = kVarViewOutput;
            // The output is shown where the command stands (or goes to
            // OUTPUT's file), the first estimate of a VAR without a window
            // as much as any later one, as an equation's and a system's are.
            return ProcedureOutput(*this, MakeOutputTable());
        case kVarProcMakeResiduals: MakeResiduals(text, options); return nullptr;
        case kVarProcMakeModel:
            if (!estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
                return nullptr;
            }
            RunMakeModelProc(*this, options);
            return nullptr;
        case kVarProcMakeEndogenous: {
            // The pointer owns the group until release hands it to FinishNewObject, so an early
            // return cannot leak it.
            std::unique_ptr<series_list> group(MakeEndogenousGroup());
            if (!group) return nullptr;
            const std::vector<std::string> words = SplitVarWords(text);
            // Only the first word counts as the name, raised to upper case; further words are
            // ignored. An empty name also sets the last argument of FinishNewObject.
            const std::string name = words.empty() ? std::string() : UpperVarText(words[0]);
            FinishNewObject(group.release(), name.c_str(), false, true, nullptr, nullptr, name.empty());
            return nullptr;
        }
        case kVarProcMakeSystem:
            // The command always asks for the order by variable. The order by lag is reached only
            // through MakeView's code 14.
            MakeSystemOfVar(*this, options.count > 0 ? &options : nullptr, true);
            *code = -1;
            return nullptr;
        case kVarProcMakeCoint: {
            const std::vector<std::string> words = SplitVarWords(text);
            MakeCointegrationGroup(words.empty() ? std::string() : words[0]);
            return nullptr;
        }
        case kVarProcSVAR:
            // On failure the code is left as it came in; it turns to the structural view only
            // after a successful estimation.
            if (!EstimateSVAR(options.count > 0 ? &options : nullptr)) return nullptr;
            *code = kVarViewStructural;
            return MakeSVAROutput();
        case kVarProcClearText: ClearText(options.count > 0 ? options.items[0].c_str() : ""); return nullptr;
        case kVarProcAppend: AppendText(text, options.count > 0 ? options.items[0].c_str() : ""); return nullptr;
        default: return RunCommonProc(code, options, arguments);
    }
}

// Writes one series for each equation and collects them in a group. Names are taken from the
// arguments in order, and surplus names are ignored. With three equations and the text "u1 u2",
// the series are U1, U2 and a free RESID name.
nobject* VAR::MakeResiduals(const std::string& arguments, const OptionList& options) {
    std::vector<double> residuals;
    // The work area owns the row list and gives the page used below, so it has to live until the
    // last value is written. Null means there are no residuals to write.
    std::unique_ptr<VAREstimationWork> made = EstimatedResiduals(*this, &residuals);
    if (!made) return nullptr;
    VAREstimationWork& area = *made;
    workfile* page = area.page;
    auto group = std::make_unique<series_list>(neq);
    std::vector<std::string> names = SplitVarWords(arguments);
    const size_t n = area.rows.size();
    for (int e = 0; e < neq; ++e) {
        std::string name;
        if (e < static_cast<int>(names.size())) {
            name = UpperVarText(names[static_cast<size_t>(e)]);
        } else {
            int counter = 0;
            // The search starts again from 0 each time. It moves past the names of earlier
            // equations because their series were put on the page before this turn of the loop.
            name = page->MakeFreeName("RESID", &counter).c_str();
        }
        series* target = FindOrMakeSeries(*page, name);
        // Leaving here frees the unfinished group, but the series already filled for earlier
        // equations stay on the page.
        if (!target) return nullptr;
        for (size_t t = 0; t < n; ++t)
            target->SetValue(area.rows[t], residuals[static_cast<size_t>(e) * n + t]);
        // The residuals lie equation by equation, n values each. With n = 100, the value at t = 5
        // of equation 1 is element 105. Only the rows of the estimation are written; other rows of
        // an existing series keep their values.
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    // The group of the residuals opens in a window of its own, which owns
    // it when it is untitled; a program keeps only a named one.
    const std::string groupName = GroupNameOption(options);
    return FinishNewObject(group.release(), groupName.c_str(), false, true, nullptr, nullptr, true);
}

// The kind must match exactly, in upper case. An unknown kind sets an error and returns before the
// VAR is marked as modified.
void VAR::ClearText(const std::string& kind) {
    if (kind == "SVAR") {
        if (structuralRestrictions) structuralRestrictions->clear();
    } else if (kind == "COINT") {
        if (cointegrationRestrictions) cointegrationRestrictions->clear();
        // Goes with the text: otherwise the VAR would still be set to impose restrictions that are
        // no longer there.
        imposeRestrictions = 0;
    } else {
        SetErrorWithChars(kErrorMessageInSubject,
                          "Text type to clear (SVAR or COINT) not specified correctly in required option argument.", "");
        return;
    }
    // The text is stored with the VAR: its workfile has changed.
    MarkModified();
}

void VAR::AppendText(const std::string& arguments, const std::string& kind) {
    // Points at the owning pointer, not at the string, because the string may not exist until the
    // first append creates it.
    std::unique_ptr<std::string>* target = kind == "SVAR" ? &structuralRestrictions
                                         : kind == "COINT" ? &cointegrationRestrictions : nullptr;
    if (!target) {
        SetErrorWithChars(kErrorMessageInSubject,
                          "Text type to append (SVAR or COINT) not specified correctly in required option argument.", "");
        return;
    }
    // Each append adds one line with its own line end, so appending "x" twice gives "x\r\nx\r\n".
    if (!*target) *target = std::make_unique<std::string>();
    **target += arguments + "\r\n";
    MarkModified();
}

// Copies field by field into a new VAR, cloning what is held through owning pointers. A field
// added to the class must be added here too, or copies will keep its default value.
nobject* VAR::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    auto copy = std::make_unique<VAR>();
    copy->type = type;
    copy->endogenousText = endogenousText;
    copy->exogenousText = exogenousText;
    copy->sampleText = sampleText;
    copy->lagText = lagText;
    copy->rank = rank;
    copy->trendCase = trendCase;
    copy->estimated = estimated;
    copy->impulseOrdering = impulseOrdering;
    copy->impulseResponses = impulseResponses;
    copy->impulseImpulses = impulseImpulses;
    copy->impulsePeriods = impulsePeriods;
    // The cloned settings still carry the owner of the original, so the owner is set to the copy.
    // Otherwise it would point at the source VAR and dangle once that is deleted.
    if (impulseSettings) {
        copy->impulseSettings = std::make_unique<ImpRsp>(*impulseSettings);
        copy->impulseSettings->owner = copy.get();
    }
    copy->coefficients = coefficients;
    copy->standardErrors = standardErrors;
    copy->equationSums = equationSums;
    copy->cointegratingVectors = cointegratingVectors;
    copy->cointegratingErrors = cointegratingErrors;
    copy->adjustment = adjustment;
    copy->adjustmentErrors = adjustmentErrors;
    copy->residualCovariance = residualCovariance;
    copy->inverseCrossProducts = inverseCrossProducts;
    copy->endogenousNames = endogenousNames;
    copy->regressorNames = regressorNames;
    copy->cointegrationNames = cointegrationNames;
    copy->ncoef = ncoef;
    copy->neq = neq;
    copy->nobs = nobs;
    copy->stamp = stamp;
    copy->sampleLineCount = sampleLineCount;
    for (int i = 0; i < kSampleLines; ++i) copy->sampleLines[i] = sampleLines[i];
    copy->totalLagCount = totalLagCount;
    copy->maximumLag = maximumLag;
    for (int i = 0; i < 5; ++i) copy->viewSettings[i] = viewSettings[i];
    // Needs the same change of owner as the impulse settings. The specification and the
    // restriction texts below are plain clones.
    if (structuralResults) {
        copy->structuralResults = std::make_unique<SVARresults>(*structuralResults);
        copy->structuralResults->owner = copy.get();
    }
    if (structuralRestrictions) copy->structuralRestrictions = std::make_unique<std::string>(*structuralRestrictions);
    if (cointegrationSpec) copy->cointegrationSpec = std::make_unique<JohansenSpec>(*cointegrationSpec);
    if (cointegrationRestrictions)
        copy->cointegrationRestrictions = std::make_unique<std::string>(*cointegrationRestrictions);
    copy->imposeRestrictions = imposeRestrictions;
    copy->restrictionIterations = restrictionIterations;
    copy->restrictionConvergence = restrictionConvergence;
    copy->normalityFactor = normalityFactor;
    // An estimated copy starts at view code 1 whatever the source showed last, and
    // GetCurrentViewCode will return that code.
    if (estimated)
        if (ObjectHeader* header = copy->Header()) header->lastViewCode = 1;
    // Without a name the copy is not stored on a page, and the caller takes ownership of it.
    if (nameCommand.IsEmpty()) return copy.release();
    vstring name(nameCommand);
    name.MakeUpperAll();
    copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    if (ErrorPending()) return nullptr;
    return copy.release();
}

// More than a query: a negative answer also leaves an error pending for the caller to show or
// clear.
int VAR::CanMakeModel() const {
    if (estimated) return 1;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "Var", "");
    return 0;
}
