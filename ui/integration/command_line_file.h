// A file named on the command line or dropped on the main frame, as the one
// command that opens or runs it.
#pragma once

#include <string>

// A file named on the command line, as one command: RUN with the quoted
// path and the arguments for a ".PRG" (or an argument without extension
// whose whole text names no file), else OPEN(HISTORY) with the quoted path.
struct CommandLineCommand {
    bool run = false;
    std::string path;
    std::string arguments;
    std::string text;
};
// False with error 9895 naming the path when it holds a double quote
// (quoted without escaping it would change the command).
bool ParseCommandLine(const std::string& commandLine, CommandLineCommand* command);
// The command's text; empty (with the error pending) when refused.
std::string CommandLineToCommand(const std::string& commandLine);
