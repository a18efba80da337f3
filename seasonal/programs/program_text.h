// Small text helpers shared by the seasonal child programs: whole files,
// trimming, and the tables of a seasonal run printed by year.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace seasonal_program {

// The child programs link no library of the program, so these two keep
// their own copies of core/text/text_case.h's line-blank trim and ASCII
// lower case.
inline std::string TrimLineBlanks(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t' || text[a] == '\r' || text[a] == '\n')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r' || text[b - 1] == '\n')) --b;
    return text.substr(a, b - a);
}

inline std::string LowerAsciiLetters(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

inline bool ReadText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    *text = contents.str();
    return true;
}

// Every number of a data file, one after the other; false when a word is
// not a number.
inline bool ReadNumbers(const std::string& path, std::vector<double>* values) {
    std::string text;
    if (!ReadText(path, &text)) return false;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (!end || *end != '\0') return false;
        values->push_back(value);
    }
    return true;
}

// A table of one value per observation, a line per year with the periods
// in columns.
inline std::string TableByYear(const char* title, const std::vector<double>& values, int firstYear, int firstPeriod,
                               int periods) {
    std::string text(title);
    text += "\n  YEAR";
    char cell[32];
    for (int p = 1; p <= periods; ++p) {
        std::snprintf(cell, sizeof cell, "%11d", p);
        text += cell;
    }
    text += "\n";
    const int n = static_cast<int>(values.size());
    for (int start = -(firstPeriod - 1), year = firstYear; start < n; start += periods, ++year) {
        std::snprintf(cell, sizeof cell, "  %4d", year);
        text += cell;
        for (int p = 0; p < periods; ++p) {
            const int t = start + p;
            if (t < 0 || t >= n) std::snprintf(cell, sizeof cell, "%11s", "");
            else std::snprintf(cell, sizeof cell, "%11.3f", values[static_cast<size_t>(t)]);
            text += cell;
        }
        text += "\n";
    }
    return text + "\n";
}

}  // namespace seasonal_program
