// Start-up of the statistics library.
#pragma once

// Gives series and groups their statistical views (StatisticalViewAccess
// of data/series). Called by StartOstrel after StartOutput.
void StartStats();
