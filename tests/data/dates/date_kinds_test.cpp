// Numeric date encodings both ways, and the words that name them. Expected
// day numbers are Python's date.toordinal() - 1; epochs and second counts
// from Python's datetime arithmetic.
#include "data/dates/date_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"

namespace {

// Tables of cases check each numeric date encoding in both directions: SetFromParts and
// NumberToDateByKind build a DateValue from numbers, ToParts takes one apart, and
// ParseDateKindWord finds the encoding from a format word and a number of parts. A DateValue is a
// day number plus milliseconds of that day, with -1 for what is missing. Most date cases aim at
// this one day, 4 July 2001, so that different encodings can be held against each other.
constexpr int k20010704 = 730669;

// Holds up to three integer parts and the result they must give. Parts an encoding does not use
// are filled with 1, and day and ms are expected values even when ok is false.
struct PartsCase {
    const char* what;
    int kind, a, b, c;
    bool ok;
    int day, ms;
};

// Serials up to 59 lie 693594 below their day number and those from 61 on 693593, because 1900 had
// no 29 February for serial 60 to name; 60 therefore shares 1 March with 61. For weeks counted
// from the first such weekday of the year, the 27th Wednesday is 3 January plus 26 x 7 days, which
// is 4 July. ISO week 53 of 2004 runs into the next year: its sixth day is 1 January 2005.
TEST(DateKindsTest, IntegerPartsGiveTheDatesOfTheirEncoding) {
    const PartsCase cases[] = {
        {"day number", kKindDayNumber, k20010704, 1, 1, true, k20010704, 0},
        {"Julian day begins at noon", kKindJulianDay, 2451911, 1, 1, true, 730485, 43200000},
        {"modified Julian day", kKindModifiedJulianDay, 51910, 1, 1, true, 730485, 0},
        {"days since 1900", kKindDaysSince1900, 0, 1, 1, true, 693595, 0},
        {"days since 1960", kKindDaysSince1960, 1, 1, 1, true, 715510, 0},
        {"days since 2001", kKindDaysSince2001, 184, 1, 1, true, k20010704, 0},
        {"serial 1 is 1900-01-01", kKindSpreadsheetSerial, 1, 1, 1, true, 693595, 0},
        {"serial 59 is 1900-02-28", kKindSpreadsheetSerial, 59, 1, 1, true, 693653, 0},
        {"serial 60 reads as 1900-03-01", kKindSpreadsheetSerial, 60, 1, 1, true, 693654, 0},
        {"serial 61 is 1900-03-01", kKindSpreadsheetSerial, 61, 1, 1, true, 693654, 0},
        {"serial 62 is 1900-03-02", kKindSpreadsheetSerial, 62, 1, 1, true, 693655, 0},
        {"serial 0 is 1899-12-31", kKindSpreadsheetSerial, 0, 1, 1, true, 693594, 0},
        {"days after year start", kKindDaysAfterYearStart, 184, 2001, 1, true, k20010704, 0},
        {"year and day of year", kKindYearDayOfYear, 1, 185, 1, true, k20010704, 0},
        {"YYYYDDD", kKindYYYYDDD, 2001185, 1, 1, true, k20010704, 0},
        {"year month day", kKindYearMonthDay, 2001, 7, 4, true, k20010704, 0},
        {"YYYYMM and day", kKindYYYYMMAndDay, 200107, 4, 1, true, k20010704, 0},
        {"YYYYMMDD", kKindYYYYMMDD, 20010704, 1, 1, true, k20010704, 0},
        {"YYYYMMDD of a missing leap day", kKindYYYYMMDD, 20010229, 1, 1, false, -1, -1},
        {"DDMMYY", kKindDDMMYYYY, 40701, 1, 1, true, k20010704, 0},
        {"DDMMYYYY", kKindDDMMYYYY, 4072001, 1, 1, true, k20010704, 0},
        {"MMDDYY", kKindMMDDYYYY, 70401, 1, 1, true, k20010704, 0},
        {"MMDDYYYY", kKindMMDDYYYY, 7042001, 1, 1, true, k20010704, 0},
        {"27th Wednesday", kKindYearWeekWeekday, 2001, 27, 3, true, k20010704, 0},
        {"YYYYWW and weekday", kKindYYYYWWAndWeekday, 200127, 3, 1, true, k20010704, 0},
        {"YYYYWWD", kKindYYYYWWD, 2001273, 1, 1, true, k20010704, 0},
        {"ISO week date", kKindIsoYearWeekWeekday, 2004, 53, 6, true, 731946, 0},
        {"ISO YYYYWW and weekday", kKindIsoYYYYWWAndWeekday, 200127, 3, 1, true, k20010704, 0},
        {"ISO YYYYWWD", kKindIsoYYYYWWD, 2001273, 1, 1, true, k20010704, 0},
        {"ISO week 53 of a 52-week year", kKindIsoYearWeekWeekday, 2003, 53, 1, false, -1, -1},
        {"year, half and day", kKindYearHalfDay, 2001, 2, 4, true, k20010704, 0},
        {"YYYYS", kKindYYYYS, 20012, 1, 1, true, 730666, 0},
        {"year, quarter and day", kKindYearQuarterDay, 2001, 3, 4, true, k20010704, 0},
        {"YYYYQ", kKindYYYYQ, 20013, 1, 1, true, 730666, 0},
        {"YYYYQ of quarter 5", kKindYYYYQ, 20015, 1, 1, false, -1, -1},
        {"seconds of a day without a day", kKindSecondsOfDay, 60, 1, 1, false, -1, 0},
        {"time gives day 0", kKindHourMinuteSecond, 10, 30, 15, true, 0, 37815000},
        {"HHMM and seconds", kKindHHMMAndSeconds, 1030, 15, 1, true, 0, 37815000},
        {"HHMMSS", kKindHHMMSS, 103015, 1, 1, true, 0, 37815000},
        {"invalid time", kKindHHMMSS, 106015, 1, 1, false, -1, 0},
        {"bare time", kKindBareTime, 42, 1, 1, true, -1, 42},
        {"no kind", kKindNone, 1, 1, 1, false, -1, -1},
    };
    for (const auto& c : cases) {
        // A new date for each case, since the time kinds build on whatever day is already there.
        DateValue date;
        EXPECT_EQ(date.SetFromParts(c.kind, c.a, c.b, c.c, true), c.ok) << c.what;
        // Refused input has a defined result too: the date kinds leave day and ms at -1, while the
        // refused time kinds leave day -1 with ms 0.
        EXPECT_EQ(date.day, c.day) << c.what;
        EXPECT_EQ(date.ms, c.ms) << c.what;
    }
}

// The steps share one date, and each starts from the time the step before it left, so their order
// matters.
TEST(DateKindsTest, TimeKindsChangeOnlyTheTimeOfAnExistingDate) {
    DateValue date(k20010704, 0);
    EXPECT_TRUE(date.SetFromParts(kKindSecondsOfDay, 3600, 1, 1, false));
    EXPECT_EQ(date.ms, 3600000);
    // Only the part below a second is replaced: 3600000 becomes 3600250 and the hour stays.
    EXPECT_TRUE(date.SetFromParts(kKindMsOfSecond, 250, 1, 1, false));
    EXPECT_EQ(date.ms, 3600250);
    // Milliseconds of a second run from 0 to 999; 1000 is refused and the time is kept.
    EXPECT_FALSE(date.SetFromParts(kKindMsOfSecond, 1000, 1, 1, false));
    EXPECT_EQ(date.ms, 3600250);
    // 86400000 is one past the last millisecond of a day. Unlike the refusal above, this one
    // resets the time to 0, though the day stays.
    EXPECT_FALSE(date.SetFromParts(kKindMsOfDay, 86400000, 1, 1, false));
    EXPECT_EQ(date.day, k20010704);
    EXPECT_EQ(date.ms, 0);
    EXPECT_TRUE(date.SetFromParts(kKindHourMinuteSecond, 23, 59, 59, false));
    EXPECT_EQ(date.day, k20010704);
    EXPECT_EQ(date.ms, 86399000);
}

// As PartsCase, but with real numbers and only two parts; the third is chosen in the loop.
struct NumberCase {
    const char* what;
    int kind;
    double x, y;
    bool ok;
    int day, ms;
};

// For day counts the fraction is a share of the day: 0.25 x 86400000 = 21600000 ms. Rounding may
// reach midnight, and then the day moves on and ms returns to 0. In the YYYY.x kinds the decimals
// are digits instead, so 2001.185 is day 185 and 2001.07 is July. A billion seconds since 1970 are
// 11574 days and 6400 seconds: 719162 + 11574 = 730736. Serial 0 with a fraction is a time on day
// 0, not on 31 December 1899.
TEST(DateKindsTest, NumbersCarryTimesAndPeriodsInTheirFractions) {
    const NumberCase cases[] = {
        {"day number with a quarter day", kKindDayNumber, 730485.25, 1, true, 730485, 21600000},
        {"fraction rounding to the next midnight", kKindDayNumber, 730485.9999999999, 1, true, 730486, 0},
        {"serial with a time", kKindSpreadsheetSerial, 61.5, 1, true, 693654, 43200000},
        {"serial 60 with a time", kKindSpreadsheetSerial, 60.25, 1, true, 693654, 21600000},
        {"serial 59 at its last instant rolls into March", kKindSpreadsheetSerial, 59.9999999999, 1, true, 693654, 0},
        {"serial 0 is a pure time", kKindSpreadsheetSerial, 0.5, 1, true, 0, 43200000},
        {"days since 1900 with a time", kKindDaysSince1900, 0.75, 1, true, 693595, 64800000},
        {"YYYY.DDD", kKindFractionDayOfYear, 2001.185, 1, true, k20010704, 0},
        {"YYYY.MM and day", kKindFractionMonth, 2001.07, 4, true, k20010704, 0},
        {"YYYY.MM of month 12", kKindFractionMonth, 2001.12, 1, true, 730819, 0},
        {"YYYY.Q", kKindFractionQuarter, 2001.3, 1, true, 730666, 0},
        {"YYYY.S", kKindFractionHalf, 2001.2, 1, true, 730666, 0},
        {"YYYY.Q of quarter 0", kKindFractionQuarter, 2001.0, 1, false, -1, -1},
        {"seconds since 1970 at 0", kKindSecondsSince1970, 0, 1, true, 719162, 0},
        {"a billion seconds since 1970", kKindSecondsSince1970, 1e9, 1, true, 730736, 6400000},
        {"seconds since 1960 with a fraction", kKindSecondsSince1960, 86400.5, 1, true, 715510, 500},
        {"seconds since year 1 below zero", kKindSecondsSinceYear1, -1, 1, false, -1, -1},
        {"seconds since year 1 past 9999", kKindSecondsSinceYear1, 315537897600.0, 1, false, -1, -1},
        {"seconds since 2001", kKindSecondsSinceYear, 15919200, 2001, true, k20010704, 21600000},
        {"integer kinds take the floor", kKindYearMonthDay, 2001.9, 7.2, true, k20010704, 0},
        {"beyond 32 bits", kKindYYYYMMDD, 1e10, 1, false, -1, -1},
    };
    for (const auto& c : cases) {
        DateValue date;
        // Only the year, month and day case has a third part; 4.5 must come down to day 4, as
        // 2001.9 and 7.2 come down to 2001 and 7.
        double z = c.kind == kKindYearMonthDay ? 4.5 : 1;
        EXPECT_EQ(NumberToDateByKind(&date, c.kind, c.x, c.y, z), c.ok) << c.what;
        EXPECT_EQ(date.day, c.day) << c.what;
        EXPECT_EQ(date.ms, c.ms) << c.what;
    }
}

// Going back, time below the unit is cut off: 37815500 ms give 37815 seconds. The Julian day
// changes at noon, so midnight of day 730485 still belongs to 2451910 and noon to 2451911. 1 March
// 1900 comes back as serial 61, never 60.
TEST(DateKindsTest, PartsOfADateInvertTheEncodings) {
    const struct {
        int kind;
        DateValue date;
        int a, b, c;
    } cases[] = {
        {kKindJulianDay, DateValue(730485, 0), 2451910, 0, 0},
        {kKindJulianDay, DateValue(730485, 43200000), 2451911, 0, 0},
        {kKindModifiedJulianDay, DateValue(730485, 0), 51910, 0, 0},
        {kKindSpreadsheetSerial, DateValue(693653, 0), 59, 0, 0},
        {kKindSpreadsheetSerial, DateValue(693654, 0), 61, 0, 0},
        {kKindSpreadsheetSerial, DateValue(693595, 0), 1, 0, 0},
        {kKindYearDayOfYear, DateValue(k20010704, 0), 2001, 185, 0},
        {kKindYYYYDDD, DateValue(k20010704, 0), 2001185, 0, 0},
        {kKindYearMonthDay, DateValue(k20010704, 0), 2001, 7, 4},
        {kKindYYYYMMDD, DateValue(k20010704, 0), 20010704, 0, 0},
        {kKindDDMMYYYY, DateValue(k20010704, 0), 4072001, 0, 0},
        {kKindMMDDYYYY, DateValue(k20010704, 0), 7042001, 0, 0},
        {kKindYearWeekWeekday, DateValue(k20010704, 0), 2001, 27, 3},
        {kKindYYYYWWD, DateValue(k20010704, 0), 2001273, 0, 0},
        {kKindIsoYearWeekWeekday, DateValue(731946, 0), 2004, 53, 6},
        {kKindIsoYYYYWWD, DateValue(731946, 0), 2004536, 0, 0},
        {kKindSecondsSince1970, DateValue(730736, 6400000), 1000000000, 0, 0},
        {kKindSecondsOfDay, DateValue(k20010704, 37815500), 37815, 0, 0},
        {kKindHourMinuteSecond, DateValue(k20010704, 37815500), 10, 30, 15},
        {kKindHHMMAndSeconds, DateValue(k20010704, 37815500), 1030, 15, 0},
        {kKindHHMMSS, DateValue(k20010704, 37815500), 103015, 0, 0},
        {kKindMsOfDay, DateValue(k20010704, 37815500), 37815500, 0, 0},
        {kKindMsOfSecond, DateValue(k20010704, 37815500), 500, 0, 0},
        {kKindBareTime, DateValue(-1, 42), 42, 0, 0},
    };
    for (const auto& c : cases) {
        // Parts a kind does not fill must stay at 0, which is what the table lists for them.
        int a = 0, b = 0, parts3 = 0;
        c.date.ToParts(c.kind, &a, &b, &parts3);
        EXPECT_EQ(a, c.a) << c.kind;
        EXPECT_EQ(b, c.b) << c.kind;
        EXPECT_EQ(parts3, c.c) << c.kind;
    }
    // Round trips over a spread of days for the encodings with an inverse.
    for (int kind : {kKindDayNumber, kKindModifiedJulianDay, kKindSpreadsheetSerial, kKindYYYYDDD, kKindYYYYMMDD,
                     kKindDDMMYYYY, kKindMMDDYYYY, kKindYYYYWWD, kKindIsoYYYYWWD}) {
        // The range runs from 2 January 1900 into January 2027. Steps of 97 days (13 weeks and 6)
        // fall on a different weekday each time and pass through all of them, as the week
        // encodings need.
        for (int day = 693596; day < 740000; day += 97) {
            int a = 0;
            // A null pointer is accepted for a part the caller does not want.
            DateValue(day, 0).ToParts(kind, &a, nullptr, nullptr);
            DateValue back(kind, a, 1, 1, false);
            ASSERT_EQ(back.day, day) << kind;
        }
    }
    int untouched = 7;
    // ToParts has no inverse for YYYYQ and leaves the output as it found it, so a caller has to
    // set a value beforehand.
    DateValue(k20010704, 0).ToParts(kKindYYYYQ, &untouched, nullptr, nullptr);
    EXPECT_EQ(untouched, 7);
    int a = 5, b = 5, c = 5;
    // A missing date behaves differently: all three parts are overwritten with 0.
    DateValue::Missing().ToParts(kKindYearMonthDay, &a, &b, &c);
    EXPECT_EQ(a + b + c, 0);
}

// The number of parts decides between readings of one word. YYYY.MM is a single number with the
// month in its decimals for one part, but separate year and month for two. Letter case and outer
// spaces make no difference.
TEST(DateKindsTest, KindWordsNameTheEncodingForTheNumberOfParts) {
    const struct {
        const char* word;
        int parts;
        int kind;
        bool isDate;
    } cases[] = {
        {"yyyy.q", 1, kKindFractionQuarter, true},   {"YYYYQ", 1, kKindYYYYQ, true},
        {"YYYY Q", 2, kKindYearQuarterDay, true},    {"YYYY.MM", 1, kKindFractionMonth, true},
        {"YYYYMMDD", 1, kKindYYYYMMDD, true},        {"YYYYMM", 1, kKindYYYYMMAndDay, true},
        {"YYYYMM DD", 1, kKindYYYYMMAndDay, true},   {"YYYY MM", 2, kKindYearMonthDay, true},
        {"YYYY.MM", 2, kKindYearMonthDay, true},     {"YYYY.MMDD", 2, kKindFractionMonth, true},
        {"YYYYMMDD", 3, kKindYearMonthDay, true},    {"YYYY MM DD", 3, kKindYearMonthDay, true},
        {"YYYYDDD", 1, kKindYYYYDDD, true},          {"YYYY DDD", 1, kKindYYYYDDD, true},
        {"YYYY.DDD", 1, kKindFractionDayOfYear, true}, {"YY DDD", 2, kKindYearDayOfYear, true},
        {"YYYY.S", 1, kKindFractionHalf, true},      {"YYYYS", 1, kKindYYYYS, true},
        {"YYYY S", 2, kKindYearHalfDay, true},       {"  yyyy  ", 1, kKindYearMonthDay, true},
        {"MMDDYY", 1, kKindMMDDYYYY, true},          {"DDMMYYYY", 1, kKindDDMMYYYY, true},
        {"HH", 1, kKindHourMinuteSecond, false},     {"HHMI", 1, kKindHHMMAndSeconds, false},
        {"HH MI", 2, kKindHourMinuteSecond, false},  {"HHMISS", 1, kKindHHMMSS, false},
        {"HH MI SS", 2, kKindHHMMAndSeconds, false}, {"hhmiss", 3, kKindHourMinuteSecond, false},
        {"SECS", 2, kKindSecondsSinceYear, true},    {"DAYS", 2, kKindDaysAfterYearStart, true},
    };
    for (const auto& c : cases) {
        // The error state outlasts a call, so it is cleared to keep one case from answering for
        // another.
        ClearError();
        // Starting from the opposite of the expected value shows that the call really sets it.
        bool isDate = !c.isDate;
        EXPECT_EQ(ParseDateKindWord(c.word, c.parts, &isDate), c.kind) << c.word << " " << c.parts;
        EXPECT_EQ(isDate, c.isDate) << c.word;
        EXPECT_EQ(ErrorCode(), 0) << c.word;
    }
    const struct {
        const char* word;
        int parts;
    } invalid[] = {{"YYYY MM DD", 1}, {"YYYYQ", 3}, {"YYYY.Q", 2}, {"SECS", 1}, {"QQ", 1}, {"YYYYX", 1}, {"", 1}};
    for (const auto& c : invalid) {
        ClearError();
        // The isDate pointer may be null, here on words that do not fit their number of parts.
        EXPECT_EQ(ParseDateKindWord(c.word, c.parts, nullptr), kKindNone) << c.word;
        EXPECT_EQ(ErrorCode(), kErrorBadDateFormat) << c.word;
        // The error detail is the word in single quotes as it was given; for the empty word that
        // is just the two quotes.
        EXPECT_EQ(std::string(CurrentError().detail.c_str()), std::string("'") + c.word + "'");
    }
    ClearError();
    // The entry is looked up by its number rather than by a constant, which ties this text to code
    // 1083.
    EXPECT_STREQ(ErrorEntryText(1083), "Bad date format");
}

}  // namespace
