// The forecast graph: the forecast over the forecast sample with the band
// of two standard errors either side, taken on the scale of the dependent
// expression and mapped back to the series, dated as the page is.
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/forecast_handler.h"
#include "expr/eval/rpn_equation.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/kinds/graph_kinds.h"
#include "workfile/pages/workfile.h"

namespace {

// A forecast graph's type word: lines of the forecast and its band ends.
constexpr uint32_t kForecastGraphType = 16;

}  // namespace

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
    std::unique_ptr<Graph> graph(ConstructForecastGraph(kForecastGraphType, 0, list, span, &mask, nullptr));
    if (ErrorPending() || !graph) return nullptr;
    if (GraphLayer* layer = graph->LayerCount() > 0 ? graph->GetLayer(0) : nullptr) {
        sample dated(page_, -1, nullptr);
        layer->frequency = dated.frequency;
        layer->dateRange = std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(first_),
                                                     dated.GetPeriodDate(last_, true));
    }
    return graph.release();
}
