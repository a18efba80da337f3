// Moving and differencing dates by calendar units at month ends, leap years,
// weekends and midnight, with 64-bit milliseconds.
#include <gtest/gtest.h>

#include "data/dates/date_test_support.h"

#include <climits>

#include "core/numbers/na.h"
#include "data/dates/date_value.h"

namespace {

// The expected date counts even when ok is false, because a clamped move still delivers a usable
// date.
struct AddCase {
    const char* what;
    DateValue start;
    int unit;
    long long n;
    DateValue expected;
    bool ok;
};

// A false result covers three outcomes. The day of month was clamped and the date did move; the
// move was impossible and the date is now missing; or the unit does not apply and the date is
// unchanged, as with sixths of a month. Callers have to look at the date to tell which.
TEST(DateUnitsTest, MovingByUnitsKeepsTheDayOfMonthOrClampsAndReportsIt) {
    // Half months step between the 1st and the 16th, thirds between the 1st, 11th and 21st, so
    // four thirds from 1 January are one month and one third: 11 February. A weekend start counts
    // as the following Monday for business days, which is why Sunday plus none gives Monday and
    // Saturday less one gives Friday. Raw milliseconds carry into days: 2100000000 is 24 days of
    // 86400000 plus 26400000. Undated positions move in ms while day stays -1, and may drop below
    // zero.
    const AddCase cases[] = {
        {"month past January's end", At(2001, 1, 31), kUnitMonth, 1, At(2001, 2, 28), false},
        {"leap day plus a year", At(2000, 2, 29), kUnitYear, 1, At(2001, 2, 28), false},
        {"leap day plus four years", At(2000, 2, 29), kUnitYear, 4, At(2004, 2, 29), true},
        {"quarter into April", At(2001, 1, 31), kUnitQuarter, 1, At(2001, 4, 30), false},
        {"months across the year into February", At(2001, 11, 30), kUnitMonth, 3, At(2002, 2, 28), false},
        {"month back from March's end", At(2001, 3, 31), kUnitMonth, -1, At(2001, 2, 28), false},
        {"thirteen months back", At(2001, 1, 15), kUnitMonth, -13, At(1999, 12, 15), true},
        {"half year", At(2001, 8, 31), kUnitHalfYear, 1, At(2002, 2, 28), false},
        {"one half month", At(2001, 1, 1), kUnitHalfMonth, 1, At(2001, 1, 16), true},
        {"three half months", At(2001, 1, 1), kUnitHalfMonth, 3, At(2001, 2, 16), true},
        {"half month back", At(2001, 1, 1), kUnitHalfMonth, -1, At(2000, 12, 16), true},
        {"two thirds of a month", At(2001, 1, 1), kUnitThirdMonth, 2, At(2001, 1, 21), true},
        {"four thirds of a month", At(2001, 1, 1), kUnitThirdMonth, 4, At(2001, 2, 11), true},
        {"fortnight", At(2001, 12, 25), kUnitFortnight, 1, At(2002, 1, 8), true},
        {"weeks back", At(2001, 1, 1), kUnitWeek, -2, At(2000, 12, 18), true},
        {"Friday plus a business day", At(2001, 1, 5), kUnitBusinessDay, 1, At(2001, 1, 8), true},
        {"Saturday less a business day", At(2001, 1, 6), kUnitBusinessDay, -1, At(2001, 1, 5), true},
        {"Sunday plus no business day", At(2001, 1, 7), kUnitBusinessDay, 0, At(2001, 1, 8), true},
        {"Monday less a business day", At(2001, 1, 8), kUnitBusinessDay, -1, At(2001, 1, 5), true},
        {"ten business days", At(2001, 1, 3), kUnitBusinessDay, 10, At(2001, 1, 17), true},
        {"five business days back", At(2001, 1, 8), kUnitBusinessDay, -5, At(2001, 1, 1), true},
        {"hours across midnight", At(2001, 1, 1, 23), kUnitHour, 2, At(2001, 1, 2, 1), true},
        {"hour back across midnight", At(2001, 1, 1, 0, 30), kUnitHour, -1, At(2000, 12, 31, 23, 30), true},
        {"a year of minutes", At(2001, 1, 1, 12), kUnitMinute, 525600, At(2002, 1, 1, 12), true},
        {"a thousand days of milliseconds", At(2001, 1, 1), kUnitMillisecond, 86400000000LL, At(2003, 9, 28), true},
        {"raw milliseconds above two billion", At(2001, 1, 1), kUnitRawMillisecond, 2100000000,
         DateValue(730485 + 24, 26400000), true},
        {"past the last day", At(9999, 12, 31), kUnitDay, 1, DateValue::Missing(), false},
        {"before the first day", At(1, 1, 1, 0, 0, 0, 5), kUnitMillisecond, -6, DateValue::Missing(), false},
        {"no unit", At(2001, 1, 1), kUnitNone, 1, DateValue::Missing(), false},
        {"sixths do not move", At(2001, 1, 1), kUnitSixthMonth, 1, At(2001, 1, 1), false},
        {"undated position", DateValue(-1, 42), kUnitUndated, 5, DateValue(-1, 47), true},
        {"undated position by days", DateValue(-1, 42), kUnitDay, 5, DateValue(-1, 42), false},
        {"undated position below zero", DateValue(-1, 42), kUnitRawMillisecond, -43, DateValue(-1, -1), true},
    };
    for (const auto& c : cases) {
        // DateAddUnits changes its argument in place, so each row works on a copy of its start.
        DateValue date = c.start;
        EXPECT_EQ(DateAddUnits(date, c.unit, c.n), c.ok) << c.what;
        EXPECT_EQ(date.day, c.expected.day) << c.what;
        EXPECT_EQ(date.ms, c.expected.ms) << c.what;
    }
}

TEST(DateUnitsTest, FractionalMovesSplitIntoDaysAndMilliseconds) {
    DateValue date = At(2001, 1, 1);
    // The checks form a chain in which each move starts from the previous result. 36.5 hours are
    // one day and 12.5 hours, giving 2 January 12:30, and the same move backwards has to return
    // exactly to midnight.
    EXPECT_TRUE(DateAddUnitsReal(date, kUnitHour, 36.5));
    EXPECT_TRUE(date.Equals(At(2001, 1, 2, 12, 30)));
    EXPECT_TRUE(DateAddUnitsReal(date, kUnitHour, -36.5));
    EXPECT_TRUE(date.Equals(At(2001, 1, 1)));
    // With the day unit the fraction does not become hours: half a day back from midnight on 1
    // January gives midnight on 31 December, not noon.
    EXPECT_TRUE(DateAddUnitsReal(date, kUnitDay, -0.5));
    EXPECT_TRUE(date.Equals(At(2000, 12, 31)));
    // A count far outside the calendar's range fails and leaves the date missing, so the date is
    // set again before the NA check, which needs a valid start.
    EXPECT_FALSE(DateAddUnitsReal(date, kUnitMonth, 1e12));
    EXPECT_TRUE(date.IsMissing());
    date = At(2001, 1, 1);
    EXPECT_FALSE(DateAddUnitsReal(date, kUnitDay, NA));
    EXPECT_TRUE(date.IsMissing());
}

// The difference is date1 less date2, positive when date1 is later. The four numbers are the
// results for truncating, floor, ceiling and rounding away from zero, in that order.
struct DiffCase {
    const char* what;
    DateValue date1, date2;
    int unit;
    int truncated, floored, ceiled, away;
};

TEST(DateUnitsTest, DifferencesCountWholeUnitsAndRoundTheRemainder) {
    // Whole units are counted first and the remainder then rounds. One and a half minutes back
    // give -1 truncated or by ceiling, and -2 by floor or away. Month counts need the day of month
    // to be reached: from 31 January to 28 February is 0 whole months, although adding a month to
    // 31 January lands on that very day. From 28 February to 31 March is one month and three days,
    // hence 1 or 2. Saturday counts as Monday, one business day after Friday.
    const DiffCase cases[] = {
        {"year short by a day", At(2002, 2, 28), At(2001, 3, 1), kUnitYear, 0, 0, 1, 1},
        {"whole year", At(2002, 3, 1), At(2001, 3, 1), kUnitYear, 1, 1, 1, 1},
        {"year back", At(2001, 3, 1), At(2002, 2, 28), kUnitYear, 0, -1, 0, -1},
        {"month from end of February to end of March", At(2001, 3, 31), At(2001, 2, 28), kUnitMonth, 1, 1, 2, 2},
        {"February's end after January's end", At(2001, 2, 28), At(2001, 1, 31), kUnitMonth, 0, 0, 1, 1},
        {"January's end before February's end", At(2001, 1, 31), At(2001, 2, 28), kUnitMonth, 0, -1, 0, -1},
        {"quarters", At(2001, 10, 1), At(2001, 1, 1), kUnitQuarter, 3, 3, 3, 3},
        {"half years", At(2001, 12, 31), At(2001, 1, 1), kUnitHalfYear, 1, 1, 2, 2},
        {"a millisecond short of a day", At(2001, 1, 2), At(2001, 1, 1, 0, 0, 0, 1), kUnitDay, 0, 0, 1, 1},
        {"two weeks", At(2001, 1, 15), At(2001, 1, 1), kUnitWeek, 2, 2, 2, 2},
        {"thirteen days in fortnights", At(2001, 1, 14), At(2001, 1, 1), kUnitFortnight, 0, 0, 1, 1},
        {"weekend in business days", At(2001, 1, 8), At(2001, 1, 5), kUnitBusinessDay, 1, 1, 1, 1},
        {"Saturday counts as Monday", At(2001, 1, 6), At(2001, 1, 5), kUnitBusinessDay, 1, 1, 1, 1},
        {"hours with a borrowed day", At(2001, 1, 2), At(2001, 1, 1, 1, 0, 0, 1), kUnitHour, 22, 22, 23, 23},
        {"minutes back", At(2001, 1, 1), At(2001, 1, 1, 0, 1, 30), kUnitMinute, -1, -2, -1, -2},
        {"second half of the month", At(2001, 1, 16), At(2001, 1, 1), kUnitHalfMonth, 1, 1, 1, 1},
        {"next month in half months", At(2001, 2, 1), At(2001, 1, 1), kUnitHalfMonth, 2, 2, 2, 2},
        {"third third", At(2001, 1, 21), At(2001, 1, 1), kUnitThirdMonth, 2, 2, 2, 2},
        {"sixth sixth", At(2001, 1, 26), At(2001, 1, 1), kUnitSixthMonth, 5, 5, 5, 5},
        // Backwards across a month end: 11 March is two thirds of a month
        // before 1 April, 16 March one half month, 26 February one sixth
        // before 1 March.
        {"thirds back into March", At(2001, 3, 11), At(2001, 4, 1), kUnitThirdMonth, -2, -2, -2, -2},
        {"half month back into March", At(2001, 3, 16), At(2001, 4, 1), kUnitHalfMonth, -1, -1, -1, -1},
        {"sixth back into February", At(2001, 2, 26), At(2001, 3, 1), kUnitSixthMonth, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        bool ok;
        EXPECT_EQ(DateDiffUnits(c.date1, c.date2, c.unit, kRoundTruncate, &ok), c.truncated) << c.what;
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(DateDiffUnits(c.date1, c.date2, c.unit, kRoundFloor, &ok), c.floored) << c.what;
        EXPECT_EQ(DateDiffUnits(c.date1, c.date2, c.unit, kRoundCeiling, &ok), c.ceiled) << c.what;
        EXPECT_EQ(DateDiffUnits(c.date1, c.date2, c.unit, kRoundAway, &ok), c.away) << c.what;
        // The real variant gives whole units too under truncation, so it must agree with the
        // integer one wherever the count fits an int.
        EXPECT_DOUBLE_EQ(DateDiffUnitsReal(c.date1, c.date2, c.unit, kRoundTruncate), c.truncated) << c.what;
    }
}

TEST(DateUnitsTest, DifferencesReportWeekendStartsAndFailWithoutADay) {
    bool ok, weekend;
    // Only the weekend flag matters here, so the count is dropped. Both calls share Monday 1
    // January as date2; the flag is true for Sunday 7 January as date1 and false for Friday 5
    // January.
    DateDiffUnits(At(2001, 1, 7), At(2001, 1, 1), kUnitBusinessDay, kRoundTruncate, &ok, &weekend);
    EXPECT_TRUE(weekend);
    DateDiffUnits(At(2001, 1, 5), At(2001, 1, 1), kUnitBusinessDay, kRoundTruncate, &ok, &weekend);
    EXPECT_FALSE(weekend);
    // Two undated positions subtract directly, 50 - 8 = 42. An undated position against a calendar
    // date has no common scale and fails with 0, so a 0 means "no difference" only when ok is
    // true.
    EXPECT_EQ(DateDiffUnits(DateValue(-1, 50), DateValue(-1, 8), kUnitUndated, kRoundTruncate, &ok), 42);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DateDiffUnits(DateValue(-1, 50), At(2001, 1, 1), kUnitDay, kRoundTruncate, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DateDiffUnits(At(2001, 1, 2), At(2001, 1, 1), kUnitNone, kRoundTruncate, &ok), 0);
    EXPECT_FALSE(ok);
    // The real variant has no ok argument and reports failure through a missing result instead.
    EXPECT_TRUE(IsMissing(DateDiffUnitsReal(DateValue::Missing(), At(2001, 1, 1), kUnitDay, kRoundTruncate)));
}

TEST(DateUnitsTest, LongSpansInSmallUnitsUse64BitArithmetic) {
    // The int variant stops at INT_MAX instead of wrapping around when the count is too large, so
    // callers that need long spans in small units should use the real variant.
    bool ok;
    // Thirty days are 2,592,000,000 ms: beyond 32 bits as a count, exact as a double.
    EXPECT_EQ(DateDiffUnits(At(2001, 1, 31), At(2001, 1, 1), kUnitMillisecond, kRoundTruncate, &ok), INT_MAX);
    EXPECT_DOUBLE_EQ(DateDiffUnitsReal(At(2001, 1, 31), At(2001, 1, 1), kUnitMillisecond, kRoundTruncate),
                     2592000000.0);
    // 9998 years of seconds, from Python: (date(9999,1,1) - date(1,1,1)).total_seconds().
    EXPECT_DOUBLE_EQ(DateDiffUnitsReal(At(9999, 1, 1), At(1, 1, 1), kUnitSecond, kRoundTruncate), 315506361600.0);
    // From 1901 to 2001 there are 25 leap days, the one in 2000 included: 36525 days of 24 hours
    // are 876600.
    EXPECT_EQ(DateDiffUnits(At(2001, 1, 1), At(1901, 1, 1), kUnitHour, kRoundTruncate, &ok), 876600);
}

TEST(DateUnitsTest, PeriodsWithinAYearCountFromJanuaryFirst) {
    DateValue date;
    // Periods are numbered from 1 here. Day 730666 is 1 July 2001, 181 days after 1 January at
    // 730485. A fifth quarter is refused and leaves the date missing.
    ASSERT_TRUE(PeriodOfYearToDate(2001, kUnitQuarter, 3, &date));
    EXPECT_EQ(date.day, 730666);
    EXPECT_FALSE(PeriodOfYearToDate(2001, kUnitQuarter, 5, &date));
    EXPECT_TRUE(date.IsMissing());
    // Weeks count from 1 January whatever its weekday, so week 53 starts 52 * 7 = 364 days later,
    // on the last day of 2001.
    ASSERT_TRUE(PeriodOfYearToDate(2001, kUnitWeek, 53, &date));
    EXPECT_TRUE(date.Equals(At(2001, 12, 31)));
    // For the undated unit the year plays no part and the period becomes the position itself.
    ASSERT_TRUE(PeriodOfYearToDate(2001, kUnitUndated, 42, &date));
    EXPECT_TRUE(date.Equals(DateValue(-1, 42)));
    int year, period;
    // The reverse direction counts periods from 0: August is in the third quarter and gives 2.
    // Passing that number back to PeriodOfYearToDate needs 1 added first.
    ASSERT_TRUE(DateToPeriodOfYear(At(2001, 8, 15), kUnitQuarter, &year, &period));
    EXPECT_EQ(year, 2001);
    EXPECT_EQ(period, 2);
    // The first week aligned to a Monday that starts on or after 1 January 2002.
    ASSERT_TRUE(AlignedPeriodOfYearToDate(kUnitWeek, 2002, 1, At(2001, 1, 1), &date));
    // 1 January 2002 is a Tuesday and the reference date, 1 January 2001, a Monday, so week 1
    // starts on 7 January.
    EXPECT_TRUE(date.Equals(At(2002, 1, 7)));
    // Week 53 would start 364 days after 7 January 2002, on 6 January 2003, which is outside the
    // year asked for.
    EXPECT_FALSE(AlignedPeriodOfYearToDate(kUnitWeek, 2002, 53, At(2001, 1, 1), &date));
}

}  // namespace
