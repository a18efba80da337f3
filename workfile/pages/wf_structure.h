// WFStructure, what a page's observations 0 ... n-1 are: consecutive periods
// of a calendar (dated at a frequency, or numbered 1 ... n), or rows named
// by up to eight identifier series of which one may carry dates; and
// WFIrregular, the identifier index of a page with identifiers (a
// mixed-radix cell number per observation, dimension 0 the least
// significant digit, and the last observation of every cross-section).
// Samples read a page's structure through the base SampleStructure, so the
// page hands out this object itself.
#pragma once

#include <string>
#include <vector>

#include "core/objects/modification_stamp.h"
#include "data/samples/sample_page_access.h"

class workfile;
class series;

constexpr int kMaxIdentifierDimensions = 8;

class WFStructure;

class WFIrregular {
public:
    explicit WFIrregular(WFStructure* owner);
    // Deletes the series of the dimensions that carry the owned flag.
    ~WFIrregular();
    WFIrregular(const WFIrregular&) = delete;
    WFIrregular& operator=(const WFIrregular&) = delete;

    // Lays the identifiers into the dimensions in reverse: the last one
    // listed becomes dimension 0. dateDimension is 0 or -1.
    void SetDimensions(const std::vector<series*>& identifiers, int dateDimension);
    // The cell of every observation, the category counts, periodsPerCross
    // and the cross-section ends; nothing while an error is pending.
    void BuildIndex();
    void FindCrossSectionEnds();
    void CheckRegularWithinCrossSections();

    long long GetCrossSection(int obs) const { return cells[static_cast<size_t>(obs)] / periodsPerCross; }
    int GetPeriodInCrossSection(int obs) const {
        return static_cast<int>(cells[static_cast<size_t>(obs)] % periodsPerCross);
    }
    int GetRowInCrossSection(int obs) const;
    // False when obs + offset leaves the page or the cross-section of obs.
    bool IsSameCrossSection(long long obs, long long offset) const;

    WFStructure* structure;
    int dimCount = 0;
    std::string names[kMaxIdentifierDimensions];
    series* idSeries[kMaxIdentifierDimensions] = {};
    int categoryCount[kMaxIdentifierDimensions] = {};
    // Bit 0: the structure owns the series; bit 1: the date dimension.
    int flags[kMaxIdentifierDimensions] = {};
    int dateDim = -1;
    std::vector<long long> cells;  // empty until built
    int periodsPerCross = 1;
    std::vector<int> crossEnds;
    int crossCount = 0;
    int obsCount = 0;
    int regularWithin = 0;
};

class WFStructure : public SampleStructure {
public:
    // A regular structure of the page: the calendar and frequency given,
    // count observations, no identifiers, the range dates from the calendar.
    WFStructure(workfile* owner, int frequencyCode, const DateCalendar& pageCalendar, int observationCount);
    ~WFStructure() override;
    WFStructure(const WFStructure&) = delete;
    WFStructure& operator=(const WFStructure&) = delete;
    // A copy without identifiers, calendar based at the first date.
    SampleStructure* Clone() const override;

    // --- the queries samples ask ------------------------------------------------------
    bool HasIdentifiers() const override { return hasIds != 0; }
    bool HasDatedIdentifiers() const override { return datedById != 0; }
    int CrossSectionCount() const override { return hasIds && ids ? ids->crossCount : 1; }
    bool GetCrossSectionRange(int section, int* firstObs, int* lastObs) const override;
    bool IsSameCrossSection(long long obs, long long offset) const override;
    DateValue GetObsDate(long long index, bool atEnd) const override;
    DateValue EarliestFirstDate() const override { return firstDate; }
    DateValue LatestFirstDate() const override { return latestStart; }
    DateValue EarliestLastDate() const override;
    DateValue LatestLastDate() const override;

    // --- labels -------------------------------------------------------------------------
    // The date text of an observation, or its identifier parts joined by
    // " - " (outermost first; dimension 0 left out with skipInner).
    std::string GetObsLabel(long long obs, bool skipInner) const;
    // The outer identifiers of the first observation of a cross-section;
    // empty without two or more cross-sections.
    std::string GetCrossSectionLabel(int section) const;
    // First and last date, then " x n" for a dated panel, " (irregular)",
    // " (indexed)" and the dimension sizes as the kind asks.
    std::string GetRangeText() const;
    bool IsUnstructured() const;
    // The date identifier's name, and the others' outermost first.
    void GetIdentifierNames(std::string* dateNames, std::string* otherNames) const;
    // The name of identifier i (on a panel page 0 the period identifier, 1
    // the cross-section's); empty without identifiers or for i outside
    // them, never an error.
    std::string GetIdSeriesName(int i) const;

    // --- maintenance ----------------------------------------------------------------------
    void ComputeRangeDates();
    bool IsRegularDateSeries() const;
    // Gives the structure the calendar (period 0 at the earliest date of the
    // date identifier, when there is one) and the page a new page sample.
    void SetCalendar(DateCalendar& newCalendar, int frequencyCode);
    // Installs an identifier structure in the fixed order: dimensions, the
    // flags, calendar, index, regularity within cross-sections, range dates.
    // The page's observations must already be sorted by the identifiers.
    void SetIdentifiers(const std::vector<series*>& crossSections, series* dateSeries,
                        const DateCalendar& dateCalendar, int frequencyCode);
    // Makes the page undated without identifiers (destroy: drop the index
    // at once, nothing further).
    void ClearIdentifiers(bool destroy);
    // Calendar, count and range dates from the page after a resize.
    void RefreshRange();
    // DATEID and CROSSID series for a new page of count cross-sections and a
    // dated panel structure over them.
    void MakeBalancedPanel(int crossSections);
    void RenewStamp() { SetModificationStamp(stamp); }

    // The text of a date in the calendar's picture (the integer for integer
    // dates).
    std::string FormatDate(const DateValue& date) const;

    workfile* page;
    DateValue firstDate, latestStart, earliestEnd, lastDate;
    int hasIds = 0;
    int datedById = 0;
    int unstructured = 0;
    // The page was made from an observation count (an undated page of n).
    int madeFromCount = 0;
    WFIrregular* ids = nullptr;
    ModificationStamp stamp;

private:
    std::string DimensionPart(int dimension, long long obs) const;
    void SetRegularRangeDates();
};
