// The views and procedures of a system by their codes, its menus and
// copies: the specification text, the estimation output, the residual and
// coefficient covariance tables, APPEND and the estimation procedures.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/make_model.h"
#include "core/objects/option_list.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "estimation/equation/core/edited_text_access.h"
#include "estimation/system/system.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "output/commands/view_commands.h"
#include "output/views/group_spreadsheet.h"

namespace {

// Turns the view and procedure codes of a system into tables, graphs, texts and actions. RunProc
// handles commands with their options and typed text: it estimates, builds the views that read
// arguments, or rewrites the code it was given, and passes unknown codes to RunCommonProc.
// MakeView builds from a code alone, with empty arguments, and ends in FinishView. Both depend on
// results.estimated, which also decides the menus and the view a system falls back to. The
// endogenous sheet shares a group that the system keeps between calls.
constexpr KeywordEntry kSystemWords[] = {
#define SYSTEM_WORD(keyword, code) {keyword, code, code},
#include "estimation/system/system_views.def"
    kEndOfKeywords,
};

// Codes below 200 are views, a split GetCurrentViewCode relies on. From 200 to 208 the distance
// from kProcFirstMethod is the number of the estimation method.
constexpr int kSystemViewSpecification = 0, kSystemViewOutput = 1, kSystemViewResidualCovariance = 2, kSystemViewCoefCovariance = 4,
              kSystemViewEndogenous = 5, kSystemViewWald = 6, kSystemViewEndogenousGraph = 7, kSystemViewResidualCorrelation = 9,
              kSystemViewModel = 11, kSystemViewEndogenousGroup = 12, kSystemViewGradients = 13, kSystemViewDerivatives = 14,
              kSystemViewJacobian = 15, kSystemViewLogLikelihood = 31, kSystemViewJacobianValues = 16, kSystemViewEllipse = 17, kSystemViewGarch = 19,
              kSystemViewRepresentations = 21, kSystemViewUpdateCoefficients = 33, kSystemViewNotImplemented = 34,
              kSystemViewMakeSystemDialog = 37, kSystemViewLastView = 37, kProcFirstMethod = 200, kProcLastMethod = 208,
              kProcModel = 211, kProcAppend = 212, kProcMakeEndogenous = 213, kProcMakeSystem = 237;

viewObject* NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, "");
    return nullptr;
}

}  // namespace

const ObjectClassInfo& SystemClassInfo() { return *KindClassInfo(kClassSystem, kSystemWords, ".dbs"); }

const ObjectClassInfo* System::GetClassInfo() const { return &SystemClassInfo(); }

int System::GetViewMenuIndex() const {
    // Three menus are possible: 32 before estimation, 118 for an estimated ARCH system and 10 for
    // the other methods. GetProcMenuIndex makes the same choice, so a method that needs its own
    // menus must be added in both.
    if (!results.estimated) return 32;
    return methodCode == kSystemARCH ? 118 : 10;
}

int System::GetProcMenuIndex() const {
    if (!results.estimated) return 33;
    return methodCode == kSystemARCH ? 119 : 11;
}

int System::GetCurrentViewCode() const {
    const ObjectHeader* header = const_cast<System*>(this)->Header();
    if (!header) return 0;
    // The last code is kept only if it is below 200 and the system is estimated or the code is 0.
    // So a last code of 2 gives 0 once the estimates are gone, and 212 on an estimated system
    // gives 1. Even a view that works without estimates, such as 5, falls back to 0 on an
    // unestimated system.
    if (header->lastViewCode < 200 && (results.estimated || header->lastViewCode == 0)) return header->lastViewCode;
    return results.estimated ? kSystemViewOutput : kSystemViewSpecification;
}

// The views that read their argument text or options run as procedures
// first; APPEND takes its line; UPDATECOEFS runs as a procedure, so that
// the command shows nothing.
int System::ViewTakesArguments(int viewCode) const {
    switch (viewCode) {
        case kSystemViewWald: case kSystemViewJacobian: case kSystemViewEllipse: case kSystemViewGarch:
        case 24: case 25: case 26: case kProcAppend: case kSystemViewUpdateCoefficients:
            return 1;
        default: return 0;
    }
}

// ENDOG reads only its G, which turns it into the graph: the view is then
// made by the code it leaves, as any other, and so shown where it is typed.
int System::ViewReadsOptions(int viewCode) const { return viewCode == kSystemViewEndogenous ? 1 : 0; }

namespace {

// The views that need no estimates; the Jacobian reads the coefficients
// present, in either form.
bool WorksUnestimated(int code) {
    // MakeView asks this before it builds anything. A code not listed here is refused with the
    // estimates error on an unestimated system, so a new view that can do without estimates has to
    // be added.
    switch (code) {
        case kSystemViewSpecification: case kSystemViewEndogenous: case kSystemViewEndogenousGraph: case kSystemViewEndogenousGroup:
        case kSystemViewGradients: case kSystemViewDerivatives: case kSystemViewJacobian: case kSystemViewJacobianValues:
        case kSystemViewMakeSystemDialog: case kViewLabel:
            return true;
        default: return false;
    }
}

bool FirstOptionStartsWith(const OptionList& options, char letter) {
    // Only the first letter of the first option counts, in either case, so g and Graph both match
    // 'G'. Without options the text is empty and its terminating null matches no letter. The
    // letter passed in must be a capital.
    const char* text = options.count > 0 ? options.items[0].c_str() : "";
    return text && std::toupper(static_cast<unsigned char>(text[0])) == letter;
}

// Compares the whole option after raising it to capitals, so word must itself be in capitals: v
// matches "V", but values does not. At most kMaxOptions items are read, even if count is larger.
bool HasOption(const OptionList& options, const char* word) {
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        std::string item = options.items[i].c_str();
        for (char& c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (item == word) return true;
    }
    return false;
}

}  // namespace

// The endogenous series of the specification as a new unnamed group; null
// with the error pending (84 without equations, 416 without dependent
// variables).
static series_list* EndogenousGroup(System& system) {
    series_list* group = system.GetEndogenousList();
    // The list may come back together with a pending error; it is deleted here, so that callers
    // need only test for null. A group that is returned belongs to the caller.
    if (ErrorPending()) {
        delete group;
        return nullptr;
    }
    return group;
}

// ENDOG: the spreadsheet of the endogenous series. The sheet reads a group
// the system keeps; it is made again only when the text has changed, so
// that a sheet still shown keeps its group.
viewObject* System::MakeEndogenousSheet() {
    const std::string text = Text() ? Text() : "";
    if (!endogenousGroup_ || endogenousText_ != text) {
        series_list* group = EndogenousGroup(*this);
        if (!group) return nullptr;
        // The old group is set aside and not destroyed, since a sheet on screen may still read it.
        // This happens only once the new group exists, so a failure leaves the kept group and its
        // text as they were. The first call pushes an empty pointer.
        retiredGroups_.push_back(std::move(endogenousGroup_));
        endogenousGroup_.reset(group);
        endogenousText_ = text;
    }
    return MakeGroupSheet(endogenousGroup_.get());
}

// The list is passed as a plain pointer and stays with its owner; for ENDOG that is
// endogenousGroup_, which must outlive the sheet.
viewObject* System::MakeGroupSheet(series_list* list) {
    if (ErrorPending() || !list) return nullptr;
    return MakeGroupSpreadsheet(list);
}

// ENDOG(G): a line graph of each endogenous series over the page's sample,
// as the VAR shows its own.
static Graph* EndogenousGraph(System& system) {
    std::unique_ptr<series_list> group(EndogenousGroup(system));
    if (!group) return nullptr;
    // The group moves into the graph's making, unlike the sheet's, so nothing is kept in the
    // system and each call builds a new one.
    return system.MakeGraphOfList(std::move(group));
}

Graph* System::MakeGraphOfList(std::unique_ptr<series_list> list) {
    if (ErrorPending() || !list) return nullptr;
    return MakeSeriesLineGraphs(std::move(list));
}

int System::CommitEdits() {
    // The two callbacks capture nothing and get the object back as an nobject, hence the casts.
    // One drops the estimates, the other stores the edited text and marks the system modified. A
    // false result makes APPEND stop before it adds its line.
    return CommitEditedText(
        this, results.estimated,
        "Changes have been made to the System object. Saving changes will invalidate estimates.\nSave changes?",
        [](nobject* object) { static_cast<System*>(object)->ClearResults(); },
        [](nobject* object, const std::string& text) {
            auto* system = static_cast<System*>(object);
            system->SetText(text.c_str());
            system->MarkModified();
        });
}

viewObject* System::MakeView(int viewCode, int flag) {
    (void)flag;
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    viewObject* view = nullptr;
    // The code given to FinishView can differ from the one built: actions such as 10, 32 or 35
    // make no view of their own and finish as the output.
    int finishedCode = viewCode;
    if (ErrorPending()) {
        viewCode = kSystemViewSpecification;
    } else if (!results.estimated && !WorksUnestimated(viewCode)) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
    }
    // An error, whether found on entry or raised just above, skips the whole switch. FinishView
    // still runs, with a null view and the code that was asked for.
    if (!ErrorPending()) {
        switch (viewCode) {
            case kSystemViewSpecification: {
                auto* text = new TextObject(1);
                text->SetText(Text());
                view = text;
                break;
            }
            case kSystemViewOutput: view = MakeOutputTable(); break;
            case kSystemViewResidualCovariance: view = MakeResidualMatrixTable(false); break;
            case kSystemViewResidualCorrelation: view = MakeResidualMatrixTable(true); break;
            case kSystemViewCoefCovariance: view = MakeCoefCovarianceTable(); break;
            case kSystemViewEndogenous: view = MakeEndogenousSheet(); break;
            case kSystemViewEndogenousGraph: view = EndogenousGraph(*this); break;
            // The views that read typed text get an empty string here, because the text of a
            // command arrives only through RunProc.
            case kSystemViewWald: view = MakeWaldTest(std::string()); finishedCode = 0; break;
            case kSystemViewEndogenousGroup: {
                series_list* group = EndogenousGroup(*this);
                // The group becomes an object in its own right and not a view of the system, so
                // view stays null.
                if (group) FinishNewObject(group, "", true, true, nullptr, this, true);
                break;
            }
            case kSystemViewGradients:
                view = ShowGradientsOrDerivatives(true);
                // Gradients work with or without estimates, so the finishing code must be one the
                // system can show in its present state.
                finishedCode = results.estimated ? kSystemViewOutput : kSystemViewSpecification;
                break;
            case kSystemViewDerivatives: view = ShowGradientsOrDerivatives(false); break;
            case kSystemViewJacobian: view = MakeJacobianTable(true, std::string()); break;
            case kSystemViewJacobianValues: view = MakeJacobianTable(false, std::string()); break;
            case kSystemViewRepresentations: view = MakeRepresentationsText(); break;
            case kSystemViewEllipse: view = MakeEllipseGraph(std::string(), nullptr); break;
            case kSystemViewLogLikelihood: view = MakeLikelihoodGraph(); break;
            case 35: StoreLikelihoodContributions(std::string()); finishedCode = kSystemViewOutput; break;
            case 36: view = MakeLikelihoodSheet(); break;
            case 3: view = MakeResidualGraph(); break;
            case 24: view = ShowPortmanteauTest(nullptr); break;
            case 25: view = ShowNormalityTest(nullptr); break;
            case 26: view = ShowResidualCorrelogram(nullptr); break;
            case kSystemViewGarch: view = MakeConditionalVarianceView(std::string(), nullptr, 0); break;
            case 10: case 18: MakeResiduals(std::string(), OptionList{}); finishedCode = kSystemViewOutput; break;
            // The last argument separates the two uses of this method: code 19 passes 0 and shows
            // what is returned, while this code passes 1 and drops the return value.
            case 32: MakeConditionalVarianceView(std::string(), nullptr, 1); finishedCode = kSystemViewOutput; break;
            case kViewLabel: break;
            case kSystemViewUpdateCoefficients: LoadCoefficients(false); break;
            case kSystemViewNotImplemented: SetError(kErrorNotYetImplemented); break;
            case kSystemViewMakeSystemDialog:
                // Null arguments mark the menu's form, as against the typed text and options that
                // RunProc passes. The text is read after the call, so the view shows the
                // specification as the call left it.
                if (MakeSystemFromSpec(nullptr, nullptr)) {
                    auto* text = new TextObject(1);
                    text->SetText(Text());
                    view = text;
                }
                finishedCode = kSystemViewSpecification;
                break;
            // These codes end with no view and no error. Without this line they would reach the
            // default case and raise the not-available error.
            case 8: case 20: case 22: case 23: case 27: case 28: case 29: case 30: break;
            case kSystemViewModel: MakeModel(""); break;
            default:
                if (viewCode <= kSystemViewLastView) NotAvailableYet("This system view");
                break;
        }
    }
    return FinishView(finishedCode, view, nullptr, true);
}

viewObject* System::RunProc(int* code, const OptionList& given, const vstring& arguments) {
    // The code is both input and result: ENDOG(G) comes in as 5 and leaves as 7, which is then
    // made as a view, while procedures such as APPEND leave -1. A negative code on entry stands
    // for the current view.
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    const std::string text = arguments.c_str();
    if (*code >= kProcFirstMethod && *code <= kProcLastMethod) {
        // The method is passed as an offset, so code 203 asks for method 3.
        EstimateByProc(*code - kProcFirstMethod, &given, &text);
        // Estimation can end without an error and still without estimates; in both cases the last
        // view code is left alone and no output is made.
        if (ErrorPending() || !results.estimated) return nullptr;
        // Recorded in the header so that GetCurrentViewCode answers with the output from now on.
        if (ObjectHeader* header = Header()) header->lastViewCode = kSystemViewOutput;
        *code = kSystemViewOutput;
        // The output is shown where the command stands (or goes to OUTPUT's
        // file), the first estimate of a system without a window as much as
        // any later one, as an equation's is.
        return ProcedureOutput(*this, MakeOutputTable());
    }
    switch (*code) {
        case kSystemViewEndogenous:
            if (FirstOptionStartsWith(given, 'G')) *code = kSystemViewEndogenousGraph;
            return nullptr;
        case kSystemViewWald:
            // MakeView's check on estimates does not cover what is built here, so WALD tests for
            // itself, as do ELLIPSE and codes 19 and 24 to 26.
            if (!results.estimated) {
                *code = -1;
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
            *code = kSystemViewOutput;
            return MakeWaldTest(text);
        case kSystemViewJacobian: {
            // One rule for the command and the menu: 15 the formula texts,
            // 16 (the option V) the values at the observation typed.
            const bool values = HasOption(given, "V");
            *code = values ? kSystemViewJacobianValues : kSystemViewJacobian;
            // The first parameter asks for the formula texts, so it is the reverse of V:
            // JACOBIAN(V) passes false and leaves 16. There is no test for estimates, since this
            // view also works without them.
            return MakeJacobianTable(!values, text);
        }
        case kSystemViewEllipse:
            if (!results.estimated) {
                *code = -1;
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
            *code = kSystemViewOutput;
            // An empty option list is passed as null, which makes MakeEllipseGraph finish its
            // default settings instead of reading options.
            return MakeEllipseGraph(text, given.count > 0 ? &given : nullptr);
        case kSystemViewGarch: case 24: case 25: case 26:
            if (!results.estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
        {
            const OptionList* options = given.count > 0 ? &given : nullptr;
            switch (*code) {
                case 24: return ShowPortmanteauTest(options);
                case 25: return ShowNormalityTest(options);
                case 26: return ShowResidualCorrelogram(options);
                default: return MakeConditionalVarianceView(text, options, 0);
            }
        }
        case kSystemViewUpdateCoefficients:
            if (!results.estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
            // False is passed and no RestoreCoefficients follows, so the loaded values stay; the
            // Wald test, the ellipses and the Jacobian pass true and restore.
            LoadCoefficients(false);
            *code = -1;
            return nullptr;
        case kProcAppend: {
            // Edits in the window first, so that the line joins them.
            if (!CommitEdits()) {
                // The line is not added when the edits were not committed. The error left pending
                // tells the caller that the command did not complete.
                SetError(kErrorSilent);
                return nullptr;
            }
            // Trim changes the string in place, so it works on a copy of the const argument.
            vstring line(arguments);
            line.Trim();
            AppendLine(line, true);
            // The estimates belong to the text without the new line, so they are dropped once the
            // line has been added.
            ClearResults();
            MarkModified();
            *code = -1;
            return nullptr;
        }
        case kProcMakeSystem: {
            MakeSystemFromSpec(&text, &given);
            *code = kSystemViewSpecification;
            return nullptr;
        }
        case kProcMakeEndogenous: {
            series_list* group = EndogenousGroup(*this);
            if (!group) return nullptr;
            // Names are kept in capitals, however they are typed.
            std::string name = Upper1252(text);
            const size_t blank = name.find(' ');
            // Only the first word names the group: "g1 g2" gives G1.
            if (blank != std::string::npos) name.resize(blank);
            FinishNewObject(group, name.c_str(), false, false, nullptr, this, false);
            *code = -1;
            return nullptr;
        }
        case kProcModel:
            if (!results.estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
            RunMakeModelProc(*this, given);
            return nullptr;
        case 235:
            StoreLikelihoodContributions(text);
            *code = -1;
            return nullptr;
        case 210:
            MakeResiduals(text, given);
            *code = -1;
            return nullptr;
        case 232:
            MakeConditionalVarianceView(text, given.count > 0 ? &given : nullptr, 1);
            *code = -1;
            return nullptr;
        case 233: return MakeLikelihoodGraph();
        // The code goes on as a pointer, so the common procedures can rewrite it in the same way.
        default: return RunCommonProc(code, given, arguments);
    }
}

nobject* System::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    System* copy = Duplicate();
    // The copy of an estimated system starts at its output, whatever view the source last showed;
    // without a header there is nothing to record.
    if (copy->results.estimated)
        if (ObjectHeader* header = copy->Header()) header->lastViewCode = kSystemViewOutput;
    return StoreCopyUnderName(copy, nameCommand);
}

Table* System::MakeResidualMatrixTable(bool correlation) {
    if (ErrorPending()) return nullptr;
    const int m = results.equationCount;
    if (!results.estimated || results.residCovariance.empty()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    // Cells are addressed by column, then row. Names run along row 0 and down column 0, and
    // element (i, j) goes to column j + 1, row i + 1. With m = 2 the table has 3 columns and 4
    // rows, the last row staying empty.
    auto table = std::make_unique<DenseTable>(m + 1, m + 2, 110, 0);
    table->SetTitle(vstring(correlation ? "Residual Correlation Matrix" : "Residual Covariance Matrix"));
    std::vector<std::string> names;
    size_t from = 0;
    // The names are one string with blanks between them. A run of blanks adds no empty name, so
    // names keep their order and match the equation numbers.
    while (from < results.equationNames.size()) {
        size_t end = results.equationNames.find(' ', from);
        if (end == std::string::npos) end = results.equationNames.size();
        if (end > from) names.push_back(results.equationNames.substr(from, end - from));
        from = end + 1;
    }
    // If there are fewer names than equations, the remaining headings stay blank while the numbers
    // are still filled in.
    for (int i = 0; i < m && i < static_cast<int>(names.size()); ++i) {
        table->SetTextCharsAndFlags(i + 1, 0, names[static_cast<size_t>(i)].c_str(), 2);
        table->SetTextCharsAndFlags(0, i + 1, names[static_cast<size_t>(i)].c_str(), 0);
    }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double v = results.residCovariance[static_cast<size_t>(i) * m + static_cast<size_t>(j)];
            if (correlation) {
                // A covariance of 3 with variances 4 and 9 gives 3 / 6 = 0.5. A zero variance
                // makes d zero, and the cell becomes NA instead of a division by zero.
                const double d = std::sqrt(results.residCovariance[static_cast<size_t>(i) * m + static_cast<size_t>(i)] *
                                           results.residCovariance[static_cast<size_t>(j) * m + static_cast<size_t>(j)]);
                v = d > 0 ? v / d : NA;
            }
            table->SetNumberSpecAndFlags(j + 1, i + 1, v, -9, 2);
        }
    return table.release();
}

Table* System::MakeCoefCovarianceTable() {
    if (ErrorPending()) return nullptr;
    const int k = results.coefCount;
    // Both conditions are needed: the loops below index k * k values, which an empty matrix does
    // not have.
    if (!results.estimated || results.coefCovariance.empty()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    // The same layout as the residual matrix, with one column and one row for each coefficient and
    // the names in row 0 and column 0.
    auto table = std::make_unique<DenseTable>(k + 1, k + 2, 110, 0);
    table->SetTitle(vstring("Coefficient Covariance Matrix"));
    std::vector<std::string> names;
    size_t from = 0;
    while (from < results.coefNames.size()) {
        size_t end = results.coefNames.find(' ', from);
        if (end == std::string::npos) end = results.coefNames.size();
        if (end > from) names.push_back(results.coefNames.substr(from, end - from));
        from = end + 1;
    }
    // A short name list leaves headings blank but does not stop the numbers.
    for (int i = 0; i < k && i < static_cast<int>(names.size()); ++i) {
        table->SetTextCharsAndFlags(i + 1, 0, names[static_cast<size_t>(i)].c_str(), 2);
        table->SetTextCharsAndFlags(0, i + 1, names[static_cast<size_t>(i)].c_str(), 0);
    }
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            table->SetNumberSpecAndFlags(j + 1, i + 1, results.coefCovariance[static_cast<size_t>(i) * k + static_cast<size_t>(j)], -9, 2);
    return table.release();
}
