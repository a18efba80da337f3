// Line and frequency-response graphs of the filter procedures.
#include "stats/filters/filter_graphs.h"

#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/commands/graph_proc_words.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "stats/view_tables.h"

namespace {

// The bottom axis in a graph's series-axis numbering.
constexpr int kBottomAxis = 2;
// Size and place of the free-standing "cycles/period" label; the two distances are in inches and
// go through InchesToGraphUnits before they reach the text object.
constexpr double kResponseLabelPoints = 8;
constexpr double kResponseLabelLeftInches = 3.2;
constexpr double kResponseLabelTopInches = 3.3;

// A finished member joins its parent, which owns it from then on.
Graph* Finish(std::unique_ptr<Graph> graph, Graph* parent) {
    // With an error pending the graph is still held by the unique_ptr, so this return deletes it
    // and the parent never gets a half-built child.
    if (ErrorPending()) return nullptr;
    // The local owner lets go before AddChild; otherwise the graph would be deleted here while the
    // parent still held it.
    Graph* made = graph.release();
    if (parent) parent->AddChild(made);
    return made;
}

}  // namespace

// Copies each member into a column whose slot 0 is the sample's first observation. Column k,
// member k and graph element k are the same series throughout, so the order of the members decides
// the axes and legends.
Graph* MakeFilterLineGraph(const std::vector<FilterGraphSeries>& members, const char* title, Graph* parent) {
    if (ErrorPending()) return nullptr;
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    const int first = range->first, last = range->last;
    // Both bounds are inclusive: first 5 and last 9 give 5 slots. An empty sample (last below
    // first) gives 0, which leaves the columns empty and the layer without a date range.
    const int span = last >= first ? last - first + 1 : 0;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    // Observations left out inside the span keep their slot and are only marked 0 here, so slot i
    // stays observation first + i and the dates do not shift.
    for (int i = 0; i < span; ++i) mask.included[static_cast<size_t>(i)] = range->IsIncluded(first + i) ? 1 : 0;
    std::vector<std::vector<double>> values(members.size());
    std::vector<const double*> columns;
    for (size_t k = 0; k < members.size(); ++k) {
        values[k].resize(static_cast<size_t>(span));
        for (int i = 0; i < span; ++i) values[k][static_cast<size_t>(i)] = members[k].values->Value(first + i);
        // The pointer stays good because the outer vector got its full size before the loop and a
        // column is not resized again once its address is taken.
        columns.push_back(values[k].data());
    }
    auto graph = std::make_unique<Graph>(parent);
    GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, span, &mask);
    if (!layer || ErrorPending()) return nullptr;
    layer->frequency = range->frequency;
    if (span > 0)
        layer->dateRange = std::make_shared<vsample>(range->frequency, range->GetPeriodStart(first),
                                                     range->GetPeriodDate(last, true));
    graph->PrepareLayers();
    for (size_t k = 0; k < members.size(); ++k) {
        graph->SetSeriesAxis(static_cast<int>(k), members[k].axis);
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k)))
            style->name = members[k].legend.empty() ? members[k].values->GetDisplayNameOrName().c_str()
                                                    : members[k].legend;
    }
    // The title stands centred above the frame, clear of the upper curves
    // and of the right scale's top label.
    if (GrTextObject* text = graph->AddText(title, 0, 1)) {
        text->positionCode = 3;
        text->justification = 2;
        text->autoSize = 1;
    }
    return Finish(std::move(graph), parent);
}

// The four columns form two XY pairs, (gain, grid) and (step, stepGrid), in that order; the
// element numbers used below for axes and legends follow from it. The gain needs at least as many
// values as the grid, since the grid's size is the point count of all four columns.
Graph* MakeFrequencyResponseGraph(const std::vector<double>& gain, const std::vector<double>& grid,
                                  const std::vector<double>& ideal, const std::vector<double>& idealGrid,
                                  Graph* parent) {
    if (ErrorPending()) return nullptr;
    const int points = static_cast<int>(grid.size());
    // The ideal step has fewer points than the grid: NA pads it.
    std::vector<double> step(static_cast<size_t>(points), NA), stepGrid(static_cast<size_t>(points), NA);
    // Stops at the shorter of the two lengths. With 128 grid points and 6 ideal points, slots 0 to
    // 5 are filled and 6 to 127 stay NA. The ideal grid is read at the same index, so it must be
    // as long as the ideal gain.
    for (size_t i = 0; i < ideal.size() && i < step.size(); ++i) {
        step[i] = ideal[i];
        stepGrid[i] = idealGrid[i];
    }
    auto graph = std::make_unique<Graph>(parent);
    std::vector<const double*> columns{gain.data(), grid.data(), step.data(), stepGrid.data()};
    GraphLayer* layer = graph->AddDataLayers(kLayerXYPair, 0, columns, points, nullptr);
    if (!layer || ErrorPending()) return nullptr;
    graph->PrepareLayers();
    // The scale ends at the last grid value, so the grid must not be empty and its largest
    // frequency must come last.
    graph->SetAxisRange(kBottomAxis, 2, 0, grid.back());
    graph->SetSeriesAxis(1, kBottomAxis);
    graph->SetSeriesAxis(0, 0);
    // The names sit on elements 1 and 3, the second column of each pair; the first columns get
    // empty names.
    const char* legends[] = {"", "Actual", "", "Ideal"};
    for (int k = 0; k < 4; ++k)
        if (GraphElementStyle* style = graph->GetElement(k)) style->name = legends[k];
    graph->AddText("Frequency Response Function", 0, 1);
    // The frequency axis' label below the frame's right end, free text.
    if (GrTextObject* label = graph->AddText("cycles/period", 0, 0)) {
        label->positionCode = 4;
        label->justification = 0;
        label->autoSize = 0;
        label->x = InchesToGraphUnits(kResponseLabelLeftInches);
        label->y = InchesToGraphUnits(kResponseLabelTopInches);
        Graph::SetTextFontSize(label, kResponseLabelPoints);
    }
    return Finish(std::move(graph), parent);
}

Graph* MakeSideBySideGraph() { return new Graph(0, kLayerFlagMultiple, nullptr); }

// The member count taken from the graph itself is passed on as the number per row, which keeps
// them all in one row. Null or a pending error makes it do nothing, so it may be called straight
// after members that failed.
void AlignSideBySide(Graph* multiple) {
    if (!multiple || ErrorPending()) return;
    int members = multiple->CountLeafGraphs();
    Graph::Align(multiple, members, 100, 65);
}
