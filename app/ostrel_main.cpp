// The ostrel program: starts the runtime, then runs a program file, or reads
// command lines from the terminal or from standard input.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <editline/readline.h>

#include "command/command_processor.h"
#include "command/password_mask.h"
#include "command/program/program_executor.h"
#include "command/program_lines.h"
#include "command/program_runner.h"
#include "core/settings/program_settings.h"
#include "core/text/vstring.h"
#include "ui/exit_questions.h"
#include "ui/frontend.h"
#include "ui/ostrel_startup.h"

namespace {

// The typed line and its end; a continuation gets its own prompt.
bool ReadTerminalLine(std::string& bytes, bool continuation) {
    char* typed = readline(continuation || CommandWindowLineHeld() ? "_ " : "> ");
    if (!typed) return false;
    // A database password typed in a command stays out of the history.
    if (*typed) add_history(MaskPasswordsInLine(typed).c_str());
    bytes += typed;
    bytes += '\n';
    std::free(typed);
    return true;
}

// Standard input when it is not a terminal, read as it comes.
bool ReadStandardInput(std::string& bytes, bool) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

int RunCommandWindow(bool terminal) {
    // Ctrl-C is the user break of the running command; the line editor
    // must leave the signal to us and keep its terminal state.
    rl_catch_signals = 0;
    ProgramLineReader reader(terminal ? ReadTerminalLine : ReadStandardInput);
    // EXIT and the end of input (Ctrl-D) ask about changed workfiles when
    // someone is there to answer; Cancel returns to the prompt.
    for (;;) {
        RunCommandWindowLines(reader);
        if (ConfirmLeavingWithChangedWorkfiles()) break;
        ClearQuitRequest();
        if (terminal) std::clearerr(stdin);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // On a terminal with no program file questions are asked there; in a
    // batch run messages print to standard error and unanswerable questions
    // are errors.
    bool terminal = isatty(STDIN_FILENO);
    OstrelStartOptions options;
    options.dialogMode = argc <= 1 && terminal ? DialogMode::kTerminal : DialogMode::kScripted;
    options.interruptIsUserBreak = true;
    StartOstrel(options);
    // A batch run has no windows: the views they would show go to standard
    // output, whole.
    if (options.dialogMode == DialogMode::kScripted) DefaultScriptedFrontend().SetViewStream(stdout);
    // Relative paths (and PRINT's files) start in the folder the program
    // was started in, as a shell user expects.
    if (char* folder = getcwd(nullptr, 0)) {
        GetProgramSettings().SetWorkingDirectory(vstring(folder), false);
        std::free(folder);
    }

    if (argc > 1) {
        // The words after the program's name are its arguments; a word
        // that holds a blank keeps it inside quotes.
        std::string arguments;
        for (int index = 2; index < argc; ++index) {
            std::string word(argv[index]);
            if (!arguments.empty()) arguments += ' ';
            if (word.find_first_of(" \t") != std::string::npos) arguments += '"' + word + '"';
            else arguments += word;
        }
        return RunProgramFile(argv[1], arguments.c_str());
    }
    return RunCommandWindow(terminal);
}
