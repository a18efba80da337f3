// vsample, the sample range: a frequency and calendar (basedate) with the
// number of observations covered and the first, last and included
// observations. A plain range includes everything between its bounds and has
// no page; the sample object (sample.h) derives from it, adds a mask and a
// page and overrides the range operations, so data loops take a vsample and
// ask it. Also the frequency functions and the date conversions of ranges.
#pragma once

#include <cstdint>

#include "data/dates/date_calendar.h"

class vstring;
class sample;

// Frequency letters and orders (longest period first).
char FrequencyLetter(int frequency);           // error 500 and 0 for other codes
int FrequencyOrder(int frequency);             // -1 for other codes
int FrequencyFromLetter(const char* text);     // 50 for anything else
int FrequencyFromOrder(int order);             // 50 for anything else
// The display picture of a frequency's observation labels ("YYYY",
// "YYYYFQ", "YYYYFMM", "MM/DD/YYYY" ...); "F" is the frequency letter or ':'.
const char* DisplayPicture(int frequency, int dateOrder);

class vsample : public basedate {
public:
    // Undated, starting at 1, no observations (first 0, last -1).
    vsample();
    // Undated, starting at 1, n observations all included.
    explicit vsample(int n);
    vsample(const vsample& other);
    vsample& operator=(const vsample& other);
    // The same span in another frequency: from the period start of the
    // range's first observation to the period that holds the start of the
    // period after its last.
    vsample(int newFrequency, const vsample& range);
    // From a start date to the period that holds the end date.
    vsample(int newFrequency, const DateValue& startDate, const DateValue& endDate);
    ~vsample() override;

    // --- range operations (the sample object overrides them) ---------------------
    virtual bool IsIncluded(long long) const { return true; }
    // One shared byte holding 1 whatever the index: step through a mask only
    // after HasMask said there is one.
    virtual const unsigned char* GetMask(long long index) const;
    virtual bool IsValidLag(long long index, long long lag) const {
        long long target = index + lag;
        return target >= 0 && target < count;
    }
    virtual bool HasMask() const { return false; }
    // A negative section: a new plain copy; otherwise the span sample of the
    // section, reduced to a plain range when it is regular. Caller owns it.
    virtual vsample* CopySpan(int section, bool allSections) const;
    virtual sample* MakeSpanSample(int section, bool allSections) const;
    virtual sample* MakeSectionSample(int section) const;
    // first and last whatever the section.
    virtual bool GetBounds(int section, int* firstObs, int* lastObs) const;
    // count = included = n, last = n - 1.
    virtual void SetObsCount(int n);
    // One observation token ("@FIRST+3", "@LAST", "1990Q2") to an index; the
    // keyword forms rewrite the token as the label of the observation. The
    // index may lie outside the range. 0 (count - 1 for "@LAST") with the
    // error set on failure.
    virtual long long ParseObsToken(vstring& token, int dateOrder, bool atEnd);

    // --- frequency queries ---------------------------------------------------------
    int GetDateKind() const;          // 0 year, 1 year and period, 2 year, month, day
    int GetSeasonalFrequency() const;
    int GetPeriodsPerYear() const;

    // --- calendar set-up -----------------------------------------------------------
    // The calendar of a frequency whose index 0 is the date the text names;
    // error 39 with the text as detail when it is not a date.
    void InitCalendar(int newFrequency, const char* text, int dateOrder);
    // The frequency of the unit, index 0 at the start of the period holding
    // the date. Returns the calendar offset.
    int SetFromUnitAndDate(int unit, const DateValue& date);
    int SetCalendarFromParts(int a, int b, int c);
    // The start date of (year[, period | month, day]) by the frequency.
    DateValue PartsToDate(const int* parts) const;
    // The index of that date; -999999 when it is missing or an error arose.
    long long PartsToObs(const int* parts) const;
    // The frequency and calendar re-based so that index 0 is observation index.
    basedate RebaseAt(long long index) const;
    long long DaysFromBase(const int* parts) const;

    // --- dates and labels of observations (temporaries) ----------------------------
    vstring& FormatObsLabel(long long index, int style, int variant, int dateOrder, bool frequencyLetters) const;
    vstring& FormatObsLabel(long long index) const;
    vstring& FormatObsDateWithPicture(long long index, const char* picture) const;
    // The date of an observation in one of the fixed styles of output
    // headers: the year in four digits for an even style, two for an odd
    // one; by style / 2 the frequency's own form (0), the year (1), year and
    // quarter (2), year and month (3), day/month/year (4) or day/month (5),
    // with the frequency letter in place of ':' as separatorMode says (0 by
    // the "Freq in Date Format" setting, 1 never, 2 always).
    vstring& FormatObsDateByStyle(long long index, int style, int separatorMode, bool dayFirst) const;
    // Undated: the position; W, D5, D7: year, month, day; others: year and
    // period. Unchanged outputs for a missing date.
    void ObsToDateParts(long long index, int* parts) const;
    int GetPeriodWithinUnit(long long index, int unit) const;
    bool HasIncludedObs(int section) const;

    // --- date texts ------------------------------------------------------------------
    DateValue ParseDateText(const char* text) const;
    // Unquoted text to the index of the period holding its date; 0 with an
    // error set.
    long long DateTextToObs(const char* text, int dateOrder, bool atEnd) const;

    // A plain copy of a sample whose every observation is included on a
    // regular page (the sample is deleted); otherwise the argument.
    static vsample* ReduceToRange(vsample* range);
    // A new copy of the same kind as far as it matters: a sample when the
    // argument is a sample with excluded observations or identifiers. The
    // caller owns it.
    static vsample* CloneRange(const vsample& range);

    int32_t first = 0;     // first included observation
    int32_t last = -1;     // last included observation
    int32_t count = 0;     // observations covered: indices 0 to count - 1
    int32_t gaps = 0;      // runs of excluded observations between included ones
    int32_t included = 0;  // included observations

protected:
    // The number that undated position 0 carries.
    long long UndatedStart() const;
};

// Parsing of date text under a calendar: the whole text by the default text
// flags of the order, then for periods to the start (or last millisecond)
// of the period that holds the date. Error 39 with the text as detail and
// the missing date on failure.
DateValue ParseCalendarDateText(const DateCalendar& calendar, const char* text, int dateOrder);
DateValue ParseCalendarPeriodText(const DateCalendar& calendar, const char* text, bool atEnd, int dateOrder);
// The text flags of a day order: 0x4000024 day first, else 0x4000012.
unsigned DateTextFlagsOfOrder(int dateOrder);
