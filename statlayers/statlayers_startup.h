// Start-up of the statistical layer library: registers the DISTDATA
// procedures of series and groups, their graph views and the MakeGraph
// command handler.
#pragma once

void StartStatLayers();
