// Bar, area, band, high-low, error-bar, XY, scatter, pair, XY-bar, pie and box-plot graphs of series, and their command words.
#include "graph/commands/graph_type_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/box_plot_summary.h"
#include "core/objects/current_page.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/kinds/graph_kinds.h"
#include "graph/layers/box_plot_layer.h"
#include "numerics/kernels/kernel_functions.h"
#include "workfile/pages/workfile.h"

namespace {

// Pairs a command word with the layer type word that GraphTypeOfKeyword returns for it; 0 must not
// be used as a type, since it is the answer for no match.
struct GraphKeyword {
    const char* word;
    uint32_t type;
};

// The graph words and the layer type each makes.
constexpr GraphKeyword kGraphKeywords[] = {
    {"AREA", kLayerArea},         {"BAND", kLayerBand},       {"BAR", kLayerBar},
    {"BOXPLOT", kLayerBoxPlot},   {"ERRBAR", kLayerErrorBar}, {"HILO", kLayerHighLow},
    {"PIE", kLayerPie},           {"SCAT", 0x20001},          {"SCATPAIR", 0x20020001},
    {"XY", kLayerXY},             {"XYAREA", kLayerXYArea},   {"XYBAR", kLayerXYBar},
    {"XYLINE", 0x10001},          {"XYPAIR", kLayerXYPair},
};

}  // namespace

uint32_t GraphTypeOfKeyword(const vstring& keyword) {
    for (const GraphKeyword& entry : kGraphKeywords)
        if (CompareNoCase(keyword.c_str(), entry.word, 16) == 0) return entry.type;
    return 0;
}

// Copies the series over the page's sample range into plain columns, then builds either a box plot
// or one data layer from them. It needs a current page with a sample and returns null without one.
Graph* MakeSeriesGraphOfType(const std::vector<series*>& members, uint32_t type, uint32_t flags, int quantileMethod) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    const sample& pageSample = *page->pageSample;
    const int first = pageSample.first, last = pageSample.last;
    // Both ends count, so first 5 and last 14 give 10; an empty range gives 0 rather than a
    // negative size.
    const int span = last >= first ? last - first + 1 : 0;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    // The mask and the columns share one index, where 0 is the observation at first. Excluded
    // observations keep their place in both.
    for (int i = 0; i < span; ++i) mask.included[static_cast<size_t>(i)] = pageSample.IsIncluded(first + i) ? 1 : 0;
    // The outer vector gets its full size here and each column is resized before its address is
    // taken, so the pointers in columns stay valid. They point into local storage and die when
    // this function returns.
    std::vector<std::vector<double>> values(members.size());
    std::vector<const double*> columns;
    std::vector<std::string> names;
    for (size_t k = 0; k < members.size(); ++k) {
        values[k].resize(static_cast<size_t>(span));
        for (int i = 0; i < span; ++i) values[k][static_cast<size_t>(i)] = members[k]->Value(first + i);
        columns.push_back(values[k].data());
        names.emplace_back(members[k]->GetDisplayNameOrName().c_str());
    }
    if (type == kLayerBoxPlot) return MakeColumnsBoxPlot(columns, names, span, mask.included.data(), flags, quantileMethod);
    auto* graph = new Graph(nullptr);
    GraphLayer* layer = graph->AddDataLayers(type, flags, columns, span, &mask);
    // The graph without its layer is still returned, so a non-null result does not prove success;
    // the caller has to look at the pending error too.
    if (!layer) return graph;
    layer->frequency = pageSample.frequency;
    // An empty sample has no first and last period to take a date range from.
    if (span > 0) {
        layer->dateRange = std::make_shared<vsample>(pageSample.frequency, pageSample.GetPeriodStart(first),
                                                     pageSample.GetPeriodDate(last, true));
    }
    graph->PrepareLayers();
    for (size_t k = 0; k < members.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = names[k];
    // A graph of one series is titled by it, not given a legend.
    if (members.size() == 1) graph->GetAttributes()->SetLegendShown(0);
    // Pages named by identifiers label the observations by them.
    graph->UpdateObsLabels(page, first, span);
    return graph;
}

namespace {

// Computes the box statistics of the columns and builds one graph with a single box layer. The
// parent is null for a graph that stands alone and is the enclosing graph for a member of a
// multiple one.
Graph* BoxPlotOfColumns(const std::vector<const double*>& columns, const std::vector<std::string>& names, int span,
                        const uint8_t* included, uint32_t flags, int quantileMethod, GraphObject* parent) {
    auto* graph = new Graph(parent);
    std::vector<BPStruct> boxes;
    BoxPlotSummariesOfColumns(&boxes, columns, span, included, BoxStatOptions{quantileMethod, true}, &names);
    // The graph returned here has no layers, and the error stays pending for the caller to find.
    if (ErrorPending()) return graph;
    // Keeps the quartile method with the graph, stored as one byte.
    graph->GetAttributes()->creationOptions =
        std::make_unique<BoxPlotOptions>(BoxPlotOptions{static_cast<uint8_t>(quantileMethod), 1});
    // Of the flags only 0x800000 reaches the layer; 0x10 is used up by MakeColumnsBoxPlot. The
    // cast relies on AddLayer making a BoxPlotLayer for this type.
    auto* layer = static_cast<BoxPlotLayer*>(graph->AddLayer(kLayerBoxPlot, flags & 0x800000, 32000));
    // The statistics go in before PrepareLayers, so the layer is prepared with its boxes in place.
    layer->SetBoxStatistics(boxes);
    graph->IndexLayers();
    graph->PrepareLayers();
    return graph;
}

}  // namespace

Graph* MakeColumnsBoxPlot(const std::vector<const double*>& columns, const std::vector<std::string>& names, int span,
                          const uint8_t* included, uint32_t flags, int quantileMethod) {
    // Flag 0x10 with a single column still gives a plain box plot, as there is nothing to divide.
    if (!(flags & 0x10) || columns.size() < 2)
        return BoxPlotOfColumns(columns, names, span, included, flags, quantileMethod, nullptr);
    // One box plot per column, each titled by its column's name.
    auto* graph = new Graph(0, 0x10, nullptr);
    // Columns beyond kMaxMultipleMembers are left out without an error. A failure in one column
    // ends the loop after its member has been added, so the multiple graph owns everything built
    // so far.
    for (size_t k = 0; k < columns.size() && k < static_cast<size_t>(kMaxMultipleMembers) && !ErrorPending(); ++k) {
        // With flags 0x800010 and three columns, this makes three members of one box each, all
        // laid out down the left axis.
        Graph* member = BoxPlotOfColumns({columns[k]}, {names[k]}, span, included, flags, quantileMethod, graph);
        member->GetAttributes()->SetLegendShown(0);
        member->AddText(names[k].c_str(), 0, 1);
        graph->AddChild(member);
    }
    Graph::ArrangeMultiple(graph, -1);
    return graph;
}

bool ApplyGraphTypeOptions(CommandProcessor& processor, Graph* graph, uint32_t type) {
    if (type != kLayerBoxPlot) return true;
    const vstring& width = processor.GetOptionValue("WIDTH");
    const vstring& ci = processor.GetOptionValue("CI");
    // Every box plot of a multiple graph takes them.
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) {
        // NextLeafGraph takes no argument, so the walk's position is kept outside this function;
        // starting another leaf walk inside the loop would disturb it.
        GrAttributes* attributes = leaf->GetAttributes();
        // An empty option leaves the setting alone. An invalid one stops at once, and leaves
        // visited earlier keep what they were given.
        if (!width.IsEmpty() && !SetBoxWidthMode(attributes, width.c_str())) return false;
        if (!ci.IsEmpty() && !SetBoxConfidenceStyle(attributes, ci.c_str())) return false;
    }
    return true;
}
