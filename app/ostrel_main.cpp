// The ostrel program: runs a program file, or reads command lines from the
// terminal, passing each line to the command entry point.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <editline/readline.h>

#include "command/command_processor.h"
#include "core/startup.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/dates/date_display_wiring.h"
#include "matrix/objects/foreign_data_access.h"
#include "matrix/objects/library_constants.h"
#include "platform/event_queue.h"
#include "platform/text_encoding.h"
#include "stats/distributions/distributions_startup.h"
#include "ui/matrix_object_window.h"
#include "ui/shell_settings.h"
#include "ui/window_kit.h"

namespace {

bool programRunning = false;

bool IsProgramRunning() { return programRunning; }

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const char* path, std::string* contents) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents->append(buffer, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// Splits a program's text into lines ending in LF, CR LF or CR, joining a
// line that ends in " _" with the next one.
template <typename Visit>
bool ForEachProgramLine(const std::string& text, Visit visit) {
    std::string held;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(position, end - position);
        position = end;
        if (position < text.size() && text[position] == '\r') ++position;
        if (position < text.size() && text[position] == '\n') ++position;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0) {
            held += line.substr(0, line.size() - 1);
            continue;
        }
        held += line;
        if (!visit(held)) return false;
        held.clear();
    }
    if (!held.empty()) return visit(held);
    return true;
}

int RunProgramFile(const char* path) {
    struct stat status;
    if (::stat(path, &status) != 0 || S_ISDIR(status.st_mode)) {
        SetErrorWithChars(kErrorFileNotFound, path, "");
        ShowError();
        return 1;
    }
    std::string contents;
    if (!ReadWholeFile(path, &contents)) {
        SetErrorWithChars(kErrorFileRead, path, "");
        ShowError();
        return 1;
    }
    contents = platform::Utf8ToWindows1252IfValid(contents);
    programRunning = true;
    bool completed = ForEachProgramLine(contents, [](const std::string& line) {
        vstring text(line.c_str());
        return ExecuteCommandLine(text) == 0;
    });
    programRunning = false;
    return completed ? 0 : 1;
}

int RunInteractive() {
    bool terminal = isatty(STDIN_FILENO);
    // Ctrl-C is the user break of the running command; the line editor
    // must leave the signal to us and keep its terminal state.
    rl_catch_signals = 0;
    std::string held;
    for (;;) {
        std::string line;
        if (terminal) {
            char* typed = readline(held.empty() ? "> " : "_ ");
            if (!typed) break;
            line = typed;
            if (*typed) add_history(typed);
            std::free(typed);
        } else {
            char buffer[4096];
            if (!std::fgets(buffer, sizeof buffer, stdin)) break;
            line = buffer;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        }
        line = platform::Utf8ToWindows1252IfValid(line);
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0) {
            held += line.substr(0, line.size() - 1);
            continue;
        }
        held += line;
        // A break typed at the prompt belongs to no command.
        PumpMessages();
        if (ErrorCode() == kErrorUserBreak) ClearError();
        ExecuteCommandLine(vstring(held.c_str()));
        held.clear();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    StartCoreRuntime();
    InitialiseMatrixLibrary();
    InstallMatrixObjectServices();
    RegisterDateDisplayServices();
    StartDistributions();
    // Messages and dialogs go through the window kit: on a terminal with no
    // program file questions are asked there; in a batch run messages print
    // to standard error and unanswerable questions are errors.
    bool asksOnTerminal = argc <= 1 && isatty(STDIN_FILENO);
    StartWindowKit(asksOnTerminal ? DialogMode::kTerminal : DialogMode::kScripted);
    RegisterWindowKitSettingsFromStore();
    RegisterMatrixWindowServices();
    ProgramStateAccess state;
    state.IsProgramRunning = IsProgramRunning;
    RegisterProgramStateAccess(state);
    platform::InstallInterruptHandler();

    if (argc > 1) return RunProgramFile(argv[1]);
    return RunInteractive();
}
