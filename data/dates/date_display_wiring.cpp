// The dates layer's part of the core's data text hook: date display.
#include "data/dates/date_display_wiring.h"

#include "core/numbers/data_text_access.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/dates/date_value.h"

namespace {

bool FormatDateForDisplay(int day, int milliseconds, const char* picture, char* buffer, int capacity,
                          bool frequencyLetters) {
    int written = 0;
    bool done = FormatDate(DateValue(day, milliseconds), picture, buffer, capacity, &written, nullptr, frequencyLetters);
    return done && written > 0;
}

// Free-form date text under the date-order options; the pages' calendars
// come with the workfile layer.
void ParseDateForDisplay(const char* text, int, int* day, int* milliseconds) {
    DateValue date;
    if (!ParseDate(&date, text, -1, nullptr, true, false, nullptr, DefaultDateTextFlags())) date = DateValue::Missing();
    *day = date.day;
    *milliseconds = date.ms;
}

bool DayFirst() { return DateFormatSetting() != 0; }
bool FrequencyInDateFormat() { return FrequencyLettersSetting(); }

}  // namespace

void SetDateDisplayServices(DataTextAccess& access) {
    access.FormatDate = FormatDateForDisplay;
    access.ParseDate = ParseDateForDisplay;
    access.DayFirst = DayFirst;
    access.FrequencyInDateFormat = FrequencyInDateFormat;
}
