// PanelSampleStructure, one estimation sample of a panel grouped three
// ways (by cross-section, by period, by period position within the
// cross-section), with each observation's ordinals and the extended lag
// grid that reaches the page observations of each cross-section outside
// the sample window.
//
// Observation numbers are page observation numbers (0-based); ordinals are
// dense 0-based numbers over the groups present in the sample. The period
// position of an observation is the period ordinal of its cross-section's
// first sample observation plus its rank in the cross-section, so after a
// gap inside a cross-section the positions run on consecutively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ObservationSample;
class workfile;

class PanelSampleStructure {
public:
    // The sample of a page: cross-sections and periods from the page's
    // identifier index (an unstructured or dated page is one cross-section
    // whose periods are the observations). Null, with the error pending,
    // when the sort fails.
    static PanelSampleStructure* Build(const workfile& page, const ObservationSample& sample);
    // The cross-section and period keys of every page observation (0 and
    // the observation number on a page without identifiers).
    static void PageKeys(const workfile& page, std::vector<int>& crossKeys, std::vector<int>& periodKeys);
    // The same for the page observations listed (ascending).
    static PanelSampleStructure* BuildForRows(const workfile& page, const std::vector<int>& observations);
    // The same from keys by page observation (any integers: equal keys are
    // one group, groups ordered by key) and the sample's observations in
    // ascending order. A cross-section's page observations are the run of
    // consecutive observations sharing its key.
    static PanelSampleStructure* BuildFromKeys(int pageLength, const std::vector<int>& observations,
                                               const int* crossKeys, const int* periodKeys);

    int PageLength() const { return pageLength_; }
    int ObservationCount() const { return static_cast<int>(crossOrder_.size()); }
    int CrossSectionCount() const { return static_cast<int>(crossStarts_.size()) - 1; }
    int PeriodCount() const { return static_cast<int>(periodStarts_.size()) - 1; }
    int PositionCount() const { return static_cast<int>(positionStarts_.size()) - 1; }
    int LargestCrossSection() const { return largestCross_; }
    int LargestPeriod() const { return largestPeriod_; }
    int LargestPositionGroup() const { return largestPosition_; }
    // Cross-sections for dimension 1, periods otherwise; OtherGroupCount the
    // other one.
    int GroupCount(int dimension) const { return dimension == 1 ? CrossSectionCount() : PeriodCount(); }
    int OtherGroupCount(int dimension) const { return dimension == 1 ? PeriodCount() : CrossSectionCount(); }

    // The observations of cross-section i (in period order) with their
    // period ordinals and period positions; returns the count.
    int GetCrossSectionObs(int i, const int** observations, const int** periods, const int** positions) const;
    // The observations of period i (in cross-section order) with their
    // cross-section ordinals and period positions.
    int GetPeriodObs(int i, const int** observations, const int** crossSections, const int** positions) const;
    // Cross-section i for dimension 1, period i otherwise.
    int GetGroupObs(int dimension, int i, const int** observations, const int** ordinals,
                    const int** positions) const {
        return dimension == 1 ? GetCrossSectionObs(i, observations, ordinals, positions)
                              : GetPeriodObs(i, observations, ordinals, positions);
    }
    // Every sample observation, cross-section by cross-section in period
    // order, with its period ordinal; returns the count.
    int GetAllObs(const int** observations, const int** periods) const {
        *observations = crossOrder_.data();
        if (periods) *periods = periodsInCross_.data();
        return ObservationCount();
    }
    // The observations of period-position group i (by cross-section
    // ordinal) with their cross-section and period ordinals.
    int GetPositionGroupObs(int i, const int** observations, const int** crossSections, const int** periods) const;

    // The lag grid: every cross-section's page observations before the
    // sample window, its sample observations and its page observations
    // after it, with filler entries (-1) in front and at the end.
    int ExtendedCount() const { return static_cast<int>(extendedList_.size()); }
    int ExtendedObservation(int gridPosition) const { return extendedList_[static_cast<size_t>(gridPosition)]; }
    // -1 for the leading fillers, the cross-section count for the trailing.
    int ExtendedCrossSection(int gridPosition) const { return extendedCross_[static_cast<size_t>(gridPosition)]; }
    // The grid position of a page observation; -1 when it is not listed.
    int ExtendedPosition(int observation) const { return extendedPosition_[static_cast<size_t>(observation)]; }
    int EarliestOffset() const { return earliestOffset_; }
    int LatestOffset() const { return latestOffset_; }
    int OutsideCount() const { return outsideCount_; }

    // Cross-section and period ordinal of each sample observation, by page
    // observation (-1 outside the sample).
    int CrossSectionOf(int observation) const { return crossOfObs_[static_cast<size_t>(observation)]; }
    int PeriodOf(int observation) const { return periodOfObs_[static_cast<size_t>(observation)]; }

private:
    PanelSampleStructure() = default;
    bool Assemble(const std::vector<int>& observations, const int* crossKeys, const int* periodKeys);

    int pageLength_ = 0;
    std::vector<int> crossOrder_, crossStarts_, periodsInCross_, positionsInCross_;
    std::vector<int> periodOrder_, periodStarts_, crossInPeriod_, positionsInPeriod_;
    std::vector<int> positionOrder_, positionStarts_, crossInPosition_, periodsInPosition_;
    int largestCross_ = 0, largestPeriod_ = 0, largestPosition_ = 0;
    int earliestOffset_ = 0, latestOffset_ = 0, outsideCount_ = 0;
    std::vector<int> extendedList_, extendedCross_, extendedPosition_;
    std::vector<int> crossOfObs_, periodOfObs_;
};

// Position of element (i, j) of a symmetric matrix of order n in lower
// packed storage by columns (i and j in either order); 64-bit, so orders
// past 65,535 do not overflow.
inline int64_t PackedSymmetricIndex(int64_t n, int64_t i, int64_t j) {
    if (i < j) {
        const int64_t swap = i;
        i = j;
        j = swap;
    }
    return j * n - j * (j + 1) / 2 + i;
}
// n(n + 1)/2 in 64 bits.
inline int64_t PackedSymmetricSize(int64_t n) { return n * (n + 1) / 2; }
