// Registers the hooks the statistical layer library provides and the graph commands it runs.
#include "statlayers/statlayers_startup.h"

#include "data/series/graph_view_access.h"
#include "graph/kinds/hist_graph.h"
#include "statlayers/commands/graph_commands.h"
#include "statlayers/distribution_matrices.h"
#include "statlayers/ob_view_graph.h"

void StartStatLayers() {
    // The graph views of series and groups are the view graphs, the
    // histogram the graph library's view, and their DISTDATA procedures the
    // distribution matrices built here.
    GraphViewAccess access;
    access.MakeHistogram = MakeHistogramView;
    access.CreateGraphView = CreateGraphViewFromCommand;
    access.ShowSeriesMatrix = ShowDistributionMatrixView;
    access.ShowGroupMatrices = ShowFitMatrixView;
    RegisterGraphViewAccess(access);
    RegisterGraphCommands();
}
