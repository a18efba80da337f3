// Registers the hooks the statistical layer library provides.
#include "statlayers/statlayers_startup.h"

#include "core/objects/graph_command_view_access.h"
#include "data/series/distribution_data_access.h"
#include "statlayers/distribution_matrices.h"
#include "statlayers/ob_view_graph.h"
#include "statlayers/view_graph_builders.h"

void StartStatLayers() {
    DistributionDataAccess access;
    access.ShowSeriesMatrix = ShowDistributionMatrixView;
    access.ShowGroupMatrices = ShowFitMatrixView;
    RegisterDistributionDataAccess(access);
    RegisterGraphCommandViewAccess(GraphCommandViewAccess{CreateGraphViewFromCommand});
    RegisterAxisBorderAccess(AxisBorderAccess{MakeDistributionBorderGraph});
}
