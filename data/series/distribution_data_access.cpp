// The registration of the DISTDATA procedures of series and groups.
#include "data/series/distribution_data_access.h"

namespace {

DistributionDataAccess& Access() {
    static DistributionDataAccess access;
    return access;
}

}  // namespace

void RegisterDistributionDataAccess(const DistributionDataAccess& access) { Access() = access; }
const DistributionDataAccess& GetDistributionDataAccess() { return Access(); }
