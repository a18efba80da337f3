// The windows that series and groups open through the interface: the
// property sheet of a series (view 17, the window's Properties button),
// which the window kit builds over its dialog models, and the system a
// group's view 20 makes, one equation with a constant for each member,
// which the system library builds and the window framework shows in an
// untitled window. The interface registers them at start-up; until then
// asking for either is error 9800 ("not available yet").
#pragma once

class series;

struct SeriesWindowAccess {
    // Runs the "Properties" sheet on the series, opened at the page given
    // (0: the first), until the user cancels or an OK is applied without a
    // request to reopen. Errors of the apply are shown, not left pending.
    void (*ShowProperties)(series* shown, int page) = nullptr;
    // Makes the system over the member list text and opens its window; the
    // error pending when it cannot be made.
    void (*OpenSystem)(const char* memberText) = nullptr;
};
void RegisterSeriesWindowAccess(const SeriesWindowAccess& access);
const SeriesWindowAccess& GetSeriesWindowAccess();
