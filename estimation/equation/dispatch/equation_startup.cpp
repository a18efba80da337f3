// The equation library's registrations.
#include "estimation/equation/dispatch/equation_startup.h"

#include "command/command_processor.h"
#include "estimation/equation/core/equation_commands.h"
#include "estimation/equation/core/equation_record.h"
#include "estimation/equation/dispatch/equation_dispatch.h"

// Fills the equation registry first, then installs the estimation command's handler, the EQUATION
// declaration and the record readers; the four calls return nothing that is checked.
void StartEquation() {
    RegisterEquationEntries();
    RegisterCommandHandler(kHandlerEstimateEquation, EstimateEquationCommand);
    RegisterEquationDeclaration();
    RegisterEquationRecords();
}
