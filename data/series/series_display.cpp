// Display transforms of series, observation texts and the sort key.
#include "data/series/series_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "data/series/series_reference.h"
#include "data/valmaps/valmap.h"

namespace {

// Entries above 350 would overflow exp in the levels they give.
constexpr double kLargestLogEntry = 350;

bool IsDifferenceCode(int code) { return code == kTransformDifference || code == kTransformYearDifference; }

// The ratio codes work on x / p and the difference codes on x - p. Neither group holds the two log
// codes, so callers must test for those separately.
bool IsRatioCode(int code) {
    return code == kTransformPercentChange || code == kTransformAnnualRate || code == kTransformYearPercentChange;
}

// Observation obs + offset lies in the page and in obs's cross-section.
bool Accepts(int obs, int offset) { return IsSameCrossSectionOf(GetCurrentPage(), obs, offset); }

// Resolve the code through this before any test on it: the group tests above do not know
// kTransformOwn.
int OwnCode(series& shown, int code) { return code == kTransformOwn ? shown.cellFormat.kind : code; }

}  // namespace

// The code is the index into the table, so the names must stay in the order of the transform
// codes, with kTransformLogDifference last. A code outside the table gives the empty text.
const char* GetDisplayTransformName(int code) {
    static const char* const kNames[] = {"Level",  "Differenced", "Year Differenced", "% Change", "% Change (Annual Rate)",
                                         "Year % Change", "Log",  "Log Differenced"};
    return code >= 0 && code <= kTransformLogDifference ? kNames[code] : "";
}

// The flag is matched as a whole value, so a sum of two flags gives the empty text.
const char* GetDisplayTransformSuffix(int flag) {
    switch (flag) {
        case 4: return " (% ch.)";
        case 8: return " (year % ch.)";
        case 16: return " (% ch. a.r.)";
        case 64: return " (dif)";
        case 128: return " (year dif)";
        default: return "";
    }
}

int PeriodsPerYearOfPage() { return CurrentPageRange().GetPeriodsPerYear(); }

// The result belongs to observation t = obs + lag and compares it with the one g earlier. The
// first g observations of a page or cross-section are therefore NA for every change code.
double GetTransformedValue(series& shown, int obs, int lag, int code) {
    if (ErrorPending() || !Accepts(obs, lag)) return NA;
    code = OwnCode(shown, code);
    const int t = obs + lag;
    const double x = shown.Value(t);
    // A value map leaves the number as it is; its label is looked up in GetObservationText.
    if (IsNA(x) || code == kTransformLevel || code == kTransformValueMap) return x;
    if (code == kTransformLog) return x > 0 ? std::log(x) : NA;
    if (!IsDifferenceCode(code) && !IsRatioCode(code) && code != kTransformLogDifference) return x;
    const int f = PeriodsPerYearOfPage();
    const int g = code == kTransformYearDifference || code == kTransformYearPercentChange ? f : 1;
    if (!Accepts(obs, lag - g)) return NA;
    const double p = shown.Value(t - g);
    if (IsNA(p)) return NA;
    // Both signs are tested because two negative values would give a positive ratio and a
    // meaningless logarithm.
    if (code == kTransformLogDifference) return x > 0 && p > 0 ? std::log(x / p) : NA;
    if (IsDifferenceCode(code)) return x - p;
    if (p == 0) return NA;
    double r = x / p;
    // The one-period ratio is compounded over a year: with 4 periods, 102 after 100 gives 1.02^4 =
    // 1.0824, shown as 8.24.
    if (code == kTransformAnnualRate) {
        double power = 1;
        for (int k = 0; k < f; ++k) power *= r;
        r = power;
    }
    return (r - 1) * 100;
}

// The target must not be the source: the walk goes upward, and a change at obs would read a base
// at obs - 1 that is already overwritten.
void FillFromTransform(series& target, series& source, int code) {
    // Both series are as long as the page.
    const int count = std::min(target.Count(), source.Count());
    for (int obs = 0; obs < count && !ErrorPending(); ++obs) {
        const double value = GetTransformedValue(source, obs, 0, code);
        if (ErrorPending()) break;
        target.SetValue(obs, value);
    }
    if (TBaseWindow* window = target.GetWindow()) RefreshObjectWindow(window, 0);
}

// The inverse of GetTransformedValue: finds the level that makes observation t show y and stores
// it. For the change codes the observations after t are rewritten as well.
void SetTransformedValue(series& shown, double y, int obs, int lag, int code) {
    if (ErrorPending() || !Accepts(obs, lag)) return;
    code = OwnCode(shown, code);
    const int t = obs + lag;
    // NA needs no inverse, so under every code it makes the observation itself missing.
    if (IsNA(y) || code == kTransformLevel || code == kTransformValueMap ||
        (!IsDifferenceCode(code) && !IsRatioCode(code) && code != kTransformLog && code != kTransformLogDifference)) {
        shown.SetValue(t, y);
        shown.MarkModified();
        shown.UpdateDependents(t, 1);
        return;
    }
    if (code == kTransformLog) {
        shown.SetValue(t, y <= kLargestLogEntry ? std::exp(y) : NA);
        shown.MarkModified();
        shown.UpdateDependents(t, 1);
        return;
    }
    const int f = PeriodsPerYearOfPage();
    const int g = code == kTransformYearDifference || code == kTransformYearPercentChange ? f : 1;
    // From here y is the factor between a value and its base. An annual rate is first brought back
    // to one period: with 4 periods, 8.24 becomes 1.0824 and its fourth root 1.02. A rate of -100
    // or less has no such root, gives NA and writes nothing.
    if (IsRatioCode(code)) y = 1 + y / 100;
    if (code == kTransformAnnualRate) y = y > 0 ? std::pow(y, 1.0 / f) : NA;
    if (!Accepts(obs, lag - g)) return;
    if (code == kTransformLogDifference) {
        // The level difference that gives the entered log difference.
        const double p = shown.Value(t - g);
        // With p = 100 and y = 0.0953 this is about 10. As the code then becomes a difference, the
        // later observations keep their level differences, not their log differences.
        y = !IsNA(p) && p > 0 && y <= kLargestLogEntry ? p * (std::exp(y) - 1) : NA;
        code = kTransformDifference;
    }
    const int n = shown.Count();
    // The value the next observation shows is read before this one changes,
    // so that with g = 1 the rest of the series moves with the edit.
    for (int s = t; s < n && !IsNA(y); ++s) {
        // Take 10, 12, 15 with the second difference set to 5: z = 15 - 12 = 3 is read, 12 becomes
        // 15, then 15 becomes 15 + 3 = 18. With g above 1 the base of s + 1 is not the value
        // written here, so later values come back unchanged. An NA change ends the walk, as at the
        // end of a cross-section.
        double z = NA;
        if (s + 1 < n && Accepts(s + 1 - lag, lag - g)) {
            const double next = shown.Value(s + 1), base = shown.Value(s + 1 - g);
            if (IsDifferenceCode(code)) z = IsNA(next) || IsNA(base) ? NA : next - base;
            else z = IsNA(next) || IsNA(base) || base == 0 ? NA : next / base;
        }
        const double before = shown.Value(s - g);
        shown.SetValue(s, IsNA(before) ? NA : IsDifferenceCode(code) ? before + y : before * y);
        y = z;
    }
    shown.MarkModified();
    shown.RecalculateDependents(-1, true);
}

vstring GetObservationText(series& shown, int* mapped, int obs, int lag, int code, const DisplayFormat& format) {
    // Cleared first so that the early returns also report no label.
    if (mapped) *mapped = 0;
    if (ErrorPending() || !Accepts(obs, lag)) return vstring();
    if (OwnCode(shown, code) == kTransformValueMap) return shown.GetMappedText(mapped, obs + lag, format);
    if (shown.IsTextValued()) return vstring(shown.GetText(obs + lag));
    return vstring(FormatByDisplayFormat(GetTransformedValue(shown, obs, lag, code), format, false));
}

// A text-valued series stores the typed text under every code; a numeric one tries the map's label
// first, then reads a number.
void SetObservationText(series& shown, const char* text, int obs, int lag, int code, const CellFormat& format) {
    if (ErrorPending() || !Accepts(obs, lag)) return;
    code = OwnCode(shown, code);
    ValMap* map = shown.GetValueMap();
    if (shown.IsTextValued()) {
        // A label typed in the map's display stands for its value text.
        vstring stored(text ? text : "");
        if (code == kTransformValueMap && map) {
            vstring valueText;
            if (map->LabelToText(stored.c_str(), valueText)) stored = valueText;
        }
        shown.SetText(obs + lag, stored.c_str(), 1);
        shown.UpdateDependents(obs + lag, 1);
        return;
    }
    if (code == kTransformValueMap && map) {
        double value = NA;
        if (map->LabelToNumber(text ? text : "", &value)) {
            shown.SetValue(obs + lag, value);
            shown.MarkModified();
            shown.UpdateDependents(obs + lag, 1);
            return;
        }
    }
    // A text that is no label is read as a plain number, so the level part of the format must
    // parse it.
    if (code == kTransformValueMap) code = kTransformLevel;
    double y = ParseByDisplayFormat(text ? text : "", format.GetPart(code));
    SetTransformedValue(shown, y, obs, lag, code);
}

// Blanks go first, then one sign, then one pair of quotes: -"obs" is accepted, while a sign inside
// the quotes stays part of the key and is refused.
void SetSortOrderFromKey(series& shown, const char* key) {
    if (ErrorPending()) return;
    vstring text(key ? key : "");
    text.RemoveBlanks();
    bool descending = false;
    // The sign is taken off before the number is read, since -0 would otherwise lose its
    // direction.
    if (text.Length() > 0 && (text.c_str()[0] == '-' || text.c_str()[0] == '+')) {
        descending = text.c_str()[0] == '-';
        text = vstring(text.c_str() + 1);
    }
    // The length test keeps a single quote character from counting as both ends.
    if (text.Length() >= 2 && text.c_str()[0] == '"' && text.c_str()[text.Length() - 1] == '"') {
        vstring inner;
        inner.AssignFromBytes(text.c_str() + 1, text.Length() - 2);
        text = inner;
    }
    bool byValue;
    if (IsNumericText(text.c_str())) {
        const double number = ToNumber(text);
        if (number != 0 && number != 1) {
            SetErrorWithText(kErrorInvalidSortKey, vstring(key ? key : ""), vstring());
            return;
        }
        byValue = number == 1;
    } else {
        text.MakeLower();
        // An empty key, or a sign alone, sorts by value.
        if (text.IsEmpty()) {
            byValue = true;
        } else if (std::strcmp(text.c_str(), "obs") == 0) {
            byValue = false;
        } else {
            SetErrorWithText(kErrorInvalidSortKey, vstring(key ? key : ""), vstring());
            return;
        }
    }
    // For example "1" gives 2, "-1" gives 3, "obs" gives 0 and "-0" gives 1.
    shown.SetSortOrder((byValue ? 2 : 0) + (descending ? 1 : 0));
}
