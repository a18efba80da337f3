// A date value from its calendar parts, for the date tests.
#pragma once

#include "data/dates/date_value.h"

inline DateValue At(int year, int month, int dayOfMonth, int hours = 0, int minutes = 0, int seconds = 0, int ms = 0) {
    int day, time;
    YmdToDay(year, month, dayOfMonth, false, &day);
    TimeToMs(hours, minutes, seconds, ms, &time);
    return DateValue(day, time);
}
