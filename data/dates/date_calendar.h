// Period calendars: the mapping between observation indices and the dates on
// which their periods start (or end), for the regular frequencies and for
// calendars with a time-of-day or weekday window; and basedate, the
// frequency and calendar that every sample range holds.
#pragma once

#include "data/dates/date_value.h"

// Frequency codes of pages and samples.
enum FrequencyCode {
    kFrequencyAnnual = 0,
    kFrequencyQuarterly = 1,
    kFrequencyMonthly = 2,
    kFrequencyWeekly = 3,
    kFrequencyDaily5 = 4,
    kFrequencyDaily7 = 5,
    kFrequencyUndated = 6,
    kFrequencySemiannual = 7,
    kFrequencyNone = 50
};

int FrequencyToDateUnit(int frequency);
int DateUnitToFrequency(int unit);
// "Annual", "Quarterly" ... for codes 0 to 7, "" otherwise.
const char* FrequencyName(int frequency);

// The order in which observations are taken when a calendar is detected
// from dates: index[k * stride] is the k-th observation in date order, and
// breaks[k] above 1 marks the start of a new cross-section there.
struct DateSeriesOrder {
    int count = 0;
    const int* index = nullptr;
    int stride = 1;
    const unsigned char* breaks = nullptr;
};

// A plain value of ten 32-bit integers in this order; copies are cheap.
class DateCalendar {
public:
    DateValue base = DateValue::Missing();  // where index -offset starts
    int32_t unit = 0;
    int32_t advanceUnit = 0;  // unit in which period starts are counted from base
    int32_t step = 1;         // units per period
    int32_t offset = 0;       // the period k steps from base has index k - offset
    int32_t innerOpen = 0;    // steps of each inner cycle that are periods
    int32_t innerLength = 0;  // inner cycle in steps; 0: no cycles
    int32_t outerOpen = 0;    // compressed steps of each outer cycle that are periods
    int32_t outerLength = 0;  // outer cycle in inner-cycle steps; 0: none

    // Regular calendar of a unit: based on 1 January 2001 ((-1, 0) for
    // undated), no cycles.
    void Init(int unitCode, int stepCount, int indexOffset);
    void CopyFrom(const class basedate& source);
    bool AdvanceBase(int unitCode, int n) { return DateAddUnits(base, unitCode, n); }

    // The index of the period that holds date (rounded up to the next period
    // start with roundUp); notAPeriodStart reports weekend days and closed
    // parts of the cycles. The date must not be missing.
    long long DateToIndex(const DateValue& date, bool roundUp, bool* notAPeriodStart = nullptr) const;
    // The start of period index, or its last millisecond with atEnd; the
    // missing date when it leaves the valid days.
    DateValue IndexToDate(long long index, bool atEnd) const;
    DateValue ConvertDate(const DateValue& date, bool roundUp, bool atEnd, bool* notAPeriodStart = nullptr) const;
    // Year and the 1-based period within it.
    bool DateToYearPeriod(const DateValue& date, int* year, int* period) const;
    bool YearPeriodToDate(int year, int period, bool atEnd, bool expandTwoDigit, DateValue* date) const;
    bool SetIntradayWindow(int firstWeekday, int lastWeekday, int startMs, int endMs);

    // Detects the calendar of a series of dates held as numbers (calendar
    // detection). False only when a value is NA.
    bool DetectFromDates(const double* values, int valueCount, const DateSeriesOrder* order, unsigned char* isRegular,
                         int* duplicates, int* missing, int* minGap, int* maxGap);

private:
    DateValue MoveFromBase(long long units, int unitCode) const;
};

// The date of 1 January 2001, the anchor of regular calendars.
DateValue AnchorDate();

// A frequency and its calendar: the base of every sample range.
class basedate {
public:
    basedate() = default;
    virtual ~basedate() = default;
    virtual DateValue GetPeriodDate(long long index, bool atEnd) const { return calendar.IndexToDate(index, atEnd); }
    virtual DateValue GetPeriodStart(long long index) const { return calendar.IndexToDate(index, false); }

    int frequency = kFrequencyNone;
    DateCalendar calendar;
};
