// SPAWN, SHELL, SLEEP, CD and CHDIR, RUN, MODE and STATUSLINE.
#include "command/commands/program_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "command/commands/child_process.h"
#include "command/commands/command_dialog_records.h"
#include "command/program/execution_mode.h"
#include "command/program/program.h"
#include "command/program/program_executor.h"
#include "command/program/statement_services.h"
#include "core/files/file_prompt_access.h"
#include "core/files/file_types.h"
#include "core/memory/memory_report.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/text/command_integers.h"
#include "core/text/current_error.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kAnyExitCode = -1234567;
constexpr int kModeNormal = 0;
constexpr int kModeHidden = 2;

int lastExitCode = -1;
bool waitingShown = false;

// Shows the wait on the status bar once it lasts, and lets the user
// break it off.
bool KeepWaiting(double elapsed) {
    if (!waitingShown && elapsed > 0.5) {
        waitingShown = true;
        ShowStatusText("Waiting for spawned process to complete...");
    }
    return PumpMessages() == 0;
}

// The folder a child starts in: the settings' working directory while it
// exists, else ours.
std::string ChildDirectory() {
    std::string directory(GetProgramSettings().WorkingDirectory().c_str());
    struct stat status;
    if (directory.empty() || ::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::string();
    return directory;
}

// The whole number of the option ("T=5" or "TIMEOUT=5"), the fallback when
// it is not given; false with error 9805 when it is no integer.
bool OptionInteger(CommandProcessor& processor, char letter, const char* word, int fallback, int* value) {
    vstring text(processor.GetLetterOptionValue(letter));
    if (text.IsEmpty()) text = processor.GetOptionValue(word);
    text.Trim();
    *value = fallback;
    return text.IsEmpty() || ReadCommandInteger(text.c_str(), value);
}

// The table that OUT= names (empty without the option); false with the
// error set when there is nowhere to make it.
bool ReadOutputTable(CommandProcessor& processor, const char* what, vstring* table) {
    *table = processor.GetLetterOptionValue('O');
    if (table->IsEmpty()) *table = processor.GetOptionValue("OUT");
    table->Trim();
    if (table->IsEmpty()) return true;
    const CommandOutputAccess& tables = GetCommandOutputAccess();
    if (!tables.MakeTableFromText) {
        SetErrorWithChars(kErrorNotAvailableYet, what, "");
        return false;
    }
    if (!tables.HasCurrentPage || !tables.HasCurrentPage()) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    return true;
}

// Runs the child in the working directory, waiting as the time-out (in
// seconds; negative: without limit) says; false with error 1601 when it
// did not start.
bool StartAndWait(const std::vector<std::string>& words, int timeout, ChildProcessOptions& options,
                  ChildProcessResult* result) {
    options.timeoutMs = timeout < 0 ? -1 : static_cast<long>(timeout) * 1000;
    options.directory = ChildDirectory();
    options.keepWaiting = KeepWaiting;
    waitingShown = false;
    // The system reads command lines as UTF-8; the program's texts are
    // Windows-1252.
    std::vector<std::string> utf8;
    utf8.reserve(words.size());
    for (const std::string& word : words) utf8.push_back(platform::Windows1252ToUtf8(word));
    *result = RunChildProcess(utf8, options);
    if (waitingShown) ClearStatusText();
    if (!result->started) {
        errno = result->startError;
        SetErrorWithText(kErrorCreateProcess, EmptyVString(), GetWindowsErrorText(true));
        return false;
    }
    return true;
}

// Starts the command line, waits, captures and checks as the options say.
// The output of a capture that asked for no table is handed back.
void SpawnLine(CommandProcessor& processor, const std::string& line, int defaultMode, int defaultExitCode,
               std::string* capturedOutput) {
    if (ErrorPending()) return;
    if (line.empty()) {
        SetError(kErrorNoProgramFile);
        return;
    }
    int timeout = -1, expected = defaultExitCode;
    if (!OptionInteger(processor, 'T', "TIMEOUT", -1, &timeout) ||
        !OptionInteger(processor, 'E', "EXIT", defaultExitCode, &expected))
        return;
    vstring table;
    if (!ReadOutputTable(processor, "SPAWN OUT=", &table)) return;
    int mode = defaultMode;
    if (processor.HasOption("N") || processor.HasOption("NORMAL")) mode = kModeNormal;
    else if (processor.HasOption("M") || processor.HasOption("MINIMIZED")) mode = 1;
    else if (processor.HasOption("H") || processor.HasOption("HIDDEN")) mode = kModeHidden;

    ChildProcessOptions options;
    // A table needs the output whatever the window mode.
    options.capture = mode != kModeNormal || !table.IsEmpty() || capturedOutput;
    std::vector<std::string> words = SplitCommandLine(line);
    if (words.size() == 1 && words[0] == "/bin/sh") options.inheritInput = true;
    ChildProcessResult result;
    if (!StartAndWait(words, timeout, options, &result)) return;
    if (timeout == 0) return;
    if (result.ended) {
        lastExitCode = result.exitCode;
        if (expected == kAnyExitCode || expected == result.exitCode) {
            if (!table.IsEmpty()) {
                GetCommandOutputAccess().MakeTableFromText(table.c_str(), result.output.data(), result.output.size(),
                                                           '\n', '\t', true);
            } else if (capturedOutput) {
                *capturedOutput = std::move(result.output);
            }
        } else {
            std::string text = !result.error.empty() ? result.error : result.output;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (text.empty()) text = "exit code " + std::to_string(result.exitCode);
            SetErrorWithChars(kErrorProcessFailed, "", (": " + text).c_str());
        }
    } else if (!ErrorPending()) {
        SetError(kErrorProcessTimeout);
    }
}

void QuoteForSpawn(vstring& value) { value.AssignFromChars(SpawnQuote(value.c_str()).c_str()); }

// SPAWN splits its line into the child's words itself: every program value
// substituted into it is quoted first, so that a value is part of one word
// whatever blanks or quotes it holds.
void Spawn(CommandProcessor& processor) {
    vstring text(processor.typedArguments.Trimmed());
    StatementServices().Substitute(text, true, QuoteForSpawn);
    if (ErrorPending()) return;
    std::string line(text.c_str());
    SpawnLine(processor, line, kModeNormal, kAnyExitCode, nullptr);
}

void QuoteForShell(vstring& value) { value.AssignFromChars(ShellQuote(value.c_str()).c_str()); }

// SHELL runs its text through /bin/sh: every program value substituted
// into it is quoted first, so a value is data for the shell, never syntax.
void Shell(CommandProcessor& processor) {
    vstring text(processor.typedArguments.Trimmed());
    if (text.IsEmpty()) {
        std::string sh("/bin/sh");
        SpawnLine(processor, sh, kModeNormal, kAnyExitCode, nullptr);
        return;
    }
    StatementServices().Substitute(text, true, QuoteForShell);
    if (ErrorPending()) return;
    ChildProcessOptions options;
    // The words go to the shell as they are: the line must not be split
    // by our own rules.
    std::vector<std::string> words = {"/bin/sh", "-c", text.c_str()};
    vstring table;
    if (!ReadOutputTable(processor, "SHELL OUT=", &table)) return;
    options.capture = true;
    int timeout = -1;
    if (!OptionInteger(processor, 'T', "TIMEOUT", -1, &timeout)) return;
    ChildProcessResult result;
    if (!StartAndWait(words, timeout, options, &result)) return;
    if (timeout == 0) return;
    if (!result.ended) {
        if (!ErrorPending()) SetError(kErrorProcessTimeout);
        return;
    }
    lastExitCode = result.exitCode;
    if (result.exitCode != 0) {
        std::string message = !result.error.empty() ? result.error : result.output;
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
        message = ": exit code " + std::to_string(result.exitCode) + (message.empty() ? "" : ": " + message);
        SetErrorWithChars(kErrorProcessFailed, "", message.c_str());
        return;
    }
    if (!table.IsEmpty()) {
        GetCommandOutputAccess().MakeTableFromText(table.c_str(), result.output.data(), result.output.size(), '\n',
                                                   '\t', true);
    } else {
        // A terminal program has no hidden console: what the command wrote
        // belongs on the user's screen.
        std::fwrite(result.output.data(), 1, result.output.size(), stdout);
        std::fflush(stdout);
    }
}

void Sleep(CommandProcessor& processor) {
    vstring text(processor.arguments.Trimmed());
    long long milliseconds = 5000;
    if (text.IsInteger() && !ReadCommandInteger(text.c_str(), LLONG_MIN, LLONG_MAX, &milliseconds)) return;
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Makes the directory the working directory of the settings, relative to
// the working directory the settings held.
bool ChangeTo(const vstring& directory) {
    const vstring& working = GetProgramSettings().WorkingDirectory();
    if (!working.IsEmpty() && ::chdir(working.c_str()) != 0) {
        // A stored folder that is gone: the name is taken relative to ours.
    }
    if (::chdir(directory.c_str()) != 0) {
        vstring detail(": ");
        detail.Append(directory);
        SetErrorWithText(kErrorPathNotFound, EmptyVString(), detail);
        return false;
    }
    std::string buffer(24576, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) {
        SetErrorWithText(kErrorPathNotFound, EmptyVString(), directory);
        return false;
    }
    GetProgramSettings().SetWorkingDirectory(vstring(buffer.c_str()), true);
    return true;
}

void ChangeDirectory(CommandProcessor& processor) {
    command words(processor.typedArguments);
    words.ResetCursor();
    vstring directory(words.NextWord());
    directory.Dequote();
    if (directory.IsEmpty()) {
        if (processor.programRunning) return;
        // The folder browser of the window kit; without one (the terminal,
        // a batch run) the working directory is shown instead.
        DirectoryChoiceRecord asked;
        asked.directory = GetProgramSettings().WorkingDirectory().c_str();
        const int answer = HasDialog("DIR_CHOOSE") && DialogsCanAsk() ? RunDialog("DIR_CHOOSE", asked) : kDialogUnavailable;
        if (answer == kDialogUnavailable) ShowStatusText(GetProgramSettings().WorkingDirectory().c_str());
        if (answer != kDialogOk || asked.directory.empty()) return;
        directory = vstring(asked.directory.c_str());
    }
    ChangeTo(directory);
}

// The run of a found program in the mode given; a program loaded for the
// run alone is deleted after it.
void RunFoundProgram(CommandProcessor& processor, Program* program, const vstring& arguments, const ExecutionMode& mode) {
    const bool loaded = program->LoadedHere();
    program->SetLoadedHere(false);
    CurrentExecutionMode() = mode;
    ErrorLog::SetLimit(mode.errorLimit);
    ProgramExecutor* head = HeadExecutor();
    if (head && head->RunsProgram() && processor.programRunning) {
        if (loaded) head->AdoptProgram(program);
        program->Run(arguments);
        return;
    }
    ShowStatusText(mode.verbose ? "Running program in verbose mode." : "Running program in quiet mode.");
    // The run ends with the processor's record reused by the program's own
    // commands: nothing of it is read afterwards.
    program->Run(arguments);
    // The run is over: its word goes from the status bar (a quiet run
    // writes nothing else there).
    ShowStatusText("");
    if (loaded) delete program;
}

// RUN(options) file arguments.
void RunProgram(CommandProcessor& processor) {
    ExecutionMode mode = SettingsExecutionMode();
    bool keepWindowClosed = false;
    for (int index = 0; index < 5; ++index) {
        const vstring& option = processor.options[index];
        if (option.IsEmpty()) continue;
        if (option.EqualsChars("V") || option.EqualsChars("VERBOSE")) mode.verbose = true;
        else if (option.EqualsChars("Q") || option.EqualsChars("QUIET")) mode.verbose = false;
        else if (option.Length() > 3 && std::strncmp(option.c_str(), "VER", 3) == 0 && std::isdigit(static_cast<unsigned char>(option[3])))
            mode.version4 = option[3] < '5';
        else if (option[0] == 'C') keepWindowClosed = true;
        else if (option.IsInteger()) {
            int limit = 0;
            if (!ReadCommandInteger(option.c_str(), &limit)) return;
            mode.errorLimit = limit < 1 ? 1 : limit;
        }
    }
    (void)keepWindowClosed;  // without windows every loaded program is closed after its run
    command words(processor.typedArguments);
    words.ResetCursor();
    vstring name(words.NextWord());
    name.Dequote();
    vstring arguments(words.GetRest().TrimmedLeft());
    if (name.IsEmpty()) {
        // Typed or chosen from a menu, RUN asks for the file; a program
        // line, or a run where no dialog can show, must name it.
        const bool asks = CanShowDialog() && GetFilePromptAccess().PromptForFileName;
        if (!asks) {
            SetError(kErrorNoProgramFile);
            return;
        }
        char chosen[4096] = {};
        int kind = 0;
        // Cancelled: the command ends quietly (a refused name says why).
        if (!PromptForFile(kFileCommandOpenProgram, "*.prg", 0, chosen, sizeof chosen, &kind) || !chosen[0]) return;
        name.AssignFromChars(chosen);
    }
    Program* program = FindOrLoadProgram(name, vstring(""));
    if (!program) return;
    RunFoundProgram(processor, program, arguments, mode);
}

void SetMode(CommandProcessor& processor) {
    command words(processor.arguments);
    words.ResetCursor();
    ExecutionMode& mode = CurrentExecutionMode();
    for (;;) {
        vstring word(words.NextWord());
        if (word.IsEmpty()) break;
        if (word.EqualsChars("VERBOSE")) mode.verbose = true;
        else if (word.EqualsChars("QUIET")) mode.verbose = false;
        else if (word.Length() > 3 && std::strncmp(word.c_str(), "VER", 3) == 0 && std::isdigit(static_cast<unsigned char>(word[3])))
            mode.version4 = word[3] < '5';
    }
}

void SetStatusBarText(CommandProcessor& processor) {
    vstring text(processor.typedArguments.Trimmed());
    text.Dequote();
    WriteStatusLine(text.c_str());
}

// FREMEM: the report of what the allocators hold.
void ShowMemory(CommandProcessor&) { ShowMemoryReport(); }

}  // namespace

int LastChildExitCode() { return lastExitCode; }

void RunProgramInSettingsMode(Program& program) {
    if (ErrorPending()) return;
    RunFoundProgram(TheCommandProcessor(), &program, vstring(""), SettingsExecutionMode());
}

void RegisterProgramCommands() {
    RegisterCommandHandler(kHandlerSpawn, Spawn);
    RegisterCommandHandler(kHandlerShell, Shell);
    RegisterCommandHandler(kHandlerSleep, Sleep);
    RegisterCommandHandler(kHandlerChangeDirectory, ChangeDirectory);
    RegisterCommandHandler(kHandlerRunProgram, RunProgram);
    RegisterCommandHandler(kHandlerSetMode, SetMode);
    RegisterCommandHandler(kHandlerSetStatusBarText, SetStatusBarText);
    RegisterCommandHandler(kHandlerShowMemoryReport, ShowMemory);
}
