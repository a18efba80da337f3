// Start-up of the data library.
#include "data/data_startup.h"

#include "data/dates/date_display_wiring.h"

void StartData() { RegisterDateDisplayServices(); }
