// The view words of groups, the dispatch of their statistical views to
// the statistics library, and their READ and WRITE procedures.
#include <string>

#include "core/objects/option_list.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "data/groups/group_unit_root_view.h"
#include "data/groups/series_list.h"
#include "data/series/graph_view_access.h"
#include "data/series/series_view_access.h"
#include "data/series/statistical_view_access.h"

namespace {

bool IsStatisticalView(int code) {
    return code == kGroupViewCorrelogram || code == kGroupViewCrossCorrelogram || code == kGroupViewStatistics ||
           code == kGroupViewIndividualStatistics || code == kGroupViewGrangerCausality ||
           code == kGroupViewCrossTabulation || code == kGroupViewTestBetween || code == kGroupViewUnitRoot ||
           series_list::IsCovarianceView(code);
}

}  // namespace

int series_list::ViewCodeFromWord(const char* word) {
    if (const int graphView = GraphViewCodeFromWord(word); graphView >= 0) return graphView;
    static const struct {
        const char* word;
        int code;
    } kWords[] = {{"CORRELOGRAM", kGroupViewCorrelogram},  {"CORREL", kGroupViewCorrelogram},
                  {"IDENT", kGroupViewCorrelogram},        {"CROSSCOR", kGroupViewCrossCorrelogram},
                  {"CROSS", kGroupViewCrossCorrelogram},   {"STATS", kGroupViewStatistics},
                  {"COINTEGRATION", kGroupViewCointegration}, {"COINT", kGroupViewCointegration},
                  {"CAUSE", kGroupViewGrangerCausality},   {"XTAB", kGroupViewCrossTabulation},
                  {"CROSSTAB", kGroupViewCrossTabulation}, {"FREQ", kGroupViewCrossTabulation},
                  {"TESTBTW", kGroupViewTestBetween},      {"READ", kGroupProcRead},
                  {"WRITE", kGroupProcWrite},            {"UROOT", kGroupCommandUnitRoot},
                  {"PCOMP", kGroupViewPrincipalComponents},
                  {"MAKEPCOMP", kGroupViewMakePrincipalComponents},
                  {"CORRELATIONS", kGroupViewCorrelation}, {"COR", kGroupViewCorrelation},
                  {"CORR", kGroupViewCorrelation},         {"COVARIANCE", kGroupViewCovariance},
                  {"COV", kGroupViewCovariance},
                  {"RESAMPLE", kGroupProcResample}};
    if (word)
        for (const auto& entry : kWords)
            if (CompareNoCase(word, entry.word, 12) == 0) return entry.code;
    return var_list::ViewCodeFromWord(word);
}

int series_list::ViewReadsOptions(int viewCode) const {
    return viewCode == kGroupViewCorrelogram || viewCode == kGroupViewCrossCorrelogram ||
           viewCode == kGroupViewStatistics || viewCode == kGroupViewGrangerCausality;
}

viewObject* series_list::MakeView(int viewCode, int flag) {
    if (ErrorPending()) return nullptr;
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    if (viewCode == 0) {
        const SeriesViewAccess& sheets = GetSeriesViewAccess();
        return sheets.MakeGroupSpreadsheet ? sheets.MakeGroupSpreadsheet(this) : nullptr;
    }
    if (IsGraphViewCode(viewCode)) {
        const GraphViewAccess& graphs = GetGraphViewAccess();
        if (!graphs.MakeGroupGraph) {
            SetErrorWithChars(kErrorNotAvailableYet, "The graph views of groups", nullptr);
            return nullptr;
        }
        return graphs.MakeGroupGraph(this, viewCode);
    }
    if (viewCode == kGroupViewCointegration) return ShowCointegration(OptionList(), vstring());
    if (!IsStatisticalView(viewCode)) return var_list::MakeView(viewCode, flag);
    if (viewCode == kGroupViewCrossTabulation || viewCode == kGroupViewTestBetween || viewCode == kGroupViewUnitRoot)
        return MakeViewWithOptions(this, viewCode, OptionList());
    if (IsCovarianceView(viewCode)) return MakeViewWithArguments(this, viewCode, OptionList(), vstring());
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    if (!views.MakeGroupView) {
        SetErrorWithChars(kErrorNotAvailableYet, "The statistical views of groups", nullptr);
        return nullptr;
    }
    return views.MakeGroupView(this, viewCode);
}

viewObject* series_list::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code == kGroupProcRead || *code == kGroupProcWrite) {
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
    if (*code == kGroupCommandUnitRoot) *code = kGroupViewUnitRoot;
    if (*code == kGroupViewCrossTabulation || *code == kGroupViewTestBetween || *code == kGroupViewUnitRoot)
        return MakeViewWithOptions(this, *code, options);
    if (*code == kGroupViewCointegration) {
        *code = 0;
        return ShowCointegration(options, arguments);
    }
    if (IsCovarianceView(*code)) return MakeViewWithArguments(this, *code, options, arguments);
    if (*code == kGroupProcResample) return MakeViewWithArguments(this, *code, options, arguments);
    if (!ViewReadsOptions(*code)) return var_list::RunProc(code, options, arguments);
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    if (views.ApplyViewOptions) views.ApplyViewOptions(this, code, options);
    return nullptr;
}
