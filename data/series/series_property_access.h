// The property sheet of a series (view 17, the window's Properties button),
// which the window kit builds over its dialog models and registers at
// start-up; until then asking for it is error 9800 ("not available yet").
#pragma once

class series;

struct SeriesPropertyAccess {
    // Runs the "Properties" sheet on the series, opened at the page given
    // (0: the first), until the user cancels or an OK is applied without a
    // request to reopen. Errors of the apply are shown, not left pending.
    void (*ShowProperties)(series* shown, int page) = nullptr;
};
void RegisterSeriesPropertyAccess(const SeriesPropertyAccess& access);
const SeriesPropertyAccess& GetSeriesPropertyAccess();
