// Small operations the shell keeps for the whole program: font measuring
// for tables, lists and printing, the object-list font, number clamps and
// formats, and the date pictures of calendar units.
#pragma once

#include "ui/kit/device_metrics.h"

class vstring;

// Whether two descriptions name the same font: face (without regard to
// case), height, width, escapement, orientation, weight, italic, underline,
// strike-out and character set. Precisions, quality and pitch do not count.
bool SameFont(const FontDescription& a, const FontDescription& b);

// Measures a font given in points on a device (null: the screen) and
// returns the line height (height + external leading). The character width
// is the larger of trunc(width of "Coefficien" x 2 / 17) and
// (width of "0123456789" + 9) / 10. The last answer is cached: the same
// font, device and presence of the leading output give it back unmeasured.
int MeasureFontMetrics(const FontDescription& font, int* lineHeight, int* charWidth, int* leading,
                       const DeviceMetrics* device);
// Forgets the cached measurement (done at start-up).
void InvalidateFontMetricsCache();
// Height + external leading of the font on the device (null: the screen),
// measured afresh.
int FontLineHeight(const FontDescription& font, const DeviceMetrics* device);

// The font of object lists, made once from the settings at the screen's
// resolution.
const UiFont& GetObjectListFont();
void ReleaseObjectListFont();

// x inside (1e-24, 0.2); 0.2 at or above it, 1e-24 at or below 1e-24.
double ClampConvergence(double x);
// x with 12 significant digits, as a temporary ("NA" for a missing value).
vstring& FormatNumberG12(double x);
// Background erase of panes that paint their whole area: nothing to do.
inline int SkipEraseBackground() { return 1; }

// Height unit of tab bars: vertical thumb height x 7 / 5 - 1.
int TabHeightUnit(const DeviceMetrics& metrics);

// The dialog background colour of the About box (red 207, green 223,
// blue 236) as 0x00BBGGRR.
constexpr unsigned kDialogBackgroundColour = 207u | (223u << 8) | (236u << 16);

// Whether a calendar is a plain period calendar: step multiple 1, no
// sub-cycle, and a unit other than 5, 6, 8 and 12 to 15.
bool IsPlainPeriodCalendar(int stepMultiple, bool hasSubCycle, int unit);
// The date picture of a calendar unit for a style 0 to 6 (4- or 2-digit
// year or none, full, year alone or month and year) and the day-first
// flag; null when the unit has no picture.
const char* DateFormatPicture(int unit, int style, bool dayFirst);
