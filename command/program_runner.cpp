// The program-file and command-window roads of command lines.
#include "command/program_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "command/command_processor.h"
#include "command/program/execution_mode.h"
#include "command/program/program.h"
#include "command/program/program_executor.h"
#include "command/program_lines.h"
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
    if (::access(path, R_OK) != 0) return FailWith(kErrorFileRead, path);
    Program program;
    if (!program.Load(vstring(path))) {
        ShowError();
        return 1;
    }
    // Errors are logged and the run goes on until their count reaches the
    // limit of the settings.
    CurrentExecutionMode() = SettingsExecutionMode();
    ErrorLog::SetLimit(CurrentExecutionMode().errorLimit);
    return program.Run(vstring(arguments ? arguments : ""));
}

int RunProgramText(const char* name, std::string text, const char* arguments) {
    if (const int line = LineOfNulByte(text)) return FailWith(kErrorNulByte, name, std::to_string(line));
    Program program;
    program.SetFilePath(vstring(name));
    program.SetText(text.c_str());
    return program.Run(vstring(arguments ? arguments : ""));
}

void RunCommandWindowLines(ProgramLineReader& reader) {
    reader.SetJoinLines(false);
    std::string line;
    while (!QuitRequested() && reader.NextLine(&line)) {
        PumpMessages();
        if (ErrorCode() == kErrorUserBreak) ClearError();
        // A line with a NUL would run cut short at it: it does not run.
        if (const int nul = LineOfNulByte(line)) {
            FailWith(kErrorNulByte, "Standard input", std::to_string(reader.FirstLineNumber() + nul - 1));
            continue;
        }
        if (const size_t replaced = reader.ReplacedCharacters())
            ShowWarning(vstring(ReplacedCharactersWarning(replaced, line).c_str()));
        ExecuteCommandWindowLine(vstring(line.c_str()));
    }
    // A held line that the input never continued runs as it stands.
    if (!QuitRequested() && CommandWindowLineHeld()) ExecuteCommandWindowLine(vstring(""));
}
