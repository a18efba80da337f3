// The registration of the windows that series and groups open.
#include "data/series/series_window_access.h"

namespace {
SeriesWindowAccess registeredWindows;
}

void RegisterSeriesWindowAccess(const SeriesWindowAccess& access) { registeredWindows = access; }

const SeriesWindowAccess& GetSeriesWindowAccess() { return registeredWindows; }
