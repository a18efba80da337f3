// Start-up of the command library.
#include "command/command_startup.h"

#include "command/command_processor.h"
#include "command/commands/copy_commands.h"
#include "command/commands/link_commands.h"
#include "command/commands/data_commands.h"
#include "command/commands/declaration_commands.h"
#include "command/commands/object_commands.h"
#include "command/commands/object_routing.h"
#include "command/commands/page_combination_commands.h"
#include "command/commands/page_struct_command.h"
#include "command/commands/program_commands.h"
#include "command/commands/rndseed_command.h"
#include "command/commands/sample_commands.h"
#include "command/commands/workfile_commands.h"
#include "command/commands/workfile_file_commands.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "command/program/call_scopes.h"
#include "command/program/execution_mode.h"
#include "command/program/program.h"
#include "command/program/program_executor.h"
#include "command/program_runner.h"
#include "core/objects/dialog_host.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "data/groups/command_line_access.h"

namespace {

// The running program's description of its current line, the context of
// errors that it shows.
const char* CurrentLineDescription() {
    ProgramExecutor* executor = HeadExecutor();
    if (!executor || !executor->RunsProgram()) return nullptr;
    int line = executor->CurrentLine();
    if (line < 1 || line > executor->LineCount()) return nullptr;
    return executor->DescribeLine(line).c_str();
}

const char* EncryptedMarker() { return "Encrypted program line"; }

// @RUNPATH: the folder of the running program's file, empty text when no
// program runs.
FunctionValue RunPath(int, FunctionArguments&) { return FunctionValue::Text(GetProgramDirectory()); }

}  // namespace

void StartCommand() {
    CountCommandKeywords();
    RegisterProgramCommands();
    RegisterWorkfileCommands();
    RegisterWorkfileFileCommands();
    RegisterSampleCommands();
    RegisterDeclarationCommands();
    RegisterObjectCommands();
    RegisterDataCommands();
    RegisterCopyCommands();
    RegisterLinkCommands();
    RegisterRndSeedCommand();
    RegisterPageStructCommand();
    RegisterPageCombinationCommands();
    RegisterObjectRouting();
    RegisterCommandFunctions();
    RegisterFunctionBody(kFunctionRunpath, 0, 0, RunPath);
    ProgramExecutorAccess program;
    program.IsProgramRunning = ProgramFileRunning;
    program.CurrentLineDescription = CurrentLineDescription;
    program.HaltProgram = SetProgramHaltCode;
    program.IsStatusOutputOn = StatusOutputOn;
    program.EncryptedProgramMarker = EncryptedMarker;
    SetProgramObjectServices(program);
    RegisterProgramExecutorAccess(program);
    CommandLineAccess lines;
    lines.ExecuteCommandLine = [](const char* line) { ExecuteCommandLine(vstring(line)); };
    lines.ExecuteCommandText = [](const char* line) { ExecuteCommandText(line); };
    lines.RunLinkManager = [] {
        EmptyDialogRecord manager;
        if (HasDialog("LINK_MANAGE")) RunDialog("LINK_MANAGE", manager);
        else SetErrorWithChars(kErrorNotAvailableYet, "The link manager", "");
    };
    RegisterCommandLineAccess(lines);
}
