// Start-up of the seasonal-adjustment library.
#pragma once

// Gives series their procedures SEAS, X11 and X12 (SeasonalProcedureAccess
// of data/series). Called by StartOstrel after StartDatabase.
void StartSeasonal();
