// The date settings hook and its defaults.
#include "data/dates/date_settings.h"

namespace {
DateSettingsAccess dateSettings;
}  // namespace

void RegisterDateSettingsAccess(const DateSettingsAccess& access) { dateSettings = access; }
const DateSettingsAccess& GetDateSettingsAccess() { return dateSettings; }

int DateFormatSetting() { return dateSettings.DateFormat ? dateSettings.DateFormat() : 0; }
bool FrequencyLettersSetting() { return dateSettings.FrequencyLetters ? dateSettings.FrequencyLetters() != 0 : true; }
int TwoDigitYearPivotSetting() { return dateSettings.TwoDigitYearPivot ? dateSettings.TwoDigitYearPivot() : 30; }
