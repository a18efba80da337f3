// Start-up of the output library.
#include "output/output_startup.h"

#include "output/table/table_statements.h"

void StartOutput() { RegisterTableStatements(); }
