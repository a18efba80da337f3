// The equation library's registrations.
#include "estimation/equation/equation_startup.h"

#include "command/command_processor.h"
#include "estimation/equation/equation_commands.h"

// Binds the equation estimation command to its handler, so it must run before that command is
// dispatched.
void StartEquation() { RegisterCommandHandler(kHandlerEstimateEquation, EstimateEquationCommand); }
