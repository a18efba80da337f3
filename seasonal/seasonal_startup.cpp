// Start-up of the seasonal-adjustment library: the registration of the
// seasonal procedures of series.
#include "seasonal/seasonal_startup.h"

#include "data/series/seasonal_procedure_access.h"
#include "seasonal/seasonal_procedures.h"

void StartSeasonal() { RegisterSeasonalProcedureAccess(SeasonalProcedureAccess{RunSeasonalProcedureOnSeries}); }
