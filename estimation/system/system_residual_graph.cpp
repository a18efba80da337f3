// The residual graph of a system (one line graph per equation with bands
// of one standard error of regression), and the line graphs over a sample
// that it shares with the conditional covariance graphs.
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "estimation/system/system.h"
#include "estimation/system/system_residual_work.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kLeftAxis = 0;
constexpr int kOptionLegend = 13;
constexpr int kDashed = 1;
constexpr int kDefaultColour = -1;

}  // namespace

// One flag per period from first to last: a sample over periods 11 to 15 gives five flags, with
// flag 0 for period 11. A sample whose last period precedes its first gives an empty mask.
GraphSampleMask SampleMask(const sample& shown) {
    GraphSampleMask mask;
    const int span = shown.last >= shown.first ? shown.last - shown.first + 1 : 0;
    mask.included.assign(static_cast<size_t>(span), 0);
    for (int t = 0; t < span; ++t) mask.included[static_cast<size_t>(t)] = shown.IsIncluded(shown.first + t) ? 1 : 0;
    return mask;
}

// The values must run parallel to the mask, element t belonging to period shown.first + t, because
// only the mask's length is passed on as the number of points.
std::unique_ptr<Graph> SampleLineGraph(GraphObject* parent, const std::vector<double>& values, const GraphSampleMask& mask,
                                       const sample& shown) {
    auto graph = std::make_unique<Graph>(parent);
    const int span = static_cast<int>(mask.included.size());
    const std::vector<const double*> columns{values.data()};
    GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, span, &mask);
    if (!layer || ErrorPending()) return nullptr;
    layer->frequency = shown.frequency;
    // An empty sample has no first or last date to read, so the layer then keeps its own date
    // range.
    if (span > 0)
        layer->dateRange =
            std::make_shared<vsample>(shown.frequency, shown.GetPeriodStart(shown.first), shown.GetPeriodDate(shown.last, true));
    graph->PrepareLayers();
    graph->SetOption(kOptionLegend, 0);
    return graph;
}

viewObject* System::MakeResidualGraph() {
    if (ErrorPending()) return nullptr;
    if (!results.estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    SystemResidualWork work(*this);
    // The run has to come first: the span, labels, rows and residuals used below are read from the
    // work afterwards.
    if (!work.Run(0, false)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    sample shown(page, work.SpanText().c_str());
    if (ErrorPending()) return nullptr;
    const GraphSampleMask mask = SampleMask(shown);
    const int span = static_cast<int>(mask.included.size());
    const std::vector<std::string> labels = work.Labels(false);
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    for (int e = 0; e < work.M; ++e) {
        // Periods of the span without a residual stay NA.
        std::vector<double> values(static_cast<size_t>(span), NA);
        for (int p = 0; p < work.T; ++p) {
            // Work rows are workfile periods, shifted here to places in the span: with a first
            // period of 11, row 14 goes to element 3. Residuals lie equation by equation, so with
            // T = 40 the second equation's point 3 is element 43.
            const int t = work.rows[static_cast<size_t>(p)] - shown.first;
            if (t >= 0 && t < span)
                values[static_cast<size_t>(t)] = work.residuals[static_cast<size_t>(e) * static_cast<size_t>(work.T) + static_cast<size_t>(p)];
        }
        std::unique_ptr<Graph> graph = SampleLineGraph(holder.get(), values, mask, shown);
        if (!graph) return nullptr;
        graph->AddLine(kLeftAxis, 0.0, kDefaultColour, 0, 1.0);
        // The bands need a stored standard error. Without statistics, or with an NA for this
        // equation, the graph has just its zero line.
        if (results.HasStats()) {
            const double se = results.Stat(e, kStatSe);
            if (!IsNA(se)) {
                graph->AddLine(kLeftAxis, se, kDefaultColour, kDashed, 0.5);
                graph->AddLine(kLeftAxis, -se, kDefaultColour, kDashed, 0.5);
            }
        }
        graph->AddText(labels[static_cast<size_t>(e)].c_str(), 0, 1);
        // The holder takes over the finished graph, hence the release. On an early return, the
        // holder and an unreleased graph are freed by their pointers.
        holder->AddChild(graph.release());
    }
    Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
}
