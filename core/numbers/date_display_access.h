// The date services that display formatting needs from the dates layer above
// the core: picture formatting and parsing of dates and the date options of
// the settings. The dates layer registers them at start-up; until then dates
// show as "#" and read as NA. The current page's calendar (its frequency,
// periods and own date pictures) comes through the page hook
// (core/objects/current_page.h); without a page it counts as undated.
#pragma once

struct DateDisplayAccess {
    // Writes the date (day number from 1 January of year 1, milliseconds of
    // the day) by the picture into at most capacity characters and a NUL;
    // frequency letters as the "Freq in Date Format" option asks. False when
    // nothing was written.
    bool (*FormatDate)(int day, int milliseconds, const char* picture, char* buffer, int capacity,
                       bool frequencyLetters) = nullptr;
    // Reads a date or time text in the order the parse code gives; the
    // missing date is (-1, -1).
    void (*ParseDate)(const char* text, int parseCode, int* day, int* milliseconds) = nullptr;
    // The "DateFormat" option asks for the day before the month.
    bool (*DayFirst)() = nullptr;
    // The "Freq in Date Format" option.
    bool (*FrequencyInDateFormat)() = nullptr;
};
void RegisterDateDisplayAccess(const DateDisplayAccess& access);
const DateDisplayAccess& GetDateDisplayAccess();
