// The registration of the statistical views of series and groups.
#include "data/series/statistical_view_access.h"

namespace {

StatisticalViewAccess& ViewAccess() {
    static StatisticalViewAccess access;
    return access;
}

}  // namespace

void RegisterStatisticalViewAccess(const StatisticalViewAccess& access) { ViewAccess() = access; }
const StatisticalViewAccess& GetStatisticalViewAccess() { return ViewAccess(); }
