// Detecting the calendar of a series of dates: the coarsest unit in which
// every date starts a period, the step between them, regrouped days, weekday
// and hour windows, how well the dates fill the calendar, and a search for a
// finer regular calendar when they leave too many holes.
#include <cstdlib>
#include <vector>

#include "core/numbers/na.h"
#include "data/dates/date_calendar.h"

namespace {

// Works on dates in observation order: DetectFromDates copies the numbers into an OrderedDates,
// writes each finding into the calendar's own fields, and lets the helpers read those fields back
// through DateToIndex. The order of steps therefore matters: unit and step come first, regrouping
// of days next, then the weekday and time windows, and the fill is measured on the finished
// calendar. A cross-section start cuts the chain of gaps in every step that compares neighbours.
// The later search builds separate candidate calendars and replaces the found one only when a
// candidate does better.
long long Gcd(long long a, long long b) {
    a = std::llabs(a);
    b = std::llabs(b);
    while (b != 0) {
        long long t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The two vectors run in parallel, one entry per observation, and entry 0 is marked as a section
// start whenever there is one.
struct OrderedDates {
    std::vector<DateValue> dates;
    std::vector<bool> sectionStart;  // a new cross-section starts here
};

struct FillStatistics {
    int duplicates = 0;
    long long missing = 0;
    long long minGap = 0, maxGap = 0;
};

// Works on index differences within a cross-section. Indexes 0, 1, 1, 4 give one duplicate, gaps 1
// and 3, two missing periods, minGap 1 and maxGap 3.
FillStatistics MeasureFill(const DateCalendar& calendar, const OrderedDates& ordered) {
    FillStatistics stats;
    bool haveGap = false;
    long long previous = 0;
    for (size_t k = 0; k < ordered.dates.size(); ++k) {
        long long index = calendar.DateToIndex(ordered.dates[k], false);
        if (k > 0 && !ordered.sectionStart[k]) {
            if (index == previous) {
                ++stats.duplicates;
            } else {
                long long gap = index - previous;
                stats.missing += gap - 1;
                if (!haveGap || gap < stats.minGap) stats.minGap = gap;
                if (!haveGap || gap > stats.maxGap) stats.maxGap = gap;
                haveGap = true;
            }
        }
        // Updated at a section start too, so the next gap is measured from the new section's first
        // date and not from the old section's last.
        previous = index;
    }
    return stats;
}

// Whether no two different consecutive dates of a cross-section share a period.
bool SeparatesDates(const DateCalendar& calendar, const OrderedDates& ordered) {
    for (size_t k = 1; k < ordered.dates.size(); ++k) {
        // Equal dates are passed over because no calendar could separate them; they must not rule
        // out a unit.
        if (ordered.sectionStart[k] || ordered.dates[k].Equals(ordered.dates[k - 1])) continue;
        if (calendar.DateToIndex(ordered.dates[k], false) == calendar.DateToIndex(ordered.dates[k - 1], false))
            return false;
    }
    return true;
}

// Sets offset so that the smallest date has index 0.
void AlignToSmallest(DateCalendar& calendar, const DateValue& smallest) {
    // The old offset has to go first, or it would enter the index from which the new one is taken.
    calendar.offset = 0;
    calendar.offset = static_cast<int32_t>(calendar.DateToIndex(smallest, false));
}

struct Fields {
    int month, dayOfMonth, hours, minutes, seconds, ms;
};

// The year is read but not kept, so dates that differ in nothing but the year leave the detected
// unit at kUnitYear.
Fields FieldsOf(const DateValue& date) {
    Fields f{};
    int year;
    DayToYmd(date.day, &year, &f.month, &f.dayOfMonth);
    MsToTime(date.ms, &f.hours, &f.minutes, &f.seconds);
    f.ms = date.ms % 1000;
    return f;
}

// Tries half months or thirds of a month anchored at the first run of one
// 15-day gap (or two 10-day gaps); true when every date starts a period.
bool TryMonthParts(DateCalendar& calendar, const OrderedDates& ordered, int unit, const DateValue& smallest) {
    const auto& dates = ordered.dates;
    int runLength = unit == kUnitHalfMonth ? 1 : 2;
    int gapDays = unit == kUnitHalfMonth ? 15 : 10;
    int anchorIndex = -1;
    // Starts at runLength so that dates[at - 1] exists for every gap of the run, and stops at the
    // first run found.
    for (size_t k = static_cast<size_t>(runLength); k < dates.size() && anchorIndex < 0; ++k) {
        bool run = true;
        for (int back = 0; back < runLength && run; ++back) {
            size_t at = k - back;
            run = !ordered.sectionStart[at] && dates[at].day - dates[at - 1].day == gapDays;
        }
        if (run) anchorIndex = static_cast<int>(k) - runLength;
    }
    if (anchorIndex < 0) return false;
    DateValue anchor = dates[anchorIndex];
    for (const DateValue& date : dates) {
        bool ok;
        // A round trip tests each date: count the whole units from the anchor, rounded down, add
        // them back, and demand the very same date. A date inside a period comes back as that
        // period's start and fails.
        int units = DateDiffUnits(date, anchor, unit, kRoundFloor, &ok);
        DateValue start = anchor;
        if (!ok || !DateAddUnits(start, unit, units) || !start.Equals(date)) return false;
    }
    // The calendar is written only after every date has passed, so a false return leaves the
    // caller's day calendar as it was.
    calendar.base = anchor;
    calendar.unit = calendar.advanceUnit = unit;
    calendar.step = 1;
    calendar.innerLength = calendar.outerLength = 0;
    AlignToSmallest(calendar, smallest);
    return true;
}

}  // namespace

// Returns false at the first missing or unconvertible value, before any calendar field or output
// is written. Each output pointer may be null. With an order, entry k is values[index[k *
// stride]]; without one the values are taken as they stand, as a single section.
bool DateCalendar::DetectFromDates(const double* values, int valueCount, const DateSeriesOrder* order,
                                   unsigned char* isRegular, int* duplicates, int* missing, int* minGap,
                                   int* maxGap) {
    OrderedDates ordered;
    int n = order ? order->count : valueCount;
    for (int k = 0; k < n; ++k) {
        double x = order ? values[order->index[static_cast<long long>(k) * order->stride]] : values[k];
        DateValue date;
        if (IsMissing(x) || !date.FromNumber(x)) return false;
        ordered.dates.push_back(date);
        ordered.sectionStart.push_back(k == 0 || (order && order->breaks && order->breaks[k] > 1));
    }
    auto report = [&](const FillStatistics& stats, unsigned char regular) {
        if (isRegular) *isRegular = regular;
        if (duplicates) *duplicates = stats.duplicates;
        // The count is kept in 64 bits because a fine unit over a long span can exceed an int; the
        // output is capped at the largest int.
        if (missing) *missing = static_cast<int>(stats.missing > 2147483647LL ? 2147483647LL : stats.missing);
        if (minGap) *minGap = static_cast<int>(stats.minGap);
        if (maxGap) *maxGap = static_cast<int>(stats.maxGap);
    };
    // No dates count as a regular calendar with zero statistics, and the calendar's fields stay
    // untouched. The code below relies on dates[0] existing.
    if (n == 0) {
        report(FillStatistics(), 1);
        return true;
    }
    const auto& dates = ordered.dates;
    DateValue smallest = dates[0], largest = dates[0];
    for (const DateValue& date : dates) {
        if (date.IsBefore(smallest)) smallest = date;
        if (date.IsAfter(largest)) largest = date;
    }

    // 1. The unit.
    int detected = kUnitYear;
    bool undated = false;
    for (const DateValue& date : dates) undated = undated || date.day < 0;
    // A single negative day makes the whole series undated; it must be settled here, before the
    // calendar fields are split.
    if (undated) {
        Init(kUnitUndated, 1, 0);
        AlignToSmallest(*this, smallest);
        report(MeasureFill(*this, ordered), 1);
        return true;
    }
    // Comparing with the first date is enough, because the unit only moves towards finer ones and
    // a difference between any two dates shows up against the first as well.
    Fields reference = FieldsOf(dates[0]);
    for (size_t k = 1; k < dates.size(); ++k) {
        Fields f = FieldsOf(dates[k]);
        bool timeDiffers = f.hours != reference.hours || f.minutes != reference.minutes ||
                           f.seconds != reference.seconds || f.ms != reference.ms;
        bool dayDiffers = f.dayOfMonth != reference.dayOfMonth || timeDiffers;
        // Each step falls through to the next: a difference in a finer
        // field moves the unit at least that far.
        if (detected == kUnitYear && (f.month != reference.month || dayDiffers)) detected = kUnitHalfYear;
        // Remainders compare positions within the period. January and July both give 1 modulo 6,
        // so half years hold; April gives 4 and moves the unit to quarters, where 4 and 1 agree
        // modulo 3.
        if (detected == kUnitHalfYear && (f.month % 6 != reference.month % 6 || dayDiffers)) detected = kUnitQuarter;
        if (detected == kUnitQuarter && (f.month % 3 != reference.month % 3 || dayDiffers)) detected = kUnitMonth;
        if (detected == kUnitMonth && dayDiffers) detected = kUnitDay;
        if (detected == kUnitDay && timeDiffers) detected = kUnitHour;
        if (detected == kUnitHour && (f.minutes != reference.minutes || f.seconds != reference.seconds ||
                                      f.ms != reference.ms))
            detected = kUnitMinute;
        if (detected == kUnitMinute && (f.seconds != reference.seconds || f.ms != reference.ms))
            detected = kUnitSecond;
        if (detected == kUnitSecond && f.ms != reference.ms) detected = kUnitMillisecond;
    }

    // 2. The step: a common divisor of the gaps within cross-sections.
    long long stepFound = 0, smallestGap = 0, largestGap = 0;
    int gapsOfTen = 0, gapsOfFifteen = 0;
    bool haveGap = false;
    for (size_t k = 1; k < dates.size(); ++k) {
        if (ordered.sectionStart[k]) continue;
        bool ok;
        long long gap = DateDiffUnits(dates[k], dates[k - 1], detected, kRoundTruncate, &ok);
        // Repeated dates, or dates less than a unit apart, say nothing about the step and would
        // pull smallestGap down to 0, which step 4 tests.
        if (gap == 0) continue;
        if (gap == 10) ++gapsOfTen;
        if (gap == 15) ++gapsOfFifteen;
        if (!haveGap) {
            stepFound = std::llabs(gap);
            smallestGap = largestGap = gap;
            haveGap = true;
            continue;
        }
        if (gap < smallestGap) smallestGap = gap;
        if (gap > largestGap) largestGap = gap;
        // Gaps 4, 6 and 9 take the step from 4 to 2 to 1. At 1 it can't shrink further, so the
        // division is skipped.
        if (gap != stepFound && stepFound != 1) stepFound = Gcd(stepFound, gap);
    }
    // One date, or nothing but repeats, leaves no gap to divide; a step of 1 keeps the calendar
    // usable.
    if (stepFound == 0) stepFound = 1;

    // 3. The calendar itself.
    base = smallest;
    unit = advanceUnit = detected;
    step = static_cast<int32_t>(stepFound);
    offset = 0;
    innerLength = outerLength = 0;

    // 4. Days regrouped into fortnights, weeks, thirds or halves of months.
    if (detected == kUnitDay) {
        // Fourteen is tested before seven because its multiples are multiples of seven too. A step
        // of 28 days becomes 2 fortnights, while 21 days become 3 weeks.
        if (step % 14 == 0) {
            unit = advanceUnit = kUnitFortnight;
            step /= 14;
        } else if (step % 7 == 0) {
            unit = advanceUnit = kUnitWeek;
            step /= 7;
        } else if (smallestGap >= 8 && gapsOfTen > n / 2) {
            // The lower bound of 8 lets in the short last third of February: the 21st to 1 March
            // is 8 days in a common year. If the dates don't fit, the unit stays days.
            TryMonthParts(*this, ordered, kUnitThirdMonth, smallest);
        } else if (smallestGap >= 13 && gapsOfFifteen > n / 4) {
            // Halves allow 13 days for the same reason, 16 February to 1 March. Only a quarter of
            // the dates need a 15-day gap, since the second half's length varies with the month.
            TryMonthParts(*this, ordered, kUnitHalfMonth, smallest);
        }
    }

    // 5. Weekday and time-of-day windows.
    if (unit == kUnitDay || (unit >= kUnitHour && unit <= kUnitMillisecond)) {
        // Both ranges start inverted, so the first date sets all four limits. Weekdays run from 1
        // to 7, with 6 and 7 as the weekend.
        int firstWeekday = 7, lastWeekday = 1, earliest = kMsPerDay, latest = 0;
        bool weekend = false;
        for (const DateValue& date : dates) {
            int weekday = DayOfWeek(date.day);
            if (weekday < firstWeekday) firstWeekday = weekday;
            if (weekday > lastWeekday) lastWeekday = weekday;
            if (date.ms < earliest) earliest = date.ms;
            if (date.ms > latest) latest = date.ms;
            weekend = weekend || weekday > 5;
        }
        long long spanDays = static_cast<long long>(largest.day) - smallest.day;
        // Within one week the unseen weekdays prove nothing, so the window opens to all seven.
        // Thursday, Friday, Monday wraps round (4, 5, 1) and keeps its window of 1 to 5.
        if (spanDays < 7 && DayOfWeek(dates.back().day) >= DayOfWeek(dates.front().day)) {
            firstWeekday = 1;
            lastWeekday = 7;
        }
        // Dense means at most two days of span per date; sparser dates get no time window and can
        // only become business days.
        bool dense = spanDays <= 2LL * n;
        if (dense) {
            if (unit == kUnitDay && firstWeekday == 1 && lastWeekday == 5) {
                unit = advanceUnit = kUnitBusinessDay;
            } else {
                SetIntradayWindow(firstWeekday, lastWeekday, earliest, latest);
            }
        } else if (unit == kUnitDay && !weekend) {
            unit = advanceUnit = kUnitBusinessDay;
        }
    }

    // 6. How well the dates fill the calendar.
    FillStatistics stats = MeasureFill(*this, ordered);
    unsigned char regular = 1;

    // 7. Too many holes: the first regular unit from 1 January 2001 that keeps
    // consecutive dates apart, when it fills better.
    if (stats.missing >= 2LL * n) {
        // Ordered from coarse to fine, so the first unit that separates the dates is also the
        // coarsest in the table that does.
        static const int kUnits[] = {kUnitYear,        kUnitHalfYear, kUnitQuarter, kUnitMonth,
                                     kUnitFortnight,   kUnitWeek,     kUnitBusinessDay, kUnitDay,
                                     kUnitHour,        kUnitMinute,   kUnitSecond};
        for (int candidateUnit : kUnits) {
            DateCalendar candidate;
            candidate.Init(candidateUnit, 1, 0);
            if (!SeparatesDates(candidate, ordered)) continue;
            FillStatistics candidateStats = MeasureFill(candidate, ordered);
            // With 10 dates the search starts at 20 missing periods, and a candidate must come
            // down to 9 or fewer without adding duplicates.
            if (candidateStats.missing < stats.missing && candidateStats.duplicates <= stats.duplicates &&
                candidateStats.missing < n && candidateStats.duplicates < n) {
                AlignToSmallest(candidate, smallest);
                *this = candidate;
                stats = candidateStats;
                regular = 0;
            }
            // Stops at the first separating unit whether or not it was accepted; finer ones are
            // not tried.
            break;
        }
    }
    report(stats, regular);
    return true;
}
