// The ostrel program: starts the runtime, then runs a program file, or reads
// command lines from the terminal or from standard input; with --gui it
// becomes the desktop program.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <unistd.h>

#include <editline/readline.h>

#include "command/command_processor.h"
#include "command/password_mask.h"
#include "command/program/program_executor.h"
#include "command/program_lines.h"
#include "command/program_runner.h"
#include "command/quit_request.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "platform/text_encoding.h"
#include "ui/kit/frontend.h"
#include "ui/lists/holder_window.h"
#include "ui/shell/ostrel_app.h"
#include "ui/shell/ostrel_startup.h"

namespace {

// The character set the line editor reads and echoes the terminal's keys
// in: the user's own (LANG, LC_ALL, LC_CTYPE), or UTF-8 where that is plain
// ASCII, since everything the program prints is UTF-8. In the C locale the
// editor drops every byte above 127, so that "café" would arrive as "caf".
// Only the editor's thread uses it, for the call, so that character
// classes and numbers elsewhere keep the C locale. Null when no such locale
// exists; the editor then reads ASCII only.
locale_t TerminalLocale() {
    static const locale_t chosen = [] {
        locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (user && std::strcmp(nl_langinfo_l(CODESET, user), "ANSI_X3.4-1968") != 0) return user;
        if (user) freelocale(user);
        return newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    }();
    return chosen;
}

// The next byte for the line editor: one the pager kept off the terminal,
// else the terminal's own; -1 at its end.
int NextTerminalByte(FILE* stream) {
    std::string& kept = TerminalTypeAhead();
    if (!kept.empty()) {
        const unsigned char c = static_cast<unsigned char>(kept.front());
        kept.erase(0, 1);
        return c;
    }
    for (;;) {
        unsigned char c = 0;
        const ssize_t n = ::read(fileno(stream), &c, 1);
        if (n == 1) return c;
        // Ctrl-C at the prompt breaks nothing: the line goes on.
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

// The line editor's reader of characters, so that what the pager kept is
// read before the terminal, as though typed at the prompt. The editor takes
// what it returns as a wide character: in a UTF-8 locale a character's
// bytes are joined into its code point (a malformed sequence gives its
// bytes one by one); in others a byte is a character.
int ReadTerminalCharacter(FILE* stream) {
    static const bool utf8 = [] {
        const locale_t editorLocale = TerminalLocale();
        return editorLocale && std::strcmp(nl_langinfo_l(CODESET, editorLocale), "UTF-8") == 0;
    }();
    static std::string pending;
    if (!pending.empty()) {
        const unsigned char c = static_cast<unsigned char>(pending.front());
        pending.erase(0, 1);
        return c;
    }
    const int first = NextTerminalByte(stream);
    if (first < 0xC0 || !utf8) return first;
    const int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    int code = first & (0x3F >> (length - 1));
    std::string bytes(1, static_cast<char>(first));
    for (int i = 1; i < length; ++i) {
        const int next = NextTerminalByte(stream);
        if (next < 0) break;
        bytes += static_cast<char>(next);
        if ((next & 0xC0) != 0x80) break;
        code = (code << 6) | (next & 0x3F);
    }
    if (static_cast<int>(bytes.size()) == length && (bytes.back() & 0xC0) == 0x80) return code;
    pending = bytes.substr(1);
    return first;
}

// The typed line and its end; a continuation gets its own prompt. The
// editor hands back the terminal's bytes, which the line reader converts as
// it converts a program file's text.
bool ReadTerminalLine(std::string& bytes, bool continuation) {
    // A workfile that the last line opened shows its list where the
    // desktop would open its window.
    if (!continuation && !CommandWindowLineHeld()) ShowListsOfNewWorkfiles();
    const locale_t editorLocale = TerminalLocale();
    const locale_t before = editorLocale ? uselocale(editorLocale) : static_cast<locale_t>(0);
    EraseTerminalStatus();
    char* typed = readline(continuation || CommandWindowLineHeld() ? "_ " : "> ");
    if (editorLocale) uselocale(before);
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
    rl_getc_function = ReadTerminalCharacter;
    ProgramLineReader reader(terminal ? ReadTerminalLine : ReadStandardInput);
    // EXIT and the end of input (Ctrl-D) request the quit, which the next
    // idle pass carries out: it asks about changed workfiles when someone
    // is there to answer, and Cancel returns to the prompt.
    OstrelApp& app = TheOstrelApp();
    for (;;) {
        RunCommandWindowLines(reader);
        if (!QuitRequestKind()) RequestQuit(false);
        app.OnIdle(0);
        if (app.QuitPosted()) break;
        if (terminal) std::clearerr(stdin);
    }
    return app.ExitInstance();
}

// A workfile named on the command line opens, and the command window
// follows; any other file runs as a program.
bool NamesWorkfile(const char* argument) {
    std::string name(argument);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
    std::string extension = name.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".WF1" || extension == ".WF";
}

}  // namespace

// `ostrel --gui [file [arguments]]`: the desktop program beside this one
// takes over with the same arguments; a message and status 1 when it
// cannot be started.
int RunGui(char** argv) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = "ostrel-desktop";
    if (length > 0) {
        std::string path(self, static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) program = path.substr(0, slash + 1) + program;
    }
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "ostrel: cannot start the desktop program %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

// `ostrel --help`: the usage, and where the help topics, the documents and
// the sample programs are (the settings' help folder, the program's folder).
int PrintUsage() {
    OstrelStartOptions options;
    options.dialogMode = DialogMode::kScripted;
    StartOstrel(options);
    const ProgramSettings& settings = GetProgramSettings();
    const std::string program = settings.ProgramDirectory().c_str();
    std::printf(
        "Usage: ostrel [FILE [ARGUMENT...]]\n"
        "       ostrel --gui [FILE [ARGUMENT...]]\n"
        "       ostrel -h | --help | --version\n"
        "\n"
        "Ostrel, an econometrics and time-series workstation.\n"
        "\n"
        "With no FILE, ostrel is the command window: it reads command lines from\n"
        "the terminal, or from standard input when that is not a terminal. A FILE\n"
        "ending in .wf1 or .wf is a workfile, which opens before the command window\n"
        "starts. Any other FILE is a program, run with the ARGUMENTs as its\n"
        "arguments; ostrel then ends with status 0, or 1 when the program stopped\n"
        "on an error.\n"
        "\n"
        "  --gui       start the desktop (it needs a display)\n"
        "  -h, --help  print this help and end\n"
        "  --version   print the version and end\n"
        "\n"
        "Help topics:     %s (index.html leads to every topic)\n"
        "Documents:       %s/Docs\n"
        "Sample programs: %s/Example Files\n",
        platform::Windows1252ToUtf8(settings.HelpDirectory().c_str()).c_str(),
        platform::Windows1252ToUtf8(program).c_str(), platform::Windows1252ToUtf8(program).c_str());
    TheOstrelApp().ExitInstance();
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int PrintVersion() {
    std::printf("ostrel %s\n", OSTREL_VERSION);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--gui") return RunGui(argv);
    // -h is the short form of --help that Linux programs take.
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return PrintUsage();
    if (argc > 1 && std::string(argv[1]) == "--version") return PrintVersion();
    if (argc > 1 && std::string(argv[1]).rfind("--", 0) == 0 && std::string(argv[1]).size() > 2) {
        std::fprintf(stderr, "ostrel: unknown option %s\nTry 'ostrel --help'.\n", argv[1]);
        return 2;
    }
    // On a terminal with no program file questions are asked there; in a
    // batch run messages print to standard error and unanswerable questions
    // are errors.
    bool terminal = isatty(STDIN_FILENO);
    const bool opensWorkfile = argc > 1 && NamesWorkfile(argv[1]);
    OstrelStartOptions options;
    options.dialogMode = (argc <= 1 || opensWorkfile) && terminal ? DialogMode::kTerminal : DialogMode::kScripted;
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

    OstrelApp& app = TheOstrelApp();
    app.InitInstance(AppStartInfo{});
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
        if (!opensWorkfile) {
            const int status = RunProgramFile(argv[1], arguments.c_str());
            app.ExitInstance();
            return status;
        }
        // The workfile opens as one dropped on the desktop does. Its name is
        // one word, blanks and all, and is quoted whole; a name that holds a
        // quote cannot be. A workfile that does not open ends the run with
        // status 1, as a program that fails does.
        const std::string path(argv[1]);
        if (path.find('"') != std::string::npos) SetErrorWithChars(kErrorPathHoldsQuote, path.c_str(), "");
        else ExecuteCommandText(("OPEN(HISTORY) \"" + path + "\"").c_str(), false);
        if (ErrorPending()) {
            ShowError();
            app.ExitInstance();
            return 1;
        }
    }
    return RunCommandWindow(terminal);
}
