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
#include "estimation/equation/arma_views.h"
#include "estimation/var/var.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "output/views/group_spreadsheet.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kLeftAxis = 0;
constexpr int kOptionLegend = 13;
constexpr int kSolid = 0;
constexpr int kDashed = 1;
constexpr int64_t kDefaultColour = -1;

// The observations first .. last of the page, a mask byte for each.
struct GraphRange {
    int first = 0;
    int last = -1;
    GraphSampleMask mask;
    int Span() const { return last >= first ? last - first + 1 : 0; }
};

// One line graph of the values (one per observation of the range) under
// the holder, dated as the page, without a legend and titled.
bool AddRangeLineGraph(Graph& holder, workfile& page, const GraphRange& range, const std::vector<double>& values,
                       const std::string& title, double band) {
    auto graph = std::make_unique<Graph>(&holder);
    const std::vector<const double*> columns{values.data()};
    GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, range.Span(), &range.mask);
    if (!layer || ErrorPending()) return false;
    sample shown(&page, (page.FormatObsLabel(range.first) + " " + page.FormatObsLabel(range.last)).c_str());
    if (ErrorPending()) return false;
    layer->frequency = shown.frequency;
    layer->dateRange = std::make_shared<vsample>(shown.frequency, shown.GetPeriodStart(shown.first),
                                                 shown.GetPeriodDate(shown.last, true));
    graph->PrepareLayers();
    graph->SetOption(kOptionLegend, 0);
    if (!IsNA(band)) {
        graph->AddLine(kLeftAxis, 0.0, kDefaultColour, kSolid, 1.0);
        if (band > 0) {
            graph->AddLine(kLeftAxis, band, kDefaultColour, kDashed, 0.5);
            graph->AddLine(kLeftAxis, -band, kDefaultColour, kDashed, 0.5);
        }
    }
    graph->AddText(title.c_str(), 0, 1);
    holder.AddChild(graph.release());
    return !ErrorPending();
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
    // The standard errors need observations beyond the regressors; without
    // them the graphs keep only their zero lines.
    const int d = static_cast<int>(n) - ncoef;
    const std::vector<std::string> names = SplitVarWords(endogenousNames.empty() ? endogenousText : endogenousNames);
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    for (int e = 0; e < neq; ++e) {
        std::vector<double> values(static_cast<size_t>(range.Span()), NA);
        for (size_t t = 0; t < n; ++t)
            values[static_cast<size_t>(area.rows[t] - range.first)] = residuals[static_cast<size_t>(e) * n + t];
        const double se = d > 0 ? std::sqrt(equationSums(e, 2) / d) : 0.0;
        const std::string name = e < static_cast<int>(names.size()) ? UpperVarText(names[static_cast<size_t>(e)])
                                                                    : "Equation " + std::to_string(e + 1);
        if (!AddRangeLineGraph(*holder, *area.page, range, values, name + " Residuals", se)) return nullptr;
    }
    Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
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

Graph* MakeSeriesLineGraphs(series_list& group, const std::vector<std::string>& names) {
    if (ErrorPending()) return nullptr;
    workfile* page = CurrentPage();
    if (!page || !page->pageSample) {
        SetError(kErrorInvalidEndogenousList);
        return nullptr;
    }
    const sample& over = *page->pageSample;
    GraphRange range;
    range.first = over.first;
    range.last = over.last;
    range.mask.included.assign(static_cast<size_t>(range.Span()), 0);
    for (int t = range.first; t <= range.last; ++t)
        range.mask.included[static_cast<size_t>(t - range.first)] = over.IsIncluded(t) ? 1 : 0;
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    for (int i = 0; i < group.Count(); ++i) {
        series* member = dynamic_cast<series*>(group.GetMember(i));
        if (!member) continue;
        std::vector<double> values(static_cast<size_t>(range.Span()), NA);
        for (int t = range.first; t <= range.last; ++t)
            if (over.IsIncluded(t)) values[static_cast<size_t>(t - range.first)] = member->Value(t);
        const std::string name = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string();
        if (!AddRangeLineGraph(*holder, *page, range, values, name, NA)) return nullptr;
    }
    Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
}

viewObject* VAR::ShowEndogenousGraph() {
    std::unique_ptr<series_list> group(MakeEndogenousGroup());
    if (!group) return nullptr;
    std::vector<std::string> names;
    for (const std::string& name : SplitVarWords(endogenousText)) names.push_back(UpperVarText(name));
    return MakeSeriesLineGraphs(*group, names);
}

Graph* MakeArRootsGraph(const std::vector<double>& real, const std::vector<double>& imaginary) {
    // One set of roots without a legend, the circle in the element defaults.
    return MakeInverseRootsGraph({InverseRootSet{real, imaginary, ""}}, "Inverse Roots of AR Characteristic Polynomial", 0);
}
