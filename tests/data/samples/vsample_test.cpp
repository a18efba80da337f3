// Plain sample ranges: frequency functions, observation tokens and labels,
// and ranges moved to another frequency.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"

namespace {

// The fields seasonal and perYear differ for the weekly and daily codes alone: five-day data has 5
// against 261.
struct FrequencyRow {
    int code;
    char letter;
    int order, dateKind, seasonal, perYear;
};

TEST(FrequencyFunctions, EachCodeAnswersItsRow) {
    // The order runs from coarse to fine, with semiannual at 1 between annual and quarterly, and
    // undated comes last at 7. FrequencyFromOrder has to undo FrequencyOrder for each row.
    const FrequencyRow rows[] = {
        {kFrequencyAnnual, 'A', 0, 0, 1, 1},     {kFrequencyQuarterly, 'Q', 2, 1, 4, 4},
        {kFrequencyMonthly, 'M', 3, 1, 12, 12},  {kFrequencyWeekly, 'W', 4, 2, 5, 52},
        {kFrequencyDaily5, 'D', 5, 2, 5, 261},   {kFrequencyDaily7, '7', 6, 2, 7, 365},
        {kFrequencyUndated, 'U', 7, 0, 1, 1},    {kFrequencySemiannual, 'S', 1, 1, 2, 2},
    };
    for (const FrequencyRow& row : rows) {
        vsample range;
        range.frequency = row.code;
        EXPECT_EQ(FrequencyLetter(row.code), row.letter) << row.code;
        EXPECT_EQ(FrequencyOrder(row.code), row.order) << row.code;
        EXPECT_EQ(FrequencyFromOrder(row.order), row.code) << row.code;
        EXPECT_EQ(range.GetDateKind(), row.dateKind) << row.code;
        EXPECT_EQ(range.GetSeasonalFrequency(), row.seasonal) << row.code;
        EXPECT_EQ(range.GetPeriodsPerYear(), row.perYear) << row.code;
    }
    EXPECT_EQ(FrequencyFromLetter("7"), kFrequencyDaily7);
    EXPECT_EQ(FrequencyFromLetter("5DAY"), kFrequencyDaily5);
    EXPECT_EQ(FrequencyFromLetter("X"), kFrequencyNone);
    // Code 50 is not a frequency: its order is -1 and its letter is 0, and error 500 is set once
    // both have been asked for.
    EXPECT_EQ(FrequencyOrder(50), -1);
    EXPECT_EQ(FrequencyLetter(50), 0);
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
}

TEST(PlainRange, DefaultIsEmptyUndatedAndIncludesAnyIndex) {
    vsample empty;
    EXPECT_EQ(empty.frequency, kFrequencyUndated);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.first, 0);
    EXPECT_EQ(empty.last, -1);
    // A plain range has no mask of its own, so IsIncluded is true even outside its ten
    // observations, and GetMask gives a byte of 1 for index 1234. Callers have to check the bounds
    // themselves. Undated labels count from 1, so index -3 reads "-2".
    vsample range(10);
    EXPECT_TRUE(range.IsIncluded(-5));
    EXPECT_TRUE(range.IsIncluded(99));
    EXPECT_FALSE(range.IsValidLag(9, 1));
    EXPECT_TRUE(range.IsValidLag(0, 0));
    EXPECT_EQ(*range.GetMask(1234), 1);
    EXPECT_STREQ(range.FormatObsLabel(0).c_str(), "1");
    EXPECT_STREQ(range.FormatObsLabel(-3).c_str(), "-2");
}

TEST(PlainRange, ObservationTokensOnAMonthlyRange) {
    vsample range;
    range.InitCalendar(kFrequencyMonthly, "1990M01", 0);
    range.SetObsCount(120);
    struct Row {
        const char* token;
        long long index;
        const char* rewritten;
    };
    // The last of 120 months is index 119, so @LAST-11 is 108, January 1999. A digit straight
    // after the keyword is no offset: @FIRST5 gives the same result as @FIRST.
    const Row rows[] = {
        {"@LAST-11", 108, "1999M01"}, {"@FIRST", 0, "1990M01"},   {"@LASTALL", 119, "1999M12"},
        {"@FIRST5", 0, "1990M01"},    {"@first+3", 3, "1990M04"}, {"1991M07", 18, "1991M07"},
    };
    for (const Row& row : rows) {
        // The token is rewritten in place as a date, so each row needs its own string.
        vstring token(row.token);
        EXPECT_EQ(range.ParseObsToken(token, 0, false), row.index) << row.token;
        EXPECT_STREQ(token.c_str(), row.rewritten) << row.token;
    }
    vstring bad("NOTADATE");
    // A bad token returns 0, which is also the index of the first observation, so the error code
    // is what tells them apart.
    EXPECT_EQ(range.ParseObsToken(bad, 0, false), 0);
    EXPECT_EQ(ErrorCode(), 39);
    ClearError();
}

TEST(PlainRange, PeriodWithinUnitAndDateParts) {
    vsample range;
    range.InitCalendar(kFrequencyMonthly, "2001M01", 0);
    range.SetObsCount(24);
    // The unit chooses what is counted: unit 0 gives the month's number, 8, the quarter unit gives
    // the third quarter, not the month's place within it, and the year unit gives the year itself.
    EXPECT_EQ(range.GetPeriodWithinUnit(7, 0), 8);           // August 2001
    EXPECT_EQ(range.GetPeriodWithinUnit(7, kUnitQuarter), 3);
    EXPECT_EQ(range.GetPeriodWithinUnit(7, kUnitYear), 2001);
    int parts[3] = {0, 0, 0};
    // Index 13 is one year and one month after January 2001, so the parts begin with 2002 and 2.
    range.ObsToDateParts(13, parts);
    EXPECT_EQ(parts[0], 2002);
    EXPECT_EQ(parts[1], 2);
}

TEST(PlainRange, QuarterlyToMonthlyCoversTheSameSpan) {
    vsample quarterly;
    quarterly.InitCalendar(kFrequencyQuarterly, "2001Q1", 0);
    quarterly.SetObsCount(8);  // 2001Q1 to 2002Q4
    // The new range runs from the start of the first quarter to the end of the last: 8 x 3 = 24
    // months, with last at 23.
    vsample monthly(kFrequencyMonthly, quarterly);
    EXPECT_EQ(monthly.count, 24);
    EXPECT_EQ(monthly.last, 23);
    EXPECT_STREQ(monthly.FormatObsLabel(0).c_str(), "2001M01");
    EXPECT_STREQ(monthly.FormatObsLabel(23).c_str(), "2002M12");
}

// Day numbers count from 1 January of year 1 as Python's ordinals do:
// python3 -c "import datetime as d; print(d.date(1980,1,1).toordinal()-1)" and so on.
TEST(PlainRange, PeriodStartsAreDayNumbersOfPython) {
    struct Row {
        int frequency;
        const char* start;
        long long index;
        int day;
    };
    // The rows with an index step check the calendar as well as its start. Ten years from 1980 are
    // 3653 days, three of them leap days, and 722814 + 3653 = 726467.
    const Row rows[] = {
        {kFrequencyAnnual, "1980", 0, 722814},       {kFrequencyAnnual, "1980", 10, 726467},
        {kFrequencyDaily7, "12/31/2000", 0, 730484}, {kFrequencyDaily7, "12/31/2000", 185, 730669},
        {kFrequencyMonthly, "1900M03", 0, 693654},   {kFrequencyDaily7, "2/29/2024", 0, 738944},
    };
    for (const Row& row : rows) {
        vsample range;
        range.InitCalendar(row.frequency, row.start, 0);
        EXPECT_EQ(range.GetPeriodStart(row.index).day, row.day) << row.start << " + " << row.index;
    }
}

TEST(PlainRange, StartTextThatIsNoDateIsIllegalDate) {
    vsample range;
    range.InitCalendar(kFrequencyAnnual, "XYZ", 0);
    EXPECT_EQ(ErrorCode(), 39);
    // The error keeps the refused text as its detail, so that a message can show it.
    EXPECT_STREQ(CurrentError().detail.c_str(), "XYZ");
    ClearError();
}

}  // namespace
