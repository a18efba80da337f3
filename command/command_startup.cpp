// Start-up of the command library.
#include "command/command_startup.h"

#include "command/program_runner.h"
#include "core/text/error_display.h"

void StartCommand() {
    // The rest of the program state (status output, the current line, the
    // encrypted marker) comes with the program executor.
    ProgramStateAccess state;
    state.IsProgramRunning = ProgramFileRunning;
    RegisterProgramStateAccess(state);
}
