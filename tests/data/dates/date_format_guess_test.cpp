// Guessing the date format of text and number columns and converting them.
#include "data/dates/date_format_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "data/dates/date_kinds.h"

namespace {

// Feeds text and number columns to DateFormatGuess and checks what it decides, then checks the
// column converters that build on such a decision. The order of calls is fixed: add values, call
// Decide with a threshold, then read the kind and part order with GetResult; the helpers below
// gather all of this in one Decision. Where a column allows several readings, its values as a
// whole settle which one holds, so one row can change how the others are read.
struct Decision {
    bool ok;
    int failCount;
    unsigned flags;
    int kind;
    int order[3];
};

// The Decision starts zeroed, and GetResult is asked even when Decide has refused, so tests can
// look at flags and kind of a column that failed. GetResult gets the same kind field as Decide and
// has the last word on it.
Decision DecideTexts(const std::vector<std::string>& texts, bool preferNumbers = false, double threshold = 0.5) {
    DateFormatGuess guess;
    for (const auto& text : texts) guess.AddText(text.c_str(), -1);
    Decision d{};
    d.ok = guess.Decide(preferNumbers, threshold, &d.failCount, &d.flags, &d.kind);
    guess.GetResult(&d.kind, d.order);
    return d;
}

// Each value goes in by a call of its own with count 1, which makes it a row of one part. A single
// call with several numbers would instead offer them as the parts of one row.
Decision DecideNumbers(const std::vector<double>& values, bool preferNumbers = false) {
    DateFormatGuess guess;
    for (double x : values) guess.AddNumbers(&x, 1);
    Decision d{};
    d.ok = guess.Decide(preferNumbers, 0.5, &d.failCount, &d.flags, &d.kind);
    guess.GetResult(&d.kind, d.order);
    return d;
}

// Returns a double so that it compares directly with converted columns. The arguments must form a
// real date, because nothing here checks the conversion.
double Day(int year, int month, int dayOfMonth) {
    int day;
    YmdToDay(year, month, dayOfMonth, false, &day);
    return day;
}

TEST(DateFormatGuessTest, TextColumnsDecideThePartOrder) {
    const struct {
        const char* what;
        std::vector<std::string> texts;
        unsigned flags;
        int kind;
    } cases[] = {
        {"second part changes: day first", {"01/02/2001", "01/03/2001", "01/04/2001"}, 0x4000004, kKindYearMonthDay},
        {"13 cannot be a month", {"13/01/2001", "01/02/2001"}, 0x4000004, kKindYearMonthDay},
        {"first part above 12 later", {"01/13/2001", "02/01/2001"}, 0x4000002, kKindYearMonthDay},
        {"year first", {"2001-01-15", "2001-02-15", "2001-03-15"}, 0x4000008, kKindYearMonthDay},
        {"year and quarter", {"2001:1", "2001:2", "2001:3", "2001:4"}, 0x4000080, kKindYearQuarterDay},
        {"year and month", {"2001:1", "2001:6", "2001:12"}, 0x4000100, kKindYearMonthDay},
        {"letter names the period", {"2001Q1", "2001Q2"}, 0x4000000, kKindNone},
        {"hours and minutes", {"10:30", "11:45"}, 0x8010000, kKindHourMinuteSecond},
        {"dates with times", {"2001-01-15 10:30", "2001-02-15 11:00"}, 0x4010008, kKindYearMonthDay},
        {"month names", {"4 July 2001", "5 July 2001"}, 0x4000004, kKindYearMonthDay},
    };
    for (const auto& c : cases) {
        Decision d = DecideTexts(c.texts);
        // Flags are compared whole, so an extra bit fails a case as surely as a missing one.
        EXPECT_EQ(d.flags, c.flags) << c.what;
        // For a case listed with kKindNone only the flags are checked; whether Decide accepts it
        // is left open.
        if (c.kind != kKindNone) {
            EXPECT_TRUE(d.ok) << c.what;
            EXPECT_EQ(d.kind, c.kind) << c.what;
        }
    }
    Decision dmy = DecideTexts({"01/02/2001", "01/03/2001"});
    // The order 2, 1, 0 pairs the year with the last part of the text, the month with the middle
    // and the day with the first.
    EXPECT_EQ(dmy.order[0], 2);
    EXPECT_EQ(dmy.order[1], 1);
    EXPECT_EQ(dmy.order[2], 0);
}

TEST(DateFormatGuessTest, NumberColumnsDecideTheirEncoding) {
    std::vector<double> years, positions, quarters;
    for (int year = 1990; year <= 2005; ++year) years.push_back(year);
    for (int k = 1; k <= 500; ++k) positions.push_back(k);
    for (double x : {1990.1, 1990.2, 1990.3, 1990.4}) quarters.push_back(x);
    Decision y = DecideNumbers(years);
    EXPECT_TRUE(y.ok);
    EXPECT_EQ(y.kind, kKindYearMonthDay);
    EXPECT_EQ(y.order[0], 0);
    // The same run of 1 to 500 is accepted as bare positions when numbers are preferred and
    // refused altogether when they are not.
    Decision p = DecideNumbers(positions, true);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.flags, kGuessPositions);
    EXPECT_EQ(p.kind, kKindBareTime);
    EXPECT_FALSE(DecideNumbers(positions, false).ok);
    // Two values are enough here, since both read as eight-digit dates, 4 and 5 July 2001.
    Decision ymd = DecideNumbers({20010704, 20010705});
    EXPECT_TRUE(ymd.ok);
    EXPECT_EQ(ymd.kind, kKindYYYYMMDD);
    Decision q = DecideNumbers(quarters);
    EXPECT_TRUE(q.ok);
    EXPECT_EQ(q.kind, kKindFractionQuarter);
    // Day numbers of 1900 to 2099 are left to the numbers, not positions.
    Decision days = DecideNumbers({730485, 730486, 730487}, true);
    EXPECT_NE(days.flags, kGuessPositions);
    // Numbers past any date's parts are no dates (nor converted into
    // integers they do not fit), alone or as parts of a row.
    EXPECT_FALSE(DecideNumbers({1e20, 5e19, -1e300}, true).ok);
    DateFormatGuess row;
    const double parts[] = {2001, 7, 4, 1e12};
    // One row of four parts: the first three would make 4 July 2001, but the fourth is far too
    // large for an hour and spoils the row.
    row.AddNumbers(parts, 4);
    int failCount = 0, kind = 0;
    unsigned flags = 0;
    EXPECT_FALSE(row.Decide(false, 0.5, &failCount, &flags, &kind));
}

// One bad value in 20 costs 2/20 and leaves 0.9, which just meets the threshold of 0.9; one in 10
// costs 2/10 and leaves 0.8, which does not. The reported failCount still counts the bad value
// once.
TEST(DateFormatGuessTest, UnreadableValuesCountTwiceAgainstTheThreshold) {
    std::vector<std::string> twenty, ten;
    for (int k = 0; k < 19; ++k) twenty.push_back(std::to_string(2001 + k));
    twenty.push_back("abc");
    for (int k = 0; k < 9; ++k) ten.push_back(std::to_string(2001 + k));
    ten.push_back("abc");
    Decision d20 = DecideTexts(twenty, false, 0.9);
    EXPECT_TRUE(d20.ok);
    EXPECT_EQ(d20.failCount, 1);
    EXPECT_FALSE(DecideTexts(ten, false, 0.9).ok);
    // With nothing added there is nothing to decide, and Decide returns false.
    DateFormatGuess empty;
    int failCount;
    unsigned flags;
    int kind;
    EXPECT_FALSE(empty.Decide(false, 0.5, &failCount, &flags, &kind));
}

TEST(DateFormatGuessTest, ColumnsConvertByTheDecision) {
    const char* texts[] = {"13/01/2001", "01/02/2001", "", "garbage"};
    double out[4];
    unsigned flags = 0;
    // The 13 in the first row settles day first for the column, so 01/02/2001 becomes 1 February.
    // The empty and the unreadable cell turn into missing values without failing the conversion.
    ASSERT_TRUE(ConvertTextColumnToDates(texts, 4, false, 0.5, out, &flags));
    EXPECT_EQ(out[0], Day(2001, 1, 13));
    EXPECT_EQ(out[1], Day(2001, 2, 1));
    EXPECT_TRUE(IsMissing(out[2]));
    EXPECT_TRUE(IsMissing(out[3]));

    double years[] = {2001, 2002, 2003};
    double months[] = {7, 8, 9};
    double days[] = {4, 5, 6};
    // The arrays run side by side: row r takes its year, month and day from element r of each. The
    // call is given the number of columns first, then the number of rows.
    const double* columns[] = {years, months, days};
    double dates[3];
    int kind = -1;
    ASSERT_TRUE(ConvertNumberColumnsToDates(columns, 3, 3, false, 0.5, dates, &kind));
    EXPECT_EQ(kind, kKindYearMonthDay);
    EXPECT_EQ(dates[0], Day(2001, 7, 4));
    EXPECT_EQ(dates[2], Day(2003, 9, 6));

    double serials[] = {20010704, 20010705};
    const double* one[] = {serials};
    ASSERT_TRUE(ConvertNumberColumnsToDates(one, 1, 2, false, 0.5, dates, &kind));
    EXPECT_EQ(dates[1], Day(2001, 7, 5));
}

// A long column asked to read whole is guessed from its first rows and a
// spread of later ones, and every row confirms the guess. Rows a/b/yyyy with
// a slow and b fast, both at most 12, read a as the month (the part that
// changes less); a later row 25/01/2002 outside the sample reads only day
// first, and the column is then read day first throughout, as a guess over
// every row reads it. A yyyymmdd column with a month 13 outside the sample
// is no column of dates.
TEST(DateFormatGuessTest, LongColumnsGuessFromASampleThatEveryRowConfirms) {
    const int n = 4000, breaking = 300;
    struct Row {
        int first, second, year;
    };
    std::vector<Row> rows(n);
    std::vector<std::string> texts(n);
    for (int r = 0; r < n; ++r) {
        // The first part moves every 12 rows, the second every row, and the year every 144. Row
        // 300 would read 2/1/2002, and that is the row replaced by 25/01/2002.
        rows[r] = {1 + (r / 12) % 12, 1 + r % 12, 2000 + r / 144};
        texts[r] = std::to_string(rows[r].first) + "/" + std::to_string(rows[r].second) + "/" +
                   std::to_string(rows[r].year);
    }
    const struct {
        const char* name;
        bool breakRow;
        bool dayFirst;
    } cases[] = {{"month first throughout", false, false}, {"a later day first", true, true}};
    for (const auto& c : cases) {
        std::vector<std::string> column = texts;
        if (c.breakRow) column[breaking] = "25/01/2002";
        std::vector<const char*> pointers;
        // The pointers refer to the strings in column, so column must not change until the
        // conversion is done.
        for (const std::string& text : column) pointers.push_back(text.c_str());
        // Starting from missing values, a row the conversion skipped cannot pass for a date.
        std::vector<double> out(n, NA);
        ASSERT_TRUE(ConvertTextColumnToDates(pointers.data(), n, false, 1.0, out.data())) << c.name;
        for (int r = 0; r < n; ++r) {
            const Row& row = rows[r];
            // The replaced row is 25 January 2002 whatever the order. It also decides the rest:
            // with it the second part is the month, without it the first is.
            const double expected = c.breakRow && r == breaking ? Day(2002, 1, 25)
                                    : c.dayFirst                ? Day(row.year, row.second, row.first)
                                                                : Day(row.year, row.first, row.second);
            ASSERT_EQ(out[r], expected) << c.name << " row " << r << " " << column[r];
        }
    }
    std::vector<double> serials(n), dates(n, NA);
    // Days stop at 28 so that each one exists in each month. Row 13 gives 20010000 + 200 + 14 =
    // 20010214.
    for (int r = 0; r < n; ++r) serials[r] = 20010000 + 100 * (1 + r % 12) + 1 + r % 28;
    const double* one[] = {serials.data()};
    ASSERT_TRUE(ConvertNumberColumnsToDates(one, 1, n, false, 1.0, dates.data()));
    EXPECT_EQ(dates[0], Day(2001, 1, 1));
    EXPECT_EQ(dates[n - 1], Day(2001, 4, 24));  // 3999 = 12 x 333 + 3 = 28 x 142 + 23
    serials[breaking] = 20011301;
    // The array is refilled with a value no row would produce, to show that a refused conversion
    // leaves the caller's output as it was.
    dates.assign(n, 7.0);
    EXPECT_FALSE(ConvertNumberColumnsToDates(one, 1, n, false, 1.0, dates.data()));
    EXPECT_EQ(dates[0], 7.0);  // untouched
    // Text that is no date: the sample alone says so.
    std::vector<std::string> words(n, "alpha");
    std::vector<const char*> pointers;
    for (const std::string& word : words) pointers.push_back(word.c_str());
    EXPECT_FALSE(ConvertTextColumnToDates(pointers.data(), n, false, 1.0, dates.data()));
}

TEST(DateFormatGuessTest, DatesComposeFromNumericParts) {
    const int ymd[3] = {0, 1, 2};
    const double parts[] = {2001, 7, 4, 10, 30, 15, 250};
    DateValue date = ComposeDateFromParts(kKindYearMonthDay, 3, ymd, parts);
    EXPECT_EQ(date.day, Day(2001, 7, 4));
    // With seven parts the last four are hour, minute, second and millisecond: 10:30:15.250 is
    // 37815 x 1000 + 250 ms. With a count of three the same array gives the date alone.
    date = ComposeDateFromParts(kKindYearMonthDay, 7, ymd, parts);
    EXPECT_EQ(date.ms, 37815250);
    const int yearQuarter[3] = {0, 1, -1};
    const double pair[] = {1, 3};
    // Year 1 is taken as 2001, and quarter 3 without a day starts on 1 July. The -1 in the order
    // marks a part that is not there.
    date = ComposeDateFromParts(kKindYearQuarterDay, 2, yearQuarter, pair);
    EXPECT_EQ(date.day, Day(2001, 7, 1));
    // A year with a fraction is not cut down to 2001; the whole date becomes missing.
    const double bad[] = {2001.5, 7, 4};
    EXPECT_TRUE(ComposeDateFromParts(kKindYearMonthDay, 3, ymd, bad).IsMissing());
    const int undefined[3] = {-1, -1, -1};
    EXPECT_TRUE(ComposeDateFromParts(kKindYearMonthDay, 3, undefined, parts).IsMissing());
    int order[3];
    EXPECT_EQ(DateFormatFlagsToKind(0x4000002, 3, 1, 1, order), kKindMMDDYYYY);
    EXPECT_EQ(DateFormatFlagsToKind(0x4000200, 2, 1, 0, order), kKindYearWeekWeekday);
    EXPECT_EQ(DateFormatFlagsToKind(0x4000200, 2, 10, 0, order), kKindNone);
    EXPECT_EQ(DateFormatFlagsToKind(0x4000800 | 0x80, 2, 1, 0, order), kKindYearQuarterDay);
    // Here the year is the second of the two parts, where the order 0, 1 above has it first.
    EXPECT_EQ(order[0], 1);
}

}  // namespace
