// The command built for a file named on the command line or dropped on the
// frame.
#include "ui/integration/command_line_file.h"

#include <sys/stat.h>

#include <cctype>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"

namespace {

bool PathExists(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

// Removes one pair of enclosing double quotes.
std::string Dequote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

std::string TrimLeft(const std::string& text) {
    size_t at = text.find_first_not_of(" \t");
    return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace

bool ParseCommandLine(const std::string& commandLine, CommandLineCommand* command) {
    *command = CommandLineCommand{};
    const std::string text = Dequote(Dequote(commandLine));
    std::string file;
    std::string arguments;
    const bool wholeNamesFile = PathExists(text);
    if (wholeNamesFile) {
        file = text;
    } else {
        // The first word, a quoted one kept whole.
        size_t end = 0;
        if (!text.empty() && text[0] == '"') {
            end = text.find('"', 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            end = text.find_first_of(" \t");
            if (end == std::string::npos) end = text.size();
        }
        file = Dequote(text.substr(0, end));
        arguments = TrimLeft(text.substr(end));
    }
    if (file.find('"') != std::string::npos) {
        SetErrorWithChars(kErrorPathHoldsQuote, file.c_str(), "");
        return false;
    }
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) extension = file.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string quoted = "\"" + file + "\"";
    command->path = file;
    command->run = extension == ".PRG" || (extension.empty() && !wholeNamesFile);
    if (command->run) {
        command->arguments = arguments;
        command->text = "RUN " + quoted + (arguments.empty() ? "" : " " + arguments);
    } else {
        command->text = "OPEN(HISTORY) " + quoted;
    }
    return true;
}

std::string CommandLineToCommand(const std::string& commandLine) {
    CommandLineCommand command;
    if (!ParseCommandLine(commandLine, &command)) return std::string();
    return command.text;
}
