// Font measuring with its one-entry cache, number helpers and the date
// pictures of calendar units.
#include "ui/kit/shell_utilities.h"

#include "core/numbers/number_values.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "ui/kit/shell_settings.h"

// Measures fonts for layout, bounds and formats numbers, and picks date pictures by calendar unit.
// MeasureFontMetrics remembers its last answer, using SameFont (which ignores case in the face
// name) to recognise a repeat, until InvalidateFontMetricsCache drops it. The object list font is
// likewise made once and kept until ReleaseObjectListFont, so a changed font setting shows only
// after that call. The two caches are separate, and clearing one leaves the other.
bool SameFont(const FontDescription& a, const FontDescription& b) {
    return strcasecmp(a.faceName.c_str(), b.faceName.c_str()) == 0 && a.height == b.height && a.width == b.width &&
           a.escapement == b.escapement && a.orientation == b.orientation && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
           a.charSet == b.charSet;
}

namespace {

struct FontMetricsCache {
    FontDescription font;
    const DeviceMetrics* device = nullptr;
    // Part of the key: a call that wants the leading does not match an answer cached by one that
    // did not.
    bool leadingAsked = false;
    int height = -999;  // -999: nothing cached
    int lineHeight = 0;
    int charWidth = 0;
    int leading = 0;
};
FontMetricsCache fontCache;

}  // namespace

// Only the height is reset, because the lookup tests it before it trusts the other fields.
void InvalidateFontMetricsCache() { fontCache.height = -999; }

int MeasureFontMetrics(const FontDescription& font, int* lineHeight, int* charWidth, int* leading,
                       const DeviceMetrics* device) {
    const DeviceMetrics& metrics = device ? *device : ScreenMetrics();
    bool leadingAsked = leading != nullptr;
    // Devices are compared by address, so one whose measures change in place keeps its old answer
    // until the cache is invalidated.
    if (fontCache.height != -999 && fontCache.device == &metrics && fontCache.leadingAsked == leadingAsked &&
        SameFont(fontCache.font, font)) {
        *lineHeight = fontCache.lineHeight;
        *charWidth = fontCache.charWidth;
        if (leading) *leading = fontCache.leading;
        return fontCache.lineHeight;
    }
    UiFont made = metrics.MakeFont(font);
    FontTextMetrics text = metrics.MeasureFont(made);
    // The wider of two estimates becomes the character width. A text width of 68 gives 68 * 2 / 17
    // = 8; digits 61 wide give (61 + 9) / 10 = 7, rounded up, so the result is 8.
    int coefficientWidth = metrics.TextWidth(made, "Coefficient", 10) * 2 / 17;
    int digitWidth = (metrics.TextWidth(made, "0123456789", 10) + 9) / 10;
    *lineHeight = text.height + text.externalLeading;
    *charWidth = std::max(coefficientWidth, digitWidth);
    if (leading) *leading = text.externalLeading;

    fontCache.font = font;
    fontCache.device = &metrics;
    fontCache.leadingAsked = leadingAsked;
    fontCache.height = font.height;
    fontCache.lineHeight = *lineHeight;
    fontCache.charWidth = *charWidth;
    fontCache.leading = text.externalLeading;
    return *lineHeight;
}

int FontLineHeight(const FontDescription& font, const DeviceMetrics* device) {
    const DeviceMetrics& metrics = device ? *device : ScreenMetrics();
    // Measures afresh each time and leaves the one cached entry alone.
    FontTextMetrics text = metrics.MeasureFont(metrics.MakeFont(font));
    return text.height + text.externalLeading;
}

namespace {

struct ObjectListFontState {
    bool made = false;
    UiFont font;
};
ObjectListFontState objectListFont;

}  // namespace

const UiFont& GetObjectListFont() {
    if (!objectListFont.made) {
        objectListFont.font = ScreenMetrics().MakeFont(SettingObjectListFont());
        objectListFont.made = true;
    }
    return objectListFont.font;
}

// The font object itself stays until the next GetObjectListFont assigns a new one into it, so
// references handed out earlier then see the new font.
void ReleaseObjectListFont() { objectListFont.made = false; }

double ClampConvergence(double x) {
    // Zero and negative values become 1e-24 and 0.5 becomes 0.2; a NaN fails both tests and comes
    // back unchanged.
    if (x >= 0.2) return 0.2;
    if (x <= 1e-24) return 1e-24;
    return x;
}

vstring& FormatNumberG12(double x) { return FormatValue(x, "g.12"); }

int TabHeightUnit(const DeviceMetrics& metrics) {
    // Multiplies before dividing to keep precision: a thumb height of 17 gives 119 / 5 - 1 = 22.
    return metrics.Metric(SystemMetric::kVerticalThumbHeight) * 7 / 5 - 1;
}

bool IsPlainPeriodCalendar(int stepMultiple, bool hasSubCycle, int unit) {
    if (stepMultiple != 1 || hasSubCycle) return false;
    return unit != 5 && unit != 6 && unit != 8 && !(unit >= 12 && unit <= 15);
}

const char* DateFormatPicture(int unit, int style, bool dayFirst) {
    enum Variant { kFull, kYearAlone, kMonthYear };
    // Both tables are indexed by style and read together: style 3 is form 1 with kYearAlone, which
    // for a day unit gives "YY".
    static const int kForm[7] = {0, 1, 0, 1, 0, 1, 2};  // 4-digit, 2-digit, no year
    static const Variant kVariant[7] = {kFull, kFull, kYearAlone, kYearAlone, kMonthYear, kMonthYear, kFull};
    if (style < 0 || style > 6) return nullptr;
    int form = kForm[style];
    Variant variant = kVariant[style];

    static const char* const kYears[3] = {"YYYY", "YY", ""};
    if (unit >= 1 && unit <= 4) {
        static const char* const kPeriods[3] = {"YYYYFP", "YYFP", "P"};
        static const char* const kDoublePeriods[3] = {"YYYYFPP", "YYFPP", "PP"};
        // Month-year styles have no picture of their own here, so unit 2 with style 4 gets
        // "YYYYFP".
        if (unit == 1 || variant == kYearAlone) return kYears[form];
        return unit == 4 ? kDoublePeriods[form] : kPeriods[form];
    }
    bool dayUnit = unit == 5 || unit == 6 || (unit >= 8 && unit <= 11);
    bool intraday = unit >= 12 && unit <= 15;
    if (dayUnit || intraday) {
        static const char* const kDayFirst[3] = {"dd/MM/YYYY", "dd/MM/YY", "dd/MM"};
        static const char* const kMonthFirst[3] = {"mm/DD/YYYY", "mm/DD/YY", "mm/DD"};
        static const char* const kMonthYearPictures[3] = {"mm/YYYY", "mm/YY", "mm"};
        static const char* const kDayFirstTime[3] = {"dd/MM/YYYY HH:MI", "dd/MM/YY HH:MI", "dd/MM HH:MI"};
        static const char* const kMonthFirstTime[3] = {"mm/DD/YYYY HH:MI", "mm/DD/YY HH:MI", "mm/DD HH:MI"};
        static const char* const kYearsTime[3] = {"YYYY HH:MI", "YY HH:MI", "HH:MI"};
        switch (variant) {
            case kFull:
                if (intraday) return dayFirst ? kDayFirstTime[form] : kMonthFirstTime[form];
                return dayFirst ? kDayFirst[form] : kMonthFirst[form];
            // The time is dropped even for intraday units, and dayFirst plays no part: unit 12
            // with style 4 gives "mm/YYYY".
            case kMonthYear: return kMonthYearPictures[form];
            case kYearAlone: return intraday ? kYearsTime[form] : kYears[form];
        }
    }
    if (unit == 17) return "p";
    // Units outside the groups above, such as 7 or 16, have no picture, so callers must expect
    // null.
    return nullptr;
}
