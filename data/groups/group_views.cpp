// The view words of groups and the dispatch of their statistical views to
// the statistics library.
#include "core/objects/option_list.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/graph_view_access.h"
#include "data/series/series_view_access.h"
#include "data/series/statistical_view_access.h"

namespace {

bool IsStatisticalView(int code) {
    return code == kGroupViewCorrelogram || code == kGroupViewCrossCorrelogram || code == kGroupViewStatistics ||
           code == kGroupViewIndividualStatistics || code == kGroupViewGrangerCausality ||
           code == kGroupViewCrossTabulation || code == kGroupViewTestBetween;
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
                  {"CAUSE", kGroupViewGrangerCausality},   {"XTAB", kGroupViewCrossTabulation},
                  {"CROSSTAB", kGroupViewCrossTabulation}, {"FREQ", kGroupViewCrossTabulation},
                  {"TESTBTW", kGroupViewTestBetween},      {"RESAMPLE", kGroupProcResample}};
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
    if (viewCode == kGraphViewLine || viewCode == kGraphViewSpike || viewCode == kGraphViewDot) {
        const GraphViewAccess& graphs = GetGraphViewAccess();
        if (!graphs.MakeGroupGraph) {
            SetErrorWithChars(kErrorNotAvailableYet, "The graph views of groups", nullptr);
            return nullptr;
        }
        return graphs.MakeGroupGraph(this, viewCode);
    }
    if (!IsStatisticalView(viewCode)) return var_list::MakeView(viewCode, flag);
    if (viewCode == kGroupViewCrossTabulation || viewCode == kGroupViewTestBetween)
        return MakeViewWithOptions(this, viewCode, OptionList());
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    if (!views.MakeGroupView) {
        SetErrorWithChars(kErrorNotAvailableYet, "The statistical views of groups", nullptr);
        return nullptr;
    }
    return views.MakeGroupView(this, viewCode);
}

viewObject* series_list::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code == kGroupViewCrossTabulation || *code == kGroupViewTestBetween)
        return MakeViewWithOptions(this, *code, options);
    if (*code == kGroupProcResample) return MakeViewWithArguments(this, *code, options, arguments);
    if (!ViewReadsOptions(*code)) return var_list::RunProc(code, options, arguments);
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    if (views.ApplyViewOptions) views.ApplyViewOptions(this, code, options);
    return nullptr;
}
