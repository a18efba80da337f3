// Calendar units: their words and lengths, moving a date by a number of
// units, the difference of two dates in units, and periods within a year.
#include "data/dates/date_value.h"

#include <climits>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/text_case.h"

namespace {

// Takes 64 bits so that a sum can be tested before it is narrowed to the 32-bit day field. The
// callers compute first, test here, and only then cast.
bool InValidDays(long long day) { return day >= 0 && day <= kLastValidDay; }

// Puts a day and a millisecond count (of any size) back into a date, carrying
// whole days; the missing date and false when the day leaves the valid range.
bool StoreDayAndMs(DateValue& date, long long day, long long ms) {
    long long carry, rest;
    // Floor division keeps the rest at 0 or above even when time runs backwards: -1 ms gives carry
    // -1 and rest 86,399,999, the last millisecond of the day before. Plain division would leave a
    // negative ms in the date.
    FloorDivMod(ms, kMsPerDay, &carry, &rest);
    day += carry;
    if (!InValidDays(day)) {
        date = DateValue::Missing();
        return false;
    }
    date.day = static_cast<int32_t>(day);
    date.ms = static_cast<int32_t>(rest);
    return true;
}

// The sign of a remainder made of parts of falling weight: the sign of its
// first part that is not 0.
int RemainderSign(long long first, long long second = 0, long long third = 0) {
    long long lead = first != 0 ? first : (second != 0 ? second : third);
    return lead > 0 ? 1 : (lead < 0 ? -1 : 0);
}

// Expects a count already truncated towards 0 and the sign of what was cut off. For -2.5 the count
// is -2 and the sign -1: away and floor give -3, ceiling and truncation give -2. A sign of 0 means
// an exact count, which no mode changes.
long long ApplyRounding(long long count, int remainderSign, int rounding) {
    switch (rounding) {
    case kRoundAway: return count + remainderSign;
    case kRoundFloor: return remainderSign < 0 ? count - 1 : count;
    case kRoundCeiling: return remainderSign > 0 ? count + 1 : count;
    default: return count;
    }
}

int ClampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Day and millisecond difference with one day borrowed or given back when
// the millisecond part has the opposite sign.
void DayMsDifference(const DateValue& date1, const DateValue& date2, long long* days, long long* ms) {
    long long dayDiff = static_cast<long long>(date1.day) - date2.day;
    long long msDiff = static_cast<long long>(date1.ms) - date2.ms;
    // A difference of 2 days and -1 ms becomes 1 day and 86,399,999 ms. With equal signs,
    // truncating division of the days and the sign of the rest describe the same direction, which
    // ApplyRounding depends on. A day difference of 0 needs no borrowing, as the milliseconds
    // alone carry the sign.
    if (dayDiff > 0 && msDiff < 0) {
        --dayDiff;
        msDiff += kMsPerDay;
    } else if (dayDiff < 0 && msDiff > 0) {
        ++dayDiff;
        msDiff -= kMsPerDay;
    }
    *days = dayDiff;
    *ms = msDiff;
}

// The length of the month before the month of a date (December of the
// previous year for January).
int LengthOfPreviousMonth(const DateValue& date) {
    int year, month, dayOfMonth;
    DayToYmd(date.day, &year, &month, &dayOfMonth);
    if (month == 1) return 31;
    return DaysInMonth(year, month - 1);
}

// DateMonthDayDiff and DateDiffUnits count negative days back through date1's own month, so they
// need this length and not that of the month before.
int LengthOfMonthOf(const DateValue& date) {
    int year, month, dayOfMonth;
    DayToYmd(date.day, &year, &month, &dayOfMonth);
    return DaysInMonth(year, month);
}

// Moves a date by whole months; the day of month stays or is clamped to the
// target month's end (reported as failure, the clamped date kept).
bool AddMonths(DateValue& date, long long months) {
    int year, month, dayOfMonth;
    DayToYmd(date.day, &year, &month, &dayOfMonth);
    // Counts months from year 0 with January as 0, so one floor division handles both directions.
    // 15 January 2001 less one month is 24012 - 1 = 24011, which splits into year 2000 and month
    // index 11, December.
    long long monthIndex = static_cast<long long>(year) * 12 + (month - 1) + months;
    long long newYear, newMonth;
    FloorDivMod(monthIndex, 12, &newYear, &newMonth);
    if (newYear < 1 || newYear > 9999) {
        date = DateValue::Missing();
        return false;
    }
    int day;
    // YmdToDay clamps a day that the month lacks: 31 January 2001 plus one month gives 28 February
    // and exact = false. The year and month were checked above, so the day written here is usable
    // even then. The time of day is not touched.
    bool exact = YmdToDay(static_cast<int>(newYear), static_cast<int>(newMonth) + 1, dayOfMonth, false, &day);
    date.day = day;
    return exact;
}

// Position of a date on a 5-day week: weekend days count as the following
// Monday at midnight.
void BusinessPosition(const DateValue& date, long long* position, long long* ms, bool* onWeekend) {
    // Day 0 is a Monday, so remainders 5 and 6 are Saturday and Sunday. A weekend gets 5q + 5, the
    // same position as the next Monday, 5(q + 1) + 0; its time of day is dropped so that the whole
    // weekend is one point.
    long long q = date.day / 7, r = date.day % 7;
    if (r >= 5) {
        *position = 5 * q + 5;
        *ms = 0;
        *onWeekend = true;
    } else {
        *position = 5 * q + r;
        *ms = date.ms;
        *onWeekend = false;
    }
}

}  // namespace

// Matches whole words without regard to case and answers kUnitNone for null, empty or unknown
// words. A negative length means that the word ends at its NUL.
int ParseDateUnit(const char* word, int length) {
    static const struct {
        const char* word;
        int unit;
    } kWords[] = {{"A", kUnitYear},        {"Y", kUnitYear},          {"YY", kUnitYear},        {"YEAR", kUnitYear},
                  {"S", kUnitHalfYear},    {"Q", kUnitQuarter},       {"QUARTER", kUnitQuarter}, {"M", kUnitMonth},
                  {"MM", kUnitMonth},      {"MONTH", kUnitMonth},     {"T", kUnitThirdMonth},   {"F", kUnitFortnight},
                  {"W", kUnitWeek},        {"WW", kUnitWeek},         {"WEEK", kUnitWeek},      {"D", kUnitDay},
                  {"DD", kUnitDay},        {"DAY", kUnitDay},         {"B", kUnitBusinessDay},  {"H", kUnitHour},
                  {"HH", kUnitHour},       {"HOUR", kUnitHour},       {"MI", kUnitMinute},      {"MINUTE", kUnitMinute},
                  {"SS", kUnitSecond},     {"SECOND", kUnitSecond},   {"MSEC", kUnitMillisecond},
                  {"U", kUnitUndated}};
    if (!word) return kUnitNone;
    if (length < 0) {
        length = 0;
        while (word[length]) ++length;
    }
    // The longest word in the table has 7 letters, so a word cut to 8 still cannot match by
    // accident, and the scan stays short for long input.
    if (length > 8) length = 8;
    if (length == 0) return kUnitNone;
    for (const auto& entry : kWords) {
        int i = 0;
        while (i < length && entry.word[i] && UpperAscii(word[i]) == entry.word[i]) ++i;
        // Both words must end together. Without the test for the table word's end, "MO" would pass
        // as a prefix of "MONTH".
        if (i == length && entry.word[i] == 0) return entry.unit;
    }
    return kUnitNone;
}

// Gives -1 for units without a fixed length in milliseconds, such as months and business days, so
// a caller must choose a suitable unit before multiplying or dividing by the result. Numbers
// outside the range of named units come back unchanged.
long long DateUnitMilliseconds(int unit) {
    switch (unit) {
    case kUnitFortnight: return 14LL * kMsPerDay;
    case kUnitWeek: return 7LL * kMsPerDay;
    case kUnitDay: return kMsPerDay;
    case kUnitHour: return 3600000;
    case kUnitMinute: return 60000;
    case kUnitSecond: return 1000;
    case kUnitMillisecond:
    case kUnitRawMillisecond: return 1;
    default: return unit >= kUnitYear && unit <= kUnitUndated ? -1 : unit;
    }
}

// Weeks and fortnights give -1 here although DateUnitMilliseconds knows their length, because less
// than one of them fits in a day. AddDatePeriods tests for a positive result for this reason.
int DateUnitsPerDay(int unit) {
    switch (unit) {
    case kUnitDay: return 1;
    case kUnitHour: return 24;
    case kUnitMinute: return 1440;
    case kUnitSecond: return 86400;
    case kUnitMillisecond:
    case kUnitRawMillisecond: return kMsPerDay;
    default: return unit >= kUnitYear && unit <= kUnitUndated ? -1 : unit;
    }
}

// False has two meanings: the move failed and the date is missing, or a month move was clamped to
// the month's end and the date stands. A caller that accepts clamped dates must look at IsMissing
// as well as the result.
bool DateAddUnits(DateValue& date, int unit, long long n) {
    if (unit == kUnitNone) {
        date = DateValue::Missing();
        return false;
    }
    if (date.day < 0) {
        // Only positions without a day move, and only by raw units.
        if (date.IsMissing() || (unit != kUnitRawMillisecond && unit != kUnitUndated)) return false;
        long long ms = date.ms + n;
        // The position is not wrapped round midnight: a sum below 0 or past the last millisecond
        // of the day stores -1.
        date.ms = ms < 0 || ms >= kMsPerDay ? -1 : static_cast<int32_t>(ms);
        return true;
    }
    if (n == 0) {
        // Moving by 0 business days still leaves the weekend: Saturday (6) goes forward 2 days and
        // Sunday (7) goes 1, both to Monday. PeriodOfYearToDate uses this for the first business
        // day of a year that opens on a weekend.
        if (unit == kUnitBusinessDay && DayOfWeek(date.day) > 5) date.day += 8 - DayOfWeek(date.day);
        if (!InValidDays(date.day)) {
            date = DateValue::Missing();
            return false;
        }
        return true;
    }
    switch (unit) {
    case kUnitYear:
    case kUnitHalfYear:
    case kUnitQuarter:
    case kUnitMonth:
    case kUnitHalfMonth:
    case kUnitThirdMonth: {
        long long months = 0, extraDays = 0, q, r;
        switch (unit) {
        case kUnitYear: months = 12 * n; break;
        case kUnitHalfYear: months = 6 * n; break;
        case kUnitQuarter: months = 3 * n; break;
        case kUnitMonth: months = n; break;
        case kUnitHalfMonth:
            // The floor keeps r at 0 or 1, so the extra days are added and never taken away. For n
            // = -1, q is -1 and r is 1: one month back, then 15 days on, which takes 15 April to
            // 30 March.
            FloorDivMod(n, 2, &q, &r);
            months = q;
            extraDays = 15 * r;
            break;
        default:
            // The same split with three parts of 10 days: n = -1 goes back one month and forward
            // 20 days, and n = 4 goes on one month and 10 days.
            FloorDivMod(n, 3, &q, &r);
            months = q;
            extraDays = 10 * r;
            break;
        }
        bool exact = AddMonths(date, months);
        // AddMonths also answers false for a clamped day, so only the missing date ends the move
        // here. Extra days are then counted from the clamped day, and exact still reports the
        // clamping at the end.
        if (date.IsMissing()) return false;
        if (extraDays != 0) {
            long long day = date.day + extraDays;
            if (!InValidDays(day)) {
                date = DateValue::Missing();
                return false;
            }
            date.day = static_cast<int32_t>(day);
        }
        return exact;
    }
    case kUnitFortnight:
    case kUnitWeek:
    case kUnitDay: {
        long long perUnit = unit == kUnitFortnight ? 14 : (unit == kUnitWeek ? 7 : 1);
        long long day = date.day + perUnit * n;
        if (!InValidDays(day)) {
            date = DateValue::Missing();
            return false;
        }
        date.day = static_cast<int32_t>(day);
        return true;
    }
    case kUnitBusinessDay: {
        long long day = date.day;
        int weekday = DayOfWeek(date.day);
        // A weekend start is treated as the following Monday before counting, so one business day
        // from a Saturday is Tuesday.
        if (weekday > 5) {
            day += 8 - weekday;
            weekday = 1;
        }
        // q counts the weekends crossed, two days each, and r has the sign of n. Friday plus 1: 5
        // + 1 reaches 6, q becomes 1, and the move is 1 + 2 = 3 days to Monday. Monday less 1: 1 -
        // 1 is below 1, q becomes -1, and the move is -3 days to Friday.
        long long q = n / 5, r = n % 5;
        if (weekday + r >= 6) ++q;
        else if (weekday + r < 1) --q;
        day += n + 2 * q;
        if (!InValidDays(day)) {
            date = DateValue::Missing();
            return false;
        }
        date.day = static_cast<int32_t>(day);
        return true;
    }
    case kUnitHour:
    case kUnitMinute:
    case kUnitSecond:
    case kUnitMillisecond:
    case kUnitRawMillisecond: {
        // 64-bit: a count of days times 86,400,000 overflows 32 bits.
        long long totalMs = n * DateUnitMilliseconds(unit);
        return StoreDayAndMs(date, date.day, static_cast<long long>(date.ms) + totalMs);
    }
    default:
        return false;
    }
}

// Works on plain date numbers and returns NA for missing or infinite input and for results outside
// the calendar. A fractional n is cut towards 0, so -1.7 moves by -1; DateAddUnitsReal rounds down
// instead.
double AddDatePeriods(double dateNumber, double n, int unit) {
    DateValue date;
    if (IsMissing(dateNumber) || IsMissing(n) || !std::isfinite(n) || !date.FromNumber(dateNumber)) return NA;
    const double whole = std::trunc(n);
    // No move longer than the calendar lands in it, and the bound keeps the
    // unit arithmetic inside 64 bits.
    const int perDay = DateUnitsPerDay(unit);
    // For hours the limit is 24 times the number of days in the calendar. Units of a day or
    // longer, and those for which DateUnitsPerDay gives -1, are limited to one unit per day.
    const double longest = (kLastValidDay + 1.0) * (perDay > 0 ? perDay : 1);
    if (std::fabs(whole) > longest) return NA;
    // A clamped month end answers "not exact" and still stands; only a
    // missing date is no result.
    DateAddUnits(date, unit, static_cast<long long>(whole));
    return date.IsMissing() ? NA : date.ToNumber();
}

// Fractions count only for hours and finer units on a date that has a day; other units are rounded
// down to a whole count. A move by 0 returns at once, so a weekend date stays on its weekend even
// for business days.
bool DateAddUnitsReal(DateValue& date, int unit, double x) {
    if (x == 0) return true;
    if (unit == kUnitNone || !std::isfinite(x)) {
        date = DateValue::Missing();
        return false;
    }
    if (unit >= kUnitHour && unit <= kUnitRawMillisecond && date.day >= 0) {
        double perDay = DateUnitsPerDay(unit);
        double magnitude = std::fabs(x);
        // Whole days are split off first so that the millisecond product stays below one day. 36.5
        // hours gives 1 day and 12.5 hours, which is 45,000,000 ms.
        double wholeDays = std::floor(magnitude / perDay);
        // The bound must be tested before the cast, because converting a double that is too large
        // for long long is undefined.
        if (wholeDays > kLastValidDay + 1.0) {
            date = DateValue::Missing();
            return false;
        }
        long long days = static_cast<long long>(wholeDays);
        long long ms = static_cast<long long>((magnitude - wholeDays * perDay) * DateUnitMilliseconds(unit));
        // The split was made on the magnitude and the sign is put back on both parts, so a
        // fraction of a millisecond is cut towards 0 in either direction. StoreDayAndMs then
        // borrows a day if the sum is negative.
        if (x < 0) {
            days = -days;
            ms = -ms;
        }
        return StoreDayAndMs(date, static_cast<long long>(date.day) + days, date.ms + ms);
    }
    // Rounding down means that 1.5 months moves 1 and -1.5 months moves -2.
    double whole = std::floor(x);
    if (whole < INT_MIN || whole > INT_MAX) {
        date = DateValue::Missing();
        return false;
    }
    return DateAddUnits(date, unit, static_cast<long long>(whole));
}

// Gives date1 minus date2 as whole months, leftover days and leftover milliseconds. Both dates
// must have a day. The parts are made from field differences, then days are borrowed for the
// milliseconds and months for the days.
void DateMonthDayDiff(const DateValue& date1, const DateValue& date2, int* months, int* days, int* ms) {
    if (date1.Equals(date2)) {
        *months = *days = *ms = 0;
        return;
    }
    int year1, month1, dayOfMonth1, year2, month2, dayOfMonth2;
    DayToYmd(date1.day, &year1, &month1, &dayOfMonth1);
    DayToYmd(date2.day, &year2, &month2, &dayOfMonth2);
    int monthDiff = 12 * (year1 - year2) + month1 - month2;
    int dayDiff = dayOfMonth1 - dayOfMonth2;
    int msDiff = date1.ms - date2.ms;
    // Milliseconds are settled before days because this borrowing can turn the day part negative.
    // 15 March 0:00 less 15 February 12:00 in 2001 starts as 1 month, 0 days, -12 hours, becomes 1
    // month, -1 day, +12 hours, and ends as 27 days and 12 hours.
    if (monthDiff > 0 || (monthDiff == 0 && dayDiff > 0)) {
        if (msDiff < 0) {
            --dayDiff;
            msDiff += kMsPerDay;
        }
    } else if (monthDiff < 0 || (monthDiff == 0 && dayDiff < 0)) {
        if (msDiff > 0) {
            ++dayDiff;
            msDiff -= kMsPerDay;
        }
    }
    // Going forward, the borrowed month is the one before date1: 10 March less 25 January 2001 is
    // 2 months and -15 days, then 1 month and 13 days with February's 28. Going back, it is
    // date1's own month: 11 March less 1 April is -1 month and 10 days, then 0 months and -21
    // days.
    if (monthDiff > 0 && dayDiff < 0) {
        --monthDiff;
        dayDiff += LengthOfPreviousMonth(date1);
    } else if (monthDiff < 0 && dayDiff > 0) {
        ++monthDiff;
        dayDiff -= LengthOfMonthOf(date1);
    }
    *months = monthDiff;
    *days = dayDiff;
    *ms = msDiff;
}

// Counts units from date2 to date1, negative when date1 is earlier. Each case yields a count
// truncated towards 0 and the sign of the rest, and ApplyRounding turns the two into the answer.
// Read the result only when ok is true, since 0 is also a real difference.
int DateDiffUnits(const DateValue& date1, const DateValue& date2, int unit, int rounding, bool* ok,
                  bool* startedOnWeekend) {
    if (startedOnWeekend) *startedOnWeekend = false;
    *ok = false;
    if (unit == kUnitNone) return 0;
    if (date1.day < 0 || date2.day < 0) {
        // Two times without a day can be compared only in the undated unit. The result is a whole
        // number of milliseconds, so no rounding is needed.
        if (unit == kUnitUndated && date1.IsTimeOnly() && date2.IsTimeOnly()) {
            *ok = true;
            return date1.ms - date2.ms;
        }
        return 0;
    }
    long long count = 0;
    int sign = 0;
    switch (unit) {
    case kUnitYear:
    case kUnitHalfYear:
    case kUnitQuarter:
    case kUnitMonth: {
        int months, days, ms;
        DateMonthDayDiff(date1, date2, &months, &days, &ms);
        int per = unit == kUnitYear ? 12 : (unit == kUnitHalfYear ? 6 : (unit == kUnitQuarter ? 3 : 1));
        // 14 months in quarters gives count 4 and a remainder of 2 months. Days and milliseconds
        // matter to the sign only when no months are left: 12 months and 1 day is 1 year with sign
        // 1, and 2 when rounded up.
        count = months / per;
        sign = RemainderSign(months % per, days, ms);
        break;
    }
    case kUnitHalfMonth:
    case kUnitThirdMonth:
    case kUnitSixthMonth: {
        int months, days, ms;
        DateMonthDayDiff(date1, date2, &months, &days, &ms);
        // Parts of a month have a fixed width except the last, which takes the days that remain.
        // Hence k stops at perMonth - 1, and a 31st day opens no further part.
        int width = unit == kUnitHalfMonth ? 15 : (unit == kUnitThirdMonth ? 10 : 5);
        int perMonth = unit == kUnitHalfMonth ? 2 : (unit == kUnitThirdMonth ? 3 : 6);
        count = static_cast<long long>(perMonth) * months;
        if (days > 0) {
            // The highest threshold 1 .. perMonth-1 times the width that days reach.
            for (int k = perMonth - 1; k >= 1; --k) {
                // 25 days in thirds of a month reach k = 2, which adds 2 to the count and leaves 5
                // days for rounding.
                if (days >= k * width) {
                    count += k;
                    days -= k * width;
                    break;
                }
            }
        } else if (days < 0) {
            // Negative days are counted back from the start of date1's month
            // (see DateMonthDayDiff), so that month's length sets the
            // thresholds: 11 March is exactly two thirds before 1 April.
            int length = LengthOfMonthOf(date1);
            for (int k = 1; k <= perMonth - 1; ++k) {
                // The lowest k that fits is the farthest threshold passed. With -12 days, a 31-day
                // month and thirds, k = 1 needs -21 and fails, k = 2 needs -11 and fits: the count
                // drops by 1 and -1 day is left.
                if (days <= k * width - length) {
                    count -= perMonth - k;
                    days += length - k * width;
                    break;
                }
            }
        }
        sign = RemainderSign(days, ms);
        break;
    }
    case kUnitFortnight:
    case kUnitWeek:
    case kUnitDay: {
        long long days, ms;
        DayMsDifference(date1, date2, &days, &ms);
        long long per = unit == kUnitFortnight ? 14 : (unit == kUnitWeek ? 7 : 1);
        count = days / per;
        sign = RemainderSign(days % per, ms);
        break;
    }
    case kUnitBusinessDay: {
        long long position1, position2, ms1, ms2;
        bool weekend1, weekend2;
        BusinessPosition(date1, &position1, &ms1, &weekend1);
        BusinessPosition(date2, &position2, &ms2, &weekend2);
        if (startedOnWeekend) *startedOnWeekend = weekend1;
        // Positions skip weekends, so their difference is already in business days. From Friday
        // noon to Saturday it is 1 day and -12 hours, which the borrowing below turns into 0 days
        // and 12 hours: no whole business day, with a positive rest.
        long long days = position1 - position2, ms = ms1 - ms2;
        if (days > 0 && ms < 0) {
            --days;
            ms += kMsPerDay;
        } else if (days < 0 && ms > 0) {
            ++days;
            ms -= kMsPerDay;
        }
        count = days;
        sign = RemainderSign(ms);
        break;
    }
    case kUnitHour:
    case kUnitMinute:
    case kUnitSecond:
    case kUnitMillisecond: {
        long long days, ms;
        DayMsDifference(date1, date2, &days, &ms);
        // The product needs 64 bits, since 25 days in milliseconds already exceed an int. Days and
        // milliseconds do not have opposite signs here, so the division truncates the true
        // difference.
        long long total = days * kMsPerDay + ms;
        long long length = DateUnitMilliseconds(unit);
        count = total / length;
        sign = RemainderSign(total % length);
        *ok = true;
        return ClampToInt(ApplyRounding(count, sign, rounding));
    }
    default:
        return 0;
    }
    *ok = true;
    return ClampToInt(ApplyRounding(count, sign, rounding));
}

// For hours to milliseconds this avoids the int limit of DateDiffUnits, so long spans keep their
// full count. Other units go through DateDiffUnits, and its failure becomes NA.
double DateDiffUnitsReal(const DateValue& date1, const DateValue& date2, int unit, int rounding) {
    if (unit >= kUnitHour && unit <= kUnitMillisecond && date1.day >= 0 && date2.day >= 0) {
        long long days, ms;
        DayMsDifference(date1, date2, &days, &ms);
        double length = static_cast<double>(DateUnitMilliseconds(unit));
        // Whole days convert exactly, so only the milliseconds within a day are divided. Even the
        // calendar's full length in milliseconds is below 2^53, so the double holds the count
        // without loss.
        double whole = static_cast<double>(DateUnitsPerDay(unit)) * static_cast<double>(days) + std::trunc(ms / length);
        double rest = std::fmod(static_cast<double>(ms), length);
        int sign = rest > 0 ? 1 : (rest < 0 ? -1 : 0);
        return static_cast<double>(ApplyRounding(static_cast<long long>(whole), sign, rounding));
    }
    bool ok;
    int count = DateDiffUnits(date1, date2, unit, rounding, &ok);
    return ok ? static_cast<double>(count) : NA;
}

// Periods count from 1: quarter 3 is 1 January moved by 2 quarters, 1 July. The undated unit
// ignores the year and takes n as a millisecond of the day, counted from 0.
bool PeriodOfYearToDate(int year, int unit, int n, DateValue* date) {
    if (unit == kUnitUndated) {
        if (n < 0 || n >= kMsPerDay) {
            *date = DateValue::Missing();
            return false;
        }
        *date = DateValue(-1, n);
        return true;
    }
    int day;
    if (!YearDayToDay(year, 1, &day)) {
        *date = DateValue::Missing();
        return false;
    }
    DateValue result(day, 0);
    bool moved = DateAddUnits(result, unit, static_cast<long long>(n) - 1);
    int resultYear, dayOfYear;
    // The year is compared after the move so that a period past the year's end, such as quarter 5,
    // or one before its start is refused and does not slip into a neighbouring year.
    if (!moved || !DayToYearDay(result.day, &resultYear, &dayOfYear) || resultYear != year) {
        *date = DateValue::Missing();
        return false;
    }
    *date = result;
    return true;
}

// The period is the number of whole units since 1 January: 15 August gives 2 in quarters.
// PeriodOfYearToDate counts from 1, so it takes 3 for that quarter.
bool DateToPeriodOfYear(const DateValue& date, int unit, int* year, int* period) {
    if (unit == kUnitUndated) {
        *year = 0;
        *period = date.ms;
        return !date.IsMissing();
    }
    int dayOfYear, januaryFirst;
    if (!DayToYearDay(date.day, year, &dayOfYear) || !YearDayToDay(*year, 1, &januaryFirst)) {
        *year = *period = -1;
        return false;
    }
    bool ok;
    *period = DateDiffUnits(date, DateValue(januaryFirst, 0), unit, kRoundTruncate, &ok);
    if (!ok) *period = -1;
    return ok;
}

// Finds the nth period start in a year when the periods are laid out from baseDate and not from 1
// January. baseDate may lie before or after the year.
bool AlignedPeriodOfYearToDate(int unit, int year, int n, const DateValue& baseDate, DateValue* date) {
    int januaryFirst;
    if (!YearDayToDay(year, 1, &januaryFirst)) {
        *date = DateValue::Missing();
        return false;
    }
    bool ok;
    // Rounding up picks the first period start on or after 1 January. With weeks from Monday 1
    // January 2001 and year 2002, 365 days are 52 weeks and 1 day, so k is 53 and period 1 starts
    // on 7 January 2002.
    int k = DateDiffUnits(DateValue(januaryFirst, 0), baseDate, unit, kRoundCeiling, &ok);
    DateValue result = baseDate;
    int resultYear, dayOfYear;
    if (!ok || !DateAddUnits(result, unit, static_cast<long long>(k) + n - 1) ||
        !DayToYearDay(result.day, &resultYear, &dayOfYear) || resultYear != year) {
        *date = DateValue::Missing();
        return false;
    }
    *date = result;
    return true;
}
