// The program-file and command-window roads of command lines.
#include "command/program_runner.h"

#include <sys/stat.h>

#include <string>

#include "command/command_processor.h"
#include "command/program_lines.h"
#include "core/text/current_error.h"
#include "platform/folders.h"

namespace {

bool programRunning = false;

// Sets the error and shows it; the exit status of a failed program.
int FailWith(int code, const std::string& subject, const std::string& detail = std::string()) {
    SetErrorWithChars(code, subject.c_str(), detail.c_str());
    ShowError();
    return 1;
}

}  // namespace

bool ProgramFileRunning() { return programRunning; }

int RunProgramFile(const char* path) {
    struct stat status;
    if (::stat(path, &status) != 0) return FailWith(kErrorFileNotFound, path);
    if (S_ISDIR(status.st_mode))
        return FailWith(kErrorFileOpen, "", std::string(path) + " (it is a folder)");
    std::string contents;
    if (!platform::ReadWholeFile(path, &contents)) return FailWith(kErrorFileRead, path);

    ProgramLineReader reader = ProgramLineReader::OverText(std::move(contents));
    programRunning = true;
    bool completed = true;
    std::string line;
    while (completed && reader.NextLine(&line)) completed = ExecuteCommandLine(vstring(line.c_str())) == 0;
    programRunning = false;
    return completed ? 0 : 1;
}

void RunCommandWindowLines(ProgramLineReader& reader) {
    std::string line;
    while (reader.NextLine(&line)) {
        PumpMessages();
        if (ErrorCode() == kErrorUserBreak) ClearError();
        ExecuteCommandLine(vstring(line.c_str()));
    }
}
