// Free-form date text under the date-order flags, with calendars, times,
// am/pm markers and the end of the period the text names.
#include "data/dates/date_text.h"

#include <gtest/gtest.h>

#include "data/dates/date_test_support.h"

#include "data/dates/date_calendar.h"

namespace {

// Under these two sets of flags "7/4/01" is 4 July and 7 April respectively. The first must stay
// equal to DefaultDateTextFlags(), which a later test asserts.
constexpr unsigned kMonthFirst = 0x4000012;
constexpr unsigned kDayFirst = 0x4000024;

DateCalendar CalendarOf(int frequency) {
    DateCalendar calendar;
    calendar.Init(FrequencyToDateUnit(frequency), 1, 0);
    return calendar;
}

// A unit of 0 means the unit is not compared, which suits failed rows and text that names no date.
struct TextCase {
    const char* text;
    unsigned flags;
    bool ok;
    DateValue expected;
    int unit;
};

TEST(DateTextTest, FreeFormTextReadsUnderTheDateOrderFlags) {
    // The unit reports the finest part the text names, and the date is that period's start:
    // "2001Q3" is 1 July with the quarter unit. Flags of 0 read "01/02/03" as year, month, day.
    // Under kMonthFirst "20010704" cannot open with month 20, so it is read as YYYYMMDD, but
    // "12991231" opens with a valid month 12 and then fails on day 99 with no second try. Under
    // kDayFirst "20010704" is a valid 20 January 704 and stays so. Times alone use day 0: 3pm is
    // 15 * 3600000 = 54000000 ms.
    const TextCase cases[] = {
        {"7/4/01", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"7/4/01", kDayFirst, true, At(2001, 4, 7), kUnitDay},
        {"7/4/2001", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"7/4/2001", kDayFirst, true, At(2001, 4, 7), kUnitDay},
        {"01/02/03", 0, true, At(2001, 2, 3), kUnitDay},
        {"2001-07-04", kDayFirst, true, At(2001, 7, 4), kUnitDay},
        {"31/04/2001", kDayFirst, false, DateValue::Missing(), 0},
        {"2001", kMonthFirst, true, At(2001, 1, 1), kUnitYear},
        {"01", kMonthFirst, true, At(2001, 1, 1), kUnitYear},
        {"45", kMonthFirst, true, At(1945, 1, 1), kUnitYear},
        {"2001Q3", kMonthFirst, true, At(2001, 7, 1), kUnitQuarter},
        {"2001q3", kMonthFirst, true, At(2001, 7, 1), kUnitQuarter},
        {"2001M07", kMonthFirst, true, At(2001, 7, 1), kUnitMonth},
        {"2001:3", kMonthFirst | 0x80, true, At(2001, 7, 1), kUnitQuarter},
        {"3:2001", kMonthFirst | 0x800 | 0x100, true, At(2001, 3, 1), kUnitMonth},
        {"4 July 2001", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"July 4, 2001", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"4th July 2001", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"2001 July 4", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"04-Jul-01", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"July 2001", kMonthFirst, true, At(2001, 7, 1), kUnitMonth},
        {"July", kMonthFirst, false, DateValue::Missing(), 0},
        {"20010704", kMonthFirst & ~0x12u, true, At(2001, 7, 4), kUnitDay},
        {"20010704", 0, true, At(2001, 7, 4), kUnitDay},
        {"07042001", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        // Eight digits that cannot open the ordered reading are YYYYMMDD when
        // they are one; what the order reads keeps its meaning.
        {"20010704", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"19991231", kMonthFirst, true, At(1999, 12, 31), kUnitDay},
        {"00010704", kMonthFirst, true, At(1, 7, 4), kUnitDay},
        {"20011304", kMonthFirst, false, DateValue::Missing(), 0},
        {"12991231", kMonthFirst, false, DateValue::Missing(), 0},
        {"12312001", kMonthFirst, true, At(2001, 12, 31), kUnitDay},
        {"04072001", kDayFirst, true, At(2001, 7, 4), kUnitDay},
        {"32011231", kDayFirst, true, At(3201, 12, 31), kUnitDay},
        {"20010704", kDayFirst, true, At(704, 1, 20), kUnitDay},
        {"2001074", kMonthFirst, false, DateValue::Missing(), 0},
        {"070401", kMonthFirst, true, At(2001, 7, 4), kUnitDay},
        {"070401", kDayFirst, true, At(2001, 4, 7), kUnitDay},
        {"070401", 0, false, DateValue::Missing(), 0},
        {"010704", 0x8, true, At(2001, 7, 4), kUnitDay},
        {"200107", 0x100, true, At(2001, 7, 1), kUnitMonth},
        {"20013", 0x80, true, At(2001, 7, 1), kUnitQuarter},
        {"2001185", 0x400, true, At(2001, 7, 4), kUnitDay},
        {"123456789", kMonthFirst, false, DateValue::Missing(), 0},
        {"2001-07-04T10:30", kMonthFirst, true, At(2001, 7, 4, 10, 30), kUnitMinute},
        {"2001-07-04 10:30 pm", kMonthFirst, true, At(2001, 7, 4, 22, 30), kUnitMinute},
        {"2001-07-04 10:30:15.25", kMonthFirst, true, At(2001, 7, 4, 10, 30, 15, 250), kUnitMillisecond},
        {"2001-07-04 10", kMonthFirst, false, DateValue::Missing(), 0},
        {"10:30:15.5", kMonthFirst, true, DateValue(0, 37815500), kUnitMillisecond},
        {"10:30:15", kMonthFirst, true, DateValue(0, 37815000), kUnitSecond},
        {"3pm", kMonthFirst, true, DateValue(0, 54000000), kUnitHour},
        {"12:30am", kMonthFirst, true, DateValue(0, 1800000), kUnitMinute},
        {"12pm", kMonthFirst, true, DateValue(0, 43200000), kUnitHour},
        {"10:30", kMonthFirst | 0x8000000, true, DateValue(0, 37800000), kUnitMinute},
        {"", kMonthFirst, false, DateValue::Missing(), 0},
        {"   ", kMonthFirst, false, DateValue::Missing(), 0},
        {"2001:Q", kMonthFirst, false, DateValue::Missing(), 0},
        {"July August", kMonthFirst, false, DateValue::Missing(), 0},
        {"Monday", kMonthFirst, true, DateValue::Missing(), 0},
    };
    // Day and ms are compared for failed rows too, so refused text must leave a missing date.
    // "Monday" is the odd row: the parse succeeds and yet the date is missing.
    for (const auto& c : cases) {
        DateValue date;
        int unit = 0, count = 0;
        EXPECT_EQ(ParseDateText(c.text, -1, nullptr, true, nullptr, c.flags, &date, &unit, &count), c.ok) << c.text;
        EXPECT_EQ(date.day, c.expected.day) << c.text;
        EXPECT_EQ(date.ms, c.expected.ms) << c.text;
        // The unit is looked at only after a successful parse, since failed rows state none.
        if (c.ok && c.unit != 0) {
            EXPECT_EQ(unit, c.unit) << c.text;
        }
    }
}

TEST(DateTextTest, YearAndPeriodPairsFollowTheCalendar) {
    DateCalendar quarterly = CalendarOf(kFrequencyQuarterly);
    DateCalendar monthly = CalendarOf(kFrequencyMonthly);
    DateCalendar undated = CalendarOf(kFrequencyUndated);
    DateValue date;
    int unit;
    // The colon says nothing about the kind of period, so the calendar decides: 3 is the third
    // quarter, starting in July, or the third month, March. With no calendar the pair is refused,
    // unless a flag names the period as 0x80 does in the table above.
    ASSERT_TRUE(ParseDateText("2001:3", -1, nullptr, true, &quarterly, kMonthFirst, &date, &unit));
    EXPECT_TRUE(date.Equals(At(2001, 7, 1)));
    EXPECT_EQ(unit, kUnitQuarter);
    ASSERT_TRUE(ParseDateText("2001:3", -1, nullptr, true, &monthly, kMonthFirst, &date, &unit));
    EXPECT_TRUE(date.Equals(At(2001, 3, 1)));
    EXPECT_FALSE(ParseDateText("2001:3", -1, nullptr, true, nullptr, kMonthFirst, &date));
    EXPECT_FALSE(ParseDateText("2001:3", -1, nullptr, true, &undated, kMonthFirst, &date));
    // Under an undated calendar a bare number is a position instead of a year: it is stored in ms,
    // with day -1.
    ASSERT_TRUE(ParseDateText("42", -1, nullptr, true, &undated, kMonthFirst, &date, &unit));
    EXPECT_TRUE(date.Equals(DateValue(-1, 42)));
    EXPECT_EQ(unit, kUnitUndated);
}

TEST(DateTextTest, TheEndOfAPeriodIsItsLastMillisecond) {
    // The end is the next period's start less one millisecond. For "2001Q3" the next quarter
    // starts on 1 October, so the end is 30 September at 23:59:59.999. The unit found in the text
    // sets the length, so a text with minutes ends at 59.999 seconds of that same minute, and
    // February 2000 ends on its leap day.
    const struct {
        const char* text;
        DateValue expected;
    } cases[] = {
        {"2001Q3", At(2001, 9, 30, 23, 59, 59, 999)},
        {"2000", At(2000, 12, 31, 23, 59, 59, 999)},
        {"Feb 2000", At(2000, 2, 29, 23, 59, 59, 999)},
        {"2001-07-04", At(2001, 7, 4, 23, 59, 59, 999)},
        {"2001-07-04 10:30", At(2001, 7, 4, 10, 30, 59, 999)},
        // Periods that reach the calendar's last day have no next period
        // to count back from.
        {"12/31/9999", At(9999, 12, 31, 23, 59, 59, 999)},
        {"9999Q4", At(9999, 12, 31, 23, 59, 59, 999)},
        {"9999", At(9999, 12, 31, 23, 59, 59, 999)},
    };
    for (const auto& c : cases) {
        DateValue date;
        // The day and ms are printed on failure because a mismatch by a single millisecond would
        // be hard to see from the text alone.
        ASSERT_TRUE(ParseDate(&date, c.text, -1, nullptr, true, true, nullptr, kMonthFirst)) << c.text;
        EXPECT_TRUE(date.Equals(c.expected)) << c.text << " " << date.day << " " << date.ms;
    }
    DateCalendar undated = CalendarOf(kFrequencyUndated);
    DateValue date;
    // An undated position spans no time, so asking for its end returns the position unchanged.
    ASSERT_TRUE(ParseDate(&date, "42", -1, nullptr, true, true, &undated, kMonthFirst));
    EXPECT_TRUE(date.Equals(DateValue(-1, 42)));
}

TEST(DateTextTest, ConsumedStopsAfterTheDateAndBlanksNeedPermission) {
    DateValue date;
    int consumed = -1;
    // This text is refused in the table, where no consumed pointer is passed. Here the parse keeps
    // the date and leaves the bare hour, which has neither minutes nor an am or pm marker: 10
    // characters are used and " 10" remains.
    ASSERT_TRUE(ParseDateText("2001-07-04 10", -1, &consumed, true, nullptr, kMonthFirst, &date));
    EXPECT_TRUE(date.Equals(At(2001, 7, 4)));
    EXPECT_EQ(consumed, 10);
    ASSERT_TRUE(ParseDateText("2001Q3 2002Q1", -1, &consumed, true, nullptr, kMonthFirst, &date));
    EXPECT_EQ(consumed, 6);
    // With 0x8000000 added the time ends before the blank, so the marker is left unread: consumed
    // is 5 and 45000000 ms is 12.5 hours, half past noon.
    ASSERT_TRUE(ParseDateText("12:30 am", -1, &consumed, true, nullptr, kMonthFirst | 0x8000000, &date));
    EXPECT_TRUE(date.Equals(DateValue(0, 45000000)));
    EXPECT_EQ(consumed, 5);
    // Success with nothing consumed and a missing date means that no date was found, so a caller
    // has to test IsMissing as well as the return value.
    ASSERT_TRUE(ParseDateText("Monday", -1, &consumed, true, nullptr, kMonthFirst, &date));
    EXPECT_TRUE(date.IsMissing());
    EXPECT_EQ(consumed, 0);
    // The false argument forbids blanks inside the date. The same parts joined by hyphens are
    // still accepted.
    EXPECT_FALSE(ParseDateText("4 July 2001", -1, nullptr, false, nullptr, kMonthFirst, &date));
    ASSERT_TRUE(ParseDateText("4-July-2001", -1, nullptr, false, nullptr, kMonthFirst, &date));
    EXPECT_TRUE(date.Equals(At(2001, 7, 4)));
    EXPECT_FALSE(ParseDateText("2001-07-04x", -1, nullptr, true, nullptr, kMonthFirst, &date));
    // The tests above rely on kMonthFirst standing for the default reading; if the defaults
    // change, this line points to the constant that has to follow.
    EXPECT_EQ(DefaultDateTextFlags(), kMonthFirst);
}

TEST(DateTextTest, TheTokenizerReportsPartsDigitsAndSeparator) {
    // Parts keep the order of the text and are not yet assigned to day, month or year. A month
    // name is stored as its number with a digit count of -1, which tells it from a typed 7. The
    // "th", the blanks and the comma leave separator at 0, and used is 14, the full length.
    DateTokens tokens = TokenizeDateText("4th July, 2001", -1, true);
    EXPECT_EQ(tokens.count, 3);
    EXPECT_EQ(tokens.parts[0], 4);
    EXPECT_EQ(tokens.parts[1], 7);
    EXPECT_EQ(tokens.parts[2], 2001);
    EXPECT_EQ(tokens.digits[1], -1);
    EXPECT_EQ(tokens.digits[2], 4);
    EXPECT_EQ(tokens.separator, 0);
    EXPECT_TRUE(tokens.sawMonthName);
    EXPECT_EQ(tokens.used, 14);
    tokens = TokenizeDateText("2001.3", -1, true);
    EXPECT_EQ(tokens.count, 2);
    EXPECT_EQ(tokens.separator, '.');
    // A dot joins only two parts, so reading stops before the second dot: "2001.3" is 6
    // characters.
    tokens = TokenizeDateText("2001.3.4", -1, true);
    EXPECT_EQ(tokens.count, 2);
    EXPECT_EQ(tokens.used, 6);
    // Two month names cannot belong to one date; used becomes -1 to signal failure, where other
    // texts give a length.
    tokens = TokenizeDateText("Jan Feb", -1, true);
    EXPECT_EQ(tokens.used, -1);
}

}  // namespace
