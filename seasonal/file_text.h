// Whole text files of the seasonal runs, written and read at once.
#pragma once

#include <string>
#include <vector>

// Writes the text as the file (made anew, mode 0600); error 48 with the
// path when it cannot be written. False with the error pending.
bool WriteRunFile(const std::string& path, const std::string& text);

// The lines of a file without their line ends (CR LF or LF); false when it
// cannot be read.
bool ReadFileLines(const std::string& path, std::vector<std::string>* lines);
