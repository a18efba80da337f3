// A panel page structure for sample tests: two cross-sections with dated
// identifiers, A covering 1990 to 1994 (observations 0 to 4) and B 1992 to
// 1995 (observations 5 to 8), so their first and last dates differ.
#pragma once

#include "data/samples/sample_page_access.h"
#include "data/samples/vsample.h"

// Describes a fixed page of nine observations in two cross-sections, with the answers worked out
// from constants. The constructor takes an annual calendar starting in 1990 from a temporary
// range, and the date methods turn year indexes into dates through it. The boundary at observation
// 5 is written separately into the range, membership and date methods, so a change to one has to
// be made in the others.
class AnnualPanel : public SampleStructure {
public:
    AnnualPanel() {
        vsample range;
        range.InitCalendar(kFrequencyAnnual, "1990", 0);
        frequency = kFrequencyAnnual;
        calendar = range.calendar;
        count = 9;
    }
    SampleStructure* Clone() const override { return new AnnualPanel(*this); }
    bool HasIdentifiers() const override { return true; }
    bool HasDatedIdentifiers() const override { return true; }
    int CrossSectionCount() const override { return 2; }
    // Section -1 asks for the whole page. An unknown section also fills in 0 to 8, but returns
    // false.
    bool GetCrossSectionRange(int section, int* a, int* b) const override {
        if (section == 0) *a = 0, *b = 4;
        else if (section == 1) *a = 5, *b = 8;
        else if (section == -1) *a = 0, *b = 8;
        else {
            *a = 0, *b = 8;
            return false;
        }
        return true;
    }
    bool IsSameCrossSection(long long obs, long long offset) const override {
        long long target = obs + offset;
        return target >= 0 && target < count && (obs < 5) == (target < 5);
    }
    DateValue GetObsDate(long long index, bool atEnd) const override {
        // Section B starts two years after the calendar does: observation 5 gives index 2, the
        // year 1992, and 8 gives 5, the year 1995.
        long long yearIndex = index < 5 ? index : index - 5 + 2;
        return calendar.IndexToDate(yearIndex, atEnd);
    }
    DateValue EarliestFirstDate() const override { return calendar.IndexToDate(0, false); }
    DateValue LatestFirstDate() const override { return calendar.IndexToDate(2, false); }
    DateValue EarliestLastDate() const override { return calendar.IndexToDate(4, false); }
    DateValue LatestLastDate() const override { return calendar.IndexToDate(5, false); }
};

