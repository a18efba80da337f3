// The date settings, read from the settings store.
#include "data/dates/date_settings.h"

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"

namespace {
// Two-digit years below this belong to the 2000s.
constexpr int kTwoDigitYearPivot = 30;
}  // namespace

int DateFormatSetting() { return GetProgramSettings().Option(kKeyDateFormat); }
bool FrequencyLettersSetting() { return GetProgramSettings().Option(kKeyFreqInDateFormat) != 0; }
int TwoDigitYearPivotSetting() { return kTwoDigitYearPivot; }
