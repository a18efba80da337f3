// The state-space graph classes and the multiple line graphs of series
// shared by the state-space and likelihood views.
#include "estimation/statespace/ss_graphs.h"

#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/kinds/graph_kinds.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr uint32_t kLineType = 16;
constexpr int kLeftAxis = 0;
constexpr int kRightAxis = 1;
constexpr int kRangeIncluding = 3;
constexpr int kOptionLinePatterns = 6;
constexpr uint16_t kScalesOverlap = 0x20;

// Not NA and within the range a graph can draw.
bool Plottable(double value) { return !IsMissing(value) && std::fabs(value) <= 1e37; }

// The dates of the page over the span on the graph's first layer.
void DateLayer(Graph& graph, const SSGraphSpan& span) {
    // Without a page there are no dates to give, and an empty span has no first or last period.
    if (!span.page || graph.LayerCount() == 0 || span.Length() == 0) return;
    GraphLayer* layer = graph.GetLayer(0);
    // Made only to turn page observations into dates and to supply the frequency; it is gone when
    // the function returns.
    sample dated(span.page, -1, nullptr);
    if (ErrorPending()) return;
    layer->frequency = dated.frequency;
    layer->dateRange = std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(span.first),
                                                 dated.GetPeriodDate(span.last, true));
}

GraphLayer* AddLineColumns(Graph& graph, const SSGraphSpan& span, const std::vector<const double*>& columns,
                           const GraphSampleMask* mask) {
    // Declared outside the if because mask may point to it until AddDataLayers has run.
    GraphSampleMask all;
    if (!mask) {
        all.included.assign(static_cast<size_t>(span.Length()), 1);
        mask = &all;
    }
    GraphLayer* layer = graph.AddDataLayers(kLayerLine, 0, columns, span.Length(), mask);
    if (!layer || ErrorPending()) return nullptr;
    // Has to follow AddDataLayers, since the dates are written to the layer it creates.
    DateLayer(graph, span);
    return layer;
}

void Name(Graph& graph, int n, const std::string& text) {
    if (GraphElementStyle* style = graph.GetElement(n)) style->name = text;
}

// Band limits of a positive plottable band; the left axis then includes
// minus to plus the band.
bool ApplyBand(Graph& graph, double band, float* low, float* high) {
    // NA, infinite and oversized values fail the first test, zero and negative ones the second. On
    // false, low, high and the axis stay as they were; a band of 2 gives -2 and 2.
    if (!Plottable(band) || !(band > 0)) return false;
    *low = static_cast<float>(-band);
    *high = static_cast<float>(band);
    graph.SetAxisRange(kLeftAxis, kRangeIncluding, -band, band);
    return true;
}

}  // namespace

SSActFitResidGraph::SSActFitResidGraph(const SSGraphSpan& span, const double* actual, const double* predicted,
                                       const double* standardized, double band, GraphObject* parent)
    : Graph(kLineType, 0, parent) {
    if (ErrorPending()) return;
    // The column order fixes the element numbers used below: 0 the standardized residuals, 1 the
    // actual, 2 the predicted. It differs from the parameter order.
    if (!AddLineColumns(*this, span, {standardized, actual, predicted}, nullptr)) return;
    // Element 0 is not moved and stays on the left axis, so residuals near zero are not flattened
    // by the level of the signal.
    SetSeriesAxis(1, kRightAxis);
    SetSeriesAxis(2, kRightAxis);
    PrepareLayers();
    SetType(kLineType, 0, 0);
    // Must keep the order of the columns above.
    const char* legends[3] = {"Std. Residuals", "Actual", "Predicted"};
    for (int n = 0; n < 3; ++n) {
        SetElementPresetStyle(n, n);
        Name(*this, n, legends[n]);
    }
    // Clears one flag and keeps the rest; the cast is needed because the operation widens to int.
    GetAttributes()->scaleFlags = static_cast<uint16_t>(GetAttributes()->scaleFlags & ~kScalesOverlap);
    AddLine(kLeftAxis, 0.0, -1, 0, 0.5);
    hasBand = ApplyBand(*this, band, &bandLow, &bandHigh);
}

SeriesSEGraph::SeriesSEGraph(const SSGraphSpan& span, const double* values, const double* se, double band,
                             GraphObject* parent)
    : Graph(kLineType, 0, parent) {
    if (ErrorPending()) return;
    const int length = span.Length();
    // Declared at this level because columns keeps pointers into them, which must stay valid until
    // the layer has been added.
    std::vector<double> lower, upper;
    std::vector<const double*> columns{values};
    if (se) {
        lower.assign(static_cast<size_t>(length), NA);
        upper.assign(static_cast<size_t>(length), NA);
        for (int i = 0; i < length; ++i) {
            const double x = values[i], s = se[i];
            // Where either value is missing both limits stay NA, so the band breaks there.
            // Otherwise x = 5 with s = 1.5 gives 2 and 8.
            if (IsMissing(x) || IsMissing(s)) continue;
            lower[static_cast<size_t>(i)] = x - 2 * s;
            upper[static_cast<size_t>(i)] = x + 2 * s;
        }
        columns.push_back(lower.data());
        columns.push_back(upper.data());
    }
    if (!AddLineColumns(*this, span, columns, nullptr)) return;
    PrepareLayers();
    SetType(kLineType, 0, 0);
    SetElementPresetStyle(0, 0);
    if (se) {
        // The plus-minus sign (character 177) leads the band's legend.
        Name(*this, 1, "\xB1 2 S.E.");
        // Both limits share one preset so that they look alike, and only element 1 is named.
        SetElementPresetStyle(1, 1);
        SetElementPresetStyle(2, 1);
    } else {
        // band is used only in this branch; with standard errors hasBand stays false, although
        // limits are drawn.
        hasBand = ApplyBand(*this, band, &bandLow, &bandHigh);
    }
    SetOption(kOptionLinePatterns, -1);
}

Graph* MakeSeriesMultipleGraph(const SSGraphSpan& span, const std::vector<std::vector<double>>& columns,
                               const std::vector<std::string>& names, const std::vector<char>& included,
                               const std::string& title) {
    if (ErrorPending()) return nullptr;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span.Length()), 1);
    // A list shorter than the span leaves the remaining observations in: {1, 0} over four
    // observations gives 1, 0, 1, 1. Extra entries are ignored.
    for (size_t i = 0; i < mask.included.size() && i < included.size(); ++i) mask.included[i] = included[i] ? 1 : 0;
    // Holds pointers into columns, so the caller's vectors must stay unchanged until the graph has
    // been constructed.
    std::vector<GraphSeriesColumn> list;
    for (size_t i = 0; i < columns.size(); ++i)
        list.push_back({columns[i].data(), i < names.size() ? names[i] : std::string()});
    std::unique_ptr<Graph> graph(ConstructMultipleGraph(list, span.Length(), &mask, kLineType, 0, true));
    if (!graph || ErrorPending()) return nullptr;
    // NextLeafGraph takes no argument, so the position of the walk is kept outside this loop; do
    // not start another walk in its body.
    for (Graph* leaf = Graph::FirstLeafGraph(graph.get()); leaf; leaf = Graph::NextLeafGraph()) DateLayer(*leaf, span);
    if (!title.empty()) graph->AddText(title.c_str(), 0, 1);
    if (ErrorPending()) return nullptr;
    return graph.release();
}
