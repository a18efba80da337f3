// Registers the hooks the statistical layer library provides.
#include "graph/statlayers/statlayers_startup.h"

#include "data/series/distribution_data_access.h"
#include "graph/statlayers/distribution_matrices.h"

void StartStatLayers() {
    DistributionDataAccess access;
    access.ShowSeriesMatrix = ShowDistributionMatrixView;
    access.ShowGroupMatrices = ShowFitMatrixView;
    RegisterDistributionDataAccess(access);
}
