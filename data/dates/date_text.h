// Free-form date text ("2001", "2001Q3", "2001:3", "7/4/2001", "4 July 2001",
// "2001-07-04 10:30", "20010704", "3pm"): a tokenizer that splits text into
// date and time parts and an interpreter steered by a DateTextFlags word.
// No error codes are set; failure is the result and a missing date.
#pragma once

#include "data/dates/date_value.h"

class DateCalendar;

// Bits of the DateTextFlags word.
enum DateTextFlagBits : unsigned {
    kTextMonthFirst = 0x2,        // 01/02/03 is month/day/year
    kTextDayFirst = 0x4,          // day/month/year
    kTextYearFirst = 0x8,         // 6 digits are YYMMDD; "2001 July 4"
    kTextMonthFirstLongYear = 0x10,  // month/day/YYYY when the year has 3+ digits
    kTextDayFirstDefault = 0x20,
    kTextYearHalf = 0x40,
    kTextYearQuarter = 0x80,
    kTextYearMonth = 0x100,
    kTextYearWeek = 0x200,
    kTextYearDayOfYear = 0x400,
    kTextPeriodFirst = 0x800,     // in a pair the period comes before the year
    kTextIsDateFormat = 0x4000000,
    kTextColonIsTime = 0x8000000
};

// 0x4000012 with month before day, 0x4000024 with day first ("DateFormat").
unsigned DefaultDateTextFlags();

// The parts found in a text: up to three date parts, then hours, minutes,
// seconds and milliseconds. count is the number of date parts, or 3 plus the
// number of time parts when a time was read.
struct DateTokens {
    int used = 0;          // characters used, -1 when the text is unreadable
    int parts[7] = {0, 0, 0, 0, 0, 0, 0};
    int digits[3] = {0, 0, 0};  // digit counts of the date parts, -1 for a month name
    int count = 0;
    char separator = 0;    // 0 when the parts follow each other or blanks part them
    bool sawMonthName = false;
};

DateTokens TokenizeDateText(const char* text, int length, bool allowBlanks);

// Reads a date from text (length -1: up to the NUL). Without consumed the
// whole text must be the date; with it parsing stops after the date. The
// period that the text names is reported as a unit and a count of them.
// Seven or eight digits are MMDDYYYY or DDMMYYYY by the order flags, and
// YYYYMMDD without them or when eight digits cannot open the ordered
// reading ("19991231" with month first).
bool ParseDateText(const char* text, int length, int* consumed, bool allowBlanks, const DateCalendar* calendar,
                   unsigned flags, DateValue* date, int* periodUnit = nullptr, int* periodCount = nullptr);
// ParseDateText, and with atEnd the last millisecond of the period named.
bool ParseDate(DateValue* date, const char* text, int length, int* consumed, bool allowBlanks, bool atEnd,
               const DateCalendar* calendar, unsigned flags);
