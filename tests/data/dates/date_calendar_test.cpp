// Period calendars of the frequencies: index to period start and end and
// back, years and periods, and time-of-day and weekday windows. Expected
// day numbers are Python's date.toordinal() - 1.
#include "data/dates/date_calendar.h"

#include <gtest/gtest.h>

#include "data/dates/date_test_support.h"

namespace {

// Checks DateCalendar by turning period indices into dates and back. With the calendars built
// here, index 0 is the period that begins on Monday 1 January 2001 (day 730485), and earlier
// periods have negative indices. Init sets the unit and the number of units per period;
// SetIntradayWindow can then lay open days and hours over the calendar, which changes the instant
// an index stands for. The boolean arguments of the conversions choose a period's end over its
// start, or rounding up over the period that holds the date.
DateCalendar CalendarOf(int frequency) {
    DateCalendar calendar;
    calendar.Init(FrequencyToDateUnit(frequency), 1, 0);
    return calendar;
}

// Weekly index 52 shows the count: 364 days after Monday 1 January 2001 is 31 December 2001. An
// undated position has day -1 and carries its number in ms.
TEST(DateCalendarTest, EveryFrequencyMapsIndicesToPeriodStartsAndBack) {
    const struct {
        int frequency;
        long long index;
        DateValue start, end;
    } cases[] = {
        {kFrequencyAnnual, 5, At(2006, 1, 1), At(2006, 12, 31, 23, 59, 59, 999)},
        {kFrequencySemiannual, 3, At(2002, 7, 1), At(2002, 12, 31, 23, 59, 59, 999)},
        {kFrequencyQuarterly, 2, At(2001, 7, 1), At(2001, 9, 30, 23, 59, 59, 999)},
        {kFrequencyQuarterly, -1, At(2000, 10, 1), At(2000, 12, 31, 23, 59, 59, 999)},
        {kFrequencyMonthly, 0, At(2001, 1, 1), At(2001, 1, 31, 23, 59, 59, 999)},
        {kFrequencyMonthly, -1, At(2000, 12, 1), At(2000, 12, 31, 23, 59, 59, 999)},
        {kFrequencyMonthly, 13, At(2002, 2, 1), At(2002, 2, 28, 23, 59, 59, 999)},
        {kFrequencyWeekly, 52, At(2001, 12, 31), At(2002, 1, 6, 23, 59, 59, 999)},
        {kFrequencyDaily5, 4, At(2001, 1, 5), At(2001, 1, 5, 23, 59, 59, 999)},
        {kFrequencyDaily5, 5, At(2001, 1, 8), At(2001, 1, 8, 23, 59, 59, 999)},
        {kFrequencyDaily5, -1, At(2000, 12, 29), At(2000, 12, 29, 23, 59, 59, 999)},
        {kFrequencyDaily7, 59, At(2001, 3, 1), At(2001, 3, 1, 23, 59, 59, 999)},
        {kFrequencyUndated, 42, DateValue(-1, 42), DateValue(-1, 42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << FrequencyName(c.frequency) << " " << c.index);
        DateCalendar calendar = CalendarOf(c.frequency);
        DateValue start = calendar.IndexToDate(c.index, false);
        DateValue end = calendar.IndexToDate(c.index, true);
        EXPECT_EQ(start.day, c.start.day);
        EXPECT_EQ(start.ms, c.start.ms);
        EXPECT_EQ(end.day, c.end.day);
        EXPECT_EQ(end.ms, c.end.ms);
        EXPECT_EQ(calendar.DateToIndex(start, false), c.index);
        EXPECT_EQ(calendar.DateToIndex(end, false), c.index);
        // An undated position is its own end.
        EXPECT_EQ(calendar.DateToIndex(end, true), c.frequency == kFrequencyUndated ? c.index : c.index + 1);
    }
    // Over many periods, each period ends one millisecond before the next
    // begins (five-day weeks aside, whose Fridays end on Friday).
    for (int frequency : {0, 1, 2, 3, 5, 7}) {
        DateCalendar calendar = CalendarOf(frequency);
        for (long long index = -300; index < 300; ++index) {
            DateValue end = calendar.IndexToDate(index, true);
            // The addition changes end in place: 23:59:59.999 plus one millisecond must carry into
            // the next day at ms 0.
            ASSERT_TRUE(DateAddUnits(end, kUnitRawMillisecond, 1));
            ASSERT_TRUE(end.Equals(calendar.IndexToDate(index + 1, false))) << frequency << " " << index;
        }
    }
}

// Halves, thirds and weeks of months before the base map back to their own
// index: the negative differences must count back across month ends.
TEST(DateCalendarTest, PartsOfMonthsBeforeTheBaseMapBackToTheirIndex) {
    for (int unit : {kUnitHalfMonth, kUnitThirdMonth, kUnitFortnight, kUnitQuarter}) {
        DateCalendar calendar;
        calendar.Init(unit, 1, 0);
        // At index -400 half months reach back 200 months, to May 1984, so both leap and common
        // Februaries are crossed.
        for (long long index = -400; index < 400; ++index) {
            DateValue start = calendar.IndexToDate(index, false);
            ASSERT_EQ(calendar.DateToIndex(start, false), index) << unit;
            DateValue end = calendar.IndexToDate(index, true);
            ASSERT_EQ(calendar.DateToIndex(end, false), index) << unit;
        }
    }
}

// 6 and 7 January 2001 are a Saturday and a Sunday. They have no index of their own, so rounding
// up and rounding down both give Monday the 8th.
TEST(DateCalendarTest, FiveDayWeeksPutWeekendsOnTheNextMonday) {
    DateCalendar calendar = CalendarOf(kFrequencyDaily5);
    long long monday = calendar.DateToIndex(At(2001, 1, 8), false);
    bool notAPeriodStart = false;
    EXPECT_EQ(calendar.DateToIndex(At(2001, 1, 6), true, &notAPeriodStart), monday);
    EXPECT_TRUE(notAPeriodStart);
    EXPECT_EQ(calendar.DateToIndex(At(2001, 1, 7, 15), false, &notAPeriodStart), monday);
    EXPECT_TRUE(notAPeriodStart);
    // Fifteen hours into an open day is still not flagged: the flag tells of days the calendar
    // leaves out, not of times inside a period. It was true before this call, so the call has to
    // write false.
    EXPECT_EQ(calendar.DateToIndex(At(2001, 1, 8, 15), false, &notAPeriodStart), monday);
    EXPECT_FALSE(notAPeriodStart);
    DateValue converted = calendar.ConvertDate(At(2001, 1, 6), true, false);
    EXPECT_TRUE(converted.Equals(At(2001, 1, 8)));
}

TEST(DateCalendarTest, YearsAndPeriodsCountFromTheFirstPeriodStartingInTheYear) {
    DateCalendar quarterly = CalendarOf(kFrequencyQuarterly);
    DateValue date;
    ASSERT_TRUE(quarterly.YearPeriodToDate(2001, 3, false, false, &date));
    // 1 July is 181 days after 1 January: 730485 + 181 = 730666.
    EXPECT_EQ(date.day, 730666);
    EXPECT_EQ(date.ms, 0);
    ASSERT_TRUE(quarterly.YearPeriodToDate(2001, 3, true, false, &date));
    EXPECT_TRUE(date.Equals(At(2001, 9, 30, 23, 59, 59, 999)));
    // With the last flag true, the short year 1 is read as 2001.
    ASSERT_TRUE(quarterly.YearPeriodToDate(1, 3, false, true, &date));
    EXPECT_EQ(date.day, 730666);
    // A year has four quarters, so a fifth is refused rather than carried into 2002.
    EXPECT_FALSE(quarterly.YearPeriodToDate(2001, 5, false, false, &date));
    int year, period;
    ASSERT_TRUE(quarterly.DateToYearPeriod(At(2001, 8, 15), &year, &period));
    EXPECT_EQ(year, 2001);
    EXPECT_EQ(period, 3);

    // 1 January 2003 is a Wednesday: its week began on Monday 30 December
    // 2002, the 52nd week starting in 2002 (the first began on 7 January).
    DateCalendar weekly = CalendarOf(kFrequencyWeekly);
    ASSERT_TRUE(weekly.DateToYearPeriod(At(2003, 1, 1), &year, &period));
    EXPECT_EQ(year, 2002);
    EXPECT_EQ(period, 52);
    // The week of 31 December 2001 starts in 2001 and belongs to that year, so week 1 of 2002
    // starts on the 7th.
    ASSERT_TRUE(weekly.YearPeriodToDate(2002, 1, false, false, &date));
    EXPECT_TRUE(date.Equals(At(2002, 1, 7)));

    DateCalendar daily5 = CalendarOf(kFrequencyDaily5);
    // 1 January 2005 is a Saturday, so the first period of that year is Monday the 3rd.
    ASSERT_TRUE(daily5.YearPeriodToDate(2005, 1, true, false, &date));
    EXPECT_TRUE(date.Equals(At(2005, 1, 3, 23, 59, 59, 999)));
}

TEST(DateCalendarTest, StepsGroupUnitsIntoLongerPeriods) {
    DateCalendar calendar;
    calendar.Init(kUnitMonth, 2, 0);
    EXPECT_TRUE(calendar.IndexToDate(1, false).Equals(At(2001, 3, 1)));
    EXPECT_TRUE(calendar.IndexToDate(1, true).Equals(At(2001, 4, 30, 23, 59, 59, 999)));
    EXPECT_EQ(calendar.DateToIndex(At(2001, 4, 15), false), 1);
    EXPECT_EQ(calendar.DateToIndex(At(2001, 4, 15), true), 2);
    // December 2000 is one month before the base. Minus one month over a step of two must round
    // down to -1 (November and December 2000); rounding towards zero would give 0.
    EXPECT_EQ(calendar.DateToIndex(At(2000, 12, 15), false), -1);
}

TEST(DateCalendarTest, TradingHoursSkipNightsAndWeekends) {
    DateCalendar calendar;
    calendar.Init(kUnitHour, 1, 0);
    // Both limits are included: the hours starting at 9:00 up to 17:00 make nine periods a day and
    // 45 in a five-day week.
    ASSERT_TRUE(calendar.SetIntradayWindow(1, 5, 9 * 3600000, 17 * 3600000));
    EXPECT_EQ(calendar.innerOpen, 9);
    EXPECT_EQ(calendar.innerLength, 24);
    // The weekly pattern is held in hours of the whole day: 5 x 24 = 120 open out of 7 x 24 = 168.
    // The daily one is 9 out of 24.
    EXPECT_EQ(calendar.outerOpen, 120);
    EXPECT_EQ(calendar.outerLength, 168);
    long long first = calendar.DateToIndex(At(2001, 1, 1, 9), false);
    EXPECT_TRUE(calendar.IndexToDate(first, false).Equals(At(2001, 1, 1, 9)));
    EXPECT_TRUE(calendar.IndexToDate(first + 8, false).Equals(At(2001, 1, 1, 17)));
    EXPECT_TRUE(calendar.IndexToDate(first + 9, false).Equals(At(2001, 1, 2, 9)));
    EXPECT_TRUE(calendar.IndexToDate(first + 45, false).Equals(At(2001, 1, 8, 9)));
    bool closed = false;
    // After closing time on Monday the next open period is Tuesday 9:00, nine periods after the
    // first.
    EXPECT_EQ(calendar.DateToIndex(At(2001, 1, 1, 20), false, &closed), first + 9);
    EXPECT_TRUE(closed);
    EXPECT_EQ(calendar.DateToIndex(At(2001, 1, 6, 10), false, &closed), first + 45);
    EXPECT_TRUE(closed);

    DateCalendar days;
    days.Init(kUnitDay, 1, 0);
    // Equal opening and closing times of 0 leave the days whole, so only Sunday the 7th drops out
    // between indices 5 and 6.
    ASSERT_TRUE(days.SetIntradayWindow(1, 6, 0, 0));
    EXPECT_TRUE(days.IndexToDate(5, false).Equals(At(2001, 1, 6)));
    EXPECT_TRUE(days.IndexToDate(6, false).Equals(At(2001, 1, 8)));

    DateCalendar sevenHours;
    sevenHours.Init(kUnitHour, 7, 0);
    // Seven hours do not divide a day of 24, and a month is longer than a day; both calendars
    // refuse a window.
    EXPECT_FALSE(sevenHours.SetIntradayWindow(1, 5, 0, 0));
    DateCalendar monthly = CalendarOf(kFrequencyMonthly);
    EXPECT_FALSE(monthly.SetIntradayWindow(1, 5, 0, 0));
}

TEST(DateCalendarTest, FrequencyCodesAndUnitsCorrespond) {
    const struct {
        int frequency, unit;
    } cases[] = {{0, 1}, {1, 3}, {2, 4}, {3, 9}, {4, 11}, {5, 10}, {6, 17}, {7, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(FrequencyToDateUnit(c.frequency), c.unit);
        EXPECT_EQ(DateUnitToFrequency(c.unit), c.frequency);
    }
    EXPECT_EQ(FrequencyToDateUnit(50), 0);
    // Units without a frequency of their own do not share one answer: minutes become undated,
    // fortnights none.
    EXPECT_EQ(DateUnitToFrequency(kUnitMinute), kFrequencyUndated);
    EXPECT_EQ(DateUnitToFrequency(kUnitFortnight), kFrequencyNone);
    EXPECT_TRUE(AnchorDate().Equals(DateValue(730485, 0)));
    // A new range has no frequency and its calendar no base, so it needs a calendar before its
    // periods can be asked for.
    basedate range;
    EXPECT_EQ(range.frequency, kFrequencyNone);
    EXPECT_TRUE(range.calendar.base.IsMissing());
    range.calendar = CalendarOf(kFrequencyQuarterly);
    EXPECT_TRUE(range.GetPeriodStart(2).Equals(At(2001, 7, 1)));
}

}  // namespace
