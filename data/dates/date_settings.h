// The settings that dates read (day order, frequency letters, the two-digit
// year pivot), reached through a hook that the settings layer registers at
// start-up; unregistered, each answers the program's default.
#pragma once

struct DateSettingsAccess {
    // "DateFormat": 0 for month before day, anything else for day before month.
    int (*DateFormat)() = nullptr;
    // "Freq in Date Format": nonzero to write frequency letters (2001Q3).
    int (*FrequencyLetters)() = nullptr;
    // Two-digit years below the pivot belong to the 2000s.
    int (*TwoDigitYearPivot)() = nullptr;
};

void RegisterDateSettingsAccess(const DateSettingsAccess& access);
const DateSettingsAccess& GetDateSettingsAccess();

// The current values, with the defaults 0, 1 and 30 when no hook is set.
int DateFormatSetting();
bool FrequencyLettersSetting();
int TwoDigitYearPivotSetting();
