// Detecting the calendar of a series of dates from the dates alone.
#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "data/dates/date_calendar.h"

namespace {

// Gives a date as the number the detection reads. One day is 1, so tests step through days by
// adding whole numbers, and the hours, turned into milliseconds, become the fraction of a day. The
// result of YmdToDay is not looked at, so the arguments must form a real date.
double At(int year, int month, int dayOfMonth, int hours = 0) {
    int day;
    YmdToDay(year, month, dayOfMonth, false, &day);
    return DateValue(day, hours * 3600000).ToNumber();
}

// What one detection returns. The numbers start at values that no test expects, 9 and -1, so an
// output that was not filled in fails its comparison.
struct Detected {
    bool ok;
    DateCalendar calendar;
    unsigned char regular = 9;
    int duplicates = -1, missing = -1, minGap = -1, maxGap = -1;
};

// Runs the detection on a fresh calendar. Without an order the dates count as one series in the
// sequence given; with one, its index and breaks say how they fall into cross-sections.
Detected Detect(const std::vector<double>& dates, const DateSeriesOrder* order = nullptr) {
    Detected result;
    result.ok = result.calendar.DetectFromDates(dates.data(), static_cast<int>(dates.size()), order, &result.regular,
                                                &result.duplicates, &result.missing, &result.minGap, &result.maxGap);
    return result;
}

TEST(CalendarDetectionTest, RegularDatesGiveTheirUnitAndStep) {
    std::vector<double> quarters, everyOtherMonth, weekly, fortnightly;
    for (int year = 2001; year <= 2003; ++year)
        for (int month : {1, 4, 7, 10}) quarters.push_back(At(year, month, 1));
    // Six dates a year in the odd months: k = 7 gives year 2002 and month 1 + 2 * 1 = 3.
    for (int k = 0; k < 12; ++k) everyOtherMonth.push_back(At(2001 + k / 6, 1 + 2 * (k % 6), 1));
    for (int k = 0; k < 20; ++k) weekly.push_back(At(2001, 1, 3) + 7 * k);
    for (int k = 0; k < 20; ++k) fortnightly.push_back(At(2001, 1, 3) + 14 * k);
    const struct {
        const char* what;
        // The cases refer to the vectors above and do not copy them, so those must be filled first
        // and outlive the loop.
        const std::vector<double>& dates;
        int unit, step;
    } cases[] = {{"quarters", quarters, kUnitQuarter, 1},
                 {"every other month", everyOtherMonth, kUnitMonth, 2},
                 {"every seven days", weekly, kUnitWeek, 1},
                 {"every fourteen days", fortnightly, kUnitFortnight, 1}};
    for (const auto& c : cases) {
        Detected d = Detect(c.dates);
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_EQ(d.calendar.unit, c.unit) << c.what;
        // Every other month is the month unit with step 2, whereas fourteen days have a unit of
        // their own and so keep step 1.
        EXPECT_EQ(d.calendar.step, c.step) << c.what;
        EXPECT_EQ(d.regular, 1) << c.what;
        EXPECT_EQ(d.missing, 0) << c.what;
        EXPECT_EQ(d.duplicates, 0) << c.what;
        // The last date must lie n - 1 steps after the base: for the 12 quarters, 11 steps. A
        // wrong base or a wrong step would both show here.
        EXPECT_EQ(d.calendar.DateToIndex(d.calendar.base, false) + static_cast<long long>(c.dates.size()) - 1,
                  d.calendar.DateToIndex(DateValue(static_cast<int>(c.dates.back()), 0), false))
            << c.what;
    }
}

TEST(CalendarDetectionTest, DailyDatesFindTheirWeekdays) {
    std::vector<double> weekdays, mondayToSaturday;
    for (int day = 0; day < 28; ++day) {
        double date = At(2001, 1, 1) + day;
        int weekday = day % 7 + 1;  // 2001-01-01 is a Monday
        if (weekday <= 5) weekdays.push_back(date);
        if (weekday <= 6) mondayToSaturday.push_back(date);
    }
    Detected five = Detect(weekdays);
    ASSERT_TRUE(five.ok);
    EXPECT_EQ(five.calendar.unit, kUnitBusinessDay);
    // The weekends are closed days of the calendar, not missing dates.
    EXPECT_EQ(five.missing, 0);
    Detected six = Detect(mondayToSaturday);
    ASSERT_TRUE(six.ok);
    EXPECT_EQ(six.calendar.unit, kUnitDay);
    // Six days a week have no unit of their own, so the calendar is daily with a cycle of 7 days
    // of which 6 are open. The Sundays then do not count as missing.
    EXPECT_EQ(six.calendar.innerOpen, 6);
    EXPECT_EQ(six.calendar.innerLength, 7);
    EXPECT_EQ(six.missing, 0);
}

TEST(CalendarDetectionTest, TenDayPeriodsAnchorAtTheirFirstRun) {
    std::vector<double> dates;
    for (int month = 3; month <= 8; ++month)
        for (int dayOfMonth : {1, 11, 21}) dates.push_back(At(2001, month, dayOfMonth));
    // Starting on the 11th, the first run of two 10-day gaps (11 to 21 March
    // is followed by 11 days) begins on 1 April.
    dates.erase(dates.begin());
    Detected d = Detect(dates);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.calendar.unit, kUnitThirdMonth);
    // The base is not the first date, 11 March, but the start of the first run that shows the
    // pattern.
    EXPECT_EQ(d.calendar.base.day, static_cast<int>(At(2001, 4, 1)));
    // Although the base lies two periods later, the index still counts from the first date of the
    // series.
    EXPECT_EQ(d.calendar.DateToIndex(DateValue(static_cast<int>(dates[0]), 0), false), 0);
    EXPECT_EQ(d.missing, 0);
}

TEST(CalendarDetectionTest, TradingHoursGiveNestedCycles) {
    std::vector<double> dates;
    for (int day = 0; day < 14; ++day) {
        // The series starts on a Monday, so remainders 5 and 6 are Saturday and Sunday.
        if (day % 7 >= 5) continue;
        for (int hour = 9; hour <= 17; ++hour) dates.push_back(At(2001, 1, 1, hour) + day);
    }
    Detected d = Detect(dates);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.calendar.unit, kUnitHour);
    // The inner cycle is the day: 9 open hours, from 9 to 17 with both ends, out of 24.
    EXPECT_EQ(d.calendar.innerOpen, 9);
    EXPECT_EQ(d.calendar.innerLength, 24);
    // The outer cycle is the week, measured in clock hours and not in open ones: 5 * 24 = 120 out
    // of 7 * 24 = 168.
    EXPECT_EQ(d.calendar.outerOpen, 120);
    EXPECT_EQ(d.calendar.outerLength, 168);
    EXPECT_EQ(d.missing, 0);
    // Nights and weekends are closed time, so from 17 hours on Friday to 9 hours on Monday is a
    // single step.
    EXPECT_EQ(d.maxGap, 1);
}

TEST(CalendarDetectionTest, SparseDatesFallBackToAFinerRegularCalendar) {
    // The gaps are 7 and 15 days, and 15 is no whole number of weeks, so the series is not
    // regular. Counted in weeks the dates fall on 0, 1 and 3, which leaves one week missing.
    Detected d = Detect({At(2001, 3, 3), At(2001, 3, 10), At(2001, 3, 25)});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.calendar.unit, kUnitWeek);
    EXPECT_EQ(d.calendar.base.day, 730485);
    EXPECT_EQ(d.regular, 0);
    EXPECT_EQ(d.missing, 1);
    EXPECT_EQ(d.calendar.DateToIndex(DateValue(static_cast<int>(At(2001, 3, 3)), 0), false), 0);
}

TEST(CalendarDetectionTest, DuplicatesAndCrossSectionsAreCountedApart) {
    // Two cross-sections of the same three years; the second repeats a year.
    std::vector<double> dates = {At(2001, 1, 1), At(2002, 1, 1), At(2003, 1, 1),
                                 At(2001, 1, 1), At(2001, 1, 1), At(2003, 1, 1)};
    std::vector<int> index = {0, 1, 2, 3, 4, 5};
    // A nonzero entry starts a new cross-section, here at the first and the fourth date.
    std::vector<unsigned char> breaks = {2, 0, 0, 2, 0, 0};
    DateSeriesOrder order{6, index.data(), 1, breaks.data()};
    Detected d = Detect(dates, &order);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.calendar.unit, kUnitYear);
    // The year 2001 repeats only within the second section; its return after the first section is
    // no duplicate.
    EXPECT_EQ(d.duplicates, 1);
    EXPECT_EQ(d.missing, 1);
    // The repeated year does not pull the smallest gap down to 0. The largest, 2, is the step from
    // 2001 to 2003 in the second section, where 2002 is the missing date.
    EXPECT_EQ(d.minGap, 1);
    EXPECT_EQ(d.maxGap, 2);
    // One NA among the dates makes the detection fail; it is not skipped.
    EXPECT_FALSE(Detect({At(2001, 1, 1), NA}).ok);
}

}  // namespace
