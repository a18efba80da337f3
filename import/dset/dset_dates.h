// Day numbers of the dataset library (0 = 1 January of year 1, proleptic
// Gregorian) from ISO date texts.
#pragma once

#include <string>

namespace dset {

// "YYYY-MM-DD" with an optional " HH:MM:SS" (or "T"); false for other texts.
bool DayFromIsoText(const std::string& text, double* day);
// "YYYY-MM-DD", with " HH:MM:SS" when the day has a time of day.
std::string IsoTextFromDay(double day);

}  // namespace dset
