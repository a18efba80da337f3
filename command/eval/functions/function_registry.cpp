// Start-up of the function table: the rows that command/ implements.
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"

void RegisterCommandFunctions() {
    RegisterStatisticsFunctions();
    RegisterMatrixFunctions();
    RegisterScalarFunctions();
    RegisterStringFunctions();
    RegisterDateFunctions();
    RegisterWorkfileFunctions();
    RegisterResampleFunctions();
}
