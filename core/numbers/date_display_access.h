// The date services that display formatting needs from the dates, pages and
// views above the core: picture formatting and parsing of dates, the
// current page's calendar, and the date options of the settings. The layers
// that own them register the functions at start-up; until then dates show
// as "#" and read as NA, and the page counts as undated.
#pragma once

struct DateDisplayAccess {
    // Writes the date (day number from 1 January of year 1, milliseconds of
    // the day) by the picture into at most capacity characters and a NUL;
    // frequency letters as the "Freq in Date Format" option asks. False when
    // nothing was written.
    bool (*FormatDate)(int day, int milliseconds, const char* picture, char* buffer, int capacity,
                       bool frequencyLetters) = nullptr;
    // Reads a date or time text in the order the parse code gives, with the
    // current page's calendar; the missing date is (-1, -1).
    void (*ParseDate)(const char* text, int parseCode, int* day, int* milliseconds) = nullptr;
    // The start of the current page's period holding the date.
    void (*ConvertToPeriodStart)(int* day, int* milliseconds) = nullptr;
    // The current page's frequency code (6 undated; 50 without a page).
    int (*PageFrequency)() = nullptr;
    // The current page's own picture for a display style, written as
    // FormatDate writes.
    bool (*FormatPageDate)(int day, int milliseconds, int style, char* buffer, int capacity) = nullptr;
    // The date picture parser of display format text: true with the word
    // when it accepts the picture (it reports its own errors).
    bool (*ParseDateFormatPicture)(const char* text, unsigned short startWord, unsigned short* word) = nullptr;
    // The "DateFormat" option asks for the day before the month.
    bool (*DayFirst)() = nullptr;
    // The "Freq in Date Format" option.
    bool (*FrequencyInDateFormat)() = nullptr;
};
void RegisterDateDisplayAccess(const DateDisplayAccess& access);
const DateDisplayAccess& GetDateDisplayAccess();
