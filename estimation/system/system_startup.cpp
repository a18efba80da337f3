// The system library's registrations.
#include "estimation/system/system_startup.h"

#include "estimation/system/system_commands.h"
#include "estimation/system/system_from_var.h"
#include "estimation/system/system_one_equation.h"
#include "estimation/system/system_record.h"
#include "estimation/var/var_system_access.h"

// Runs the system library's registrations one after another and gives the VAR side a lambda around
// MakeSystemFromVar, so that VAR code can reach it through the registered access.
void StartSystem() {
    RegisterSystemDeclaration();
    RegisterSystemRecords();
    RegisterOneEquationSystem();
    RegisterVarSystemAccess(VarSystemAccess{[](const VAR& var, const OptionList* options, bool byVariable) {
        MakeSystemFromVar(var, options, byVariable);
    }});
}
