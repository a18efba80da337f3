// Building the panel sample structure: the stable sorts by cross-section
// and period, the period-position groups and the extended lag grid.

#include "estimation/panel/panel_sample_structure.h"

#include <algorithm>

#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// The sample observations ordered by one key (a stable sort), with the
// group starts (groups + 1 entries) and the group ordinal of every
// position.
// A counting sort, when the observations ascend and the keys are small
// ordinals: the same stable order (ties by observation) in one pass. When
// the keys already ascend with the observations (a stacked sample read by
// cross-section), that order is the observations as they stand and the
// groups are the runs of equal keys. False (nothing set) otherwise.
bool CountingSortByKey(const std::vector<int>& observations, const int* keys, std::vector<int>& order,
                       std::vector<int>& starts) {
    // The first pass decides between the three outcomes: runs as they stand, a counting sort, or
    // refusal. order and starts are not touched until the choice is made.
    const size_t n = observations.size();
    int largest = -1;
    bool ascending = true;
    for (size_t i = 0; i < n; ++i) {
        const int key = keys[observations[i]];
        // Ties keep the input order below, which equals observation order only when the
        // observations strictly ascend. Negative keys cannot index the count table. Either case
        // goes to the general sort.
        if (key < 0 || (i > 0 && observations[i] <= observations[i - 1])) return false;
        // The comparison uses the largest key so far, so it must come before the update. Starting
        // at -1 lets a first key of 0 pass.
        ascending = ascending && key >= largest;
        largest = std::max(largest, key);
    }
    if (ascending) {
        order = observations;
        // Keys 0 0 2 2 2 give starts 0, 2, 5, the last being the closing entry. An empty sample
        // also ends here, with the single entry 0 and so zero groups.
        starts.assign(1, 0);
        for (size_t i = 1; i < n; ++i)
            if (keys[observations[i]] != keys[observations[i - 1]]) starts.push_back(static_cast<int>(i));
        if (n > 0) starts.push_back(static_cast<int>(n));
        return true;
    }
    // The count table grows with the largest key, not with the sample, so sparse keys are turned
    // away. For 100 observations the largest key accepted is 1424.
    if (static_cast<size_t>(largest) > 4 * n + 1024) return false;
    // Key k is counted in slot k + 1, so that after the running sum slot k holds the first place
    // of key k.
    std::vector<int> count(static_cast<size_t>(largest) + 2, 0);
    for (int obs : observations) ++count[static_cast<size_t>(keys[obs]) + 1];
    starts.assign(1, 0);
    // Keys 2 0 2 are counted as 0 1 0 2. The starts become 0, 1, 3 and the running sums 0 1 1 3,
    // so key 0 begins at place 0 and key 2 at place 1. The unused key 1 adds no start, which keeps
    // the group ordinals dense. The count must be tested before the sum overwrites it.
    for (size_t k = 1; k < count.size(); ++k) {
        if (count[k] > 0) starts.push_back(starts.back() + count[k]);
        count[k] += count[k - 1];
    }
    order.assign(n, 0);
    // Each placement advances the next free place of its key, and walking the observations in
    // order keeps ties stable.
    for (int obs : observations) order[static_cast<size_t>(count[static_cast<size_t>(keys[obs])]++)] = obs;
    return true;
}

// The index sort is the general road for keys that are negative or too sparse to count. Both roads
// leave the same layout, so callers need not know which one ran.
bool SortByKey(const std::vector<int>& observations, const int* keys, std::vector<int>& order,
               std::vector<int>& starts) {
    if (CountingSortByKey(observations, keys, order, starts)) return true;
    IntVector list;
    if (!list.Allocate(static_cast<int64_t>(observations.size()))) return false;
    for (size_t i = 0; i < observations.size(); ++i) list[static_cast<int>(i)] = observations[i];
    KeyIndex index;
    if (!index.InitFromObsList(list)) return false;
    if (!observations.empty() && !index.AddIntegerKey(keys, false, kTieOrderObservation)) return false;
    const int n = index.Count();
    order.assign(static_cast<size_t>(n), 0);
    starts.assign(1, 0);
    for (int position = 0; position < n; ++position) {
        order[static_cast<size_t>(position)] = index.Observation(position);
        // A break at a position ends its group there, so the next group starts one further on. The
        // closing entry comes from the last position in the same way.
        if (index.Break(position) >= 1) starts.push_back(position + 1);
    }
    return true;
}

int LargestGroup(const std::vector<int>& starts) {
    int largest = 0;
    // The bound g + 1 < size makes a lone starting entry, the empty sample, give 0.
    for (size_t g = 0; g + 1 < starts.size(); ++g) largest = std::max(largest, starts[g + 1] - starts[g]);
    return largest;
}

}  // namespace

PanelSampleStructure* PanelSampleStructure::Build(const workfile& page, const ObservationSample& sample) {
    if (ErrorPending()) return nullptr;
    std::vector<int> observations;
    const int length = page.ObservationCount();
    // The sample's range is clamped to the page, and the upward walk yields the ascending list
    // that the counting sort needs.
    const int first = std::max(0, sample.FirstIncluded());
    const int last = std::min(length - 1, sample.LastIncluded());
    for (int obs = first; obs <= last; ++obs)
        if (sample.IsIncluded(obs)) observations.push_back(obs);
    return BuildForRows(page, observations);
}

void PanelSampleStructure::PageKeys(const workfile& page, std::vector<int>& crossKeys, std::vector<int>& periodKeys) {
    const int length = page.ObservationCount();
    crossKeys.assign(static_cast<size_t>(length), 0);
    periodKeys.assign(static_cast<size_t>(length), 0);
    const WFStructure* structure = page.structure;
    const WFIrregular* ids = structure && structure->hasIds ? structure->ids : nullptr;
    // Identifiers are used only when they cover the page exactly. Otherwise every row gets
    // cross-section 0 and its own number as period.
    const bool indexed = ids && static_cast<int>(ids->cells.size()) == length;
    for (int obs = 0; obs < length; ++obs) {
        crossKeys[static_cast<size_t>(obs)] = indexed ? static_cast<int>(ids->GetCrossSection(obs)) : 0;
        periodKeys[static_cast<size_t>(obs)] = indexed ? ids->GetPeriodInCrossSection(obs) : obs;
    }
}

PanelSampleStructure* PanelSampleStructure::BuildForRows(const workfile& page, const std::vector<int>& observations) {
    if (ErrorPending()) return nullptr;
    std::vector<int> crossKeys, periodKeys;
    // Keys are built for the whole page and not just for the listed rows, because Assemble also
    // looks at the neighbours of each cross-section outside the sample.
    PageKeys(page, crossKeys, periodKeys);
    return BuildFromKeys(page.ObservationCount(), observations, crossKeys.data(), periodKeys.data());
}

// The caller owns the returned object. The key arrays must cover pageLength entries but are read
// only during this call, since no pointer to them is kept.
PanelSampleStructure* PanelSampleStructure::BuildFromKeys(int pageLength, const std::vector<int>& observations,
                                                          const int* crossKeys, const int* periodKeys) {
    if (ErrorPending()) return nullptr;
    auto* made = new PanelSampleStructure();
    made->pageLength_ = pageLength;
    if (!made->Assemble(observations, crossKeys, periodKeys)) {
        delete made;
        return nullptr;
    }
    return made;
}

// The steps depend on each other: the two sorts give the groups, the groups give ordinals by
// observation, the ordinals give period positions, and the positions give the offsets and size of
// the lag grid.
bool PanelSampleStructure::Assemble(const std::vector<int>& observations, const int* crossKeys,
                                    const int* periodKeys) {
    if (!SortByKey(observations, crossKeys, crossOrder_, crossStarts_)) return false;
    if (!SortByKey(observations, periodKeys, periodOrder_, periodStarts_)) return false;
    largestCross_ = LargestGroup(crossStarts_);
    largestPeriod_ = LargestGroup(periodStarts_);
    const int n = ObservationCount(), crossCount = CrossSectionCount(), periodCount = PeriodCount();
    const size_t page = static_cast<size_t>(pageLength_);

    // Ordinals by page observation.
    crossOfObs_.assign(page, -1);
    periodOfObs_.assign(page, -1);
    for (int c = 0; c < crossCount; ++c)
        for (int p = crossStarts_[static_cast<size_t>(c)]; p < crossStarts_[static_cast<size_t>(c) + 1]; ++p)
            crossOfObs_[static_cast<size_t>(crossOrder_[static_cast<size_t>(p)])] = c;
    for (int t = 0; t < periodCount; ++t)
        for (int p = periodStarts_[static_cast<size_t>(t)]; p < periodStarts_[static_cast<size_t>(t) + 1]; ++p)
            periodOfObs_[static_cast<size_t>(periodOrder_[static_cast<size_t>(p)])] = t;
    // These arrays run parallel to crossOrder_ and periodOrder_, so one start index serves the
    // observations and their ordinals alike.
    periodsInCross_.resize(static_cast<size_t>(n));
    crossInPeriod_.resize(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        periodsInCross_[static_cast<size_t>(p)] = periodOfObs_[static_cast<size_t>(crossOrder_[static_cast<size_t>(p)])];
        crossInPeriod_[static_cast<size_t>(p)] = crossOfObs_[static_cast<size_t>(periodOrder_[static_cast<size_t>(p)])];
    }

    // Period positions: the first period ordinal of the cross-section plus
    // the rank within it.
    std::vector<int> positionOfObs(page, -1);
    int positionCount = 0;
    for (int c = 0; c < crossCount; ++c) {
        const int start = crossStarts_[static_cast<size_t>(c)], size = crossStarts_[static_cast<size_t>(c) + 1] - start;
        // A cross-section seen in periods 2, 3 and 5 gets positions 2, 3 and 4: only its first
        // period is looked up, and the rest follow by rank.
        const int firstPeriod = periodsInCross_[static_cast<size_t>(start)];
        for (int r = 0; r < size; ++r)
            positionOfObs[static_cast<size_t>(crossOrder_[static_cast<size_t>(start + r)])] = firstPeriod + r;
        positionCount = std::max(positionCount, firstPeriod + size);
    }
    positionOrder_.clear();
    positionOrder_.reserve(static_cast<size_t>(n));
    positionStarts_.assign(1, 0);
    // Cross-sections are visited in ordinal order within each position, which gives the groups
    // their order. A start is pushed even for a position nobody holds, so group number and
    // position stay equal. With periods {0, 2}, {1, 3} and {4} the positions are 0-1, 1-2 and 4,
    // and group 3 is empty.
    for (int m = 0; m < positionCount; ++m) {
        for (int c = 0; c < crossCount; ++c) {
            const int start = crossStarts_[static_cast<size_t>(c)];
            const int size = crossStarts_[static_cast<size_t>(c) + 1] - start;
            const int rank = m - periodsInCross_[static_cast<size_t>(start)];
            if (rank >= 0 && rank < size) positionOrder_.push_back(crossOrder_[static_cast<size_t>(start + rank)]);
        }
        positionStarts_.push_back(static_cast<int>(positionOrder_.size()));
    }
    largestPosition_ = LargestGroup(positionStarts_);
    positionsInCross_.resize(static_cast<size_t>(n));
    positionsInPeriod_.resize(static_cast<size_t>(n));
    crossInPosition_.resize(static_cast<size_t>(n));
    periodsInPosition_.resize(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        positionsInCross_[static_cast<size_t>(p)] = positionOfObs[static_cast<size_t>(crossOrder_[static_cast<size_t>(p)])];
        positionsInPeriod_[static_cast<size_t>(p)] = positionOfObs[static_cast<size_t>(periodOrder_[static_cast<size_t>(p)])];
        const int obs = positionOrder_[static_cast<size_t>(p)];
        crossInPosition_[static_cast<size_t>(p)] = crossOfObs_[static_cast<size_t>(obs)];
        periodsInPosition_[static_cast<size_t>(p)] = periodOfObs_[static_cast<size_t>(obs)];
    }

    // Page observations of each cross-section outside the sample window:
    // the runs of the same cross-section key before the first and after the
    // last sample observation.
    std::vector<int> before(static_cast<size_t>(crossCount)), after(static_cast<size_t>(crossCount));
    // Starting from 0 means the earliest offset is never positive and the latest never negative,
    // even if no cross-section reaches outside the sample.
    outsideCount_ = earliestOffset_ = latestOffset_ = 0;
    for (int c = 0; c < crossCount; ++c) {
        const int start = crossStarts_[static_cast<size_t>(c)], end = crossStarts_[static_cast<size_t>(c) + 1] - 1;
        const int firstObs = crossOrder_[static_cast<size_t>(start)], lastObs = crossOrder_[static_cast<size_t>(end)];
        // b and a count page rows with the same key directly before and after the sample rows.
        // Rows skipped between the first and last sample row are not counted, and they get no
        // place in the grid.
        int b = 0, a = 0;
        while (firstObs - b - 1 >= 0 && crossKeys[firstObs - b - 1] == crossKeys[firstObs]) ++b;
        while (lastObs + a + 1 < pageLength_ && crossKeys[lastObs + a + 1] == crossKeys[lastObs]) ++a;
        before[static_cast<size_t>(c)] = b;
        after[static_cast<size_t>(c)] = a;
        outsideCount_ += a + b;
        // A cross-section starting at position 1 with 3 earlier page rows reaches back to -2.
        earliestOffset_ = std::min(earliestOffset_, positionsInCross_[static_cast<size_t>(start)] - b);
        // With 5 periods, a last position of 4 and 2 later rows, the latest offset is 2 + 4 - 5 =
        // 1.
        latestOffset_ = std::max(latestOffset_, a + positionsInCross_[static_cast<size_t>(end)] - periodCount);
    }

    extendedList_.clear();
    extendedCross_.clear();
    extendedPosition_.assign(page, -1);
    // An empty sample has no first or last position to read, so the grid stays empty and every
    // extended position is -1.
    if (n == 0) return true;
    const int firstPosition = positionsInCross_.front(), lastPosition = positionsInCross_.back();
    // The size adds the sample rows, the outside rows, the leading fillers (firstPosition -
    // earliestOffset_) and the trailing ones (latestOffset_ + periodCount - 1 - lastPosition).
    const size_t size = static_cast<size_t>(n) + static_cast<size_t>(outsideCount_) +
                        static_cast<size_t>(latestOffset_ + periodCount + firstPosition - lastPosition -
                                            earliestOffset_ - 1);
    extendedList_.reserve(size);
    extendedCross_.reserve(size);
    // One filler stands for each position from the earliest offset up to the first cross-section's
    // start. An offset of -2 and a first position of 1 give three: -2, -1 and 0.
    for (int e = 0; earliestOffset_ + e < firstPosition; ++e) {
        extendedList_.push_back(-1);
        extendedCross_.push_back(-1);
    }
    auto append = [this](int obs, int c) {
        // The grid position is the list size before the push, so this line has to come first.
        extendedPosition_[static_cast<size_t>(obs)] = static_cast<int>(extendedList_.size());
        extendedList_.push_back(obs);
        extendedCross_.push_back(c);
    };
    for (int c = 0; c < crossCount; ++c) {
        const int start = crossStarts_[static_cast<size_t>(c)], end = crossStarts_[static_cast<size_t>(c) + 1];
        const int firstObs = crossOrder_[static_cast<size_t>(start)], lastObs = crossOrder_[static_cast<size_t>(end) - 1];
        // Counting k down appends the earlier rows in ascending page order, so stepping back in
        // the grid steps back in the page.
        for (int k = before[static_cast<size_t>(c)]; k >= 1; --k) append(firstObs - k, c);
        for (int p = start; p < end; ++p) append(crossOrder_[static_cast<size_t>(p)], c);
        for (int k = 1; k <= after[static_cast<size_t>(c)]; ++k) append(lastObs + k, c);
    }
    // With a latest offset of 1, 5 periods and a last position of 4, one filler is added. Its
    // mark, the cross-section count, equals no real ordinal, so a lead past the end cannot be
    // taken for the last cross-section.
    for (int m = lastPosition; m < latestOffset_ + periodCount - 1; ++m) {
        extendedList_.push_back(-1);
        extendedCross_.push_back(crossCount);
    }
    return true;
}

// The pointers lead into this object's own arrays and end with it. Each output may be null when it
// is not wanted, and i must lie in 0 to CrossSectionCount() - 1.
int PanelSampleStructure::GetCrossSectionObs(int i, const int** observations, const int** periods,
                                             const int** positions) const {
    const size_t start = static_cast<size_t>(crossStarts_[static_cast<size_t>(i)]);
    if (observations) *observations = crossOrder_.data() + start;
    if (periods) *periods = periodsInCross_.data() + start;
    if (positions) *positions = positionsInCross_.data() + start;
    return crossStarts_[static_cast<size_t>(i) + 1] - crossStarts_[static_cast<size_t>(i)];
}

int PanelSampleStructure::GetPeriodObs(int i, const int** observations, const int** crossSections,
                                       const int** positions) const {
    const size_t start = static_cast<size_t>(periodStarts_[static_cast<size_t>(i)]);
    if (observations) *observations = periodOrder_.data() + start;
    if (crossSections) *crossSections = crossInPeriod_.data() + start;
    if (positions) *positions = positionsInPeriod_.data() + start;
    return periodStarts_[static_cast<size_t>(i) + 1] - periodStarts_[static_cast<size_t>(i)];
}

// The count can be 0, since a position held by no cross-section still has its group. The pointers
// must then not be read.
int PanelSampleStructure::GetPositionGroupObs(int i, const int** observations, const int** crossSections,
                                              const int** periods) const {
    const size_t start = static_cast<size_t>(positionStarts_[static_cast<size_t>(i)]);
    if (observations) *observations = positionOrder_.data() + start;
    if (crossSections) *crossSections = crossInPosition_.data() + start;
    if (periods) *periods = periodsInPosition_.data() + start;
    return positionStarts_[static_cast<size_t>(i) + 1] - positionStarts_[static_cast<size_t>(i)];
}
