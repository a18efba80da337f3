// Day numbers and the proleptic Gregorian calendar: years, months, days of
// year, times of day, weeks counted from 1 January, ISO weeks, business days,
// month and weekday names, and dates as plain numbers.
#include "data/dates/date_value.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/text_case.h"
#include "data/dates/date_settings.h"

namespace {

// Entry i is the day of the year on which month i + 1 starts. The 13th entry is one past the
// year's end, so the length of December is also a plain difference: 366 - 335 = 31.
constexpr int kCommonMonthStarts[13] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int kLeapMonthStarts[13] = {1, 32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336, 367};

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The name that a word names, among the given names: the word's letters must
// be a prefix of at least three letters of the name, and no letter may follow
// them in the text.
int ParseName(const char* text, int length, const char* const* names, int nameCount, int* used) {
    if (used) *used = 0;
    if (text && length < 0) {
        length = 0;
        while (text[length]) ++length;
    }
    // Fewer than three letters could be ambiguous ("Ju", "T"); three already tell the months, and
    // the weekdays, apart. The order of the names therefore cannot change the result.
    if (!text || length < 3 || !IsLetter(text[0]) || !IsLetter(text[1]) || !IsLetter(text[2])) return -1;
    int letters = 0;
    while (letters < length && IsLetter(text[letters])) ++letters;
    for (int index = 0; index < nameCount; ++index) {
        const char* name = names[index];
        int nameLength = 0;
        while (name[nameLength]) ++nameLength;
        // A longer run of letters cannot be a prefix of this name, and skipping it keeps name[i]
        // within the string. "Sept" matches September, while "Junes" matches nothing.
        if (letters > nameLength) continue;
        bool matches = true;
        for (int i = 0; i < letters && matches; ++i) matches = LowerAscii(text[i]) == LowerAscii(name[i]);
        if (matches) {
            if (used) *used = letters;
            return index + 1;
        }
    }
    return -1;
}

// Gives -1 for years outside 1 to 9999, because YearDayToDay writes -1 when it fails.
int DayOfJanuaryFirst(int year) {
    int day = -1;
    YearDayToDay(year, 1, &day);
    return day;
}

}  // namespace

// --- plain numbers ---------------------------------------------------------------

DateValue::DateValue(int kind, int a, int b, int c, bool expandTwoDigit) { SetFromParts(kind, a, b, c, expandTwoDigit); }

// The whole part is the day and the fraction the time: noon on day 10 is 10.5. A time without a
// day has day -1 and falls between -1 and 0, so noon alone is -0.5.
double DateValue::ToNumber() const {
    if (IsMissing()) return NA;
    return static_cast<double>(day) + static_cast<double>(ms) / kMsPerDay;
}

bool DateValue::FromNumber(double x) {
    // The lower limit is -1 and not 0 so that times without a day survive the way through ToNumber
    // and back.
    if (::IsMissing(x) || !std::isfinite(x) || x < -1.0 || x >= static_cast<double>(kLastValidDay) + 1.0) {
        *this = Missing();
        return false;
    }
    double whole = std::floor(x);
    // Rounds to the nearest millisecond because most fractions of a day have no exact binary form;
    // cutting off could lose 1 ms. Floor also suits negative numbers: -0.5 gives day -1 and
    // 43,200,000 ms.
    long long milliseconds = static_cast<long long>(std::floor((x - whole) * kMsPerDay + 0.5));
    long long dayNumber = static_cast<long long>(whole);
    // A fraction within half a millisecond of 1 rounds up to the next midnight.
    if (milliseconds >= kMsPerDay) {
        milliseconds -= kMsPerDay;
        ++dayNumber;
    }
    // The range is tested again because the carry above can step past the last valid day.
    if (dayNumber > kLastValidDay) {
        *this = Missing();
        return false;
    }
    day = static_cast<int32_t>(dayNumber);
    ms = static_cast<int32_t>(milliseconds);
    return true;
}

double DateValue::DiffAsNumber(const DateValue& other, int unit, int rounding) const {
    return DateDiffUnitsReal(*this, other, unit, rounding);
}

// --- years, months, days ------------------------------------------------------------

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const int* MonthStartTable(int year) { return IsLeapYear(year) ? kLeapMonthStarts : kCommonMonthStarts; }

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return -1;
    const int* starts = MonthStartTable(year);
    return starts[month] - starts[month - 1];
}

int ExpandTwoDigitYear(int year) {
    if (year >= 100 || year < 0) return year;
    // With a pivot of 30, year 29 becomes 2029 and year 30 becomes 1930. Years of 100 or more, and
    // negative ones, pass unchanged.
    return year < TwoDigitYearPivotSetting() ? 2000 + year : 1900 + year;
}

bool DayToYearDay(int day, int* year, int* dayOfYear) {
    if (day < 0 || day > kLastValidDay) {
        *year = -1;
        *dayOfYear = -1;
        return false;
    }
    // Peels off periods of falling length: 146097 days in 400 years, 36524 in a common century,
    // 1461 in four years and 365 in a year.
    int cycles = day / 146097, rest = day % 146097;
    int centuries = rest / 36524;
    // The last day of a 400-year cycle would open a fifth century: 146096 / 36524 is 4. Held at 3,
    // it becomes 31 December of the cycle's last year. The same limit on years below keeps day 366
    // of a leap year in its own year.
    if (centuries == 4) centuries = 3;
    rest -= centuries * 36524;
    int quads = rest / 1461;
    rest %= 1461;
    int years = rest / 365;
    if (years == 4) years = 3;
    rest -= years * 365;
    *year = 1 + 400 * cycles + 100 * centuries + 4 * quads + years;
    *dayOfYear = rest + 1;
    return true;
}

bool YearDayToDay(int year, int dayOfYear, int* day) {
    if (year < 1 || year > 9999 || dayOfYear < 1 || dayOfYear > (IsLeapYear(year) ? 366 : 365)) {
        *day = -1;
        return false;
    }
    // Works within a 400-year cycle: c is the year's place in it and d its place in the century,
    // so d / 4 counts the leap days passed in that century. 1 January 2001 is 5 * 146097 = 730485,
    // counted from day 0, 1 January of year 1.
    int c = (year - 1) % 400, d = c % 100;
    *day = (year - 1) / 400 * 146097 + c / 100 * 36524 + d / 4 + d * 365 + dayOfYear - 1;
    return true;
}

bool DayOfYearToMonthDay(int year, int dayOfYear, int* month, int* dayOfMonth) {
    const int* starts = MonthStartTable(year);
    if (year < 1 || year > 9999 || dayOfYear < 1 || dayOfYear >= starts[12]) {
        *month = -1;
        *dayOfMonth = -1;
        return false;
    }
    // Narrow down from the 7th month by 3, 1 and 1 months.
    int index = starts[6] <= dayOfYear ? 6 : 0;
    // Each step moves on only if the later month has already started. Day 100 of a common year
    // begins at index 0, moves to 3 because April starts on day 91, and stays there because May
    // starts on 121: 10 April. The single step is needed twice to reach the third month of a
    // quarter.
    if (starts[index + 3] <= dayOfYear) index += 3;
    if (starts[index + 1] <= dayOfYear) index += 1;
    if (starts[index + 1] <= dayOfYear) index += 1;
    *month = index + 1;
    *dayOfMonth = dayOfYear - starts[index] + 1;
    return true;
}

bool MonthDayToDayOfYear(int year, int month, int dayOfMonth, int* dayOfYear) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) {
        *dayOfYear = -1;
        return false;
    }
    const int* starts = MonthStartTable(year);
    int length = starts[month] - starts[month - 1];
    // A day from 29 to 31 that the month lacks becomes its last day, with false as the result: 31
    // April gives the day of 30 April. Other bad input gives -1, which is how callers tell the two
    // failures apart.
    if (dayOfMonth > length) {
        *dayOfYear = starts[month - 1] + length - 1;
        return false;
    }
    *dayOfYear = starts[month - 1] + dayOfMonth - 1;
    return true;
}

// A false result with day at 0 or above means that the day was clamped and can be used; -1 means
// that there is no such date. AddMonths relies on this.
bool YmdToDay(int year, int month, int dayOfMonth, bool expandTwoDigit, int* day) {
    if (expandTwoDigit) year = ExpandTwoDigitYear(year);
    int dayOfYear;
    bool exact = MonthDayToDayOfYear(year, month, dayOfMonth, &dayOfYear);
    if (dayOfYear < 0) {
        *day = -1;
        return false;
    }
    YearDayToDay(year, dayOfYear, day);
    return exact;
}

bool DayToYmd(int day, int* year, int* month, int* dayOfMonth) {
    int dayOfYear;
    if (!DayToYearDay(day, year, &dayOfYear)) {
        *month = -1;
        *dayOfMonth = -1;
        return false;
    }
    return DayOfYearToMonthDay(*year, dayOfYear, month, dayOfMonth);
}

bool TimeToMs(int hours, int minutes, int seconds, int milliseconds, int* ms) {
    // A failed call stores 0, which is also midnight, so only the return value tells them apart.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
        *ms = 0;
        return false;
    }
    *ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    return true;
}

bool MsToTime(int ms, int* hours, int* minutes, int* seconds) {
    // Midnight takes this path too and answers true. Below, milliseconds within the second are
    // dropped.
    if (ms < 1 || ms >= kMsPerDay) {
        *hours = *minutes = *seconds = 0;
        return ms == 0;
    }
    int totalSeconds = ms / 1000;
    *hours = totalSeconds / 3600;
    *minutes = totalSeconds / 60 % 60;
    *seconds = totalSeconds % 60;
    return true;
}

// --- business days and weeks -----------------------------------------------------------

int BusinessDayOfYear(int /*year*/, int dayOfYear, int weekday) {
    long long q, r;
    // q full weeks hold two weekend days each. What remains is the current day and the r days
    // before it, and the branches below take off the weekend days among those.
    FloorDivMod(dayOfYear - 1, 7, &q, &r);
    int count = dayOfYear - 2 * static_cast<int>(q);
    if (weekday >= 1 && weekday <= 5) {
        // weekday - r is the weekday on which the partial week began. Below 0 it holds both
        // Saturday and Sunday, at 0 it began on a Sunday. 3 January 2000, a Monday, has r = 2: 1 -
        // 2 is below 0, so 3 - 2 = 1, the first business day.
        if (weekday - r < 0) count -= 2;
        else if (weekday - r == 0) count -= 1;
    } else if (weekday == 6) {
        // A weekend day gets the number of the following Monday, so it counts itself once. Only a
        // second weekend day in the partial week is removed: a Sunday before this Saturday here, a
        // Saturday before this Sunday below.
        if (r >= 6) count -= 1;
    } else if (weekday == 7) {
        if (r >= 1) count -= 1;
    }
    return count;
}

int NthBusinessDayOfYear(int year, int n) {
    int start = DayOfJanuaryFirst(year);
    if (start < 0) return -1;
    int weekday = DayOfWeek(start);
    if (weekday > 5) {
        start += 8 - weekday;
        weekday = 1;
    }
    // weekday - 2 + n is the number of business days since that week's Monday, and each full 5
    // cross a weekend. From Monday 1 January 2001, n = 6 gives 5 / 5 = 1 weekend: 5 + 2 days on, 8
    // January.
    int day = start + n - 1 + ((weekday - 2 + n) / 5) * 2;
    int yearOfResult, dayOfYear;
    if (n < 1 || !DayToYearDay(day, &yearOfResult, &dayOfYear) || yearOfResult != year) return -1;
    return day;
}

bool DayToWeekOfYear(int day, int* year, int* week, int* weekday) {
    int dayOfYear;
    if (!DayToYearDay(day, year, &dayOfYear)) {
        *week = *weekday = -1;
        return false;
    }
    *week = (dayOfYear - 1) / 7 + 1;
    *weekday = DayOfWeek(day);
    return true;
}

// Weeks are blocks of seven days from 1 January, so each weekday occurs once in a block. Week 53
// has only one or two days, and weekdays it does not contain are refused.
bool WeekOfYearToDay(int year, int week, int weekday, int* day) {
    int first = DayOfJanuaryFirst(year);
    *day = -1;
    if (first < 0 || week < 1 || week > 53 || weekday < 1 || weekday > 7) return false;
    // Adding 7 before the remainder avoids a negative offset when the wanted weekday comes before
    // that of 1 January.
    int firstOccurrence = first + (weekday - DayOfWeek(first) + 7) % 7;
    int result = firstOccurrence + 7 * (week - 1);
    if (result - first >= (IsLeapYear(year) ? 366 : 365)) return false;
    *day = result;
    return true;
}

int IsoWeeksInYear(int isoYear) {
    int first = DayOfJanuaryFirst(isoYear);
    if (first < 0) return 0;
    int weekday = DayOfWeek(first);
    // An ISO year has 53 weeks when it contains 53 Thursdays: it starts on a Thursday, or on a
    // Wednesday in a leap year.
    return weekday == 4 || (weekday == 3 && IsLeapYear(isoYear)) ? 53 : 52;
}

namespace {
// The Monday of ISO week 1 of a year (may lie in the year before).
int IsoWeekOneMonday(int isoYear) {
    int first = DayOfJanuaryFirst(isoYear);
    int weekday = DayOfWeek(first);
    // Week 1 is the week with the year's first Thursday. In 2004, 1 January is a Thursday and the
    // week starts on 29 December 2003; in 2005 it is a Saturday and the week starts on 3 January.
    // The callers check the year first.
    return weekday <= 4 ? first - (weekday - 1) : first + (8 - weekday);
}
}  // namespace

bool DayToIsoWeek(int day, int* isoYear, int* isoWeek) {
    int year, dayOfYear;
    if (!DayToYearDay(day, &year, &dayOfYear)) {
        *isoYear = *isoWeek = -1;
        return false;
    }
    // The calendar year is the first guess for the ISO year and is corrected at both ends. 31
    // December 2001 lies 364 days after its week 1 Monday in a year of 52 weeks, so it belongs to
    // week 1 of 2002.
    int monday = IsoWeekOneMonday(year);
    if (day < monday) {
        if (year == 1) {
            // Before the first ISO week that the calendar can hold.
            *isoYear = *isoWeek = -1;
            return false;
        }
        // Days before week 1 belong to the last week of the year before: 1 January 2005 is 369
        // days after 29 December 2003, which gives week 53 of 2004.
        --year;
        monday = IsoWeekOneMonday(year);
    } else if (day - monday >= 364 && IsoWeeksInYear(year) == 52) {
        *isoYear = year + 1;
        *isoWeek = 1;
        return true;
    }
    *isoYear = year;
    *isoWeek = (day - monday) / 7 + 1;
    return true;
}

bool IsoWeekToMonday(int isoYear, int isoWeek, int* day) {
    *day = -1;
    if (isoYear < 1 || isoYear > 9999 || isoWeek < 1 || isoWeek > IsoWeeksInYear(isoYear)) return false;
    int monday = IsoWeekOneMonday(isoYear) + 7 * (isoWeek - 1);
    if (monday < 0 || monday > kLastValidDay) return false;
    *day = monday;
    return true;
}

bool DayToIsoWeekDate(int day, int* isoYear, int* isoWeek, int* weekday) {
    bool ok = DayToIsoWeek(day, isoYear, isoWeek);
    *weekday = ok ? DayOfWeek(day) : -1;
    return ok;
}

bool IsoWeekDateToDay(int isoYear, int isoWeek, int weekday, int* day) {
    if (weekday < 1 || weekday > 7 || !IsoWeekToMonday(isoYear, isoWeek, day)) {
        *day = -1;
        return false;
    }
    *day += weekday - 1;
    // The Monday of the calendar's last week can be valid while a later weekday of it is not, so
    // the sum needs its own test.
    if (*day > kLastValidDay) {
        *day = -1;
        return false;
    }
    return true;
}

// --- names -----------------------------------------------------------------------------

int ParseMonthName(const char* text, int length, int* used) { return ParseName(text, length, kMonthNames, 12, used); }
int ParseWeekdayName(const char* text, int length, int* used) {
    return ParseName(text, length, kWeekdayNames, 7, used);
}
// A number out of range gives an empty string and not null, so the result can be used as text
// without a test.
const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }
const char* WeekdayName(int weekday) { return weekday >= 1 && weekday <= 7 ? kWeekdayNames[weekday - 1] : ""; }
