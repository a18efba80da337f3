// Binding a graph layer to a data matrix over a sample, and replacing the sample of a bound layer.
#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/vmatrix.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/samples/vsample.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// The plain range from the first to the last included observation of a
// sample, in its frequency: what the observation axis labels by.
std::shared_ptr<const vsample> SpanRange(const vsample& range) {
    if (range.last < range.first) return nullptr;
    return std::make_shared<vsample>(range.frequency, range.GetPeriodStart(range.first),
                                     range.GetPeriodDate(range.last, true));
}

// The inclusion mask of a sample over its first to last included observation.
GraphSampleMask MaskOf(const vsample& range) {
    GraphSampleMask mask;
    const int32_t span = range.last >= range.first ? range.last - range.first + 1 : 0;
    mask.included.resize(static_cast<size_t>(span));
    for (int32_t k = 0; k < span; ++k) mask.included[static_cast<size_t>(k)] = range.IsIncluded(range.first + k) ? 1 : 0;
    return mask;
}

}  // namespace

void GraphLayer::SetData(vmatrix* matrix, const vsample* dataSample, const std::vector<std::string>* names, int section,
                         bool allSections) {
    assert(matrix && "a layer is bound to a matrix");
    if (ErrorPending()) return;
    std::unique_ptr<vsample> layerSample;
    if (dataSample) {
        layerSample.reset(dataSample->CopySpan(section, allSections));
    } else {
        layerSample = std::make_unique<vsample>(std::max(matrix->GetColumnCount(), 0));
    }
    if (ErrorPending() || !layerSample) return;
    SetMatrixData(matrix, *layerSample);
    if (ErrorPending()) return;
    for (int i = 0; i < SeriesCount(); ++i) {
        const std::string name = names && static_cast<size_t>(i) < names->size() ? (*names)[static_cast<size_t>(i)]
                                                                               : "R" + std::to_string(i + 1);
        graph->SetElementName(firstSeriesIndex + i, name.c_str());
    }
}

void GraphLayer::SetMatrixData(vmatrix* matrix, const vsample& layerSample) {
    assert(matrix && "a layer is bound to a matrix");
    if (ErrorPending()) return;
    const int rows = matrix->GetRowCount();
    const int columns = matrix->GetColumnCount();
    // A symmetric matrix keeps one triangle: its series are the rows of
    // its full square form, made here and dropped when the layer has coded them.
    std::unique_ptr<Matrix> square;
    if (auto* triangle = dynamic_cast<TriangularMatrix*>(matrix)) {
        square.reset(triangle->ExpandToMatrix(nullptr));
        if (ErrorPending() || !square) return;
        matrix = square.get();
    }
    sample = MaskOf(layerSample);
    boundSample = std::make_shared<vsample>(layerSample);
    dateRange = SpanRange(layerSample);
    frequency = layerSample.frequency;
    series.clear();
    const int32_t span = static_cast<int32_t>(sample.included.size());
    // Column j of the matrix holds the j-th included observation of the
    // layer's sample; observations beyond its columns are NA.
    std::vector<double> values(static_cast<size_t>(span));
    const int bound = std::min(rows, kMaxLayerSeries);
    for (int i = 0; i < bound && !ErrorPending(); ++i) {
        int column = 0;
        for (int32_t k = 0; k < span; ++k) {
            double value = NA;
            if (sample.included[static_cast<size_t>(k)]) {
                if (column < columns)
                    if (const double* element = matrix->ElementAt(column, i)) value = *element;
                ++column;
            }
            values[static_cast<size_t>(k)] = value;
        }
        series.push_back(std::make_unique<GrSeries>());
        series.back()->LoadData(sample, values.data());
    }
    graph->IndexLayers();
    Validate();
    graph->IndexLayers();
    // A matrix of more rows than a layer holds is bound as far as it goes
    // and said so, rather than losing series without a word.
    if (rows > kMaxLayerSeries && !ErrorPending())
        SetErrorWithText(kErrorMessageInSubject, "A graph layer holds at most 300 series", "");
}

void GraphLayer::SetSample(const vsample& newSample) {
    // Each observation of the new span keeps the value it had where the
    // old sample held it; observations it did not hold are NA. The values
    // are all read before the old mask goes, which the entries read through.
    GraphSampleMask newMask = MaskOf(newSample);
    const int32_t oldFirst = boundSample ? boundSample->first : 0;
    const int32_t span = static_cast<int32_t>(newMask.included.size());
    std::vector<std::vector<double>> values(series.size(), std::vector<double>(static_cast<size_t>(span)));
    for (size_t n = 0; n < series.size(); ++n)
        for (int32_t k = 0; k < span; ++k) values[n][static_cast<size_t>(k)] = series[n]->GetExactValue(newSample.first + k - oldFirst);
    sample = std::move(newMask);
    for (size_t n = 0; n < series.size(); ++n) {
        auto entry = std::make_unique<GrSeries>();
        entry->periodPlacement = series[n]->periodPlacement;
        entry->scalingMode = series[n]->scalingMode;
        entry->LoadData(sample, values[n].data());
        series[n] = std::move(entry);
    }
    boundSample = std::make_shared<vsample>(newSample);
    dateRange = SpanRange(newSample);
    frequency = newSample.frequency;
    graph->ReleaseCommonSample();
    graph->Relayout();
}
