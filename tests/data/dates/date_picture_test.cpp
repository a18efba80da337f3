// Formatting and parsing dates by picture, the export stamp, and the parts
// of a date named by picture words.
#include "data/dates/date_picture.h"

#include <gtest/gtest.h>

#include "data/dates/date_test_support.h"

#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"

namespace {

DateCalendar CalendarOf(int frequency) {
    DateCalendar calendar;
    calendar.Init(FrequencyToDateUnit(frequency), 1, 0);
    return calendar;
}

// Turns a failed FormatDate into the text "<fail>", so tables can compare plain strings; whether
// the failure also set an error has to be checked separately through ErrorCode. The room passed in
// must not exceed 64, the size of the local buffer.
std::string Formatted(const DateValue& date, const char* picture, const DateCalendar* calendar = nullptr,
                      bool letters = true, int room = 64) {
    char buffer[64];
    int written = -1;
    if (!FormatDate(date, picture, buffer, room, &written, calendar, letters)) return "<fail>";
    // The length comes from written rather than from a terminator, so a wrong count shows up as
    // wrong text.
    return std::string(buffer, written);
}

class DatePictureTest : public ::testing::Test {
protected:
    // The current error outlives a single test, so it is cleared on both sides; otherwise an
    // earlier failure would break the checks that ErrorCode is 0.
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(DatePictureTest, PicturesWriteEachFieldOfTheDate) {
    const DateValue march5 = At(2001, 3, 5, 9, 7, 3, 250);
    const DateValue november15 = At(2001, 11, 15, 13, 5);
    // Capitals pad and lower case does not: March is 03 under MM and 3 under mm. For 5 March 2001,
    // DDD is 31 + 28 + 5 = 64, WW is 10 because 63 full days precede it, and BBB is 46, nine weeks
    // of five business days plus that Monday. The 250 ms are cut to the digits asked for, 3.2
    // under ss.s. Square brackets quote literal text. A value with day -1 ignores the picture and
    // prints its ms as a plain number, or "?" when missing.
    const struct {
        DateValue date;
        const char* picture;
        const char* expected;
    } cases[] = {
        {march5, "YYYY-MM-DD HH:MI:SS.SSS", "2001-03-05 09:07:03.250"},
        {march5, "yy/mm/dd", "1/3/5"},
        {march5, "Month day, YYYY", "March 5th, 2001"},
        {march5, "WDY Mon dd", "MON Mar 5"},
        {march5, "Weekday, month M m", "Monday, march M m"},
        {march5, "ss.s ss.ss SS.SSS", "3.2 3.25 03.250"},
        {march5, "DDD ddd WW ww W w", "064 64 10 10 1 1"},
        {march5, "BBB bbb", "046 46"},
        {march5, "S s Q q", "1 1 1 1"},
        {At(2001, 1, 1, 0, 30), "hm:MI am", "12:30 am"},
        {At(2001, 1, 1, 12, 30), "hm:MI am", "12:30 pm"},
        {At(2001, 1, 1, 12, 0), "HM:MI AM", "12:00 PM"},
        {november15, "hm:MI am", "1:05 pm"},
        {november15, "HM:MI AM", "01:05 PM"},
        {november15, "hh a A", "13 p P"},
        {november15, "Qr QR qR", "iv IV IV"},
        {november15, "YYYY[Q]Q", "2001Q4"},
        {november15, "[Week ]ww", "Week 46"},
        {At(2001, 1, 1), "day day", "1st 1st"},
        {At(2001, 1, 12), "day", "12th"},
        {At(2001, 1, 22), "day", "22nd"},
        {At(2001, 1, 23), "day", "23rd"},
        {At(12, 1, 1), "YYYY yyyy YY yy", "0012 12 12 12"},
        {DateValue::Missing(), "YYYY", "?"},
        {DateValue(-1, 42), "YYYY", "42"},
        {DateValue(-1, 123456), "YYYY", "123456"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatted(c.date, c.picture), c.expected) << c.picture;
}

TEST_F(DatePictureTest, FrequencyLettersAndPeriodsComeFromTheCalendar) {
    DateCalendar quarterly = CalendarOf(kFrequencyQuarterly);
    DateCalendar monthly = CalendarOf(kFrequencyMonthly);
    DateValue q3 = At(2001, 8, 15);
    // August lies in the third quarter, so P gives 3. F takes its letter from the calendar and its
    // case from the picture; with letters off, or with no calendar at all, it writes a colon.
    EXPECT_EQ(Formatted(q3, "YYYYFP", &quarterly), "2001Q3");
    EXPECT_EQ(Formatted(q3, "YYYYFP", &quarterly, false), "2001:3");
    EXPECT_EQ(Formatted(q3, "YYYYfP", &quarterly), "2001q3");
    // The count of capital P is a minimum width: period 7 becomes 07 under PP and 007 under PPP,
    // while pp leaves it unpadded.
    EXPECT_EQ(Formatted(At(2001, 7, 4), "YYYYFPP", &monthly), "2001M07");
    EXPECT_EQ(Formatted(At(2001, 7, 4), "YYYYFPPP pp", &monthly), "2001M007 7");
    EXPECT_EQ(Formatted(q3, "YYYYF"), "2001:");
    // Without a calendar the period tokens stop formatting quietly.
    EXPECT_EQ(Formatted(q3, "YYYY P"), "<fail>");
    EXPECT_EQ(ErrorCode(), 0);
    // An unclosed bracket fails in the same quiet way, unlike the malformed pictures of the next
    // test, which set an error.
    EXPECT_EQ(Formatted(q3, "YYYY [Q"), "<fail>");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(UnitFrequencyLetter(kUnitBusinessDay), 'B');
    // Units without a letter of their own fall back to the colon, the same mark F writes when
    // letters are off.
    EXPECT_EQ(UnitFrequencyLetter(kUnitHalfMonth), ':');
    EXPECT_EQ(UnitFrequencyLetter(kUnitUndated), '?');
}

TEST_F(DatePictureTest, InvalidPicturesSetBadDateFormat) {
    for (const char* picture : {"YYYYxMM", "yy/m/d", "D", "HH:M I", "Y", "bb", "T"}) {
        // Clearing inside the loop ties the code and detail to this picture; without it the error
        // of the previous one would satisfy the checks.
        ClearError();
        EXPECT_EQ(Formatted(At(2001, 3, 5), picture), "<fail>") << picture;
        EXPECT_EQ(ErrorCode(), kErrorBadDateFormat) << picture;
        EXPECT_EQ(std::string(CurrentError().detail.c_str()), std::string("'") + picture + "'");
    }
}

TEST_F(DatePictureTest, ShortBuffersCutAtATokenBoundaryOrFillWithHashes) {
    // Room counts characters without a terminator: "2001-03" fits in exactly 7. With 6 the month
    // no longer fits, and the dash before it is dropped too, leaving "2001". With no separator to
    // cut at, as in YYYYHH with room 5, the one remaining place is filled with a hash.
    EXPECT_EQ(Formatted(At(2001, 3, 5), "YYYY-MM-DD", nullptr, true, 6), "2001");
    EXPECT_EQ(Formatted(At(2001, 3, 5), "YYYY-MM-DD", nullptr, true, 7), "2001-03");
    EXPECT_EQ(Formatted(At(2001, 3, 5, 10), "YYYYHH", nullptr, true, 5), "2001#");
    // The buffer starts full of x so that a missing terminator would show. "03/05" needs 5 places
    // and has 4, so the output is cut to "03", and reading it as a C string works only if a zero
    // was written after it.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    int written = 0;
    ASSERT_TRUE(FormatDate(At(2001, 3, 5), "MM/DD", buffer, 4, &written, nullptr, true));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(std::string(buffer), "03");
}

TEST_F(DatePictureTest, DefaultPicturesFollowTheTimeOfDay) {
    // With a null picture the time decides the form: midnight prints the date alone, whole minutes
    // add hours and minutes, and seconds appear only when they are not zero. A bad picture yields
    // an empty string.
    EXPECT_STREQ(At(2001, 7, 4).Format(nullptr, nullptr, true).c_str(), "7/4/2001");
    EXPECT_STREQ(At(2001, 7, 4, 10, 30).Format(nullptr, nullptr, true).c_str(), "7/4/2001 10:30");
    EXPECT_STREQ(At(2001, 7, 4, 10, 30, 15).Format(nullptr, nullptr, true).c_str(), "7/4/2001 10:30:15");
    EXPECT_STREQ(At(2001, 7, 4).Format("YYYYxMM", nullptr, true).c_str(), "");
}

TEST_F(DatePictureTest, ExportStampsShortenByRoomAndPrecision) {
    // The stamp drops parts until it fits. The full form takes 23 characters, so room 20 falls
    // back to the 19 with seconds and room 18 to the 16 with minutes. For a bare date, room 8
    // loses the day and room 5 also the century. Day 0 marks a time without a date: 37800000 ms is
    // 10.5 hours, printed as 10:30.
    const struct {
        DateValue date;
        int room;
        const char* expected;
    } cases[] = {
        {At(2001, 7, 4), 32, "2001-07-04"},
        {At(2001, 7, 4, 10, 30), 32, "2001-07-04 10:30"},
        {At(2001, 7, 4, 10, 30, 15), 32, "2001-07-04 10:30:15"},
        {At(2001, 7, 4, 10, 30, 15, 5), 32, "2001-07-04 10:30:15.005"},
        {At(2001, 7, 4, 10, 30, 15, 5), 20, "2001-07-04 10:30:15"},
        {At(2001, 7, 4, 10, 30, 15, 5), 18, "2001-07-04 10:30"},
        {At(2001, 7, 4), 8, "2001-07"},
        {At(2001, 7, 4), 5, "01-07"},
        {DateValue(0, 37800000), 32, "10:30"},
        {DateValue::Missing(), 32, "?"},
    };
    for (const auto& c : cases) {
        char buffer[40];
        int written = 0;
        ASSERT_TRUE(FormatDateStamp(c.date, buffer, c.room, &written)) << c.expected;
        EXPECT_EQ(std::string(buffer, written), c.expected);
    }
    char buffer[8];
    int written;
    // The shortest date form, "01-07", needs 5 places, so room 4 is refused rather than cut
    // further.
    EXPECT_FALSE(FormatDateStamp(At(2001, 7, 4), buffer, 4, &written));
}

// For refused text, expected holds the missing date and is compared as well, so a failed parse
// must leave date missing.
struct ParseCase {
    const char* picture;
    const char* text;
    bool ok;
    DateValue expected;
};

TEST_F(DatePictureTest, PicturesReadShortFieldsAndStopWhereTheTextEnds) {
    // Fields the text leaves out take their first value, so "2001-03" is 1 March and a bare time
    // falls on 1 January of year 1. Two-digit years pick a century, 45 giving 1945 and 05 giving
    // 2005, even under YYYY. Month accepts both "Mar" and "March", but Mon only the short name.
    // Day 185 of 2001 is 4 July, since June ends on day 181. Lower-case mm tolerates blanks around
    // the dash where MM does not, and a question mark matches the slash.
    const ParseCase cases[] = {
        {"YYYY-MM-DD", "2001-3-5", true, At(2001, 3, 5)},
        {"YYYY-MM-DD", "2001-03", true, At(2001, 3, 1)},
        {"YYYY-MM-DD", "2001-03-05 ", true, At(2001, 3, 5)},
        {"YYYY-MM-DD", "2001-03-05x", false, DateValue::Missing()},
        {"dd/mm/yyyy", "31/04/2001", false, DateValue::Missing()},
        {"dd/mm/yyyy", " 4/ 7/ 2001", true, At(2001, 7, 4)},
        {"Month dd, YYYY", "Mar 5, 2001", true, At(2001, 3, 5)},
        {"Month dd, YYYY", "March 5, 2001", true, At(2001, 3, 5)},
        {"Mon dd", "March 5", false, DateValue::Missing()},
        {"Mon dd YYYY", "mar 5 2001", true, At(2001, 3, 5)},
        {"hm:MI AM", "12:15 AM", true, At(1, 1, 1, 0, 15)},
        {"hm:MI AM", "12:15 PM", true, At(1, 1, 1, 12, 15)},
        {"hm:MI AM", "1:15 PM", true, At(1, 1, 1, 13, 15)},
        {"hm:MI AM", "13:15 PM", false, DateValue::Missing()},
        {"HH:MI:SS.SSS", "10:30:15.5", true, At(1, 1, 1, 10, 30, 15, 500)},
        {"HH:MI:SS.SS", "10:30:15.25", true, At(1, 1, 1, 10, 30, 15, 250)},
        {"YYYY[Q]Q", "2001Q3", true, At(2001, 7, 1)},
        {"YYYY[Q]Q", "2001S3", false, DateValue::Missing()},
        {"YYYYQQ", "200104", true, At(2001, 10, 1)},
        {"YYYY qr", "2001 iii", true, At(2001, 7, 1)},
        {"YYYY S", "2001 2", true, At(2001, 7, 1)},
        {"YY", "45", true, At(1945, 1, 1)},
        {"YY", "05", true, At(2005, 1, 1)},
        {"YYYY", "05", true, At(2005, 1, 1)},
        {"YYYY DDD", "2001 185", true, At(2001, 7, 4)},
        {"YYYY BBB", "2001 5", true, At(2001, 1, 5)},
        {"day Month YYYY", "4th July 2001", true, At(2001, 7, 4)},
        {"Weekday, Month dd", "Wednesday, July 4", true, At(1, 7, 4)},
        {"WDY dd", "Xyz 4", false, DateValue::Missing()},
        {"YYYY?MM", "2001/07", true, At(2001, 7, 1)},
        {"YYYYFMM", "2001M07", true, At(2001, 7, 1)},
        {"YYYY-mm", "2001 - 07", true, At(2001, 7, 1)},
        {"YYYY-MM", "2001 - 07", false, DateValue::Missing()},
        {"YYYYPP", "200107", false, DateValue::Missing()},
    };
    for (const auto& c : cases) {
        DateValue date;
        EXPECT_EQ(ParseDateByPicture(c.picture, c.text, -1, nullptr, nullptr, &date), c.ok)
            << c.picture << " " << c.text;
        EXPECT_EQ(date.day, c.expected.day) << c.picture << " " << c.text;
        EXPECT_EQ(date.ms, c.expected.ms) << c.picture << " " << c.text;
        // Unreadable text is reported by the return value alone; the error code is kept for bad
        // pictures.
        EXPECT_EQ(ErrorCode(), 0) << c.picture;
    }
}

TEST_F(DatePictureTest, PeriodsNeedACalendarAndConsumedReportsWhereTheDateEnded) {
    DateCalendar monthly = CalendarOf(kFrequencyMonthly);
    DateValue date;
    // The same picture and text fail in the table above; the monthly calendar is what turns period
    // 07 into July.
    ASSERT_TRUE(ParseDateByPicture("YYYYPP", "200107", -1, nullptr, &monthly, &date));
    EXPECT_TRUE(date.Equals(At(2001, 7, 1)));
    int consumed = -1;
    // The star skips ahead to the date. Consumed is 5, the opening bracket plus four digits, and
    // the closing bracket is left to the caller. Without a consumed pointer, leftover text makes
    // the call fail, as the next parse shows.
    ASSERT_TRUE(ParseDateByPicture("*YYYY", "(2001)", -1, &consumed, nullptr, &date));
    EXPECT_TRUE(date.Equals(At(2001, 1, 1)));
    EXPECT_EQ(consumed, 5);
    EXPECT_FALSE(ParseDateByPicture("*YYYY", "(2001)", -1, nullptr, nullptr, &date));
    // A length of 7 limits the text to "2001-07", so the rest does not count as leftover; -1 reads
    // the whole string.
    ASSERT_TRUE(ParseDateByPicture("YYYY-MM", "2001-07-04", 7, nullptr, nullptr, &date));
    EXPECT_TRUE(date.Equals(At(2001, 7, 1)));

    const struct {
        const char* picture;
        const char* text;
    } invalid[] = {{"YYYY-D", "2001-07-04"}, {"hh:m", "10:30"}, {"Y", "2001"}, {"b", "1"}, {"W dd", "1 4"},
                   {"YYYYxMM", "2001x07"}};
    for (const auto& c : invalid) {
        ClearError();
        EXPECT_FALSE(ParseDateByPicture(c.picture, c.text, -1, nullptr, nullptr, &date)) << c.picture;
        EXPECT_EQ(ErrorCode(), kErrorBadDateFormat) << c.picture;
    }
}

TEST_F(DatePictureTest, PartsOfADateByWord) {
    // The date separates three ways of counting weeks and days: W is 6 because Monday is 1, WW is
    // 1 because it counts from 1 January, and wi is 53 because ISO still places the day in 2004.
    // BBB is 1 even though the year opens on a weekend. Words match in either case and with blanks
    // around them.
    DateValue date = At(2005, 1, 1, 12, 30, 45);  // a Saturday, ISO week 53 of 2004
    DateCalendar quarterly = CalendarOf(kFrequencyQuarterly);
    const struct {
        const char* word;
        int expected;
    } cases[] = {{"yyyy", 2005}, {"YY", 5},   {" mm ", 1},  {"MI", 30}, {"DD", 1}, {"DDD", 1},  {"Q", 1},
                 {"S", 1},      {"SS", 45},  {"HH", 12},   {"HM", 12}, {"AM", 1}, {"a", 1},    {"W", 6},
                 {"WW", 1},     {"wi", 53},  {"BBB", 1},   {"pp", -1}};
    for (const auto& c : cases) EXPECT_EQ(date.GetPart(c.word, nullptr), c.expected) << c.word;
    // AM yields 1 in the afternoon and 0 in the morning, so it reads as a flag for pm. HM runs on
    // a 12-hour clock, where 0:15 is hour 12.
    EXPECT_EQ(At(2005, 1, 1, 11, 59).GetPart("AM", nullptr), 0);
    EXPECT_EQ(At(2005, 1, 1, 0, 15).GetPart("HM", nullptr), 12);
    EXPECT_EQ(At(2005, 8, 1).GetPart("P", &quarterly), 3);
    EXPECT_EQ(DateValue::Missing().GetPart("YYYY", nullptr), -1);
    // A result of -1 has two meanings. A missing date, or a period without a calendar, gives it
    // with no error; an unknown word gives it and also sets the error, so callers need ErrorCode
    // to tell them apart.
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(date.GetPart("x", nullptr), -1);
    EXPECT_EQ(ErrorCode(), kErrorBadDateFormat);
    EXPECT_EQ(std::string(CurrentError().detail.c_str()), "'x'");
}

}  // namespace
