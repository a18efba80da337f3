// The residual correlogram graph: one spike graph per pair of residuals,
// the correlations of u_o(t) with u_i(t - h) for h = 1 .. L, between bands
// of two asymptotic standard errors, held by a multiple graph when there
// is more than one residual.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/vstring.h"
#include "estimation/var/multivariate_diagnostics.h"
#include "estimation/var/var_text.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"

namespace {

constexpr int kLeftAxis = 0;
constexpr int kOptionPatterns = 6;
constexpr int kOptionLegend = 13;
constexpr int kDashed = 1;
constexpr int kDefaultColour = -1;
const char* const kTitle = "Autocorrelations with 2 Std.Err. Bounds";

}  // namespace

Graph* multivariateDiagnostics::CorrelogramGraph(const VarMatrix& correlogram, const std::string& names) const {
    if (ErrorPending() || n_ == 0) return nullptr;
    const int k = k_, lags = correlogram.columns;
    // A matrix of another shape is not a correlogram of these residuals.
    if (correlogram.rows != k * k || lags < 1) return nullptr;
    double largest = 0.0;
    for (int r = 0; r < correlogram.rows; ++r)
        for (int c = 0; c < lags; ++c) largest = std::max(largest, std::fabs(correlogram(r, c)));
    const double bound = 2 / std::sqrt(static_cast<double>(n_));
    // Every spike inside the bands: the axis runs from -b to b; otherwise
    // it takes in the largest correlation.
    const double half = largest > bound ? largest : static_cast<double>(static_cast<float>(bound));
    std::unique_ptr<Graph> holder;
    if (k * k > 1) holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> single;
    std::vector<std::string> words = SplitVarWords(names);
    words.resize(static_cast<size_t>(k));
    for (int o = 0; o < k; ++o)
        for (int i = 0; i < k; ++i) {
            std::vector<double> values(static_cast<size_t>(lags));
            for (int h = 0; h < lags; ++h) values[static_cast<size_t>(h)] = correlogram(o + i * k, h);
            auto graph = std::make_unique<Graph>(holder.get());
            const std::vector<const double*> columns{values.data()};
            if (!graph->AddDataLayers(kLayerSpike, 0, columns, lags, nullptr) || ErrorPending()) return nullptr;
            graph->PrepareLayers();
            graph->ClearGrids();
            graph->SetAxisScale(kLeftAxis, 0, 0);
            graph->AddLine(kLeftAxis, 0.0, kDefaultColour, 0, 1.0);
            graph->SetOption(kOptionPatterns, -1);
            graph->AddLine(kLeftAxis, bound, kDefaultColour, kDashed, 0.25);
            graph->AddLine(kLeftAxis, -bound, kDefaultColour, kDashed, 0.25);
            graph->SetAxisRange(kLeftAxis, 3, -half, half);
            graph->SetOption(kOptionLegend, 0);
            vstring inner(words[static_cast<size_t>(i)].c_str());
            ParenthesiseIfCompound(inner);
            const std::string label = "Cor(" + words[static_cast<size_t>(o)] + "," + inner.c_str() + "(-i))";
            graph->AddText(holder ? label.c_str() : (std::string(kTitle) + "\r\n" + label).c_str(), 0, 1);
            if (holder) holder->AddChild(graph.release());
            else single = std::move(graph);
        }
    if (!holder) return single.release();
    holder->AddText(kTitle, 0, 1);
    Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
}
