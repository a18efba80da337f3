// The forecast graph: the forecast over the forecast sample with the band
// of two standard errors either side, taken on the scale of the dependent
// expression and mapped back to the series, dated as the page is.
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "expr/eval/rpn_equation.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/kinds/graph_kinds.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// A forecast graph's type word: lines of the forecast and its band ends.
constexpr uint32_t kForecastGraphType = 16;

}  // namespace

void AddForecastEvaluationText(Graph* graph, DenseTable* evaluation) {
    if (!graph || !evaluation || ErrorPending()) return;
    // With the variance graph below it, the text goes on the forecast's.
    if (graph->IsMultiple()) graph = Graph::CastToGraph(graph->GetChild(0));
    if (!graph) return;
    graph->SetOption(14, 0);
    const auto cellText = [&](int column, int row) {
        const vstring* text = evaluation->GetCellText(column, row, 0);
        return text ? std::string(text->c_str()) : std::string();
    };
    const int rows = cellText(0, 3).compare(0, 8, "Adjusted") == 0 ? 13 : 12;
    std::string lines;
    for (int row = 0; row < rows; ++row) {
        std::string label = cellText(0, row);
        if (label.empty()) continue;
        const std::string value = cellText(1, row);
        if (label == "Mean Absolute Percentage Error") label = "Mean Abs. Percent Error";
        const size_t limit = value.empty() ? 37 : 30, kept = value.empty() ? 34 : 27;
        if (label.size() > limit) label = label.substr(0, kept) + "...";
        if (!lines.empty()) lines += "\r\n";
        lines += label;
        if (!value.empty()) lines += " \t" + value;
    }
    GrTextObject* text = graph->AddText(lines.c_str(), 0, 0);
    if (!text) return;
    // Right of the graph, level with its top, in 12 points.
    text->positionCode = 4;
    text->x = 25 * 72 + graph->GetSizeCentipoints();
    text->y = 0;
    text->justification = 1;
    text->autoSize = 0;
    text->format = 6;  // the values at tab stops of 6 digit widths
    Graph::SetTextFontSize(text, 12);
}

Graph* ForecastHandler::MakeForecastGraph() {
    if (ErrorPending() || last_ < first_) return nullptr;
    const int span = last_ - first_ + 1;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    std::vector<double> forecast(static_cast<size_t>(span), NA), upper, lower;
    for (int i = 0; i < span; ++i) {
        const int t = first_ + i;
        mask.included[static_cast<size_t>(i)] = Included(t) ? 1 : 0;
        forecast[static_cast<size_t>(i)] = forecast_->Value(t);
    }
    std::vector<GraphSeriesColumn> list{{forecast.data(), options_.forecastName}};
    if (standardErrors_) {
        upper.assign(static_cast<size_t>(span), NA);
        lower.assign(static_cast<size_t>(span), NA);
        // A dependent expression (LOG(Y)) takes its band on its own scale:
        // expression(end) = expression(forecast) +- 2 S.E., solved for the
        // series at each observation.
        const bool mapped = expression_ && !options_.secondTarget && !seriesScale_;
        for (int i = 0; i < span; ++i) {
            const int t = first_ + i;
            const double f = forecast[static_cast<size_t>(i)], se = standardErrors_->Value(t);
            if (!Included(t) || IsMissing(f) || IsMissing(se)) continue;
            if (!mapped) {
                upper[static_cast<size_t>(i)] = f + 2 * se;
                lower[static_cast<size_t>(i)] = f - 2 * se;
                continue;
            }
            const double centre = expression_->Evaluate(t);
            if (ErrorPending()) {
                ClearError();
                continue;
            }
            if (IsMissing(centre)) continue;
            upper[static_cast<size_t>(i)] = SolveDependent(t, centre + 2 * se);
            lower[static_cast<size_t>(i)] = SolveDependent(t, centre - 2 * se);
            forecast_->SetValue(t, f);
        }
        list.push_back({upper.data(), "upper"});
        list.push_back({lower.data(), "lower"});
    }
    // An ARCH equation's variance forecast is a second graph below the
    // forecast's, in one multiple graph.
    std::unique_ptr<Graph> outer;
    const bool withVariance = equation_.coarseMethod == kMethodArch && !archVariance_.empty();
    if (withVariance) outer = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> graph(ConstructForecastGraph(kForecastGraphType, 0, list, span, &mask, outer.get()));
    if (ErrorPending() || !graph) return nullptr;
    sample dated(page_, -1, nullptr);
    const auto dateLayer = [&](Graph* target) {
        if (GraphLayer* layer = target->LayerCount() > 0 ? target->GetLayer(0) : nullptr) {
            layer->frequency = dated.frequency;
            layer->dateRange = std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(first_),
                                                         dated.GetPeriodDate(last_, true));
        }
    };
    dateLayer(graph.get());
    if (!outer) return graph.release();
    outer->AddChild(graph.release());
    std::vector<double> variance(static_cast<size_t>(span), NA);
    for (int i = 0; i < span; ++i)
        if (first_ + i < static_cast<int>(archVariance_.size()))
            variance[static_cast<size_t>(i)] = archVariance_[static_cast<size_t>(first_ + i)];
    auto varianceGraph = std::make_unique<Graph>(outer.get());
    if (!varianceGraph->AddDataLayers(kForecastGraphType, 0, {variance.data()}, span, &mask) || ErrorPending())
        return nullptr;
    dateLayer(varianceGraph.get());
    varianceGraph->PrepareLayers();
    varianceGraph->ClearGrids();
    varianceGraph->SetOption(14, 0);
    if (GraphElementStyle* style = varianceGraph->GetElement(0)) style->name = "Forecast of Variance";
    varianceGraph->SetOption(13, 1);
    outer->AddChild(varianceGraph.release());
    Graph::Align(outer.get(), 1, 120, 120);
    return ErrorPending() ? nullptr : outer.release();
}
