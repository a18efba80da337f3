// Numeric date encodings: the kinds of number (day numbers, Julian days,
// spreadsheet serials, YYYYMMDD-style integers, seconds since an epoch, time
// forms) that carry dates, and the words that name them.
#pragma once

#include "data/dates/date_value.h"

enum DateKind {
    kKindDayNumber = 0,
    kKindJulianDay = 1,
    kKindModifiedJulianDay = 2,
    kKindDaysSince1900 = 3,
    kKindDaysSince1960 = 4,
    kKindDaysSince2001 = 5,
    kKindSpreadsheetSerial = 6,
    kKindDaysAfterYearStart = 7,
    kKindYearDayOfYear = 8,
    kKindYYYYDDD = 9,
    kKindYearMonthDay = 10,
    kKindYYYYMMAndDay = 11,
    kKindYYYYMMDD = 12,
    kKindDDMMYYYY = 13,
    kKindMMDDYYYY = 14,
    kKindYearWeekWeekday = 15,
    kKindYYYYWWAndWeekday = 16,
    kKindYYYYWWD = 17,
    kKindIsoYearWeekWeekday = 18,
    kKindIsoYYYYWWAndWeekday = 19,
    kKindIsoYYYYWWD = 20,
    kKindYearHalfDay = 21,
    kKindYYYYS = 22,
    kKindYearQuarterDay = 23,
    kKindYYYYQ = 24,
    kKindFractionDayOfYear = 25,
    kKindFractionMonth = 26,
    kKindFractionQuarter = 27,
    kKindFractionHalf = 28,
    kKindSecondsSinceYear1 = 29,
    kKindSecondsSince1960 = 30,
    kKindSecondsSince1970 = 31,
    kKindLocalTimeT = 32,
    kKindSecondsSinceYear = 33,
    kKindSecondsOfDay = 34,
    kKindHourMinuteSecond = 35,
    kKindHHMMAndSeconds = 36,
    kKindHHMMSS = 37,
    kKindMsOfDay = 38,
    kKindMsOfSecond = 39,
    kKindBareTime = 40,
    kKindNow = 41,
    kKindNone = 42
};

// Seconds from the start of year 1 to the epochs, and the last second of 9999.
constexpr long long kSecondsTo1960 = 61819977600LL;
constexpr long long kSecondsTo1970 = 62135596800LL;
constexpr long long kLastSecond = 315537897599LL;

// Sets date from doubles under a kind (fractions carry the time of day or
// the period); parts a kind does not use are passed as 1. Starts from the
// date given, which the time kinds keep.
bool NumberToDateByKind(DateValue* date, int kind, double x, double y, double z);
// The kind a word names for a caller that supplies numberOfParts numbers;
// error 1083 and kind 42 for a word or combination it does not know.
int ParseDateKindWord(const char* word, int numberOfParts, bool* isDate);

// Sets error 1083 "Bad date format" with the text in single quotes, unless
// an error is pending.
void SetBadDateFormatError(const char* text);
