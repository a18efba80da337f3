// The keyword table of groups and the two dispatchers behind it: the view
// operation (a view by number) and the procedure operation (a view or
// procedure word of a command with its options and argument text), with the
// settings the views keep in the group's flag bytes.
#include <string>

#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/chosen_view.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/groups/command_line_access.h"
#include "data/groups/group_def_screen.h"
#include "data/groups/series_list.h"
#include "data/series/graph_view_access.h"
#include "data/series/series_window_access.h"
#include "data/series/statistical_view_access.h"
#include "data/series/table_view_access.h"

namespace {

constexpr int kSheetFlagByte = 0;
// The standard bar of a group's definition: View Proc Object UpdateGroup ...
constexpr int kGroupDefinitionBarEntry = 870;

viewObject* NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, nullptr);
    return nullptr;
}

viewObject* BuiltOrNotAvailable(viewObject* view, const char* what) {
    if (!view && !ErrorPending()) return NotAvailableYet(what);
    return view;
}

// Every graph view of a group is a view graph of the statistical graph layers.
viewObject* GroupGraph(series_list* shown, int code) {
    const GraphViewAccess& views = GetGraphViewAccess();
    if (!views.CreateGraphView) return NotAvailableYet("The graph views of groups");
    return views.CreateGraphView(shown, &code, OptionList(), vstring());
}

viewObject* GroupStatisticalView(series_list* shown, int code) {
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    if (!views.MakeGroupView) return NotAvailableYet("The statistical views of groups");
    return BuiltOrNotAvailable(views.MakeGroupView(shown, code), "This statistical view of groups");
}

// The unit-root tests of the members, made by the statistics library with
// the typed options (the panel tests on a panel page).
viewObject* GroupUnitRoot(series_list* shown, const OptionList& options) {
    return BuiltOrNotAvailable(MakeViewWithOptions(shown, kGroupViewUnitRoot, options),
                               "The unit root tests of groups");
}

// The shortcuts turn the group into a command line, as if the user had
// typed it, and make no view.
void IssueShortcut(const std::string& line) {
    const CommandLineAccess& commands = GetCommandLineAccess();
    if (!commands.ExecuteCommandLine) {
        SetErrorWithChars(kErrorNotAvailableYet, line.c_str(), nullptr);
        return;
    }
    commands.ExecuteCommandLine(line.c_str());
}

// The spreadsheet options: bit 3 is cleared, then each of the first four
// options by its first letter: "A" clears bit 0, "S" sets it, "T" sets
// bit 3; then the SORT words of the argument text.
void ApplySheetOptions(series_list* shown, const OptionList& options, const vstring& arguments) {
    int flags = shown->GetFlagByte(kSheetFlagByte) & ~0x8;
    for (int i = 0; i < options.count && i < 4; ++i) {
        switch (options.items[i].c_str()[0]) {
            case 'A': case 'a': flags &= ~0x1; break;
            case 'S': case 's': flags |= 0x1; break;
            case 'T': case 't': flags |= 0x8; break;
            default: break;
        }
    }
    if (!arguments.Trimmed().IsEmpty()) shown->ApplySortArgument(arguments);
    if (!ErrorPending()) shown->SetFlagByte(kSheetFlagByte, flags);
}

// The tests and analyses read their settings when they are made, so a
// refresh of the window must not make them again: once shown they leave
// the spreadsheet's number as the group's current view.
bool LeavesSheetNumber(int viewCode) {
    switch (viewCode) {
        case kGroupViewCointegration:
        case kGroupViewGrangerCausality:
        case kGroupViewUnitRoot:
        case kGroupViewCovarianceAnalysis:
        case kGroupViewCrossTabulation:
        case kGroupViewTestBetween:
        case kGroupViewPrincipalComponents:
        case kGroupViewResample:
        case kGroupViewMakePrincipalComponents:
        case kGroupViewSystem:
        case kGroupViewFitMatrix:
            return true;
        default:
            return false;
    }
}

}  // namespace

const KeywordEntry* GroupKeywordTable() {
    static const KeywordEntry table[] = {
#define GROUP_CODE(code, name)
#define GROUP_KEYWORD(word, name) {word, name},
#include "data/groups/group_views.def"
        kEndOfKeywords,
    };
    return table;
}

const ObjectClassInfo* series_list::GetClassInfo() const { return KindClassInfo(kClassGroup, GroupKeywordTable()); }

int series_list::ViewCodeFromWord(const char* word) { return nobject::ViewCodeFromWord(word); }

int series_list::ViewReadsOptions(int viewCode) const {
    return viewCode == kGroupViewSheet || viewCode == kGroupViewCorrelogram ||
           viewCode == kGroupViewCrossCorrelogram || viewCode == kGroupViewStatistics ||
           viewCode == kGroupViewGrangerCausality;
}

int series_list::ViewTakesArguments(int viewCode) const {
    if (viewCode >= kGroupViewLine && viewCode <= kGroupViewBand && GetGraphViewAccess().CreateGraphView) return 1;
    return viewCode == kGroupViewCointegration || viewCode == kGroupViewUnitRoot ||
           viewCode == kGroupViewCrossTabulation || viewCode == kGroupViewTestBetween || viewCode == kGroupViewFactor ||
           IsCovarianceView(viewCode);
}

viewObject* series_list::MakeView(int viewCode, int flag) {
    if (ErrorPending()) return nullptr;
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    if (Count() == 0 && viewCode != kGroupViewDefinition) viewCode = kGroupViewSheet;
    viewObject* view = MakeNumberedView(viewCode, flag);
    if (view && !ErrorPending() && LeavesSheetNumber(viewCode))
        if (ObjectHeader* header = Header()) header->lastViewCode = kGroupViewSheet;
    return view;
}

viewObject* series_list::MakeNumberedView(int viewCode, int flag) {
    if (viewCode >= kGroupViewLine && viewCode <= kGroupViewBand) return GroupGraph(this, viewCode);
    switch (viewCode) {
        case kGroupViewSheet: {
            const TableViewAccess& sheets = GetTableViewAccess();
            return sheets.MakeGroupSpreadsheet ? sheets.MakeGroupSpreadsheet(this) : nullptr;
        }
        case kGroupViewDatedTable: {
            const TableViewAccess& sheets = GetTableViewAccess();
            return sheets.MakeGroupReport ? sheets.MakeGroupReport(this) : nullptr;
        }
        case kGroupViewDefinition: {
            // Under the bar whose UpdateGroup applies the edits, as the
            // screen's first line says.
            auto* screen = new GroupDefScreen(this);
            screen->SetButtonBar(StandardButtonBarOf(kGroupDefinitionBarEntry));
            return screen;
        }
        case kGroupViewCorrelogram:
        case kGroupViewCrossCorrelogram:
        case kGroupViewStatistics:
        case kGroupViewIndividualStatistics:
        case kGroupViewGrangerCausality:
            return GroupStatisticalView(this, viewCode);
        case kGroupViewCointegration:
            return ShowCointegration(OptionList(), vstring());
        case kGroupViewUnitRoot:
            return GroupUnitRoot(this, OptionList());
        case kGroupViewCovarianceAnalysis:
        case kGroupViewPrincipalComponents:
        case kGroupViewMakePrincipalComponents:
        case kGroupViewCorrelation:
        case kGroupViewCovariance:
            return MakeViewWithArguments(this, viewCode, OptionList(), vstring());
        case kGroupViewCrossTabulation:
            return MakeViewWithOptions(this, viewCode, OptionList());
        // As the hypothesis tests of series: never refreshed, so chosen.
        case kGroupViewTestBetween: {
            ChosenViewScope chosen;
            return MakeViewWithOptions(this, viewCode, OptionList());
        }
        case kGroupViewResample:
            return MakeViewWithArguments(this, kGroupProcResample, OptionList(), vstring());
        case kGroupViewLeastSquares: {
            // C closes the list unless a member is written C.
            std::string line = "LS(?) " + GetMemberListText(false, true);
            if (FindConstant() < 0) line += "C";
            IssueShortcut(line);
            return nullptr;
        }
        case kGroupViewVar:
            IssueShortcut("VAREST(?) 1 2 " + GetMemberListText(false, true));
            return nullptr;
        case kGroupViewFactorAnalysis:
            IssueShortcut("FACTEST(?) " + GetMemberListText(false, true));
            return nullptr;
        case kGroupViewSystem: {
            // The system opens in a window of its own, untitled until named.
            const SeriesWindowAccess& systems = GetSeriesWindowAccess();
            if (!systems.OpenSystem) return NotAvailableYet("A system made from a group");
            systems.OpenSystem(GetMemberListText(false, true).c_str());
            return nullptr;
        }
        case kGroupViewFitMatrix: {
            const GraphViewAccess& matrices = GetGraphViewAccess();
            if (!matrices.ShowGroupMatrices) return NotAvailableYet("The scatter-fit matrix view");
            matrices.ShowGroupMatrices(this, nullptr, nullptr);
            return nullptr;
        }
        // The group's graph is the one its graph attributes keep (the type
        // it last showed); a group that never showed a graph, or one
        // without the view graphs, shows its spreadsheet instead. A new
        // default graph is its line graph.
        case kGroupViewGraph:
            if (GetAttributes(0) && GetGraphViewAccess().CreateGraphView)
                return GroupGraph(this, kGroupViewGraph);
            return MakeView(kGroupViewSheet, flag);
        case kGroupViewNewGraph:
            if (ObjectHeader* header = Header()) header->lastViewCode = kGroupViewGraph;
            return GroupGraph(this, kGroupViewLine);
        default:
            return nullptr;
    }
}

viewObject* series_list::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    if (*code >= kGroupViewLine && *code <= kGroupViewBand) {
        if (const auto& views = GetGraphViewAccess(); views.CreateGraphView)
            return views.CreateGraphView(this, code, options, arguments);
    }
    switch (*code) {
        case kGroupViewSheet:
            ApplySheetOptions(this, options, arguments);
            return nullptr;
        case kGroupViewCorrelogram:
        case kGroupViewCrossCorrelogram:
        case kGroupViewStatistics:
        case kGroupViewGrangerCausality: {
            ApplyRegisteredViewOptions(this, code, options);
            return nullptr;
        }
        case kGroupViewCointegration:
            *code = 0;
            return ShowCointegration(options, arguments);
        case kGroupViewUnitRoot:
            *code = 0;
            return GroupUnitRoot(this, options);
        case kGroupViewCrossTabulation:
        case kGroupViewTestBetween: {
            const int view = *code;
            *code = 0;
            return MakeViewWithOptions(this, view, options);
        }
        case kGroupViewPrincipalComponents:
        case kGroupViewMakePrincipalComponents:
        case kGroupViewCorrelation:
        case kGroupViewCovariance:
        case kGroupProcResample: {
            const int view = *code;
            *code = 0;
            return MakeViewWithArguments(this, view, options, arguments);
        }
        // The factor analysis of the members is the factor object's own
        // command: FACTEST with the typed options over the member list, so
        // it estimates, asks for its sheet or refuses in a program as that
        // command does.
        case kGroupViewFactor: {
            std::string line = "FACTEST";
            for (int index = 0; index < options.count; ++index) {
                line += index == 0 ? "(" : ", ";
                line += options.items[index].c_str();
            }
            if (options.count > 0) line += ")";
            line += " " + GetMemberListText(false, true);
            *code = GetCurrentViewCode();
            IssueShortcut(line);
            return nullptr;
        }
        case kGroupProcAppend:
            AddItems(arguments.c_str(), false, true, kItemExpressions, true, nullptr);
            if (ErrorPending()) ShowError();
            RefreshDependency();
            MarkModified();
            *code = GetCurrentViewCode();
            return nullptr;
        case kGroupProcDrop: {
            // Members are written in upper case; the typed names may not be.
            vstring names;
            names.AssignUpperOutsideQuotes(arguments.c_str());
            command words(names);
            DropItems(words);
            RefreshDependency();
            MarkModified();
            *code = GetCurrentViewCode();
            return nullptr;
        }
        case kGroupProcSetJust:
            SetColumnJustification(options, arguments);
            return nullptr;
        case kGroupProcSetIndent:
            SetColumnIndent(options, arguments);
            return nullptr;
        case kGroupProcSetFormat:
            SetColumnFormat(options, arguments);
            return nullptr;
        case kGroupProcSetWidth:
            SetColumnWidth(options, arguments);
            return nullptr;
        case kGroupProcSort:
            SortSheet(options.items, options.count);
            return nullptr;
        case kGroupProcDistributionData: {
            const GraphViewAccess& matrices = GetGraphViewAccess();
            if (!matrices.ShowGroupMatrices) return NotAvailableYet("The scatter-fit matrix view (DISTDATA)");
            *code = 0;
            matrices.ShowGroupMatrices(this, &options, &arguments);
            return nullptr;
        }
        case kGroupProcRead:
        case kGroupProcWrite: {
            // The members move through the foreign-file road of the matrix
            // objects; the members read are stamped as modified.
            std::string text;
            for (int index = 0; index < options.count; ++index) {
                if (index > 0) text += ',';
                text += options.items[index].c_str();
            }
            const bool write = *code == kGroupProcWrite;
            *code = 0;
            ImportExport(write ? 1 : 0, text.c_str(), arguments.c_str());
            if (!write && !ErrorPending())
                for (int i = 0; i < Count(); ++i) GetMember(i)->MarkModified();
            return nullptr;
        }
        default:
            // The graph views read their options when they are made.
            return RunCommonProc(code, options, arguments);
    }
}

void series_list::SetSortKeys(const vstring* keys, int count) { SortSheet(keys, count); }
