// Period calendars: index to date and back, years and periods, intraday and
// weekday windows, and the frequency codes.
#include "data/dates/date_calendar.h"

#include <climits>

#include "data/dates/date_kinds.h"

namespace {

// Rounds a quotient of whole units by the remainder's sign.
long long DivideSteps(long long units, long long step, bool roundUp) {
    // Integer division cuts towards zero, so the remainder's sign tells which way the cut went: -7
    // by 5 gives -1 rest -2, which stays -1 rounded up and becomes -2 rounded down.
    long long quotient = units / step, remainder = units % step;
    if (remainder < 0 && !roundUp) --quotient;
    else if (remainder > 0 && roundUp) ++quotient;
    return quotient;
}

}  // namespace

// 1 January 2001 was a Monday, so weeks and weekday cycles counted from it start on Mondays.
DateValue AnchorDate() {
    static const DateValue anchor(kKindDaysSince2001, 0, 1, 1, false);
    return anchor;
}

int FrequencyToDateUnit(int frequency) {
    switch (frequency) {
    case kFrequencyAnnual: return kUnitYear;
    case kFrequencyQuarterly: return kUnitQuarter;
    case kFrequencyMonthly: return kUnitMonth;
    case kFrequencyWeekly: return kUnitWeek;
    case kFrequencyDaily5: return kUnitBusinessDay;
    case kFrequencyDaily7: return kUnitDay;
    case kFrequencyUndated: return kUnitUndated;
    case kFrequencySemiannual: return kUnitHalfYear;
    default: return kUnitNone;
    }
}

// Not a full inverse of FrequencyToDateUnit: hours, minutes, seconds and milliseconds have no
// frequency of their own and come out as undated.
int DateUnitToFrequency(int unit) {
    switch (unit) {
    case kUnitYear: return kFrequencyAnnual;
    case kUnitHalfYear: return kFrequencySemiannual;
    case kUnitQuarter: return kFrequencyQuarterly;
    case kUnitMonth: return kFrequencyMonthly;
    case kUnitWeek: return kFrequencyWeekly;
    case kUnitDay: return kFrequencyDaily7;
    case kUnitBusinessDay: return kFrequencyDaily5;
    case kUnitHour:
    case kUnitMinute:
    case kUnitSecond:
    case kUnitMillisecond:
    case kUnitUndated: return kFrequencyUndated;
    default: return kFrequencyNone;
    }
}

const char* FrequencyName(int frequency) {
    static const char* const kNames[] = {"Annual", "Quarterly", "Monthly", "Weekly",
                                         "Daily5", "Daily7",    "Undated", "Semiannual"};
    return frequency >= 0 && frequency <= 7 ? kNames[frequency] : "";
}

void DateCalendar::Init(int unitCode, int stepCount, int indexOffset) {
    base = unitCode == kUnitUndated ? DateValue(-1, 0) : AnchorDate();
    unit = advanceUnit = unitCode;
    step = stepCount;
    offset = indexOffset;
    // A zero length switches a cycle off, so the open counts may keep old values.
    innerLength = 0;
    outerLength = 0;
}

void DateCalendar::CopyFrom(const basedate& source) { *this = source.calendar; }

long long DateCalendar::DateToIndex(const DateValue& date, bool roundUp, bool* notAPeriodStart) const {
    bool weekend = false, ok;
    long long x = DateDiffUnits(date, base, advanceUnit, roundUp ? kRoundCeiling : kRoundFloor, &ok, &weekend);
    bool closed = weekend;
    if (step != 1 && step > 0) x = DivideSteps(x, step, roundUp);
    // Raw steps are compressed to open ones, the outer cycle first because its lengths count
    // inner-cycle steps. With 9 open hours of 24 on Monday to Friday, step 195 is 1 week and 27
    // hours, giving 120 + 27 = 147; that is 6 days and 3 hours, giving 6 * 9 + 3 = 57.
    if (innerLength != 0) {
        long long q, r;
        if (outerLength != 0) {
            FloorDivMod(x, outerLength, &q, &r);
            // A step in the closed part moves on to the first open step of the next cycle, even
            // when rounding down.
            if (r >= outerOpen) {
                ++q;
                r = 0;
                closed = true;
            }
            x = q * outerOpen + r;
        }
        FloorDivMod(x, innerLength, &q, &r);
        if (r >= innerOpen) {
            ++q;
            r = 0;
            closed = true;
        }
        x = q * innerOpen + r;
    }
    if (notAPeriodStart) *notAPeriodStart = closed;
    return x - offset;
}

DateValue DateCalendar::MoveFromBase(long long units, int unitCode) const {
    DateValue date = base;
    if (units < INT_MIN || units > INT_MAX || !DateAddUnits(date, unitCode, units)) return DateValue::Missing();
    return date;
}

DateValue DateCalendar::IndexToDate(long long index, bool atEnd) const {
    long long x = index + offset;
    // Undoes DateToIndex in reverse order, inner cycle first: 57 gives 6 * 24 + 3 = 147, then 168
    // + 27 = 195.
    if (innerLength != 0 && innerOpen > 0) {
        long long q, r;
        FloorDivMod(x, innerOpen, &q, &r);
        x = q * innerLength + r;
        if (outerLength != 0 && outerOpen > 0) {
            FloorDivMod(x, outerOpen, &q, &r);
            x = q * outerLength + r;
        }
    }
    x *= step;
    if (!atEnd) return MoveFromBase(x, advanceUnit);
    DateValue end;
    if (unit == kUnitBusinessDay) {
        // A Friday ends that Friday at midnight, not after the weekend.
        end = MoveFromBase(x, kUnitBusinessDay);
        if (end.IsMissing() || !DateAddUnits(end, kUnitDay, 1)) return DateValue::Missing();
    } else {
        // The end is one millisecond before the next raw step begins, so the last hour of a daily
        // window ends within that day and not at the next opening.
        end = MoveFromBase(x + step, unit);
        if (end.IsMissing()) return end;
    }
    if (!DateAddUnits(end, kUnitRawMillisecond, -1)) return DateValue::Missing();
    return end;
}

DateValue DateCalendar::ConvertDate(const DateValue& date, bool roundUp, bool atEnd, bool* notAPeriodStart) const {
    if (notAPeriodStart) *notAPeriodStart = false;
    // DateToIndex must not get a missing date, and undated calendars have no periods to snap to,
    // so both come back unchanged.
    if (unit == kUnitUndated || date.IsMissing()) return date;
    return IndexToDate(DateToIndex(date, roundUp, notAPeriodStart), atEnd);
}

bool DateCalendar::DateToYearPeriod(const DateValue& date, int* year, int* period) const {
    int dayOfYear, januaryFirst;
    if (date.IsMissing() || !DayToYearDay(date.day, year, &dayOfYear) || !YearDayToDay(*year, 1, &januaryFirst)) {
        *year = *period = -1;
        return false;
    }
    long long index = DateToIndex(date, false);
    long long first = DateToIndex(DateValue(januaryFirst, 0), true);
    long long result = index - first + 1;
    // Days before the year's first period start belong to the last period of the year before. By
    // weeks from the anchor, 1 January 2002 lies in index 52 while 2002 starts at index 53; the
    // result 0 turns into period 52 - 0 + 1 = 53 of 2001.
    if (result < 1) {
        --*year;
        if (!YearDayToDay(*year, 1, &januaryFirst)) {
            *year = *period = -1;
            return false;
        }
        result = index - DateToIndex(DateValue(januaryFirst, 0), true) + 1;
    }
    *period = static_cast<int>(result);
    return true;
}

bool DateCalendar::YearPeriodToDate(int year, int period, bool atEnd, bool expandTwoDigit, DateValue* date) const {
    if (expandTwoDigit) year = ExpandTwoDigitYear(year);
    int januaryFirst;
    if (!YearDayToDay(year, 1, &januaryFirst)) {
        *date = DateValue::Missing();
        return false;
    }
    DateValue start = IndexToDate(DateToIndex(DateValue(januaryFirst, 0), true) + period - 1, false);
    int startYear, dayOfYear;
    // A period past the year's last one starts in a later year and is refused, as quarter 5 of
    // 2005 would start in 2006.
    if (start.IsMissing() || !DayToYearDay(start.day, &startYear, &dayOfYear) || startYear > year) {
        *date = DateValue::Missing();
        return false;
    }
    if (atEnd) {
        bool moved = unit == kUnitBusinessDay ? DateAddUnits(start, kUnitDay, 1) : DateAddUnits(start, unit, step);
        if (!moved || !DateAddUnits(start, kUnitRawMillisecond, -1)) {
            *date = DateValue::Missing();
            return false;
        }
    }
    *date = start;
    return true;
}

bool DateCalendar::SetIntradayWindow(int firstWeekday, int lastWeekday, int startMs, int endMs) {
    int perDay = DateUnitsPerDay(unit);
    // The steps must fill a day exactly, or the time-of-day cycle would drift from day to day.
    if (perDay <= 0 || step <= 0 || perDay % step != 0) return false;
    int stepsPerDay = perDay / step;
    long long stepMs = static_cast<long long>(step) * DateUnitMilliseconds(unit);
    innerLength = 0;
    outerLength = 0;
    long long start = startMs / stepMs * stepMs;
    long long end = endMs / stepMs * stepMs;
    bool intraday = unit >= kUnitHour && unit <= kUnitMillisecond;
    if (unit != kUnitDay && !intraday) return false;
    bool timeWindow = false;
    if (intraday && (start > 0 || end < kMsPerDay - stepMs)) {
        if (base.ms != start) {
            long long difference = start - base.ms;
            DateAddUnits(base, kUnitRawMillisecond, difference);
            // Moving the base later by n steps lowers offset by n, which cancels out in
            // DateToIndex's x - offset.
            offset -= static_cast<int32_t>(difference / stepMs);
        }
        innerLength = stepsPerDay;
        // Both ends are open steps: 9:00 to 16:30 by 30 minutes gives 15 + 1 = 16 of the 48 in a
        // day.
        innerOpen = static_cast<int32_t>((end - start) / stepMs + 1);
        timeWindow = true;
    }
    if (firstWeekday > 1 || lastWeekday < 7) {
        int weekday = DayOfWeek(base.day);
        if (weekday != firstWeekday) {
            int difference = firstWeekday - weekday;
            DateAddUnits(base, kUnitDay, difference);
            // offset counts compressed periods, so a day moved is worth only its open steps.
            offset -= difference * (timeWindow ? innerOpen : stepsPerDay);
        }
        if (unit == kUnitDay) {
            innerOpen = lastWeekday - firstWeekday + 1;
            innerLength = 7;
        } else {
            // DateToIndex looks at the outer cycle only inside an inner one, so a weekday window
            // without hours gets a fully open inner cycle: hourly, 24 of 24, with 120 of 168
            // outside for Monday to Friday.
            if (!timeWindow) innerLength = innerOpen = stepsPerDay;
            outerLength = 7 * innerLength;
            outerOpen = (lastWeekday - firstWeekday + 1) * innerLength;
        }
    }
    return true;
}
