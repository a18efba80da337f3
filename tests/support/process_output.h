// What a shell command prints on its standard output, for tests that check a
// file with an outside tool (a dumper script, Ghostscript, pdfinfo).
#pragma once

#include <array>
#include <cstdio>
#include <string>

// Empty when the command cannot be started.
inline std::string ProcessOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
    return out;
}
