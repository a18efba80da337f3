// The VAR library's registrations.
#include "estimation/var/var_startup.h"

#include "estimation/var/var_commands.h"
#include "estimation/var/var_record.h"

// Runs the VAR registrations in turn: the declaration, the estimation command, then the records.
void StartVar() {
    RegisterVarDeclaration();
    RegisterVarEstimationCommand();
    RegisterVarRecords();
}
