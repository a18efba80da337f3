// The equation library's registrations.
#include "estimation/equation/core/equation_startup.h"

#include "command/command_processor.h"
#include "estimation/equation/core/equation_commands.h"
#include "estimation/equation/core/equation_record.h"

void StartEquation() {
    RegisterCommandHandler(kHandlerEstimateEquation, EstimateEquationCommand);
    RegisterEquationDeclaration();
    RegisterEquationRecords();
}
