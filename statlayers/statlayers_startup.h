// Start-up of the statistical layer library: registers the DISTDATA
// procedures of series and groups.
#pragma once

void StartStatLayers();
