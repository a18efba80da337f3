// The output library's registrations.
#include "output/output_startup.h"

#include "command/command_processor.h"
#include "output/commands/output_commands.h"
#include "output/table/table_statements.h"

void StartOutput() {
    RegisterTableStatements();
    RegisterCommandHandler(kHandlerSetOutput, SetOutputCommand);
    RegisterCommandHandler(kHandlerFreeze, FreezeCommand);
    CommandEchoAccess echo;
    echo.EchoCommandLine = EchoRedirectedCommandLine;
    RegisterCommandEchoAccess(echo);
}
