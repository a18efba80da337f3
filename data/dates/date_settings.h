// The settings that dates read (day order, frequency letters, the two-digit
// year pivot), from the settings store of the core.
#pragma once

// "DateFormat": 0 for month before day, anything else for day before month
// (default 0).
int DateFormatSetting();
// "Freq in Date Format": write frequency letters (2001Q3); default on.
bool FrequencyLettersSetting();
// Two-digit years below the pivot (30) belong to the 2000s.
int TwoDigitYearPivotSetting();
