// The registration of the series property sheet.
#include "data/series/series_property_access.h"

namespace {
SeriesPropertyAccess registered;
}

void RegisterSeriesPropertyAccess(const SeriesPropertyAccess& access) { registered = access; }

const SeriesPropertyAccess& GetSeriesPropertyAccess() { return registered; }
