// A graph's observation labels (one text per observation of its first layer's range) and the sorting of its observations.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/numbers/na.h"
#include "data/dates/date_calendar.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/graph.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

void Graph::AllocObsLabels(int /*width*/) {
    const GraphLayer* layer = GetLayer(0);
    if (!layer) return;
    // One empty label per position of the first layer, included or not; earlier labels are
    // dropped.
    obsLabels = std::make_unique<std::vector<std::string>>(layer->sample.included.size());
}

// Clearing flag 0x04 makes these count as the graph's own labels. There must be one for each
// position of the first layer, since SortObservations indexes them over that whole range.
void Graph::SetObsLabels(std::vector<std::string> labels) {
    obsLabels = std::make_unique<std::vector<std::string>>(std::move(labels));
    attributes->scaleFlags = static_cast<uint16_t>(attributes->scaleFlags & ~0x04);
}

int Graph::HasOwnObsLabels() const { return obsLabels && !(attributes->scaleFlags & 0x04); }

std::string Graph::DateLabelOf(const GraphLayer& layer, int index) const {
    // Labels of the range come first, then the plain number (index 0 gives "1") when there is no
    // date range, then the date picture or the default date format.
    if (layer.rangeLabels && index >= 0 && index < static_cast<int>(layer.rangeLabels->size()))
        return (*layer.rangeLabels)[static_cast<size_t>(index)];
    const vsample* range = layer.dateRange.get();
    if (!range) return std::to_string(index + 1);
    if (attributes->formatMode == 9 && attributes->dateFormat[0])
        return range->FormatObsDateWithPicture(index, attributes->dateFormat).c_str();
    return range->FormatObsLabel(index).c_str();
}

namespace {

// Whether a run of excluded observations lies between included ones.
bool HasInnerGaps(const std::vector<uint8_t>& included) {
    // Included flags 1, 0, 1 have an inner gap; 0, 1, 1, 0 do not, since excluded ends do not
    // count.
    bool seen = false, excluded = false;
    for (const uint8_t in : included) {
        if (in && seen && excluded) return true;
        if (in) seen = true;
        else if (seen) excluded = true;
    }
    return false;
}

}  // namespace

void Graph::RebaseOnGaps(GraphLayer* layer) {
    // Each included observation keeps a position; each run of excluded
    // observations between them shrinks to one excluded position, labelled
    // by the run's first observation. Excluded observations before the
    // first included one and after the last have no position.
    const std::vector<uint8_t>& included = layer->sample.included;
    // source holds the old position behind each new one. Flags 0 1 0 0 1 1 0 give source 1, 2, 4,
    // 5 and kept 1, 0, 1, 1.
    std::vector<int32_t> source;
    std::vector<uint8_t> kept;
    for (size_t i = 0; i < included.size(); ++i) {
        if (included[i]) {
            source.push_back(static_cast<int32_t>(i));
            kept.push_back(1);
        } else if (!kept.empty() && kept.back()) {
            source.push_back(static_cast<int32_t>(i));
            kept.push_back(0);
        }
    }
    while (!kept.empty() && !kept.back()) {
        kept.pop_back();
        source.pop_back();
    }
    // Labels and values are read while the layer still has its old mask, date range and range
    // labels; the old positions in source mean nothing once those are replaced.
    auto labels = std::make_shared<std::vector<std::string>>();
    labels->reserve(source.size());
    for (const int32_t i : source) labels->push_back(DateLabelOf(*layer, i));
    std::vector<std::vector<double>> values;
    for (const auto& entry : layer->series) {
        std::vector<double> column(source.size(), NA);
        for (size_t p = 0; p < source.size(); ++p)
            if (kept[p]) column[p] = entry->GetExactValue(source[p]);
        values.push_back(std::move(column));
    }
    layer->sample.included = std::move(kept);
    for (size_t k = 0; k < layer->series.size(); ++k) layer->series[k]->LoadData(layer->sample, values[k].data());
    // The positions are no longer a run of periods: numbered by their labels.
    layer->dateRange.reset();
    layer->frequency = kFrequencyUndated;
    layer->rangeLabels = std::move(labels);
    attributes->intervalText[0] = '\0';
}

void Graph::BuildObsLabels() {
    GraphLayer* layer = GetLayer(0);
    if (!layer) return;
    const bool undated = !layer->dateRange || layer->dateRange->frequency == kFrequencyUndated;
    const bool panel = layer->rangeLabels && layer->crossSections > 1;
    // Restricted to a single layer: shortening the first one would put it out of step with the
    // others.
    if (LayerCount() == 1 && (undated || panel) && HasInnerGaps(layer->sample.included)) RebaseOnGaps(layer);
    // Allocated after the gaps are closed, because that can change the number of positions.
    AllocObsLabels(1);
    std::vector<std::string>& labels = *obsLabels;
    for (size_t i = 0; i < labels.size(); ++i) labels[i] = DateLabelOf(*layer, static_cast<int>(i));
    attributes->connectMode = static_cast<uint8_t>(attributes->connectMode & ~0x05);
    attributes->scaleFlags = static_cast<uint16_t>(attributes->scaleFlags & ~0x04);
}

void Graph::UpdateObsLabels(const workfile* page, int firstObs, int count) {
    const WFStructure* structure = page ? page->structure : nullptr;
    if (!structure || !structure->HasIdentifiers() || count <= 0) return;
    // A regular dated page of one cross-section labels by its dates.
    if (structure->HasDatedIdentifiers() && structure->CrossSectionCount() == 1 && structure->IsRegularDateSeries())
        return;
    auto labels = std::make_shared<std::vector<std::string>>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) (*labels)[static_cast<size_t>(i)] = structure->GetObsLabel(firstObs + i, false);
    // Counts the cross-sections that overlap the shown observations, with high inclusive. For
    // observations 5 to 9, a section from 0 to 9 counts and one from 10 to 19 does not. More than
    // one lets BuildObsLabels close inner gaps.
    int sections = 0;
    for (int n = 0; n < structure->CrossSectionCount(); ++n) {
        int low = 0, high = -1;
        if (structure->GetCrossSectionRange(n, &low, &high) && high >= firstObs && low < firstObs + count) ++sections;
    }
    bool labelled = false;
    for (const auto& layer : layers) {
        if (static_cast<int>(layer->sample.included.size()) != count) continue;
        // Layers of matching length share one label vector; BuildObsLabels gives a layer a new
        // vector instead of editing this one.
        layer->rangeLabels = labels;
        layer->crossSections = std::max(sections, 1);
        labelled = true;
    }
    if (labelled) BuildObsLabels();
}

void Graph::RebuildObsLabels() { BuildObsLabels(); }

void Graph::ObsLabelsFromTimeScale() {
    const GraphLayer* layer = GetLayer(0);
    if (!layer || !obsLabels) return;
    // Rewrites the texts in place: unlike BuildObsLabels it neither closes gaps nor changes flags.
    std::vector<std::string>& labels = *obsLabels;
    for (size_t i = 0; i < labels.size(); ++i) labels[i] = DateLabelOf(*layer, static_cast<int>(i));
}

void Graph::ResetObsLabels(int clear) {
    if (!obsLabels || (attributes->scaleFlags & 0x04)) RebuildObsLabels();
    // Still null when the graph has no layer to build labels from.
    if (!obsLabels) return;
    // Clearing blanks the texts but keeps their number; otherwise a format mode of 0 leaves the
    // labels as they are.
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
    // For 3 and 5 descending, a < b equals descending, so the result is 1 and 5 comes first.
    return (a < b) != descending ? -1 : 1;
}

}  // namespace

void Graph::SortObservations(const int keys[3], const int descending[3], int keyCount) {
    GraphLayer* first = GetLayer(0);
    if (!first || keyCount < 1) return;
    // Key -1 means the labels. As first key it needs the graph's own labels; generated ones do not
    // start a sort.
    if (keys[0] == -1 && !HasOwnObsLabels()) return;
    if (!HasOwnObsLabels()) BuildObsLabels();
    // Read after BuildObsLabels, which may have shortened the first layer.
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
        // Keys number the series across the layers collected above, so skipped layers have no
        // numbers. A key beyond the last series is dropped; with no key left the order stays
        // unchanged.
        if (keys[k] >= static_cast<int>(values.size())) continue;
        order.push_back(Key{keys[k] < 0 ? nullptr : &values[static_cast<size_t>(keys[k])], descending[k] != 0});
    }
    // permutation[i] is the old position that moves to i: values 30, 10, 20 sorted ascending give
    // 1, 2, 0. The stable sort keeps tied observations in their former order.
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
        // The same layers must be skipped as when collecting, or column would pair series with the
        // wrong values.
        if (layer->sample.included.size() != span) continue;
        GraphSampleMask& mask = layer->sample;
        std::vector<uint8_t> included(span);
        // The included flags move with their observations, and the new mask must be in place
        // before LoadData receives it.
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
