// The program-file and command-window roads of command lines.
#include "command/program_runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "command/program_lines.h"
#include "command/program/program_variables.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "platform/folders.h"

namespace {

// Sets the error and shows it; the exit status of a failed program.
int FailWith(int code, const std::string& subject, const std::string& detail = std::string()) {
    SetErrorWithChars(code, subject.c_str(), detail.c_str());
    ShowError();
    return 1;
}

}  // namespace

bool ProgramFileRunning() { return TheCommandProcessor().programRunning != 0; }

int RunProgramFile(const char* path, const char* arguments) {
    struct stat status;
    if (::stat(path, &status) != 0) return FailWith(kErrorFileNotFound, path);
    if (S_ISDIR(status.st_mode))
        return FailWith(kErrorFileOpen, "", std::string(path) + " (it is a folder)");
    std::string contents;
    if (!platform::ReadWholeFile(path, &contents)) return FailWith(kErrorFileRead, path);

    // Errors are logged and the run goes on until their count reaches the
    // limit of the settings.
    ErrorLog::SetLimit(std::max(1, GetProgramSettings().ReadInt(kSectionOptions, kKeyMaxErrorBfHalt, 1)));
    return RunProgramText(path, std::move(contents), arguments);
}

int RunProgramText(const char* name, std::string text, const char* arguments) {
    ProgramLineReader reader = ProgramLineReader::OverText(std::move(text));
    ProgramExecutor executor(name);
    executor.Variables().SetArguments(arguments);
    SetProgramHaltCode(0);
    CommandProcessor& processor = TheCommandProcessor();
    processor.programRunning = 1;
    int errors = 0;
    if (executor.PreScan(reader)) {
        executor.Run();
        errors = executor.ErrorCount();
    } else {
        errors = 1;
    }
    ClearPrintOnFlag();
    processor.programRunning = 0;
    if (ErrorPending()) {
        ++errors;
        ShowError();
    }
    ErrorLog::Reset();
    return errors > 0 ? 1 : 0;
}

void RunCommandWindowLines(ProgramLineReader& reader) {
    reader.SetJoinLines(false);
    std::string line;
    while (!QuitRequested() && reader.NextLine(&line)) {
        PumpMessages();
        if (ErrorCode() == kErrorUserBreak) ClearError();
        ExecuteCommandWindowLine(vstring(line.c_str()));
    }
    // A held line that the input never continued runs as it stands.
    if (!QuitRequested() && CommandWindowLineHeld()) ExecuteCommandWindowLine(vstring(""));
}
