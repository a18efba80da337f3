// A graph's observation labels (one text per observation of its first layer's range) and the sorting of its observations.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/numbers/na.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/graph.h"

void Graph::AllocObsLabels(int /*width*/) {
    const GraphLayer* layer = GetLayer(0);
    if (!layer) return;
    obsLabels = std::make_unique<std::vector<std::string>>(layer->sample.included.size());
}

void Graph::SetObsLabels(std::vector<std::string> labels) {
    obsLabels = std::make_unique<std::vector<std::string>>(std::move(labels));
    attributes->scaleFlags = static_cast<uint16_t>(attributes->scaleFlags & ~0x04);
}

int Graph::HasOwnObsLabels() const { return obsLabels && !(attributes->scaleFlags & 0x04); }

std::string Graph::DateLabelOf(const GraphLayer& layer, int index) const {
    const vsample* range = layer.dateRange.get();
    if (!range) return std::to_string(index + 1);
    if (attributes->formatMode == 9 && attributes->dateFormat[0])
        return range->FormatObsDateWithPicture(index, attributes->dateFormat).c_str();
    return range->FormatObsLabel(index).c_str();
}

void Graph::BuildObsLabels() {
    const GraphLayer* layer = GetLayer(0);
    if (!layer) return;
    AllocObsLabels(1);
    std::vector<std::string>& labels = *obsLabels;
    for (size_t i = 0; i < labels.size(); ++i) labels[i] = DateLabelOf(*layer, static_cast<int>(i));
    attributes->connectMode = static_cast<uint8_t>(attributes->connectMode & ~0x05);
    attributes->scaleFlags = static_cast<uint16_t>(attributes->scaleFlags & ~0x04);
}

void Graph::RebuildObsLabels() { BuildObsLabels(); }

void Graph::ObsLabelsFromTimeScale() {
    const GraphLayer* layer = GetLayer(0);
    if (!layer || !obsLabels) return;
    std::vector<std::string>& labels = *obsLabels;
    for (size_t i = 0; i < labels.size(); ++i) labels[i] = DateLabelOf(*layer, static_cast<int>(i));
}

void Graph::ResetObsLabels(int clear) {
    if (!obsLabels || (attributes->scaleFlags & 0x04)) RebuildObsLabels();
    if (!obsLabels) return;
    if (clear) {
        for (std::string& label : *obsLabels) label.clear();
    } else if (attributes->formatMode > 0) {
        ObsLabelsFromTimeScale();
    }
}

void Graph::ClearObsLabels() {
    obsLabels.reset();
    obsGroupLabels.clear();
}

namespace {

// The order of two observations by one key column: NA after every number
// in either direction, equal values tied.
inline int CompareValues(double a, double b, bool descending) {
    const bool naA = IsNA(a), naB = IsNA(b);
    if (naA || naB) return naA == naB ? 0 : (naA ? 1 : -1);
    if (a == b) return 0;
    return (a < b) != descending ? -1 : 1;
}

}  // namespace

void Graph::SortObservations(const int keys[3], const int descending[3], int keyCount) {
    GraphLayer* first = GetLayer(0);
    if (!first || keyCount < 1) return;
    if (keys[0] == -1 && !HasOwnObsLabels()) return;
    if (!HasOwnObsLabels()) BuildObsLabels();
    const size_t span = first->sample.included.size();
    // Every series of every layer over the same range, at the precision it
    // was loaded with: the 16-bit codes would tie values closer than a step
    // and lose precision at every reload.
    std::vector<std::vector<double>> values;
    for (const auto& layer : layers) {
        if (layer->sample.included.size() != span) continue;
        for (const auto& entry : layer->series) {
            std::vector<double> column(span);
            for (size_t i = 0; i < span; ++i) column[i] = entry->GetExactValue(static_cast<int32_t>(i));
            values.push_back(std::move(column));
        }
    }
    const std::vector<std::string>& labels = *obsLabels;
    struct Key {
        const std::vector<double>* column;  // null for the labels
        bool descending;
    };
    std::vector<Key> order;
    for (int k = 0; k < keyCount && k < 3; ++k) {
        if (keys[k] >= static_cast<int>(values.size())) continue;
        order.push_back(Key{keys[k] < 0 ? nullptr : &values[static_cast<size_t>(keys[k])], descending[k] != 0});
    }
    std::vector<int32_t> permutation(span);
    std::iota(permutation.begin(), permutation.end(), 0);
    std::stable_sort(permutation.begin(), permutation.end(), [&](int32_t a, int32_t b) {
        for (const Key& key : order) {
            int c;
            if (key.column) {
                c = CompareValues((*key.column)[static_cast<size_t>(a)], (*key.column)[static_cast<size_t>(b)], key.descending);
            } else {
                c = labels[static_cast<size_t>(a)].compare(labels[static_cast<size_t>(b)]);
                c = c == 0 ? 0 : ((c < 0) != key.descending ? -1 : 1);
            }
            if (c != 0) return c < 0;
        }
        return false;
    });
    std::vector<std::string> sortedLabels(span);
    for (size_t i = 0; i < span; ++i) sortedLabels[i] = std::move((*obsLabels)[static_cast<size_t>(permutation[i])]);
    *obsLabels = std::move(sortedLabels);
    size_t column = 0;
    std::vector<double> reordered(span);
    for (const auto& layer : layers) {
        if (layer->sample.included.size() != span) continue;
        GraphSampleMask& mask = layer->sample;
        std::vector<uint8_t> included(span);
        for (size_t i = 0; i < span; ++i) included[i] = mask.included[static_cast<size_t>(permutation[i])];
        mask.included = std::move(included);
        for (const auto& entry : layer->series) {
            const std::vector<double>& source = values[column++];
            for (size_t i = 0; i < span; ++i) reordered[i] = source[static_cast<size_t>(permutation[i])];
            entry->LoadData(mask, reordered.data());
        }
    }
    // Sorted observations are joined by lines whatever gaps lay between them.
    attributes->connectMode = 2;
}
