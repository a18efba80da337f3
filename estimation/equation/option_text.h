// Small text steps shared by the equation's readers of specifications and
// option items: ASCII upper case and the trimming of blanks.
#pragma once

#include <cctype>
#include <string>

inline std::string UpperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The text without its leading and trailing blanks (spaces only).
inline std::string TrimmedBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
