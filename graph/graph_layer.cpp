// Copies and series of graph layers.
#include "graph/graph_layer.h"

#include "graph/graph.h"

std::unique_ptr<GraphLayer> GraphLayer::Clone(Graph* newGraph) const {
    auto copy = std::make_unique<GraphLayer>(newGraph);
    copy->index = index;
    copy->firstSeriesIndex = firstSeriesIndex;
    copy->sample = sample;
    for (const auto& entry : series) {
        auto seriesCopy = std::make_unique<GrSeries>();
        seriesCopy->CopyFrom(&copy->sample, *entry);
        copy->series.push_back(std::move(seriesCopy));
    }
    return copy;
}

GrSeries& GraphLayer::AddSeries(const double* values) {
    series.push_back(std::make_unique<GrSeries>());
    series.back()->LoadData(sample, values);
    return *series.back();
}

void GraphLayer::SetSeriesAxis(int n, int axis) {
    if (n < 0 || n >= SeriesCount() || axis < 0 || axis > 3) return;
    GraphElementStyle* style = graph->GetAttributes()->GetElement(firstSeriesIndex + n, 1);
    style->requestedAxis = static_cast<uint8_t>(axis);
    style->effectiveAxis = static_cast<uint8_t>(axis);
}
