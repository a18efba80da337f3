// The two options of the settings store that text formatting reads.
#pragma once

// Names and keywords show in lower case outside double quotes (the store's
// first settings word). False until StartSettingsStore has run, so that text
// without a loaded store shows in upper case.
bool LowerCaseDisplay();
// Dates are written day first (the "DateFormat" option is 1).
bool EuropeanDates();
