// Shifting observations for the views' insert and delete.
#include "output/views/sheet_editing.h"

#include "core/numbers/na.h"
#include "data/series/series.h"

namespace {

// Moves a series' observations in place to open or close a gap, then marks the vacated ones
// missing. Each copy loop runs in the direction that reads a value before overwriting it.
void SetMissing(series& shown, int obs) {
    if (shown.IsTextValued()) shown.SetText(obs, "", 0);
    else shown.SetValue(obs, NA);
}

}  // namespace

void ShiftObservations(series& shown, int start, int n, bool deleting, bool reversed) {
    const int count = shown.Count();
    if (n <= 0 || start < 0 || start >= count) return;
    if (n > count) n = count;
    // Reversed, "later" on the display is towards earlier observations.
    if (!reversed) {
        if (!deleting) {
            // With 10 observations, start 3 and n 2, this copies 7 to 9 first and 3 to 5 last,
            // then clears 3 and 4.
            for (int t = count - 1; t >= start + n; --t) shown.CopyObservation(t, t - n);
            for (int t = start; t < start + n && t < count; ++t) SetMissing(shown, t);
        } else {
            for (int t = start; t + n < count; ++t) shown.CopyObservation(t, t + n);
            // Clearing never begins before start: with 10 observations, start 8 and n 5, only 8
            // and 9 are cleared, not 5 to 7.
            for (int t = count - n > start ? count - n : start; t < count; ++t) SetMissing(shown, t);
        }
    } else {
        if (!deleting) {
            for (int t = 0; t + n <= start; ++t) shown.CopyObservation(t, t + n);
            for (int t = start; t > start - n && t >= 0; --t) SetMissing(shown, t);
        } else {
            for (int t = start; t - n >= 0; --t) shown.CopyObservation(t, t - n);
            for (int t = (n - 1 < start ? n - 1 : start); t >= 0; --t) SetMissing(shown, t);
        }
    }
    shown.MarkModified();
}

bool SeriesTakesValues(series& shown) { return !shown.IsFormulaSeries(); }
