// Day numbers, calendar parts, weeks, business days, names and dates as
// plain numbers. Expected day numbers, weekdays and ISO weeks are Python's
// date.toordinal() - 1, isoweekday() and isocalendar().
#include "data/dates/date_value.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"

namespace {

// Checks the conversions between day numbers and calendar dates, ISO weeks, business days, times
// and names, where day 0 is 1 January of year 1. The functions under test return whether the input
// was valid and write their result through pointers, so a test asserts success before it reads the
// output and often feeds that output into the inverse function. Expected values come from a fixed
// table, from a sweep over the calendar, or from a slow count that serves as a second opinion. The
// tests share constants but no changing state, so their order does not matter.
struct CivilCase {
    int year, month, dayOfMonth;
    int day;       // toordinal() - 1
    int weekday;   // isoweekday()
    int isoYear, isoWeek;
};

// The rows sit on edges. 400 years hold 146097 days, exactly 20871 weeks, so 0401-01-01 is a
// Monday like day 0. Around New Year the ISO year can differ from the calendar year: 1960-01-01
// belongs to week 53 of 1959, and 2001-12-31 to week 1 of 2002.
const CivilCase kCivilCases[] = {
    {1, 1, 1, 0, 1, 1, 1},
    {1, 12, 31, 364, 1, 2, 1},
    {4, 12, 31, 1460, 5, 4, 53},
    {400, 12, 31, 146096, 7, 400, 52},
    {401, 1, 1, 146097, 1, 401, 1},
    {1582, 10, 15, 577735, 5, 1582, 41},
    {1900, 1, 1, 693595, 1, 1900, 1},
    {1900, 2, 28, 693653, 3, 1900, 9},
    {1900, 3, 1, 693654, 4, 1900, 9},
    {1960, 1, 1, 715509, 5, 1959, 53},
    {1970, 1, 1, 719162, 4, 1970, 1},
    {1999, 12, 31, 730118, 5, 1999, 52},
    {2000, 2, 29, 730178, 2, 2000, 9},
    {2001, 1, 1, 730485, 1, 2001, 1},
    {2001, 7, 1, 730666, 7, 2001, 26},
    {2001, 12, 31, 730849, 1, 2002, 1},
    {2004, 2, 29, 731639, 7, 2004, 9},
    {2005, 1, 1, 731946, 6, 2004, 53},
    {2100, 2, 28, 766702, 7, 2100, 8},
    {2100, 3, 1, 766703, 1, 2100, 9},
    {9999, 12, 31, 3652058, 5, 9999, 52},
};

TEST(DateValueTest, DayNumbersWeekdaysAndIsoWeeksAgreeWithTheGregorianCalendar) {
    for (const auto& c : kCivilCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.dayOfMonth);
        int day;
        // With false the year is taken literally. With true, year 1 would become 2001, as the
        // pivot test below shows, and the rows for years 1 and 4 would fail.
        ASSERT_TRUE(YmdToDay(c.year, c.month, c.dayOfMonth, false, &day));
        EXPECT_EQ(day, c.day);
        int year, month, dayOfMonth;
        // Starts from the table's day number, not from the one just computed, so an error in one
        // direction cannot cancel an error in the other.
        ASSERT_TRUE(DayToYmd(c.day, &year, &month, &dayOfMonth));
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(dayOfMonth, c.dayOfMonth);
        EXPECT_EQ(DayOfWeek(c.day), c.weekday);
        int isoYear, isoWeek, weekday;
        ASSERT_TRUE(DayToIsoWeekDate(c.day, &isoYear, &isoWeek, &weekday));
        EXPECT_EQ(isoYear, c.isoYear);
        EXPECT_EQ(isoWeek, c.isoWeek);
        int back;
        // Goes back from the ISO parts just computed, which closes the round trip.
        ASSERT_TRUE(IsoWeekDateToDay(isoYear, isoWeek, weekday, &back));
        EXPECT_EQ(back, c.day);
    }
}

// Every day of the calendar follows the one before it: the day of month
// grows by one or starts a new month at 1 exactly after the month's last day.
TEST(DateValueTest, ConsecutiveDayNumbersAreConsecutiveCalendarDates) {
    // These hold the previous day's date. Day 0 seeds them here, and its actual date is pinned by
    // the first row of the table above.
    int year, month, dayOfMonth;
    ASSERT_TRUE(DayToYmd(0, &year, &month, &dayOfMonth));
    for (int day = 1; day <= kLastValidDay; ++day) {
        int nextYear, nextMonth, nextDayOfMonth;
        ASSERT_TRUE(DayToYmd(day, &nextYear, &nextMonth, &nextDayOfMonth)) << day;
        bool sameMonth = nextYear == year && nextMonth == month && nextDayOfMonth == dayOfMonth + 1;
        // For example, 2000-02-29 may be followed by day 1 of March because DaysInMonth(2000, 2)
        // is 29. December must roll over into January of the next year.
        bool newMonth = nextDayOfMonth == 1 && dayOfMonth == DaysInMonth(year, month) &&
                        ((nextYear == year && nextMonth == month + 1) ||
                         (nextYear == year + 1 && nextMonth == 1 && month == 12));
        // An ASSERT ends the sweep at the first bad day. An EXPECT could print millions of
        // failures, since one wrong step can upset the days after it.
        ASSERT_TRUE(sameMonth || newMonth) << day;
        int back;
        ASSERT_TRUE(YmdToDay(nextYear, nextMonth, nextDayOfMonth, false, &back));
        ASSERT_EQ(back, day);
        year = nextYear;
        month = nextMonth;
        dayOfMonth = nextDayOfMonth;
    }
    EXPECT_EQ(year, 9999);
    // The last valid day is 9999-12-31, number 3652058, and the day after it must be refused.
    EXPECT_FALSE(DayToYmd(kLastValidDay + 1, &year, &month, &dayOfMonth));
}

TEST(DateValueTest, LeapDaysExistOnlyInLeapYearsAndOtherwiseClampToTheMonthEnd) {
    const struct {
        int year;
        bool exists;
    } cases[] = {{1900, false}, {2000, true}, {2004, true}, {2001, false}, {2100, false}, {2400, true}};
    for (const auto& c : cases) {
        int day;
        // A refused date still writes a day. For 1900 the call returns false but leaves 693653,
        // the number of 1900-02-28, which the comparison below relies on.
        EXPECT_EQ(YmdToDay(c.year, 2, 29, false, &day), c.exists) << c.year;
        int expected;
        ASSERT_TRUE(YmdToDay(c.year, 2, c.exists ? 29 : 28, false, &expected));
        EXPECT_EQ(day, expected) << c.year;
    }
    // One variable serves two kinds of output here: a day of the year from MonthDayToDayOfYear,
    // then a day number from YearDayToDay.
    int dayOfYear;
    EXPECT_FALSE(MonthDayToDayOfYear(2001, 13, 1, &dayOfYear));
    EXPECT_EQ(dayOfYear, -1);
    EXPECT_FALSE(MonthDayToDayOfYear(10000, 1, 1, &dayOfYear));
    EXPECT_FALSE(YearDayToDay(2001, 366, &dayOfYear));
    EXPECT_TRUE(YearDayToDay(2004, 366, &dayOfYear));
}

TEST(DateValueTest, TwoDigitYearsPivotAtThirty) {
    EXPECT_EQ(ExpandTwoDigitYear(0), 2000);
    EXPECT_EQ(ExpandTwoDigitYear(29), 2029);
    EXPECT_EQ(ExpandTwoDigitYear(30), 1930);
    EXPECT_EQ(ExpandTwoDigitYear(99), 1999);
    EXPECT_EQ(ExpandTwoDigitYear(100), 100);
    int day;
    // With true the year goes through the same pivot, so 1 is read as 2001.
    ASSERT_TRUE(YmdToDay(1, 7, 4, true, &day));
    EXPECT_EQ(day, 730669);  // 2001-07-04
}

TEST(DateValueTest, NumbersConvertBothWaysAndRoundUpToTheNextMidnight) {
    // The integer part counts days and the fraction is the time of day, taken upward from the
    // floor: -0.5 is day -1 at noon. Day -1 with a time is a time without a date, while -1 in both
    // fields means missing, so -1.5 is refused. The last literal lies closer to 3652059 than
    // doubles of that size can resolve, so it is the same out-of-range number.
    const struct {
        double x;
        bool ok;
        int day, ms;
    } cases[] = {
        {0, true, 0, 0},
        {730485.5, true, 730485, 43200000},
        {3652058.75, true, 3652058, 64800000},
        {3652059, false, -1, -1},
        {-1.5, false, -1, -1},
        {-0.5, true, -1, 43200000},
        {-1, true, -1, 0},
        // Within half a millisecond of the next day: midnight of that day,
        // never 86,400,000 milliseconds.
        {730485.9999999999, true, 730486, 0},
        {-0.000000000001, true, 0, 0},
        {3652058.99999999999, false, -1, -1},
    };
    for (const auto& c : cases) {
        DateValue date;
        EXPECT_EQ(date.FromNumber(c.x), c.ok) << c.x;
        EXPECT_EQ(date.day, c.day) << c.x;
        EXPECT_EQ(date.ms, c.ms) << c.x;
    }
    DateValue date;
    EXPECT_FALSE(date.FromNumber(NA));
    EXPECT_TRUE(IsMissing(DateValue::Missing().ToNumber()));
    EXPECT_DOUBLE_EQ(DateValue(730485, 21600000).ToNumber(), 730485.25);
    EXPECT_DOUBLE_EQ(DateValue(-1, 43200000).ToNumber(), -0.5);
    // Day -1 alone does not decide this; the milliseconds must also be valid, or a missing value
    // would pass as a time.
    EXPECT_TRUE(DateValue(-1, 42).IsTimeOnly());
    EXPECT_FALSE(DateValue::Missing().IsTimeOnly());
    EXPECT_TRUE(DateValue::Missing().IsBefore(DateValue(0, 0)));
    EXPECT_TRUE(DateValue(5, 10).IsAfter(DateValue(5, 9)));
}

TEST(DateValueTest, TimesOfDaySplitAndJoin) {
    int ms;
    EXPECT_TRUE(TimeToMs(23, 59, 59, 999, &ms));
    EXPECT_EQ(ms, 86399999);
    // 24:00 is not accepted as the end of the day. The failed call leaves 0 in the output.
    EXPECT_FALSE(TimeToMs(24, 0, 0, 0, &ms));
    EXPECT_EQ(ms, 0);
    EXPECT_FALSE(TimeToMs(10, 60, 0, 0, &ms));
    int hours, minutes, seconds;
    // 37815500 is 10 hours (36000000), 30 minutes (1800000), 15 seconds (15000) and 500
    // milliseconds, which have no output and are dropped.
    EXPECT_TRUE(MsToTime(37815500, &hours, &minutes, &seconds));
    EXPECT_EQ(hours, 10);
    EXPECT_EQ(minutes, 30);
    EXPECT_EQ(seconds, 15);
    EXPECT_TRUE(MsToTime(0, &hours, &minutes, &seconds));
    EXPECT_FALSE(MsToTime(kMsPerDay, &hours, &minutes, &seconds));
}

// A plain count of Monday-to-Friday days from 1 January, weekend dates
// counting as the Monday after them.
int CountBusinessDays(int januaryFirst, int day) {
    int count = 0;
    for (int d = januaryFirst; d <= day; ++d)
        if (DayOfWeek(d) <= 5) ++count;
    // On Saturday 2005-01-01 the loop counts nothing and this adds 1. Sunday also gives 1, and
    // Monday gives 1 from the loop alone.
    if (DayOfWeek(day) > 5) ++count;
    return count;
}

TEST(DateValueTest, BusinessDaysOfTheYearCountWeekdaysFromJanuaryFirst) {
    // These years start on a Monday, Thursday, Saturday, Sunday and Friday, and 2004 is a leap
    // year, so both weekend starts and the extra day are covered.
    for (int year : {2001, 2004, 2005, 2006, 2010}) {
        int januaryFirst;
        ASSERT_TRUE(YearDayToDay(year, 1, &januaryFirst));
        int length = IsLeapYear(year) ? 366 : 365;
        for (int dayOfYear = 1; dayOfYear <= length; ++dayOfYear) {
            int day = januaryFirst + dayOfYear - 1;
            int count = BusinessDayOfYear(year, dayOfYear, DayOfWeek(day));
            ASSERT_EQ(count, CountBusinessDays(januaryFirst, day)) << year << " " << dayOfYear;
            // The inverse is checked on weekdays alone, because a weekend day shares its count
            // with the following Monday and cannot be recovered from it.
            if (DayOfWeek(day) <= 5) {
                ASSERT_EQ(NthBusinessDayOfYear(year, count), day);
            }
        }
        // 366 days are 52 weeks and 2 days, so a year has at most 262 weekdays and 264 lies past
        // the end of each.
        EXPECT_EQ(NthBusinessDayOfYear(year, 262 + 2), -1);
    }
    EXPECT_EQ(NthBusinessDayOfYear(0, 1), -1);
}

TEST(DateValueTest, WeeksCountedFromJanuaryFirstAreOccurrencesOfTheWeekday) {
    // 2003-01-01 is a Wednesday (day 731215): week 1 Monday is 2003-01-06.
    int day;
    ASSERT_TRUE(WeekOfYearToDay(2003, 1, 1, &day));
    EXPECT_EQ(day, 731220);
    // Week 1 Wednesday comes before week 1 Monday here, because each weekday is numbered by its
    // own occurrences in the year.
    ASSERT_TRUE(WeekOfYearToDay(2003, 1, 3, &day));
    EXPECT_EQ(day, 731215);
    int year, week, weekday;
    ASSERT_TRUE(DayToWeekOfYear(731220, &year, &week, &weekday));
    EXPECT_EQ(week, 1);
    EXPECT_EQ(weekday, 1);
    // 2003-12-31 is the 53rd Wednesday; there is no 53rd Thursday.
    ASSERT_TRUE(WeekOfYearToDay(2003, 53, 3, &day));
    // 731215 + 52 * 7 = 731579. The same step from the first Thursday, 2 January, lands on 1
    // January 2004, so a 53rd Thursday is refused.
    EXPECT_EQ(day, 731579);
    EXPECT_FALSE(WeekOfYearToDay(2003, 53, 4, &day));
    // ISO weeks out of range.
    EXPECT_FALSE(IsoWeekToMonday(2003, 53, &day));
    EXPECT_TRUE(IsoWeekToMonday(2004, 53, &day));
    EXPECT_FALSE(IsoWeekDateToDay(2004, 1, 8, &day));
}

TEST(DateValueTest, MonthAndWeekdayWordsNeedThreeLettersOfTheName) {
    // The whole run of letters must begin a month name: "Sept" does, "Septx" does not. A period,
    // digit or blank ends the run and is not counted in used.
    const struct {
        const char* text;
        int month, used;
    } months[] = {{"Sept", 9, 4},      {"SEPTEMBER", 9, 9}, {"sep.", 9, 3}, {"Se", -1, 0},
                  {"Septx", -1, 0},    {"mar5", 3, 3},      {"JUNE 4", 6, 4}, {"Jux", -1, 0},
                  {"dec", 12, 3},      {"1st", -1, 0}};
    for (const auto& c : months) {
        int used;
        EXPECT_EQ(ParseMonthName(c.text, -1, &used), c.month) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    int used;
    EXPECT_EQ(ParseWeekdayName("Thu", 3, &used), 4);
    // The length 8 takes in the comma, yet used stops at the 7 letters of the name.
    EXPECT_EQ(ParseWeekdayName("tuesday,", 8, &used), 2);
    EXPECT_EQ(used, 7);
    EXPECT_EQ(ParseWeekdayName("Sunny", 5, &used), -1);
}

TEST(DateValueTest, UnitWordsAreExactAndLengthsFixedWhereTheUnitIsFixed) {
    // Case is ignored and 0 means no such unit. A word must match as a whole, so "MI" is a minute
    // but "MIN" is nothing.
    const struct {
        const char* word;
        int unit;
    } cases[] = {{"a", 1},  {"YEAR", 1},     {"s", 2},      {"quarter", 3}, {"M", 4},     {"MM", 4},
                 {"t", 6},  {"F", 8},        {"week", 9},   {"dd", 10},     {"B", 11},    {"hour", 12},
                 {"MI", 13}, {"second", 14}, {"msec", 15},  {"U", 17},      {"", 0},      {"YEARS", 0},
                 {"MIN", 0}, {"QQ", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseDateUnit(c.word, -1), c.unit) << c.word;
    EXPECT_EQ(ParseDateUnit("SECONDXYZ", 9), 0);
    EXPECT_EQ(DateUnitMilliseconds(kUnitFortnight), 1209600000LL);
    // Months differ in length, so no fixed number of milliseconds exists and -1 is returned.
    EXPECT_EQ(DateUnitMilliseconds(kUnitMonth), -1);
    EXPECT_EQ(DateUnitsPerDay(kUnitMinute), 1440);
    EXPECT_EQ(DateUnitsPerDay(kUnitWeek), -1);
    // A value outside the named units stands for its own number of milliseconds.
    EXPECT_EQ(DateUnitMilliseconds(40), 40);
}

}  // namespace
