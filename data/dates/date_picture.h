// Date pictures: the token language ("YYYY-MM-DD", "Month dd, YYYY",
// "hh:MI:SS.SSS", "YYYYFP" ...) by which dates are written as text and read
// back. An invalid picture sets error 1083 "Bad date format"; any other
// failure is reported by the result alone.
#pragma once

#include "data/dates/date_value.h"

class DateCalendar;

// Writes date by picture into buffer (at most room bytes, a NUL added when
// room remains) and reports the characters written. A field that does not
// fit cuts the output back to the end of the last whole token; that is not a
// failure. calendar may be null; the period tokens then fail quietly.
bool FormatDate(const DateValue& date, const char* picture, char* buffer, int room, int* written,
                const DateCalendar* calendar, bool frequencyLetters);
// The fixed export text of a date ("YYYY-MM-DD hh:MI:SS.SSS", shortened by
// the room and the precision of the time).
bool FormatDateStamp(const DateValue& date, char* buffer, int room, int* written);
// The frequency letter of a calendar unit ("Q" for quarters, ":" where none).
char UnitFrequencyLetter(int unit);

// Reads text (length -1: up to the NUL) by picture. With consumed the number
// of characters used is reported; without it only blanks may follow the
// date. Fields the text does not reach keep their defaults (year 1, month 1,
// day 1, midnight).
bool ParseDateByPicture(const char* picture, const char* text, int length, int* consumed,
                        const DateCalendar* calendar, DateValue* date);
