// The execution mode of programs and the rule for status output.
#include "command/program/execution_mode.h"

#include "command/command_processor.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"

ExecutionMode SettingsExecutionMode() {
    const ProgramSettings& settings = GetProgramSettings();
    ExecutionMode mode;
    mode.verbose = settings.ReadInt(kSectionOptions, kKeyVerbosePrograms, 0) != 0;
    mode.version4 = settings.ReadInt(kSectionOptions, kKeyV4ProgramCompat, 0) != 0;
    int limit = settings.ReadInt(kSectionOptions, kKeyMaxErrorBfHalt, 1);
    mode.errorLimit = limit < 1 ? 1 : limit;
    return mode;
}

ExecutionMode& CurrentExecutionMode() {
    static ExecutionMode mode = SettingsExecutionMode();
    return mode;
}

void StoreExecutionMode(const ExecutionMode& mode) {
    ProgramSettings& settings = GetProgramSettings();
    settings.WriteInt(kSectionOptions, kKeyVerbosePrograms, mode.verbose ? 1 : 0);
    settings.WriteInt(kSectionOptions, kKeyV4ProgramCompat, mode.version4 ? 1 : 0);
    settings.WriteInt(kSectionOptions, kKeyMaxErrorBfHalt, mode.errorLimit);
}

bool StatusOutputOn() {
    if (!TheCommandProcessor().programRunning) return true;
    return CurrentExecutionMode().verbose || ErrorPending();
}
