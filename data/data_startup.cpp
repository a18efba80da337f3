// Start-up of the data library.
#include "data/data_startup.h"

#include "data/dates/date_display_wiring.h"
#include "data/series/series_matrix_services.h"

void StartData() {
    RegisterDateDisplayServices();
    RegisterSeriesMatrixServices();
}
