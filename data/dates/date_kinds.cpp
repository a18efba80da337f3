// Dates from and to integer parts and plain numbers under the numeric date
// encodings, and the words of the command language that name them.
#include "data/dates/date_kinds.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "core/text/current_error.h"

namespace {

// Day numbers count from 1 January of year 1, which is day 0; these offsets are days on that
// count. 1 January 1900 is 1899 * 365 days plus 460 leap days, 693595.
constexpr int kDayOf1900 = 693595;
constexpr int kDayOf1960 = 715509;
constexpr int kJulianDayOfDayZero = 1721426;
constexpr int kModifiedJulianOffset = 678575;
// Serial 1 is 1 January 1900. The serials count a 29 February 1900 that
// never was: serial 60 stands for it and is read as 1 March 1900, as is 61.
constexpr int kSerialOffset = 693594;
// Up to this serial the plain offset holds; above it one day is taken off, so both 60 and 61 land
// on day 693654.
constexpr int kLastSerialBeforeMarch = 60;

// Takes the wide type so that a sum of a day and an offset is tested before it is narrowed to 32
// bits.
bool InValidDays(long long day) { return day >= 0 && day <= kLastValidDay; }

int Expand(int year, bool expand) { return expand ? ExpandTwoDigitYear(year) : year; }

// The day of year y, month m, day d (no expansion); -1 when it is not a date.
int DayOfYmd(int year, int month, int dayOfMonth) {
    // Set only when YmdToDay succeeds, so it must not be read on the failing branch.
    int day;
    return YmdToDay(year, month, dayOfMonth, false, &day) ? day : -1;
}

// Milliseconds of the fraction of a day, rolled into the day when the
// rounding reaches a whole day.
void SplitDayFraction(double x, long long* day, long long* ms) {
    // Floor, not truncation, keeps the fraction at zero or above for negative numbers: -0.25 gives
    // day -1 and 18:00, not day 0 and a negative time.
    double whole = std::floor(x);
    *day = static_cast<long long>(whole);
    *ms = static_cast<long long>(std::floor((x - whole) * kMsPerDay + 0.5));
    // 0.999999999 of a day rounds to 86400000 ms, which is no valid time of day; it becomes
    // midnight of the next day.
    if (*ms >= kMsPerDay) {
        *ms -= kMsPerDay;
        ++*day;
    }
}

// Replaces both day and time of day. A day out of range turns the whole date missing, so no
// earlier content survives a failure.
bool StoreDate(DateValue* date, long long day, long long ms) {
    if (!InValidDays(day)) {
        *date = DateValue::Missing();
        return false;
    }
    date->day = static_cast<int32_t>(day);
    date->ms = static_cast<int32_t>(ms);
    return true;
}

// Seconds from the start of day 0, split into day and milliseconds. Parts of a millisecond are cut
// off here, while SplitDayFraction rounds: 129600.25 gives day 1 and 43200250 ms.
bool FromSecondsSinceYear1(DateValue* date, double seconds) {
    // Written as a negated comparison so that NaN, for which each comparison is false, is refused
    // along with negative values.
    if (!(seconds >= 0) || seconds > static_cast<double>(kLastSecond)) {
        *date = DateValue::Missing();
        return false;
    }
    double day = std::floor(seconds / 86400.0);
    long long ms = static_cast<long long>(std::floor((seconds - day * 86400.0) * 1000.0));
    long long dayNumber = static_cast<long long>(day);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++dayNumber;
    }
    if (ms < 0) ms = 0;
    return StoreDate(date, dayNumber, ms);
}

// Must hold before a double is cast to int, since a cast of a value that does not fit is
// undefined. Infinities and NaN fail too.
bool InIntRange(double x) { return std::isfinite(x) && x >= INT_MIN && x <= INT_MAX; }

// Year and period from a number such as 2001.3: the integer part is the
// year and the fraction times scale, rounded, the period.
void SplitYearFraction(double x, int scale, int* year, int* period) {
    // Rounding is needed because 2001.3 has no exact binary form and truncation could give period
    // 2. The scale fixes the digits: at 100, 2001.1 is period 10 and 2001.01 is period 1. The
    // period may come out as 0 or as the scale itself, so callers check it.
    double whole = std::floor(x);
    *year = static_cast<int>(whole);
    *period = static_cast<int>(std::floor((x - whole) * scale + 0.5));
}

// Unlike StoreDate, leaves the time of day alone, so a date can be given its day after its time.
bool SetDayOnly(DateValue* date, long long day) {
    if (!InValidDays(day)) {
        *date = DateValue::Missing();
        return false;
    }
    date->day = static_cast<int32_t>(day);
    return true;
}

}  // namespace

void SetBadDateFormatError(const char* text) {
    // The first error stays: a later bad word does not replace one that is already pending.
    if (ErrorPending()) return;
    std::string detail = "'";
    detail += text ? text : "";
    detail += "'";
    SetErrorWithChars(kErrorBadDateFormat, "", detail.c_str());
}

// Kinds that give a day set newDay and leave the switch for the range check at the end; kinds that
// set a time of day, or both, return from inside. A day that fails makes the date missing, while a
// bad time of day mostly just resets the time to midnight.
bool DateValue::SetFromParts(int kind, int a, int b, int c, bool expandTwoDigit) {
    // A time of -1 becomes midnight, so that a kind giving only a day leaves a complete date. A
    // time already set is kept.
    if (ms == -1) ms = 0;
    // Stays -1 when a case refuses its parts, which the range check at the end turns into a
    // missing date.
    long long newDay = -1;
    switch (kind) {
    case kKindDayNumber: newDay = a; break;
    // A Julian day begins at noon, so the whole number stands for 12:00 and this kind overwrites
    // the time of day. ToParts gives the same number back.
    case kKindJulianDay:
        newDay = static_cast<long long>(a) - kJulianDayOfDayZero;
        if (!InValidDays(newDay)) break;
        day = static_cast<int32_t>(newDay);
        ms = kMsPerDay / 2;
        return true;
    case kKindModifiedJulianDay: newDay = static_cast<long long>(a) + kModifiedJulianOffset; break;
    case kKindDaysSince1900: newDay = static_cast<long long>(a) + kDayOf1900; break;
    case kKindDaysSince1960: newDay = static_cast<long long>(a) + kDayOf1960; break;
    case kKindDaysSince2001: newDay = static_cast<long long>(a) + kAnchorDay; break;
    case kKindSpreadsheetSerial:
        // Serial 59 gives 693653, 28 February 1900; 60 and 61 both give 693654, 1 March. Beyond
        // that the lower offset makes up for the extra serial.
        newDay = static_cast<long long>(a) + (a > kLastSerialBeforeMarch ? kSerialOffset - 1 : kSerialOffset);
        break;
    // Here a is a number of days after 1 January and b the year, which is taken as written,
    // without two-digit expansion.
    case kKindDaysAfterYearStart: {
        int first;
        if (YearDayToDay(b, 1, &first)) newDay = static_cast<long long>(first) + a;
        break;
    }
    case kKindYearDayOfYear: {
        int result;
        if (YearDayToDay(Expand(a, expandTwoDigit), b, &result)) newDay = result;
        break;
    }
    // Year and day of year in one number: 2001032 is year 2001, day 32, so 1 February.
    case kKindYYYYDDD: {
        int result;
        if (a >= 0 && YearDayToDay(Expand(a / 1000, expandTwoDigit), a % 1000, &result)) newDay = result;
        break;
    }
    case kKindYearMonthDay: newDay = DayOfYmd(Expand(a, expandTwoDigit), b, c); break;
    case kKindYYYYMMAndDay:
        if (a >= 0) newDay = DayOfYmd(Expand(a / 100, expandTwoDigit), a % 100, b);
        break;
    case kKindYYYYMMDD:
        if (a >= 0) newDay = DayOfYmd(Expand(a / 10000, expandTwoDigit), a / 100 % 100, a % 100);
        break;
    case kKindDDMMYYYY:
        // The size tells the year's length. The least number with a four-digit year, 01010001, is
        // already above 1000000, while six digits stay below it: 31122001 is 31 December 2001, and
        // 311201 has year 1, expanded whatever expandTwoDigit says.
        if (a >= 1000000) newDay = DayOfYmd(a % 10000, a / 10000 % 100, a / 1000000);
        else if (a >= 0) newDay = DayOfYmd(ExpandTwoDigitYear(a % 100), a / 100 % 100, a / 10000);
        break;
    case kKindMMDDYYYY:
        if (a >= 1000000) newDay = DayOfYmd(a % 10000, a / 1000000, a / 10000 % 100);
        else if (a >= 0) newDay = DayOfYmd(ExpandTwoDigitYear(a % 100), a / 10000, a / 100 % 100);
        break;
    case kKindYearWeekWeekday:
    case kKindYYYYWWAndWeekday:
    case kKindYYYYWWD:
    case kKindIsoYearWeekWeekday:
    case kKindIsoYYYYWWAndWeekday:
    case kKindIsoYYYYWWD: {
        int year = a, week = b, weekday = c;
        // The packed forms are taken apart into the same three values: 2001153 is year 2001, week
        // 15, weekday 3.
        if (kind == kKindYYYYWWAndWeekday || kind == kKindIsoYYYYWWAndWeekday) {
            year = a / 100;
            week = a % 100;
            weekday = b;
        } else if (kind == kKindYYYYWWD || kind == kKindIsoYYYYWWD) {
            year = a / 1000;
            week = a / 10 % 100;
            weekday = a % 10;
        }
        if (a < 0) break;
        year = Expand(year, expandTwoDigit);
        int result;
        // Rests on the order of the kind numbers: of the six kinds handled here, the three ISO
        // ones must be the highest. Renumbering them would choose the wrong week rule.
        bool iso = kind >= kKindIsoYearWeekWeekday;
        if (iso ? IsoWeekDateToDay(year, week, weekday, &result) : WeekOfYearToDay(year, week, weekday, &result))
            newDay = result;
        break;
    }
    case kKindYearHalfDay:
        // Halves start in months 1 and 7, which 6 * b - 5 gives; c is the day within that first
        // month.
        if (b >= 1 && b <= 2) newDay = DayOfYmd(Expand(a, expandTwoDigit), 6 * b - 5, c);
        break;
    case kKindYYYYS:
        if (a >= 0 && a % 10 >= 1 && a % 10 <= 2) newDay = DayOfYmd(Expand(a / 10, expandTwoDigit), 6 * (a % 10) - 5, 1);
        break;
    case kKindYearQuarterDay:
        // Quarters start in months 1, 4, 7 and 10: for quarter 3, 3 * 3 - 2 is 7. The range check
        // on b comes first because quarter 5 would ask for month 13.
        if (b >= 1 && b <= 4) newDay = DayOfYmd(Expand(a, expandTwoDigit), 3 * b - 2, c);
        break;
    case kKindYYYYQ:
        if (a >= 0 && a % 10 >= 1 && a % 10 <= 4) newDay = DayOfYmd(Expand(a / 10, expandTwoDigit), 3 * (a % 10) - 2, 1);
        break;
    case kKindFractionDayOfYear:
        // An integer carries no day of year: nothing changes.
        return false;
    case kKindFractionMonth:
    case kKindFractionQuarter:
    case kKindFractionHalf:
    case kKindSecondsSinceYear1:
    case kKindSecondsSince1960:
    case kKindSecondsSince1970:
    case kKindLocalTimeT:
    case kKindSecondsSinceYear:
        // These kinds are worked out on doubles. NumberToDateByKind sends kinds it does not handle
        // back here, so each kind listed must keep its own case there, or the two would call each
        // other without end.
        return NumberToDateByKind(this, kind, a, b, c);
    case kKindSecondsOfDay:
    case kKindMsOfDay: {
        long long limit = kind == kKindSecondsOfDay ? 86400 : kMsPerDay;
        // Tested before the multiplication below, which then stays within int: at most 86399 *
        // 1000.
        if (a < 0 || a >= limit) {
            ms = 0;
            return false;
        }
        // A time of day needs a day to belong to; without a valid one the call fails and leaves
        // the date as it was.
        if (!InValidDays(day)) return false;
        ms = kind == kKindSecondsOfDay ? a * 1000 : a;
        return true;
    }
    case kKindMsOfSecond:
        if (a < 0 || a > 999 || ms < 0) return false;
        // Swaps only the part below a second: 43200250 with a = 5 becomes 43200005.
        ms = ms - ms % 1000 + a;
        return true;
    case kKindHourMinuteSecond:
    case kKindHHMMAndSeconds:
    case kKindHHMMSS: {
        int hours = a, minutes = b, seconds = c;
        // Packed times are split by decimal places: 93005 is 9:30:05, and as hours and minutes 930
        // is 9:30.
        if (kind == kKindHHMMAndSeconds) {
            hours = a / 100;
            minutes = a % 100;
            seconds = b;
        } else if (kind == kKindHHMMSS) {
            hours = a / 10000;
            minutes = a / 100 % 100;
            seconds = a % 100;
        }
        int result;
        if (a < 0 || !TimeToMs(hours, minutes, seconds, 0, &result)) {
            ms = 0;
            return false;
        }
        ms = result;
        // A day of -1 with a time would read as a bare time, so a clock time set without a date is
        // put on day 0.
        if (day == -1) day = 0;
        return true;
    }
    case kKindBareTime:
        if (a < 0 || a >= kMsPerDay) {
            *this = Missing();
            return false;
        }
        // Day -1 beside a real time of day marks a time that belongs to no date; ToParts looks for
        // this pair.
        day = -1;
        ms = a;
        return true;
    case kKindNow: {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (!localtime_r(&now, &local)) break;
        int result, time;
        if (!YmdToDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, false, &result)) break;
        // A leap second may be reported as 60; it is held at 59 so that the time still converts.
        TimeToMs(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, 0, &time);
        day = result;
        ms = time;
        return true;
    }
    default: break;
    }
    // Shared end of the day kinds. Parts that form no date, days out of range, a failed clock
    // reading and unknown kinds all arrive here and clear the time as well.
    if (!InValidDays(newDay)) {
        *this = Missing();
        return false;
    }
    day = static_cast<int32_t>(newDay);
    return true;
}

// The counterpart of SetFromParts for numbers with fractions: day counts carry the time of day in
// the fraction, year-and-period kinds the period, and the rest is floored and passed on. A case
// that refuses its input leaves the switch and the date becomes missing.
bool NumberToDateByKind(DateValue* date, int kind, double x, double y, double z) {
    switch (kind) {
    case kKindDayNumber:
    case kKindDaysSince1900:
    case kKindDaysSince1960:
    case kKindDaysSince2001:
    case kKindSpreadsheetSerial: {
        if (!InIntRange(x)) break;
        long long day, ms;
        SplitDayFraction(x, &day, &ms);
        long long whole = static_cast<long long>(std::floor(x));
        if (kind == kKindSpreadsheetSerial) {
            // Serial 0 carries a time of day alone.
            if (whole == 0) return StoreDate(date, ms >= kMsPerDay ? 1 : day - whole, ms);
            // The serial before rounding picks the offset: 60.5 and 61.25 both fall on 1 March
            // 1900, at 12:00 and 6:00.
            day += whole > kLastSerialBeforeMarch ? kSerialOffset - 1 : kSerialOffset;
        } else if (kind == kKindDaysSince1900) {
            day += kDayOf1900;
        } else if (kind == kKindDaysSince1960) {
            day += kDayOf1960;
        } else if (kind == kKindDaysSince2001) {
            day += kAnchorDay;
        }
        return StoreDate(date, day, ms);
    }
    case kKindFractionDayOfYear:
    case kKindFractionMonth:
    case kKindFractionQuarter:
    case kKindFractionHalf: {
        if (!InIntRange(x) || (kind == kKindFractionMonth && !InIntRange(y))) break;
        // One decimal place for each digit of the period: three for a day of the year, two for a
        // month, one for a quarter or half.
        int scale = kind == kKindFractionDayOfYear ? 1000 : (kind == kKindFractionMonth ? 100 : 10);
        int year, period;
        SplitYearFraction(x, scale, &year, &period);
        year = ExpandTwoDigitYear(year);
        long long day = -1;
        int result;
        if (kind == kKindFractionDayOfYear) {
            if (YearDayToDay(year, period, &result)) day = result;
        } else if (kind == kKindFractionMonth) {
            // For this kind alone of the four, y is read too, as the day of the month: 2001.03 and
            // 15 is 15 March 2001.
            day = DayOfYmd(year, period, static_cast<int>(std::floor(y)));
        } else if (kind == kKindFractionQuarter) {
            if (period >= 1 && period <= 4) day = DayOfYmd(year, 3 * period - 2, 1);
        } else if (period >= 1 && period <= 2) {
            day = DayOfYmd(year, 6 * period - 5, 1);
        }
        // Only an unset time becomes midnight; SetDayOnly then keeps whatever time is there.
        if (date->ms == -1) date->ms = 0;
        return SetDayOnly(date, day);
    }
    case kKindSecondsSinceYear1:
        if (!std::isfinite(x)) break;
        return FromSecondsSinceYear1(date, x);
    case kKindSecondsSince1960:
        if (!std::isfinite(x)) break;
        return FromSecondsSinceYear1(date, x + static_cast<double>(kSecondsTo1960));
    case kKindSecondsSince1970:
        if (!std::isfinite(x)) break;
        return FromSecondsSinceYear1(date, x + static_cast<double>(kSecondsTo1970));
    case kKindLocalTimeT: {
        // Accepts what fits an unsigned 32-bit count, short of its highest value. The fraction of
        // a second is dropped by the cast.
        if (!std::isfinite(x) || x < 0 || x >= 4294967295.0) break;
        std::time_t t = static_cast<std::time_t>(x);
        std::tm local{};
        if (!localtime_r(&t, &local)) break;
        int day, time;
        // tm_yday counts from 0 and YearDayToDay from 1, hence the added day.
        if (!YearDayToDay(local.tm_year + 1900, local.tm_yday + 1, &day)) break;
        TimeToMs(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, 0, &time);
        return StoreDate(date, day, time);
    }
    case kKindSecondsSinceYear: {
        int first;
        if (!std::isfinite(x) || !InIntRange(y) || !YearDayToDay(static_cast<int>(std::floor(y)), 1, &first)) break;
        // The double factor keeps the product out of int, which a modern day number times 86400
        // would overflow.
        return FromSecondsSinceYear1(date, x + 86400.0 * first);
    }
    default: {
        // All three must be finite and fit an int, even for a kind that reads only x, so unused
        // parts should be passed as 0 and not NaN. Two-digit years are expanded on this path.
        if (!InIntRange(x) || !InIntRange(y) || !InIntRange(z)) break;
        return date->SetFromParts(kind, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                                  static_cast<int>(std::floor(z)), true);
    }
    }
    *date = DateValue::Missing();
    return false;
}

// The reverse of SetFromParts. Null outputs are skipped, and outputs a kind does not use are left
// untouched, except that a missing date sets all three to 0.
void DateValue::ToParts(int kind, int* a, int* b, int* c) const {
    auto put = [](int* out, long long value) {
        if (out) *out = static_cast<int>(value);
    };
    if (IsMissing()) {
        put(a, 0);
        put(b, 0);
        put(c, 0);
        return;
    }
    int year = 0, month = 0, dayOfMonth = 0, dayOfYear = 0;
    // A bare time has day -1 and no calendar date; its year, month and day stay 0.
    if (day >= 0) {
        DayToYmd(day, &year, &month, &dayOfMonth);
        int unused;
        DayToYearDay(day, &unused, &dayOfYear);
    }
    int timeMs = ms < 0 ? 0 : ms;
    long long wholeSeconds = static_cast<long long>(day) * 86400 + timeMs / 1000;
    switch (kind) {
    case kKindDayNumber: put(a, day); break;
    // The Julian day changes at noon: day 0 is 1721425 in the morning and 1721426 from 12:00 on.
    case kKindJulianDay: put(a, static_cast<long long>(day) + (timeMs >= kMsPerDay / 2 ? 1721426 : 1721425)); break;
    case kKindModifiedJulianDay: put(a, static_cast<long long>(day) - kModifiedJulianOffset); break;
    case kKindDaysSince1900: put(a, static_cast<long long>(day) - kDayOf1900); break;
    case kKindDaysSince1960: put(a, static_cast<long long>(day) - kDayOf1960); break;
    case kKindDaysSince2001: put(a, static_cast<long long>(day) - kAnchorDay); break;
    case kKindSpreadsheetSerial: {
        long long serial = static_cast<long long>(day) - kSerialOffset;
        // Steps over serial 60: 28 February 1900 gives 59 and 1 March gives 61.
        put(a, serial > 59 ? serial + 1 : serial);
        break;
    }
    case kKindYearDayOfYear: put(a, year); put(b, dayOfYear); break;
    case kKindYYYYDDD: put(a, year * 1000LL + dayOfYear); break;
    case kKindYearMonthDay: put(a, year); put(b, month); put(c, dayOfMonth); break;
    case kKindYYYYMMDD: put(a, year * 10000LL + month * 100 + dayOfMonth); break;
    case kKindDDMMYYYY: put(a, dayOfMonth * 1000000LL + month * 10000 + year); break;
    case kKindMMDDYYYY: put(a, month * 1000000LL + dayOfMonth * 10000 + year); break;
    // Weeks are counted in sevens from 1 January, whatever its weekday: 8 January opens week 2 and
    // day 365 is in week 53.
    case kKindYearWeekWeekday: put(a, year); put(b, (dayOfYear - 1) / 7 + 1); put(c, DayOfWeek(day)); break;
    case kKindYYYYWWD: put(a, year * 1000LL + ((dayOfYear - 1) / 7 + 1) * 10 + DayOfWeek(day)); break;
    case kKindIsoYearWeekWeekday:
    case kKindIsoYYYYWWD: {
        int isoYear, isoWeek, weekday;
        // The ISO year can differ from the calendar year near New Year: 31 December 2001 is a
        // Monday in week 1 of 2002, packed as 2002011.
        DayToIsoWeekDate(day, &isoYear, &isoWeek, &weekday);
        if (kind == kKindIsoYYYYWWD) {
            put(a, isoYear * 1000LL + isoWeek * 10 + weekday);
        } else {
            put(a, isoYear);
            put(b, isoWeek);
            put(c, weekday);
        }
        break;
    }
    case kKindSecondsSinceYear1: put(a, wholeSeconds); break;
    case kKindSecondsSince1960: put(a, wholeSeconds - kSecondsTo1960); break;
    case kKindSecondsSince1970: put(a, wholeSeconds - kSecondsTo1970); break;
    case kKindLocalTimeT: {
        std::tm local{};
        int hours, minutes, seconds;
        MsToTime(timeMs, &hours, &minutes, &seconds);
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = dayOfMonth;
        local.tm_hour = hours;
        local.tm_min = minutes;
        local.tm_sec = seconds;
        // A negative value makes mktime work out for itself whether daylight saving time applies.
        local.tm_isdst = -1;
        put(a, static_cast<long long>(std::mktime(&local)));
        break;
    }
    case kKindSecondsOfDay: put(a, timeMs / 1000); break;
    case kKindHourMinuteSecond:
    case kKindHHMMAndSeconds:
    case kKindHHMMSS: {
        int hours, minutes, seconds;
        MsToTime(timeMs, &hours, &minutes, &seconds);
        if (kind == kKindHourMinuteSecond) {
            put(a, hours);
            put(b, minutes);
            put(c, seconds);
        } else if (kind == kKindHHMMAndSeconds) {
            put(a, hours * 100 + minutes);
            put(b, seconds);
        } else {
            put(a, hours * 10000 + minutes * 100 + seconds);
        }
        break;
    }
    case kKindMsOfDay: put(a, timeMs); break;
    case kKindMsOfSecond: put(a, timeMs % 1000); break;
    case kKindBareTime: put(a, day == -1 ? ms : 0); break;
    default: break;  // the other kinds have no inverse
    }
}

namespace {

// A cursor over a kind word, matching upper-case keywords without regard to
// case.
struct WordCursor {
    const char* text;
    int at = 0;
    // Moves the cursor only on a full match, so alternatives can be tried in turn from the same
    // place. Only the text is folded to upper case, so keywords must be given in capitals. The
    // closing zero of the text fails to match and stops the loop.
    bool Take(const char* keyword) {
        int i = 0;
        while (keyword[i]) {
            char c = text[at + i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != keyword[i]) return false;
            ++i;
        }
        at += i;
        return true;
    }
    bool TakeChar(char c) {
        if (text[at] != c) return false;
        ++at;
        return true;
    }
    bool SkipBlanks() {
        int start = at;
        while (text[at] == ' ') ++at;
        return at > start;
    }
    // Looks past trailing blanks without moving the cursor.
    bool AtEnd() {
        int rest = at;
        while (text[rest] == ' ') ++rest;
        return text[rest] == 0;
    }
};

// Reads what follows YYYY or YY. The separator and the number of values n together choose the
// kind, as one word can describe a packed number or separate ones: YYYYMMDD is one number such as
// 20010315, or three. Gives -1 for a combination that has no kind.
int KindOfYearWord(WordCursor& cursor, int n) {
    char separator = 0;
    if (cursor.TakeChar('.')) separator = '.';
    else if (cursor.SkipBlanks()) separator = ' ';
    if (cursor.Take("MM")) {
        bool blankBeforeDays = false;
        bool days = false;
        if (separator != '.') {
            int save = cursor.at;
            blankBeforeDays = cursor.SkipBlanks();
            days = cursor.Take("DD");
            if (!days) {
                // Blanks not followed by DD are given back, so they count as trailing ones and not
                // as a gap before the days.
                cursor.at = save;
                blankBeforeDays = false;
            }
        } else {
            days = cursor.Take("DD");
        }
        if (!cursor.AtEnd()) return -1;
        if (n == 1) {
            // One number: YYYY.MM is read as 2001.03, YYYYMMDD as a packed date, and YYYYMM as
            // year and month with the day as a further part.
            if (separator == '.' && !days) return kKindFractionMonth;
            if (separator == 0 && days && !blankBeforeDays) return kKindYYYYMMDD;
            if (separator == 0 && (!days || blankBeforeDays)) return kKindYYYYMMAndDay;
        } else if (n == 2) {
            if (!days) return kKindYearMonthDay;
            if (separator == '.') return kKindFractionMonth;
        } else if (n == 3) {
            // With three numbers the word is either wholly joined or has blanks in both places; a
            // mixture is refused.
            if (days && separator == 0 && !blankBeforeDays) return kKindYearMonthDay;
            if (days && separator == ' ' && blankBeforeDays) return kKindYearMonthDay;
        }
        return -1;
    }
    if (cursor.Take("DDD")) {
        if (!cursor.AtEnd()) return -1;
        // With a dot the number is read as 2001.032, without one as 2001032. Two separate numbers
        // cannot go with a dot, which means a fraction.
        if (n == 1) return separator == '.' ? kKindFractionDayOfYear : kKindYYYYDDD;
        if (n == 2 && separator != '.') return kKindYearDayOfYear;
        return -1;
    }
    if (cursor.Take("Q")) {
        if (!cursor.AtEnd()) return -1;
        if (n == 1) return separator == '.' ? kKindFractionQuarter : kKindYYYYQ;
        if (n == 2 && separator != '.') return kKindYearQuarterDay;
        return -1;
    }
    if (cursor.Take("S")) {
        if (!cursor.AtEnd()) return -1;
        if (n == 1) return separator == '.' ? kKindFractionHalf : kKindYYYYS;
        if (n == 2 && separator != '.') return kKindYearHalfDay;
        return -1;
    }
    if (cursor.AtEnd() && separator != '.' && n == 1) return kKindYearMonthDay;
    return -1;
}

}  // namespace

// On failure the error is set and kKindNone returned. A null word is read as empty and fails.
// isDate may be null; otherwise it is written even when the word is refused.
int ParseDateKindWord(const char* word, int numberOfParts, bool* isDate) {
    if (isDate) *isDate = true;
    WordCursor cursor{word ? word : ""};
    cursor.SkipBlanks();
    int kind = -1;
    int n = numberOfParts;
    // The longer keyword goes first: YY would match the start of YYYY and leave the second half
    // unread. The same holds for the two pairs below.
    if (cursor.Take("YYYY") || cursor.Take("YY")) {
        kind = KindOfYearWord(cursor, n);
    } else if (cursor.Take("MMDDYYYY") || cursor.Take("MMDDYY")) {
        if (cursor.AtEnd() && n == 1) kind = kKindMMDDYYYY;
    } else if (cursor.Take("DDMMYYYY") || cursor.Take("DDMMYY")) {
        if (cursor.AtEnd() && n == 1) kind = kKindDDMMYYYY;
    } else if (cursor.Take("HH")) {
        // Words starting with HH name a time of day, the one case that clears isDate.
        if (isDate) *isDate = false;
        cursor.SkipBlanks();
        if (cursor.AtEnd()) {
            if (n == 1) kind = kKindHourMinuteSecond;
        } else if (cursor.Take("MI")) {
            cursor.SkipBlanks();
            if (cursor.AtEnd()) {
                if (n == 1) kind = kKindHHMMAndSeconds;
                else if (n == 2) kind = kKindHourMinuteSecond;
            } else if (cursor.Take("SS") && cursor.AtEnd()) {
                // The fewer the numbers, the more is packed into the first: 93005 alone, 930 and
                // 5, or 9, 30 and 5.
                if (n == 1) kind = kKindHHMMSS;
                else if (n == 2) kind = kKindHHMMAndSeconds;
                else if (n == 3) kind = kKindHourMinuteSecond;
            }
        }
    } else if (cursor.Take("SECS")) {
        // Two numbers are required, the count and then the year it starts from; DAYS below works
        // the same way.
        if (cursor.AtEnd() && n == 2) kind = kKindSecondsSinceYear;
    } else if (cursor.Take("DAYS")) {
        if (cursor.AtEnd() && n == 2) kind = kKindDaysAfterYearStart;
    }
    // Also reached when the word itself is known but does not go with this number of parts.
    if (kind < 0) {
        SetBadDateFormatError(word);
        return kKindNone;
    }
    return kind;
}
