// The quantile process as graphs: for each coefficient its estimates across
// the quantiles with the confidence band either side, plotted against the
// quantile on a fixed 0 to 1 axis.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_process.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "numerics/special/normal_family.h"

namespace {

constexpr int kBottomAxis = 2;
constexpr int kUserLimits = 2;
constexpr int kOptionLegend = 13;
// The quantile runs along the bottom axis, the coefficient up the left.
constexpr uint32_t kXYLineType = 0x10001;

std::string SizeTitle(double size) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", size * 100);
    return std::string("Quantile Process Estimates (") + buffer + "% CI)";
}

// One coefficient's graph: the rows are the quantiles, the estimates and
// the upper and lower ends of the band.
std::unique_ptr<Graph> CoefficientGraph(const std::vector<std::vector<double>>& rows, const std::string& title,
                                        GraphObject* parent) {
    auto graph = std::make_unique<Graph>(parent);
    std::vector<const double*> columns;
    for (const std::vector<double>& row : rows) columns.push_back(row.data());
    const int nq = static_cast<int>(rows[0].size());
    GraphLayer* layer = graph->AddDataLayers(kXYLineType, 0, columns, nq, nullptr);
    if (!layer || ErrorPending()) return nullptr;
    graph->PrepareLayers();
    const char* names[] = {"Quantile", "", "", ""};
    for (int s = 0; s < 4; ++s)
        if (GraphElementStyle* style = graph->GetElement(s)) style->name = names[s];
    graph->SetElementPresetStyle(1, 0);
    graph->SetElementPresetStyle(2, 1);
    // The two ends of the band are one band: the lower end takes the upper
    // end's line.
    GraphElementStyle* upper = layer->GetElementAttributes(2);
    GraphElementStyle* lower = layer->GetElementAttributes(3);
    if (upper && lower && upper != lower) {
        lower->color = upper->color;
        lower->linePattern = upper->linePattern;
        lower->lineWidth = upper->lineWidth;
        lower->symbol = upper->symbol;
        lower->symbolSize = upper->symbolSize;
    }
    graph->SetAxisRange(kBottomAxis, kUserLimits, 0.0, 1.0);
    // Only the estimates and the band are drawn, and none of them has a
    // name to show.
    graph->SetOption(kOptionLegend, 0);
    if (!title.empty()) graph->AddText(title.c_str(), 0, 1);
    return graph;
}

}  // namespace

Graph* MakeQuantileProcessGraph(const std::vector<double>& taus, const std::vector<double>& coefficients,
                                const std::vector<double>& covariance, const std::vector<std::string>& labels,
                                double size) {
    if (ErrorPending()) return nullptr;
    const int nq = static_cast<int>(taus.size()), k = static_cast<int>(labels.size()), total = nq * k;
    if (nq < 1 || k < 1 || static_cast<int>(coefficients.size()) < total) return nullptr;
    const double z = NormalQuantile((size + 1) / 2);
    std::unique_ptr<Graph> holder;
    if (k >= 2) holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> single;
    for (int j = 0; j < k; ++j) {
        std::vector<std::vector<double>> rows(4, std::vector<double>(static_cast<size_t>(nq), NA));
        for (int i = 0; i < nq; ++i) {
            const size_t u = static_cast<size_t>(i * k + j);
            const double b = coefficients[u];
            const double variance = covariance.size() == static_cast<size_t>(total) * static_cast<size_t>(total)
                                        ? covariance[u * static_cast<size_t>(total) + u]
                                        : NA;
            const double se = IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance);
            rows[0][static_cast<size_t>(i)] = taus[static_cast<size_t>(i)];
            rows[1][static_cast<size_t>(i)] = b;
            if (!IsMissing(b) && !IsMissing(se)) {
                rows[2][static_cast<size_t>(i)] = b + z * se;
                rows[3][static_cast<size_t>(i)] = b - z * se;
            }
        }
        const std::string& label = labels[static_cast<size_t>(j)];
        // A lone graph carries the whole title above its coefficient's name.
        auto graph = CoefficientGraph(rows, holder ? label : SizeTitle(size) + "\r\n" + label, holder.get());
        if (!graph) return nullptr;
        if (holder) holder->AddChild(graph.release());
        else single = std::move(graph);
    }
    if (!holder) return ErrorPending() ? nullptr : single.release();
    holder->AddText(SizeTitle(size).c_str(), 0, 1);
    Graph::ArrangeMultiple(holder.get(), -1);
    return ErrorPending() ? nullptr : holder.release();
}
