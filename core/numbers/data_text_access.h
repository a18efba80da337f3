// The texts that the core reads of the data layer above it: the observations
// of alphanumeric series (sorting), the member lists of groups
// (specification text), and dates written and read by picture under the
// date options of the settings (display formatting). The data layer
// registers the hook at start-up; until then an alphanumeric series compares
// as equal texts, a group name stays as written, and dates show as "#" and
// read as NA. The current page's calendar (its frequency, periods and own
// date pictures) comes through the page hook (core/objects/current_page.h);
// without a page it counts as undated.
#pragma once

class nobject;
class object;

struct DataTextAccess {
    // The text of observation i and its width limit; null when none.
    const char* (*TextAt)(object* series, int i, int* width) = nullptr;
    // A group's member list text (members separated by blanks).
    const char* (*GroupMemberListText)(nobject* group) = nullptr;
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
void RegisterDataTextAccess(const DataTextAccess& access);
const DataTextAccess& GetDataTextAccess();

// Whether dates read and show the day before the month; false without the
// data layer.
inline bool DatesDayFirst() {
    auto dayFirst = GetDataTextAccess().DayFirst;
    return dayFirst && dayFirst();
}
