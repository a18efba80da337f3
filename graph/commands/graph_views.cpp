// Line, dot and spike graphs of series over the current page's sample, and the merged graph of a list of graphs.
#include "graph/commands/graph_views.h"

#include <memory>
#include <vector>

#include "command/commands/graph_list_access.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/graph_view_access.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "workfile/pages/workfile.h"

// Copies the values of series into a Graph that the caller owns, and lets object commands merge
// several graphs into one. MakeGroupLineGraph resolves the members of a group and hands them to
// MakeSeriesLineGraph, which fills one column per series, adds the data layer, prepares it and
// then names the elements. The pending error is the signal shared by these steps: it is tested
// before work starts and after calls that can raise it. StartGraphCommands must run before object
// commands can reach MergeGraphList.
uint32_t LayerTypeOfView(int viewCode) {
    switch (viewCode) {
    case kGraphViewSpike: return kLayerSpike;
    case kGraphViewDot: return kLayerDot;
    default: return kLayerLine;
    }
}

Graph* MakeSeriesLineGraph(const std::vector<series*>& members, int viewCode, uint32_t flags, const sample* over) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // The page needs a sample of its own even when over is given, as this test comes before the
    // choice between them.
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    const sample& pageSample = over ? *over : *page->pageSample;
    const int first = pageSample.first, last = pageSample.last;
    // Both ends count, so 5 to 8 spans 4 observations; a last before first gives 0 and empty
    // columns.
    const int span = last >= first ? last - first + 1 : 0;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    // Excluded observations keep their slot and are only marked 0, so index i stays observation
    // first + i in the mask and in every column.
    for (int i = 0; i < span; ++i) mask.included[static_cast<size_t>(i)] = pageSample.IsIncluded(first + i) ? 1 : 0;
    std::vector<std::vector<double>> values(members.size());
    std::vector<const double*> columns;
    for (size_t k = 0; k < members.size(); ++k) {
        values[k].resize(static_cast<size_t>(span));
        for (int i = 0; i < span; ++i) values[k][static_cast<size_t>(i)] = members[k]->Value(first + i);
        // The pointer borrows from values, whose outer size is fixed above, and is good only until
        // this function returns.
        columns.push_back(values[k].data());
    }
    auto* graph = new Graph(nullptr);
    uint32_t type = LayerTypeOfView(viewCode);
    // Spikes ignore the stacking flag.
    if ((flags & kLineGraphStacked) && type != kLayerSpike) type |= kLayerStacked;
    GraphLayer* layer = graph->AddDataLayers(type, flags & 0x800000, columns, span, &mask);
    if (!layer) return graph;
    layer->frequency = pageSample.frequency;
    if (span > 0) {
        auto range = std::make_shared<vsample>(pageSample.frequency, pageSample.GetPeriodStart(first),
                                               pageSample.GetPeriodDate(last, true));
        layer->dateRange = range;
    }
    graph->PrepareLayers();
    // Names wait until the layers are prepared; element k is taken to be member k, and a missing
    // element is skipped.
    for (size_t k = 0; k < members.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k)))
            style->name = members[k]->GetDisplayNameOrName().c_str();
    // A graph of one series is titled by it, not given a legend.
    if (members.size() == 1) graph->GetAttributes()->SetLegendShown(0);
    // Pages named by identifiers label the observations by them.
    graph->UpdateObsLabels(page, first, span);
    return graph;
}

Graph* MakeGroupLineGraph(series_list* group, int viewCode, uint32_t flags) {
    std::vector<series*> members;
    for (int i = 0; i < group->Count() && !ErrorPending(); ++i) members.push_back(group->GetMemberSeriesOrError(i));
    // A failed member ends the loop, and the partial list is dropped here without becoming a
    // graph.
    if (ErrorPending()) return nullptr;
    return MakeSeriesLineGraph(members, viewCode, flags);
}

namespace {

nobject* MergeGraphList(const std::vector<nobject*>& graphs) {
    Graph* merged = Graph::ConstructMerged(graphs);
    if (ErrorPending()) {
        delete merged;
        return nullptr;
    }
    merged->UpdateLayout();
    return merged;
}

}  // namespace

void StartGraphCommands() { RegisterGraphListAccess(GraphListAccess{MergeGraphList}); }
