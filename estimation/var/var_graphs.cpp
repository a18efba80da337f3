// The graph views of a VAR (the residuals of each equation, the endogenous
// series, the inverse AR roots against the unit circle) and the
// spreadsheet of its endogenous series.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/arma/arma_views.h"
#include "estimation/var/var.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/kinds/dynamic_multiple_graph.h"
#include "graph/kinds/graph_kinds.h"
#include "output/views/group_spreadsheet.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The observations first .. last of the page, a mask byte for each.
struct GraphRange {
    int first = 0;
    int last = -1;
    GraphSampleMask mask;
    int Span() const { return last >= first ? last - first + 1 : 0; }
};

// Dates the layer of every member as the page's observations of the range,
// so that the members' axes read dates rather than observation numbers.
bool DateMembers(Graph& graph, workfile& page, const GraphRange& range) {
    sample shown(&page, (page.FormatObsLabel(range.first) + " " + page.FormatObsLabel(range.last)).c_str());
    if (ErrorPending()) return false;
    auto dates = std::make_shared<vsample>(shown.frequency, shown.GetPeriodStart(shown.first),
                                           shown.GetPeriodDate(shown.last, true));
    for (Graph* leaf = Graph::FirstLeafGraph(&graph); leaf; leaf = Graph::NextLeafGraph()) {
        if (leaf->LayerCount() == 0) continue;
        GraphLayer* layer = leaf->GetLayer(0);
        layer->frequency = shown.frequency;
        layer->dateRange = dates;
    }
    return true;
}

// A spreadsheet that owns the group it shows: the group goes after the
// view (bases are destroyed in reverse order).
struct OwnedEndogenousGroup {
    std::unique_ptr<series_list> group;
};
class EndogenousSheet : private OwnedEndogenousGroup, public GroupSpreadSheet {
public:
    EndogenousSheet(std::unique_ptr<series_list> shown, viewObject* page)
        : OwnedEndogenousGroup{std::move(shown)}, GroupSpreadSheet(group.get(), page) {}
};

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

}  // namespace

viewObject* VAR::MakeResidualGraph() {
    std::vector<double> residuals;
    std::unique_ptr<VAREstimationWork> made = EstimatedResiduals(*this, &residuals);
    if (!made || made->rows.empty() || !made->page) return nullptr;
    VAREstimationWork& area = *made;
    const size_t n = area.rows.size();
    GraphRange range;
    range.first = area.rows.front();
    range.last = area.rows.back();
    range.mask.included.assign(static_cast<size_t>(range.Span()), 0);
    for (int row : area.rows) range.mask.included[static_cast<size_t>(row - range.first)] = 1;
    // The residuals as unnamed series over the range, NA where the
    // estimation left an observation out.
    std::vector<std::vector<double>> values(static_cast<size_t>(neq),
                                            std::vector<double>(static_cast<size_t>(range.Span()), NA));
    // The standard errors need observations beyond the regressors; without
    // them they stay 0, as a new vector starts.
    std::vector<double> errors(static_cast<size_t>(neq), 0.0);
    const int d = static_cast<int>(n) - ncoef;
    std::vector<GraphSeriesColumn> list;
    for (int e = 0; e < neq; ++e) {
        std::vector<double>& column = values[static_cast<size_t>(e)];
        for (size_t t = 0; t < n; ++t)
            column[static_cast<size_t>(area.rows[t] - range.first)] = residuals[static_cast<size_t>(e) * n + t];
        if (d > 0) errors[static_cast<size_t>(e)] = std::sqrt(equationSums(e, 2) / d);
        list.push_back({column.data(), ""});
    }
    const std::string names = UpperVarText(endogenousNames.empty() ? endogenousText : endogenousNames);
    std::unique_ptr<Graph> graph(ConstructMultipleResidGraph(list, names, errors, range.Span(), &range.mask, NA));
    if (ErrorPending() || !DateMembers(*graph, *area.page, range)) return nullptr;
    return graph.release();
}

series_list* VAR::MakeEndogenousGroup() {
    if (ErrorPending()) return nullptr;
    auto group = std::make_unique<series_list>(30);
    group->AddItems(endogenousText.c_str(), false, false, 1, false, nullptr);
    if (ErrorPending()) return nullptr;
    if (group->Count() == 0) {
        SetError(kErrorInvalidEndogenousList);
        return nullptr;
    }
    return group.release();
}

viewObject* VAR::ShowEndogenousTable() {
    std::unique_ptr<series_list> group(MakeEndogenousGroup());
    if (!group) return nullptr;
    auto sheet = std::make_unique<EndogenousSheet>(std::move(group), CurrentPage());
    if (ErrorPending()) return nullptr;
    return sheet.release();
}

Graph* MakeSeriesLineGraphs(std::unique_ptr<series_list> group) {
    if (ErrorPending() || !group) return nullptr;
    workfile* page = CurrentPage();
    if (!page || !page->pageSample) {
        SetError(kErrorInvalidEndogenousList);
        return nullptr;
    }
    auto graph = std::make_unique<DynamicMultipleGraph>(group.release(), kLayerLine, 0, *page->pageSample, true);
    if (ErrorPending()) return nullptr;
    return graph.release();
}

viewObject* VAR::ShowEndogenousGraph() { return MakeSeriesLineGraphs(std::unique_ptr<series_list>(MakeEndogenousGroup())); }

Graph* MakeArRootsGraph(const std::vector<double>& real, const std::vector<double>& imaginary) {
    // One set of roots without a legend, the circle in the element defaults.
    return MakeInverseRootsGraph({InverseRootSet{real, imaginary, ""}}, "Inverse Roots of AR Characteristic Polynomial", 0);
}
