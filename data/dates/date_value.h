// Date values and the calendar arithmetic beneath every date of the system:
// day numbers of the proleptic Gregorian calendar, times within the day,
// weeks, business days, calendar units, and moving and differencing dates by
// those units. Nothing here allocates or sets the current error: failures
// are reported by the result and a missing date (or -1, or NA).
#pragma once

#include <cstdint>

class DateCalendar;
class vstring;

constexpr int32_t kMsPerDay = 86400000;
constexpr int32_t kLastValidDay = 3652058;  // 31 December 9999
constexpr int32_t kAnchorDay = 730485;      // 1 January 2001, a Monday

// Calendar units, shared by period calendars, pictures and date functions.
enum DateUnitCode {
    kUnitNone = 0,
    kUnitYear = 1,
    kUnitHalfYear = 2,
    kUnitQuarter = 3,
    kUnitMonth = 4,
    kUnitHalfMonth = 5,    // 15-day periods from the 1st and the 16th
    kUnitThirdMonth = 6,   // 10-day periods from the 1st, 11th and 21st
    kUnitSixthMonth = 7,   // 5-day periods; differences only
    kUnitFortnight = 8,
    kUnitWeek = 9,
    kUnitDay = 10,
    kUnitBusinessDay = 11, // Monday to Friday
    kUnitHour = 12,
    kUnitMinute = 13,
    kUnitSecond = 14,
    kUnitMillisecond = 15,
    kUnitRawMillisecond = 16,  // moved without calendar checks
    kUnitUndated = 17
};

// Rounding of differences: the remainder after whole units.
enum DateRoundingCode { kRoundTruncate = 0, kRoundAway = 1, kRoundFloor = 2, kRoundCeiling = 3 };

// A day number (0 = 1 January of year 1) and the milliseconds within it.
// (-1, -1) is missing; day -1 with ms >= 0 is a position without a day (an
// undated observation number, or a bare time of day).
struct DateValue {
    int32_t day = -1;
    int32_t ms = -1;

    DateValue() = default;
    constexpr DateValue(int32_t dayNumber, int32_t milliseconds) : day(dayNumber), ms(milliseconds) {}
    // Starts from the missing date and applies SetFromParts.
    DateValue(int kind, int a, int b, int c, bool expandTwoDigit);

    static constexpr DateValue Missing() { return DateValue(-1, -1); }
    bool IsMissing() const { return day < 0 && ms == -1; }
    bool IsTimeOnly() const { return day == -1 && ms >= 0; }

    // day + ms / 86,400,000; NA for the missing date.
    double ToNumber() const;
    // The inverse of ToNumber; false (and the missing date) for NA, values
    // that are not finite, below -1 or from 3,652,059 on.
    bool FromNumber(double x);

    bool IsBefore(const DateValue& other) const {
        return day < other.day || (day == other.day && ms < other.ms);
    }
    bool IsAfter(const DateValue& other) const { return other.IsBefore(*this); }
    // Earlier day, or the same day with milliseconds not later.
    bool IsAtOrBefore(const DateValue& other) const {
        return day < other.day || (day == other.day && ms <= other.ms);
    }
    bool IsAtOrAfter(const DateValue& other) const { return other.IsAtOrBefore(*this); }
    bool Equals(const DateValue& other) const { return day == other.day && ms == other.ms; }

    // DateDiffUnitsReal(this, other, unit, rounding).
    double DiffAsNumber(const DateValue& other, int unit, int rounding) const;

    // Numeric encodings (date_kinds.cpp).
    bool SetFromParts(int kind, int a, int b, int c, bool expandTwoDigit);
    void ToParts(int kind, int* a, int* b, int* c) const;

    // Pictures (date_picture_format.cpp, date_picture_parse.cpp).
    bool FormatTo(const char* picture, char* buffer, int room, int* written, const DateCalendar* calendar,
                  bool frequencyLetters) const;
    vstring& Format(const char* picture, const DateCalendar* calendar, bool frequencyLetters) const;
    int GetPart(const char* word, const DateCalendar* calendar) const;
};

// --- calendar arithmetic -------------------------------------------------------

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1-based first day of year of each month; entry 12 is one past the year.
const int* MonthStartTable(int year);
int ExpandTwoDigitYear(int year);

bool DayToYearDay(int day, int* year, int* dayOfYear);
bool YearDayToDay(int year, int dayOfYear, int* day);
bool DayOfYearToMonthDay(int year, int dayOfYear, int* month, int* dayOfMonth);
// Fails for bad arguments (result -1), or clamps a day past the month's end
// to its last day and reports failure with that day of year.
bool MonthDayToDayOfYear(int year, int month, int dayOfMonth, int* dayOfYear);
// When the day was clamped to the month's end, *day holds the clamped date
// and the call reports failure.
bool YmdToDay(int year, int month, int dayOfMonth, bool expandTwoDigit, int* day);
bool DayToYmd(int day, int* year, int* month, int* dayOfMonth);

bool TimeToMs(int hours, int minutes, int seconds, int milliseconds, int* ms);
bool MsToTime(int ms, int* hours, int* minutes, int* seconds);

// 1 = Monday ... 7 = Sunday.
inline int DayOfWeek(int day) { return day % 7 + 1; }
// Business days from 1 January to the date; a weekend date counts as the
// Monday after it.
int BusinessDayOfYear(int year, int dayOfYear, int weekday);
// The day of the n-th business day of the year, -1 outside the year.
int NthBusinessDayOfYear(int year, int n);

bool DayToWeekOfYear(int day, int* year, int* week, int* weekday);
bool WeekOfYearToDay(int year, int week, int weekday, int* day);
int IsoWeeksInYear(int isoYear);
bool DayToIsoWeek(int day, int* isoYear, int* isoWeek);
bool IsoWeekToMonday(int isoYear, int isoWeek, int* day);
bool DayToIsoWeekDate(int day, int* isoYear, int* isoWeek, int* weekday);
bool IsoWeekDateToDay(int isoYear, int isoWeek, int weekday, int* day);

// Month and weekday words: the result (1-based, or -1) and the characters
// used.
int ParseMonthName(const char* text, int length, int* used);
int ParseWeekdayName(const char* text, int length, int* used);
const char* MonthName(int month);
const char* WeekdayName(int weekday);

// --- units -----------------------------------------------------------------------

int ParseDateUnit(const char* word, int length);
// Fixed length of a unit in ms, or units per day; -1 where not fixed.
long long DateUnitMilliseconds(int unit);
int DateUnitsPerDay(int unit);

inline void FloorDivMod(long long a, long long b, long long* q, long long* r) {
    long long quotient = a / b, remainder = a % b;
    if (remainder < 0) {
        remainder += b;
        --quotient;
    }
    *q = quotient;
    *r = remainder;
}

bool DateAddUnits(DateValue& date, int unit, long long n);
bool DateAddUnitsReal(DateValue& date, int unit, double x);
// @DATEADD's arithmetic, for formulas and statements alike: the date number
// moved by trunc(n) units. A day of the month that the target month lacks
// becomes its last day (31 January plus a month is 28 or 29 February). NA
// when the date or n is missing or the result leaves the calendar.
double AddDatePeriods(double date, double n, int unit);
void DateMonthDayDiff(const DateValue& date1, const DateValue& date2, int* months, int* days, int* ms);
// Whole units from date2 to date1 (positive when date1 is later).
int DateDiffUnits(const DateValue& date1, const DateValue& date2, int unit, int rounding, bool* ok,
                  bool* startedOnWeekend = nullptr);
double DateDiffUnitsReal(const DateValue& date1, const DateValue& date2, int unit, int rounding);

bool PeriodOfYearToDate(int year, int unit, int n, DateValue* date);
bool DateToPeriodOfYear(const DateValue& date, int unit, int* year, int* period);
bool AlignedPeriodOfYearToDate(int unit, int year, int n, const DateValue& baseDate, DateValue* date);
