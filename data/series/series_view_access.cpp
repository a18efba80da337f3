// The registration of the series views that the output layer builds.
#include "data/series/series_view_access.h"

namespace {

SeriesViewAccess& ViewAccess() {
    static SeriesViewAccess access;
    return access;
}

}  // namespace

void RegisterSeriesViewAccess(const SeriesViewAccess& access) { ViewAccess() = access; }
const SeriesViewAccess& GetSeriesViewAccess() { return ViewAccess(); }
