// The MakeGraph command handler: line, dot and spike graphs of a list, the other kinds (distribution,
// quantile and scatter-matrix plots among them) as the view graph of a temporary group, box plots,
// categorical and merged graphs.
#include "statlayers/commands/graph_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "core/objects/dialog_host.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/graph_view_access.h"
#include "graph/categorical/categorical_command.h"
#include "graph/commands/graph_type_commands.h"
#include "graph/commands/graph_views.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "statlayers/ob_view_graph.h"
#include "workfile/pages/workfile.h"

namespace {

// The view of a group that is a new default graph of it.
constexpr int kNewDefaultGraphView = 53;

// Whether a graph view is one of the kinds that are not line-like (LINE,
// PLOT, DOT and SPIKE are).
bool IsOtherKindOfView(int viewCode) {
    switch (viewCode) {
    case kGraphViewBar:
    case kGraphViewArea:
    case kGraphViewHighLow:
    case kGraphViewErrorBar:
    case kGraphViewPie:
    case kGraphViewScatter:
    case kGraphViewScatterPairs:
    case kGraphViewXYLine:
    case kGraphViewXYPairs:
    case kGraphViewXYBar:
    case kGraphViewXYArea:
    case kGraphViewBoxPlot:
    case kGraphViewBand: return true;
    default: return false;
    }
}

// Whether a graph view draws statistics of its series (densities,
// quantiles, a matrix of scatters, season by season) that the group's view
// computes itself; the command makes it as the typed view of a group does,
// options and words alike, so that both draw the same graph.
bool IsStatisticalView(int viewCode) {
    return viewCode == kGraphViewDistributionPlot || viewCode == kGraphViewQuantilePlot ||
           viewCode == kGraphViewSeasonalPlot || viewCode == kGraphViewScatterMatrix;
}

// The view of a graph keyword: LINE (also for no keyword and NEW), PLOT,
// DOT and SPIKE; -1 for the other graph kinds.
int ViewCodeOfKeyword(const vstring& keyword) {
    if (keyword.IsEmpty() || keyword.EqualsChars("NEW")) return kGraphViewLine;
    const int code = GraphViewCodeFromWord(keyword.c_str());
    return IsOtherKindOfView(code) || IsStatisticalView(code) ? -1 : code;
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
    std::unique_ptr<viewObject> view(CreateGraphViewFromCommand(group, &code, options, words));
    if (ErrorPending() || !view) return nullptr;
    auto* shown = dynamic_cast<Graph*>(view.get());
    if (!shown) return nullptr;
    return dynamic_cast<Graph*>(shown->MakeFrozenCopy());
}

// An untitled graph lives in a window of its own, which takes it (and
// deletes it when it closes); a program, or a run with no windows, drops
// it.
void ShowUntitledGraph(Graph* graph) {
    if (!FinishNewObject(graph, nullptr, false, true, nullptr, nullptr, false)) return;
    if (TheCommandProcessor().programRunning || !ShowInObjectWindow(graph, nullptr, 1))
        delete graph;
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
    else ShowUntitledGraph(merged);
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
    // The quick graph of a list: the group's default graph, as a new view.
    const bool quick = processor.keyword.EqualsChars("QUICKGRAPH");
    const int statisticalView = GraphViewCodeFromWord(processor.keyword.c_str());
    const bool statistical = IsStatisticalView(statisticalView);
    const int viewCode = quick || statistical ? kGraphViewLine : ViewCodeOfKeyword(processor.keyword);
    uint32_t type = viewCode < 0 ? GraphTypeOfKeyword(processor.keyword) : 0;
    if (viewCode < 0 && type == 0) {
        SetErrorWithText(kErrorNotAvailableYet, processor.keyword, EmptyVString());
        return;
    }
    // S stacks the series of bars and areas (their layer type) and of lines
    // and dots (the line-graph builder's).
    const bool stacked = processor.HasOption("S");
    if ((type == kLayerBar || type == kLayerArea) && stacked) type |= kLayerStacked;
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
        // A program must name the series; a user (a menu, a dialog, a typed
        // line) is asked for them, starting from the chosen ones.
        if (!CanShowDialog() || !HasDialog("SeriesList")) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        ArgumentsRecord asked;
        asked.limit = 1024;
        asked.offerSelected = 10;
        if (RunDialog("SeriesList", asked) != kDialogOk) return;
        list = asked.text.Trimmed();
        processor.typedArguments = list;
        processor.arguments = list;
        if (list.IsEmpty()) return;
    }
    const bool categorical = !statistical && IsCategoricalCommand(processor);
    auto group = std::make_unique<series_list>(30);
    if (!categorical) group->AddItems(list.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return;
    Graph* graph = nullptr;
    if (quick) {
        graph = MakeGroupViewGraph(processor, group.get(), words, kNewDefaultGraphView);
    } else if (statistical) {
        graph = MakeGroupViewGraph(processor, group.get(), words, statisticalView);
    } else if (categorical) {
        graph = MakeCategoricalGraph(processor, type != 0 ? type : LayerTypeOfView(viewCode));
    } else if (type != 0) {
        const bool box = type == kLayerBoxPlot;
        // A box plot's own words are its parts', not the view's.
        graph = MakeGroupViewGraph(processor, group.get(), box ? vstring() : words,
                                   GraphViewCodeFromWord(processor.keyword.c_str()));
        if (graph && !ErrorPending()) ApplyGraphTypeOptions(processor, graph, type);
        // A box plot's own words are those of its parts: -MEAN, +NEAR,
        // -WHISKERS, WIDTH(N), CI(NOTCH), ... as SETBPELEM takes them.
        if (graph && !ErrorPending() && box && !words.IsEmpty()) graph->ExecuteSetBPElemProc(words, OptionList{});
    } else {
        const bool stacks = stacked && (viewCode == kGraphViewLine || viewCode == kGraphViewDot);
        graph = MakeGroupLineGraph(group.get(), viewCode, stacks ? kLineGraphStacked : 0);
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
    ShowUntitledGraph(graph);
}

}  // namespace

void RegisterGraphCommands() { RegisterCommandHandler(kHandlerMakeGraph, MakeGraphCommand); }
