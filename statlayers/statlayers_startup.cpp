// Registers the hooks the statistical layer library provides and the graph commands it runs.
#include "statlayers/statlayers_startup.h"

#include "data/series/distribution_data_access.h"
#include "data/series/graph_view_access.h"
#include "graph/kinds/hist_graph.h"
#include "statlayers/commands/graph_commands.h"
#include "statlayers/distribution_matrices.h"
#include "statlayers/ob_view_graph.h"

void StartStatLayers() {
    DistributionDataAccess access;
    access.ShowSeriesMatrix = ShowDistributionMatrixView;
    access.ShowGroupMatrices = ShowFitMatrixView;
    RegisterDistributionDataAccess(access);
    // The graph views of series and groups are the view graphs, and the
    // histogram the graph library's view.
    RegisterGraphViewAccess(GraphViewAccess{MakeHistogramView, CreateGraphViewFromCommand});
    RegisterGraphCommands();
}
