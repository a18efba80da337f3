// The LINE, PLOT, DOT and SPIKE commands and the graph views of series and groups.
#include "graph/commands/graph_views.h"

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/graph_list_access.h"
#include "core/objects/current_page.h"
#include "core/objects/graph_command_view_access.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/graph_view_access.h"
#include "data/series/series.h"
#include "graph/categorical/categorical_command.h"
#include "graph/commands/graph_type_commands.h"
#include "graph/graph.h"
#include "graph/kinds/hist_graph.h"
#include "graph/kinds/seasonal_graphs.h"
#include "graph/layers/box_plot_layer.h"
#include "workfile/pages/workfile.h"

namespace {

// The view of a group that is a new default graph of it.
constexpr int kNewDefaultGraphView = 53;

uint32_t LayerTypeOfView(int viewCode) {
    switch (viewCode) {
    case kGraphViewSpike: return kLayerSpike;
    case kGraphViewDot: return kLayerDot;
    default: return kLayerLine;
    }
}

// The layer type of the graph views that are not line-like (0 for those that are).
uint32_t OtherTypeOfView(int viewCode) {
    switch (viewCode) {
    case kGraphViewBar: return kLayerBar;
    case kGraphViewArea: return kLayerArea;
    case kGraphViewHighLow: return kLayerHighLow;
    case kGraphViewErrorBar: return kLayerErrorBar;
    case kGraphViewPie: return kLayerPie;
    case kGraphViewScatter: return 0x20001;
    case kGraphViewScatterPairs: return 0x20020001;
    case kGraphViewXYLine: return 0x10001;
    case kGraphViewXYPairs: return kLayerXYPair;
    case kGraphViewXYBar: return kLayerXYBar;
    case kGraphViewXYArea: return kLayerXYArea;
    case kGraphViewBoxPlot: return kLayerBoxPlot;
    case kGraphViewBand: return kLayerBand;
    default: return 0;
    }
}

// The view of a graph keyword: LINE (also for no keyword and NEW), PLOT,
// DOT and SPIKE; -1 for the other graph kinds.
int ViewCodeOfKeyword(const vstring& keyword) {
    if (keyword.IsEmpty() || keyword.EqualsChars("NEW")) return kGraphViewLine;
    const int code = GraphViewCodeFromWord(keyword.c_str());
    return OtherTypeOfView(code) ? -1 : code;
}

// SEASPLOT: the seasonal split graph of a series with its season means, or
// with S the stacked graph of one line per season across the years.
Graph* MakeSeasonalGraph(CommandProcessor& processor, series_list* group) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    const uint32_t type = processor.HasOption("S") ? kSeasonalStackedType : kSeasonalSplitType;
    auto* graph = new Graph(type, 0, nullptr);
    graph->BuildSeasonalGraph(type, 0, group, *page->pageSample, 0);
    if (ErrorPending()) return graph;
    graph->PrepareLayers();
    return graph;
}

// The other kinds are the temporary group's graph view, made as a typed
// view of a group is: the view reads the options (M, L, S, ROTATE, AB=,
// CONTRACT=, a box plot's Q=, ...) and the words after " @ " (the fits of
// scatters and XY lines). A frozen copy, which keeps the layers, cuts the
// graph from the group. The caller owns it; null on failure (with the
// error pending, or without one when the view had nothing to show).
Graph* MakeGroupViewGraph(CommandProcessor& processor, series_list* group, const vstring& words, int code) {
    OptionList options;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
        if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
    std::unique_ptr<viewObject> view(GetGraphCommandViewAccess().CreateGraphView(group, &code, options, words));
    if (ErrorPending() || !view) return nullptr;
    auto* shown = dynamic_cast<Graph*>(view.get());
    if (!shown) return nullptr;
    return dynamic_cast<Graph*>(shown->MakeFrozenCopy());
}

// MERGE: the graphs of the list as one multiple graph, stored under the
// name or, without one, shown. A single graph is shown as it is. True when
// the command ends here (also on an error); false when the list names
// series, which go on as any graph command's list does.
bool MergeGraphs(const vstring& name, const vstring& list) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return false;
    std::vector<nobject*> objects;
    command words(list);
    words.SetCursor(0);
    for (vstring word(words.NextWord()); !word.IsEmpty(); word = words.NextWord()) {
        nobject* object = page->FindObject(word.c_str(), 0, false);
        if (!object) {
            if (!ErrorPending()) SetErrorWithText(kErrorNotDefined, word, EmptyVString());
            return true;
        }
        objects.push_back(object);
    }
    if (objects.empty()) return false;
    bool anyGraph = false;
    for (nobject* object : objects) anyGraph = anyGraph || object->GetTypeCode() == kTypeGraph;
    if (!anyGraph) return false;
    if (objects.front()->GetTypeCode() != kTypeGraph) {
        SetError(kErrorMixedObjectTypes);
        return true;
    }
    // One graph: it is the object of the list, shown in its own window.
    if (objects.size() == 1) return true;
    Graph* merged = Graph::ConstructMerged(objects);
    if (ErrorPending()) {
        delete merged;
        return true;
    }
    merged->UpdateLayout();
    if (!name.IsEmpty()) FinishNewObject(merged, name.c_str(), false, false, nullptr, nullptr, false);
    else FinishNewObject(merged, nullptr, false, true, nullptr, nullptr, true);
    return true;
}

void MakeGraphCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    if (processor.keyword.EqualsChars("MERGE")) {
        vstring name(processor.objectName);
        if (name.IsEmpty()) name = processor.GetLetterOptionValue('N');
        vstring list(processor.arguments.Trimmed());
        if (list.IsEmpty() || MergeGraphs(name, list)) {
            if (list.IsEmpty() && !ErrorPending()) SetError(kErrorIncompleteInBatch);
            return;
        }
        // Series are merged by no graph view of a group.
        SetErrorWithText(kErrorNotAView, processor.keyword, EmptyVString());
        return;
    }
    const bool seasonal = processor.keyword.EqualsChars("SEASPLOT");
    // The quick graph of a list: the group's default graph, as a new view.
    const bool quick = processor.keyword.EqualsChars("QUICKGRAPH");
    const int viewCode = seasonal || quick ? kGraphViewLine : ViewCodeOfKeyword(processor.keyword);
    uint32_t type = viewCode < 0 ? GraphTypeOfKeyword(processor.keyword) : 0;
    if (viewCode < 0 && type == 0) {
        SetErrorWithText(kErrorNotAvailableYet, processor.keyword, EmptyVString());
        return;
    }
    // S stacks the series of bars and areas.
    if ((type == kLayerBar || type == kLayerArea) && processor.HasOption("S")) type |= kLayerStacked;
    vstring name(processor.objectName);
    if (name.IsEmpty()) name = processor.GetLetterOptionValue('N');
    vstring list(processor.typedArguments.Trimmed());
    // Words after " @ " are the graph's own (the layers of a view).
    vstring words;
    {
        const std::string text = list.c_str();
        const size_t at = text.find(" @ ");
        if (at != std::string::npos) {
            words = vstring(text.substr(at + 3).c_str()).Trimmed();
            list = vstring(text.substr(0, at).c_str()).Trimmed();
        }
    }
    if (list.IsEmpty()) {
        SetError(kErrorIncompleteInBatch);
        return;
    }
    const bool categorical = IsCategoricalCommand(processor);
    auto group = std::make_unique<series_list>(30);
    if (!categorical) group->AddItems(list.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return;
    Graph* graph = nullptr;
    if (quick) {
        graph = GetGraphCommandViewAccess().CreateGraphView
                    ? MakeGroupViewGraph(processor, group.get(), words, kNewDefaultGraphView)
                    : MakeGroupLineGraph(group.get(), kGraphViewLine);
    } else if (seasonal) {
        graph = MakeSeasonalGraph(processor, group.get());
    } else if (categorical) {
        graph = MakeCategoricalGraph(processor, type != 0 ? type : LayerTypeOfView(viewCode));
    } else if (type != 0) {
        const bool box = type == kLayerBoxPlot;
        if (GetGraphCommandViewAccess().CreateGraphView) {
            // A box plot's own words are its parts', not the view's.
            graph = MakeGroupViewGraph(processor, group.get(), box ? vstring() : words,
                                       GraphViewCodeFromWord(processor.keyword.c_str()));
        } else {
            // Without the view graphs' library: the graph of the series, box
            // plots with ROTATE and M.
            std::vector<series*> members;
            for (int i = 0; i < group->Count() && !ErrorPending(); ++i) members.push_back(group->GetMemberSeries(i));
            uint32_t flags = 0;
            if (box && processor.HasOption("ROTATE")) flags |= 0x800000u;
            if (box && (processor.HasOption("M") || processor.HasOption("MULT"))) flags |= 0x10u;
            if (!ErrorPending()) graph = MakeSeriesGraphOfType(members, type, flags, box ? BoxQuantileMethod(processor) : 0);
        }
        if (graph && !ErrorPending()) ApplyGraphTypeOptions(processor, graph, type);
        // A box plot's own words are those of its parts: -MEAN, +NEAR,
        // -WHISKERS, WIDTH(N), CI(NOTCH), ... as SETBPELEM takes them.
        if (graph && !ErrorPending() && box && !words.IsEmpty()) graph->ExecuteSetBPElemProc(words, OptionList{});
    } else {
        graph = MakeGroupLineGraph(group.get(), viewCode);
    }
    if (!graph || ErrorPending()) {
        delete graph;
        return;
    }
    graph->UpdateLayout();
    if (!name.IsEmpty()) {
        FinishNewObject(graph, name.c_str(), false, false, nullptr, nullptr, false);
        return;
    }
    // Without a name the graph goes to a window; the text front end has none.
    FinishNewObject(graph, nullptr, false, true, nullptr, nullptr, true);
}

viewObject* SeriesGraphView(series* shown, int viewCode) {
    if (viewCode == kGraphViewHistogram) return MakeHistogramView(shown);
    std::vector<series*> members{shown};
    if (const uint32_t type = OtherTypeOfView(viewCode)) return MakeSeriesGraphOfType(members, type, 0);
    return MakeSeriesLineGraph(members, viewCode);
}

viewObject* GroupGraphView(series_list* shown, int viewCode) {
    if (const uint32_t type = OtherTypeOfView(viewCode)) {
        std::vector<series*> members;
        for (int i = 0; i < shown->Count() && !ErrorPending(); ++i) members.push_back(shown->GetMemberSeries(i));
        return ErrorPending() ? nullptr : MakeSeriesGraphOfType(members, type, 0);
    }
    return MakeGroupLineGraph(shown, viewCode);
}

}  // namespace

Graph* MakeSeriesLineGraph(const std::vector<series*>& members, int viewCode, uint32_t flags, const sample* over) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    const sample& pageSample = over ? *over : *page->pageSample;
    const int first = pageSample.first, last = pageSample.last;
    const int span = last >= first ? last - first + 1 : 0;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    for (int i = 0; i < span; ++i) mask.included[static_cast<size_t>(i)] = pageSample.IsIncluded(first + i) ? 1 : 0;
    std::vector<std::vector<double>> values(members.size());
    std::vector<const double*> columns;
    for (size_t k = 0; k < members.size(); ++k) {
        values[k].resize(static_cast<size_t>(span));
        for (int i = 0; i < span; ++i) values[k][static_cast<size_t>(i)] = members[k]->Value(first + i);
        columns.push_back(values[k].data());
    }
    auto* graph = new Graph(nullptr);
    GraphLayer* layer = graph->AddDataLayers(LayerTypeOfView(viewCode), flags & 0x800000, columns, span, &mask);
    if (!layer) return graph;
    layer->frequency = pageSample.frequency;
    if (span > 0) {
        auto range = std::make_shared<vsample>(pageSample.frequency, pageSample.GetPeriodStart(first),
                                               pageSample.GetPeriodDate(last, true));
        layer->dateRange = range;
    }
    graph->PrepareLayers();
    for (size_t k = 0; k < members.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k)))
            style->name = members[k]->GetDisplayNameOrName().c_str();
    // A graph of one series is titled by it, not given a legend.
    if (members.size() == 1) graph->GetAttributes()->SetLegendShown(0);
    // Pages named by identifiers label the observations by them.
    graph->UpdateObsLabels(page, first, span);
    return graph;
}

Graph* MakeGroupLineGraph(series_list* group, int viewCode) {
    std::vector<series*> members;
    for (int i = 0; i < group->Count() && !ErrorPending(); ++i) members.push_back(group->GetMemberSeries(i));
    if (ErrorPending()) return nullptr;
    return MakeSeriesLineGraph(members, viewCode);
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

void StartGraphCommands() {
    RegisterCommandHandler(kHandlerMakeGraph, MakeGraphCommand);
    RegisterGraphListAccess(GraphListAccess{MergeGraphList});
    RegisterGraphViewAccess(GraphViewAccess{SeriesGraphView, GroupGraphView});
}
